// Fog of war: per hex and fog group, the observer count (`jakvidet`), the explored bit (`fog`),
// what the group last saw there (`bylovidet`); per unit, on how many of its hexes each group sees
// it (`kdokolikvidi`); and for the viewing group (`viewing_fog_group`, the group of ktery_hrac)
// the display code of each hex (`draw_fog`), the grass as last seen, the remembered images of
// buildings and crates and the discovery announcements.
//
// `zmen_fog` (map/fog_counts.h) is the one operation that changes a count; only sight calls it.
// A near observer adds 256, a far one 1; a hex hidden by a script carries an extra -16384 so no
// sight lifts it.
// The display, remembered-object and announcement branches run only for the viewing group and
// only while the fog is shown (druh_fogu 0).
#pragma once

#include "core/text/text_ids.h"
#include "map/unit_actions.h"
#include "rules/unit_predicates.h"

#include <cstdint>
#include <functional>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVBuilding;

// Exclamation kinds and numbers spoken on discoveries.
constexpr int32_t at_discovery = 6;
constexpr int32_t ex_oil = 24;
constexpr int32_t ex_kelmite = 25;
constexpr int32_t ex_crate = 26;
constexpr int32_t ex_enemy = 27;
// Dialogue-log kinds of discoveries (their texts are TID_info_crates_found and
// TID_info_deposit_found). The front end's log type and action enumerations hold the same names,
// so the map's numbers keep to a namespace of their own.
namespace dialog_log {
constexpr int32_t lt_Discovery = 2;
constexpr int32_t la_CenterOnPlace = 2;
} // namespace dialog_log

// What the fog asks of the areas above the map (the ground layer, the minimap, the interface),
// which do nothing while unset, and of the unit state (whether a unit is an enemy of a side, the
// nearest human of a side that sees a hex), which start set to the unit state's own procedures.
struct TFogHooks {
    // The ground layer repaints a node whose shown grass changed.
    std::function<void(int32_t nx, int32_t ny)> ground_grass_change;
    // The minimap in forced-redraw mode redraws at once.
    std::function<void()> minimap_redraw_now;
    // A line of the dialogue log with a text number, its kind and click action, at a hex.
    std::function<void(int32_t text, int32_t kind, int32_t action, int32_t x, int32_t y)>
        dialog_log;
    // A hint with a text number shown for ms milliseconds at a hex.
    std::function<void(int32_t text, int32_t ms, int32_t x, int32_t y)> hint_at;
    std::function<bool(const TQVUnit&, int32_t side)> unit_is_enemy_of_side =
        [](const TQVUnit& u, int32_t side) { return kelm::unit_is_enemy_of_side(side, &u); };
    std::function<TQVHuman*(int32_t x, int32_t y, int32_t side)> Get_nearest_human_in_sight =
        kelm::Get_nearest_human_in_sight;
};
extern TFogHooks FogHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_FOG_HOOKS_FIELDS(X)                                                                   \
    X(TFogHooks, ground_grass_change)                                                              \
    X(TFogHooks, minimap_redraw_now)                                                               \
    X(TFogHooks, dialog_log)                                                                       \
    X(TFogHooks, hint_at)                                                                          \
    X(TFogHooks, unit_is_enemy_of_side)                                                            \
    X(TFogHooks, Get_nearest_human_in_sight)

void zmen_pocet_viditelnych_poli_objektu(int32_t cfogu, int32_t xh, int32_t yh, int32_t zmena,
                                         bool fog_obj);
void reveal_fog(int32_t side, int32_t x, int32_t y);
void zmena_zobr_fogu();
void fog_trava(int32_t nx, int32_t ny);
void fog_trava_hex(int32_t hx, int32_t hy);
void fog_trava_reset();

// Passes a display code (with or without the change mark) to the screen sectors; before a map's
// sectors are made (while a map loads, and in tests without a view) the hex keeps the code
// itself, without the change mark.
void set_zobrfog(int32_t hx, int32_t hy, uint8_t code);

} // namespace kelm
