// The status screen's layout and input, and the archive-mount progress bar, on an 80 x 25 screen.
#include "dedicated/status_screen.h"
#include "dedicated/tests/scripted_net.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Compares the cells of an in-memory console with expected text, feeds raw terminal bytes to the
// input reader, and sends mount steps to the progress bar. The screen reads status that the server
// shares in its tick, so the layout test changes the scripted room, runs Step, then Redraw, and
// then looks at the cells. The other two tests build their own objects and need no server. Cells
// are addressed as column, then row, both from 0.
bool StartsWith(const std::string& row, const std::string& start) {
    return row.rfind(start, 0) == 0;
}

class StatusScreen : public ::testing::Test {
protected:
    StatusScreen()
        : con(
              TConsole::Mode::Plain, [](std::string_view) {}, -1, 80, 25),
          server(std::make_unique<test::TScriptedNet>(room), TDediSettings{}, "", false, false) {
        TQVGame g;
        // One known game, so that the rows for game 0, its map and its type have fixed text.
        g.Map = "demo";
        g.GameType = "Duel";
        server.Games().Games = {g};
    }
    // One server step: the shared status the screen reads.
    void Step() {
        server.Tick(0);
        server.Tick(0.26);
    }
    std::string Row(int r) { return con.RowText(r); }

    // Members are built in this order and destroyed in reverse. The server's network object is
    // built from the room, so the room must stand before the server.
    test::TScriptedRoom room;
    TConsole con;
    TDedicatedServer server;
};

TEST_F(StatusScreen, FrameTitleStateGameAndSlots) {
    // NoThread leaves the drawing to the test's own Redraw calls. The version's " (Steam) " tail
    // must not reach the title.
    TConsoleThread screen(con, server, "1.2.3 (Steam) ", false, TConsoleThread::NoThread{});
    server.StartServer();
    room.Room(3);
    room.Players[1].NoResponse = true;
    Step();
    screen.Redraw();
    EXPECT_PRED2(StartsWith, Row(0), "╔══");
    // Title, its divider at L + 3 (L = 16), the state at L + 5, the activity cell and button.
    const std::string title = "QV SERVER v1.2.3";
    EXPECT_PRED2(StartsWith, Row(1), "║ " + title + " ║ ChatRoom ");
    EXPECT_EQ(con.CellAt(19, 0).Char, 203);
    EXPECT_EQ(con.CellAt(19, 2).Char, 202);
    EXPECT_EQ(con.CellAt(75, 1).Char, 177) << "the button, W-5..W-2";
    EXPECT_EQ(con.CellAt(75, 1).Attributes, 34) << "green while running";
    EXPECT_EQ(con.CellAt(73, 1).Char, 177) << "the activity cell at W-7";
    EXPECT_PRED2(StartsWith, Row(3), "║ P: 03 ║ room text");
    EXPECT_PRED2(StartsWith, Row(5), "║ Game 0");
    EXPECT_PRED2(StartsWith, Row(6), "║ Map : demo");
    EXPECT_PRED2(StartsWith, Row(7), "║ Type: Duel");
    // Slot rows start at row 9, so slot n is on row 9 + n: slot 1, made unresponsive above, is
    // expected with its mark on row 10.
    EXPECT_PRED2(StartsWith, Row(9), "║ 00 SERVER ");
    EXPECT_EQ(con.CellAt(1, 10).Char, '#');
    EXPECT_EQ(con.CellAt(1, 10).Attributes, 153) << "colour 1";
    EXPECT_EQ(con.CellAt(1, 12).Attributes, 204) << "colour 3";
    EXPECT_EQ(con.CellAt(1, 12).Char, '#');
    EXPECT_EQ(con.CellAt(1, 9).Char, ' ') << "colour 9 shows no cell";
    EXPECT_EQ(con.CellAt(1, 9).Attributes, 0);
    EXPECT_NE(Row(10).find("P1 [NR]"), std::string::npos);
    EXPECT_NE(Row(20).find("Running Server (Game 0)"), std::string::npos) << "newest line";
    EXPECT_EQ(con.CellAt(25, 8).Char, 203);
    EXPECT_EQ(con.CellAt(25, 21).Char, 202);

    // ChatRoom to InGame: the longer name's tail is blanked.
    room.State = TGameState::Game;
    Step();
    screen.Redraw();
    EXPECT_PRED2(StartsWith, Row(1), "║ " + title + " ║ InGame   ");
    // ChatRoom covered columns 21 to 28 and InGame ends at 26, so column 27 would still show an
    // "o" if the tail were left.
    EXPECT_EQ(con.CellAt(27, 1).Char, ' ');
    EXPECT_NE(Row(3).find("TickQueue: 3, CmdsToSend: 0, TPS:0000"), std::string::npos);

    // Stopped: the button turns red.
    room.State = TGameState::ChatRoom;
    server.StopServer();
    Step();
    screen.Redraw();
    EXPECT_EQ(con.CellAt(75, 1).Attributes, 68);
    // The room is back in ChatRoom, yet the title row must report the stopped server.
    EXPECT_NE(Row(1).find("Server Stopped"), std::string::npos);
}

