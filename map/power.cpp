// Power balance of the pools, the powered tests and the marker list.
#include "map/power.h"

#include "core/diag/assertion.h"
#include "map/bases.h"
#include "map/creation_hooks.h"
#include "map/double_lasers.h"
#include "map/extensions.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_actions.h"
#include "map/unit_destruction.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/rule_lookups.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace kelm {

// Works out each power pool's balance and rebuilds the marker list that shows its effects.
// resolve_power is the entry: resolve_pool sums needs and production, starts or holds plants and
// stores the result in pool.power, then lapsers are matched to it and view_blackouts rebuilds the
// state markers. The need functions rest on the staff and extension tests, and the powered tests
// read the stored percentage, so they reflect the last resolution. This flag is raised around a
// single get_need call in resolve_pool, which keeps other calls from switching extensions.
bool naostro = false;

namespace {

// A building must be above this health to enter the first pass of the balance; at exactly 250 it
// neither needs nor gives power there.
constexpr int32_t kHealthWorking = 250;

int32_t kind_of(const TQVBuilding& b) {
    return get_kind(b.druh);
}
const tdefbuilding* def_of(int32_t type) {
    if (type < 0 || static_cast<size_t>(type) >= defbuildings.buildings.size()) return nullptr;
    return &defbuildings.buildings[static_cast<size_t>(type)];
}
// The sign carries the role: negative for a power plant, positive for a consumer. An unknown type
// gives 0 and so counts as neither.
int32_t energy_of(int32_t type) {
    const tdefbuilding* d = def_of(type);
    return d ? d->energy : 0;
}
// A range test, so the lab kinds must stay contiguous from bud_lab to bud_lab2.
bool is_lab(int32_t kind) {
    return kind >= bud_lab && kind <= bud_lab2;
}
bool is_gun_post(int32_t kind) {
    return kind == bud_bunker || kind == bud_turret;
}

// Occupant slots count from 1; the second bound keeps a too large nuvnitr from reading past the
// array.
bool has_occupant(const TQVBuilding& b, TClassType type) {
    for (int32_t i = 1; i <= b.nuvnitr && i <= maxuvnitr; ++i) {
        const TQVUnit* o = b.uvnitr[static_cast<size_t>(i)];
        if (o && get_class_type(*o) == type) return true;
    }
    return false;
}

// Sets novacinnost even when the activity is unchanged. Phase counters are left alone, so a caller
// that needs a fresh cycle sets faze and nfazi itself.
void switch_to(TQVUnit& u, int32_t activity) {
    u.SetActivity(activity);
    u.novacinnost = true;
}

// A part number outside its table gives 0 instead of an invalid read.
int32_t produced_in(const auto& table, int32_t n) {
    return n >= 0 && static_cast<size_t>(n) < table.size()
               ? table[static_cast<size_t>(n)].produced_in
               : 0;
}
// The extension kinds the vehicle in production needs.
std::array<int32_t, 4> needed_extensions(const TQVBuilding& b) {
    const auto& v = defvehicles;
    return {produced_in(v.chassis, b.crchassis), produced_in(v.engines, b.crengine),
            produced_in(v.controls, b.crcontrol), produced_in(v.weapons, b.crweapon)};
}
// The vehicle in production needs an apeman for its first quarter and none is inside.
bool misses_apeman(const TQVBuilding& b) {
    // Integer division sets the limit: with nfazi 43 the apeman is needed in phases below 10, and
    // from phase 10 on he may leave.
    return b.crcontrol == controler_apeman && b.faze < b.nfazi / 4 &&
           GetApemanFrombuilding(b) == nullptr;
}
// Research numbers for which can_work_plus asks for an apeman in addition to the scientist.
bool apeman_technology(int32_t t) {
    return t == 2 || t == 3 || t == 4 || t == 11;
}

// Only humans inside who control at least one vehicle are updated, so the tower's change of power
// reaches the vehicles through their drivers.
void refresh_controllers(TQVBuilding& b) {
    for (int32_t i = 1; i <= b.nuvnitr && i <= maxuvnitr; ++i)
        if (TQVHuman* h = as_human(b.uvnitr[static_cast<size_t>(i)]); h && h->RemoteCount > 0)
            UpdateRemoteVehicles(*h);
}

bool armed_with_lapser(const TQVBuilding& b) {
    return is_gun_post(kind_of(b)) && getBaseWeapon(b.zbran) == weap_ru_TimeLapser;
}
// The removal must come first, so that the new placement starts from a cleared state under the
// pool's current power.
void replace_lapser(TQVBuilding& b) {
    Unplace_TimeLapser(&b);
    Place_TimeLapser(&b);
}

// Two passes over the units. The first sums needs, counts kelmium plants as running and puts oil
// and solar plants on hold; the second starts held plants in unit order until the need is met.
// Sums are 64-bit and saturated only when stored.
void resolve_pool(tpool& pool) {
    // A balance taken from a save is kept as it is: no plant is switched and no figure
    // recalculated.
    if (pool.balance_as_saved) return;
    tpower& pw = pool.power;
    // Must be read before the reset below, since the lapser step compares the old state with the
    // new one.
    const bool was_zero = pw.prodmax == 0;
    pw = tpower{};
    int64_t need = 0, needmax = 0, prod = 0, prodmax = 0, solar = 0;
    bool lapser = false, tower = false;
    auto of_pool = [&pool](const TQVBuilding* b) {
        const tbase* base = b ? base_of(b->base) : nullptr;
        return base && base->pool == &pool;
    };
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVBuilding* b = as_building(jednotky[i]);
        if (!b || !b->placed || b->health <= kHealthWorking || !of_pool(b)) continue;
        const int32_t kind = kind_of(*b), energy = energy_of(b->druh);
        if (energy < 0) {
            // An idle plant is given a full work cycle; at level 2 that is (2 + 10) * 4 = 48
            // phases.
            if (b->FActivity == act_none) {
                switch_to(*b, act_make_power);
                b->faze = 1;
                b->nfazi = (b->level + 10) * 4;
            }
            // A plant busy with something else, such as being built, adds nothing to prodmax
            // either.
            if (b->FActivity != act_make_power && b->FActivity != act_on_hold) continue;
            const int32_t p = get_prodmax(*b);
            prodmax += p;
            if (kind == bud_ppoil) {
                switch_to(*b, act_on_hold);
            } else if (kind == bud_ppsolar) {
                switch_to(*b, act_on_hold);
                // Solar output is kept apart from prod: it is available but not yet started, and
                // it lowers the share that oil has to cover.
                solar += p;
            } else if (kind == bud_ppkelmium) {
                prod += p;
            } else {
                // Rules that give another kind a production: the engine log records the failed
                // invariant and the plant is left out of the balance.
                AssertionReport("Unknown power source!", __FILE__, __LINE__);
            }
        } else if (energy > 0 && b->FActivity != act_build && b->FActivity != act_suspend &&
                   !is_extension_kind(kind)) {
            // Read before the flag is raised, as the maximum counts the attached extensions
            // whatever they are doing. Extensions themselves are excluded above because their
            // factory's need already includes them.
            needmax += get_needmax(*b);
            // With the flag set, get_need also starts the extensions the current vehicle needs and
            // stops the others, so the need matches what will really run.
            naostro = true;
            need += get_need(*b);
            naostro = false;
            lapser = lapser || Unit_is_TimeLapser(b);
            tower = tower || kind == bud_ct;
        }
    }
    // What oil must cover after kelmium and solar. With need 100, kelmium 40 and solar 30 it is
    // 30: two oil plants of 20 bring it to 10 and then -10, and a third stays on hold.
    int64_t deficit = std::max<int64_t>(need - (prod + solar), 0);
    for (int32_t i = 1; i <= njednotek && prod < need; ++i) {
        TQVBuilding* b = as_building(jednotky[i]);
        if (!b || !b->placed || !of_pool(b) || b->FActivity != act_on_hold) continue;
        if (energy_of(b->druh) >= 0) continue;
        const int32_t kind = kind_of(*b);
        if (kind == bud_ppoil) {
            // Skips this oil plant but goes on looking, because a solar plant later in the list
            // may still be wanted.
            if (deficit <= 0) continue;
            switch_to(*b, act_make_power);
            const int32_t p = get_prodmax(*b);
            prod += p;
            deficit -= p;
        } else if (kind == bud_ppsolar || kind == bud_ppkelmium) {
            switch_to(*b, act_make_power);
            prod += get_prodmax(*b);
        }
    }
    pw.need = saturate_amount(need);
    pw.needmax = saturate_amount(needmax);
    pw.prod = saturate_amount(prod);
    pw.prodmax = saturate_amount(prodmax);
    // Rounded down, so 199 of 200 gives 99 and full power is never shown early. No need at all
    // counts as 100, which also avoids dividing by zero.
    pw.percent =
        static_cast<uint8_t>(need <= prod ? 100 : std::clamp<int64_t>(prod * 100 / need, 0, 100));

