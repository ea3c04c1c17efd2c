// The main message loop; see msg_loop.h.
#include "front/msg_loop.h"

#include "core/diag/debug_log.h"
#include "core/startup/app_exit.h"

namespace kelm {

TThreadErrorText WndProcException;
TThreadErrorText ExtrnExceptionMouse;
TThreadErrorText ExtrnExceptionMusic;
TThreadErrorText ExtrnExceptionMasterServer;
std::function<void(const platform::Message&)> MainWindowMessageHook;
std::function<void()> IdleProc;

namespace {

// With nothing to draw, the loop still looks for a quit signal this often.
constexpr int kWaitSliceMs = 100;

} // namespace

void RegisterFrontThreadErrors() {
    RegisterThreadErrorSlot("WndProc", "WndProc error: ", &WndProcException);
    RegisterThreadErrorSlot("Mouse thread", "Mouse thread error: ", &ExtrnExceptionMouse);
    RegisterThreadErrorSlot("Music thread", "Music thread error: ", &ExtrnExceptionMusic);
    RegisterThreadErrorSlot("Master Server thread",
                            "Master Server thread error: ", &ExtrnExceptionMasterServer);
}

void MainWndProc(const platform::Message& msg) {
    if (msg.message == platform::WM_CLOSE) {
        DebugLog(LOG_DX, "WM_CLOSE");
        // Closed by the window manager rather than through SignalAppExit: the shutdown gets the
        // same watchdog.
        BeginAutoShutdown();
        if (HlavniOknoHW) HlavniOknoHW->Post(platform::WM_QUIT);
        return;
    }
    if (MainWindowMessageHook) MainWindowMessageHook(msg);
}

void MsgLoop() {
    for (;;) {
        RaisePendingThreadErrors();
        if (TakeQuitSignal()) SignalAppExit();
        platform::Window* window = HlavniOknoHW;
        if (!window) return; // no main window: nothing can ever close it
        platform::Message msg;
        bool got = window->Peek(msg);
        if (!got) {
            if (UIDrawTickProc && UIDrawTickProc()) {
                if (IdleProc) IdleProc();
                continue;
            }
            got = window->Wait(msg, kWaitSliceMs);
        }
        if (!got) continue;
        if (msg.message == platform::WM_QUIT) return;
        MainWndProc(msg);
    }
}

} // namespace kelm
