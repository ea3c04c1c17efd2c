// Quitting and the main window's small services; see app_quit.h.
#include "front/app_quit.h"

#include "core/startup/app_exit.h"
#include "core/startup/globals.h"

namespace kelm {

// Reaches the main window through one global pointer; while that is null, posts are dropped and
// the cursor reads as a default point.
platform::Window* HlavniOknoHW = nullptr;

void SignalAppExit() {
    BeginAutoShutdown();
    // The watchdog already runs here, so it covers the dump too.
    if (Timedemo && TimedemoFinalDumpProc) TimedemoFinalDumpProc();
    if (HlavniOknoHW) HlavniOknoHW->Post(platform::WM_CLOSE);
}

void PostKey(uint32_t key) {
    if (HlavniOknoHW) HlavniOknoHW->Post(platform::WM_KEYDOWN, key, 0);
}

void GetCursorPos2(platform::Point& point) {
    point = HlavniOknoHW ? HlavniOknoHW->CursorPos() : platform::Point{};
}

} // namespace kelm
