// The server-manager messages: the table's data forms written and read, and the server's link
// against a test manager: the slot binding, the periodic reports, log lines, the commands and
// their answers, strangers, and the close.
#include "dedicated/manager_link.h"
#include "dedicated/tests/scripted_net.h"
#include "platform/clock.h"
#include "platform/tests/support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace kelm {
namespace {

// The manager's side as its main window handles the reports: the slot binding by server id,
// the heartbeat, the player table's size check; everything recorded in arrival order.
class TestManager {
public:
    TestManager() {
        window = platform::TIpcWindow::Create();
        // Runs inside Dispatch on the manager's own thread, and its result is the answer to the
        // sender: 1 taken, 0 ignored, -1 a block that cannot be read, 255 a slot out of range.
        window->SetHandler([this](int64_t from, uint32_t code, const std::vector<uint8_t>& data) {
            std::lock_guard lock(mutex);
            const TManagerMessageInfo* info =
                FindManagerMessage(TManagerDirection::ToManager, code);
            if (!info) return 0;
            const auto m = ReadManagerMessage(*info, data);
            if (!m) return -1;
            if (TDediReport(code) == TDediReport::drServerID) {
                char* end = nullptr;
                const long id = std::strtol(m->Text.c_str(), &end, 10);
                // Text left over after the number makes the whole id invalid, and so does an empty
                // text, which strtol alone would read as 0, a valid slot.
                const long slot = m->Text.empty() || *end ? -1 : id;
                if (slot < 0 || slot > 255) return 255;
                boundSlot = int32_t(slot);
                // No return follows: the id report passes the check below and is recorded as the
                // first report of the newly bound window.
                serverWindow = from;
            }
            if (from != serverWindow) return 0; // reports of an unbound window
            reports.push_back(*m);
            return 1;
        });
        thread = std::thread([this] {
            while (!stop) {
                {
                    // Command uses the same window from another thread, so each use of it takes
                    // this lock. The sleep stays outside the lock to let Command in.
                    std::lock_guard lock(socket);
                    window->Dispatch();
                }
                platform::Sleep(1);
            }
        });
    }
    ~TestManager() {
        // The thread uses the window and the locks, so it has to end before the members are
        // destroyed.
        stop = true;
        thread.join();
    }
    // The reports that arrived, once no more has come for a while (reports are posted).
    std::vector<TManagerMessage> Take() {
        // No real count equals this start value, so the first look counts as a change. After that,
        // 30 looks in a row with the same count end the wait, and any new report starts the 30
        // again; 5000 looks are the limit if reports never stop.
        size_t seen = size_t(-1);
        for (int quiet = 0, waited = 0; quiet < 30 && waited < 5000; ++waited) {
            {
                std::lock_guard lock(mutex);
                quiet = reports.size() == seen ? quiet + 1 : 0;
                seen = reports.size();
            }
            platform::Sleep(1);
        }
        std::lock_guard lock(mutex);
        std::vector<TManagerMessage> r;
        // The swap leaves the list empty, so the next Take holds just what came after this one.
        r.swap(reports);
        return r;
    }
    static std::vector<uint32_t> Codes(const std::vector<TManagerMessage>& r) {
        std::vector<uint32_t> c;
        c.reserve(r.size());
        for (const auto& m : r)
            c.push_back(m.Code);
        return c;
    }
    // Sent from a thread of the test's own while the server's link is polled on the main
    // thread, as the two programs' main threads do.
    int32_t Command(TManagerLink& link, TDediCommand code, const std::vector<uint8_t>& data) {
        // Send waits for the answer, and the link gives it while being polled. Sending from the
        // polling thread would leave nobody to answer. The lambda may capture by reference because
        // the function does not return before the answer is in.
        auto answer = std::async(std::launch::async, [&] {
            std::lock_guard lock(socket);
            return window->Send(serverWindow, uint32_t(code), data.data(), data.size());
        });
        while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            link.Poll();
        return answer.get();
    }

