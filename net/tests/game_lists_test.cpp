// The game lists: games found on the LAN, the player names of a game, and the Internet list of
// the games a master server listed, each asked directly and kept while it answers.
#include "net/master_server.h"
#include "net/tests/sim_net.h"
#include "net/wire_codec.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::TSimNet;

TServerSetup Listed() {
    TServerSetup s;
    s.ServerName = "Kelm room";
    s.HostUser = "Hosting user";
    s.Password = "pw";
    s.VersionText = "1.12";
    return s;
}

TEST(GameLists, LanGamesAnswerTheStatusQueryAndLeaveTheListWhenTheyStopAnswering) {
    TSimNet net(Listed());
    TMulti& c = net.AddClient("Looker");
    const auto ask = [&] {
        net.Inject(net.clientAddrs[0], net.hostAddr,
                   FrameMessage(TMessage(TMsgKind::AskGenericStatus)));
        net.Run(5);
    };
    ask();
    std::vector<TServerItem> lan = c.LanServers();
    ASSERT_EQ(lan.size(), 1u);
    EXPECT_EQ(lan[0].Addr, net.hostAddr);
    EXPECT_EQ(lan[0].ServerName, "Kelm room");
    EXPECT_EQ(lan[0].Host, "Hosting user");
    EXPECT_EQ(lan[0].Ver, "1.12");
    EXPECT_TRUE(lan[0].HasPassword);
    EXPECT_EQ(lan[0].ProtocolVersion, ProtocolVersion);
    EXPECT_EQ(lan[0].MaxPl, 12);
    EXPECT_EQ(lan[0].NumPl, 0);
    EXPECT_EQ(lan[0].ExpireTime, net.now - 5 + 1 + LanEntryLifeMs);
    // A second answer refreshes the entry instead of adding one.
    net.Run(1500);
    ask();
    ASSERT_EQ(c.LanServers().size(), 1u);
    EXPECT_GT(c.LanServers()[0].ExpireTime, lan[0].ExpireTime);
    // Silent for more than 2 s: gone at the next period.
    net.Run(LanEntryLifeMs + 150);
    EXPECT_TRUE(c.LanServers().empty());

    // An answer of an old version carries no map, user, version text or league mark.
    TReplyGenericStatus old;
    old.rGameVer = 103;
    old.rMaxPl = 12;
    old.rServerName = "Old";
    old.rMapName = "Map";
    old.rUsername = "User";
    net.Inject(MakeNetAddr(10, 0, 0, 50, 27963), net.clientAddrs[0], FrameMessage(TMessage(old)));
    lan = c.LanServers();
    ASSERT_EQ(lan.size(), 1u);
    EXPECT_EQ(lan[0].ServerName, "Old");
    EXPECT_EQ(lan[0].MapName, "");
    EXPECT_EQ(lan[0].Host, "");
}

TEST(GameLists, StatusQuestionsAreAnsweredWithinABudgetPerAddressAndPerSecond) {
    const TMsgKind kinds[] = {TMsgKind::AskGenericStatus, TMsgKind::AskGenericStatusMS,
                              TMsgKind::AskServerInfo};
    for (const TMsgKind kind : kinds) {
        TSimNet net(Listed());
        net.AddClient("Host").JoinSetup = {"", 0, 0, 0, "pw"};
        ASSERT_TRUE(net.Join(0));
        std::vector<TNetAddr> answered;
        size_t bytes = 0;
        net.Watch = [&](const TNetAddr& from, const TNetAddr& to, const std::vector<uint8_t>& b) {
            if (from == net.hostAddr && to.Port() == 4000) {
                answered.push_back(to);
                bytes += b.size();
            }
        };
        const auto ask = [&](const TNetAddr& from, int times) {
            const std::vector<uint8_t> question =
                kind == TMsgKind::AskGenericStatusMS
                    ? FrameMessage(TMessage(TAskGenericStatusMS{7}))
                    : FrameMessage(TMessage(kind));
            for (int i = 0; i < times; ++i)
                net.Inject(from, net.hostAddr, question);
        };
        // One forged victim asking a flood: a few answers, not one per question.
        const TNetAddr victim = MakeNetAddr(10, 0, 9, 1, 4000);
        ask(victim, 500);
        net.Run(5);
        EXPECT_EQ(answered.size(), size_t(MaxStatusAnswersPerAddressPerSecond)) << int(kind);
        // Another looker is still answered in the same second.
        answered.clear();
        ask(MakeNetAddr(10, 0, 9, 2, 4000), 1);
        net.Run(5);
        EXPECT_EQ(answered.size(), 1u) << int(kind);
        // Many forged addresses: all answers of one second together stay bounded.
        answered.clear();
        for (uint8_t a = 0; a < 250; ++a)
            ask(MakeNetAddr(10, 0, 8, a, 4000), 2);
        net.Run(5);
        EXPECT_LE(answered.size(), size_t(MaxStatusAnswersPerSecond)) << int(kind);
        // The next second the victim's game list works again.
        net.Run(1000);
        answered.clear();
        ask(victim, 1);
        net.Run(5);
        EXPECT_EQ(answered, std::vector<TNetAddr>{victim}) << int(kind);
    }
}

