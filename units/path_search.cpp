// The path search engine: the search record, clearing, stores and picks, the steps and sweeps of
// the three size classes, the step costs and blocking, and the path search entry.
#include "units/path_search.h"

#include "core/diag/assertion.h"
#include "core/startup/global_init.h"
#include "map/drive_tests.h"
#include "map/map_geometry.h"
#include "map/terrain_costs.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "units/activity_codes.h"
#include "units/goal_marking.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace kelm {

namespace {

// The movement activities in the order steps try them, and each one's turn from the facing.
constexpr std::array<int32_t, 6> cinnosti{2, 1, 3, 5, 4, 6};
// Indexed by activity code, so entry 0 is only a filler. A value is added to the facing modulo 6:
// activity 5 gives 3, straight backwards.
constexpr std::array<int32_t, 9> smercinnosti{0, 5, 0, 1, 2, 3, 4, 5, 1}; // 1..8

bool is_backward(int32_t cin) {
    return cin >= 4 && cin <= 6;
}

const TQVVehicle* vehicle_of(const TQVUnit& u) {
    return as_vehicle(&u);
}

bool is_behemoth(const TQVUnit& u) {
    const TQVVehicle* v = vehicle_of(u);
    return v && v->typ_vozidla == typvozidla_behemoth;
}

// The behemoth counts as legged whatever its typ_pohybu says, so it too moves forward only and
// turns on the spot.
bool is_legged(const TQVUnit& u) {
    const TQVVehicle* v = vehicle_of(u);
    return v && (v->typ_pohybu == pohyb_nohy || v->typ_vozidla == typvozidla_behemoth);
}

int32_t movement_of(const TQVUnit& u) {
    const TQVVehicle* v = vehicle_of(u);
    return v ? v->typ_pohybu : 0;
}

// Steps reach a neighbour's record by adding hex_step to the current index. This holds only while
// records lie column after column with maxhexrows rows each, so a mismatch with dxh and dyh stops
// the build.
static_assert([] {
    for (size_t d = 0; d < tsearch::hex_step.size(); ++d)
        if (tsearch::hex_step[d] != dxh[d] * maxhexrows + dyh[d]) return false;
    return true;
}());

// Fills the records of columns x1..x2, rows y1..y2 with fresh ones; returns the bytes written.
template <typename Record>
int64_t clear_rectangle(std::array<Record, tsearch::hex_count>& records, int32_t x1, int32_t y1,
                        int32_t x2, int32_t y2) {
    // The rows of one column are adjacent in memory, so one fill per column is enough. For x 3..5
    // and y 10..12 that is three fills of three records.
    const ptrdiff_t rows = static_cast<ptrdiff_t>(y2) - y1 + 1;
    for (int32_t x = x1; x <= x2; ++x) {
        const auto column = records.begin() + static_cast<ptrdiff_t>(tsearch::hex_index(x, y1));
        std::fill(column, column + rows, Record{});
    }
    return static_cast<int64_t>(rows) * (x2 - x1 + 1) * static_cast<int64_t>(sizeof(Record));
}

// Clears the rectangle the previous search wrote, in that search's layout.
void clear_touched(tsearch& s, TSearchClass next) {
    s.cleared_bytes = 0;
    // The first search fills all three tables. Later ones reset only the touched rectangle, so
    // every write to a record must be reported through touch, or old values leak into the next
    // search.
    if (!s.maps_ready) {
        s.hexes1.fill({});
        s.hexes7.fill({});
        s.hexes_spec.fill({});
        s.maps_ready = true;
        s.cleared_bytes =
            static_cast<int64_t>(sizeof(s.hexes1) + sizeof(s.hexes7) + sizeof(s.hexes_spec));
    } else if (s.touched_x1 <= s.touched_x2) {
        const int32_t x1 = s.touched_x1, y1 = s.touched_y1, x2 = s.touched_x2, y2 = s.touched_y2;
        // The layout still names the previous search here; it changes to the next one only at the
        // end.
        switch (s.layout) {
        case TSearchClass::one:
            s.cleared_bytes = clear_rectangle(s.hexes1, x1, y1, x2, y2);
            break;
        case TSearchClass::seven:
            s.cleared_bytes = clear_rectangle(s.hexes7, x1, y1, x2, y2);
            break;
        case TSearchClass::special:
            s.cleared_bytes = clear_rectangle(s.hexes_spec, x1, y1, x2, y2);
            break;
        }
    }
    // A first column greater than the last stands for an empty rectangle, so a search that wrote
    // nothing costs no clearing.
    s.touched_x1 = 0;
    s.touched_x2 = -1;
    s.touched_y1 = 0;
    s.touched_y2 = -1;
    s.layout = next;
}

// Empties both ends of the buffer: buf1 is the next free slot from below, starting at 1, and buf2
// the next free one from above. beststart is not reset, so it has a meaning only once bestres has
// dropped below search_no_cost.
void clear_record(tsearch& s, TSearchClass cls) {
    clear_touched(s, cls);
    s.buf1 = 1;
    s.buf2 = maxsearch;
    s.akt1 = true;
    s.bestres = search_no_cost;
    s.expired = false;
    s.testkroky = s.testpokusy = s.testmem = 0;
}

// Extends a first-moves code by one move while it is below the limit.
int32_t extend_code(int32_t start, int32_t nstart, int32_t limit, bool seven_moves) {
    if (start >= limit) return start;
    // The seed calls pass move 0 here, so the starting state keeps code 0, meaning that no move
    // has been made.
    if (start == 0) return nstart;
    if (start < 16) return start + nstart * 16;
    if (start < 256) return start + nstart * 256;
    if (start < 4096) return start + nstart * 4096;
    if (!seven_moves) return start;
    if (start < 65536) return start + nstart * 65536;
    if (start < 1048576) return start + nstart * 1048576;
    if (start < 16777216) return start + nstart * 16777216;
    return start;
}

int32_t plan_limit() {
    return defml.search_min_plan;
}

// Queues an entry on the active or the deferred end; a full array ends the search as expired.
bool queue(tsearch& s, const tsearchpoz& p, bool platne) {
    // The two ends grow towards each other and share the free middle. With buf1 equal to buf2 one
    // slot is still left.
    if (s.buf1 > s.buf2) {
        s.expired = true;
        return false;
    }
    // An entry with platne set always lands on the active end, whichever that is: low when akt1 is
    // true, high when it is false. The others wait on the opposite end for a later sweep.
    if (platne == s.akt1)
        s.buf[static_cast<size_t>(s.buf1++)] = p;
    else
        s.buf[static_cast<size_t>(s.buf2--)] = p;
    return true;
}

// Takes the next entry of the active end, any entry whose cost is stale dropped.
template <typename CostOf> bool pick(tsearch& s, tsearchpoz& out, CostOf cost_of) {
    for (;;) {
        if (prazdny(s)) return false;
        if (s.akt1) {
            out = s.buf[1];
            s.buf[1] = s.buf[static_cast<size_t>(s.buf1 - 1)];
            --s.buf1;
        } else {
            out = s.buf[maxsearch];
            s.buf[maxsearch] = s.buf[static_cast<size_t>(s.buf2) + 1];
            ++s.buf2;
        }
        // A hex reached more cheaply after being queued is queued again, and its record holds the
        // lower cost. The older entry no longer matches and is skipped here instead of being
        // removed when the better one is stored.
        if (cost_of(out) == out.hodnpoz) return true;
    }
}

// Steps add up over all sweeps of a search, since only clear_record resets them. The step numbered
// limit still runs and the next one ends the search.
bool count_step(tsearch& s, int32_t limit) {
    if (++s.testkroky > limit) {
        s.expired = true;
        return false;
    }
    // Keeps the largest number of entries waiting on both ends together.
    s.testmem = std::max(s.testmem, (s.buf1 - 1) + (maxsearch - s.buf2));
    return true;
}

// Cost so far plus the expected cost of the remaining distance. It only decides which end of the
// buffer a state goes to; records and goals use the plain cost.
int32_t estimate(const tsearch& s, int32_t hodn, int32_t x, int32_t y, bool cilene) {
    return cilene ? hodn + s.bestmvpts * vzdalenost(x, y, s.cilx, s.cily) : hodn;
}

// The blocking penalty of a 7-hex test result z on a cost; -1 when impassable.
int32_t blocking_penalty(const tsearch& s, const TQVUnit& obj, int32_t z, int32_t k) {
    const int32_t n = obj.nervozita;
    switch (z) {
    case 0:
        return k;
    case zavazijede:
        return k + n;
    case zavaziceka:
        return k + 3 * n;
    case zavazivolny:
        return k + n;
    case zavazipevny:
        return s.makrosearch ? k + 8 * n + mc_zavazeni_pevne : -1;
    // Here zavazeji7 met several blockers and left their counts in zavazi, so this must run before
    // another call refills them. With nervozita 10, cost 30 and one blocker each of kinds 1 and 2,
    // the result is 30 + 10 + 30 = 70. One of kind 4 closes the hex outside a makrosearch.
    case -1:
        if (zavazi[4] > 0) return s.makrosearch ? k + 8 * n + mc_zavazeni_pevne : -1;
        return k + n * zavazi[1] + n * zavazi[3] + 3 * n * zavazi[2];
    default:
        return k;
    }
}

// The directions 0..5 of the six movement activities in the order steps try them.
using TTurnOrder = std::array<int32_t, cinnosti.size()>;
// Worked out once per sweep from the search's own facing. With smer 2 the order is 2, 1, 3, 5, 4,
// 0: straight on first, then the two slight turns.
TTurnOrder turn_order(const tsearch& s) {
    TTurnOrder order{};
    for (size_t k = 0; k < cinnosti.size(); ++k)
        order[k] = (smercinnosti[static_cast<size_t>(cinnosti[k])] + s.smer) % 6;
    return order;
}

// Offers a stored state of cost hodn on a hex whose goal value is g as the best goal; true when
// it is a full goal, which is not expanded further.
bool offer_goal(tsearch& s, int32_t g, int32_t hodn, int32_t start) {
    if (g >= search_no_goal) return false;
    // A goal value above 0 marks a less good place to end, which costs const5 for each point. Such
    // a hex can be the best result and is still expanded, as a better goal may lie behind it.
    const int32_t total = hodn + const5 * g;
    if (total < s.bestres) {
        s.bestres = total;
        s.beststart = start;
    }
    return g == 0;
}

// uloz1 with the hex's record found and the plan limit read by the caller.
void store1(tsearch& s, tsearch::THex1& h, int32_t x, int32_t y, int32_t start, int32_t nstart,
            int32_t hodn, bool platne, int32_t limit) {
    start = extend_code(start, nstart, limit, false);
    // Equal cost is refused too, so of two equally dear ways the first one found stays and no
    // state is queued twice for nothing.
    if (h.cost <= hodn) return;
    // A full goal is neither queued nor given a cost, so a cheaper way found later can still be
    // offered.
    if (offer_goal(s, h.goal, hodn, start)) return;
    if (!queue(s, {static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0, start, hodn}, platne))
        return;
    // Written only after the entry is queued. The cost then always has an entry that matches it,
    // which pick relies on.
    h.cost = static_cast<int16_t>(hodn);
    s.touch(x, y);
}

// Expands one state into its six neighbours. Returns false when the active end has run empty or
// the step limit is reached, which ends the sweep.
bool krok1(tsearch& s, TQVUnit& obj, int32_t max, bool cilene, const TTurnOrder& order) {
    if (!count_step(s, max_kroku1)) return false;
    tsearchpoz p;
    if (!pick(s, p, [&](const tsearchpoz& e) { return s.map1(e.xpoz, e.ypoz); })) return false;
    const size_t at = tsearch::hex_index(p.xpoz, p.ypoz);
    const int32_t limit = plan_limit();
    for (const int32_t d : order) {
        const int32_t nx = p.xpoz + dxh[static_cast<size_t>(d)];
        const int32_t ny = p.ypoz + dyh[static_cast<size_t>(d)];
        if (!in_search_tables(nx, ny)) continue;
        tsearch::THex1& h =
            s.hexes1[at + static_cast<size_t>(tsearch::hex_step[static_cast<size_t>(d)])];
        // Saves the cost query where a move of 25 or more could not improve anything. From a state
        // of cost 100, a neighbour already at 125 is skipped and one at 130 is tried.
        if (h.cost <= p.hodnpoz + 25) continue;
        const int32_t k = cena1(obj, nx, ny, d);
        if (k == 0) continue;
        const int32_t e = estimate(s, p.hodnpoz + k, nx, ny, cilene);
        // People have no facing in their states, so the code takes the direction plus 1 as the
        // move. That keeps 0 free for no move.
        store1(s, h, nx, ny, p.startpoz, d + 1, p.hodnpoz + k, e <= max, limit);
    }
    return true;
}

// The records of a vehicle class, and a state's cost in one (facing f, chassis mode m 1..2).
template <bool special> auto& vehicle_records(tsearch& s) {
    if constexpr (special)
        return s.hexes_spec;
    else
        return s.hexes7;
}
template <bool special, typename Record> int16_t& state_cost(Record& h, int32_t f, int32_t m) {
    // Two chassis modes for each of seven facings: facing 0 in mode 1 is slot 0, facing 6 in mode
    // 2 is slot 13.
    if constexpr (special)
        return h.costs[static_cast<size_t>(f * 2 + m - 1)];
    else
        return h.costs[static_cast<size_t>(f)];
}

// uloz7 (ulozSpec when special) with the hex's record index found and the code limit read by
// the caller.
template <bool special>
void store_vehicle(tsearch& s, size_t i, int32_t x, int32_t y, int32_t sm, int32_t podv,
                   int32_t start, int32_t nstart, int32_t hodn, bool platne, bool full,
                   int32_t limit) {
    if (special && (podv < 1 || podv > 2))
        AssertionFailure("MSearch: Bad chassis", __FILE__, __LINE__);
    // A search that is not full keeps up to seven moves in the code, a full one four.
    start = extend_code(start, nstart, limit, !full);
    auto& h = vehicle_records<special>(s)[i];
    int16_t& cost = state_cost<special>(h, sm, podv);
    if (cost <= hodn) return;
    if (offer_goal(s, s.goal7_at(i, sm), hodn, start)) return;
    if (!queue(s,
               {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint8_t>(sm),
                static_cast<uint8_t>(special ? podv : 0), start, hodn},
               platne))
        return;
    cost = static_cast<int16_t>(hodn);
    // Slot 6 stands for no particular facing and is what moves beyond the exact part compare
    // against. It takes the cost just stored, for both chassis modes in the special class.
    if (!full) {
        state_cost<special>(h, 6, 1) = static_cast<int16_t>(hodn);
        if constexpr (special) state_cost<special>(h, 6, 2) = static_cast<int16_t>(hodn);
    }
    s.touch(x, y);
}

// One step of the 7-hex class (special chassis: with the chassis mode of the state).
template <bool special>
bool krok_vehicle(tsearch& s, TQVUnit& obj, int32_t max, bool cilene, bool full,
                  const TTurnOrder& order) {
    if (!count_step(s, special ? max_krokuSpec : max_kroku7)) return false;
    auto& records = vehicle_records<special>(s);
    tsearchpoz p;
    if (!pick(s, p, [&](const tsearchpoz& e) {
            return state_cost<special>(records[tsearch::hex_index(e.xpoz, e.ypoz)], e.smpoz,
                                       e.podvpoz);
        }))
        return false;
    const int32_t m = p.podvpoz;
    if (special && (m < 1 || m > 2)) AssertionFailure("MSearch: Bad chassis", __FILE__, __LINE__);
    const int32_t x = p.xpoz, y = p.ypoz, sm = p.smpoz;
    // The first moves are searched with facings because they are really driven. Once the code
    // reaches maxstep, only the rough way on matters, unless the whole search is full.
    const bool exact = full || p.startpoz < s.maxstep;
    const bool legged = !special && is_legged(obj);
    const TQVVehicle* v = vehicle_of(obj);
    const bool no_fuel = v && v->out_of_fuel;
    // Modes 1 and 2 become movement types 5 and 6, the reverse of the subtraction of 4 when the
    // search is seeded. Beyond the exact part both modes use one movement type.
    const int32_t typ = special ? (exact ? 4 + m : pohyb_specialni_pasy) : movement_of(obj);
    // Read once per step and handed down, so that the six stores do not each look it up.
    const int32_t limit = full ? plan_limit() : maxstep_normal;
    auto store = [&](size_t i, int32_t nx, int32_t ny, int32_t nf, int32_t cin, int32_t cost,
                     int32_t nm) {
        const int32_t e = estimate(s, p.hodnpoz + cost, nx, ny, cilene);
        store_vehicle<special>(s, i, nx, ny, nf, nm, p.startpoz, cin, p.hodnpoz + cost, e <= max,
                               full, limit);
    };
    if (!exact) {
        // Beyond the exact moves a state has no facing: each move enters a neighbour, in the
        // search's own turn order, at the hex's plain cost.
        const int32_t nf = 6;
        const size_t at = tsearch::hex_index(x, y);
        for (size_t k = 0; k < order.size(); ++k) {
            const auto d = static_cast<size_t>(order[k]);
            const int32_t nx = x + dxh[d], ny = y + dyh[d];
            if (!in_search_tables(nx, ny)) continue;
            const size_t i = at + static_cast<size_t>(tsearch::hex_step[d]);
            auto& h = records[i];
            if (!full && state_cost<special>(h, nf, m) < p.hodnpoz + 25) continue;
            // Without a facing the cost depends on the hex alone, so it is kept in the record and
            // reused until the generation changes. inisearch_common starts a new generation for
            // each search, which makes old values invalid without clearing them.
            if (h.generation != s.cost_generation) {
                h.plain_cost = cena7(obj, nx, ny, nf, typ);
                h.generation = s.cost_generation;
            }
            if (h.plain_cost > 0) store(i, nx, ny, nf, cinnosti[k], h.plain_cost, m);
        }
        return true;
    }
    for (int32_t cin : cinnosti) {
        // Legged units get no turning or backward moves here; they turn on the spot further down.
        if (legged && cin != act_forward) continue;
        if (no_fuel && is_backward(cin)) continue;
        // The direction of travel, not the new facing. With facing 0, activity 2 gives 0, activity
        // 1 gives 5 and activity 5 gives 3.
        const int32_t d = (sm + 4 + cin) % 6;
        int32_t nx = 0, ny = 0, cost = 0;
        // This size always backs onto the hex straight behind it, even when turning, and cena10
        // prices its two parts.
        if (obj.velikost == velikost10 && is_backward(cin)) {
            nx = x - dxh[static_cast<size_t>(sm)];
            ny = y - dyh[static_cast<size_t>(sm)];
            if (!in_search_tables(nx, ny)) continue;
            cost = cena10(obj, x, y, sm, d, typ);
        } else {
            nx = x + dxh[static_cast<size_t>(d)];
            ny = y + dyh[static_cast<size_t>(d)];
            if (!in_search_tables(nx, ny)) continue;
            if (!full &&
                state_cost<special>(records[tsearch::hex_index(nx, ny)], d, m) < p.hodnpoz + 25)
                continue;
            cost = cena7(obj, nx, ny, d, typ);
        }
        // Covers both refusals of the cost functions: 0 for impassable ground and -1 for a fixed
        // blocker.
        if (cost <= 0) continue;
        int32_t nf = d;
        // Backing costs double, and the unit faces away from its travel. From facing 0, activity 5
        // travels in direction 3 and keeps facing 0, while activity 4 travels in direction 2 and
        // ends facing 5.
        if (is_backward(cin)) {
            cost *= 2;
            nf = (d + 3) % 6;
        }
        // Added after the doubling, so the turn itself is not doubled: a hex of cost 30 entered
        // backwards with a turn costs 30 * 2 + 10 = 70.
        if (cin != act_forward && cin != act_back) cost += 10;
        store(tsearch::hex_index(nx, ny), nx, ny, nf, cin, cost, m);
    }
    const size_t here = tsearch::hex_index(x, y);
    if (legged) {
        const int32_t c = cena7(obj, x, y, 6, typ);
        if (c > 0) {
            store(here, x, y, (sm + 5) % 6, act_left, c, m);
            store(here, x, y, (sm + 1) % 6, act_right, c, m);
        }
    }
    // 3 - m swaps modes 1 and 2 on the same hex and facing for a cost of 30, so a change is chosen
    // only when the other mode saves more than that.
    if (special) store(here, x, y, sm, act_change_tracks, 30, 3 - m);
    return true;
}

} // namespace

