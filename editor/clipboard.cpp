// The clipboard of map pieces, the bulldozer and the move tool.
#include "editor/clipboard.h"

#include "core/text/errors.h"
#include "drawing/ground_layer.h"
#include "editor/area_editing.h"
#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "editor/selection_ops.h"
#include "editor/sources.h"
#include "editor/terraform.h"
#include "editor/undo_store.h"
#include "editor/unit_placement.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_preparation.h"
#include "map/unit_destruction.h"
#include "map/unit_placement.h"
#include "rules/game_data.h"
#include "rules/sight_inputs.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"

#include <algorithm>
#include <limits>
#include <set>

namespace kelm {

// Copies the selected hexes into one shared clipboard and pastes them elsewhere, as ground, as the
// objects on it, or both. A copy holds terrain by value but objects as references with the hex
// they stood on, so a paste moves the live objects instead of duplicating them and ignores
// references that no longer match. A paste lists its target hexes, checks the heights, saves undo,
// writes the ground and then moves the objects. The move tool splits the same copy and paste over
// press and release, with move_stroke carrying the start hex and the origin between them.
TClipboardState clipboard;

namespace {

// The first column of a row of the usual map shape (the clipboard's rows and the map's alike).
int32_t first(int32_t row) {
    // The start moves one column every two rows: rows 3 and 4 start at column 2, row 5 at 3.
    // Subtracting it makes columns of different rows comparable.
    return (row + 1) / 2;
}

struct TMoveStroke {
    int32_t start_x = -1, start_y = -1;
    int32_t origin_x = 0, origin_y = 0;
};
TMoveStroke move_stroke;

bool any_key(const TMouseKeys& k) {
    return k.shift || k.alt || k.ctrl;
}

// The objects of a clipboard hex that still stand where they were copied from.
TQVUnit* live_unit(const TClipHex& c) {
    // The unit table is asked before the pointer is followed: the unit may have been destroyed
    // since the copy, so it is read only when its slot still holds the same one.
    if (!c.unit || !valid_unit_number(c.unit_number) || jednotky[c.unit_number] != c.unit)
        return nullptr;
    return c.unit->xs == c.from_x && c.unit->ys == c.from_y ? c.unit : nullptr;
}

tprekazka* live_env(const TClipHex& c, const std::set<const tprekazka*>& live) {
    // The clipboard keeps no number for an object, so its address is looked up among the live ones
    // before it is read.
    if (!c.env || live.count(c.env) == 0) return nullptr;
    return c.env->xs == c.from_x && c.env->ys == c.from_y ? c.env : nullptr;
}

int32_t live_source(const TClipHex& c) {
    if (c.source <= 0 || c.source > nspecs) return 0;
    const tspec& s = specs[size_t(c.source)];
    return s.hx == c.from_x && s.hy == c.from_y ? c.source : 0;
}

// The target of a clipboard hex.
struct TPasteTarget {
    TClipHex* cell = nullptr;
    int32_t x = 0, y = 0;
};

// The clipboard starts on an even row, so on an odd target row s its rows swap parity against the
// map's and l corrects for it. All hexes then move by the same column offset: with s = 3 and no
// padding row, clipboard row 0 starts at column a - 1 and row 1 at a, one apart like their
// clipboard columns 0 and 1.
std::vector<TPasteTarget> paste_targets(TClipboard& c, int32_t a, int32_t s) {
    std::vector<TPasteTarget> out;
    for (int32_t i = c.odd_top_row ? 1 : 0; i < c.rows; ++i) {
        int32_t l = 0;
        if (s % 2 != 0) {
            if (c.odd_top_row)
                l = i % 2 != 0 ? -1 : 0;
            else
                l = i % 2 != 0 ? 0 : 1;
        }
        // Column t of the target rectangle takes clipboard column t + l; every clipboard column
        // is visited, so that a shifted row loses none of its hexes.
        for (int32_t col = first(i); col < first(i) + c.width; ++col) {
            TClipHex* cell = c.at(i, col);
            if (!cell || cell->teren == 0) continue;
            const int32_t t = col - l;
            out.push_back({cell, a + (t - first(i)) + first(s + i) - first(s), s + i});
        }
    }
    return out;
}

// The objects of the pasted hexes moved by the offset to their target; of what would land off
// the map, units are taken off it unplaced and the rest stays.
void move_objects(const std::vector<TPasteTarget>& targets) {
    std::set<const tprekazka*> live;
    for (int32_t i = 1; i <= nprekazek; ++i)
        if (prekazky[size_t(i)]) live.insert(prekazky[size_t(i)]);
    struct TMoved {
        TQVUnit* unit = nullptr;
        tprekazka* env = nullptr;
        int32_t source = 0;
        int32_t x = 0, y = 0;
    };
    // Everything is lifted off the map and listed here before anything is destroyed or placed.
    // When two neighbouring units move by one hex, the first lands where the second stood; by then
    // the second is off the map, so it is not deleted as an obstacle.
    std::vector<TMoved> moved;
    for (const TPasteTarget& t : targets) {
        TClipHex& c = *t.cell;
        TMoved m{live_unit(c), live_env(c, live), live_source(c), t.x, t.y};
        if (invalid_hex(t.x, t.y)) {
            // A unit that would land off the map leaves the map and waits unplaced; the object
            // and the source stay where they are.
            if (m.unit) {
                if (m.unit->placed) remove_unit(m.unit, false);
                m.unit->placed = false;
            }
            c.unit = nullptr;
            c.env = nullptr;
            continue;
        }
        // A hex with nothing live to move is not listed, so what stands at its target is left
        // alone.
        if (!m.unit && !m.env && !m.source) continue;
        const int32_t dx = t.x - c.from_x, dy = t.y - c.from_y;
        if (m.unit) {
            if (m.unit->placed) remove_unit(m.unit, false);
            m.unit->placed = false;
            if (!shift_unit(m.unit, dx, dy)) m.unit = nullptr; // destroyed outside play
        }
        if (m.env) {
            remove_env_from_map(m.env);
            if (!shift_env_object(m.env, dx, dy)) m.env = nullptr;
        }
        if (m.source) {
            // The old hex is cleared in this pass and the new one written in the last, so a source
            // landing on a hex that another one left is not wiped.
            if (!invalid_hex(c.from_x, c.from_y)) hexes[c.from_y][c.from_x].spec = 0;
            shift_source(m.source, dx, dy);
        }
        // The clipboard forgets what moved: its references name the old hexes.
        c.unit = nullptr;
        c.env = nullptr;
        c.source = 0;
        moved.push_back(m);
    }
    // The moved objects are off the map now, so the objects still shown at their targets are
    // others: those are destroyed, then the moved ones placed.
    for (const TMoved& m : moved)
        delete_objects_at(m.x, m.y);
    for (const TMoved& m : moved) {
        if (m.unit) {
            m.unit->placed = true;
            place_unit(m.unit, false);
            update_unit_draw_position(m.unit);
        }
        if (m.env) place_env_to_map(m.env);
        if (m.source) {
            const tspec& s = specs[size_t(m.source)];
            if (!invalid_hex(s.hx, s.hy)) hexes[s.hy][s.hx].spec = uint16_t(m.source);
        }
    }
}

void edit_refreshed() {
    if (editor_procs.edit_refresh_proc) editor_procs.edit_refresh_proc();
}

} // namespace

// With copied 5, target 40, lowest 10, highest 30 and copied_lowest 12 the modes give, in order,
// 15, 35, 42 (45 capped), 35 and 17. The first two have no cap, so the caller must check the
// result before narrowing it to a byte.
int32_t paste_height(TPasteMode mode, int32_t copied, int32_t target, int32_t lowest,
                     int32_t highest, int32_t copied_lowest) {
    switch (mode) {
    case TPasteMode::lower_terrain:
        return lowest + copied;
    case TPasteMode::raise_terrain:
        return highest + copied;
    case TPasteMode::add:
        return std::min(target + copied, paste_height_cap);
    case TPasteMode::subtract:
        return std::max(target - copied, 0);
    case TPasteMode::set:
        return std::min(copied_lowest + copied, paste_height_cap);
    }
    return target;
}

TClipHex* TClipboard::at(int32_t row, int32_t column) {
    const int32_t t = column - first(row);
    if (row < 0 || row >= rows || t < 0 || t >= width) return nullptr;
    return &hexes[size_t(row) * size_t(width) + size_t(t)];
}

bool copy_selection(int32_t& origin_x, int32_t& origin_y) {
    if (!map) return false;
    int32_t top = std::numeric_limits<int32_t>::max(), bottom = -1;
    int32_t min_rel = std::numeric_limits<int32_t>::max(), max_rel = -1;
    int32_t lowest = std::numeric_limits<int32_t>::max();
    for_map_hexes([&](int32_t x, int32_t y) {
        if (!(hexes[y][x].selected & 1)) return;
        const int32_t rel = x - map->hminx[size_t(y)];
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        min_rel = std::min(min_rel, rel);
        max_rel = std::max(max_rel, rel);
        lowest = std::min<int32_t>(lowest, hexes[y][x].vyska2);
    });
    if (bottom < 0) return false;
    auto c = std::make_unique<TClipboard>();
    c->odd_top_row = top % 2 != 0;
    // With an odd top row 7 the copy starts at row 6, so clipboard row i and map row 6 + i are
    // both odd or both even, which first(i) relies on. The added row counts in rows but holds no
    // selected hex.
    if (c->odd_top_row) --top;
    c->width = max_rel - min_rel + 1;
    c->rows = bottom - top + 1;
    c->hexes.assign(size_t(c->width) * size_t(c->rows), TClipHex{});
    for (int32_t y = std::max<int32_t>(top, map->hminy); y <= bottom; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x) {
            const thex& h = hexes[y][x];
            if (!(h.selected & 1)) continue;
            const int32_t i = y - top;
            TClipHex* cell = c->at(i, x - map->hminx[size_t(y)] - min_rel + first(i));
            if (!cell) continue;
            cell->teren = h.teren;
            cell->hladina = h.hladina;
            cell->vyska2 = uint8_t(h.vyska2 - lowest);
            cell->from_x = x;
            cell->from_y = y;
            // A hex can reference an object whose own position is another hex; only the hex at
            // that position records it, so it moves once.
            if (h.jedn && h.jedn->xs == x && h.jedn->ys == y) {
                cell->unit = h.jedn;
                cell->unit_number = h.jedn->cislo;
            }
            if (h.prek && h.prek->xs == x && h.prek->ys == y) cell->env = h.prek;
            cell->source = h.spec;
        }
    c->origin_x = min_rel + first(top);
    c->origin_y = top;
    c->lowest_height = lowest;
    origin_x = c->origin_x;
    origin_y = c->origin_y;
    clipboard.clip = std::move(c);
    return true;
}

void paste_clipboard(int32_t a, int32_t s, bool exact, bool with_terrain) {
    if (!map || !clipboard.clip) return;
    TClipboard& c = *clipboard.clip;
    if (!exact) {
        // Clicking hex (20, 10) with 5 rows of width 4: row becomes 8 and a = 20 + 4 - 5 - 2 = 17,
        // so the column counted from the row's start goes from 15 to 13, half the width back.
        const int32_t row = s - c.rows / 2;
        a += first(row) - first(s) - c.width / 2;
        s = row;
    }
    s = std::max(s, 0);
    a = std::max(a, 0);
    // The lowest and highest heights of the target rectangle, one row and column larger.
    int32_t lowest = 255, highest = 0;
    for (int32_t r = s; r <= s + c.rows; ++r)
        for (int32_t x = a + first(r) - first(s); x <= a + first(r) - first(s) + c.width; ++x)
            if (!invalid_hex(x, r)) {
                lowest = std::min<int32_t>(lowest, hexes[r][x].vyska2);
                highest = std::max<int32_t>(highest, hexes[r][x].vyska2);
            }
    const std::vector<TPasteTarget> targets = paste_targets(c, a, s);
    // The heights are all tried before undo is saved or a hex written, so a failure leaves nothing
    // half pasted; a highest of 250 plus a copied 6 gives 256 and stops here.
    if (with_terrain)
        for (const TPasteTarget& t : targets) {
            if (invalid_hex(t.x, t.y)) continue;
            const int32_t v = paste_height(clipboard.mode, t.cell->vyska2, hexes[t.y][t.x].vyska2,
                                           lowest, highest, c.lowest_height);
            if (v > 255)
                throw ERangeError("Pasted height " + std::to_string(v) + " is out of range");
        }
    undo_save_heights("Paste Selection - heights", true);
    undo_save_terrain("Paste Selection - terrain", true);
    if (with_terrain)
        for (const TPasteTarget& t : targets) {
            if (invalid_hex(t.x, t.y)) continue;
            thex& h = hexes[t.y][t.x];
            h.vyska2 = uint8_t(paste_height(clipboard.mode, t.cell->vyska2, h.vyska2, lowest,
                                            highest, c.lowest_height));
            h.teren = t.cell->teren;
            h.hladina = t.cell->hladina;
        }
    if (with_terrain) sight_inputs_changed();
    if (clipboard.copy_units) move_objects(targets);
    if (with_terrain) {
        terraform_and_update_map();
        draw_repaint();
        ground_create_image256();
    }
    edit_refreshed();
}

void bulldoze_selection() {
    if (!map) return;
    int32_t lowest = 255;
    for_map_hexes([&](int32_t x, int32_t y) {
        thex& h = hexes[y][x];
        if (!(h.selected & 1)) return;
        h.teren = 1;
        lowest = std::min<int32_t>(lowest, h.vyska2);
    });
    undo_save_heights("Bulldozer selection", true);
    // The lowest height is known only after the first pass. With nothing selected it stays 255 but
    // is not written.
    for_map_hexes([&](int32_t x, int32_t y) {
        if (hexes[y][x].selected & 1) hexes[y][x].vyska2 = uint8_t(lowest);
    });
    sight_inputs_changed();
}

void delete_objects_at(int32_t x, int32_t y) {
    if (!map || invalid_hex(x, y)) return;
    // Each destruction empties the hex's reference: they get copies.
    if (TQVUnit* unit = hexes[y][x].jedn) destroy_editor_unit(unit);
    // Read only now, so an object that went with the unit is not destroyed twice.
    if (tprekazka* object = hexes[y][x].prek) destroy_enviroment(object);
}

bool paste_pending_click(int32_t px, int32_t py) {
    if (!clipboard.paste_pending) return false;
    int32_t hx = 0, hy = 0;
    if (find_hex(px, py, hx, hy)) paste_clipboard(hx, hy, false, true);
    clipboard.paste_pending = false;
    return true;
}

void move_tool_press(int32_t px, int32_t py, const TMouseKeys& keys) {
    move_stroke = {};
    if (!find_hex(px, py, move_stroke.start_x, move_stroke.start_y))
        move_stroke.start_x = move_stroke.start_y = -1;
    if (!any_key(keys)) return;
    if (!copy_selection(move_stroke.origin_x, move_stroke.origin_y)) return;
    // The copy must come first, because flattening changes the heights and terrain it records.
    if (keys.alt) bulldoze_selection();
}

void move_tool_release(int32_t px, int32_t py, const TMouseKeys& keys) {
    int32_t rx = 0, ry = 0;
    if (!find_hex(px, py, rx, ry) || !any_key(keys) || !clipboard.clip) return;
    const int32_t sx = move_stroke.start_x, sy = move_stroke.start_y;
    if (invalid_hex(sx, sy) || invalid_hex(rx, ry) ||
        invalid_hex(move_stroke.origin_x, move_stroke.origin_y))
        return;
    const int32_t dy = ry - sy;
    // Measured from the row starts, since the same column number sits elsewhere in another row.
    // From (5, 4) to (8, 7): dy = 3 and dx = (8 - 4) - (5 - 2) = 1; an origin of (3, 2) then goes
    // to row 5, column 3 + 1 + 3 - 1 = 6.
    const int32_t dx = (rx - first(ry)) - (sx - first(sy));
    const int32_t row = move_stroke.origin_y + dy;
    if (row < 0 || row >= maxhexrows) return;
    const int32_t column = move_stroke.origin_x + dx + first(row) - first(move_stroke.origin_y);
    if (keys.ctrl) {
        const bool kept = clipboard.copy_units;
        // Ctrl moves objects whatever the setting is, so it is switched on for this paste and then
        // restored.
        clipboard.copy_units = true;
        paste_clipboard(column, row, true, false);
        clipboard.copy_units = kept;
    } else {
        // Here objects go along only when copy_units is already on.
        paste_clipboard(column, row, true, true);
    }
}

void clipboard_forget() {
    clipboard.clip.reset();
    // Left set, the flag would swallow the next click with nothing to paste.
    clipboard.paste_pending = false;
}

} // namespace kelm
