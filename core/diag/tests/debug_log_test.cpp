/*
 * Drives the debug logger through its public calls and checks the files it leaves under `dir`,
 * mostly byte for byte, CR LF included. A logger test starts with PDebugInit and changes globals
 * such as UseLogsInFinal, MultiLogID or ForceFlush only after it. Text may stay in a buffer until
 * FlushLog, CloseLog or DebugLogDone, so the place of these calls decides what a check can read.
 * The later tests cover the object registry, its end mark and the two error helpers, mostly
 * without files.
 */
#include "core/diag/assertion.h"
#include "core/diag/debug_log.h"
#include "core/diag/object_log_end.h"
#include "diag_test_util.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

using testing_util::ReadFile;
namespace fs = std::filesystem;

class DebugLogTest : public testing_util::TempFolderTest {
protected:
    // ComputerName is read at each call and not stored, so the path follows the value the logger
    // has at that moment.
    std::string LogFile(const std::string& suffix) {
        return dir + "debug/LOG_" + ComputerName + "_" + suffix;
    }
};

TEST_F(DebugLogTest, NologsInAnyCaseOpensNothingButTicklogIsStillSaved) {
    PDebugInit({"kelm", "LOG", "NoLogs"});
    EXPECT_FALSE(LogsEnabled);
    // Set after PDebugInit on purpose: even the switch that opens the other logs must not override
    // the parameter.
    UseLogsInFinal = true;
    DebugLog(LOG_CRASH, "crash line");
    DebugLog(LOG_UsedFiles, "file");
    EXPECT_FALSE(fs::exists(dir + "debug"));
    TickLogAdd("Tick: 1 to 2 Last:2");
    DebugLogDone();
    EXPECT_EQ(ReadFile(dir + "debug/ticklog.txt"), "Tick: 1 to 2 Last:2\r\n");
    // Exactly one entry: this catches a log written under any name, which a check for known names
    // would miss.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "debug"), fs::directory_iterator{}), 1);
}

// DebugLogDone creates the file even when TickLogAdd was never called.
TEST_F(DebugLogTest, EmptyTicklogIsAnEmptyFile) {
    PDebugInit({"kelm"});
    DebugLogDone();
    ASSERT_TRUE(fs::exists(dir + "debug/ticklog.txt"));
    EXPECT_EQ(fs::file_size(dir + "debug/ticklog.txt"), 0u);
}

TEST_F(DebugLogTest, WithoutLogOnlyScriptAndCrashLogsAreWritten) {
    PDebugInit({"kelm"});
    ASSERT_TRUE(LogsEnabled);
    EXPECT_TRUE(fs::is_directory(dir + "debug"));
    DebugLog(LOG_UsedFiles, "used");
    // The third argument does not get this log past the missing UseLogsInFinal; the LOG_SAIL line
    // below is written with the same argument.
    DebugLog(LOG_ENGINE, "engine", true);
    DebugLog(LOG_CRASH, "Crash:");
    DebugLog(LOG_SAIL, "sail", true);
    EXPECT_FALSE(fs::exists(LogFile("UsedFiles.txt")));
    EXPECT_FALSE(fs::exists(LogFile("Engine.txt")));
    EXPECT_EQ(ReadFile(LogFile("Crash.txt")), "Crash:\r\n");
    EXPECT_EQ(ReadFile(LogFile("SyncLog_00_00000000.txt")), "sail\r\n");
}

