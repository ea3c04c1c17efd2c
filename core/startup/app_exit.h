// How long the game may take to quit. SignalAppExit (front/app_quit.h, beside the main window) is
// the one way to quit: it starts the shutdown watchdog here and closes the main window, whose
// message loop then ends. The watchdog (TAutoShutdown) ends the process with a crash report when
// the shutdown has not finished five seconds later. SIGINT and SIGTERM ask for the same quit.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace kelm {

// The front end's frame procedure: draws one frame, true when the idle step may run.
extern std::function<bool()> UIDrawTickProc;
// The time-demo summary (written at quit in time-demo mode).
extern std::function<void()> TimedemoFinalDumpProc;
// Restores the desktop's display mode when the game changed it.
extern std::function<void()> SetBPPEndProc;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_STARTUP_APP_EXIT_SINGLE_HOOKS(X)                                                 \
    X(kelm, UIDrawTickProc)                                                                        \
    X(kelm, TimedemoFinalDumpProc)                                                                 \
    X(kelm, SetBPPEndProc)

// Seconds the shutdown may take (5.0).
extern double AutoShutdownSeconds;

class TAutoShutdown {
public:
    TAutoShutdown();
    ~TAutoShutdown();
    std::atomic<bool> NormalExit{false};
    void WaitFor();

private:
    void Execute();
    std::thread thread_;
};

void BeginAutoShutdown();
void AbortAutoShutdown();
bool AutoShutdownRunning();

// Draws four frames through UIDrawTickProc, so that a screen that stops updating shows its last
// state.
void UpdateStaticScreen();

// SIGINT and SIGTERM set a flag that the message loop turns into SignalAppExit (a signal
// handler may not post messages itself). A second signal before the loop took the first ends
// the process at once with 128 + the signal's number.
void InstallQuitSignals();
// True once after a quit signal arrived.
bool TakeQuitSignal();
// Whether a quit signal waits for the message loop (it stays waiting): long work on the main
// thread, a script's run among it, ends early so the loop can take it.
bool QuitSignalPending();

} // namespace kelm
