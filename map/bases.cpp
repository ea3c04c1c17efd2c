// Bases and resource pools: founding, attachment, removal, costs and refunds.
#include "map/bases.h"

#include "core/diag/assertion.h"
#include "core/diag/exception.h"
#include "map/creation_hooks.h"
#include "map/extensions.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_stats.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/hex_math.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"

#include <algorithm>
#include <limits>

namespace kelm {

// Slots 1 to nbases are in use and a building refers to its base by slot number, 0 meaning none.
// Whenever slots shift, the numbers in the buildings must shift as well, as remove_base does.
std::array<std::unique_ptr<tbase>, maxbases + 1> bases;
// Owns the pools. Bases hold plain pointers into them, and several bases may point to one pool, so
// a pool may go only when no base uses it. Pool numbers and base numbers are independent.
std::array<std::unique_ptr<tpool>, maxpools + 1> pools;

namespace {

constexpr int32_t kHealthWorking = 250; // at or below it a depot founds nothing near
// Stands in for a distance when a depot can't serve. It is no refusal in itself: get_base rejects
// it only through the max_distance test, which applies with sepbases alone.
constexpr int32_t kFarAway = 999;

int32_t kind_of(const TQVBuilding& b) {
    return get_kind(b.druh);
}
// Null for an empty slot, a unit that is no building, or a building not on the map, so loops over
// jednotky need just one test.
TQVBuilding* placed_building(int32_t i) {
    TQVBuilding* b = as_building(jednotky[i]);
    return b && b->placed ? b : nullptr;
}

// A control tower that joins a base refreshes the vehicles its occupants steer.
void refresh_controllers(TQVBuilding& b) {
    if (kind_of(b) != bud_ct) return;
    for (int32_t i = 1; i <= b.nuvnitr && i <= maxuvnitr; ++i)
        if (TQVHuman* h = as_human(b.uvnitr[static_cast<size_t>(i)]); h && h->RemoteCount > 0)
            UpdateRemoteVehicles(*h);
}

void resolve_all_power() {
    if (CreationHooks.resolve_power) CreationHooks.resolve_power(0);
}

// A part number of 0 or out of range gives null, which the callers count as costing nothing. The
// result points into the table itself and is not a copy.
const std::array<int32_t, 4>* part_material(int32_t part, int32_t count, auto& table) {
    if (part <= 0 || part > count || static_cast<size_t>(part) >= table.size()) return nullptr;
    return &table[static_cast<size_t>(part)].material;
}

// Whether the pool of base n holds the cost, with a discount; base 0 never does.
bool affords(int32_t n, const tcost& cost, const tcost* discount) {
    const tpool* p = pool_of_base(n);
    if (!p) return false;
    for (size_t i = 1; i <= 3; ++i) {
        // Pools store amounts raised by MatDiff, so it comes off before comparing: a stored
        // MatDiff + 50 covers a cost of 50 but not 51. The sum is done in 64 bits so it can't
        // overflow. A pool below MatDiff refuses even a cost of 0 unless the discount makes up the
        // gap.
        const int64_t held = int64_t{p->mats[i]} - MatDiff + (discount ? (*discount)[i] : 0);
        if (held < cost[i]) return false;
    }
    return true;
}

// Call only after affords has returned true for the same base: the pool pointer is used here
// without a check. MatDiff plays no part, as a difference leaves the offset in place.
void pay(int32_t n, const tcost& cost) {
    tpool* p = pool_of_base(n);
    for (size_t i = 1; i <= 3; ++i)
        p->mats[i] = saturate_amount(int64_t{p->mats[i]} - cost[i]);
}

} // namespace

int32_t saturate_amount(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

tbase* base_of(int32_t n) {
    // Takes arbitrary numbers, including 0 and those beyond the last base, so callers may pass a
    // building's base unchecked and test for null.
    if (n < 1 || n > nbases || n > maxbases) return nullptr;
    return bases[static_cast<size_t>(n)].get();
}

tpool* pool_of_base(int32_t n) {
    const tbase* b = base_of(n);
    return b ? b->pool : nullptr;
}

// Returns the stored amount with MatDiff still in it. That suits comparing two bases, as get_base
// does, but it is not the amount a player could spend.
int32_t pool_material(int32_t n, int32_t material) {
    const tpool* p = pool_of_base(n);
    if (!p || material < 1 || material > 3) return 0;
    return p->mats[static_cast<size_t>(material)];
}

// Buildings keep their base numbers, but with nbases at 0 base_of gives null for them until new
// bases are founded.
void clear_bases() {
    for (auto& b : bases)
        b.reset();
    for (auto& p : pools)
        p.reset();
    nbases = 0;
    npools = 0;
}

bool founds_base(int32_t kind) {
    return kind == bud_depot || kind == bud_warehouse || kind == bud_fort;
}

namespace {

// A new base with its pool (or the side's shared pool) whose main building is b.
void new_base(TQVBuilding& b) {
    // The limits are tested before anything is stored, so an exception leaves bases, pools and
    // their counts as they were.
    const int32_t n = nbases + 1;
    if (n < 1 || n > 100) throw Exception("Fatal error in bases!");
    if (n > maxbases) throw Exception("Too many bases!");
    auto base = std::make_unique<tbase>();
    base->side = b.strana;
    base->depot = &b;
    // With seppools off, a side's later bases reuse the pool it already has; 0 means it has none
    // yet and one is created.
    const int32_t shared = seppools ? 0 : get_player_pool(b.strana);
    if (shared != 0) {
        base->pool = pools[static_cast<size_t>(shared)].get();
    } else {
        if (npools >= maxpools) throw Exception("Too many bases!");
        auto pool = std::make_unique<tpool>();
        pool->side = b.strana;
        // Equals an amount of zero for the three materials; entry 0 is not used.
        pool->mats = {0, MatDiff, MatDiff, MatDiff};
        // The pointer is taken before the move below, which empties the local owner.
        base->pool = pool.get();
        pools[static_cast<size_t>(++npools)] = std::move(pool);
    }
    bases[static_cast<size_t>(n)] = std::move(base);
    nbases = n;
    b.base = static_cast<int16_t>(n);
}

} // namespace

void find_base(TQVBuilding& b) {
    // Without sepbases a side has a single base, so its second depot founds nothing and joins the
    // first one's base like any other building.
    if (!founds_base(kind_of(b)) || (!sepbases && get_player_base(b.strana) != 0)) {
        b.base = 0;
        zarad_volne_budovy();
        return;
    }
    new_base(b);
    zarad_volne_budovy();
}

void found_missing_bases() {
    if (!sepbases) return;
    // A building that names a base the map does not hold belongs to none. Every depot without a
    // base founds one before the others join the nearest, so that no depot is left without one
    // while they do.
    const int32_t held = nbases;
    // This pass must finish before the next one founds anything. With two bases held, a building
    // naming base 3 would otherwise seem to belong to the third base as soon as it was founded.
    for (int32_t i = 1; i <= njednotek; ++i)
        if (TQVBuilding* b = placed_building(i);
            b && (b->base < 0 || b->base > held || !base_of(b->base)))
            b->base = 0;
    bool founded = false;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVBuilding* b = placed_building(i);
        if (b && b->base == 0 && founds_base(kind_of(*b))) {
            new_base(*b);
            founded = true;
        }
    }
    if (founded) zarad_volne_budovy();
}

// Attaches placed buildings whose base is 0 and leaves the others where they are, even if another
// base has come nearer. Moving those is the work of zarad_agresivne_budovy.
void zarad_volne_budovy() {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVBuilding* b = placed_building(i);
        if (!b || b->base != 0) continue;
        // With sepbases a depot must already have its base when this runs, so callers found the
        // base first or keep the depot's number away from 0.
        if (sepbases && founds_base(kind_of(*b))) throw Exception("Depot with no base.");
        b->base = static_cast<int16_t>(get_base_b(*b));
        if (b->base != 0) refresh_controllers(*b);
    }
}

