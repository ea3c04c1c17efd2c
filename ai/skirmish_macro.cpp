// The skirmish computer player's settings as scripts give them: building positions by group,
// the strategy list, vehicle groups and fortification recipes, parking; how a vehicle leaving a
// factory joins the nearest skirmish macro of its side; and the record's saved form.
#include "ai/macros.h"
#include "core/diag/assertion.h"
#include "core/text/keyword_stream.h"
#include "rules/hex_math.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/values.h"
#include "sail/world/world_builtins.h"

#include <algorithm>

namespace kelm {

namespace {

// Gives the skirmish record behind a macro number. It asserts both the index range and that
// StartMcSkirmish has attached a record, so callers use the reference without further tests. The
// macro's type is not checked here; skirmish_record adds that.
TMcSkirmish& record(int32_t mci) {
    KELM_ASSERT(mci >= 0 && mci < maxmc);
    tmc& m = mc[static_cast<size_t>(mci)];
    KELM_ASSERT(m.ski);
    return *m.ski;
}

// The type is tested before the record is fetched. The parking calls and McSkirmish_expire come
// through here, while the list setters need just the record itself.
TMcSkirmish& skirmish_record(int32_t mci) {
    KELM_ASSERT(mci >= 0 && mci < maxmc && mc[static_cast<size_t>(mci)].typ == mc_skirmish);
    return record(mci);
}

// A null pointer or a value that is not a list reads as an empty span, so the parsers below can
// test the size alone instead of checking the type first.
std::span<const tvalue> items(const tvalue* list) {
    return list && list->typ == value_list ? list_items(*list) : std::span<const tvalue>{};
}

// A vehicle fits when each of its four parts stands in the matching list. A disabled group takes
// none, although its old lists are still stored.
bool fits(const tvehgroup& g, const TQVVehicle& v) {
    return g.enabled && is_in_plist(v.podvozek, g.chassis) && is_in_plist(v.motor, g.engine) &&
           is_in_plist(v.controler, g.control) && is_in_plist(v.zbran, g.weapon);
}

// The number goes into the group's set and into the parking set, so a new vehicle also becomes a
// candidate for ParkJob. The event comes last because it reports the group's size with this
// vehicle counted.
void join_group(TMcSkirmish& s, int32_t group, TQVVehicle& v) {
    tvehgroup& g = s.vehgroup[static_cast<size_t>(group)];
    incl_sezn(v.cislo, g.vehnumbers);
    incl_sezn(v.cislo, s.park);
    SAIL_event4(SE_McSVehicleAdded, v.cislo, s.id, group, g.vehnumbers.n);
}

} // namespace

void StartMcSkirmish(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    m.ski = std::make_unique<TMcSkirmish>();
    m.ski->id = m.id;
}

void DestroyMcSkirmish(int32_t mci) {
    mc[static_cast<size_t>(mci)].ski.reset();
}

// Empties each group first, so a new list replaces the old positions rather than adding to them.
// An entry is a group name followed by positions; the name counts from 1 and the array from 0.
// With {3, {10,20,1}, {11,22,4}} the positions land in defb[2][1] and defb[2][2], and slot 0 stays
// empty. A malformed entry ends the reading, and what was stored before it remains.
void McSkirmishPosList(int32_t mci, const tvalue* list) {
    TMcSkirmish& s = record(mci);
    for (auto& group : s.defb)
        group.fill({});
    for (const tvalue& entry : items(list)) {
        const auto e = items(&entry);
        if (e.empty()) return;
        const int32_t name = to_int(e[0]);
        if (name < 1 || name > maxsetdefb) return;
        auto& group = s.defb[static_cast<size_t>(name - 1)];
        for (size_t i = 1; i < e.size(); ++i) {
            const auto p = items(&e[i]);
            if (e[i].typ != value_list || p.size() < 3) return;
            // Positions past maxpos are dropped, yet the form check above still runs on them, so a
            // malformed one there ends the reading too.
            if (i > static_cast<size_t>(maxpos)) continue;
            group[i] = {static_cast<int16_t>(to_int(p[0])), static_cast<int16_t>(to_int(p[1])),
                        static_cast<int16_t>(to_int(p[2]))};
        }
    }
}

// Rebuilds the list from nothing. The order of entries matters later, since LookMainList gives
// earlier lines more weight and first claim on the stock. An unknown name or a missing value stops
// the reading and keeps the items read so far.
void McSkirmishStrategy(int32_t mci, const tvalue* list) {
    TMcSkirmish& s = record(mci);
    s.mainlist.clear();
    for (const tvalue& entry : items(list)) {
        const auto e = items(&entry);
        if (e.empty()) return;
        const int32_t name = to_int(e[0]);
        tmainitem item;
        // Converts one value to the type of the field it fills and reports whether it was there.
        // Chained with &&, it stops at the first gap: {mcs_Veh, 2} sets deft to 2, leaves post at
        // its default and then ends the whole list.
        auto value = [&](size_t i, auto& field) {
            if (i >= e.size()) return false;
            field = static_cast<std::remove_reference_t<decltype(field)>>(to_int(e[i]));
            return true;
        };
        switch (name) {
        case mcs_Build:
        case mcs_Upgrade:
            item.itemtype = titemtype::i_building;
            break;
        case mcs_Tech:
            item.itemtype = titemtype::i_research;
            break;
        case mcs_Veh:
            item.itemtype = titemtype::i_vehicle;
            break;
        case mcs_Fort:
            item.itemtype = titemtype::i_turret;
            break;
        case mcs_Fort_Upgrade:
            item.itemtype = titemtype::i_turret_upg;
            break;
        case mcs_Mat:
            item.itemtype = titemtype::i_material;
            break;
        case mcs_Blank:
            item.itemtype = titemtype::i_blank;
            break;
        default:
            return;
        }
        // The item stands in the list as soon as its name is read, even when values are missing.
        s.mainlist.push_back(item);
        // The reference points into the vector, so it must not be used after another push_back;
        // the next pass takes a new one.
        tmainitem& it = s.mainlist.back();
        bool complete = true;
        switch (it.itemtype) {
        case titemtype::i_building:
            complete = value(1, it.kind) && value(2, it.posb);
            break;
        case titemtype::i_research:
            complete = value(1, it.posb);
            break;
        case titemtype::i_vehicle:
        case titemtype::i_turret:
        case titemtype::i_turret_upg:
            complete = value(1, it.deft) && value(2, it.post);
            break;
        case titemtype::i_material:
            complete = value(1, it.deft);
            break;
        case titemtype::i_blank:
            // One less than the script's count is stored because the walk adds one for the item
            // itself. A count of 3 is kept as 2, and LookMainList then moves on by 2 + 1 lines.
            if (e.size() > 1) it.deft = to_int(e[1]) - 1;
            break;
        }
        if (!complete) return;
    }
}

// Defines, redefines or disables a vehicle group and returns its number, or 0 when nothing was
// defined. Number 0 asks for the lowest disabled group. Vehicles already counted in vehnumbers
// stay there when the lists change.
int32_t McSkirmishVehGroup(int32_t mci, int32_t number, const tvalue* chassis, int32_t parking,
                           const tvalue* weapons, const tvalue* controls, const tvalue* engines) {
    TMcSkirmish& s = record(mci);
    if (number == 0) {
        for (int32_t g = 1; g <= maxvehgroup && number == 0; ++g)
            if (!s.vehgroup[static_cast<size_t>(g)].enabled) number = g;
        if (number == 0) return 0;
    }
    if (number < 1 || number > maxvehgroup) return 0;
    tvehgroup& g = s.vehgroup[static_cast<size_t>(number)];
    // One missing list is enough to disable the group. Its lists and members are kept, but fits,
    // get_parking_area and vehicle_line pass over it while the flag is off.
    if (!chassis || !weapons || !controls || !engines) {
        g.enabled = false;
        return 0;
    }
    g.chassis = list_ints(chassis);
    g.weapon = list_ints(weapons);
    g.control = list_ints(controls);
    g.engine = list_ints(engines);
    // Type 1 with the area number is what get_parking_area looks for. A negative number leaves the
    // definition empty, and the group's vehicles then use the main parking area.
    g.parking = parking >= 0 ? tareadef{1, parking, 0, 0, 0} : tareadef{};
    g.enabled = true;
    return number;
}

// Stores a recipe of turret kinds and weapons. With number 0 the first recipe whose kind list is
// empty is taken, so that list doubles as the mark of a free slot. List order is preference:
// best_fortification and fact_ready try the entries from the front.
int32_t McSkirmishFortification(int32_t mci, int32_t number, const tvalue* kinds,
                                const tvalue* weapons) {
    TMcSkirmish& s = record(mci);
    if (number == 0) {
        for (int32_t r = 1; r <= maxdeftur && number == 0; ++r)
            if (s.deftur[static_cast<size_t>(r)].kind.empty()) number = r;
        if (number == 0) return 0;
    }
    if (number < 1 || number > maxdeftur) return 0;
    tdeftur& d = s.deftur[static_cast<size_t>(number)];
    d.kind = list_ints(kinds);
    d.weapon = list_ints(weapons);
    return number;
}

void McSkirmishParking(int32_t mci, int32_t unit, bool include) {
    TMcSkirmish& s = skirmish_record(mci);
    if (include)
        incl_sezn(unit, s.park);
    else
        excl_sezn(unit, s.park);
}

void McSkirmishMainParking(int32_t mci, int32_t area) {
    TMcSkirmish& s = skirmish_record(mci);
    s.parking = area >= 0 ? tareadef{1, area, 0, 0, 0} : tareadef{};
}

// Registers a vehicle with the nearest skirmish macro of its side, measured to the macro's depot.
// It then looks for a group in two passes. A vehicle that fits no group is not recorded at all,
// not even for parking.
void McSkirmish_zaeviduj_vozidlo(TQVVehicle& v) {
    TMcSkirmish* best = nullptr;
    int32_t best_d = 0;
    for (int32_t j = 0; j < nmc; ++j) {
        tmc& m = mc[static_cast<size_t>(j)];
        if (m.typ != mc_skirmish || !m.ski || m.ski->side != v.strana) continue;
        const TQVUnit* depot = m.ski->depot > 0 ? unit_by_number(m.ski->depot) : nullptr;
        // A macro without a depot counts as 1000 away, so one with a nearer depot wins, but it can
        // still be chosen when it is alone. On equal distance the earlier macro stays.
        const int32_t d = depot ? vzdalenost_jednotek(v, *depot) : 1000;
        if (!best || d < best_d) {
            best = m.ski.get();
            best_d = d;
        }
    }
    if (!best) return;
    TMcSkirmish& s = *best;
    // The first pass follows the strategy list and takes a group that is still below its target.
    // If a line wants 3 vehicles and the group has 3, the line is passed over.
    for (const tmainitem& item : s.mainlist) {
        if (item.itemtype != titemtype::i_vehicle || item.deft < 1 || item.deft > maxvehgroup)
            continue;
        const tvehgroup& g = s.vehgroup[static_cast<size_t>(item.deft)];
        if (g.vehnumbers.n < item.post && fits(g, v)) return join_group(s, item.deft, v);
    }
    // The second pass ignores targets, so a surplus vehicle still joins the first group whose
    // lists admit it.
    for (int32_t g = 1; g <= maxvehgroup; ++g)
        if (fits(s.vehgroup[static_cast<size_t>(g)], v)) return join_group(s, g, v);
}

void McSkirmish_expire(int32_t mci, TQVUnit& unit) {
    TMcSkirmish& s = skirmish_record(mci);
    const tukol* t = unit.ukol.get();
    if (!t || t->druh != 's') return;
    const int32_t code = t->cilxs + 1024 * t->cilys;
    // Set 7 holds crates given up as unreachable, and ActualizeCrates does not take a place listed
    // there back into the other sets. Sets 1 to 6 must lose the code, or hledej_bedny would offer
    // the same crate again. The code packs both coordinates: x 5, y 3 gives 5 + 3 * 1024 = 3077.
    incl_sezn(code, s.crates[7]);
    for (int32_t k = 1; k <= 6; ++k)
        excl_sezn(code, s.crates[static_cast<size_t>(k)]);
}

namespace {

void line(int32_t keyword, int32_t value) {
    wrc(keyword);
    wri(value);
    ln();
}

void pair_line(int32_t keyword, int32_t a, int32_t b) {
    wrc(keyword);
    wri(a);
    wri(b);
    ln();
}

} // namespace

// Writes the record as keyword lines that Load_McSkirmish reads back, so the value order after
// each keyword must change in both together. Empty groups, recipes and sets are left out and come
// back as defaults. The closing C_END_OF_SPECS that the loader waits for is not written here.
void Save_McSkirmish(const TMcSkirmish& s) {
    line(C_IDENT, s.id);
    line(C_SIDE, s.side);
    line(C_NATION, s.nation);
    line(C_BASE, s.depot);
    line(C_SEQ_REC, s.internal);
    for (int32_t g = 0; g < maxsetdefb; ++g) {
        const auto& group = s.defb[static_cast<size_t>(g)];
        // This is the highest used position, not the number of used ones, because a position's
        // index is its meaning. With positions 1 and 4 filled, four rows are written, and rows 2
        // and 3 are empty.
        int32_t count = 0;
        for (int32_t p = 1; p <= maxpos; ++p)
            if (!group[static_cast<size_t>(p)].empty()) count = p;
        if (count == 0) continue;
        pair_line(C_BUILDING, g, count);
        ind();
        for (int32_t p = 1; p <= count; ++p) {
            const tbpos& b = group[static_cast<size_t>(p)];
            wri(b.x);
            wri(b.y);
            wri(b.s);
            ln();
        }
        unind();
    }
    for (int32_t n = 1; n <= maxvehgroup; ++n) {
        const tvehgroup& g = s.vehgroup[static_cast<size_t>(n)];
        if (g.chassis.empty() && g.control.empty() && g.engine.empty() && g.weapon.empty() &&
            g.parking.typ == 0 && g.vehnumbers.n == 0 && !g.enabled)
            continue;
        // The flag is 1 for enabled and 2 for disabled; the loader rejects other values. A
        // disabled group is still written when it holds lists, parking or vehicles.
        pair_line(C_VEHICLE, n, g.enabled ? 1 : 2);
        ind();
        for (const tplist* l : {&g.chassis, &g.control, &g.engine, &g.weapon})
            save_plist(*l);
        save_areadef0(g.parking);
        ln();
        save_sezn(g.vehnumbers);
        unind();
    }
    for (int32_t n = 1; n <= maxdeftur; ++n) {
        const tdeftur& d = s.deftur[static_cast<size_t>(n)];
        if (d.kind.empty() && d.weapon.empty()) continue;
        pair_line(C_TURRET_WEAPON, n, 2);
        ind();
        save_plist(d.kind);
        save_plist(d.weapon);
        unind();
    }
    // Items reuse keywords such as C_BUILDING and C_VEHICLE that mean something else outside this
    // block, so the end keyword is what tells the loader to go back to the outer meaning.
    if (!s.mainlist.empty()) {
        wrcln(C_TASKS);
        ind();
        for (const tmainitem& it : s.mainlist) {
            switch (it.itemtype) {
            case titemtype::i_building:
                pair_line(C_BUILDING, it.kind, it.posb);
                break;
            case titemtype::i_turret:
                pair_line(C_TURRET_WEAPON, it.deft, it.post);
                break;
            case titemtype::i_turret_upg:
                pair_line(C_ADVANTAGE, it.deft, it.post);
                break;
            case titemtype::i_vehicle:
                pair_line(C_VEHICLE, it.deft, it.post);
                break;
            case titemtype::i_research:
                line(C_RESEARCH, it.posb);
                break;
            case titemtype::i_material:
                line(C_CRATE, it.deft);
                break;
            case titemtype::i_blank:
                line(C_LINES, it.deft);
                break;
            default:
                error("Save error.");
            }
        }
        unind();
        wrcln(C_END_OF_TASKS);
    }
    if (s.park.n > 0) {
        wrc(C_UNITS);
        wri(0);
        save_sezn(s.park);
    }
    wrc(C_AREA);
    wri(0);
    save_areadef0(s.parking);
    ln();
    for (int32_t k = 1; k <= 7; ++k)
        if (s.crates[static_cast<size_t>(k)].n > 0) {
            wrc(C_CRATE);
            wri(k);
            save_sezn(s.crates[static_cast<size_t>(k)]);
        }
    if (s.nejsoubedny) wrcln(C_CRATERS);
}

namespace {

int16_t rd16() {
    return static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
}

// Reads items until the end keyword. Each pass starts with a fresh item, so fields its keyword
// does not carry keep their defaults.
void load_tasks(TMcSkirmish& s) {
    for (;;) {
        const int32_t k = rdc();
        tmainitem it;
        switch (k) {
        case C_END_OF_TASKS:
            return;
        case C_BUILDING:
            it.itemtype = titemtype::i_building;
            it.kind = static_cast<uint8_t>(rdi_range(0, 255));
            it.posb = rd16();
            break;
        case C_TURRET_WEAPON:
        case C_ADVANTAGE:
        case C_VEHICLE:
            it.itemtype = k == C_TURRET_WEAPON ? titemtype::i_turret
                          : k == C_ADVANTAGE   ? titemtype::i_turret_upg
                                               : titemtype::i_vehicle;
            it.deft = rdi();
            it.post = rd16();
            break;
        case C_RESEARCH:
            it.itemtype = titemtype::i_research;
            it.posb = rd16();
            break;
        case C_CRATE:
            it.itemtype = titemtype::i_material;
            it.deft = rdi();
            break;
        case C_LINES:
            it.itemtype = titemtype::i_blank;
            it.deft = rdi();
            break;
        // Neither error call may return, or control would run on and store an item with no proper
        // type.
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(k);
        }
        s.mainlist.push_back(it);
    }
}

} // namespace

// Reads keywords in whatever order they come and hands the finished record to the caller, who owns
// it. Side is limited to 0 to 9, the range by which the technology and fog tables are indexed.
std::unique_ptr<TMcSkirmish> Load_McSkirmish() {
    auto s = std::make_unique<TMcSkirmish>();
    for (;;) {
        const int32_t k = rdc();
        switch (k) {
        case C_END_OF_SPECS:
            return s;
        case C_IDENT:
            s->id = rdi();
            break;
        case C_SIDE:
            s->side = static_cast<int16_t>(rdi_range(0, 9));
            break;
        case C_NATION:
            s->nation = rd16();
            break;
        case C_BASE:
            s->depot = rd16();
            break;
        case C_SEQ_REC:
            s->internal = rd16();
            break;
        case C_BUILDING: {
            const int32_t g = rdi_range(0, maxsetdefb - 1);
            const int32_t count = rdi_range(0, maxpos);
            for (int32_t p = 1; p <= count; ++p) {
                tbpos& b = s->defb[static_cast<size_t>(g)][static_cast<size_t>(p)];
                b.x = rd16();
                b.y = rd16();
                b.s = rd16();
            }
            break;
        }
        case C_VEHICLE: {
            tvehgroup& g = s->vehgroup[static_cast<size_t>(rdi_range(1, maxvehgroup))];
            const int32_t flag = rdi();
            if (flag != 1 && flag != 2) error("Load error.");
            // The reset must come before the flag and lists are stored, so that a group given
            // twice ends with the later contents alone.
            g = {};
            g.enabled = flag == 1;
            for (tplist* l : {&g.chassis, &g.control, &g.engine, &g.weapon})
                load_plist(*l);
            load_areadef(g.parking);
            load_sezn(g.vehnumbers);
            break;
        }
        case C_TURRET_WEAPON: {
            tdeftur& d = s->deftur[static_cast<size_t>(rdi_range(1, maxdeftur))];
            if (rdi() != 2) error("Load error.");
            d = {};
            load_plist(d.kind);
            load_plist(d.weapon);
            break;
        }
        case C_TASKS:
            s->mainlist.clear();
            load_tasks(*s);
            break;
        case C_UNITS:
            if (rdi() != 0) error("Load error.");
            load_sezn(s->park);
            break;
        case C_AREA:
            if (rdi() != 0) error("Load error.");
            load_areadef(s->parking);
            break;
        case C_CRATE: {
            const int32_t index = rdi();
            if (index < 1 || index > 7) error("Load error.");
            load_sezn(s->crates[static_cast<size_t>(index)]);
            break;
        }
        case C_CRATERS:
            s->nejsoubedny = true;
            break;
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(k);
        }
    }
}

} // namespace kelm
