// Unit look-ups, building occupants, remote drivers and side limits.
#include "rules/unit_services.h"

#include "core/diag/exception.h"
#include "core/startup/global_init.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"

#include <cstdlib>

namespace kelm {

// Each of these per-side arrays has ten entries and is indexed directly by side number, so a side
// must be checked with valid_side before it is used as an index.
std::array<TMikroItem, 10> MikroParams{};
TGlobalParams GlobalParams;
std::array<bool, 10> HoldFreeMode{};
std::array<uint8_t, 10> RunAwayWoundedMode{}, RunAwayNonCombatMode{}, RunAwayVehiclesMode{};

namespace {

// Skills run 1..4: combat, engineering, mechanical, scientific.
int32_t mechanical(const TQVHuman& h) {
    return h.skills[3];
}

// The caps on vehicles and special professions bind only while both flags are set.
// Can_construct_next_vehicle and Get_max_SpecProfessions take their uncapped path otherwise.
bool both_modes() {
    return Multiplayer && skirmish;
}

} // namespace

// Null and non-building units are turned away first, so a true result also guarantees that a cast
// to TQVBuilding is valid.
bool unit_can_store(const TQVUnit* obj) {
    if (!obj || obj->FTyp != jednbudova) return false;
    const int32_t k = building_kind(*obj);
    return k == bud_depot || k == bud_warehouse || k == bud_fort;
}

// Linear scan over the whole table for stores of the unit's own side. The unit itself is not
// skipped, so a store passed in is a candidate too. Null comes back when the side has no store.
TQVBuilding* Find_nearest_store_building(const TQVUnit* obj) {
    if (!obj) return nullptr;
    TQVBuilding* best = nullptr;
    int32_t best_d = 0;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || u->strana != obj->strana || !unit_can_store(u)) continue;
        const int32_t d = vzdalenost_jednotek(*obj, *u);
        // The test on best makes the first store win whatever its distance, so the initial 0 in
        // best_d never counts. The strict comparison leaves a tie with the lower unit number.
        if (!best || d < best_d) {
            best = static_cast<TQVBuilding*>(u);
            best_d = d;
        }
    }
    return best;
}

int32_t Get_spec_at_pos(int32_t x, int32_t y, int32_t side) {
    for (int32_t j = 1; j <= nspecs && j <= maxspecs; ++j) {
        const tspec& s = specs[static_cast<size_t>(j)];
        // The first marker on the hex settles the answer. If the side has not seen it, the result
        // is -1 even when a later marker shares the hex.
        if (s.hx != x || s.hy != y) continue;
        if (side == -1) return s.typ;
        if (!valid_side(side)) return -1;
        const int32_t g = side_fog[static_cast<size_t>(side)];
        // The fog group is range-checked before it indexes videt, so a group outside 0..9 reads as
        // "not seen".
        return g >= 0 && g <= 9 && s.videt[static_cast<size_t>(g)] ? s.typ : -1;
    }
    return -1;
}

// An upgrade number out of range gives 0, while a side outside 1..9 still gets the base value,
// values[0].
int32_t get_upgrade_value(int32_t upgrade, int32_t strana) {
    if (upgrade < 1 || upgrade > maxupgrades) return 0;
    const tdefupgrade& u = defupgrades[static_cast<size_t>(upgrade)];
    if (strana < 1 || strana > 9) return u.values[0];
    // Levels are tried from the top and do not depend on each other: a side with the level 3
    // technology but not level 1 gets values[3].
    for (int32_t level = 3; level >= 1; --level)
        if (side_has_tech(strana, u.tech[static_cast<size_t>(level)]))
            return u.values[static_cast<size_t>(level)];
    return u.values[0];
}

// Drops every ukoljed and ukolvlez task from the chain once nobody is inside, and keeps the others
// in order. The walk holds a pointer to the link rather than to the task, so removing the head
// needs no special case: ukoljed, A, ukolvlez becomes just A.
void Untask_building(TQVBuilding& bud) {
    if (bud.nuvnitr != 0) return;
    std::shared_ptr<tukol>* link = &bud.ukol;
    while (*link) {
        if ((*link)->druh == ukoljed || (*link)->druh == ukolvlez)
            *link = (*link)->dalsi;
        else
            link = &(*link)->dalsi;
    }
}

