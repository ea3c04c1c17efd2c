// The map resize.
#include "editor/map_resize.h"

#include "editor/area_editing.h"
#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "editor/sources.h"
#include "editor/terraform.h"
#include "editor/undo_store.h"
#include "editor/unit_placement.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "map/terrain_costs.h"
#include "map/terrain_preparation.h"
#include "map/unit_placement.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"
#include "rules/sight_inputs.h"
#include "rules/unit_table.h"
#include "session/control/game_session.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kelm {

namespace {

// The corner directions of a hex's centre node; direction 6 is the centre itself.
constexpr std::array<int32_t, 7> corner_dc = {0, 1, 1, 0, -1, -1, 0};
// Read together with corner_dc: direction 1 is the step (1, 0) and direction 5 the step (-1, -1).
// Opposite corners lie three directions apart with both signs turned, such as 1 and 4.
constexpr std::array<int32_t, 7> corner_dr = {-1, 0, 1, 1, 0, -1, 0};

// The first hex column of a row of the usual map shape.
int32_t row_first_column(int32_t row) {
    // Rows 0, 1, 2, 3, 4 begin at columns 0, 1, 1, 2, 2. The argument must not be negative, since
    // the division would then round the other way; resize_shift turns the sign first.
    return (row + 1) / 2;
}

// Makes a map the current one (the globals the map code reads).
void make_current(tmap* m) {
    // The three globals change together, because the validity tests take no map argument and
    // answer for the current map. A null map also empties hexes and nodes.
    map = m;
    hexes = m ? m->hexes : nullptr;
    nodes = m ? m->nodes : nullptr;
}

void lower_odd(int32_t& v) {
    // The test is against 0 because an odd negative number leaves -1 here. Lowering goes away from
    // zero for these: 3 becomes 2, but -3 becomes -4.
    if (v % 2 != 0) --v;
}

// The hexes and nodes kept by the resize, copied from the old map to the new one.
void copy_kept(tmap* old_map, tmap* new_map, const TResizeMargins& m, int32_t sx, int32_t sy) {
    make_current(old_map);
    // Only a negative margin cuts rows from the copy: a top of -4 starts it four rows lower. A
    // positive margin leaves the range alone, and its room comes from the shift sy.
    const int32_t first_row = old_map->hminy + std::max(0, -m.top);
    const int32_t last_row = old_map->hmaxy + std::min(0, m.bottom);
    for (int32_t row = first_row; row <= last_row; ++row) {
        // The columns are cut row by row, because each row has its own first and last column.
        const int32_t first = old_map->hminx[size_t(row)] + std::max(0, -m.left);
        const int32_t last = old_map->hmaxx[size_t(row)] + std::min(0, m.right);
        for (int32_t x = first; x <= last; ++x) {
            if (invalid_hex(x, row)) continue;
            const int32_t nx = x + sx, ny = row + sy;
            // Whether the target exists has to be asked with the new map current. The old one is
            // made current again at once, as the rest of the loop and the next source test expect
            // it.
            make_current(new_map);
            const bool inside = !invalid_hex(nx, ny);
            make_current(old_map);
            if (!inside) continue;
            // This takes the whole hex, its object references and source number included. The
            // references were emptied before the copy, and move_sources writes the source numbers
            // anew.
            new_map->hexes[ny][nx] = old_map->hexes[row][x];
            const size_t from = hex_cell(x, row), to = hex_cell(nx, ny);
            // These cells are kept in arrays beside the hexes, so the assignment above does not
            // bring them. They are copied cell by cell for each group, and the occupants follow
            // below.
            for (size_t g = 0; g < new_map->jakvidet_cells.size(); ++g) {
                new_map->jakvidet_cells[g][to] = old_map->jakvidet_cells[g][from];
                new_map->bylovidet_cells[g][to] = old_map->bylovidet_cells[g][from];
            }
            new_map->occupant_cells[to] = old_map->occupant_cells[from];
            int32_t c = 0, r = 0, c2 = 0, r2 = 0;
            hex_to_node(x, row, c, r);
            hex_to_node(nx, ny, c2, r2);
            if (invalid_node(c, r)) continue;
            // Neighbouring hexes share corner nodes, so a hex does not copy all seven. It always
            // takes its centre and corner 5, and the lines below add corners by row parity and at
            // the right and bottom edges.
            std::array<bool, 7> copy{};
            copy[6] = copy[5] = true;
            if (row % 2 == 0) copy[0] = copy[4] = true;
            if (x == old_map->hmaxx[size_t(row)]) copy[1] = copy[2] = true;
            if (row == old_map->hmaxy) copy[3] = copy[4] = true;
            for (size_t k = 0; k < copy.size(); ++k) {
                if (!copy[k]) continue;
                const int32_t from_c = c + corner_dc[k], from_r = r + corner_dr[k];
                const int32_t to_c = c2 + corner_dc[k], to_r = r2 + corner_dr[k];
                // Source nodes are tested on the old map and targets on the new one. A node
                // missing on either side is left out alone, and the hex's other nodes are still
                // copied.
                if (invalid_node(from_c, from_r)) continue;
                make_current(new_map);
                const bool to_valid = !invalid_node(to_c, to_r);
                make_current(old_map);
                if (to_valid) new_map->nodes[to_r][to_c] = old_map->nodes[from_r][from_c];
            }
        }
    }
}

// Centres 4, corners 0, 2, 4 kind 1 (8 on the border), corners 1, 3, 5 kind 2 (16).
void set_node_types() {
    for_map_hexes([](int32_t x, int32_t y) {
        int32_t c = 0, r = 0;
        hex_to_node(x, y, c, r);
        for (size_t k = 0; k < 6; ++k) {
            const int32_t nc = c + corner_dc[k], nr = r + corner_dr[k];
            if (invalid_node(nc, nr)) continue;
            tnode& n = nodes[nr][nc];
            const bool even = k % 2 == 0;
            n.nodetype = even ? 1 : 2;
            // The border test comes second and replaces the kind just set, so corner 2 on the
            // border ends as 8 and corner 3 there as 16.
            if (is_border_node(nc, nr)) n.nodetype = even ? 8 : 16;
        }
        if (!invalid_node(c, r)) nodes[r][c].nodetype = 4;
    });
}

// Runs on the current map. resize_map calls it on the old map so that no object pointers are
// copied, and again on the new map before the objects are put back.
void clear_object_references() {
    for_map_hexes([](int32_t x, int32_t y) {
        hexes[y][x].jedn = nullptr;
        set_hex_occupant(x, y);
        hexes[y][x].prek = nullptr;
    });
    // One notice after the loop covers all the hexes changed in it.
    sight_inputs_changed();
}

void move_sources(int32_t sx, int32_t sy) {
    for (int32_t n = 1; n <= nspecs;) {
        const tspec& s = specs[size_t(n)];
        // The place is judged after the shift but before the source moves. The new map must be
        // current by then, as hex_outside_play answers for it.
        const int32_t x = s.hx + sx, y = s.hy + sy;
        if (hex_outside_play(x, y)) {
            delete_source(x, y, n); // the later ones close up: this slot is looked at again
            continue;
        }
        shift_source(n, sx, sy);
        ++n;
    }
    // A deletion renumbers the hexes of the later sources before they have moved: each source's
    // hex gets its final number once all have.
    for_map_hexes([](int32_t x, int32_t y) { hexes[y][x].spec = 0; });
    // Source numbers start at 1, so the 0 written above means no source. The second pass runs when
    // every source has its final slot and place.
    for (int32_t n = 1; n <= nspecs; ++n)
        if (const tspec& s = specs[size_t(n)]; !invalid_hex(s.hx, s.hy))
            hexes[s.hy][s.hx].spec = uint16_t(n);
}

void move_env_objects(int32_t sx, int32_t sy) {
    // A deleted object's slot takes the table's last object, which is looked at next.
    for (int32_t i = 1; i <= nprekazek;) {
        tprekazka* o = prekazky[size_t(i)];
        if (o && hex_outside_play(o->xs + sx, o->ys + sy)) {
            // The count shows whether the call really deleted something. Only then is the same
            // slot looked at again; otherwise the index goes on, so the loop cannot stay on one
            // object.
            const int32_t count = nprekazek;
            delete_env_object_if_outside(o, sx, sy);
            if (nprekazek < count) continue;
        }
        ++i;
    }
    // Placing waits until all deletions are done, so the table no longer changes under the loop.
    // An object whose shift returns false is not put on the map.
    for (int32_t i = 1; i <= nprekazek; ++i)
        if (tprekazka* o = prekazky[size_t(i)]; o && shift_env_object(o, sx, sy))
            place_env_to_map(o);
}

// Each area's selection is laid on the new map at the shifted origin and then stored again from
// there. The map's own selection serves as the work space, which is why it is cleared at the end.
void move_areas(int32_t sx, int32_t sy) {
    for (int32_t n = 1; n <= nareas; ++n) {
        tarea* a = areas[size_t(n)].get();
        if (!a || !a->sel) continue;
        a->sel->x0 += sx;
        a->sel->y0 += sy;
        selection_restore(*a->sel);
        // The old store can go only after it has been restored, and the new snapshot then fills
        // the same pointer. The rectangle is updated last, from the fresh selection.
        dispose_selection(a->sel);
        selection_snapshot(a->sel);
        update_area_rect(n);
    }
    selection_clear();
}

bool on_outer_hex(int32_t x, int32_t y) {
    // This must come first, because y indexes the row tables below.
    if (invalid_hex(x, y)) return false;
    return y == map->hminy || y == map->hmaxy || x == map->hminx[size_t(y)] ||
           x == map->hmaxx[size_t(y)];
}

} // namespace

