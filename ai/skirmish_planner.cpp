// The skirmish planner's first half: the units by category, the crates the side knows, the job
// table its buildings offer and the walk over the strategy list that opens jobs while the stock
// of materials lasts.
#include "ai/skirmish_planner.h"

#include "ai/macro_tools.h"
#include "core/diag/assertion.h"
#include "map/bases.h"
#include "map/cargo.h"
#include "map/creation_checks.h"
#include "map/drive_tests.h"
#include "map/extensions.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/rule_lookups.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "sail/runtime/threads.h"
#include "sail/world/world_builtins.h"
#include "session/game_clock.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kelm {

namespace {

constexpr bool ignoreerrors = false;
// Price charged for a vehicle line when no free factory can build the vehicle: 30 of material 1.
// It holds that stock back from later lines. Slot 0 is not read by problem or odecti.
constexpr tcost defaultcenavozidla{0, 30, 0, 0};
constexpr tcost defaultcenazbrane{0, 10, 0, 0};
// Sets 1 to 5 hold crates by their amount, set 6 those detected but not of such an amount, and set
// 7 those McSkirmish_expire has given up.
constexpr int32_t kDetected = 6, kUnreachable = 7;
// Line numbers stop growing here; the weight of such lines is 0 in 80-bit reals long before.
constexpr int32_t kMaxLine = 1000000;

// Out-of-range numbers, 0 included, count as not researched. Callers for whom 0 means that no
// technology is needed must therefore test for 0 first, as part_makeable and postavitelna do.
bool side_has_researched(int32_t side, int32_t tech) {
    return tech >= 1 && tech <= maxtechs && side >= 0 && side <= 9 &&
           techs[static_cast<size_t>(tech)][static_cast<size_t>(side)].res;
}

const tdefbuilding* type_rec(int32_t type) {
    return type > 0 && static_cast<size_t>(type) < defbuildings.buildings.size()
               ? &defbuildings.buildings[static_cast<size_t>(type)]
               : nullptr;
}

// An empty extension slot gives -1, which cannot match a wanted kind.
int32_t ext_kind(const TQVBuilding& b, int32_t which) {
    const uint8_t d = which == 1 ? b.druh1 : b.druh2;
    return d ? get_kind(d) : -1;
}

// The crate set of a pile's amount: 1..5, or the detected set for any other amount.
int32_t crate_set(int32_t amount) {
    return amount >= 1 && amount <= 5 ? amount : kDetected;
}

// Packs a hex into one number for the crate sets; code % 1024 and code / 1024 undo it, which needs
// x below 1024. McSkirmish_expire uses the same packing.
int32_t crate_code(int32_t x, int32_t y) {
    return x + 1024 * y;
}

TQVUnit* crate_on(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return nullptr;
    TQVUnit* u = hexes[y][x].jedn;
    return u && u->Typ() == jednbedny ? u : nullptr;
}

int32_t side_fog_of(int32_t side) {
    return side >= 0 && side <= 9 ? std::clamp(side_fog[static_cast<size_t>(side)], 0, 9) : 0;
}

// A part's rules record allows it when its technology is researched (or needs none) and the
// factory offers the extension it is made in.
template <typename Part>
bool part_makeable(const Part& p, const TQVBuilding& factory, int32_t side) {
    return (p.tech == 0 || side_has_researched(side, p.tech)) &&
           has_extension(&factory, p.produced_in);
}

// Part numbers start at 1, so 0 and numbers past the table give null rather than an entry.
template <typename Array> const auto* part_of(const Array& a, int32_t n) {
    return n >= 1 && static_cast<size_t>(n) < a.size() ? &a[static_cast<size_t>(n)] : nullptr;
}

} // namespace

long double magnitude(int32_t n) {
    const int64_t e = int64_t{100} - n;
    // Beyond 60000 lines either way the power lies outside the 80-bit range (infinite or 0).
    const int64_t k = std::min<int64_t>(e < 0 ? -e : e, 60000);
    // 5^27 is the largest power of 5 the 64-bit mantissa holds exactly.
    const int64_t exact = std::min<int64_t>(k, 27);
    long double p = 1.0L;
    for (int64_t i = 0; i < exact; ++i)
        p *= 5.0L;
    // 1.25 is 5/4, so the exact power of 5 is divided by 4 as many times through the exponent,
    // which adds no rounding. Just the steps beyond 27 are multiplied with rounding.
    p = std::ldexp(p, static_cast<int>(-2 * exact));
    for (int64_t i = exact; i < k; ++i)
        p *= 1.25L;
    return e >= 0 ? p : 1.0L / p;
}

// Appends a job and returns its number. Numbers start at 1, which leaves 0 free to mean that no
// job was found. The table must have room, so callers test njobs before adding to a table that may
// be full.
int32_t TSkirmishRun::add_job(tjobtype type, TQVBuilding* owner, int32_t maxpeople) {
    KELM_ASSERT(njobs < maxjobs);
    tjob& j = jobs[static_cast<size_t>(++njobs)];
    j = {};
    j.jobtype = type;
    j.owner = owner;
    j.maxpeople = static_cast<uint8_t>(std::clamp(maxpeople, 0, 255));
    return njobs;
}

// Runs one planning pass in a fixed order. InitUnits supplies the side and the unit categories,
// the crate sets must be current before InitJobs searches them, LookMainList opens jobs from that
// table, and ShakeJobs drops the rest before people are shared out. Without a unit that gives a
// side, nothing is planned and the record keeps its old side.
bool TSkirmishRun::Plan() {
    const int32_t side = InitUnits();
    if (side < 1) return false;
    s.side = static_cast<int16_t>(side);
    const bool was = s.nejsoubedny;
    opicaci_delnici = side_has_researched(side, 2);
    ActualizeCrates();
    ActualizeVehGroups();
    InitJobs();
    LookMainList();
    ShakeJobs();
    Proportion();
    Delegate();
    Tasking();
    // The event is sent when the shortage of crates begins or ends, not on every plan. If it
    // begins while doporuceny is still 0, the flag is taken back, so the next plan sees the change
    // again and can send the event then.
    if (s.nejsoubedny != was) {
        if (was)
            SAIL_event2(SE_McSNeedCrates, s.id, 0);
        else if (doporuceny != 0)
            SAIL_event2(SE_McSNeedCrates, s.id, doporuceny);
        else
            s.nejsoubedny = false; // the event waits for a collector
    }
    return true;
}

