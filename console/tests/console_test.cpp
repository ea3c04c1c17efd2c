// The console text screen: clipping, cell attributes, changed rows, wait box, output forms.
#include "console/console.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelm {
namespace {

// `out` must stay declared before `con`: the console already writes in its constructor and, on a
// terminal, again in its destructor, so the string has to be built first and destroyed last.
struct Screen {
    std::string out;
    TConsole con;
    explicit Screen(TConsole::Mode mode, int w = 80, int h = 25, int in = -1)
        : con(
              mode, [this](std::string_view s) { out += s; }, in, w, h) {}
};

TEST(Console, WaitBoxIsCentred) {
    Screen s(TConsole::Mode::Plain);
    EXPECT_EQ(s.con.RowText(11), std::string(31, ' ') + "╔════════════════╗");
    EXPECT_EQ(s.con.RowText(12), std::string(31, ' ') + "║ PLEASE WAIT... ║");
    EXPECT_EQ(s.con.RowText(13), std::string(31, ' ') + "╚════════════════╝");
    // Column 48 is 31 + 17, the box's right side; the cell keeps the code page 437 number, not the
    // Unicode text.
    EXPECT_EQ(s.con.CellAt(48, 12).Char, 186);
    // The plain log shows the box once, as three lines.
    EXPECT_EQ(s.out,
              s.con.RowText(11) + "\n" + s.con.RowText(12) + "\n" + s.con.RowText(13) + "\n");
}

TEST(Console, WritesAreClippedToTheScreen) {
    Screen s(TConsole::Mode::Plain);
    s.con.WriteAt("ABCDEF", 77, 7, 0);
    EXPECT_EQ(s.con.CellAt(77, 0).Char, 'A');
    EXPECT_EQ(s.con.CellAt(79, 0).Char, 'C');
    s.con.Flush(false);
    const auto before = s.con.RowText(1);
    // These three start outside the screen, by column 80, column -1 and row 25, and are dropped
    // whole. The fill after them starts inside, so one of its ten cells lands, at column 79.
    s.con.WriteAt("X", 80, 7, 1);
    s.con.WriteAt("X", -1, 7, 1);
    s.con.WriteAt("X", 0, 7, 25);
    s.con.FillChars('#', 79, 7, 10, 1);
    EXPECT_EQ(s.con.RowText(1), before + std::string(79 - before.size(), ' ') + "#");
    s.con.WriteRightAligned("end", 80, 7, 2);
    EXPECT_EQ(s.con.RowText(2), std::string(77, ' ') + "end");
    s.con.FillCharsLeft('=', 10, 7, 3, 3);
    EXPECT_EQ(s.con.RowText(3), "       ===");
}

TEST(Console, BlankCellsLoseTheirAttribute) {
    Screen s(TConsole::Mode::Plain);
    // One call writes both cells, yet the space gets 0 and the character beside it keeps 34.
    s.con.WriteAt(" #", 0, 34, 0);
    EXPECT_EQ(s.con.CellAt(0, 0).Attributes, 0);
    EXPECT_EQ(s.con.CellAt(1, 0).Attributes, 34);
    s.con.WriteAt("#", 0, 153, 1);
    EXPECT_EQ(s.con.CellAt(0, 1).Attributes, 153);
}

TEST(Console, FlushCopiesTheChangedRowsToTheRightEdge) {
    Screen s(TConsole::Mode::Terminal);
    s.out.clear();
    // The constructor's own flush has already emptied the changed rectangle.
    s.con.Flush(false);
    EXPECT_TRUE(s.out.empty()); // nothing changed
    s.con.WriteAt("a", 10, 7, 3);
    s.con.WriteAt("b", 20, 7, 9);
    s.con.Flush(false);
    const TSmallRect r = s.con.LastFlushed();
    EXPECT_EQ(r.Top, 3);
    EXPECT_EQ(r.Bottom, 9);
    EXPECT_EQ(r.Left, 10);
    EXPECT_EQ(r.Right, 79);
    EXPECT_NE(s.out.find("\x1b[4;11H"), std::string::npos);
    // Row 9 also starts at column 10, although its change was at 20, because both writes share one
    // rectangle.
    EXPECT_NE(s.out.find("\x1b[10;11H"), std::string::npos);
    // This would be row 10, just below the last change.
    EXPECT_EQ(s.out.find("\x1b[11;11H"), std::string::npos);
    EXPECT_FALSE(s.con.IsChanged());
}

TEST(Console, FrameRowsAndColoursInTheTerminal) {
    // Ten columns are too few for the wait box, so the rows start blank.
    Screen s(TConsole::Mode::Terminal, 10, 5);
    s.out.clear();
    s.con.DrawFrameRow(0, 0, 0x1E);
    s.con.DrawFrameRow(4, 3, 7);
    s.con.DrawFrameRow(2, 2, 7);
    s.con.DrawFrameRow(1, 1, 7);
    EXPECT_EQ(s.con.RowText(0), "╔════════╗");
    EXPECT_EQ(s.con.RowText(1), "║        ║");
    EXPECT_EQ(s.con.RowText(2), "╠════════╣");
    EXPECT_EQ(s.con.RowText(4), "╚════════╝");
    s.con.Flush(false);
    // Yellow (14) on blue (1).
    EXPECT_NE(s.out.find("\x1b[0;93;44m╔"), std::string::npos);
}

TEST(Console, PlainOutputWritesOnlyRowsWhoseTextChanged) {
    Screen s(TConsole::Mode::Plain);
    // Clearing the rows and flushing removes the wait box from what the console remembers; blank
    // rows print nothing.
    for (int r = 0; r < 25; ++r)
        s.con.ClearRow(r);
    s.con.Flush(true);
    s.out.clear();
    s.con.WriteAt("Progress: 1/2", 0, 7, 3);
    s.con.Flush(false);
    s.con.WriteAt("Progress: 1/2", 0, 7, 3);
    // The whole flush visits each row, but the text matches what was last written, so no second
    // line appears.
    s.con.Flush(true);
    s.con.WriteAt("Progress: 2/2", 0, 7, 3);
    s.con.Flush(false);
    EXPECT_EQ(s.out, "Progress: 1/2\nProgress: 2/2\n");
}

TEST(Console, NullScreenIgnoresEverything) {
    std::string out;
    // The input descriptor is left at its default 0, yet ReadInput returns before it touches it in
    // this mode.
    TConsole con(TConsole::Mode::Null, [&](std::string_view v) { out += v; });
    EXPECT_EQ(con.Width(), 0);
    con.WriteAt("x", 0, 7, 0);
    con.FillChars('x', 0, 7, 5, 0);
    con.DrawFrameRow(0, 0, 7);
    con.Flush(true);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(con.ReadInput().empty());
    EXPECT_FALSE(con.CanWaitForKey());
}

TEST(Console, ReadsPendingKeys) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        // A descriptor other than standard input lets keys be read without changing any terminal
        // settings. The block ends the console before the pipe is closed.
        Screen s(TConsole::Mode::Terminal, 80, 25, fds[0]);
        // With the pipe still empty this must return at once, not wait.
        EXPECT_TRUE(s.con.ReadInput().empty());
        ASSERT_EQ(write(fds[1], "ab", 2), 2);
        const auto keys = s.con.ReadInput();
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[0].AsciiChar, 'a');
        EXPECT_EQ(keys[0].EventType, TInputRecord::KEY_EVENT);
        EXPECT_TRUE(s.con.ReadInput().empty());
    }
    close(fds[0]);
    close(fds[1]);
}

