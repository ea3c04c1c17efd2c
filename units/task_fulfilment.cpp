// Task fulfilment and the validity of the first task.
#include "units/task_fulfilment.h"

#include "map/cargo.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_placement.h"
#include "rules/custom_animation.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/rule_lookups.h"
#include "rules/unit_lookups.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/step_preparation.h"
#include "units/unit_sim_calls.h"
#include "units/unit_sim_state.h"
#include "units/unit_tick.h"

namespace kelm {

namespace {

// Carries a unit's first task forward by one tick. pln_ukol drops stale tasks, lets an idle unit
// choose one, rewrites some kinds and finishes those that need no way; for the rest it lifts the
// unit off the map, runs one of three searches, handles work near the target or the arrival,
// starts the first move and puts the unit back. The moves wait in u->plan, where 0 asks for a new
// search, and u->Expire remembers since when no way was found. Removing a first task can end its
// life, so values needed later are copied beforehand.
TQVUnit* inside_of(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h ? h->jeuvnitr : nullptr;
}
// A vehicle or building needs a weapon that attacks; other units attack with their own.
bool weapon_can_attack(const TQVUnit* u) {
    if (!as_vehicle(u) && !as_building(u)) return true;
    return !in_weap_no_attack(unit_base_weapon(*u));
}
// The fog group of the unit's side.
size_t fog_group(const TQVUnit* u) {
    return static_cast<size_t>(side_fog[static_cast<size_t>(u->strana) % 10] % 10);
}
// The unit on a task's hex when the fog group of `u` sees it; none otherwise.
TQVUnit* seen_unit_on(const TQVUnit* u, const tukol& t) {
    if (!map || invalid_hex(t.cilxs, t.cilys)) return nullptr;
    TQVUnit* there = hexes[t.cilys][t.cilxs].jedn;
    if (!there || there == u) return nullptr;
    // With druh_fogu other than 0 sight is not checked, and whatever stands on the hex counts as
    // seen.
    return druh_fogu != 0 || there->kdokolikvidi[fog_group(u)] > 0 ? there : nullptr;
}
bool is_invisible(const TQVUnit* u) {
    return u->FActivity == act_invisible;
}
// Only buildings of these kinds may be the ends of a transport: the target must be one, and so
// must the unit holding the task if it is a building.
bool store_kind(int32_t k) {
    return k == 0 || k == 1 || k == 35;
}

void wait(TQVUnit* u, int32_t ticks) {
    start_activity(u, act_wait, 0, ticks);
    u->zavazeni = zavaziceka;
}

// Called wherever a search has just produced a way, so the units standing on it are asked to move
// before the first step is taken.
void start_moves(TQVUnit* u) {
    uhybne_manevry(u);
}

// The impossible-order feedback of a player's task.
void impossible(TQVUnit* u) {
    // Only orders given by the player are answered with the hint and the voice; a task the unit or
    // the computer chose fails silently.
    if (!u->odhrace) return;
    sim::hint(u->strana, 457, 3000);
    sim::exclamation(at_imposible_order, *u, 0, 0, false);
}

// Tasks done without moving; true when the kind is one of them.
bool at_once(TQVUnit* u, tukol& t) {
    // True ends pln_ukol for this tick, whether or not the task was removed. A kind that returns
    // true and stays in the list therefore holds up all tasks behind it.
    switch (t.druh) {
    case ukolvolno:
        u->freemode = true;
        if (sim::ready(*u)) u->zavazeni = zavazivolny;
        info_zmeneno = true;
        ikony_zmeneny = true;
        if (ActiveUnit) {
            MikroParams[u->strana % 10].SelectedFree = true;
            MikroParams[u->strana % 10].SelectedHold = false;
        }
        remove_first_task(u, false);
        return true;
    case ukolhlidat:
        u->freemode = false;
        u->zavazeni = zavazipevny;
        // The guarded hex becomes the unit's home, replacing the earlier one.
        u->domovx = u->xs;
        u->domovy = u->ys;
        MikroParams[u->strana % 10].SelectedHold = true;
        remove_first_task(u, false);
        return true;
    case ukolotoc: {
        const int32_t x = t.cilobj ? t.cilobj->xs : t.cilxs, y = t.cilobj ? t.cilobj->ys : t.cilys;
        const int32_t d = urci_smer(u->xs, u->ys, x, y);
        if (d >= 0 && d < 6 && !as_building(u)) {
            // The unit leaves the map while it turns, because another facing may cover other hexes
            // and its own would block the test. If the new facing does not fit, the old one
            // returns, and the unit is placed again either way.
            remove_unit_correctly(u, false);
            const uint8_t old = u->smer;
            u->smer = static_cast<uint8_t>(d);
            if (!can_place_unit(u)) u->smer = old;
            place_unit_correctly(u, false);
        }
        // As the last task the turn stays in the list and is repeated, so the unit keeps facing a
        // target that moves. A task added behind it ends the turning.
        if (t.dalsi) remove_first_task(u, false);
        return true;
    }
    case ukolhlasse:
        start_activity(u, act_wait, 0, t.param1 < 1 ? 35 : t.param1);
        remove_first_task(u, false);
        return true;
    case ukolcancel:
        if (!as_building(u)) remove_first_task(u, false);
        return true;
    case ukolSailEvent: {
        // Copied before the removal, since t belongs to the task being removed.
        const int32_t p = t.param1;
        remove_first_task(u, false);
        sim::event(SE_TaskSailEvent, {u->cislo, p});
        return true;
    }
    case ukolanim:
        // The bounds protect the index into anim_nfazi; a number outside 1 to 27 plays nothing,
        // but the task is still removed.
        if (t.param1 >= 1 && t.param1 <= 27) {
            start_activity(u, act_animate, 0, anim_nfazi[t.param1]);
            u->typanim = t.param1;
        }
        remove_first_task(u, false);
        return true;
    case ukolanimcustom: {
        // The custom-animation table's entry of that number; an unknown number plays none.
        const int32_t index = CustomAnimationINI ? CustomAnimationINI->GetAnim(t.param1) : -1;
        u->typanim = std::max(index, 0);
        if (index >= 0)
            start_activity(u, act_animate_custom, 0, CustomAnimationINI->Entry(index).Phases);
        remove_first_task(u, false);
        return true;
    }
    case ukolvstan:
        if (const TQVHuman* h = as_human(u); h && h->plizi) {
            start_activity(u, act_up, 0, 15);
            // The movement direction is the reverse of the facing: facing 1 gives 4, facing 5
            // gives 2. A unit that is not crawling merely loses the task.
            u->smerpoh = static_cast<uint8_t>((u->smer + 3) % 6);
        }
        remove_first_task(u, false);
        return true;
    case ukolpause:
        if (!as_building(u)) remove_first_task(u, false);
        return true;
    // These tasks stay first and do nothing here. They end when zkontroluj_aktualnost_ukolu
    // rejects them or when they are removed from elsewhere.
    case ukolblbost:
    case ukolMcCommand:
    case ukolvyjed:
    case ukolcekejvbudove:
    case ukolStuj:
        return true;
    default:
        break;
    }
    // Work of other parts: upgrades, research, construction, links, cargo, artefacts, charges,
    // invisibility, self-destruction, getting out, lying down, scripted targets, animations.
    static const ttaskkinds others = [] {
        ttaskkinds k;
        for (ttaskkind c : {ukolUnlink,          ukolMakeInvisible,   ukolSelfDestruction,
                            ukolvystup,          ukolplaceweapon,     ukolCarabineOn,
                            ukolupgrade,         ukollehni,           ukolLink,
                            ukolzkoumej,         ukolkonstruuj,       ukolCargoUnload,
                            ukolTransportStop,   ukolSabreOn,         ukolfire,
                            ukolRebuildToBunker, ukolRebuildToTurret, ukolCtLink,
                            ukolCtUnlink,        ukolUseArtefact,     ukolLinkToBase,
                            ukolTargetableSAIL})
            k.set(c);
        return k;
    }();
    if (!others.test(t.druh)) return false;
    // The hook takes over the task, including its removal. If it is absent or declines, the task
    // is dropped, so the unit cannot hang on work nobody does.
    if (UnitSimHooks.task_at_once && UnitSimHooks.task_at_once(*u, t)) return true;
    remove_first_task(u, false);
    return true;
}

// Rewrites of the first task before it is worked on; true when pln_ukol ends here.
bool rewrite(TQVUnit* u) {
    tukol& t = *u->ukol;
    switch (t.druh) {
    case ukoltransport:
        if (TQVBuilding* b = as_building(u)) {
            // The order sets the standing destination and cargo of the building itself. A missing
            // target or a cargo of 0 cancels the transport.
            if (t.cilobj && t.param1 != 0) {
                b->transport = t.cilobj;
                b->transport_mat = static_cast<uint8_t>(t.param1);
            } else {
                b->transport = nullptr;
            }
            remove_first_task(u, false);
            return true;
        }
        break;
    case ukolBeginMaintenance: {
        TQVUnit* vehicle = inside_of(u);
        const TQVVehicle* own = as_vehicle(u);
        // Worked out before the task is removed. Maintenance needs a crew: either the unit sits in
        // a vehicle or it is a vehicle with a driver.
        const bool crewed = as_vehicle(vehicle) || (own && own->driver);
        remove_first_task(u, false);
        if (crewed && !(vehicle && vehicle->ukol && vehicle->ukol->druh == ukolBeginMaintenance)) {
            TQVUnit* v = vehicle ? vehicle : u;
            // Each task goes to the front, so they are added backwards: the unit gets out, does
            // the maintenance and then boards the same vehicle again.
            sim::add_task_front(*u, ukolnastup, v->xs, v->ys, v, u->odhrace);
            sim::add_task_front(*u, ukolMaintenance, 0, 0, nullptr, u->odhrace);
            sim::add_task_front(*u, ukolvystup, 0, 0, nullptr, u->odhrace);
        }
        // With new tasks in the list pln_ukol goes on, and getting out, now the first task, is
        // started in the same tick.
        return !u->ukol;
    }
    case ukolsbirej:
        // Collecting that is followed anywhere later by unloading or a transfer becomes a plain
        // pick-up; otherwise it stays as it is.
        for (const tukol* n = t.dalsi.get(); n; n = n->dalsi.get())
            if (n->druh == ukolTransfer || n->druh == ukolCargoUnload || n->druh == ukolvyloz) {
                t.druh = ukolvezmi;
                break;
            }
        break;
    case ukolUtecOdNepritele:
        // Home follows the fleeing unit to its present hex, so it is not tied to the place it ran
        // from.
        u->domovx = u->xs;
        u->domovy = u->ys;
        break;
    case ukolAttackFogObject:
        // The remembered object is seen again: attack what stands there now.
        if (TQVUnit* there = seen_unit_on(u, t); there && there->FTyp == t.param1) {
            // The old moves led towards the remembered hex. Clearing them forces a new search for
            // a way to the unit seen there.
            u->plan = 0;
            t.druh = ukolutok;
            t.cilobj = there;
        }
        break;
    case ukolCaptureFogBuilding:
        if (TQVUnit* there = seen_unit_on(u, t)) {
            const bool may_capture = UnitSimHooks.unit_can_capture_building &&
                                     UnitSimHooks.unit_can_capture_building(*u, *there);
            t.druh = may_capture ? ukolvlez : ukolutok;
            t.cilobj = there;
        }
        break;
    case ukolEverybodyExit:
        remove_first_task(u, false);
        if (TQVBuilding* b = as_building(u)) {
            // The occupants are numbered from 1. Each gets its own exit task ahead of whatever it
            // was doing.
            for (int32_t i = 1; i <= b->nuvnitr && i <= maxuvnitr; ++i)
                if (b->uvnitr[i])
                    sim::add_task_front(*b->uvnitr[i], ukolvylez, 0, 0, nullptr, false);
        } else if (inside_of(u)) {
            sim::add_task_front(*u, ukolvylez, 0, 0, nullptr, false);
        }
        return true;
    default:
        break;
    }
    return false;
}

int32_t path_search(TQVUnit* u);

// The searches answer what they found: above 0 a way, 0 the goal reached, -1 no way.
int32_t target_search(TQVUnit* u) {
    tukol& t = *u->ukol;
    if (u->typ_utoku == 23) return -1;
    const bool aggressive_move = t.druh == ukolagrjed;
    // The kind is changed for the search and the flag keeps the difference: only a real aggressive
    // move goes on along its path when there is nothing to fight.
    if (aggressive_move) t.druh = ukolagrhledejcile;
    // Cleared so that the result of another unit's search cannot be mistaken for this one's; a
    // search that fails early may leave both untouched.
    nejlepsi_ukol = ukolnic;
    nejlepsi_cil = nullptr;
    int32_t plan =
        UnitSimHooks.hledej_cile ? UnitSimHooks.hledej_cile(*u, defml.search_max_job) : -1;
    // A target the unit cannot see is no target.
    if (nejlepsi_cil && is_invisible(nejlepsi_cil)) plan = -1;
    u->plan = plan;
    if (plan > 0) {
        // The flight becomes the task itself, so the validity check and the rewrite of later ticks
        // treat the unit as fleeing.
        if (nejlepsi_ukol == ukolUtecOdNepritele) t.druh = ukolUtecOdNepritele;
        u->stesk = 0;
        u->freeindex = 0;
        start_moves(u);
        return plan;
    }
    if (plan < 0) {
        // Nothing left to repair means the maintenance is done; after a pause of 35 ticks the next
        // task, such as boarding again, has its turn.
        if (t.druh == ukolMaintenance) {
            remove_first_task(u, false);
            u->plan = 0;
            wait(u, 35);
            return -1;
        }
        // A fleeing human whose vehicle waits near by runs back into it.
        if (nejlepsi_ukol == ukolUtecOdNepritele && HomeInVehicle(u)) {
            // For a unit whose home is a vehicle, domovy is read as that vehicle's unit number,
            // not as a map row. Plan 0 makes the next tick search for the way to it.
            if (TQVUnit* home = unit_by_number(u->domovy)) {
                t.druh = ukolnastup;
                t.cilobj = home;
                t.cilxs = home->xs;
                t.cilys = home->ys;
                u->plan = 0;
                return -1;
            }
        }
        if (t.druh == ukolhledejcile) {
            remove_first_task(u, false);
            u->plan = 0;
            // Counts fruitless searches in a row; a search that finds a way sets it back to 0.
            ++u->freeindex;
            return -1;
        }
        // The kind must be set back before path_search is called, since path_search reads it to
        // choose how to treat a failure.
        t.druh = ukolagrjed;
        u->plan = 0;
        // An aggressive move with nothing to fight goes on towards its hex.
        return aggressive_move ? path_search(u) : -1;
    }
    // Found next to the unit.
    const bool keep = t.druh == ukolMaintenance || (t.druh == ukolagrhledejcile && u->odhrace);
    if (!keep)
        remove_first_task(u, false);
    else if (t.druh == ukolagrhledejcile && nejlepsi_ukol == ukolnic)
        t.druh = ukolagrjed;
    // Acts on nejlepsi_ukol and nejlepsi_cil, so no other search may run between hledej_cile and
    // this call.
    udelej_to_co_sis_nasla_jednotko(u);
    return -1; // the found work replaces the arrival
}

int32_t step_aside_search(TQVUnit* u) {
    // The requester is gone, so there is nobody to make room for. The request is closed together
    // with the task, and -1 keeps the arrival code from running.
    if (!u->plnena_zadost || !u->plnena_zadost->ci) {
        remove_first_task(u, false);
        vyhoveno_zadosti(u);
        u->plan = 0;
        return -1;
    }
    int32_t plan =
        UnitSimHooks.zkousej_uhnout ? UnitSimHooks.zkousej_uhnout(*u, kDodgeSearchLimit) : 0;
    // Having nowhere to go counts as having arrived: the 0 leads to arrival, which removes the
    // task and closes the request instead of trying again every tick.
    if (plan < 1) plan = 0;
    u->plan = plan;
    if (plan > 0) start_moves(u);
    return plan;
}

int32_t path_search(TQVUnit* u) {
    tukol& t = *u->ukol;
    const ttaskkind kind = t.druh;
    const int32_t plan =
        UnitSimHooks.hledej_cestu ? UnitSimHooks.hledej_cestu(*u, kPathSearchLimit) : -1;
    u->plan = plan;
    // Expire is the tick of the first failure, 0 when there is none. For ukolpopojed standing on
    // the goal does not clear it; only a way found does.
    if (plan > 0 || (plan == 0 && kind != ukolpopojed)) u->Expire = 0;
    if (plan > 0) start_moves(u);
    if (kind == ukolpopojed) {
        const bool was_expiring = u->Expire != 0;
        // A second failure in a row also takes out the task behind this one, by linking past it,
        // so the unit does not return to the goal it could not reach.
        if (plan < 1 && was_expiring) {
            if (t.dalsi) {
                std::shared_ptr<tukol> keep = u->ukol;
                keep->dalsi = keep->dalsi->dalsi;
            }
            if (u->macro != 0 && UnitSimHooks.Mc_expire) UnitSimHooks.Mc_expire(*u);
        }
        if (u->odhrace) {
            // The task goes at once, but the moves found must survive it. nervozita and plan are
            // therefore written back after the removal, and moves still takes the first step this
            // tick.
            const int32_t nerv = u->nervozita;
            remove_first_task(u, false);
            u->nervozita = nerv;
            u->plan = std::max(plan, 0);
            return -1;
        }
    }
    if (plan == -1 && kind == ukolutok && (Unit_is_tiger(u) || Unit_is_prakun(u))) {
        // A hunting animal without a way gives its prey up.
        remove_first_task(u, false);
        u->Expire = 0;
        u->plan = 0;
        return -1;
    }
    if (plan == -1) {
        // Only the first failure starts the clock; later ones must not restart it, or the task
        // would never expire.
        if (u->Expire == 0) u->Expire = tick;
        if (kind != ukolsbirej) {
            sim::event(SE_TaskImpossible, {u->cislo});
            impossible(u);
        }
        // Until the time is up the task stays and plan 0 repeats the search, as the obstacle may
        // move away. After that the task is dropped, and after ukolpopojed a collecting task
        // directly behind it goes too.
        if (tick - u->Expire > MaxTaskExpireTime) {
            if (u->macro != 0 && UnitSimHooks.Mc_expire) UnitSimHooks.Mc_expire(*u);
            const bool after_p = kind == ukolpopojed;
            remove_first_task(u, false);
            if (after_p && u->ukol && u->ukol->druh == ukolsbirej) remove_first_task(u, false);
            u->Expire = 0;
            impossible(u);
        }
        u->plan = 0;
        if (TQVHuman* h = as_human(u)) zkus_neco_rict(h);
    }
    return plan;
}

// The arrival work of the kinds built here; true when the kind was handled.
bool arrival(TQVUnit* u) {
    tukol& t = *u->ukol;
    switch (t.druh) {
    case ukoljed:
        // A last move order with a target unit means following it: the unit waits and then looks
        // for a way again. Reaching a building's side ends the order, as does any task queued
        // behind it.
        if (t.cilobj && !t.dalsi) {
            if (!(as_building(t.cilobj) && je_vedle_simple(u, t.cilobj))) {
                wait(u, defml.waiting_follow);
                return true;
            }
        }
        {
            // Read before the removal. The completion call comes only if no further move follows,
            // so a chain of waypoints is reported once, at its end.
            const bool player = u->odhrace;
            remove_first_task(u, false);
            if (player && !(u->ukol && (u->ukol->druh == ukoljed || u->ukol->druh == ukolagrjed)))
                sim::exclamation(at_Order_completed, *u, ex_MovementCompleted, 0, false);
        }
        return true;
    case ukolutok: {
        TQVUnit* target = t.cilobj;
        const bool in_range = target && UnitSimHooks.jednotka_v_dostrelu &&
                              UnitSimHooks.jednotka_v_dostrelu(*u, *target);
        // Only a person starts the attack activity here. Other units wait, for a time that depends
        // on the range, and the task remains, so the range is tested again afterwards.
        if (as_human(u)) {
            if (in_range)
                zacni_utocit(u, target);
            else
                wait(u, defml.waiting_cannot);
        } else {
            wait(u, in_range ? defml.waiting_attack : defml.waiting_cannot);
        }
        return true;
    }
    case ukoluhni:
        remove_first_task(u, false);
        vyhoveno_zadosti(u);
        return true;
    // Reported as handled so that the task stays in the list instead of being removed as
    // completed.
    case ukolpopojed:
        return true;
    default:
        return false;
    }
}

void moves(TQVUnit* u) {
    if (u->FActivity != act_none || u->plan <= 0) return;
    // A hovercraft with stav2 0 first rises for 20 ticks. The plan is left untouched, so the move
    // itself starts on a later tick.
    if (const TQVVehicle* v = as_vehicle(u);
        v && v->typ_pohybu == pohyb_vznasedlo && u->stav2 == 0) {
        start_activity(u, act_fly_up, 0, 20);
        return;
    }
    u->stesk = 0;
    const int32_t previous = u->FActivity;
    // The lowest four bits are the next activity and the rest stays for later: plan 33 starts
    // activity 1 and leaves 2. The activity must be set before priprav_cinnost, which prepares
    // that step.
    u->SetActivity(u->plan % 16);
    u->plan /= 16;
    priprav_cinnost(u);
    if (TQVHuman* h = as_human(u); h && (Unit_is_tiger(h) || Unit_is_prakun(h))) {
        if (h->Bezi == 2) {
            h->Bezi = 0;
        } else if (h->Bezi == 1) {
            h->Bezi = 2;
            h->nfazi /= 2;
        } else if (h->FActivity == act_forward && previous == act_forward) {
            h->Bezi = 1;
            h->nfazi /= 2;
        }
    }
}

} // namespace

bool is_task_no_active(ttaskkind kind) {
    return kind == ukolUnlink || kind == ukolSelfDestruction || kind == ukolvystup ||
           kind == ukolLink || kind == ukolCargoUnload || kind == ukolvylez;
}

// More than a test: it starts the clock of a timed stop, closes abandoned requests to step aside
// and updates collecting tasks. Calling it an extra time can therefore change the task.
bool zkontroluj_aktualnost_ukolu(TQVUnit* u) {
    if (!u->ukol) return true;
    tukol& t = *u->ukol;
    const tukol* next = t.dalsi.get();
    switch (t.druh) {
    case ukolrekvalifikuj:
    case ukolvylez:
        return as_building(inside_of(u)) != nullptr;
    case ukolSpaceShifting:
    case ukolTimeShifting:
        return povolani(u) == 9;
    case ukolRebuildToBunker:
    case ukolRebuildToTurret: {
        const int32_t k = building_kind(*u);
        return k >= 31 && k <= 33;
    }
    case ukolStuj:
        // Without a duration the stop lasts until another task is queued. With one, param2 takes
        // the tick of the first check: 100 ticks begun at 5000 hold up to 5099 and fail at 5100.
        if (t.param1 == 0) return next == nullptr;
        if (t.param2 == 0) {
            t.param2 = tick;
            return true;
        }
        return tick < t.param1 + t.param2;
    case ukolCtLink:
    case ukolCtUnlink:
        return building_kind(*u) == 36 || (as_vehicle(u) && unit_base_weapon(*u) == 31);
    case ukolUseArtefact:
    case ukolplaceweapon:
    case ukolpause:
    case ukolcancel:
    case ukolTransportStop:
    case ukolupgrade:
    case ukolzkoumej:
    case ukolkonstruuj:
        return as_building(u) != nullptr;
    case ukoltransport:
        return (!as_building(u) || store_kind(building_kind(*u))) && t.cilobj &&
               store_kind(building_kind(*t.cilobj));
    case ukoluhni:
        // The request stands only while the requester has a task or is in act_factory_inside.
        // Otherwise it is closed here, because pln_ukol will merely remove the task.
        if (u->plnena_zadost && u->plnena_zadost->ci &&
            (u->plnena_zadost->ci->ukol || u->plnena_zadost->ci->FActivity == act_factory_inside))
            return true;
        vyhoveno_zadosti(u);
        return false;
    case ukolutok:
        return weapon_can_attack(u);
    case ukolUnlink:
    case ukolLink:
        return as_vehicle(u) && as_vehicle(u)->controler == 2;
    case ukolSelfDestruction:
        return as_vehicle(u) && u->narod == 2 && !u->SelfDestruction;
    case ukoljed:
        return !as_building(u) && !(t.cilobj && inside_of(u) == t.cilobj);
    case ukolrefuel:
    case ukolTargetableSAIL:
        return true;
    case ukolDismantle:
        return povolani(u) == 2 || povolani(u) == 16;
    case ukolCarabineOn:
    case ukolSabreOn:
        return povolani(u) == 11;
    case ukolcekejvbudove: {
        TQVUnit* b = inside_of(u);
        // Waiting makes sense only while the building has a task or an activity; for kinds 2, 3
        // and 6 to 8 the unit must also have the matching profession.
        if (!as_building(b) || (!b->ukol && b->FActivity == act_none)) return false;
        const int32_t k = building_kind(*b);
        if (k == 2 || k == 3) return povolani(u) == 3;
        if (k >= 6 && k <= 8) return povolani(u) == 4;
        return true;
    }
    case ukolLinkToBase:
        return as_building(u) && t.cilobj && as_building(t.cilobj);
    case ukolagrhledejcile:
    case ukolhledejcile:
        // Looking for targets gives way to any order queued behind it, except a patrol point.
        return !next || next->patrol;
    case ukolSoporific:
        return povolani(u) == 5;
    case ukolsbirej: {
        if (as_building(u)) return false;
        bool valid = true;
        if (!map || invalid_hex(t.cilxs, t.cilys)) return false;
        const TQVUnit* there = hexes[t.cilys][t.cilxs].jedn;
        const bool seen =
            jakvidet(t.cilxs, t.cilys, static_cast<size_t>(side_fog[u->strana % 10] % 10)) > 0;
        // Crates remembered under fog are still believed in. Only a hex in sight without crates
        // clears param1, and the task fails if the unit has already been there, carries nothing
        // and has something else to do.
        if (seen && !(there && there->FTyp == jednbedny)) {
            t.param1 = 0;
            const TQVHuman* h = as_human(u);
            const TQVVehicle* v = as_vehicle(u);
            const bool carries = h ? h->conese != 0 : v && v->Kolik_ceho_veze[0] > 0;
            valid = !(next && t.param2 == 1 && !carries);
        }
        // Set after the test above, so the task survives the check in which the unit first comes
        // within one hex and can fail from the next one on.
        if (vzdalenost(u->xs, u->ys, t.cilxs, t.cilys) <= 1) t.param2 = 1;
        return valid;
    }
    case ukolUtecOdNepritele:
        // A flight lasts as long as its moves. It is never searched again: once the plan is used
        // up or another order arrives, it is dropped.
        return !next && u->plan != 0;
    case ukolutoknamisto:
        if (!weapon_can_attack(u)) return false;
        // These attack types may always target the ground; any other needs HasAttackGround to
        // allow it.
        switch (u->typ_utoku) {
        case 4:
        case 6:
        case 7:
        case 12:
        case 19:
        case 23:
            return true;
        default:
            return HasAttackGround(*u);
        }
    case ukolMechLink:
        return as_human(u) && t.cilobj && as_vehicle(t.cilobj);
    case ukolEverybodyExit:
        return as_human(u) || as_building(u);
    case ukolfire:
        return unit_can_fire_charges(u);
    case ukolstav:
        return unit_can_build(u);
    case ukolvezmi:
    case ukolvezmineco:
        return unit_can_carry(u);
    case ukolContaminate:
        return Unit_can_contaminate(u);
    case ukolMakeInvisible:
        return Unit_can_be_invisible(u);
    case ukolPlaceTeleportExit:
        return Unit_can_PlaceTeleportExit(u);
    case ukolRecycle:
        return unit_is_mechanical(u);
    case ukolochoc:
        return Unit_can_tame(u, t.cilobj);
    case ukollehni:
    case ukolvstan:
        return unit_can_crawl(u);
    case ukolPlaceHiddenCamera:
        return Unit_can_PlaceHiddenCamera(u);
    case ukolpomstav:
        return unit_can_help_build(u, t.cilobj);
    case ukolHack:
        return Unit_can_hack(u) && t.cilobj && t.cilobj->strana != u->strana;
    case ukolheal:
        return unit_can_heal(u);
    case ukoloprstav:
        return unit_can_repair_building(u, t.cilobj);
    case ukolplace:
        return unit_can_place_charges(u);
    case ukolrepair:
        return unit_can_repair(u);
    case ukolCargoUnload:
        return unit_carry(u, true);
    case ukolAttackFogObject:
    case ukolCaptureFogBuilding:
        // Valid while the remembered hex lies under fog, or something stands there.
        if (!map || invalid_hex(t.cilxs, t.cilys)) return false;
        return jakvidet(t.cilxs, t.cilys, fog_group(u)) == 0 ||
               hexes[t.cilys][t.cilxs].jedn != nullptr;
    default:
        // A task without a rule of its own suits every unit except a building.
        return !as_building(u);
    }
}

void zkus_neco_rict(TQVHuman* h) {
    if (h->plan <= 0) return;
    // Five values in a hundred pass. The draw comes before the tests on the task, so moving it
    // would change how many numbers the rand_hlasky stream gives out.
    if (rand_hlasky(100) >= 5) return;
    if (!h->ukol) return;
    int32_t kind = 0;
    switch (h->ukol->druh) {
    case ukolutok: {
        kind = 2;
        const int32_t best = UnitSimHooks.bestres ? UnitSimHooks.bestres() : 0;
        // The dearer the way to the target, the likelier an order reply instead of a battle cry: a
        // cost of 450 gives 250 in 500, and from 700 on it is certain.
        if (best >= 200) kind = rand_hlasky(500) < best - 200 ? 1 : 2;
        break;
    }
    case ukolvezmi:
    case ukoljed:
    case ukolagrjed:
        kind = 1;
        break;
    default:
        return;
    }
    if (!h->odhrace) return;
    if (kind == 1)
        sim::exclamation(at_Order, *h, ex_force, 77, false);
    else
        sim::exclamation(at_in_combat, *h, 0, 0, false);
}

void pln_ukol(TQVUnit* u) {
    // Tasks that no longer make sense (a dead target, a lost cargo) are dropped from the front;
    // a patrol point that no longer makes sense is removed for good (not sent round to the end
    // of the patrol) and ends the check for this tick.
    while (u->ukol && !zkontroluj_aktualnost_ukolu(u)) {
        // The moves and the failure clock belong to the dropped task; left in place, they would be
        // applied to the next one.
        u->plan = 0;
        u->Expire = 0;
        if (u->ukol->patrol) {
            remove_first_task(u, true);
            break;
        }
        remove_first_task(u, false);
    }
    // A human inside a building works by the building's rules, not by its task list.
    if (as_building(inside_of(u))) {
        // inside_of yields something only for a human, so the cast cannot give null here.
        if (UnitSimHooks.pln_ukol_v_budove) UnitSimHooks.pln_ukol_v_budove(*as_human(u));
        return;
    }
    // Without a task the unit may choose one itself; a unit busy with an activity waits for it.
    jestli_nemas_zadny_ukol_tak_si_neco_vymysli(u);
    if (!u->ukol || u->FActivity != act_none) {
        // Being idle or busy stops the clock, so a task expires only after an unbroken run of
        // failed searches.
        u->Expire = 0;
        return;
    }
    // Some task kinds turn into others before they run: a transport, maintenance, collecting,
    // running away, a remembered fog target seen again, everybody leaving a building.
    if (rewrite(u) || !u->ukol) return;
    // Tasks that need no way to go are done here and now.
    if (at_once(u, *u->ukol)) return;
    if (!u->ukol) return;

    // Every other task needs a way: a path, a target or a place to step aside to, found while
    // the unit is off the map so that its own hexes do not block the search. Without credit left
    // this tick the unit waits and is the first to search next tick.
    bool searched = false;
    int32_t found = 0;
    // A person inside a vehicle has no hexes of its own to clear, so it is neither taken off the
    // map nor put back.
    const bool placed_before = !as_building(u) && u->placed && u->cislo >= 1 && !inside_of(u);
    if (!as_building(u)) {
        // Only units that need a search are held back; one with moves left goes on without credit.
        // The first unit refused is noted for the next tick, and later ones must not overwrite it.
        if (u->plan == 0 && kreditu_k_dispozici < 0) {
            start_activity(u, act_wait, 0, 1);
            if (new_first_unit == 0) new_first_unit = u->cislo;
            return;
        }
        // From here to the end of the function there must be no early return, or the unit would
        // stay off the map.
        if (placed_before) remove_unit_correctly(u, false);
        if (u->plan == 0) {
            searched = true;
            const ttaskkind k = u->ukol->druh;
            if (k == ukolMaintenance || k == ukolagrhledejcile || k == ukolagrjed ||
                k == ukolhledejcile)
                found = target_search(u);
            else if (k == ukoluhni)
                found = step_aside_search(u);
            else if (k != ukolUtecOdNepritele)
                found = path_search(u);
        }
    }
    // Work that starts near the target, then the arrival: a search that found the unit already
    // there completes the task (or hands it to its owner).
    bool acted = false;
    // Also reached by buildings, for which no search was made, and by units with moves still left;
    // the hook may finish the work before the target hex is reached.
    if (u->ukol && u->FActivity == act_none && UnitSimHooks.task_near)
        acted = UnitSimHooks.task_near(*u, *u->ukol);
    // Everything is tested again because the searches and the hook may have changed the task or
    // started an activity. A result of -1 is not an arrival, even though plan is 0.
    if (!acted && u->ukol && u->plan == 0 && u->FActivity == act_none && searched && found == 0) {
        if (!arrival(u)) {
            const bool handled =
                UnitSimHooks.task_arrival && UnitSimHooks.task_arrival(*u, *u->ukol);
            // An arrival nobody handled ends the task, so it is not found completed again each
            // tick. ukolpopojed is spared.
            if (!handled && u->ukol && u->ukol->druh != ukolpopojed) remove_first_task(u, false);
        }
    }
    if (u->ukol && u->ukol->druh == ukolUtecOdNepritele && u->plan == 0 && u->FActivity == act_none)
        remove_first_task(u, false);
    // The first step of the way found.
    moves(u);
    // The unit goes back onto the hexes it was taken off for the search, unless it went into a
    // building (its hex is the building's now) or left the map meanwhile.
    if (placed_before && u->placed && !inside_of(u)) place_unit_correctly(u, false);
}

} // namespace kelm
