// View geometry: rectangle conversions between global map pixels and the view, hexes and height
// nodes to pixel positions and screen rectangles, node shapes, and small helpers for even
// rectangles and the positions saved with small pictures.
//
// Coordinates: hex (x, y) has its centre at global pixel (28x - 14y, 18y - h) and height node
// (nx, ny) lies at (14nx - 14, 12ny - 6nx - 6 - h), h being the node's height. Hex (x, y) owns
// the node (2x - y + 1, x + y + 1) at its centre; its corners are the nodes (2x - y, x + y)
// upper left, (2x - y + 1, x + y) top, (2x - y + 2, x + y + 1) upper right, (2x - y, x + y + 1)
// lower left, (2x - y + 1, x + y + 2) bottom and (2x - y + 2, x + y + 2) lower right. View
// coordinates are global ones minus the view origin.
//
// The map, the view rectangle, the fog switches and the unit table belong to the map and rules
// subsystems; the geometry reads them through the hooks below, which those subsystems set.
#pragma once

#include "pictures/rect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace kelm {

constexpr int32_t MapHexRows = 400;
constexpr int32_t MapNodeRows = 923;
constexpr int32_t MapNodeColumns = 1444;

// The bounds of the map record that the validity tests read, and the node records' height and
// kind. Filled by the map subsystem when a map loads.
struct TMapGeometry {
    int32_t hminy = 0, hmaxy = -1;
    std::array<int32_t, MapHexRows> hminx{}, hmaxx{};
    int32_t nminy = 0, nmaxy = -1, inminx = 0, inmaxx = -1;
    std::array<int32_t, MapNodeRows> nminx{}, nmaxx{};
    // Plain function pointers: the sector set-up asks for millions of heights when a map loads
    // and the view's placement one per object each frame, and neither reader carries state.
    uint8_t (*vyska)(int32_t nx, int32_t ny) = nullptr;    // height byte
    uint8_t (*nodetype)(int32_t nx, int32_t ny) = nullptr; // 1, 2, 4, 8 or 16
};

// The view rectangle record: origin in global pixels, size, size times zoom.
struct TMvr {
    int32_t x = 0, y = 0;
    uint16_t dx = 0, dy = 0, idx = 0, idy = 0;
    uint8_t zoom = 1;
};

// What the fog visibility reads of the rules globals.
struct TFogSides {
    int32_t druh_fogu = 0;
    int32_t ktery_hrac = 0;
    std::array<int32_t, 10> side_fog{};
};

struct TDrawWorldHooks {
    std::function<const TMapGeometry*()> map;
    std::function<const TMvr*()> mvr;
    std::function<TFogSides()> fog;
    // Clears the drawing-changed flag of every existing unit.
    std::function<void()> clear_unit_changes;
};
extern TDrawWorldHooks DrawWorld;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_DRAW_WORLD_HOOKS_FIELDS(X)                                                            \
    X(TDrawWorldHooks, map)                                                                        \
    X(TDrawWorldHooks, mvr)                                                                        \
    X(TDrawWorldHooks, fog)                                                                        \
    X(TDrawWorldHooks, clear_unit_changes)

// Heights switched off (every height reads 0), a debug switch of the map view.
extern bool vypnout_vysky;

// Rectangles.
void mvr2rect(TRect& r);
void translate_tomvr(const TRect& r, TRect& q);
void translate_tomvr2(TRect& r);
void translate_toglobal(const TRect& r, TRect& q);
void translate_toglobal2(TRect& r);
bool rect_in_mvr(const TRect& r);
bool rect_over_mvr(const TRect& r);
void croptomvr(TRect& r);
// Quadrant w (0 upper left, 1 upper right, 2 lower left, 3 lower right) of r.
void split_rect4(const TRect& r, int32_t w, TRect& q);

// Hexes and nodes.
bool valid_hex(int32_t x, int32_t y);
bool valid_node(int32_t nx, int32_t ny);
void hex_to_node(int32_t x, int32_t y, int32_t& nx, int32_t& ny);
void hex_coordinates(int32_t x, int32_t y, int32_t& px, int32_t& py);
void hex_coordinates_without_height(int32_t x, int32_t y, int32_t& px, int32_t& py);

// Hex (x, y) lies on map m (valid_hex against the map in the hook).
inline bool hex_on_map(const TMapGeometry& m, int32_t x, int32_t y) {
    if (y < m.hminy || y > m.hmaxy || y < 0 || y >= MapHexRows) return false;
    return m.hminx[size_t(y)] <= x && x <= m.hmaxx[size_t(y)];
}

// Hexes' pixel points for a pass over many hexes (a frame's obstacles): the map hook and the
// heights switch are read once when it is made, where each hex_coordinates call reads them again.
// hex_coordinates is one of these made for one hex. Valid while the map and the switch stay.
class THexPoints {
public:
    THexPoints();
    // The centre of hex (x, y) as hex_coordinates gives it, with its errors: an assertion failure
    // for a hex off the map, a range error for a centre node outside the node table.
    void at(int32_t x, int32_t y, int32_t& px, int32_t& py) const {
        if (!hex_on_map(*map_, x, y)) off_map();
        const int32_t nx = 2 * x - y + 1, ny = x + y + 1;
        if (nx < 0 || ny < 0 || nx >= MapNodeColumns || ny >= MapNodeRows) off_node_table();
        px = 28 * x - 14 * y;
        py = 18 * y - (height_ ? int32_t(height_(nx, ny)) : 0);
    }

private:
    [[noreturn]] static void off_map();
    [[noreturn]] static void off_node_table();
    const TMapGeometry* map_;
    uint8_t (*height_)(int32_t nx, int32_t ny); // null while heights are switched off
};
void node_coordinates(int32_t nx, int32_t ny, int32_t& px, int32_t& py);
void node2draw_xy(int32_t nx, int32_t ny, int32_t& px, int32_t& py);
// The drawing column of a node (inline beside the row below, for the same painter).
inline int32_t node_to_draw_x(int32_t nx, int32_t) {
    return 14 * nx - 14;
}
int32_t node_to_draw_y(int32_t nx, int32_t ny);
// The drawing row of a node whose height (0 with the heights switched off) the caller read
// itself: the fog mask painter visits every node of a view each frame.
inline int32_t node_to_draw_y_at(int32_t nx, int32_t ny, int32_t height) {
    return 12 * ny - 6 * nx - height - 6;
}
void node2rect_fast(int32_t nx, int32_t ny, TRect& r);
// The area a node's ground picture may cover around its drawing point (x, y).
inline TRect node_picture_rect(int32_t x, int32_t y) {
    return TRect{x - 30, y - 45, x + 30, y + 20};
}
void hex2rect2(int32_t x, int32_t y, TRect& r);
void rect2noderect(const TRect& r, TRect& n);
bool is_border_node(int32_t nx, int32_t ny);

// Other helpers.
bool is_visible_for_side(int32_t side);
int32_t evenwrap_down(int32_t v);
int32_t evenwrap_up(int32_t v);
void wrap2even(TRect& r);
bool is_evenrect(const TRect& r);
void translate_save_xy(int32_t& x, int32_t& y, bool small);
void obj_delchange();

} // namespace kelm
