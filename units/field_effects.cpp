// Field effects: the kelmite blast, the blasts of exploding units and charges, the oil barrel,
// space and time shifting, and burning map objects.
#include "units/field_effects.h"

#include "map/double_lasers.h"
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "map/terrain_costs.h"
#include "map/unit_destruction.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/random_streams.h"
#include "rules/rule_blocks.h"
#include "rules/sight_inputs.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "units/activity_codes.h"
#include "units/combat_hooks.h"
#include "units/unit_sim_calls.h"
#include "units/wounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kelm {

namespace {

// Applies blasts, shifts and fire to the units and objects of the map. The kelmite blast is spread
// over several calls: Faze 0 is the centre, and each later Faze one band of distance, units first
// and then hexes. The other blasts act in a single call. Where a hit may destroy units, the
// targets are gathered first and each is looked up again before its turn. Burning swaps a map
// object for its burnt form and renews what depends on its shape.
constexpr int32_t kMaxKelmiteHits = 1000;
constexpr int32_t kGenericRemains = 45;

// These are exactly the values burnt_partner can return. A new burnt form has to be added in both
// places, or it could be burnt again.
bool is_burnt(int32_t type) {
    return type == 5 || type == 23 || type == 25 || type == 31 || type == kGenericRemains;
}

tprekazka* object_on(int32_t x, int32_t y) {
    return invalid_hex(x, y) ? nullptr : hexes[y][x].prek;
}

// Types count from 1, so 0 and numbers beyond the table give null, and callers have to expect
// that.
const tdefenviroment* environment_type(int32_t type) {
    if (type < 1 || type > maxenviroments) return nullptr;
    return &defenviroments.enviroments[static_cast<size_t>(type)];
}

// Whether the unit still stands in the table under its number (an earlier hit of the same pass
// may have destroyed it).
bool still_in_table(const TQVUnit* u, int32_t number) {
    // The pointer is only compared, not followed, as the unit may be gone. That is why the number
    // is passed separately and not read from the unit.
    return number >= 1 && number <= maxjednotky && jednotky[number] == u;
}

// The number is copied when the unit is picked, while it is still there to be read. For the
// kelmite blast the weight is in thousandths of full damage.
struct TWeighted {
    TQVUnit* unit = nullptr;
    int32_t number = 0;
    int32_t weight = 0;
};

// Reporting comes before the removal because the log and the events still need the unit. A driver
// is reported as a loss of its own, though only the vehicle is handed to destroy.
void kill_outright(TQVUnit& u, const tutok& r) {
    if (CombatHooks.LogUnitKilled) CombatHooks.LogUnitKilled(u, r.odkoho_strana);
    sim::event(SE_UnitDestroyed, {u.cislo});
    sim::event(SE_UnitDestroyed_Extra, {u.cislo, r.odkoho_strana, r.odkoho_cislo});
    if (const TQVVehicle* v = as_vehicle(&u); v && v->driver) {
        sim::event(SE_UnitDestroyed, {v->driver->cislo});
        sim::event(SE_UnitDestroyed_Extra, {v->driver->cislo, r.odkoho_strana, r.odkoho_cislo});
    }
    sim::destroy(u);
}

// A unit of the given kind (1 human, 2 vehicle, 3 building) on the hex loses the blast's fixed
// damage for its kind; armour does not apply.
void blast_hurts(int32_t x, int32_t y, const TQVUnit* source) {
    TQVUnit* u = hexes[y][x].jedn;
    // FTyp is used as an index into the damage table, so crates and unknown types must leave
    // first. The source is skipped because its own body may cover some of the hexes.
    if (!u || u == source || u->FTyp < jednclovek || u->FTyp > jednbudova) return;
    ubliz(*u, Explosion_Damage[u->FTyp], 0, false);
}

void burn(int32_t x, int32_t y, bool nine_remains) {
    tprekazka* o = object_on(x, y);
    // Something already burnt stays as it is, so repeated fire on one hex does no more.
    if (!o || o->sada == kGenericRemains || is_burnt(o->sada)) return;
    const tdefenviroment* type = environment_type(o->sada);
    if (!type || !type->destroy) return;
    const int32_t burnt = burnt_partner(o->sada);
    const tdefenviroment* after = environment_type(burnt);
    sight_inputs_changed(); // a burnt obstacle may block sight otherwise
    // How many pictures there are to choose from: nine for the generic remains when asked for,
    // otherwise the count of the burnt type, but at least 1.
    const int32_t pictures = nine_remains && burnt == kGenericRemains ? 9
                             : after                                  ? std::max(1, after->count)
                                                                      : 1;
    // The burnt form stands on the hexes of its own shape, as a loaded game places it.
    const int32_t reach = env_reach(*o);
    change_env_kind(*o, burnt, rand_create(pictures) + 1);
    // The reach of the old form was taken before the change. Using the larger of the two also
    // renews hexes that a bigger object has just given up.
    renew_blocking_around(o->xs, o->ys, std::max(reach, env_reach(*o)));
    if (UnitPictureHooks.priprav_obrazky_prekazky) UnitPictureHooks.priprav_obrazky_prekazky(*o);
    unreg_see_area(-1, o->xs, o->ys);
}

} // namespace

