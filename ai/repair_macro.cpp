// The repair macro: every ninth call it ranks the damaged units it looks after by severity,
// decides how many scientists, mechanics, engineers and cranes to employ, and hands the most
// urgent jobs to the best-suited workers; a worker of another class is first sent into a
// laboratory, factory or depot to change class there.
#include "ai/macro_saving.h"
#include "ai/macros.h"
#include "core/diag/assertion.h"
#include "core/text/keyword_stream.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "sail/world/world_builtins.h"
#include "session/game_clock.h"
#include "session/orders/task_list_ops.h"

#include <algorithm>

namespace kelm {

namespace {

constexpr int32_t repair_pomalost = 9;
// sort_targets takes humans first, then vehicles, then buildings, and skips further units once the
// list is this long, so buildings are the first to be left out whatever their severity.
constexpr int32_t maxtargets = 300;
// Selects how score rates a worker and which counters best lowers. The h_ kinds are for human
// targets, v_ for vehicles and b_ for buildings; concretize picks a _p kind when the target is
// ready and its place is set, otherwise a _u kind.
enum ttargetkind : int32_t { h_p = 1, h_u = 2, v_p = 3, v_u = 4, b_u = 5 };

bool is_depot_kind(int32_t kind) {
    return kind == 0 || kind == 1 || kind == 35;
}
bool is_factory_kind(int32_t kind) {
    return kind == 2 || kind == 3;
}

// The clamps keep both indexes inside the table. An attitude value of 1 counts as friendly; the
// row is the macro's side and the column the unit's owner.
bool friendly(int32_t side, const TQVUnit* u) {
    return attitudes[static_cast<size_t>(std::clamp(side, 0, 9))][std::min<size_t>(u->strana, 9)] ==
           1;
}

// An area below 1 matches no unit, so an unset place simply makes this false.
bool on_place(const TQVUnit* u, int32_t area) {
    return area >= 1 && u->placed && hex_in_area(u->xs, u->ys, area);
}

int32_t class_of(const TQVUnit* u) {
    return static_cast<int32_t>(get_class_type(*u));
}

int32_t skill(const TQVHuman* h, size_t k) {
    return h->skills[k];
}

} // namespace

// Severity jumps at the health bands: health 700 gives 201, 400 gives 650 and 100 gives 1300, or
// 1200 when stimulated. With place_only set, an unstimulated human at 250 or below who is not on
// hum_place scores 0. Humans who are not friendly score 0 at any health.
int32_t repair_zavaznost_h(const TMcRepair& r, const TQVUnit* u) {
    const int32_t h = u->health;
    int32_t z;
    if (h > 1000)
        z = 0;
    else if (h > 500)
        z = (1000 - h) * 2 / 3 + 1;
    else if (h > 250)
        z = 1000 - h + 50;
    else if (Unit_is_Stimulated(u))
        z = (250 - h) * 2 + 900;
    else if (!r.place_only || on_place(u, r.hum_place))
        z = (250 - h) * 2 + 1000;
    else
        z = 0;
    return friendly(r.side, u) ? z : 0;
}

// Health 600 gives 400 and health 100 gives 1200; with place_only set, a vehicle at 250 or below
// must stand on veh_place to score at all.
int32_t repair_zavaznost_v(const TMcRepair& r, const TQVUnit* u) {
    const int32_t h = u->health;
    int32_t z;
    if (h >= 1000)
        z = 0;
    else if (h <= 250)
        z = (!r.place_only || on_place(u, r.veh_place)) ? (250 - h) * 2 + 900 : 0;
    else
        z = 1000 - h;
    if (friendly(r.side, u)) return z;
    // For a vehicle that is not friendly its health plays no part: it scores a flat 500 if
    // controler is 1 and it has no driver, otherwise 0.
    const TQVVehicle* v = as_vehicle(u);
    return v && v->controler == 1 && !v->driver ? 500 : 0;
}

int32_t repair_zavaznost_b(const TMcRepair& r, const TQVUnit* u) {
    KELM_ASSERT(as_building(u));
    const int32_t h = u->health;
    // A building under construction scores a third of its missing health and returns before the
    // owner and depot rules below: 400 of 1000 gives 200.
    if (u->Activity() == act_build) return (u->maxhealth - h) / 3;
    int32_t z;
    if (h >= 1000)
        z = 0;
    else if (h <= 250)
        z = (250 - h) * 2 + 1000;
    else
        z = 1000 - h;
    // Another side's building gets 500 in place of its health score, and the depot doubling still
    // applies, making 1000.
    if (u->strana != r.side) z = 500;
    return is_depot_kind(get_kind(as_building(u)->druh)) ? z * 2 : z;
}

namespace {

// Load per worker. With no worker yet the load is inflated, so that an unserved trade outranks one
// already staffed: 50 gives 1500 with no worker but 50 with one.
int32_t deleni(int32_t a, int32_t b) {
    if (a <= 0) return 0;
    if (b > 0) return a / b;
    return a * 10 + 1000;
}

} // namespace

// Turns the summed severities into a number of workers for each trade, never more than av allows.
// It first seeds one worker per trade with enough work, then keeps adding one to the trade with
// the highest load per worker. With zh 900 alone and scientists to spare, the load falls 900, 450,
// 300, 225, 180 and it stops at five.
trepairstaff repair_rozvrh(trepairstaff av, int32_t zh, int32_t zv, int32_t zb, bool has_extras) {
    // A sum of 500 or less earns no seed worker unless there are extras, for which any work is
    // enough.
    auto qualifies = [&](int32_t z) { return z > 500 || (has_extras && z > 0); };
    trepairstaff n;
    if (qualifies(zh) && av.doktoru > 0) {
        n.doktoru = 1;
        n.lidi = 1;
    }
    if (qualifies(zv) && av.mechaniku > 0 && n.lidi < av.lidi) {
        n.mechaniku = 1;
        ++n.lidi;
    }
    if (qualifies(zb)) {
        // A crane does not count towards lidi, so it can be given even when the first two trades
        // have used up all people.
        if (av.jerabu > 0) {
            n.jerabu = 1;
        } else if (av.delniku > 0 && n.lidi < av.lidi) {
            n.delniku = 1;
            ++n.lidi;
        }
    }
    // Each round adds one worker of at most 200 of each trade, so the walk is short.
    for (int32_t round = 0; round < 4 * maxmcunits + 4; ++round) {
        // Setting a trade's severity to 0 once its workers run out makes deleni return 0, so it
        // can no longer win a round.
        if (n.jerabu >= av.jerabu && n.delniku >= av.delniku) zb = 0;
        if (n.mechaniku >= av.mechaniku) zv = 0;
        if (n.doktoru >= av.doktoru) zh = 0;
        // With all people assigned only cranes can still be added, so building work stays open as
        // long as one is left.
        if (n.lidi >= av.lidi) {
            zh = zv = 0;
            if (n.jerabu >= av.jerabu) zb = 0;
        }
        const int32_t dh = deleni(zh, n.doktoru);
        const int32_t dv = deleni(zv, n.mechaniku);
        // A crane counts as two engineers: severity 1200 with one crane and one engineer is a load
        // of 400.
        const int32_t db = deleni(zb, n.delniku + 2 * n.jerabu);
        if (dh < 200 && dv < 300 && db < 400) break;
        // Ties go to scientists first, then to mechanics. At least one load is above 0 here, so
        // the winner is a trade that still has someone free.
        if (dh >= dv && dh >= db) {
            ++n.doktoru;
            ++n.lidi;
        } else if (dv >= db) {
            ++n.mechaniku;
            ++n.lidi;
        } else if (n.jerabu < av.jerabu) {
            ++n.jerabu;
        } else {
            // db is above 0 here, so with the cranes used up both an engineer and a person must
            // still be free.
            ++n.delniku;
            ++n.lidi;
        }
    }
    return n;
}

namespace {

// A unit number of 0 marks a target as struck out; concretize skips it but keeps the entry, so the
// indexes stay valid. The severity serves only to order the list.
struct ttarget {
    int32_t unit = 0, zav = 0;
};

// One run of the macro: its picture of the workers and targets, rebuilt every ninth call.
struct trepairpass {
    int32_t mci = 0;
    // Not owned: the slot in mc holds the object and may drop it while the pass is running, so
    // check alive() before using this after any call that can reach a script.
    TMcRepair* r = nullptr;
    // The first three sets hold buildings where a worker can change class, the next two hold
    // workers, and the rest hold targets. a_externals marks targets found by scanning the map, not
    // named in a list. Items are numbered from 1 to n.
    tsezn depoty, tovarny, laboratore, a_units, a_cranes, a_humans, a_vehicles, a_buildings,
        a_externals;
    // Holds two things in turn: prepare counts the available workers here, then run overwrites it
    // with the staffing plan, which best counts down as it hands out workers.
    trepairstaff pocet;
    int32_t z_humans = 0, z_vehicles = 0, z_buildings = 0;
    std::vector<ttarget> targets;

