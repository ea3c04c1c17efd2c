// The map view rectangle `mvr`: the part of the map the game screen shows, in map pixels, and
// the helper that keeps it on the map. The picture geometry reads it through its view hook.
#pragma once

#include <cstdint>

namespace kelm {

struct tmapviewrect {
    int32_t x = 0, y = 0;      // top-left of the view in map pixels
    uint16_t dx = 0, dy = 0;   // view size
    uint16_t idx = 0, idy = 0; // inner view size
    uint8_t zoom = 0;
    int32_t hx = 0, hy = 0;
    uint16_t hdx = 0, hdy = 0;
    bool change_pos = false, change_dim = false;
};

extern tmapviewrect mvr;

// Even position and size, then inside the map's scrollable rectangle (its whole rectangle in
// the editor); nothing without a map.
void NormalizeMvrXY();
// Points the picture geometry's view hook at mvr.
void mvr_publish();

} // namespace kelm
