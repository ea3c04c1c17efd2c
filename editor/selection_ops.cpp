// The selection tools and commands.
#include "editor/selection_ops.h"

#include "editor/area_editing.h"
#include "editor/editor_state.h"
#include "editor/undo_store.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_preparation.h"
#include "pictures/view_geometry.h"

#include <deque>

namespace kelm {

namespace {

// Changes which hexes are selected, by menu command or by mouse tool, and copies the result onto
// the nodes with selection_to_nodes. Operations whose result depends on neighbouring or shifted
// hexes work in two passes: the first marks results in higher bits while bit 0 still holds the old
// selection, the second folds the marks down. The hand, lasso and move tools keep their state here
// between mouse events, so a press or start call must come before its drags.
constexpr size_t lasso_limit = 10000;

// The last hex of the hand and move tools, and the mode of the running drag.
int32_t last_hex_x = -1, last_hex_y = -1;
// While false, last_hex_x and last_hex_y name no usable hex, and the next drag takes its start
// from the hex under the pointer.
bool last_valid = false;
int32_t last_direction = -1;
uint8_t drag_mode = shift_mode_replace;
std::vector<TLassoPoint> lasso;

// Squared pixel distance from the hex's raised screen point; compared only with other squares, so
// no root is needed. The products are formed in 64 bits.
int64_t distance2(int32_t x, int32_t y, int32_t px, int32_t py) {
    int32_t sx = 0, sy = 0;
    hex_coordinates(x, y, sx, sy);
    const int64_t dx = sx - px, dy = sy - py;
    return dx * dx + dy * dy;
}

// Compares with the clicked hex (sx, sy), not with the neighbour the fill came from, so gradual
// changes cannot carry the fill away from the starting value. Other layers match nothing.
bool wand_similar(int32_t x, int32_t y, int32_t sx, int32_t sy, const TWandOptions& o) {
    const thex& h = hexes[y][x];
    const thex& s = hexes[sy][sx];
    switch (active_layer) {
    case 1: {
        const bool height = !o.check_height || h.vyska2 == s.vyska2;
        // Only the bits above the lowest three count: 8 and 15 both give 1 and match, 16 gives 2
        // and does not.
        const bool slope = !o.check_slopes || (h.svah >> 3) == (s.svah >> 3);
        return height && slope;
    }
    case 2:
        return h.teren == s.teren;
    case 6:
        // Masked to bit 0 because the running fill has already set higher bits on hexes it
        // reached.
        return (h.selected & 1) == (s.selected & 1);
    case 7:
        return h.hladina == s.hladina;
    default:
        return false;
    }
}

void clear_scratch() {
    for_map_hexes([](int32_t x, int32_t y) { hexes[y][x].selected &= 1; });
}

} // namespace

uint8_t selection_mode_from_shift(const TShiftKeys& keys) {
    if (keys.shift) return shift_mode_add;
    if (keys.alt) return shift_mode_sub;
    if (keys.ctrl) return shift_mode_invert;
    return shift_mode_replace;
}

const char* selection_command_name(TSelectionCommand c) {
    switch (c) {
    case TSelectionCommand::all:
        return "Select All";
    case TSelectionCommand::none:
        return "Select None";
    case TSelectionCommand::invert:
        return "Invert Selection";
    case TSelectionCommand::expand:
        return "Expand Selection";
    case TSelectionCommand::contract:
        return "Contract Selection";
    }
    return "";
}

void selection_command(TSelectionCommand c) {
    // Recorded before the switch, while the hexes still hold the old selection.
    undo_save_selection(selection_command_name(c), true);
    switch (c) {
    case TSelectionCommand::all:
        selection_apply_all(shift_mode_add);
        break;
    case TSelectionCommand::none:
        selection_apply_all(shift_mode_sub);
        break;
    case TSelectionCommand::invert:
        selection_apply_all(shift_mode_invert);
        break;
    case TSelectionCommand::expand:
        expand_selection();
        break;
    case TSelectionCommand::contract:
        contract_selection();
        break;
    }
    selection_to_nodes();
}

void selection_apply_all(uint8_t mode) {
    for_map_hexes([mode](int32_t x, int32_t y) { selection_set_hex(x, y, mode); });
}

// Grows the selection by one ring. The first pass tests bit 0 but writes bit 1, so a hex just
// marked does not spread further in the same pass.
void expand_selection() {
    for_map_hexes([](int32_t x, int32_t y) {
        if (!(hexes[y][x].selected & 1)) return;
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t nx = x + dxh[size_t(k)], ny = y + dyh[size_t(k)];
            if (!invalid_hex(nx, ny)) hexes[ny][nx].selected |= 2;
        }
    });
    for_map_hexes([](int32_t x, int32_t y) {
        // Folds 1 (was selected), 2 (new neighbour) and 3 (both) to 1.
        if (hexes[y][x].selected) hexes[y][x].selected = 1;
    });
}

