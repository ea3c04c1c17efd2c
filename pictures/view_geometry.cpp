// View geometry; see view_geometry.h.
#include "pictures/view_geometry.h"

#include "core/diag/assertion.h"
#include "core/text/errors.h"

#include <algorithm>

namespace kelm {

// Converts between global pixels, view pixels, hexes and height nodes, and answers questions about
// validity, borders and fog. Map, view and fog are read through the hooks in DrawWorld at each
// call. An unset hook yields defaults: a map on which no hex or node is valid, an empty view at
// the origin, and fog settings that are all 0.
TDrawWorldHooks DrawWorld;
bool vypnout_vysky = false;

namespace {

const TMapGeometry& Map() {
    static const TMapGeometry empty;
    const TMapGeometry* m = DrawWorld.map ? DrawWorld.map() : nullptr;
    return m ? *m : empty;
}

TMvr Mvr() {
    const TMvr* m = DrawWorld.mvr ? DrawWorld.mvr() : nullptr;
    return m ? *m : TMvr();
}

// Height of a node of map m; nodes outside the node table are range errors. The map is passed
// in by a caller that reads it more than once: each reading goes through the world's hook.
int32_t HeightIn(const TMapGeometry& m, int32_t nx, int32_t ny) {
    // Tested before the heights switch, so a bad node is an error with heights off as well.
    if (nx < 0 || ny < 0 || nx >= MapNodeColumns || ny >= MapNodeRows)
        throw ERangeError("Range check error");
    if (vypnout_vysky) return 0;
    return m.vyska ? m.vyska(nx, ny) : 0;
}

int32_t Height(int32_t nx, int32_t ny) {
    return HeightIn(Map(), nx, ny);
}

} // namespace

void mvr2rect(TRect& r) {
    TMvr m = Mvr();
    r = TRect{m.x, m.y, m.x + m.idx, m.y + m.idy};
}

void translate_tomvr(const TRect& r, TRect& q) {
    TMvr m = Mvr();
    translate_topoint(r, -m.x, -m.y, q);
}

void translate_tomvr2(TRect& r) {
    translate_tomvr(r, r);
}

void translate_toglobal(const TRect& r, TRect& q) {
    TMvr m = Mvr();
    translate_topoint(r, m.x, m.y, q);
}

void translate_toglobal2(TRect& r) {
    translate_toglobal(r, r);
}

bool rect_in_mvr(const TRect& r) {
    TRect v;
    mvr2rect(v);
    return rect_in_rect(r, v);
}

bool rect_over_mvr(const TRect& r) {
    TRect v;
    mvr2rect(v);
    return rect_over_rect(r, v);
}

void croptomvr(TRect& r) {
    TRect v;
    mvr2rect(v);
    croptorect(r, v);
}

void split_rect4(const TRect& r, int32_t w, TRect& q) {
    // Halves are rounded down and the right and lower quadrants take the rest, so the four meet
    // without gap or overlap: a width of 5 splits into 2 and 3.
    int32_t hw = (r.Right - r.Left) / 2, hh = (r.Bottom - r.Top) / 2;
    switch (w) {
    case 0:
        q = TRect{r.Left, r.Top, r.Left + hw, r.Top + hh};
        break;
    case 1:
        q = TRect{r.Left + hw, r.Top, r.Right, r.Top + hh};
        break;
    case 2:
        q = TRect{r.Left, r.Top + hh, r.Left + hw, r.Bottom};
        break;
    case 3:
        q = TRect{r.Left + hw, r.Top + hh, r.Right, r.Bottom};
        break;
    default:
        KELM_ASSERT(false);
    }
}

bool valid_hex(int32_t x, int32_t y) {
    return hex_on_map(Map(), x, y);
}

bool valid_node(int32_t nx, int32_t ny) {
    const TMapGeometry& m = Map();
    if (nx < m.inminx || nx > m.inmaxx || ny < m.nminy || ny > m.nmaxy) return false;
    // The map's own bounds may reach past the table, so the row is checked before it is used as an
    // index.
    if (ny < 0 || ny >= MapNodeRows) return false;
    return m.nminx[ny] <= nx && nx <= m.nmaxx[ny];
}

void hex_to_node(int32_t x, int32_t y, int32_t& nx, int32_t& ny) {
    nx = 2 * x - y + 1;
    ny = x + y + 1;
}

// height_ is read through map_, so map_ has to stay declared first in the class. It is also null
// when the map has no height function, and at() then counts the height as 0.
THexPoints::THexPoints() : map_(&Map()), height_(vypnout_vysky ? nullptr : map_->vyska) {}

void THexPoints::off_map() {
    AssertionFailure("Assertion failure", __FILE__, __LINE__);
}

void THexPoints::off_node_table() {
    throw ERangeError("Range check error");
}

void hex_coordinates(int32_t x, int32_t y, int32_t& px, int32_t& py) {
    THexPoints().at(x, y, px, py);
}

// Does no validity test, so it also gives a point for a hex off the map.
void hex_coordinates_without_height(int32_t x, int32_t y, int32_t& px, int32_t& py) {
    px = 28 * x - 14 * y;
    py = 18 * y;
}

int32_t node_to_draw_y(int32_t nx, int32_t ny) {
    return node_to_draw_y_at(nx, ny, Height(nx, ny));
}

void node_coordinates(int32_t nx, int32_t ny, int32_t& px, int32_t& py) {
    if (!valid_node(nx, ny)) throw ERectException("invalid node");
    px = node_to_draw_x(nx, ny);
    py = node_to_draw_y(nx, ny);
}

void node2draw_xy(int32_t nx, int32_t ny, int32_t& px, int32_t& py) {
    KELM_ASSERT(valid_node(nx, ny));
    px = node_to_draw_x(nx, ny);
    py = node_to_draw_y(nx, ny);
}

void node2rect_fast(int32_t nx, int32_t ny, TRect& r) {
    if (!valid_node(nx, ny)) throw ERectException("node2rect, bad node!");
    r = node_picture_rect(node_to_draw_x(nx, ny), node_to_draw_y(nx, ny));
}

// Heights move corners only up or down, so left and right are fixed, while top and bottom come
// from the three upper and three lower corners. Hex (3, 2) on flat ground gives 42, 24, 70, 48; a
// height of 10 at its top node alone moves Top to 14.
void hex2rect2(int32_t x, int32_t y, TRect& r) {
    int32_t cx = 28 * x - 14 * y;
    int32_t n0 = 2 * x - y, n1 = x + y;
    const TMapGeometry& m = Map();
    // With heights off the node range check is skipped too, so a hex outside the table gets its
    // flat rectangle.
    auto h = [&](int32_t nx, int32_t ny) { return vypnout_vysky ? 0 : HeightIn(m, nx, ny); };
    r.Left = cx - 14;
    r.Right = cx + 14;
    r.Top = std::min(
        {18 * y - 6 - h(n0, n1), 18 * y - 12 - h(n0 + 1, n1), 18 * y - 6 - h(n0 + 2, n1 + 1)});
    r.Bottom = std::max({18 * y + 6 - h(n0, n1 + 1), 18 * y + 12 - h(n0 + 1, n1 + 2),
                         18 * y + 6 - h(n0 + 2, n1 + 2)});
}

// Inverts the node position formula for the upper left corner and adds margins, larger at the
// bottom because height lifts nodes up into the rectangle. {56, 36, 84, 72} gives a = 5, t = 6 and
// the nodes {4, 4, 10, 20}. The result is not cut to the map.
void rect2noderect(const TRect& r, TRect& n) {
    int32_t a = (r.Left + 14) / 14;
    int32_t t = (r.Top + 6 * a + 6) / 12;
    n.Left = a - 1;
    n.Top = t - 2;
    n.Right = (r.Right + 14) / 14 + 3;
    n.Bottom = t + 2 * ((r.Bottom - r.Top) / 18 + 1) + 8;
}

bool is_border_node(int32_t nx, int32_t ny) {
    KELM_ASSERT(valid_node(nx, ny));
    const TMapGeometry& m = Map();
    // Without a node kind function the kind is 0, which ends in the assertion below.
    int32_t kind = m.nodetype ? m.nodetype(nx, ny) : 0;
    switch (kind) {
    case 1:
        return !valid_node(nx, ny - 1) || !valid_node(nx - 1, ny) || !valid_node(nx + 1, ny + 1);
    case 2:
        return !valid_node(nx - 1, ny - 1) || !valid_node(nx, ny + 1) || !valid_node(nx + 1, ny);
    case 4:
        return false;
    case 8:
    case 16:
        return true;
    default:
        KELM_ASSERT(false);
        return false;
    }
}

bool is_visible_for_side(int32_t side) {
    if (side < 0 || side > 9) throw ERangeError("Range check error");
    TFogSides f = DrawWorld.fog ? DrawWorld.fog() : TFogSides();
    // Tested before the player's range check, because 9 here means that every side is visible.
    // Otherwise two sides see each other when their side_fog values are equal.
    if (f.druh_fogu == 2 || f.ktery_hrac == 9) return true;
    if (f.ktery_hrac < 0 || f.ktery_hrac > 9) throw ERangeError("Range check error");
    return f.side_fog[side] == f.side_fog[f.ktery_hrac];
}

int32_t evenwrap_down(int32_t v) {
    return (v & 1) ? v + 1 : v;
}

int32_t evenwrap_up(int32_t v) {
    return (v & 1) ? v - 1 : v;
}

// Shrinks to even edges, never grows: {3, 4, 9, 11} becomes {4, 4, 8, 10}. A rectangle one pixel
// wide ends up with no width.
void wrap2even(TRect& r) {
    r.Left = evenwrap_down(r.Left);
    r.Top = evenwrap_down(r.Top);
    r.Right = evenwrap_up(r.Right);
    r.Bottom = evenwrap_up(r.Bottom);
}

bool is_evenrect(const TRect& r) {
    return !((r.Left | r.Top | r.Right | r.Bottom) & 1);
}

void translate_save_xy(int32_t& x, int32_t& y, bool small) {
    if (!small) return;
    // Multiplying first keeps the fraction until the division: 10 becomes 140 / 9 = 15, where 14 /
    // 9 alone would be 1.
    x = x * 14 / 9;
    y = y * 12 / 8;
}

void obj_delchange() {
    if (DrawWorld.clear_unit_changes) DrawWorld.clear_unit_changes();
}

} // namespace kelm
