// Keeping the mouse with the game; see mouse_limit.h.
#include "front/mouse_limit.h"

#include "core/startup/app_exit.h"
#include "core/startup/globals.h"
#include "front/app_quit.h"
#include "front/dx_controls.h"

namespace kelm {

namespace {

// The confinement is held (LimitWithClipRect); let go once when the game stops being active.
bool confined = false;

// Monitors are compared by their four edges, so LimitedCursorPos needs no monitor indexes.
bool SameRect(const platform::MonitorRect& a, const platform::MonitorRect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

} // namespace

platform::Point LimitedCursorPos(platform::Point cursor, const platform::MonitorRect& cursorMonitor,
                                 const platform::MonitorRect& windowMonitor) {
    if (SameRect(cursorMonitor, windowMonitor)) return cursor;
    // Each axis is handled separately. With the window on a monitor spanning x 0 to 1920 and the
    // cursor at (2500, 300) on one spanning 1920 to 3840 with the same top, x becomes 1918 and y
    // stays 300. With the two monitors swapped, x would become 1922.
    platform::Point p = cursor;
    if (cursorMonitor.Left != windowMonitor.Left)
        p.x = windowMonitor.Left < cursorMonitor.Left ? windowMonitor.Right - 2
                                                      : windowMonitor.Left + 2;
    if (cursorMonitor.Top != windowMonitor.Top)
        p.y = windowMonitor.Top < cursorMonitor.Top ? windowMonitor.Bottom - 2
                                                    : windowMonitor.Top + 2;
    return p;
}

platform::MonitorRect MonitorRect(int32_t monitor) {
    const std::vector<platform::MonitorInfo> list = platform::Monitors();
    // An index outside the list falls back to the first monitor, so the list must not be empty.
    if (monitor < 0 || monitor >= static_cast<int32_t>(list.size())) return list.front().Monitor;
    return list[static_cast<size_t>(monitor)].Monitor;
}

platform::MonitorRect GetCurrentMonitorRect() {
    return MonitorRect(HlavniOknoHW ? HlavniOknoHW->MonitorIndex() : 0);
}

void DoLimitMouse(platform::Window* window) {
    if (!window || window->Headless()) return;
    const platform::Point cursor = window->GlobalCursorPos();
    const int32_t cursorMonitor = platform::MonitorAt(cursor);
    const int32_t windowMonitor = window->MonitorIndex();
    // Within the window's monitor the cursor is left alone, even outside the window itself.
    if (cursorMonitor == windowMonitor) return;
    const platform::Point p =
        LimitedCursorPos(cursor, MonitorRect(cursorMonitor), MonitorRect(windowMonitor));
    window->SetGlobalCursorPos(p.x, p.y);
}

void DoLimitMouse2() {
    platform::Window* window = HlavniOknoHW;
    if (!window) return;
    // The form pointer is tested before FVisible is read, so this is simply false while no game
    // screen exists.
    const bool active = window->Active() && GameScreenForm && GameScreenForm->FVisible;
    if (LimitWithClipRect) {
        // The window's client area; a window that covers the screen is its monitor.
        if (active) {
            window->ConfineMouse(true);
            // Confinement is requested again on each active call, while the flag makes the release
            // below happen once, on the first inactive call after it.
            confined = true;
        } else if (confined) {
            window->ConfineMouse(false);
            confined = false;
        }
        // Returns in the inactive case too, so the monitor-based correction below is used only
        // when LimitWithClipRect is off.
        return;
    }
    if (active) DoLimitMouse(window);
}

} // namespace kelm