// Peels one ring off. Edge hexes are only marked in the first pass; clearing them at once would
// make their inner neighbours look like edge too, and the loss would run on through the selection.
void contract_selection() {
    for_map_hexes([](int32_t x, int32_t y) {
        if (!(hexes[y][x].selected & 1)) return;
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t nx = x + dxh[size_t(k)], ny = y + dyh[size_t(k)];
            if (!invalid_hex(nx, ny) && !(hexes[ny][nx].selected & 1)) {
                hexes[y][x].selected |= 2;
                return;
            }
        }
    });
    for_map_hexes([](int32_t x, int32_t y) {
        // A marked edge hex holds 1 | 2 = 3 and is cleared; an inner hex holds 1 and stays.
        if (hexes[y][x].selected > 1) hexes[y][x].selected = 0;
    });
}

bool any_hex_selected() {
    bool any = false;
    for_map_hexes([&](int32_t x, int32_t y) { any = any || (hexes[y][x].selected & 1); });
    return any;
}

bool any_hex_unselected() {
    bool any = false;
    for_map_hexes([&](int32_t x, int32_t y) { any = any || !(hexes[y][x].selected & 1); });
    return any;
}

bool find_hex(int32_t px, int32_t py, int32_t& hx, int32_t& hy) {
    if (!map) return false;
    // Heights raise a hex by up to 255 pixels: the rows below the point are searched too.
    const int32_t first = py / 18 - 1, last = (py + 255) / 18 + 1;
    // With the strict comparison below, a hex must lie nearer than 15 pixels. hx and hy are
    // written only on a hit, so callers that pass their stored hex keep it on a miss.
    int64_t best = 15 * 15;
    bool found = false;
    for (int32_t y = first; y <= last; ++y) {
        if (y < map->hminy || y > map->hmaxy) continue;
        // Each row is offset by 14 pixels, half the spacing of 28: px = 100 in row 4 gives 156 /
        // 28 = 5, so columns 4 to 6 are tried.
        const int32_t centre = (px + 14 * y) / 28;
        for (int32_t x = centre - 1; x <= centre + 1; ++x) {
            if (invalid_hex(x, y)) continue;
            const int64_t d = distance2(x, y, px, py);
            if (d < best) {
                best = d;
                hx = x;
                hy = y;
                found = true;
            }
        }
    }
    return found;
}

// The keys are read at the press only; a drag keeps drag_mode even when the keys change on the
// way.
void hand_select(int32_t px, int32_t py, const TShiftKeys& keys, bool drag) {
    if (!map) return;
    if (!drag) {
        drag_mode = selection_mode_from_shift(keys);
        if (drag_mode == shift_mode_replace) selection_clear();
        last_valid = find_hex(px, py, last_hex_x, last_hex_y);
        last_direction = -1;
        if (last_valid) selection_set_hex(last_hex_x, last_hex_y, drag_mode);
        selection_to_nodes();
        return;
    }
    // The press hit no hex, so the drag begins like a press at the first hex it finds, but without
    // clearing the selection again.
    if (!last_valid) {
        last_valid = find_hex(px, py, last_hex_x, last_hex_y);
        if (last_valid) selection_set_hex(last_hex_x, last_hex_y, drag_mode);
        last_direction = -1;
        selection_to_nodes();
        return;
    }
    // Each drag is a walk of its own: only a step back within it is refused.
    last_direction = -1;
    for (;;) {
        int32_t bx = last_hex_x, by = last_hex_y, bdir = -1;
        int64_t best = distance2(last_hex_x, last_hex_y, px, py);
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t nx = last_hex_x + dxh[size_t(k)], ny = last_hex_y + dyh[size_t(k)];
            if (invalid_hex(nx, ny)) continue;
            const int64_t d = distance2(nx, ny, px, py);
            // Each step lowers the distance or, at equal distance, lowers x + y. The walk
            // therefore cannot circle between equally near hexes and comes to an end.
            if (d < best || (d == best && nx + ny < last_hex_x + last_hex_y)) {
                best = d;
                bx = nx;
                by = ny;
                bdir = k;
            }
        }
        if (bdir < 0) break;
        // A step straight back counts as none.
        if (last_direction >= 0 && bdir == (last_direction + 3) % 6) break;
        last_hex_x = bx;
        last_hex_y = by;
        last_direction = bdir;
        selection_set_hex(last_hex_x, last_hex_y, drag_mode);
    }
    selection_to_nodes();
}

void lasso_start(int32_t px, int32_t py, const TShiftKeys& keys) {
    drag_mode = selection_mode_from_shift(keys);
    if (drag_mode == shift_mode_replace) selection_clear();
    // Replaces the outline of an earlier lasso with this single point.
    lasso.assign(1, TLassoPoint{int16_t(px), int16_t(py)});
}

void lasso_add_point(int32_t px, int32_t py) {
    // Points past the polygon's capacity are ignored: the outline so far closes the lasso.
    if (lasso.size() < lasso_limit) lasso.push_back(TLassoPoint{int16_t(px), int16_t(py)});
}