// Distance used to rank bases, not a plain map distance. A depot still under its first
// construction serves nobody, while one being upgraded goes on serving.
int32_t unificated_distance(const TQVBuilding* depot, int32_t x, int32_t y) {
    if (!depot || depot->health <= kHealthWorking) return kFarAway;
    const int32_t kind = kind_of(*depot);
    const bool building = depot->FActivity == act_build;
    if (building && depot->druh < defbuildings.buildings.size() &&
        defbuildings.buildings[depot->druh].upgraded_from == -1)
        return kFarAway;
    int32_t d = vzdalenost(x, y, depot->xs, depot->ys);
    // A finished warehouse reaches further by max_distance_bonus, so the result may be negative.
    // The bonus is suspended while the warehouse is being upgraded.
    if (kind == bud_warehouse && !building) d -= max_distance_bonus;
    return d;
}

int32_t get_base(int32_t side, int32_t x, int32_t y) {
    int32_t best = 0, best_d = 0;
    for (int32_t i = 1; i <= nbases; ++i) {
        const tbase* b = base_of(i);
        if (!b || b->side != side) continue;
        const int32_t d = unificated_distance(b->depot, x, y);
        // The first base of the side is taken whatever its distance, so without sepbases a side
        // that has a base always gets one, however far off.
        if (best == 0) {
            best = i;
            best_d = d;
        } else if (d < best_d) {
            // Within reach a nearer base wins only with at least as many crates.
            const bool richer = pool_material(i, 1) >= pool_material(best, 1);
            // Example with both bases in reach: base 1 at distance 8 with 50 crates keeps its
            // place against base 2 at distance 5 with 20. If base 1 were out of reach, base 2
            // would win in spite of its crates. At equal distance the lower number stays.
            if (best_d > max_distance || richer) {
                best = i;
                best_d = d;
            }
        }
    }
    if (sepbases && best_d > max_distance) return 0;
    return best;
}

