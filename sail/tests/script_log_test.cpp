// The editor's places of a running script: the line-map look-up, the texts of error boxes and
// log lines, the whole line of a trigger loaded from code.bin, the script log file and AddToLog.
#include "compiler_fixture.h"
#include "sail/compiler/lexer.h"
#include "sail/ide/script_log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelm::test {
namespace {

class ScriptLog : public CompilerTest {
protected:
    // The module numbers in the tests index this list: 0 is +main, 1 is -old, and 2 lies beyond
    // it.
    void SetUp() override {
        CompilerTest::SetUp();
        mission_source_codes = {"+main", "-old"};
    }
    // The hook may hold a reference to a test's local vector, so it must not outlive the test.
    void TearDown() override {
        SailAddToLog = nullptr;
        CompilerTest::TearDown();
    }
};

TEST_F(ScriptLog, TheLineMapGivesModuleAndLineOfACodeIndex) {
    const std::string map = "\r\n0:3\r\n0:3\r\n2:12\r\nnone\r\n-1:-1\r\n";
    struct Case {
        int32_t counter;
        bool found;
        int32_t module;
        std::string line;
    };
    // Module -1 at index 5 still counts as found; an empty or malformed line, or an index outside
    // the map, gives no place.
    for (const Case& c : {Case{0, false, -1, ""}, Case{1, true, 0, "3"}, Case{3, true, 2, "12"},
                          Case{4, false, -1, ""}, Case{5, true, -1, "-1"}, Case{6, false, -1, ""},
                          Case{99, false, -1, ""}, Case{-1, false, -1, ""}}) {
        const auto at = line_map_location(map, c.counter);
        ASSERT_EQ(at.has_value(), c.found) << c.counter;
        if (!at) continue;
        EXPECT_EQ(at->module, c.module) << c.counter;
        EXPECT_EQ(at->line, c.line) << c.counter;
    }
}

TEST_F(ScriptLog, ErrorBoxAndLogLinePlaces) {
    struct Case {
        std::optional<TMapLocation> at;
        int32_t counter;
        std::string error, log;
    };
    // Counter 40 shows only when there is no place. Without a module the log line drops the
    // brackets, and line text that is no number becomes -1 there.
    const std::vector<Case> cases = {
        {TMapLocation{0, "12"}, 40, "Module: +main\rLine: 12\r\rError", "[+main]12"},
        {TMapLocation{1, "3"}, 40, "Module: -old\rLine: 3\r\rError", "[-old]3"},
        // A library's module: its number.
        {TMapLocation{2, "7"}, 40, "Module: 2\rLine: 7\r\rError", "[2]7"},
        {TMapLocation{-1, "-1"}, 40, "Module: -1\rLine: -1\r\rError", "-1"},
        // The box shows the map's line text; the log line the line as a number.
        {TMapLocation{0, "012"}, 40, "Module: +main\rLine: 012\r\rError", "[+main]12"},
        {TMapLocation{0, "x"}, 40, "Module: +main\rLine: x\r\rError", "[+main]-1"},
        {std::nullopt, 40, "Runtime error at 40", "40"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_place_text(c.at, c.counter), c.error) << c.log;
        EXPECT_EQ(log_place_text(c.at, c.counter), c.log) << c.error;
    }
    // The box of a division by zero at line 12 of the enabled module main.
    EXPECT_EQ(error_place_text(TMapLocation{0, "12"}, 9) + ": " +
                  "division by zero (div), result counts as 0" + "!",
              "Module: +main\rLine: 12\r\rError: division by zero (div), result counts as 0!");
}

// The result is the highest line not above the map's line that has the stored low byte: for 255
// and 1000 it is 2 * 256 + 255 = 767, as 1023 would be too high. With no map line, or one below
// the stored value, the stored value stays; so does 300, which is already more than a byte.
TEST_F(ScriptLog, ATriggersLowByteLineIsMadeWholeFromTheLineMap) {
    struct Case {
        int32_t stored;
        std::optional<int32_t> map_line;
        int32_t whole;
    };
    for (const Case& c :
         {Case{44, 301, 300}, Case{44, 300, 300}, Case{44, 44, 44}, Case{44, 45, 44},
          Case{44, std::nullopt, 44}, Case{44, 10, 44}, Case{300, 301, 300}, Case{255, 1000, 767}})
        EXPECT_EQ(whole_trigger_line(c.stored, c.map_line), c.whole) << c.stored;
}

TEST_F(ScriptLog, TheLogFileHoldsTheListAndIsReplacedAfterAClear) {
    const std::string file = (dir / "SAILLOG.txt").string();
    // Binary mode keeps the \r\n pairs as they are in the file, so the comparisons see them on
    // every platform.
    auto read = [&] {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    TSailScriptLog log_list;
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(log_list.Add(100 + i, "[+main]5", "step " + std::to_string(i), file));
    const std::string ten = read();
    EXPECT_EQ(std::count(ten.begin(), ten.end(), '\n'), 10);
    // The first line is exactly 22 bytes long, its \r\n included.
    EXPECT_EQ(ten.substr(0, 22), "100:[+main]5: step 0\r\n");
    log_list.Clear();
    EXPECT_EQ(read(), ten); // the file keeps its lines until the next one is logged
    ASSERT_TRUE(log_list.Add(7, "12", "again", file));
    // The first Add after a Clear starts the file anew, so none of the ten old lines is left.
    EXPECT_EQ(read(), "7:12: again\r\n");
    // The folder none is not created here, so the file cannot be opened and Add reports the
    // failure.
    EXPECT_FALSE(log_list.Add(8, "12", "lost", (dir / "none" / "SAILLOG.txt").string()));
}

TEST_F(ScriptLog, AddToLogWritesOnlyWhileEnabled) {
    std::vector<std::string> lines;
    SailAddToLog = [&](const tmythread&, const std::string& text) { lines.push_back(text); };
    // SetUp put two entries in the list; they are removed so that the script compiled here is the
    // only module.
    mission_source_codes.clear();
    ASSERT_TRUE(Compile({{"+m", "starting begin AddToLog(1); enable_addtolog := true; "
                                "AddToLog('two'); enable_addtolog := false; AddToLog(3); end;"}}));
    RunTicks(0);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The calls before the switch is set and after it is cleared never reach the hook. The string
    // arrives without the quotes that DebugLog puts around one.
    EXPECT_EQ(lines, (std::vector<std::string>{"two"}));
    // The script left the switch off; it is turned on again so that the reset by SAILLogClear can
    // be seen.
    enable_addtolog = true;
    SAILLogClear();
    EXPECT_FALSE(enable_addtolog);
    EXPECT_TRUE(sail_script_log().Lines().empty());
}

} // namespace
} // namespace kelm::test
