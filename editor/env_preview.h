// The "Environment" page's preview of a set: every object by its first picture, one under
// another in bands, drawn with depth into a depth-buffered layer whose colours or depth values
// the page shows; the chosen object's band framed.
#pragma once

#include "pictures/layer.h"

#include <cstdint>
#include <vector>

namespace kelm {

// An object's first picture: its offsets from the anchor point and its size.
struct TEnvPreviewBox {
    int32_t ox = 0, oy = 0, w = 0, h = 0;
};

struct TEnvPreviewLayout {
    int32_t anchor_x = 0;      // X, the largest left extent (at least 0)
    int32_t right = 0;         // R, the largest right extent (at least 0)
    int32_t width = 2;         // X + R + 2
    int32_t height = 2;        // the last band's end + 2
    std::vector<int32_t> tops; // T0 = 0 .. Tn: object i's band is Ti-1 <= y < Ti
};

// Left extent 4 - ox, right extent w + ox + 4, bands of each picture's height from the top.
TEnvPreviewLayout env_preview_layout(const std::vector<TEnvPreviewBox>& boxes);
// The object 1..n whose band holds y; 0 above the first band or below the last.
int32_t env_preview_object_at(const TEnvPreviewLayout& layout, int32_t y);
// The frame around object i's band: (0, Ti-1) to (X + R + 1, Ti + 1).
TRect env_preview_frame(const TEnvPreviewLayout& layout, int32_t i);

// The preview of an environment set: its pictures prepared, laid out and drawn with depth 32
// into a layer cleared to `background` with depth 32. Only sets of type 2, 3 or 4 can be laid
// out; any other raises "Assertion failure" and leaves `layer` as it was.
struct TEnvPreview {
    int32_t set = 0; // the set laid out, 0 none
    TEnvPreviewLayout layout;
    PLayer layer;
};
void env_preview_draw(TEnvPreview& preview, int32_t set, uint16_t background);

} // namespace kelm
