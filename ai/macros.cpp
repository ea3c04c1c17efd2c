// The macro table and its manager; see macros.h.
#include "ai/macros.h"

#include "core/diag/assertion.h"
#include "core/text/keyword_stream.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/values.h"
#include "sail/world/world_builtins.h"

#include <algorithm>
#include <climits>

namespace kelm {

// Keeps the table of macros and decides which of them owns each unit. A macro lists the units it
// holds and those it remembers while they serve elsewhere; unit->macro names the owner and must
// agree with the lists. A higher priority takes a unit by suspending its owner, and a released
// unit returns to the best macro that remembers it. Kinds that choose units anew each tick do so
// between init_get_unit and done_get_unit, with act_mc marking the open bracket. A tick runs
// registries first, then falling priority, and the table is saved as keyword blocks.
std::array<tmc, maxmc> mc;
int32_t nmc = 0;
int32_t act_mc = -1;

void mc_internal(const std::string& text) {
    throw EAssertionFailed(text);
}

tmc* mc_of_id(int32_t id) {
    if (id <= 0) return nullptr;
    tmc& m = mc[static_cast<size_t>(mc_slot(id))];
    // A slot is reused under new ids, so the stored id must match in full; an id kept from a macro
    // that has since ended finds nothing.
    return m.id == id && m.typ > 0 ? &m : nullptr;
}

namespace {

int32_t slot_index(const tmc& m) {
    // Works from the address, so m must be the element in the table itself and not a copy.
    return static_cast<int32_t>(&m - mc.data());
}

bool is_dynamic(int8_t typ) {
    // These kinds keep a pool of candidates in their own record and fill m.units from it each
    // tick, so they never use the remembered list.
    return typ == mc_defend || typ == mc_repair || typ == mc_withdraw;
}

// The place (from 0) of a number among the slot's units, -1 when absent.
int32_t place_of(const std::vector<int16_t>& v, int32_t number) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == number) return static_cast<int32_t>(i);
    return -1;
}

// The pool of a macro that takes its units anew each tick: defend its units; repair 0 its
// workers, 1 the units looked after, 2 the extras; withdraw its units. Null for none.
tplist* dynamic_pool(tmc& m, int32_t spec) {
    // Only a repair macro looks at spec; for defend and withdraw every value gives the same pool.
    if (m.typ == mc_defend && m.def) return &m.def->units;
    if (m.typ == mc_withdraw && m.wit) return &m.wit->units;
    if (m.typ == mc_repair && m.rep) {
        if (spec == 0) return &m.rep->units;
        if (spec == 1) return &m.rep->others;
        if (spec == 2) return &m.rep->extras;
    }
    return nullptr;
}

// Marks the chosen pool of the macro as present (the saved game writes it).
void mark_pool(tmc& m, int32_t spec) {
    if (m.typ == mc_repair && m.rep) {
        if (spec == 0) m.rep->has_units = true;
        if (spec == 1) m.rep->has_others = true;
        if (spec == 2) m.rep->has_extras = true;
    }
    if (m.typ == mc_withdraw && m.wit) m.wit->has_units = true;
    if (m.typ == mc_defend && m.def) m.def->has_units = true;
}

// The kind record's unit list of an attack or patrol macro; null for other kinds.
tplist* mirrored_list(tmc& m) {
    if (m.typ == mc_attack && m.att) return &m.att->units;
    if (m.typ == mc_patrol && m.pat) return &m.pat->units;
    return nullptr;
}

// Removes a place; a move macro keeps it, holding 0.
void drop_place(tmc& m, int32_t place) {
    // A move macro's unitprops run parallel to its units, so erasing here alone would shift the
    // units against them. The zero is cleared later by setrep_units, which moves both.
    if (m.typ == mc_move)
        m.units[static_cast<size_t>(place)] = 0;
    else
        m.units.erase(m.units.begin() + place);
}

void erase_unit_place(tmc& m, int32_t place) {
    m.units.erase(m.units.begin() + place);
    // The properties shift together with the units, and an empty entry at the end keeps that
    // array's length.
    if (m.typ == mc_move && !m.unitprops.empty()) {
        m.unitprops.erase(m.unitprops.begin() + place);
        m.unitprops.push_back({});
    }
}

} // namespace

void init_mc() {
    for (tmc& m : mc) {
        m = tmc{};
    }
    nmc = 0;
    act_mc = -1;
}

void erase_mc(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    // The id outlives the macro because get_new_mc_id works out the slot's next id from it.
    const int32_t id = m.id;
    m = tmc{};
    m.id = id;
}

