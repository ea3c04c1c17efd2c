// The screenshots' view of the frame: the programs that draw point ScreenshotFrameReader at the
// renderer's reader of its frame buffer, so that the picture subsystem's screenshots
// (pictures/screenshot.h) need no OpenGL.
#pragma once

#include <cstdint>
#include <vector>

namespace kelm {

// Reads the renderer's width x height pixels from the current read buffer, bottom row first,
// 3 or 4 bytes each; false while no renderer or context is current.
bool ReadScreenshotFrame(int32_t& width, int32_t& height, std::vector<uint8_t>& pixels,
                         int32_t bytesPerPixel);

} // namespace kelm