TEST(Console, NoKeyCanArriveWithoutATerminal) {
    Screen s(TConsole::Mode::Plain, 80, 25, -1);
    EXPECT_FALSE(s.con.CanWaitForKey());
    // Standard input from /dev/null (a script, a service, CI): even a terminal screen must not
    // wait for a key that cannot come.
    const int saved = dup(STDIN_FILENO);
    const int null = open("/dev/null", O_RDONLY);
    ASSERT_GE(null, 0);
    dup2(null, STDIN_FILENO);
    {
        Screen t(TConsole::Mode::Terminal, 80, 25, STDIN_FILENO);
        EXPECT_FALSE(t.con.CanWaitForKey());
        EXPECT_TRUE(t.con.ReadInput().empty());
    }
    dup2(saved, STDIN_FILENO);
    close(null);
    close(saved);
}

// Ctrl+C or a kill while the terminal screen is up gives the cursor back, also when standard input
// is not a terminal (no raw mode to undo), and still ends the program by that signal.
TEST(Console, ASignalGivesTheCursorBack) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(fds[1], STDOUT_FILENO);
            const int null = open("/dev/null", O_RDONLY);
            dup2(null, STDIN_FILENO);
            // The default output is kept, so the handlers are installed although standard input
            // gives no raw mode. The mode is passed in, so a pipe will do as the terminal.
            TConsole con(TConsole::Mode::Terminal, {}, STDIN_FILENO, 80, 25);
            std::raise(sig);
            // Reached just when the signal failed to end the child; the parent then sees a normal
            // exit and the test fails. _exit skips the exit handlers inherited from the test
            // runner.
            _exit(0);
        }
        // While the parent held a write end, the read loop below would never see the end of the
        // pipe.
        close(fds[1]);
        std::string out;
        char buf[4096];
        // Reading comes before waitpid, so a child blocked on a full pipe cannot stall both.
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
            out.append(buf, size_t(n));
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
        EXPECT_NE(out.find("\x1b[?25l"), std::string::npos); // hidden at the start
        // The signal ends the child before the console's destructor runs, so the last show
        // sequence has to come from the handler.
        const size_t shown = out.rfind("\x1b[?25h");
        ASSERT_NE(shown, std::string::npos);
        EXPECT_GT(shown, out.rfind("\x1b[?25l"));
    }
}

} // namespace
} // namespace kelm
