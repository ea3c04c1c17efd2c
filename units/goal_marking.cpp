// Goal marking per task kind for the path search.
#include "units/goal_marking.h"

#include "core/diag/assertion.h"
#include "core/startup/global_init.h"
#include "map/creation_checks.h"
#include "map/drive_tests.h"
#include "map/fog_state.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "map/terrain_costs.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/hex_shapes.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "units/errand_goals.h"
#include "units/target_search.h"

#include <algorithm>
#include <optional>

namespace kelm {

namespace {

// Goal marking fills the goal tables of a path search with the places where a unit can carry out
// its task. mark_goals picks the marker by search class and task kind, then sets the hex and the
// weight of the search's distance estimate. One-hex units use goal1 with one value per hex; larger
// ones use goal7, where the hex is the body's centre and each facing has its own value. Wished
// places get the base value and substitutes a larger one. Some markers borrow the tables for
// temporary marks and must clear them before they return. cilexists in tsearch tells whether goals
// have been written, and clear_before_first_goal wipes the tables when it is not set.
int32_t dirm(int32_t k) {
    return ((k % 6) + 6) % 6;
}

// Gives null for a unit that is not a building and for a building whose position is off the map,
// so callers can use xs and ys of the result without another test.
TQVBuilding* building_on_map(TQVUnit* u) {
    TQVBuilding* b = as_building(u);
    return b && !invalid_hex(b->xs, b->ys) ? b : nullptr;
}

// Only raises the step limit to maxstep_full and never lowers it, so several markers can call it
// for one search.
void full_search_if(tsearch& s, TQVUnit& obj, int32_t distance) {
    if (Test_full_search(&obj, distance)) s.maxstep = maxstep_full;
}

// Walks the ring of radius j around (x, y): j steps in each direction 0..5 from (x - j, y).
template <typename F> void walk_ring_stepping(int32_t x, int32_t y, int32_t j, F f) {
    // The walk steps before it calls f, so the start hex comes last and each hex comes once:
    // radius 2 gives 12 calls, radius 0 none. Hexes off the map are passed on too, and f has to
    // cope with them.
    int32_t hx = x + j * dxh[4], hy = y + j * dyh[4];
    for (int32_t d = 0; d < 6; ++d)
        for (int32_t i = 0; i < j; ++i) {
            hx += dxh[d];
            hy += dyh[d];
            f(hx, hy);
        }
}

// The substitute rings around a goal that cannot be reached: ring j gets j * incr.
void substitute_rings(tsearch& s, int32_t x, int32_t y, bool vehicle) {
    // The goal hex itself is not written here; callers that want it mark it themselves. The
    // minimum writer used for one-hex units keeps a better value that is already there.
    for (int32_t j = 1; j <= defml.search_subst_target_count; ++j) {
        const int32_t v = j * defml.search_subst_target_incr;
        // A value beyond the goal byte is a fault of the rules; such rings are not written.
        if (v < 0 || v >= search_no_goal) break;
        walk_ring_stepping(x, y, j, [&](int32_t hx, int32_t hy) {
            if (invalid_hex(hx, hy)) return;
            if (vehicle)
                goal7_all(s, hx, hy, v, true);
            else
                goal1_min(s, hx, hy, v);
        });
    }
}

// The 20 hexes around a 10-hex body facing 0, and per hex the two facing offsets (6: none) of
// an attacker standing there with its nose to the body.
constexpr std::array<int8_t, 20> okoli_x_24{0, 1,  2,  3,  3,  3,  3,  3,  2,  1,
                                            0, -1, -2, -3, -3, -3, -3, -3, -2, -1};
constexpr std::array<int8_t, 20> okoli_y_24{-3, -2, -1, 0, 1, 2,  3,  4,  4,  4,
                                            4,  3,  2,  1, 0, -1, -2, -3, -3, -3};
// The two position tables and this one are read with the same index, so an entry has to be changed
// in all of them. Entry 1 is the hex (1, -2) with facings 3 and 4; for a target facing 5 they
// become (5 + 3) % 6 = 2 and (5 + 4) % 6 = 3.
constexpr std::array<std::array<int8_t, 20>, 2> utok_na_10{
    {{3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2},
     {6, 4, 4, 6, 5, 5, 5, 6, 0, 0, 6, 1, 1, 6, 2, 2, 2, 6, 3, 3}}};

// Takes a direction outside 0..5 as well, so callers can write d + 5 for one turn back: 4 + 5 = 9
// becomes 3. The result may lie off the map and is not checked.
tpoint step(int32_t x, int32_t y, int32_t d, int32_t r = 1) {
    return {x + r * dxh[dirm(d)], y + r * dyh[dirm(d)]};
}

// A fixed ring queue for the walks over a unit's body.
class TRingQueue {
public:
    bool push(int32_t x, int32_t y) {
        // A full queue refuses the hex rather than overwriting one that still waits, and the
        // caller learns of it from the result.
        if (count_ == size) return false;
        // The free place follows the last waiting entry and wraps round: with head 198 and 5
        // waiting it is 203 % 200 = 3.
        q_[static_cast<size_t>((head_ + count_) % size)] = {x, y};
        ++count_;
        return true;
    }
    bool pop(tpoint& p) {
        if (count_ == 0) return false;
        p = q_[static_cast<size_t>(head_)];
        head_ = (head_ + 1) % size;
        --count_;
        return true;
    }

private:
    static constexpr int32_t size = 200;
    std::array<tpoint, size> q_{};
    int32_t head_ = 0, count_ = 0;
};

bool hex_of_unit(int32_t x, int32_t y, const TQVUnit* u) {
    return !invalid_hex(x, y) && hexes[y][x].jedn == u;
}

} // namespace

// A target unit's position replaces the given hex. The hex gets goal 0 whatever the move test
// says; the substitute rings are added only when the test gives 0 or a zavazipevny hindrance
// stands there. With another hindrance the hex stays the only goal.
void priprav_cil1(tsearch& s, TQVUnit& obj, int32_t x, int32_t y, TQVUnit* cil) {
    if (cil) {
        x = cil->xs;
        y = cil->ys;
    }
    if (invalid_hex(x, y)) return;
    const int32_t k = zkus_jet1(&obj, x, y, 6);
    const bool spread = k == 0 || (k == -1 && zavazeji1(obj, x, y) == zavazipevny);
    goal1_min(s, x, y, 0);
    if (spread) substitute_rings(s, x, y, false);
}

void priprav_cil7(tsearch& s, TQVUnit& obj, int32_t x, int32_t y, TQVUnit* cil) {
    if (cil) {
        x = cil->xs;
        y = cil->ys;
    }
    if (invalid_hex(x, y)) return;
    // The size 19 body has a move test of its own; the other sizes handled here share the 7-hex
    // one.
    const int32_t k = obj.velikost == velikost19 ? zkus_jet19(&obj, x, y, x, y, 6)
                                                 : zkus_jet7(&obj, x, y, x, y, 6);
    bool spread = k == 0;
    if (k == -1) {
        const int32_t z = zavazeji7(obj, x, y);
        // A result of -1 is judged by the shared zavazi counters, so zavazeji7 has to be called
        // directly before they are read.
        spread = (z >= zavaziceka && z <= zavazipevny) ||
                 (z == -1 && (zavazi[2] > 0 || zavazi[3] > 0 || zavazi[4] > 0));
    }
    goal7_all(s, x, y, 0, true);
    if (spread) substitute_rings(s, x, y, true);
}

namespace {

template <typename F> void for_area_hexes(int32_t area, F f) {
    // An area number outside the list or an empty slot marks nothing, so the task is then left
    // without goals from here.
    if (area < 1 || area > nareas || area > maxarea || !areas[static_cast<size_t>(area)]) return;
    const tselection* sel = areas[static_cast<size_t>(area)]->sel.get();
    if (!sel || sel->dx <= 0 || sel->dy <= 0) return;
    for (int32_t k = 0; k < sel->dy; ++k)
        for (int32_t j = 0; j < sel->dx; ++j) {
            const size_t at =
                static_cast<size_t>(k) * static_cast<size_t>(sel->dx) + static_cast<size_t>(j);
            // The selection is stored row by row and bit 0 tells whether a hex belongs to it. With
            // dx 4, the hex in row 2 and column 1 is entry 2 * 4 + 1 = 9 and lies at (x0 + 1, y0 +
            // 2).
            if (at >= sel->data.size() || !(sel->data[at] & 1)) continue;
            const int32_t x = sel->x0 + j, y = sel->y0 + k;
            if (!invalid_hex(x, y)) f(x, y);
        }
}

} // namespace

void priprav_cil_area1(tsearch& s, int32_t area) {
    for_area_hexes(area, [&](int32_t x, int32_t y) { goal1_set(s, x, y, 0); });
}

void priprav_cil_area7(tsearch& s, int32_t area) {
    for_area_hexes(area, [&](int32_t x, int32_t y) { goal7_all(s, x, y, 0, true); });
}

// Only the six neighbours become goals, not the hex itself, so the unit stops beside the thing it
// is to take.
void priprav_cil_vezmi1(tsearch& s, int32_t x, int32_t y, int32_t value) {
    for (int32_t d = 0; d < 6; ++d) {
        const tpoint n = step(x, y, d);
        if (invalid_hex(n.x, n.y)) continue;
        goal1_min(s, n.x, n.y, value);
        // Without this flag a later clear_before_first_goal would take the tables for unused and
        // wipe these goals.
        s.cilexists = true;
    }
}

void priprav_cil_turn1(tsearch& s, int32_t x, int32_t y) {
    if (!invalid_hex(x, y)) goal1_set(s, x, y, 0);
}

// The goals are the hexes of the building's okoli. An entrance hex costs 10 more, so a unit that
// only has to stand near the building prefers to leave the door free.
void priprav_cil_near1(tsearch& s, TQVUnit* cil, int32_t value) {
    const TQVBuilding* b = building_on_map(cil);
    if (!b || !b->okoli || b->okoli->count <= 0) return;
    const thexshape& ring = *b->okoli;
    for (int32_t i = 0; i < ring.count && i < static_cast<int32_t>(ring.points.size()); ++i) {
        const tshortpoint p = ring.points[static_cast<size_t>(i)];
        const bool door = b->vchody && b->vchody->count > 0 && in_shape(p, *b->vchody);
        goal1_min(s, b->xs + p.x, b->ys + p.y, door ? value + 10 : value);
    }
}

void priprav_cil_entrance1(tsearch& s, TQVUnit& obj, TQVUnit* cil) {
    const TQVBuilding* b = building_on_map(cil);
    if (!b) return;
    // The doors are the candidates; a building without doors offers its whole okoli. With neither,
    // the loop does not run and the substitute rings below take over.
    const thexshape* cand = b->vchody && b->vchody->count > 0 ? b->vchody.get() : b->okoli.get();
    bool any = false;
    const bool building_moving = zavazeji1(obj, b->xs, b->ys) == zavazijede;
    for (int32_t i = 0; cand && i < cand->count && i < static_cast<int32_t>(cand->points.size());
         ++i) {
        const int32_t x = b->xs + cand->points[static_cast<size_t>(i)].x;
        const int32_t y = b->ys + cand->points[static_cast<size_t>(i)].y;
        const int32_t k = zkus_jet1(&obj, x, y, 6);
        // A door held by a hindrance (-1) still counts as a goal unless the building's own hex
        // reports zavazijede; a result of 0 rules the door out. If no candidate passes, the rings
        // around the building's centre give the unit somewhere to wait.
        if (k > 0 || (k == -1 && !building_moving)) {
            goal1_set(s, x, y, 0);
            any = true;
        }
    }
    if (!any) substitute_rings(s, b->xs, b->ys, false);
}

// The centre is placed away from the door in direction k and faces k, so the vehicle stands with
// its tail to the door. A 7-hex vehicle stands one hex out, which puts its rear hex on the door;
// larger ones stand two out.
void priprav_cil_zacouvej_ke_vchodu(tsearch& s, TQVUnit& obj, int32_t x, int32_t y, int32_t value) {
    const int32_t r = obj.velikost == velikost7 ? 1 : 2;
    for (int32_t k = 0; k < 6; ++k) {
        const tpoint p = step(x, y, k, r);
        goal7_min(s, p.x, p.y, k, value);
    }
}

void priprav_cil_entrance7(tsearch& s, TQVUnit& obj, TQVUnit* cil) {
    const TQVBuilding* b = building_on_map(cil);
    if (!b || !b->vchody) return;
    int32_t nearest = -1;
    for (int32_t i = 0; i < b->vchody->count && i < static_cast<int32_t>(b->vchody->points.size());
         ++i) {
        const int32_t x = b->xs + b->vchody->points[static_cast<size_t>(i)].x;
        const int32_t y = b->ys + b->vchody->points[static_cast<size_t>(i)].y;
        // A door that fails the move test is left out, both as a goal and for the nearest
        // distance, so a blocked door close by does not decide the length of the search.
        if (zkus_jet1(&obj, x, y, 6) == 0) continue;
        priprav_cil_zacouvej_ke_vchodu(s, obj, x, y, 0);
        const int32_t d = vzdalenost(obj.xs, obj.ys, x, y);
        if (nearest < 0 || d < nearest) nearest = d;
    }
    if (nearest >= 0) full_search_if(s, obj, nearest);
}

// Shares the 7-hex marking; the greater length is allowed for in priprav_cil_zacouvej_ke_vchodu,
// which reads the unit's size.
void priprav_cil_entrance10(tsearch& s, TQVUnit& obj, TQVUnit* cil) {
    priprav_cil_entrance7(s, obj, cil);
}

void priprav_cil_zacouvej_k_hexu(tsearch& s, TQVUnit& obj, int32_t x, int32_t y, int32_t value) {
    full_search_if(s, obj, vzdalenost(obj.xs, obj.ys, x, y));
    const int32_t r = obj.velikost == velikost7 ? 1 : 2;
    for (int32_t k = 0; k < 6; ++k) {
        // One hex further out than when backing up to a door, so the tail ends beside the hex and
        // not on it: a 7-hex vehicle has its centre 2 away. The two places next to it keep the
        // same facing and distance and cost 10 more, as the tail is then not in line with the hex.
        const tpoint a = step(x, y, k, r + 1);
        goal7_min(s, a.x, a.y, k, value);
        const tpoint b = step(x, y, k, r);
        const tpoint l = step(b.x, b.y, k + 5), rr = step(b.x, b.y, k + 1);
        goal7_min(s, l.x, l.y, k, value + 10);
        goal7_min(s, rr.x, rr.y, k, value + 10);
        s.cilexists = true;
    }
}

void priprav_cil_prijed_pred_hex(tsearch& s, TQVUnit& obj, int32_t x, int32_t y, int32_t value) {
    full_search_if(s, obj, vzdalenost(obj.xs, obj.ys, x, y));
    for (int32_t k = 0; k < 6; ++k)
        goal7_min(s, x - 2 * dxh[k], y - 2 * dyh[k], k, value);
}

// Marks the hexes that touch the unit's body by flooding over the hexes that hold the unit, and
// returns how many body hexes it walked. A human inside something is replaced by what he is in. A
// unit that the map does not show at its own position gives 0 and no goals.
int32_t priprav_cil_tounit1(tsearch& s, TQVUnit* cilobj, int32_t value) {
    if (!cilobj) return 0;
    if (const TQVHuman* h = as_human(cilobj); h && h->jeuvnitr) cilobj = h->jeuvnitr;
    if (!hex_of_unit(cilobj->xs, cilobj->ys, cilobj)) return 0;
    // The cost map marks the visited body hexes; they are reset at the end.
    constexpr int16_t visited = 0;
    TRingQueue q;
    std::array<tpoint, 200> walked{};
    int32_t nwalked = 0;
    auto visit = [&](int32_t x, int32_t y) {
        // A hex is marked only after there was room for it in both the list and the queue, so each
        // mark can be found again and taken back.
        if (nwalked >= static_cast<int32_t>(walked.size()) || !q.push(x, y)) return;
        s.map1(x, y) = visited;
        s.touch(x, y);
        walked[static_cast<size_t>(nwalked++)] = {x, y};
    };
    visit(cilobj->xs, cilobj->ys);
    tpoint p;
    while (q.pop(p))
        for (int32_t d = 0; d < 6; ++d) {
            const tpoint n = step(p.x, p.y, d);
            // The table bounds are tested first because map1 is read for the hex just below; the
            // map test further on is a separate one.
            if (!in_search_tables(n.x, n.y)) continue;
            if (hex_of_unit(n.x, n.y, cilobj)) {
                if (s.map1(n.x, n.y) != visited) visit(n.x, n.y);
            } else if (!invalid_hex(n.x, n.y)) {
                goal1_min(s, n.x, n.y, value);
            }
        }
    // The marks lie in the cost map that the search itself uses, so they must be back at
    // search_no_cost before it starts.
    for (int32_t i = 0; i < nwalked; ++i)
        s.map1(walked[static_cast<size_t>(i)].x, walked[static_cast<size_t>(i)].y) = search_no_cost;
    return nwalked;
}

// The goals lie two hexes out from the target's body, since a larger unit is marked by its centre
// and needs room for its own front. For a human on one hex the first walk marks that hex and its 6
// neighbours with 254, the second turns them into 253 and gives the 12 hexes of the next ring the
// value in all facings. At the end the 7 marked hexes go back to search_no_goal.
void priprav_cil_tounit7(tsearch& s, TQVUnit* cilobj, int32_t value) {
    if (!cilobj) return;
    if (const TQVHuman* h = as_human(cilobj); h && h->jeuvnitr) cilobj = h->jeuvnitr;
    if (!hex_of_unit(cilobj->xs, cilobj->ys, cilobj)) return;
    std::array<tpoint, 200> marked{};
    int32_t nmarked = 0;
    auto mark = [&](int32_t x, int32_t y, int32_t v) {
        s.goal7(x, y, 0) = static_cast<uint8_t>(v);
        s.goal7(x, y, 6) = static_cast<uint8_t>(v);
        s.touch(x, y);
    };
    auto remember = [&](int32_t x, int32_t y) {
        if (nmarked < static_cast<int32_t>(marked.size()))
            marked[static_cast<size_t>(nmarked++)] = {x, y};
    };
    // First walk: the body and every hex next to it become 254.
    TRingQueue q;
    // The numbers 254 and 253 serve as marks only while this method runs; a goal value equal to
    // one of them would be confused with the walk's own marks.
    mark(cilobj->xs, cilobj->ys, 254);
    remember(cilobj->xs, cilobj->ys);
    q.push(cilobj->xs, cilobj->ys);
    tpoint p;
    while (q.pop(p))
        for (int32_t d = 0; d < 6; ++d) {
            const tpoint n = step(p.x, p.y, d);
            if (!in_search_tables(n.x, n.y) || s.goal7(n.x, n.y, 0) == 254) continue;
            mark(n.x, n.y, 254);
            remember(n.x, n.y);
            // Neighbours of the body are marked but not queued, which keeps this walk to a border
            // one hex wide.
            if (hex_of_unit(n.x, n.y, cilobj)) q.push(n.x, n.y);
        }
    // Second walk through the 254 hexes: every unmarked hex beside them is a goal.
    TRingQueue q2;
    mark(cilobj->xs, cilobj->ys, 253);
    q2.push(cilobj->xs, cilobj->ys);
    while (q2.pop(p))
        for (int32_t d = 0; d < 6; ++d) {
            const tpoint n = step(p.x, p.y, d);
            if (!in_search_tables(n.x, n.y)) continue;
            const uint8_t g = s.goal7(n.x, n.y, 0);
            if (g == 254) {
                mark(n.x, n.y, 253);
                q2.push(n.x, n.y);
            } else if (g == search_no_goal && !invalid_hex(n.x, n.y)) {
                // Once written, the hex no longer holds search_no_goal, so meeting it again from
                // another side changes nothing.
                for (int32_t f = 0; f <= 6; ++f)
                    s.goal7(n.x, n.y, f) = static_cast<uint8_t>(value);
                s.touch(n.x, n.y);
            }
        }
    for (int32_t i = 0; i < nmarked; ++i)
        mark(marked[static_cast<size_t>(i)].x, marked[static_cast<size_t>(i)].y, search_no_goal);
}

// A human boards with one step into the vehicle's hex, so the goals touch the body: the hexes
// around a one-hex vehicle, the ring two hexes out round a larger one.
void priprav_cil_enter1(tsearch& s, TQVUnit* cil) {
    const TQVVehicle* v = as_vehicle(cil);
    if (!v) return;
    for (int32_t j = 0; j < 6; ++j) {
        const int32_t k = (v->smer + j) % 6;
        tpoint h = step(v->xs, v->ys, k);
        // For a body larger than one hex, a second step turned by one direction reaches the ring
        // two out. Six hexes of that ring become goals, one for each j.
        if (v->velikost != velikost1) h = step(h.x, h.y, k + 5);
        // The 10-hex body is longer at the back, so the two rear goals move one more hex
        // backwards. With facing 0 the goal for j = 3 is reached by steps in directions 3, 2 and
        // 3.
        if (v->velikost == velikost10 && (j == 3 || j == 4)) h = step(h.x, h.y, v->smer + 3);
        if (!invalid_hex(h.x, h.y)) goal1_set(s, h.x, h.y, 0);
    }
}

void priprav_cil_push1(tsearch& s, TQVUnit* cil) {
    const TQVVehicle* v = as_vehicle(cil);
    if (!v) return;
    // The pusher stands behind the vehicle, opposite its facing: 3 hexes from the centre of a
    // 10-hex body, otherwise 2. The two places beside that one cost 50 more and are meant for when
    // the middle is hard to reach.
    const int32_t e = v->velikost == velikost10 ? 3 : 2;
    const tpoint b = step(v->xs, v->ys, v->smer + 3, e);
    goal1_set(s, b.x, b.y, 0);
    for (int32_t d : {v->smer + 1, v->smer + 5}) {
        const tpoint n = step(b.x, b.y, d);
        goal1_set(s, n.x, n.y, 50);
    }
}

// Finds places out of the way of the unit whose request is being served. Its planned path is
// marked 1 and the hexes its body sweeps 2 or 3; each free hex next to the swept strip becomes a
// goal 0. The marks are then cleared, so only the goals stay. Without a request nothing is marked.
void priprav_cil_uhni1(tsearch& s, TQVUnit& obj) {
    const tzadost* z = obj.plnena_zadost;
    if (!z) return;
    // The plan is read from 0 to n inclusive, and the limit keeps n within what a plan can hold.
    const int32_t n = std::min<int32_t>(z->delka_planu, MaxPlanCesty);
    auto free_at = [&](int32_t x, int32_t y) {
        return in_search_tables(x, y) && s.goal1(x, y) == search_no_goal;
    };
    for (int32_t i = 0; i <= n; ++i) {
        const tpoint p = z->plan_cesty[static_cast<size_t>(i)];
        if (in_search_tables(p.x, p.y)) goal1_set(s, p.x, p.y, 1);
    }
    const int32_t size = z->ci ? z->ci->velikost : velikost1;
    std::array<tpoint, 101> body{};
    int32_t nbody = 0;
    auto add_body = [&](int32_t x, int32_t y, int32_t mark) {
        // The list takes at most 100 swept hexes; a requester with a long path and a wide body can
        // reach that limit.
        if (nbody >= 100) AssertionFailure("Prilis velike uhybani cloveka!", __FILE__, __LINE__);
        goal1_set(s, x, y, mark);
        body[static_cast<size_t>(nbody++)] = {x, y};
    };
    auto goals_around = [&](int32_t x, int32_t y) {
        for (int32_t d = 0; d < 6; ++d) {
            const tpoint q = step(x, y, d);
            if (free_at(q.x, q.y) && !invalid_hex(q.x, q.y)) goal1_set(s, q.x, q.y, 0);
        }
    };
    // A requester of these sizes sweeps only its path, so the goals lie directly beside it. Sizes
    // 7 and 10 add one layer of hexes and size 19 adds two.
    if (size == velikost1 || size == velikost2) {
        for (int32_t i = 0; i <= n; ++i)
            goals_around(z->plan_cesty[static_cast<size_t>(i)].x,
                         z->plan_cesty[static_cast<size_t>(i)].y);
    } else {
        for (int32_t i = 0; i <= n; ++i)
            for (int32_t d = 0; d < 6; ++d) {
                const tpoint q = step(z->plan_cesty[static_cast<size_t>(i)].x,
                                      z->plan_cesty[static_cast<size_t>(i)].y, d);
                if (free_at(q.x, q.y)) add_body(q.x, q.y, 2);
            }
        if (size == velikost19) {
            // The count is fixed before the loop because add_body extends the same list; otherwise
            // the loop would run over the hexes it has just added and keep widening the strip.
            const int32_t first = nbody;
            for (int32_t i = 0; i < first; ++i)
                for (int32_t d = 0; d < 6; ++d) {
                    const tpoint q =
                        step(body[static_cast<size_t>(i)].x, body[static_cast<size_t>(i)].y, d);
                    if (free_at(q.x, q.y)) add_body(q.x, q.y, 3);
                }
        }
        // The goals come after the whole strip is marked. Written earlier, a goal could land on a
        // hex that a later layer still has to cover.
        for (int32_t i = 0; i < nbody; ++i)
            goals_around(body[static_cast<size_t>(i)].x, body[static_cast<size_t>(i)].y);
    }
    // Only the marks are taken back here; the goals lie on hexes that are in neither the body list
    // nor the plan.
    for (int32_t i = 0; i < nbody; ++i)
        goal1_set(s, body[static_cast<size_t>(i)].x, body[static_cast<size_t>(i)].y,
                  search_no_goal);
    for (int32_t i = 0; i <= n; ++i) {
        const tpoint p = z->plan_cesty[static_cast<size_t>(i)];
        if (in_search_tables(p.x, p.y)) goal1_set(s, p.x, p.y, search_no_goal);
    }
}

void priprav_cil_uhni7(tsearch& s, TQVUnit& obj) {
    const tzadost* z = obj.plnena_zadost;
    if (!z) return;
    const int32_t n = std::min<int32_t>(z->delka_planu, MaxPlanCesty);
    std::array<tpoint, 301> list{};
    int32_t nlist = 0;
    auto free_at = [&](int32_t x, int32_t y) {
        return in_search_tables(x, y) && s.goal7(x, y, 0) == search_no_goal;
    };
    auto add = [&](int32_t x, int32_t y) {
        if (nlist >= 300) AssertionFailure("Prilis velike uhybani vozidla!", __FILE__, __LINE__);
        s.goal7(x, y, 0) = 1;
        s.goal7(x, y, 6) = 1;
        s.touch(x, y);
        list[static_cast<size_t>(nlist++)] = {x, y};
    };
    for (int32_t i = 0; i <= n; ++i) {
        const tpoint p = z->plan_cesty[static_cast<size_t>(i)];
        if (free_at(p.x, p.y)) add(p.x, p.y);
    }
    const int32_t own = obj.velikost;
    // The comparison relies on the order of the size constants. Own reach and requester's reach
    // add up: a 7-hex unit (1) dodging a size 19 one (2) widens the path by 3 rounds, and the
    // goals then lie 4 hexes from it, where the two bodies no longer overlap.
    const int32_t base = own == velikost1 ? 0 : own <= velikost7 ? 1 : 2;
    const int32_t req = z->ci ? z->ci->velikost : velikost1;
    const int32_t r = req == velikost7 || req == velikost10 ? base + 1
                      : req == velikost19                   ? base + 2
                                                            : base;
    for (int32_t round = 0; round < r; ++round) {
        // Each round widens only what the rounds before it left, so the count is taken before
        // hexes are added.
        const int32_t upto = nlist;
        for (int32_t i = 0; i < upto; ++i)
            for (int32_t d = 0; d < 6; ++d) {
                const tpoint q =
                    step(list[static_cast<size_t>(i)].x, list[static_cast<size_t>(i)].y, d);
                if (free_at(q.x, q.y)) add(q.x, q.y);
            }
    }
    for (int32_t i = 0; i < nlist; ++i)
        for (int32_t d = 0; d < 6; ++d) {
            const tpoint q =
                step(list[static_cast<size_t>(i)].x, list[static_cast<size_t>(i)].y, d);
            if (free_at(q.x, q.y) && !invalid_hex(q.x, q.y)) goal7_all(s, q.x, q.y, 0, true);
        }
    // The marks were written to entries 0 and 6 only, so clearing these two restores the hexes of
    // the strip.
    for (int32_t i = 0; i < nlist; ++i) {
        const tpoint p = list[static_cast<size_t>(i)];
        s.goal7(p.x, p.y, 0) = search_no_goal;
        s.goal7(p.x, p.y, 6) = search_no_goal;
    }
}

void priprav_cil_att1_close(tsearch& s, int32_t xcil, int32_t ycil, TQVUnit* cil, int32_t Value) {
    if (!cil || cil->FTyp == jednclovek || cil->FTyp == jednbedny) {
        // An empty target hex is itself the best place and its neighbours cost 20 more. If
        // something stands on it, the neighbours are the goals at the plain value.
        const bool free = !invalid_hex(xcil, ycil) && !hexes[ycil][xcil].jedn;
        if (free) goal1_set(s, xcil, ycil, Value);
        for (int32_t d = 0; d < 6; ++d) {
            const tpoint n = step(xcil, ycil, d);
            if (!invalid_hex(n.x, n.y)) goal1_set(s, n.x, n.y, free ? Value + 20 : Value);
        }
        return;
    }
    if (const TQVBuilding* b = building_on_map(cil)) {
        const thexshape* ring = b->okoli.get();
        for (int32_t i = 0;
             ring && i < ring->count && i < static_cast<int32_t>(ring->points.size()); ++i) {
            const tshortpoint p = ring->points[static_cast<size_t>(i)];
            const int32_t x = b->xs + p.x, y = b->ys + p.y;
            if (invalid_hex(x, y)) continue;
            // Entrance hexes are allowed but cost 5 more, so attackers gather at the other hexes
            // around the building first.
            const bool door = b->vchody && b->vchody->count > 0 && in_shape(p, *b->vchody);
            goal1_min(s, x, y, door ? Value + 5 : Value);
        }
        return;
    }
    const TQVVehicle* v = as_vehicle(cil);
    if (!v) return;
    if (v->velikost == velikost7) {
        // The twelve hexes around a 7-hex body.
        walk_ring_stepping(xcil, ycil, 2, [&](int32_t x, int32_t y) { goal1_set(s, x, y, Value); });
        return;
    }
    if (v->velikost != velikost10 && v->velikost != velikost19) return;
    // The rules' body shape of the size, turned to the target's facing.
    const thexshape& shape = defshapes[v->velikost];
    const int32_t f = v->smer % 6;
    for (int32_t i = 0; i < shape.count && i < static_cast<int32_t>(shape.points.size()); ++i) {
        const int32_t dx = shape.points[static_cast<size_t>(i)].x;
        const int32_t dy = shape.points[static_cast<size_t>(i)].y;
        // The tables turn an offset for facing 0 to facing f: column 1 is where a step in x ends
        // up and column 2 where a step in y does, so the offset is the sum of both parts.
        const int32_t x = xcil + dx * rotx[f][1] + dy * rotx[f][2];
        const int32_t y = ycil + dx * roty[f][1] + dy * roty[f][2];
        if (!invalid_hex(x, y)) goal1_set(s, x, y, Value);
    }
}

namespace {

// The attack types that need a free line of fire to their target.
bool needs_line_of_fire(int32_t typ) {
    return typ == 1 || typ == 2 || typ == 3 || typ == 5 || typ == 8 || typ == 29;
}

bool obstacle_env(const thex& hex) {
    const tprekazka* o = hex.prek;
    return o && o->sada >= 1 && o->sada <= maxenviroments &&
           defenviroments.enviroments[o->sada].obstacle;
}

// The line of fire towards one target, kept ring by ring outwards from it: per each of the 120
// directions the highest ground elevation seen so far and the ring of its nearest hiding obstacle.
class TLineOfFire {
public:
    TLineOfFire(int32_t xcil, int32_t ycil, const TQVUnit& attacker, const TQVUnit* target)
        : attacker_(attacker), target_(target) {
        // Sight is reckoned from the target outwards. The target's height is the greater of its
        // ground and hladina, plus cvyska_pozorovaneho.
        const thex& h = hexes[ycil][xcil];
        eye_ = std::max<int32_t>(h.vyska2, h.hladina) + cvyska_pozorovaneho;
        // -128 is the lowest slope an entry can hold, so at the start no direction has any cover
        // in it.
        uhly_.fill(-128);
        schovky_.fill(0);
    }
    // Whether the ring hex (x, y) of ring j (side sm, step i) at distance t can fire; it then
    // casts its own cover on its directions.
    bool test(int32_t x, int32_t y, int32_t j, int32_t sm, int32_t i, int32_t t) {
        const TSightTables& tab = sight_tables();
        const thex& hex = hexes[y][x];
        // Slopes are height differences in thousandths of the distance: ground 20 higher at
        // distance 430 gives 20 * 1000 / 430 = 46. d is the slope to a shooter standing on the
        // hex, g the one to its bare ground.
        const int32_t d = (hex.vyska2 + cvyska_pozorovatele - eye_) * 1000 / t;
        int32_t g = (hex.vyska2 - eye_) * 1000 / t;
        const TQVUnit* u = hex.jedn;
        const bool building_there = u && u->FTyp == jednbudova && u != &attacker_ && u != target_;
        const TQVBuilding* b = building_there ? static_cast<const TQVBuilding*>(u) : nullptr;
        if (b && b->druh < defbuildings.buildings.size() &&
            defbuildings.buildings[b->druh].obstacle)
            g = 127;
        // The slope is stored in eight bits, so it is limited first; without that a steep hill
        // could wrap round to a negative slope and open the view.
        g = std::clamp<int32_t>(g, -128, 127);
        const bool hides = obstacle_env(hex) || (b && get_kind(b->druh) == bud_wall);
        bool fire = false;
        for (int32_t p = tab.ind1[j][sm][i]; p <= tab.ind2[j][sm][i]; ++p) {
            const size_t k = static_cast<size_t>((p + celkdilku) % celkdilku);
            // A hiding obstacle closes its direction from the third ring behind it: one in ring 4
            // leaves rings 5 and 6 open and shuts ring 7 and beyond.
            if (schovky_[k] > 0 && j - schovky_[k] >= 3) uhly_[k] = 127;
            // One open direction is enough to fire. The test comes before the hex adds its own
            // ground and obstacle, so a hex does not block itself.
            if (d > uhly_[k]) fire = true;
            if (g > uhly_[k]) uhly_[k] = static_cast<int8_t>(g);
            // The nearest cover counts: one further out must not open what it closes.
            if (hides && schovky_[k] == 0) schovky_[k] = j;
        }
        return fire;
    }

private:
    const TQVUnit& attacker_;
    const TQVUnit* target_;
    int32_t eye_ = 0;
    std::array<int8_t, celkdilku> uhly_{};
    std::array<int32_t, celkdilku> schovky_{};
};

// The rings of firing hexes around a target: mark(x, y, v) writes one.
template <typename Mark>
void attack_rings(TQVUnit& obj, int32_t xcil, int32_t ycil, TQVUnit* cil, int32_t value,
                  bool exact_table, Mark mark) {
    // Ranges are in hexes and distances in units of 86 to a hex. With range 5 the limit on level
    // ground is 430 + 30 = 460, and ground 2 higher than the target's raises it to 508. Beyond 430
    // - 86 = 344 a place costs 5 more, so units prefer to come a little closer; buildings, which
    // do not move, have no such surcharge.
    const int32_t hc = hexes[ycil][xcil].vyska2;
    const int32_t min_t = 86 * obj.min_dosah_utoku;
    const int32_t max_t = 86 * obj.max_dosah_utoku;
    const bool building = cil && cil->FTyp == jednbudova;
    std::optional<TLineOfFire> lof;
    if (needs_line_of_fire(obj.typ_utoku)) lof.emplace(xcil, ycil, obj, cil);
    // Types that need no line of fire are judged by distance alone and may look over more rings
    // than the sight tables cover.
    const int32_t last_ring = lof ? maxvzd : maxhexcols;
    for (int32_t j = 1; j <= last_ring; ++j) {
        bool go_on = false;
        ring_walk(xcil, ycil, j, [&](int32_t x, int32_t y, int32_t sm, int32_t i) {
            const int32_t t =
                exact_table ? rvzd[x - xcil][y - ycil] : real_vzd_dxdy(x - xcil, y - ycil);
            // Hexes nearer than the minimum range keep the walk going even when they lie off the
            // map; otherwise it would end before it reached the first ring that can hold a goal.
            if (t < min_t) go_on = true;
            if (invalid_hex(x, y)) return;
            // The test runs before the range check on purpose: hexes too near or too far to fire
            // from still cast cover on the rings behind them.
            const bool fire = !lof || lof->test(x, y, j, sm, i, std::max<int32_t>(t, 1));
            const int32_t rise = std::max(0, hexes[y][x].vyska2 - hc);
            if (t < min_t || t > max_t + 30 + 24 * rise || !fire) return;
            const bool edge = !building && t > max_t - 86;
            mark(x, y, edge ? value + 5 : value);
            go_on = true;
        });
        // The walk ends at the first ring that has neither a goal nor a hex inside the minimum
        // range.
        if (!go_on) break;
    }
}

// True when the attacker's side, a player's, has the fog on (druh_fogu 0) and no viewer on a
// target that is not a building. The attack markers then send the unit to the target itself, as
// firing places would be worked out for a target it does not see.
bool walks_to_unseen(const TQVUnit& obj, const TQVUnit* cil) {
    return cil && cil->FTyp != jednbudova && (Multiplayer || obj.strana == ktery_hrac) &&
           druh_fogu == 0 &&
           cil->kdokolikvidi[static_cast<size_t>(side_fog[obj.strana % 10] % 10)] == 0;
}

} // namespace

void priprav_cil_att1(tsearch& s, TQVUnit& obj, int32_t xcil, int32_t ycil, TQVUnit* cil,
                      int32_t value) {
    if (cil) {
        xcil = cil->xs;
        ycil = cil->ys;
    }
    if (invalid_hex(xcil, ycil)) return;
    // With a reach of one hex or less the unit has to touch the target, and this is decided before
    // the question of sight.
    if (obj.max_dosah_utoku <= 1) {
        priprav_cil_att1_close(s, xcil, ycil, cil, value);
        return;
    }
    if (walks_to_unseen(obj, cil)) {
        priprav_cil_tounit1(s, cil, value);
        return;
    }
    attack_rings(obj, xcil, ycil, cil, value, true,
                 [&](int32_t x, int32_t y, int32_t v) { goal1_min(s, x, y, v); });
}

void priprav_cil_att7_close(tsearch& s, TQVUnit& obj, int32_t xcil, int32_t ycil, TQVUnit* cil,
                            int32_t value) {
    // An attack on a place becomes an attack on the unit standing there, if it is not the
    // attacker, so that the goals suit the size of that body.
    if (!cil && !invalid_hex(xcil, ycil) && hexes[ycil][xcil].jedn != &obj)
        cil = hexes[ycil][xcil].jedn;
    full_search_if(s, obj,
                   cil ? vzdalenost_jednotek(obj, *cil) : vzdalenost(obj.xs, obj.ys, xcil, ycil));
    const bool bulldozer = obj.typ_utoku == typutoku_bulldozer;
    const bool mastodon = Unit_is_mastodont(&obj);
    // The centre is put `back` hexes from the target, opposite to facing j, so the nose points at
    // it. The number is the target's radius plus 2: 2 for one hex and 3 for a 7-hex body. The side
    // places keep the same facing and cost side_extra more.
    auto approach = [&](int32_t back, int32_t side_extra, bool sides) {
        for (int32_t j = 0; j < 6; ++j) {
            const tpoint p = step(xcil, ycil, j + 3, back);
            goal7_set(s, p.x, p.y, j, value);
            if (!sides) continue;
            for (int32_t k : {j + 1, j + 5}) {
                const tpoint q = step(p.x, p.y, k);
                goal7_set(s, q.x, q.y, j, value + side_extra);
            }
        }
    };
    if (const TQVBuilding* b = building_on_map(cil)) {
        if (!b->tvar) return;
        std::unique_ptr<thexshape> all =
            b->okoli ? union_shape(*b->tvar, *b->okoli) : std::make_unique<thexshape>(*b->tvar);
        std::unique_ptr<thexshape> ring = near_shape(*all);
        for (int32_t i = 0; i < ring->count && i < static_cast<int32_t>(ring->points.size()); ++i) {
            const tshortpoint p = ring->points[static_cast<size_t>(i)];
            for (int32_t k = 0; k < 6; ++k) {
                // The nose of a 7-hex body is one hex ahead of its centre, so a facing counts when
                // the hex two ahead belongs to the building itself and not merely to its okoli.
                const tshortpoint ahead{static_cast<int16_t>(p.x + 2 * dxh[k]),
                                        static_cast<int16_t>(p.y + 2 * dyh[k])};
                if (in_shape(ahead, *b->tvar)) goal7_set(s, b->xs + p.x, b->ys + p.y, k, value);
            }
        }
        return;
    }
    const TQVVehicle* v = as_vehicle(cil);
    if (v && v->velikost == velikost7) {
        approach(3, 10, !mastodon);
    } else if (v && v->velikost == velikost10) {
        // The ring around a 10-hex body, turned to the target's facing, each hex with the
        // facings from which the attacker's nose meets the body.
        const int32_t f = v->smer % 6;
        for (size_t i = 0; i < okoli_x_24.size(); ++i) {
            const int32_t dx = okoli_x_24[i], dy = okoli_y_24[i];
            const int32_t x = xcil + dx * rotx[f][1] + dy * rotx[f][2];
            const int32_t y = ycil + dx * roty[f][1] + dy * roty[f][2];
            goal7_set(s, x, y, (f + utok_na_10[0][i]) % 6, value);
            // A mastodon gets only the first facing of each hex, as it also gets no side places in
            // the other cases.
            if (!mastodon && utok_na_10[1][i] != 6)
                goal7_set(s, x, y, (f + utok_na_10[1][i]) % 6, value);
        }
    } else if (v && v->velikost == velikost19) {
        walk_ring_stepping(xcil, ycil, 4, [&](int32_t x, int32_t y) {
            const int32_t f = urci_smer(x, y, xcil, ycil);
            // Only a real direction can index the facings, so another result of urci_smer leaves
            // the hex without a goal.
            if (f >= 0 && f <= 5) goal7_set(s, x, y, f, value);
        });
    } else if (!v) {
        // A target that is not a vehicle, or an empty hex. Bulldozers and mastodons must come at
        // it straight, so they get no side places.
        approach(2, 5, !bulldozer && !mastodon);
    }
}

void priprav_cil_att7(tsearch& s, TQVUnit& obj, int32_t xcil, int32_t ycil, TQVUnit* cil,
                      int32_t value) {
    if (cil) {
        xcil = cil->xs;
        ycil = cil->ys;
    }
    if (invalid_hex(xcil, ycil)) return;
    if (obj.max_dosah_utoku <= 1) {
        priprav_cil_att7_close(s, obj, xcil, ycil, cil, value);
        return;
    }
    if (walks_to_unseen(obj, cil)) {
        priprav_cil_tounit7(s, cil, value);
        return;
    }
    attack_rings(obj, xcil, ycil, cil, value, false, [&](int32_t x, int32_t y, int32_t v) {
        // A place counts only with the facing that points at the target, so the vehicle ends its
        // way turned towards it.
        const int32_t f = urci_smer(x, y, xcil, ycil);
        if (f >= 0 && f <= 5) goal7_min(s, x, y, f, v);
    });
}

void priprav_cil_zacouvej(tsearch& s, TQVUnit& obj, TQVUnit* cilobj, int32_t value) {
    if (Test_full_search_units(&obj, cilobj)) s.maxstep = maxstep_full;
    if (!cilobj || !as_vehicle(&obj)) return;
    // The distance at which the tail touches a one-hex target: 2 for a 7-hex vehicle, whose rear
    // hex is then next to the target, and 3 for longer ones. Each goal faces away from the target.
    const int32_t c = obj.velikost == velikost7 ? 2 : 3;
    const int32_t tx = cilobj->xs, ty = cilobj->ys;
    if (cilobj->FTyp == jednclovek || cilobj->FTyp == jednbedny) {
        for (int32_t j = 0; j < 6; ++j) {
            const tpoint p = step(tx, ty, j, c);
            goal7_min(s, p.x, p.y, j, value);
        }
        return;
    }
    if (const TQVVehicle* v = as_vehicle(cilobj)) {
        if (v->velikost == velikost10 &&
            (obj.velikost == velikost7 || obj.velikost == velikost10)) {
            const thexshape& shape = defshapes[obj.velikost];
            const int32_t f = v->smer % 6;
            const int32_t facing = urci_smer(obj.xs, obj.ys, tx, ty);
            if (facing < 0 || facing > 5) return;
            for (int32_t i = 0; i < shape.count && i < static_cast<int32_t>(shape.points.size());
                 ++i) {
                const int32_t dx = shape.points[static_cast<size_t>(i)].x;
                const int32_t dy = shape.points[static_cast<size_t>(i)].y;
                goal7_min(s, tx + dx * rotx[f][1] + dy * rotx[f][2],
                          ty + dx * roty[f][1] + dy * roty[f][2], facing, value);
            }
        } else {
            for (int32_t j = 0; j < 6; ++j) {
                // A target vehicle has a body around its centre, so the backing unit stays one hex
                // further out than for a human.
                const tpoint p = step(tx, ty, j, c + 1);
                goal7_min(s, p.x, p.y, j, value);
            }
        }
        return;
    }
    const TQVBuilding* b = building_on_map(cilobj);
    if (!b || !b->tvar) return;
    std::unique_ptr<thexshape> all =
        b->okoli ? union_shape(*b->tvar, *b->okoli) : std::make_unique<thexshape>(*b->tvar);
    std::unique_ptr<thexshape> ring = near_shape(*all);
    // The 10-hex body reaches further back, so its ring is taken one hex further out to match the
    // distance of 3 used in the test below.
    if (obj.velikost == velikost10) ring = near_shape(*union_shape(*all, *ring));
    for (int32_t i = 0; i < ring->count && i < static_cast<int32_t>(ring->points.size()); ++i) {
        const tshortpoint p = ring->points[static_cast<size_t>(i)];
        for (int32_t k = 0; k < 6; ++k) {
            const tshortpoint back{static_cast<int16_t>(p.x - c * dxh[k]),
                                   static_cast<int16_t>(p.y - c * dyh[k])};
            // The place counts when the hex c behind the centre belongs to the building, which
            // means the tail points at its walls.
            if (!in_shape(back, *b->tvar)) continue;
            goal7_min(s, b->xs + p.x, b->ys + p.y, k, value);
            s.cilexists = true;
        }
    }
}

// Delays the clearing until there is a goal to write, so a marker that finds none leaves the
// tables as they were. It must run before the write it protects, since it wipes the whole table of
// the unit's class; the flag makes later calls do nothing.
void clear_before_first_goal(tsearch& s, const TQVUnit& obj) {
    if (s.cilexists) return;
    TSearchClass cls = TSearchClass::one;
    search_class_of(obj, cls);
    switch (cls) {
    case TSearchClass::one:
        clrsearch1(s);
        break;
    case TSearchClass::seven:
        clrsearch7(s);
        break;
    case TSearchClass::special:
        clrsearchSpec(s);
        break;
    }
    s.cilexists = true;
}

void priprav_cil_prijed_k_shape(tsearch& s, TQVUnit& obj, int32_t x, int32_t y,
                                const thexshape& shape, int32_t value) {
    int32_t depth = 0;
    if (obj.FTyp == jednclovek)
        depth = 1;
    else if (obj.FTyp == jednvozidlo)
        depth = obj.velikost == velikost7 ? 2 : 3;
    else
        AssertionFailure("priprav_cil_zacouvej_k_shape", __FILE__, __LINE__);
    // The ring `depth` hexes out from the shape.
    std::unique_ptr<thexshape> all = std::make_unique<thexshape>(shape);
    std::unique_ptr<thexshape> ring = near_shape(*all);
    // Each turn takes the last ring into the shape and finds the next one: depth 3 runs twice and
    // leaves the ring three hexes out.
    for (int32_t i = 1; i < depth; ++i) {
        all = union_shape(*all, *ring);
        ring = near_shape(*all);
    }
    const auto points = [](const thexshape& sh) {
        return std::min<int32_t>(sh.count, static_cast<int32_t>(sh.points.size()));
    };
    if (obj.FTyp == jednclovek) {
        for (int32_t i = 0; i < points(*ring); ++i) {
            const int32_t hx = x + ring->points[static_cast<size_t>(i)].x;
            const int32_t hy = y + ring->points[static_cast<size_t>(i)].y;
            if (invalid_hex(hx, hy)) continue;
            clear_before_first_goal(s, obj);
            goal1_min(s, hx, hy, value);
        }
        return;
    }
    const thexshape& body = defshapes[obj.velikost];
    const int32_t f = obj.smer % 6;
    int32_t nearest = -1;
    for (int32_t i = 0; i < points(*ring); ++i) {
        const tshortpoint p = ring->points[static_cast<size_t>(i)];
        if (invalid_hex(x + p.x, y + p.y)) continue;
        // The unit's body, turned as it faces now, may not cover any hex of the shape, or it would
        // stand on the site it is to work on.
        bool body_clear = true;
        for (int32_t b = 0; b < points(body) && body_clear; ++b) {
            const int32_t dx = body.points[static_cast<size_t>(b)].x;
            const int32_t dy = body.points[static_cast<size_t>(b)].y;
            const tshortpoint q{static_cast<int16_t>(p.x + dx * rotx[f][1] + dy * rotx[f][2]),
                                static_cast<int16_t>(p.y + dx * roty[f][1] + dy * roty[f][2])};
            body_clear = !in_shape(q, shape);
        }
        if (!body_clear) continue;
        for (int32_t k = 0; k < 6; ++k) {
            const tshortpoint back{static_cast<int16_t>(p.x - depth * dxh[k]),
                                   static_cast<int16_t>(p.y - depth * dyh[k])};
            // A facing is a goal when the hex `depth` behind the centre lies in the shape, so the
            // vehicle arrives with its tail to the site.
            if (!in_shape(back, shape)) continue;
            clear_before_first_goal(s, obj);
            goal7_set(s, x + p.x, y + p.y, k, value);
            const int32_t d = vzdalenost(obj.xs, obj.ys, x + p.x, y + p.y);
            if (nearest < 0 || d < nearest) nearest = d;
        }
    }
    if (nearest >= 0) full_search_if(s, obj, nearest);
}

// Asks can_create_building about the planned building and sends the builder to the edge of the
// shape it reports in nbudetvar. Goals are also set when the site does not fit now but LzeUhnout
// is set. If neither holds, or there is no shape, nothing is marked.
void priprav_cil_stav(tsearch& s, TQVUnit& obj, int32_t value) {
    if (!obj.ukol) return;
    const tukol& t = *obj.ukol;
    tbuildingcreate r;
    r.unitcr.nplaced = true;
    r.unitcr.x = t.cilxs;
    r.unitcr.y = t.cilys;
    // The task keeps the facing in a wider number; a value that does not fit the byte becomes 0
    // instead of being cut off.
    r.unitcr.sm = t.param2 >= 0 && t.param2 <= 255 ? static_cast<uint8_t>(t.param2) : 0;
    r.unitcr.side = obj.strana;
    r.unitcr.nnat = obj.narod;
    r.unitcr.nhp = 1;
    r.ntyp = t.param1;
    r.nlevel = 0;
    r.nbase = 0;
    int32_t code = 0;
    const bool fits = can_create_building(r, true, code, false);
    if ((fits || r.LzeUhnout) && r.nbudetvar)
        priprav_cil_prijed_k_shape(s, obj, r.unitcr.x, r.unitcr.y, *r.nbudetvar, value);
}

void Priprav_cil_zajed_do_tovarny(tsearch& s, TQVUnit& obj, TQVUnit* cil, int32_t value) {
    if (!cil) return;
    if (Test_full_search_units(&obj, cil)) s.maxstep = maxstep_full;
    // Out of the factory along the axis of its facing.
    const int32_t f = cil->smer % 6;
    // Column 1 of the turning tables gives one step along the factory's facing. The first goal
    // looks back at the factory, the second away from it: with facing 1 these are facings 4 and 1.
    // Unless the unit is of size 10, both lie on the same hex.
    const int32_t ax = rotx[f][1], ay = roty[f][1];
    const int32_t far = obj.velikost == velikost10 ? 5 : 4;
    goal7_min(s, cil->xs + 4 * ax, cil->ys + 4 * ay, (f + 3) % 6, value);
    goal7_min(s, cil->xs + far * ax, cil->ys + far * ay, f, value);
}

// The unit must have a task, as it is used without a test. False means that this task kind has no
// goals for the search class, and the estimate is then left as it was.
bool mark_goals(tsearch& s, TQVUnit& obj, TSearchClass cls) {
    tukol& t = *obj.ukol;
    TQVUnit* cil = t.cilobj;
    const int32_t x = t.cilxs, y = t.cilys;
    bool centre = true; // the estimate pulls to the task's target hex with weight 25
    bool marked = true;
    if (cls == TSearchClass::one) {
        switch (t.druh) {
        case ukolTransfer:
        case ukolAttackFogObject:
        case ukolPlaceTeleportExit:
        case ukoljed:
        case ukolpopojed:
        case ukolDismantle:
        case ukolagrjed:
        case ukolPlaceHiddenCamera:
        case ukolpomstav:
        case ukolHack:
        case ukolheal:
        case ukoloprstav:
        case ukolplace:
        case ukolrepair:
        case ukolCaptureFogBuilding:
            // An area comes before a target unit, and a target unit before the plain hex. For an
            // area the estimate is not moved to the task's hex, since the goals may lie far from
            // it.
            if (t.param2 > 0) {
                priprav_cil_area1(s, t.param2);
                centre = false;
            } else if (!cil) {
                priprav_cil1(s, obj, x, y, nullptr);
            } else if (cil->FTyp == jednbudova) {
                priprav_cil_near1(s, cil, 0);
            } else {
                priprav_cil_tounit1(s, cil, 0);
            }
            break;
        case ukoluhni:
            priprav_cil_uhni1(s, obj);
            // When dodging, any goal near the unit will do, so the estimate is centred on the unit
            // with weight 0 and does not draw the search in one direction.
            s.cilx = obj.xs;
            s.cily = obj.ys;
            s.bestmvpts = 0;
            return true;
        case ukolvezmi:
            priprav_cil_vezmi1(s, x, y, 0);
            break;
        case ukoltransport:
        case ukolvyloz:
        case ukolvlez:
        case ukolTeleport:
            priprav_cil_entrance1(s, obj, cil);
            break;
        case ukolnastup:
        case ukolrefuel:
            priprav_cil_enter1(s, cil);
            break;
        case ukolzasetlac:
        case ukoltlac:
            priprav_cil_push1(s, cil);
            break;
        case ukolotoc:
            priprav_cil_turn1(s, x, y);
            break;
        case ukolutok:
        case ukolutoknamisto:
        case ukolSpaceShifting:
        case ukolTimeShifting:
        case ukolSoporific:
            priprav_cil_att1(s, obj, x, y, cil, 0);
            break;
        case ukolstav:
        case ukolBuildBehemoth:
            priprav_cil_stav(s, obj, 0);
            break;
        case ukolMaintenance:
        case ukolagrhledejcile:
        case ukolhledejcile:
            priprav_cil_search_new1(s, obj);
            break;
        default:
            marked = mark_errand_goals(s, obj, cls, centre);
            break;
        }
    } else {
        switch (t.druh) {
        case ukolAttackFogObject:
        case ukoljed:
        case ukolpopojed:
        case ukolRefuelling:
        case ukolagrjed:
            if (t.param2 > 0) {
                priprav_cil_area7(s, t.param2);
                centre = false;
            } else if (!cil) {
                priprav_cil7(s, obj, x, y, nullptr);
            } else {
                priprav_cil_tounit7(s, cil, 0);
            }
            break;
        case ukoluhni:
            priprav_cil_uhni7(s, obj);
            s.cilx = obj.xs;
            s.cily = obj.ys;
            s.bestmvpts = 0;
            return true;
        case ukolvezmi:
            priprav_cil_zacouvej_k_hexu(s, obj, x, y, 0);
            break;
        case ukoltransport:
        case ukolvyloz:
            // Both branches lead to the same marking; a unit that is neither in the special class
            // nor of size 7 or 10 cannot use an entrance here.
            if (cls == TSearchClass::special || obj.velikost == velikost10)
                priprav_cil_entrance10(s, obj, cil);
            else if (obj.velikost == velikost7)
                priprav_cil_entrance7(s, obj, cil);
            else
                marked = false;
            break;
        case ukolutok:
        case ukolutoknamisto:
            priprav_cil_att7(s, obj, x, y, cil, 0);
            // Unlike a one-hex attacker, a larger one has the estimate centred on its own position
            // instead of the target's hex.
            s.cilx = obj.xs;
            s.cily = obj.ys;
            centre = false;
            break;
        case ukolrefuel:
        case ukolpomstav:
        case ukoloprstav:
            priprav_cil_zacouvej(s, obj, cil, 0);
            break;
        case ukolstav:
        case ukolBuildBehemoth:
            priprav_cil_stav(s, obj, 0);
            break;
        case ukolagrhledejcile:
        case ukolhledejcile:
            priprav_cil_search7(s, obj, cls == TSearchClass::special);
            break;
        case ukolRecycle:
            // The goals are worked out from the factory's position and facing, so the task fails
            // without a target.
            if (!cil) {
                marked = false;
                break;
            }
            Priprav_cil_zajed_do_tovarny(s, obj, cil, 0);
            s.cilx = cil->xs;
            s.cily = cil->ys;
            centre = false;
            break;
        case ukolTeleport:
            if (cil) {
                // This way out returns early because it uses the weight bestmvpts_auta, which the
                // common ending would replace with 25.
                priprav_cil_prijed_pred_hex(s, obj, cil->xs, cil->ys, 0);
                s.cilx = cil->xs;
                s.cily = cil->ys;
                s.bestmvpts = bestmvpts_auta;
                return true;
            }
            marked = false;
            break;
        default:
            marked = mark_errand_goals(s, obj, cls, centre);
            break;
        }
    }
    if (!marked) return false;
    if (centre) {
        s.cilx = x;
        s.cily = y;
    }
    // Also reached when a marker wrote no goal at all, so true means only that the task kind was
    // handled, not that there is a place to go.
    s.bestmvpts = 25;
    return true;
}

} // namespace kelm
