// The server manager's rules with a world of its own: a clock the test moves, processes that
// run until the test ends them, and the servers' reports sent by hand.
#include "core/text/ini_file.h"
#include "platform/tests/support/temp_folder.h"
#include "tools/dediman/server_manager.h"

#include <gtest/gtest.h>
#include <map>

namespace kelm::dediman {
namespace {

struct TFakeWorld {
    uint32_t now = 1000;
    int32_t nextProcess = 100;
    std::map<int32_t, bool> running; // process -> still running
    std::vector<std::vector<std::string>> started;
    std::vector<int64_t> closed; // windows asked to close
    std::vector<int32_t> terminated;
    std::vector<std::string> errors;
    bool refuse = false;

    TManagerWorld World() {
        TManagerWorld w;
        w.Now = [this] { return now; };
        w.Start = [this](const std::vector<std::string>& command, std::string& error) {
            if (refuse) {
                error = "No such file or directory";
                return -1;
            }
            started.push_back(command);
            running[nextProcess] = true;
            return nextProcess++;
        };
        w.Ended = [this](int32_t p) { return !running[p]; };
        w.Terminate = [this](int32_t p) {
            terminated.push_back(p);
            running[p] = false;
        };
        w.PostClose = [this](int64_t window) { closed.push_back(window); };
        w.ShowError = [this](const std::string& m) { errors.push_back(m); };
        w.FileVersion = [](const std::string&) { return std::string("1.2.3.4"); };
        return w;
    }
};

std::vector<uint8_t> Text(const std::string& t) {
    return ManagerTextBlock(t);
}

// The server of the latest start reports its id from window `window`.
void Bind(TServerManager& m, int slot, int64_t window) {
    EXPECT_EQ(m.Report(window, 0, Text(std::to_string(slot))), 1);
}

TEST(ServerManager, StartsOneAtATimeWhileTooFewAreIdleAndClosesSurplusIdleOnes) {
    const kelm::test::TempFolder folder;
    TFakeWorld fake;
    {
        TIniFile ini(folder / "kelmdedman.ini");
        ini.WriteInteger("Main", "ServerCount", 4);
        ini.WriteInteger("Main", "MinimumServerCount", 1);
        ini.WriteInteger("Main", "StartingPort", 30000);
    }
    TServerManager m(folder.Str(), 0b1111, 77, fake.World());
    m.Go();
    ASSERT_EQ(fake.started.size(), 1u);
    const auto& first = fake.started[0];
    EXPECT_EQ(first, (std::vector<std::string>{folder.Str() + "kelmded_headless", "core", "0",
                                               "customini", "/dedisettings/server0.ini",
                                               "masterwindow", "77", "serverid", "0"}));
    // The server's settings: a copy of its type with the manager's keys.
    TIniFile settings(folder / "dedisettings/server0.ini");
    EXPECT_EQ(settings.ReadInteger("Main", "Port", 0), 30000);
    EXPECT_EQ(settings.ReadString("Main", "ServerName", ""), "DEDICATED SERVER 1");
    EXPECT_TRUE(settings.ReadBool("Main", "KeepRunning", false));
    EXPECT_EQ(m.StatusRow(0), "Server 1 [STARTING]");
    m.Monitor();
    EXPECT_EQ(fake.started.size(), 1u) << "one idle server is enough";

    Bind(m, 0, 500);
    m.Report(500, 2, Text("1"));
    EXPECT_EQ(m.StatusRow(0), "Server 1 [OK] ChatRoom");
    // The only server gets busy: the next starts, on the next processor and port.
    m.Report(500, 2, Text("4"));
    m.Monitor();
    ASSERT_EQ(fake.started.size(), 2u);
    EXPECT_EQ(fake.started[1][2], "1");
    EXPECT_EQ(fake.started[1][4], "/dedisettings/server1.ini");
    EXPECT_EQ(fake.started[1][8], "1");
    Bind(m, 1, 501);
    m.Report(500, 2, Text("1"));
    // Two servers with fewer than two players: after 30 s one of them is closed.
    for (const int64_t w : {500, 501}) {
        m.Report(w, 1, Text("iamalive"));
        m.Report(w, 4, Text("1"));
    }
    fake.now += 30001;
    for (const int64_t w : {500, 501})
        m.Report(w, 1, Text("IAMALIVE"));
    m.Monitor();
    EXPECT_EQ(fake.closed, (std::vector<int64_t>{500}));
    EXPECT_EQ(m.StatusRow(0), "Server 1 [KILLING]");
    // It answers the close by ending; its slot and number are freed.
    fake.running[100] = false;
    fake.now += 2000;
    m.Report(501, 1, Text("IAMALIVE"));
    m.Monitor();
    EXPECT_FALSE(m.Servers()[0].Running);
    EXPECT_EQ(m.StatusRow(0), "Server 1 [DEAD]");
    EXPECT_TRUE(fake.terminated.empty());
}

TEST(ServerManager, ASilentServerIsClosedThenTerminatedAndReplaced) {
    const kelm::test::TempFolder folder;
    TFakeWorld fake;
    TServerManager m(folder.Str(), 1, 9, fake.World());
    m.Go();
    Bind(m, 0, 600);
    fake.now += 3000;
    EXPECT_EQ(m.StatusRow(0), "Server 1 [3] Undefined");
    fake.now += 17001;
    m.Monitor();
    EXPECT_EQ(fake.closed, (std::vector<int64_t>{600}));
    fake.now += 10001;
    m.Monitor();
    EXPECT_EQ(fake.terminated, (std::vector<int32_t>{100}));
    // The slot is started again on a later pass, with the number it freed.
    m.Monitor();
    ASSERT_EQ(fake.started.size(), 2u);
    EXPECT_EQ(fake.started[1][4], "/dedisettings/server0.ini");
    // Reports from a window no slot holds are ignored; a player table of the wrong size refused.
    EXPECT_EQ(m.Report(600, 1, Text("IAMALIVE")), 0);
    Bind(m, 0, 601);
    EXPECT_EQ(m.Report(601, 5, std::vector<uint8_t>(527)), -1);
    EXPECT_EQ(m.Report(601, 0, Text("256")), 255);
    // A log line is one scroll piece (at most 49 characters): a longer text is cut to it.
    const std::string piece(49, 'x');
    EXPECT_EQ(m.Report(601, 7, Text(piece)), 1);
    EXPECT_EQ(m.Report(601, 7, Text(piece + std::string(59000, 'y'))), 1);
    EXPECT_EQ(m.Servers()[0].Log, (std::vector<std::string>{piece, piece}));
}

TEST(ServerManager, StopClosesEveryServerAndEndsWhenAllAreDown) {
    const kelm::test::TempFolder folder;
    TFakeWorld fake;
    {
        TIniFile ini(folder / "kelmdedman.ini");
        ini.WriteInteger("Main", "ServerCount", 2);
        ini.WriteInteger("Main", "MinimumServerCount", 2);
    }
    TServerManager m(folder.Str(), 1, 9, fake.World());
    m.Go();
    Bind(m, 0, 700);
    m.Monitor();
    Bind(m, 1, 701);
    ASSERT_EQ(fake.started.size(), 2u);
    m.Stop();
    EXPECT_EQ(fake.closed, (std::vector<int64_t>{700, 701}));
    EXPECT_FALSE(m.Monitor());
    fake.running[100] = false; // the first answers the close
    fake.now += 10001;
    EXPECT_TRUE(m.Monitor()); // the second is terminated
    EXPECT_EQ(fake.terminated, (std::vector<int32_t>{101}));
    EXPECT_FALSE(m.AnyRunning());
    EXPECT_FALSE(m.Stopping());
}

TEST(ServerManager, TypesCoresAndCounts) {
    const kelm::test::TempFolder folder;
    TFakeWorld fake;
    {
        // Counts up to 256 are read back as written.
        TIniFile ini(folder / "kelmdedman.ini");
        ini.WriteInteger("Main", "ServerCount", 200);
        ini.WriteInteger("Main", "MinimumServerCount", 300);
        ini.WriteInteger("Main", "StartingPort", 80);
        ini.WriteString("Main", "CoreMask", "10"); // processors 1 and 3
    }
    TServerManager m(folder.Str(), 0b1111, 9, fake.World());
    EXPECT_EQ(m.Settings().ServerCount, 200);
    EXPECT_EQ(m.Settings().MinimumServerCount, 256);
    EXPECT_EQ(m.Settings().StartingPort, 4096);
    EXPECT_EQ(m.NextCore(), 2);
    EXPECT_EQ(m.NextCore(), 4);
    EXPECT_EQ(m.NextCore(), 2);
    m.Settings().CoreMask = 0b110000; // none of the system's
    EXPECT_EQ(m.NextCore(), 1);

    // Type 0 alone has a share; with types 0 and 1 at 1 each, they alternate.
    EXPECT_EQ(m.ChooseType(), 0);
    m.Types()[0].Max = 1;
    m.Types()[1].Max = 1;
    m.Types()[0].Running = 1;
    for (auto& t : m.Types())
        t.RecomputeLoad();
    EXPECT_EQ(m.ChooseType(), 1);
    m.Types()[1].Running = 1;
    m.Types()[1].RecomputeLoad();
    EXPECT_EQ(m.ChooseType(), 0);
    // The type files were made with their defaults.
    TIniFile type0(folder / "dedisettings/servertype0.ini"),
        type5(folder / "dedisettings/servertype5.ini");
    EXPECT_EQ(type0.ReadInteger("Manager", "Max", -1), 16);
    EXPECT_EQ(type5.ReadInteger("Manager", "Max", -1), 0);
}

TEST(ServerManager, TextsAndTheStatisticsFile) {
    const struct {
        double seconds;
        const char* text;
    } uptimes[] = {{0, "0 Second"},
                   {1, "1 Second"},
                   {2, "2 Seconds"},
                   {61, "1 Minute 1 Second"},
                   {7322, "2 Hours 2 Minutes 2 Seconds"},
                   {3600, "1 Hour 0 Second"}};
    for (const auto& u : uptimes)
        EXPECT_EQ(UptimeText(u.seconds), u.text);
    EXPECT_EQ(StateName(4), "InGame");
    EXPECT_EQ(StateName(9), "Undefined");

    const kelm::test::TempFolder folder;
    kelm::test::WriteFile(folder / "stats.template",
                          "%%SERVERID%%:%%SERVERNAME%%:%%MAPNAME%%:%%PLAYERCOUNT%%:%%STATE%%");
    kelm::test::WriteFile(folder / "page.template", "<%%SERVERDATA%%>");
    TFakeWorld fake;
    TServerManager m(folder.Str(), 1, 9, fake.World());
    m.Settings().WriteStats = true;
    m.Settings().ServerCount = 2;
    m.Settings().MinimumServerCount = 2;
    m.Go();
    Bind(m, 0, 800);
    m.Monitor();
    Bind(m, 1, 801);
    m.Report(800, 10, Text("First"));
    m.Report(800, 9, Text("Hills"));
    m.Report(800, 4, Text("3"));
    m.Report(801, 2, Text("4"));
    m.Monitor();
    EXPECT_EQ(kelm::test::ReadFile(folder / "stats.txt"),
              "0:First:Hills:3:Undefined\r\n1:::0:InGame");
    m.Settings().Template2 = "page.template";
    m.Monitor();
    EXPECT_EQ(kelm::test::ReadFile(folder / "stats.txt"),
              "<0:First:Hills:3:Undefined\r\n1:::0:InGame>");
    // The kick only in the chat room, for a player who is there.
    EXPECT_FALSE(m.CanKick(1, 0));
    m.Report(800, 2, Text("1"));
    EXPECT_FALSE(m.CanKick(0, 0));
    TManagerMessage table;
    table.Table[1].Name = "Ann";
    table.Table[1].PLID = 3;
    m.Report(800, 5,
             WriteManagerMessage(*FindManagerMessage(TManagerDirection::ToManager, 5), table));
    EXPECT_TRUE(m.CanKick(0, 0));
}

TEST(ServerManager, AServerThatCannotStartIsShownAndTriedAgain) {
    const kelm::test::TempFolder folder;
    TFakeWorld fake;
    fake.refuse = true;
    TServerManager m(folder.Str(), 1, 9, fake.World());
    m.Go();
    ASSERT_EQ(fake.errors.size(), 1u);
    EXPECT_EQ(fake.errors[0].rfind("Unable to run " + folder.Str() + "kelmded_headless core 0", 0),
              0u);
    EXPECT_NE(fake.errors[0].find(" - Error: No such file or directory"), std::string::npos);
    EXPECT_FALSE(m.Servers()[0].Running);
    fake.refuse = false;
    m.Monitor();
    EXPECT_TRUE(m.Servers()[0].Running);
}

} // namespace
} // namespace kelm::dediman