void lasso_finish() {
    for_map_hexes([](int32_t x, int32_t y) {
        int32_t sx = 0, sy = 0;
        hex_coordinates(x, y, sx, sy);
        if (point_in_lasso(lasso, sx, sy)) selection_set_hex(x, y, drag_mode);
    });
    selection_to_nodes();
}

// Counts the edges crossed to the left of the point. In the square from (0, 0) to (10, 10), point
// (5, 5) crosses only the edge at x = 0 and is inside. An empty or one-point polygon contains
// nothing.
bool point_in_lasso(const std::vector<TLassoPoint>& polygon, int32_t px, int32_t py) {
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const TLassoPoint& a = polygon[i];
        const TLassoPoint& b = polygon[(i + 1) % n];
        const TLassoPoint& lo = a.y <= b.y ? a : b;
        const TLassoPoint& hi = a.y <= b.y ? b : a;
        // The upper end is excluded, so a corner shared by a rising pair of edges counts once.
        // Level edges are skipped altogether, which also keeps the division below from dividing by
        // zero.
        if (!(lo.y <= py && py < hi.y)) continue;
        const double ex = lo.x + double(py - lo.y) / double(hi.y - lo.y) * double(hi.x - lo.x);
        if (double(px) == ex) return true;
        if (double(px) > ex) inside = !inside;
    }
    return inside;
}

void magic_wand(int32_t px, int32_t py, const TShiftKeys& keys, const TWandOptions& options) {
    if (!map) return;
    // The fill below reads bits 1 and 2 as its own marks, so both must be zero at the start.
    clear_scratch();
    const uint8_t mode = selection_mode_from_shift(keys);
    if (mode == shift_mode_replace) selection_clear();
    int32_t sx = 0, sy = 0;
    if (!find_hex(px, py, sx, sy)) {
        selection_to_nodes();
        return;
    }
    if (options.all_hexes) {
        // Collected first and applied afterwards: on layer 6 the comparison reads the selection
        // itself, which setting hexes during the pass would change.
        std::vector<std::pair<int32_t, int32_t>> similar;
        for_map_hexes([&](int32_t x, int32_t y) {
            if (wand_similar(x, y, sx, sy, options)) similar.emplace_back(x, y);
        });
        for (const auto& [x, y] : similar)
            selection_set_hex(x, y, mode);
        selection_to_nodes();
        return;
    }
    std::deque<std::pair<int32_t, int32_t>> queue;
    // Bit 1 means reached, bit 2 means part of the result. Bit 1 is set when a hex is first seen,
    // so a hex enters the queue at most once and a rejected one is not tested again.
    hexes[sy][sx].selected |= 2;
    queue.emplace_back(sx, sy);
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        hexes[y][x].selected |= 4;
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t nx = x + dxh[size_t(k)], ny = y + dyh[size_t(k)];
            if (invalid_hex(nx, ny) || (hexes[ny][nx].selected & 2)) continue;
            hexes[ny][nx].selected |= 2;
            if (wand_similar(nx, ny, sx, sy, options)) queue.emplace_back(nx, ny);
        }
    }
    // The mode is applied only after the fill, which leaves bit 0 steady for the comparisons on
    // layer 6.
    for_map_hexes([mode](int32_t x, int32_t y) {
        if (hexes[y][x].selected & 4) selection_set_hex(x, y, mode);
    });
    clear_scratch();
    selection_to_nodes();
}

void move_selection_start(int32_t px, int32_t py) {
    // The tool's press has recorded the step "Move Selection" already.
    last_valid = find_hex(px, py, last_hex_x, last_hex_y);
}

// Moves the selection by the step since the last call. A part pushed off the map is lost: dragging
// back does not restore it, since each step starts from the current selection.
void move_selection_drag(int32_t px, int32_t py) {
    int32_t hx = 0, hy = 0;
    // The last hex stays as it was, so the next hit moves the outline by the whole distance.
    if (!find_hex(px, py, hx, hy)) return;
    if (last_valid && (hx != last_hex_x || hy != last_hex_y)) {
        const int32_t dx = hx - last_hex_x, dy = hy - last_hex_y;
        for_map_hexes([dx, dy](int32_t c, int32_t r) {
            // Looks back from the target to its source: with dx = 2, hex 7 takes its state from
            // hex 5. A source off the map leaves the target unselected.
            const int32_t sc = c - dx, sr = r - dy;
            if (!invalid_hex(sc, sr) && (hexes[sr][sc].selected & 1)) hexes[r][c].selected |= 2;
        });
        // Drops the old bit and brings the new one down: 2 and 3 become 1, 1 becomes 0.
        for_map_hexes([](int32_t c, int32_t r) { hexes[r][c].selected >>= 1; });
    }
    last_hex_x = hx;
    last_hex_y = hy;
    last_valid = true;
    selection_to_nodes();
}

} // namespace kelm
