// Wild animals (see wild_animals.h).
#include "units/wild_animals.h"

#include "map/drive_tests.h"
#include "map/experience.h"
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_actions.h"
#include "map/unit_placement.h"
#include "map/unit_stats.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/rule_blocks.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/step_preparation.h"
#include "units/unit_sim_calls.h"
#include "units/work_results.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelm {

namespace {

// Scale between hexes and the result of real_vzd_dxdy. Range limits here are range * 86 plus half
// a hex, so 9 hexes reach 817 and 7 hexes reach 645.
constexpr int32_t kHexPixels = 86;
constexpr int32_t taming_sight = 9, phororhacos_sigth = 7;
constexpr int32_t eval_period = 10;
// Shared health threshold: at or below it Task_atack gives no task, below it an apeman frightens
// other apemen, and a fish out of water is brought down to exactly this value.
constexpr int32_t kFitHealth = 250;
// Remarks and events of a tamed animal, the hint and the log line.
constexpr int32_t ex_ApemanTamed = 4, ex_TigerTamed = 5, ex_MastodontTamed = 6;
constexpr int32_t ev_apeman_tamed = 17, ev_mastodont_tamed = 18, ev_tiger_tamed = 19;
constexpr int32_t hint_tamed = 461, text_tamed = 386;
constexpr int32_t ev_ape_tamed = 12; // debriefing
constexpr int32_t lt_Tamed = 12;

int32_t nearest_int(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}
// Takes the sum in 64 bits, so a large gain or loss is cut to 0..maxtame before it is narrowed.
// The later tests for more than maxtame - 1 therefore fire exactly at maxtame.
int32_t clamp_progress(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, maxtame));
}
// The unit number shifts the phase, so the animals don't all evaluate in the same tick: unit 7 is
// due at ticks 3, 13, 23. The 64-bit sum cannot overflow.
bool on_rhythm(const TQVUnit& u) {
    return (int64_t{tick} + u.cislo) % eval_period == 0;
}
// A task the player gave stops every reaction.
bool players_task(const TQVUnit& u) {
    return u.ukol && u.odhrace;
}
// A task marked odhrace survives this call, so a caller that wants to give a new task has to look
// at ukol again, unless it has already ruled out a player's task.
void drop_own_tasks(TQVUnit& u) {
    if (!u.odhrace) destroy_unit_tasks(&u);
}
TClassType type_of(const TQVUnit& u) {
    return get_class_type(u);
}
// An empty task list reads as ukolnic, which lets callers compare the kind of task without a null
// test.
int32_t first_task(const TQVUnit& u) {
    return u.ukol ? u.ukol->druh : ukolnic;
}
TQVUnit* shooter(const TQVUnit& u) {
    return u.kdo_postrelil != 0 ? unit_by_number(u.kdo_postrelil) : nullptr;
}
// The shooter mark holds a unit number; 0 and -1 (a new unit, or a hit without an attacker) mean
// nobody shot at it.
bool shot_at(const TQVUnit& u) {
    return u.kdo_postrelil > 0;
}
// Used as a divisor in the apeman's progress, hence the floor of 1 for a zero or negative
// percentage.
int32_t upgrade_value(int32_t side, int32_t upgrade) {
    const int32_t v = side_upgrade_percent(side, upgrade);
    return v > 0 ? v : 1;
}
// Zero for anything but a human, so the skill terms in the fear sums then add nothing.
double tame_skill(const TQVUnit& u) {
    const TQVHuman* h = as_human(&u);
    return h ? get_human_skill_tame(*h) : 0.0;
}
// The human tames this animal now (activity 35 with the animal as its target).
bool taming(const TQVUnit& human, const TQVUnit& animal) {
    return human.FActivity == act_tame && human.cilcinnosti == &animal;
}

// The register walked with the per-unit contribution. The nearest unit is the first counted
// candidate, replaced once by the first counted human when it was none; the taming human is the
// first counted human in the taming activity (with own_tamer, only one taming this animal).
template <typename See>
bool evaluate(const TQVUnit& animal, int32_t range, TAnimalView& view, bool skip_inside, See&& see,
              bool own_tamer = false) {
    TAnimalRegister reg;
    // The register comes in the order of the unit table, not sorted by distance, so that order
    // decides which candidate and which tamer come first.
    Search_units_in_range(animal, range, reg);
    view = TAnimalView{};
    bool any = false, replaced = false;
    for (int32_t i = 1; i <= reg.nReg; ++i) {
        TQVUnit* o = reg.Reg[static_cast<size_t>(i)];
        bool candidate = false;
        // The callback answers twice: its result says whether the unit counts at all, and the
        // candidate flag whether it may become the nearest one. A vehicle near an apeman, for
        // example, adds fear but is not a candidate.
        if (!see(*o, candidate)) continue;
        any = true;
        TQVHuman* h = as_human(o);
        // With skip_inside, a human that has jeuvnitr set still adds its fear but cannot be picked
        // as a target.
        const bool takeable = candidate && !(skip_inside && h && h->jeuvnitr);
        if (takeable) {
            if (!view.nearest) {
                // For a building, human A and human B in this order, the building is taken first,
                // A replaces it, and B changes nothing.
                view.nearest = o;
            } else if (!replaced && h && !as_human(view.nearest)) {
                view.nearest = o;
                replaced = true;
            }
        }
        // The tamer need not be a candidate. Without own_tamer it may be busy with another animal,
        // which is why the tiger checks it again with taming().
        if (h && !view.tamer && h->FActivity == act_tame && (!own_tamer || taming(*h, animal)))
            view.tamer = h;
    }
    return any;
}

// A vehicle (a mastodon excepted) or a building adds its fear; anything else is not counted.
bool machine_fear(const TQVUnit& o, int32_t vehicle, int32_t building, int32_t& fear,
                  bool& candidate) {
    // A mastodon fails this test and the building test as well, and so ends up uncounted.
    if (as_vehicle(&o) && !Unit_is_mastodont(&o)) {
        fear += vehicle;
        return true;
    }
    if (as_building(&o)) {
        fear += building;
        return true;
    }
    candidate = false;
    return false;
}

