// The league client against a loopback league service (login, line-up, results with retries),
// its encodings, and the update check's reading of the version list.
#include "core/startup/globals.h"
#include "net/http_handler.h"
#include "net/league.h"
#include "net/online_services.h"
#include "net/tests/web_peer.h"
#include "net/update_check.h"
#include "platform/clock.h"
#include "session/multi_def.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::FormField;
using test::FormNames;

struct TLeagueFixture : ::testing::Test {
    test::TWebPeer peer;
    void SetUp() override {
        ASSERT_TRUE(peer.Running());
        ResetSettingsGlobals();
        ClanbaseURL = peer.Url("/league.php");
        MultiDef = TMultiDef{};
        PlayerStats = {};
    }
    void TearDown() override {
        ResetSettingsGlobals();
        MultiDef = TMultiDef{};
        PlayerStats = {};
    }
};

TEST(LeagueEncodings, TextsNumbersAndVersionsAsTheServicesReadThem) {
    EXPECT_EQ(CharacterList(u"pw"), "(112,119)");
    EXPECT_EQ(CharacterList(u""), "()");
    EXPECT_EQ(CharacterList(u"\u010D"), "(269)");
    // The key of 5: 5 pi + e = 18.426245096408, its digits without "." and "0".
    EXPECT_EQ(ConvertTextKey(5), "184262459");
    EXPECT_EQ(ConvertTextKey(4), "152846524");
    EXPECT_EQ(ConvertTextKey(-1), "423318251") << "0.423310825130748";
    EXPECT_EQ(ConvertText("(112,119)", 5, 0), ")954235>2");
    EXPECT_EQ(ConvertText(")954235>2", 5, 1), "(112,119)");
    EXPECT_EQ(ConvertText("\xFE", 5, 0), "\xFF");
    EXPECT_EQ(ConvertText("\xFF", 4, 0), std::string(1, '\0')) << "wraps in 8 bits";
    const struct {
        const char *in, *out;
    } versions[] = {
        {"1.12b", "1.12.2.0"}, {"1.12.8", "1.12.8.0"},   {"1.12B", "1.12.2.0"},
        {"2", "2.0.0.0"},      {"1.2.3.4.5", "1.2.3.4"}, {"1.2 beta", "1.2.2.5"},
    };
    for (const auto& v : versions)
        EXPECT_EQ(VersionAsFourNumbers(v.in), v.out) << v.in;
}

TEST_F(TLeagueFixture, ALoginTakesTheUserAndThenTheScrambledPassword) {
    QV_VER_SHORT = "1.12b";
    peer.SetReply("LINUN", "OK:sid7;5;1234");
    peer.SetReply("LINPW", "OK:Rank 3;Wins 10;Losses 2");
    std::string sid = "old";
    int32_t uid = -5;
    EXPECT_EQ(ClanbaseLogin(u"Al", u"pw", sid, uid), "OK");
    EXPECT_EQ(sid, "sid7");
    EXPECT_EQ(uid, 1234);
    EXPECT_EQ(PlayerStats.Text, (std::vector<std::string>{"Rank 3", "Wins 10", "Losses 2"}));
    const auto un = peer.Posts("LINUN");
    ASSERT_EQ(un.size(), 1u);
    EXPECT_EQ(FormNames(un[0]), (std::vector<std::string>{"ACTION", "UN", "QVVER", "PVER"}));
    EXPECT_EQ(FormField(un[0], "UN"), "%2865%2C108%29");
    EXPECT_EQ(FormField(un[0], "QVVER"), "1.12.2.0");
    EXPECT_EQ(FormField(un[0], "PVER"), "180");
    const auto pw = peer.Posts("LINPW");
    ASSERT_EQ(pw.size(), 1u);
    EXPECT_EQ(FormNames(pw[0]), (std::vector<std::string>{"ACTION", "SID", "PWD", "PVER"}));
    EXPECT_EQ(FormField(pw[0], "SID"), "sid7");
    EXPECT_EQ(FormField(pw[0], "PWD"), "%29954235%3E2") << "(112,119) moved by the key of 5";
}