// Sorts the macro's units into categories and returns the side of the first sorted unit that has
// one, or 0. Vehicles must be ready to count. Units outside the categories neither set the side
// nor take part, so a macro holding nothing else makes Plan stop.
int32_t TSkirmishRun::InitUnits() {
    for (tsezn& c : tmp_units)
        empty_sezn(c);
    int32_t side = 0;
    for (int16_t n : m.units) {
        TQVUnit* u = n > 0 ? unit_by_number(n) : nullptr;
        if (!u) continue;
        int32_t cat = 0;
        if (u->Typ() == jednclovek) {
            const int32_t t = class_type(*u);
            if (t >= 1 && t <= 4)
                cat = cat_people;
            else if (t == 6)
                cat = cat_apeman;
        } else if (const TQVVehicle* v = as_vehicle(u); v && unit_ready(u)) {
            const int32_t w = unit_base_weapon(*u);
            if (w == 13 || w == 52)
                cat = cat_crane;
            else if (IsWeaponCargo(v->zbran))
                cat = cat_cargo;
        }
        if (cat == 0) continue;
        incl_sezn(u->cislo, tmp_units[static_cast<size_t>(cat)]);
        if (side == 0 && u->strana != 0) {
            side = u->strana;
            s.nation = u->narod;
        }
    }
    return side;
}

// Brings the remembered crates in line with what the side can see. The first loop corrects sets 1
// to 6, and the second adds crates from the map.
void TSkirmishRun::ActualizeCrates() {
    const int32_t fog = side_fog_of(s.side);
    for (int32_t k = 1; k <= kDetected; ++k) {
        tsezn& set = s.crates[static_cast<size_t>(k)];
        // Runs backwards because removing an entry by index must not disturb the entries still to
        // be visited.
        for (int32_t i = set.n; i >= 1; --i) {
            const int32_t code = set.items[static_cast<size_t>(i)];
            const int32_t x = code % 1024, y = code / 1024;
            // Places not seen now are left alone, so the side goes on believing in a crate there
            // until it sees the hex again.
            if (invalid_hex(x, y) || jakvidet(x, y, static_cast<size_t>(fog)) <= 0) continue;
            const TQVUnit* c = crate_on(x, y);
            if (!c) {
                excl_sezn_index(i, set);
                continue;
            }
            // A detected crate is assumed to hold 14. A pile in set 5 that now shows 2 moves to
            // set 2, while an entry whose amount still matches stays where it is.
            const int32_t amount = k == kDetected ? 14 : k;
            if (c->stav1 == amount) continue;
            excl_sezn_index(i, set);
            const int32_t to = crate_set(c->stav1);
            if (to != k) incl_sezn(code, s.crates[static_cast<size_t>(to)]);
        }
    }
    const bool far_sight = side_has_researched(s.side, 9),
               placed_sight = side_has_researched(s.side, 7);
    // The crates on the map: those of the unit table, then those of the crate list.
    std::vector<const TQVUnit*> all;
    for (int32_t i = 1; i <= njednotek; ++i)
        if (const TQVUnit* u = jednotky[i]; u && u->Typ() == jednbedny) all.push_back(u);
    for (const tjednabedna* e = seznam_beden; e; e = e->next)
        if (e->obj) all.push_back(e->obj);
    for (const TQVUnit* c : all) {
        const int32_t code = crate_code(c->xs, c->ys);
        if (c->kdokolikvidi[static_cast<size_t>(fog)] > 0) {
            // A crate given up by McSkirmish_expire stays given up even while it is in plain view.
            if (is_in_sezn(code, s.crates[kUnreachable])) continue;
            excl_sezn(code, s.crates[kDetected]);
            incl_sezn(code, s.crates[static_cast<size_t>(crate_set(c->stav1))]);
            continue;
        }
        // Crates out of sight become known through technology 9, or through technology 7 when the
        // crate is placed.
        if (!far_sight && !(c->placed && placed_sight)) continue;
        // The detection lasts 30 ticks from the value in stav2: with 500 there, ticks up to 529
        // count. A negative value rules the crate out.
        if (c->stav2 < 0 || tick >= c->stav2 + 30) continue;
        bool known = false;
        for (int32_t k = 1; k <= kUnreachable && !known; ++k)
            known = is_in_sezn(code, s.crates[static_cast<size_t>(k)]);
        if (!known) incl_sezn(code, s.crates[kDetected]);
    }
}

// Removes vehicles that no longer exist or are not placed on the map. This is what lets
// vehicle_line see a group below its target and order a replacement. Disabled groups keep their
// members.
void TSkirmishRun::ActualizeVehGroups() {
    for (int32_t g = 1; g <= maxvehgroup; ++g) {
        tvehgroup& group = s.vehgroup[static_cast<size_t>(g)];
        if (!group.enabled) continue;
        for (int32_t i = group.vehnumbers.n; i >= 1; --i) {
            const TQVUnit* u = unit_by_number(group.vehnumbers.items[static_cast<size_t>(i)]);
            if (!u || !u->placed) excl_sezn_index(i, group.vehnumbers);
        }
    }
}