void step(TQVUnit& u, int32_t direction, int32_t nfazi, bool take_off) {
    // The unit leaves the map while the step is prepared and returns afterwards. Callers that pass
    // false leave its placing alone.
    if (take_off) remove_unit(&u, false);
    // Wraps any direction into 0..5 and adds 1, since the step activities for the six directions
    // are 1 to 6: direction 7 becomes activity 2, direction -1 becomes activity 6.
    u.SetActivity((direction % 6 + 6) % 6 + 1);
    priprav_cinnost(&u);
    // The preparation may turn the step into something else when the way is blocked. The phases
    // are then left alone, and callers read FActivity to learn whether the step came about.
    if (is_step_activity(u.FActivity)) {
        u.nfazi = nfazi;
        u.faze = 0;
    }
    if (take_off) place_unit(&u, false);
}
void turn(TQVUnit& u, int32_t nfazi) {
    u.SetActivity(rand_cinnosti(2) == 0 ? act_left : act_right);
    priprav_cinnost(&u);
    // Set after the preparation, so that the length asked for here is the one that stays.
    u.nfazi = nfazi;
    u.faze = 0;
    u.novacinnost = true;
}
void animate(TQVUnit& u, int32_t animation, int32_t extra) {
    u.SetActivity(act_animate);
    u.typanim = animation;
    // The animation number indexes anim_nfazi and must lie within that table; the random part
    // keeps animals with the same animation from running in step.
    u.nfazi = anim_nfazi[static_cast<size_t>(animation)] + rand_cinnosti(extra);
    u.faze = 0;
    u.novacinnost = true;
}

void Task_follow(TQVUnit& u, TQVUnit& target) {
    if (UnitSimHooks.pridej_dalsi_ukol)
        UnitSimHooks.pridej_dalsi_ukol(u, ukoljed, target.xs, target.ys, &target, false);
    // A home of -1 in domovx means that domovy holds a unit number instead of a coordinate: the
    // animal belongs near that unit. Both taming paths that bind an animal to its tamer write the
    // same pair.
    u.domovx = -1;
    u.domovy = target.cislo;
}
void Task_run_away(TQVUnit& u, int32_t x, int32_t y, bool change_home) {
    // Running to the own hex is no task: the home and the task counter also stay as they were.
    if (x == u.xs && y == u.ys) return;
    if (UnitSimHooks.pridej_dalsi_ukol)
        UnitSimHooks.pridej_dalsi_ukol(u, ukoljed, x, y, nullptr, false);
    // The refuge becomes the new home, so the old home no longer applies once the animal has fled.
    if (change_home) {
        u.domovx = x;
        u.domovy = y;
    }
    // The counter measures the age of the current task; the apeman's reaction drops its own task
    // when the counter passes 104.
    if (TQVHuman* h = as_human(&u)) h->TrvaniUkolu = 0;
}
void Task_atack(TQVUnit& u, TQVUnit* target, bool from_player) {
    // No target or health of 250 or less means no task, so an animal can be in the attacking
    // behaviour without having an attack task.
    if (!target || u.health <= kFitHealth) return;
    if (UnitSimHooks.pridej_dalsi_ukol)
        UnitSimHooks.pridej_dalsi_ukol(u, ukolutok, target->xs, target->ys, target, from_player);
    if (TQVHuman* h = as_human(&u)) h->TrvaniUkolu = 0;
}
void flee(TQVUnit& u) {
    int32_t x = 0, y = 0;
    Get_safe_place(u, x, y);
    Task_run_away(u, x, y, true);
}

// A move that brings the apeman to its taming distance from the target.
void Apeman_task_become(TQVHuman& a, TQVUnit* target) {
    if (!target) return;
    // Moves only on a small draw or when the counter is past 70, which keeps the apeman from
    // correcting its distance at every evaluation.
    if (!(rand_apeman(100) < 10 || a.TrvaniUkolu > 70)) return;
    // The distance shrinks as taming advances: 9 hexes at no progress, 4 at half way (4.5 cut
    // down), 0 at maxtame.
    const int32_t wanted = (maxtame - a.Ochoceni) * 9 / maxtame;
    const int32_t d = vzdalenost(a.xs, a.ys, target->xs, target->ys);
    if (d == wanted) return;
    // Too near turns the direction round, so the apeman backs off instead of approaching.
    const int32_t back = d < wanted ? -1 : 1;
    const auto sign = [](int32_t v) { return (v > 0) - (v < 0); };
    const int32_t sx = sign(target->xs - a.xs) * back, sy = sign(target->ys - a.ys) * back;
    // The error in distance bounds the move on each axis, and each axis draws its own length. At
    // distance 7 with 4 wanted, k is 3 and both draws are made from 4.
    const int32_t k = std::abs(d - wanted);
    const int32_t x = a.xs + sx * rand_apeman(k + 1);
    const int32_t y = a.ys + sy * rand_apeman(k + 1);
    if (UnitSimHooks.pridej_dalsi_ukol)
        UnitSimHooks.pridej_dalsi_ukol(a, ukoljed, x, y, nullptr, false);
    a.TrvaniUkolu = 0;
}

// The animal changes hands: off the map and back with new parameters and colours.
void rejoin(TQVUnit& u, int32_t side) {
    // The order matters: the unit is taken off under its old side, changed while off the map, and
    // placed again only when side, colours and parameters agree.
    remove_unit_correctly(&u, true);
    u.strana = static_cast<uint8_t>(side);
    u.freemode = true;
    u.zavazeni = zavazivolny;
    if (UnitStateHooks.recolour) UnitStateHooks.recolour(u);
    sim::update_parameters(u);
    place_unit_correctly(&u, true);
    // Tasks from the time before the change don't pass to the new side. Callers set the home after
    // this function.
    destroy_unit_tasks(&u);
    jednotky_zmeneny = true;
}

void apeman_tamed(TQVHuman& a, TQVHuman& tamer) {
    rejoin(a, tamer.strana);
    // Home is now the tamer itself, in the unit number form that Task_follow uses.
    a.domovx = -1;
    a.domovy = tamer.cislo;
    a.Tamer = &tamer;
    sim::hint(tamer.strana, hint_tamed, 3000);
    sim::event(ev_apeman_tamed, {a.cislo, tamer.cislo});
    sim::exclamation(at_Order_completed, tamer, ex_ApemanTamed, 0, false);
    a.Nevhodnost_cile.fill(-1);
    if (UnitStateHooks.debriefing_event)
        UnitStateHooks.debriefing_event(tamer.strana, ev_ape_tamed);
    if (UnitSimHooks.DialogLog) {
        // Without the text hook the line begins with an empty string, and the name of the apeman
        // still follows.
        std::u16string line =
            UnitSimHooks.LangGetString ? UnitSimHooks.LangGetString(text_tamed) : u"";
        line += u": ";
        line.append(a.jmeno.begin(), a.jmeno.end());
        UnitSimHooks.DialogLog(a, line, lt_Tamed, dialog_log::la_SelectUnit);
    }
    give_taming_experience(&tamer, 1000);
    // Listed as a newcomer of its new side.
    SetSortNumber(a);
}