// Finds the first free slot and works out its next id, but stores neither id nor type: the slot
// stays free until the caller fills it in.
int32_t get_new_mc_id() {
    for (int32_t j = 0; j < maxmc; ++j) {
        tmc& m = mc[static_cast<size_t>(j)];
        if (m.typ != mc_none) continue;
        const int32_t old = m.id;
        erase_mc(j);
        // nmc is one past the highest slot used since init_mc and does not fall when a macro ends,
        // so loops up to it may meet empty slots.
        nmc = std::max(nmc, j + 1);
        // Ids in one slot step by 256: slot 3 gives 3, 259, 515, and slot 0 starts at 256 because
        // 0 is not a valid id. Near the top of the range the count starts over.
        const int32_t first = j == 0 ? 256 : j;
        if (old <= 0 || old > INT32_MAX - 256) return first;
        return old + 256;
    }
    return -1;
}

bool exist_mc(int32_t id) {
    return mc_of_id(id) != nullptr;
}

bool is_in_mc(const tmc* m, const TQVUnit* unit) {
    if (!m || !unit) return false;
    const int16_t n = unit->cislo;
    // Cleared places of a move macro hold 0, so a unit numbered 0 would seem to belong there.
    if (n == 0) return false;
    // Remembered units count as members too, even while another macro holds them.
    return place_of(m->units, n) >= 0 || place_of(m->susp, n) >= 0;
}

bool is_empty_vehicle(const TQVUnit* unit) {
    const TQVVehicle* v = as_vehicle(unit);
    return v && v->controler == 1 && !v->driver;
}

int32_t get_driver_id_from_car(const TQVUnit* unit) {
    const TQVVehicle* v = as_vehicle(unit);
    return v && v->controler == 1 && v->driver ? v->driver->cislo : -1;
}

int32_t get_car_id_from_driver(const TQVUnit* unit) {
    const TQVHuman* h = as_human(unit);
    if (!h || !h->jeuvnitr) return -1;
    const TQVVehicle* v = as_vehicle(h->jeuvnitr);
    // A passenger gets -1 as well: the human must be the vehicle's driver, not merely inside it.
    return v && v->driver == h ? v->cislo : -1;
}

bool can_use_unit(int32_t id, const TQVUnit* unit) {
    if (!unit) return false;
    const tmc& m = mc[static_cast<size_t>(mc_slot(id))];
    // Only held units can be used; one that is merely remembered is under another macro's orders.
    return place_of(m.units, unit->cislo) >= 0;
}

bool can_get_unit(int32_t id, const TQVUnit* unit) {
    if (!unit) return false;
    if (unit->macro <= 0) return true;
    const tmc& owner = mc[static_cast<size_t>(mc_slot(unit->macro))];
    if (owner.typ == mc_none) mc_internal("Mc - internal error 3.");
    // The priority must be strictly higher, so macros of equal priority cannot pull a unit back
    // and forth. A unit without a macro is free to take.
    return mc[static_cast<size_t>(mc_slot(id))].prior > owner.prior;
}

void vyrad_z_tasku(int32_t number, std::list<tmctask>& tasks) {
    for (tmctask& t : tasks)
        for (uint16_t& u : t.uns)
            if (u == number) u = 0;
}

// Makes the macro the unit's owner and returns the new unit count, which is also the unit's place
// counted from 1; 0 means it was not taken. The macro's priority must be set beforehand, since it
// decides against the present owner.
int32_t set_unit_macro(TQVUnit* unit, tmc& m) {
    if (!unit) mc_internal("set_unit_macro: nonexistent unit");
    // A full unit array takes no further unit: it stays where it is.
    if (m.nunits() >= maxmcunits) return 0;
    if (unit->macro >= 1) {
        tmc& owner = mc[static_cast<size_t>(mc_slot(unit->macro))];
        if (owner.typ == mc_none) mc_internal("Mc - internal error 1.");
        // An owner of equal or higher priority keeps the unit. This macro only remembers it, and
        // activate_unit_anywhere may hand it over once it is released.
        if (owner.prior >= m.prior) {
            if (m.nsusp() < maxmcunits) m.susp.push_back(unit->cislo);
            return 0;
        }
        // The old owner is cleaned up while unit->macro still names it, and remembers the unit
        // unless its kind is dynamic or its list is full.
        suspend_unit(unit, owner);
    }
    unit->macro = m.id;
    m.units.push_back(unit->cislo);
    // Orders from the previous owner must not run on under the new one.
    destroy_unit_tasks(unit);
    return m.nunits();
}

void suspend_unit(TQVUnit* unit, tmc& m) {
    // Takes the unit from its owner's lists but leaves unit->macro as it is, so the caller must
    // set the new owner afterwards.
    const int32_t place = place_of(m.units, unit->cislo);
    if (place < 0) mc_internal("Mc - internal error 2.");
    drop_place(m, place);
    switch (m.typ) {
    case mc_base:
        vyrad_z_tasku(unit->cislo, m.tasks);
        break;
    case mc_attack:
    case mc_patrol:
        // Attack and patrol keep a second copy of the unit list in their kind record. The two must
        // change together, because seber_jednotku throws when the number is missing.
        if (tplist* l = mirrored_list(m)) seber_jednotku(unit->cislo, *l);
        break;
    case mc_move:
    case mc_defend:
    case mc_skirmish:
    case mc_custom:
    case mc_repair:
    case mc_withdraw:
        break;
    default:
        mc_internal("Mc - internal error 7.");
    }
    // A dynamic macro picks from its pool again next tick, so it needs no memory of the unit.
    if (is_dynamic(m.typ)) return;
    if (m.nsusp() < maxmcunits) m.susp.push_back(unit->cislo);
}

