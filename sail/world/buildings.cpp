// Building, technology and cost built-ins (417, 430, 431, 448..451, 461, 467, 468, 475..486,
// 509, 551, 556, 565): the state of buildings and bases, what factories and laboratories can
// make or research, the technology tree, prices, artefact settings, turret weapons, special
// research, supplied depots and the multiplayer build restrictions.
#include "core/startup/global_init.h"
#include "map/bases.h"
#include "map/extensions.h"
#include "map/power.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/rule_lookups.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "sail/world/world_builtins.h"
#include "session/multi_def.h"

#include <algorithm>

namespace kelm {

// Answers script questions about buildings, technologies and prices, and changes a few of them:
// special research, turret weapons, artefact settings and new depots. Most functions resolve a
// unit number through building_of, test the kind or ranges, then read the rule tables or the
// building's own state. Bad input gives a neutral answer, such as false, 0, -1, an empty list or
// three zero costs, instead of an error. Changes to a building's activity or weapon end by
// resolving the power of its base.
bool restriction_bit(const std::string& data, int32_t id) {
    if (data.size() < 2 || id < 0) return false;
    // The count is stored low byte first: bytes 44 and 1 give 44 + 256 = 300. The casts to uint8_t
    // keep bytes above 127 from turning negative where char is signed.
    const int32_t n =
        static_cast<uint8_t>(data[0]) | static_cast<int32_t>(static_cast<uint8_t>(data[1])) << 8;
    if (id >= n) return false;
    // Bits follow the two count bytes, lowest bit first: id 10 is bit 2 of byte 3.
    const size_t at = 2 + static_cast<size_t>(id / 8);
    // The count may promise more bits than the text holds; those read as unset.
    if (at >= data.size() || at >= 52) return false;
    return (static_cast<uint8_t>(data[at]) >> (id % 8) & 1) != 0;
}

namespace {

constexpr int32_t b_depot = 0, b_workshop = 2, b_factory = 3, b_lab = 6, b_lab_half = 7,
                  b_lab_full = 8, b_lab_basic = 9, b_bunker = 32, b_turret = 33;
// The answers of BuildingStatus; bs_error is kept for a number that has no building.
constexpr int32_t bs_error = 0, bs_build = 1, bs_idle = 2, bs_working = 3, bs_pause = 4,
                  bs_suspend = 5, bs_need_people = 6, bs_need_power = 7, bs_need_extension = 8,
                  bs_waiting = 9, bs_need_ape = 10;
constexpr int32_t kResearchActivity = 26, kBuildingActivity = 18;

// Null when the number does not lead to a building; callers must test for that before using the
// result.
TQVBuilding* building_of(int32_t n) {
    return as_building(unit_by_number(n));
}
bool tech_ok(int32_t t) {
    return t >= 1 && t <= maxtechs;
}
bool nation_ok(int32_t n) {
    return n >= 1 && n <= 3;
}
// Technology 0 means "none required" and counts as researched for any side; other numbers or sides
// out of range count as not researched.
bool researched(int32_t tech, int32_t side) {
    return tech == 0 || (tech_ok(tech) && side >= 0 && side <= 9 &&
                         techs[static_cast<size_t>(tech)][static_cast<size_t>(side)].res);
}

// Appends entries of the form {kind, xs, ys, smer}. A half lab is listed under the kind in druh1,
// and a full lab as two entries at the same place, one for druh1 and one for druh2, so the list
// can be longer than the number of buildings.
void add_items(tvalue& r, const TQVBuilding& b) {
    const auto item = [&](int32_t kind) {
        tvalue it;
        empty_list(it);
        for (int32_t v : {kind, b.xs, b.ys, int32_t{b.smer}})
            add_int_at_end(it, v);
        add_item_at_end(r, it);
    };
    const int32_t kind = get_kind(b.druh);
    if (kind == b_lab_half) {
        item(get_kind(b.druh1));
    } else if (kind == b_lab_full) {
        item(get_kind(b.druh1));
        item(get_kind(b.druh2));
    } else {
        item(kind);
    }
}

// Takes either a list of building numbers or a single base number. In both forms numbers that lead
// nowhere are skipped, so the answer may be an empty list.
void impl_GetBuildList(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    const tvalue* arg = a[0].v;
    if (arg && arg->typ == value_list) {
        // The argument is const and to_list changes its operand, so the conversion works on a
        // copy.
        tvalue copy;
        copy_value(copy, *arg);
        to_list(copy);
        for (int32_t n : list_ints(&copy))
            if (const TQVBuilding* b = building_of(n); b && b->placed) add_items(r, *b);
        return;
    }
    tvalue number;
    if (arg) copy_value(number, *arg);
    // A missing argument is looked up as base 0.
    const int32_t base = arg ? to_int(number) : 0;
    const tbase* bs = base_of(base);
    if (!bs) return;
    // The depot goes first, and the loop below leaves it out so that it is not listed twice. The
    // others follow in unit table order.
    if (bs->depot) add_items(r, *bs->depot);
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVBuilding* b = as_building(jednotky[i]);
        if (b && b->placed && b->base == base && b != bs->depot) add_items(r, *b);
    }
}

// Turns FActivity into one bs_ status. Where several needs apply, the first test that matches
// decides, so the order of the checks is part of the answer.
int32_t status_of(TQVBuilding& b) {
    switch (b.FActivity) {
    case kBuildingActivity:
        return bs_build;
    case 23:
        // When work is possible, only a lack of power can hold it up, and that counts only for a
        // building whose need is above 0.
        if (can_work_plus(&b))
            return get_need(b) > 0 && zeropower(b.base) ? bs_need_power : bs_working;
        if (!can_work(&b)) return bs_need_people;
        // Applies to the first quarter of the phases: with nfazi 200 it holds for faze up to 49
        // and ends at 50. The product is taken in 64 bits so that a large faze cannot overflow.
        if (b.concontrol == 5 && int64_t{b.faze} * 4 < b.nfazi && !GetApemanFrombuilding(b))
            return bs_need_ape;
        return bs_need_extension;
    case 24:
    case 25:
    case 49:
        return bs_waiting;
    case kResearchActivity: {
        // If can_work passes while can_work_plus fails, people are present and the ape is what is
        // missing.
        if (!can_work_plus(&b)) return can_work(&b) ? bs_need_ape : bs_need_people;
        const tpool* p = pool_of_base(b.base);
        // A building that needs power but has no base or no pool is treated like one whose pool is
        // at 0 percent.
        if (get_need(b) > 0 && (b.base <= 0 || !p || p->power.percent == 0)) return bs_need_power;
        return bs_working;
    }
    case 27:
    case 28:
        return bs_working;
    case 29:
        return bs_suspend;
    case 30:
        return bs_pause;
    default:
        return bs_idle;
    }
}

void impl_BuildingStatus(tvalue& r, tmythread&, TSailArg* a) {
    TQVBuilding* b = building_of(a[0].i);
    set_int(r, b ? status_of(*b) : bs_error);
}

void impl_GetActResearch(tvalue& r, tmythread&, TSailArg* a) {
    const TQVBuilding* b = building_of(a[0].i);
    // 0 covers a missing building, one that is not researching and one doing special research,
    // which runs with research set to 0.
    set_int(r, b && b->FActivity == kResearchActivity ? b->research : 0);
}

// Starts research that belongs to no technology: status_of sees ordinary research, while
// GetActResearch reports 0. A building still under construction is refused, and a refusal changes
// nothing.
void impl_SetSpecResearch(tvalue& r, tmythread&, TSailArg* a) {
    TQVBuilding* b = building_of(a[0].i);
    const int32_t time = a[1].i;
    // The phase count is time * 50 and must stay a 32-bit number.
    if (!b || !b->placed || time <= 0 || time > INT32_MAX / 50 || b->FActivity == kBuildingActivity)
        return set_bool(r, false);
    b->changed = true;
    b->FActivity = kResearchActivity;
    b->novacinnost = true;
    b->research = 0;
    // A time of 10 gives 500 phases; the largest accepted time, 42949672, gives 2147483600.
    b->nfazi = time * 50;
    b->faze = 1;
    // The target is the building itself when the third argument is true, otherwise there is none.
    b->cilcinnosti = a[2].b ? b : nullptr;
    if (b->base > 0) resolve_power(b->base);
    set_bool(r, true);
}

void impl_PlaceWeaponTurret(tvalue& r, tmythread&, TSailArg* a) {
    TQVBuilding* b = building_of(a[0].i);
    const int32_t weapon = a[1].i;
    // The weapon is stored in one byte, so values outside 0..255 are refused here instead of being
    // cut down below.
    if (!b || weapon < 0 || weapon > 255) return set_int(r, 0);
    const int32_t kind = get_kind(b->druh);
    if (kind != b_bunker && kind != b_turret) return set_int(r, 0);
    const bool was_placed = b->placed;
    // A placed building is taken off the map while its weapon and parameters change and is put
    // back afterwards. The earlier state is remembered because an unplaced building must not be
    // placed by this call.
    if (was_placed) remove_unit(b, true);
    b->zbran = static_cast<uint8_t>(weapon);
    // The picture hooks are optional and may be unset, so each is tested before its call.
    if (UnitPictureHooks.priprav_obrazky_zbrane) UnitPictureHooks.priprav_obrazky_zbrane(weapon);
    if (UnitPictureHooks.priprav_paletu_pro_zbran_budovy)
        UnitPictureHooks.priprav_paletu_pro_zbran_budovy(*b);
    update_building_parameters(*b);
    if (was_placed) place_unit(b, true);
    jednotky_zmeneny = true;
    if (b->base > 0) resolve_power(b->base);
    set_int(r, 1);
}

void impl_CanBeResearched(tvalue& r, tmythread&, TSailArg* a) {
    const TQVBuilding* b = building_of(a[0].i);
    const int32_t tech = a[1].i;
    // False is stored first, so that each early return below already carries its answer.
    set_bool(r, false);
    if (!b || !tech_ok(tech)) return;
    const int32_t kind = get_kind(b->druh);
    if (kind != b_lab && kind != b_lab_half && kind != b_lab_full) return;
    if (b->strana > 9 || !nation_ok(b->narod)) return;
    const ttech& t = techs[static_cast<size_t>(tech)][b->strana];
    const tdeftech& d = deftechs[static_cast<size_t>(tech)];
    // Needs the technology enabled for the side, not yet researched and open to the building's
    // nation. The required technologies are not looked at here; the enabled flag alone decides.
    if (!t.enab || t.res || !d.nations[b->narod]) return;
    // A technology of the basic lab fits any lab kind; the others need their lab kind in druh1 or
    // druh2.
    set_bool(r, d.lab == b_lab_basic || d.lab == get_kind(b->druh1) || d.lab == get_kind(b->druh2));
}

// The factory of the available-parts built-ins: a workshop or factory (and, for weapons, a
// bunker or turret).
const TQVBuilding* parts_maker(int32_t n, bool turrets) {
    const TQVBuilding* b = building_of(n);
    if (!b) return nullptr;
    const int32_t kind = get_kind(b->druh);
    if (kind == b_workshop || kind == b_factory) return b;
    return turrets && (kind == b_bunker || kind == b_turret) ? b : nullptr;
}

void impl_AvailableChassisList(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    const TQVBuilding* b = parts_maker(a[0].i, false);
    if (!b) return;
    // Parts are numbered from 1. The bound is the smaller of the loaded count and the table's
    // size, so a count that is too large cannot run past the table.
    for (int32_t i = 1; i <= std::min(nchassis, maxchassis); ++i) {
        const tdefchassis& c = defvehicles.chassis[static_cast<size_t>(i)];
        if (researched(c.tech, b->strana) && c.nation == b->narod &&
            has_extension(b, c.produced_in))
            add_int_at_end(r, i);
    }
}
// Unlike chassis and weapons, engines and controls are not filtered by nation; only the technology
// and the extension decide.
void impl_AvailableEngineList(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    const TQVBuilding* b = parts_maker(a[0].i, false);
    if (!b) return;
    for (int32_t i = 1; i <= std::min(nengines, maxengineslots); ++i) {
        const tdefengine& e = defvehicles.engines[static_cast<size_t>(i)];
        if (researched(e.tech, b->strana) && has_extension(b, e.produced_in)) add_int_at_end(r, i);
    }
}
void impl_AvailableControlList(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    const TQVBuilding* b = parts_maker(a[0].i, false);
    if (!b) return;
    for (int32_t i = 1; i <= std::min(ncontrols, maxcontrols); ++i) {
        const tdefcontrol& c = defvehicles.controls[static_cast<size_t>(i)];
        if (researched(c.tech, b->strana) && has_extension(b, c.produced_in)) add_int_at_end(r, i);
    }
}
void impl_AvailableWeaponList(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    const TQVBuilding* b = parts_maker(a[0].i, true);
    if (!b) return;
    const int32_t kind = get_kind(b->druh);
    const bool turret = kind == b_bunker || kind == b_turret;
    for (int32_t i = 1; i <= std::min(nweapons, maxweapons); ++i) {
        const tdefweapon& w = defvehicles.weapons[static_cast<size_t>(i)];
        if (!researched(w.tech, b->strana) || w.nation != b->narod) continue;
        // A turret takes a weapon that can attack beyond range 1, has a negative sight or is
        // marked turretable. A factory instead needs the weapon's extension on itself.
        const bool ok = turret
                            ? (w.canattack && w.attack.maxrange > 1) || w.sight < 0 || w.turretable
                            : has_extension(b, w.produced_in);
        // A turret has no extensions of its own to check, so the one that makes the weapon is
        // looked for in its whole base.
        if (ok && (!turret || base_has_extension(b->base, w.produced_in, b->narod)))
            add_int_at_end(r, i);
    }
}

void impl_GetBuildingTechReq(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t t = try_find_building(a[0].i, a[1].i);
    // The upper bound guards against an index past the loaded building table; -1 tells a failed
    // lookup from a stored technology.
    if (t <= 0 || static_cast<size_t>(t) >= defbuildings.buildings.size()) return set_int(r, -1);
    set_int(r, defbuildings.buildings[static_cast<size_t>(t)].tech);
}
void impl_GetTechTechsReq(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    // An invalid technology gives an empty list, the same answer as one without requirements.
    if (!tech_ok(a[0].i)) return;
    const tdeftech& d = deftechs[static_cast<size_t>(a[0].i)];
    if (d.req1 != 0) add_int_at_end(r, d.req1);
    if (d.req2 != 0) add_int_at_end(r, d.req2);
}
void impl_GetTechLab(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, tech_ok(a[0].i) ? deftechs[static_cast<size_t>(a[0].i)].lab : -1);
}
void impl_TechNationAvailable(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, tech_ok(a[0].i) && nation_ok(a[1].i) &&
                    deftechs[static_cast<size_t>(a[0].i)].nations[static_cast<size_t>(a[1].i)]);
}