// The order of the tests is the priority: fear first, then trust, then an unprovoked attack, then
// revenge on the shooter. The target is set only together with chovani_utoci.
int32_t behaviour_for_tiger(TQVHuman& t, const TAnimalView& v, TQVUnit*& target) {
    if (v.fear > t.agresivita) return chovani_utika;
    if (v.tamer && taming(*v.tamer, t) && !t.ukol) return chovani_duveruje;
    // One value serves two draws. With agresivita 50 it is 1010, set against a draw from 40000 for
    // an attack on the nearest unit but against a draw from 1000 for the shooter, so a tiger that
    // was shot at strikes back far more readily.
    const int32_t a = t.agresivita * 10 + 510;
    if (rand_cinnosti(40000) < a) {
        target = v.nearest;
        // A unit of its own side or a building is no prey. The tiger then does nothing this time,
        // even if somebody shot at it.
        if (target && target->strana != t.strana && !as_building(target)) return chovani_utoci;
        target = nullptr;
        return chovani_nic;
    }
    TQVUnit* s = shooter(t);
    if (s && rand_cinnosti(1000) < a) {
        target = s;
        // The mark is mostly kept, so the tiger may go for the same shooter again at a later
        // evaluation.
        if (rand_cinnosti(100) < 30) t.kdo_postrelil = 0;
        return chovani_utoci;
    }
    return chovani_nic;
}

} // namespace

void Search_units_in_range(const TQVUnit& unit, int32_t range, TAnimalRegister& reg) {
    reg.nReg = 0;
    // Half a hex of margin lets a unit at the full range in: 9 hexes are 774, below the limit of
    // 817.
    const int64_t limit = int64_t{range} * kHexPixels + kHexPixels / 2;
    // Table and register both count from 1. Once the register holds maxreg units the search stops,
    // and units later in the table are left out however near they are.
    for (int32_t i = 1; i <= njednotek && reg.nReg < maxreg; ++i) {
        TQVUnit* o = jednotky[static_cast<size_t>(i)];
        if (!o || o == &unit || !o->placed) continue;
        const int32_t dx = o->xs - unit.xs, dy = o->ys - unit.ys;
        // A cheap cut before the distance is computed; it also keeps the differences passed on
        // within 100.
        if (std::abs(dx) > 100 || std::abs(dy) > 100) continue;
        if (real_vzd_dxdy(dx, dy) < limit) reg.Reg[static_cast<size_t>(++reg.nReg)] = o;
    }
}

bool Eval_apeman_fear_and_trust(const TQVHuman& a, TAnimalView& view) {
    int32_t fear = 0, trust = 0;
    const bool any = evaluate(a, taming_sight, view, false, [&](TQVUnit& o, bool& candidate) {
        const int32_t d = vzdalenost(a.xs, a.ys, o.xs, o.ys);
        // Full weight up to 4 hexes, then 0.2 less per hex: 0.8 at 5, 0.2 at 8, nothing at 9. A
        // soldier at 6 hexes adds 0.6 * 25 = 15.
        const double f = d <= 4 ? 1.0 : d <= 9 ? 1.0 - 0.2 * (d - 4) : 0.0;
        if (const TQVHuman* h = as_human(&o)) {
            switch (type_of(o)) {
            case clt_soldier:
                candidate = true;
                // A soldier with plizi set raises no fear beyond 4.5 hexes, yet is still counted
                // and can still be the nearest unit.
                if (!(h->plizi && real_vzd_dxdy(o.xs - a.xs, o.ys - a.ys) > 4.5 * kHexPixels))
                    fear += nearest_int(f * 25);
                return true;
            case clt_engineer:
            case clt_mechanic:
                candidate = true;
                fear += nearest_int(f * 10);
                return true;
            case clt_scientist: {
                candidate = true;
                const double skill = tame_skill(o);
                // Only with this task does a scientist win trust, at any distance within sight:
                // skill 2 gives 20 trust and takes 30 fear. With other tasks than this one and an
                // attack, the scientist is seen but changes nothing.
                if (first_task(o) == ukolochoc) {
                    trust += nearest_int(skill * 10);
                    fear += nearest_int(skill * -15);
                } else if (first_task(o) == ukolutok) {
                    fear += nearest_int(f * 25);
                }
                return true;
            }
            // Apemen pass on their mood through chovani, which each one stores at the end of its
            // reaction. They are counted but are not candidates, so an apeman doesn't approach or
            // attack one of its own kind as the nearest unit.
            case clt_apeman:
                if (o.health < kFitHealth) {
                    fear += 50;
                } else {
                    switch (h->chovani) {
                    case chovani_nic:
                        fear -= 10;
                        break;
                    case chovani_utika:
                        trust -= 10;
                        break;
                    case chovani_duveruje:
                        trust += 10;
                        break;
                    default:
                        trust -= 20;
                        break;
                    }
                }
                return true;
            default:
                return false;
            }
        }
        if (as_vehicle(&o)) {
            if (Unit_is_mastodont(&o)) return false;
            fear += nearest_int(f * 75);
            return true;
        }
        if (as_building(&o)) {
            fear += nearest_int(f * 50);
            return true;
        }
        return false;
    });
    // Written after the walk, because evaluate() clears the view at its start.
    view.fear = fear;
    view.trust = trust;
    return any;
}

bool Eval_tiger_fear_and_trust(const TQVHuman& t, TAnimalView& view) {
    int32_t fear = 0;
    const bool any = evaluate(t, taming_sight, view, true, [&](TQVUnit& o, bool& candidate) {
        const int32_t d = vzdalenost(t.xs, t.ys, o.xs, o.ys);
        // Keeps 10 - d between 1 and 9, so the next division is defined and w lies between 10 and
        // 90.
        if (d < 1 || d > 9) return false;
        // A divisor that grows with distance: 10 at 1 hex, 18 at 5, 90 at 9. A soldier thus adds
        // 15, 8 or 1, and a vehicle 40, 22 or 4.
        const int32_t w = 90 / (10 - d);
        candidate = true;
        if (as_human(&o)) {
            switch (type_of(o)) {
            case clt_soldier:
                fear += 150 / w;
                return true;
            case clt_engineer:
            case clt_mechanic:
            case clt_scientist:
            case clt_apeman:
                fear += 100 / w;
                return true;
            case clt_noble:
                // A noble taming this very tiger calms it by 40 per point of skill; the next line
                // can add fear on top when the noble also has an attack as first task.
                if (taming(o, t)) fear += nearest_int(tame_skill(o) * -40);
                if (first_task(o) == ukolutok) fear += 150 / w;
                return true;
            default:
                candidate = false;
                return false;
            }
        }
        return machine_fear(o, 400 / w, 300 / w, fear, candidate);
    });
    view.fear = fear;
    view.trust = 0;
    return any;
}