// Gives a released unit to the macro of highest priority that remembers it, or frees it when there
// is none. The old owner must have dropped the unit from its lists first.
void activate_unit_anywhere(TQVUnit* unit) {
    if (!unit) return;
    int32_t best = -1;
    int32_t best_prior = -128;
    for (int32_t j = 0; j < maxmc; ++j) {
        const tmc& m = mc[static_cast<size_t>(j)];
        if (m.typ == mc_none || m.typ == mc_registry || is_dynamic(m.typ)) continue;
        if (place_of(m.susp, unit->cislo) < 0) continue;
        // The comparison is strict, so between equal priorities the lower slot wins.
        if (m.prior > best_prior) {
            best = j;
            best_prior = m.prior;
        }
    }
    if (best < 0) {
        unit->macro = 0;
    } else {
        tmc& m = mc[static_cast<size_t>(best)];
        // Clears out empty places, and in a large list dead units as well, before the room is
        // judged.
        setrep_units(m);
        if (m.nunits() >= maxmcunits) {
            // With no room the unit goes free, but it stays on the remembered list and can be
            // activated at a later release.
            unit->macro = 0;
        } else {
            unit->macro = m.id;
            m.units.push_back(unit->cislo);
            switch (m.typ) {
            case mc_move:
                // The unit was just appended, so the count is its place from 1, the same figure
                // set_unit_macro returns to AddMcUnit.
                mc_move_init_props(best, m.nunits());
                break;
            case mc_attack:
            case mc_patrol:
                if (tplist* l = mirrored_list(m)) zarad_jednotku(unit->cislo, *l);
                break;
            case mc_base:
            case mc_skirmish:
            case mc_custom:
                break;
            default:
                mc_internal("Mc - internal error 6.");
            }
            // Held and remembered must not overlap, so the entry goes once the unit is held again.
            m.susp.erase(m.susp.begin() + place_of(m.susp, unit->cislo));
        }
    }
    destroy_unit_tasks(unit);
}

// Removes the zero places of a move macro, and from 100 units up also the numbers whose unit no
// longer exists. The test for size is made once, before anything is removed.
void setrep_units(tmc& m) {
    const bool full = m.nunits() >= 100;
    for (size_t i = 0; i < m.units.size();) {
        const int16_t n = m.units[i];
        // After an erase the next unit stands at the same index, so i moves on only when the place
        // is kept.
        if (n <= 0 || (full && !unit_by_number(n)))
            erase_unit_place(m, static_cast<int32_t>(i));
        else
            ++i;
    }
}

// Fills the macro from a script list. With drivering a listed driver brings the vehicle and a
// listed vehicle its driver, while empty vehicles are left out; without it the listed units are
// taken as they are.
void make_units(tmc& m, const tvalue* list, bool drivering) {
    m.units.clear();
    m.susp.clear();
    m.units.reserve(maxmcunits);
    auto give = [&](TQVUnit* u) {
        // Listing both driver and vehicle must not enter either twice, so membership is tested
        // again before each is given.
        if (u && !is_in_mc(&m, u) && !is_empty_vehicle(u)) set_unit_macro(u, m);
    };
    for (int32_t n : list_ints(list)) {
        TQVUnit* u = unit_by_number(n);
        if (!u) continue;
        if (!(drivering && is_empty_vehicle(u)) && !is_in_mc(&m, u)) set_unit_macro(u, m);
        if (!drivering) continue;
        if (const int32_t d = get_driver_id_from_car(u); d > 0) give(unit_by_number(d));
        if (const int32_t c = get_car_id_from_driver(u); c > 0) give(unit_by_number(c));
    }
}

namespace {

// The integers of a list item that must itself be a list.
std::vector<int32_t> item_ints(const tvalue& item) {
    KELM_ASSERT(item.typ == value_list);
    std::vector<int32_t> out;
    for (const tvalue& v : list_items(item))
        out.push_back(to_int(v));
    return out;
}

int32_t nth(const std::vector<int32_t>& v, size_t i, int32_t missing) {
    // Short items are allowed in the script lists; fields left off take the value of missing.
    return i < v.size() ? v[i] : missing;
}

std::span<const tvalue> items_of(const tvalue* list) {
    // A null list counts as an empty one, so the make functions then only clear what was there.
    return list ? list_items(*list) : std::span<const tvalue>{};
}

} // namespace