// Fills bedny[1..beden] with the best piles for the depot, lowest value first, at most the
// requested number. The value is amount plus distance, so a pile of 3 at distance 20 gets 23.
// Values of 150 or more are left out.
void TSkirmishRun::hledej_bedny(const TQVUnit& depot, int32_t most) {
    most = std::min(most, maxmaxbeden);
    beden = 0;
    if (most <= 0) return;
    for (int32_t k = 1; k <= kDetected; ++k) {
        const tsezn& set = s.crates[static_cast<size_t>(k)];
        const int32_t amount = k == kDetected ? 14 : k;
        for (int32_t i = 1; i <= set.n; ++i) {
            const int32_t code = set.items[static_cast<size_t>(i)];
            const int32_t x = code % 1024, y = code / 1024;
            const int32_t v = amount + vzdalenost(depot.xs, depot.ys, x, y);
            if (v >= 150 || (beden == most && v >= bedny[static_cast<size_t>(beden)].vzd)) continue;
            int32_t at = 1;
            // Insertion keeps the list sorted. With room for three and values 10, 20, 30, a new 15
            // goes to place 2, the 20 moves down and the 30 drops off, since beden does not grow
            // when the list is full.
            while (at <= beden && bedny[static_cast<size_t>(at)].vzd < v)
                ++at;
            if (beden < most) ++beden;
            for (int32_t j = beden; j > at; --j)
                bedny[static_cast<size_t>(j)] = bedny[static_cast<size_t>(j - 1)];
            bedny[static_cast<size_t>(at)] = {static_cast<int16_t>(x), static_cast<int16_t>(y),
                                              static_cast<int16_t>(std::min(amount, 5)),
                                              static_cast<int16_t>(v)};
        }
    }
}

// Builds the job table anew from the depot and the ready buildings of its base. It needs tmp_units
// and the crate sets to be filled already. The jobs made here are offers; they count once a
// strategy line opens them.
void TSkirmishRun::InitJobs() {
    mame_sib = mame_oil = false;
    zakladna = 0;
    njobs = 0;
    beden = 0;
    TQVBuilding* depot = as_building(s.depot > 0 ? unit_by_number(s.depot) : nullptr);
    // A depot that lost its base (it cannot found one while it stands unfinished) is no depot.
    if (!depot || depot->strana != s.side || !base_of(depot->base)) {
        depot = nullptr;
        s.depot = 0;
    }
    if (depot) {
        zakladna = depot->base;
        if (unit_ready(depot)) {
            const int32_t cargo = tmp_units[cat_cargo].n;
            const int32_t j = add_job(tjobtype::j_collect, depot, 0);
            hledej_bedny(*depot, cargo + tmp_units[cat_apeman].n + tmp_units[cat_people].n);
            // A cargo vehicle covers one pile, and each pile beyond the vehicles asks for as many
            // people as its amount. Two vehicles and piles of 5, 5, 3, 2 give 2 + 3 + 2 = 7.
            int32_t cap = std::min(cargo, beden);
            for (int32_t t = cargo + 1; t <= beden; ++t)
                cap += bedny[static_cast<size_t>(t)].amount;
            jobs[static_cast<size_t>(j)].maxpeople = static_cast<uint8_t>(std::clamp(cap, 1, 255));
            // A crane counts 3, an apeman a half and a person 1, with six points for each extra
            // building job. One crane, four apemen and three people make 3 + 2 + 3 = 8, so one
            // job.
            const int32_t builders = (tmp_units[cat_crane].n * 3 + tmp_units[cat_apeman].n / 2 +
                                      tmp_units[cat_people].n) /
                                     6;
            for (int32_t b = 0; b < builders && njobs < maxjobs; ++b)
                add_job(tjobtype::j_building, depot, 10);
        }
    }
    // This building job is offered even without a depot, because otherwise a side that has none
    // could not open a line to build its first.
    if (njobs < maxjobs) add_job(tjobtype::j_building, depot, depot ? 10 : 15);
    if (zakladna > 0)
        for (int32_t i = 1; i <= njednotek && njobs < maxjobs; ++i) {
            TQVBuilding* b = as_building(jednotky[i]);
            if (!b || !b->placed || !unit_ready(b) || b->strana != s.side || b->base != zakladna)
                continue;
            const int32_t k = get_kind(b->druh);
            if (k == 2 || k == 3)
                add_job(tjobtype::j_construct, b, 6);
            else if (is_lab_kind(k))
                add_job(tjobtype::j_research, b, 6);
            else if (k == 29)
                mame_oil = true;
            else if (k == 30)
                mame_sib = true;
        }
    // Must follow the depot check and the crate search. It is also true when the depot stands but
    // is not ready, since no search ran and beden is still 0. Plan compares it with the earlier
    // value.
    s.nejsoubedny = s.depot != 0 && beden == 0;
    doporuceny = 0;
}

// Finds a free job of a type, or 0. Building and collecting jobs are alike, so the first one
// serves; factories and laboratories are rated and the best wins, the earlier one on a tie. For
// construction, param is a vehicle group, or a turret recipe when negative; for research it is the
// laboratory kind.
int32_t TSkirmishRun::get_free_job(tjobtype type, int32_t param) {
    int32_t best = 0, best_vh = 0;
    tcost best_cost{};
    tcomps best_parts;
    for (int32_t j = 1; j <= njobs; ++j) {
        const tjob& job = jobs[static_cast<size_t>(j)];
        if (job.jobtype != type || job.status != tjobstatus::js_free) continue;
        int32_t vh = 0;
        switch (type) {
        case tjobtype::j_building:
        case tjobtype::j_collect:
            return j;
        case tjobtype::j_construct:
            if (job.owner) vh = fact_ready(*job.owner, param);
            break;
        case tjobtype::j_research:
            if (job.owner) vh = lab_ready(*job.owner, param);
            break;
        case tjobtype::j_look:
        case tjobtype::j_parking:
            break;
        }
        if (vh > best_vh) {
            best = j;
            best_vh = vh;
            best_cost = cenavozidla;
            best_parts = komponenty;
        }
    }
    // fact_ready overwrites the shared cost and parts for each factory it accepts, so those of the
    // winner are put back. Callers read both members right after this call.
    if (best > 0 && type == tjobtype::j_construct) {
        cenavozidla = best_cost;
        komponenty = best_parts;
    }
    return best;
}