TEST(GameLists, ThePlayerNamesOfAGameAreAskedAndTakenOnce) {
    TSimNet net(Listed());
    net.AddClient("Host").JoinSetup = {"", 0, 0, 0, "pw"};
    TMulti& looker = net.AddClient("Looker");
    ASSERT_TRUE(net.Join(0));
    std::string names;
    TNetAddr from;
    EXPECT_FALSE(looker.TakeServerInfo(names, from));
    looker.QueryServerInfo(net.hostAddr);
    net.Run(5);
    ASSERT_TRUE(looker.TakeServerInfo(names, from));
    EXPECT_EQ(names, "Host\r");
    EXPECT_EQ(from, net.hostAddr);
    EXPECT_FALSE(looker.TakeServerInfo(names, from)) << "taken once";
    EXPECT_EQ(names, "Host\r");
}

TEST(GameLists, ListedAddressesParseWithTheirPortOrTheDefaultOne) {
    struct Case {
        const char* text;
        bool valid;
        uint16_t port;
    };
    const Case cases[] = {
        {"10.0.0.5:28000", true, 28000}, {"10.0.0.5", true, 27963},
        {"10.0.0.x", false, 0},          {"10.0.0.256", false, 0},
        {"10.0.0.5:x", false, 0},        {"10.0.0.5:70000", false, 0},
        {"host.example", false, 0},      {"", false, 0},
    };
    for (const Case& c : cases) {
        const TNetAddr a = ParseIP(c.text);
        EXPECT_EQ(!a.IsZero(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(a.Port(), c.port) << c.text;
            EXPECT_EQ(NetAddrToString(a, false), "10.0.0.5") << c.text;
        }
    }
}

TEST(GameLists, ListedGamesThatAnswerEnterTheInternetListAndStayWhileTheyAnswer) {
    TSimNet net(Listed());
    TMulti& c = net.AddClient("Looker");
    MSThread = std::make_unique<TMasterServerThread>();
    TMasterServerThread& ms = *MSThread;
    std::vector<TNetAddr> asked;
    const auto ask = [&](const TNetAddr& a) {
        asked.push_back(a);
        c.QueryServerInfoMS(a);
    };
    EXPECT_FALSE(ms.TakeList(std::vector<std::string>{"10.0.0.1", "Listed", "odd"}, net.now))
        << "an odd listing asks nothing";
    ASSERT_TRUE(ms.TakeList(std::vector<std::string>{"10.0.0.1:27963", "Listed room", "10.0.0.x",
                                                     "Unparsable", "10.0.0.9", "Silent"},
                            net.now));
    net.Run(20);
    while (ms.ProcessListFromMS(ask))
        net.Run(3);
    ASSERT_EQ(asked.size(), 2u) << "the unparsable line is passed over";
    EXPECT_EQ(asked[1], MakeNetAddr(10, 0, 0, 9, 27963));
    std::vector<TServerItem> list = ms.Servers.Snapshot();
    ASSERT_EQ(list.size(), 1u) << "the silent game never enters";
    EXPECT_EQ(list[0].ServerName, "Listed room") << "the listed name, not the answer's";
    EXPECT_EQ(list[0].Host, "Hosting user");
    EXPECT_EQ(list[0].ReplyTime, 2u) << "the answer's echo of the question's time";
    EXPECT_EQ(list[0].SentTime, 0u);

    // Refused answers: more players than places, more places than 12, an unlisted sender.
    const auto answer = [&](const TNetAddr& from, uint8_t players, uint8_t places) {
        TReplyGenericStatusMS r;
        r.rGameVer = ProtocolVersion;
        r.rNumPl = players;
        r.rMaxPl = places;
        ms.ReplyGenericStatusMS(from, r, net.now);
    };
    answer(MakeNetAddr(10, 0, 0, 9, 27963), 5, 4);
    answer(MakeNetAddr(10, 0, 0, 9, 27963), 1, 13);
    answer(MakeNetAddr(10, 0, 0, 77, 27963), 1, 12);
    EXPECT_EQ(ms.Servers.ReadCount(), 1);
    answer(MakeNetAddr(10, 0, 0, 9, 5000), 1, 12); // listed without a port: any port matches
    EXPECT_EQ(ms.Servers.ReadCount(), 2);

    // The client's period asks an expired entry again; the answer keeps it.
    net.Run(InternetEntryLifeMs + 300);
    list = ms.Servers.Snapshot();
    ASSERT_GE(list.size(), 1u);
    EXPECT_EQ(list[0].Addr, net.hostAddr);
    EXPECT_GT(list[0].ExpireTime, net.now) << "asked again and answered";
    // A game that stops answering goes 1 s after it expired.
    net.LossPercent = 100;
    net.Run(InternetEntryLifeMs + InternetEntryGraceMs + 300);
    EXPECT_EQ(ms.Servers.ReadCount(), 0);

    // A new listing keeps asking the games already known when the fetch fails.
    ms.Servers.AddServer(list[0]);
    ms.FetchList = [] { return std::nullopt; };
    EXPECT_TRUE(ms.GetListFromMS(net.now)) << "a failed fetch: the known game is asked again";
    asked.clear();
    while (ms.ProcessListFromMS(ask)) {
    }
    EXPECT_EQ(asked, std::vector<TNetAddr>{net.hostAddr});
    MSThread.reset();
}

} // namespace
} // namespace kelm
