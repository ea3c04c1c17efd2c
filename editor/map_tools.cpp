// The map mouse dispatcher of the editor.
#include "editor/map_tools.h"

#include "editor/background_refresh.h"
#include "editor/clipboard.h"
#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "editor/sight_preview.h"
#include "editor/sources.h"
#include "editor/terraform.h"
#include "editor/undo_store.h"
#include "editor/unit_placement.h"
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_preparation.h"
#include "map/unit_destruction.h"
#include "rules/random_streams.h"
#include "rules/sight_inputs.h"

namespace kelm {

// Starts with every function empty. The dispatcher therefore goes through call or tests the
// function itself, and works before the windows have bound anything.
TMapToolProcs map_tool_procs;
int32_t last_tool_x = -1, last_tool_y = -1;
int32_t hovered_x = -1, hovered_y = -1;

namespace {

// The grass tool's last press or move, read by its repeat.
struct TGrassStroke {
    // The keys are stored with the point, so a repeat uses the state of the last press or move and
    // not that at the moment of the timer tick.
    TMouseKeys keys;
    int32_t x = 0, y = 0;
} grass_stroke;

TTool tool() {
    // A number outside the enumeration matches no case, so such a tool does nothing in the
    // switches below.
    return TTool(current_tool);
}

// Remembers the hex; false when it is the hex of the last action (a drag acts only on new ones).
bool remember(int32_t hx, int32_t hy, bool only_new) {
    // Only the last hex is kept. Moving inside (10, 10) is refused, going to (11, 10) acts, and
    // coming back to (10, 10) acts again. A press passes false, so it acts even on the same hex.
    if (only_new && hx == last_tool_x && hy == last_tool_y) return false;
    last_tool_x = hx;
    last_tool_y = hy;
    return true;
}

// One step of the raise (+1) or lower (-1) tool on a hex; false when the height is at its limit
// or the hex is off the map.
bool step_height(int32_t hx, int32_t hy, int32_t delta, bool record) {
    if (invalid_hex(hx, hy)) return false;
    uint8_t& h = hexes[hy][hx].vyska2;
    // The limits are tested before the byte changes, since 255 + 1 would wrap to 0 and 0 - 1 to
    // 255. Returning here also keeps a refused step from leaving an undo entry.
    if ((delta > 0 && h >= 255) || (delta < 0 && h == 0)) return false;
    // The heights must be saved before the new value is written below.
    if (record) undo_save_heights("Change Height Value", true);
    h = uint8_t(h + delta);
    sight_inputs_changed();
    AddToHexChangeList(hx, hy, false);
    request_background_refresh();
    return true;
}

void selection_drawn() {
    // The selection reaches the nodes, and the overlay, a moment later.
    request_info_layer_update();
}

template <typename F> void call(const F& f, auto&&... args) {
    // An empty std::function would throw when called, so an unbound one is skipped.
    if (f) f(args...);
}

} // namespace

bool hex_under_point(int32_t px, int32_t py, int32_t& hx, int32_t& hy) {
    if (find_hex(px, py, hx, hy)) return true;
    // Both are set on a miss whatever the search left in them, since callers pass them on or test
    // them with invalid_hex.
    hx = hy = -1;
    return false;
}

void wood_tool(int32_t cx, int32_t cy, const TMouseKeys& keys) {
    for (int32_t a = -1; a <= 1; ++a)
        for (int32_t b = -1; b <= 1; ++b) {
            // Both numbers are drawn before the hex is tested, so every call takes 18 draws from
            // the generator however many hexes are occupied.
            const int32_t r1 = Random(7);
            const int32_t r2 = Random(7);
            // The draws 0 to 6 become even offsets from -6 to 6. With a = 1, b = 0, r1 = 5 and r2
            // = 3 the object goes to (cx + 7, cy).
            const int32_t x = cx + 3 * a + b + 2 * (r1 - 3), y = cy + 3 * b + 2 * (r2 - 3);
            if (invalid_hex(x, y) || hexes[y][x].prek || hexes[y][x].jedn) continue;
            call(map_tool_procs.env_tool_at_hex, x, y, keys);
        }
    draw_repaint();
}

void map_mouse_down(TMouseButton button, const TMouseKeys& keys, int32_t px, int32_t py) {
    // Stays set for the whole stroke, also when the click is taken below; map_mouse_up clears it.
    view_only_refresh = true;
    int32_t hx = -1, hy = -1;
    hex_under_point(px, py, hx, hy);
    // A click taken as coordinates ends here, so the current tool does not act on it and no undo
    // step is saved.
    if (keys.ctrl && keys.shift && button == TMouseButton::left &&
        map_tool_procs.insert_coordinates && map_tool_procs.insert_coordinates(hx, hy))
        return;
    const bool right = button == TMouseButton::right;
    switch (tool()) {
    case TTool::hand:
        remember(hx, hy, false);
        // A waiting paste gets the left press before the selection does. When it takes it, neither
        // the undo step nor the selection follows.
        if (!right && paste_pending_click(px, py)) break;
        if (right) {
            if (!invalid_hex(hx, hy)) call(map_tool_procs.show_hex_info, hx, hy);
            break;
        }
        // Saved before the selection changes and only at the press, so one undo takes back the
        // whole drag.
        undo_save_selection("Hand Selection", true);
        hand_select(px, py, keys.keys(), false);
        selection_drawn();
        break;
    case TTool::lasso:
        undo_save_selection("Lasso", true);
        lasso_start(px, py, keys.keys());
        break;
    case TTool::move_selection:
        undo_save_selection("Move Selection", true);
        move_selection_start(px, py);
        move_tool_press(px, py, keys);
        break;
    case TTool::magic_wand:
        undo_save_selection("Magic Wand", true);
        magic_wand(px, py, keys.keys(),
                   map_tool_procs.wand_options ? map_tool_procs.wand_options() : TWandOptions{});
        selection_to_nodes();
        break;
    case TTool::unit:
        remember(hx, hy, false);
        call(map_tool_procs.create_tool_at_hex, hx, hy, keys, button);
        draw_repaint();
        // This looks at the buttons held, not at the one that caused the event. Shift or Alt
        // suppresses the preview, and Ctrl is passed on to it.
        if (keys.right && !keys.shift && !keys.alt)
            call(map_tool_procs.unit_tool_preview, hx, hy, keys.ctrl);
        break;
    case TTool::env:
        remember(hx, hy, false);
        call(map_tool_procs.env_tool_at_hex, hx, hy, keys);
        draw_repaint();
        break;
    case TTool::grass:
        undo_save_grass("Grass Tool", true);
        call(map_tool_procs.grass_brush_map, px, py, keys);
        // The stroke is stored before the timer starts, because the repeat reads its point and
        // keys from here.
        grass_stroke = {keys, px, py};
        call(map_tool_procs.grass_repeat, true);
        break;
    case TTool::wood:
        remember(hx, hy, false);
        wood_tool(hx, hy, keys);
        break;
    case TTool::way:
        break;
    case TTool::raise_height:
    case TTool::lower_height:
        remember(hx, hy, false);
        step_height(hx, hy, tool() == TTool::raise_height ? 1 : -1, true);
        break;
    case TTool::delete_unit:
        // The destruction empties the hex's reference: it gets a copy.
        if (TQVUnit* unit = !invalid_hex(hx, hy) ? hexes[hy][hx].jedn : nullptr)
            destroy_editor_unit(unit);
        call(map_tool_procs.refresh_unit_list);
        draw_repaint();
        break;
    case TTool::delete_env:
        if (tprekazka* object = !invalid_hex(hx, hy) ? hexes[hy][hx].prek : nullptr)
            destroy_enviroment(object);
        draw_repaint();
        break;
    case TTool::delete_grass:
        // Tested before the undo step is saved, so a press off the map leaves no empty step.
        if (invalid_hex(hx, hy)) break;
        undo_save_grass("Remove grass", true);
        znic_travu(hx, hy);
        refresh_grass();
        break;
    case TTool::delete_water:
        if (!invalid_hex(hx, hy)) {
            thex& h = hexes[hy][hx];
            // Only the two water terrains change to 1; any other terrain stays and just loses its
            // water level.
            if (h.teren == 4 || h.teren == 5) h.teren = 1;
            h.hladina = 0;
            sight_inputs_changed();
        }
        uprav_mapu_bez_zmeny_vysek_ed();
        draw_repaint();
        break;
    case TTool::delete_source:
        if (!invalid_hex(hx, hy) && hexes[hy][hx].spec != 0) {
            // The number is read from the hex for the call, and the hex is emptied afterwards.
            delete_source(hx, hy, hexes[hy][hx].spec);
            hexes[hy][hx].spec = 0;
            draw_repaint();
        }
        break;
    }
}

void map_mouse_move(const TMouseKeys& keys, int32_t px, int32_t py) {
    hex_under_point(px, py, hovered_x, hovered_y);
    call(map_tool_procs.update_hex_info);
    // Everything above runs on each move, so the status line follows the mouse with no button
    // held. Below, only drags with the left button act.
    if (!keys.left) return;
    const int32_t hx = hovered_x, hy = hovered_y;
    switch (tool()) {
    case TTool::hand:
        if (!remember(hx, hy, true)) break;
        hand_select(px, py, keys.keys(), true);
        selection_drawn();
        break;
    case TTool::lasso:
        lasso_add_point(px, py);
        break;
    case TTool::move_selection:
        move_selection_drag(px, py);
        break;
    case TTool::unit:
        if (!remember(hx, hy, true)) break;
        call(map_tool_procs.create_tool_at_hex, hx, hy, keys, TMouseButton::left);
        draw_repaint();
        break;
    case TTool::env:
        if (remember(hx, hy, true)) call(map_tool_procs.env_tool_at_hex, hx, hy, keys);
        break;
    case TTool::grass:
        // Nothing is painted here: the next repeat uses the new point, so the brush also keeps
        // working while the mouse rests.
        grass_stroke = {keys, px, py};
        break;
    case TTool::raise_height:
        // One undo step restores the heights from before the press.
        if (remember(hx, hy, true)) step_height(hx, hy, 1, false);
        break;
    case TTool::lower_height:
        // Every lowered hex of a drag is a step of its own.
        if (remember(hx, hy, true)) step_height(hx, hy, -1, true);
        break;
    default:
        break;
    }
}

void map_mouse_up(TMouseButton, const TMouseKeys& keys, int32_t px, int32_t py) {
    view_only_refresh = false;
    switch (tool()) {
    case TTool::lasso:
        lasso_finish();
        selection_to_nodes();
        break;
    case TTool::move_selection:
        // The drag is brought up to the release point first, so the last stretch of the movement
        // counts.
        move_selection_drag(px, py);
        move_tool_release(px, py, keys);
        break;
    case TTool::unit:
        clear_sight_marks();
        draw_info_changed();
        break;
    case TTool::grass:
        // The timer is stopped first, then the grass of the whole stroke is refreshed.
        call(map_tool_procs.grass_repeat, false);
        refresh_grass();
        draw_repaint();
        restart_settle_timer();
        break;
    case TTool::raise_height:
    case TTool::lower_height:
        // During the stroke step_height only notes the changed hexes and asks for a background
        // refresh; the full update is requested once, at the end.
        request_full_update();
        break;
    default:
        break;
    }
}

void grass_tool_repeat() {
    // The tool is checked again because the current one may have changed since the timer was
    // started.
    if (tool() == TTool::grass)
        call(map_tool_procs.grass_brush_map, grass_stroke.x, grass_stroke.y, grass_stroke.keys);
}

} // namespace kelm