// Mind the order of the last two parameters: y comes before x here, the reverse of get_base.
int32_t get_base_bc(int32_t type, int32_t facing, int32_t side, int32_t y, int32_t x) {
    if (is_extension_kind(get_kind(type))) {
        if (facing < 0 || facing > 5) return 0;
        // An extension stands two hexes from its main building in the direction it faces, and
        // takes that building's base without regard to distance or crates.
        const int32_t hx = x + 2 * dxh[static_cast<size_t>(facing)];
        const int32_t hy = y + 2 * dyh[static_cast<size_t>(facing)];
        if (!map || invalid_hex(hx, hy)) return 0;
        const TQVBuilding* main = as_building(hexes[hy][hx].jedn);
        return main ? main->base : 0;
    }
    return get_base(side, x, y);
}

int32_t get_base_b(const TQVBuilding& b) {
    return get_base_bc(b.druh, b.smer, b.strana, b.ys, b.xs);
}

// Lets a base draw in buildings of its side that rank it best, even if they belong to another base
// now. It doesn't clear their old number first, unlike unlink_base.
void zarad_agresivne_budovy(int32_t newbase) {
    KELM_ASSERT(sepbases);
    const tbase* base = base_of(newbase);
    if (!base) return;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVBuilding* b = placed_building(i);
        // Depots are passed over, since each one stays with the base it founded.
        if (!b || b->strana != base->side || founds_base(kind_of(*b))) continue;
        if (get_base_b(*b) != newbase) continue;
        b->base = static_cast<int16_t>(newbase);
        refresh_controllers(*b);
    }
    resolve_all_power();
}

void unlink_base(int32_t oldbase) {
    const tbase* base = base_of(oldbase);
    if (!base) return;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVBuilding* b = placed_building(i);
        // The depot keeps its number; at 0 it would make zarad_volne_budovy throw with sepbases.
        // The base itself remains, so a freed building may well come back to it if it still ranks
        // best.
        if (b && b->base == oldbase && b != base->depot) b->base = 0;
    }
    zarad_volne_budovy();
    resolve_all_power();
}

