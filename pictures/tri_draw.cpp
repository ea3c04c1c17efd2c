// Fog triangle edges; see tri_draw.h.
#include "pictures/tri_draw.h"

#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "pictures/colour_formats.h"

#include <cstring>

namespace kelm {

// Traces a curve into a mask and stamps the masks of a triangle's flagged edges into its bitmap.
// The mask, the control points and the progress mark are globals that DrawTriangle overwrites on
// each call, so triang_draw uses up one mask before it traces the next. In the mask 255 means
// untouched and 0 means cut away by the curve.
uint8_t Body[TriMaskRows][TriMaskColumns];
TTriPoint Bez[4];
int32_t FirstLast = 0;

namespace {

TTriPoint Curve(double t) {
    double u = 1 - t;
    double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
    double x = b0 * Bez[0].x + b1 * Bez[1].x + b2 * Bez[2].x + b3 * Bez[3].x;
    double y = b0 * Bez[0].y + b1 * Bez[1].y + b2 * Bez[2].y + b3 * Bez[3].y;
    return TTriPoint{RoundEven(x), RoundEven(y)};
}

// Clears the cells of one taken point, from its y on while within the limit.
void Fill(const TTriPoint& p, int32_t SizeL, int32_t SizeR, int32_t RotType) {
    bool either = RotType == crottype_a0 || RotType == crottype_y0;
    // Two types are mirrored left to right: x = 6 lands in row 0 for them and in row 13 for the
    // others.
    int32_t row = (RotType == crottype_a1 || RotType == crottype_y2) ? 6 - p.x : p.x + 7;
    bool plus = RotType == crottype_a0 || RotType == crottype_y1 || RotType == crottype_y2;
    if (row < 0 || row >= TriMaskRows) return;
    for (int32_t y = p.y; y <= SizeL || (either && y <= SizeR); ++y) {
        int32_t col = plus ? 13 + y : 13 - y;
        if (col < 0 || col >= TriMaskColumns) {
            // Past the mask on the side the columns run to: nothing more of this row is in it.
            if ((plus && col >= TriMaskColumns) || (!plus && col < 0)) break;
            // On the opposite side a larger y can still enter the mask: with plus set, y = -14
            // gives column -1 and the next y gives column 0.
            continue;
        }
        Body[row][col] = 0;
    }
}

} // namespace

void DrawTriangle(int32_t SizeL, int32_t SizeR, int32_t RotType) {
    if (RotType < 0 || RotType > 5) throw EPicException("Invalid Rotate Type");
    std::memset(Body, 255, sizeof Body);
    Bez[3] = TTriPoint{6, SizeR};
    if (RotType == crottype_a0 || RotType == crottype_y0) {
        Bez[0] = TTriPoint{-7, SizeL};
        Bez[1] = TTriPoint{RoundEven(c_kurvatura * -7), RoundEven(c_kurvatura * SizeL)};
    } else {
        Bez[0] = TTriPoint{0, SizeL};
        Bez[1] = TTriPoint{0, RoundEven((1 - c_kurvatura) * SizeL)};
    }
    Bez[2] = TTriPoint{RoundEven(c_kurvatura * 6), RoundEven(c_kurvatura * SizeR)};

    FirstLast = 0;
    // The step adapts so that each x from the start to 6 is taken once. With last.x = 2, a point
    // at x = 2 doubles the step, one at x = 4 halves it and goes back, and one at x = 3 is filled.
    double t = 0, step = 0.000025;
    TTriPoint last = Curve(t);
    Fill(last, SizeL, SizeR, RotType);
    FirstLast = 1;
    t += step;
    // Bounded: the step doubles on every evaluation that does not advance a column.
    for (int32_t guard = 0; last.x < 6 && guard < 1000000; ++guard) {
        // Only x = 6 is left, so the end point itself is taken: t = 1 gives exactly Bez[3], and
        // the loop ends.
        if (last.x == 5) {
            t = 1;
            FirstLast = 2;
        }
        if (t > 1) t = 1;
        TTriPoint p = Curve(t);
        if (p.x <= last.x) {
            step *= 2;
            t += step;
        } else if (p.x > last.x + 1) {
            step /= 2;
            t -= step;
        } else {
            Fill(p, SizeL, SizeR, RotType);
            last = p;
            t += step;
        }
    }
}

void triang_draw(trendertri& t, uint8_t colour, uint8_t back, bool fillback) {
    KELM_ASSERT(t.nodetype != 8 && t.nodetype != 16);
    // For kind 2 the a flags are moved to the y flags and cleared in t itself, so the caller has
    // to set them again before another call. For other kinds, y flags set by the caller are
    // dropped.
    if (t.nodetype == 2) {
        t.t_y0 = t.t_a0, t.t_y1 = t.t_a1, t.t_y2 = t.t_a2;
        t.t_a0 = t.t_a1 = t.t_a2 = false;
    } else {
        t.t_y0 = t.t_y1 = t.t_y2 = false;
    }
    auto write = [&](int32_t x, int32_t y, uint8_t v) {
        if (!is_point_in_rect(x, y, t.rect)) return;
        // Lines run along y: an offset of (2, 3) from the corner is byte 2 * 51 + 3 = 105. A y
        // offset of 51 or more would land in the next x's line, hence the test below.
        int64_t index = int64_t(x - t.rect.Left) * TriBitmapLine + (y - t.rect.Top);
        if (y - t.rect.Top >= TriBitmapLine || index < 0 || index >= int64_t(t.bitmap.size()))
            return;
        if (v == 0)
            t.bitmap[size_t(index)] = back;
        else if (v == 255 && fillback)
            t.bitmap[size_t(index)] = colour;
    };
    for (int32_t x = t.rect.Left; x < t.rect.Right; ++x)
        for (int32_t y = t.rect.Top; y < t.rect.Bottom; ++y)
            write(x, y, 255);
    if (t.nodetype == 4) return;
    struct Edge {
        bool flag;
        uint8_t kind;
        int32_t sizeL, sizeR, rot;
    };
    // Sizes are distances from b.y, signed to suit the way the mask columns run: corner minus b
    // where they run towards larger y (a0, y1, y2), b minus corner for the rest.
    const Edge edges[] = {
        {t.t_y1, 2, t.d.y - t.b.y, t.c.y - t.b.y, crottype_y1},
        {t.t_y2, 2, t.d.y - t.b.y, t.a.y - t.b.y, crottype_y2},
        {t.t_y0, 2, t.b.y - t.a.y, t.b.y - t.c.y, crottype_y0},
        {t.t_a0, 1, t.a.y - t.b.y, t.c.y - t.b.y, crottype_a0},
        {t.t_a1, 1, t.b.y - t.d.y, t.b.y - t.a.y, crottype_a1},
        {t.t_a2, 1, t.b.y - t.d.y, t.b.y - t.c.y, crottype_a2},
    };
    bool wrongKind = false;
    for (const Edge& e : edges) {
        if (!e.flag) continue;
        if (t.nodetype != e.kind) wrongKind = true; // drawn all the same, reported below
        DrawTriangle(e.sizeL, e.sizeR, e.rot);
        for (int32_t row = 0; row < TriMaskRows; ++row)
            for (int32_t col = 0; col < TriMaskColumns; ++col)
                write(row - 7, col - 13, Body[row][col]);
    }
    // Checked last, so the bitmap is complete when this fires. It takes an a flag on a kind other
    // than 1, 2 or 4.
    KELM_ASSERT(!wrongKind);
}

} // namespace kelm
