// The master servers against a loopback HTTPS master server: the listing forms, the list fetch
// with its scrambled reply and the turn of the two addresses, a hostile listing, the public
// address, the match ids from the listing's reply, and a hosted game that a second program finds
// on the Internet list over real sockets.
#include "core/archive/pak_globals.h"
#include "core/startup/globals.h"
#include "core/startup/settings_files.h"
#include "net/http_handler.h"
#include "net/league.h"
#include "net/master_server.h"
#include "net/multi.h"
#include "net/online_services.h"
#include "net/server.h"
#include "net/tests/web_peer.h"
#include "platform/clock.h"
#include "platform/tests/support/wait_for.h"
#include "session/multi_def.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::FormField;
using test::FormNames;

using test::WaitFor;

// Runs the master-server client code against a loopback web peer and checks both ends: what the
// calls return and which forms the peer logged. The settings globals point the requests at the
// peer, and a test shapes later answers with SetReply. MultiDef, MSThread and HTTPHandler are
// shared by the whole program, so they are renewed around each test. Posts made by
// SendGameToMaster2 go out in the background, so a test calls WaitIdle on HTTPHandler before it
// reads the log or the match ids.
struct MasterServers : ::testing::Test {
    test::TWebPeer peer;
    void SetUp() override {
        ASSERT_TRUE(peer.Running());
        ResetSettingsGlobals();
        MasterServer[0] = peer.Url("/ms0.php");
        MasterServer[1] = peer.Url("/ms1.php");
        ClanbaseURL = peer.Url("/league.php");
        QV_VER_SHORT = "1.12b";
        // Forgets any earlier league list, so the next list fetch asks for it again; one test
        // counts exactly one MAPS post over two fetches.
        GotCBList = false;
        MultiDef = TMultiDef{};
        HTTPHandler = std::make_unique<TSHTTPHandler>();
    }
    void TearDown() override {
        // A listing's reply writes match ids into MultiDef, so the handler goes before MultiDef is
        // reset.
        HTTPHandler.reset();
        MSThread.reset();
        MasterServerRandom = [](int32_t low, int32_t) { return low; };
        ResetSettingsGlobals();
        MultiDef = TMultiDef{};
        GotCBList = false;
    }
    // The paths of the POSTs with ACTION=action, in order.
    std::vector<std::string> Paths(const std::string& action) const {
        std::vector<std::string> out;
        for (const auto& l : peer.Log())
            if (l.size() >= 3 && l[0] == "POST" && FormField(l[2], "ACTION") == action)
                out.push_back(l[1]);
        return out;
    }
};

TEST_F(MasterServers, TheListRequestCarriesItsFieldsAndTheTwoServersTakeTurns) {
    std::vector<int32_t> seeds, keepAlives;
    for (int i = 0; i < 400; ++i) {
        // There are ten possible seeds, 4 to 13 with both ends included, so 400 draws all but
        // surely hit the lowest and the highest. The keep-alive range is far too wide for that, so
        // only its bounds are checked.
        const std::string f = GetListForm(MasterServerRandom(4, 13), MasterServerRandom(0, 99999));
        seeds.push_back(std::stoi(FormField(f, "SEED")));
        keepAlives.push_back(std::stoi(FormField(f, "KEEPALIVE")));
    }
    EXPECT_EQ(*std::min_element(seeds.begin(), seeds.end()), 4);
    EXPECT_EQ(*std::max_element(seeds.begin(), seeds.end()), 13);
    EXPECT_GE(*std::min_element(keepAlives.begin(), keepAlives.end()), 0);
    EXPECT_LE(*std::max_element(keepAlives.begin(), keepAlives.end()), 99999);

    // A port of -1 leaves the PORT field out of the form, and comparing the whole text also fixes
    // the order of the fields.
    GlobalMyPort = -1;
    std::string f = GetListForm(7, 123);
    EXPECT_EQ(f, "ACTION=GETLIST&PVER=180&VER=1.12b&GETTYPE=LIST&SEED=7&KEEPALIVE=123");
    GlobalMyPort = 28000;
    EXPECT_EQ(FormField(GetListForm(7, 123), "PORT"), "28000");

    // Two pairs of address and room name. Neither the SCRAMBLE: mark nor the line breaks may reach
    // the result, and the last line needs no break after it.
    peer.SetReply("GETLIST:LIST", "SCRAMBLE:10.0.0.5:28000\r\nFirst room\r\n10.0.0.6\r\nSecond");
    const auto one = FetchListFromMS();
    const auto two = FetchListFromMS();
    ASSERT_TRUE(one && two);
    EXPECT_EQ(*one,
              (std::vector<std::string>{"10.0.0.5:28000", "First room", "10.0.0.6", "Second"}));
    EXPECT_EQ(Paths("GETLIST"), (std::vector<std::string>{"/ms0.php", "/ms1.php"}));
    EXPECT_EQ(Paths("MAPS"), std::vector<std::string>{"/league.php"}) << "once per run";
    ASSERT_TRUE(AllowList_CB);
    EXPECT_EQ(AllowList_CB->Count(), 2);
    peer.SetReply("GETLIST:LIST", "ERR500");
    EXPECT_FALSE(FetchListFromMS());
    peer.SetReply("GETLIST:LIST", "__BIG__");
    EXPECT_FALSE(FetchListFromMS()) << "a reply beyond the bound";
}

