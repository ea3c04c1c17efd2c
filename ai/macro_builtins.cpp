// The SAIL built-ins of the computer players (385..416): create, steer, list and end
// macros. Each is a thin layer over the macro table.
#include "ai/macros.h"
#include "core/diag/exception.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "sail/builtins/dispatcher.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/values.h"
#include "sail/world/world_builtins.h"

namespace kelm {

namespace {

// Gives null when the id names no macro, so each caller tests the pointer before using it.
tmc* live(int32_t id) {
    return mc_of_id(id);
}

// Works by pointer distance, so the argument must be a reference into the mc table itself. A
// copied tmc would yield a meaningless slot.
int32_t slot_of(const tmc& m) {
    return static_cast<int32_t>(&m - mc.data());
}

// A new slot of the kind and priority; "Mc error!" when the table is full.
tmc& new_macro(tvalue& r, int8_t kind, int32_t priority) {
    // A negative id means no slot is free. The throw comes before r or the table is touched.
    const int32_t id = get_new_mc_id();
    if (id < 0) throw Exception("Mc error!");
    // The script's result is set here, so callers need not set it again unless they answer
    // something other than the new id.
    set_int(r, id);
    tmc& m = mc[static_cast<size_t>(mc_slot(id))];
    m.id = id;
    m.typ = kind;
    // Priorities are kept in eight bits: 100 stays 100, but 200 is stored as -56.
    m.prior = static_cast<int8_t>(priority);
    return m;
}

// Numbers that no longer resolve to a unit are left out and the rest keep their order, so the
// script may get a shorter list than the macro holds.
void unit_list(tvalue& r, const std::vector<int32_t>& numbers) {
    empty_list(r);
    for (int32_t n : numbers)
        if (unit_by_number(n)) add_int_at_end(r, n);
}

std::vector<int32_t> units_of(const tmc& m, int32_t spec) {
    bool none = false;
    // The third argument is an output that GetMcUnits requires and nothing here reads.
    return GetMcUnits(slot_of(m), spec, none);
}

// Answers false for an unknown macro or when AddMcUnit refuses a unit. The first refusal ends the
// loop, but units added before it stay in the macro.
void add_units(tvalue& r, int32_t id, const tvalue* units, int32_t spec) {
    tmc* m = live(id);
    if (!m) return set_bool(r, false);
    bool all = true;
    for (int32_t n : list_ints(units)) {
        const TQVUnit* u = unit_by_number(n);
        // Unknown or unplaced units are passed over without spoiling the result, so a list made up
        // only of such units still answers true.
        if (!u || !u->placed) continue;
        if (!AddMcUnit(slot_of(*m), n, spec)) {
            all = false;
            break;
        }
    }
    set_bool(r, all);
}

// Mirrors add_units, except that a unit need not be placed to be removed. Units taken out before a
// refusal stay out.
void remove_units(tvalue& r, int32_t id, const std::vector<int32_t>& units, int32_t spec) {
    tmc* m = live(id);
    if (!m) return set_bool(r, false);
    bool all = true;
    for (int32_t n : units) {
        if (!unit_by_number(n)) continue;
        if (!RemoveMcUnit(slot_of(*m), n, spec)) {
            all = false;
            break;
        }
    }
    set_bool(r, all);
}

void impl_WaitForMc(tvalue& r, tmythread& thread, TSailArg* a) {
    // Nothing blocks inside this call: it only marks the thread as waiting for a macro's end. The
    // soundid field carries the macro id for this kind of wait, and the id is not checked here.
    thread.waiting.typ = event_mc_finish;
    thread.waiting.soundid = a[0].i;
    set_int(r, 1);
}

void impl_ExistMc(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, exist_mc(a[0].i));
}

void impl_KillMc(tvalue& r, tmythread&, TSailArg* a) {
    const bool closed = close_mc(a[0].i);
    set_bool(r, closed);
    // The event goes out only when close_mc succeeded, so killing an id that cannot be closed
    // answers false and raises nothing.
    if (closed) SAIL_event2(SE_McDone, a[0].i, mc_done_killed);
}

void impl_GetUnitMc(tvalue& r, tmythread&, TSailArg* a) {
    const TQVUnit* u = unit_by_number(a[0].i);
    set_int(r, u ? u->macro : 0);
}

void impl_GetMcUnits(tvalue& r, tmythread&, TSailArg* a) {
    const tmc* m = live(a[0].i);
    unit_list(r, m ? units_of(*m, 0) : std::vector<int32_t>{});
}

void impl_GetMcUnitsSpec(tvalue& r, tmythread&, TSailArg* a) {
    const tmc* m = live(a[0].i);
    // The spec is narrowed to eight bits, as in the other Spec calls. A value of 256 therefore
    // becomes 0, the spec that the plain variants pass.
    unit_list(r, m ? units_of(*m, static_cast<int8_t>(a[1].i)) : std::vector<int32_t>{});
}

void impl_AddMcUnits(tvalue& r, tmythread&, TSailArg* a) {
    add_units(r, a[0].i, a[1].l, 0);
}

void impl_AddMcUnitsSpec(tvalue& r, tmythread&, TSailArg* a) {
    add_units(r, a[0].i, a[1].l, static_cast<int8_t>(a[2].i));
}

void impl_RemoveMcUnits(tvalue& r, tmythread&, TSailArg* a) {
    remove_units(r, a[0].i, list_ints(a[1].l), 0);
}

void impl_RemoveMcUnitsSpec(tvalue& r, tmythread&, TSailArg* a) {
    remove_units(r, a[0].i, list_ints(a[1].l), static_cast<int8_t>(a[2].i));
}

void clear_units(tvalue& r, int32_t id, int32_t spec) {
    const tmc* m = live(id);
    if (!m) return set_bool(r, false);
    // units_of hands over its own vector, so removing units from the macro does not disturb the
    // list being walked.
    remove_units(r, id, units_of(*m, spec), spec);
    // Replaces the result remove_units left in r: here true means that the macro exists.
    set_bool(r, true);
}

void impl_ClearMcUnits(tvalue& r, tmythread&, TSailArg* a) {
    clear_units(r, a[0].i, 0);
}

void impl_ClearMcUnitsSpec(tvalue& r, tmythread&, TSailArg* a) {
    clear_units(r, a[0].i, static_cast<int8_t>(a[1].i));
}

void impl_McBase(tvalue& r, tmythread&, TSailArg* a) {
    tmc& m = new_macro(r, mc_base, a[0].i);
    make_units(m, a[1].l, false);
    make_builds(m, a[2].l);
    make_researchs(m, a[3].l);
    make_constructs(m, a[4].l);
    make_options(m, a[5].l);
    // Comes after the make calls, so the base starts with an empty task list whatever they did.
    m.tasks.clear();
}

void impl_McMove(tvalue& r, tmythread&, TSailArg* a) {
    tmc& m = new_macro(r, mc_move, a[0].i);
    make_units(m, a[1].l, true);
    make_waypoints(m, a[2].l);
    make_options(m, a[3].l);
    m.mczavazi = 0;
    // A positive option 1 forces option 3 to 1, overriding what the script's list gave. It must
    // therefore follow make_options.
    if (m.options[1] > 0) m.options[3] = 1;
    if (m.units.empty()) return;
    // Entry i here belongs to units[i]. The vector gets its full maxmcunits length at once rather
    // than the current unit count, so the loop relies on units never exceeding that limit.
    m.unitprops.assign(maxmcunits, {});
    for (size_t i = 0; i < m.units.size(); ++i) {
        m.unitprops[i].akt_wp = 1;
        m.unitprops[i].dosla = true;
        destroy_unit_tasks(unit_by_number(m.units[i]));
    }
}

void impl_McRegistry(tvalue& r, tmythread&, TSailArg* a) {
    // The script passes no priority for a registry; it gets -128, the lowest value the eight-bit
    // field can hold.
    tmc& m = new_macro(r, mc_registry, -128);
    StartMcRegistry(slot_of(m), a[0].i, a[1].l);
}

void impl_McRegistryChangeOptions(tvalue& r, tmythread&, TSailArg* a) {
    TMcReg* reg = registry_of(a[0].i);
    if (!reg) return set_bool(r, false);
    McRegistryChangeOptions(*reg, a[1].l);
    set_bool(r, true);
}

void impl_McDefend(tvalue& r, tmythread&, TSailArg* a) {
    // Checked before new_macro, so a wrong registry id answers -1 without using up a slot.
    // McAttack and McPatrol keep the same order.
    if (!registry_of(a[1].i)) return set_int(r, -1);
    tmc& m = new_macro(r, mc_defend, a[0].i);
    // Capacity is set aside up front, so the list can grow to maxmcunits without moving in memory.
    m.units.reserve(maxmcunits);
    StartMcDefend(slot_of(m), a[2].l, a[1].i, a[3].l);
}

void impl_McAttack(tvalue& r, tmythread&, TSailArg* a) {
    if (!registry_of(a[1].i)) return set_int(r, -1);
    tmc& m = new_macro(r, mc_attack, a[0].i);
    make_units(m, a[2].l, false);
    // The script's order is priority, registry, units, options, while the start function takes
    // units before the registry. The unit list is used twice: by make_units and again here.
    StartMcAttack(slot_of(m), a[2].l, a[1].i, a[3].l);
}

void impl_McPatrol(tvalue& r, tmythread&, TSailArg* a) {
    if (!registry_of(a[1].i)) return set_int(r, -1);
    tmc& m = new_macro(r, mc_patrol, a[0].i);
    make_units(m, a[2].l, false);
    StartMcPatrol(slot_of(m), a[2].l, a[1].i, a[3].l);
}

void impl_McCustom(tvalue& r, tmythread&, TSailArg* a) {
    bool any = false;
    for (int32_t n : list_ints(a[1].l))
        any = any || unit_by_number(n) != nullptr;
    // At least one number must name an existing unit. Otherwise the answer is -1 and no slot is
    // taken.
    if (!any) return set_int(r, -1);
    tmc& m = new_macro(r, mc_custom, a[0].i);
    make_units(m, a[1].l, false);
}

// A list item's first value and the values behind it; `plain` for an item that is no list.
struct toptionitem {
    bool plain = false;
    bool empty = false;
    int32_t key = 0;
    // A view into the script's own list, not a copy, so it is valid only while that list exists
    // unchanged.
    std::span<const tvalue> rest;
};

// Splits an item by its shape: 3 gives plain with key 3, {} gives empty with key 0, and {4, 50}
// gives key 4 with rest holding 50. Callers must check empty before trusting the key.
toptionitem option_item(const tvalue& item) {
    toptionitem o;
    if (item.typ != value_list) {
        o.plain = true;
        o.key = to_int(item);
        return o;
    }
    const auto items = list_items(item);
    if (items.empty()) {
        o.empty = true;
        return o;
    }
    o.key = to_int(items[0]);
    o.rest = items.subspan(1);
    return o;
}

// The one McRepair option that works as a switch: 3 turns it on and -3 turns it off.
constexpr int32_t mcr_area_only = 3;

void repair_options(TMcRepair& r, const tvalue* options, tmythread& thread) {
    for (const tvalue& item : options ? list_items(*options) : std::span<const tvalue>{}) {
        const toptionitem o = option_item(item);
        // Tested before the format check because this option needs no value: both a plain 3 and
        // {3} are accepted here, though the check below would reject them.
        if (!o.empty && (o.key == mcr_area_only || o.key == -mcr_area_only)) {
            r.place_only = o.key > 0;
            continue;
        }
        if (o.plain || o.empty || o.rest.empty()) {
            runtime_error(&thread, "McRepair options list format error.");
            continue;
        }
        const int32_t v = to_int(o.rest[0]);
        // Values are cut to sixteen bits without a range check: 300 stays 300, but 70000 becomes
        // 4464.
        const auto i16 = static_cast<int16_t>(v);
        switch (o.key) {
        case 1:
            r.hum_place = i16;
            break;
        case 2:
            r.veh_place = i16;
            break;
        case 4:
            r.hum_limit = i16;
            break;
        case 5:
            r.veh_limit = i16;
            break;
        case 6:
            r.bui_limit = i16;
            break;
        case 7:
            r.safety = static_cast<int8_t>(v);
            break;
        case 8:
            r.repv_place = i16;
            break;
        case 9:
            r.capv_place = i16;
            break;
        case 10:
            r.repb_place = i16;
            break;
        case 11:
            r.capb_place = i16;
            break;
        default:
            runtime_error(&thread, "McRepair options list format error.");
        }
    }
}

void impl_McRepair(tvalue& r, tmythread& thread, TSailArg* a) {
    tmc& m = new_macro(r, mc_repair, a[0].i);
    m.units.reserve(maxmcunits);
    StartMcRepair(slot_of(m), a[1].l, a[2].l);
    // Must follow StartMcRepair, since the options are written through m.rep.
    repair_options(*m.rep, a[3].l, thread);
}

void withdraw_options(TMcWithdraw& w, const tvalue* options, tmythread& thread) {
    for (const tvalue& item : options ? list_items(*options) : std::span<const tvalue>{}) {
        const toptionitem o = option_item(item);
        if (o.plain || o.empty || o.rest.empty()) {
            runtime_error(&thread, "McWithdraw options list format error.");
            continue;
        }
        // An area may stand as one value or as the circle's items behind the key.
        auto area = [&](tareadef& def) {
            // {1, X} passes X on as it stands. {1, 10, 20, 5} has three values behind the key, so
            // they are first packed into a temporary list {10, 20, 5}.
            if (o.rest.size() == 1) return get_areadef(def, o.rest[0]);
            tvalue rest;
            empty_list(rest);
            for (const tvalue& v : o.rest)
                add_item_at_end(rest, v);
            get_areadef(def, rest);
        };
        // Worked out for every well-formed item, but only keys 4 to 7 use it; the area keys read
        // o.rest through the lambda.
        const auto i16 = static_cast<int16_t>(to_int(o.rest[0]));
        switch (o.key) {
        case 1:
            area(w.area_hum);
            break;
        case 2:
            area(w.area_veh);
            break;
        case 8:
            area(w.area_corpse);
            break;
        case 4:
            w.hum_lo = i16;
            break;
        case 5:
            w.hum_hi = i16;
            break;
        case 6:
            w.veh_lo = i16;
            break;
        case 7:
            w.veh_hi = i16;
            break;
        default:
            runtime_error(&thread, "McWithdraw options list format error.");
        }
    }
}

void impl_McWithdraw(tvalue& r, tmythread& thread, TSailArg* a) {
    tmc& m = new_macro(r, mc_withdraw, a[0].i);
    m.units.reserve(maxmcunits);
    StartMcWithdraw(slot_of(m), a[2].l, a[1].i);
    withdraw_options(*m.wit, a[3].l, thread);
}

// Keys of the McSkirmish option items. The first two take a list as their value, as in {1, {...}},
// and the third takes a single number, as in {3, 12}.
constexpr int32_t mcs_PosList = 1, mcs_Strategy = 2, mcs_Parking = 3;

void impl_McSkirmish(tvalue& r, tmythread& thread, TSailArg* a) {
    tmc& m = new_macro(r, mc_skirmish, a[0].i);
    make_units(m, a[1].l, false);
    const int32_t mci = slot_of(m);
    // Comes before the options because the calls in the loop configure the skirmish in this slot.
    StartMcSkirmish(mci);
    for (const tvalue& item : a[2].l ? list_items(*a[2].l) : std::span<const tvalue>{}) {
        const toptionitem o = option_item(item);
        const bool list_value = !o.rest.empty() && o.rest[0].typ == value_list;
        // Key and value type must both fit. A known key with the wrong kind of value falls through
        // to the format error, just like an unknown key.
        if (!o.plain && !o.empty && o.key == mcs_PosList && list_value) {
            McSkirmishPosList(mci, &o.rest[0]);
        } else if (!o.plain && !o.empty && o.key == mcs_Strategy && list_value) {
            McSkirmishStrategy(mci, &o.rest[0]);
        } else if (!o.plain && !o.empty && o.key == mcs_Parking && !o.rest.empty() &&
                   o.rest[0].typ != value_list) {
            McSkirmishMainParking(mci, to_int(o.rest[0]));
        } else {
            runtime_error(&thread, "McSkirmish options list format error.");
        }
    }
}

// The slot of a live skirmish macro; -1 after reporting when the id names none.
int32_t skirmish_slot(int32_t id, tmythread& thread) {
    const tmc* m = live(id);
    // A live id is not enough: the macro must be a skirmish and have its ski data, which
    // McSGetVehList dereferences without a further check.
    if (m && m->typ == mc_skirmish && m->ski) return slot_of(*m);
    runtime_error(&thread, "McSkirmish config: macro not found.");
    return -1;
}

void impl_McSSetPosList(tvalue& r, tmythread& thread, TSailArg* a) {
    const int32_t mci = skirmish_slot(a[0].i, thread);
    if (mci >= 0) McSkirmishPosList(mci, a[1].l);
    // True says only that the macro was found, not what became of the list. The other setters that
    // return a bool answer in the same way.
    set_bool(r, mci >= 0);
}

void impl_McSAddVehicles(tvalue& r, tmythread& thread, TSailArg* a) {
    const int32_t mci = skirmish_slot(a[0].i, thread);
    // Passes 0 where McSChangeVehicles passes the script's group number. The remaining arguments
    // are the same but sit one place earlier in the script's call, and their order differs from
    // that of McSkirmishVehGroup.
    set_int(r, mci < 0 ? 0 : McSkirmishVehGroup(mci, 0, a[2].l, a[5].i, a[1].l, a[4].l, a[3].l));
}

void impl_McSChangeVehicles(tvalue& r, tmythread& thread, TSailArg* a) {
    const int32_t mci = skirmish_slot(a[0].i, thread);
    if (mci >= 0) McSkirmishVehGroup(mci, a[1].i, a[3].l, a[6].i, a[2].l, a[5].l, a[4].l);
    set_bool(r, mci >= 0);
}

void impl_McSAddFortification(tvalue& r, tmythread& thread, TSailArg* a) {
    const int32_t mci = skirmish_slot(a[0].i, thread);
    // As with vehicle groups, 0 stands in the place where McSChangeFortification gives an existing
    // number.
    set_int(r, mci < 0 ? 0 : McSkirmishFortification(mci, 0, a[1].l, a[2].l));
}

void impl_McSChangeFortification(tvalue& r, tmythread& thread, TSailArg* a) {
    const int32_t mci = skirmish_slot(a[0].i, thread);
    if (mci >= 0) McSkirmishFortification(mci, a[1].i, a[2].l, a[3].l);
    set_bool(r, mci >= 0);
}

void impl_McSSetStrategy(tvalue& r, tmythread& thread, TSailArg* a) {
    const int32_t mci = skirmish_slot(a[0].i, thread);
    if (mci >= 0) McSkirmishStrategy(mci, a[1].l);
    set_bool(r, mci >= 0);
}

void impl_McSGetVehList(tvalue& r, tmythread& thread, TSailArg* a) {
    // Emptied first, so an unknown macro or a group out of range leaves the script with an empty
    // list.
    empty_list(r);
    const int32_t mci = skirmish_slot(a[0].i, thread);
    // Groups count from 1 to maxvehgroup inclusive; 0 is refused.
    if (mci < 0 || a[1].i < 1 || a[1].i > maxvehgroup) return;
    const tsezn& s =
        mc[static_cast<size_t>(mci)].ski->vehgroup[static_cast<size_t>(a[1].i)].vehnumbers;
    // The items count from 1 too, so s.n is the last index in use rather than one past it.
    for (int32_t i = 1; i <= s.n; ++i)
        add_int_at_end(r, s.items[static_cast<size_t>(i)]);
}

void impl_McSParking(tvalue& r, tmythread& thread, TSailArg* a) {
    const int32_t mci = skirmish_slot(a[0].i, thread);
    if (mci >= 0)
        for (int32_t n : list_ints(a[1].l))
            McSkirmishParking(mci, n, a[2].b);
    set_bool(r, mci >= 0);
}

void add_triple(tvalue& list, int32_t a, int32_t b, int32_t c) {
    tvalue item;
    empty_list(item);
    add_int_at_end(item, a);
    add_int_at_end(item, b);
    add_int_at_end(item, c);
    add_item_at_end(list, item);
}

// The input alternates condition and item, as in {1, {...}, 0, {...}}. Items whose condition is 0
// are dropped; the others are copied in order, some preceded by extra entries.
void impl_McSConditionalStrategyFilter(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    const auto items = a[0].l ? list_items(*a[0].l) : std::span<const tvalue>{};
    // Steps by pairs. A last condition with no item behind it is ignored.
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        if (to_int(items[i]) == 0) continue;
        const tvalue& item = items[i + 1];
        const auto p = item.typ == value_list ? list_items(item) : std::span<const tvalue>{};
        // Missing parts count as 0, so short items and items that are no list pass through the
        // tests below without an index error.
        const int32_t p1 = p.size() > 0 ? to_int(p[0]) : 0;
        const int32_t p2 = p.size() > 1 ? to_int(p[1]) : 0;
        const int32_t p3 = p.size() > 2 ? to_int(p[2]) : 0;
        if (p1 == mcs_Build && p2 >= 16 && p2 <= 25) {
            // One for every five begun: p3 of 1 to 5 gives 1, 6 gives 2 and 11 gives 3. Zero also
            // gives 1, because integer division rounds -1/5 to 0.
            const int32_t q = (p3 - 1) / 5 + 1;
            // Extra triples go straight into the result and are not filtered again, so both are
            // written out here. They precede the item that caused them.
            add_triple(r, mcs_Build, 2, q);
            add_triple(r, mcs_Upgrade, 3, q);
        }
        if (p1 == mcs_Upgrade) {
            if (p2 == 5) add_triple(r, mcs_Build, 4, p3);
            if (p2 == 1) add_triple(r, mcs_Build, 0, p3);
            if (p2 == 3) add_triple(r, mcs_Build, 2, p3);
            if (p2 >= 9 && p2 <= 15) {
                // Skips the append at the end of the loop as well, so such an upgrade with p3 of 0
                // disappears from the result altogether.
                if (p3 == 0) continue;
                add_triple(r, mcs_Build, 6, p3);
            }
        }
        add_item_at_end(r, item);
    }
}

} // namespace