// Expects b.strana to hold the new side already. A main depot takes its base along and the other
// buildings drop out of it; nothing is attached again here, so that needs a later
// zarad_volne_budovy.
void base_building_changed_side(TQVBuilding& b) {
    tbase* base = base_of(b.base);
    if (!base) return;
    if (base->depot != &b) {
        b.base = 0;
        return;
    }
    base->side = b.strana;
    for (int32_t i = 1; i <= njednotek; ++i)
        if (TQVBuilding* o = placed_building(i); o && o != &b && o->base == b.base) o->base = 0;
}

void recompute_bases() {
    zarad_volne_budovy();
    update_extensions(0);
    resolve_all_power();
}

bool can_change_base(const TQVUnit* u, int32_t newbase) {
    KELM_ASSERT(sepbases);
    const tbase* base = base_of(newbase);
    const TQVBuilding* b = as_building(u);
    if (!base || !b || !b->placed || b->strana != base->side || b->base == newbase) return false;
    const int32_t kind = kind_of(*b);
    // A depot belongs to its own base and an extension follows its main building, so neither can
    // be moved by itself.
    if (founds_base(kind) || is_extension_kind(kind)) return false;
    return unificated_distance(base->depot, b->xs, b->ys) <= max_distance;
}

// Whether some building could be moved to this unit's base. That needs a second base of the same
// side; with one alone the answer is false even if unattached buildings stand near.
bool can_LinkToBase(const TQVUnit* u) {
    const TQVBuilding* b = as_building(u);
    if (!b || !base_of(b->base)) return false;
    bool other = false;
    for (int32_t i = 1; i <= nbases && !other; ++i)
        if (const tbase* o = base_of(i)) other = i != b->base && o->side == b->strana;
    if (!other) return false;
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* t = jednotky[i];
        if (t && t->strana == b->strana && can_change_base(t, b->base)) return true;
    }
    return false;
}

// Plain distance to the nearest depot of the side, without the health, construction and warehouse
// rules of unificated_distance. 9999 means the side has none.
int32_t depot_dist(int32_t side, int32_t x, int32_t y) {
    int32_t best = 9999;
    for (int32_t i = 1; i <= nbases; ++i) {
        const tbase* b = base_of(i);
        if (b && b->side == side && b->depot)
            best = std::min(best, vzdalenost(x, y, b->depot->xs, b->depot->ys));
    }
    return static_cast<int16_t>(best);
}

int32_t get_player_base(int32_t side) {
    // Runs from the top, so of several bases the one with the highest number is returned.
    for (int32_t i = std::min(nbases, maxbases); i >= 1; --i)
        if (bases[static_cast<size_t>(i)] && bases[static_cast<size_t>(i)]->side == side) return i;
    return 0;
}

int32_t get_player_pool(int32_t side) {
    for (int32_t i = std::min(npools, maxpools); i >= 1; --i)
        if (pools[static_cast<size_t>(i)] && pools[static_cast<size_t>(i)]->side == side) return i;
    return 0;
}

int32_t find_pool_number(const tpool* pool) {
    for (int32_t i = 1; i <= npools && i <= maxpools; ++i)
        if (pool && pools[static_cast<size_t>(i)].get() == pool) return i;
    // Reached for a null pointer too, so callers need a pool that is really in the list.
    throw Exception("Pool error.");
}