// The record is large (tens of megabytes to fill): it is made at the first search, not when the
// program starts, so that programs and test processes that never search do not pay for it.
tsearch& path_search_record() {
    // One record serves all searches, so its results, such as bestres, last only until the next
    // search begins.
    static const std::unique_ptr<tsearch> s = std::make_unique<tsearch>();
    return *s;
}

// How many blockers of each kind 1 to 4 zavazeji7 met; entry 0 is not used. The counts are valid
// only right after it has returned -1.
std::array<int32_t, 5> zavazi{};

// Sizes outside both groups have no search class. The function then returns false and leaves cls
// unset.
bool search_class_of(const TQVUnit& obj, TSearchClass& cls) {
    if (obj.velikost == velikost1 || obj.velikost == velikost2) {
        cls = TSearchClass::one;
        return true;
    }
    if (obj.velikost < velikost7 || obj.velikost > velikost19) return false;
    const int32_t t = movement_of(obj);
    cls = t == pohyb_specialni_kola || t == pohyb_specialni_pasy ? TSearchClass::special
                                                                 : TSearchClass::seven;
    return true;
}

void clrsearch1(tsearch& s) {
    clear_record(s, TSearchClass::one);
    // Only this clear declares the goal as existing; the vehicle ones leave the flag alone.
    // inisearch_common tests it before it seeds a target search, and hledej_cestu refuses some
    // pick-up tasks without it.
    s.cilexists = true;
}
void clrsearch7(tsearch& s) {
    clear_record(s, TSearchClass::seven);
}
void clrsearchSpec(tsearch& s) {
    clear_record(s, TSearchClass::special);
}

