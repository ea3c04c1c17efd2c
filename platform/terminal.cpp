// The text terminal over termios; see terminal.h.
#include "platform/terminal.h"

#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kelm::platform {

namespace {

// What raw mode replaced. Read by LeaveRawMode, which a signal handler may run: the flag is a
// lock-free atomic and the settings are written before it is raised.
struct termios gSavedSettings;
int gRawFd = -1;
std::atomic<bool> gRawActive{false};

} // namespace

bool IsTerminal(int fd) {
    return fd >= 0 && ::isatty(fd) == 1;
}

bool GetTerminalSize(int fd, int& columns, int& rows) {
    struct winsize ws {};
    if (fd < 0 || ::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
        return false;
    columns = ws.ws_col;
    rows = ws.ws_row;
    return true;
}

bool EnterRawMode(int fd) {
    if (gRawActive || !IsTerminal(fd) || ::tcgetattr(fd, &gSavedSettings) != 0) return false;
    struct termios raw = gSavedSettings;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) return false;
    gRawFd = fd;
    gRawActive = true;
    return true;
}

void LeaveRawMode() {
    if (gRawActive.exchange(false)) ::tcsetattr(gRawFd, TCSANOW, &gSavedSettings);
}

bool RawModeActive() {
    return gRawActive;
}

bool InputAvailable(int fd) {
    struct pollfd p {
        fd, POLLIN, 0
    };
    return fd >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

size_t ReadInput(int fd, char* buffer, size_t size) {
    const ssize_t n = ::read(fd, buffer, size);
    return n > 0 ? size_t(n) : 0;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(size_t(n));
    }
    return true;
}

} // namespace kelm::platform
