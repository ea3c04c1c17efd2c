/*
 * Feeds short SAIL texts through the compiler and linker and checks the outcome at several levels:
 * the code words, the files written, the error messages, the progress calls and what the program
 * logs when run. The usual path is Compile(), which writes the texts to the temporary folder,
 * appends their names to the global source lists and calls compile_and_link_mission(); the code
 * then lies in prg up to addrp, and RunTicks() runs it and fills log. A name's first character is
 * its mark: "+" sources are compiled and "-" sources are skipped. Because Compile() appends to
 * global lists, a test that compiles several programs must empty them in between, by SetUp() or by
 * hand.
 */
#include "compiler_fixture.h"
#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "platform/path.h"
#include "sail/compiler/idents.h"
#include "sail/compiler/output.h"

namespace kelm::test {
namespace {

// Pins the exact encoding, so a change to the instruction numbering or to the file layout shows up
// here first. The literal 5 of the source can be seen as the operand in the seventh word.
TEST_F(CompilerTest, SmallestModuleCompilesToKnownWords) {
    ASSERT_TRUE(Compile({{"+m", "var a; starting a := 5;"}}, {}, true));
    // addrp is the number of words in use, so the comparison stops there and not at the end of
    // prg.
    EXPECT_EQ(std::vector<int32_t>(prg.begin(), prg.begin() + addrp),
              (std::vector<int32_t>{65, 1, 0, 0, 46, 69, 5, 68, 75}));
    EXPECT_EQ(std::filesystem::file_size(dir / "code.bin"), 108u);
    EXPECT_EQ(loaded_names[2], std::vector<std::string>{"$m:a"});
    std::ifstream in(dir / "code.bin", std::ios::binary);
    // istreambuf_iterator takes the bytes unformatted; a formatted read would skip whitespace
    // values and damage the binary content.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(bytes.find("$m:a"), std::string::npos);
    // The written file loads back to the same code.
    const std::vector<int32_t> words(prg.begin(), prg.begin() + addrp);
    SAIL_load_bin_image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Here prg is compared to its very end, so loading must leave it exactly nine words long, not
    // merely start with the right words.
    EXPECT_EQ(std::vector<int32_t>(prg.begin(), prg.end()), words);
    std::ifstream crc(dir / "crc.bin", std::ios::binary);
    std::string head(4, '\0');
    crc.read(head.data(), 4);
    // None of the four expected bytes is zero, so the literal is compared in its full length.
    EXPECT_EQ(head, "\xB6\x8E\x8C\x2A");
}

// Checks the two text files written beside the code. The addresses follow from the instruction
// sizes: LD_INT takes 2 words, PPUSH 1 and CALL_QV 4, so the second DebugLog starts at 7; LD_REAL
// takes 3, so the third starts at 7 + 3 + 1 + 4 = 15.
TEST_F(CompilerTest, ListingAndLineMap) {
    ASSERT_TRUE(Compile({{"+m", "starting\nbegin\n  DebugLog(7);\n  DebugLog(1.5);\n  "
                                "DebugLog('hi');\nend;\n"}},
                        {}, true));
    std::ifstream in(dir / "output.txt");
    std::vector<std::string> lines;
    // Drops a trailing carriage return if there is one. The test for an empty line comes first
    // because back() must not be called on an empty string.
    for (std::string l; std::getline(in, l);)
        lines.push_back(l.substr(0, l.size() - (l.empty() || l.back() != '\r' ? 0 : 1)));
    // An ASSERT, not an EXPECT: the indexed reads below would run past the vector if the listing
    // were shorter.
    ASSERT_GE(lines.size(), 8u);
    // Every remark that starts at an address shares its "//" line.
    EXPECT_EQ(lines[0], "// starting begin DebugLog ( 7 ) ;");
    EXPECT_EQ(lines[1], "   0: LD_INT 7");
    EXPECT_EQ(lines[2], "   2: PPUSH");
    EXPECT_EQ(lines[3], "   3: CALL_QV 359");
    EXPECT_EQ(lines[4], "// DebugLog ( 1.5 ) ;");
    EXPECT_EQ(lines[5], "   7: LD_REAL  1.50000000000000E+0000");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  15: LD_STRING hi"), lines.end());
    std::ifstream map(dir / "output.txt_lines.txt");
    std::vector<std::string> ml;
    // Cuts the last character without looking at it. On an empty line size() - 1 wraps to the
    // largest value, which substr() takes as "to the end", so the result is just empty.
    for (std::string l; std::getline(map, l);)
        ml.push_back(l.substr(0, l.size() - 1));
    ASSERT_GE(ml.size(), 8u);
    EXPECT_EQ(ml[0], "0:3");
    EXPECT_EQ(ml[6], "0:3");
    EXPECT_EQ(ml[7], "0:4");
    int32_t a = 0;
    // A program made by hand, with addrp set to match its five words. list_instruction() moves the
    // address it is given past the instruction, so the calls visit 0, 2 and 4 without any change
    // to a in the test.
    prg = {LD_INT, 7, IFFALSE, 4, END};
    addrp = 5;
    EXPECT_EQ(list_instruction(a), "   0: LD_INT 7");
    EXPECT_EQ(list_instruction(a), "   2: IFFALSE 4");
    EXPECT_EQ(list_instruction(a), "   4: END");
}

// The disabled source still takes up index 0, so the code of "m" is recorded as module 1. Unlike
// the written line map, code_line holds 0 for the operand word after LD_INT, so a line is found
// from the address where an instruction starts.
TEST_F(CompilerTest, EveryInstructionRecordsItsModuleAndLine) {
    ASSERT_TRUE(
        Compile({{"-x", ""}, {"+m", "starting\nbegin\n  DebugLog(7);\n\n  DebugLog(8);\nend;"}}));
    EXPECT_EQ(code_module[0], 1);
    EXPECT_EQ(code_line[0], 3);  // LD_INT 7
    EXPECT_EQ(code_line[1], 0);  // its operand
    EXPECT_EQ(code_line[7], 5);  // LD_INT 8
    EXPECT_EQ(code_line[14], 6); // END
}

// Each text is compiled alone as module "m", and its one error message is compared in full. Syntax
// is checked before names are resolved: "starting x := [1, 2;" reports the bracket although x is
// not declared either. An undefined name surfaces only when linking.
TEST_F(CompilerTest, CompileAndLinkMessages) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"starting begin end;\nstarting begin end;",
         "Compiling error at m line 2: 'starting' block redefined!"},
        {"starting foo := 1;", "Linking error at m line 1: undefined identifier 'foo'!"},
        {"function f(var x); begin end;\nstarting f(1 + 2);",
         "Linking error at m line 2: type of function 'f' don't match!"},
        {"function f(a); begin end;\nstarting f(1, 2);",
         "Linking error at m line 2: type of function 'f' don't match!"},
        {"var v;\nstarting v;", "Linking error at m line 2: variable 'v' used as a function!"},
        {"function f; begin end;\nstarting f := 1;",
         "Linking error at m line 2: function 'f' used as left value!"},
        {"starting break;", "Compiling error at m line 1: command 'break' outside of loop!"},
        {"starting continue;", "Compiling error at m line 1: command 'continue' outside of loop!"},
        {"starting\n#", "Compiling error at m line 2: Character ignored '#'!"},
        {"starting\nDebugLog(\n1" + std::string(400, '0') + ".0);",
         "Compiling error at m line 3: '1" + std::string(400, '0') +
             ".0' is not a valid floating point value!"},
        {"starting DebugLog(99999999999);",
         "Compiling error at m line 1: '99999999999' is not a valid integer value!"},
        {"var a; var a;", "Compiling error at m line 1: identifier redefined '$m:a'!"},
        {"global g;", "Compiling error at m line 1: 'global' definition in mission module!"},
        {"starting begin var x; end;",
         "Compiling error at m line 1: 'end' or command expected but 'var' found!"},
        {"x", "Compiling error at m line 1: definition or trigger expected but 'x' found!"},
        {"every x do;", "Compiling error at m line 1: integer constant expected after EVERY!"},
        {"every 5 + y do;",
         "Compiling error at m line 1: integer constant expected in offset after EVERY!"},
        {"every 5 marked z do;",
         "Compiling error at m line 1: integer constant expected after MARKED!"},
        {"every 5 starting;", "Compiling error at m line 1: 'do' or command expected but "
                              "'starting' found!"},
        {"on SailEvent(a) do;\non SailEvent(b) do;",
         "Compiling error at m line 2: Event 'SailEvent' redeclared!"},
        {"on SailEvent do;", "Compiling error at m line 1: '(' expected but 'do' found!"},
        {"starting a := ;", "Compiling error at m line 1: Expression expected!"},
        {"starting if 1 then else; end", "Compiling error at m line 1: definition or "
                                         "trigger expected but 'end' found!"},
        {"starting for 1 do;", "Compiling error at m line 1: 'identifier' expected but '1' found!"},
        {"var i; starting for i := 1 do;",
         "Compiling error at m line 1: 'to' or 'downto' expected but 'do' found!"},
        {"var i; starting for i 5 do;",
         "Compiling error at m line 1: 'in', '=' or ':=' expected but '5' found!"},
        {"starting case 1 of else ; 2: ; end;",
         "Compiling error at m line 1: 'else' used twice in case command!"},
        {"function f(1); begin end;",
         "Compiling error at m line 1: 'identifier' or 'var' expected but '1' found!"},
        {"function f x", "Compiling error at m line 1: ';' or '(' expected but 'x' found!"},
        {"function f; starting", "Compiling error at m line 1: 'begin' or definition expected "
                                 "but 'starting' found!"},
        {"starting tick 5;", "Compiling error at m line 1: '=' or ':=' expected but '5' found!"},
        {"starting exit;", ""},
        {"starting x := [1, 2;", "Compiling error at m line 1: ',' or ']' expected but ';' "
                                 "found!"},
        {"starting Rand(1);", "Linking error at m line 1: type of qv function 'Rand' don't match!"},
        {"function f; begin end;\nstarting DebugLog(f(1));",
         "Linking error at m line 2: type of function 'f' don't match!"},
        {"starting begin\n multiplayer := 1; end;", ""},
        {"starting export e;",
         "Compiling error at m line 1: 'export' definition inside program block!"},
        {"starting 'x", "Compiling error at m line 1: unterminated string!"},
        {"campaign begin end;", "Compiling error at m line 1: 'campaign' block in mission module!"},
        {"var i; starting for i := 1 to 2 do case i of 1: ; else ; 2: ; end;",
         "Compiling error at m line 1: 'else' used twice in case command!"},
        {"on SailEvent(a, b) do;", "Compiling error at m line 1: ')' expected but ',' found!"},
    };
    for (const auto& [text, message] : cases) {
        // Compile() appends "+m" to the source list, so without this reset the second case would
        // already compile the module twice.
        SetUp();
        EXPECT_EQ(ErrorOf(text), message) << text;
        // After an expected error the global compiled flag must be false, or a broken program
        // could pass as ready to run. For texts with an empty message this line checks nothing.
        EXPECT_FALSE(compiled && !message.empty()) << text;
    }
}

