// A vehicle's smoke record (TQVVehicle::kour): a ring of puffs that rise from a damaged vehicle.
// The small map effects make and move the puffs on the game tick; the unit overlays draw them.
// Fields in declaration order.
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

// The ring's size.
constexpr int32_t cmax_kour = 15;

// One puff: position and speed in hundredths of a map pixel (a tick), the picture set of
// pg_kour (1..3), and the picture shown (above 0; 0 or below an emitter that waits).
struct tkourprvek {
    int32_t xr = 0, yr = 0;
    int16_t vxr = 0, vyr = 0;
    uint8_t typ = 0;
    int8_t anim = 0;
};

struct tkour {
    uint8_t begi = 0;             // the oldest entry
    uint8_t endi = 0;             // behind the newest; the ring is empty when begi = endi
    uint8_t rand1 = 0, rand2 = 0; // least and greatest wait between two puffs, in 4 ticks
    uint8_t maxst = 0;            // the last picture of a puff's life
    std::array<tkourprvek, cmax_kour> prvky{};
};

} // namespace kelm