// Looks at the active end only. States put off for a higher threshold may still wait on the other
// end.
bool prazdny(const tsearch& s) {
    return s.akt1 ? s.buf1 == 1 : s.buf2 == maxsearch;
}

void goal1_min(tsearch& s, int32_t x, int32_t y, int32_t value) {
    if (!in_search_tables(x, y)) return;
    uint8_t& g = s.goal1(x, y);
    // The lowest value wins, so where goal areas overlap the better goal stays whatever the order
    // of marking.
    if (value < g) {
        g = static_cast<uint8_t>(value);
        s.touch(x, y);
    }
}
// Overwrites a better value as well, unlike goal1_min.
void goal1_set(tsearch& s, int32_t x, int32_t y, int32_t value) {
    if (!in_search_tables(x, y)) return;
    s.goal1(x, y) = static_cast<uint8_t>(value);
    s.touch(x, y);
}
void goal7_min(tsearch& s, int32_t x, int32_t y, int32_t f, int32_t value) {
    if (!in_search_tables(x, y)) return;
    // Slot 6 keeps the best value over the facings marked, for states that have no facing. Calling
    // with f equal to 6 just repeats the same test.
    for (int32_t ff : {f, 6}) {
        uint8_t& g = s.goal7(x, y, ff);
        if (value < g) g = static_cast<uint8_t>(value);
    }
    s.touch(x, y);
}
void goal7_set(tsearch& s, int32_t x, int32_t y, int32_t f, int32_t value) {
    if (!in_search_tables(x, y)) return;
    s.goal7(x, y, f) = static_cast<uint8_t>(value);
    s.goal7(x, y, 6) = static_cast<uint8_t>(value);
    s.touch(x, y);
}
void goal7_all(tsearch& s, int32_t x, int32_t y, int32_t value, bool outright) {
    for (int32_t f = 0; f <= 6; ++f)
        if (outright)
            goal7_set(s, x, y, f, value);
        else
            goal7_min(s, x, y, f, value);
}

