// Pictures on the clipboard, through Qt (see qt_gui_thread.h): the desktop's clipboard where Qt
// reaches a display, else one inside the process. They live in kelm_platform_qt, which only the
// programs that put pictures on the clipboard link, so that the others never load Qt.
#pragma once

#include <cstdint>
#include <vector>

namespace kelm::platform {

// A picture: Width x Height pixels, top row first, four bytes each in the order blue, green,
// red, alpha.
struct ClipboardImage {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Pixels;
};

// Puts the picture on the clipboard in place of what was there; false when its size and pixels
// disagree or the clipboard could not be reached.
bool SetClipboardImage(const ClipboardImage& image);
// The picture on the clipboard; false (image untouched) when it holds none.
bool GetClipboardImage(ClipboardImage& image);

} // namespace kelm::platform
