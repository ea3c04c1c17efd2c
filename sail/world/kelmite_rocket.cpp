// The kelmite rocket (356..358): a scripted area weapon whose blast spreads in waves over up to
// ten distance classes, hitting each unit once in the first wave that reaches it and burning or
// removing the environment and the grass around its hex.
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_destruction.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "rules/hex_math.h"
#include "rules/sight_inputs.h"
#include "rules/unit_table.h"
#include "sail/world/world_builtins.h"

#include <algorithm>
#include <array>

namespace kelm {

namespace {

std::array<bool, maxjednotky + 1> bombarray{};

// Per wave 1..10: -1 destroys, any other value v damages by 10 v.
constexpr std::array<int32_t, 11> eff_lidi{0, -1, -1, 100, 100, 90, 80, 70, 60, 40, 20};
constexpr std::array<int32_t, 11> eff_auta{0, -1, 100, 95, 90, 80, 60, 45, 25, 5, 0};
constexpr std::array<int32_t, 11> eff_budovy{0, -1, -1, 100, 90, 75, 55, 35, 15, 0, 0};
// Per distance class 1..10: grass lowered by, grass tint, object effect (1 burnt, 2 destroyed).
constexpr std::array<int32_t, 11> trava_okolik{0, 150, 100, 67, 44, 30, 20, 13, 9, 6, 4};
constexpr std::array<int32_t, 11> trava_odstin{0, 400, 360, 320, 280, 240, 200, 160, 120, 80, 40};
constexpr std::array<int32_t, 11> trava_objekt{0, 2, 2, 1, 1, 1, 1, 1, 0, 0, 0};

uint8_t burnt_set(uint8_t set) {
    switch (set) {
    case 2:
        return 33;
    case 3:
        return 34;
    case 27:
        return 30;
    case 28:
        return 31;
    case 29:
        return 32;
    default:
        return set;
    }
}

void effect_on_units(int32_t x, int32_t y, int32_t n) {
    for (int32_t u = 1; u <= std::min(njednotek, maxjednotky); ++u) {
        TQVUnit* unit = jednotky[u];
        if (!unit || !unit->placed || !bombarray[static_cast<size_t>(u)]) continue;
        if (rocket_class(unit->xs - x, unit->ys - y) > n) continue;
        bombarray[static_cast<size_t>(u)] = false;
        int32_t v;
        switch (unit->FTyp) {
        case jednclovek:
            v = eff_lidi[static_cast<size_t>(n)];
            break;
        case jednvozidlo:
            v = eff_auta[static_cast<size_t>(n)];
            break;
        case jednbudova:
            v = eff_budovy[static_cast<size_t>(n)];
            break;
        default:
            continue;
        }
        if (v == -1) {
            destroy_unit(jednotky[u], true);
        } else if (SailWorldHooks.ubliz) {
            SailWorldHooks.ubliz(*unit, v * 10);
        } else {
            unit->health = std::max(0, unit->health - v * 10);
        }
    }
}

void effect_on_hexes(int32_t x, int32_t y, int32_t n) {
    for (int32_t r = 1;; ++r) {
        bool reached = false;
        int32_t hx = x + dxh[4] * r, hy = y + dyh[4] * r;
        for (int32_t dir = 0; dir < 6; ++dir)
            for (int32_t s = 0; s < r; ++s) {
                hx += dxh[static_cast<size_t>(dir)];
                hy += dyh[static_cast<size_t>(dir)];
                if (invalid_hex(hx, hy)) continue;
                const int32_t w = rocket_class(hx - x, hy - y);
                if (w > 10) continue;
                reached = true;
                if (w == n) {
                    sniz_travu_hexu(hx, hy, trava_okolik[static_cast<size_t>(w)]);
                    nastav_odstin_travy_hexu(hx, hy, trava_odstin[static_cast<size_t>(w)]);
                }
                tprekazka* p = hexes[hy][hx].prek;
                if (!p) continue;
                const int32_t effect = trava_objekt[static_cast<size_t>(w)];
                if (effect == 1) {
                    const uint8_t burnt = burnt_set(p->sada);
                    if (burnt != p->sada) {
                        // The burnt form stands on the hexes of its own shape, as a loaded game
                        // places it.
                        const int32_t reach = env_reach(*p);
                        change_env_kind(*p, burnt, p->cislo_v_sade);
                        renew_blocking_around(p->xs, p->ys, std::max(reach, env_reach(*p)));
                        sight_inputs_changed(); // the burnt set may block sight otherwise
                        if (UnitPictureHooks.priprav_obrazky_prekazky)
                            UnitPictureHooks.priprav_obrazky_prekazky(*p);
                    }
                } else if (effect == 2) {
                    destroy_enviroment_in_play(p);
                }
            }
        if (!reached) return;
    }
}

void impl_KelmiteRocket(tvalue& r, tmythread&, TSailArg* a) {
    // The value travels through unchanged; a wave outside 1..10 has no table row and does nothing.
    copy_value(r, *a[3].v);
    const int32_t n = a[2].i;
    if (n < 1 || n > 10) return;
    effect_on_units(a[0].i, a[1].i, n);
    effect_on_hexes(a[0].i, a[1].i, n);
}

void impl_PrepareKelmiteRocket(tvalue&, tmythread&, TSailArg*) {
    bombarray.fill(false);
    for (int32_t u = 1; u <= std::min(njednotek, maxjednotky); ++u)
        if (jednotky[u]) bombarray[static_cast<size_t>(u)] = true;
}

void impl_KelmiteExplosion(tvalue&, tmythread&, TSailArg* a) {
    if (SailWorldHooks.vybuch_generuj) SailWorldHooks.vybuch_generuj(a[0].i, a[1].i);
}

} // namespace

void register_kelmite_rocket_sail_functions() {
    register_sail_fce(356, impl_KelmiteRocket);
    register_sail_fce(357, impl_PrepareKelmiteRocket);
    register_sail_fce(358, impl_KelmiteExplosion);
}

} // namespace kelm