void make_builds(tmc& m, const tvalue* list) {
    m.builds.clear();
    for (const tvalue& item : items_of(list)) {
        const std::vector<int32_t> v = item_ints(item);
        // Up to four numbers are read, and absent ones become -1: the item [12, 5] gives 12, 5,
        // -1, -1.
        m.builds.push_back(
            {static_cast<int16_t>(nth(v, 0, -1)), static_cast<int16_t>(nth(v, 1, -1)),
             static_cast<int16_t>(nth(v, 2, -1)), static_cast<int16_t>(nth(v, 3, -1))});
    }
}

void make_researchs(tmc& m, const tvalue* list) {
    m.researchs.clear();
    for (const tvalue& item : items_of(list))
        m.researchs.push_back(static_cast<uint8_t>(to_int(item)));
}

void make_constructs(tmc&, const tvalue*) {}

void make_waypoints(tmc& m, const tvalue* list) {
    m.waypoints.clear();
    for (const tvalue& item : items_of(list)) {
        const std::vector<int32_t> v = item_ints(item);
        m.waypoints.push_back(
            {static_cast<int16_t>(nth(v, 0, -1)), static_cast<int16_t>(nth(v, 1, -1))});
    }
}

void make_options(tmc& m, const tvalue* list) {
    // Options not named in the list go back to 0. An item [3] sets option 3 to 1 and [5, 2] sets
    // option 5 to 2; a bare number, an empty list or an index outside 1..mc_maxoptions is skipped.
    m.options.fill(0);
    for (const tvalue& item : items_of(list)) {
        if (item.typ != value_list) continue;
        const auto pair = list_items(item);
        if (pair.empty()) continue;
        const int32_t index = to_int(pair[0]);
        const int32_t value = pair.size() >= 2 ? to_int(pair[1]) : 1;
        if (index < 1 || index > mc_maxoptions) continue;
        m.options[static_cast<size_t>(index)] = static_cast<int8_t>(value);
    }
}

std::vector<tmcoption> read_mc_options(const tvalue* options) {
    std::vector<tmcoption> out;
    for (const tvalue& item : items_of(options)) {
        tmcoption o;
        if (item.typ == value_list) {
            const auto pair = list_items(item);
            if (pair.empty()) continue;
            o.key = to_int(pair[0]);
            // The value is a pointer into the given list, so the result must not outlive it. It
            // stays unset when the pair has no second item.
            if (pair.size() >= 2) o.value = &pair[1];
        } else {
            o.plain = true;
            o.key = to_int(item);
        }
        out.push_back(o);
    }
    return out;
}

std::vector<int32_t> GetMcUnits(int32_t mci, int32_t spec, bool& none) {
    tmc& m = mc[static_cast<size_t>(mci)];
    // none is raised only for a non-dynamic macro without held or remembered places. An empty pool
    // comes back as an empty list with none still false.
    none = false;
    std::vector<int32_t> out;
    if (is_dynamic(m.typ)) {
        if (const tplist* pool = dynamic_pool(m, spec)) out = *pool;
        return out;
    }
    if (m.typ < mc_base || m.typ > mc_withdraw || is_dynamic(m.typ))
        mc_internal("Mc - internal error 22.");
    if (m.nunits() + m.nsusp() <= 0) {
        none = true;
        return out;
    }
    // The zero places a move macro leaves behind are not units and are skipped.
    for (int16_t n : m.units)
        if (n > 0) out.push_back(n);
    for (int16_t n : m.susp)
        if (n > 0) out.push_back(n);
    return out;
}

bool AddMcUnit(int32_t mci, int32_t number, int32_t spec) {
    if (mci < 0 || mci >= maxmc) mc_internal("Mc - internal error 22.");
    tmc& m = mc[static_cast<size_t>(mci)];
    TQVUnit* u = unit_by_number(number);
    // A unit the macro merely remembers also counts as added.
    if (is_in_mc(&m, u)) return true;
    setrep_units(m);
    switch (m.typ) {
    case mc_base:
    case mc_skirmish:
    case mc_custom:
        set_unit_macro(u, m);
        return true;
    case mc_move:
        mc_move_init_props(mci, set_unit_macro(u, m));
        return true;
    case mc_attack:
    case mc_patrol:
        // The record's list gets the unit only when it was really taken. One that was just
        // remembered is added there later by activate_unit_anywhere.
        if (set_unit_macro(u, m) > 0)
            if (tplist* l = mirrored_list(m)) zarad_jednotku(number, *l);
        return true;
    case mc_defend:
    case mc_repair:
    case mc_withdraw:
        if (tplist* pool = dynamic_pool(m, spec)) {
            // Removing first keeps the number single in the pool and moves it to the front if it
            // was there already.
            opatrne_seber_jednotku(number, *pool);
            zarad_jednotku(number, *pool);
            mark_pool(m, spec);
        }
        return true;
    default:
        return false;
    }
}

