// kelmded_console on a pseudo-terminal of 80 x 25, as an operator sees it: the archive bars, the
// status screen with the room started from "Dedicated.ini", F3 selects the next game, F1 stops
// the server, MASTERWINDOW and SERVERID are ignored, and SIGTERM ends it with code 0.
//   kelmded_console_test PROGRAM GAME_FOLDER
#include "platform/clock.h"
#include "platform/tests/support/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace kelm {
namespace {

std::string Program, GameFolder;

class Terminal {
public:
    // Starts the program on a new pseudo-terminal with `env` added to the environment.
    Terminal(const std::vector<std::string>& args, const std::string& env) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        const std::string slaveName = ptsname(master);
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        pid = fork();
        if (pid == 0) {
            setsid();
            const int slave = open(slaveName.c_str(), O_RDWR);
            ioctl(slave, TIOCSCTTY, 0);
            ioctl(slave, TIOCSWINSZ, &size);
            dup2(slave, 0);
            dup2(slave, 1);
            dup2(slave, 2);
            putenv(const_cast<char*>(env.c_str()));
            std::vector<char*> argv;
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Terminal() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(master);
    }
    // Reads what the program wrote until `text` shows up in all of it (false after `ms`).
    bool WaitFor(const std::string& text, uint32_t ms) {
        const uint32_t start = platform::GetTickCount();
        for (;;) {
            if (output.find(text, mark) != std::string::npos) return true;
            const uint32_t spent = platform::GetTickCount() - start;
            if (spent > ms) return false;
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, int(ms - spent)) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) return false;
            raw.append(buf, size_t(n));
            // Colour changes split a row's text at its blanks; the texts are read without them.
            size_t sgr;
            while ((sgr = raw.find("\x1b[")) != std::string::npos) {
                const size_t end = raw.find_first_of("mHJlh", sgr + 2);
                if (end == std::string::npos) break;
                output += raw.substr(0, sgr);
                if (raw[end] != 'm') output += '\n'; // a cursor move starts a new piece
                raw.erase(0, end + 1);
            }
            if (raw.find('\x1b') == std::string::npos) {
                output += raw;
                raw.clear();
            }
        }
    }
    // Later waits look only at what comes after now.
    void Mark() { mark = output.size(); }
    void Type(const std::string& keys) {
        ASSERT_EQ(write(master, keys.data(), keys.size()), ssize_t(keys.size()));
    }
    int End() {
        kill(pid, SIGTERM);
        // Keep reading, so the program never blocks on a full terminal while it stops.
        int status = 0;
        for (int i = 0; i < 1000; ++i) {
            if (!WaitFor("\x01never", 10)) platform::Sleep(10); // the terminal may be closed
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return -1;
    }

    int master = -1;
    pid_t pid = -1;
    std::string output, raw;
    size_t mark = 0;
};

TEST(KelmdedConsole, StatusScreenKeysAndCleanStop) {
    ASSERT_FALSE(Program.empty()) << "usage: kelmded_console_test PROGRAM GAME_FOLDER";
    test::TempFolder dir;
    for (const char* archive : {"Data1.qvp", "data5.qvp"})
        std::filesystem::create_symlink(std::filesystem::absolute(GameFolder + "/" + archive),
                                        dir / archive);
    // Port 0: the system picks one, so parallel runs never meet.
    dir.Put("Dedicated.ini", "[Main]\nPort=0\nServerName=Console <GAME>\n");
    dir.Put("dedigames/default.QVGAME",
            "COUNT 2\nGAME 1\nMAP demo\nGAMETYPE Duel\nGAME 2\nMAP demo\nGAMETYPE Duel\n");
    Terminal t({Program, "MASTERWINDOW", "1", "SERVERID", "3"}, "KELM_HOME=" + dir.Str());

    EXPECT_TRUE(t.WaitFor("PLEASE WAIT...", 10000)) << t.output;
    EXPECT_TRUE(t.WaitFor("Data1.QVP", 10000)) << "the archive's progress bar";
    ASSERT_TRUE(t.WaitFor("QV SERVER v", 10000)) << t.output;
    ASSERT_TRUE(t.WaitFor("ChatRoom", 15000)) << t.output;
    EXPECT_TRUE(t.WaitFor("Running Server (Game 0)", 10000));
    EXPECT_TRUE(t.WaitFor(" Map : demo", 10000));
    EXPECT_TRUE(t.WaitFor(" Type: Duel", 10000));
    EXPECT_TRUE(t.WaitFor("\x1b]0;QV SERVER v", 10000)) << "the terminal's title";
    EXPECT_TRUE(t.WaitFor(" - Console Duel\x07", 10000));

    t.Mark();
    t.Type("\x1bOR"); // F3
    EXPECT_TRUE(t.WaitFor(" Game 1", 10000)) << t.output.substr(t.mark);
    t.Mark();
    t.Type("\x1bOP"); // F1
    EXPECT_TRUE(t.WaitFor("Stoped Server", 10000)) << t.output.substr(t.mark);
    EXPECT_TRUE(t.WaitFor("Server Stopped", 10000));
    t.Mark();
    t.Type("\x1b[<2;77;2M"); // a right click on the button starts it again
    EXPECT_TRUE(t.WaitFor("Running Server (Game 1)", 10000)) << t.output.substr(t.mark);

    EXPECT_EQ(t.End(), 0);
    const std::string log = test::ReadFile(dir / "consolelogDedicated.ini.txt");
    EXPECT_NE(log.find(" Running Server (Game 0)\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" Stoped Server\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" Running Server (Game 1)\n"), std::string::npos) << log;
}

} // namespace
} // namespace kelm

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc >= 3) {
        kelm::Program = argv[1];
        kelm::GameFolder = argv[2];
    }
    return RUN_ALL_TESTS();
}