int32_t burnt_partner(int32_t type) {
    switch (type) {
    case 4:
        return 5;
    case 10:
        return 31;
    case 22:
        return 23;
    case 24:
        return 25;
    default:
        return kGenericRemains;
    }
}

// Meant to be called with a growing Faze as the blast spreads. The units go first, while the
// objects around them are still standing.
void KelmiteRocketEffect(tutok& Utok, int32_t Faze) {
    KelmiteRocketEffect_on_units(Utok, Faze);
    KelmiteRocketEffect_on_hexes(Utok, Faze);
}

void KelmiteRocketEffect_on_units(const tutok& Utok, int32_t Faze) {
    std::vector<TWeighted> list;
    auto add = [&](TQVUnit* u, int32_t weight) {
        // Units past the limit of 1000 in one phase are left out of the hit.
        if (!u || static_cast<int32_t>(list.size()) >= kMaxKelmiteHits) return;
        list.push_back({u, u->cislo, weight});
    };
    if (Faze == 0) {
        if (!invalid_hex(Utok.xh, Utok.yh)) add(hexes[Utok.yh][Utok.xh].jedn, 1000);
    } else {
        const int64_t range = int64_t{KelmiteRocket_Range} * 86;
        // The bands join without gap or overlap: Faze 1 covers distances 44 to 129, Faze 2 covers
        // 130 to 215. A unit that stays put is therefore hit in one phase only.
        const int64_t lo = int64_t{Faze} * 86 - 43, hi = int64_t{Faze} * 86 + 43;
        for (int32_t i = 1; i <= njednotek; ++i) {
            TQVUnit* u = jednotky[i];
            if (!u || !u->placed) continue;
            // People inside something are not hit separately from what they sit in.
            if (const TQVHuman* h = as_human(u); h && h->jeuvnitr) continue;
            const int32_t dx = Utok.xh - u->xs, dy = Utok.yh - u->ys;
            // Offsets beyond 100 are skipped before they are used as indexes into the distance
            // table.
            if (std::abs(dx) > 100 || std::abs(dy) > 100) continue;
            const int32_t d = rvzd[dx][dy];
            if (d <= lo || d > hi || range <= 0) continue;
            // Damage fades in a straight line. With a range of 10 hexes, or 860, a unit at 86 gets
            // the full 1000, one at 172 gets 900 and one at 860 gets 100.
            add(u, round_even(static_cast<double>(range + 86 - d) * 1000.0 /
                              static_cast<double>(range)));
        }
    }
    for (const TWeighted& w : list) {
        // Killing one target can take others with it, so a unit may be gone before its turn.
        if (!still_in_table(w.unit, w.number)) continue;
        // Within this range health and armour do not matter; further out the normal wounding
        // decides, scaled by the weight.
        if (Faze <= KelmiteExplosion_TotalDestroyRange)
            kill_outright(*w.unit, Utok);
        else
            vyhodnot_zraneni(Utok.sila, w.unit, Utok.odkoho_strana, w.weight / 1000.0, Utok.odkoho,
                             1.0);
    }
}