bool RemoveMcUnit(int32_t mci, int32_t number, int32_t spec) {
    tmc& m = mc[static_cast<size_t>(mci)];
    TQVUnit* u = unit_by_number(number);
    // Removal from a dynamic macro means leaving its pool, and false comes back when the number
    // was not in it. A unit the macro holds at that moment is released as well.
    if (is_dynamic(m.typ)) {
        if (m.typ == mc_withdraw && m.wit) excl_sezn(number, m.wit->oldies);
        tplist* pool = dynamic_pool(m, spec);
        if (!pool || !opatrne_seber_jednotku(number, *pool)) return false;
        if (u && u->macro == m.id) {
            const int32_t place = place_of(m.units, number);
            if (place < 0) mc_internal("Mc - internal error 15.");
            m.units.erase(m.units.begin() + place);
            activate_unit_anywhere(u);
        }
        return true;
    }
    if (m.typ == mc_none || m.typ == mc_registry) return false;
    if (!is_in_mc(&m, u)) return false;
    if (u->macro <= 0) mc_internal("Mc - internal error 16.");
    // Another macro owns the unit, so only the memory of it is deleted and its present service
    // goes on undisturbed.
    if (u->macro != m.id) {
        const int32_t place = place_of(m.susp, number);
        if (place < 0) mc_internal("Mc - internal error 13.");
        m.susp.erase(m.susp.begin() + place);
        return true;
    }
    const int32_t place = place_of(m.units, number);
    if (place < 0) mc_internal("Mc - internal error 14.");
    // The unit leaves all of this macro's lists before it is activated and is not put on the
    // remembered list, so activation cannot hand it straight back.
    drop_place(m, place);
    if (m.typ == mc_base) vyrad_z_tasku(number, m.tasks);
    if (tplist* l = mirrored_list(m)) seber_jednotku(number, *l);
    activate_unit_anywhere(u);
    return true;
}

// Opens the bracket for one dynamic macro. Its units are marked free but stay in m.units;
// reg_get_unit claims those still wanted, and done_get_unit lets go of the ones left at 0.
void init_get_unit(int32_t mci) {
    // act_mc is a single global, so brackets cannot nest and each must be closed before the next
    // opens.
    if (act_mc != -1) mc_internal("Mc - internal error 10.");
    act_mc = mci;
    tmc& m = mc[static_cast<size_t>(mci)];
    if (!is_dynamic(m.typ)) mc_internal("Mc - internal error 19.");
    KELM_ASSERT(m.nsusp() == 0);
    for (int16_t n : m.units)
        if (TQVUnit* u = unit_by_number(n)) {
            if (u->macro != m.id) mc_internal("Mc - internal error 8.");
            u->macro = 0;
        }
}

// Claims a unit for the macro whose bracket is open. One it held already is just marked again,
// without an event; a new one is taken from its owner and announced to the script.
void reg_get_unit(TQVUnit* unit) {
    KELM_ASSERT(unit);
    if (act_mc < 0) mc_internal("Mc - internal error 17.");
    tmc& m = mc[static_cast<size_t>(act_mc)];
    if (place_of(m.units, unit->cislo) < 0) {
        if (unit->macro > 0) {
            tmc& owner = mc[static_cast<size_t>(mc_slot(unit->macro))];
            // The caller must have tested can_get_unit first; at this point an owner of equal or
            // higher priority is an internal error.
            if (owner.prior >= m.prior) mc_internal("Mc - internal error 9.");
            suspend_unit(unit, owner);
            destroy_unit_tasks(unit);
        }
        int32_t event = 0;
        if (m.typ == mc_defend) event = SE_McDefendTakesUnit;
        if (m.typ == mc_repair) event = SE_McRepairTakesUnit;
        if (m.typ == mc_withdraw) event = SE_McWithdrawTakesUnit;
        if (event == 0) mc_internal("Mc - internal error 18.");
        // The id is kept in a local because the script handler can change the slot while the event
        // runs.
        const int32_t id = m.id;
        SAIL_event2(event, id, unit->cislo);
        // The handler may have ended the macro (its caller sees the slot changed).
        if (m.id != id || m.typ == mc_none) return;
        if (m.nunits() < maxmcunits) m.units.push_back(unit->cislo);
    }
    unit->macro = m.id;
}

void done_get_unit(int32_t mci) {
    if (mci != act_mc) mc_internal("Mc - internal error 11.");
    tmc& m = mc[static_cast<size_t>(mci)];
    if (!is_dynamic(m.typ)) mc_internal("Mc - internal error 20.");
    KELM_ASSERT(m.nsusp() == 0);
    int32_t event = 0;
    if (m.typ == mc_defend) event = SE_McDefendReturnsUnit;
    if (m.typ == mc_repair) event = SE_McRepairReturnsUnit;
    if (m.typ == mc_withdraw) event = SE_McWithdrawReturnsUnit;
    for (size_t i = 0; i < m.units.size();) {
        const int16_t n = m.units[i];
        TQVUnit* u = unit_by_number(n);
        // An owner set since init_get_unit means the unit was claimed and stays. The others are
        // dropped, and those that still exist return to a macro that remembers them before the
        // script is told.
        if (u && u->macro > 0) {
            ++i;
            continue;
        }
        m.units.erase(m.units.begin() + static_cast<ptrdiff_t>(i));
        if (u) {
            activate_unit_anywhere(u);
            if (event == 0) mc_internal("Mc - internal error 21.");
            SAIL_event2(event, m.id, n);
        }
    }
    act_mc = -1;
}