void uloz1(tsearch& s, int32_t x, int32_t y, int32_t start, int32_t nstart, int32_t hodn,
           bool platne) {
    // The hex is not checked here, so x and y must already lie inside the search tables.
    store1(s, s.hexes1[tsearch::hex_index(x, y)], x, y, start, nstart, hodn, platne, plan_limit());
}

void uloz7(tsearch& s, int32_t x, int32_t y, int32_t sm, int32_t start, int32_t nstart,
           int32_t hodn, bool platne, bool full) {
    // The chassis mode is unused in this class and passed as 0.
    store_vehicle<false>(s, tsearch::hex_index(x, y), x, y, sm, 0, start, nstart, hodn, platne,
                         full, full ? plan_limit() : maxstep_normal);
}

void ulozSpec(tsearch& s, int32_t x, int32_t y, int32_t sm, int32_t podv, int32_t start,
              int32_t nstart, int32_t hodn, bool platne, bool full) {
    store_vehicle<true>(s, tsearch::hex_index(x, y), x, y, sm, podv, start, nstart, hodn, platne,
                        full, full ? plan_limit() : maxstep_normal);
}

void zkousej1(tsearch& s, TQVUnit& obj, int32_t max, bool cilene) {
    ++s.testpokusy;
    s.testmax = max;
    const TTurnOrder order = turn_order(s);
    // Sweeps until nothing within max is left. States estimated above max collect on the other end
    // meanwhile.
    while (krok1(s, obj, max, cilene, order)) {
    }
}