    // Lapsers depend on whether the pool has any production, not on the percentage, so they are
    // replaced just when prodmax moves to or from zero.
    if (lapser && was_zero != (pw.prodmax == 0))
        for (int32_t i = 1; i <= njednotek; ++i) {
            TQVBuilding* b = as_building(jednotky[i]);
            if (b && b->placed && of_pool(b) && armed_with_lapser(*b)) replace_lapser(*b);
        }
    // Runs after the new balance is stored, so the updated vehicles see the current power.
    if (tower)
        for (int32_t i = 1; i <= njednotek; ++i) {
            TQVBuilding* b = as_building(jednotky[i]);
            if (b && b->placed && of_pool(b) && kind_of(*b) == bud_ct) refresh_controllers(*b);
        }
}

// Appends a state marker on the unit's hex for fog group 0 and the unit's own; false when the
// list is full.
bool append_marker(const TQVUnit& u, int8_t type, bool hint) {
    // Entries count from 1 and nspecs is the last one used, hence the increment before the access.
    if (nspecs >= maxspecs) return false;
    tspec& m = specs[static_cast<size_t>(++nspecs)];
    m = tspec{};
    m.hx = u.xs;
    m.hy = u.ys;
    m.typ = type;
    m.videt[0] = true;
    if (u.strana <= 9) {
        const int32_t g = side_fog[u.strana];
        if (g >= 0 && g <= 9) m.videt[static_cast<size_t>(g)] = true;
    }
    // Hints go to the local player alone; other sides' units still get their markers.
    if (hint && u.strana == ktery_hrac && PowerHooks.Common_Hint) PowerHooks.Common_Hint(type);
    return true;
}