    // Compares addresses without touching r, so it also works after the object is gone.
    bool alive() const { return mc[static_cast<size_t>(mci)].rep.get() == r; }

    int32_t zh(const TQVUnit* u) const { return repair_zavaznost_h(*r, u); }
    int32_t zv(const TQVUnit* u) const { return repair_zavaznost_v(*r, u); }
    int32_t zb(const TQVUnit* u) const { return repair_zavaznost_b(*r, u); }

    bool bezpecne(const TQVUnit* u) const;
    void join_buildings(const TQVUnit* u);
    void add(tsezn& s, const TQVUnit* u, int32_t& sum, int32_t z) {
        additem(s, u->cislo);
        sum += z;
    }
    void prepare();
    void sort_targets();
    int32_t score(int32_t kind, const TQVUnit* w, const TQVUnit* target) const;
    TQVUnit* best(int32_t kind, const TQVUnit* target);
    void concretize();
    void tasking_home();
    void run();
};

// Tells whether a unit may be treated now. A ready unit passes at once; for others the bits of
// safety choose the tests: 1 for its own recent shots, 2 for a friendly unit within 10 that fired
// recently, 4 for an enemy within 15 that is ready to fire. A value of 5 thus combines the first
// and the last.
bool trepairpass::bezpecne(const TQVUnit* u) const {
    if (unit_ready(u)) return true;
    // At tick 1000, shots later than tick 825 count as recent.
    const int32_t recent = tick - 175;
    if ((r->safety & 1) && u->kdy_postrelil > recent) return false;
    // Without bits 2 and 4 the walk over all units is not needed.
    if (!(r->safety & 6)) return true;
    for (int32_t n = 1; n <= njednotek; ++n) {
        const TQVUnit* o = unit_by_number(n);
        if (!o || !o->placed || o == u) continue;
        const int32_t d = vzdalenost_jednotek(*u, *o);
        if ((r->safety & 2) && d <= 10 && friendly(r->side, o) && o->kdy_postrelil > recent)
            return false;
        if ((r->safety & 4) && d <= 15 && unit_is_enemy_of_side(r->side, o) &&
            unit_ready_for_fire(o))
            return false;
    }
    return true;
}

// Collects a building for class changes if it is above 250 health and not being built. Kind 35 is
// doubled as a depot in the building severity but is not collected here.
void trepairpass::join_buildings(const TQVUnit* u) {
    const TQVBuilding* b = as_building(u);
    if (!b || b->health <= 250 || b->Activity() == act_build) return;
    const int32_t kind = get_kind(b->druh);
    if (kind == 0 || kind == 1) additem(depoty, b->cislo);
    if (is_factory_kind(kind)) additem(tovarny, b->cislo);
    if (is_lab_kind(kind)) additem(laboratore, b->cislo);
}

// Gathers workers, retraining buildings and targets, and sums the severities for repair_rozvrh.
// Workers come first because the later steps need r->side, which is taken from them.
void trepairpass::prepare() {
    for (int32_t n : r->units) {
        const TQVUnit* u = unit_by_number(n);
        if (!u || !can_get_unit(r->id, u) || !unit_ready_plus(u)) continue;
        if (const TQVVehicle* v = as_vehicle(u)) {
            if (v->zbran == 13 || v->zbran == 52) {
                additem(a_cranes, n);
                ++pocet.jerabu;
            }
        } else if (as_building(u)) {
            join_buildings(u);
        } else if (as_human(u)) {
            const int32_t cls = class_of(u);
            // Class 1 is let in too: it belongs to none of the three trades and counts only in
            // lidi, but it can be retrained.
            if (cls < 1 || cls > 4) continue;
            additem(a_units, n);
            // The severity functions judge friend and foreign by this side, so it must be set
            // before any target is rated.
            r->side = u->strana;
            if (cls == 2) ++pocet.delniku;
            if (cls == 3) ++pocet.mechaniku;
            if (cls == 4) ++pocet.doktoru;
            ++pocet.lidi;
        }
    }
    if (a_units.n == 0 && a_cranes.n == 0) return;
    // Rates one listed unit and adds it as a target. With limits on, as for others, units above
    // the health limit and vehicles without fuel are left out; extras are taken regardless of
    // both.
    auto treat = [&](const TQVUnit* u, bool limits) {
        if (as_human(u)) {
            if (r->place_only && r->hum_place < 0) return;
            const int32_t z = !limits || u->health <= r->hum_limit ? zh(u) : 0;
            if (z > 0 && bezpecne(u)) add(a_humans, u, z_humans, z);
        } else if (const TQVVehicle* v = as_vehicle(u)) {
            if (r->place_only && r->veh_place < 0) return;
            const bool skip = (limits && u->health > r->veh_limit) || Unit_is_mastodont(u);
            const int32_t z = skip ? 0 : zv(u);
            if (z == 0 || (limits && v->out_of_fuel)) return;
            // An extra vehicle driven by one of the macro's own workers is left out.
            if (!limits && v->driver && is_in_sezn(v->driver->cislo, a_units)) return;
            if (bezpecne(u)) add(a_vehicles, u, z_vehicles, z);
        } else if (as_building(u)) {
            const int32_t z = !limits || u->health <= r->bui_limit ? zb(u) : 0;
            if (z > 0 && bezpecne(u)) add(a_buildings, u, z_buildings, z);
            // Done whether or not the building needs repair, so a healthy depot, factory or
            // laboratory in the lists is available for class changes.
            join_buildings(u);
        }
    };
    for (int32_t n : r->others) {
        const TQVUnit* u = unit_by_number(n);
        if (u && can_get_unit(r->id, u)) treat(u, true);
    }
    for (int32_t n : r->extras)
        if (const TQVUnit* u = unit_by_number(n)) treat(u, false);
    // The walk over all units is made only when at least one of these places is set.
    if (r->repv_place >= 1 || r->capv_place >= 1 || r->repb_place >= 1) {
        for (int32_t n = 1; n <= njednotek; ++n) {
            const TQVUnit* u = unit_by_number(n);
            // Listed units were handled above; taking them again would count their severity twice.
            if (!u || !u->placed || is_in_plist(n, r->others) || is_in_plist(n, r->extras))
                continue;
            if (const TQVVehicle* v = as_vehicle(u)) {
                if (Unit_is_mastodont(u)) continue;
                // The side's own vehicles are picked up on repv_place at 250 health or below, if
                // they have fuel. Vehicles of other sides are picked up on capv_place at any
                // health, as long as zv rates them above 0.
                const bool own = u->strana == r->side && on_place(u, r->repv_place) &&
                                 can_get_unit(r->id, u) && u->health <= 250 && !v->out_of_fuel;
                const bool foreign = u->strana != r->side && on_place(u, r->capv_place);
                if (!own && !foreign) continue;
                const int32_t z = zv(u);
                if (z > 0 && bezpecne(u)) {
                    add(a_vehicles, u, z_vehicles, z);
                    additem(a_externals, n);
                }
            } else if (as_building(u)) {
                if (u->strana != r->side || !on_place(u, r->repb_place) || !can_get_unit(r->id, u))
                    continue;
                const int32_t z = u->health <= r->bui_limit ? zb(u) : 0;
                if (z > 0 && bezpecne(u)) {
                    add(a_buildings, u, z_buildings, z);
                    additem(a_externals, n);
                }
            }
        }
    }
    // The cap matters to repair_rozvrh, whose number of rounds is bounded by maxmcunits.
    for (int32_t* c :
         {&pocet.lidi, &pocet.delniku, &pocet.mechaniku, &pocet.doktoru, &pocet.jerabu})
        *c = std::min(*c, maxmcunits);
    // Where a class can be changed, any person can fill the trade, so its limit rises to the
    // number of people. lidi still limits the total, so nobody is planned twice.
    if (depoty.n > 0) pocet.delniku = pocet.lidi;
    if (tovarny.n > 0) pocet.mechaniku = pocet.lidi;
    if (laboratore.n > 0) pocet.doktoru = pocet.lidi;
    // Weights for staffing only: a sum of 400 becomes 700 for humans but 450 for vehicles or
    // buildings. sort_targets uses the unweighted severities.
    z_humans = z_humans * 140 / 80;
    z_vehicles = z_vehicles * 90 / 80;
    z_buildings = z_buildings * 90 / 80;
}

// Builds one list in falling severity. A new entry goes before the first strictly lower one, so
// equals keep their order and a human precedes a vehicle of the same severity.
void trepairpass::sort_targets() {
    targets.clear();
    auto insert = [&](const tsezn& s, auto&& severity) {
        for (int32_t i = 1; i <= s.n; ++i) {
            const TQVUnit* u = unit_by_number(s.items[static_cast<size_t>(i)]);
            if (!u || static_cast<int32_t>(targets.size()) >= maxtargets) continue;
            const int32_t z = severity(u);
            auto at = std::find_if(targets.begin(), targets.end(),
                                   [&](const ttarget& t) { return t.zav < z; });
            targets.insert(at, {u->cislo, z});
        }
    };
    insert(a_humans, [&](const TQVUnit* u) { return zh(u); });
    insert(a_vehicles, [&](const TQVUnit* u) { return zv(u); });
    insert(a_buildings, [&](const TQVUnit* u) { return zb(u); });
}

// Returns the object the unit's current task is aimed at, or null when it has no task or one of
// another kind. score and concretize use it to favour workers already on their way.
const TQVUnit* kam_leze(const TQVUnit* w) {
    const tukol* t = w->ukol.get();
    if (!t) return nullptr;
    switch (t->druh) {
    case 'E':
    case 'M':
    case 'e':
    case 'h':
    case 'l':
    case 'o':
    case 'r':
        return t->cilobj;
    default:
        return nullptr;
    }
}

// Recognises the order that move_to_place writes without a target: no object, zero coordinates and
// the area in param2. Heading for a unit that stands on the area counts as well.
bool to_place(const TQVUnit* w, int32_t area) {
    const tukol* t = w->ukol.get();
    if (t && t->druh == 'M' && !t->cilobj && t->cilxs == 0 && t->param2 == area) return true;
    const TQVUnit* k = kam_leze(w);
    return k && on_place(k, area);
}

// Whether the human is inside, or heading by a first move into, a building of the kinds.
template <class Kinds> bool to_building(const TQVUnit* w, Kinds&& kinds) {
    const TQVHuman* h = as_human(w);
    const TQVUnit* b = h ? h->jeuvnitr : nullptr;
    if (!b) {
        const tukol* t = w->ukol.get();
        if (t && t->druh == 'M') b = t->cilobj;
    }
    const TQVBuilding* bb = as_building(b);
    return bb && kinds(get_kind(bb->druh));
}

// Rates a worker for a job; higher is better and 0 means it cannot do it. A worker of the right
// class gets 100 per skill point plus 2000 when near or on the way, otherwise 1500: skill 5 gives
// 2500 or 2000. Its own injuries then change the score.
int32_t trepairpass::score(int32_t kind, const TQVUnit* w, const TQVUnit* target) const {
    const TQVHuman* h = as_human(w);
    const int32_t dist = vzdalenost_jednotek(*w, *target);
    const bool heading = kam_leze(w) == target;
    // Injuries may push a score below 1, which would read as unable. A retrainee with 301 points
    // and severity 1300 would drop to -349; raised to 1, it remains a last resort.
    auto at_least_1 = [](int32_t s) { return std::max(s, 1); };
    if (kind == b_u && !h) {
        const int32_t s = dist < 6 || heading ? 3700 : 3000;
        return at_least_1(s - zv(w) / 2);
    }
    KELM_ASSERT(h);
    const int32_t cls = class_of(w);
    // A worker who must change class gets 100 per skill point plus 1, or plus 301 if already in or
    // moving to a fitting building: skill 3 gives 301 or 601. Without such a building the result
    // is 0.
    auto retrain = [&](const tsezn& set, auto&& kinds, size_t sk) {
        if (set.n == 0) return 0;
        return skill(h, sk) * 100 + (to_building(w, kinds) ? 301 : 1);
    };
    switch (kind) {
    case h_p: {
        if (r->hum_place < 0) return 0;
        int32_t s;
        if (cls == 4) {
            const bool there = on_place(w, r->hum_place) || to_place(w, r->hum_place);
            s = skill(h, 4) * 100 + (there ? 2000 : 1500);
        } else {
            s = retrain(laboratore, is_lab_kind, 4);
            if (s == 0) return 0;
        }
        // Unlike the other kinds, the scientist's own injury adds to the score here, so a hurt one
        // is preferred for work at the place.
        return s + zh(w) / 2;
    }
    case h_u: {
        int32_t s;
        if (cls == 4) {
            s = skill(h, 4) * 100 + (dist > 2 && !heading ? 1500 : 2000);
        } else {
            s = retrain(laboratore, is_lab_kind, 4);
            if (s == 0) return 0;
        }
        return at_least_1(s - zh(w) / 2);
    }
    case v_p:
    case v_u: {
        if (kind == v_p && r->veh_place < 0) return 0;
        int32_t s;
        if (cls == 3) {
            const bool near = kind == v_p ? on_place(w, r->veh_place) || to_place(w, r->veh_place)
                                          : dist <= 3 || heading;
            s = skill(h, 3) * 100 + (near ? 2000 : 1500);
        } else {
            s = retrain(tovarny, is_factory_kind, 3);
            if (s == 0) return 0;
        }
        // Away from the place the worker's severity counts in full, so a hurt mechanic is less
        // likely to be sent out to a vehicle.
        return at_least_1(s - (kind == v_p ? zh(w) / 2 : zh(w)));
    }
    case b_u: {
        int32_t s;
        if (cls == 2) {
            s = skill(h, 2) * 100 + (dist > 4 && !heading ? 1500 : 2000);
        } else {
            s = retrain(depoty, is_depot_kind, 2);
            if (s == 0) return 0;
        }
        return at_least_1(s - zh(w) / 2);
    }
    default:
        return 0;
    }
}

// Picks the highest-scoring worker, the earliest one on a tie, and takes it out of its set, so
// that no worker gets two jobs in a pass. Returns null when nobody scores above 0. For buildings,
// cranes are used before any person while the set has one.
TQVUnit* trepairpass::best(int32_t kind, const TQVUnit* target) {
    auto pick = [&](tsezn& set) -> int32_t {
        int32_t best_i = 0, best_s = 0;
        for (int32_t i = 1; i <= set.n; ++i) {
            const TQVUnit* w = unit_by_number(set.items[static_cast<size_t>(i)]);
            if (!w) continue;
            const int32_t s = score(kind, w, target);
            if (s > best_s) {
                best_s = s;
                best_i = i;
            }
        }
        return best_i;
    };
    TQVUnit* chosen = nullptr;
    if (kind == b_u && a_cranes.n > 0) {
        const int32_t i = pick(a_cranes);
        if (i == 0) return nullptr;
        chosen = unit_by_number(a_cranes.items[static_cast<size_t>(i)]);
        excl_sezn_index(i, a_cranes);
        --pocet.jerabu;
    } else {
        const int32_t i = pick(a_units);
        if (i == 0) return nullptr;
        chosen = unit_by_number(a_units.items[static_cast<size_t>(i)]);
        excl_sezn_index(i, a_units);
        --pocet.lidi;
        if (kind == h_p || kind == h_u) --pocet.doktoru;
        if (kind == v_p || kind == v_u) --pocet.mechaniku;
        if (kind == b_u) --pocet.delniku;
    }
    // Registering can run a script handler that closes the macro, so the caller must test alive()
    // before it touches r again.
    reg_get_unit(chosen);
    return chosen;
}

// Sends a worker that must retrain into the nearest building of the set; returns the task that
// becomes the change of class.
tukol* dojed(tukol* task, TQVUnit& worker, const tsezn& set, const TQVUnit* dest) {
    TQVHuman* h = as_human(&worker);
    KELM_ASSERT(h && set.n > 0);
    TQVUnit* in = h->jeuvnitr;
    // Already inside a fitting building, so the class change can take the first task itself.
    if (in && is_in_sezn(in->cislo, set)) return task;
    const TQVUnit* from = h;
    if (in) {
        // The worker must get out before it can walk, so distances are measured from whatever
        // holds it.
        from = in;
        if (as_vehicle(in)) {
            // In a vehicle both task lists are replaced, which makes the task passed in invalid;
            // the new one must be used from here on.
            destroy_unit_tasks(in);
            destroy_unit_tasks(h);
            nahrad_ukoly_novym(*in, true)->druh = 'U';
            task = nahrad_ukoly_novym(*h, true);
        } else {
            task->druh = 'u';
            task = pridej_dalsi_ukol(*h, true);
        }
    }
    TQVUnit* nearest = nullptr;
    int32_t best_d = 9999;
    for (int32_t i = 1; i <= set.n; ++i) {
        TQVUnit* b = unit_by_number(set.items[static_cast<size_t>(i)]);
        if (!b) continue;
        // The building the worker was already heading for counts as distance 0, so a repeated run
        // does not turn it towards another one.
        const int32_t d = b == dest ? 0 : vzdalenost_jednotek(*from, *b);
        if (d < best_d) {
            best_d = d;
            nearest = b;
        }
    }
    if (!nearest) return task;
    task->druh = 'e';
    task->cilobj = nearest;
    task->cilxs = nearest->xs;
    task->cilys = nearest->ys;
    // The entry order is in place; the caller writes the class change into this following task.
    return pridej_dalsi_ukol(*h, true);
}

void aim(tukol* t, ttaskkind kind, TQVUnit* target) {
    t->druh = kind;
    t->cilobj = target;
    t->cilxs = target->xs;
    t->cilys = target->ys;
}

// The worker is ordered only to change class, not to do the job. It competes for jobs as a trained
// worker in a later run.
void retrain_in(tukol* t, TQVUnit& w, const tsezn& set, const TQVUnit* dest, int32_t cls) {
    tukol* change = dojed(t, w, set, dest);
    change->druh = ukolrekvalifikuj;
    change->param1 = cls;
}

// Zero coordinates with the area in param2 form the pattern that to_place looks for, so keep the
// two in step.
void move_to_place(tukol* t, TQVUnit* target, int32_t area) {
    t->druh = 'M';
    t->cilobj = target;
    t->cilxs = t->cilys = 0;
    t->param2 = area;
}

// Walks the targets in order of severity four times and gives each at most one worker per round,
// so every target is offered a first worker before any gets a second, and none gets more than
// four.
void trepairpass::concretize() {
    for (int32_t pass = 0; pass < 4; ++pass) {
        for (size_t i = 0; i < targets.size(); ++i) {
            if (targets[i].unit == 0) continue;
            TQVUnit* target = unit_by_number(targets[i].unit);
            if (!target) {
                targets[i].unit = 0;
                continue;
            }
            TQVUnit* w = nullptr;
            // The building the worker was heading for counts as nearest when it retrains.
            const TQVUnit* dest = nullptr;
            auto order = [&](int32_t kind) -> tukol* {
                w = best(kind, target);
                if (!w || !alive()) return nullptr;
                // Must be read before the next line replaces the worker's tasks, or its former
                // destination is lost.
                dest = kam_leze(w);
                return nahrad_ukoly_novym(*w, true);
            };
            if (as_human(target)) {
                // The plan has no scientist left for humans, so the target is struck out for the
                // remaining rounds too.
                if (pocet.doktoru == 0 || pocet.lidi == 0) {
                    targets[i].unit = 0;
                    continue;
                }
                const bool at_place = r->hum_place >= 0 && unit_ready(target);
                tukol* t = order(at_place ? h_p : h_u);
                // The macro may have been closed while the worker was being taken; r is read again
                // below, so the pass ends here.
                if (!alive()) return;
                if (t) {
                    const bool sci = class_of(w) == 4;
                    if (!sci)
                        retrain_in(t, *w, laboratore, dest, 4);
                    else if (at_place && vzdalenost_jednotek(*w, *target) > 5)
                        move_to_place(t, target, r->hum_place);
                    else
                        aim(t, 'l', target);
                }
            } else if (as_vehicle(target)) {
                if (pocet.mechaniku == 0 || pocet.lidi == 0) {
                    targets[i].unit = 0;
                    continue;
                }
                const bool at_place = r->veh_place >= 0 && unit_ready(target);
                tukol* t = order(at_place ? v_p : v_u);
                if (!alive()) return;
                if (t) {
                    const bool mech = class_of(w) == 3;
                    if (!mech) {
                        retrain_in(t, *w, tovarny, dest, 3);
                    } else if (at_place) {
                        if (vzdalenost_jednotek(*w, *target) > 9)
                            move_to_place(t, target, r->veh_place);
                        else
                            aim(t, 'r', target);
                    } else {
                        // An extra vehicle off veh_place that can still become ready gets 'E' in
                        // place of 'r'.
                        const bool extra = r->veh_place >= 0 && !on_place(target, r->veh_place) &&
                                           unit_can_be_ready(target) &&
                                           is_in_plist(target->cislo, r->extras);
                        aim(t, extra ? 'E' : 'r', target);
                    }
                }
            } else {
                if (!((pocet.delniku > 0 && pocet.lidi > 0) || pocet.jerabu > 0)) {
                    targets[i].unit = 0;
                    continue;
                }
                tukol* t = order(b_u);
                if (!alive()) return;
                if (t) {
                    if (!as_human(w) || class_of(w) == 2)
                        aim(t, 'o', target);
                    else
                        retrain_in(t, *w, depoty, dest, 2);
                }
            }
            // Nobody could take this target, and as the worker sets only shrink, later rounds
            // would not find anyone either.
            if (!w) {
                targets[i].unit = 0;
                continue;
            }
            // A worker now has a job of its own, so if it was also waiting as a target nobody
            // should be sent after it.
            for (ttarget& e : targets)
                if (e.unit == w->cislo) e.unit = 0;
        }
    }
}

// Sends ready patients and vehicles to their place, or clears their tasks once they are there.
// Extras are not sent, unless they are also in others.
void trepairpass::tasking_home() {
    auto home = [&](const tsezn& s, int32_t place) {
        if (place < 0) return;
        for (int32_t i = 1; i <= s.n; ++i) {
            TQVUnit* u = unit_by_number(s.items[static_cast<size_t>(i)]);
            if (!u || !unit_ready(u)) continue;
            if (!is_in_plist(u->cislo, r->others) && !is_in_sezn(u->cislo, a_externals)) continue;
            if (on_place(u, place))
                destroy_unit_tasks(u);
            else
                move_to_place(nahrad_ukoly_novym(*u, true), nullptr, place);
        }
    };
    home(a_humans, r->hum_place);
    home(a_vehicles, r->veh_place);
}

void trepairpass::run() {
    prepare();
    if (a_units.n == 0 || a_humans.n + a_vehicles.n + a_buildings.n == 0) return;
    trepairstaff available = pocet;
    // From here on pocet is the plan, no longer the supply. concretize relies on this to stop at
    // the planned numbers.
    pocet = repair_rozvrh(available, z_humans, z_vehicles, z_buildings, !r->extras.empty());
    sort_targets();
    concretize();
    if (!alive()) return;
    for (const tsezn* s : {&a_humans, &a_vehicles})
        for (int32_t i = 1; i <= s->n; ++i) {
            const int32_t n = s->items[static_cast<size_t>(i)];
            TQVUnit* u = unit_by_number(n);
            // Only units of the macro's own side are taken over; captured vehicles and allies are
            // treated but not registered.
            if (!u || u->strana != r->side) continue;
            if (!is_in_plist(n, r->others) && !is_in_sezn(n, a_externals)) continue;
            // An extra that a stronger or equal macro holds (a withdraw macro) stays with it.
            if (u->macro != r->id && !can_get_unit(r->id, u)) continue;
            reg_get_unit(u);
            // Tested inside the loop because each registration may close the macro, and the next
            // step reads r.
            if (!alive()) return;
        }
    tasking_home();
}

} // namespace

// Replaces whatever repair state the slot held. A null list leaves its has_ flag unset, so saving
// can tell a list that was not given from an empty one.
void StartMcRepair(int32_t mci, const tvalue* units, const tvalue* others) {
    tmc& m = mc[static_cast<size_t>(mci)];
    auto r = std::make_unique<TMcRepair>();
    r->id = m.id;
    if (units) {
        r->units = list_ints(units);
        r->has_units = true;
    }
    if (others) {
        r->others = list_ints(others);
        r->has_others = true;
    }
    m.rep = std::move(r);
}

void McRepair(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    if (!m.rep) return;
    TMcRepair& r = *m.rep;
    // Eight calls of nine end here. The remainder test also copes with a loaded counter above
    // nine: 20 runs at 27 and then starts from 0.
    ++r.internal;
    if (r.internal % repair_pomalost != 0) return;
    r.internal = 0;
    // Opens the taking of units, which done_get_unit closes. The two early ways out below reset
    // act_mc themselves instead.
    init_get_unit(mci);
    trepairpass pass;
    pass.mci = mci;
    pass.r = &r;
    try {
        pass.run();
    } catch (...) {
        act_mc = -1;
        throw;
    }
    // A script event's handler may have closed the macro during the run.
    if (!pass.alive()) {
        act_mc = -1;
        return;
    }
    done_get_unit(mci);
}

// May be called in the middle of a pass; alive() then turns false and the pass stops at its next
// check.
void DestroyMcRepair(int32_t mci) {
    mc[static_cast<size_t>(mci)].rep.reset();
}

// Writes the state as keywords that Load_McRepair reads back. The list indexes 0 to 2 and place
// numbers 1 to 6 are part of the format and must match the loader's tables.
void Save_McRepair(const TMcRepair& r) {
    auto list = [](int32_t index, const tplist& l) {
        wrc(C_UNITS);
        wri(index);
        ind();
        save_plist(l);
        unind();
    };
    auto place = [](int32_t index, int32_t value) {
        wrc(C_AREA);
        wri(index);
        save_area_place(value);
        ln();
    };
    save_keyword_value(C_IDENT, r.id);
    save_keyword_value(C_SIDE, r.side);
    save_keyword_value(C_SEQ_REC, r.internal);
    if (r.has_units) list(0, r.units);
    if (r.has_others) list(1, r.others);
    if (r.has_extras) list(2, r.extras);
    place(1, r.hum_place);
    place(2, r.veh_place);
    // The keyword carries no value: its presence alone means true.
    if (r.place_only) wrcln(C_ONLY_IMPORTANT);
    save_keyword_value(C_FLAG, r.safety);
    wrc(C_LIMITS);
    // The count of limits comes first; the loader rejects anything but 3.
    wri(3);
    ln();
    ind();
    wri(r.hum_limit);
    wri(r.veh_limit);
    wri(r.bui_limit);
    ln();
    unind();
    place(3, r.repv_place);
    place(4, r.capv_place);
    place(5, r.repb_place);
    place(6, r.capb_place);
}

// Accepts the keywords in any order until the end mark. Ranges are checked on reading, before
// values are narrowed to the smaller field types.
std::unique_ptr<TMcRepair> Load_McRepair() {
    auto r = std::make_unique<TMcRepair>();
    *r = TMcRepair{};
    // A place, limit or safety value whose keyword is missing from the save therefore loads as 0.
    r->hum_place = r->veh_place = r->repv_place = r->capv_place = r->repb_place = r->capb_place = 0;
    r->safety = 0;
    r->hum_limit = r->veh_limit = r->bui_limit = 0;
    auto i16 = [] { return static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX)); };
    for (;;) {
        const int32_t k = rdc();
        switch (k) {
        case C_END_OF_SPECS:
            return r;
        case C_IDENT:
            r->id = rdi();
            break;
        case C_SIDE:
            r->side = static_cast<int16_t>(rdi_range(0, 9));
            break;
        case C_SEQ_REC:
            r->internal = i16();
            break;
        case C_UNITS: {
            const int32_t index = rdi();
            tplist* l = index == 0   ? &r->units
                        : index == 1 ? &r->others
                        : index == 2 ? &r->extras
                                     : nullptr;
            // The code below relies on error not returning, since the list pointer is null here.
            if (!l) error("Load error.");
            l->clear();
            load_plist(*l);
            (index == 0 ? r->has_units : index == 1 ? r->has_others : r->has_extras) = true;
            break;
        }
        case C_AREA: {
            const int32_t index = rdi();
            // Slot 0 is a filler, because places are numbered from 1 in the same order as they are
            // saved.
            int16_t* fields[] = {nullptr,        &r->hum_place,  &r->veh_place, &r->repv_place,
                                 &r->capv_place, &r->repb_place, &r->capb_place};
            if (index < 1 || index > 6) error("Load error.");
            int32_t value = 0;
            load_area_place(value);
            *fields[index] = static_cast<int16_t>(value);
            break;
        }
        case C_ONLY_IMPORTANT:
            r->place_only = true;
            break;
        case C_FLAG:
            // The flag may have been written signed or unsigned, so both ranges are accepted: 255
            // and -1 load as the same bits.
            r->safety = static_cast<int8_t>(rdi_range(-128, 255));
            break;
        case C_LIMITS:
            if (rdi() != 3) error("Load error.");
            r->hum_limit = i16();
            r->veh_limit = i16();
            r->bui_limit = i16();
            break;
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(k);
        }
    }
}

} // namespace kelm