void zkousej7(tsearch& s, TQVUnit& obj, int32_t max, bool cilene, bool full) {
    ++s.testpokusy;
    s.testmax = max;
    const TTurnOrder order = turn_order(s);
    while (krok_vehicle<false>(s, obj, max, cilene, full, order)) {
    }
}

void zkousejSpec(tsearch& s, TQVUnit& obj, int32_t max, bool cilene, bool full) {
    ++s.testpokusy;
    s.testmax = max;
    const TTurnOrder order = turn_order(s);
    while (krok_vehicle<true>(s, obj, max, cilene, full, order)) {
    }
}

void inisearch_tridu(tsearch& s, TQVUnit& obj, TSearchClass cls) {
    switch (cls) {
    case TSearchClass::one:
        inisearch1(s, obj);
        break;
    case TSearchClass::seven:
        inisearch7(s, obj);
        break;
    case TSearchClass::special:
        inisearchSpec(s, obj);
        break;
    }
}

void zkousej_tridu(tsearch& s, TQVUnit& obj, TSearchClass cls, int32_t max, bool cilene,
                   bool full) {
    switch (cls) {
    case TSearchClass::one:
        zkousej1(s, obj, max, cilene);
        break;
    case TSearchClass::seven:
        zkousej7(s, obj, max, cilene, full);
        break;
    case TSearchClass::special:
        zkousejSpec(s, obj, max, cilene, full);
        break;
    }
    // Swaps the ends after the sweep: the states put off now become the active ones, and prazdny
    // afterwards reports on them.
    s.akt1 = !s.akt1;
}