// Returns 0 for no marker. The limits are exclusive: 24 percent gives PowerZero, 25 to 59
// PowerLow, 60 to 84 PowerMed, 85 to 99 PowerHigh.
int8_t power_marker(TQVBuilding& b) {
    const tpool* p = pool_of_base(b.base);
    if (!p) return spec_PowerZero;
    // Tested before the need, so a gun post in a pool without production is marked even when it
    // asks for nothing.
    if (is_gun_post(kind_of(b)) && p->power.prodmax == 0) return spec_PowerZero;
    if (get_need(b) <= 0) return 0;
    const int32_t pc = p->power.percent;
    if (pc < 25) return spec_PowerZero;
    if (pc < 60) return spec_PowerLow;
    if (pc < 85) return spec_PowerMed;
    if (pc < 100) return spec_PowerHigh;
    return 0;
}

// Adds markers in a fixed order, and one building can get several. LowPower is reset first and set
// again only by the power branches, so it always describes the latest rebuild.
void building_markers(TQVBuilding& b) {
    b.LowPower = false;
    const int32_t kind = kind_of(b);
    const int32_t a = b.FActivity;
    if (Unit_is_Teleport(&b) && b.TeleportExit.x == 0)
        append_marker(b, spec_TeleportExitNoPlaced, true);
    if (a == act_recycle && makes_vehicles(kind) && !can_work(&b))
        append_marker(b, spec_NeedMechanic, true);
    // Shown in the last two phases before the end: with nfazi 20, phases 18 and 19.
    if (a == act_factory_inside && (b.faze == b.nfazi - 2 || b.faze == b.nfazi - 1))
        append_marker(b, spec_VehicleInside, true);
    const bool working = a == act_factory_construct || a == act_research;
    const int32_t weapon = getBaseWeapon(b.zbran);
    // A factory or lab shows its power state only once staff and extensions are complete;
    // otherwise the branch below names what is missing instead.
    const bool shows_power =
        (working && (makes_vehicles(kind) || is_lab(kind)) && can_work_plus(&b)) ||
        (is_gun_post(kind) && weapon != 0 && weapon != 11 && weapon != 30 &&
         weapon != weap_ru_TimeLapser);
    if (shows_power) {
        if (kind == bud_factory || kind == bud_lab1 || kind == bud_lab2 || is_gun_post(kind)) {
            const int8_t m = power_marker(b);
            if (m != 0) {
                const tpool* p = pool_of_base(b.base);
                // Narrower than the marker: at 70 percent the building gets PowerMed but LowPower
                // stays false, while at 59 both apply.
                b.LowPower = !p || p->power.percent < 60;
                append_marker(b, m, true);
            }
        }
    } else if (working) {
        if (makes_vehicles(kind)) {
            // can_work passing while can_work_plus failed means the mechanic is there, so an
            // apeman or an extension is missing. If both are, the apeman is named first.
            if (can_work(&b))
                append_marker(b, misses_apeman(b) ? spec_NeedApeman : spec_NeedExtension, true);
            else
                append_marker(b, spec_NeedMechanic, true);
        } else if (is_lab(kind)) {
            // With a scientist inside, the remaining reason for can_work_plus to fail during
            // research is the missing apeman.
            append_marker(b, can_work(&b) ? spec_NeedApeman : spec_NeedScientist, true);
        }
    }
    if (kind == bud_ct && zeropower(b.base) && can_work(&b)) {
        b.LowPower = true;
        append_marker(b, spec_PowerZero, true);
    }
}

} // namespace