TEST_F(MasterServers, AHostileListingMakesTheGameAskOnlyListedUnicastAddresses) {
    MasterServerRandom = [](int32_t low, int32_t) { return low; };
    peer.SetReply("GETLIST:LIST",
                  "SCRAMBLE:255.255.255.255\r\nBroadcast\r\n224.0.0.1:27963\r\nGroup\r\n"
                  "0.0.0.0:27963\r\nNowhere\r\n10.0.0.9:0\r\nNo port\r\nhost.example\r\nName\r\n"
                  "10.0.0.7:27000\r\nFine\r\n");
    TMasterServerThread ms;
    std::vector<TNetAddr> asked;
    ASSERT_TRUE(ms.GetListFromMS(0));
    // Each call does one step of the work and returns false once nothing is left, so the body
    // stays empty.
    while (ms.ProcessListFromMS([&](const TNetAddr& a) { asked.push_back(a); })) {
    }
    EXPECT_EQ(asked, std::vector<TNetAddr>{MakeNetAddr(10, 0, 0, 7, 27000)});
    // An answer from an address the listing did not name never enters the list.
    TReplyGenericStatusMS r;
    r.rGameVer = ProtocolVersion;
    r.rNumPl = 1;
    r.rMaxPl = 4;
    ms.ReplyGenericStatusMS(MakeNetAddr(10, 0, 0, 8, 27000), r, 10);
    EXPECT_EQ(ms.Servers.ReadCount(), 0);
    ms.ReplyGenericStatusMS(MakeNetAddr(10, 0, 0, 7, 27000), r, 10);
    EXPECT_EQ(ms.Servers.ReadCount(), 1);

    peer.SetReply("GETLIST:LIST", "SCRAMBLE:10.0.0.1\r\nOne\r\nodd");
    ms.Servers.Clear();
    EXPECT_FALSE(ms.GetListFromMS(0)) << "an odd number of lines stops the request";
}

TEST_F(MasterServers, ThePublicAddressAndAGamesAddressComeFromTheMasterServer) {
    EXPECT_EQ(GetMyIP(), "127.0.0.1");
    EXPECT_EQ(Paths("GETMYIP"), std::vector<std::string>{"/ms1.php"});
    // Text behind a valid address spoils the whole answer; it is not cut off to leave 1.2.3.4.
    peer.SetReply("GETMYIP", "OK:1.2.3.4; rm -rf /");
    EXPECT_EQ(GetMyIP(), "ERROR") << "only a dotted address is taken";
    peer.SetReply("GETMYIP", "NO");
    EXPECT_EQ(GetMyIP(), "ERROR");
    DisableMaster = true;
    EXPECT_EQ(GetMyIP(), "ERROR");
    TMasterServerThread ms;
    ms.GetListMode();
    EXPECT_EQ(ms.Mode(), TMSMode::msNone) << "the thread stays off";
    EXPECT_EQ(ms.GetIPFromMS(3), "ERROR");
    DisableMaster = false;
    peer.SetReply("GETLIST:IP", "SCRAMBLE:10.1.2.3:28000");
    EXPECT_EQ(ms.GetIPFromMS(77), "10.1.2.3:28000");
    const auto posts = peer.Posts("GETLIST");
    // The single post is the one for game 77: the call for game 3 sent nothing while DisableMaster
    // was set.
    ASSERT_EQ(posts.size(), 1u);
    const std::string& last = posts.back();
    EXPECT_EQ(FormNames(last),
              (std::vector<std::string>{"ACTION", "GETTYPE", "SEED", "GID", "VER"}));
    EXPECT_EQ(FormField(last, "GID"), "77");
}

TEST_F(MasterServers, TheListingsReplyGivesTheMatchIds) {
    // An id is held as the sent number plus 1, so 41 becomes 42 and 0 means no id. Text that is
    // not a number, a negative number or one too large clears the named id to 0. A missing number
    // line, an error or an unknown name leaves both at the 5 they start with.
    const struct {
        const char* reply;
        uint32_t qvs, qvn;
    } cases[] = {
        {"OK:QVS\r\n41", 42, 5},      {"OK:QVN\n7", 5, 8},
        {"OK:QVS\r\nx", 0, 5},        {"OK:QVS", 5, 5},
        {"ERR500\r\nQVS\r\n1", 5, 5}, {"OK:ABC\r\n3", 5, 5},
        {"OK:QVS\r\n-1", 0, 5},       {"OK:QVN\r\n99999999999", 5, 0},
    };
    for (const auto& c : cases) {
        MultiDef.QVSGameID = MultiDef.QVNGameID = 5;
        ListingCallback(c.reply);
        EXPECT_EQ(MultiDef.QVSGameID, c.qvs) << c.reply;
        EXPECT_EQ(MultiDef.QVNGameID, c.qvn) << c.reply;
    }
}