// Rates a laboratory, 0 meaning unfit. Kinds up to 9 can be researched in any laboratory,
// lower-numbered ones rating slightly higher; kinds 10 to 15 need the matching extension and a
// power pool. Being idle doubles the rating. An idle laboratory of kind 6 gets (100 - 6) * 2 = 188
// for kind 9; one of kind 7 at 80 percent power gets 160, or 320 when idle.
int32_t TSkirmishRun::lab_ready(const TQVBuilding& lab, int32_t kind) const {
    const int32_t own = get_kind(lab.druh);
    int32_t r = 0;
    if (kind <= 9) {
        r = 100 - own;
    } else if (kind <= 15) {
        const tpool* pool = base_of(lab.base) ? pool_of_base(lab.base) : nullptr;
        if ((ext_kind(lab, 1) == kind || ext_kind(lab, 2) == kind) && pool)
            r = pool->power.percent * (own == 7 ? 2 : 1);
    }
    return lab.Activity() == 0 ? r * 2 : r;
}

// Rates a factory for a vehicle group or turret recipe: 20000 less the step if it is already
// building a listed combination, 10000 less the step if it could start one, otherwise 0. So work
// under way beats new work, and earlier list entries beat later ones. On success the cost and
// parts are left in cenavozidla and komponenty.
int32_t TSkirmishRun::fact_ready(const TQVBuilding& factory, int32_t group) {
    const auto& dv = defvehicles;
    const int32_t act = factory.Activity();
    if (act != 0 && act != 30 && act != act_factory_construct) return 0;
    const bool producing = act == act_factory_construct;
    int32_t step = 0;
    // Asks whether the base has a source for materials 2 and 3, not whether the stock suffices;
    // problem compares the price with the stock later.
    auto affordable = [&](const tcost& c) {
        return (c[2] <= 0 || mame_oil) && (c[3] <= 0 || mame_sib);
    };
    if (group < 0) {
        const int32_t r = -group;
        KELM_ASSERT(r >= 1 && r <= maxdeftur);
        const tdeftur& d = s.deftur[static_cast<size_t>(r)];
        // Callers must rule out a recipe without weapons first, as best_fortification and
        // turret_line do.
        KELM_ASSERT(!d.weapon.empty());
        for (int32_t w : d.weapon) {
            if (producing) {
                if (factory.crchassis == 0 && factory.crengine == 0 && factory.crcontrol == 0 &&
                    factory.crweapon == w) {
                    // Production already under way costs nothing more, so an empty price makes
                    // problem find no shortage and odecti take nothing.
                    cenavozidla = {};
                    komponenty = {0, 0, 0, static_cast<int16_t>(w)};
                    return 20000 - step;
                }
            } else if (const auto* p = part_of(dv.weapons, w);
                       p && part_makeable(*p, factory, s.side)) {
                tcost c{};
                cena_vozidla(0, 0, 0, c, w);
                if (affordable(c)) {
                    cenavozidla = c;
                    komponenty = {0, 0, 0, static_cast<int16_t>(w)};
                    return 10000 - step;
                }
            }
            ++step;
        }
        return 0;
    }
    KELM_ASSERT(group >= 1 && group <= maxvehgroup &&
                s.vehgroup[static_cast<size_t>(group)].enabled);
    const tvehgroup& g = s.vehgroup[static_cast<size_t>(group)];
    // The nesting sets the preference: the weapon counts most and the control least. With two
    // weapons, two controls and one each of the others, the second weapon with the first control
    // is step 2 and rates 9998.
    for (int32_t w : g.weapon)
        for (int32_t ch : g.chassis)
            for (int32_t en : g.engine)
                for (int32_t co : g.control) {
                    // The step is counted before the tests, so rejected combinations use up a
                    // number too and the ratings of different factories stay comparable.
                    const int32_t here = step++;
                    if (producing) {
                        if (factory.crchassis == ch && factory.crengine == en &&
                            factory.crcontrol == co && factory.crweapon == w) {
                            cenavozidla = {};
                            komponenty = {static_cast<int16_t>(ch), static_cast<int16_t>(en),
                                          static_cast<int16_t>(co), static_cast<int16_t>(w)};
                            return 20000 - here;
                        }
                        continue;
                    }
                    const auto* pw = part_of(dv.weapons, w);
                    const auto* pc = part_of(dv.chassis, ch);
                    const auto* pe = part_of(dv.engines, en);
                    const auto* pk = part_of(dv.controls, co);
                    if (!pw || !pc || !pe || !pk || !part_makeable(*pw, factory, s.side) ||
                        !part_makeable(*pc, factory, s.side) ||
                        !part_makeable(*pe, factory, s.side) ||
                        !part_makeable(*pk, factory, s.side))
                        continue;
                    int32_t hint = 0;
                    if (!je_mozne_tohle_vozidlo(ch, en, co, w, hint)) continue;
                    tcost c{};
                    cena_vozidla(ch, en, co, c, w);
                    if (!affordable(c)) continue;
                    cenavozidla = c;
                    komponenty = {static_cast<int16_t>(ch), static_cast<int16_t>(en),
                                  static_cast<int16_t>(co), static_cast<int16_t>(w)};
                    return 10000 - here;
                }
    return 0;
}