void KelmiteRocketEffect_on_hexes(tutok& Utok, int32_t Faze) {
    if (Faze == 0) {
        if (invalid_hex(Utok.xh, Utok.yh)) return;
        if (hexes[Utok.yh][Utok.xh].prek) {
            destroy_enviroment_in_play(hexes[Utok.yh][Utok.xh].prek);
            Utok.sm = 100;
        }
        znic_travu(Utok.xh, Utok.yh);
        return;
    }
    const int64_t lo = int64_t{Faze} * 86 - 43, hi = int64_t{Faze} * 86 + 43;
    // Rings count steps, the bands use the table's distance, and a hex on a farther ring can still
    // fall into this band. So three more rings are searched and the band test does the sorting.
    for (int32_t p = Faze; p <= Faze + 3; ++p)
        walk_ring(Utok.xh, Utok.yh, p, [&](int32_t x, int32_t y) {
            if (invalid_hex(x, y)) return;
            const int32_t d = rvzd[x - Utok.xh][y - Utok.yh];
            if (d <= lo || d > hi) return;
            // Distances from 44 to 85 would divide to 0, and the square root below would then make
            // the grass loss infinite. With k of 4 the grass drops by 50 and the tint by 3529.
            const int32_t k = std::max(1, d / 86);
            sniz_travu_hexu(x, y, static_cast<int32_t>(100.0 / std::sqrt(static_cast<double>(k))));
            zmen_odstin_travy_hexu(x, y, round_even(-60000.0 / (int64_t{k} * k + 1)));
            if (!hexes[y][x].prek) return;
            // Near the centre objects vanish, farther out they burn, and from the ruin range on
            // they are left standing.
            if (Faze <= KelmiteExplosion_TotalDestroyRange) {
                destroy_enviroment_in_play(hexes[y][x].prek);
                Utok.sm = 100;
            } else if (Faze < KelmiteRocket_RuinRange) {
                BurnEnvironment(x, y);
            }
        });
}

void ExplosionEffect_on_hexes(TQVUnit* obj, int32_t cilx, int32_t cily) {
    int32_t x = cilx, y = cily;
    // A 0 in either coordinate means no place was given, and the unit's own position is used.
    if (obj && (cilx == 0 || cily == 0)) {
        x = obj->xs;
        y = obj->ys;
    }
    if (invalid_hex(x, y)) return;
    // A blast without a unit, such as that of a barrel, is handled like the small one of a crate.
    const int32_t kind = obj ? obj->FTyp : jednbedny;
    switch (kind) {
    case jednvozidlo:
        sniz_travu_hexu(x, y, 50);
        zmen_odstin_travy_hexu(x, y, -300);
        // Grass suffers less with distance, 20 in the first ring and 10 in the second. The damage
        // to units is the same in both, and a unit covering several of these hexes is hurt once
        // for each.
        for (int32_t j = 1; j <= 2; ++j)
            walk_ring(x, y, j, [&](int32_t hx, int32_t hy) {
                if (invalid_hex(hx, hy)) return;
                sniz_travu_hexu(hx, hy, 20 / j);
                zmen_odstin_travy_hexu(hx, hy, -300);
                blast_hurts(hx, hy, obj);
            });
        // Comes after the ring walk, with the same radius of 2, so the travel costs reflect the
        // changed hexes.
        spocti_narocnosti_v_kruhu(x, y, 2);
        break;
    case jednbudova: {
        const TQVBuilding* b = as_building(obj);
        if (b && b->okoli) {
            const thexshape& shape = *b->okoli;
            // The shape's count may differ from the number of stored points; the smaller one is
            // used, and a negative count means no points.
            const size_t n =
                std::min(shape.points.size(), static_cast<size_t>(std::max(0, shape.count)));
            for (size_t i = 0; i < n; ++i) {
                const int32_t hx = x + shape.points[i].x, hy = y + shape.points[i].y;
                if (invalid_hex(hx, hy)) continue;
                sniz_travu_hexu(hx, hy, 10);
                zmen_odstin_travy_hexu(hx, hy, -300);
                blast_hurts(hx, hy, obj);
            }
        }
        spocti_narocnosti_v_kruhu(x, y, 6);
        break;
    }
    // The small blast marks only the ground: unlike the two cases above it hurts no neighbours.
    default: // a human, a crate, or no unit
        sniz_travu_hexu(x, y, 20);
        zmen_odstin_travy_hexu(x, y, -300);
        for (size_t d = 0; d < 6; ++d) {
            const int32_t hx = x + dxh[d], hy = y + dyh[d];
            if (invalid_hex(hx, hy)) continue;
            sniz_travu_hexu(hx, hy, 10);
            zmen_odstin_travy_hexu(hx, hy, -300);
        }
        spocti_narocnosti_v_kruhu(x, y, 1);
        break;
    }
}