// The implementations read .i, .l or .b from their arguments without checking the type, so each
// number must stay paired with the function whose argument layout the scripts use for it. The
// numbers do not follow the order of definition: McRepair, McWithdraw and McCustom come last.
void register_macro_sail_functions() {
    register_sail_fce(385, impl_WaitForMc);
    register_sail_fce(386, impl_ExistMc);
    register_sail_fce(387, impl_KillMc);
    register_sail_fce(388, impl_GetUnitMc);
    register_sail_fce(389, impl_GetMcUnits);
    register_sail_fce(390, impl_AddMcUnits);
    register_sail_fce(391, impl_RemoveMcUnits);
    register_sail_fce(392, impl_ClearMcUnits);
    register_sail_fce(393, impl_GetMcUnitsSpec);
    register_sail_fce(394, impl_AddMcUnitsSpec);
    register_sail_fce(395, impl_RemoveMcUnitsSpec);
    register_sail_fce(396, impl_ClearMcUnitsSpec);
    register_sail_fce(397, impl_McBase);
    register_sail_fce(398, impl_McMove);
    register_sail_fce(399, impl_McRegistry);
    register_sail_fce(400, impl_McRegistryChangeOptions);
    register_sail_fce(401, impl_McDefend);
    register_sail_fce(402, impl_McAttack);
    register_sail_fce(403, impl_McPatrol);
    register_sail_fce(404, impl_McSkirmish);
    register_sail_fce(405, impl_McSSetPosList);
    register_sail_fce(406, impl_McSAddVehicles);
    register_sail_fce(407, impl_McSChangeVehicles);
    register_sail_fce(408, impl_McSAddFortification);
    register_sail_fce(409, impl_McSChangeFortification);
    register_sail_fce(410, impl_McSSetStrategy);
    register_sail_fce(411, impl_McSGetVehList);
    register_sail_fce(412, impl_McSParking);
    register_sail_fce(413, impl_McSConditionalStrategyFilter);
    register_sail_fce(414, impl_McRepair);
    register_sail_fce(415, impl_McWithdraw);
    register_sail_fce(416, impl_McCustom);
}

} // namespace kelm
