// The launcher library's bridge: the quoting of names into Lua, the command line, the start
// text of each GUI start, starting the game with "-launch" (with and without Steam), and the
// program starts of the Lua functions.
#include "platform/dialog.h"
#include "tools/launcher/launcher_lua.h"
#include "tools/launcher/launcher_programs.h"
#include "tools/launcher/steam_tool.h"
#include "tools/launcher/tests/launcher_fixture.h"

#include <cstdlib>

namespace kelm::test {
namespace {

using BridgeTest = LauncherFolder;

// A name reaches the script with each inner double quote turned into a single quote and
// everything else as it was; no text can end the literal early and run as Lua.
TEST_F(BridgeTest, QuotedNamesReadBackInLuaWithSingleQuotes) {
    // Each pair holds a name and the value Lua should read back. The row of a backslash followed
    // by a double quote joins both rules: the backslash must survive the literal without escaping
    // the character after it.
    const std::pair<std::string, std::string> cases[] = {
        {"Demo mod", "Demo mod"},
        {"He said \"hi\"", "He said 'hi'"},
        {"back\\slash\\", "back\\slash\\"},
        {"two\nlines\r", "two\nlines\r"},
        {"end\"); os.exit(1) --", "end'); os.exit(1) --"},
        {"tab\tand\x01control", "tab\tand\x01control"},
        {"\\\"", "\\'"},
        {"", ""},
        {"Čeština", "Čeština"},
    };
    // Running a real chunk tests the escapes as Lua's own parser reads them; the exact spelling of
    // one literal is checked separately below.
    for (const auto& [text, seen] : cases)
        EXPECT_EQ(LuaValue("x=" + BridgeQuote(text), "x"), seen) << BridgeQuote(text);
    EXPECT_EQ(BridgeQuote("a\"b"), "\"a'b\"");
    EXPECT_EQ(LuaValue("x=" + BridgeQuoteWide(u"Čeština \"x\""), "x"), "Čeština 'x'");
    // The lists' literals keep every text exactly.
    for (const auto& [text, seen] : cases)
        EXPECT_EQ(LuaValue("x=" + LuaStringLiteral(text), "x"), text) << LuaStringLiteral(text);
    // Unlike BridgeQuote, this keeps the inner double quote and puts a backslash before it.
    EXPECT_EQ(LuaStringLiteral("a\"b"), "\"a\\\"b\"");
}

TEST_F(BridgeTest, CommandLineSwitchesAndKeptArguments) {
    // The program name is left out of the kept arguments, and -ModLauncher is matched without
    // regard to case and taken out. The SKIP row expects the launching text although no switch was
    // given, with SKIP itself still kept.
    struct Case {
        std::vector<std::string> arguments;
        bool modLauncher;
        std::vector<std::string> extra;
        std::string startText;
    } cases[] = {
        {{"kelm"}, false, {}, ""},
        {{"kelm", "-ModLauncher", "x", "y"}, true, {"x", "y"}, "FROMDLL_MODLAUNCHER()"},
        {{"kelm", "SKIP", "Mod Name"}, false, {"SKIP", "Mod Name"}, "FROMDLL_LAUNCHGAME()"},
        {{"kelm", "-MODLAUNCHER"}, true, {}, "FROMDLL_MODLAUNCHER()"},
    };
    for (const Case& c : cases) {
        // Parsing writes into the global state, so each row begins with a fresh one and not with
        // the flags of the row before.
        Launcher = TLauncherState{};
        Launcher.LauncherDir = Dir();
        ParseLauncherCommandLine(c.arguments);
        EXPECT_EQ(Launcher.ModLauncherFlag, c.modLauncher) << c.arguments.size();
        EXPECT_EQ(Launcher.ExtraArgs, c.extra);
        EXPECT_FALSE(Launcher.GameStarted);
        EXPECT_EQ(KGuiStartText(), c.startText);
        // The flags stay, so a GUI restart runs the same text again.
        EXPECT_EQ(KGuiStartText(), c.startText);
    }
    Launcher.ExtraArgs = {"x", "y"};
    // Every argument has a space before it, the first one too.
    EXPECT_EQ(ExtraArgsText(), " x y");
}

TEST_F(BridgeTest, LaunchWithoutSteamStartsTheGameAtOnce) {
    // The recorder must be in place before the parse, because the parse itself starts the game
    // when no wrapper is in the folder.
    AddRecorder(kGameProgram);
    ParseLauncherCommandLine({"kelm", "-LAUNCH", "-ModLauncher", "x", "y"});
    EXPECT_EQ(RecordedArguments(kGameProgram), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(Launcher.GameStarted);
    EXPECT_FALSE(Launcher.LaunchFlag);
    // -ModLauncher was given as well, yet the started game decides the text: the GUI gets the
    // timer and neither of the FROMDLL_ calls.
    EXPECT_EQ(KGuiStartText(), "AddSingleUseTimer(0.1,\"kgui_debug(1)\")");
}

TEST_F(BridgeTest, LaunchWithSubscribedItemsLeavesTheStartToTheScripts) {
    AddRecorder(kGameProgram);
    std::filesystem::copy_file(KELM_TEST_STEAM_WRAPPER, dir_ / kSteamWrapperFile);
    Write(kSteamApiFile, "");
    setenv("KELM_TEST_STEAM_INIT", "1", 1);
    setenv("KELM_TEST_SUBSCRIBED", "3", 1);
    ParseLauncherCommandLine({"kelm", "-launch"});
    EXPECT_FALSE(Launcher.GameStarted);
    EXPECT_TRUE(Launcher.LaunchFlag);
    EXPECT_EQ(KGuiStartText(), "FROMDLL_LAUNCHGAME()");
    EXPECT_FALSE(SteamToolIsStarted()) << "the wrapper is stopped again";
    ::usleep(100000);
    // A game started by mistake would need a moment to write this file, hence the pause before
    // checking that it is absent.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "kelmfull.args"));
    // No subscribed items: the game starts at once.
    setenv("KELM_TEST_SUBSCRIBED", "0", 1);
    // The state is not reset here, so LaunchFlag is still true from the first parse when the
    // second one runs.
    ParseLauncherCommandLine({"kelm", "-launch"});
    EXPECT_TRUE(Launcher.GameStarted);
    EXPECT_EQ(RecordedArguments(kGameProgram), std::vector<std::string>{});
    // The environment belongs to the whole process, so the variables are removed for the tests
    // that run after this one.
    unsetenv("KELM_TEST_STEAM_INIT");
    unsetenv("KELM_TEST_SUBSCRIBED");
}

TEST_F(BridgeTest, SteamWrapperStartsOnlyBesideTheSteamLibrary) {
    std::filesystem::copy_file(KELM_TEST_STEAM_WRAPPER, dir_ / kSteamWrapperFile);
    setenv("KELM_TEST_STEAM_INIT", "1", 1);
    // The Steam library file is written only further down, so this start ends at the file test,
    // while the next one skips that test and reaches Init.
    EXPECT_FALSE(SteamToolStart(Dir(), true)) << "no Steam library beside the host";
    EXPECT_TRUE(SteamToolStart(Dir(), false)) << "the uploader's start does not ask";
    // Without this stop the last start would return true at once because of the started flag, and
    // the failing Init would never be asked.
    SteamToolStop();
    setenv("KELM_TEST_STEAM_INIT", "0", 1);
    Write(kSteamApiFile, "");
    EXPECT_FALSE(SteamToolStart(Dir(), true)) << "a wrapper whose start fails";
    EXPECT_EQ(QVSteam_GetNumSubscribedItems(), 0u);
    unsetenv("KELM_TEST_STEAM_INIT");
}

TEST_F(BridgeTest, SelectedGameStartsWithTheKeptArgumentsAndTheMod) {
    AddRecorder(kGameProgram);
    Launcher.ExtraArgs = {"-x"};
    Launcher.ModToLaunch = "demo";
    LaunchSelectedGame();
    // The kept arguments come first, then the mod as two separate arguments: the word "mod" and
    // the folder name.
    EXPECT_EQ(RecordedArguments(kGameProgram), (std::vector<std::string>{"-x", "mod", "demo"}));
    EXPECT_EQ(ran_, std::vector<std::string>{"kgui_debug(1)"});
}

TEST_F(BridgeTest, ArgumentsAreNeverReadByAShell) {
    AddRecorder(kGameProgram);
    // A shell would split this at the semicolon, run touch and expand $(id); the game must get it
    // as one unchanged argument.
    Launcher.ModToLaunch = "x; touch pwned $(id)";
    LaunchSelectedGame();
    EXPECT_EQ(RecordedArguments(kGameProgram),
              (std::vector<std::string>{"mod", "x; touch pwned $(id)"}));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

// The scripts choose the mod by its folder name; only a mod of the list reaches the game.
TEST_F(BridgeTest, OnlyAListedModIsLaunched) {
    // "demo" and "a b" have both an ini file and a folder, and an empty ini file is enough.
    // "noini" has only the folder. "elsewhere" has both but lies outside mods, so "../elsewhere"
    // names something that really exists and must still be refused.
    Write("mods/demo.ini", "[Main]\nMod=Demo\n");
    std::filesystem::create_directories(dir_ / "mods/demo");
    std::filesystem::create_directories(dir_ / "mods/noini");
    Write("mods/a b.ini", "");
    std::filesystem::create_directories(dir_ / "mods/a b");
    std::filesystem::create_directories(dir_ / "elsewhere");
    Write("elsewhere.ini", "");
    const std::pair<const char*, const char*> cases[] = {
        {"demo", "demo"}, {"a b", "a b"},        {"", ""},           {"noini", ""},
        {"missing", ""},  {"../elsewhere", ""},  {"..", ""},         {".", ""},
        {"demo/", ""},    {"..\\elsewhere", ""}, {"demo\nSKIP", ""}, {"/tmp", ""},
    };
    TLuaFuncRegistry& registry = LuaFuncRegistry();
    // The registry is shared, so it is cleared first; the names searched below then come from the
    // library start.
    registry.Clear();
    LauncherLibraryStart(Dir());
    Launcher.LauncherDir = Dir();
    for (const auto& [name, kept] : cases) {
        // A value set beforehand shows that a refused name empties the choice and does not leave
        // the previous mod selected.
        Launcher.ModToLaunch = "before";
        for (size_t i = 0; i < registry.Names().size(); ++i)
            if (registry.Names()[i] == "KELM_SET_MODTOLAUNCH") {
                lua_pushcfunction(L_, registry.Function(i));
                lua_pushstring(L_, name);
                ASSERT_EQ(lua_pcall(L_, 1, 0, 0), 0);
            }
        EXPECT_EQ(Launcher.ModToLaunch, kept) << name;
    }
    LauncherLibraryStop();
}

TEST_F(BridgeTest, AProgramThatCannotStartIsReported) {
    // Must exist before the failing start, so that the message box is recorded here.
    platform::ScopedDialogScript boxes;
    EXPECT_FALSE(StartProgramQuoted(Dir() + "kelmed"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "Unable to run \"" + Dir() + "kelmed\" - Error: No such file or directory");
    EXPECT_EQ(std::string(ToolProgram(0)), "kelmed");
    EXPECT_EQ(std::string(ToolProgram(4)), "pakbrowse");
    // The valid numbers end at 4; one past either end gives an empty text, not a null pointer,
    // which std::string could not take.
    EXPECT_EQ(std::string(ToolProgram(5)), "");
    EXPECT_EQ(std::string(ToolProgram(-1)), "");
}

} // namespace
} // namespace kelm::test
