// The display start and end: the main window (through the renderer) with the size and window
// switches the start-up chose, and the restoring of the desktop at the end.
#pragma once

#include <cstdint>

namespace kelm {

// Creates the renderer and its window and stores the window as HlavniOknoHW.
void InitDirectDraw();
// Recomputes the viewport and logs the window mode; returns 0.
int32_t InitDXSurfaces();
// Destroys the main window and frees the renderer.
void KillMainWindow();
// Restores the desktop's display mode when the game changed it. The game only ever covers the
// screen with a borderless window, so there is nothing to restore.
void SetBPPEnd();

} // namespace kelm