TEST_F(TLeagueFixture, LoginFailuresGiveReadableTexts) {
    const struct {
        const char *user, *password, *result, *sid;
        int32_t uid;
    } cases[] = {
        {"ERR401", "", "Incorrect Username", "old", -5},
        {"<html><b>down</b></html>", "", "Error \"down\"", "old", -5},
        {"ERR402+17", "", "Incompatible Version On Line: 17", "old", -5},
        {"OK:sid;x;3", "", "Error \"OK:sid;x;3\"", "old", -5},
        {"OK:sid;5;3", "ERR401", "Incorrect Password", "NOID", 0},
        {"OK:sid;5;3", "ERR500+9", "Internal Server Error On Line: 9", "NOID", 0},
        {"OK:sid;5;3", "Not Found", "Error \"Not Found\"", "NOID", 0},
    };
    for (const auto& c : cases) {
        peer.SetReply("LINUN", c.user);
        peer.SetReply("LINPW", *c.password ? c.password : "OK:unused");
        std::string sid = "old";
        int32_t uid = -5;
        EXPECT_EQ(ClanbaseLogin(u"Al", u"pw", sid, uid), c.result) << c.user << c.password;
        EXPECT_EQ(sid, c.sid) << c.user << c.password;
        EXPECT_EQ(uid, c.uid) << c.user << c.password;
    }
    EXPECT_EQ(PlayerStats.SID, "NOID");
}

TEST_F(TLeagueFixture, TheLineUpReportsColoursTeamsAndAddresses) {
    MultiDef.PlayerCount = 3;
    MultiDef.PlayersMyPos = 1;
    MultiDef.MapName = "Maps\\duel";
    const struct {
        const char* name;
        int32_t team, nation;
        uint32_t uid;
        bool ipv4, comp;
    } players[] = {{"Ann", 1, 2, 11, true, false},
                   {"Bob", 3, 1, 22, true, false},
                   {"Cpu", 1, 3, 33, false, true}};
    for (size_t i = 0; i < 3; ++i) {
        auto& p = MultiDef.Players[i];
        p.Name = players[i].name;
        p.Team = players[i].team;
        p.Nation = players[i].nation;
        p.UID = players[i].uid;
        p.SID = "s" + std::to_string(i);
        p.HasIpv4 = players[i].ipv4;
        p.Ipv4 = {10, 0, 0, uint8_t(i + 1)};
        p.IsComp = players[i].comp;
    }
    MultiDef.Colors[2].PlayerCount = 1;
    MultiDef.Colors[2].Players[0] = 0;
    MultiDef.Colors[2].Position = 4;
    MultiDef.Colors[5].PlayerCount = 1;
    MultiDef.Colors[5].Players[0] = 1;
    MultiDef.Colors[5].Position = 7;
    const std::string f = ClanbaseGameInfoForm();
    EXPECT_EQ(FormNames(f),
              (std::vector<std::string>{"ACTION", "COUNT", "HOST", "NAMES", "SID", "UID", "NATIONS",
                                        "POSITIONS", "COLOURS", "ISSPEC", "ISCOMP", "IPS",
                                        "TEAMCOUNT", "TEAMS1", "TEAMS2", "MAPNAME"}));
    EXPECT_EQ(FormField(f, "COUNT"), "3");
    EXPECT_EQ(FormField(f, "HOST"), "22");
    EXPECT_EQ(FormField(f, "NAMES"),
              Encode("Ann;Bob;Cpu;") + Encode(CharacterList(u"Ann;Bob;Cpu;")));
    EXPECT_EQ(FormField(f, "UID"), Encode("11;22;33;"));
    EXPECT_EQ(FormField(f, "COLOURS"), Encode("2;5;0;"));
    EXPECT_EQ(FormField(f, "POSITIONS"), Encode("4;7;0;"));
    EXPECT_EQ(FormField(f, "ISCOMP"), Encode("0;0;-1;"));
    EXPECT_EQ(FormField(f, "IPS"), Encode("10.0.0.1;10.0.0.2;127.0.0.1;"));
    EXPECT_EQ(FormField(f, "TEAMCOUNT"), "2") << "teams 1 and 3; team 2 is empty";
    EXPECT_EQ(FormField(f, "TEAMS1"), Encode("11;33;"));
    EXPECT_EQ(FormField(f, "TEAMS2"), Encode("22;"));
    EXPECT_EQ(FormField(f, "MAPNAME"), Encode("Maps\\duel"));
    peer.SetReply("SGI", "OK:");
    EXPECT_EQ(ClanbaseSendGameInfo(), "OK");
    peer.SetReply("SGI", "ERR401");
    EXPECT_EQ(ClanbaseSendGameInfo(), "Unauthorised On Line: -1") << "no login case here";
    CBTESTMODE = true;
    EXPECT_EQ(FormField(ClanbaseGameInfoForm(), "CBTESTMODE"), "1");
}

