// Task-list operations, patrol loops and the task-pushing helpers of the simulation.
#include "session/orders/task_list_ops.h"

#include "core/startup/global_init.h"
#include "map/cargo.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_actions.h"
#include "map/unit_placement.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "rules/rule_blocks.h"
#include "rules/rule_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "units/activity_codes.h"
#include "units/unit_sim_hooks.h"

namespace kelm {

namespace {

// Edits the task list of a unit, a chain owned from u.ukol through each dalsi, and moves units by
// teleport or shift. Three functions put in a blank task: one replaces the list, one appends, one
// prepends. Each returns a pointer that the list still owns, and the caller fills in kind and
// target afterwards. The patrol, cargo, approach and flight helpers read the list and build on
// these three. Teleport_unit does the placing for the shift functions as well, and leaves the unit
// in an activity that completes the move later.
void clear_full_search(TQVUnit& u) {
    if (TQVVehicle* v = as_vehicle(&u)) v->Full_search = false;
}

tukol* last_task(const TQVUnit& u) {
    tukol* t = u.ukol.get();
    while (t && t->dalsi)
        t = t->dalsi.get();
    return t;
}

// A human inside a vehicle does not count, only one inside a building.
bool human_inside_building(const TQVUnit& u) {
    const TQVHuman* h = as_human(&u);
    return h && h->jeuvnitr && h->jeuvnitr->FTyp == jednbudova;
}

// Returns null off the map, so a caller can walk rings across the edge without its own check. The
// row index comes first.
TQVUnit* unit_on_hex(int32_t x, int32_t y) {
    if (!map || invalid_hex(x, y)) return nullptr;
    return hexes[y][x].jedn;
}

bool is_move(ttaskkind k) {
    return k == ukoljed || k == ukolagrjed;
}

// The kinds after which an appended order may close or open a patrol loop: the moves and the
// kinds an order on a unit target creates.
bool patrol_kind(ttaskkind k) {
    switch (k) {
    case ukoljed:
    case ukolagrjed:
    case ukoltlac:
    case ukolTransfer:
    case ukolnastup:
    case ukolpomstav:
    case ukolvyloz:
    case ukolRefuelling:
    case ukolTeleport:
    case ukoltransport:
    case ukolvlez:
    case ukolutok:
    case ukolheal:
    case ukolrepair:
    case ukoloprstav:
    case ukolochoc:
    case ukolrefuel:
        return true;
    default:
        return false;
    }
}

// The link and the patrol flag are not copied, so a copy can be assigned to the tail of another
// list without tying the two lists together.
std::shared_ptr<tukol> copy_of(const tukol& t) {
    std::shared_ptr<tukol> c = new_task();
    c->druh = t.druh;
    c->cilxs = t.cilxs;
    c->cilys = t.cilys;
    c->cilobj = t.cilobj;
    c->param1 = t.param1;
    c->param2 = t.param2;
    return c;
}

} // namespace

tukol* nahrad_ukoly_novym(TQVUnit& u, bool player) {
    // Read before the list is destroyed, since the posture check below needs the old kind.
    const ttaskkind was = u.ukol ? u.ukol->druh : ukolnic;
    destroy_unit_tasks(&u);
    u.ukol = new_task();
    u.plan = 0;
    if (u.FTyp != jednbudova) u.zavazeni = zavazijede;
    u.odhrace = player;
    // Only the three activity codes from act_attack on are broken off here; any other activity is
    // left running.
    if (u.FActivity >= act_attack && u.FActivity <= act_attack + 2) {
        u.SetActivity(act_none);
        u.nfazi = 2;
        u.faze = 1;
        u.novacinnost = true;
        u.AttackTarget = nullptr;
    }
    if (!player) u.trvaninapadu = 0;
    // Taken before a posture task may be put in front, so the caller fills the new order and not
    // the posture task.
    tukol* result = u.ukol.get();
    if (was == ukollehni || was == ukolvstan) {
        // The posture change in progress finishes first.
        pridej_okamzity_ukol(u, true)->druh = was;
    }
    clear_full_search(u);
    return result;
}

// zavazeni is reset only when the list was empty, because otherwise the unit is still working on
// an earlier task. Unlike the replacing and prepending functions, this one leaves Full_search
// alone.
tukol* pridej_dalsi_ukol(TQVUnit& u, bool player) {
    std::shared_ptr<tukol> t = new_task();
    if (tukol* last = last_task(u)) {
        last->dalsi = t;
    } else {
        u.ukol = t;
        if (u.FTyp != jednbudova) u.zavazeni = zavazijede;
    }
    u.odhrace = player;
    if (!player) u.trvaninapadu = 0;
    return t.get();
}

tukol* pridej_okamzity_ukol(TQVUnit& u, bool player) {
    std::shared_ptr<tukol> t = new_task();
    // The old head is linked first. Overwriting u.ukol before that would release the chain it
    // owns.
    t->dalsi = u.ukol;
    u.ukol = t;
    u.odhrace = player;
    if (!player) u.trvaninapadu = 0;
    clear_full_search(u);
    return t.get();
}

// Moves the tasks one by one in order, appending behind whatever the receiver already has. The
// receiver also takes over odhrace, and patrol marks are not carried along.
void Prenes_ukoly(TQVUnit* from, TQVUnit* to) {
    if (!from || !to || !from->ukol) return;
    while (from->ukol) {
        const std::shared_ptr<tukol> copy = copy_of(*from->ukol);
        *pridej_dalsi_ukol(*to, from->odhrace) = *copy;
        remove_first_task(from, true);
    }
}

void Copy_tasks(TQVUnit* from, TQVUnit* to, bool clear) {
    if (!from || !to || from == to) return;
    if (clear) destroy_unit_tasks(to);
    for (const tukol* t = from->ukol.get(); t; t = t->dalsi.get())
        *pridej_dalsi_ukol(*to, from->odhrace) = *copy_of(*t);
}

// Looks through the whole list, not just the head. A null target matches tasks that have no target
// object.
bool Unit_have_task(const TQVUnit* u, const TQVUnit* target, ttaskkind kind) {
    if (!u) return false;
    for (const tukol* t = u->ukol.get(); t; t = t->dalsi.get())
        if (t->druh == kind && t->cilobj == target) return true;
    return false;
}

void PatrolLoop(TQVUnit& u) {
    if (human_inside_building(u)) return;
    for (tukol* t = u.ukol.get(); t; t = t->dalsi.get())
        t->patrol = true;
}

void UnpatrolLoop(TQVUnit& u) {
    for (tukol* t = u.ukol.get(); t; t = t->dalsi.get())
        t->patrol = false;
}

// Decides whether an order closes a patrol loop, and returns true only when it marks one. A
// nonzero target is a unit number and takes precedence over x and y; with neither target nor x
// nothing matches. With exclude_last the final task is left out of the search, so an order already
// appended does not match itself.
bool Process_patrol(TQVUnit& u, int32_t target, int32_t x, bool exclude_last, ttaskkind kind,
                    int32_t y) {
    if (!patrol_kind(kind)) {
        // An order that cannot belong to a loop ends the patrol.
        if (u.ukol && u.ukol->patrol) UnpatrolLoop(u);
        return false;
    }
    int32_t length = 0;
    for (const tukol* t = u.ukol.get(); t; t = t->dalsi.get())
        ++length;
    if (length < 2) return false;
    auto same = [&](const tukol& t) {
        // The two move kinds count as equal, because closing a loop turns ukoljed into ukolagrjed.
        const bool kind_ok = t.druh == kind || (is_move(t.druh) && is_move(kind));
        if (!kind_ok) return false;
        if (target) return t.cilobj && t.cilobj->cislo == target;
        return x != 0 && t.cilxs == x && t.cilys == y;
    };
    tukol* found = nullptr;
    tukol* before = nullptr;
    tukol* examined = nullptr;
    int32_t index = 0, found_index = -1;
    for (tukol* t = u.ukol.get(); t; t = t->dalsi.get(), ++index) {
        if (exclude_last && !t->dalsi) break;
        if (same(*t)) {
            found = t;
            found_index = index;
            break;
        }
        // before ends up as the task ahead of the match; examined is the last task compared when
        // nothing matches.
        before = t;
        examined = t;
    }
    // The loop is cyclic: before its first task comes the last one examined.
    if (found && found_index == 0) {
        for (tukol* t = u.ukol.get(); t && (!exclude_last || t->dalsi); t = t->dalsi.get())
            before = t;
    }
    const tukol* check = found ? before : examined;
    // The neighbour already patrols, so this order opens the existing loop instead of closing a
    // new one. With patrolling A, B and an appended C that matches neither, B is checked and the
    // marks are cleared.
    if (check && check->patrol) {
        UnpatrolLoop(u);
        return false;
    }
    if (!found) return false;
    const int32_t usable = exclude_last ? length - 1 : length;
    // For A, B, C, D, B with the last excluded, usable is 4 and the match at 1 is below 2, so the
    // loop starts at B and A stays outside it. For A, B, C, B usable is 3, the match at 1 is not
    // below 1, and the whole list becomes the loop.
    tukol* start = found_index >= usable - 2 ? u.ukol.get() : found;
    for (tukol* t = start; t; t = t->dalsi.get()) {
        if (t->druh == ukoljed) t->druh = ukolagrjed;
        t->patrol = true;
    }
    return true;
}

// True does not mean that a task was added: an unforced call also returns true when there is no
// need to unload. False means that the unit cannot carry or that no store was found.
bool TryUnloadCargo(TQVUnit& u, bool forced) {
    if (!unit_can_carry(&u)) return false;
    if (!forced) {
        if (const TQVHuman* h = as_human(&u)) {
            if (h->koliknese == 0 || h->conese == mat_artefact) return true;
        } else if (const TQVVehicle* v = as_vehicle(&u)) {
            if (v->Kolik_ceho_veze[0] < getVehicleMaxCargo(u)) return true;
        } else {
            return true;
        }
    }
    tukol* t = pridej_okamzity_ukol(u, u.odhrace);
    t->druh = ukolvyloznekam;
    const TQVBuilding* store = Find_nearest_store_building(&u);
    if (!store) {
        // The task is already at the head by now, so it is taken out again when it has nowhere to
        // go.
        destroy_task(&u, t);
        return false;
    }
    t->cilxs = store->xs;
    t->cilys = store->ys;
    return true;
}

// Puts an approach in front when the first task's goal is more than 2 away, and returns whether it
// did. The goal is stored as coordinates, so a target that moves later is not followed.
bool Popojed_k_cili(TQVUnit& u) {
    if (!u.ukol) return false;
    const tukol& first = *u.ukol;
    const int32_t x = first.cilobj ? first.cilobj->xs : first.cilxs;
    const int32_t y = first.cilobj ? first.cilobj->ys : first.cilys;
    if (vzdalenost(u.xs, u.ys, x, y) <= 2) return false;
    tukol* t = pridej_okamzity_ukol(u, u.odhrace);
    t->druh = ukolpopojed;
    t->cilxs = x;
    t->cilys = y;
    return true;
}

void Utec_kdo_muze(TQVUnit& u, int32_t x, int32_t y, int32_t distance) {
    auto flee = [&](TQVUnit& who) {
        tukol* t = pridej_okamzity_ukol(who, u.odhrace);
        t->druh = ukolutec;
        t->cilxs = x;
        t->cilys = y;
        t->param1 = distance;
    };
    auto busy = [](const TQVUnit& who) {
        // Units whose first task is one of these kinds keep it and do not flee.
        return who.ukol && (who.ukol->druh == ukoljed || who.ukol->druh == ukolplace);
    };
    if (!busy(u)) flee(u);
    for (int32_t r = 1; r <= distance; ++r) {
        // Ring r starts r columns left of the centre and takes r steps along each of six sides, so
        // ring 2 looks at 12 hexes.
        int32_t hx = x - r, hy = y;
        for (int32_t d = 0; d < 6; ++d)
            for (int32_t s = 0; s < r; ++s) {
                if (TQVUnit* o = unit_on_hex(hx, hy))
                    if ((o->FTyp == jednclovek || o->FTyp == jednvozidlo) && o != &u &&
                        unit_is_friend(&u, o) && o->freemode && !busy(*o))
                        flee(*o);
                hx += dxh[static_cast<size_t>(d)];
                hy += dyh[static_cast<size_t>(d)];
            }
    }
}

// Optional: Teleport_unit tests it before calling, with style 1 where the unit leaves and 2 where
// it arrives.
std::function<void(int32_t x, int32_t y, int32_t style)> vybuch_warp;

void Vystup_z_vozidla(TQVVehicle& v) {
    TQVHuman* driver = as_human(v.driver);
    if (!driver) return;
    int32_t x = 0, y = 0;
    if (!zkus_vystoupit(v, x, y)) return;
    // The human gets out with plizi cleared, and the posture is brought back afterwards by a
    // ukollehni task.
    const bool crawled = driver->plizi;
    driver->plizi = false;
    if (v.odhrace || (!Multiplayer && v.strana != ktery_hrac)) {
        driver->domovx = x;
        driver->domovy = y;
    } else {
        // With domovx at -1, domovy holds the vehicle's number instead of a row, so domovx has to
        // be tested first.
        driver->domovx = -1;
        driver->domovy = v.cislo;
    }
    leave_vehicle(*driver, x, y);
    if (crawled) pridej_okamzity_ukol(*driver, driver->odhrace)->druh = ukollehni;
    if (v.podvozek == chassis_mastodont) Mastodont_go_up(v);
    if (driver->RemoteCount && UnitStateHooks.UpdateRemoteCount)
        UnitStateHooks.UpdateRemoteCount(*driver);
    if (v.health <= 0 && UnitSimHooks.sail_event)
        UnitSimHooks.sail_event(SE_EvacuateVehicle, {driver->cislo, v.cislo});
}

bool Teleport_unit(TQVUnit* u, int32_t x, int32_t y, int32_t range) {
    if (!u || u->health <= 0 || x == 0 || y == 0) return false;
    const int32_t old_x = u->xs, old_y = u->ys;
    const uint8_t old_dir = u->smer;
    const bool movable = u->FTyp == jednclovek || u->FTyp == jednvozidlo;
    // Taken off the map first, so that the unit's own place does not block the search.
    remove_unit(u, false);
    bool found = false;
    // Try 0 is the exact hex with the old direction. Later tries spread out: with range 10, s is 0
    // up to k = 9, which only varies the direction, 5 at k = 50 and 10 at k = 100.
    for (int32_t k = 0; k <= 100 && !found; ++k) {
        if (k > 0 && range <= 0) break;
        int32_t tx = x, ty = y;
        uint8_t dir = old_dir;
        if (k > 0) {
            const int32_t s = static_cast<int32_t>(int64_t{range} * k / 100);
            tx = x + rand_cinnosti(2 * s + 1) - s;
            ty = y + rand_cinnosti(2 * s + 1) - s;
            dir = static_cast<uint8_t>(rand_cinnosti(6));
        }
        // A unit that is neither human nor vehicle fails every try and is put back where it was.
        if (!movable || !map || invalid_hex(tx, ty)) continue;
        u->xs = tx;
        u->ys = ty;
        u->smer = dir;
        found = can_place_unit(u);
    }
    if (!found) {
        u->xs = old_x;
        u->ys = old_y;
        u->smer = old_dir;
        place_unit(u, false);
        return false;
    }
    // The destination is held by the unit until the activity moves it there.
    place_unit(u, false);
    u->SetActivity(act_shift_unit);
    // The destination must be saved here, before the coordinates are set back to the start below.
    u->cincilx = u->xs;
    u->cincily = u->ys;
    u->cinparam = u->smer;
    u->faze = 1;
    u->nfazi = TeleportDelay;
    if (vybuch_warp) {
        vybuch_warp(old_x, old_y, 1);
        vybuch_warp(u->xs, u->ys, 2);
    }
    // The unit is placed a second time at its old position without being removed from the new one,
    // so it holds both until the shift ends.
    u->xs = old_x;
    u->ys = old_y;
    u->smer = old_dir;
    place_unit(u, false);
    return true;
}

bool TeleportUnitTo(TQVUnit& unit, int32_t x, int32_t y, int32_t range) {
    return Teleport_unit(&unit, x, y, range);
}

void ShiftUnitByDirection(TQVUnit& unit, int32_t direction, int32_t distance) {
    // The two functions take distance and direction in opposite order.
    ShiftUnit(&unit, distance, direction);
}

void ShiftUnit(TQVUnit* u, int32_t distance, int32_t direction) {
    if (!u || u->FTyp == jednbudova || u->FActivity == act_shift_unit) return;
    if (const TQVHuman* h = as_human(u); h && h->jeuvnitr) return;
    if (const TQVVehicle* v = as_vehicle(u); v && v->typ_vozidla == typvozidla_behemoth) return;
    // Each row gives the factors of a and b for one of six directions. Direction 0 adds a to x and
    // b to y, and direction 3 subtracts both.
    static constexpr int32_t rotx[6][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}};
    static constexpr int32_t roty[6][2] = {{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}};
    // Brings any direction into 0 to 5, negative ones too: -1 becomes 5 and 7 becomes 1.
    const int32_t d = ((direction % 6) + 6) % 6;
    for (int32_t k = 0; k <= 40; ++k) {
        // w widens the spread as tries fail: 0 up to k = 13, 1 from 14, 2 from 27 and 3 at 40.
        // With distance 8, the first try uses rand_cinnosti(4) - 2 for a and rand_cinnosti(2) - 8
        // for b.
        const int32_t w = k * 3 / 40;
        const int32_t i = distance / 4;
        const int32_t a = rand_cinnosti(std::max(0, w + distance / 2)) - (w + i);
        const int32_t b = rand_cinnosti(std::max(0, w + i)) - distance;
        const int32_t x = u->xs + a * rotx[d][0] + b * rotx[d][1];
        const int32_t y = u->ys + a * roty[d][0] + b * roty[d][1];
        // Range 0 tests just this one hex, so the spread comes from this loop alone. After 41
        // failed tries the unit stays where it was.
        if (Teleport_unit(u, x, y, 0)) return;
    }
}

namespace {

// Overwrites kind, coordinates and target together; the remaining fields stay as new_task set
// them.
void fill_task(tukol* t, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target) {
    t->druh = kind;
    t->cilxs = x;
    t->cilys = y;
    t->cilobj = target;
}

} // namespace

void nahrad_ukoly_novym_task(TQVUnit& unit, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target,
                             bool player) {
    // Fills the returned task, which is not the head when a posture change was put in front of it.
    fill_task(nahrad_ukoly_novym(unit, player), kind, x, y, target);
}

void pridej_dalsi_ukol_task(TQVUnit& unit, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target,
                            bool player) {
    fill_task(pridej_dalsi_ukol(unit, player), kind, x, y, target);
}

void pridej_okamzity_ukol_task(TQVUnit& unit, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target,
                               bool player) {
    fill_task(pridej_okamzity_ukol(unit, player), kind, x, y, target);
}

} // namespace kelm