// The basic staffing test, without extensions, apemen or power. A bunker needs a weapon and
// someone inside, a turret just the weapon, and kinds not named here always pass.
bool can_work(const TQVBuilding* b) {
    if (!b) return false;
    const int32_t kind = kind_of(*b);
    if (makes_vehicles(kind) || kind == bud_ct) return has_occupant(*b, clt_mechanic);
    if (is_lab(kind)) return has_occupant(*b, clt_scientist);
    if (kind == bud_bunker) return b->zbran != 0 && b->nuvnitr >= 1;
    if (kind == bud_turret) return b->zbran != 0;
    return true;
}

// Adds to can_work what the current job demands. A vehicle maker that is not constructing needs
// only its mechanic; extensions and apeman are checked during construction.
bool can_work_plus(const TQVBuilding* b) {
    if (!b) return false;
    const int32_t kind = kind_of(*b);
    if (makes_vehicles(kind)) {
        if (!has_occupant(*b, clt_mechanic)) return false;
        if (b->FActivity != act_factory_construct) return true;
        for (const int32_t ext : needed_extensions(*b))
            if (!has_extension(b, ext)) return false;
        return !misses_apeman(*b);
    }
    if (is_lab(kind)) {
        if (!has_occupant(*b, clt_scientist)) return false;
        return !(b->FActivity == act_research && apeman_technology(b->research) &&
                 GetApemanFrombuilding(*b) == nullptr);
    }
    if (kind == bud_ct) return has_occupant(*b, clt_mechanic);
    return can_work(b);
}