// Looks among the occupants first, then at the builder. If neither matches, it throws before
// anything has been changed.
void Remove_human_from_building(TQVBuilding& bud, TQVUnit& obj) {
    TQVHuman* h = as_human(&obj);
    int32_t j = 0;
    for (int32_t k = 1; k <= bud.nuvnitr && k <= maxuvnitr; ++k)
        if (bud.uvnitr[static_cast<size_t>(k)] == &obj) {
            j = k;
            break;
        }
    if (j > 0) {
        if (h) h->jeuvnitr = nullptr;
        // Closes the gap so that occupants stay packed in 1..nuvnitr in their old order. With four
        // inside and j = 2, entries 3 and 4 move to 2 and 3, slot 4 is cleared and the count
        // becomes 3.
        for (int32_t k = j; k < bud.nuvnitr && k < maxuvnitr; ++k)
            bud.uvnitr[static_cast<size_t>(k)] = bud.uvnitr[static_cast<size_t>(k) + 1];
        bud.uvnitr[bud.nuvnitr] = nullptr;
        --bud.nuvnitr;
    } else if (bud.zednik == &obj) {
        if (h) h->jeuvnitr = nullptr;
        bud.zednik = nullptr;
    } else {
        throw Exception("Leave building error!");
    }
    info_zmeneno_test(&bud, true);
    // Must follow the decrement, since Untask_building does nothing while nuvnitr is above zero.
    Untask_building(bud);
}

// Picks the occupant whose class ranks lowest: plain apeman, then engineer, soldier and kamikaze.
// Equal ranks go to the earlier slot. Other classes rank 99, the starting value, so they can never
// win and the result stays null.
TQVUnit* GetApemanFrombuilding(const TQVBuilding& b) {
    TQVUnit* best = nullptr;
    int32_t best_rank = 99;
    for (int32_t k = 1; k <= b.nuvnitr && k <= maxuvnitr; ++k) {
        TQVUnit* u = b.uvnitr[static_cast<size_t>(k)];
        const int32_t c = u ? get_class(*u) : 0;
        const int32_t rank = c == cl_apeman            ? 0
                             : c == cl_apeman_engineer ? 1
                             : c == cl_apeman_soldier  ? 2
                             : c == cl_apeman_kamikaze ? 3
                                                       : 99;
        if (rank < best_rank) {
            best = u;
            best_rank = rank;
        }
    }
    return best;
}

// Finds who could take on one more remote vehicle: the human itself, the driver of a control tower
// vehicle, or the best suited occupant of a bud_ct building.
TQVHuman* GetFreeRemoteDriver(const TQVUnit* obj) {
    if (!obj) return nullptr;
    if (obj->FTyp == jednclovek)
        return Unit_can_control_next_remote_vehicle(obj)
                   ? static_cast<TQVHuman*>(const_cast<TQVUnit*>(obj))
                   : nullptr;
    if (obj->FTyp == jednvozidlo && unit_base_weapon(*obj) == weap_ar_control_tower) {
        TQVHuman* d = as_human(static_cast<const TQVVehicle*>(obj)->driver);
        return d && Unit_can_control_next_remote_vehicle(d) ? d : nullptr;
    }
    if (building_kind(*obj) == bud_ct) {
        const auto& b = static_cast<const TQVBuilding&>(*obj);
        TQVHuman* best = nullptr;
        int32_t best_score = 0;
        for (int32_t k = 1; k <= b.nuvnitr && k <= maxuvnitr; ++k) {
            TQVHuman* h = as_human(b.uvnitr[static_cast<size_t>(k)]);
            if (!h || !Unit_can_control_next_remote_vehicle(h)) continue;
            // Each vehicle already controlled costs two skill points, which spreads the load.
            // Skill 6 with three vehicles scores 0 and loses to skill 3 with one, which scores 1.
            // Scores may be negative, hence the test on best below.
            const int32_t score = mechanical(*h) - 2 * h->RemoteCount;
            if (!best || score > best_score) {
                best = h;
                best_score = score;
            }
        }
        return best;
    }
    return nullptr;
}

