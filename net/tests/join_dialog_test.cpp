// The join as the player sees it: the "Connecting to" dialog that closes on the host's answer or
// the player's Cancel, and the switch into the host's mod when the player has that mod.
#include "core/archive/pak_globals.h"
#include "net/tests/sim_net.h"
#include "platform/tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::TSimNet;

TEST(JoinDialog, TheDialogShowsTheHiddenAddressAndClosesOnTheAnswerOrOnCancel) {
    EXPECT_EQ(ConnectingText(MakeNetAddr(10, 1, 2, 3, 27963)), "Connecting to: 10.1.2.***");
    EXPECT_EQ(ConnectingText(MakeNetAddr(192, 168, 100, 254, 1)), "Connecting to: 192.168.100.***");
    for (const bool cancel : {false, true}) {
        TSimNet net;
        TMulti& c = net.AddClient("Joiner");
        std::vector<std::string> lua, shown;
        int32_t passes = 0;
        c.RunLua = [&](const std::string& s) { lua.push_back(s); };
        c.JoinDialog = [&](const std::string& text, const std::function<bool()>& step) {
            shown.push_back(text);
            for (;;) {
                if (cancel && passes == 1) return false;
                ++passes;
                if (step()) return true;
                net.Run(1);
            }
        };
        const bool joined = c.JoinServer(net.hostAddr, true, JoinSendsNormal, nullptr);
        EXPECT_EQ(shown, std::vector<std::string>{"Connecting to: 10.0.0.***"});
        EXPECT_EQ(joined, !cancel);
        EXPECT_EQ(c.Joined(), !cancel);
        if (cancel) {
            EXPECT_EQ(c.StatusID(), 883) << "no answer";
            EXPECT_TRUE(lua.empty());
        } else {
            EXPECT_EQ(lua, std::vector<std::string>{"FROMQV_HIDE_GAMEDIALOG();"});
        }
    }
}

// A room code names the family too: a join to a family that is not IPv4 shows its address, sends
// nothing and ends as a join without an answer.
TEST(JoinDialog, AJoinToAnAddressOfAnotherFamilyEndsWithoutAnAnswer) {
    TSimNet net;
    TMulti& c = net.AddClient("Joiner");
    TNetAddr odd = net.hostAddr;
    odd.family = 23;
    EXPECT_EQ(odd, WSAIDToWSA(GetWSAID(odd)));
    int32_t sent = 0;
    net.Watch = [&](const TNetAddr&, const TNetAddr&, const std::vector<uint8_t>&) { ++sent; };
    std::vector<std::string> shown;
    c.JoinDialog = [&](const std::string& text, const std::function<bool()>& step) {
        shown.push_back(text);
        while (!step())
            net.Run(1);
        return true;
    };
    EXPECT_FALSE(c.JoinServer(odd, false, JoinSendsNormal, nullptr));
    EXPECT_EQ(shown, std::vector<std::string>{"Connecting to: 10.0.0.***"});
    EXPECT_FALSE(c.Joined());
    EXPECT_EQ(c.StatusID(), 883) << "no answer";
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(ConnectingText(TNetAddr{}), "Connecting to: ***");
}

TEST(JoinDialog, AHostWithAnotherModSwitchesToItOnlyWhenThePlayerHasItByAPlainName) {
    test::TempFolder game;
    game.Put("mods/Mod1.ini", "[Mod]\nMod=Mod one\n");
    game.Put("outside.ini", "[Mod]\n");
    const std::string savedExeDir = ExeDir;
    ExeDir = game.Str();
    struct Case {
        const char* hostMod;
        bool switches;
    };
    const Case cases[] = {
        {"Mod1", true},         {"Mod2", false}, {"../outside", false},
        {"/etc/passwd", false}, {"..", false},
    };
    for (const Case& k : cases) {
        TServerSetup setup;
        setup.ModDir = k.hostMod;
        TSimNet net(setup);
        TMulti& c = net.AddClient("Joiner");
        std::vector<std::string> lua, switched;
        c.RunLua = [&](const std::string& s) { lua.push_back(s); };
        c.SwitchModAndJoin = [&](const std::string& mod) { switched.push_back(mod); };
        GameZoneHostIP = TNetAddr{};
        EXPECT_FALSE(net.Join(0)) << k.hostMod;
        EXPECT_EQ(c.JoinResult(), TMultiJoinRes::JoinDiffMod) << k.hostMod;
        if (k.switches) {
            EXPECT_EQ(switched, std::vector<std::string>{k.hostMod});
            EXPECT_EQ(lua, std::vector<std::string>{"FROMQV_MULTIPLAYER_MODCHANGE();"});
            EXPECT_EQ(c.StatusID(), -1);
            EXPECT_EQ(c.StatusText(), "");
            EXPECT_EQ(GameZoneHostIP, net.hostAddr) << "the game to join after the switch";
        } else {
            EXPECT_TRUE(switched.empty()) << k.hostMod;
            EXPECT_TRUE(lua.empty()) << k.hostMod;
            EXPECT_EQ(c.StatusID(), 1021) << k.hostMod;
            EXPECT_TRUE(GameZoneHostIP.IsZero()) << k.hostMod;
        }
    }
    // A host without a mod, joined from a mod: back to the base game.
    TSimNet net;
    TMulti& c = net.AddClient("Joiner");
    c.JoinSetup.ModDir = "Mod1";
    std::vector<std::string> switched;
    c.SwitchModAndJoin = [&](const std::string& mod) { switched.push_back(mod); };
    EXPECT_FALSE(net.Join(0));
    EXPECT_EQ(switched, std::vector<std::string>{""});
    ExeDir = savedExeDir;
    GameZoneHostIP = TNetAddr{};
}

} // namespace
} // namespace kelm
