// Sight and fog built-ins (244, 292..294, 330..335, 342..344, 520): what a side sees of units,
// hexes and areas; fixed and hidden observation points; revealing, showing and hiding areas;
// resetting the fog; the sides' fog groups and switching the fog off; and the built-in variable
// your_side, the viewing side.
#include "map/sight.h"

#include "core/startup/global_init.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "rules/game_data.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/qv_variables.h"
#include "sail/world/world_builtins.h"

#include <cstdint>
#include <limits>

namespace kelm {

namespace {

// The large observer count that keeps a shown hex seen whatever units come and go.
constexpr int32_t kShownCount = 16384;

// The fog group of a side in 0..9; reports a side outside the table and gives -1.
int32_t group_of(int32_t side, const char* who) {
    if (!valid_side(side)) {
        runtime_error(akt_thread, std::string(who) + ": side out of range");
        return -1;
    }
    return side_fog[static_cast<size_t>(side)];
}

// Whether an observation point of the side can be registered: a side above 9 names no fog group
// (the see area would be stored for side 9, which then sees it and RemoveSeeing of the given side
// cannot take it away); a negative side is the map's "every side".
bool registers_sight(int32_t side) {
    return side <= 9;
}

void impl_HiddenCamera(tvalue&, tmythread&, TSailArg* a) {
    const int32_t x = a[0].i, y = a[1].i, side = a[2].i;
    if (invalid_hex(x, y) || !hexes[y][x].prek) return;
    if (side < std::numeric_limits<int16_t>::min() || side > std::numeric_limits<int16_t>::max())
        return;
    if (!registers_sight(side)) return;
    reg_see_area(side, x, y, get_upgrade_value(35, side), -1, false);
}

void impl_See(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t g = group_of(a[0].i, "See");
    const TQVUnit* u = unit_by_number(a[1].i);
    set_bool(r, g >= 0 && g <= 9 && u && u->placed && u->kdokolikvidi[static_cast<size_t>(g)] != 0);
}

void impl_SeeXY(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t x = a[1].i, y = a[2].i;
    if (invalid_hex(x, y)) return set_int(r, 0);
    const int32_t g = group_of(a[0].i, "SeeXY");
    set_bool(r, g >= 0 && g <= 9 && jakvidet(x, y, static_cast<size_t>(g)) > 0);
}

void impl_SeeArea(tvalue& r, tmythread&, TSailArg* a) {
    int32_t seen = 0;
    if (area_with_hexes(a[1].i)) {
        const int32_t g = group_of(a[0].i, "SeeArea");
        if (g >= 0 && g <= 9)
            for (const auto& [x, y] : area_walk(a[1].i))
                if (jakvidet(x, y, static_cast<size_t>(g)) >= 1) ++seen;
    }
    set_int(r, seen);
}

void impl_PlaceSeeing(tvalue&, tmythread&, TSailArg* a) {
    if (invalid_hex(a[0].i, a[1].i) || !registers_sight(a[2].i)) return;
    reg_see_area(a[2].i, a[0].i, a[1].i, a[3].i, -1, true);
}
void impl_RemoveSeeing(tvalue&, tmythread&, TSailArg* a) {
    unreg_see_area(a[2].i, a[0].i, a[1].i);
}

// Reports a side outside 0..9 or an area outside 1..200 that the area built-ins cannot address.
bool area_args_ok(int32_t side, int32_t area, const char* who) {
    if (valid_side(side) && area >= 1 && area <= maxarea) return true;
    runtime_error(akt_thread, std::string(who) + ": side or area out of range");
    return false;
}

void impl_RevealFogArea(tvalue&, tmythread&, TSailArg* a) {
    if (!area_args_ok(a[0].i, a[1].i, "RevealFogArea")) return;
    for (const auto& [x, y] : area_walk(a[1].i))
        reveal_fog(a[0].i, x, y);
}

void impl_ShowArea(tvalue&, tmythread&, TSailArg* a) {
    if (!area_args_ok(a[0].i, a[1].i, "ShowArea")) return;
    const auto g = static_cast<size_t>(side_fog[static_cast<size_t>(a[0].i)]);
    for (const auto& [x, y] : area_walk(a[1].i)) {
        int32_t& count = jakvidet(x, y, g);
        count = static_cast<int32_t>(int64_t{count} + kShownCount);
    }
    reset_LOS();
}

void impl_HideArea(tvalue&, tmythread&, TSailArg* a) {
    const int32_t side = a[0].i;
    if (side > 8) return;
    if (!area_args_ok(side, a[1].i, "HideArea")) return;
    const auto g = static_cast<size_t>(side_fog[static_cast<size_t>(side)]);
    for (const auto& [x, y] : area_walk(a[1].i)) {
        thex& h = hexes[y][x];
        int32_t& count = jakvidet(x, y, g);
        count = static_cast<int32_t>(int64_t{count} - kShownCount);
        h.fog = static_cast<uint16_t>(h.fog & (255 - bitf[g]));
    }
    reset_LOS();
}

void impl_ResetFog(tvalue&, tmythread&, TSailArg*) {
    reset_fog();
}

void impl_ClearAllFogForSide(tvalue&, tmythread&, TSailArg* a) {
    const int32_t side = a[0].i;
    if (side < 1 || side > 8 || !map) return;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[static_cast<size_t>(y)];
             x <= map->hmaxx[static_cast<size_t>(y)]; ++x)
            reveal_fog(side, x, y);
}

void impl_GetSideFog(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t side = a[0].i;
    set_int(r, side >= 1 && side <= 9 ? side_fog[static_cast<size_t>(side)] : 0);
}

// Redraws the fog the viewing player sees after its group or the fog mode changed.
void redraw_fog() {
    fogobj_reset_all();
    zmena_zobr_fogu();
    fog_trava_reset();
}

void impl_ChangeSideFog(tvalue&, tmythread&, TSailArg* a) {
    const int32_t side = a[0].i, group = a[1].i;
    if (side < 1 || side > 9 || group < 1 || group > 9) return;
    if (side_fog[static_cast<size_t>(side)] == group) return;
    side_fog[static_cast<size_t>(side)] = group;
    if (side == ktery_hrac) {
        // The local side's new group is the viewer's, a spectator's too.
        spectator_fog_group = -1;
        redraw_fog();
        if (UnitStateHooks.deselect_all) UnitStateHooks.deselect_all();
        jednotky_zmeneny = true;
    }
    reset_LOS();
}

void impl_FogOff(tvalue&, tmythread&, TSailArg* a) {
    const bool off = a[0].i != 0;
    if (off && Multiplayer) return;
    if (off && druh_fogu != 2)
        druh_fogu = 2;
    else if (!off && druh_fogu != 0)
        druh_fogu = 0;
    else
        return;
    redraw_fog();
    jednotky_zmeneny = true;
    info_zmeneno = true;
}

void read_your_side(tvalue& out) {
    set_int(out, ktery_hrac);
}

// Side 0 watches without fog; a side 1..9 views with its own fog group (a spectator's group
// gives way to it). The fog display and the unit views are rebuilt for the new viewer.
void write_your_side(const tvalue& v) {
    const int32_t side = to_int(v);
    if (side == ktery_hrac || side < 0 || side > 9) return;
    if (side == 0) {
        druh_fogu = 2;
    } else {
        druh_fogu = 0;
        spectator_fog_group = -1;
    }
    ktery_hrac = side;
    zmena_zobr_fogu();
    fog_trava_reset();
    fogobj_reset_all();
    if (UnitStateHooks.deselect_all) UnitStateHooks.deselect_all();
    jednotky_zmeneny = true;
}

} // namespace

void register_sight_sail_functions() {
    register_sail_variable(2, read_your_side, write_your_side);
    register_sail_fce(244, impl_HiddenCamera);
    register_sail_fce(292, impl_See);
    register_sail_fce(293, impl_SeeXY);
    register_sail_fce(294, impl_SeeArea);
    register_sail_fce(330, impl_PlaceSeeing);
    register_sail_fce(331, impl_RemoveSeeing);
    register_sail_fce(332, impl_RevealFogArea);
    register_sail_fce(333, impl_HideArea);
    register_sail_fce(334, impl_ShowArea);
    register_sail_fce(335, impl_ResetFog);
    register_sail_fce(520, impl_ClearAllFogForSide);
    register_sail_fce(342, impl_GetSideFog);
    register_sail_fce(343, impl_ChangeSideFog);
    register_sail_fce(344, impl_FogOff);
}

} // namespace kelm