// Ends a macro: its units go back to the macros that remember them, the kind's own destroy routine
// runs, and the slot is freed with its id kept. False means there is no such macro.
bool close_mc(int32_t id) {
    tmc* mp = mc_of_id(id);
    if (!mp) return false;
    tmc& m = *mp;
    const int32_t mci = slot_index(m);
    // Both lists are emptied before any unit is activated, otherwise activate_unit_anywhere could
    // pick this very macro again. The copy in held is what the loop walks.
    m.susp.clear();
    const std::vector<int16_t> held = m.units;
    m.units.clear();
    // Inside its get-unit bracket (a handler of its own take event closing it) the units the
    // macro held are released for the moment: they are still its own to hand back.
    const bool in_bracket = act_mc == mci;
    for (int16_t n : held)
        if (n != 0) {
            TQVUnit* u = unit_by_number(n);
            // A unit that meanwhile belongs to another macro is left alone.
            if (u && (u->macro == id || (in_bracket && u->macro == 0))) activate_unit_anywhere(u);
        }
    m.builds.clear();
    m.researchs.clear();
    m.waypoints.clear();
    // The type must still be set here, since it chooses the destroy routine; only afterwards is
    // the slot marked free.
    switch (m.typ) {
    case mc_move:
        DestroyMcMove(mci);
        break;
    case mc_registry:
        DestroyMcRegistry(mci);
        break;
    case mc_defend:
        DestroyMcDefend(mci);
        break;
    case mc_attack:
        DestroyMcAttack(mci);
        break;
    case mc_patrol:
        DestroyMcPatrol(mci);
        break;
    case mc_skirmish:
        DestroyMcSkirmish(mci);
        break;
    case mc_repair:
        DestroyMcRepair(mci);
        break;
    case mc_withdraw:
        DestroyMcWithdraw(mci);
        break;
    case mc_base:
    case mc_custom:
        break;
    default:
        mc_internal("Close_mc error.");
    }
    m.tasks.clear();
    m.typ = mc_none;
    erase_mc(mci);
    return true;
}

void destroy_mcs() {
    for (int32_t j = 0; j < nmc; ++j)
        if (mc[static_cast<size_t>(j)].typ != mc_none) close_mc(mc[static_cast<size_t>(j)].id);
}

// Returns the slots in running order: registries first, then falling priority, with the higher
// slot first among equals. Custom macros have no tick and are left out.
std::vector<int32_t> mc_tick_order() {
    struct entry {
        int32_t slot, prior;
    };
    std::vector<entry> list;
    list.reserve(maxmc);
    for (int32_t j = 0; j < nmc; ++j) {
        const tmc& m = mc[static_cast<size_t>(j)];
        switch (m.typ) {
        case mc_none:
        case mc_custom:
            break;
        case mc_registry:
            // 257 lies above any 8-bit priority, so registries stay at the end of the rising list
            // and come first once it is reversed.
            list.push_back({j, 257});
            break;
        case mc_base:
        case mc_move:
        case mc_defend:
        case mc_attack:
        case mc_patrol:
        case mc_skirmish:
        case mc_repair:
        case mc_withdraw: {
            auto at = std::find_if(list.begin(), list.end(),
                                   [&](const entry& e) { return e.prior > m.prior; });
            // Goes in after entries of equal priority. Slots 0, 2 and 3 with priorities 5, 5 and 9
            // and a registry in slot 1 build the list 0, 2, 3, 1, which is returned as 1, 3, 2, 0.
            list.insert(at, {j, m.prior});
            break;
        }
        default:
            mc_internal("Unsupported macro!");
        }
    }
    std::vector<int32_t> order;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        order.push_back(it->slot);
    return order;
}

void Mc_tick() {
    // The order is worked out before the first macro runs, so a slot first filled during this tick
    // waits for the next one.
    for (int32_t j : mc_tick_order()) {
        switch (mc[static_cast<size_t>(j)].typ) {
        case mc_base:
            McBase(j);
            break;
        case mc_move:
            McMove(j);
            break;
        case mc_registry:
            McRegistry(j);
            break;
        case mc_defend:
            McDefend(j);
            break;
        case mc_attack:
            McAttack(j);
            break;
        case mc_patrol:
            McPatrol(j);
            break;
        case mc_skirmish:
            McSkirmish(j);
            break;
        case mc_repair:
            McRepair(j);
            break;
        case mc_withdraw:
            McWithdraw(j);
            break;
        default:
            KELM_ASSERT(false);
        }
    }
}

