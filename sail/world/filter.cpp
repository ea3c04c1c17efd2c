// The unit filter language: a nested script list of condition codes and operands that
// filter_match decides for one unit, and the four built-ins that apply it to sets of units
// (69..72). Errors are reported as run-time errors and make the filter false at their level; the
// script goes on.
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "sail/runtime/interpreter.h"
#include "sail/world/world_builtins.h"

#include <span>

namespace kelm {

namespace {

// A filter is decided by recursion: filter_match hands the list to match_list, which either runs a
// single condition or passes nested lists to match_logical, which calls match_list again for each
// inner list it reaches. The built-ins differ in how they gather candidates, from the unit table,
// the map or a given list; each puts the passing units' numbers in its result. The area functions
// share area_ok as the guard that must come before an area's selection is read.
constexpr int32_t f_and = 1, f_or = 2, f_not = 3;

struct TCondition {
    int32_t code;
    const char* name;
    // match_list copies this many values into its ops array, which has room for 3, so a condition
    // with more operands needs a larger array there.
    int32_t operands;
};

// The conditions: code, constant name, number of operands (f_linked's one is optional).
constexpr TCondition kConditions[] = {
    {21, "f_type", 1},       {22, "f_side", 1},        {23, "f_nation", 1},   {24, "f_lives", 1},
    {25, "f_class", 1},      {26, "f_sex", 1},         {28, "f_minskill", 2}, {29, "f_maxskill", 2},
    {30, "f_btype", 1},      {31, "f_chassis", 1},     {32, "f_engine", 1},   {33, "f_control", 1},
    {34, "f_weapon", 1},     {35, "f_bweapon", 1},     {50, "f_ok", 0},       {51, "f_alive", 0},
    {52, "f_placed", 0},     {53, "f_ready", 0},       {54, "f_inside", 0},   {55, "f_driving", 0},
    {56, "f_outside", 0},    {57, "f_constructed", 0}, {58, "f_empty", 0},    {59, "f_occupied", 0},
    {60, "f_hastask", 0},    {61, "f_linked", 1},      {81, "f_enemy", 1},    {82, "f_ally", 1},
    {83, "f_neutral", 1},    {91, "f_dist", 2},        {92, "f_distxy", 3},   {95, "f_inarea", 1},
    {96, "f_exceptarea", 1}, {101, "f_see", 1},
};

// Only reports; the caller must itself return false to match the message.
void filter_error(const std::string& s) {
    runtime_error(akt_thread, "Filter error: " + s + "  Result set to false");
}

// A unit's position, a human inside a container counted at the container.
void position_of(const TQVUnit& u, int32_t& x, int32_t& y) {
    const TQVHuman* h = as_human(&u);
    // Only a human follows jeuvnitr, and only one step: a man in a vehicle at 20, 30 counts as
    // being at 20, 30 whatever his own xs and ys are.
    const TQVUnit* at = h && h->jeuvnitr ? h->jeuvnitr : &u;
    x = at->xs;
    y = at->ys;
}

// There is no range check here, so condition tests for 1..4 before it calls.
int32_t skill_of(const TQVHuman& h, int32_t skill) {
    return h.skills[static_cast<size_t>(skill)];
}

bool building_holds_humans(const TQVBuilding& b) {
    if (b.druh >= defbuildings.buildings.size()) return false;
    return defbuildings.buildings[b.druh].humans > 0;
}

// The condition's value; p are its operands (already counted).
bool condition(const TQVUnit& u, int32_t code, std::span<const int32_t> p) {
    // A unit of another kind gives null, so the kind-specific conditions below test the pointer
    // first and are false for other kinds.
    const TQVHuman* h = as_human(&u);
    const TQVVehicle* v = as_vehicle(&u);
    const TQVBuilding* b = as_building(&u);
    switch (code) {
    case 21:
        return u.FTyp == p[0];
    case 22:
        return u.strana == p[0];
    case 23:
        return u.narod == p[0];
    case 24:
        return u.health >= p[0];
    case 25:
        return h && h->povolani == p[0];
    case 26:
        return h && h->pohlavi == p[0];
    case 28:
        return h && p[0] >= 1 && p[0] <= 4 && skill_of(*h, p[0]) >= p[1];
    case 29:
        return h && p[0] >= 1 && p[0] <= 4 && skill_of(*h, p[0]) <= p[1];
    case 30:
        return b && get_kind(b->druh) == p[0];
    case 31:
        return v && v->podvozek == p[0];
    case 32:
        return v && v->motor == p[0];
    case 33:
        return v && v->controler == p[0];
    case 34:
        return v && v->zbran == p[0];
    case 35:
        return b && b->zbran == p[0];
    case 50:
        return u.placed && (u.health > 250 || Unit_is_Stimulated(&u));
    case 51:
        return u.placed && u.health > 0;
    case 52:
        return u.placed;
    case 53:
        return unit_ready_plus(&u);
    case 54:
        return h && h->jeuvnitr && h->jeuvnitr->FTyp == jednbudova;
    case 55:
        return h && h->jeuvnitr && h->jeuvnitr->FTyp == jednvozidlo;
    case 56:
        return h && !h->jeuvnitr;
    case 57:
        return b && b->FActivity == 18;
    case 58:
        // A vehicle is decided here alone; one with another typ_vozidla or controler is not empty
        // even without a driver, so f_empty is not simply the reverse of f_occupied.
        if (v) return v->typ_vozidla == 1 && v->controler == 1 && !v->driver;
        return b && building_holds_humans(*b) && b->nuvnitr == 0;
    case 59:
        return (v && v->driver) || (b && b->nuvnitr > 0);
    case 60:
        return u.ukol && u.odhrace;
    case 61:
        if (p.empty()) return v && v->Remote_driver;
        // unit_by_number is tested before jednotky is indexed, so a number without a unit gives
        // false.
        return unit_by_number(p[0]) && v && v->Remote_driver && v->Remote_driver == jednotky[p[0]];
    case 81:
    case 82:
    case 83: {
        if (!valid_side(p[0])) return false;
        const int32_t want = code == 81 ? 2 : code == 82 ? 1 : 0;
        // The row is the operand's side, the column the unit's: f_enemy 3 for a unit of side 5
        // asks whether attitudes[3][5] is 2.
        return attitudes[static_cast<size_t>(p[0])][u.strana % 10] == want;
    }
    case 91: {
        const TQVUnit* other = unit_by_number(p[0]);
        if (!other || !other->placed || !u.placed) return false;
        int32_t x1, y1, x2, y2;
        position_of(u, x1, y1);
        position_of(*other, x2, y2);
        return vzdalenost(x1, y1, x2, y2) <= p[1];
    }
    case 92: {
        if (!u.placed) return false;
        int32_t x, y;
        position_of(u, x, y);
        return vzdalenost(x, y, p[0], p[1]) <= p[2];
    }
    case 95:
        return is_in_area(u.cislo, p[0]);
    case 96:
        // Being a plain negation, this is true for an unplaced unit or an unusable area number.
        return !is_in_area(u.cislo, p[0]);
    case 101:
        return valid_side(p[0]) && u.kdokolikvidi[static_cast<size_t>(p[0])] > 0;
    default:
        return false;
    }
}

bool match_list(const TQVUnit& obj, std::span<const tvalue> items);

// A logical list's items after its code: and (all) or or (any), with f_not markers.
bool match_logical(const TQVUnit& obj, std::span<const tvalue> items, bool is_or) {
    size_t k = 0;
    while (k < items.size()) {
        bool negate = false;
        // Markers flip the next list only, so two in a row cancel out.
        while (k < items.size() && items[k].typ != value_list && to_int(items[k]) == f_not) {
            negate = !negate;
            ++k;
        }
        // Catches a marker with nothing after it as well as a bare number between lists, such as
        // {f_and, 21, 1}.
        if (k >= items.size() || items[k].typ != value_list) {
            filter_error("list or 'not' expected");
            return false;
        }
        const bool r = match_list(obj, list_items(items[k]));
        ++k;
        // r equal to negate means the item came out false after negation. The first deciding item
        // ends the walk, so errors in later items are not reported.
        if (!is_or && r == negate) return false;
        if (is_or && r != negate) return true;
    }
    // With no items left, and is true and or is false; {f_or} alone therefore matches nothing.
    return !is_or;
}

bool match_list(const TQVUnit& obj, std::span<const tvalue> items) {
    if (items.empty()) return true;
    const tvalue& first = items[0];
    // A list that starts with a list is an implied and: {{f_type, 1}, {f_side, 2}} needs both.
    if (first.typ == value_list) return match_logical(obj, items, false);
    const int32_t code = to_int(first);
    if (code == f_and) return match_logical(obj, items.subspan(1), false);
    if (code == f_or) return match_logical(obj, items.subspan(1), true);
    // The marker stays in the items because match_logical reads it; lists after the first are
    // joined by and.
    if (code == f_not) return match_logical(obj, items, false);
    const TCondition* c = nullptr;
    for (const TCondition& e : kConditions)
        if (e.code == code) c = &e;
    // An unknown code is false without a message.
    if (!c) return false;
    const std::span<const tvalue> rest = items.subspan(1);
    int32_t ops[3] = {0, 0, 0};
    size_t given = 0;
    if (code == 61) {
        // {f_linked} alone asks for any remote driver, {f_linked, 5} for unit 5.
        given = rest.empty() ? 0 : 1;
    } else {
        if (rest.size() < static_cast<size_t>(c->operands)) {
            filter_error(std::string("parameters missing in ") + c->name);
            return false;
        }
        given = static_cast<size_t>(c->operands);
    }
    for (size_t k = 0; k < given; ++k)
        ops[k] = to_int(rest[k]);
    const bool r = condition(obj, code, std::span<const int32_t>(ops, given));
    // Surplus operands override the value just found: {f_alive, 1} is false even for a living
    // unit.
    if (rest.size() > given) {
        filter_error(std::string("too many parameters in ") + c->name);
        return false;
    }
    return r;
}

bool area_ok(int32_t area) {
    // The range test comes first because the number indexes areas.
    return area >= 1 && area <= nareas && areas[static_cast<size_t>(area)] &&
           areas[static_cast<size_t>(area)]->sel;
}

void impl_FilterAllUnits(tvalue& result, tmythread&, TSailArg* a) {
    empty_list(result);
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        if (u && u->placed && filter_match(*u, a[0].l)) add_int_at_end(result, i);
    }
}

void impl_FilterUnitsInArea(tvalue& result, tmythread&, TSailArg* a) {
    empty_list(result);
    if (!area_ok(a[0].i)) return;
    const tselection& s = *areas[static_cast<size_t>(a[0].i)]->sel;
    for (int32_t y = s.y0; y < s.y0 + s.dy; ++y)
        for (int32_t x = s.x0; x < s.x0 + s.dx; ++x) {
            if (invalid_hex(x, y) || !hex_in_area(x, y, a[0].i)) continue;
            const TQVUnit* u = hexes[y][x].jedn;
            // Takes a unit only at the hex of its own xs and ys, so one reachable from several
            // hexes is listed once.
            if (!u || u->xs != x || u->ys != y) continue;
            if (filter_match(*u, a[1].l)) add_int_at_end(result, u->cislo);
        }
}

void impl_FilterUnitsExceptArea(tvalue& result, tmythread&, TSailArg* a) {
    empty_list(result);
    // An unusable area gives an empty list, not every unit.
    if (!area_ok(a[0].i)) return;
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        if (!u || !u->placed || hex_in_area(u->xs, u->ys, a[0].i)) continue;
        if (filter_match(*u, a[1].l)) add_int_at_end(result, i);
    }
}