// Packs the open jobs to the front of the table and drops the others. The collecting job stays
// even if no line asked for it, at priority 0. Job numbers obtained earlier are no longer valid
// after this. Parking is added last, when dropped jobs have made room.
void TSkirmishRun::ShakeJobs() {
    int32_t kept = 0;
    for (int32_t j = 1; j <= njobs; ++j) {
        tjob& job = jobs[static_cast<size_t>(j)];
        if (job.status != tjobstatus::js_open) {
            if (job.jobtype != tjobtype::j_collect) continue;
            job.priority = 0;
            job.status = tjobstatus::js_open;
        }
        if (++kept != j) jobs[static_cast<size_t>(kept)] = job;
    }
    njobs = kept;
    ParkJob();
}

void TSkirmishRun::ParkJob() {
    if (s.park.n == 0 || njobs >= maxjobs) return;
    int32_t count = 0;
    for (int32_t i = 1; i <= s.park.n; ++i) {
        const TQVVehicle* v = as_vehicle(unit_by_number(s.park.items[static_cast<size_t>(i)]));
        if (v && v->macro == 0 && v->controler == 1 && !parkuje(v, get_parking_area(v->cislo)))
            ++count;
    }
    const int32_t j = add_job(tjobtype::j_parking, nullptr, count);
    jobs[static_cast<size_t>(j)].status = tjobstatus::js_open;
    jobs[static_cast<size_t>(j)].priority = magnitude(3);
}

// The area of the vehicle's own group comes before the main one. The result is 0 when neither is
// set, which parkuje takes as nothing to do.
int32_t TSkirmishRun::get_parking_area(int32_t vehicle) const {
    for (int32_t g = 1; g <= maxvehgroup; ++g) {
        const tvehgroup& group = s.vehgroup[static_cast<size_t>(g)];
        if (group.enabled && group.parking.typ == 1 && is_in_sezn(vehicle, group.vehnumbers))
            return group.parking.ar;
    }
    return s.parking.typ == 1 ? s.parking.ar : 0;
}

// Also true without a valid area or a placed vehicle, so that ParkJob does not count vehicles it
// could not send anywhere.
bool TSkirmishRun::parkuje(const TQVUnit* vehicle, int32_t area) const {
    if (area < 1 || area > nareas || !vehicle || !vehicle->placed) return true;
    return is_in_area(vehicle->cislo, area);
}

// Capacity for workers at a building, taken from the hexes around it that can be entered or that
// already hold a unit of the side. Two thirds of them count, at least 1, and depot kinds get
// slightly more than others. Nine hexes give 6 for a depot and 5 for another building; six give 5
// and 4.
int32_t TSkirmishRun::Okoli(const TQVBuilding& b) const {
    int32_t count = 0;
    if (b.okoli) {
        const thexshape& shape = *b.okoli;
        const size_t n =
            std::min(shape.points.size(), static_cast<size_t>(std::max(0, shape.count)));
        for (size_t i = 0; i < n; ++i) {
            const int32_t x = b.xs + shape.points[i].x, y = b.ys + shape.points[i].y;
            if (invalid_hex(x, y)) continue;
            const TQVUnit* on = hexes[y][x].jedn;
            if (zkus_jet1(nullptr, x, y, 6) > 0 ||
                (on && on->Typ() != jednbudova && on->strana == s.side))
                ++count;
        }
    }
    const int32_t a = std::max(count * 2 / 3, 1);
    const int32_t k = get_kind(b.druh);
    // A capacity is a byte: a shape from a rules file may be far larger than any building's.
    if (k == 0 || k == 1 || k == 35) return std::min(a < 5 ? a + 1 : a, 255);
    return std::min(a > 4 ? a - 1 : a, 255);
}

// Picks the first usable kind in recipe order, or 0. Kind 31 needs nothing further, and kind 33
// needs technology 32. With full set, kinds 32 and 33 also need a free factory able to make one of
// the weapons. That test goes through get_free_job and so overwrites cenavozidla and komponenty.
int32_t TSkirmishRun::best_fortification(int32_t recipe, bool full) {
    if (recipe < 1 || recipe > maxdeftur) return 0;
    const tdeftur& d = s.deftur[static_cast<size_t>(recipe)];
    for (int32_t k : d.kind) {
        if (k == 31) return 31;
        if (k != 32 && k != 33) continue;
        if (k == 33 && !side_has_researched(s.side, 32)) continue;
        if (!full || (!d.weapon.empty() && get_free_job(tjobtype::j_construct, -recipe) > 0))
            return k;
    }
    return 0;
}

// ---- The strategy walk ----

void TSkirmishRun::line_error(int32_t n, const char* text) const {
    // The number reported counts blank lines as well, so it can be higher than the item's place in
    // the list.
    if (!ignoreerrors)
        mc_internal("McSkirmish: Mainlist line " + std::to_string(n) + ": " + std::string(text));
}

// Null tells the caller to skip the line. A missing position is reported, but one off the map is
// passed over silently. The pointer leads into the record's own table.
const tbpos* TSkirmishRun::line_site(int32_t n, int32_t group, int32_t p) const {
    if (p < 1 || p > maxpos) {
        line_error(n, "Totally out of building position list.");
        return nullptr;
    }
    const tbpos& site = s.defb[static_cast<size_t>(group)][static_cast<size_t>(p)];
    if (site.empty() || site.s == -99) {
        line_error(n, "Out of building position list.");
        return nullptr;
    }
    return invalid_hex(site.x, site.y) ? nullptr : &site;
}

// Tells whether the stock is short for a price. If material 1 is short, the collecting job is
// opened at this line's weight. Since it is then no longer free, the first line that runs short
// decides its priority.
bool TSkirmishRun::problem(const tcost& cost, const tmainitem& item, int32_t n) {
    bool short_of = false;
    for (size_t i = 1; i <= 3; ++i)
        if (cost[i] > 0 && cost[i] > zasoby[i]) short_of = true;
    if (cost[1] > 0 && cost[1] > zasoby[1]) {
        const int32_t j = get_free_job(tjobtype::j_collect, 0);
        if (j > 0) open_job(j, jobs[static_cast<size_t>(j)].dest, item, magnitude(n));
    }
    return short_of;
}