    std::unique_ptr<platform::TIpcWindow> window;
    // `mutex` guards the recorded reports, `socket` the use of the window. The handler takes the
    // first while the dispatch thread holds the second, so a single lock would be taken twice by
    // one thread.
    std::mutex mutex, socket;
    std::vector<TManagerMessage> reports;
    // Stays -1 until a valid id arrives. Atomic, like the window number below, because tests read
    // both without the lock.
    std::atomic<int32_t> boundSlot{-1};
    std::atomic<int64_t> serverWindow{0};
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Fills all three data forms and then clears those this message does not carry. A reader leaves
// such parts at their defaults, so the whole structure can be compared. Odd table rows stand for
// empty slots, with no name and PLID -1.
TManagerMessage Sample(const TManagerMessageInfo& info) {
    TManagerMessage m;
    m.Code = info.Code;
    m.Text = std::string("text of ") + info.Name;
    for (size_t i = 0; i < m.Table.size(); ++i) {
        m.Table[i].Name = i % 2 ? "" : "Player" + std::to_string(i);
        m.Table[i].PLID = i % 2 ? -1 : int32_t(1000 + i);
        m.Table[i].Addr = MakeNetAddr(10, 0, 0, uint8_t(i), uint16_t(27000 + i));
    }
    // Row 2 is an even one, so the single entry has a name and a real PLID (1002).
    m.Entry = m.Table[2];
    if (info.Data != TManagerData::Text) m.Text.clear();
    if (info.Data != TManagerData::PlayerTable) m.Table = {};
    if (info.Data != TManagerData::PlayerEntry) m.Entry = {};
    return m;
}

TEST(ManagerMessages, EveryMessageOfTheTableReadsBackAsWritten) {
    for (const auto& info : ManagerMessages) {
        const TManagerMessage m = Sample(info);
        const std::vector<uint8_t> data = WriteManagerMessage(info, m);
        // A text takes one zero byte more than its length; the table's 528 bytes are 12 entries of
        // 44. Messages without data have an empty block.
        const size_t expected = info.Data == TManagerData::Text          ? m.Text.size() + 1
                                : info.Data == TManagerData::PlayerTable ? 528u
                                : info.Data == TManagerData::PlayerEntry ? 44u
                                                                         : 0u;
        EXPECT_EQ(data.size(), expected) << info.Name;
        const auto back = ReadManagerMessage(info, data);
        ASSERT_TRUE(back) << info.Name;
        EXPECT_EQ(*back, m) << info.Name;
        // Compares addresses: the lookup must give this very row. Two rows with the same direction
        // and code could not both pass.
        EXPECT_EQ(FindManagerMessage(info.Direction, info.Code), &info);
    }
    // Codes without a row in the given direction are not found.
    EXPECT_EQ(FindManagerMessage(TManagerDirection::ToServer, 2), nullptr);
    EXPECT_EQ(FindManagerMessage(TManagerDirection::ToManager, 11), nullptr);
}

TEST(ManagerMessages, FieldsSitWhereTheManagerReadsThem) {
    TManagerMessage m;
    m.Entry.Name = "Ann";
    // Four different bytes, so that the last check, which expects 4, 3, 2, 1, shows the order they
    // are written in.
    m.Entry.PLID = 0x01020304;
    m.Entry.Addr = MakeNetAddr(192, 168, 1, 2, 27963);
    const auto b = WriteManagerMessage(*FindManagerMessage(TManagerDirection::ToServer, 1), m);
    ASSERT_EQ(b.size(), 44u);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 4), "Ann");
    // 27963 is 109 x 256 + 59, so the bytes are 109 and then 59, the opposite order to the PLID's.
    EXPECT_EQ(b[23], 27963 >> 8) << "the port in network order";
    EXPECT_EQ(b[24], 27963 & 0xFF);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 25, b.begin() + 29),
              (std::vector<uint8_t>{192, 168, 1, 2}));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 40, b.end()), (std::vector<uint8_t>{4, 3, 2, 1}));
}