int32_t zavazeji1(const TQVUnit& obj, int32_t x, int32_t y) {
    const TQVUnit* u = hexes[y][x].jedn;
    if (!u) return 0;
    // An invisible unit is treated as absent when the two sides' side_fog entries differ, so the
    // route may lead straight through its hex.
    if (u->FActivity == act_invisible && side_fog[u->strana % 10] != side_fog[obj.strana % 10])
        return 0;
    return u->zavazeni;
}

// Returns 0 for a hex that cannot be entered, otherwise ground cost plus a penalty for whoever
// stands there. With cost 25 and nervozita 10, a zavaziceka unit makes it 25 + 3 * 10 = 55.
uint16_t cena1(const TQVUnit& obj, int32_t x, int32_t y, int32_t sm) {
    if (invalid_hex(x, y)) return 0;
    int32_t k = narocnost_hexu_pro_cloveka(x, y, sm);
    if (k == 0) return 0;
    const int32_t n = obj.nervozita;
    switch (zavazeji1(obj, x, y)) {
    case zavazijede:
        k += n;
        break;
    case zavaziceka:
        k += 3 * n;
        break;
    case zavazivolny:
        k += n;
        break;
    case zavazipevny:
        // A fixed blocker closes the hex in an ordinary search. A makrosearch may plan through it
        // at a high price.
        if (!path_search_record().makrosearch) return 0;
        k += 8 * n + mc_zavazeni_pevne;
        break;
    default:
        break;
    }
    return static_cast<uint16_t>(k);
}

// Looks at the hex and those neighbours whose bits are set in okolni. The first blocker's kind is
// returned directly as long as no further flagged neighbour follows; after that the kinds are
// counted in zavazi and the result is -1. An empty centre with two neighbours of kind 2 gives -1
// and zavazi[2] = 2.
int32_t zavazeji7(const TQVUnit&, int32_t x, int32_t y) {
    const thex& h = hexes[y][x];
    if (h.okolni == 0) return h.jedn ? h.jedn->zavazeni : 0;
    int32_t r = h.jedn ? h.jedn->zavazeni : 0;
    bool counting = false;
    for (int32_t i = 0; i < 6; ++i) {
        if (!(h.okolni & (1 << i))) continue;
        const int32_t nx = x + dxh[i], ny = y + dyh[i];
        const TQVUnit* u = invalid_hex(nx, ny) ? nullptr : hexes[ny][nx].jedn;
        if (!counting) {
            if (r == 0) {
                r = u ? u->zavazeni : 0;
                continue;
            }
            // The blocker already held in r is counted first, then the loop goes on with the
            // current neighbour.
            zavazi.fill(0);
            if (r >= 1 && r <= 4) ++zavazi[static_cast<size_t>(r)];
            r = -1;
            counting = true;
        }
        if (u && u->zavazeni >= 1 && u->zavazeni <= 4) ++zavazi[u->zavazeni];
    }
    return r;
}

// Cost for a unit centred on x, y and heading sm; ground is priced there, but blockers are looked
// for around the next hex ahead. Callers must test for <= 0, since 0 means impassable and -1 a
// fixed blocker.
int32_t cena7(const TQVUnit& obj, int32_t x, int32_t y, int32_t sm, int32_t typpohybu) {
    if (invalid_hex(x, y)) return 0;
    // The hex ahead must lie on the map; the cost query would fail an assertion otherwise.
    const int32_t ax = x + dxh[sm], ay = y + dyh[sm];
    if (invalid_hex(ax, ay)) return 0;
    if (!is_behemoth(obj)) {
        const int32_t k = search_buldozer
                              ? narocnost_hexu_pro_buldozer(&obj, x, y, sm, obj.smer, typpohybu)
                              : narocnost_hexu_pro_auto(x, y, sm, typpohybu);
        if (k == 0) return 0;
        return blocking_penalty(path_search_record(), obj, zavazeji7(obj, ax, ay), k);
    }
    int32_t k = narocnost_hexu_pro_behemoth(&obj, x, y, sm, typpohybu);
    if (k <= 0) return 0;
    // The behemoth needs all seven hexes passable, and the dearest sets the price: costs of 30, 45
    // and 25 give 45.
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t nx = x + dxh[i], ny = y + dyh[i];
        if (invalid_hex(nx, ny) || invalid_hex(nx + dxh[sm], ny + dyh[sm])) return 0;
        const int32_t c = narocnost_hexu_pro_behemoth(&obj, nx, ny, sm, typpohybu);
        if (c <= 0) return 0;
        k = std::max(k, c);
    }
    for (int32_t i = 0; i <= 6; ++i) {
        const int32_t bx = x + dxh[i] + dxh[sm], by = y + dyh[i] + dyh[sm];
        if (invalid_hex(bx, by)) continue;
        // Each of the seven hexes ahead adds its penalty to the running cost, so several blockers
        // add up. A fixed one ends the loop at once.
        k = blocking_penalty(path_search_record(), obj, zavazeji7(obj, bx, by), k);
        if (k <= 0) return k;
    }
    return k;
}

// Backing for velikost10: the hex behind and the unit's own hex must both be passable, and the
// cost is their average rounded down, so 30 and 45 give 37. A refusal is passed on as it came.
int32_t cena10(const TQVUnit& obj, int32_t x, int32_t y, int32_t smer, int32_t smpoh,
               int32_t typpohybu) {
    const int32_t a = cena7(obj, x - dxh[smer], y - dyh[smer], smpoh, typpohybu);
    if (a <= 0) return a;
    const int32_t b = cena7(obj, x, y, (smer + 3) % 6, typpohybu);
    if (b <= 0) return b;
    return (a + b) / 2;
}

