// Step preparation, the idle decision, work search, starters, deliveries and requests.
#include "units/step_preparation.h"

#include "core/diag/assertion.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "map/unit_placement.h"
#include "map/weapon_reach.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/hex_math.h"
#include "rules/hex_shapes.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/rule_lookups.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/unit_sim_calls.h"
#include "units/unit_sim_state.h"
#include "units/wild_animals.h"

#include <cmath>

namespace kelm {

namespace {

// Turns the activity code a unit already carries into a timed step, and decides what a unit does
// when it has nothing to do. The idle decision first searches for work, then answers requests to
// move aside, then homesickness, and last idle strolls and turns, which set an activity and come
// back through the step preparation. Work searches scan the hexes around a unit and pass what they
// find to a starter, which sets activity, target and phase count. The last part builds requests
// that ask units in the way to clear a path, an entrance or a building site. Results are left in
// the unit's own fields, and since runs must match tick by tick, scan order and the order of
// random draws are part of the behaviour.
bool inside(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h && h->jeuvnitr;
}
TQVUnit* unit_at(int32_t x, int32_t y) {
    if (!map || invalid_hex(x, y)) return nullptr;
    return hexes[y][x].jedn;
}
// The rounded-up quotient of narocnost * 7 by rychlost: a cost of 25 at speed 50 gives (175 - 1) /
// 50 + 1 = 4 phases. Speed 0 gives one phase instead of a division by zero. The step code calls
// this with a cost of at least 1.
int32_t pocet_fazi(int32_t rychlost, int32_t narocnost) {
    if (rychlost == 0) return 1;
    return (narocnost * 7 - 1) / rychlost + 1;
}
// Undoes one increment of blocked_by_unit for each step that can go ahead, and stops at the base
// level, so long free travel builds up no reserve of patience.
void calm_down(TQVUnit* u) {
    u->nervozita = std::max(u->nervozita - defml.nerv_incr, defml.nerv_base);
}

// The step cost of the prepared step by the size of the unit's body.
int32_t step_cost(TQVUnit* u, int32_t r, ttaskkind kind) {
    // A vehicle stands on every hex of its body: a step onto any of them boards it.
    const bool enter_target = kind == ukolnastup && u->ukol && u->ukol->cilobj &&
                              unit_at(u->dalsix, u->dalsiy) == u->ukol->cilobj;
    // r is the direction relative to the facing: 1 to 3 are the forward moves with 2 straight
    // ahead, 4 to 6 the backward ones with 5 straight back.
    const int32_t reversing = r > 3;
    // A missing hook yields 0, which the caller treats as impassable ground, not as a free step.
    auto jet1 = [&] {
        return zkus_jet1_hook ? zkus_jet1_hook(u->dalsix, u->dalsiy, u->smerpoh) : 0;
    };
    switch (u->velikost) {
    case velikost1: {
        // Boarding has a fixed cost and skips the hook. The vehicle is stamped with the current
        // tick here, when the step is prepared, not when it ends.
        if (enter_target) {
            if (TQVVehicle* v = as_vehicle(u->ukol->cilobj)) v->nastup_vystup = tick;
            return 25;
        }
        // This profession moves only onto terrain 4 or 5 with no unit on it. A taken hex gives 0
        // and not -1, so the caller handles it as impassable and the unit's nervousness does not
        // rise.
        if (povolani(u) == 20) {
            if (invalid_or_bordering_hex(u->dalsix, u->dalsiy)) return 0;
            const thex& h = hexes[u->dalsiy][u->dalsix];
            return (h.teren == 4 || h.teren == 5) && !h.jedn ? 25 : 0;
        }
        return jet1();
    }
    case velikost2: {
        if (enter_target) return 75;
        int32_t c = jet1();
        // Crawling triples a forward step and adds half to a backward one. nearbyint rounds halves
        // to even in the default mode, so 25 becomes 38 but 75 becomes 112. The c > 0 test leaves
        // -1 as it is, which the caller needs to tell a blocking unit from bad ground.
        if (const TQVHuman* h = as_human(u); c > 0 && h && h->plizi) {
            if (!reversing)
                c *= 3;
            else
                c = static_cast<int32_t>(std::nearbyint(c * 1.5));
        }
        return c;
    }
    case velikost7: {
        int32_t c = UnitSimHooks.zkus_jet7
                        ? UnitSimHooks.zkus_jet7(u, u->xs, u->ys, u->dalsix, u->dalsiy, u->smerpoh)
                        : 0;
        // Integer arithmetic drops the half here: 25 becomes 37.
        if (c > 0 && reversing) c = c * 3 / 2;
        return c;
    }
    case velikost10: {
        if (!UnitSimHooks.zkus_jet10) return 0;
        int32_t c;
        if (!reversing) {
            c = UnitSimHooks.zkus_jet10(u, u->xs, u->ys, u->dalsix, u->dalsiy, u->smerpoh);
        } else {
            // In reverse the hook is asked about a move that starts on the hex being entered and
            // goes one hex further, against the new facing. The direction passed is therefore
            // rebuilt from dalsismer, not taken from smerpoh.
            const int32_t back = (u->dalsismer + 3) % 6;
            c = UnitSimHooks.zkus_jet10(u, u->dalsix, u->dalsiy, u->dalsix - dxh[u->dalsismer],
                                        u->dalsiy - dyh[u->dalsismer], back);
            if (c > 0) c = c * 3 / 2;
        }
        return c;
    }
    case velikost19: {
        int32_t c = UnitSimHooks.zkus_jet19
                        ? UnitSimHooks.zkus_jet19(u, u->xs, u->ys, u->dalsix, u->dalsiy, u->smerpoh)
                        : 0;
        if (c > 0 && reversing) c = c * 3 / 2;
        return c;
    }
    default:
        return 0;
    }
}

// Each blocked attempt raises nervozita. Above 400 the current task is given up, unless it is
// ukolRecycle, and the level falls back to the base in either case. The plan is cleared and the
// unit waits, so the next attempt does not follow the old path.
void blocked_by_unit(TQVUnit* u) {
    u->nervozita += defml.nerv_incr;
    if (u->macro != 0 && UnitSimHooks.macro_kind && UnitSimHooks.macro_kind(u->macro) == 2 &&
        UnitSimHooks.macro_mczavazi) {
        // This is a reference into the macro, so the assignment below stores the unit's number
        // there. The first unit to pass 100 is recorded, and later ones do not replace it while
        // the entry is nonzero.
        int32_t& blocker = UnitSimHooks.macro_mczavazi(u->macro);
        if (blocker == 0 && u->nervozita > 100) blocker = u->cislo;
    }
    if (u->nervozita > 400) {
        if (u->ukol && u->ukol->druh != ukolRecycle) remove_first_task(u, false);
        u->nervozita = defml.nerv_base;
    }
    u->zavazeni = zavaziceka;
    u->plan = 0;
    start_activity(u, act_wait, 0, defml.waiting_someone);
}

// Unlike blocked_by_unit this leaves nervozita alone, so a unit that is not a bulldozer keeps its
// task and waits, however often the ground refuses it.
void impassable(TQVUnit* u) {
    u->plan = 0;
    const bool bulldozer = UnitSimHooks.Unit_is_buldozer && UnitSimHooks.Unit_is_buldozer(*u);
    if (!bulldozer) {
        start_activity(u, act_wait, 0, defml.waiting_cannot);
        return;
    }
    // A bulldozer clears its way: the obstacle ahead, or else a removable one within 3 hexes,
    // becomes a place to attack before the task goes on; with none it gives the task up.
    u->SetActivity(act_none);
    u->faze = 0;
    const tprekazka* obstacle = v_dosahu_bariery(*u);
    if (!obstacle) obstacle = vrat_nejakou_barieru_v_dosahu(*u, 3);
    if (obstacle)
        sim::add_task_front(*u, ukolutoknamisto, obstacle->xs, obstacle->ys, nullptr, u->odhrace);
    else if (u->ukol)
        remove_first_task(u, false);
}

} // namespace

// Units that are not human report 0, so callers can compare with a profession number without
// checking the type first.
int32_t povolani(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h ? h->povolani : 0;
}

// Reads FActivity and fills in the next hex, next facing and phase count for a step, a change of
// tracks or a turn; other codes leave the unit untouched. Position and facing stay at their old
// values on return. A step may be refused, which replaces the activity, so callers that adjust a
// step afterwards must look at FActivity again.
void priprav_cinnost(TQVUnit* u) {
    const ttaskkind kind = u->ukol ? u->ukol->druh : ukolblbost;
    const int32_t a = u->FActivity;
    if (a >= act_forward_left && a <= act_back_left) {
        u->novacinnost = true;
        int32_t r;
        if (u->velikost == velikost1 || u->velikost == velikost2) {
            // For the two small sizes the incoming code is a map direction plus one, whatever way
            // the unit faces. It is rewritten as a code relative to the facing: with smer 4 and
            // code 1, smerpoh is 0 and r is ((0 - 4 + 7) % 6 + 6) % 6 + 1 = 4, a backward move.
            // Preparing the rewritten code again would read it as a map direction.
            u->smerpoh = u->dalsismer = static_cast<uint8_t>(a - 1);
            r = ((u->smerpoh - u->smer + 7) % 6 + 6) % 6 + 1;
            u->SetActivity(r);
            if (TQVHuman* h = as_human(u)) h->anim_telo = 0;
        } else {
            r = a;
            // Larger units carry a code that is already relative: with smer 1, code 2 gives (1 + 2
            // + 4) % 6 = 1, straight ahead.
            u->smerpoh = u->dalsismer = static_cast<uint8_t>((u->smer + r + 4) % 6);
            if (r > 3) {
                // A reversing vehicle ends up facing away from its travel. With smer 0 and code 4,
                // smerpoh is 2 and dalsismer 5. For velikost10 smerpoh then becomes 3, straight
                // back, while dalsismer stays 5, so the two are no longer opposites.
                u->dalsismer = static_cast<uint8_t>((u->smerpoh + 3) % 6);
                if (u->velikost == velikost10) u->smerpoh = static_cast<uint8_t>((u->smer + 3) % 6);
            }
        }
        u->dalsix = u->xs + dxh[u->smerpoh % 7];
        u->dalsiy = u->ys + dyh[u->smerpoh % 7];
        // A step that begins puts the unit on its next hex too, which looks from there: the
        // lines that asks for come in while the step's cost and the hex's occupant are read.
        prefetch_sight_walks(u->dalsix, u->dalsiy);
        prefetch_placing(*u, u->dalsix, u->dalsiy, u->dalsismer);
        const int32_t nar = step_cost(u, r, kind);
        // ukolblbost also stands for having no task. A stroll that cannot be made is simply
        // dropped, with no waiting, no added nervousness and no loss of plan. This test must come
        // before the two below.
        if (nar < 1 && kind == ukolblbost) {
            u->SetActivity(act_none);
            return;
        }
        // -1 means that a unit is in the way; other values below 1 mean that the ground cannot be
        // entered.
        if (nar == -1) {
            blocked_by_unit(u);
            return;
        }
        if (nar < 1) {
            impassable(u);
            return;
        }
        // A positive cost with another unit on the hex occurs when boarding, for example. The
        // phases are set but the hex is not claimed, so its occupant stays registered there. A
        // large unit may meet its own body here, which does not count.
        TQVUnit* there = unit_at(u->dalsix, u->dalsiy);
        if (there && there != u) {
            calm_down(u);
            u->nfazi = pocet_fazi(u->rychlost, nar);
            u->faze = 0;
            return;
        }
        if (u->umira != 0) return;
        calm_down(u);
        u->nfazi = pocet_fazi(u->rychlost, nar);
        // With stav1 above 0 this profession needs three quarters of the phases, rounded down: 10
        // become 7.
        if (povolani(u) == 13 && u->stav1 > 0) u->nfazi = u->nfazi * 3 / 4;
        u->faze = 0;
        // place_unit works from the unit's own position and facing, so these are switched to the
        // next hex for the call and then put back. Nothing between the switch and the restore may
        // return early, or the unit would jump to its goal at once.
        const int32_t x = u->xs, y = u->ys;
        const uint8_t s = u->smer;
        u->xs = u->dalsix;
        u->ys = u->dalsiy;
        u->smer = u->dalsismer;
        // A unit between two hexes looks from both: the step's end takes the sight out of both
        // (as every removal of a unit on two hexes does), so it is put in on both.
        place_unit(u, true);
        u->nadvou = true;
        // Clears the two low bits on the hex being entered, so it has to run before xs and ys are
        // restored.
        if (!invalid_hex(u->xs, u->ys)) hexes[u->ys][u->xs].kreslit &= static_cast<uint8_t>(~3u);
        u->xs = x;
        u->ys = y;
        u->smer = s;
        return;
    }
    // The drive type flips when the change is prepared, not after its 40 phases, and a second call
    // for the same change would flip it back. Any type other than special wheels becomes special
    // wheels.
    if (a == act_change_tracks) {
        u->SetActivity(act_change_tracks);
        if (TQVVehicle* v = as_vehicle(u)) {
            v->typ_pohybu =
                v->typ_pohybu == pohyb_specialni_kola ? pohyb_specialni_pasy : pohyb_specialni_kola;
        }
        u->nfazi = 40;
        u->faze = 0;
        u->dalsix = u->xs;
        u->dalsiy = u->ys;
        u->dalsismer = u->smer;
        // 6 lies outside the six directions 0 to 5 and marks an activity without movement.
        u->smerpoh = 6;
        u->novacinnost = true;
        return;
    }
    if (a == act_left || a == act_right || a == act_attack_left || a == act_attack_right) {
        u->novacinnost = true;
        u->dalsix = u->xs;
        u->dalsiy = u->ys;
        const bool left = a == act_left || a == act_attack_left;
        // Adding 5 modulo 6 is one step left: facing 0 turns to 5. The result goes into dalsismer
        // while smer keeps the old facing. A unit that is neither human nor vehicle keeps the
        // nfazi it had.
        u->smerpoh = static_cast<uint8_t>((u->smer + (left ? 5 : 1)) % 6);
        u->dalsismer = u->smerpoh;
        u->zavazeni = zavazijede;
        if (as_human(u))
            u->nfazi = 3;
        else if (const TQVVehicle* v = as_vehicle(u))
            u->nfazi = v->fazi_otaceni;
        u->faze = 0;
    }
}

// The checks run in order of priority, and most end the decision once they have given the unit
// something to do. Calling it for a unit with a task is allowed: requests, finished evasions and
// homesickness are still handled.
void jestli_nemas_zadny_ukol_tak_si_neco_vymysli(TQVUnit* u) {
    if (!u->ukol) {
        // The return value is false on every path, so success is read from a new task or a changed
        // activity.
        hledej_si_praci(u);
        if (u->ukol || u->FActivity != act_none) return;
    }
    if (u->plnena_zadost && !inside(u)) {
        bool step_aside = !u->ukol || u->ukol->druh == ukolStuj;
        // A unit on its way to be recycled also makes room, except when it is exactly 4 hexes from
        // its target and that target is not in act_factory_inside.
        if (!step_aside && u->ukol->druh == ukolRecycle) {
            const TQVUnit* f = u->ukol->cilobj;
            step_aside = !f || vzdalenost(u->xs, u->ys, f->xs, f->ys) != 4 ||
                         f->FActivity == act_factory_inside;
        }
        if (step_aside) {
            sim::add_task_front(*u, ukoluhni, 0, 0, nullptr, false);
            return;
        }
    }
    if (u->ukol && u->ukol->druh == ukolStuj) {
        // A unit told to stand looks for work around it and otherwise stands: no homesickness,
        // no idling.
        hledej_si_praci(u);
        // The stand task normally still sits in u->ukol, so the decision ends here. It goes on
        // only if the search removed the task without starting anything.
        if (u->ukol || u->FActivity != act_none) return;
    }
    // An evasion ends once its request has no ci left. The request is settled before the task
    // goes, and the plan is cleared because it belonged to that task.
    if (u->ukol && u->ukol->druh == ukoluhni && u->plnena_zadost && !u->plnena_zadost->ci) {
        vyhoveno_zadosti(u);
        remove_first_task(u, false);
        u->plan = 0;
    }
    if (u->ukol && u->ukol->cilobj == u) {
        remove_first_task(u, false);
        u->plan = 0;
    }
    obsluz_stesk(u);
    if (u->ukol) return;
    // Spreads idle behaviour over four ticks by unit number: unit 7 acts on ticks 3, 7, 11 and so
    // on.
    if (tick % 4 != u->cislo % 4) return;
    if (TQVHuman* h = as_human(u); h && !h->jeuvnitr) {
        Delej_blbosti(h);
    } else if (TQVVehicle* v = as_vehicle(u)) {
        if (v->typ_vozidla == typvozidla_zvire) {
            Delej_mastodonti_blbosti(*v);
        } else if (v->typ_pohybu == pohyb_vznasedlo && v->stav2 > 250) {
            start_activity(v, act_fly_down, 0, 20);
        }
    }
}

// Starts work if there is any and leaves it in the unit's task or activity. The result is false
// whether or not something was found.
bool hledej_si_praci(TQVUnit* u) {
    if (as_building(u)) return false;
    if (povolani(u) == 13) {
        if (UnitSimHooks.animal_idle) UnitSimHooks.animal_idle(*as_human(u));
        return false;
    }
    // A held unit takes only work within reach of where it stands, on every 15th phase. A free one
    // gets a task to search further afield, on every 20th phase and only if it has no task.
    // update_je_cilem is reached only for a free unit that is outside.
    const bool held = !u->freemode || inside(u) || update_je_cilem(*u);
    if (!held) {
        const bool lapser =
            UnitSimHooks.unit_is_time_lapser && UnitSimHooks.unit_is_time_lapser(*u);
        if (u->faze % 20 == 0 && !u->ukol && !lapser && u->narod != nat_nature)
            sim::replace_tasks(*u, ukolhledejcile, 0, 0, nullptr, false);
    } else if (u->faze % 15 == 0) {
        zkus_neco_delat_jednotko(u);
    }
    return false;
}

// stesk counts consecutive calls away from home, and any call where the unit may not go resets it.
// A home is either a hex (domovx >= 0) or a unit, given as domovx -1 with the unit's number in
// domovy.
void obsluz_stesk(TQVUnit* u) {
    const bool may = u->freemode && (!u->ukol || !u->odhrace) && u->FActivity < act_wait;
    if (!may) {
        u->stesk = 0;
        return;
    }
    if (u->domovx >= 0) {
        if (vzdalenost(u->xs, u->ys, u->domovx, u->domovy) <= defml.hs_distance) {
            u->stesk = 0;
            return;
        }
        ++u->stesk;
        // The count must exceed the delay: with hs_delay 100 the unit leaves on the 101st call.
        if (u->stesk <= defml.hs_delay) return;
        // If another unit stands on the home hex and lives within 2 hexes of it, going there would
        // be pointless. Halving the count retries sooner than a full wait: 101 becomes 50, so the
        // next try comes 51 calls later.
        if (const TQVUnit* o = unit_at(u->domovx, u->domovy);
            o && o != u && o->domovx >= 0 &&
            vzdalenost(o->domovx, o->domovy, u->domovx, u->domovy) <= 2) {
            u->stesk /= 2;
            return;
        }
        u->stesk = 0;
        sim::replace_tasks(*u, ukolagrjed, u->domovx, u->domovy, nullptr, false);
        return;
    }
    if (u->domovx != -1 || u->domovy < 1 || !as_human(u) || inside(u)) return;
    TQVUnit* home = unit_by_number(u->domovy);
    // With the home unit missing or not on the map the count stands still; it is not reset.
    if (!home || !home->placed) return;
    ++u->stesk;
    if (u->stesk <= defml.hs_delay) return;
    u->stesk = 0;
    const ttaskkind kind = as_vehicle(home) ? ukolnastup : as_building(home) ? ukolvlez : ukoljed;
    sim::replace_tasks(*u, kind, home->xs, home->ys, home, false);
}

// Small random movements for a human at rest. Crawling humans and those for which update_je_cilem
// holds stay still, and the listed professions leave their idling to the hook.
void Delej_blbosti(TQVHuman* h) {
    if (h->plizi || update_je_cilem(*h)) return;
    switch (h->povolani) {
    case 12:
    case 14:
    case 18:
    case 19:
    case 20:
    case 21:
        if (UnitSimHooks.animal_idle) UnitSimHooks.animal_idle(*h);
        return;
    default:
        break;
    }
    // The draw stands last so that a human who is not free, or has health of 500 or less, takes no
    // number from the stream here. Reordering the tests would shift the later draws and change the
    // whole run.
    if (h->freemode && h->health > 500 && rand_cinnosti(1000) < 20) {
        popojdi_clovicku(h);
        return;
    }
    if (rand_cinnosti(1000) < 20) {
        h->SetActivity(rand_cinnosti(2) == 0 ? act_left : act_right);
        priprav_cinnost(h);
        h->nfazi = 3;
        h->faze = 0;
        h->novacinnost = true;
    }
}

// Picks one of the six neighbours at random, weighted by its distance from home through vahy.
// Neighbours 8 or more hexes from home weigh nothing, so a human far from home does not stroll at
// all.
void popojdi_clovicku(TQVHuman* h) {
    // A home that is a unit (home column -1) has no hex to weigh the neighbours against: the
    // human stays, rather than reading the unit's number as a row.
    if (h->domovx < 0) return;
    int32_t weight[6];
    int32_t sum = 0;
    for (int32_t d = 0; d < 6; ++d) {
        const int32_t dist = vzdalenost(h->xs + dxh[d], h->ys + dyh[d], h->domovx, h->domovy);
        weight[d] = dist >= 0 && dist < 8 ? vahy[dist] : 0;
        sum += weight[d];
    }
    // Leaves before the draw, as there is no range to draw from and the stream must not advance
    // for nothing.
    if (sum == 0) return;
    int32_t r = rand_cinnosti(sum);
    int32_t d = 0;
    // Walks the weights until the draw is used up. With weights 2, 0, 3 and a draw of 2, direction
    // 0 takes 2, direction 1 takes 0, and direction 2 is chosen, so a zero weight is skipped. The
    // d < 5 bound keeps the index inside the array.
    while (d < 5 && r >= weight[d])
        r -= weight[d++];
    h->SetActivity(d + 1);
    priprav_cinnost(h);
    // The preparation may have cancelled the step, so the activity is checked again before a
    // stroll is made half as long again: 10 phases become 15.
    if (is_step_activity(h->FActivity)) h->nfazi = h->nfazi * 3 / 2;
}

namespace {

// The neighbours a finder looks at: the six around the unit's hex, further out along the same
// directions for the crate and delivery finders of large vehicles.
template <class Fn> TQVUnit* find_around(TQVUnit* u, int32_t reach, Fn qualifies) {
    TQVUnit* found = nullptr;
    for (int32_t d = 0; d < 6; ++d)
        for (int32_t k = 1; k <= reach; ++k) {
            const int32_t x = u->xs + dxh[d] * k, y = u->ys + dyh[d] * k;
            TQVUnit* o = unit_at(x, y);
            // The scan does not stop at a match, so the last one wins: of matches in directions 1
            // and 4, the one in 4 is returned. Stopping early would choose different targets.
            if (o && o != u && qualifies(o)) found = o;
        }
    return found;
}
// Larger bodies cover their nearest hexes themselves, so the scan has to go further out to meet a
// neighbour.
int32_t cargo_reach(const TQVUnit* u) {
    return u->velikost == velikost7 ? 2 : u->velikost == velikost10 ? 3 : 1;
}

// Keeps the last crate in scan order, as find_around does, and does not look at what is in it; a
// caller that cares checks CrateType.
TQVUnit* find_crate(TQVUnit* u, int32_t reach) {
    TQVUnit* found = nullptr;
    for (int32_t d = 0; d < 6; ++d)
        for (int32_t k = 1; k <= reach; ++k) {
            const int32_t x = u->xs + dxh[d] * k, y = u->ys + dyh[d] * k;
            if (!map || invalid_hex(x, y)) continue;
            // Crates are outside the unit table; the hex names the one lying there.
            TQVUnit* o = hexes[y][x].jedn;
            if (o && o != u && o->FTyp == jednbedny) found = o;
        }
    return found;
}

// Each class has a string of work letters in order of preference, and the first letter that finds
// something ends the search. Class 3, "ohAC<", tries repairing a building, then helping to build,
// attacking, and crates. Classes outside 1 to 10 do nothing.
void human_work(TQVHuman* h) {
    static constexpr const char* prefukoly[11] = {"",      "Ah", "ohAC<", "rAh", "lAh", "A",
                                                  "ACoh<", "",   "",      "",    ""};
    const int32_t t = static_cast<int32_t>(get_class_type(*h));
    if (t < 1 || t > 10) return;
    for (const char* p = prefukoly[t]; *p; ++p) {
        const char letter = *p;
        // Attack is tested ahead of jeuvnitr, so a human inside something can still attack, while
        // the other kinds of work need him outside.
        if (letter == 'A') {
            if (h->AttackTarget) {
                zacni_utocit(h, h->AttackTarget);
                return;
            }
            continue;
        }
        if (h->jeuvnitr) continue;
        TQVUnit* found = nullptr;
        switch (letter) {
        case 'C':
            if (h->conese == 0) {
                found = find_crate(h, 1);
                // On a crate FActivity is compared with a unit number, not with an activity code.
                // A crate refused here still counts as found and ends the search.
                if (found && found->CrateType != 4 && found->FActivity != h->cislo)
                    sim::replace_tasks(*h, ukolvezmi, found->xs, found->ys, nullptr, false);
            } else {
                found = zkus_nekam_neco_odevzdat(h);
                if (found) odevzdej_bednicku(h, found);
            }
            break;
        case 'h':
            if ((found = zkus_nekde_pomahat_stavet(h))) zacni_pomahat_stavet(h, found);
            break;
        case 'l':
            if ((found = zkus_nekoho_lecit(h))) zacni_lecit(h, found);
            break;
        case 'o':
            if ((found = zkus_opravit_nejakou_budovu(h))) zacni_opravovat_stavbu(h, found);
            break;
        case 'r':
            if ((found = zkus_neco_opravit(h))) zacni_opravovat(h, found);
            break;
        default: // '<': transport is the carriers' work and has no neighbour finder
            break;
        }
        if (found) return;
    }
}

void vehicle_work(TQVVehicle* v) {
    if (!IsWeaponCargo(v->zbran)) return;
    // Slot 0 is the amount compared with the capacity. Until it is full the vehicle looks for
    // crates alone, and it delivers nothing even when no crate is near.
    if (v->Kolik_ceho_veze[0] < getVehicleMaxCargo(*v)) {
        if (TQVUnit* c = find_crate(v, cargo_reach(v)))
            sim::replace_tasks(*v, ukolvezmi, c->xs, c->ys, nullptr, false);
        return;
    }
    if (TQVUnit* store = zkus_nekam_neco_odevzdat(v); store && store->FActivity != v->cislo)
        Vyloz_nakladak(v, store);
}

} // namespace

void zkus_neco_delat_jednotko(TQVUnit* u) {
    if (TQVHuman* h = as_human(u))
        human_work(h);
    else if (TQVVehicle* v = as_vehicle(u))
        vehicle_work(v);
    else if (as_building(u) && u->max_dosah_utoku > 0 && u->AttackTarget)
        sim::replace_tasks(*u, ukolutok, u->AttackTarget->xs, u->AttackTarget->ys, u->AttackTarget,
                           false);
}

TQVUnit* zkus_nekoho_lecit(TQVUnit* u) {
    return find_around(u, 1,
                       [&](TQVUnit* o) { return unit_is_friend(u, o) && unit_can_be_healed(o); });
}
TQVUnit* zkus_neco_opravit(TQVUnit* u) {
    return find_around(
        u, 1, [&](TQVUnit* o) { return unit_is_friend(u, o) && unit_can_be_fully_repaired(o); });
}
TQVUnit* zkus_opravit_nejakou_budovu(TQVUnit* u) {
    return find_around(u, 1, [&](TQVUnit* o) {
        return unit_is_friend(u, o) && unit_can_repair_building(u, o) &&
               unit_can_be_repaired_building(o, u);
    });
}
TQVUnit* zkus_si_vzit_nejakou_bednicku(TQVUnit* u) {
    return find_crate(u, as_vehicle(u) ? cargo_reach(u) : 1);
}
// Requires the same side, not just a friendly one, and leaves out the unit already held in
// u->transport.
TQVUnit* zkus_nekam_neco_odevzdat(TQVUnit* u) {
    return find_around(u, as_vehicle(u) ? cargo_reach(u) : 1, [&](TQVUnit* o) {
        return o->strana == u->strana && unit_can_store(o) && o != u->transport;
    });
}
TQVUnit* zkus_nekde_pomahat_stavet(TQVUnit* u) {
    return find_around(u, 1,
                       [&](TQVUnit* o) { return unit_is_friend(u, o) && unit_can_be_builded(o); });
}

// Acts on the shared nejlepsi_cil and nejlepsi_ukol, so a search must have filled both for this
// very unit beforehand. The letters are those of human_work, with 'v' for unloading. A null target
// does nothing.
void udelej_to_co_sis_nasla_jednotko(TQVUnit* u) {
    TQVUnit* t = nejlepsi_cil;
    if (!t) return;
    const TQVHuman* human = as_human(u);
    switch (nejlepsi_ukol) {
    case '<':
        sim::replace_tasks(*u, ukoltransport, t->xs, t->ys, t, false);
        if (u->ukol) u->ukol->param1 = 0;
        break;
    case 'A':
        zacni_utocit(u, t);
        break;
    case 'C':
        if (human && human->conese != 0)
            odevzdej_bednicku(u, t);
        else
            sim::replace_tasks(*u, ukolvezmi, t->xs, t->ys, nullptr, false);
        break;
    case 'v':
        if (human)
            odevzdej_bednicku(u, t);
        else
            sim::replace_tasks(*u, ukolvyloz, t->xs, t->ys, t, false);
        break;
    case 'h':
        zacni_pomahat_stavet(u, t);
        break;
    case 'l':
        if (human) zacni_lecit(u, t);
        break;
    case 'o':
        zacni_opravovat_stavbu(u, t);
        break;
    case 'r':
        if (human) zacni_opravovat(u, t);
        break;
    default:
        break;
    }
}

namespace {

void face(TQVUnit* u, const TQVUnit* t) {
    const int32_t d = urci_smer(u->xs, u->ys, t->xs, t->ys);
    if (d >= 0 && d < 6) u->smer = static_cast<uint8_t>(d);
}
// start_activity comes first and the target and stance follow. With zavazipevny a working unit is
// normally not asked to step aside; the asker's macro is told instead.
void start_work(TQVUnit* u, int32_t activity, TQVUnit* target, int32_t faze, int32_t nfazi) {
    start_activity(u, activity, faze, nfazi);
    u->cilcinnosti = target;
    u->zavazeni = zavazipevny;
}
bool faces(const TQVUnit* u, int32_t x, int32_t y) {
    return urci_smer(u->xs, u->ys, x, y) == u->smer;
}
// Turns one sixth towards the target by the shorter side: facing 5 with the target in direction 1
// gives 2, so right. Straight behind (3) goes left. The preparation sets 3 phases from 0, so
// callers set their own counts after this call.
void turn_to_attack(TQVUnit* u, int32_t x, int32_t y) {
    const int32_t d = ((urci_smer(u->xs, u->ys, x, y) - u->smer + 6) % 6 + 6) % 6;
    u->SetActivity(d == 1 || d == 2 ? act_attack_right : act_attack_left);
    priprav_cinnost(u);
}

} // namespace

// The length of a treatment is the side's value of upgrade 46, or 0 without the hook. cil_lezi
// notes whether the patient is down, which is either crawling or having umira set.
void zacni_lecit(TQVUnit* u, TQVUnit* t) {
    const int32_t n =
        UnitSimHooks.get_upgrade_value ? UnitSimHooks.get_upgrade_value(u->strana, 46) : 0;
    start_work(u, act_heal, t, 0, n);
    face(u, t);
    if (TQVHuman* h = as_human(u)) {
        const TQVHuman* patient = as_human(t);
        h->cil_lezi = (patient && patient->plizi) || t->umira != 0;
    }
}
void zacni_opravovat(TQVUnit* u, TQVUnit* t) {
    start_work(u, act_repair_vehicle, t, 0, 40);
    face(u, t);
}
// Checks that helping is allowed before it starts, which the repair starters leave to their
// callers.
void zacni_pomahat_stavet(TQVUnit* u, TQVUnit* t) {
    if (!unit_can_help_build(u, t)) return;
    start_work(u, act_help_build, t, 0, 50);
    if (as_human(u)) face(u, t);
}
void zacni_opravovat_stavbu(TQVUnit* u, TQVUnit* t) {
    start_work(u, act_repair_building, t, 0, 50);
    if (as_human(u)) face(u, t);
}
void zacni_obsazovat(TQVUnit* u, TQVUnit* t) {
    KELM_ASSERT(as_building(t));
    static constexpr int32_t doby[4][11] = {{5, 4, 4, 3, 3, 3, 2, 2, 2, 2, 2},
                                            {13, 12, 11, 10, 10, 9, 9, 8, 8, 8, 7},
                                            {3, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1},
                                            {2, 2, 2, 2, 1, 1, 1, 1, 1, -20, -20}};
    const int32_t kind = building_kind(*t);
    const int32_t row = kind == 0 ? 0 : kind == 1 ? 1 : (kind == 3 || kind == 5) ? 2 : 3;
    const TQVHuman* h = as_human(u);
    const int32_t skill = h ? std::min<int32_t>(h->skills[2], 10) : 0;
    // Rows follow the building kind and columns the skill, capped at 10 to stay inside the row.
    // Kind 1 with skill 0 takes 13 + 49 = 62 phases, kind 5 with skill 3 takes 2 + 49 = 51, and in
    // the last row skill 9 or 10 drops to 29.
    start_work(u, act_capture, t, 0, doby[row][skill] + 49);
    face(u, t);
}
// The pusher takes over the facing of the pushed unit and aims at the hex ahead in that direction.
// Only the fields are set; the next hex is not claimed here.
void zacni_tlacit(TQVUnit* u, TQVUnit* t) {
    start_work(u, act_push_vehicle, t, 1, 100);
    u->smer = t->smer;
    u->dalsix = u->xs + dxh[t->smer % 6];
    u->dalsiy = u->ys + dyh[t->smer % 6];
    u->dalsismer = t->smer;
}

void zacni_utocit(TQVUnit* u, TQVUnit* t) {
    if (!t) return;
    if (povolani(u) == cl_tiger) {
        start_activity(u, act_wait, 1, 2);
        u->cilcinnosti = nullptr;
        u->zavazeni = zavazipevny;
        return;
    }
    if (TQVHuman* h = as_human(u)) {
        // A human who is not crawling must face the target first. This call then starts just a
        // turn of one sixth, so it has to be repeated until the attack itself begins. The target
        // is kept meanwhile.
        if (!faces(h, t->xs, t->ys) && !h->plizi) {
            turn_to_attack(h, t->xs, t->ys);
            h->cilcinnosti = t;
            h->faze = 1;
            h->nfazi = 4;
            return;
        }
        // Apemen here, and animal vehicles below, only take the fixed stance; no attack activity
        // is started for them.
        if (get_class_type(*h) != clt_apeman) start_work(h, act_attack, t, 1, 2);
        h->zavazeni = zavazipevny;
    } else if (const TQVVehicle* v = as_vehicle(u); v && v->typ_vozidla == typvozidla_zvire) {
        u->zavazeni = zavazipevny;
    } else {
        start_work(u, act_attack, t, 1, 2);
    }
}

// True means that the attack has begun; false means that the unit is still turning or cannot
// attack. Crawling humans have to turn too, unlike in zacni_utocit. The hex is not stored, so the
// caller must keep it.
bool zacni_utocit_na_misto(TQVUnit* u, int32_t x, int32_t y) {
    if (as_human(u) && !faces(u, x, y)) {
        turn_to_attack(u, x, y);
        u->cilcinnosti = nullptr;
        u->faze = 0;
        u->nfazi = 4;
        return false;
    }
    if (as_human(u) || as_vehicle(u)) {
        start_work(u, act_attack, nullptr, 1, 2);
        return true;
    }
    return false;
}

void odevzdej_bednicku(TQVUnit* u, TQVUnit* building) {
    TQVHuman* h = as_human(u);
    if (!h || !building) return;
    // Load type 4 is not put into a base: the human keeps it and merely forgets the destination.
    if (h->conese == 4) {
        h->transport = nullptr;
        return;
    }
    const TQVBuilding* b = as_building(building);
    // Without a base the human keeps both load and destination, whereas Vyloz_nakladak throws in
    // the same case.
    if (!b || b->base < 1) return;
    if (UnitSimHooks.add_material_to_base)
        UnitSimHooks.add_material_to_base(b->base, h->conese, h->koliknese);
    h->conese = 0;
    h->koliknese = 0;
    h->transport = nullptr;
}

void Vyloz_nakladak(TQVVehicle* v, TQVUnit* building) {
    const TQVBuilding* b = as_building(building);
    if (!b || b->base < 1) throw Exception("Base error while drop.");
    const int32_t base = b->base;
    // Slots 1 to 3 hold the separate materials. Slot 0, which vehicle_work compares with the
    // capacity, is not touched here, and Update_cargo runs once the others are empty.
    for (int32_t m = 1; m <= 3; ++m) {
        if (UnitSimHooks.add_material_to_base)
            UnitSimHooks.add_material_to_base(base, m, v->Kolik_ceho_veze[m]);
        v->Kolik_ceho_veze[m] = 0;
    }
    v->transport = nullptr;
    if (UnitSimHooks.Update_cargo) UnitSimHooks.Update_cargo(*v);
}

namespace {

// The request is created for the first unit that needs it and shared by the others of the same
// round, so a clear path creates none. Point 0 is the start and is not counted in the length, so
// length + 1 points are copied. akceptovana counts the units given the request.
void ask(TQVUnit* a, TQVUnit* b, int32_t length, const tpoint* plan, tzadost*& request) {
    if (!request) {
        request = nova_zadost(a);
        const int32_t n = std::clamp(length, 0, MaxPlanCesty);
        request->delka_planu = static_cast<uint8_t>(n);
        for (int32_t i = 0; i <= n; ++i)
            request->plan_cesty[i] = plan[i];
    }
    ++request->akceptovana;
    b->plnena_zadost = request;
}

void tell_macro(TQVUnit* a, TQVUnit* b) {
    if (a->macro != 0 && UnitSimHooks.mc_move_reaguj_na_zavazeni)
        UnitSimHooks.mc_move_reaguj_na_zavazeni(*a, *b);
}

// Looks beyond the hex itself, since a large body covers its neighbours as well. Sizes 7 and 10 go
// by the okolni bits of the hex, size 19 tests each neighbour, and small units skip this. x and y
// must already be valid.
void ask_around(TQVUnit* a, int32_t x, int32_t y, int32_t length, const tpoint* plan,
                tzadost*& request) {
    auto consider = [&](int32_t nx, int32_t ny) {
        TQVUnit* b = unit_at(nx, ny);
        if (!b || b == a) return;
        if (b->zavazeni == zavazivolny && !b->plnena_zadost && !sim::is_enemy(*a, *b))
            ask(a, b, length, plan, request);
        else if (b->zavazeni == zavazipevny)
            tell_macro(a, b);
    };
    if (a->velikost == velikost7 || a->velikost == velikost10) {
        const uint8_t around = hexes[y][x].okolni;
        for (int32_t d = 0; d < 6; ++d)
            if (around & bitops[d]) consider(x + dxh[d], y + dyh[d]);
    } else if (a->velikost == velikost19) {
        for (int32_t d = 0; d < 6; ++d)
            if (!invalid_hex(x + dxh[d], y + dyh[d])) consider(x + dxh[d], y + dyh[d]);
    }
}

} // namespace

void zkus_pozadavky_xy(TQVUnit* a, int32_t x, int32_t y, bool nature, int32_t length,
                       const tpoint* plan, tzadost*& request) {
    if (!map || invalid_or_bordering_hex(x, y)) return;
    TQVUnit* b = hexes[y][x].jedn;
    if (b && b != a) {
        // With nature set, a nature unit qualifies even if hostile or fixed. Otherwise the unit
        // must not be an enemy and must be free to move, though a building may ask fixed ones too.
        const bool candidate =
            (nature && b->narod == nat_nature) ||
            (!sim::is_enemy(*a, *b) &&
             (b->zavazeni == zavazivolny || (as_building(a) && b->zavazeni == zavazipevny)));
        bool asked = false;
        // A unit that already serves a request is not given a second one, and the target of the
        // asker's own task is left where it is.
        if (candidate && !b->plnena_zadost && !(a->ukol && a->ukol->cilobj == b)) {
            ask(a, b, length, plan, request);
            asked = true;
        }
        if (b->zavazeni == zavazipevny && !asked) tell_macro(a, b);
    }
    ask_around(a, x, y, length, plan, request);
}

// Unpacks the plan into map hexes and asks the units along it to move. The plan holds one 4-bit
// code per move, lowest first: 0x21 is code 1, then code 2. The unsigned copy makes the shift
// bring in zeros, so the loop ends.
void uhybne_manevry(TQVUnit* u) {
    if (u->velikost < velikost1 || u->velikost > velikost19) {
        AssertionFailure("Cemu se to sakra uhejba???", __FILE__, __LINE__);
    }
    tpoint plan[MaxPlanCesty + 1];
    int32_t n = 0;
    plan[0] = {u->xs, u->ys};
    int32_t x = u->xs, y = u->ys, facing = u->smer;
    for (uint32_t p = static_cast<uint32_t>(u->plan); p != 0 && n < MaxPlanCesty; p >>= 4) {
        const int32_t code = static_cast<int32_t>(p & 15);
        // Small units have map directions in their plan, so the facing plays no part, as in
        // priprav_cinnost.
        if (u->velikost <= velikost2) {
            if (code < 1 || code > 6) continue;
            x += dxh[code - 1];
            y += dyh[code - 1];
            plan[++n] = {x, y};
        } else {
            // The facing follows the moves as the steps will turn it: a move leaves the vehicle
            // facing its direction, or away from it when reversing; turns on the spot turn it.
            if (code == act_left) facing = (facing + 5) % 6;
            if (code == act_right) facing = (facing + 1) % 6;
            if (code < 1 || code > 6) continue;
            // The same formula as in priprav_cinnost, and the two must stay alike or the wrong
            // hexes are cleared. From facing 0, code 4 moves in direction 2 and leaves the facing
            // at 5.
            const int32_t dir = (facing + code + 4) % 6;
            // A ten-hex vehicle reverses straight back, whichever backward move it makes.
            const int32_t to = u->velikost == velikost10 && code > 3 ? (facing + 3) % 6 : dir;
            x += dxh[to];
            y += dyh[to];
            plan[++n] = {x, y};
            facing = code > 3 ? (dir + 3) % 6 : dir;
        }
    }
    // The path is complete before the first unit is asked, because the request takes its copy at
    // that moment.
    tzadost* request = nullptr;
    for (int32_t i = 1; i <= n; ++i)
        zkus_pozadavky_xy(u, plan[i].x, plan[i].y, false, n, plan, request);
}

namespace {

// Shape points are offsets from the position of at, which differs from the asker when a human
// inside a building asks. Nature units are asked as well.
void clear_shape(TQVUnit* asker, const TQVUnit* at, const thexshape* shape) {
    if (!shape) return;
    tpoint plan[MaxPlanCesty + 1];
    int32_t n = 0;
    plan[0] = {at->xs, at->ys};
    const int32_t count =
        std::min<int32_t>(shape->count, static_cast<int32_t>(shape->points.size()));
    for (int32_t i = 0; i < count && n < MaxPlanCesty; ++i)
        plan[++n] = {at->xs + shape->points[i].x, at->ys + shape->points[i].y};
    tzadost* request = nullptr;
    for (int32_t i = 1; i <= n; ++i)
        zkus_pozadavky_xy(asker, plan[i].x, plan[i].y, true, n, plan, request);
}

} // namespace

void vyklidit_vstupy(TQVUnit* u) {
    if (as_vehicle(u)) throw Exception("Vehicle not supported in 'vyklidit_vstupy'");
    const TQVHuman* h = as_human(u);
    // A human asks on behalf of the building he is inside, a building for itself. If that gives no
    // building, nothing is asked.
    const TQVBuilding* b = as_building(h ? h->jeuvnitr : u);
    if (!b) return;
    clear_shape(u, b, b->vchody.get());
}

void vyklidit_vyjezd(TQVUnit* b, int32_t length) {
    if (!as_building(b)) throw Exception("Nikdo jiny nez budova nema vyjezd, aby ho vyklidil");
    const int32_t f = b->smer % 6;
    // Three parallel lanes lead out along the facing, the outer two starting from the rear side
    // neighbours. With length 3 each lane takes g = 2, 3 and 4, nine hexes in all. If MaxPlanCesty
    // is reached, the later lanes are the ones cut short.
    const int32_t starts[3][2] = {{b->xs + dxh[(f + 4) % 6], b->ys + dyh[(f + 4) % 6]},
                                  {b->xs, b->ys},
                                  {b->xs + dxh[(f + 2) % 6], b->ys + dyh[(f + 2) % 6]}};
    tpoint plan[MaxPlanCesty + 1];
    int32_t n = 0;
    plan[0] = {b->xs, b->ys};
    for (const auto& s : starts)
        for (int32_t g = 2; g <= length + 1 && n < MaxPlanCesty; ++g)
            plan[++n] = {s[0] + dxh[f] * g, s[1] + dyh[f] * g};
    tzadost* request = nullptr;
    for (int32_t i = 1; i <= n; ++i)
        zkus_pozadavky_xy(b, plan[i].x, plan[i].y, true, n, plan, request);
}

// The building does not stand yet, so its hexes come from the type's shape, made for facing sm and
// laid at the ordered position. Types outside 1 to the table's end are ignored. u is merely the
// asker, and its own hex is not asked to clear.
void Vyklidit_Prostor_Pro_Budovu(TQVUnit* u, const tbuildingcreate& r) {
    if (r.ntyp < 1 || r.ntyp >= static_cast<int32_t>(defbuildings.buildings.size())) return;
    const std::unique_ptr<thexshape> shape =
        create_shape(defbuildings.buildings[r.ntyp].shape, r.unitcr.sm);
    if (!shape) return;
    tpoint plan[MaxPlanCesty + 1];
    int32_t n = 0;
    plan[0] = {r.unitcr.x, r.unitcr.y};
    const int32_t count =
        std::min<int32_t>(shape->count, static_cast<int32_t>(shape->points.size()));
    for (int32_t i = 0; i < count && n < MaxPlanCesty; ++i)
        plan[++n] = {r.unitcr.x + shape->points[i].x, r.unitcr.y + shape->points[i].y};
    tzadost* request = nullptr;
    for (int32_t i = 1; i <= n; ++i)
        zkus_pozadavky_xy(u, plan[i].x, plan[i].y, true, n, plan, request);
}

} // namespace kelm