TEST(ManagerMessages, BadBlocksAreRefusedOrCut) {
    const auto* table = FindManagerMessage(TManagerDirection::ToManager, 5);
    const auto* kick = FindManagerMessage(TManagerDirection::ToServer, 1);
    const auto* talk = FindManagerMessage(TManagerDirection::ToServer, 0);
    // The table and the entry must have their exact size; one byte less or more is refused, as is
    // an empty block.
    for (size_t n : {0u, 527u, 529u})
        EXPECT_FALSE(ReadManagerMessage(*table, std::vector<uint8_t>(n))) << n;
    for (size_t n : {0u, 43u, 45u})
        EXPECT_FALSE(ReadManagerMessage(*kick, std::vector<uint8_t>(n))) << n;
    // With every byte 0xFF the length byte claims 255 characters, more than the name field holds,
    // and the four PLID bytes read as -1.
    std::vector<uint8_t> entry(44, 0xFF);
    const auto e = ReadManagerMessage(*kick, entry);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Entry.Name.size(), 20u) << "a length byte above 20 reads 20";
    EXPECT_EQ(e->Entry.PLID, -1);
    EXPECT_EQ(ReadManagerMessage(*talk, {'h', 'i'})->Text, "hi") << "no zero byte";
    // The text ends at the first zero byte, even if more data follows; the case above shows that
    // it may also be missing.
    EXPECT_EQ(ReadManagerMessage(*talk, {'h', 0, 'i', 0})->Text, "h");
    EXPECT_EQ(ReadManagerMessage(*talk, {})->Text, "");
}

class ManagerLink : public ::testing::Test {
protected:
    void SetUp() override {
        TDediSettings s;
        s.ServerName = "Srv <MAP>";
        server = std::make_unique<TDedicatedServer>(std::make_unique<test::TScriptedNet>(room), s,
                                                    "", false, true);
        TQVGame g;
        g.Map = "Hills";
        g.GameType = "DM";
        server->Games().Games = {g};
    }
    // Declared before the server, whose net is scripted through it, so it is destroyed after the
    // server. Tests change it to play the other side and read what the server sent from its lists.
    test::TScriptedRoom room;
    std::unique_ptr<TDedicatedServer> server;
};

TEST_F(ManagerLink, BindsItsSlotAndReportsFullThenChanges) {
    TestManager manager;
    TManagerLink link(*server, manager.window->Number(), 3);
    ASSERT_TRUE(link.Active());
    // The link sends its id on construction, before any Update, and the manager binds the slot
    // from it.
    auto r = manager.Take();
    EXPECT_EQ(manager.boundSlot, 3);
    EXPECT_EQ(manager.serverWindow, link.WindowNumber());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Text, "3");

    server->StartServer();
    room.Room(2);
    // An absent player's table row must come out like a slot that was never used, with no name and
    // PLID -1; rows 2 and 5 are compared for this below.
    room.Players[2].Present = false;
    room.Players[1].Addr = MakeNetAddr(127, 0, 0, 1, 5555);
    server->Tick(0);
    server->Tick(0.3); // one step: the shared status
    // Clears whatever came during the start, so the next Take holds the reports of one Update.
    manager.Take();
    link.Update(10000);
    r = manager.Take();
    using R = TDediReport;
    EXPECT_EQ(
        TestManager::Codes(r),
        (std::vector<uint32_t>{uint32_t(R::drAlive), uint32_t(R::drState), uint32_t(R::drStatus),
                               uint32_t(R::drPlayerCount), uint32_t(R::drPlayerTable),
                               uint32_t(R::drMap), uint32_t(R::drServerName)}));
    EXPECT_EQ(r[0].Text, "IAMALIVE");
    EXPECT_EQ(r[1].Text, "1");
    EXPECT_EQ(r[2].Text, "room text");
    EXPECT_EQ(r[3].Text, "3");
    EXPECT_EQ(r[4].Table[1].Name, "P1");
    EXPECT_EQ(r[4].Table[1].PLID, 101);
    EXPECT_EQ(r[4].Table[1].Addr, MakeNetAddr(127, 0, 0, 1, 5555));
    EXPECT_EQ(r[4].Table[2].Name, "");
    EXPECT_EQ(r[4].Table[2].PLID, -1);
    EXPECT_EQ(r[4].Table[5].PLID, -1);
    EXPECT_EQ(r[5].Text, "Hills\\DM");
    EXPECT_EQ(r[6].Text, "Srv <MAP>") << "the template as written";

    // Two seconds after the full report nothing has changed, so the heartbeat goes alone.
    link.Update(12000);
    EXPECT_EQ(TestManager::Codes(manager.Take()), (std::vector<uint32_t>{uint32_t(R::drAlive)}));
    room.State = TGameState::Load;
    link.Update(12250);
    r = manager.Take();
    ASSERT_EQ(r.size(), 2u) << "a state change goes out at the next step";
    EXPECT_EQ(r[1].Text, "3");
    // 13001 is 3001 ms after the full report at 10000. The state report at 12250 did not restart
    // that count, or just a heartbeat would be due.
    link.Update(13001);
    EXPECT_EQ(manager.Take().size(), 7u) << "more than 3 s after the last full report";

    // The hook is called once for each piece a console line is cut into, so a single long line
    // gives several log reports.
    server->Hooks.LogLine = [&](const std::string& piece) { link.SendLine(piece); };
    server->AddConsoleLine(std::string(100, 'z'));
    r = manager.Take();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Code, uint32_t(R::drLogLine));
    EXPECT_EQ(r[0].Text.size(), 49u);
    EXPECT_EQ(r[2].Text.size(), 8u);
}