void remove_base(TQVBuilding& b) {
    const int32_t n = b.base;
    tbase* base = base_of(n);
    // Only the main building takes a base down with it; for another building nothing changes.
    if (!base || base->depot != &b) return;
    if (!sepbases) {
        // Another depot of the base takes it over; with none the base keeps no depot, so that
        // nothing points at the building that leaves.
        base->depot = nullptr;
        for (int32_t i = 1; i <= njednotek; ++i) {
            TQVBuilding* o = placed_building(i);
            if (o && o != &b && o->base == n && founds_base(kind_of(*o))) {
                base->depot = o;
                break;
            }
        }
        return;
    }
    tpool* pool = base->pool;
    bool shared = false;
    for (int32_t i = 1; i <= nbases; ++i)
        if (const tbase* o = base_of(i)) shared = shared || (i != n && o->pool == pool);
    // The pool goes only if no other base draws on it. Example: with pool 2 of 3 leaving, pool 3
    // moves to slot 2 and slot 3 becomes empty. The pool objects stay at their addresses, so the
    // pointers in the other bases remain valid.
    if (!shared && pool) {
        const int32_t p = find_pool_number(pool);
        for (int32_t i = p; i < npools; ++i)
            pools[static_cast<size_t>(i)] = std::move(pools[static_cast<size_t>(i) + 1]);
        pools[static_cast<size_t>(npools)].reset();
        --npools;
    }
    for (int32_t i = 1; i <= njednotek; ++i) {
        // Looks at buildings off the map as well, because their numbers must follow the shift too.
        // With base 2 of 4 leaving, 3 becomes 2 and 4 becomes 3.
        TQVBuilding* o = as_building(jednotky[i]);
        if (!o || o == &b) continue;
        if (o->base == n && o->placed)
            o->base = 0;
        else if (o->base > n)
            --o->base;
    }
    // The shift destroys the leaving base, so base must not be used from here on; its pool was
    // read beforehand. If n is the last base the loop does nothing and the reset below frees it.
    for (int32_t i = n; i < nbases; ++i)
        bases[static_cast<size_t>(i)] = std::move(bases[static_cast<size_t>(i) + 1]);
    bases[static_cast<size_t>(nbases)].reset();
    --nbases;
    // Beyond every base, so the attachment below leaves the leaving depot alone.
    b.base = static_cast<int16_t>(nbases + 1);
    // Buildings set to 0 above look for another base. The number given to b is spare only until
    // new_base hands it out again.
    zarad_volne_budovy();
}

// Adds up the parts by material; entry 0 of the cost stays 0 and is no total.
void cena_vozidla(int32_t chassis, int32_t engine, int32_t control, tcost& cost, int32_t weapon) {
    cost = {};
    auto& v = defvehicles;
    for (const auto* m : {part_material(chassis, maxchassis, v.chassis),
                          part_material(engine, maxengineslots, v.engines),
                          part_material(control, maxcontrols, v.controls),
                          part_material(weapon, maxweapons, v.weapons)})
        if (m)
            for (size_t i = 1; i <= 3; ++i)
                cost[i] = saturate_amount(int64_t{cost[i]} + (*m)[i]);
}

void cena_budovy(int32_t type, tcost& cost) {
    cost = {};
    // An unknown type costs nothing, which Test_odecteni_ceny_budovy then treats as a free
    // building.
    if (type <= 0 || static_cast<size_t>(type) >= defbuildings.buildings.size()) return;
    const auto& m = defbuildings.buildings[static_cast<size_t>(type)].material;
    for (size_t i = 1; i <= 3; ++i)
        cost[i] = m[i];
}

bool test_odecti_cenu_vozidla(int32_t chassis, int32_t engine, int32_t control, int32_t base,
                              int32_t weapon) {
    tcost cost;
    cena_vozidla(chassis, engine, control, cost, weapon);
    return affords(base, cost, nullptr);
}

bool odecti_cenu_vozidla(int32_t chassis, int32_t engine, int32_t control, int32_t base,
                         int32_t weapon) {
    tcost cost;
    cena_vozidla(chassis, engine, control, cost, weapon);
    // The three materials are checked before the first is taken, so a refusal leaves the pool
    // untouched.
    if (!affords(base, cost, nullptr)) return false;
    pay(base, cost);
    return true;
}

bool odecti_cenu_zbrane(int32_t weapon, int32_t base) {
    tcost cost{};
    if (const auto* m = part_material(weapon, maxweapons, defvehicles.weapons))
        for (size_t i = 1; i <= 3; ++i)
            cost[i] = (*m)[i];
    // Even a weapon without cost needs a base with a pool here, unlike a free building.
    if (!affords(base, cost, nullptr)) return false;
    pay(base, cost);
    return true;
}