bool Eval_mastodont_fear(const TQVVehicle& m, TAnimalView& view) {
    int32_t fear = 0;
    const auto see = [&](TQVUnit& o, bool& candidate) {
        // Its own side doesn't frighten a mastodon. This matters once it has been tamed, since the
        // reaction goes on for it while it has no driver.
        if (o.strana == m.strana) return false;
        candidate = true;
        if (as_human(&o)) {
            switch (type_of(o)) {
            case clt_soldier:
                fear += 15;
                return true;
            case clt_engineer:
            case clt_mechanic:
            case clt_scientist:
                fear += 10;
                return true;
            case clt_noble:
                // Unlike for the tiger, distance plays no part: each unit in sight adds its fixed
                // amount, and only the taming noble takes some away.
                if (taming(o, m)) fear += nearest_int(tame_skill(o) * -40);
                if (first_task(o) == ukolutok) fear += 15;
                return true;
            default:
                candidate = false;
                return false;
            }
        }
        return machine_fear(o, 50, 20, fear, candidate);
    };
    // Only a human taming this mastodon counts as its tamer.
    const bool any = evaluate(m, taming_sight, view, true, see, true);
    view.fear = fear;
    return any;
}

bool Eval_phororhacos_fear(const TQVHuman& b, TAnimalView& view) {
    int32_t fear = 0;
    const bool any = evaluate(b, phororhacos_sigth, view, false, [&](TQVUnit& o, bool& candidate) {
        candidate = true;
        if (as_human(&o)) {
            // Another bird whose shooter mark is still -1 is ignored; with any other mark it
            // counts like the rest of the humans.
            if (get_class(o) == cl_phororhacos && o.kdo_postrelil == -1) return false;
            fear += 20;
            return true;
        }
        // A vehicle frightens the bird only when it belongs to a side other than 0 and has a
        // driver; an empty one is passed over.
        if (const TQVVehicle* v = as_vehicle(&o); v && v->strana != 0 && v->driver) {
            fear += 50;
            return true;
        }
        candidate = false;
        return false;
    });
    view.fear = fear;
    return any;
}

void Process_reaction_of_apeman(TQVHuman& a) {
    if (players_task(a)) return;
    // Counted at every call, before the rhythm test, so the limits of 70 and 104 are calls and not
    // evaluations.
    ++a.TrvaniUkolu;
    if (a.ukol && a.ukol->druh != ukoluhni && a.TrvaniUkolu > 104) {
        destroy_unit_tasks(&a);
        a.TrvaniUkolu = 0;
        a.chovani = chovani_nic;
    }
    if (!on_rhythm(a)) return;
    TAnimalView v;
    Eval_apeman_fear_and_trust(a, v);
    int32_t s = v.fear, t = v.trust;
    const int32_t s0 = a.OldStrach, t0 = a.OldDuvera;
    if (s > s0) {
        // A rise in fear is ignored while aggression covers it, and progress in taming widens that
        // cover by up to 50. With agresivita 40 at half progress, fear 60 counts as 35 and the old
        // value stays; fear 70 counts as 45 and is taken over at once in full.
        if (a.agresivita >= s + a.Ochoceni * -50 / maxtame) s = s0;
    } else if (s < s0) {
        // Fear fades slowly: a tenth of the difference plus 1. From 50 towards 20 it goes to 46.
        // The extra 1 makes it reach the goal even when the tenth is cut to 0, and it cannot
        // overshoot.
        s = s0 - (s0 - s) * 10 / 100 - 1;
    }
    // Trust moves by the same small steps both ways: from 10 towards 40 it goes to 14.
    if (t > t0)
        t = t0 + (t - t0) * 10 / 100 + 1;
    else if (t < t0)
        t = t0 - (t0 - t) * 10 / 100 - 1;

    int32_t behaviour = chovani_nic;
    // Trust needs a tamer in sight, fear no higher than agresivita and trust at least as high. At
    // equality the animal still trusts, as flight asks for more fear than that.
    if (v.tamer && s <= a.agresivita && t >= a.agresivita)
        behaviour = chovani_duveruje;
    else if (v.nearest && s > 0 && s > a.agresivita)
        behaviour = chovani_utika;
    else if (v.nearest && t < a.agresivita && s < a.agresivita &&
             rand_cinnosti(100) < a.agresivita - s + 50 - t)
        behaviour = chovani_utoci;

    // An own task survives as long as the behaviour stays the same; a change clears it so that the
    // block below can give a fitting one.
    if (a.ukol && !a.odhrace && behaviour != a.chovani) {
        destroy_unit_tasks(&a);
        a.TrvaniUkolu = 0;
        a.chovani = chovani_nic;
    }
    if (!a.ukol) {
        if (behaviour == chovani_utika)
            flee(a);
        else if (behaviour == chovani_duveruje)
            Apeman_task_become(a, v.nearest);
        else if (behaviour == chovani_utoci)
            Task_atack(a, v.nearest, false);
    }
    // Stored for the next evaluation and for neighbouring apemen, which read it in
    // Eval_apeman_fear_and_trust and Get_safe_place.
    a.chovani = static_cast<uint8_t>(behaviour);

    int64_t progress = a.Ochoceni;
    // Only trust brings progress: with trust 60, fear 20 and an upgrade value of 100 the gain is
    // 40 * 2000 / 100 = 800. Doing nothing costs 200, flight or attack 500.
    switch (behaviour) {
    case chovani_duveruje:
        progress += v.tamer ? int64_t{t - s} * 2000 / upgrade_value(v.tamer->strana, 42) : -200;
        break;
    case chovani_nic:
        progress -= 200;
        break;
    default:
        progress -= 500;
        break;
    }
    a.Ochoceni = clamp_progress(progress);
    if (a.Ochoceni > maxtame - 1 && v.tamer) apeman_tamed(a, *v.tamer);
    // The damped values are kept, not the raw sums, so the next step of the damping starts from
    // them.
    a.OldStrach = s;
    a.OldDuvera = t;
}