// A building that needs no energy passes even in a pool without power. The argument is not const
// because get_need can switch extensions.
bool can_work_plus_power(TQVBuilding* b) {
    return b && can_work_plus(b) && !(get_need(*b) != 0 && zeropower(b->base));
}

// Returns the factory's own energy plus that of its counted extensions. With naostro clear it
// counts those already working; with it set it counts those of a wanted kind and switches
// activities to match.
int32_t run_exts(TQVBuilding& f) {
    if (f.FActivity != act_factory_construct) {
        stop_exts(f);
        return 0;
    }
    const std::array<int32_t, 4> wanted = needed_extensions(f);
    int64_t need = energy_of(f.druh);
    for (int32_t j = 1; j <= maxext; ++j) {
        TQVBuilding* e = f.exts[static_cast<size_t>(j)];
        // Empty slots and extensions that are not ready add no need and keep their activity.
        if (!e || !CreationHooks.unit_ready(*e)) continue;
        bool counted = e->FActivity == act_factory_construct;
        if (naostro) {
            counted = std::find(wanted.begin(), wanted.end(), kind_of(*e)) != wanted.end();
            if (counted && e->FActivity != act_factory_construct) {
                switch_to(*e, act_factory_construct);
                // An extension joining in starts at phase 5 of 10; one already working keeps its
                // phase.
                e->faze = 5;
                e->nfazi = 10;
            } else if (!counted && e->FActivity != act_none) {
                switch_to(*e, act_none);
            }
        }
        if (counted) need += energy_of(e->druh);
    }
    return saturate_amount(need);
}

// Stops only extensions that are working for the factory, so one being built or recycled is not
// interrupted.
void stop_exts(TQVBuilding& f) {
    if (!naostro) return;
    for (int32_t j = 1; j <= maxext; ++j) {
        TQVBuilding* e = f.exts[static_cast<size_t>(j)];
        if (e && e->FActivity == act_factory_construct) switch_to(*e, act_none);
    }
}

// The need at this moment, 0 when the building cannot work. Power itself is not considered, since
// the balance is computed from this result. For a factory it can change extensions through
// run_exts and stop_exts.
int32_t get_need(TQVBuilding& b) {
    const int32_t kind = kind_of(b);
    const int32_t energy = energy_of(b.druh);
    if (kind == bud_factory) {
        if (b.FActivity == act_factory_construct && can_work_plus(&b)) return run_exts(b);
        stop_exts(b);
        return 0;
    }
    if (is_lab(kind)) {
        if (b.FActivity != act_research || !can_work_plus(&b)) return 0;
        if (b.research == 0) return SpecResearchEnergy;
        // A stored number past the technologies names no lab, so nothing to power.
        if (b.research > maxtechs) return 0;
        // Research costs the energy of the lab type the technology belongs to, not that of the
        // building doing it.
        const int32_t lab = deftechs[b.research].lab;
        return energy_of(try_find_building(lab, b.narod));
    }
    if (is_gun_post(kind))
        return can_work(&b) ? saturate_amount(int64_t{b.consumption} * energy) : 0;
    if (kind == bud_ct) return can_work(&b) ? energy : 0;
    // Remaining kinds draw power only while constructing.
    return b.FActivity == act_factory_construct ? energy : 0;
}