bool Test_full_search(const TQVUnit* obj, int32_t Distance) {
    const TQVVehicle* v = obj ? as_vehicle(obj) : nullptr;
    if (!v) return false;
    // The mode of the vehicle's last search selects the limit: Full_search_off when it was full,
    // Full_search_on when it was not.
    return v->Full_search ? Distance < Full_search_off : Distance <= Full_search_on;
}

bool Test_full_search_units(const TQVUnit* obj, const TQVUnit* cilobj) {
    if (!obj || !cilobj) return false;
    return Test_full_search(obj, vzdalenost_jednotek(*obj, *cilobj));
}

namespace {

bool target_search_kind(ttaskkind k, bool one_hex) {
    return k == ukolagrhledejcile || k == ukolhledejcile || (one_hex && k == ukolMaintenance);
}

void inisearch_common(tsearch& s, TQVUnit& obj, TSearchClass cls) {
    // A new unit, or the same one on a map that changed since its last search.
    s.next_cost_generation();
    tukol* t = obj.ukol.get();
    const bool one = cls == TSearchClass::one;
    // Target searches are not cleared at this point, so mark_goals meets the record as the
    // previous search left it.
    if (!t || !target_search_kind(t->druh, one)) {
        if (one)
            clrsearch1(s);
        else if (cls == TSearchClass::seven)
            clrsearch7(s);
        else
            clrsearchSpec(s);
    }
    if (!t) return;
    // A target unit may have moved, so the task's place follows it before goals are marked.
    if (t->cilobj) {
        t->cilxs = t->cilobj->xs;
        t->cilys = t->cilobj->ys;
    }
    const bool seeded = mark_goals(s, obj, cls);
    // With no goals nothing is queued, and the sweeps then end at once without a result.
    if (!seeded) return;
    if (one && target_search_kind(t->druh, true) && !s.cilexists) return;
    if (!in_search_tables(obj.xs, obj.ys)) return;
    switch (cls) {
    case TSearchClass::one:
        // The seed has code 0 and cost 0. When the unit already stands on a full goal, the best
        // code stays 0 and the search reports that no move is needed.
        uloz1(s, obj.xs, obj.ys, 0, 0, 0, true);
        break;
    case TSearchClass::seven:
        uloz7(s, obj.xs, obj.ys, obj.smer % 7, 0, 0, 0, true, false);
        break;
    case TSearchClass::special:
        // Turns movement types 5 and 6 into chassis modes 1 and 2, which store_vehicle insists on.
        ulozSpec(s, obj.xs, obj.ys, obj.smer % 7, movement_of(obj) - 4, 0, 0, 0, true, false);
        break;
    }
}

bool in_move_macro(const TQVUnit& obj) {
    // Only the low byte of macro selects the kind. Without the hook no unit counts as being in
    // such a macro.
    return obj.macro > 0 && UnitSimHooks.macro_kind &&
           UnitSimHooks.macro_kind(obj.macro % 256) == 2;
}

} // namespace

void inisearch1(tsearch& s, TQVUnit& obj) {
    inisearch_common(s, obj, TSearchClass::one);
}
void inisearch7(tsearch& s, TQVUnit& obj) {
    inisearch_common(s, obj, TSearchClass::seven);
}
void inisearchSpec(tsearch& s, TQVUnit& obj) {
    inisearch_common(s, obj, TSearchClass::special);
}