TEST_F(MasterServers, ListingAndUnlistingPostToBothServers) {
    ServerName = "Room of Al";
    MyPassword = "pw";
    LangSignature = "#CZE";
    GlobalMyPort = -1;
    SendGameToMaster2(false, false, false);
    HTTPHandler->WaitIdle();
    auto adds = peer.Posts("ADDGAME");
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(Paths("ADDGAME"), (std::vector<std::string>{"/ms0.php", "/ms1.php"}));
    EXPECT_EQ(FormNames(adds[0]),
              (std::vector<std::string>{"ACTION", "USER", "PVER", "PW", "DEDI", "LANG", "MATCHID",
                                        "VER", "MODDIR", "MODNAME", "PORT", "3PS"}));
    EXPECT_EQ(FormField(adds[0], "USER"), "Room+of+Al");
    // The form tells that a password is set, not what it is.
    EXPECT_EQ(FormField(adds[0], "PW"), "1");
    EXPECT_EQ(FormField(adds[0], "LANG"), "%23cze");
    EXPECT_EQ(FormField(adds[0], "MODDIR"), "%3CNONE%3E");
    EXPECT_EQ(FormField(adds[0], "PORT"), "27963");
    EXPECT_EQ(MultiDef.QVSGameID, 42u) << "the peer's first game id is 41";

    // The held ids go with the next posts, minus 1.
    MSNoListing = true;
    SendGameToMaster2(false, false, false);
    SendGameToMaster2(true, false, false);
    HTTPHandler->WaitIdle();
    EXPECT_EQ(peer.Posts("ADDGAME").size(), 2u) << "NOLISTING: no listing";
    const auto dels = peer.Posts("DELETEGAME");
    ASSERT_EQ(dels.size(), 2u) << "but the unlisting still goes";
    EXPECT_EQ(FormNames(dels[0]),
              (std::vector<std::string>{"ACTION", "LAUNCH", "MSNOLISTING", "QVSMATCHID", "VER",
                                        "MODDIR", "MODNAME", "PORT", "3PS"}));
    EXPECT_EQ(FormField(dels[0], "LAUNCH"), "0");
    EXPECT_EQ(FormField(dels[0], "MSNOLISTING"), "-1");
    EXPECT_EQ(FormField(dels[0], "QVSMATCHID"), "41");
}

TEST_F(MasterServers, AHostedGameAppearsInTheListAnotherProgramFetches) {
    const auto idle = [](uint32_t ms) { platform::Sleep(ms); };
    TMulti host, looker;
    TMultiDef lookerDef;
    // Both programs live in one process, so the looker needs a definition of its own or it would
    // share MultiDef with the host.
    looker.Def = &lookerDef;
    host.MyName = "Al";
    looker.MyName = "Bea";
    // The list's thread exists before the games' socket threads, which read it, as in the game.
    MSThread = std::make_unique<TMasterServerThread>();
    // The thread hands each listed address to the looker, whose sockets ask the game and receive
    // its answer.
    MSThread->Ask = [&](const TNetAddr& a) { looker.QueryServerInfoMS(a); };
    ASSERT_TRUE(host.InitMulti());
    ASSERT_TRUE(looker.InitMulti());
    ASSERT_TRUE(host.CreateServer({}, 0, idle));
    // Port 0 above lets the system choose, so the listing has to name the port that was really
    // bound.
    GlobalMyPort = _ServerAddr.Port();
    ServerName = "Al's room";
    SendGameToMaster2(false, false, false);
    HTTPHandler->WaitIdle();

    MSThread->Start();
    MSThread->GetListMode();
    ASSERT_TRUE(WaitFor([] { return MSThread->Servers.ReadCount() == 1; }, 10000));
    TServerItem game;
    ASSERT_TRUE(MSThread->Servers.ReadServers(0, game));
    EXPECT_EQ(game.ServerName, "Al's room");
    EXPECT_EQ(game.Addr, MakeNetAddr(127, 0, 0, 1, uint16_t(GlobalMyPort)));
    EXPECT_EQ(game.NumPl, 1);
    EXPECT_TRUE(WaitFor([] { return MSThread->Mode() == TMSMode::msNone; }, 5000))
        << "every listed game asked: the thread idles";
    // The master server knows the game by the sent id 41, not by the held 42.
    EXPECT_EQ(MSThread->GetIPFromMS(41), "127.0.0.1:" + std::to_string(GlobalMyPort));

    // The game starts: it leaves the list, and a fresh request finds nothing new.
    SendGameToMaster2(true, true, false);
    HTTPHandler->WaitIdle();
    peer.SetReply("GETLIST:LIST", "");
    EXPECT_EQ(MSThread->GetIPFromMS(41), "ERROR");
    // The thread's Ask refers to looker, so the thread closes before the looker's sockets and the
    // local objects go.
    MSThread->Close();
    host.DoneMulti();
    looker.DoneMulti();
}

} // namespace
} // namespace kelm
