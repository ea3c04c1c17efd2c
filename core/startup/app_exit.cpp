// Quitting and the shutdown watchdog; see app_exit.h.
#include "core/startup/app_exit.h"

#include "core/diag/crash_report.h"
#include "core/diag/debug_log.h"
#include "core/startup/globals.h"
#include "platform/process.h"

#include <chrono>
#include <mutex>
#include <signal.h>
#include <unistd.h>

namespace kelm {

std::function<bool()> UIDrawTickProc;
std::function<void()> TimedemoFinalDumpProc;
std::function<void()> SetBPPEndProc;
double AutoShutdownSeconds = 5.0;

namespace {

std::mutex watchdogMutex;
std::unique_ptr<TAutoShutdown> watchdog;
volatile sig_atomic_t quitSignal = 0;

void OnQuitSignal(int sig) {
    // A second request before the loop took the first means the game is stuck: end it with
    // the shell's code for a death by that signal.
    if (quitSignal) _exit(128 + sig);
    quitSignal = 1;
}

} // namespace

TAutoShutdown::TAutoShutdown() : thread_([this] { Execute(); }) {}

TAutoShutdown::~TAutoShutdown() {
    NormalExit = true;
    WaitFor();
}

void TAutoShutdown::WaitFor() {
    if (thread_.joinable()) thread_.join();
}

void TAutoShutdown::Execute() {
    // Real elapsed time, not a count of polls: a loaded machine must not stretch the limit.
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    while (!NormalExit) {
        if (std::chrono::duration<double>(clock::now() - start).count() >= AutoShutdownSeconds)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (NormalExit) return;
    std::string last = LastShutdownThread;
    if (!last.empty()) last = "Last thread was " + last;
    try {
        if (SetBPPEndProc) SetBPPEndProc();
    } catch (...) {
    }
    const std::string message = "AutoShutdown: Kelmfront has taken too long to shutdown. " + last;
    try {
        GenerateErrorLog(message, false);
    } catch (...) {
        // The report failed; ending the hung process matters more.
    }
    platform::TerminateProcess(platform::kExitCrash);
}

void BeginAutoShutdown() {
    std::lock_guard lock(watchdogMutex);
    // One watchdog at most: a second quit request changes nothing.
    if (!watchdog) watchdog = std::make_unique<TAutoShutdown>();
}

void AbortAutoShutdown() {
    std::unique_ptr<TAutoShutdown> w;
    {
        std::lock_guard lock(watchdogMutex);
        w = std::move(watchdog);
    }
    if (w) {
        w->NormalExit = true;
        w->WaitFor();
    }
}

bool AutoShutdownRunning() {
    std::lock_guard lock(watchdogMutex);
    return watchdog != nullptr;
}

void UpdateStaticScreen() {
    if (!UIDrawTickProc) return;
    for (int i = 0; i < 4; ++i)
        UIDrawTickProc();
}

void InstallQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool QuitSignalPending() {
    return quitSignal != 0;
}

bool TakeQuitSignal() {
    if (!quitSignal) return false;
    quitSignal = 0;
    return true;
}

} // namespace kelm
