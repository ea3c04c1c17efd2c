// Starting and closing the GUI. The start opens the main Lua state LUAScript, whose scripts
// build every screen, and hands it the screen size; the element tree, fonts and desktop join it
// as the GUI library grows.
#pragma once

#include <cstdint>
#include <functional>

namespace kelm {

// Run by KGUIClose after everything else (the GUI's close hook).
extern std::function<void()> KGUICloseHook;

void KGUIStart(int32_t width, int32_t height, bool japMode);
void KGUIClose();

} // namespace kelm
