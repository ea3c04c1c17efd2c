// The interface scripts' film functions: VIDEO_LOAD opens a film onto a GUI element and shows
// its first frame paused; VIDEO_PLAY, VIDEO_PAUSE and VIDEO_STOP drive it by its video id; each
// also under a "QV_" name (QV_VIDEO_LOAD takes its arguments in another order).
#pragma once

namespace kelm {

// Binds the eight functions to their names in the game's Lua API.
void LUARegister_VIDEO();

} // namespace kelm