// How the language's operators group and its commands flow, seen in what a program logs.
TEST_F(CompilerTest, OperatorsGroupAndCommandsFlowAsTheLanguageSays) {
    // One statement list to put into the common program, the log it must give and the ticks to run
    // after tick 0. With the default of 0 the timed trigger of the common program does not fire,
    // so only the starting block logs.
    struct Case {
        std::string body;
        Log expected;
        int32_t ticks = 0;
    };
    // The values are chosen so that another grouping would give another result. In the first case
    // "not 0 and 0" is (not 0) and 0 = 0, while not (0 and 0) would be 1; likewise 10 - 4 - 3 is 3
    // and would be 9 if grouped to the right. In the timed case 200 ticks cover the firing at 185
    // but not the next at 360.
    const std::vector<Case> cases = {
        // Unary minus binds tightest; "not" applies to a whole "and" operand and to an "in"
        // test; two-operand operators group to the left.
        {"a := 2; b := 3; DebugLog([-a + b, not 0 and 0, not 2 in [1], 10 - 4 - 3]);",
         {"[1,0,1,3]"}},
        // The priority levels: "and" over "or", "*" over "+", "+" over "^", "isect" over
        // "union", "union" over "in", "in" over "and".
        {"DebugLog([1 or 0 and 0, 1 + 2 * 3, 3 in [1] union [3], 1 and 3 in [3]]); "
         "DebugLog([1] ^ 1 + 1); DebugLog([1, 2] union [3] isect [3, 4]);",
         {"[1,7,1,1]", "[1,2]", "[1,2,3]"}},
        // As a command "=" assigns; inside an expression it compares.
        {"a = 7; DebugLog([a = 7, a = 8, a]);", {"[1,0,7]"}},
        // A comma may end a list literal; an empty literal is the empty list; indexes chain.
        {"DebugLog([1, 2,]); DebugLog([]); DebugLog([[1, 2], [3, 4]][2][1]);",
         {"[1,2]", "[]", "3"}},
        // A case without a matching branch and without "else" drops its selector and goes on,
        // inside a loop whose own stack entries must stay as they were.
        {"for a := 1 to 3 do begin case a of 5: b := 100; end; case a of end; b := b + a; "
         "end; DebugLog(b);",
         {"6"}},
        {"for a in [0, 2, 3, 9, 10] do case a of 1: DebugLog('one'); 2..3, 9: DebugLog(a); "
         "else DebugLog('else'); end;",
         {"\"else\"", "2", "3", "9", "\"else\""}},
        // "continue" in "repeat" restarts the body without testing the condition.
        {"repeat a := a + 1; if a < 3 then continue; until true; DebugLog(a);", {"3"}},
        // In "while" it goes to the condition, in "for" to the step.
        {"while a < 5 do begin a := a + 1; if a mod 2 = 0 then continue; b := b + a; end; "
         "DebugLog([a, b]);",
         {"[5,9]"}},
        {"for a := 1 to 5 do begin if a = 3 then continue; b := b + a; end; DebugLog(b); "
         "for a := 5 downto 1 do begin if a = 2 then break; c := c * 10 + a; end; "
         "DebugLog(c);",
         {"12", "543"}},
        // "exit" from two loops deep leaves the function's stack as it found it, so the calls
        // work as operands of other calls; a function that never sets its result returns 0.
        {"DebugLog([deep, minus(deep, 2), minus(10, deep), none]);", {"[12,10,-2,0]"}},
        // A timed trigger of period 0$5 (175 ticks) and offset 10 first fires at tick 185.
        {"DebugLog(0$5);", {"175", "185"}, 200},
    };
    for (const Case& c : cases) {
        // The loop does this by hand in place of SetUp(). The source list must be emptied because
        // Compile() appends to it, and log and errors must hold only what the current case
        // produces.
        CloseSAIL();
        mission_source_codes.clear();
        log.clear();
        errors.clear();
        // The variables are set to 0 ahead of each body, so a body may count up from them at once.
        // The function deep returns 12: in the first outer pass i is 1, and j = 2 sets the result
        // and exits, which gives minus(deep, 2) = 10 and minus(10, deep) = -2.
        const std::string text =
            "var a, b, c;\nfunction deep; var i, j; begin for i := 1 to 3 do for j := 1 to 3 "
            "do if j = 2 then begin result := i * 10 + j; exit; end; end;\n"
            "function minus(x, y); begin result := x - y; end;\n"
            "function none; begin end;\n"
            "every 0$5 + 10 do DebugLog(tick);\n"
            "starting\nbegin\n  a := 0; b := 0; c := 0;\n  " +
            c.body + "\nend;\n";
        EXPECT_EQ(RunText(text, c.ticks), c.expected) << c.body;
        EXPECT_TRUE(errors.empty()) << c.body;
    }
}

