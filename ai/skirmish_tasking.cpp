// The skirmish planner's second half: how many units of each category every open job gets, which
// units they are, and the orders that put them (and the buildings and vehicles concerned) to work.
#include "ai/macro_tools.h"
#include "ai/skirmish_planner.h"
#include "core/diag/assertion.h"
#include "map/bases.h"
#include "map/cargo.h"
#include "map/map_areas.h"
#include "rules/building_rules.h"
#include "rules/hex_math.h"
#include "rules/rule_lookups.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/orders/task_list_ops.h"
#include "units/activity_codes.h"

#include <algorithm>

namespace kelm {

namespace {

// Technologies that apemen may work on. Both job_usable and vhodnost ask here, so an apeman
// counted in for a research job is also rated above zero when the units are picked, unless
// distance or skill drags it down.
bool ape_tech(int32_t t) {
    return t == 2 || t == 3 || t == 4 || t == 11;
}

bool is_apeman(const TQVUnit& u) {
    return u.Typ() == jednclovek && class_type(u) == 6;
}

int32_t skill(const TQVUnit& u, int32_t which) {
    const TQVHuman* h = as_human(&u);
    return h ? h->skills[static_cast<size_t>(which)] : 0;
}

// Null for a vehicle as well as for a person on foot, so callers can test the result without
// asking for the unit type first.
TQVUnit* container(const TQVUnit& u) {
    const TQVHuman* h = as_human(&u);
    return h ? h->jeuvnitr : nullptr;
}

// A target wins over the hex: x and y count only when target is null, which is why callers with a
// target may pass 0, 0.
int32_t distance_to(const TQVUnit& u, const TQVUnit* target, int32_t x, int32_t y) {
    int32_t ux = 0, uy = 0;
    unit_area_hex(u, ux, uy);
    if (target) return vzdalenost(ux, uy, target->xs, target->ys);
    return vzdalenost(ux, uy, x, y);
}

char first_task(const TQVUnit& u) {
    return u.ukol ? static_cast<char>(u.ukol->druh) : '\0';
}

bool carrier(const TQVUnit& u) {
    const TQVHuman* h = as_human(&u);
    return h && h->conese > 0;
}

int32_t load_of(const TQVUnit& u) {
    const TQVHuman* h = as_human(&u);
    return h ? h->koliknese : 0;
}

// Orders are given the way a player gives them: the whole list replaced, or one more task.
tukol* give(TQVUnit& u, ttaskkind kind, TQVUnit* target, bool replace) {
    return mc_order(u, kind, target, replace);
}

tukol* give_hex(TQVUnit& u, ttaskkind kind, int32_t x, int32_t y, bool replace) {
    tukol* t = give(u, kind, nullptr, replace);
    t->cilxs = x;
    t->cilys = y;
    return t;
}

// An area move is marked by hex 0, 0 with the area in param2. task_parking recognises a running
// area move by exactly this shape, so both places must change together.
void move_to_area(TQVUnit& u, int32_t area, bool replace) {
    give_hex(u, 'M', 0, 0, replace)->param2 = area;
}

// Whether the unit's first task already is this one; such a unit is left at its work, since
// giving it again would start its walk or work afresh on every planning run.
bool doing(const TQVUnit& u, ttaskkind kind, const TQVUnit* target) {
    // Only kind and target are compared. Orders aimed at a hex all have a null target, so a caller
    // that cares about the place has to compare cilxs and cilys itself.
    return u.ukol && u.ukol->druh == kind && u.ukol->cilobj == target;
}

// The unit's list is dropped and it is made to leave what it sits in; returns the unit whose
// list the orders that follow go to (a vehicle lets its rider out first).
TQVUnit& exit_task(TQVUnit& u) {
    // Callers append to the returned unit with replace off; replacing would wipe the order to get
    // out that was just given.
    destroy_unit_tasks(&u);
    TQVUnit* in = container(u);
    if (TQVVehicle* v = as_vehicle(in)) {
        if (!doing(*v, 'U', nullptr)) give(*v, 'U', nullptr, true);
        return *v;
    }
    if (as_building(in)) give(u, 'u', nullptr, false);
    return u;
}

// Sends a person into b to become class cls. The full chain is leave, enter, change class, and
// steps already fulfilled are left out: someone in another building gets 'u', 'e', '!', while
// someone already inside b gets just '!'. For a rider the whole chain goes on the vehicle's list,
// behind its 'U'.
void task_prof_change(TQVUnit& u, TQVBuilding* b, int32_t cls) {
    KELM_ASSERT(b);
    TQVHuman* h = as_human(&u);
    KELM_ASSERT(h);
    // Apemen have their own numbers for classes 1 and 2. Other classes pass unchanged, so the
    // construct and research jobs keep apemen away from this function.
    if (class_type(u) == 6) {
        if (cls == 1) cls = 15;
        if (cls == 2) cls = 16;
    }
    // A person on foot who is already heading for b or changing class is left alone; a fresh list
    // on each run would restart the walk.
    if ((doing(u, 'e', b) || doing(u, '!', nullptr)) && !h->jeuvnitr) return;
    // A rider already being let out keeps the orders it was given.
    if (const TQVVehicle* v = as_vehicle(h->jeuvnitr); v && doing(*v, 'U', nullptr)) return;
    destroy_unit_tasks(h);
    TQVUnit* to = h;
    if (TQVVehicle* v = as_vehicle(h->jeuvnitr)) {
        give(*v, 'U', nullptr, true);
        to = v;
    } else if (h->jeuvnitr && h->jeuvnitr != b) {
        give(*h, 'u', nullptr, false);
    }
    if (h->jeuvnitr != b) give(*to, 'e', b, false);
    // No second change is ordered while one is in progress, because povolani may still show the
    // old class then.
    if (h->povolani != cls && h->Activity() != act_change_class)
        give(*to, '!', nullptr, false)->param1 = cls;
}

bool fortification_line(const tjob& job) {
    return job.destitem && (job.destitem->itemtype == titemtype::i_turret ||
                            job.destitem->itemtype == titemtype::i_turret_upg);
}

} // namespace

// Says which unit categories may be counted into a job. Apemen join building and collecting only
// when opicaci_delnici is set, and building only on an existing building, never on an empty site.
bool TSkirmishRun::job_usable(const tjob& job, int32_t category) const {
    const bool ape_worker = category == cat_apeman && opicaci_delnici;
    switch (job.jobtype) {
    case tjobtype::j_building:
        return category == cat_crane || category == cat_people || (ape_worker && job.dest);
    case tjobtype::j_construct:
    case tjobtype::j_look:
    case tjobtype::j_parking:
        return category == cat_people;
    case tjobtype::j_research:
        // For an ape technology the first place belongs to an apeman and the rest to people. With
        // desttech 3, one apeman is accepted, a second is refused, and people are accepted only
        // after the first. This relies on Proportion handling apemen before people.
        if (category == cat_people) return job.amounts[cat_apeman] > 0 || !ape_tech(job.desttech);
        return category == cat_apeman && ape_tech(job.desttech) && job.amounts[cat_apeman] == 0;
    case tjobtype::j_collect:
        return category == cat_cargo || category == cat_people || ape_worker;
    }
    mc_internal("McSkirmish: unknown job type.");
}

namespace {

void zapocitej(tjob& job, int32_t category) {
    const int32_t points = category == cat_crane ? 3 : category == cat_cargo ? 5 : 1;
    // The sum is capped because amount is one byte: 253 plus a cargo vehicle's 5 would wrap to 2
    // and make a crowded job look nearly empty.
    job.amount = static_cast<uint8_t>(std::min(job.amount + points, 255));
}

} // namespace

// Decides how many units of each category a job gets, without choosing which. Each unit goes to
// the job with the highest priority divided by its points plus one. With priorities 100 and 60 and
// people only, the first goes to job one (100 against 60), the second to job two (50 against 60),
// the third to job one again (50 against 30). It must run before Delegate, which empties
// tmp_units.
void TSkirmishRun::Proportion() {
    for (int32_t j = 1; j <= njobs; ++j) {
        jobs[static_cast<size_t>(j)].amount = 0;
        jobs[static_cast<size_t>(j)].amounts = {};
    }
    for (int32_t cat = 1; cat <= 4; ++cat)
        for (int32_t u = 0; u < tmp_units[static_cast<size_t>(cat)].n; ++u) {
            int32_t best = 0;
            long double best_v = 0;
            for (int32_t j = 1; j <= njobs; ++j) {
                const tjob& job = jobs[static_cast<size_t>(j)];
                // The limit is checked before the unit is added, so the last one may overshoot: a
                // job with maxpeople 4 and 3 points still takes a cargo vehicle and ends at 8.
                if (job.amount >= job.maxpeople || !job_usable(job, cat)) continue;
                long double v = job.priority / (job.amount + 1);
                // Apemen lean towards research and, less strongly, collecting: a research job of
                // priority 40 counts as 120 for them and beats a building job of 100.
                if (cat == cat_apeman && job.jobtype == tjobtype::j_research) v *= 3;
                if (cat == cat_apeman && job.jobtype == tjobtype::j_collect) v *= 1.5L;
                // Strictly greater, so ties go to the lower job number and a job of priority zero
                // gets nobody.
                if (v > best_v) {
                    best = j;
                    best_v = v;
                }
            }
            // Nothing has changed for the remaining units of this category, so they would find no
            // job either.
            if (best == 0) break;
            tjob& job = jobs[static_cast<size_t>(best)];
            ++job.amounts[static_cast<size_t>(cat)];
            zapocitej(job, cat);
        }
}

// Rates one unit for one job. Delegate compares the values only within a category and takes only
// those above zero, so zero or less means unfit.
long double TSkirmishRun::vhodnost(const tjob& job, const TQVUnit& u) const {
    if (u.Typ() == jednvozidlo) {
        const int32_t w = unit_base_weapon(u);
        const bool crane = w == 13 || w == 52;
        if (crane && job.jobtype == tjobtype::j_building) return 1000;
        if (!crane && job.jobtype == tjobtype::j_collect) return 1000;
        return 0;
    }
    const TQVHuman* h = as_human(&u);
    if (!h) return 0;
    const int32_t t = class_type(u);
    const bool professional = t >= 1 && t <= 4;
    const int32_t dist = distance_to(u, job.dest, job.destpos.x, job.destpos.y);
    const TQVUnit* in = h->jeuvnitr;
    switch (job.jobtype) {
    case tjobtype::j_building:
        // On an existing building anyone may help, and skill can outweigh class: at equal distance
        // a class 2 person of skill 1 scores 1020, another of skill 5 scores 1025. Carrying 10
        // crates costs 400, so loaded people tend to go on with their delivery.
        if (job.dest) {
            long double v = t == 2 ? 1000 + 20 * skill(u, 2) : 950 + 15 * skill(u, 2);
            v -= dist;
            if (carrier(u)) v -= 200 + 20 * load_of(u);
            return v;
        } else {
            // A new site needs a professional, and class 2 leads by 400 points because
            // task_building must send the others to be retrained first.
            if (!professional) return 0;
            long double v = (t == 2 ? 1000 : 600) + 10 * skill(u, 2) - dist;
            if (carrier(u)) v -= 20 * load_of(u);
            return v;
        }
    case tjobtype::j_construct: {
        if (!professional) return 0;
        long double v = (t == 3 ? 1000 : 960) + 20 * skill(u, 3);
        // Being inside the owner already earns 300 and saves the walk, which keeps the same crew
        // in place from run to run.
        return in && in == job.owner ? v + 300 : v - distance_to(u, job.owner, 0, 0);
    }
    case tjobtype::j_research: {
        const int32_t d = distance_to(u, job.owner, 0, 0);
        if (professional) {
            long double v = (t == 4 ? 1000 : 960) + 20 * skill(u, 4);
            return in && in == job.owner ? v + 300 : v - d;
        }
        // Apemen with little of skill 2 go first, leaving the better ones for other work. The
        // value reaches zero at distance 500, beyond which none is picked.
        if (t == 6 && ape_tech(job.desttech)) return 1000 - 10 * skill(u, 2) - 2 * d;
        return 0;
    }
    case tjobtype::j_collect: {
        // Collecting takes the least skilled people, but those already loaded or on an 's' task
        // get a bonus so that a trip under way is finished.
        long double v =
            (t == 2 ? 1000 : 900) - skill(u, 1) - skill(u, 2) - skill(u, 3) - skill(u, 4);
        if (carrier(u)) v += 200 + 20 * load_of(u);
        if (first_task(u) == 's') v += 500;
        return v;
    }
    case tjobtype::j_look: {
        if (!professional) return 0;
        // The least skilled of class 4 are sent, and the near ones first. Far away they lose to a
        // trainee: with skill 0 at distance 334 the score is 498, below the 500 of another
        // professional with skill 0.
        long double v = t == 4 ? 1500 - 30 * skill(u, 4) -
                                     3 * distance_to(u, nullptr, job.destpos.x, job.destpos.y)
                               : 500 + 10 * skill(u, 4);
        if (first_task(u) == 'M') v += 50;
        if (in) v -= 100;
        return v;
    }
    case tjobtype::j_parking: {
        if (!professional) return 0;
        long double v = 1000;
        if (as_building(in)) {
            v = 800;
        } else if (const TQVVehicle* car = as_vehicle(in)) {
            // The driver of a listed, free vehicle is the best choice, since nobody has to walk.
            // Next come people on foot at 1000, then riders of other vehicles at 900 and people in
            // buildings at 800.
            v = is_in_sezn(car->cislo, s.park) && car->macro == 0 ? 2000 : 900;
        }
        if (!u.ukol) v += 50;
        // Someone already on the way to a listed vehicle keeps that errand; task_parking looks for
        // the same 'E' task when it matches people to vehicles.
        if (u.ukol && u.ukol->druh == 'E' && u.ukol->cilobj &&
            is_in_sezn(u.ukol->cilobj->cislo, s.park) && u.ukol->cilobj->macro == 0)
            v += 500;
        return v + skill(u, 3);
    }
    }
    return 0;
}

// Turns the counts from Proportion into actual units. Places in amounts are used up one by one,
// picked units move from tmp_units to the job's people, and those left over get no orders from
// this run.
void TSkirmishRun::Delegate() {
    for (int32_t j = 1; j <= njobs; ++j) {
        jobs[static_cast<size_t>(j)].amount = 0;
        empty_sezn(jobs[static_cast<size_t>(j)].people);
    }
    for (int32_t cat = 1; cat <= 4; ++cat) {
        tsezn& units = tmp_units[static_cast<size_t>(cat)];
        while (units.n > 0) {
            int32_t best = 0;
            long double best_v = 0;
            for (int32_t j = 1; j <= njobs; ++j) {
                const tjob& job = jobs[static_cast<size_t>(j)];
                if (job.amounts[static_cast<size_t>(cat)] == 0) continue;
                // Adding only 0.1 strongly favours jobs that have nobody yet. With priorities 100
                // and 30 the first pick goes to job one (1000 against 300), the next to job two
                // (about 91 against 300).
                const long double v = job.priority / (job.amount + 0.1L);
                if (best == 0 || v > best_v) {
                    best = j;
                    best_v = v;
                }
            }
            if (best == 0) break;
            tjob& job = jobs[static_cast<size_t>(best)];
            int32_t pick = 0;
            long double pick_v = 0;
            for (int32_t i = 1; i <= units.n; ++i) {
                const TQVUnit* u = unit_by_number(units.items[static_cast<size_t>(i)]);
                const long double v = u ? vhodnost(job, *u) : 0;
                if (v > pick_v) {
                    pick = i;
                    pick_v = v;
                }
            }
            if (pick == 0) {
                // No remaining unit suits this job, so its places in the category are given up.
                // Otherwise the loop would choose the same job forever.
                job.amounts[static_cast<size_t>(cat)] = 0;
                continue;
            }
            --job.amounts[static_cast<size_t>(cat)];
            zapocitej(job, cat);
            incl_sezn(units.items[static_cast<size_t>(pick)], job.people);
            excl_sezn_index(pick, units);
        }
    }
}

void TSkirmishRun::Tasking() {
    for (int32_t j = 1; j <= njobs; ++j) {
        tjob& job = jobs[static_cast<size_t>(j)];
        // Parking runs even without people, because some vehicles need no driver and others must
        // let theirs out.
        if (job.people.n == 0 && job.jobtype != tjobtype::j_parking) continue;
        switch (job.jobtype) {
        case tjobtype::j_building:
            task_building(job);
            break;
        case tjobtype::j_construct:
            task_construct(job);
            break;
        case tjobtype::j_research:
            task_research(job);
            break;
        case tjobtype::j_collect:
            task_collect(job);
            break;
        case tjobtype::j_look:
            task_look(job);
            break;
        case tjobtype::j_parking:
            task_parking(job);
            break;
        }
    }
}

namespace {

// The second argument is the position in the list, not a count of units found: a number that no
// longer resolves is skipped but still uses up its position.
template <typename F> void each_person(const tjob& job, F f) {
    for (int32_t i = 1; i <= job.people.n; ++i)
        if (TQVUnit* u = unit_by_number(job.people.items[static_cast<size_t>(i)])) f(*u, i);
}

// The basic type of a kind for a nation, down the chain it upgrades from; it must exist.
int32_t basic_type_of(int32_t type, int32_t nation) {
    // upgraded_from is a kind, which is looked up again for the nation; a negative one ends the
    // chain. The bound of 100 stops a chain that loops back on itself.
    for (int32_t guard = 0; guard < 100; ++guard) {
        if (type <= 0 || static_cast<size_t>(type) >= defbuildings.buildings.size()) break;
        const int32_t from = defbuildings.buildings[static_cast<size_t>(type)].upgraded_from;
        if (from < 0) break;
        const int32_t down = try_find_building(from, nation);
        if (down == 0) break;
        type = down;
    }
    KELM_ASSERT(type > 0);
    return type;
}

} // namespace

// With a building in dest the orders depend on its activity: idle gets the upgrade order, one
// under construction gets helpers, and one researching or standing by is stopped first. Without
// dest a single unit is sent to build on destpos.
void TSkirmishRun::task_building(tjob& job) {
    const tmainitem* line = job.destitem;
    if (TQVBuilding* b = as_building(job.dest)) {
        const int32_t act = b->Activity();
        if (act == 0) {
            if (fortification_line(job)) {
                const int32_t k = get_kind(job.destbtype);
                if (k == 32 || k == 33)
                    give(*b, k == 32 ? '2' : '3', nullptr, true);
                else
                    destroy_unit_tasks(b);
            } else if (line) {
                give(*b, 'b', nullptr, true)->param1 = line->kind;
            }
            // People only gather here. A later run that finds the building in act_build gives them
            // 'h'.
            each_person(job, [&](TQVUnit& u, int32_t) { give(u, 'M', b, true); });
        } else if (act == act_build) {
            TQVBuilding* owner = job.owner;
            const bool owner_ready = owner && unit_ready(owner);
            each_person(job, [&](TQVUnit& u, int32_t k) {
                const int32_t cls = get_class(u);
                bool retrain = false;
                if (u.Typ() == jednclovek && owner) {
                    // Classes 12, 15 and 17 always retrain. Others do so only if it pays: the
                    // owner is ready, the work is less than half done, and skill 2 is at least the
                    // person's place in the list. With 10 phases, the third person needs skill 3
                    // and a phase below 5.
                    if (cls == 12 || cls == 15 || cls == 17)
                        retrain = true;
                    else if (cls != 0 && cls != 2 && cls != 16)
                        retrain = skill(u, 2) >= k && b->faze < b->nfazi / 2 && owner_ready;
                }
                if (!retrain && doing(u, 'h', b)) return;
                TQVUnit* to = &u;
                if (retrain) {
                    task_prof_change(u, owner, 2);
                    // A rider's retraining orders are on the vehicle's list, so 'h' must follow
                    // them there to come after the class change.
                    if (TQVVehicle* v = as_vehicle(container(u))) to = v;
                } else {
                    destroy_unit_tasks(&u);
                }
                give(*to, 'h', b, false);
            });
        } else if (act == act_research || act == act_stand_by) {
            give(*b, 'x', nullptr, true);
            if (line) give(*b, 'b', nullptr, false)->param1 = line->kind;
            each_person(job, [&](TQVUnit& u, int32_t) { give(u, 'M', b, true); });
        }
        return;
    }
    // Tasking has skipped empty jobs, so this catches a site given more than one unit; only the
    // first would get the build order.
    KELM_ASSERT(job.people.n == 1);
    TQVUnit* u = unit_by_number(job.people.items[1]);
    if (!u || !line) return;
    if (u->Typ() == jednvozidlo || class_type(*u) == 2) {
        int32_t type = 0;
        if (fortification_line(job)) {
            type = job.destbtype;
        } else {
            // Kinds 9 to 15 are founded as kind 6: a line for kind 12 looks up 6, while one for
            // kind 16 looks up 16.
            const int32_t k = line->kind >= 9 && line->kind <= 15 ? 6 : line->kind;
            type = try_find_building(k, u->narod);
        }
        type = basic_type_of(type, u->narod);
        // The hex is compared as well, since a builder on its way to another site also has a 'B'
        // task with no target.
        if (doing(*u, 'B', nullptr) && u->ukol->cilxs == job.destpos.x &&
            u->ukol->cilys == job.destpos.y)
            return;
        TQVUnit& to = exit_task(*u);
        tukol* t = give_hex(to, 'B', job.destpos.x, job.destpos.y, false);
        t->param1 = type;
        t->param2 = job.destpos.s;
    } else if (u->Typ() == jednclovek && job.owner) {
        // This run only orders the training; the build order comes from a run that finds the
        // person in class 2.
        task_prof_change(*u, job.owner, 2);
    }
}

// Staffs the factory and starts production only if one of the job's people is already inside.
// Until then the factory's list is just cleared, and a later run gives the order.
void TSkirmishRun::task_construct(tjob& job) {
    TQVBuilding* factory = job.owner;
    KELM_ASSERT(factory);
    bool someone_inside = false;
    each_person(job, [&](TQVUnit& u, int32_t) {
        if (container(u) == factory) someone_inside = true;
        if (!is_apeman(u)) {
            task_prof_change(u, factory, 3);
        } else if (container(u) != factory) {
            give(exit_task(u), 'e', factory, false);
        }
    });
    destroy_unit_tasks(factory);
    if (!someone_inside) return;
    const tcomps& c = job.destcomp;
    auto produce = [&](bool replace) {
        tukol* t = give(*factory, 'j', nullptr, replace);
        // Two part numbers share each parameter, the second in the high byte: chassis 3 with
        // engine 2 gives 515.
        t->param1 = c.chas + 256 * c.eng;
        t->param2 = c.con + 256 * c.weap;
    };
    const int32_t act = factory->Activity();
    if (act == act_stand_by) {
        give(*factory, 'x', nullptr, true);
        produce(false);
    } else if (act == act_factory_construct) {
    } else if (fortification_line(job)) {
        // For a fortification the order goes to the building that gets the weapon, with the
        // factory as its target; the weapon sits in the high byte as in a production order.
        if (job.dest) give(*job.dest, 'W', factory, true)->param2 = 256 * c.weap;
    } else if (job.destitem && job.destitem->itemtype == titemtype::i_vehicle) {
        produce(true);
    } else {
        mc_internal("McSkirmish: construction without a line.");
    }
}

void TSkirmishRun::task_research(tjob& job) {
    TQVBuilding* lab = job.owner;
    KELM_ASSERT(lab && job.destitem);
    // The list is cleared first, so everything below is appended. Research already running on the
    // wanted technology gets no new order; a different one is stopped by 'x' before 'i' starts the
    // new one.
    destroy_unit_tasks(lab);
    const bool researching = lab->Activity() == act_research;
    if (!(researching && lab->research == job.desttech)) {
        if (researching) give(*lab, 'x', nullptr, false);
        give(*lab, 'i', nullptr, false)->param1 = job.desttech;
    }
    each_person(job, [&](TQVUnit& u, int32_t) {
        if (!is_apeman(u))
            task_prof_change(u, lab, 4);
        else if (container(u) != lab)
            give(exit_task(u), 'e', lab, false);
    });
}

// Deals out the piles in list order. The cursor stands on the first pile not yet spoken for, and
// each collector takes its share off the amount: with piles of 2 and 3 crates, the first two
// people go to pile one and the third to pile two.
void TSkirmishRun::task_collect(tjob& job) {
    int32_t cursor = 1;
    if (s.nejsoubedny && job.people.n > 0) doporuceny = job.people.items[1];
    TQVBuilding* depot = job.owner;
    each_person(job, [&](TQVUnit& u, int32_t k) {
        TQVVehicle* v = as_vehicle(&u);
        const TQVHuman* h = as_human(&u);
        const bool carrier_unit = v || (h && (h->povolani == 2 || h->povolani == 16));
        if (!carrier_unit) {
            // The first person is always trained as a carrier, further ones only while there are
            // piles left to assign.
            if (h && depot && (k == 1 || cursor <= beden)) task_prof_change(u, depot, 2);
            return;
        }
        if (cursor <= beden && Unit_can_carry_next(&u, 10)) {
            const int32_t load = v ? v->Kolik_ceho_veze[0] : 0;
            bool kept = false;
            if (u.ukol && (u.ukol->druh == 'P' || u.ukol->druh == 's'))
                for (int32_t t = 1; t <= beden && !kept; ++t) {
                    tbedna& b = bedny[static_cast<size_t>(t)];
                    if (b.amount > 0 && b.x == u.ukol->cilxs && b.y == u.ukol->cilys) {
                        b.amount =
                            static_cast<int16_t>(b.amount - (v ? getVehicleMaxCargo(u) - load : 1));
                        kept = true;
                    }
                }
            if (!kept) {
                tbedna& b = bedny[static_cast<size_t>(cursor)];
                give_hex(exit_task(u), 's', b.x, b.y, false);
                b.amount = static_cast<int16_t>(b.amount - (v ? 100 - load : 1));
            }
            // A share can exceed the pile, 100 from a pile of 40 leaving -60, so the test is for
            // zero or less.
            while (cursor <= beden && bedny[static_cast<size_t>(cursor)].amount <= 0)
                ++cursor;
            return;
        }
        if (!unit_carry(&u, false) || !depot) return;
        // A carrier's load goes to the depot, a human's as well as a vehicle's: a human left
        // idle with its load would keep it.
        if (!v) {
            if (!doing(u, 'v', depot)) give(exit_task(u), 'v', depot, false);
            return;
        }
        if (!base_of(depot->base)) return;
        // A combustion vehicle below a third of its tank refuels first if the base has more than
        // 10 of material 2 above MatDiff; with maxfuel 90 that means fuel under 30. Unloading is
        // then appended, otherwise it replaces the list.
        const bool refuel = v->motor == motor_spalovaci && v->fuel < v->maxfuel / 3 &&
                            pool_material(depot->base, 2) - MatDiff > 10;
        if (refuel) give(*v, 'X', depot, true);
        give(*v, 'v', depot, !refuel);
    });
}

// Only class 4 is sent out. Anyone else is first trained in dest and gets the move order from a
// later run.
void TSkirmishRun::task_look(tjob& job) {
    TQVUnit* u = unit_by_number(job.people.items[1]);
    if (!u) return;
    if (class_type(*u) == 4)
        give_hex(exit_task(*u), 'M', job.destpos.x, job.destpos.y, false);
    else if (TQVBuilding* lab = as_building(job.dest))
        task_prof_change(*u, lab, 4);
}

// Brings the side's listed vehicles that no macro holds to their parking areas. People leave
// job.people as they are matched, so nobody is given two vehicles.
void TSkirmishRun::task_parking(tjob& job) {
    for (int32_t i = 1; i <= s.park.n; ++i) {
        TQVVehicle* v = as_vehicle(unit_by_number(s.park.items[static_cast<size_t>(i)]));
        if (!v || v->strana != s.side || v->macro != 0) continue;
        const int32_t area = get_parking_area(v->cislo);
        if (area == 0 || parkuje(v, area)) continue;
        if (v->controler == 1) {
            if (v->driver) {
                // A driver assigned to this job parks the vehicle itself; any other driver is let
                // out, which leaves the vehicle free for someone from the job in a later run.
                if (excl_sezn(v->driver->cislo, job.people)) {
                    const tukol* t = v->ukol.get();
                    if (!(t && t->druh == 'M' && !t->cilobj && t->cilxs == 0 && t->cilys == 0 &&
                          t->param2 == area))
                        move_to_area(*v, area, true);
                } else {
                    give(*v, 'U', nullptr, true);
                }
                continue;
            }
            // Whoever is already on the way to this vehicle is matched first, so that no second
            // person is sent.
            bool coming = false;
            for (int32_t p = 1; p <= job.people.n && !coming; ++p) {
                const TQVUnit* h = unit_by_number(job.people.items[static_cast<size_t>(p)]);
                if (h && h->ukol && h->ukol->druh == 'E' && h->ukol->cilobj == v) {
                    excl_sezn_index(p, job.people);
                    coming = true;
                }
            }
            if (coming || job.people.n == 0) continue;
            TQVUnit* h = unit_by_number(job.people.items[1]);
            excl_sezn_index(1, job.people);
            if (!h) continue;
            TQVUnit& to = exit_task(*h);
            give(to, 'E', v, false);
            // Appended after 'E', so the move to the area starts only once the vehicle has been
            // boarded.
            move_to_area(to, area, false);
        } else if (v->controler == 3 || v->controler == 5) {
            move_to_area(*v, area, true);
        }
    }
}

} // namespace kelm
