// The mission's resource sources.
#include "editor/sources.h"

#include "editor/unit_placement.h"
#include "map/bases.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/unit_destruction.h"
#include "map/unit_placement.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"

namespace kelm {

// Edits the numbered sources and shifts units, environment objects and sources by a hex offset. A
// source is recorded twice, as an entry in specs and as that entry's number in its hex's spec,
// where 0 means none. Creating appends at the end; deleting closes the gap and renumbers the
// hexes. hex_outside_play decides whether a shifted unit or object moves or is destroyed.
std::string create_source(int32_t x, int32_t y, int32_t kind) {
    if (!map || invalid_hex(x, y)) return {};
    thex& h = hexes[y][x];
    if (h.spec != 0) return "Can't create source on another source !";
    if (h.jedn)
        return "Can't create source on unit ! Create source first,\r\n if you want to build a "
               "drilling tower or a mine.";
    if (nspecs >= maxspecs) return "Too many sources! Maxspecs " + std::to_string(maxspecs);
    ++nspecs;
    h.spec = uint16_t(nspecs);
    specs[size_t(nspecs)] = tspec{};
    specs[size_t(nspecs)].hx = x;
    specs[size_t(nspecs)].hy = y;
    specs[size_t(nspecs)].typ = int8_t(kind);
    view_blackouts();
    return {};
}

void delete_source(int32_t x, int32_t y, int32_t n) {
    if (n <= 0 || n > nspecs) return;
    // With four sources and n = 2, entries 3 and 4 move to 2 and 3, and entry 4 is blanked.
    for (int32_t j = n; j < nspecs; ++j)
        specs[size_t(j)] = specs[size_t(j) + 1];
    specs[size_t(nspecs)] = tspec{};
    // Cleared before the renumbering, which passes over hexes holding 0.
    if (map && !invalid_hex(x, y)) hexes[y][x].spec = 0;
    --nspecs;
    for (int32_t j = 1; j <= nspecs; ++j) {
        const tspec& s = specs[size_t(j)];
        if (map && !invalid_hex(s.hx, s.hy) && hexes[s.hy][s.hx].spec != 0)
            hexes[s.hy][s.hx].spec = uint16_t(j);
    }
}

// Moves the table entry only; the spec marks on the old and new hex are left to the caller.
void shift_source(int32_t n, int32_t dx, int32_t dy) {
    if (n <= 0 || n > nspecs || !map) return;
    tspec& s = specs[size_t(n)];
    if (invalid_hex(s.hx + dx, s.hy + dy)) return;
    s.hx += dx;
    s.hy += dy;
}

bool hex_outside_play(int32_t x, int32_t y) {
    if (!map || invalid_hex(x, y)) return true;
    const uint8_t typ = hexes[y][x].typ;
    return typ != hexnormalni && typ != hexhranicni7 && typ != hexustupovy7;
}

// After false for a unit that left the playable map, the pointer must not be used again: the unit
// has been destroyed.
bool shift_unit(TQVUnit* unit, int32_t dx, int32_t dy) {
    if (!unit) return false;
    if (hex_outside_play(unit->xs + dx, unit->ys + dy)) {
        // Off the map first: a unit marked not placed is destroyed without leaving its hexes,
        // which would keep pointing at it.
        if (unit->placed) remove_unit(unit, false);
        unit->placed = false;
        // The base is removed while its main building still exists, since remove_base is handed
        // that building. Other buildings of a base leave the base alone.
        if (TQVBuilding* b = as_building(unit)) {
            const tbase* base = base_of(b->base);
            if (b->base >= 1 && b->base <= maxbases && base && base->depot == b) remove_base(*b);
        }
        destroy_editor_unit(unit);
        return false;
    }
    const auto shift = [dx, dy](auto& x, auto& y) {
        x = decltype(x + 0)(x + dx);
        y = decltype(y + 0)(y + dy);
    };
    // All stored hex pairs take the same offset, so they keep their places relative to the unit.
    // Only xs and ys were checked against the map.
    shift(unit->xs, unit->ys);
    shift(unit->domovx, unit->domovy);
    shift(unit->remx, unit->remy);
    shift(unit->lastnahrx, unit->lastnahry);
    shift(unit->dalsix, unit->dalsiy);
    shift(unit->b_hx, unit->b_hy);
    shift(unit->e_hx, unit->e_hy);
    if (TQVBuilding* b = as_building(unit)) {
        shift(b->xs1, b->ys1);
        shift(b->xs2, b->ys2);
    }
    // Must follow the shifts, as it computes from the b_ and e_ hexes.
    update_unit_draw_position(unit);
    destroy_unit_tasks(unit);
    reassign_tasks(unit, nullptr, set_no_reassign_tasks());
    return true;
}

void update_unit_draw_position(TQVUnit* unit) {
    if (!unit || !unit->placed) return;
    // A step's end may lie off the map, where there is no hex to take a height from.
    const auto screen = [](int32_t x, int32_t y, int32_t& px, int32_t& py) {
        if (map && !invalid_hex(x, y))
            hex_coordinates(x, y, px, py);
        else
            hex_coordinates_without_height(x, y, px, py);
    };
    screen(unit->b_hx, unit->b_hy, unit->b_x, unit->b_y);
    screen(unit->e_hx, unit->e_hy, unit->e_x, unit->e_y);
    // Without phases the fraction is 0 / 1, which draws the unit at its start and avoids dividing
    // by zero. From 100 to 128 at phase 1 of 4 gives 100 + 28 / 4 = 107.
    const int64_t f = unit->nfazi > 0 ? unit->faze : 0, n = unit->nfazi > 0 ? unit->nfazi : 1;
    unit->draw_x = int32_t(unit->b_x + int64_t{unit->e_x - unit->b_x} * f / n);
    unit->draw_y = int32_t(unit->b_y + int64_t{unit->e_y - unit->b_y} * f / n);
}

// As with units, an object that would leave the playable map is gone after the call.
bool shift_env_object(tprekazka* object, int32_t dx, int32_t dy) {
    if (!object) return false;
    if (hex_outside_play(object->xs + dx, object->ys + dy)) {
        destroy_enviroment(object);
        return false;
    }
    object->xs += dx;
    object->ys += dy;
    return true;
}

// Tests the shifted position only; an object that may stay is not moved.
void delete_env_object_if_outside(tprekazka* object, int32_t dx, int32_t dy) {
    // The game's removal: its picture and sight area, its table slot taken by the last object.
    if (object && hex_outside_play(object->xs + dx, object->ys + dy)) destroy_enviroment(object);
}

int32_t map_width_hexes(const tmap* m) {
    if (!m) return 0;
    // Both ends count: columns 3 to 10 are 8 hexes.
    return m->hmaxx[m->hminy] - m->hminx[m->hminy] + 1;
}

int32_t map_height_hexes(const tmap* m) {
    if (!m) return 0;
    return m->hmaxy - m->hminy + 1;
}

} // namespace kelm