// Counterpart of GetFreeRemoteDriver for humans already controlling something. In a building the
// highest mechanical skill wins with no deduction for load, and the earlier slot wins a tie.
TQVHuman* GetRemoteDriver(const TQVUnit* obj) {
    if (!obj) return nullptr;
    if (obj->FTyp == jednclovek) {
        auto* h = static_cast<TQVHuman*>(const_cast<TQVUnit*>(obj));
        return h->RemoteCount > 0 ? h : nullptr;
    }
    if (obj->FTyp == jednvozidlo && unit_base_weapon(*obj) == weap_ar_control_tower) {
        TQVHuman* d = as_human(static_cast<const TQVVehicle*>(obj)->driver);
        return d && d->RemoteCount > 0 ? d : nullptr;
    }
    if (building_kind(*obj) == bud_ct) {
        const auto& b = static_cast<const TQVBuilding&>(*obj);
        TQVHuman* best = nullptr;
        for (int32_t k = 1; k <= b.nuvnitr && k <= maxuvnitr; ++k) {
            TQVHuman* h = as_human(b.uvnitr[static_cast<size_t>(k)]);
            if (h && h->RemoteCount > 0 && (!best || mechanical(*h) > mechanical(*best))) best = h;
        }
        return best;
    }
    return nullptr;
}

namespace {
// Returns the unit's number when exactly one placed unit of the side matches. Zero means either
// none or several, and the scan stops at the second match.
template <class Pred> int32_t only_one(int32_t side, Pred pred) {
    int32_t found = 0;
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        if (!u || !u->placed || u->strana != side || !pred(u)) continue;
        if (found) return 0;
        found = i;
    }
    return found;
}
} // namespace

int32_t IsOnlyOneTeleport(int32_t side) {
    return only_one(side, Unit_is_Teleport);
}

int32_t OnlyOneCanPlaceTeleportExit(int32_t side) {
    return only_one(side, Unit_can_PlaceTeleportExit);
}

bool IsSomethingToTransport(const TQVUnit* obj) {
    if (!obj || obj->FTyp != jednbudova) return false;
    const auto& b = static_cast<const TQVBuilding&>(*obj);
    // Calling an empty std::function throws, so an unset hook is answered with "nothing to
    // transport" here.
    if (!b.transport || b.base == 0 || !UnitStateHooks.pool_material) return false;
    auto holds = [&](int32_t m) {
        // Only stock above MatDiff counts: a pool of 30 with MatDiff 30 does not qualify, 31 does.
        // The subtraction is done in 64 bits so that it cannot overflow.
        return static_cast<int64_t>(UnitStateHooks.pool_material(b.base, m)) - MatDiff > 0;
    };
    if (b.transport_mat >= 1 && b.transport_mat <= 3) return holds(b.transport_mat);
    // Value 5 accepts any of the three materials; 4 and other values fall through to false.
    if (b.transport_mat == 5) return holds(1) || holds(2) || holds(3);
    return false;
}

// Keeps the healer mark only while the healer is still busy with this unit, and returns whether it
// remains. Above 500 health the heal activity alone no longer holds it, but a heal task at the
// front of the healer's queue does.
bool update_je_cilem(TQVUnit& obj) {
    TQVUnit* h = obj.je_cilem;
    if (!h) return false;
    const bool healing = h->FActivity == act_heal && h->cilcinnosti == &obj && obj.health <= 500;
    const bool tasked = h->ukol && h->ukol->druh == ukolheal && h->ukol->cilobj == &obj;
    if (!healing && !tasked) obj.je_cilem = nullptr;
    return obj.je_cilem != nullptr;
}

bool HomeInVehicle(const TQVUnit* obj) {
    if (!obj || obj->FTyp != jednclovek) return false;
    const auto& h = static_cast<const TQVHuman&>(*obj);
    // A domovx of -1 means that domovy holds a unit number instead of a coordinate.
    if (h.jeuvnitr || h.domovx != -1 || h.domovy <= 0) return false;
    const TQVUnit* u = unit_by_number(h.domovy);
    if (!u || u->FTyp != jednvozidlo) return false;
    const auto& v = static_cast<const TQVVehicle&>(*u);
    return v.health > 250 && v.controler == controler_human && !v.driver &&
           vzdalenost(v.xs, v.ys, h.xs, h.ys) < 6;
}