void Process_reaction_of_tiger(TQVHuman& t) {
    if (!on_rhythm(t)) return;
    // A tiger with a tamer no longer judges fear; it follows its noble on the same rhythm.
    if (t.Tamer) {
        Process_tiger_following_noble(t);
        return;
    }
    if (players_task(t)) return;
    TAnimalView v;
    Eval_tiger_fear_and_trust(t, v);
    TQVUnit* target = nullptr;
    const int32_t behaviour = behaviour_for_tiger(t, v, target);
    int64_t progress = t.Ochoceni;
    switch (behaviour) {
    case chovani_nic:
        progress -= 400;
        if (rand_cinnosti(1000) < 30) {
            t.kdo_postrelil = 0;
            drop_own_tasks(t);
        }
        break;
    case chovani_utika:
        progress -= 400;
        drop_own_tasks(t);
        if (!t.ukol) flee(t);
        break;
    case chovani_duveruje:
        Change_direction(t, *v.tamer, 30);
        // Not negative here, since more fear than agresivita would already have meant flight. With
        // 60 against 20 the gain is 40 * 15 = 600.
        progress += int64_t{t.agresivita - v.fear} * 1500 / 100;
        break;
    default:
        progress -= 400;
        drop_own_tasks(t);
        if (!t.ukol) Task_atack(t, target, false);
        break;
    }
    t.chovani = static_cast<uint8_t>(behaviour);
    t.Ochoceni = clamp_progress(progress);
    if (t.Ochoceni > maxtame - 1 && v.tamer) {
        TQVHuman& tamer = *v.tamer;
        // Cleared so that the finished taming leaves no progress behind. Unlike rejoin(), the
        // steps below leave strana as it was; the bond is Tamer plus the home given as a unit
        // number.
        t.Ochoceni = 0;
        t.Tamer = &tamer;
        destroy_unit_tasks(&t);
        remove_unit_correctly(&t, true);
        t.domovx = -1;
        t.domovy = tamer.cislo;
        t.freemode = true;
        t.zavazeni = zavazivolny;
        sim::update_parameters(t);
        if (UnitStateHooks.recolour) UnitStateHooks.recolour(t);
        place_unit_correctly(&t, true);
        sim::hint(tamer.strana, hint_tamed, 3000);
        sim::event(ev_tiger_tamed, {t.cislo, tamer.cislo});
        sim::exclamation(at_Order_completed, tamer, ex_TigerTamed, 0, false);
    }
}

void Process_tiger_following_noble(TQVHuman& t) {
    TQVUnit* noble = t.Tamer;
    if (!noble) return;
    const int32_t d = vzdalenost(t.xs, t.ys, noble->xs, noble->ys);
    const bool attacking = first_task(t) == ukolutok;
    // The hunt is broken off beyond 12 hexes from the noble, or already beyond 7 when the noble
    // has no task, and the tiger comes back.
    if ((d > 12 && attacking) || (d > 7 && attacking && !noble->ukol)) {
        destroy_unit_tasks(&t);
        Task_follow(t, *noble);
    } else if (d == 1 && t.ukol && t.ukol->druh == ukoljed && t.ukol->cilobj == noble &&
               !t.odhrace) {
        // Beside the noble the walk to it has served its purpose; a walk marked odhrace is left to
        // finish.
        remove_first_task(&t, false);
    }
    t.domovx = -1;
    t.domovy = noble->cislo;
    // The target of the noble's attack task goes first, AttackTarget is the fallback. Either one
    // outranks any shooter, as this branch returns.
    TQVUnit* target = noble->ukol && noble->ukol->druh == ukolutok ? noble->ukol->cilobj : nullptr;
    if (!target) target = noble->AttackTarget;
    if (target) {
        drop_own_tasks(t);
        if (!t.ukol) Task_atack(t, target, true);
        return;
    }
    if (TQVUnit* s = shooter(*noble)) {
        if (s->strana != noble->strana) {
            // An attack already under way is not interrupted for the noble's shooter; another
            // first task gives way.
            if (t.ukol && t.ukol->druh != ukolutok) remove_first_task(&t, false);
            if (!t.ukol) Task_atack(t, s, true);
        }
        // Cleared on the noble, so one shot is answered once, even when the shooter is of the
        // noble's own side.
        noble->kdo_postrelil = 0;
        return;
    }
    if (TQVUnit* s = shooter(t); s && !t.ukol) {
        if (s->strana != noble->strana) Task_atack(t, s, true);
        t.kdo_postrelil = 0;
    }
}

void Process_reaction_of_mastodont(TQVVehicle& m) {
    if (players_task(m) || !on_rhythm(m)) return;
    TAnimalView v;
    Eval_mastodont_fear(m, v);
    const int32_t s = v.fear;
    int32_t behaviour = -1;
    TQVUnit* target = nullptr;
    // One soldier (15) is not enough for flight, a building (20), a vehicle (50) or two soldiers
    // are. A mastodon of side 0 then flees every time, one of another side only on a low draw.
    if (s >= 16 && (m.strana == 0 || rand_cinnosti(100) <= 19)) behaviour = chovani_utika;
    if (behaviour < 0 && v.tamer && !m.ukol) behaviour = chovani_duveruje;
    if (behaviour < 0) {
        // Most evaluations take this branch, where only a shooter can provoke an attack. The rare
        // other branch goes for the nearest unit without provocation.
        if (rand_cinnosti(50000) > 659) {
            behaviour = chovani_nic;
            TQVUnit* sh = shooter(m);
            if (sh && rand_cinnosti(5000) < 660) {
                target = sh;
                behaviour = chovani_utoci;
                if (rand_cinnosti(100) < 30) m.kdo_postrelil = 0;
            }
        } else {
            target = v.nearest;
            behaviour = target ? chovani_utoci : chovani_nic;
        }
    }
    // A shooter may be of its own side, so the side is checked once more after the target is
    // chosen.
    if (behaviour == chovani_utoci && target && target->strana == m.strana) behaviour = chovani_nic;
    // For a mastodon, Kolik_ceho_veze serves as the taming state: element 1 is the progress,
    // element 0 is set to 1 when it trusts its tamer.
    int64_t progress = m.Kolik_ceho_veze[1];
    switch (behaviour) {
    case chovani_nic:
        progress -= 400;
        if (rand_cinnosti(1000) < 30) drop_own_tasks(m);
        break;
    case chovani_utika:
        progress -= 400;
        if (!m.ukol || !m.odhrace) {
            destroy_unit_tasks(&m);
            flee(m);
        }
        break;
    case chovani_duveruje:
        Change_direction(m, *v.tamer, 40);
        // Ten points for each point of fear below 15: fear -5 gives 200, one soldier beside the
        // tamer brings the gain to 0, and more fear than that takes progress away.
        progress += int64_t{15 - s} * 1000 / 100;
        m.Kolik_ceho_veze[0] = 1;
        break;
    default:
        progress -= 400;
        drop_own_tasks(m);
        Task_atack(m, target, false);
        break;
    }
    m.Kolik_ceho_veze[1] = clamp_progress(progress);
    if (m.Kolik_ceho_veze[1] > maxtame - 1 && v.tamer) {
        TQVHuman& tamer = *v.tamer;
        // Both elements are emptied before the change of side, so no taming state goes over into
        // its use as a vehicle.
        m.Kolik_ceho_veze[1] = 0;
        m.Kolik_ceho_veze[0] = 0;
        rejoin(m, tamer.strana);
        // Home is its own place and not the tamer, unlike for the apeman and the tiger.
        m.domovx = m.xs;
        m.domovy = m.ys;
        sim::hint(tamer.strana, hint_tamed, 3000);
        sim::event(ev_mastodont_tamed, {m.cislo, tamer.cislo});
        sim::exclamation(at_Order_completed, tamer, ex_MastodontTamed, 0, false);
        m.Nevhodnost_cile.fill(-1);
        Mastodont_go_down(m);
    }
}