namespace {

void check_hook_macro(int32_t macro) {
    // The hooks index the table directly from the id, so it must name a macro and fall on a real
    // slot.
    KELM_ASSERT(macro != 0 && mc_slot(macro) >= 0 && mc_slot(macro) < maxmc);
}

} // namespace

// A skirmish owner is told of its unit's expiring task; no other kind keeps anything of it.
void Mc_expire(TQVUnit& unit) {
    check_hook_macro(unit.macro);
    if (mc[static_cast<size_t>(mc_slot(unit.macro))].typ == mc_skirmish)
        McSkirmish_expire(mc_slot(unit.macro), unit);
}

void Mc_capture(int32_t macro, TQVUnit& target) {
    check_hook_macro(macro);
    const tmc& m = mc[static_cast<size_t>(mc_slot(macro))];
    if (m.typ == mc_repair) SAIL_event2(SE_McRepairCapturedVehicle, macro, target.cislo);
}

// Only a repair macro is told of a vehicle brought out of critical damage, and only of one it
// does not look after anyway.
void Mc_goesfromred(TQVUnit& unit, TQVUnit& target) {
    check_hook_macro(unit.macro);
    const tmc& m = mc[static_cast<size_t>(mc_slot(unit.macro))];
    if (m.typ == mc_repair && m.rep && !is_in_plist(target.cislo, m.rep->others))
        SAIL_event2(SE_McRepairSavedVehicle, unit.macro, target.cislo);
}

int32_t macro_kind(int32_t macro) {
    return mc[static_cast<size_t>(mc_slot(macro))].typ;
}

int32_t macro_attack_murder(int32_t macro) {
    const tmc& m = mc[static_cast<size_t>(mc_slot(macro))];
    // -1 tells a macro without an attack record apart from an attack with murder off, which gives
    // 0.
    if (!m.att) return -1;
    return m.att->murder ? 1 : 0;
}

int32_t& macro_mczavazi(int32_t macro) {
    // Hands out the field itself, so the caller can change the counter as well as read it; the
    // reference always points into the table.
    return mc[static_cast<size_t>(mc_slot(macro))].mczavazi;
}

namespace {

void save_numbers(int32_t keyword, const std::vector<int16_t>& v) {
    wrc(keyword);
    wri(static_cast<int32_t>(v.size()));
    ln();
    for (int16_t n : v)
        wri(n);
    ln();
}

void load_numbers(std::vector<int16_t>& v) {
    // The count is limited to maxmcunits, the same limit set_unit_macro keeps, and each number
    // must fit 16 bits.
    const int32_t n = rdi_range(0, maxmcunits);
    v.clear();
    for (int32_t i = 0; i < n; ++i)
        v.push_back(static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX)));
}

} // namespace

void save_RuZured(int32_t mci) {
    const tmc& m = mc[static_cast<size_t>(mci)];
    // A zero priority gets no line, and the loader then keeps what a fresh slot has.
    if (m.prior != 0) {
        wrc(C_IMPORTANCE);
        wri(m.prior);
        ln();
    }
    if (m.nunits() > 0) save_numbers(C_UNITS, m.units);
    if (m.nsusp() > 0) save_numbers(C_REMEMBER, m.susp);
    int32_t n = 0;
    // n ends as the highest option that is set, and everything up to it is written. With options 2
    // and 5 set, five numbers are stored, zeros at 1, 3 and 4, so the reader can tell options by
    // position.
    for (int32_t i = 1; i <= mc_maxoptions; ++i)
        if (m.options[static_cast<size_t>(i)] != 0) n = i;
    if (n > 0) {
        wrc(C_PARAMS);
        wri(n);
        ln();
        for (int32_t i = 1; i <= n; ++i)
            wri(m.options[static_cast<size_t>(i)]);
        ln();
    }
    // Puts the kind's own lines between the opening and closing keywords, indented one step.
    auto write_specs = [](auto&& writer) {
        wrc(C_SPECS);
        ln();
        ind();
        writer();
        unind();
        wrc(C_END_OF_SPECS);
        ln();
    };
    switch (m.typ) {
    case mc_base:
        write_specs([&] { save_McBase(mci); });
        break;
    case mc_move:
        // A move macro has no separate record here; its block is written only when there are unit
        // properties or waypoints to store.
        if (!m.unitprops.empty() || !m.waypoints.empty()) write_specs([&] { Save_McMove(mci); });
        break;
    case mc_registry:
        if (m.reg) write_specs([&] { Save_McReg(*m.reg); });
        break;
    case mc_defend:
        if (m.def) write_specs([&] { Save_McDefend(*m.def); });
        break;
    case mc_attack:
        if (m.att) write_specs([&] { Save_McAttack(*m.att); });
        break;
    case mc_patrol:
        if (m.pat) write_specs([&] { Save_McPatrol(*m.pat); });
        break;
    case mc_skirmish:
        if (m.ski) write_specs([&] { Save_McSkirmish(*m.ski); });
        break;
    case mc_repair:
        if (m.rep) write_specs([&] { Save_McRepair(*m.rep); });
        break;
    case mc_withdraw:
        if (m.wit) write_specs([&] { Save_McWithdraw(*m.wit); });
        break;
    case mc_custom:
        break;
    default:
        mc_internal("Unsupported macro to save!");
    }
    // The end mark is written even when nothing else was, because load_RuZured reads on until it
    // meets it.
    wrc(C_LAST);
    ln();
}

