// The text terminal, on a pseudo-terminal of the test's own (so no real terminal is touched) and
// on pipes and files, which are no terminals.
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace kelm::platform {
namespace {

// A pseudo-terminal pair: what the test types goes in at the master, the program's side is the
// slave.
class PseudoTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            GTEST_SKIP() << "no pseudo-terminals here";
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
        ASSERT_EQ(::pipe(pipe_), 0);
    }
    void TearDown() override {
        LeaveRawMode();
        for (int fd : {slave_, master_, pipe_[0], pipe_[1]})
            if (fd >= 0) ::close(fd);
    }
    void Type(const std::string& keys) {
        ASSERT_EQ(::write(master_, keys.data(), keys.size()), ssize_t(keys.size()));
        // The line discipline passes the bytes on in its own time.
        for (int i = 0; i < 50 && !InputAvailable(slave_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::string ReadAll(int fd) {
        std::string got;
        char buf[4];
        while (InputAvailable(fd)) {
            const size_t n = ReadInput(fd, buf, sizeof buf);
            if (n == 0) break;
            got.append(buf, n);
        }
        return got;
    }
    int master_ = -1;
    int slave_ = -1;
    int pipe_[2] = {-1, -1};
};

TEST_F(PseudoTerminal, OnlyTerminalsAreTerminalsAndTellTheirSize) {
    const int null = ::open("/dev/null", O_RDWR);
    struct Case {
        const char* what;
        int fd;
        bool terminal;
    };
    for (const Case& c : {Case{"pseudo-terminal", slave_, true}, Case{"pipe", pipe_[0], false},
                          Case{"/dev/null", null, false}, Case{"no descriptor", -1, false}}) {
        EXPECT_EQ(IsTerminal(c.fd), c.terminal) << c.what;
        int columns = 7, rows = 7;
        if (!c.terminal) {
            EXPECT_FALSE(GetTerminalSize(c.fd, columns, rows)) << c.what;
            EXPECT_EQ(columns, 7) << c.what; // untouched on failure
        }
    }
    ::close(null);

    // A terminal that has been given no size tells none; one that has, tells it.
    struct winsize none {};
    ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &none), 0);
    int columns = 7, rows = 7;
    EXPECT_FALSE(GetTerminalSize(slave_, columns, rows));
    EXPECT_EQ(rows, 7);
    struct winsize size {};
    size.ws_col = 132;
    size.ws_row = 43;
    ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &size), 0);
    ASSERT_TRUE(GetTerminalSize(slave_, columns, rows));
    EXPECT_EQ(columns, 132);
    EXPECT_EQ(rows, 43);
}

TEST_F(PseudoTerminal, RawModeHandsOverKeysAtOnceAndPutsTheSettingsBack) {
    struct termios before {};
    ASSERT_EQ(::tcgetattr(slave_, &before), 0);
    ASSERT_TRUE(before.c_lflag & ICANON);
    // A line in the making is not readable before its end: the terminal's own editing holds it.
    Type("a");
    EXPECT_FALSE(InputAvailable(slave_));
    Type("\n");
    EXPECT_EQ(ReadAll(slave_), "a\n");
    EXPECT_EQ(ReadAll(master_).substr(0, 1), "a"); // echoed to the screen

    EXPECT_FALSE(EnterRawMode(pipe_[0]));
    EXPECT_FALSE(RawModeActive());
    ASSERT_TRUE(EnterRawMode(slave_));
    EXPECT_TRUE(RawModeActive());
    EXPECT_FALSE(EnterRawMode(slave_)); // one terminal at a time: the saved settings stay
    struct termios raw {};
    ASSERT_EQ(::tcgetattr(slave_, &raw), 0);
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO));
    EXPECT_TRUE(raw.c_lflag & ISIG); // Ctrl+C still signals
    EXPECT_EQ(raw.c_cc[VMIN], 0);
    EXPECT_EQ(raw.c_cc[VTIME], 0);

    // Each key is there at once, and nothing is echoed back to the screen.
    Type("xy");
    EXPECT_EQ(ReadAll(slave_), "xy");
    EXPECT_FALSE(InputAvailable(master_));
    char none;
    EXPECT_EQ(ReadInput(slave_, &none, 1), 0u); // nothing typed: the read does not wait

    LeaveRawMode();
    EXPECT_FALSE(RawModeActive());
    struct termios after {};
    ASSERT_EQ(::tcgetattr(slave_, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
    LeaveRawMode(); // a second time changes nothing
    EXPECT_TRUE(EnterRawMode(slave_));
}

TEST_F(PseudoTerminal, InputIsReadAsItComesWithoutWaiting) {
    EXPECT_FALSE(InputAvailable(pipe_[0]));
    EXPECT_FALSE(InputAvailable(-1));
    ASSERT_EQ(::write(pipe_[1], "hello", 5), 5);
    EXPECT_TRUE(InputAvailable(pipe_[0]));
    char buf[3];
    ASSERT_EQ(ReadInput(pipe_[0], buf, sizeof buf), 3u);
    EXPECT_EQ(std::string(buf, 3), "hel");
    EXPECT_EQ(ReadAll(pipe_[0]), "lo");
    // A closed writer is the end: no input, and a read gives nothing.
    ::close(pipe_[1]);
    pipe_[1] = -1;
    EXPECT_EQ(ReadAll(pipe_[0]), "");
    EXPECT_EQ(ReadInput(pipe_[0], buf, sizeof buf), 0u);
    EXPECT_EQ(ReadInput(-1, buf, sizeof buf), 0u);
}

TEST_F(PseudoTerminal, WritesGoOutWholeOrReportTheError) {
    // More than a pipe holds at once: the write comes out in several pieces.
    const std::string big(1 << 20, 'k');
    std::string got;
    std::thread reader([&] {
        char buf[65536];
        for (ssize_t n; (n = ::read(pipe_[0], buf, sizeof buf)) > 0;)
            got.append(buf, size_t(n));
    });
    EXPECT_TRUE(WriteAll(pipe_[1], big));
    ::close(pipe_[1]);
    pipe_[1] = -1;
    reader.join();
    EXPECT_EQ(got, big);
    EXPECT_TRUE(WriteAll(-1, ""));
    EXPECT_FALSE(WriteAll(-1, "x"));
}

} // namespace
} // namespace kelm::platform