void impl_UnitFilter(tvalue& result, tmythread&, TSailArg* a) {
    empty_list(result);
    for (int32_t n : list_ints(a[0].l)) {
        const TQVUnit* u = unit_by_number(n);
        // The input's order and repeated numbers are kept, and a unit need not be placed.
        if (u && filter_match(*u, a[1].l)) add_int_at_end(result, n);
    }
}

} // namespace

bool hex_in_area(int32_t x, int32_t y, int32_t area) {
    if (!area_ok(area)) return false;
    const tselection& s = *areas[static_cast<size_t>(area)]->sel;
    if (x < s.x0 || x >= s.x0 + s.dx || y < s.y0 || y >= s.y0 + s.dy) return false;
    // Entries run row by row: with x0 10, y0 5 and dx 4, the hex 12, 6 is entry 1 * 4 + 2 = 6.
    const size_t i =
        static_cast<size_t>(y - s.y0) * static_cast<size_t>(s.dx) + static_cast<size_t>(x - s.x0);
    // Bit 0 marks membership; a hex past the end of the data counts as outside.
    return i < s.data.size() && (s.data[i] & 1) != 0;
}

bool area_with_hexes(int32_t area) {
    return area_ok(area);
}

std::vector<std::pair<int32_t, int32_t>> area_walk(int32_t area) {
    std::vector<std::pair<int32_t, int32_t>> out;
    if (!area_ok(area)) return out;
    const tselection& s = *areas[static_cast<size_t>(area)]->sel;
    for (int32_t k = 0; k < s.dy; ++k)
        for (int32_t i = 0; i < s.dx; ++i) {
            const size_t at =
                static_cast<size_t>(k) * static_cast<size_t>(s.dx) + static_cast<size_t>(i);
            if (at < s.data.size() && (s.data[at] & 1) != 0 && !invalid_hex(s.x0 + i, s.y0 + k))
                out.emplace_back(s.x0 + i, s.y0 + k);
        }
    return out;
}

bool is_in_area(int32_t un, int32_t area) {
    if (!area_ok(area)) return false;
    const TQVUnit* u = unit_by_number(un);
    if (!u || !u->placed) return false;
    int32_t x, y;
    position_of(*u, x, y);
    return hex_in_area(x, y, area);
}

bool filter_match(const TQVUnit& obj, const tvalue* filter) {
    // No filter passes every unit, as an empty list does.
    if (!filter) return true;
    return match_list(obj, list_items(*filter));
}

void register_filter_sail_functions() {
    register_sail_fce(69, impl_FilterAllUnits);
    register_sail_fce(70, impl_FilterUnitsInArea);
    register_sail_fce(71, impl_FilterUnitsExceptArea);
    register_sail_fce(72, impl_UnitFilter);
}

} // namespace kelm