void load_RuZured(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    // The type comes from the header line and must be set by now, since it decides which lists are
    // allowed and who reads the specs.
    KELM_ASSERT(m.typ > 0);
    for (;;) {
        const int32_t k = rdc();
        if (k == C_LAST) return;
        switch (k) {
        // A registry owns no units and the kinds that take their units anew each tick remember
        // none: such lists in a damaged game would fail every later tick of the macros.
        case C_UNITS:
            if (m.typ == mc_registry) UnexpectedKeyword(k);
            load_numbers(m.units);
            break;
        case C_REMEMBER:
            if (m.typ == mc_registry || is_dynamic(m.typ)) UnexpectedKeyword(k);
            load_numbers(m.susp);
            break;
        case C_PARAMS: {
            const int32_t n = rdi_range(0, mc_maxoptions);
            // Only the first n options are stored; the rest keep the values of the fresh slot.
            for (int32_t i = 1; i <= n; ++i)
                m.options[static_cast<size_t>(i)] = static_cast<int8_t>(rdi_range(-128, 127));
            break;
        }
        case C_IMPORTANCE:
            m.prior = static_cast<int8_t>(rdi_range(-128, 127));
            break;
        case C_SPECS:
            switch (m.typ) {
            case mc_base:
                load_McBase(mci);
                break;
            case mc_move:
                Load_McMove(mci);
                break;
            case mc_registry:
                m.reg = Load_McReg();
                break;
            case mc_defend:
                m.def = Load_McDefend();
                break;
            case mc_attack:
                m.att = Load_McAttack();
                break;
            case mc_patrol:
                m.pat = Load_McPatrol();
                break;
            case mc_skirmish:
                m.ski = Load_McSkirmish();
                break;
            case mc_repair:
                m.rep = Load_McRepair();
                break;
            case mc_withdraw:
                m.wit = Load_McWithdraw();
                break;
            case mc_custom:
                // A custom macro has no kind record: its block is empty.
                break;
            default:
                error("Mc load error.");
            }
            break;
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(k);
        }
    }
}

void save_macros() {
    wrcln(C_MC_COMMANDS);
    // The first pass writes the registries and the second all other macros, so that registry
    // references can be bound while the later records are read.
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t j = 0; j < nmc; ++j) {
            const tmc& m = mc[static_cast<size_t>(j)];
            if ((m.typ == mc_registry) != (pass == 0)) continue;
            // A freed slot that once had a macro is still written with its id and type 0. After
            // loading, its ids then go on from there instead of starting over.
            if (m.typ <= 0 && m.id <= 0) continue;
            wrc(C_IDENT);
            wri(m.id);
            wri(m.typ);
            ln();
            // A type of 0 has no block and no end mark; the loader tests the same condition before
            // calling load_RuZured.
            if (m.typ > 0) {
                ind();
                save_RuZured(j);
                unind();
            }
        }
    wrcln(C_END_OF_MC_COMMANDS);
}

void load_macros() {
    init_mc();
    for (;;) {
        const int32_t k = rdc();
        if (k == C_END_OF_MC_COMMANDS) break;
        if (k == 0) UnknownKeyword();
        if (k != C_IDENT) UnexpectedKeyword(k);
        const int32_t id = rdi_range(0, INT32_MAX);
        const int32_t typ = rdi_range(0, mc_withdraw);
        const int32_t j = mc_slot(id);
        tmc& m = mc[static_cast<size_t>(j)];
        // Two entries that fall on the same slot cannot both be kept, so the second is an error.
        if (m.typ != mc_none) error("Mc load error.");
        m = tmc{};
        // Id and type go in before the block is read, because load_RuZured and the kind readers
        // find the macro through its slot.
        m.id = id;
        m.typ = static_cast<int8_t>(typ);
        nmc = std::max(nmc, j + 1);
        if (typ > 0) load_RuZured(j);
    }
    // A kind record's registry reference is bound when it is read; one read before its
    // registry (registries are written first) is bound here.
    for (int32_t j = 0; j < nmc; ++j) {
        tmc& m = mc[static_cast<size_t>(j)];
        if (m.def && !m.def->Registry) m.def->Registry = registry_of(m.def->regid);
        if (m.att && !m.att->Registry) m.att->Registry = registry_of(m.att->regid);
        if (m.pat && !m.pat->Registry) m.pat->Registry = registry_of(m.pat->regid);
    }
}

} // namespace kelm