// The rule of a single starting block holds across sources and not just within one. The later
// source is blamed, and its leading line break proves that the line is counted within that source.
TEST_F(CompilerTest, ASecondStartingBlockInAnotherSourceIsRefused) {
    try {
        Compile({{"+a", "starting DebugLog(1);"}, {"+b", "\nstarting DebugLog(2);"}});
        ADD_FAILURE();
    } catch (const ESailCompileError& e) {
        EXPECT_EQ(e.Message(), "Compiling error at b line 2: 'starting' block redefined!");
    }
}

// Both modules have their own x: get returns a's x, which is 1, while other sets b's x to 2 and
// adds shared, giving 2 + 10 = 12. The third value is "---" because the library's timed trigger
// has not yet given libvar a value when the starting block reads it.
TEST_F(CompilerTest, ModulesLibrariesAndTheirNames) {
    // Module-level names are each module's own, exports are shared, libraries come last and a
    // disabled source is skipped.
    ASSERT_TRUE(Compile({{"+a", "var x; export shared; export function get; begin result := x; "
                                "end; starting begin x := 1; shared := 10; DebugLog(get); "
                                "DebugLog(other); DebugLog(libvar); end;"},
                         {"-off", "this would not compile"},
                         {"+b", "var x; export function other; begin x := 2; result := x + "
                                "shared; end;"}},
                        {{"lib", "export libvar; every 1 do libvar := 5;"}}));
    RunTicks(0);
    EXPECT_EQ(log, (Log{"1", "12", "---"}));
    // Group 1 holds the exported variables under their plain names and group 2 the private ones,
    // prefixed with "$", the module name and ":". The prefix is what lets two modules use the same
    // name; the exported functions are in neither group.
    EXPECT_EQ(loaded_names[1], (std::vector<std::string>{"shared", "libvar"}));
    EXPECT_EQ(loaded_names[2], (std::vector<std::string>{"$a:x", "$b:x"}));
    SetUp();
    // The x of module a is not visible in b, so the assignment there has nothing to refer to.
    EXPECT_THROW(Compile({{"+a", "var x;"}, {"+b", "starting x := 1;"}}), ESailCompileError);
    SetUp();
    try {
        // Exports share one set of names without a module prefix, so the second declaration
        // collides with the first.
        Compile({{"+a", "export e;"}, {"+b", "export e;"}});
        ADD_FAILURE();
    } catch (const ESailCompileError& e) {
        EXPECT_EQ(e.Message(), "Compiling error at b line 1: identifier redefined 'e'!");
    }
}

