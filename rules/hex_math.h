// Hex arithmetic that needs no map: direction steps, hex distances, straight distances in 86ths
// of a hex, directions between hexes (6 and 36 steps), node conversions and the hex line.
//
// Directions 0..5 run clockwise on the screen from up-right; direction 6 is the zero step. Hex
// (x, y) has its centre node at (2x - y + 1, x + y + 1).
#pragma once

#include "rules/rule_blocks.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kelm {

class TQVUnit;

constexpr std::array<int8_t, 7> dxh{0, 1, 1, 0, -1, -1, 0};
constexpr std::array<int8_t, 7> dyh{-1, 0, 1, 1, 0, -1, 0};
constexpr std::array<int8_t, 7> dxn{0, 1, 1, 0, -1, -1, 0};
constexpr std::array<int8_t, 7> dyn{-1, 0, 1, 1, 0, -1, 0};

constexpr int32_t MaxHexLine = 50;
constexpr uint8_t cnodetype_A = 1;
constexpr uint8_t cnodetype_Y = 2;
constexpr uint8_t cnodetype_X = 4;
constexpr uint8_t cnodetype_AB = 8;
constexpr uint8_t cnodetype_YB = 16;

inline int32_t max_of(int32_t a, int32_t b) {
    return a > b ? a : b;
}
inline int32_t min_of(int32_t a, int32_t b) {
    return a < b ? a : b;
}
// mocnina (a to the power x) lives with the colour formats of the pictures.
inline int32_t Sign(int32_t v) {
    return (v > 0) - (v < 0);
}
// Any direction step count brought into 0..5.
inline int32_t dir6(int32_t d) {
    return ((d % 6) + 6) % 6;
}

int32_t vzdalenost(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t vzdalenost_jednotek(const TQVUnit& a, const TQVUnit& b);
int32_t real_vzd_dxdy(int32_t dx, int32_t dy);
int32_t urci_smer(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t urci_smer36dxdy(double ddx, double ddy);
int32_t urci_smer36(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The node next to the hex's centre node in direction sm (6: the centre itself); sm above 6 is
// an assertion failure " hex_to_node_with_dir: sm not in [0..6]!".
void hex_to_node_with_dir(int32_t xh, int32_t yh, int32_t sm, int32_t& xv, int32_t& yv);
// The nearest hex of any node: the column is (xn + yn - 2) / 3 rounded to the nearest integer,
// which is never halfway, and the row yn - 1 less the column. In integers: the fog's grass asks
// this of every node a unit treads.
inline void node_to_hex(int32_t xn, int32_t yn, int32_t& xh, int32_t& yh) {
    const int64_t s = int64_t{xn} + yn - 1; // thirds rounded: floor((xn + yn - 2 + 1) / 3)
    int64_t q = s / 3;
    if (s % 3 != 0 && s < 0) --q;
    xh = static_cast<int32_t>(q);
    yh = static_cast<int32_t>(int64_t{yn} - 1 - q);
}

// The hexes strictly between two hexes, from the first to the second, at most MaxHexLine of
// them; HexLine is emptied first and stays empty when there are none.
void GetHexLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                std::unique_ptr<thexshape>& HexLine);

} // namespace kelm
