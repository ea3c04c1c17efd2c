// How the content tools show 16-bit pictures: a view bitmap in the pictures' current 16-bit
// format (5-6-5 or 5-5-5 by PixForm565), a window (`twin`) laid over its rows without copying a
// pixel, and the copies between the tools' software layers and such a window.
//
// A window holds the bitmap's row addresses, so it is valid only while the bitmap keeps its size
// and format: a tool that resizes a view bitmap makes a new window for it and drops the old one.
#pragma once

#include "pictures/layer.h"
#include "pictures/picset.h"
#include "pictures/screenshot.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm::content {

struct TViewBitmap {
    int32_t Width = 0;
    int32_t Height = 0;
    bool Format565 = true;
    std::vector<uint16_t> Pixels; // rows top first, one after another

    // New size in the current 16-bit format; the pixels are cleared to 0.
    void SetSize(int32_t width, int32_t height);
    uint16_t* Row(int32_t r) { return Pixels.data() + size_t(r) * size_t(Width); }
    const uint16_t* Row(int32_t r) const { return Pixels.data() + size_t(r) * size_t(Width); }
};

using PWin = std::unique_ptr<twin>;

// A window over the bitmap's rows (x, y 0; dx, fdx its width; dy, fdy its height; pitch twice
// the width). ELayerException for a bitmap without a row or a column.
PWin win_from_bitmap(TViewBitmap& bitmap);

// The layer's colours into the window over the smaller of the two sizes.
void paste_layer2win(const tlayer* layer, twin* win);
// The layer's depth plane into the window, each value through a 65536-entry colour table.
void paste_layer2win_ztab(const tlayer* layer, twin* win, const uint16_t* table);
// The window's pixels into the layer over the smaller of the two sizes.
void paste_win2layer(const twin* win, tlayer* layer);

// A picture set of a file on disk (the tools' own pictures beside the program, not the game's
// archives); none when the file is missing or damaged.
std::unique_ptr<TPicSet> LoadDiskSet(const std::string& file);

} // namespace kelm::content
