// Removing the temporary file of an interrupted write.
#include "tools/archive/pending_temp.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace kelm {

namespace {

// A flag and a fixed buffer carry the open temporary file's path to the signal handler, which
// unlinks the file and passes the signal on. Setting a path raises the flag last, so a signal
// arriving during the copy finds nothing to remove. Installing keeps the earlier handlers for the
// signal handler to call before the default action ends the program.
char gPath[PATH_MAX + 1];
volatile sig_atomic_t gPending = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[3];

void OnSignal(int sig) {
    RemovePendingTemp();
    for (size_t i = 0; i < 3; ++i) {
        if (kSignals[i] != sig) continue;
        const auto handler = gPrevious[i].sa_handler;
        if (!(gPrevious[i].sa_flags & SA_SIGINFO) && handler != SIG_DFL && handler != SIG_IGN &&
            handler != OnSignal)
            handler(sig);
    }
    // The signal is blocked while its own handler runs, so the raised one takes the default action
    // once this function returns.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

void SetPendingTemp(const std::string& nativePath) {
    gPending = 0;
    if (nativePath.empty() || nativePath.size() > PATH_MAX) return;
    std::memcpy(gPath, nativePath.c_str(), nativePath.size() + 1);
    gPending = 1;
}

void ClearPendingTemp() {
    gPending = 0;
}

void RemovePendingTemp() {
    if (gPending) {
        gPending = 0;
        ::unlink(gPath);
    }
}

void InstallPendingTempCleanup() {
    for (size_t i = 0; i < 3; ++i) {
        struct sigaction previous {};
        if (sigaction(kSignals[i], nullptr, &previous) != 0) continue;
        if (!(previous.sa_flags & SA_SIGINFO) &&
            (previous.sa_handler == SIG_IGN || previous.sa_handler == OnSignal))
            continue;
        gPrevious[i] = previous;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(kSignals[i], &action, nullptr);
    }
}

} // namespace kelm