// Works by calling itself until nothing needs lowering. Each call either returns or lowers a
// margin, so the chain ends with an even margin and a size within the upper limit; the lower
// limits are left to resize_refusal.
void resize_margin_changed(TResizeMargins& m, TResizeSide side, int32_t width, int32_t height) {
    // Each change of a margin fires the rule again for that margin, as the spin edits do.
    int32_t* own = nullptr;
    switch (side) {
    case TResizeSide::left:
        own = &m.left;
        break;
    case TResizeSide::right:
        own = &m.right;
        break;
    case TResizeSide::top:
        own = &m.top;
        break;
    case TResizeSide::bottom:
        own = &m.bottom;
        break;
    }
    if (*own % 2 != 0) {
        lower_odd(*own);
        resize_margin_changed(m, side, width, height);
        return;
    }
    switch (side) {
    case TResizeSide::left:
    case TResizeSide::right: {
        // With width 300, left 16 and right 10 the sum is 326. Right drops to 8, left to 14, then
        // right to 6, and 320 fits: the two sides give way in turns of two.
        if (width + m.left + m.right <= resize_max_width) return;
        const bool left = side == TResizeSide::left;
        int32_t& opposite = left ? m.right : m.left;
        // An opposite margin that adds nothing is not lowered further; this margin takes the whole
        // cut. Width 300 with right -4 and left 30 gives left 24. The repeated call also evens the
        // result when the width is odd.
        if (opposite <= 0) {
            *own = resize_max_width - width - opposite;
            resize_margin_changed(m, side, width, height);
        } else {
            opposite -= 2;
            resize_margin_changed(m, left ? TResizeSide::right : TResizeSide::left, width, height);
        }
        return;
    }
    case TResizeSide::top:
        if (height + m.top + m.bottom <= resize_max_height) return;
        if (m.bottom <= 0) {
            m.top = resize_max_height - height - m.bottom;
            resize_margin_changed(m, TResizeSide::top, width, height);
        } else {
            // After this the rule goes on for the bottom, which never hands the cut back to the
            // top. Height 390 with top 12 and bottom 4 lowers bottom to 2, and the bottom case
            // then sets it to -2.
            m.bottom -= 2;
            resize_margin_changed(m, TResizeSide::bottom, width, height);
        }
        return;
    case TResizeSide::bottom:
        if (height + m.top + m.bottom <= resize_max_height) return;
        m.bottom = resize_max_height - height - m.top;
        resize_margin_changed(m, TResizeSide::bottom, width, height);
        return;
    }
}