TEST_F(DebugLogTest, LoggingRunWritesEveryLogButTheSilentOnes) {
    PDebugInit({"kelm"});
    UseLogsInFinal = true;
    // Walks the ids by number, so it relies on LOG_UsedFiles and LOG_CRASH enclosing the ids
    // checked below. The id in each text shows up a line that landed in another log's file.
    for (int id = LOG_UsedFiles; id <= LOG_CRASH; ++id)
        DebugLog(static_cast<TLOGID>(id), "line " + std::to_string(id));
    FlushLog();
    const std::pair<TLOGID, const char*> written[] = {
        {LOG_UsedFiles, "UsedFiles.txt"}, {LOG_DX, "DX.txt"},
        {LOG_ENGINE, "Engine.txt"},       {LOG_PRMEM, "prmem.txt"},
        {LOG_DOSKMEM, "dosk_mem.txt"},    {LOG_TIMES, "times.txt"},
        {LOG_GRERROR, "grerror.txt"},     {LOG_TERNU, "ternu_paint.txt"},
        {LOG_HALVO, "halvo.txt"},         {LOG_CRASH, "Crash.txt"},
    };
    for (auto [id, suffix] : written) {
        std::string expected = "line " + std::to_string(id) + "\r\n";
        // Logs flushed on every line got their line at once; the others got it with FlushLog,
        // which adds one empty line.
        if (id != LOG_UsedFiles && id != LOG_DX && id != LOG_CRASH) expected += "\r\n";
        EXPECT_EQ(ReadFile(LogFile(suffix)), expected) << suffix;
    }
    // These ids got a line in the loop too, so a missing file means that the log is silent, not
    // that it was unused.
    for (const char* silent : {"TickStats.txt", "Multi.txt", "Multi1.txt", "Micro.txt"})
        EXPECT_FALSE(fs::exists(LogFile(silent))) << silent;
    // The multiplayer log carries the player's position and ".txt" twice.
    EXPECT_TRUE(fs::exists(LogFile("Multi2.txt_0_.txt")));
}

TEST_F(DebugLogTest, BufferIsWrittenOnlyWhenItGrowsPast3900Characters) {
    PDebugInit({"kelm"});
    UseLogsInFinal = true;
    DebugLog(LOG_ENGINE, std::string(3898, 'a')); // 3898 + CR LF = 3900: kept
    // file_size throws for a missing file, so this also shows that the first line creates the file
    // while its text is still held back.
    EXPECT_EQ(fs::file_size(LogFile("Engine.txt")), 0u);
    DebugLog(LOG_ENGINE, "b");
    // "b" and CR LF add 3 characters: 3900 + 3 = 3903 passes the limit, and the whole buffer goes
    // out, not just the part above it.
    EXPECT_EQ(fs::file_size(LogFile("Engine.txt")), 3903u);
    ForceFlush = true;
    DebugLog(LOG_ENGINE, "c");
    // Only 3 characters are waiting, far below the limit, yet ForceFlush writes them at once: 3903
    // + 3 = 3906.
    EXPECT_EQ(fs::file_size(LogFile("Engine.txt")), 3906u);
}

TEST_F(DebugLogTest, SyncLogNamesCountUpAndCarryTheGameNumber) {
    PDebugInit({"kelm"});
    MultiLogID = 3;
    // Asking for the name reserves nothing: the first dump below still gets number 00000000.
    EXPECT_EQ(GetSyncLostLogName(3),
              dir + "debug/LOG_" + ComputerName + "_SyncLog_03_00000000.txt");
    DebugLog(LOG_SAIL, "first dump");
    // Closing is what makes the next line start a new file; the second dump then finds 00000000
    // taken and becomes 00000001.
    CloseLog(LOG_SAIL);
    DebugLog(LOG_SAIL, "second dump");
    CloseLog(LOG_SAIL);
    const std::string stem = "LOG_" + ComputerName + "_SyncLog_03_";
    EXPECT_EQ(ReadFile(dir + "debug/" + stem + "00000000.txt"), "first dump\r\n");
    EXPECT_EQ(ReadFile(dir + "debug/" + stem + "00000001.txt"), "second dump\r\n");
    // A stray file with no number counts as 0; the highest number wins.
    std::ofstream(dir + "debug/" + stem + "x.txt") << "";
    std::ofstream(dir + "debug/" + stem + "00000041.txt") << "";
    EXPECT_EQ(GetSyncLostLogName(3), dir + "debug/" + stem + "00000042.txt");
    SyncLogGameID = 100;
    // The prefix is the game number less one (100 gives 99). Numbering starts at 0 again, as the
    // files up to 41 lack that prefix.
    EXPECT_EQ(GetSyncLostLogName(3), dir + "debug/99_" + stem + "00000000.txt");
}

