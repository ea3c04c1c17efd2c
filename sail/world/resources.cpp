// Resource, cargo and technology built-ins (275..291, 321..329): base stocks and power, crates on
// the map, what humans and vehicles carry, technology states, building restrictions, research
// progress and the work progress of units.
#include "map/bases.h"
#include "map/cargo.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_actions.h"
#include "map/unit_destruction.h"
#include "map/unit_stats.h"
#include "rules/game_data.h"
#include "rules/rule_lookups.h"
#include "rules/tech_rules.h"
#include "rules/unit_table.h"
#include "sail/compiler/constants.h"
#include "sail/runtime/interpreter.h"
#include "sail/world/world_builtins.h"
#include "session/game_clock.h"

#include <algorithm>

namespace kelm {

namespace {

// SetTech accepts these three values and no others, and GetTech answers with one of them.
constexpr int32_t state_disabled = 0;
constexpr int32_t state_enabled = 1;
constexpr int32_t state_researched = 2;

// The script constant's value, read from the constant table as scripts see it.
int32_t script_constant(const char* name, int32_t fallback) {
    // The fallback is returned explicitly when the lookup fails, so whatever a failed lookup
    // leaves in v does not matter.
    int32_t v = fallback;
    return is_sail_const(name, v) ? v : fallback;
}

// Base stocks hold materials 1 to 3, while the cargo slots of a vehicle run from 1 to 4, so the
// cargo built-ins make their own range checks.
bool material_ok(int32_t m) {
    return m >= 1 && m <= 3;
}
// Guards every index into techs in these built-ins. Technology 0 is refused, but side 0 is
// accepted.
bool tech_side_ok(int32_t tech, int32_t side) {
    return tech >= 1 && tech <= maxtechs && side >= 0 && side <= 9;
}

// The pool of base n when n is a valid base; reports a material outside the stocks.
tpool* stock_pool(int32_t base, int32_t material, const char* who) {
    // The base is looked up first: an invalid base gives null without a message, and a bad
    // material is reported only for a base that exists.
    tpool* p = pool_of_base(base);
    if (!p) return nullptr;
    if (!material_ok(material)) {
        runtime_error(akt_thread, std::string(who) + ": material out of range");
        return nullptr;
    }
    return p;
}

void impl_GetResourceType(tvalue& r, tmythread&, TSailArg* a) {
    const tpool* p = stock_pool(a[0].i, a[1].i, "GetResourceType");
    // Both failures, no such base and a bad material, come back as -1, so that a stock of 0 stays
    // distinct from them.
    set_int(r, p ? p->mats[static_cast<size_t>(a[1].i)] : -1);
}
void impl_AddResourceType(tvalue& r, tmythread&, TSailArg* a) {
    tpool* p = stock_pool(a[0].i, a[1].i, "AddResourceType");
    if (!p) return set_int(r, 0);
    int32_t& m = p->mats[static_cast<size_t>(a[1].i)];
    // The sum is formed in 64 bits because two large amounts, such as 2000000000 and 2000000000,
    // do not fit in 32. A negative amount takes from the stock.
    m = saturate_amount(int64_t{m} + a[2].i);
    set_int(r, 1);
}
void impl_SetResourceType(tvalue& r, tmythread&, TSailArg* a) {
    tpool* p = stock_pool(a[0].i, a[1].i, "SetResourceType");
    if (!p) return set_int(r, 0);
    p->mats[static_cast<size_t>(a[1].i)] = a[2].i;
    set_int(r, 1);
}
void impl_GetEnergy(tvalue& r, tmythread&, TSailArg* a) {
    // Emptying the list before the base is checked makes an invalid base give an empty list
    // instead of leaving the result unset.
    empty_list(r);
    const tpool* p = pool_of_base(a[0].i);
    if (!p) return;
    // Scripts tell the four numbers apart by position alone, so this order is part of the
    // built-in's contract.
    for (int32_t v : {p->power.need, p->power.needmax, p->power.prod, p->power.prodmax})
        add_int_at_end(r, v);
}
void impl_GetResources(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    const tpool* p = pool_of_base(a[0].i);
    if (!p) return;
    for (int32_t m = 1; m <= 3; ++m)
        add_int_at_end(r, p->mats[static_cast<size_t>(m)]);
}

void impl_CanCarry(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    set_bool(r, u && unit_can_carry(u));
}
void impl_Carry(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    set_bool(r, u && unit_carry(u, true));
}
void impl_CanCarryNext(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    set_bool(r, u && Unit_can_carry_next(u, script_constant("cargo_unit", 10)));
}

// The crate standing on a valid hex, none otherwise.
TQVUnit* crate_at(int32_t x, int32_t y) {
    // The check must come before the lookup, since hexes is indexed directly, with the row first.
    if (invalid_hex(x, y)) return nullptr;
    TQVUnit* u = hexes[y][x].jedn;
    return u && u->FTyp == jednbedny ? u : nullptr;
}

void impl_GetResourceTypeXY(tvalue& r, tmythread&, TSailArg* a) {
    // Without a crate nothing is written to r, so the result stays as the caller prepared it.
    // GetResourceAmountXY does the same.
    if (const TQVUnit* c = crate_at(a[0].i, a[1].i)) set_int(r, c->CrateType);
}
void impl_GetResourceAmountXY(tvalue& r, tmythread&, TSailArg* a) {
    if (const TQVUnit* c = crate_at(a[0].i, a[1].i)) set_int(r, c->stav1);
}
void impl_ChangeResourceAmountXY(tvalue&, tmythread&, TSailArg* a) {
    TQVUnit* c = crate_at(a[0].i, a[1].i);
    if (!c) return;
    // An amount of 0 destroys the crate instead of leaving an empty one on the hex. The pointer is
    // not used afterwards.
    if (a[2].i == 0)
        destroy_unit(c, true);
    else
        c->stav1 = a[2].i;
}

void impl_EraseResourceArea(tvalue& r, tmythread&, TSailArg* a) {
    int32_t erased = 0;
    for (const auto& [x, y] : area_walk(a[0].i)) {
        TQVUnit* c = crate_at(x, y);
        if (c && c->CrateType == a[1].i) {
            destroy_unit(c, true);
            // Counts crates, not what they held: two matching crates with 50 and 30 give 2 here,
            // where GetResourceArea can give 80.
            ++erased;
        }
    }
    set_int(r, erased);
}
void impl_GetResourceArea(tvalue& r, tmythread&, TSailArg* a) {
    int64_t sum = 0;
    for (const auto& [x, y] : area_walk(a[0].i)) {
        const TQVUnit* c = crate_at(x, y);
        // A crate adds to the sum only once the game tick has reached its stav2. EraseResourceArea
        // has no such condition and also removes crates that are not counted here yet.
        if (c && c->CrateType == a[1].i && c->stav2 <= tick) sum += c->stav1;
    }
    set_int(r, saturate_amount(sum));
}

// The units of a script list that exist and can carry.
std::vector<TQVUnit*> carriers(const tvalue* list) {
    // Units that do not exist or cannot carry are dropped silently. Repeated numbers are not
    // filtered here, so a unit that comes up twice is also visited twice by the callers.
    std::vector<TQVUnit*> out;
    for (int32_t n : list_ints(list)) {
        TQVUnit* u = unit_by_number(n);
        if (u && unit_can_carry(u)) out.push_back(u);
    }
    return out;
}

void impl_GetCargoType(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t multi = script_constant("mat_multi", mat_multi);
    int32_t kind = 0;
    // The first load found sets kind and a further one turns it into multi. A vehicle with slots 1
    // and 3 filled takes kind from 0 to 1 and then to multi.
    const auto found = [&](int32_t m) { kind = kind == 0 ? m : multi; };
    for (const TQVUnit* u : carriers(a[0].l)) {
        // Once kind is multi no further load can change it, so the remaining units need not be
        // looked at.
        if (kind == multi) break;
        if (const TQVHuman* h = as_human(u)) {
            if (h->conese > 0) found(h->conese);
        } else if (const TQVVehicle* v = as_vehicle(u)) {
            // Slot 0 holds the vehicle's total and slots 1 to 4 the single materials, so an empty
            // total skips the slots.
            if (v->Kolik_ceho_veze[0] > 0)
                for (size_t j = 1; j <= 4; ++j)
                    if (v->Kolik_ceho_veze[j] > 0) found(static_cast<int32_t>(j));
        }
    }
    set_int(r, kind);
}

void impl_GetCargo(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t material = a[1].i;
    const bool all = material == script_constant("mat_multi", mat_multi);
    int64_t sum = 0;
    // Material 0 must be kept out of the loop, because a human carrying nothing has conese 0 and
    // would match it. The sum then stays 0.
    if (material != 0)
        for (const TQVUnit* u : carriers(a[0].l)) {
            if (const TQVHuman* h = as_human(u)) {
                if (h->conese == material || (all && h->conese > 0)) sum += h->koliknese;
            } else if (const TQVVehicle* v = as_vehicle(u)) {
                for (int32_t j = 1; j <= 4; ++j)
                    if (j == material || all) sum += v->Kolik_ceho_veze[static_cast<size_t>(j)];
            }
        }
    set_int(r, saturate_amount(sum));
}

void impl_SetCargo(tvalue& r, tmythread&, TSailArg* a) {
    int32_t material = a[1].i, amount = a[2].i;
    // Materials from 5 up, which may include the multi constant, fail quietly, while a negative
    // one is also reported as a script error.
    if (material >= 5) return set_int(r, 0);
    if (material < 0) {
        runtime_error(akt_thread, "SetCargo: material out of range");
        return set_int(r, 0);
    }
    // Either value alone means "carry nothing", so both are cleared together. With material 0 no
    // vehicle slot matches below, and all four are emptied.
    if (material == 0 || amount <= 0) material = amount = 0;
    const int32_t unit = script_constant("cargo_unit", 10);
    int32_t result = 1;
    for (int32_t n : list_ints(a[0].l)) {
        TQVUnit* u = unit_by_number(n);
        if (!u || !unit_can_carry(u)) {
            // A unit that cannot carry spoils the result only when there is something to load;
            // unloading it counts as done.
            if (amount > 0) result = 0;
            continue;
        }
        if (TQVHuman* h = as_human(u)) {
            h->conese = material;
            h->koliknese = amount;
            // A human holds at most one cargo unit. With a unit of 10, an amount of 25 leaves 10
            // in hand and the result becomes 0.
            if (amount > unit) {
                h->koliknese = unit;
                result = 0;
            }
        } else if (TQVVehicle* v = as_vehicle(u)) {
            // The total starts at 0 and is set again only by the matching slot, which keeps it
            // equal to the sum of the four slots.
            v->Kolik_ceho_veze[0] = 0;
            for (int32_t j = 1; j <= 4; ++j) {
                int32_t& slot = v->Kolik_ceho_veze[static_cast<size_t>(j)];
                if (j != material) {
                    slot = 0;
                    continue;
                }
                slot = std::min(amount, getVehicleMaxCargo(*v));
                v->Kolik_ceho_veze[0] = slot;
                if (slot < amount) result = 0;
            }
        }
        info_zmeneno_test(u, true);
    }
    set_int(r, result);
}

void impl_AddCargo(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t material = a[1].i, amount = a[2].i;
    if (material >= 5) return set_int(r, 0);
    if (material < 0) {
        runtime_error(akt_thread, "AddCargo: material out of range");
        return set_int(r, 0);
    }
    // Nothing to add counts as success before the list is even read, so units that cannot carry do
    // not matter here.
    if (material == 0 || amount == 0) return set_int(r, 1);
    const int32_t unit = script_constant("cargo_unit", 10);
    int32_t result = 1;
    for (int32_t n : list_ints(a[0].l)) {
        TQVUnit* u = unit_by_number(n);
        if (!u || !unit_can_carry(u)) {
            result = 0;
            continue;
        }
        if (TQVHuman* h = as_human(u)) {
            // A human carries one material at a time: the new one must match the load, unless the
            // hands are empty.
            if (h->conese != 0 && h->conese != material) {
                result = 0;
                continue;
            }
            h->conese = material;
            const int64_t sum = int64_t{h->koliknese} + amount;
            h->koliknese = saturate_amount(sum);
            // The limit is tested on the 64-bit sum. Holding 6 and adding 7 with a unit of 10
            // gives 13, so 10 is kept and the result is 0.
            if (sum > unit) {
                h->koliknese = unit;
                result = 0;
            }
        } else if (TQVVehicle* v = as_vehicle(u)) {
            const int32_t most = getVehicleMaxCargo(*v);
            int64_t added = amount;
            // Capacity is shared by all materials, so the test uses the total in slot 0. With room
            // for 100 and 80 aboard, adding 30 loads 20 and gives 0.
            if (int64_t{amount} + v->Kolik_ceho_veze[0] > most) {
                added = int64_t{most} - v->Kolik_ceho_veze[0];
                result = 0;
            }
            // A script may add any (negative) amount again and again: the stores saturate.
            int32_t& total = v->Kolik_ceho_veze[0];
            int32_t& kind = v->Kolik_ceho_veze[static_cast<size_t>(material)];
            // The same capped amount goes into the total and into the material's slot, so the two
            // stay in step.
            total = saturate_amount(int64_t{total} + added);
            kind = saturate_amount(int64_t{kind} + added);
        }
        info_zmeneno_test(u, true);
    }
    set_int(r, result);
}

void impl_GetTech(tvalue& r, tmythread&, TSailArg* a) {
    if (!tech_side_ok(a[0].i, a[1].i)) return set_int(r, state_disabled);
    const ttech& t = techs[static_cast<size_t>(a[0].i)][static_cast<size_t>(a[1].i)];
    // The researched flag is tested first because SetTech sets enab along with it; the other order
    // would report such a technology as merely enabled.
    set_int(r, t.res ? state_researched : t.enab ? state_enabled : state_disabled);
}

void impl_SetTech(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t tech = a[0].i, side = a[1].i, state = a[2].i;
    // The failure result is set in advance and serves both early returns, for bad indices and for
    // an unknown state.
    set_int(r, 0);
    if (!tech_side_ok(tech, side)) return;
    ttech& t = techs[static_cast<size_t>(tech)][static_cast<size_t>(side)];
    info_zmeneno = true;
    if (state == state_researched) {
        t.res = true;
        t.enab = true;
    } else if (state == state_enabled) {
        t.res = false;
        t.enab = true;
    } else if (state == state_disabled) {
        t.res = false;
        t.enab = false;
    } else {
        return;
    }
    set_int(r, 1);
    if (side == ktery_hrac) jednotky_zmeneny = true;
    t.def = false;
    constexpr int32_t tech_Tech1 = 48, tech_Bio3 = 68, tech_StimDrugs = 5;
    // These updates come after the flags are written, so they work from the new state. They also
    // run when a technology is taken away, not only when it is granted.
    if (tech >= tech_Tech1 && tech <= tech_Bio3) process_tech_upgrade(tech, side);
    if (tech == tech_StimDrugs) Update_units_parameters(true, false, false, side);
}

void impl_GetRestrict(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t kind = a[0].i, side = a[1].i;
    // Kind 0 and kind maxrestricts are both valid. The range tests must stay ahead of the lookup,
    // as they stop it for bad indices.
    set_bool(r, kind >= 0 && kind <= maxrestricts && side >= 0 && side <= 9 &&
                    restricts[static_cast<size_t>(kind)][static_cast<size_t>(side)]);
}
void impl_SetRestrict(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t kind = a[0].i, side = a[1].i;
    if (kind < 0 || kind > maxrestricts || side < 0 || side > 9) return set_int(r, 0);
    restricts[static_cast<size_t>(kind)][static_cast<size_t>(side)] = a[2].b;
    set_int(r, 1);
}
void impl_Researched(tvalue& r, tmythread&, TSailArg* a) {
    // The side comes first here and the technology second, the reverse of GetTech and SetTech.
    const int32_t side = a[0].i, tech = a[1].i;
    set_bool(r, tech_side_ok(tech, side) &&
                    techs[static_cast<size_t>(tech)][static_cast<size_t>(side)].res);
}

// The full progress of a technology: its research time times 50.
int64_t full_progress(int32_t tech) {
    return int64_t{deftechs[static_cast<size_t>(tech)].time} * 50;
}

void impl_GetTechProgress(tvalue& r, tmythread&, TSailArg* a) {
    if (!tech_side_ok(a[0].i, a[1].i)) return set_int(r, 0);
    const int64_t full = full_progress(a[0].i);
    // A technology without a research time has no share done.
    if (full <= 0) return set_int(r, 0);
    const int64_t p = techs[static_cast<size_t>(a[0].i)][static_cast<size_t>(a[1].i)].progress;
    // The share is cut to a whole percent, so a value may not read back as set. With a time of 1
    // the full progress is 50: setting 33 stores 16, which reads as 32.
    set_int(r, saturate_amount(p * 100 / full));
}
void impl_SetTechProgress(tvalue& r, tmythread&, TSailArg* a) {
    if (!tech_side_ok(a[0].i, a[1].i)) return set_int(r, 0);
    const int64_t percent = std::clamp(a[2].i, 0, 100);
    // Only the progress is written. Even 100 percent leaves the researched flag as it was.
    techs[static_cast<size_t>(a[0].i)][static_cast<size_t>(a[1].i)].progress =
        saturate_amount(percent * full_progress(a[0].i) / 100);
    set_int(r, 1);
}

// Units that are working through phases.
bool working(const TQVUnit* u) {
    // More than one phase also means that nfazi can be divided by, and that 1 to nfazi is a proper
    // range for the clamp in SetWorkingProgress.
    return u && u->FActivity != 0 && u->nfazi > 1;
}

void impl_GetWorkingProgress(tvalue& r, tmythread&, TSailArg* a) {
    int64_t sum = 0, count = 0;
    for (int32_t n : list_ints(a[0].l)) {
        const TQVUnit* u = unit_by_number(n);
        if (!working(u)) continue;
        // Each share is cut to a whole percent before averaging: phases 1 of 3 and 2 of 3 give 33
        // and 66, and a mean of 49. Idle units do not lower it.
        sum += int64_t{u->faze} * 100 / u->nfazi;
        ++count;
    }
    set_int(r, count == 0 ? 0 : static_cast<int32_t>(sum / count));
}

// percent * phases / 100 rounded to the nearest whole number, halves to the even one.
int64_t phase_of_percent(int64_t percent, int64_t phases) {
    const int64_t num = percent * phases;
    int64_t q = num / 100, rem = num % 100;
    // Division in C++ cuts towards zero, so a negative product is moved to the floor first: -30
    // gives quotient 0 and remainder -30, which become -1 and 70, and then round to 0.
    if (rem < 0) {
        rem += 100;
        --q;
    }
    // On an exact half only an odd quotient goes up: 50 percent of 5 phases is 2.5 and gives 2,
    // while 50 percent of 7 is 3.5 and gives 4.
    if (rem * 2 > 100 || (rem * 2 == 100 && (q & 1) != 0)) ++q;
    return q;
}

void impl_SetWorkingProgress(tvalue& r, tmythread&, TSailArg* a) {
    int32_t result = 0;
    for (int32_t n : list_ints(a[0].l)) {
        TQVUnit* u = unit_by_number(n);
        if (!working(u)) continue;
        // The script's percentage is not limited beforehand, so the clamp does it: 0 percent gives
        // phase 1, and 200 percent gives the last phase.
        u->faze = static_cast<int32_t>(
            std::clamp<int64_t>(phase_of_percent(a[1].i, u->nfazi), 1, u->nfazi));
        result = 1;
    }
    set_int(r, result);
}

} // namespace

// Each implementation reads its arguments by position and type without checking them, so a number
// must stay paired with the function that expects that argument list.
void register_resource_sail_functions() {
    register_sail_fce(275, impl_GetResourceType);
    register_sail_fce(276, impl_AddResourceType);
    register_sail_fce(277, impl_SetResourceType);
    register_sail_fce(278, impl_GetEnergy);
    register_sail_fce(279, impl_GetResources);
    register_sail_fce(280, impl_CanCarry);
    register_sail_fce(281, impl_Carry);
    register_sail_fce(282, impl_CanCarryNext);
    register_sail_fce(283, impl_GetResourceTypeXY);
    register_sail_fce(284, impl_GetResourceAmountXY);
    register_sail_fce(285, impl_ChangeResourceAmountXY);
    register_sail_fce(286, impl_EraseResourceArea);
    register_sail_fce(287, impl_GetResourceArea);
    register_sail_fce(288, impl_GetCargoType);
    register_sail_fce(289, impl_GetCargo);
    register_sail_fce(290, impl_SetCargo);
    register_sail_fce(291, impl_AddCargo);
    register_sail_fce(321, impl_GetTech);
    register_sail_fce(322, impl_SetTech);
    register_sail_fce(323, impl_GetRestrict);
    register_sail_fce(324, impl_SetRestrict);
    register_sail_fce(325, impl_Researched);
    register_sail_fce(326, impl_GetTechProgress);
    register_sail_fce(327, impl_SetTechProgress);
    register_sail_fce(328, impl_GetWorkingProgress);
    register_sail_fce(329, impl_SetWorkingProgress);
}

} // namespace kelm
