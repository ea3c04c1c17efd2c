// The room's rules that need no peer: the join address, the room chat line, the scripts' bit
// helpers and the version comparison.
#include "core/archive/active_folders.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/diag/debug_log.h"
#include "core/startup/globals.h"
#include "core/startup/profile.h"
#include "core/startup/settings_files.h"
#include "faces/tests/demo_faces.h"
#include "front/multi_room.h"
#include "lua/game_lua.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "net/league.h"
#include "platform/tests/support/wait_for.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(MultiRoom, JoinAddressReadsFourNumbersAndAPort) {
    struct Case {
        const char* text;
        uint8_t a, b, c, d;
        uint16_t port;
    } cases[] = {
        {"10.0.0.5:28000", 10, 0, 0, 5, 28000}, {"10.0.0.5", 10, 0, 0, 5, 27963},
        {"10.0.0.5:0", 10, 0, 0, 5, 27963},     {"192.168.1.2:70000", 192, 168, 1, 2, 4464},
        {"1.x.3.4", 1, 0, 3, 4, 27963},         {"", 0, 0, 0, 0, 27963},
        {"300.1.1.1:5", 44, 1, 1, 1, 5},
    };
    for (const Case& c : cases) {
        const TNetAddr a = RoomAddressFromText(c.text);
        EXPECT_EQ(a, MakeNetAddr(c.a, c.b, c.c, c.d, c.port)) << c.text;
    }
}

TEST(MultiRoom, ChatLineKeepsOnlyAColourCodeOfEightCharacters) {
    EXPECT_EQ(RoomChatLine("#C00FF00", "Ann", "hello"), "#C00FF00[Ann] hello");
    EXPECT_EQ(RoomChatLine("#C00FF0", "Ann", "hello"), "[Ann] hello");
    EXPECT_EQ(RoomChatLine("#X00FF00", "Ann", "hello"), "[Ann] hello");
    EXPECT_EQ(RoomChatLine("", "A\rnn", "hi"), "[Ann] hi");
}

// The name for chat and multiplayer: without a Steam name the given one, else the profile's
// name, else its folder name; blanks around each are dropped and a blank one does not count.
TEST(MultiRoom, TheFinalMultiplayerNameFallsBackToTheProfile) {
    const std::u16string savedName = RealProfileName, savedFolder = RealProfile;
    RealProfile = u"00042";
    const struct {
        std::u16string given, profileName, expected;
    } cases[] = {{u" Bob ", u"Ann", u"Bob"},
                 {u"  ", u" Ann ", u"Ann"},
                 {u"", u" ", u"00042"},
                 {u"\t", u"", u"00042"}};
    for (const auto& c : cases) {
        RealProfileName = c.profileName;
        EXPECT_EQ(GetFinalMultiName(c.given), c.expected);
    }
    RealProfileName = savedName;
    RealProfile = savedFolder;
}

TEST(MultiRoom, BitHelpers) {
    EXPECT_EQ(QVBinaryAdd(5, 0, 2, 1), 9);     // 5 + (1 << 2)
    EXPECT_EQ(QVBinaryAdd(5, 0, 34, 1), 9);    // the shift is taken mod 32
    EXPECT_EQ(QVBinaryAdd(5, 255, 0, 8), 128); // pos 0: m AND newval, value unused
    EXPECT_EQ(QVBinaryAdd(5, 255, 3, 0), 5);   // bits 0: m is 0
    EXPECT_EQ(QVBinaryGetBit(4, 2, 1), 1);
    EXPECT_EQ(QVBinaryGetBit(4, 1, 1), 0);
    EXPECT_EQ(QVBinaryGetBit(129, 0, 8), 128);
    EXPECT_EQ(QVBinaryGetBit(-1, 31, 1), 1);
}

