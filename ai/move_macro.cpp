// The move macro: a group of units along a list of waypoints; the group may keep together, wait
// at each waypoint for all, attack or capture what blocks the way, and ends when every unit has
// reached the last waypoint (arriving units leave the macro).
#include "ai/macros.h"
#include "core/text/keyword_stream.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"
#include "session/orders/task_list_ops.h"

#include <algorithm>

namespace kelm {

namespace {

// Moves a group along its waypoints with a small state machine per unit, stepped on each call of
// McMove. m.units and m.unitprops run in parallel by slot, a 0 in m.units marks a dropped unit,
// and akt_wp counts waypoints from 1. McMove drops lost units and gathers facts about the group,
// deals with a unit reported stuck, steps the statuses while handing out walk and wait tasks, and
// removes finished units last. A blocked unit comes in through mc_move_blocked, which answers with
// an attack, a boarding or a wait.
constexpr uint8_t mc_move_start = 0, mc_move_jde = 1, mc_move_dosla = 2, mc_move_ceka = 3,
                  mc_move_chcejit = 4, mc_move_konec = 10;

// True for any human inside a vehicle, not just the one at the wheel. McMove lets the vehicle
// stand for these people and leaves them out of its arrival, distance and finish checks.
bool is_driver(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h && h->jeuvnitr && h->jeuvnitr->Typ() == jednvozidlo;
}

// Searches the whole list, not just its head. Kind 'a' also accepts '^', so a '^' task to (10, 12)
// matches 'a' but not 'M'. Tasks aimed at a unit are passed over even if their hex fits.
bool ma_ukol_cil(ttaskkind kind, const TQVUnit* u, int32_t x, int32_t y) {
    for (const tukol* t = u->ukol.get(); t; t = t->dalsi.get())
        if ((t->druh == kind || (kind == 'a' && t->druh == '^')) && t->cilxs == x &&
            t->cilys == y && !t->cilobj)
            return true;
    return false;
}

bool ma_ukol_cilobj(ttaskkind kind, const TQVUnit* u, const TQVUnit* target) {
    for (const tukol* t = u->ukol.get(); t; t = t->dalsi.get())
        if ((t->druh == kind || (kind == 'a' && t->druh == '^')) && t->cilobj == target)
            return true;
    return false;
}

bool ma_nekdo_ukol_cilobj(const tmc& m, ttaskkind kind, const TQVUnit* target) {
    for (int16_t n : m.units)
        if (const TQVUnit* u = n > 0 ? unit_by_number(n) : nullptr;
            u && ma_ukol_cilobj(kind, u, target))
            return true;
    return false;
}

// With front set, the wait goes in as an immediate task whatever the unit is doing. Otherwise it
// replaces tasks only if the head is a walk, 'M' or 'a', so that a unit busy with an attack 'A' or
// a boarding 'E' keeps its order.
void zadej_ukolcekej(TQVUnit& u, int32_t time, bool front) {
    if (front) {
        tukol* t = pridej_okamzity_ukol(u, true);
        t->druh = '4';
        t->param1 = time;
        return;
    }
    if (!u.ukol || (u.ukol->druh != 'M' && u.ukol->druh != 'a')) return;
    tukol* t = nahrad_ukoly_novym(u, true);
    t->druh = '4';
    t->param1 = time;
}

void zadej_ukol_cilobj(ttaskkind kind, TQVUnit& u, TQVUnit* target) {
    tukol* t = pridej_okamzity_ukol(u, true);
    t->druh = kind;
    t->cilobj = target;
    if (target) {
        t->cilxs = target->xs;
        t->cilys = target->ys;
    }
}

void zadej_ukol_cil(ttaskkind kind, TQVUnit& u, int32_t x, int32_t y) {
    tukol* t = pridej_dalsi_ukol(u, true);
    t->druh = kind;
    t->cilxs = x;
    t->cilys = y;
}

// Units that already have an 'A' task on the target are skipped, so repeated reports don't pile up
// orders. The side comes from the first unit newly ordered; if there is none, Nevhodnost_cile
// stays untouched. The target must not be null.
void mc_zadej_ukol_utok(tmc& m, TQVUnit* target) {
    int32_t side = -1;
    for (int16_t n : m.units) {
        TQVUnit* u = n > 0 ? unit_by_number(n) : nullptr;
        if (!u || ma_ukol_cilobj('A', u, target)) continue;
        zadej_ukol_cilobj('A', *u, target);
        if (side < 0) side = u->strana;
    }
    if (side >= 0 && side < 10) target->Nevhodnost_cile[static_cast<size_t>(side)] = 0;
}

// The first human who is not inside anything and whose class type is not 6 decides the result: 0
// if he already has an 'E' task on the vehicle, else his place counted from 1. A free human in
// slot 1 gives 2, so subtract 1 before indexing m.units. -1 means nobody can board.
int32_t kdo_by_mohl_nastoupit(const tmc& m, const TQVUnit* vehicle) {
    if (!vehicle) return -1;
    for (size_t i = 0; i < m.units.size(); ++i) {
        const TQVHuman* h = as_human(m.units[i] > 0 ? unit_by_number(m.units[i]) : nullptr);
        if (!h || h->jeuvnitr) continue;
        const int32_t cls = std::clamp<int32_t>(h->povolani, 0, maxclasses);
        if (static_cast<int32_t>(defhumans.classes[static_cast<size_t>(cls)].class_type) == 6)
            continue;
        return ma_ukol_cilobj('E', h, vehicle) ? 0 : static_cast<int32_t>(i) + 1;
    }
    return -1;
}

// Returns 1 for a blocker that unit_is_friend_fire accepts, 2 for another one and -1 for none. The
// search goes by direction, not by distance: a blocker three hexes off in direction 0 is found
// before one next to the unit in direction 3.
int32_t prohlidni_okoli(const TQVUnit& unit, TQVUnit*& blocker) {
    const int32_t fog = side_fog[static_cast<size_t>(std::min<int32_t>(unit.strana, 9))];
    auto test = [&](int32_t x, int32_t y) {
        // The map test must come first, as the coordinates index hexes directly and can run over
        // the edge.
        if (invalid_hex(x, y)) return 0;
        TQVUnit* b = hexes[y][x].jedn;
        if (!b || b->zavazeni != 4 ||
            side_fog[static_cast<size_t>(std::min<int32_t>(b->strana, 9))] == fog)
            return 0;
        blocker = b;
        return unit_is_friend_fire(&unit, b) ? 1 : 2;
    };
    blocker = nullptr;
    if (const int32_t r = test(unit.xs, unit.ys)) return r;
    for (int32_t d = 0; d < 6; ++d) {
        const size_t ds = static_cast<size_t>(d), dl = static_cast<size_t>((d + 5) % 6),
                     dr = static_cast<size_t>((d + 1) % 6);
        for (int32_t k = 1; k <= 3; ++k) {
            const int32_t x = unit.xs + k * dxh[ds], y = unit.ys + k * dyh[ds];
            if (const int32_t r = test(x, y)) return r;
            if (k > 2) continue;
            if (const int32_t r = test(x + dxh[dl], y + dyh[dl])) return r;
            if (const int32_t r = test(x + dxh[dr], y + dyh[dr])) return r;
        }
    }
    return -1;
}

// A waypoint out of range gives 0, which McMove reads as having arrived. Waypoints count from 1,
// so wp 3 reads waypoints[2]; the cap at 32767 keeps the result within 16 bits.
int16_t distance_to(const tmc& m, const TQVUnit& u, int32_t wp) {
    if (wp < 1 || wp > static_cast<int32_t>(m.waypoints.size())) return 0;
    const twaypoint& w = m.waypoints[static_cast<size_t>(wp) - 1];
    return static_cast<int16_t>(std::min(vzdalenost(u.xs, u.ys, w.x, w.y), 32767));
}

void move_task(const tmc& m, TQVUnit& u, ttaskkind kind, int32_t wp) {
    if (wp < 1 || wp > static_cast<int32_t>(m.waypoints.size())) return;
    const twaypoint& w = m.waypoints[static_cast<size_t>(wp) - 1];
    zadej_ukol_cil(kind, u, w.x, w.y);
}

} // namespace

// d is the unit's place counted from 1. If the group doesn't keep together (options[1] below 1), a
// newcomer takes the highest waypoint of the others: with others at 2 and 4 it gets 4, and with no
// others 1. If it does, the newcomer takes the first unit's waypoint.
void mc_move_init_props(int32_t mci, int32_t d) {
    if (d <= 0) return;
    tmc& m = mc[static_cast<size_t>(mci)];
    // A move macro made without units gets its state table with its first unit.
    if (m.unitprops.empty()) m.unitprops.assign(maxmcunits, {});
    tmcunitprop& p = m.unitprops[static_cast<size_t>(d) - 1];
    if (m.units.empty() || m.waypoints.empty()) {
        p.akt_wp = 0;
    } else if (m.options[1] < 1) {
        int16_t best = 0;
        for (size_t i = 0; i < m.units.size(); ++i) {
            const TQVUnit* u = m.units[i] > 0 ? unit_by_number(m.units[i]) : nullptr;
            if (!u || is_driver(u) || is_empty_vehicle(u) || static_cast<int32_t>(i) == d - 1)
                continue;
            best = std::max(best, m.unitprops[i].akt_wp);
        }
        p.akt_wp = best > 0 ? best : 1;
    } else {
        p.akt_wp = d == 1 ? 1 : m.unitprops[0].akt_wp;
    }
    // Counts as arrived until McMove starts it, so a newcomer doesn't hold back units that wait
    // for the whole group.
    p.dosla = true;
    p.status = mc_move_start;
    p.vzd_dalsi = 0;
}

// Returns false and changes nothing if the number is already listed, the list is full or there is
// no state table. from is a place counted from 1, whose waypoint the new unit takes over.
bool add_unit_to_mc_move(int32_t mci, int32_t number, int32_t from) {
    tmc& m = mc[static_cast<size_t>(mci)];
    if (std::find(m.units.begin(), m.units.end(), number) != m.units.end()) return false;
    if (m.nunits() >= maxmcunits || m.unitprops.empty()) return false;
    m.units.push_back(static_cast<int16_t>(number));
    tmcunitprop& p = m.unitprops[m.units.size() - 1];
    p = {};
    if (from >= 1 && from <= m.nunits())
        p.akt_wp = m.unitprops[static_cast<size_t>(from) - 1].akt_wp;
    p.dosla = true;
    return true;
}

// Does nothing if id names no move macro or both units share a macro. An occupied blocker that is
// friendly or of the same fog group gets a '4' task, another occupied one is attacked if
// options[4] is 0. An empty vehicle goes to capture if options[5] is 0.
void mc_move_reaguj_na_zavazeni(int32_t id, TQVUnit& unit, TQVUnit* blocker) {
    tmc* mp = mc_of_id(id);
    if (!mp || mp->typ != mc_move || !blocker || unit.macro == blocker->macro) return;
    tmc& m = *mp;
    const int32_t mci = static_cast<int32_t>(mp - mc.data());
    auto capture = [&] {
        const int32_t p = kdo_by_mohl_nastoupit(m, blocker);
        // Nobody can board, so the group attacks instead; the 0 below means a boarding is already
        // under way and needs no second order.
        if (p == -1) return mc_zadej_ukol_utok(m, blocker);
        if (p == 0) return;
        TQVUnit* h = unit_by_number(m.units[static_cast<size_t>(p) - 1]);
        if (!h) return;
        zadej_ukol_cilobj('E', *h, blocker);
        // The vehicle joins at the boarding human's waypoint. While it is still empty, his 'E'
        // task is what keeps McMove from dropping it.
        add_unit_to_mc_move(mci, blocker->cislo, p);
    };
    const bool same_fog = side_fog[static_cast<size_t>(std::min<int32_t>(unit.strana, 9))] ==
                          side_fog[static_cast<size_t>(std::min<int32_t>(blocker->strana, 9))];
    if (same_fog || unit_is_friend_fire(&unit, blocker)) {
        if (!is_empty_vehicle(blocker)) {
            tukol* t = pridej_okamzity_ukol(*blocker, true);
            t->druh = '4';
            return;
        }
        if (m.options[5] == 0) capture();
        return;
    }
    if (is_empty_vehicle(blocker)) {
        if (m.options[5] == 0) capture();
    } else if (m.options[4] == 0) {
        mc_zadej_ukol_utok(m, blocker);
    }
}

void mc_move_blocked(TQVUnit& unit, TQVUnit& blocker) {
    mc_move_reaguj_na_zavazeni(unit.macro, unit, &blocker);
}

// The first loop gathers all_arrived, all_finished and deadlock before the statuses are stepped,
// so the switch judges the group as it stood when the tick began. Distances must be renewed before
// max is taken, and removal comes last because it can end the macro.
void McMove(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    const ttaskkind kind = m.options[6] > 0 ? 'a' : 'M';
    // An option value of 1 stands for a gap of 4; a larger value is the gap itself, so 7 gives 7.
    if (m.options[1] > 0) m.waitdist = m.options[1] == 1 ? 4 : m.options[1];
    const int32_t id = m.id;
    if (m.waypoints.empty() || m.units.empty()) {
        SAIL_event2(SE_McDone, id, mc_done_normal);
        close_mc(id);
        return;
    }
    if (m.unitprops.empty()) m.unitprops.assign(maxmcunits, {});
    const int32_t last = static_cast<int32_t>(m.waypoints.size());
    // These start true and are cleared by counted units. People in vehicles and empty vehicles
    // don't count, so a group with nobody else left ends through all_finished.
    bool all_arrived = true, all_finished = true, deadlock = true;
    auto prop = [&](size_t i) -> tmcunitprop& { return m.unitprops[i]; };
    for (size_t i = 0; i < m.units.size(); ++i) {
        if (m.units[i] == 0) continue;
        TQVUnit* u = unit_by_number(m.units[i]);
        if (!u || !unit_can_be_ready(u)) {
            if (u) u->macro = 0;
            // Zeroed, not erased, so that later slots stay in step with m.unitprops.
            m.units[i] = 0;
            continue;
        }
        if (is_driver(u)) continue;
        if (is_empty_vehicle(u)) {
            if (ma_nekdo_ukol_cilobj(m, 'E', u)) continue;
            u->macro = 0;
            m.units[i] = 0;
            continue;
        }
        tmcunitprop& p = prop(i);
        all_arrived = all_arrived && p.dosla;
        all_finished = all_finished && p.status == mc_move_konec;
        if (p.status == mc_move_jde || p.status == mc_move_ceka)
            p.vzd_dalsi = distance_to(m, *u, p.akt_wp);
        deadlock = deadlock && (p.status == mc_move_ceka || p.status == mc_move_chcejit);
    }
    int32_t max = -1;
    if (m.options[1] > 0) {
        for (size_t i = 0; i < m.units.size(); ++i) {
            const TQVUnit* u = m.units[i] > 0 ? unit_by_number(m.units[i]) : nullptr;
            if (u && !is_driver(u) && !is_empty_vehicle(u))
                max = std::max<int32_t>(max, prop(i).vzd_dalsi);
        }
        if (max == -1) all_finished = true;
    }
    if (all_finished) {
        SAIL_event2(SE_McDone, id, m.nunits() > 0 ? mc_done_no_people : mc_done_normal);
        close_mc(id);
        return;
    }
    if (TQVUnit* stuck = unit_by_number(m.mczavazi); stuck && stuck->macro == id) {
        TQVUnit* blocker = nullptr;
        const int32_t r = prohlidni_okoli(*stuck, blocker);
        if (r == 2) {
            mc_zadej_ukol_utok(m, blocker);
        } else if (r == 1 || m.options[7] == 0) {
            // The stuck unit's waypoint now counts as reached for the whole group. Stuck on the
            // way to 2 of 5, the units get waypoint 2 and mc_move_chcejit, and the switch below
            // sends them to 3, or does so next tick if options[3] is set and someone had not
            // arrived. Stuck on the way to the last one, they get mc_move_dosla and leave in this
            // tick.
            const auto it = std::find(m.units.begin(), m.units.end(), stuck->cislo);
            if (it != m.units.end()) {
                const size_t j = static_cast<size_t>(it - m.units.begin());
                tmcunitprop& pj = prop(j);
                if (pj.akt_wp == last) {
                    pj.status = mc_move_dosla;
                } else {
                    pj.status = mc_move_chcejit;
                    pj.dosla = true;
                    zadej_ukolcekej(*stuck, 0, false);
                }
                m.wp = pj.akt_wp;
                for (size_t i = 0; i < m.units.size(); ++i) {
                    TQVUnit* u = m.units[i] > 0 ? unit_by_number(m.units[i]) : nullptr;
                    if (!u) continue;
                    prop(i).status = pj.status;
                    prop(i).dosla = pj.dosla;
                    prop(i).akt_wp = m.wp;
                    if (pj.status != mc_move_dosla) zadej_ukolcekej(*u, 0, false);
                }
            }
        }
    }
    std::vector<int32_t> leaving;
    // Numbers are collected first, because a removal inside the loop could disturb the slots being
    // walked. A vehicle takes its driver along, since the switch skips him.
    auto leave = [&](TQVUnit& u) {
        leaving.push_back(u.cislo);
        if (const TQVVehicle* v = as_vehicle(&u); v && v->driver)
            leaving.push_back(v->driver->cislo);
    };
    // At the last waypoint the unit keeps its walk task and leaves on the next tick. Elsewhere the
    // walk gives way to a wait until mc_move_chcejit sends the unit on.
    auto arrive = [&](TQVUnit& u, tmcunitprop& p) {
        if (p.akt_wp == last) {
            p.status = mc_move_dosla;
        } else {
            p.status = mc_move_chcejit;
            p.dosla = true;
            zadej_ukolcekej(u, 0, false);
        }
    };
    for (size_t i = 0; i < m.units.size(); ++i) {
        TQVUnit* u = m.units[i] > 0 ? unit_by_number(m.units[i]) : nullptr;
        if (!u) continue;
        tmcunitprop& p = prop(i);
        if (is_driver(u)) {
            p.status = mc_move_start;
            p.akt_wp = m.wp;
            p.dosla = false;
            continue;
        }
        if (is_empty_vehicle(u)) continue;
        switch (p.status) {
        case mc_move_start:
            p.status = mc_move_jde;
            p.dosla = false;
            p.vzd_dalsi = distance_to(m, *u, p.akt_wp);
            move_task(m, *u, kind, p.akt_wp);
            break;
        case mc_move_jde: {
            // Waits when it is ahead of the furthest unit by more than waitdist: with waitdist 4
            // and max 12, a unit at 7 stops (5 > 4) and one at 8 goes on.
            if (m.options[1] > 0 && max - p.vzd_dalsi > m.waitdist) {
                p.status = mc_move_ceka;
                zadej_ukolcekej(*u, 0, false);
                break;
            }
            // options[2] asks for the exact hex; otherwise 5 hexes are near enough for a vehicle
            // and 3 for the others.
            const bool arrived = m.options[2] > 0          ? p.vzd_dalsi == 0
                                 : u->Typ() == jednvozidlo ? p.vzd_dalsi < 6
                                                           : p.vzd_dalsi < 4;
            if (arrived) {
                arrive(*u, p);
            } else if (p.akt_wp >= 1 && p.akt_wp <= last) {
                const twaypoint& w = m.waypoints[static_cast<size_t>(p.akt_wp) - 1];
                if (!ma_ukol_cil(kind, u, w.x, w.y)) move_task(m, *u, kind, p.akt_wp);
            }
            break;
        }
        case mc_move_dosla:
            // This status matters when the limit of 100 cuts the removals short: the unit then
            // asks to leave again on the next tick.
            p.status = mc_move_konec;
            leave(*u);
            break;
        case mc_move_ceka:
            if (deadlock) {
                // One waiting unit is passed off as arrived to get the group moving; clearing
                // deadlock keeps the others from following in the same tick.
                p.vzd_dalsi = static_cast<int16_t>(max);
                deadlock = false;
                arrive(*u, p);
            } else if (max - p.vzd_dalsi <= 1) {
                // Walking resumes at a gap of 1 or less, well below the gap that stopped it, so
                // units don't flip between the two. Stopped at 7 with max 12, a unit goes on once
                // max is 8.
                p.status = mc_move_jde;
                move_task(m, *u, kind, p.akt_wp);
            }
            break;
        case mc_move_chcejit:
            // all_arrived dates from the start of the tick, so the last arrival releases the group
            // one tick later.
            if (m.options[3] > 0 && !all_arrived) break;
            p.status = mc_move_jde;
            p.dosla = false;
            ++p.akt_wp;
            p.vzd_dalsi = distance_to(m, *u, p.akt_wp);
            move_task(m, *u, kind, p.akt_wp);
            m.wp = std::max(m.wp, p.akt_wp);
            break;
        case mc_move_konec:
            leave(*u);
            break;
        default:
            break;
        }
    }
    // At most 100 units leave in one tick; the rest leave on the next.
    if (leaving.size() > 100) leaving.resize(100);
    for (int32_t n : leaving) {
        // A removal may have ended this macro, and the slot may already hold another, so id and
        // type are checked before each one.
        if (mc[static_cast<size_t>(mci)].id != id || mc[static_cast<size_t>(mci)].typ != mc_move)
            return;
        RemoveMcUnit(mci, n, 0);
    }
    m.mczavazi = 0;
}

void DestroyMcMove(int32_t mci) {
    mc[static_cast<size_t>(mci)].unitprops.clear();
}

// Zeroed slots are written too, because Load_McMove reads four key and value pairs for each slot
// of m.units. The C_END_OF_SPECS at which it stops is not written here.
void Save_McMove(int32_t mci) {
    const tmc& m = mc[static_cast<size_t>(mci)];
    wrc(C_UNITS);
    wri(m.nunits());
    ln();
    for (size_t i = 0; i < m.units.size(); ++i) {
        const tmcunitprop p = i < m.unitprops.size() ? m.unitprops[i] : tmcunitprop{};
        wrc(C_ACTIVE);
        wri(p.akt_wp);
        wrc(C_STATE);
        wri(p.status);
        wrc(C_POS);
        wrl(p.dosla);
        wrc(C_DISTANCE);
        wri(p.vzd_dalsi);
        ln();
    }
    wrc(C_PATH);
    wri(static_cast<int32_t>(m.waypoints.size()));
    ln();
    for (const twaypoint& w : m.waypoints) {
        wri(w.x);
        wri(w.y);
        ln();
    }
    wrc(C_ACTIVE);
    wri(m.wp);
    ln();
    wrc(C_DISTANCE);
    wri(m.waitdist);
    ln();
    if (m.mczavazi != 0) {
        wrc(C_RESTRICTS);
        wri(m.mczavazi);
        ln();
    }
}

// m.units must be filled beforehand, as its size sets how many pairs are read. Without a C_UNITS
// block and a state table, units start as arrived at waypoint 1.
void Load_McMove(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    if (m.unitprops.empty()) {
        m.unitprops.assign(maxmcunits, {});
        for (size_t i = 0; i < m.units.size(); ++i) {
            m.unitprops[i].akt_wp = 1;
            m.unitprops[i].dosla = true;
        }
    }
    for (;;) {
        const int32_t k = rdc();
        switch (k) {
        case C_END_OF_SPECS:
            return;
        case C_UNITS: {
            const int32_t n = rdi();
            if (n > m.nunits()) mc_internal("mcmoveload: units count mismatch");
            for (size_t i = 0; i < m.units.size(); ++i)
                for (int field = 0; field < 4; ++field) {
                    const int32_t key = rdc();
                    tmcunitprop& p = m.unitprops[i];
                    if (key == C_POS)
                        p.dosla = rdl();
                    else if (key == C_STATE)
                        p.status = static_cast<uint8_t>(rdi_range(0, 255));
                    else if (key == C_ACTIVE)
                        p.akt_wp = static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
                    else if (key == C_DISTANCE)
                        p.vzd_dalsi = static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
                    else if (key == 0)
                        UnknownKeyword();
                    else
                        UnexpectedKeyword(key);
                }
            break;
        }
        case C_ACTIVE:
            m.wp = static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
            break;
        case C_RESTRICTS:
            m.mczavazi = rdi();
            break;
        case C_DISTANCE:
            m.waitdist = static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
            break;
        case C_PATH: {
            // The path table holds 200 waypoints.
            const int32_t n = rdi_range(0, maxmcunits);
            m.waypoints.assign(static_cast<size_t>(n), {});
            for (twaypoint& w : m.waypoints) {
                w.x = static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
                w.y = static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
            }
            break;
        }
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(k);
        }
    }
}

} // namespace kelm