// Callers subtract the price even when it cannot be met, so the stock may go below zero. With 20
// in stock and a price of 30 it becomes -10, and a later line that needs 5 of that material is
// short. Thus cheap late lines cannot use up what an earlier one is saving for.
void TSkirmishRun::odecti(const tcost& cost) {
    for (size_t i = 1; i <= 3; ++i)
        zasoby[i] = saturate_amount(int64_t{zasoby[i]} - cost[i]);
}

// The job keeps a pointer to the item, so the strategy list must not change while the jobs are in
// use.
void TSkirmishRun::open_job(int32_t j, TQVUnit* dest, const tmainitem& item, long double priority) {
    tjob& job = jobs[static_cast<size_t>(j)];
    job.dest = dest;
    job.destitem = &item;
    job.priority = priority;
    job.status = tjobstatus::js_open;
}

// Opens a building job if the stock allows, and charges the price either way. With dest the job
// rebuilds that building with a capacity from Okoli; without it the job starts a new one at the
// site with a single worker.
void TSkirmishRun::building_job(const tcost& cost, const tmainitem& item, int32_t n,
                                TQVBuilding* dest, const tbpos& site, int32_t btype) {
    if (!problem(cost, item, n)) {
        const int32_t j = get_free_job(tjobtype::j_building, 0);
        if (j > 0) {
            open_job(j, dest, item, magnitude(n));
            tjob& job = jobs[static_cast<size_t>(j)];
            job.destpos = site;
            job.destbtype = static_cast<int16_t>(btype);
            job.maxpeople = static_cast<uint8_t>(dest ? Okoli(*dest) : 1);
        }
    }
    odecti(cost);
}

// Tests whether a type can be started at a site by filling a creation request and asking the map
// rules. The type must exist and its technology be known. A refused request still passes when
// LzeUhnout is set.
bool TSkirmishRun::postavitelna(int32_t type, const tbpos& site) const {
    const tdefbuilding* t = type_rec(type);
    if (!t || try_find_building(t->kind, t->nation) == 0) return false;
    if (t->tech != 0 && !side_has_researched(s.side, t->tech)) return false;
    tbuildingcreate r;
    r.unitcr.nplaced = true;
    r.unitcr.x = site.x;
    r.unitcr.y = site.y;
    r.unitcr.sm = static_cast<uint8_t>(std::clamp<int32_t>(site.s, 0, 5));
    r.unitcr.side = static_cast<uint8_t>(s.side);
    r.unitcr.nnat = static_cast<uint8_t>(std::clamp<int32_t>(s.nation, 0, 255));
    r.unitcr.nhp = 1;
    r.ntyp = type;
    int32_t code = 0;
    return can_create_building(r, false, code, false) || r.LzeUhnout;
}

namespace {

// The position group of a building kind; -1 for a kind no group takes.
int32_t group_of_kind(int32_t k) {
    // The tests rise in order, each taking what the ones before left over, so kind 20 falls to
    // group 6. The result is an index into defb, one below the group name scripts use. Group 5 is
    // the one turret_line reads directly.
    if (k <= 1) return 0;
    if (k <= 3) return 2;
    if (k <= 5) return 1;
    if (k <= 15) return 3;
    if (k <= 25) return 6;
    if (k <= 28) return 4;
    if (k == 29) return 7;
    if (k == 30) return 8;
    if (k <= 33) return 5;
    if (k == 34) return 9;
    if (k == 36) return 10;
    if (k == 37) return 11;
    return -1;
}

// The basic type of a kind for a nation: its type followed down the chain it upgrades from.
int32_t basic_type(int32_t kind, int32_t nation) {
    // A type of 0 for an unknown kind comes back unchanged, and postavitelna then refuses it. The
    // limit of 100 steps ends a chain that runs in a circle.
    int32_t type = try_find_building(kind, nation);
    for (int32_t guard = 0; guard < 100; ++guard) {
        const tdefbuilding* t = type_rec(type);
        if (!t || t->upgraded_from < 0) break;
        const int32_t down = try_find_building(t->upgraded_from, nation);
        if (down == 0) break;
        type = down;
    }
    return type;
}

int32_t building_type_of_kind(int32_t kind, int32_t nation) {
    const int32_t t = try_find_building(kind, nation);
    if (t == 0)
        AssertionFailure("Building not found! [" + std::to_string(kind) + "," +
                             std::to_string(nation) + "]",
                         __FILE__, __LINE__);
    return t;
}

} // namespace