TEST(MultiRoom, VersionsCompareByTheirPartsAsNumbers) {
    struct Case {
        const char *a, *b;
        int32_t result;
    } cases[] = {
        {"1.10.0.0", "1.9.0.0", 3},
        {"1.9.0.0", "1.10.0.0", -3},
        {"1.2.3", "1.2.4", -2},
        {"1.2.3_beta", "1.2.3.0", 0},
        {" 2.0.0.1 ", "2.0.0.0", 1},
        {"", "0.0.0.0", 0},
        {"x.1", "0.1", 0},
        {"3", "2.9.9.9", 4},
        {"1.2.3.4.5", "1.2.3.4", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareRoomVersions(c.a, c.b), c.result) << c.a << " vs " << c.b;
    EXPECT_EQ(ReadRoomVersion("4.3.2.1"), (std::array<uint16_t, 4>{4, 3, 2, 1}));
    EXPECT_EQ(ReadRoomVersion("1.2.3"), (std::array<uint16_t, 4>{1, 2, 3, 0}));
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

TEST(MultiRoom, MapInformationListsParametersTeamsAndSides) {
    TMultiMapData d;
    d.Reset(u"Random");
    d.MultiMap.GameType = 2;
    d.MultiMap.Description = u"One\r\nTwo \"quoted\"";
    d.MultiMap.MapParamsCount = 2;
    d.MultiMap.MapParams[0].Name = u"Speed";
    d.MultiMap.MapParams[0].Order = 0;
    d.MultiMap.MapParams[1].ListBoxValues = {u"Low", u"High"};
    d.MultiMap.MapParams[2].Name = u"Hidden"; // index 2 lies beyond the count
    d.TeamDef[1].Name = u"West";
    d.TeamDef[1].AssignedSides[3] = true;
    d.SideDef[3].Enabled = true;
    d.SideDef[3].Nations[size_t(TMultiNations::Nation_RU)] = true;
    const std::string t = MapInfoText(d);
    EXPECT_EQ(t.rfind("{MULTIMAP={GAMETYPE=2,DESCRIPTION=", 0), 0u) << t;
    EXPECT_NE(t.find("DESCRIPTION=\"One\\013Two \\\"quoted\\\"\","), std::string::npos) << t;
    EXPECT_NE(t.find("[1]={NAME=\"Speed\",TYPE=1,"), std::string::npos) << t;
    EXPECT_NE(t.find("ITEMS={NAMES={[1]=\"Low\",[2]=\"High\",},HINTS={},COUNT=2,}"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("Hidden"), std::string::npos);
    EXPECT_NE(t.find("[2]={NAME=\"West\",SIDESMIN=-1,SIDESMAX=-1,ASSIGNED_POSITIONS={[1]=false,"
                     "[2]=false,[3]=true,"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("[3]={NAME=\"\",ENABLED=true,NATIONS={AR=false,US=false,RU=true,},},"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.substr(t.size() - 2), "}}");
}

} // namespace
} // namespace kelm

#include "rules/game_data.h"

namespace kelm {
namespace {

TEST(MultiRoom, AttitudesAndTrafficTexts) {
    const auto savedAttitudes = attitudes;
    const auto savedAllied = allied_victory;
    const int32_t savedSide = ktery_hrac;
    for (auto& row : attitudes)
        row.fill(0);
    attitudes[0][1] = 2;
    attitudes[9][9] = 1;
    allied_victory.fill(false);
    allied_victory[3] = true;
    ktery_hrac = 3;
    const std::string a = AttitudesText();
    EXPECT_EQ(a.rfind("FROMQV_MULTI_ATTITUDES({[1]={[1]=0,[2]=2,[3]=0,", 0), 0u) << a;
    EXPECT_NE(
        a.find("[10]={[1]=0,[2]=0,[3]=0,[4]=0,[5]=0,[6]=0,[7]=0,[8]=0,[9]=0,[10]=1,},},true)"),
        std::string::npos)
        << a;
    attitudes = savedAttitudes;
    allied_victory = savedAllied;
    ktery_hrac = savedSide;
    // Without a host or a client every counter is 0.
    const std::string t = TrafficText();
    EXPECT_EQ(t.rfind("FROMQV_MULTI_STATS({SERVER_PACK_REC=0,SERVER_PACK_SEN=0,", 0), 0u) << t;
    EXPECT_NE(t.find("CLIENT_BYTE_SEN=0,LOST_PACKETS="), std::string::npos) << t;
    EXPECT_EQ(t.substr(t.size() - 3), "});");
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

TEST(MultiRoom, PlayerInformationMarksTheHostAndTheColourGroupsNation) {
    EXPECT_EQ(PlayerInfoText({}, 0), "FROMQV_MULTI_PLAYERINFO({DATA={},COUNT=0})");
    const TMultiDef savedDef = MultiDef;
    MultiDef.Colors[3].Nation = 2;
    std::vector<TMultiPlayer> players(3);
    players[0].Name = "Host";
    players[0].Nation = 1;
    players[1].Name = "Guest";
    players[1].Nation = 3;
    players[1].Color = 3;
    players[2].Name = "Dedicated";
    players[2].IsDedi = true;
    // Without a client of its own the host is the dedicated server's entry.
    ASSERT_FALSE(Multi);
    EXPECT_EQ(ServerPlayerPosition(players), 2);
    EXPECT_EQ(ServerPlayerPosition(std::vector<TMultiPlayer>(2)), 0);
    const std::string text = PlayerInfoText(players, 0);
    MultiDef = savedDef;
    EXPECT_EQ(text.rfind("FROMQV_MULTI_PLAYERINFO({DATA={[1]={NAME=", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 13), "},},COUNT=3})") << text;
    // Player number, its colour's or its own nation, whether it hosts.
    const struct {
        int n;
        const char* fields;
    } cases[] = {{1, ",COLOUR=0,PLID=0,NATION=1,"},
                 {2, ",COLOUR=3,PLID=0,NATION=2,"},
                 {1, ",LOADED=false,ISSERVER=true,LASTNM="},
                 {2, ",LOADED=false,ISSERVER=false,LASTNM="},
                 {3, ",LOADED=false,ISSERVER=false,LASTNM="}};
    for (const auto& c : cases) {
        const size_t from = text.find("[" + std::to_string(c.n) + "]={NAME=");
        const size_t to = text.find("AVATARSEX=", from);
        ASSERT_NE(to, std::string::npos) << c.n;
        EXPECT_NE(text.substr(from, to - from).find(c.fields), std::string::npos)
            << c.n << " " << c.fields << "\n"
            << text;
    }
}

TEST(MultiRoom, LobbyRowNamesTheGameAndItsRoomCode) {
    TServerItem s;
    s.Addr = MakeNetAddr(192, 168, 1, 2, 27963);
    s.NumPl = 2;
    s.MaxPl = 12;
    s.ServerName = "Bob's \"room\"";
    s.MapName = "demo\\Duel";
    s.HasPassword = true;
    const std::string row = GetServerItemData(s);
    EXPECT_EQ(
        row.rfind("{EXPIRETIME=0,NUMPLAYERS=2,MAXPLAYERS=12,SERVERNAME=\"Bob's \\\"room\\\"\",", 0),
        0u)
        << row;
    EXPECT_NE(row.find(",HASPASSWORD=true,ISDEDICATED=false,"), std::string::npos) << row;
    EXPECT_NE(row.find(",NETTYPE=\"LAN\",MAP=\"demo\",GAMEMODE=\"Duel\","), std::string::npos)
        << row;
    const size_t id = row.find("ROOMID=\"");
    ASSERT_NE(id, std::string::npos);
    EXPECT_EQ(WSAIDToWSA(row.substr(id + 8, 20)), s.Addr);
    EXPECT_EQ(row.substr(row.size() - 19), ",ISCLANBASE=false,}");
}

} // namespace
} // namespace kelm

#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/hand_built_archive.h"
#include "core/startup/globals.h"
#include "core/text/file_hooks.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/display_texts.h"
#include "session/multi_def.h"

#include <filesystem>

namespace kelm {
namespace {

// A UTF-16 text file as the game's text readers take it: the byte-order mark, then little-endian
// units (the texts here are ASCII).
std::string Utf16File(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The game report's texts from a map's descriptor: each list box's name with its chosen item
// (or the number itself for a numeric box, or for a value that names no item), check boxes
// empty; the description and rules without their headings; the display name translated, its
// parts looked up without regard to case.
TEST(MultiRoom, GameReportTextsComeFromTheDescriptor) {
    test::TempFolder folder;
    const std::string savedExe = ExeDir;
    ExeDir = folder.Str();
    test::WriteArchive(
        std::filesystem::path(folder.Str()) / "Data1.qvp",
        {{"Missions\\_multiplayer\\duel\\MultiDescKing.wri",
          Utf16File("NAME Duel\r\nDESCRIPTION description: Two meet END_OF_DESCRIPTION\r\n"
                    "RULES RULES: Last wins END_OF_RULES\r\n"
                    "CHECKBOX 0 Crates default TRUE Off On\r\n"
                    "LISTBOX 1 Resources count 3 items Low Normal High default 1 a b c\r\n"
                    "LISTBOX 2 |3|Speed count 0 items default 5\r\n"
                    "LISTBOX 3 Trees count 2 items Few Many default 0 a b\r\n")},
         {"Texts\\MultiDesc.wri",
          Utf16File("Maps\r\nduel\r\nThe Duel\r\nKING\r\nKing of the hill\r\n")}});
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    kelm::test::BindGameFileHooks();
    MultiDescWri.reset();
    const auto savedParams = MultiDef.MapParams;
    MultiDef.MapParams.fill(0);
    MultiDef.MapParams[0] = 1;
    MultiDef.MapParams[1] = 2;
    MultiDef.MapParams[2] = 7;
    MultiDef.MapParams[3] = 5; // no item of its two

    const std::array<std::string, 4> t = MapReportTexts("duel\\King", false);
    EXPECT_EQ(t[0], ";Resources|High;Speed|7;Trees|5;" + std::string(56, ';'));
    EXPECT_EQ(t[1], " Two meet");
    EXPECT_EQ(t[2], " Last wins");
    EXPECT_EQ(t[3], "The Duel\\King of the hill");

    // The league's descriptor is another file; without it the names stay empty.
    const std::array<std::string, 4> league = MapReportTexts("duel\\King", true);
    EXPECT_EQ(league[0], "");
    EXPECT_EQ(league[3], "The Duel\\King of the hill");

    MultiDef.MapParams = savedParams;
    MultiDescWri.reset();
    GamePak.reset();
    ResetGameFileHooks();
    ExeDir = savedExe;
}

} // namespace
} // namespace kelm

#include "front/game_dialogs.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "sail/world/battle_flags_scores.h"

namespace kelm {
namespace {

// The multiplayer debriefing carries the scripts' score mode and the nine sides' scores, and
// every side's sampled statistics as the single-player debriefing gives them.
TEST(MultiRoom, DebriefingCarriesTheScoresAndTheStatistics) {
    InstallGameLuaApi();
    LUAScript = std::make_unique<TLUA>();
    LUAScript->Open();
    LUAScript->ToLua("function FROMQV_MULTIPLAYER_DEBRIEF(d) D = d end");
    const auto savedScores = Multiplayer_score;
    const auto savedLog = Debriefing;
    Multiplayer_score.fill(0);
    Multiplayer_score[2] = 150;
    Multiplayer_score[9] = -3;
    Multiplayer_with_score = true;
    for (auto& side : Debriefing)
        side.clear();
    TDebriefingItem item;
    item.Buildings = 4;
    Debriefing[2] = {item, item, TDebriefingItem{}}; // the last is still being filled
    ShowMultiDebrief(true, 11);
    auto eval = [](const std::string& e) { return test::LuaEvalText(*LUAScript, e); };
    EXPECT_EQ(eval("tostring(D.MULTI_WITH_SCORE)"), "true");
    EXPECT_EQ(eval("D.MULTI_SCORE[2] .. ' ' .. D.MULTI_SCORE[9] .. ' ' .. D.MULTI_SCORE[1]"),
              "150 -3 0");
    EXPECT_EQ(eval("tostring(D.SYNCLOST) .. tostring(D.WIN) .. D.EOM"), "truetrue11");
    EXPECT_EQ(eval("D.DEBRIEF[3].COUNT .. ' ' .. D.DEBRIEF[3].ITEMS[2].BUILDINGS"), "2 4");
    EXPECT_EQ(eval("D.DEBRIEF[1].COUNT"), "0");
    Multiplayer_with_score = false;
    Multiplayer_score = savedScores;
    Debriefing = savedLog;
    LUAScript.reset();
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// The room's map lists: the folders the mod's allow and disallow lists let through (the league's
// own pair for the league list), hidden folders left out, and each game type with its map
// information; a descriptor the reader refuses leaves only its own game type out.
TEST(MultiRoom, MapListsFollowTheAllowAndDisallowLists) {
    test::TempFolder folder;
    const std::string savedExe = ExeDir;
    ExeDir = folder.Str();
    const std::string good = Utf16File("NAME One\r\nGAMETYPE 3\r\n");
    test::WriteArchive(std::filesystem::path(folder.Str()) / "Data1.qvp",
                       {{"Missions\\_multiplayer\\alpha\\MultiDescDuel.wri", good},
                        {"Missions\\_multiplayer\\alpha\\MultiDescBroken.wri",
                         Utf16File("NAME Two\r\nLISTBOX 70 x count 0 items default 0\r\n")},
                        {"Missions\\_multiplayer\\alpha\\CB_MultiDescLeague.wri", good},
                        {"Missions\\_multiplayer\\beta\\MultiDescDuel.wri", good},
                        {"Missions\\_multiplayer\\^hidden\\MultiDescDuel.wri", good}});
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    kelm::test::BindGameFileHooks();
    // Only these two lists filter; the other two are absent, as without a settings file.
    AllowList.reset();
    DisallowList_CB.reset();
    DisallowList = std::make_unique<TStringList>();
    DisallowList->Add("BETA");
    AllowList_CB = std::make_unique<TStringList>();
    AllowList_CB->Add("alpha");

    const std::string normal = GetMapList(false);
    EXPECT_EQ(normal.rfind("{MAPLIST={[1]={NAME=\"alpha\",NAMELOC=", 0), 0u) << normal;
    EXPECT_NE(normal.find("GAMETYPELIST={[1]={NAME=\"Duel\",NAMELOC=\"Duel\",MAPDATA={MULTIMAP={"
                          "GAMETYPE=3,"),
              std::string::npos)
        << normal;
    EXPECT_NE(normal.find("},GAMETYPELISTCOUNT=1},},MAPLISTCOUNT=1}"), std::string::npos) << normal;
    EXPECT_EQ(normal.find("beta"), std::string::npos);
    EXPECT_EQ(normal.find("hidden"), std::string::npos);
    const std::string league = GetMapList(true);
    EXPECT_NE(league.find("{NAME=\"League\","), std::string::npos) << league;
    EXPECT_EQ(league.find("beta"), std::string::npos) << "only the league's allowed maps";

    DisallowList.reset();
    AllowList_CB.reset();
    GamePak.reset();
    ResetGameFileHooks();
    ExeDir = savedExe;
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// The demo game's faces, for the room's gallery; the room's globals come back as they were.
class MultiRoomHosting : public test::DemoFaces {
protected:
    void SetUp() override {
        test::DemoFaces::SetUp();
        ASSERT_TRUE(AddXichtPak("male") && AddXichtPak("female"));
    }
    void TearDown() override {
        Multi.reset();
        LeagueRequest = savedRequest_;
        PlayerStats = savedStats_;
        MultiDef = savedDef_;
        multi_running = savedRunning_;
        MSNoListing = savedListing_;
        GlobalMyPort = savedPort_;
        MultiLogID = savedLogID_;
    }
    // A room this game hosts on an ephemeral port, listed nowhere.
    static std::unique_ptr<TSMulti> HostARoom() {
        GlobalMyPort = 0;
        MSNoListing = true;
        Multi = std::make_unique<TMulti>();
        auto room = std::make_unique<TSMulti>();
        room->CreateServer(false);
        return room;
    }
    // The host's player list names the league session and user of its first player.
    static bool HostSees(const std::string& sid, uint32_t uid) {
        return test::WaitFor(
            [&] {
                const auto players = Multi->Players();
                return !players.empty() && players[0].SID == sid && players[0].UID == uid;
            },
            5000);
    }

private:
    int32_t savedPort_ = GlobalMyPort;
    bool savedListing_ = MSNoListing;
    TPlayerStats savedStats_ = PlayerStats;
    TMultiDef savedDef_ = MultiDef;
    bool savedRunning_ = multi_running;
    decltype(LeagueRequest) savedRequest_ = LeagueRequest;
    int32_t savedLogID_ = MultiLogID;
};

TEST_F(MultiRoomHosting, TheHostListsThePlayersNameAndLeagueLogin) {
    PlayerStats.SID = "session-7";
    PlayerStats.UID = 4711;
    const auto room = HostARoom();
    ASSERT_TRUE(Multi->Joined()) << Multi->StatusText();
    EXPECT_TRUE(HostSees("session-7", 4711)) << "the host's player list carries the league login";
    EXPECT_EQ(Multi->Players()[0].Name, Multi->MyName);
    room->LeaveServer();
}

TEST_F(MultiRoomHosting, TheScriptsLeagueLoginReachesTheHostAndItsStatisticsTheScripts) {
    std::string passwordReply = "OK:Rank 3;Wins 10";
    LeagueRequest = [&passwordReply](const std::string& data) -> std::string {
        return data.find("ACTION=LINUN") != std::string::npos ? "OK:sid9;5;77" : passwordReply;
    };
    const auto room = HostARoom();
    ASSERT_TRUE(Multi->Joined()) << Multi->StatusText();
    InstallGameLuaApi();
    BindMultiRoomLuaFunctions();
    LUAScript = std::make_unique<TLUA>();
    LUAScript->Open();
    auto eval = [](const std::string& e) { return test::LuaEvalText(*LUAScript, e); };

    // A login the league accepts: the host learns the session and the user, the scripts get
    // the statistics lines under the keys "[1]", "[2]" with their long brackets kept.
    EXPECT_EQ(eval("QV_MULTIROOM_CLANBASE_LOGIN('Al', 'pw')"), "OK");
    EXPECT_TRUE(HostSees("sid9", 77));
    EXPECT_EQ(eval("QV_CLANBASE_GETSTATS().COUNT"), "2");
    EXPECT_EQ(eval("QV_CLANBASE_GETSTATS().ITEMS['[1]']"), "[=====[Rank 3]=====]");
    EXPECT_EQ(eval("QV_CLANBASE_GETSTATS().ITEMS['[2]']"), "[=====[Wins 10]=====]");

    // A refused password: the reply reaches the script and the host hears of no session.
    passwordReply = "ERR401";
    EXPECT_EQ(eval("QV_MULTIROOM_CLANBASE_LOGIN('Al', 'bad')"), "Incorrect Password");
    EXPECT_TRUE(HostSees("NOID", 0));
    EXPECT_EQ(eval("QV_CLANBASE_GETSTATS().COUNT"), "0");

    // The plain login answers the same way without touching the room.
    passwordReply = "OK:Rank 1";
    EXPECT_EQ(eval("QV_CLANBASE_LOGIN('Al', 'pw')"), "OK");
    EXPECT_EQ(eval("QV_CLANBASE_GETSTATS().ITEMS['[1]']"), "[=====[Rank 1]=====]");

    LUAScript.reset();
    LUA_CustomRegister = nullptr;
    room->LeaveServer();
}

TEST_F(MultiRoomHosting, AJoiningPlayersLogsCarryItsPosition) {
    MultiLogID = 0;
    // The hosting program keeps its game definition apart, as in a process of its own.
    TMultiDef hostDef;
    TMulti host;
    host.Def = &hostDef;
    host.MyName = "Hosting";
    ASSERT_TRUE(host.InitMulti());
    ASSERT_TRUE(host.CreateServer({}, 0, [](uint32_t ms) { platform::Sleep(ms); }));
    Multi = std::make_unique<TMulti>();
    auto room = std::make_unique<TSMulti>();
    ASSERT_TRUE(room->JoinServer(_ServerAddr, "")) << Multi->StatusText();
    ASSERT_TRUE(test::WaitFor([] { return Multi->Players().size() == 2; }, 5000));
    ASSERT_EQ(Multi->MyPosition(), 1);
    room->Idle();
    EXPECT_EQ(MultiLogID, 1);
    room->LeaveServer();
    Multi.reset();
    host.LeaveServer([](uint32_t ms) { platform::Sleep(ms); });
}

} // namespace
} // namespace kelm
