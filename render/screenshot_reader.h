// The screenshots' view of the frame: the renderer installs a reader of its frame buffer when
// it starts, so that the picture subsystem's screenshots (pictures/screenshot.h) need no OpenGL.
#pragma once

namespace kelm {

// Sets ScreenshotFrameReader to read the renderer's width x height pixels from the current
// read buffer, bottom row first; it gives nothing while no context is current.
void InstallScreenshotFrameReader();

} // namespace kelm
