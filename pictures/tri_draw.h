// The curved edges of the fog triangles between height nodes: a cubic Bezier curve is traced
// into a 14 x 26 mask (cell (row, column) stands for the triangle-local point (row - 7,
// column - 13)), and the masks of a triangle's edges are written into its byte bitmap.
#pragma once

#include "pictures/rect.h"

#include <cstdint>
#include <vector>

namespace kelm {

constexpr int32_t TriMaskRows = 14;
constexpr int32_t TriMaskColumns = 26;
constexpr double c_kurvatura = 0.25;
constexpr int32_t TriBitmapLine = 51;

enum : int32_t {
    crottype_a0 = 0,
    crottype_a1 = 1,
    crottype_a2 = 2,
    crottype_y0 = 3,
    crottype_y1 = 4,
    crottype_y2 = 5,
};

struct TTriPoint {
    int32_t x = 0, y = 0;
};

extern uint8_t Body[TriMaskRows][TriMaskColumns];
extern TTriPoint Bez[4];
extern int32_t FirstLast;

// A triangle of the fog node rendering: node kind, edge flags, the covered rectangle, the corner
// points and a byte bitmap of 51-byte lines indexed (x - rect.Left) x 51 + (y - rect.Top).
struct trendertri {
    uint8_t nodetype = 4;
    bool t_a0 = false, t_a1 = false, t_a2 = false;
    bool t_y0 = false, t_y1 = false, t_y2 = false;
    TRect rect;
    TTriPoint a, b, c, d;
    std::vector<uint8_t> bitmap;
};

// Builds the mask of one curved edge; "Invalid Rotate Type" for a type outside 0..5.
void DrawTriangle(int32_t SizeL, int32_t SizeR, int32_t RotType);
void triang_draw(trendertri& t, uint8_t colour, uint8_t back, bool fillback);

} // namespace kelm