TEST_F(ManagerLink, AManagerThatStopsAnsweringHoldsNothingUp) {
    // A window that never takes its messages: a report that waited for each answer would
    // spend 2 s on every one of them.
    auto silent = platform::TIpcWindow::Create();
    ASSERT_TRUE(silent);
    TManagerLink link(*server, silent->Number(), 1);
    server->StartServer();
    room.Room(2);
    server->Hooks.LogLine = [&](const std::string& piece) { link.SendLine(piece); };
    const uint32_t start = platform::GetTickCount();
    for (int i = 0; i < 4; ++i) {
        // Steps of 4000 ms exceed the 3 s between full reports, so each round sends seven reports
        // and one log line. With the server id first, that makes 1 + 4 x 8 = 33.
        link.Update(10000 + uint32_t(i) * 4000); // a full report each time
        server->AddConsoleLine("line " + std::to_string(i));
    }
    // At 2 s for each answer the 33 reports would take over a minute, so the 5 s limit tells the
    // two apart even on a slow machine.
    EXPECT_LT(platform::GetTickCount() - start, 5000u) << "33 reports, none waited for";
    // Once the manager reads again, every report arrives, in order.
    std::vector<uint32_t> codes;
    // The handler runs in the Dispatch calls below, on this same thread, so `codes` needs no lock.
    silent->SetHandler([&](int64_t, uint32_t code, const std::vector<uint8_t>&) {
        codes.push_back(code);
        return 1;
    });
    // Ends when the link has nothing waiting and all 33 have been handled. The 1000 rounds keep a
    // lost report from hanging the test; the count check then fails instead.
    for (int i = 0; i < 1000 && (link.PendingReports() > 0 || codes.size() < 33); ++i) {
        silent->Dispatch();
        link.Poll(); // hands the waiting ones over and drops the answers
        platform::Sleep(1);
    }
    ASSERT_EQ(codes.size(), 33u);
    using R = TDediReport;
    // The positions follow from the count: the id at 0, the first full report at 1 to 7, its log
    // line at 8 and the last log line at 32.
    EXPECT_EQ(codes[0], uint32_t(R::drServerID));
    EXPECT_EQ(codes[1], uint32_t(R::drAlive));
    EXPECT_EQ(codes[8], uint32_t(R::drLogLine));
    EXPECT_EQ(codes[32], uint32_t(R::drLogLine));
}

TEST_F(ManagerLink, ASlotOutsideTheManagersRangeIsRefused) {
    TestManager manager;
    // 300 is a proper number but above 255, so the manager answers 255 and binds nothing.
    TManagerLink link(*server, manager.window->Number(), 300);
    manager.Take();
    EXPECT_EQ(manager.boundSlot, -1);
    link.Update(0);
    EXPECT_TRUE(manager.Take().empty()) << "an unbound window's reports are not taken";
}

