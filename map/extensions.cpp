// Factory extensions and construction checks.
#include "map/extensions.h"

#include "map/bases.h"
#include "map/creation_hooks.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/rule_lookups.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"

#include <array>
#include <limits>

namespace kelm {

namespace {

// Places factory extensions, links them to their factories and answers what a building can make
// from those links. Geometry comes first: get_ext_pos turns a factory's hex and facing into a
// place, and both find_ext_pos and update_extensions build on it. update_extensions writes the
// exts slots, which has_extension later reads for the base, weapon and vehicle checks, so those
// answers are as current as the last relinking. Deposit snapping stands apart and uses only the
// specs table and the side's fog group.
constexpr int32_t kExtensionReach = 10; // hexes from a factory to a new extension
constexpr int32_t kDepositReach = 5;    // a mine snaps to a deposit closer than this

struct TPlace {
    int32_t turn, steps, facing;
};
// Per place 1..5: the direction from the factory's facing, the steps, the extension's facing.
constexpr std::array<TPlace, 6> kPlaces{
    {{0, 0, 0}, {2, 3, 5}, {4, 3, 1}, {1, 4, 4}, {5, 4, 2}, {3, 4, 0}}};

// Any other activity keeps an extension out of the links update_extensions makes.
bool ready_extension(const TQVBuilding& e) {
    return e.FActivity == act_none || e.FActivity == act_factory_construct;
}
// Tech 0 means nothing has to be researched; a tech or side outside the table counts as not
// researched.
bool researched(int32_t tech, int32_t side) {
    if (tech == 0) return true;
    if (tech < 0 || tech > maxtechs || side < 0 || side > 9) return false;
    return techs[static_cast<size_t>(tech)][static_cast<size_t>(side)].res;
}

// Whether a component of a table passes: in range, researched, and its extension present.
template <typename Table> const auto* component(const Table& table, int32_t n) {
    // The sign is tested before the cast, since a negative n would turn into a huge index. The
    // null result makes part_fits refuse the part.
    return n >= 0 && static_cast<size_t>(n) < table.size() ? &table[static_cast<size_t>(n)]
                                                           : nullptr;
}
template <typename Part> bool part_fits(const TQVBuilding& b, const Part* p) {
    return p && researched(p->tech, b.strana) && has_extension(&b, p->produced_in);
}

// Moves x, y onto the nearest deposit of the type and leaves them untouched on failure. Of equally
// near deposits the lowest index wins.
bool find_deposit(int32_t& x, int32_t& y, int32_t side, int8_t type) {
    int32_t best = 0, best_d = std::numeric_limits<int32_t>::max();
    const int32_t fog = side >= 0 && side <= 9 ? side_fog[static_cast<size_t>(side)] : -1;
    for (int32_t i = 1; i <= nspecs && i <= maxspecs; ++i) {
        const tspec& s = specs[static_cast<size_t>(i)];
        if (s.typ != type) continue;
        // A negative side skips the visibility test; a side above 9 has no fog group, so every
        // deposit is passed over.
        if (side >= 0 && (fog < 0 || fog > 9 || !s.videt[static_cast<size_t>(fog)])) continue;
        const int32_t d = vzdalenost(x, y, s.hx, s.hy);
        if (d < best_d) {
            best = i;
            best_d = d;
        }
    }
    // Entries count from 1, so 0 means none was found. The limit is exclusive: a deposit 4 hexes
    // away is taken, one 5 away is not.
    if (best == 0 || best_d >= kDepositReach) return false;
    x = specs[static_cast<size_t>(best)].hx;
    y = specs[static_cast<size_t>(best)].hy;
    return true;
}

} // namespace

// The three references carry the factory's values in and the place's values out. With facing 5 and
// place 4 the direction is (5 + 5) % 6 = 4, the hex lies 4 steps that way, and the extension faces
// (5 + 2) % 6 = 1.
void get_ext_pos(int32_t& x, int32_t& y, int32_t& facing, int32_t j) {
    if (j < 1 || j > maxext) return;
    const TPlace& p = kPlaces[static_cast<size_t>(j)];
    // Brings a negative facing into 0..5 as well: -1 becomes 5.
    const int32_t s = ((facing % 6) + 6) % 6;
    const auto d = static_cast<size_t>((s + p.turn) % 6);
    x += p.steps * dxh[d];
    y += p.steps * dyh[d];
    facing = (s + p.facing) % 6;
}

// Chooses the factory first and only then one of its places, so a nearer place of a more distant
// factory is not considered. x, y and facing change only on success. Whether the place is free or
// on the map is not tested here.
bool find_ext_pos(int32_t& x, int32_t& y, int32_t& facing, TQVBuilding*& factory, int32_t nation,
                  int32_t side) {
    factory = nullptr;
    int32_t best_d = 0;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVBuilding* b = as_building(jednotky[i]);
        if (!b || !b->placed || get_kind(b->druh) != bud_factory || b->narod != nation) continue;
        if (side != 0 && b->strana != side) continue;
        const int32_t d = vzdalenost(x, y, b->xs, b->ys);
        if (!factory || d < best_d) {
            factory = b;
            best_d = d;
        }
    }
    if (!factory || best_d > kExtensionReach) return false;
    int32_t bx = 0, by = 0, bf = 0, place_d = std::numeric_limits<int32_t>::max();
    // Each place starts again from the factory's own position, because get_ext_pos overwrites its
    // arguments.
    for (int32_t j = 1; j <= maxext; ++j) {
        int32_t px = factory->xs, py = factory->ys, pf = factory->smer;
        get_ext_pos(px, py, pf, j);
        const int32_t d = vzdalenost(x, y, px, py);
        if (d < place_d) {
            place_d = d;
            bx = px;
            by = py;
            bf = pf;
        }
    }
    if (place_d > kExtensionReach) return false;
    x = bx;
    y = by;
    facing = bf;
    return true;
}