// With librariesFromArchives set, a library is looked for in the mod first and in the fallback
// folder after that. "own" exists in both and must give the mod's 7, not 1; "base" exists only in
// the fallback folder and gives 2.
TEST_F(CompilerTest, TheGamesSetupTakesAModsOwnLibraryBeforeTheProgramsOne) {
    // The mod: a folder archive whose "Libraries" holds one of the mission's two libraries; the
    // program's library folder holds both, with other values.
    std::filesystem::create_directories(dir / "mod" / "Libraries");
    WriteFile(dir / "mod" / "Libraries" / "own.src",
              "export function ownval; begin result := 7; end;");
    // UseMod and GamePak_Dir are globals that outlive the test, so the old flag is kept to be put
    // back below.
    const bool savedUseMod = UseMod;
    GamePak_Dir = std::make_unique<TPak>("GamePak", (dir / "mod").string(), "");
    UseMod = true;
    EXPECT_TRUE(game_compile_setup().librariesFromArchives);
    TSailCompileSetup s = CompileSetup();
    s.librariesFromArchives = true;
    // Both paths are resolved first, so that the comparison is about which file is meant and not
    // how its path is spelled.
    EXPECT_EQ(platform::ResolvePath(library_path(s, "own")),
              platform::ResolvePath((dir / "mod" / "Libraries" / "own.src").string()));
    // The lists and files are set up by hand because Compile() builds its own setup and could not
    // pass on the archive flag.
    mission_source_codes = {"+m"};
    WriteFile(dir / "m.src", "starting begin DebugLog(ownval); DebugLog(baseval); end;");
    mission_libary_source_codes = {"own", "base"};
    WriteFile(dir / "libs" / "own.src", "export function ownval; begin result := 1; end;");
    WriteFile(dir / "libs" / "base.src", "export function baseval; begin result := 2; end;");
    // This local result hides the global flag of the same name for the rest of the test.
    const bool compiled = compile_and_link_mission(s);
    // The globals are restored before the ASSERT, since a failing ASSERT leaves the function at
    // once and would carry the mod over into later tests.
    GamePak_Dir.reset();
    UseMod = savedUseMod;
    ASSERT_TRUE(compiled);
    RunTicks(0);
    EXPECT_EQ(log, (Log{"7", "2"}));
}

