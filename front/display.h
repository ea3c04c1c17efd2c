// The display start and end: the main window (through the renderer) with the size and window
// switches the start-up chose, and the restoring of the desktop at the end.
#pragma once

#include <cstdint>

namespace kelm {

// Creates the renderer and its window and stores the window as HlavniOknoHW (front/app_quit.h).
void InitDirectDraw();
// Recomputes the viewport and logs the window mode; returns 0.
int32_t InitDXSurfaces();
// Destroys the main window and frees the renderer.
void KillMainWindow();
// Applies the window switches again (windowed, covering the screen, caption, centred) with the
// screen size ScrWidth x ScrHeight: the settings call it after a change. Returns 0.
int32_t ChangeCoopLevel();
// Changes the screen's display mode to the size and remembers that it must be restored; the
// desktop's own size gives the desktop its mode back.
void SetDisplayMode(int32_t width, int32_t height);
// Gives the desktop its display mode back when the game changed it.
void ResetDisplayMode();
// The program's end: restores the display mode when the game covers the screen.
void SetBPPEnd();
// Set while the display mode is changed and must be restored.
extern bool NeedFullScreenReset;

} // namespace kelm