TResizePreview resize_preview(const TResizeMargins& m, int32_t width, int32_t height) {
    TResizePreview p;
    // Only the upper limit is applied, so a size below the minimum is shown as it is.
    p.new_width = std::min(width + m.left + m.right, resize_max_width);
    p.new_height = std::min(height + m.top + m.bottom, resize_max_height);
    p.new_right = p.new_width;
    p.new_bottom = p.new_height * 3 / 4;
    // Negative when columns are removed at the left, so the old outline then starts outside the
    // new one.
    p.old_left = m.left;
    p.old_top = m.top * 3 / 4;
    p.old_right = m.left + width;
    p.old_bottom = (height + m.top) * 3 / 4;
    return p;
}

std::string resize_refusal(const TResizeMargins& m) {
    if (!map) return "No map";
    const int32_t width = map_width_hexes(map), height = map_height_hexes(map);
    // The sums are 64 bits wide, so extreme margins cannot overflow before they are compared.
    const int64_t w = int64_t{m.left} + width + m.right;
    const int64_t h = int64_t{m.top} + height + m.bottom;
    if (w >= resize_max_width + 1) return "Map too wide: " + std::to_string(w);
    if (h >= resize_max_height + 1) return "Map too high: " + std::to_string(h);
    if (w <= resize_min_width - 1) return "Map too narrow: " + std::to_string(w);
    if (h <= resize_min_height - 1) return "Map too low: " + std::to_string(h);
    // The limit is on the sum of both margins: at height 60 a growth of 58 passes and 60 is
    // refused. Being the last test, it reports only sizes that are otherwise allowed.
    if (int64_t{m.top} + m.bottom >= height)
        return "Height enlargement bigger than the original height !\r\nIt must be SMALLER than " +
               std::to_string(height) + ".\r\n If you want a larger map, use Resize more times.";
    return {};
}