// The disabled source and the first library stand between the first source and the faulty library,
// so a module index that skipped one of them would put the wrong name in the message. The second
// half checks the name in a link error, which arises after the texts have been read.
TEST_F(CompilerTest, ErrorsNameTheirModule) {
    try {
        Compile({{"+main", "starting;"}, {"-old", ""}}, {{"liba", "var a;"}, {"libb", "\n\n#"}});
        ADD_FAILURE();
    } catch (const ESailCompileError& e) {
        EXPECT_EQ(e.Message(), "Compiling error at libb line 3: Character ignored '#'!");
    }
    SetUp();
    try {
        Compile({{"+main", "starting undefinedThing := 1;"}});
        ADD_FAILURE();
    } catch (const ESailCompileError& e) {
        EXPECT_EQ(e.Message(),
                  "Linking error at main line 1: undefined identifier 'undefinedThing'!");
    }
}

// A source that can't be loaded gives a message without module or line, as there is no text to
// point at. Names that lead out of the folder must fail both as a source and as a library.
TEST_F(CompilerTest, MissingFilesAndHostileNamesFailTheCompile) {
    mission_source_codes = {"+nothere"};
    try {
        compile_and_link_mission(CompileSetup());
        ADD_FAILURE();
    } catch (const ESailCompileError& e) {
        EXPECT_EQ(e.Message(), "Error Loading <nothere>");
    }
    EXPECT_FALSE(compiled);
    // This file really exists where "../outside" leads from the mission folder, so that source
    // name must be refused for its form and can't fail merely because nothing is there.
    WriteFile(dir.parent_path() / "outside.src", "starting DebugLog(1);");
    for (const std::string name : {"../outside", "/tmp/outside", "a\\..\\..\\outside", ".."}) {
        mission_source_codes = {"+" + name};
        EXPECT_THROW(compile_and_link_mission(CompileSetup()), ESailCompileError) << name;
        // The same name is now tried as a library. The module "m" is valid and empty, which leaves
        // the library as the only cause of an exception.
        mission_source_codes = {"+m"};
        mission_libary_source_codes = {name};
        WriteFile(dir / "m.src", "");
        EXPECT_THROW(compile_and_link_mission(CompileSetup()), ESailCompileError) << name;
        // Left in the list, the bad library would make the next pass throw even if its source name
        // were accepted.
        mission_libary_source_codes.clear();
    }
    // The file lies beside the temporary folder, not in it, so it has to be removed separately.
    std::filesystem::remove(dir.parent_path() / "outside.src");
    // A compile after a failed one starts clean.
    mission_source_codes.clear();
    // SetUp() is deliberately not called here: the compiler itself must discard what the failed
    // runs left behind.
    EXPECT_TRUE(Compile({{"+ok", "starting DebugLog(3);"}}));
    RunTicks(0);
    EXPECT_EQ(log, Log{"3"});
}