void Process_reaction_of_phororhacos(TQVHuman& b) {
    if (!on_rhythm(b)) return;
    TAnimalView v;
    Eval_phororhacos_fear(b, v);
    if (v.fear > b.agresivita) {
        // A bird that was shot at flees whatever the draw says; otherwise agresivita 50 gives 1010
        // against a draw from 3000. The number is drawn in both cases, so the random stream moves
        // on equally.
        if ((rand_cinnosti(3000) < b.agresivita * 10 + 510 || shot_at(b)) && !players_task(b)) {
            destroy_unit_tasks(&b);
            flee(b);
        }
    } else if (rand_cinnosti(1000) < 30) {
        drop_own_tasks(b);
        b.kdo_postrelil = 0;
    }
}

void animal_reaction(TQVUnit& u) {
    if (TQVVehicle* v = as_vehicle(&u)) {
        // With a driver the mastodon obeys as a vehicle and has no reactions of its own.
        if (Unit_is_mastodont(v) && !v->driver) Process_reaction_of_mastodont(*v);
        return;
    }
    TQVHuman* h = as_human(&u);
    if (!h) return;
    switch (get_class(*h)) {
    case cl_apeman:
        // A tamed apeman has left side 0 for that of its tamer and so drops out here, while a
        // tamed tiger still passes through its own reaction.
        if (h->strana == 0) Process_reaction_of_apeman(*h);
        return;
    case cl_tiger:
        Process_reaction_of_tiger(*h);
        return;
    case cl_phororhacos:
        Process_reaction_of_phororhacos(*h);
        return;
    default:
        return;
    }
}

void Get_safe_place(TQVUnit& a, int32_t& x, int32_t& y) {
    TAnimalRegister reg;
    Search_units_in_range(a, 9, reg);
    int64_t vx = 0, vy = 0;
    const bool human = as_human(&a) != nullptr;
    for (int32_t i = 1; i <= reg.nReg; ++i) {
        const TQVUnit& o = *reg.Reg[static_cast<size_t>(i)];
        const int32_t e = vzdalenost(a.xs, a.ys, o.xs, o.ys);
        const int32_t dx = o.xs - a.xs, dy = o.ys - a.ys;
        if (human) {
            // Beyond this the weight would be zero or negative and would turn the push into a
            // pull.
            if (e >= 9) continue;
            const int32_t w = 9 - e;
            const int64_t px = int64_t{w} * dx, py = int64_t{w} * dy;
            const TQVHuman* oh = as_human(&o);
            // An apeman is drawn towards wild apemen that are calm or trusting and pushed away
            // from the others.
            if (oh && type_of(a) == clt_apeman && type_of(o) == clt_apeman) {
                const bool calm = o.strana == 0 &&
                                  (oh->chovani == chovani_nic || oh->chovani == chovani_duveruje);
                if (calm) {
                    vx += px;
                    vy += py;
                } else {
                    vx -= px;
                    vy -= py;
                }
            } else if (oh) {
                // Humans push half as hard as machines and buildings. One human 2 hexes off along
                // x has weight 7, which gives 14, halved to a push of 7 the other way.
                vx -= px / 2;
                vy -= py / 2;
            } else {
                vx -= px;
                vy -= py;
            }
        } else {
            // The mastodon weighs 1.5 times as much per hex and heeds only humans and vehicles;
            // buildings and other mastodons don't move it.
            const int32_t w = 10 - e;
            const int64_t px = int64_t{w} * 15 * dx / 10, py = int64_t{w} * 15 * dy / 10;
            if (as_human(&o)) {
                vx -= px / 2;
                vy -= py / 2;
            } else if (as_vehicle(&o) && !Unit_is_mastodont(&o)) {
                vx -= px;
                vy -= py;
            }
        }
    }
    // Shortens the sum so that its longer part is 8 and the direction is about kept: (40, -20)
    // becomes (8, -4). Sums up to 8 stay, which also rules out a division by zero.
    const int64_t most = std::max(std::abs(vx), std::abs(vy));
    if (most > 8) {
        vx = vx * 8 / most;
        vy = vy * 8 / most;
    }
    x = a.xs + static_cast<int32_t>(vx);
    y = a.ys + static_cast<int32_t>(vy);
    // The animal is off the map during the test, so it doesn't stand in its own way when the place
    // is at or near its own hex.
    remove_unit_correctly(&a, false);
    const bool free = !invalid_hex(x, y) && zkus_jet1(nullptr, x, y, 6) > 0;
    place_unit_correctly(&a, false);
    if (!free) {
        // The scattered place is not tested for a free way again, only passed to Validate_hex.
        // With nobody around and a free own hex, the result is that hex, and Task_run_away then
        // gives no task.
        x += rand_cinnosti(25) - 12;
        y += rand_cinnosti(25) - 12;
    }
    Validate_hex(x, y);
}