TEST_F(DebugLogTest, UncreatableLogStaysOffWithoutError) {
    PDebugInit({"kelm"});
    fs::create_directories(LogFile("Crash.txt")); // a folder in the way of the file
    DebugLog(LOG_CRASH, "lost");
    // The second call meets the log after its failed opening and must return just as quietly.
    DebugLog(LOG_CRASH, "lost again");
    EXPECT_TRUE(fs::is_directory(LogFile("Crash.txt")));
}

TEST_F(DebugLogTest, ObjectRegistryDumpsAndRefusesDoubleRegistration) {
    PDebugInit({"kelm"});
    UseLogsInFinal = true;
    TObjLog reg("layers", 1);
    int a = 0, b = 0;
    reg.reg(&a);
    reg.reg(&b);
    EXPECT_THROW(reg.reg(&a), EAssertionFailed);
    reg.unreg(&b);
    // Removing an object twice is harmless, unlike adding it twice.
    reg.unreg(&b);
    reg.dump();
    FlushLog();
    // One object line for `a` alone: `b` has left, and the refused second registration added no
    // entry. The last empty line comes from FlushLog.
    EXPECT_EQ(ReadFile(LogFile("prmem.txt")),
              "start of layers\r\nlayers unknow object\r\nend of layers\r\n\r\n");
}

TEST(ObjectRegistry, ListsTheLivingInRegistrationOrderThroughManyComingsAndGoings) {
    TObjLog reg("pictures", 0);
    std::vector<int> objects(200);
    std::vector<const void*> expected;
    for (int& o : objects)
        reg.reg(&o);
    // Every object but each fifth leaves (enough gaps for the list to be compacted on the way),
    // then the first ten of those come back, after the ones that stayed.
    for (size_t i = 0; i < objects.size(); ++i)
        if (i % 5 != 0) reg.unreg(&objects[i]);
    // The 40 objects at 0, 5, ... 195 never left, so they keep their order at the front.
    for (size_t i = 0; i < objects.size(); i += 5)
        expected.push_back(&objects[i]);
    for (size_t i = 1; i < 14; ++i)
        if (i % 5 != 0) {
            // Indexes 1 to 13 without 5 and 10 return: a returning object goes to the end and does
            // not get its old place back.
            reg.reg(&objects[i]);
            expected.push_back(&objects[i]);
        }
    EXPECT_EQ(reg.List(), expected);
    EXPECT_THROW(reg.reg(&objects[40]), EAssertionFailed) << "still registered after compaction";
    // Index 41 left in the first loop and lies beyond those that came back.
    reg.unreg(&objects[41]);
    EXPECT_EQ(reg.List(), expected) << "an object that is not registered changes nothing";
}

TEST(ObjectRegistryEnd, MarksTheRegistryGoneOnlyWhenItEnds) {
    // Defined after a registry, the end mark goes first at the program's end: objects freed
    // after it must see the registry gone, objects freed before it must not.
    bool gone = false;
    {
        // The inner block ends the mark's life while `gone` still exists, as the destructor writes
        // through a reference to it.
        const TObjLogEnd end(gone);
        EXPECT_FALSE(gone);
    }
    EXPECT_TRUE(gone);
}

TEST(DebugWarning, ReturnsWhetherItFailed) {
    EXPECT_FALSE(DebugWarning(false, "fine"));
    EXPECT_TRUE(DebugWarning(true, "bad"));
}

// The call must end the process, so it runs in a child: exit code 2 and "gone" on its error output
// are both required.
TEST(ShowFatalErrDeathTest, EndsTheProgramWithTheFatalCode) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(ShowFatalErr("gone"), ::testing::ExitedWithCode(2), "gone");
}

} // namespace
} // namespace kelm