bool Test_odecteni_ceny_budovy(int32_t type, int32_t base, tcost& discount, bool pay_now) {
    tcost cost;
    cena_budovy(type, cost);
    // A free building passes before the base is looked at, so base 0 will do.
    if (int64_t{cost[1]} + cost[2] + cost[3] == 0) return true;
    if (!affords(base, cost, &discount)) return false;
    // A mere test returns before the discount is used up.
    if (!pay_now) return true;
    tpool* p = pool_of_base(base);
    for (size_t i = 1; i <= 3; ++i) {
        // The discount is spent before the pool, material by material. Cost 100 with discount 30
        // takes 70 from the pool and leaves no discount; cost 20 with discount 30 takes nothing
        // and leaves 10 for the next building.
        if (discount[i] < cost[i]) {
            p->mats[i] = saturate_amount(int64_t{p->mats[i]} - (int64_t{cost[i]} - discount[i]));
            discount[i] = 0;
        } else {
            discount[i] -= cost[i];
        }
    }
    return true;
}

bool odecti_cenu_budovy(int32_t type, int32_t base, tcost& discount) {
    return Test_odecteni_ceny_budovy(type, base, discount, true);
}

void GetMaterialFromDismantlement(const TQVUnit* u, tmaterial& m, double ratio) {
    m = {};
    const TQVBuilding* b = as_building(u);
    if (!b) return;
    tcost cost;
    cena_budovy(b->druh, cost);
    const int32_t kind = kind_of(*b);
    tcost extra;
    // Relies on the lab kinds having neighbouring values from bud_lab to bud_lab2. Labs get the
    // crates of their modules added, other upgraded buildings those of the building one step
    // before.
    if (kind >= bud_lab && kind <= bud_lab2) {
        for (const int32_t module : {int32_t{b->druh1}, int32_t{b->druh2}})
            if (get_kind(module) > bud_lbasic) {
                cena_budovy(module, extra);
                cost[1] = saturate_amount(int64_t{cost[1]} + extra[1]);
            }
    } else if (b->druh < defbuildings.buildings.size() &&
               defbuildings.buildings[b->druh].upgraded_from != -1) {
        cena_budovy(find_building(defbuildings.buildings[b->druh].upgraded_from, b->narod), extra);
        cost[1] = saturate_amount(int64_t{cost[1]} + extra[1]);
    }
    for (size_t i = 1; i <= 3; ++i)
        m[i] = round_by(cost[i], ratio);
    // Must come before materials 2 and 3 are cleared. If rounding gives 20, 5 and 3, the result is
    // a total of 28 with 20 crates.
    m[0] = saturate_amount(int64_t{m[1]} + m[2] + m[3]);
    // Only crates come back; the total still counts all three.
    m[2] = 0;
    m[3] = 0;
}

void GetMaterialFromRecycle(int32_t chassis, int32_t engine, int32_t control, tmaterial& m,
                            double ratio, int32_t weapon) {
    m = {};
    tcost cost;
    cena_vozidla(chassis, engine, control, cost, weapon);
    for (size_t i = 1; i <= 3; ++i)
        m[i] = cost[i];
    // Taken before the ratio is applied, so it is the full price of the parts: costs of 40, 10 and
    // 4 give 54. Material 2 comes back unreduced.
    m[0] = saturate_amount(int64_t{m[1]} + m[2] + m[3]);
    m[1] = round_by(m[1], ratio);
    m[3] = round_by(m[3], ratio);
}

// A negative amount takes material away without asking whether the pool holds it; the result stops
// at the 32-bit limits.
void add_pool_material(int32_t n, int32_t material, int32_t amount) {
    tpool* p = pool_of_base(n);
    if (!p || material < 1 || material > 3) return;
    int32_t& held = p->mats[static_cast<size_t>(material)];
    held = saturate_amount(int64_t{held} + amount);
}

bool may_move_to_base(const TQVBuilding& b, int32_t n) {
    // sepbases has to be tested first, as can_change_base asserts it.
    return sepbases && can_change_base(&b, n);
}

void AddMaterialToBase(int32_t n, const tmaterial& m) {
    tpool* p = n > 0 ? pool_of_base(n) : nullptr;
    if (!p) return;
    // Starts at 1 because m[0] is a total, not a material. The amounts are plain ones; MatDiff is
    // already in the pool.
    for (size_t i = 1; i <= 3; ++i)
        p->mats[i] = saturate_amount(int64_t{p->mats[i]} + m[i]);
}

} // namespace kelm
