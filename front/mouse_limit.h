// Keeping the mouse with the game: with LIMITMOUSE a mouse that leaves the window onto another
// monitor is put back onto the window's monitor; with the "LimitMouse" setting (LIMITMOUSE2 and
// LIMITMOUSE3) the mouse stays inside the window, or on its monitor, while a game is shown in
// the active window, and is let go once when that ends.
#pragma once

#include "platform/display/window.h"

#include <vector>

namespace kelm {

// Where a cursor on cursorMonitor goes when it must be on windowMonitor: on each axis where the
// monitors' left (top) edges differ, 2 pixels inside the window monitor's edge towards the
// cursor's monitor. A cursor already on the window's monitor stays where it is.
platform::Point LimitedCursorPos(platform::Point cursor, const platform::MonitorRect& cursorMonitor,
                                 const platform::MonitorRect& windowMonitor);
// Puts a cursor that is on another monitor than the window's back onto the window's monitor.
void DoLimitMouse(platform::Window* window);
// Run every frame while LimitMouse2 is on.
void DoLimitMouse2();
// The full rectangle of a monitor (an index into the monitor list) and of the window's monitor.
platform::MonitorRect MonitorRect(int32_t monitor);
platform::MonitorRect GetCurrentMonitorRect();

} // namespace kelm