// The highest need the building could reach with its present equipment, regardless of staff and
// activity. Plants and unknown types give 0.
int32_t get_needmax(const TQVBuilding& b) {
    const int32_t energy = energy_of(b.druh);
    if (energy <= 0) return 0;
    const int32_t kind = kind_of(b);
    if (kind == bud_factory) {
        int64_t sum = energy;
        int32_t count = 0, smallest = std::numeric_limits<int32_t>::max();
        for (int32_t j = 1; j <= maxext; ++j)
            if (const TQVBuilding* e = b.exts[static_cast<size_t>(j)]) {
                const int32_t x = energy_of(e->druh);
                sum += x;
                smallest = std::min(smallest, x);
                ++count;
            }
        // At most four extensions run at once.
        if (count > 4) sum -= smallest;
        return saturate_amount(sum);
    }
    // A lab may research in either of its two fields, so the dearer one sets the maximum.
    if (is_lab(kind)) return std::max(energy_of(b.druh1), energy_of(b.druh2));
    if (is_gun_post(kind)) return saturate_amount(int64_t{energy} * consumption_max);
    return energy;
}

int32_t get_prodmax(const TQVBuilding& b) {
    switch (kind_of(b)) {
    case bud_ppkelmium:
        return get_upgrade_value(upgr_KelmitePlantPower, b.strana);
    case bud_ppsolar:
        return saturate_amount(int64_t{round_by(get_upgrade_value(upgr_SolarPlantPower, b.strana),
                                                solarrechargepercent)} +
                               solarrechargeamount);
    case bud_ppoil:
        // Plants store energy as a negative number. Widening before taking the absolute value
        // keeps the lowest 32-bit value from overflowing.
        return saturate_amount(std::llabs(int64_t{energy_of(b.druh)}));
    default:
        return 0;
    }
}

int32_t get_prod(const TQVBuilding& b) {
    return b.FActivity == act_make_power ? get_prodmax(b) : 0;
}

// Pools come first, then lapsers, then markers, because each later step reads the balance of the
// earlier one.
void resolve_power(int32_t n) {
    if (loading || n > nbases || n < 0) return;
    if (n > 0) {
        if (tpool* p = pool_of_base(n)) resolve_pool(*p);
    } else {
        for (int32_t i = 1; i <= npools && i <= maxpools; ++i)
            if (pools[static_cast<size_t>(i)]) resolve_pool(*pools[static_cast<size_t>(i)]);
    }
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVBuilding* b = as_building(jednotky[i]);
        if (!b || !b->placed || !armed_with_lapser(*b)) continue;
        const tpool* p = pool_of_base(b->base);
        const bool has_power = p && p->power.prodmax > 0;
        // A zero x means no lapser is placed. This pass covers all bases whatever n is, and
        // catches posts whose state disagrees with their pool although prodmax did not flip, such
        // as one that changed pools.
        const bool placed = b->LapserPlaced.x != 0;
        if (placed != has_power) replace_lapser(*b);
    }
    view_blackouts();
}

// Draws a random number only from 1 to 99 percent; at 0 or 100 the stream is untouched. At 40
// percent the draws 0 to 39 succeed. An extra call therefore shifts later results of the same
// stream.
bool powered(int32_t n) {
    const tpool* p = n == 0 ? nullptr : pool_of_base(n);
    if (!p || p->power.percent == 0) return false;
    if (p->power.percent >= 100) return true;
    return rand_cinnosti(100) < p->power.percent;
}

// No pool counts as no power. Rounding counts too: production 1 for a need of 200 stores 0
// percent.
bool zeropower(int32_t n) {
    const tpool* p = pool_of_base(n);
    return !p || p->power.percent == 0;
}

// Asks whether the pool has any production, not whether it is sufficient, so a building at a low
// percentage still passes. Units other than buildings always do.
bool UnitPowered(const TQVUnit* u) {
    if (!u) return false;
    const TQVBuilding* b = as_building(u);
    if (!b) return true;
    const tpool* p = pool_of_base(b->base);
    return p && p->power.prodmax > 0;
}

