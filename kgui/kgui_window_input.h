// The window's messages as the desktop's input: mouse moves, presses and releases of the five
// buttons (0 left, 1 right, 2 middle, 3 and 4 the extra buttons), wheel turns (120 a notch),
// virtual keys and UTF-16 characters. The main window procedure hands every message here first.
#pragma once

#include "platform/display/window.h"

namespace kelm {

// True when the message was input and the GUI took it (an element under the mouse handled it;
// keys and characters are always taken). False for other messages and without a desktop.
bool KGUI_WindowMessage(const platform::Message& msg);

} // namespace kelm