void impl_CanBeConstructed(tvalue& r, tmythread&, TSailArg* a) {
    const TQVBuilding* b = building_of(a[0].i);
    set_int(r, b && VehicleCanBeConstructed(b, a[1].i, a[2].i, a[3].i, a[4].i) ? 1 : 0);
}
void impl_Constructable(tvalue& r, tmythread&, TSailArg* a) {
    // The function wants a place for a hint, which scripts do not receive.
    int32_t hint = 0;
    set_bool(r, je_mozne_tohle_vozidlo(a[0].i, a[1].i, a[2].i, a[3].i, hint));
}

// Slot 0 of the array is not used, so {0, 30, 10, 5} becomes the script list {30, 10, 5}.
void cost_list(tvalue& r, const std::array<int32_t, 4>& m) {
    empty_list(r);
    for (size_t i = 1; i <= 3; ++i)
        add_int_at_end(r, m[i]);
}

void impl_CostOfVehicle(tvalue& r, tmythread&, TSailArg* a) {
    tcost cost{};
    const int32_t chassis = a[0].i, engine = a[1].i, control = a[2].i, weapon = a[3].i;
    // All four parts must be in range before the price is worked out; otherwise the zeroed cost is
    // returned as {0, 0, 0}.
    if (chassis >= 1 && chassis <= maxchassis && engine >= 1 && engine <= maxengines &&
        control >= 1 && control <= maxcontrols && weapon >= 1 && weapon <= maxweapons)
        cena_vozidla(chassis, engine, control, cost, weapon);
    cost_list(r, cost);
}
void impl_CostOfBuilding(tvalue& r, tmythread&, TSailArg* a) {
    tcost cost{};
    // Finds the building from two arguments, whereas GetBuildingCost takes the table index
    // directly.
    const int32_t t = try_find_building(a[0].i, a[1].i);
    if (t > 0) cena_budovy(t, cost);
    cost_list(r, cost);
}
void impl_CostOfWeapon(tvalue& r, tmythread&, TSailArg* a) {
    if (a[0].i < 1 || a[0].i > maxweapons) return cost_list(r, {});
    cost_list(r, defvehicles.weapons[static_cast<size_t>(a[0].i)].material);
}
void impl_GetBuildingCost(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t t = a[0].i;
    if (t < 1 || t > nbuildings || static_cast<size_t>(t) >= defbuildings.buildings.size())
        return cost_list(r, {});
    cost_list(r, defbuildings.buildings[static_cast<size_t>(t)].material);
}