int32_t permanent_spec_count() {
    int32_t keep = 0;
    while (keep < nspecs && keep < maxspecs) {
        const int8_t t = specs[static_cast<size_t>(keep) + 1].typ;
        // Deposits and teleport exits pass; the first other marker ends the count. Types 1, 2, 10,
        // 6, 8 give 3, so a permanent entry placed after a state marker would be lost.
        if (t > spec_kelmium && t != spec_TeleportExit) break;
        ++keep;
    }
    return keep;
}

// Only the count shrinks; old entries stay in the array until append_marker or Create_spec resets
// the slot.
void clear_blackouts() {
    nspecs = permanent_spec_count();
}

void view_blackouts() {
    clear_blackouts();
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || !u->placed) continue;
        if (TQVBuilding* b = as_building(u)) {
            building_markers(*b);
        } else if (const TQVVehicle* v = as_vehicle(u)) {
            // A remotely driven radar vehicle with stav3 above zero gets the no-power marker,
            // without a hint.
            if (v->controler == controler_radar && v->Remote_driver && v->stav3 > 0)
                append_marker(*v, spec_PowerZero, false);
        }
    }
}

// Adds a permanent marker on a hex free of markers and units. The type must be a deposit or
// teleport exit, as the rebuild at the end drops others. Side -1 shows it to all fog groups, 0 to
// 9 only to that side's group.
bool Create_spec(int32_t x, int32_t y, int32_t type, int32_t side) {
    if (!map || invalid_hex(x, y)) return false;
    thex& h = hexes[y][x];
    if (h.spec != 0 || h.jedn) return false;
    // State markers are removed first so that the new entry lands directly behind the permanent
    // ones; both ways out below rebuild them.
    clear_blackouts();
    // The game numbers its markers only up to 255.
    if (nspecs >= maxspecs || nspecs + 1 > 255) {
        view_blackouts();
        return false;
    }
    const int32_t n = ++nspecs;
    tspec& m = specs[static_cast<size_t>(n)];
    m = tspec{};
    m.hx = x;
    m.hy = y;
    m.typ = static_cast<int8_t>(type);
    if (side == -1) {
        m.videt.fill(true);
    } else if (side >= 0 && side <= 9) {
        const int32_t g = side_fog[static_cast<size_t>(side)];
        if (g >= 0 && g <= 9) m.videt[static_cast<size_t>(g)] = true;
    }
    h.spec = static_cast<uint16_t>(n);
    view_blackouts();
    return true;
}

// Removes the first entry matching both position and type, and does nothing if there is none.
// Later entries move down to keep the list without gaps: removing 2 of 5 moves 3 to 5 into 2 to 4
// and blanks slot 5.
void Destroy_source(int32_t x, int32_t y, int32_t type) {
    int32_t found = 0;
    for (int32_t i = 1; i <= nspecs && i <= maxspecs && found == 0; ++i) {
        const tspec& s = specs[static_cast<size_t>(i)];
        if (s.hx == x && s.hy == y && s.typ == type) found = i;
    }
    if (found == 0) return;
    for (int32_t i = found; i < nspecs; ++i)
        specs[static_cast<size_t>(i)] = specs[static_cast<size_t>(i) + 1];
    specs[static_cast<size_t>(nspecs)] = tspec{};
    --nspecs;
    if (map && !invalid_hex(x, y)) hexes[y][x].spec = 0;
    // Hexes store the marker's index, so after the shift those of the moved entries must be
    // renumbered.
    renumber_marker_hexes();
}

// Reads the figure stored by the last resolution; nothing is recalculated here.
int32_t pool_prodmax(int32_t n) {
    const tpool* p = pool_of_base(n);
    return p ? p->power.prodmax : 0;
}

// The code must equal the type the exit was stored with, or nothing is removed. TeleportExit
// itself is left unchanged.
void Destroy_teleport_exit(TQVBuilding& b, int32_t code) {
    Destroy_source(b.TeleportExit.x, b.TeleportExit.y, code);
}

} // namespace kelm