TEST_F(ManagerLink, CommandsAndTheirAnswers) {
    TestManager manager;
    TManagerLink link(*server, manager.window->Number(), 0);
    manager.Take(); // the manager knows the window once the server id has come
    server->StartServer();
    room.Room(2);
    TManagerMessage kick;
    kick.Entry.PLID = 102;
    const auto* kickInfo = FindManagerMessage(TManagerDirection::ToServer, 1);
    const std::vector<uint8_t> kickBlock = WriteManagerMessage(*kickInfo, kick);

    EXPECT_EQ(manager.Command(link, TDediCommand::dcTalk, {'h', 'i', 0}), 1);
    // An empty block is an empty text, not an error: the line is still sent to the room, with the
    // prefix alone.
    EXPECT_EQ(manager.Command(link, TDediCommand::dcTalk, {}), 1);
    EXPECT_EQ(manager.Command(link, TDediCommand::dcKick, kickBlock), 1);
    // One byte short of an entry, so it is answered -1 and kicks nobody.
    EXPECT_EQ(manager.Command(link, TDediCommand::dcKick, std::vector<uint8_t>(43)), -1);
    EXPECT_EQ(manager.Command(link, TDediCommand(7), {1, 2, 3}), 0);
    // The same block now has to take the other way: in the room it queued a parameter, in a game
    // it ends in Quits.
    room.State = TGameState::Game;
    EXPECT_EQ(manager.Command(link, TDediCommand::dcKick, kickBlock), 1);
    // Nobody has this PLID. The command is still answered 1, but the single entry expected in
    // Quits below shows that it drops no player.
    kick.Entry.PLID = 999;
    EXPECT_EQ(manager.Command(link, TDediCommand::dcKick, WriteManagerMessage(*kickInfo, kick)), 1);

    // Another window's commands are answered 0 and change nothing.
    auto stranger = platform::TIpcWindow::Create();
    auto answer = std::async(std::launch::async, [&] {
        // Code 0 is the talk command and the block is well formed, "x" with its zero byte, so the
        // sender is the one thing that differs. Had it been obeyed, ToAll would hold a third line.
        return stranger->Send(link.WindowNumber(), 0, reinterpret_cast<const uint8_t*>("x"), 2);
    });
    while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        link.Poll();
    EXPECT_EQ(answer.get(), 0);

    EXPECT_EQ(room.ToAll, (std::vector<std::string>{"[SERVER] hi", "[SERVER] "}));
    const auto kicks = std::count_if(room.Params.begin(), room.Params.end(), [](const auto& p) {
        return p.Type == TCPParam::CpKickPlayer && p.V1 == 102;
    });
    EXPECT_EQ(kicks, 1) << "a kick in the room is queued by PLID";
    ASSERT_EQ(room.Quits.size(), 1u) << "in a game the host drops the player";
    EXPECT_EQ(room.Quits[0],
              (std::pair<uint16_t, TMultiMsgType>{102, TMultiMsgType::MMT_PlayerDrop}));
}

TEST_F(ManagerLink, WithoutAManagerNothingIsSentAndCloseDelistsTheRoom) {
    // Zero and a negative number both mean no manager: the link stays inactive, and each call on
    // it must return without effect.
    for (int64_t handle : {0, -4}) {
        TManagerLink link(*server, handle, 1);
        EXPECT_FALSE(link.Active());
        link.Update(0);
        link.SendLine("x");
        EXPECT_EQ(link.HandleCommand(0, 0, {}), 0);
    }

    TestManager manager;
    TManagerLink link(*server, manager.window->Number(), 0);
    std::vector<std::pair<bool, bool>> listing;
    server->Hooks.MasterListing = [&](bool remove, bool launched) {
        listing.emplace_back(remove, launched);
    };
    server->StartServer();
    // Drops what starting the server recorded, so the one entry expected later can come just from
    // the close.
    listing.clear();
    manager.window->PostClose(link.WindowNumber());
    // The close is posted, not answered, so it gets a moment to arrive before the one Poll that
    // handles it.
    platform::Sleep(20);
    link.Poll();
    EXPECT_EQ(listing, (std::vector<std::pair<bool, bool>>{{true, false}}));
    manager.Take();
    link.Update(0);
    EXPECT_TRUE(manager.Take().empty()) << "the window is gone";
    EXPECT_TRUE(server->Running()) << "the server keeps running";
}

} // namespace
} // namespace kelm