// Works in two passes: all old links are cleared before any factory sets new ones. In a single
// pass, an extension with a higher index than its factory would lose the back link just written.
void update_extensions(int32_t side) {
    auto in_side = [side](const TQVBuilding* b) {
        return b && b->placed && (side == 0 || b->strana == side);
    };
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVBuilding* b = as_building(jednotky[i]);
        if (!in_side(b)) continue;
        const int32_t kind = get_kind(b->druh);
        // An extension uses slot 1 for its factory, while a factory uses slots 1..maxext for its
        // extensions.
        if (is_extension_kind(kind)) b->exts[1] = nullptr;
        if (kind == bud_workshop) b->exts.fill(nullptr);
    }
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVBuilding* f = as_building(jednotky[i]);
        if (!in_side(f) || get_kind(f->druh) != bud_factory) continue;
        for (int32_t j = 1; j <= maxext; ++j) {
            auto& slot = f->exts[static_cast<size_t>(j)];
            // Emptied before the checks, so a place that fails any of them ends up without a link.
            slot = nullptr;
            int32_t x = f->xs, y = f->ys, facing = f->smer;
            get_ext_pos(x, y, facing, j);
            if (!map || invalid_hex(x, y)) continue;
            TQVBuilding* e = as_building(hexes[y][x].jedn);
            // Side and nation must both match, so a neighbour's extension standing on the place is
            // not linked.
            if (!e || e->strana != f->strana || e->narod != f->narod) continue;
            if (!is_extension_kind(get_kind(e->druh)) || !ready_extension(*e)) continue;
            slot = e;
            e->exts[1] = f;
        }
    }
}

// Tells whether b can supply parts made in the given kind of building. Its own kind and workshop
// parts pass without a link; anything else needs a linked extension of that kind.
bool has_extension(const TQVBuilding* b, int32_t kind) {
    if (!b) return false;
    const int32_t own = get_kind(b->druh);
    if (!makes_vehicles(own)) return false;
    // A part made nowhere in particular (PRODUCED_IN -1, the rules' default) needs no extension.
    if (kind == own || kind <= 0 || kind == bud_workshop) return true;
    for (int32_t j = 1; j <= maxext; ++j) {
        const TQVBuilding* e = b->exts[static_cast<size_t>(j)];
        // The activity is tested again here because the link may be older than the extension's
        // present state.
        if (e && get_kind(e->druh) == kind && e->FActivity != act_build) return true;
    }
    return false;
}

// Base 0 stands for no base. Buildings are matched by base and nation, not by side, and one ready
// vehicle maker that passes has_extension is enough.
bool base_has_extension(int32_t base, int32_t kind, int32_t nation) {
    if (base == 0) return false;
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVBuilding* b = as_building(jednotky[i]);
        if (!b || !b->placed || b->base != base || b->narod != nation) continue;
        if (makes_vehicles(get_kind(b->druh)) && CreationHooks.unit_ready(*b) &&
            has_extension(b, kind))
            return true;
    }
    return false;
}

// Returns the first match in unit order, not the nearest.
TQVBuilding* Find_factory(const TQVUnit* u, int32_t weapon) {
    const TQVBuilding* ub = as_building(u);
    const int32_t base = ub ? ub->base : 0;
    // A vehicle or human asks by the base it stands in: only buildings carry one.
    if (!u || base == 0) return nullptr;
    const auto* w = component(defvehicles.weapons, weapon);
    // A weapon number outside the table gives kind 0, which has_extension accepts for any vehicle
    // maker.
    const int32_t kind = w ? w->produced_in : 0;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVBuilding* b = as_building(jednotky[i]);
        if (!b || !b->placed || b->base != base || b->narod != u->narod) continue;
        if (makes_vehicles(get_kind(b->druh)) && CreationHooks.unit_ready(*b) &&
            has_extension(b, kind))
            return b;
    }
    return nullptr;
}

// The combination of parts is judged first, then each part for research and extension. Chassis and
// weapon must also belong to the building's nation; engine and control are not tested for it.
// Whether the building is ready is left to the caller.
bool VehicleCanBeConstructed(const TQVBuilding* b, int32_t chassis, int32_t engine, int32_t control,
                             int32_t weapon) {
    if (!b || !makes_vehicles(get_kind(b->druh))) return false;
    // Required by the call below; its value is not used.
    int32_t hint = 0;
    if (!je_mozne_tohle_vozidlo(chassis, engine, control, weapon, hint)) return false;
    const auto& v = defvehicles;
    const auto* c = component(v.chassis, chassis);
    if (!c || c->nation != b->narod || !part_fits(*b, c)) return false;
    if (!part_fits(*b, component(v.engines, engine))) return false;
    if (!part_fits(*b, component(v.controls, control))) return false;
    const auto* w = component(v.weapons, weapon);
    return w && w->nation == b->narod && part_fits(*b, w);
}

// Only the deposit type differs from find_sib_pos; on false the point stays where the caller put
// it.
bool find_oil_pos(int32_t& x, int32_t& y, int32_t side) {
    return find_deposit(x, y, side, spec_oil);
}

bool find_sib_pos(int32_t& x, int32_t& y, int32_t side) {
    return find_deposit(x, y, side, spec_kelmium);
}

} // namespace kelm