// Returns -1 for no way, 0 for no move needed, otherwise the code of the first moves. It marks
// goals and seeds the start, then repeats sweeps with a rising threshold until the best result is
// settled or a limit is hit.
int32_t hledej_cestu(TQVUnit& obj, int32_t maxnar) {
    tsearch& s = path_search_record();
    TSearchClass cls;
    if (!obj.ukol || !search_class_of(obj, cls)) return -1;
    s.cilexists = false;
    s.makrosearch = false;
    s.maxstep = maxstep_normal;
    const TQVVehicle* veh = as_vehicle(&obj);
    search_buldozer = veh && veh->typ_utoku == typutoku_bulldozer;
    // Must be set before the goals are marked and the sweeps run, because the cost functions read
    // it from the shared record.
    s.makrosearch = in_move_macro(obj);
    inisearch_tridu(s, obj, cls);
    if (cls != TSearchClass::one && search_buldozer) s.maxstep = maxstep_full;
    tukol& t = *obj.ukol;
    // These tasks aim the distance estimate at their own target. For the others cilx and cily stay
    // as inisearch_tridu left them.
    if ((t.druh == ukolutok || t.druh == ukolnastup) && t.cilobj) {
        s.cilx = t.cilobj->xs;
        s.cily = t.cilobj->ys;
    } else if (t.druh == ukolRecycle || t.druh == ukolsbirej || t.druh == ukolutoknamisto) {
        s.cilx = t.cilxs;
        s.cily = t.cilys;
    }
    if (s.makrosearch && Test_full_search(&obj, vzdalenost(obj.xs, obj.ys, s.cilx, s.cily)))
        s.maxstep = maxstep_full;
    // Refused before any sweep, so no credit is used and the vehicle's Full_search keeps its
    // value.
    if (invalid_hex(s.cilx, s.cily) || hexes[s.cily][s.cilx].unreachable) return -1;
    if (!s.cilexists && (t.druh == ukolvezmi || t.druh == ukolvezmineco || t.druh == ukolsbirej))
        return -1;

    const bool full = s.maxstep == maxstep_full;
    // Starts just above the cheapest conceivable way at 25 a hex: for 10 hexes 275, then 350, 425
    // and so on, capped by maxnar.
    int32_t threshold = 25 * vzdalenost(obj.xs, obj.ys, s.cilx, s.cily) + 25;
    if (threshold > maxnar) threshold = maxnar;
    for (;;) {
        zkousej_tridu(s, obj, cls, threshold, true, full);
        // Compared before the threshold is raised. A result within the threshold just swept is
        // accepted, while a dearer one calls for another sweep that may find a better way.
        const bool done = threshold >= s.bestres;
        threshold += 75;
        if (done || prazdny(s) || threshold >= maxnar || s.expired) break;
    }
    // Keeps the lowest four hexadecimal digits, which are the first four moves.
    int32_t result = s.bestres == search_no_cost ? -1 : (s.beststart & 0xFFFF);
    // Each search is charged for its steps plus a flat amount, whether or not it found a way.
    kreditu_k_dispozici -= s.testkroky + pausal_kreditu_za_hledani;

    if (result != 0) {
        if (invalid_hex(t.cilxs, t.cilys)) return -1;
        const bool local = Multiplayer || obj.strana == ktery_hrac || ktery_hrac == 0;
        if (t.druh == ukoljed && !s.makrosearch && local) {
            const TQVUnit* there = hexes[t.cilys][t.cilxs].jedn;
            bool stops = false;
            if (there) {
                const tukol* theirs = there->ukol.get();
                // The unit on the destination counts as staying there if it is a fixed blocker,
                // has the same task for the same hex, or has its home there.
                stops = there->zavazeni == zavazipevny ||
                        (theirs && theirs->druh == t.druh && theirs->cilxs == t.cilxs &&
                         theirs->cilys == t.cilys) ||
                        (there->domovx == t.cilxs && there->domovy == t.cilys);
            }
            const int32_t near = obj.FTyp == jednclovek ? 4 : 6;
            // Close enough to a destination that stays taken counts as arrived: within 4 hexes for
            // a person, 6 for others. This also turns a failed search into 0, so the unit does not
            // go on seeking a taken hex.
            if (stops && vzdalenost(obj.xs, obj.ys, t.cilxs, t.cilys) <= near) result = 0;
        }
    }
    // Remembered for the next Test_full_search, which picks its distance limit by it.
    if (TQVVehicle* v = as_vehicle(&obj)) v->Full_search = s.maxstep == maxstep_full;
    return result;
}

namespace unit_sim_default {
int32_t hledej_cestu(TQVUnit& unit, int32_t limit) {
    // The kelm prefix is needed: without it the name would find this very function, which would
    // then call itself without end.
    return kelm::hledej_cestu(unit, limit);
}
int32_t bestres() {
    // The cost of the latest search by any unit, so it must be read before another one starts.
    return path_search_record().bestres;
}
int32_t zkus_jet7(TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t dir) {
    return kelm::zkus_jet7(unit, x, y, x1, y1, dir);
}
int32_t zkus_jet10(TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t dir) {
    return kelm::zkus_jet10(unit, x, y, x1, y1, dir);
}
int32_t zkus_jet19(TQVUnit* unit, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t dir) {
    return kelm::zkus_jet19(unit, x, y, x1, y1, dir);
}
} // namespace unit_sim_default

// Reads the tables left by the last search. Where it returns false, v is left untouched.
bool search_info(int32_t mode, int32_t x, int32_t y, int32_t smer, int32_t& v) {
    tsearch& s = path_search_record();
    if (!s.maps_ready || !in_search_tables(x, y)) return false;
    auto combined = [&](int32_t g, int32_t m) {
        if (g == search_no_goal) return m == search_no_cost ? 0 : m;
        // Goals come out negative and plain costs positive. The extra 1 keeps an unreached goal of
        // value 0 apart from an empty hex: it gives -1, while nothing at all gives 0.
        return m == search_no_cost ? -const5 * g - 1 : -m - const5 * g;
    };
    const bool one = s.layout == TSearchClass::one;
    switch (mode) {
    case 5:
        v = one ? combined(s.goal1(x, y), s.map1(x, y)) : 0;
        return true;
    case 6:
        if (s.layout != TSearchClass::seven) return false;
        // Facing 6 asks for the cheapest cost over all seven slots, any other for that one state.
        if (smer == 6) {
            int32_t m = search_no_cost;
            for (int32_t f = 0; f <= 6; ++f)
                m = std::min<int32_t>(m, s.map7(x, y, f));
            v = m == search_no_cost ? 0 : m;
        } else {
            v = combined(s.goal7(x, y, smer), s.map7(x, y, smer));
        }
        return true;
    case 14: {
        const int32_t g = one ? s.goal1(x, y) : search_no_goal;
        // One less than the goal value, so a full goal shows as -1. A hex without a goal shows 0,
        // the same as a goal of value 1.
        v = g == search_no_goal ? 0 : g - 1;
        return true;
    }
    case 15: {
        if (one || smer != 6) return false;
        int32_t g = search_no_goal;
        for (int32_t f = 0; f <= 6; ++f)
            g = std::min<int32_t>(g, s.goal7(x, y, f));
        // A value of 127 is reported like no goal at all.
        v = g == search_no_goal || g == 127 ? 0 : g - 1;
        return true;
    }
    default:
        return false;
    }
}

} // namespace kelm