int32_t Get_max_vehicles(int32_t side, int32_t control) {
    const std::array<int32_t, 4>* limits = nullptr;
    int32_t t1 = 0;
    if (control == controler_computer) {
        limits = &limit_ComputerVehicles;
        t1 = tech_Comp1;
    } else if (control == controler_radar) {
        limits = &limit_RemoteVehicles;
        t1 = tech_Opto1;
    } else {
        return 100;
    }
    // The three technologies must have consecutive numbers from t1. The highest is tested first,
    // and its cap is negated to tell callers that no further tier exists.
    if (side_has_tech(side, t1 + 2)) return -(*limits)[3];
    if (side_has_tech(side, t1 + 1)) return (*limits)[2];
    if (side_has_tech(side, t1)) return (*limits)[1];
    return (*limits)[0];
}

bool Can_construct_next_vehicle(int32_t side, int32_t control) {
    if (!both_modes()) return true;
    if (!valid_side(side)) return false;
    // The sign only marks the last tier, so it is removed before comparing. A result of -12 allows
    // a new vehicle at 11 existing ones and refuses it at 12.
    const int32_t m = std::abs(Get_max_vehicles(side, control));
    const TMikroItem& p = MikroParams[static_cast<size_t>(side)];
    if (control == controler_computer) return m > p.Computers;
    if (control == controler_radar) return m > p.RemoteVehicles;
    return true;
}

int32_t Get_max_SpecProfessions(int32_t side) {
    if (!both_modes()) return 100;
    // Uses the same sign convention as Get_max_vehicles: negative at the last tier.
    if (side_has_tech(side, tech_Weap3)) return -limit_SpecProfessions[3];
    if (side_has_tech(side, tech_Weap2)) return limit_SpecProfessions[2];
    if (side_has_tech(side, tech_Weap1)) return limit_SpecProfessions[1];
    return limit_SpecProfessions[0];
}

namespace {
// The attacker is stored by unit number, so its slot may be empty by now; that counts as no
// attack, as does fire from the unit's own side.
bool attacked_by_other_side(const TQVUnit& u) {
    const TQVUnit* a = u.kdo_postrelil > 0 ? unit_by_number(u.kdo_postrelil) : nullptr;
    return a && a->strana != u.strana;
}
} // namespace

bool HumanRunAway(const TQVUnit* obj) {
    if (!obj || obj->FTyp != jednclovek || !valid_side(obj->strana)) return false;
    const int32_t c = static_cast<const TQVHuman*>(obj)->povolani;
    const bool non_combat = c == 2 || c == 3 || c == 4 || c == 12 || c == 16 || c == 17;
    // The wounded mode covers every profession, the non-combat mode only those listed. Either way
    // the health limit of 500 below still applies.
    const bool enabled = RunAwayWoundedMode[obj->strana] != 0 ||
                         (non_combat && RunAwayNonCombatMode[obj->strana] != 0);
    if (!Multiplayer && obj->strana != ktery_hrac) return false;
    return enabled && attacked_by_other_side(*obj) && obj->health <= 500;
}

bool VehicleRunAway(const TQVUnit* obj) {
    if (!obj || obj->FTyp != jednvozidlo || !valid_side(obj->strana)) return false;
    // Outside multiplayer only vehicles of side ktery_hrac run away, and mastodonts never do.
    return RunAwayVehiclesMode[obj->strana] != 0 && obj->health <= 500 &&
           (Multiplayer || obj->strana == ktery_hrac) && attacked_by_other_side(*obj) &&
           !Unit_is_mastodont(obj);
}

bool UnitRunAway(const TQVUnit* obj) {
    if (!obj) return false;
    if (obj->FTyp == jednclovek) return HumanRunAway(obj);
    if (obj->FTyp == jednvozidlo) return VehicleRunAway(obj);
    return false;
}

} // namespace kelm