// Handles one building line by what stands on its site. A building of the wanted kind is finished
// or left alone, one that can be upgraded to it is upgraded, and an empty site gets the basic
// type. For kinds 29 and 30 a site that cannot be built on may instead need a look.
void TSkirmishRun::building_line(const tmainitem& item, int32_t n) {
    const int32_t k = item.kind;
    const int32_t group = group_of_kind(k);
    if (group < 0) return line_error(n, "Unsupported kind of building.");
    const tbpos* at = line_site(n, group, item.posb);
    if (!at) return;
    const tbpos& site = *at;
    TQVBuilding* b = as_building(hexes[site.y][site.x].jedn);
    if (b && b->strana != s.side) return;
    if (b) {
        const int32_t bk = get_kind(b->druh);
        const bool complete = b->Activity() != act_build;
        // A laboratory also counts as the wanted kind when one of its two extensions is of that
        // kind.
        if (bk == k || (is_lab_kind(bk) && (ext_kind(*b, 1) == k || ext_kind(*b, 2) == k))) {
            const bool base_kind = k == 0 || k == 1 || k == 35;
            if (complete) {
                // A finished depot on the list is adopted when the record has none. InitJobs has
                // already run, so its jobs appear with the next plan.
                if (s.depot == 0 && base_kind) s.depot = b->cislo;
                return;
            }
            const int32_t j = get_free_job(tjobtype::j_building, 0);
            if (j == 0) return;
            // An unfinished depot is treated as if it stood five lines higher, about three times
            // the weight, since 1.25 to the fifth power is 3.05.
            open_job(j, b, item, magnitude(base_kind ? n - 5 : n));
            jobs[static_cast<size_t>(j)].maxpeople = static_cast<uint8_t>(Okoli(*b));
            return;
        }
        const tdefbuilding* bt = type_rec(b->druh);
        const bool upgrades =
            (bt && bt->upgraded_to == k) || ((bk == 6 || bk == 7) && k >= 9 && k <= 15);
        if (!upgrades || !complete) return;
        const int32_t t = building_type_of_kind(k, b->narod);
        tcost cost{};
        cena_budovy(t, cost);
        if (!problem(cost, item, n)) {
            // A building that is producing, or one of whose jobs has already been taken, is left
            // alone this time, though the price is still charged below.
            bool busy = b->Activity() == act_factory_construct;
            for (int32_t j = 1; j <= njobs && !busy; ++j)
                busy = jobs[static_cast<size_t>(j)].owner == b &&
                       jobs[static_cast<size_t>(j)].status != tjobstatus::js_free;
            if (!busy) {
                // Closing the building's own offers keeps later lines from ordering work in a
                // building that is about to be upgraded.
                for (int32_t j = 1; j <= njobs; ++j)
                    if (jobs[static_cast<size_t>(j)].owner == b)
                        jobs[static_cast<size_t>(j)].status = tjobstatus::js_close;
                const int32_t j = get_free_job(tjobtype::j_building, 0);
                if (j > 0) {
                    open_job(j, b, item, magnitude(n));
                    jobs[static_cast<size_t>(j)].maxpeople = static_cast<uint8_t>(Okoli(*b));
                }
            }
        }
        odecti(cost);
        return;
    }
    // Kinds 9 to 15 start as a laboratory of kind 6. For kind 12 on a bare site the laboratory is
    // built first, and once it is complete a later plan reaches the upgrade branch above.
    const int32_t t = basic_type(k >= 9 && k <= 15 ? 6 : k, s.nation);
    if (postavitelna(t, site)) {
        tcost cost{};
        cena_budovy(t, cost);
        building_job(cost, item, n, nullptr, site, 0);
        return;
    }
    if (k != 29 && k != 30) return;
    const int32_t deposit = Get_spec_at_pos(site.x, site.y, -1);
    // Goes on when a deposit of type 1 or 2 lies here but the query for this side answers -1. Type
    // 2 also needs technology 20.
    if ((deposit != 1 && deposit != 2) || Get_spec_at_pos(site.x, site.y, s.side) != -1) return;
    if (deposit == 2 && !side_has_researched(s.side, 20)) return;
    const int32_t j = get_free_job(tjobtype::j_building, 0);
    if (j == 0) return;
    TQVBuilding* lab = nullptr;
    for (int32_t r = 1; r <= njobs && !lab; ++r)
        if (jobs[static_cast<size_t>(r)].jobtype == tjobtype::j_research)
            lab = jobs[static_cast<size_t>(r)].owner;
    // Turns a free building job into a look job, so each look uses up one building offer. The
    // target is the owner of the first research job, or null when there is none.
    tjob& job = jobs[static_cast<size_t>(j)];
    job.jobtype = tjobtype::j_look;
    job.owner = nullptr;
    open_job(j, lab, item, magnitude(n));
    job.destpos = site;
    job.maxpeople = 1;
}

// Handles a turret line: item.deft is the recipe and item.post the position in group 5. A plain
// line is content with a listed kind and a listed weapon, while an upgrade line presses for the
// best ones available now.
void TSkirmishRun::turret_line(const tmainitem& item, int32_t n, bool upgrade) {
    const int32_t r = item.deft;
    const tbpos* at = line_site(n, 5, item.post);
    if (!at || r < 1 || r > maxdeftur) return;
    const tbpos& site = *at;
    const tdeftur& d = s.deftur[static_cast<size_t>(r)];
    TQVBuilding* b = as_building(hexes[site.y][site.x].jedn);
    if (b && b->strana != s.side) return;
    if (b) {
        const int32_t bk = get_kind(b->druh);
        const bool complete = b->Activity() != act_build;
        // For an upgrade line the right kind can change over time. With kinds 33, 32 and an armed
        // turret of kind 32, it is right until technology 32 is known; then the best kind is 33
        // and the turret goes on to the rebuilding below.
        const bool right =
            upgrade ? bk == best_fortification(r, b->zbran == 0) : is_in_plist(bk, d.kind);
        if (right) {
            if (!complete) {
                const int32_t j = get_free_job(tjobtype::j_building, 0);
                if (j == 0) return;
                open_job(j, b, item, magnitude(n));
                jobs[static_cast<size_t>(j)].maxpeople = static_cast<uint8_t>(Okoli(*b));
                return;
            }
            if ((bk != 32 && bk != 33) || d.weapon.empty()) return;
            if (!upgrade && is_in_plist(b->zbran, d.weapon)) return;
            const int32_t j = get_free_job(tjobtype::j_construct, -r);
            if (upgrade) {
                if (j == 0 || komponenty.weap == b->zbran) return;
                // The weapon on offer must stand earlier in the recipe than the mounted one. With
                // weapons 7, 5, 3 and 5 mounted, 7 is accepted and 3 is not. A mounted weapon
                // outside the recipe counts as last, so any listed one improves on it.
                const auto found = std::find(d.weapon.begin(), d.weapon.end(), komponenty.weap);
                const auto current = std::find(d.weapon.begin(), d.weapon.end(), b->zbran);
                if (found >= current) return;
            }
            const tcost cost = j > 0 ? cenavozidla : defaultcenazbrane;
            if (!problem(cost, item, n) && j > 0) {
                open_job(j, b, item, magnitude(n));
                // komponenty still holds the chosen factory's parts: problem may search for a
                // collecting job in between, but that search returns without rating factories.
                jobs[static_cast<size_t>(j)].destcomp = komponenty;
            }
            odecti(cost);
            return;
        }
        // A standing turret of the wrong kind is rebuilt in place once it is complete; other
        // buildings on the site are left as they are.
        if (bk < 31 || bk > 33 || !complete) return;
        const int32_t g = best_fortification(r, b->zbran == 0);
        if (g <= 0) return;
        const int32_t t = building_type_of_kind(g, b->narod);
        tcost cost{};
        cena_budovy(t, cost);
        building_job(cost, item, n, b, {}, t);
        return;
    }
    // A new turret of kind 32 or 33 is started just when a factory could arm it now.
    const int32_t g = best_fortification(r, true);
    if (g <= 0) return;
    const int32_t t = try_find_building(g, s.nation);
    if (!postavitelna(t, site)) return;
    tcost cost{};
    cena_budovy(t, cost);
    building_job(cost, item, n, nullptr, site, t);
}

