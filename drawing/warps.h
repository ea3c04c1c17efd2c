// Warps: timed picture animations at a map point, the picture of a unit being teleported
// (explosions.h starts them). 100 entries, not saved.
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

constexpr int32_t cmaxwarpu = 100;

struct twarp {
    int32_t x = 0, y = 0; // map pixels
    int32_t style = 0;    // picture set (always 0)
    int32_t faze = 0;
    int32_t time = 0, acttime = 0;
};
extern std::array<twarp, cmaxwarpu> warp;
extern int32_t nwarpu;

void warp_init();
void warp_clear();
void warp_close();
// Appends a warp living `time` ticks; "Assertion failure" and nothing with 100 in use.
void warp_new(int32_t x, int32_t y, int32_t time);
void warp_tick();
void warp_draw();

} // namespace kelm
