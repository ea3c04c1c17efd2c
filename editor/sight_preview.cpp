// The unit tool's sight and range preview.
#include "editor/sight_preview.h"

#include "editor/draw_switches.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "map/terrain_preparation.h"
#include "map/weapon_reach.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/sight_inputs.h"
#include "rules/unit_classes.h"
#include "rules/vehicle_rules.h"

#include <algorithm>

namespace kelm {

namespace {

// Turns the unit chosen in the panel into marks on the hexes. unit_tool_preview takes sight and
// ranges from the rules tables, clears the old marks, runs one of the three previews and reports
// the change for drawing. The previews themselves only add marks, so a direct caller has to clear
// first. Weapon numbers start at 1; one outside the table gives null, and the preview then stops.
const tdefweapon* weapon_def(int32_t w) {
    return w >= 1 && w <= std::min(nweapons, maxweapons) ? &defvehicles.weapons[size_t(w)]
                                                         : nullptr;
}

} // namespace

void clear_sight_marks() {
    for_map_hexes([](int32_t x, int32_t y) { hexes[y][x].sight_mark = 0; });
}

void sight_preview(int32_t r, int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return;
    // The editor's edits (undo among them) reach the walk's cells through the change count.
    sight_inputs_changed();
    hexes[y][x].sight_mark = mark_near_sight;
    // Far range 5 gives near range 12 / 3 = 4, and 4 gives 10 / 3 = 3.
    look_without_fog(x, y, (2 * r + 2) / 3, r, [](int32_t hx, int32_t hy, bool near) {
        hexes[hy][hx].sight_mark = near ? mark_near_sight : mark_far_sight;
    });
}

void range_preview(int32_t lower, int32_t upper, int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return;
    sight_inputs_changed();
    // Shooter and target are local stand-alone units that carry just the position and ranges set
    // here; the target is moved over the map's hexes in turn.
    TQVUnit shooter;
    shooter.xs = x;
    shooter.ys = y;
    // The unit's range fields are bytes, so 300 is stored as 255; the checks below still receive
    // the unclamped values.
    shooter.min_dosah_utoku = uint8_t(std::clamp(lower, 0, 255));
    shooter.max_dosah_utoku = uint8_t(std::clamp(upper, 0, 255));
    TQVUnit target;
    for_map_hexes([&](int32_t hx, int32_t hy) {
        target.xs = hx;
        target.ys = hy;
        // Direct fire is tested first, so a hex reachable both ways shows as direct.
        if (v_dosahu_prime_strelby(shooter, target, lower, upper))
            hexes[hy][hx].sight_mark = mark_direct_fire;
        else if (v_dosahu_neprime_strelby(shooter, hx, hy, lower, upper))
            hexes[hy][hx].sight_mark = mark_indirect_fire;
    });
}

void base_area_preview(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return;
    for_map_hexes([&](int32_t hx, int32_t hy) {
        const int32_t d = vzdalenost(x, y, hx, hy);
        if (d <= max_distance)
            hexes[hy][hx].sight_mark = mark_base_area;
        else if (d <= max_distance + max_distance_bonus)
            hexes[hy][hx].sight_mark = mark_base_bonus;
    });
}

// Returns taken before clear_sight_marks leave the earlier marks standing and request no redraw.
void unit_tool_preview(const TUnitPanelSettings& s, bool ctrl, int32_t x, int32_t y) {
    int32_t sight = 0, lower = 0, upper = 0;
    bool base_area = false;
    switch (panel_unit_kind(s.page)) {
    case 1: {
        if (s.class_number < 1 || s.class_number > std::min(nclasses, maxclasses)) return;
        const tdefclass& c = defhumans.classes[size_t(s.class_number)];
        sight = c.sight_bonus + defhumans.sight;
        lower = c.attack[1].minrange;
        upper = c.attack[1].maxrange;
        break;
    }
    case 2: {
        const tdefweapon* w = weapon_def(s.weapon);
        if (!w) return;
        sight = w->sight;
        lower = w->attack.minrange;
        upper = w->attack.maxrange;
        break;
    }
    case 3: {
        const tdefbuilding* b = building_def(s.building_type);
        if (!b) return;
        if (b->kind == 32 || b->kind == 33) {
            const tdefweapon* w = weapon_def(s.building_weapon);
            if (!w) return;
            sight = w->sight;
            lower = w->attack.minrange;
            // These buildings reach one hex further than their weapon: a maximum range of 4 is
            // previewed as 5.
            upper = w->attack.maxrange + 1;
        } else if (ctrl && (b->kind == bud_depot || b->kind == bud_warehouse)) {
            base_area = true;
        } else {
            return;
        }
        break;
    }
    default:
        return;
    }
    // A base area leaves both ranges at 0 and would fail this test, hence its exemption.
    if (ctrl && !base_area && !(lower >= 1 && upper > 0)) return;
    clear_sight_marks();
    if (!ctrl)
        sight_preview(sight, x, y);
    else if (base_area)
        base_area_preview(x, y);
    else
        range_preview(lower, upper, x, y);
    draw_info_changed();
}

} // namespace kelm