TQVUnit* GetUnitCanTame(TQVHuman& h, TQVUnit* wanted) {
    const int32_t cls = get_class(h);
    if (cls != cl_scientist && cls != cl_noble) return nullptr;
    const int32_t sight = std::min(get_human_sight(h), taming_sight);
    const int64_t limit = int64_t{sight} * kHexPixels + kHexPixels / 2;
    TQVUnit* best = nullptr;
    int32_t best_d = 0;
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* o = jednotky[static_cast<size_t>(i)];
        if (!o || o == &h || !o->placed) continue;
        bool fits = false;
        // A scientist can tame apemen of side 0. A noble can tame mastodons of any other side, and
        // tigers of another side that have no tamer yet.
        if (cls == cl_scientist) {
            fits = as_human(o) && o->strana == 0 && type_of(*o) == clt_apeman;
        } else if (o->strana != h.strana) {
            const TQVHuman* tiger = Unit_is_tiger(o) ? as_human(o) : nullptr;
            fits = Unit_is_mastodont(o) || (tiger && !tiger->Tamer);
        }
        if (!fits) continue;
        const int32_t dx = o->xs - h.xs, dy = o->ys - h.ys;
        if (std::abs(dx) > 100 || std::abs(dy) > 100) continue;
        const int32_t d = real_vzd_dxdy(dx, dy);
        if (d >= limit) continue;
        // The wanted unit wins at once if it fits and is in reach; otherwise the nearest one is
        // returned, at equal distance the one earlier in the table, or null when none fits.
        if (o == wanted) return o;
        if (!best || d < best_d) {
            best = o;
            best_d = d;
        }
    }
    return best;
}

void delej_apeman_blbosti(TQVHuman& a) {
    if (a.freemode && rand_cinnosti(1000) < 9) {
        if (rand_cinnosti(5) <= 3)
            animate(a, 2, 20);
        else
            animate(a, 6, 15);
    } else if (rand_cinnosti(1000) <= 19) {
        turn(a, 10);
    } else if (rand_cinnosti(1000) <= 19) {
        step(a, a.smer, 30, true);
    }
}

bool Delej_tygri_blbosti(TQVHuman& t, int32_t p, bool direct) {
    if (t.Tamer) return false;
    // Any progress in taming lowers the chance to 5, whatever the caller asked for, so the tiger
    // mostly stays put near its tamer.
    if (t.Ochoceni > 0) p = 5;
    if (rand_cinnosti(100) >= p) return false;
    // A direct call goes straight on. Otherwise the draw is made from p, so with p = 5 a turn
    // comes only when the way ahead fails.
    int32_t r = direct ? 0 : rand_cinnosti(std::max(1, p));
    if (r <= 9 || r >= 21) {
        // Looks two hexes ahead: near the edge of the map the step is replaced by a turn below,
        // although the next hex itself may still be valid.
        const int32_t ax = t.xs + 2 * dxh[t.smer % 6], ay = t.ys + 2 * dyh[t.smer % 6];
        step(t, t.smer, 30, false);
        if (!is_step_activity(t.FActivity) || invalid_hex(ax, ay)) r = 10;
    }
    if (r >= 10 && r <= 20) {
        // Adding 5 is one direction back in the circle of six, adding 1 is one forward. If that
        // side is blocked too, the tiger turns right round.
        const int32_t side = rand_cinnosti(2) == 0 ? 5 : 1;
        step(t, t.smer + side, 30, false);
        if (!is_step_activity(t.FActivity)) step(t, t.smer + 3, 30, true);
    }
    // Home moves with the tiger, so its wandering is measured from where it is now. The
    // raccoon-like idle of the prakun does the same.
    t.zavazeni = zavazipevny;
    t.domovx = t.xs;
    t.domovy = t.ys;
    return true;
}

namespace {

void bird_or_frog(TQVHuman& u, bool frog) {
    const auto terrain_at = [](int32_t x, int32_t y) {
        return invalid_hex(x, y) ? -1 : int32_t{hexes[y][x].teren};
    };
    if (rand_cinnosti(1000) < 30) {
        if (rand_cinnosti(10) <= 4)
            animate(u, frog ? 20 : 17, 20);
        else if (frog)
            animate(u, 21, 20);
        else if (terrain_at(u.xs, u.ys) == 5)
            animate(u, 18, 20);
    } else if (rand_cinnosti(1000) < 20) {
        turn(u, 10);
    } else if (rand_cinnosti(1000) >= 30) {
        // One random hex within 6 is tried per call and kept only if its terrain is 5, so finding
        // a home may take many calls.
        if (u.domovx < 0 || terrain_at(u.domovx, u.domovy) != 5) {
            const int32_t x = u.xs + rand_cinnosti(13) - 6, y = u.ys + rand_cinnosti(13) - 6;
            if (terrain_at(x, y) == 5) {
                u.domovx = x;
                u.domovy = y;
            }
        }
    } else {
        step(u, u.smer, 30, true);
    }
    if (terrain_at(u.xs, u.ys) == 5) {
        u.domovx = u.xs;
        u.domovy = u.ys;
    }
    u.zavazeni = zavazipevny;
}

} // namespace

void Delej_rybi_blbosti(TQVHuman& f) {
    const auto terrain_at = [](int32_t x, int32_t y) {
        return invalid_hex(x, y) ? -1 : int32_t{hexes[y][x].teren};
    };
    const auto water = [](int32_t t) { return t == 4 || t == 5; };
    const int32_t r = rand_cinnosti(34);
    const int32_t code = r <= 20 ? 2 : r <= 25 ? 1 : r <= 30 ? 3 : r == 31 ? 5 : r == 32 ? 4 : 6;
    // Code 2 gives the present direction (2 + 4 adds a full circle), 1 and 3 the neighbouring
    // ones, 5 the opposite one. As 2 covers draws up to 20 of the 34, the fish mostly swims on.
    const int32_t dir = (code + f.smer + 4) % 6;
    const int32_t nx = f.xs + dxh[static_cast<size_t>(dir)],
                  ny = f.ys + dyh[static_cast<size_t>(dir)];
    // From water it enters only water; a fish already on land may go to any valid hex and so can
    // get back.
    if (!invalid_hex(nx, ny) && (water(terrain_at(nx, ny)) || !water(terrain_at(f.xs, f.ys)))) {
        step(f, dir, 25, true);
        if (is_step_activity(f.FActivity)) f.faze = 1;
    }
    if (f.novacinnost && terrain_at(f.xs, f.ys) == 5) {
        f.domovx = f.xs;
        f.domovy = f.ys;
    }
    // Out of the water a fish does not last.
    if (!water(terrain_at(f.xs, f.ys)) && f.health > kFitHealth) {
        f.health = kFitHealth;
        f.dluh = -1000;
    }
    f.zavazeni = zavazipevny;
}