void DoOilBarrelAttack(int32_t xh, int32_t yh, const tutok& record) {
    if (CombatHooks.vybuch_generuj) CombatHooks.vybuch_generuj(xh, yh, 6, 12, 1, false);
    ExplosionEffect_on_hexes(nullptr, xh, yh);
    std::vector<TWeighted> hit;
    // Directions 0 to 5 are the neighbours and 6 stands for the hex itself, which is therefore hit
    // last.
    for (size_t d = 0; d <= 6; ++d) {
        const int32_t x = d == 6 ? xh : xh + dxh[d], y = d == 6 ? yh : yh + dyh[d];
        if (invalid_hex(x, y)) continue;
        TQVUnit* u = hexes[y][x].jedn;
        // Crates of type 4 survive the barrel.
        if (!u || (u->FTyp == jednbedny && u->CrateType == 4)) continue;
        // A unit covering several of the seven hexes is listed once, so it takes the damage once.
        if (std::none_of(hit.begin(), hit.end(), [&](const TWeighted& w) { return w.unit == u; }))
            hit.push_back({u, u->cislo, 1});
    }
    for (const TWeighted& w : hit) {
        // A crate broken by an earlier hit is gone from the crate list.
        bool there = still_in_table(w.unit, w.number);
        if (!there)
            for (const tjednabedna* c = seznam_beden; c && !there; c = c->next)
                there = c->obj == w.unit;
        // The hit carries neither a side nor an attacker, so nobody is named as the cause of the
        // losses.
        if (there) vyhodnot_zraneni(record.sila, w.unit, -1, 1.0, nullptr, 1.0);
    }
}

void DoSpaceShifting(int32_t x, int32_t y, int32_t percent, const tutok& record) {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        // The unit that caused the shift is not moved by it.
        if (!u || !u->placed || u->FActivity == act_unplaced || u == record.odkoho) continue;
        const int32_t d = vzdalenost(x, y, u->xs, u->ys);
        // Units are pushed away from the centre. One standing exactly on it has no such direction
        // and gets a random one; the random stream is used only in that case.
        const int32_t direction = d == 0 ? rand_cinnosti(6) : urci_smer(x, y, u->xs, u->ys);
        if (d > 5 || d < 0) continue;
        // The table is indexed by distance, so the limit of 5 above and its size belong together.
        // The percentage is applied in 64 bits and cut down: 3 at 50 percent gives 1.
        const int32_t push = static_cast<int32_t>(
            int64_t{SpaceShifitng_Strange[static_cast<size_t>(d)]} * percent / 100);
        if (CombatHooks.ShiftUnit) CombatHooks.ShiftUnit(*u, direction, push);
    }
}

namespace {

// Each hex counts how many time fields cover it, so overlapping fields can come and go one by one.
// The count is held between 0 and 255 and does not wrap.
void time_shifting(int32_t x, int32_t y, int32_t Range, int32_t change) {
    time_fields_written = true;
    auto count = [&](int32_t hx, int32_t hy) {
        if (invalid_hex(hx, hy)) return;
        uint8_t& c = hexes[hy][hx].TimeShiftingCount;
        c = static_cast<uint8_t>(std::clamp(c + change, 0, 255));
    };
    count(x, y);
    for (int32_t p = 1; p <= std::min(Range, maxvzd); ++p)
        walk_ring(x, y, p, count);
}

} // namespace

void Register_TimeShifting(int32_t x, int32_t y, int32_t Range) {
    time_shifting(x, y, Range, 1);
}

// Must get the same place and Range as the matching registration, otherwise some hexes keep a
// count that no field stands for.
void Unregister_TimeShifting(int32_t x, int32_t y, int32_t Range) {
    time_shifting(x, y, Range, -1);
}

void BurnEnvironment(int32_t x, int32_t y) {
    burn(x, y, false);
}

// Differs from BurnEnvironment only for objects that turn into the generic remains, where it picks
// among nine pictures.
void BurnEnvironment2(int32_t x, int32_t y) {
    burn(x, y, true);
}

void rebuild_maps() {
    nastav_blokovani();
    nastav_narocnosti();
    reset_LOS();
}

// Asks the same questions as burn without changing anything, so a change to the conditions there
// has to be repeated here.
bool CanBeBurned(int32_t x, int32_t y) {
    const tprekazka* o = object_on(x, y);
    if (!o) return false;
    const tdefenviroment* type = environment_type(o->sada);
    return type && type->destroy && !is_burnt(o->sada);
}

} // namespace kelm