// Orders at most one vehicle per line and plan. item.post is the size the group should reach, from
// 1 to 20, not a number to add. Members are not counted up during the walk, so a group of 1 with
// lines for 2 and 4 may get two orders in the same plan.
void TSkirmishRun::vehicle_line(const tmainitem& item, int32_t n) {
    const int32_t g = item.deft, c = item.post;
    if (c < 1 || c > 20 || g < 1 || g > maxvehgroup) return;
    const tvehgroup& group = s.vehgroup[static_cast<size_t>(g)];
    if (!group.enabled || group.vehnumbers.n >= c) return;
    const int32_t j = get_free_job(tjobtype::j_construct, g);
    const tcost cost = j > 0 ? cenavozidla : defaultcenavozidla;
    if (!problem(cost, item, n) && j > 0) {
        open_job(j, jobs[static_cast<size_t>(j)].dest, item, magnitude(n));
        jobs[static_cast<size_t>(j)].destcomp = komponenty;
    }
    odecti(cost);
}

void TSkirmishRun::research_line(const tmainitem& item, int32_t n) {
    int32_t t = item.posb;
    if (t < 1 || t > maxtechs || side_has_researched(s.side, t)) return;
    // Prerequisites first; the chain is bounded since each step names a technology not yet had.
    auto missing = [&](int32_t r) { return r != 0 && !side_has_researched(s.side, r); };
    // Walks down to a prerequisite that can be researched now. If the line asks for a technology
    // that needs 5, and 5 needs 2, neither known, the job is for 2, while its item still points to
    // the original line.
    for (int32_t guard = 0; guard < 2 * maxtechs; ++guard) {
        const tdeftech& d = deftechs[static_cast<size_t>(t)];
        if (missing(d.req1))
            t = d.req1;
        else if (missing(d.req2))
            t = d.req2;
        else
            break;
    }
    // Technologies 2, 3, 4 and 11 wait until the macro has an apeman.
    if (tmp_units[cat_apeman].n == 0 && (t == 2 || t == 3 || t == 4 || t == 11)) return;
    const int32_t j = get_free_job(tjobtype::j_research, deftechs[static_cast<size_t>(t)].lab);
    if (j == 0) return;
    open_job(j, jobs[static_cast<size_t>(j)].owner, item, magnitude(n));
    jobs[static_cast<size_t>(j)].desttech = static_cast<int16_t>(t);
}

// Walks the strategy list once, opening jobs while the stock is counted down. MatDiff is held back
// from each material at the start. Without a base the stock is zero, so a price above zero is
// short and opens no construction.
void TSkirmishRun::LookMainList() {
    zasoby = {};
    if (zakladna > 0)
        for (int32_t i = 1; i <= 3; ++i)
            zasoby[static_cast<size_t>(i)] =
                saturate_amount(int64_t{pool_material(zakladna, i)} - MatDiff);
    int32_t n = 1;
    for (const tmainitem& item : s.mainlist) {
        switch (item.itemtype) {
        case titemtype::i_building:
            building_line(item, n);
            break;
        case titemtype::i_turret:
            turret_line(item, n, false);
            break;
        case titemtype::i_turret_upg:
            turret_line(item, n, true);
            break;
        case titemtype::i_vehicle:
            vehicle_line(item, n);
            break;
        case titemtype::i_research:
            research_line(item, n);
            break;
        case titemtype::i_material:
            // A material line is a demand, not an expense: with 60 in stock and 100 asked for, it
            // opens collecting, and nothing is subtracted.
            problem({0, item.deft, 0, 0}, item, n);
            break;
        case titemtype::i_blank:
            // Blank lines leave a gap in weight. A stored 2 puts the next item three numbers on,
            // at 0.512 of the weight. The clamp keeps the sum within range and ignores negative
            // counts.
            n += std::clamp(item.deft, 0, kMaxLine);
            break;
        }
        n = std::min(n + 1, kMaxLine);
    }
}

// The skirmish macro plans afresh on every fifteenth call; the calls between only count.
void McSkirmish(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    if (!m.ski) return;
    TMcSkirmish& s = *m.ski;
    // The counter is part of the saved record, so the planning rhythm continues after loading.
    s.internal = static_cast<int16_t>(s.internal + 1);
    if (s.internal < skirmish_pomalost) return;
    s.internal = 0;
    // The run and its job table last for this one plan; what must survive until the next is kept
    // in the record.
    TSkirmishRun run(m, s);
    run.Plan();
}

} // namespace kelm