bool Delej_prakun_blbosti(TQVHuman& p, int32_t chance, bool go_on) {
    const bool shot = shot_at(p);
    if (shot) chance += 40;
    if (rand_cinnosti(100) >= chance) return false;
    int32_t r = 0;
    if (go_on) {
        // Goes on with what it did: 0 leads to animation 27 again, 20 to a step ahead.
        r = p.FActivity == act_animate && p.typanim == 27 ? 0 : 20;
    } else {
        r = rand_cinnosti(100);
        // Shifts low draws up, so that a shot animal seldom stays at animation 27: 3 becomes 18,
        // which is animation 26, and 5 to 14 become a step ahead.
        if (shot && r < 15) r += 15;
    }
    p.SetActivity(act_none);
    p.novacinnost = true;
    const int32_t ax = p.xs + dxh[p.smer % 6], ay = p.ys + dyh[p.smer % 6];
    const bool ahead_first = r >= 20 && r <= 60;
    if (ahead_first) {
        if (invalid_hex(ax, ay)) {
            p.SetActivity(act_none);
        } else {
            step(p, p.smer, 30, true);
            if (!is_step_activity(p.FActivity)) {
                const TQVUnit* ahead = hexes[ay][ax].jedn;
                // A human or vehicle in the way leads to animation 26 through 16; any other
                // obstacle leads to a step aside through 61.
                r = ahead && (as_human(ahead) || as_vehicle(ahead)) ? 16 : 61;
            }
        }
    }
    if (r >= 61) {
        const int32_t side = rand_cinnosti(2) == 0 ? 5 : 1;
        step(p, p.smer + side, 30, true);
        // 6 - side is the other side: 5 becomes 1 and 1 becomes 5.
        if (!is_step_activity(p.FActivity)) step(p, p.smer + 6 - side, 30, true);
        // Blocked ahead and on both sides, it backs away.
        if (!is_step_activity(p.FActivity) && ahead_first) step(p, p.smer + 3, 30, true);
        // A step aside or back takes twice the phases, 60 instead of 30.
        if (is_step_activity(p.FActivity)) p.nfazi *= 2;
    } else if (r < 16) {
        if (kolik_travy(p.xs, p.ys) > 0) animate(p, 27, 20);
    } else if (r <= 19) {
        animate(p, 26, 15);
    }
    p.zavazeni = zavazipevny;
    p.domovx = p.xs;
    p.domovy = p.ys;
    // The mark has done its work in the higher chance and the changed draw, so one shot counts for
    // one action.
    p.kdo_postrelil = 0;
    return true;
}

void Delej_mastodonti_blbosti(TQVVehicle& m) {
    if (m.freemode && rand_cinnosti(1000) < 30) {
        if (rand_cinnosti(10) <= 8) {
            if (kolik_travy(m.xs, m.ys) > 0) animate(m, 10, 20);
        } else {
            animate(m, 9, 15);
        }
    } else if (!m.driver && m.Kolik_ceho_veze[1] == 0) {
        if (rand_cinnosti(1000) < 8) {
            turn(m, 40);
        } else if (m.freemode && rand_cinnosti(1000) < 10) {
            const int32_t ax = m.xs + dxh[m.smer % 6], ay = m.ys + dyh[m.smer % 6];
            // It moves only to a hex with more grass than its own, and so stays where the grass is
            // at least as good.
            if (!invalid_hex(ax, ay) && kolik_travy(ax, ay) > kolik_travy(m.xs, m.ys)) {
                remove_unit_correctly(&m, false);
                m.SetActivity(act_forward);
                priprav_cinnost(&m);
                if (is_step_activity(m.FActivity)) {
                    m.nfazi = 40;
                    m.faze = 0;
                }
                place_unit_correctly(&m, false);
            }
        }
    }
    m.zavazeni = zavazipevny;
}

void Delej_phororhacos_blbosti(TQVHuman& b) {
    bird_or_frog(b, false);
}

void Delej_zabi_blbosti(TQVHuman& f) {
    bird_or_frog(f, true);
}

void vyres_vakomysi_zalezitosti(TQVHuman& b) {
    // stav1 is the fright; at 0 the animal has no reason to run.
    if (b.stav1 == 0) return;
    std::array<int64_t, 6> score{};
    // The random start breaks ties and lets the flight vary, by as much as about 3 hexes of
    // distance to one enemy.
    for (int64_t& s : score)
        s = rand_cinnosti(3000);
    // The rings 1..10 around it: each starts a step in direction 4 from the last one's start.
    int32_t sx = b.xs, sy = b.ys;
    for (int32_t r = 1; r <= 10; ++r) {
        sx += dxh[4];
        sy += dyh[4];
        int32_t x = sx, y = sy;
        // Six sides of r hexes each close the ring, so ring 1 visits 6 hexes and ring 10 visits
        // 60.
        for (int32_t d = 0; d < 6; ++d)
            for (int32_t k = 0; k < r; ++k) {
                x += dxh[static_cast<size_t>(d)];
                y += dyh[static_cast<size_t>(d)];
                if (invalid_hex(x, y)) continue;
                TQVUnit* o = hexes[y][x].jedn;
                if (!o || o == &b) continue;
                if (o->umira == 0 && o->strana != b.strana)
                    for (size_t j = 0; j < 6; ++j)
                        score[j] +=
                            int64_t{11 - vzdalenost(o->xs, o->ys, b.xs + dxh[j], b.ys + dyh[j])} *
                            1000;
                // A frightened baggie frightens the others around it.
                if (TQVHuman* other = as_human(o);
                    other && get_class(*other) == cl_baggie && other->stav1 < b.stav1 / 2)
                    other->stav1 = b.stav1 / 2;
            }
    }
    const auto best = std::min_element(score.begin(), score.end()) - score.begin();
    remove_unit(&b, false);
    b.SetActivity(static_cast<int32_t>(best) + 1);
    priprav_cinnost(&b);
    place_unit(&b, false);
}

void animal_idle(TQVHuman& h) {
    switch (get_class(h)) {
    case cl_baggie:
        vyres_vakomysi_zalezitosti(h);
        return;
    case cl_apeman:
        delej_apeman_blbosti(h);
        return;
    case cl_tiger:
        Delej_tygri_blbosti(h, 20, false);
        return;
    case cl_phororhacos:
        Delej_phororhacos_blbosti(h);
        return;
    case cl_frog:
        Delej_zabi_blbosti(h);
        return;
    case cl_fish:
        Delej_rybi_blbosti(h);
        return;
    case cl_prakun:
        Delej_prakun_blbosti(h, 10, false);
        return;
    default:
        return;
    }
}

// True means that the animal has chosen a new activity. Both kinds get a chance of 50 and tend to
// go on ahead instead of drawing a fresh direction.
bool runner_idle(TQVHuman& h) {
    if (Unit_is_tiger(&h)) return Delej_tygri_blbosti(h, 50, true);
    if (get_class(h) == cl_prakun) return Delej_prakun_blbosti(h, 50, true);
    return false;
}

} // namespace kelm