TEST_F(TLeagueFixture, ResultsAreRetriedThreeTimesAtMost) {
    MultiDef.Players[0].SID = "sid";
    MultiDef.Players[0].UID = 9;
    ClanbaseStarted = true;
    peer.SetReply("EGWL", "ERR503");
    const uint32_t start = platform::GetTickCount();
    EXPECT_EQ(ClanbaseSendWinLoose_KeepTrying(2, false, "boom"), "Service Unavailable On Line: -1");
    EXPECT_GE(platform::GetTickCount() - start, 500u);
    EXPECT_FALSE(ClanbaseStarted);
    auto posts = peer.Posts("EGWL");
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(FormNames(posts[0]),
              (std::vector<std::string>{"ACTION", "SID", "UID", "MESSAGE", "ERROR"}));
    EXPECT_EQ(FormField(posts[0], "MESSAGE"), "2");
    EXPECT_EQ(FormField(posts[0], "ERROR"), "boom");
    peer.SetReply("EGWL", "OK:");
    EXPECT_EQ(ClanbaseSendWinLoose_KeepTrying(1, true, ""), "OK");
    posts = peer.Posts("EGWL");
    ASSERT_EQ(posts.size(), 4u) << "the first answer was taken";
    EXPECT_EQ(FormField(posts[3], "MESSAGE"), "-1") << "out of sync whatever the code";
    EXPECT_EQ(FormField(posts[3], "ERROR"), "<none>");
}

TEST(UpdateCheck, TheListedVersionIsComparedNumberByNumber) {
    const struct {
        const char *installed, *reply;
        bool upToDate;
        const char* latest;
    } cases[] = {
        {"1.12.8.0", "QVPV\r\nnotes\r\n1.12.10\r\n", false, "1.12.10.0"},
        {"1.12.8", "QVPV\r\n\r\n1.12.8.0", true, "1.12.8.0"},
        {"1.12.8", "QVPV\nx\n1.11.99\n", true, "1.11.99.0"},
        {"1.12.8", "QVPV\nx\n2.x.1.7.9\n", false, "2.0.1.7"},
        {"1.12.8", "QVPV \r\nx\r\n9.0\r\n", true, "0.0.0.0"},
        {"1.12.8", "QVPV\r\nx\r\n", true, "0.0.0.0"},
        {"1.12.8", "", true, "0.0.0.0"},
    };
    for (const auto& c : cases) {
        ResetUpdateStatus();
        QV_VER = c.installed;
        ProcessPatchStatus(c.reply);
        EXPECT_EQ(WeAreUpdated(), c.upToDate) << c.installed << " " << c.reply;
        EXPECT_EQ(GetLatestVersionAsString(), c.latest) << c.reply;
    }
    ResetUpdateStatus();
    QV_VER = "1.12.8";
    ProcessPatchStatus("QVPV\r\n\r\n1.12.9.0");
    EXPECT_EQ(UpdateStatusLua(),
              "FROMQV_QVUPDATESTATUS({LATEST={[1]=1,[2]=12,[3]=9,[4]=0},WEAREUPDATED=false})");
    EXPECT_EQ(VersionNumbers("65537.1"), (std::array<uint16_t, 4>{1, 1, 0, 0})) << "16 bits";
    ResetUpdateStatus();
    ResetSettingsGlobals();
}

TEST(UpdateCheck, TheStartUpsCheckFetchesTheListAndTellsTheScripts) {
    test::TWebPeer peer;
    ASSERT_TRUE(peer.Running());
    peer.SetReply("/version", "QVPV\r\nKelmfront 1.13\r\n1.13.0.0\r\n");
    ResetUpdateStatus();
    QV_VER = "1.12.8";
    UpdateServiceHost = peer.Host();
    std::vector<std::string> lua;
    OnlineServiceHooks.QueueLua = [&](const std::string& s) { lua.push_back(s); };
    HTTPHandler = std::make_unique<TSHTTPHandler>();
    CheckForUpdates();
    HTTPHandler->WaitIdle();
    HTTPHandler.reset();
    EXPECT_FALSE(WeAreUpdated());
    EXPECT_EQ(GetLatestVersionAsString(), "1.13.0.0");
    EXPECT_EQ(lua, std::vector<std::string>{"FROMQV_QVUPDATESTATUS({LATEST={[1]=1,[2]=13,[3]=0,"
                                            "[4]=0},WEAREUPDATED=false})"});
    const auto log = peer.Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0][0], "GET");
    EXPECT_EQ(log[0][1], "/version");
    OnlineServiceHooks = {};
    ResetUpdateStatus();
    ResetSettingsGlobals();
}

TEST(UpdateCheck, WithoutAnUpdateHostNobodyIsAsked) {
    test::TWebPeer peer;
    ASSERT_TRUE(peer.Running());
    UpdateServiceHost.clear();
    HTTPHandler = std::make_unique<TSHTTPHandler>();
    CheckForUpdates();
    HTTPHandler->WaitIdle();
    HTTPHandler.reset();
    EXPECT_TRUE(peer.Log().empty());
    EXPECT_TRUE(WeAreUpdated());
    ResetSettingsGlobals();
}

} // namespace
} // namespace kelm