// An empty source list is a failure, but a list with only disabled sources is a success with no
// code at all. The text "broken (" would not compile, so success also shows that it was not
// parsed.
TEST_F(CompilerTest, DisabledSourcesAndEmptyLists) {
    mission_source_codes.clear();
    EXPECT_FALSE(compile_and_link_mission(CompileSetup()));
    EXPECT_FALSE(compiled);
    EXPECT_TRUE(Compile({{"-a", "broken ("}}));
    EXPECT_TRUE(compiled);
    EXPECT_EQ(addrp, 0);
}

TEST_F(CompilerTest, ProgressSeesModulesLinesAndLinking) {
    // Puts the calls into one list as text, so a single comparison covers their order as well as
    // their arguments.
    struct Recorder : TSailCompileProgress {
        std::vector<std::string> calls;
        void StartCompile() override { calls.push_back("start"); }
        void AddModule(const std::string& name, const std::string&) override {
            calls.push_back("add " + name);
        }
        void BeginModule(const std::string& name) override { calls.push_back("begin " + name); }
        void SetLine(int32_t n) override { calls.push_back("line " + std::to_string(n)); }
        void EndModule() override { calls.push_back("end"); }
        void StartLink() override { calls.push_back("link"); }
        void Finish() override { calls.push_back("finish"); }
    } recorder;
    // The enabled source and the library are announced before the first one begins, sources ahead
    // of libraries; the disabled "b" does not appear at all.
    mission_source_codes = {"+a", "-b"};
    mission_libary_source_codes = {"l"};
    WriteFile(dir / "a.src", std::string(12, '\n') + "starting;");
    WriteFile(dir / "libs" / "l.src", "var x;");
    TSailCompileSetup s = CompileSetup();
    s.progress = &recorder;
    ASSERT_TRUE(compile_and_link_mission(s));
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"start", "add a", "add l", "begin a", "line 10", "end",
                                        "begin l", "end", "link", "finish"}));
}