TEST(StatusInput, KeysAndClicksBecomeRequests) {
    // A new reader per call, so an unfinished sequence from one case cannot complete in the next.
    const auto feed = [](const std::string& bytes) {
        TConsoleInputReader r;
        std::vector<TInputRecord> records;
        for (char c : bytes) {
            TInputRecord rec;
            rec.AsciiChar = c;
            records.push_back(rec);
        }
        return r.Feed(records, 80);
    };
    using R = TConsoleRequest;
    // Mouse reports count columns and rows from 1: "76;2" is cell (75, 1), the button's left end,
    // and column 75 misses it. A final "m" is a release and gives nothing. Of two keys in one read
    // the later wins. In the button number, 4 is Shift and 16 is Ctrl, so 18 is Ctrl with button 2
    // and counts, while 130 is 128 + 2 and must not pass for button 2.
    const std::pair<std::string, std::optional<R>> cases[] = {
        {"\x1bOP", R::StartStop},
        {"\x1b[11~", R::StartStop},
        {"\x1bOR", R::NextGame},
        {"\x1b[13~", R::NextGame},
        {"\x1b[[C", R::NextGame},
        {"a\x1bOQx", std::nullopt},
        {"\x1b[<2;76;2M", R::StartStop},
        {"\x1b[<0;80;2M", R::StartStop},
        {"\x1b[<0;75;2M", std::nullopt},
        {"\x1b[<0;76;3M", std::nullopt},
        {"\x1b[<1;76;2M", std::nullopt},
        {"\x1b[<0;76;2m", std::nullopt},
        {"\x1bOP\x1bOR", R::NextGame},
        {"\x1b[<99999999999;;", std::nullopt},
        // The wheel and the extra buttons are no button press; Shift or Ctrl with a click is.
        {"\x1b[<64;76;2M", std::nullopt},
        {"\x1b[<65;76;2M", std::nullopt},
        {"\x1b[<128;76;2M", std::nullopt},
        {"\x1b[<130;76;2M", std::nullopt},
        {"\x1b[<32;76;2M", std::nullopt},
        {"\x1b[<4;76;2M", R::StartStop},
        {"\x1b[<18;76;2M", R::StartStop},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(feed(bytes), expected) << bytes.substr(1);

    // A sequence split over two reads still counts.
    TConsoleInputReader r;
    TInputRecord esc, o, p;
    esc.AsciiChar = '\x1b';
    o.AsciiChar = 'O';
    p.AsciiChar = 'P';
    // The lone escape gives no request but must stay in the reader, because the next call brings
    // just the rest.
    EXPECT_EQ(r.Feed({esc}, 80), std::nullopt);
    EXPECT_EQ(r.Feed({o, p}, 80), R::StartStop);
}

TEST(MountProgress, BarLengthsAndDrawing) {
    // The values fit width * index / (count - 1), halves going to the even number: 72 * 1 / 2 =
    // 36, and 3 * 3 / 2 = 4.5 gives 4. The last index, count - 1, fills the bar. A single entry
    // would divide by zero and must give 0.
    EXPECT_EQ(TMountProgressBar::Length(0, 1, 72), 0);
    EXPECT_EQ(TMountProgressBar::Length(1, 2, 72), 72);
    EXPECT_EQ(TMountProgressBar::Length(1, 3, 72), 36);
    EXPECT_EQ(TMountProgressBar::Length(1, 145, 1), 0) << "1/144 rounds down";
    EXPECT_EQ(TMountProgressBar::Length(1, 3, 1), 0) << "a half goes to the even 0";
    EXPECT_EQ(TMountProgressBar::Length(3, 3, 3), 4) << "past the end is the caller's";
    EXPECT_EQ(TMountProgressBar::Length(1, 3, 3), 2) << "1.5 goes to the even 2";

    int flushes = 0;
    TConsole con(
        TConsole::Mode::Plain, [&](std::string_view) { ++flushes; }, -1, 80, 25);
    TMountProgressBar bar(con);
    bar.Step(TPakMountStep::Begin, "/game/Data1.QVP", 0, 1000);
    EXPECT_EQ(con.RowText(1), "    Data1.QVP");
    EXPECT_EQ(con.CellAt(4, 2).Char, '[');
    EXPECT_EQ(con.CellAt(77, 2).Char, ']') << "72 cells between the brackets";
    const int before = flushes;
    // The last index, 999, gives 72 * 999 / 999 = 72, so the bar reaches column 76, next to the
    // closing bracket.
    for (int32_t i = 0; i < 1000; ++i)
        bar.Step(TPakMountStep::Entry, "/game/Data1.QVP", i, 1000);
    EXPECT_EQ(con.CellAt(76, 2).Char, 'P');
    EXPECT_EQ(con.CellAt(76, 2).Attributes, 119);
    EXPECT_LE(flushes - before, 73) << "drawn only when the bar grows";
    bar.Step(TPakMountStep::End, "/game/Data1.QVP", 1000, 1000);
    EXPECT_EQ(con.RowText(1), "");
    EXPECT_EQ(con.RowText(2), "");

    // One entry: the empty bar, then nothing.
    bar.Step(TPakMountStep::Begin, "data5.QVP", 0, 1);
    bar.Step(TPakMountStep::Entry, "data5.QVP", 0, 1);
    // Length(0, 1, 72) is 0, so the first cell inside the bracket stays blank.
    EXPECT_EQ(con.CellAt(5, 2).Char, ' ');
    bar.Step(TPakMountStep::End, "data5.QVP", 1, 1);
    EXPECT_EQ(con.RowText(1), "");
}

} // namespace
} // namespace kelm