void impl_GetCustomRate(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, get_custom_rate(a[0].i, a[1].i, a[2].i));
}

void impl_SetArtifactRes(tvalue& r, tmythread&, TSailArg* a) {
    if (a[0].i < 0 || a[0].i > 9) return set_bool(r, false);
    artifact_tech[static_cast<size_t>(a[0].i)] = a[1].b;
    set_bool(r, true);
}
void impl_SetArtifactUse(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t side = a[0].i, number = a[1].i;
    if (side < 0 || side > 9 || number < 1 || number > 15) return set_bool(r, false);
    tartuse& u = artifact_use[static_cast<size_t>(side)][static_cast<size_t>(number)];
    u.state = static_cast<int16_t>(a[2].i);
    u.lab = static_cast<int16_t>(a[3].i);
    set_bool(r, true);
}

void impl_CreateDepot(tvalue& r, tmythread&, TSailArg* a) {
    // Only ntyp of the shared SAILbc is set, and it stays b_depot after this call.
    SAILbc.ntyp = b_depot;
    const int32_t n = create_and_place_building_xyd(a[0].i, a[1].i, a[2].i);
    // The number is stored before the building is looked up, so the script gets it even when the
    // steps below are skipped.
    set_int(r, n);
    TQVBuilding* b = building_of(n);
    if (!b) return;
    // The name is cut to 20 characters. It is set even when the building could not be placed,
    // unlike the materials.
    b->bname = a[3].s.substr(0, 20);
    if (!b->placed) return;
    if (tpool* p = pool_of_base(b->base)) {
        // The amounts replace what the pool of the base holds; they are not added to it.
        p->mats[1] = a[4].i;
        p->mats[2] = a[5].i;
        p->mats[3] = a[6].i;
    }
}

