// The map mouse dispatcher of the editor: a press, a move and a release on the map view (in map
// pixels) act by the current tool (1..16): the selection tools, the unit, environment, grass and
// wood tools, raising and lowering single hexes, and deleting units, environment objects, grass,
// water and resource sources. A press and its release bracket a stroke; a drag acts again only
// on a hex it newly enters.
#pragma once

#include "editor/selection_ops.h"

#include <cstdint>
#include <functional>

namespace kelm {

// The tool numbers (current_tool).
enum class TTool : int32_t {
    hand = 1,
    lasso = 2,
    move_selection = 3,
    magic_wand = 4,
    unit = 5,
    env = 6,
    grass = 7,
    wood = 8,
    way = 9,
    raise_height = 10,
    lower_height = 11,
    delete_unit = 12,
    delete_env = 13,
    delete_grass = 14,
    delete_water = 15,
    delete_source = 16,
};
constexpr int32_t tool_count = 16;

enum class TMouseButton { left, right, middle };

// The keys and buttons held at a mouse event.
struct TMouseKeys {
    bool shift = false, alt = false, ctrl = false;
    bool left = false, right = false, middle = false;
    TShiftKeys keys() const { return {shift, alt, ctrl}; }
};

// What the dispatcher reaches in the editor's windows (bound by the main window while it lives).
struct TMapToolProcs {
    // The SAIL editor takes Ctrl+Shift+left clicks as coordinates at its cursor; true when it
    // took this one.
    std::function<bool(int32_t hx, int32_t hy)> insert_coordinates;
    std::function<void(int32_t hx, int32_t hy)> show_hex_info;
    std::function<TWandOptions()> wand_options;
    // The unit tool, the environment tool and the grass brush of the side panels.
    std::function<void(int32_t hx, int32_t hy, const TMouseKeys& keys, TMouseButton button)>
        create_tool_at_hex;
    // The unit tool's right-button preview of the unit the panel describes, at hex (hx, hy).
    std::function<void(int32_t hx, int32_t hy, bool ctrl)> unit_tool_preview;
    std::function<void(int32_t hx, int32_t hy, const TMouseKeys& keys)> env_tool_at_hex;
    std::function<void(int32_t px, int32_t py, const TMouseKeys& keys)> grass_brush_map;
    // The grass tool's repeat timer started (true) or stopped.
    std::function<void(bool run)> grass_repeat;
    std::function<void()> refresh_unit_list;
    // The hex status line for the hex under the mouse.
    std::function<void()> update_hex_info;
};
extern TMapToolProcs map_tool_procs;

// The hex of the last tool action and the hex under the mouse (-1, -1 off the map).
extern int32_t last_tool_x, last_tool_y;
extern int32_t hovered_x, hovered_y;

void map_mouse_down(TMouseButton button, const TMouseKeys& keys, int32_t px, int32_t py);
void map_mouse_move(const TMouseKeys& keys, int32_t px, int32_t py);
void map_mouse_up(TMouseButton button, const TMouseKeys& keys, int32_t px, int32_t py);
// The grass tool's repeat: the brush again where the last press or move was.
void grass_tool_repeat();

// The hex under a map pixel, (-1, -1) and false over no hex.
bool hex_under_point(int32_t px, int32_t py, int32_t& hx, int32_t& hy);

// The wood tool at hex (cx, cy): up to nine objects of the environment page scattered around
// it with Shift, on free hexes of the map; the random offsets come from the global generator.
void wood_tool(int32_t cx, int32_t cy, const TMouseKeys& keys);

} // namespace kelm
