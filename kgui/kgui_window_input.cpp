// The window's messages as the desktop's input; see kgui_window_input.h.
#include "kgui/kgui_window_input.h"

#include "kgui/kgui_desktop.h"

namespace kelm {

namespace {

// Going through int16_t keeps the sign: a low word of 0xFFFB gives -5, not 65531, so points left
// of the origin stay negative.
int32_t LowWord(intptr_t v) {
    return static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFF);
}

// The result is signed too: a wParam high word of 0xFF88, a wheel turned back one notch, gives
// -120.
int32_t HighWord(uintptr_t v) {
    return static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFF);
}

int32_t HighWordL(intptr_t v) {
    return static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFF);
}

} // namespace

bool KGUI_WindowMessage(const platform::Message& msg) {
    using namespace platform;
    TKGUI_Desktop* desktop = KGUIDesktop.get();
    if (!desktop) return false;
    // Decoded before the message is known; the key and character cases ignore both values.
    const int32_t x = LowWord(msg.lParam), y = HighWordL(msg.lParam);
    switch (msg.message) {
    case WM_MOUSEMOVE:
        return desktop->MouseMove(x, y);
    case WM_LBUTTONDOWN:
    // Windows can send the second press of a quick pair as this message in place of a button down,
    // so it must count as a press or that press would be lost.
    case WM_LBUTTONDBLCLK:
        return desktop->MouseDown(0, x, y);
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        return desktop->MouseDown(1, x, y);
    case WM_MBUTTONDOWN:
        return desktop->MouseDown(2, x, y);
    case WM_XBUTTONDOWN:
        return HighWord(msg.wParam) == 2 ? desktop->MouseDown(4, x, y)
                                         : desktop->MouseDown(3, x, y);
    case WM_LBUTTONUP:
        return desktop->MouseUp(0, x, y);
    case WM_RBUTTONUP:
        return desktop->MouseUp(1, x, y);
    case WM_MBUTTONUP:
        return desktop->MouseUp(2, x, y);
    case WM_XBUTTONUP:
        return HighWord(msg.wParam) == 2 ? desktop->MouseUp(4, x, y) : desktop->MouseUp(3, x, y);
    case WM_MOUSEWHEEL:
        return desktop->MouseWheel(x, y, static_cast<int16_t>(HighWord(msg.wParam)));
    case WM_KEYDOWN:
        desktop->KeyDown(static_cast<uint32_t>(msg.wParam));
        return true;
    case WM_KEYUP:
        desktop->KeyUp(static_cast<uint32_t>(msg.wParam));
        return true;
    case WM_CHAR:
        // One UTF-16 unit per message: a character outside the basic plane arrives as two calls,
        // high surrogate first.
        desktop->WMChar(static_cast<char16_t>(msg.wParam));
        return true;
    default:
        return false;
    }
}

} // namespace kelm