void impl_GetRestrictions(tvalue& r, tmythread&, TSailArg* a) {
    // Outside multiplayer nothing is restricted and every query answers true. In multiplayer a set
    // bit means true, read from the building or the technology text by the first argument.
    if (!Multiplayer) return set_bool(r, true);
    set_bool(
        r, restriction_bit(a[0].b ? MultiDef.BudRestrictions : MultiDef.TechRestrictions, a[1].i));
}

} // namespace

// The implementations are local to this file, so one that is not registered here cannot be reached
// by scripts.
void register_building_sail_functions() {
    register_sail_fce(417, impl_GetBuildList);
    register_sail_fce(461, impl_BuildingStatus);
    register_sail_fce(485, impl_GetActResearch);
    register_sail_fce(486, impl_SetSpecResearch);
    register_sail_fce(431, impl_PlaceWeaponTurret);
    register_sail_fce(430, impl_CanBeResearched);
    register_sail_fce(475, impl_AvailableChassisList);
    register_sail_fce(476, impl_AvailableEngineList);
    register_sail_fce(477, impl_AvailableControlList);
    register_sail_fce(478, impl_AvailableWeaponList);
    register_sail_fce(479, impl_GetBuildingTechReq);
    register_sail_fce(480, impl_GetTechTechsReq);
    register_sail_fce(481, impl_GetTechLab);
    register_sail_fce(482, impl_TechNationAvailable);
    register_sail_fce(448, impl_CanBeConstructed);
    register_sail_fce(509, impl_Constructable);
    register_sail_fce(449, impl_CostOfVehicle);
    register_sail_fce(450, impl_CostOfBuilding);
    register_sail_fce(451, impl_CostOfWeapon);
    register_sail_fce(556, impl_GetBuildingCost);
    register_sail_fce(484, impl_GetCustomRate);
    register_sail_fce(467, impl_SetArtifactRes);
    register_sail_fce(468, impl_SetArtifactUse);
    register_sail_fce(551, impl_CreateDepot);
    register_sail_fce(565, impl_GetRestrictions);
}

} // namespace kelm