void resize_shift(const TResizeMargins& m, int32_t& sx, int32_t& sy) {
    sy = m.top;
    // Rows begin further right as they go down, so a vertical move also shifts columns. With top 4
    // and left 0, old hex (0, 0) goes to (2, 4), the start of row 4. A top of -4 gives -2, the
    // exact reverse.
    sx = m.top >= 0 ? m.left + row_first_column(m.top) : m.left - row_first_column(-m.top);
}

std::string resize_map(const TResizeMargins& m, int32_t slope) {
    std::string refusal = resize_refusal(m);
    if (!refusal.empty()) return refusal;
    const int32_t w = m.left + map_width_hexes(map) + m.right;
    const int32_t h = m.top + map_height_hexes(map) + m.bottom;
    int32_t sx = 0, sy = 0;
    resize_shift(m, sx, sy);

    // Nodes are copied whole, so the old selection is cleared and passed on to them before the
    // copy.
    selection_clear();
    selection_to_nodes();
    // The units that stand on the map go back onto it after the move.
    // A slot emptied by a destruction meanwhile stays empty: its mark is never read.
    std::vector<bool> was_placed(size_t(std::max(njednotek, 0)) + 1, false);
    for (int32_t n = 1; n <= njednotek; ++n) {
        TQVUnit* u = jednotky[n];
        if (!u || !u->placed) continue;
        // Units leave the map while the old one is still current. The mark is needed because
        // placed is reset here, and the last steps must tell these units from those that never
        // stood on the map.
        remove_unit(u, false);
        u->placed = false;
        was_placed[size_t(n)] = true;
    }
    for (int32_t i = 1; i <= nprekazek; ++i)
        remove_env_from_map(prekazky[size_t(i)]);
    clear_object_references();

    tmap* old_map = map;
    // The narrowing casts lose nothing, since the refusal has already limited the size to 320 by
    // 400.
    tmap* new_map = map_create(uint16_t(w), uint16_t(h));
    copy_kept(old_map, new_map, m, sx, sy);
    sight_inputs_changed();
    map_kill(old_map);
    // The globals still point to the old map up to this line, so no map code may run between the
    // kill and this call.
    make_current(new_map);
    map_publish_geometry();

    // The types are set anew because the copied nodes still carry the border kinds of the old
    // outline, which may now lie inside the map.
    set_node_types();
    clear_object_references();
    nastav_vsechno();

    move_sources(sx, sy);
    move_env_objects(sx, sy);
    move_areas(sx, sy);
    // Units: shifted, or destroyed outside the playable map (with their base).
    for (int32_t n = 1; n <= njednotek; ++n)
        if (TQVUnit* u = jednotky[n]) shift_unit(u, sx, sy);

    const TTerraformSettings kept = terraform_settings;
    const int32_t limit = std::clamp(slope, 0, 6);
    // The slope goes to both limits, so selected and unselected hexes are treated alike; a slope
    // of 9 counts as 6. The user's settings come back right after the pass.
    terraform_settings.max_slope_selected = terraform_settings.max_slope_unselected = limit;
    terraform_and_update_map();
    terraform_settings = kept;
    sectors_update();

    for (int32_t n = 1; n <= njednotek; ++n) {
        TQVUnit* u = jednotky[n];
        if (!u || size_t(n) >= was_placed.size() || !was_placed[size_t(n)]) continue;
        // Units return only after the terraforming, so their draw positions come from the final
        // heights. The size test above guards the marks should the unit table have grown
        // meanwhile.
        place_unit(u, false);
        u->placed = true;
        update_unit_draw_position(u);
    }
    // Runs after the units are back on the map and checks every unit, not only those that were
    // placed before.
    for (int32_t n = 1; n <= njednotek; ++n)
        if (TQVUnit* u = jednotky[n]; u && on_outer_hex(u->xs, u->ys)) destroy_editor_unit(u);

    InitGame();
    draw_repaint();
    if (editor_procs.edit_refresh_proc) editor_procs.edit_refresh_proc();
    selection_clear();
    selection_to_nodes();
    return {};
}

} // namespace kelm
