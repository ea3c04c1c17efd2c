// The start-up's join and host words and first actions with the multiplayer layer's join hooks:
// the command line's and the master servers' addresses, the master-server game ids.
#include "core/diag/crash_report.h"
#include "core/startup/helpers.h"
#include "core/startup/join_hooks.h"
#include "core/startup/tests/command_line_fixture.h"
#include "core/startup/tests/kelm_init_fixture.h"
#include "net/address.h"
#include "net/lockstep.h"
#include "net/multi.h"
#include "net/startup_net.h"
#include "platform/process.h"
#include "session/multi_def.h"
#include "session/orders/order_queue.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <stdlib.h>

namespace kelm {
namespace {

// The join hooks bound as the game's wiring binds them.
void BindJoinHooks() {
    // The start-up code reaches the join functions through this table, so a test that parses
    // addresses or stores game ids by way of the start-up has to fill it first.
    JoinHooks().ParseZoneIP = ParseZoneIP;
    JoinHooks().SetMasterServerGameIds = SetMasterServerGameIds;
    JoinHooks().MasterServerGameIds = MasterServerGameIds;
    JoinHooks().ZoneHostJoinCode = ZoneHostJoinCode;
}

// The join hooks bound as the multiplayer layer binds them, and taken away again after each test.
class CommandLineJoin : public CommandLine {
protected:
    void SetUp() override {
        CommandLine::SetUp();
        // MultiDef and GameZoneHostIP outlive a test. Cleared here, a value found later was
        // written by the test's own command line and not by an earlier one.
        MultiDef = TMultiDef{};
        GameZoneHostIP = TNetAddr{};
        BindJoinHooks();
    }
    void TearDown() override {
        JoinHooks() = TJoinHooks{};
        CommandLine::TearDown();
    }
};

TEST_F(CommandLineJoin, JoinHostAndMasterServerWords) {
    Second({"/J", "x", "10.0.0.5"});
    EXPECT_TRUE(GameZoneDoJoin);
    EXPECT_EQ(NetAddrToString(GameZoneHostIP, true), "10.0.0.5:27963");

    // "x" is not examined: had it been, "LOG" would have switched logs on.
    Second({"/J", "LOG", "10.0.0.7:2000"});
    EXPECT_FALSE(UseLogsInFinal);
    EXPECT_EQ(GameZoneHostIP.Port(), 2000);

    // One non-zero id is enough to ask for a join: 0-0 leaves the flag off, 12-0 turns it on. A
    // number without a dash, such as 7, does not count as a pair.
    Second({"MPJOIN", "0-0"});
    EXPECT_FALSE(MSMPJOIN);
    Second({"MPJOIN", "12-0"});
    EXPECT_TRUE(MSMPJOIN);
    EXPECT_EQ(MultiDef.QVNGameID, 12u);
    EXPECT_EQ(MultiDef.QVSGameID, 0u);
    Second({"MPJOIN", "7"});
    EXPECT_FALSE(MSMPJOIN);

    // SKIP is taken as the argument of QVLINK and not as a word of its own, so SkipLogo stays off.
    Second({"QVLINK", "SKIP"});
    EXPECT_TRUE(GameMSDoJoin);
    EXPECT_FALSE(SkipLogo);
}

TEST_F(CommandLineJoin, InvalidJoinAddressEndsWithTheParsersMessage) {
    // The ending arrives as a thrown Ended, so ADD_FAILURE is reached only if the host name was
    // accepted.
    try {
        Second({"/J", "x", "game.example.org"});
        ADD_FAILURE();
    } catch (const Ended& e) {
        EXPECT_EQ(e.code, 2);
        EXPECT_EQ(e.message, "game.example.org is not valid IP address");
    }
}

using CommandLineJoinDeathTest = CommandLineJoin;

TEST_F(CommandLineJoinDeathTest, RealEndingsUseNonZeroCodes) {
    // With no hook set the process really ends. EXPECT_EXIT runs the statement in a child process,
    // so the test program itself goes on and checks the child's exit code and error output.
    platform::SetProcessEndHook(nullptr);
    setenv("KELM_NO_DIALOGS", "1", 1); // run by hand on a desktop, no box may wait
    EXPECT_EXIT(Second({"/J", "x", "localhost"}), testing::ExitedWithCode(2),
                "localhost is not valid IP address");
}

TEST(ZoneAddress, ParseTable) {
    struct Case {
        const char* text;
        const char* printed;
        uint16_t port;
    };
    // A missing port becomes 27963, but a written port 0 is kept as 0. 65535 is the largest port
    // that fits.
    const Case cases[] = {
        {"10.0.0.5:2000", "10.0.0.5", 2000},     {"10.0.0.5", "10.0.0.5", 27963},
        {"192.168.1.255:0", "192.168.1.255", 0}, {"1.2.3.4:65535", "1.2.3.4", 65535},
        {"0.0.0.0", "0.0.0.0", 27963},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ParseZoneIP(c.text));
        EXPECT_EQ(NetAddrToString(GameZoneHostIP, false), c.printed);
        EXPECT_EQ(GameZoneHostIP.Port(), c.port);
        EXPECT_EQ(GameZoneHostIP.family, AF_INET_FAMILY);
    }
    // Makes sure the address is not zero beforehand, so the check below shows that empty text
    // clears it. Empty text returns false and does not end the process.
    GameZoneHostIP.SetPort(5);
    EXPECT_FALSE(ParseZoneIP(""));
    EXPECT_TRUE(GameZoneHostIP.IsZero());
}

TEST(ZoneAddress, AnythingThatDoesNotPrintBackEndsTheProcess) {
    // This test has no fixture, so it installs the throwing hook itself and puts the previous one
    // back at the end.
    platform::ProcessEndHook previous = platform::SetProcessEndHook(ThrowingHook);
    for (const char* bad : {"example.org", "10.0.0.256", "10.0.0", "10.0.0.5:", "10.0.0.5:70000",
                            "10.0.0.5:-1", "010.0.0.5", "10.0.0.5:port", "10.0.0.5 "}) {
        try {
            ParseZoneIP(bad);
            ADD_FAILURE() << bad;
        } catch (const Ended& e) {
            EXPECT_EQ(e.code, platform::kExitFatal);
            EXPECT_EQ(e.message, std::string(bad) + " is not valid IP address");
        }
    }
    platform::SetProcessEndHook(previous);
}

TEST(ZoneAddressDeathTest, HostNameEndsTheProcessWithTheMessage) {
    setenv("KELM_NO_DIALOGS", "1", 1); // run by hand on a desktop, no box may wait
    EXPECT_EXIT(ParseZoneIP("server.example.org"), testing::ExitedWithCode(2),
                "server.example.org is not valid IP address");
}

TEST(MasterServerJoin, ProcessMPJoinTable) {
    BindJoinHooks(); // the ids reach MultiDef through the join hooks
    struct Case {
        const char* text;
        bool join;
        uint32_t n, s;
    };
    // Letters are ignored and an empty half counts as 0, so abc-7 gives 0 and 7. With a second
    // dash the first id survives and the other becomes 0: 1-2-3 gives 1 and 0, not 2 or 23.
    const Case cases[] = {
        {"0-0", false, 0, 0},  {"12-0", true, 12, 0}, {"0-34", true, 0, 34}, {"5-6", true, 5, 6},
        {"abc-7", true, 0, 7}, {"x-y", false, 0, 0},  {"-", false, 0, 0},    {"1-2-3", true, 1, 0},
    };
    for (const Case& c : cases) {
        MultiDef = TMultiDef{};
        // Starts as true so that a false result proves ProcessMPJoin cleared it.
        MSMPJOIN = true;
        ProcessMPJoin(c.text);
        EXPECT_EQ(MSMPJOIN, c.join) << c.text;
        EXPECT_EQ(MultiDef.QVNGameID, c.n) << c.text;
        EXPECT_EQ(MultiDef.QVSGameID, c.s) << c.text;
    }
    MSMPJOIN = true;
    ProcessMPJoin("42");
    EXPECT_FALSE(MSMPJOIN);
    // Digits are kept in their order and joined across whatever stood between them.
    EXPECT_EQ(CleanNumStr("a1-b2 c3!"), "123");
    EXPECT_EQ(CleanNumStr("none"), "");
    JoinHooks() = TJoinHooks{};
}

TEST(NetModule, TheClientsLuaGoesThroughTheLockstepAndTheCrashReportAsksIt) {
    const TLockstepHooks saved = LockstepHooks;
    std::vector<std::string> queued, ran;
    // These lambdas hold references to the local vectors, so the saved hooks must be back in place
    // before the test returns.
    LockstepHooks.QueueLua = [&](const std::string& s) { queued.push_back(s); };
    LockstepHooks.RunLua = [&](const std::string& s) { ran.push_back(s); };
    CreateMultiClient();
    ASSERT_NE(Multi, nullptr);
    Multi->ToLuaQueue("a()");
    Multi->RunLua("b()");
    EXPECT_EQ(queued, std::vector<std::string>{"a()"});
    EXPECT_EQ(ran, std::vector<std::string>{"b()"});
    Multi.reset();
    // Without a multiplayer object the report keeps what it had; with one, it asks the object.
    TCrashGameInfo info;
    // Set to true as a marker: it survives while Multi is null, and a new client that has joined
    // nothing turns it to false.
    info.Joined = true;
    ReportJoinedGame(info);
    EXPECT_TRUE(info.Joined);
    Multi = std::make_unique<TMulti>();
    ReportJoinedGame(info);
    EXPECT_FALSE(info.Joined);
    Multi.reset();
    LockstepHooks = saved;
}

class KelmInitJoin : public KelmInitTest {
protected:
    void SetUp() override {
        KelmInitTest::SetUp();
        MultiDef = TMultiDef{};
        GameZoneHostIP = TNetAddr{};
        BindJoinHooks();
    }
    void TearDown() override {
        JoinHooks() = TJoinHooks{};
        KelmInitTest::TearDown();
    }
};

TEST_F(KelmInitJoin, JoinRunsTheJoinStatementWithTheQuotedCodeAndPassword) {
    // The password contains the start of the Lua closing bracket ]=====]. It comes out with four
    // equals signs in place of five, so it cannot end the quoted string early.
    MyPassword = "se]=====cret";
    auto calls = Run({"/J", "x", "10.0.0.5:2000"});
    auto e = Expected({"JOIN"});
    ASSERT_EQ(calls.size(), e.size());
    // The statement holds random digits, so the list carries the placeholder JOIN. Once the real
    // statement has matched the pattern it replaces the placeholder, and the whole sequence can be
    // compared.
    const size_t at = std::find(e.begin(), e.end(), "JOIN") - e.begin();
    // Port 2000 (07D0), two random digits, 10.0.0.5, two random digits, family 2.
    const std::regex join(R"(Lua FROMQV_MULTIPLAYER_DOJOINROOM\(\[=====\[([0-9A-F]{20})\]=====\],)"
                          R"(\[=====\[se\]====cret\]=====\]\);)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(calls[at], m, join)) << calls[at];
    // GetWSAID draws new random digits at each call, so characters 4-5 and 14-15 are taken from
    // the match itself. The other 16 of the 20 must agree.
    EXPECT_EQ(m[1].str(), GetWSAID(GameZoneHostIP).substr(0, 4) + m[1].str().substr(4, 2) +
                              GetWSAID(GameZoneHostIP).substr(6, 8) + m[1].str().substr(14, 2) +
                              GetWSAID(GameZoneHostIP).substr(16, 4));
    e[at] = calls[at];
    EXPECT_EQ(calls, e);
}

TEST_F(KelmInitJoin, MasterServerJoinAsksBothServersAndDropsTheJoinWithoutAnAddress) {
    auto calls = Run({"MPJOIN", "12-34"});
    EXPECT_EQ(calls, Expected({"GetIPFromMS 0 12", "GetIPFromMS 1 34"}));
    ResetSettingsGlobals();
    // An unusable answer from the first server does not end the process, as a bad address after /J
    // does. The second server's answer is used.
    msAnswer0 = "not an address";
    msAnswer1 = "10.1.2.3";
    calls = Run({"MPJOIN", "12-34"});
    auto e = Expected({"GetIPFromMS 0 12", "GetIPFromMS 1 34", "JOIN"});
    ASSERT_EQ(calls.size(), e.size());
    const size_t at = std::find(e.begin(), e.end(), "JOIN") - e.begin();
    // Finding the text at position 0 makes this a prefix test, which leaves out the join code with
    // its random digits.
    EXPECT_EQ(calls[at].rfind("Lua FROMQV_MULTIPLAYER_DOJOINROOM([=====[", 0), 0u) << calls[at];
    EXPECT_EQ(NetAddrToString(GameZoneHostIP, true), "10.1.2.3:27963");
}

} // namespace
} // namespace kelm
