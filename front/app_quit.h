// The main window and the ways the game reaches it from anywhere: quitting (the one way to quit:
// the shutdown watchdog of core/startup/app_exit.h starts and the window's message loop ends on
// WM_CLOSE), posting keys and the mouse position.
#pragma once

#include "platform/display/window.h"

#include <cstdint>

namespace kelm {

// The main window; set by the display start, null while there is none.
extern platform::Window* HlavniOknoHW;

void SignalAppExit();
void PostKey(uint32_t key);
void GetCursorPos2(platform::Point& point);

} // namespace kelm