TEST_F(CompilerTest, ProgressAfterAFailedOrCancelledCompile) {
    // A failed compile shows the linker page and leaves the window open; a cancelled one
    // neither links nor writes anything; a failed link writes the listing and closes the window.
    struct Recorder : TSailCompileProgress {
        // The answer Cancelled() gives throughout the run. As it is set before compiling, the
        // cancelled case asks for the stop from the start, yet BeginModule() and EndModule() must
        // still come as a pair.
        bool cancel = false;
        std::vector<std::string> calls;
        void StartCompile() override { calls.push_back("start"); }
        void AddModule(const std::string& name, const std::string&) override {
            calls.push_back("add " + name);
        }
        void BeginModule(const std::string& name) override { calls.push_back("begin " + name); }
        void EndModule() override { calls.push_back("end"); }
        void StartLink() override { calls.push_back("link"); }
        void Finish() override { calls.push_back("finish"); }
        bool Cancelled() const override { return cancel; }
    };
    struct Case {
        std::string source;
        bool cancel;
        std::vector<std::string> calls;
        // Whether output.txt and its line map must exist afterwards. Only the failed link leaves
        // them, since by then there is code to list.
        bool listing;
    };
    const std::vector<Case> cases = {
        {"starting DebugLog(1);", true, {"start", "add a", "begin a", "end"}, false},
        {"broken (", false, {"start", "add a", "begin a", "end", "link"}, false},
        {"starting nowhere := 1;",
         false,
         {"start", "add a", "begin a", "end", "link", "finish"},
         true},
    };
    for (const Case& c : cases) {
        mission_source_codes = {"+a"};
        mission_libary_source_codes.clear();
        // The cases share one folder, so files from an earlier case would spoil the existence
        // checks below. Removing a file that isn't there is no error.
        std::filesystem::remove(dir / "code.bin");
        std::filesystem::remove(dir / "output.txt");
        std::filesystem::remove(dir / "output.txt_lines.txt");
        WriteFile(dir / "a.src", c.source);
        Recorder recorder;
        recorder.cancel = c.cancel;
        TSailCompileSetup s = CompileSetup();
        s.progress = &recorder;
        s.writeFiles = true;
        // Starts as true so that only a false return or an exception can make it false; the test
        // accepts either as the sign of failure.
        bool result = true;
        try {
            result = compile_and_link_mission(s);
        } catch (const ESailCompileError&) {
            result = false;
        }
        EXPECT_FALSE(result) << c.source;
        EXPECT_FALSE(compiled) << c.source;
        EXPECT_EQ(recorder.calls, c.calls) << c.source;
        EXPECT_FALSE(std::filesystem::exists(dir / "code.bin")) << c.source;
        EXPECT_EQ(std::filesystem::exists(dir / "output.txt"), c.listing) << c.source;
        EXPECT_EQ(std::filesystem::exists(dir / "output.txt_lines.txt"), c.listing) << c.source;
    }
}

// File times are set explicitly relative to code.bin, so the outcome does not depend on how fast
// the test runs or how fine the file system's clock is.
TEST_F(CompilerTest, CodeFileUpToDateCheck) {
    ASSERT_TRUE(Compile({{"+m", "starting DebugLog(1);"}}, {}, true));
    namespace fs = std::filesystem;
    const auto binTime = fs::last_write_time(dir / "code.bin");
    // Equal times still count as up to date; only a source newer than the code file makes it
    // stale, as the next step shows with one second.
    fs::last_write_time(dir / "m.src", binTime);
    EXPECT_TRUE(actual_bin_code_exists(CompileSetup()));
    fs::last_write_time(dir / "m.src", binTime + std::chrono::seconds(1));
    EXPECT_FALSE(actual_bin_code_exists(CompileSetup()));
    // The source is made older again, so that map.txt alone can be the cause of the next refusal.
    fs::last_write_time(dir / "m.src", binTime - std::chrono::seconds(5));
    WriteFile(dir / "map.txt", "");
    fs::last_write_time(dir / "map.txt", binTime + std::chrono::seconds(2));
    EXPECT_FALSE(actual_bin_code_exists(CompileSetup()));
    // A missing map.txt does not count against the code file.
    fs::remove(dir / "map.txt");
    EXPECT_TRUE(actual_bin_code_exists(CompileSetup()));
    // The up-to-date file is loaded instead of compiling.
    WriteFile(dir / "m.src", "broken (");
    // Writing the file has just given it a new time, so it must be set back or the code file would
    // be taken as stale. The text no longer compiles, so the logged 1 can only come from the
    // stored code.
    fs::last_write_time(dir / "m.src", binTime - std::chrono::seconds(5));
    ASSERT_TRUE(read_compiled_mission_code(CompileSetup()));
    RunTicks(0);
    EXPECT_EQ(log, Log{"1"});
    fs::remove(dir / "code.bin");
    EXPECT_FALSE(read_compiled_mission_code(CompileSetup()));
}

} // namespace
} // namespace kelm::test
