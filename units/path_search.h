// The path search: from a unit's state out to the goal states that goal marking wrote, in sweeps
// of rising threshold over one static search record, for three size classes (1-hex units by hex;
// 7-hex vehicles by hex and facing; special-chassis vehicles by hex, facing and chassis mode). The
// answer is the first-moves code: up to four (vehicles seven) moves of four bits, the first in the
// lowest bits; 0 when the unit stands on its best goal; -1 when there is no way.
//
// The record is reused by every search; a search clears only the part of the goal and cost maps
// the previous search wrote (its touched rectangle), so clearing costs what the search touched.
// Each sweep expands, in list order, the positions the previous sweep deferred and the new ones
// within its threshold; the two lists share one array from its two ends. The work of a tick is
// bounded by the credit pool kreditu_k_dispozici, which every search that reaches its sweeps
// charges with its steps plus 1.
#pragma once

#include "map/hex_map.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelm {

class TQVUnit;

constexpr int32_t maxsearch = 960000;
constexpr int32_t max_kroku1 = 3600000;
constexpr int32_t max_kroku7 = 3600000;
constexpr int32_t max_krokuSpec = 3600000;
constexpr int32_t Full_search_on = 12;
constexpr int32_t Full_search_off = 30;
constexpr int32_t mc_zavazeni_pevne = 3000;
constexpr int32_t const5 = 5;
constexpr int32_t pausal_kreditu_za_hledani = 1;
constexpr int32_t obdrzi_kreditu_za_tik = 20000;
constexpr int32_t maximalne_mozno_nasetrit_kreditu = 20000;
constexpr int32_t maxstep_normal = 16777216;
constexpr int32_t maxstep_full = 2147483647;
// Costs no search stored yet; goals not set.
constexpr int16_t search_no_cost = 32767;
constexpr uint8_t search_no_goal = 255;

// The three size classes; each lays the goal and cost maps out its own way.
enum class TSearchClass : uint8_t { one, seven, special };

struct tsearchpoz {
    int16_t xpoz = 0, ypoz = 0;
    uint8_t smpoz = 0;    // facing (vehicle classes)
    uint8_t podvpoz = 0;  // chassis mode (special chassis)
    int32_t startpoz = 0; // first-moves code of the path to it
    int32_t hodnpoz = 0;  // cost of the path to it
};

struct tsearch {
    std::array<tsearchpoz, maxsearch + 1> buf; // 1..maxsearch
    int32_t buf1 = 1, buf2 = maxsearch;
    bool akt1 = true;
    int32_t bestres = search_no_cost, beststart = 0;
    int32_t cilx = 0, cily = 0, bestmvpts = 25, smer = 0;
    bool expired = false, cilexists = false, makrosearch = false, stojivcili = false;
    int32_t testkroky = 0, testpokusy = 0, testmem = 0, testmax = 0;
    int32_t maxstep = maxstep_normal;

    // The goal and cost maps of the class in `layout`, one record per hex, so that a step reads
    // one record for a neighbour rather than one entry in each of several tables. The records lie
    // column by column (hex_index), so a neighbour's record lies a fixed step away (hex_step). A
    // 1-hex record holds the hex's cost and goal; a 7-hex record the costs and goals by facing
    // (0..6); a special-chassis record the costs by facing and chassis mode (1..2) and the goals
    // by facing.
    //
    // The vehicle records also keep the cost of entering the hex with no facing (beyond the exact
    // moves) for one search: the map does not change during a search, and the sweeps enter the
    // same hexes again and again. It is valid when its generation is the search's; each search
    // takes a new generation, so nothing is cleared for it.
    struct THex1 {
        int16_t cost = search_no_cost;
        uint8_t goal = search_no_goal;
    };
    struct THex7 {
        std::array<int16_t, 7> costs;
        std::array<uint8_t, 7> goals;
        uint32_t generation = 0;
        int32_t plain_cost = 0;
        THex7() {
            costs.fill(search_no_cost);
            goals.fill(search_no_goal);
        }
    };
    struct THexSpec {
        std::array<int16_t, 14> costs; // facing * 2 + mode - 1
        std::array<uint8_t, 7> goals;
        uint32_t generation = 0;
        int32_t plain_cost = 0;
        THexSpec() {
            costs.fill(search_no_cost);
            goals.fill(search_no_goal);
        }
    };
    static constexpr size_t hex_count = static_cast<size_t>(maxhexcols) * maxhexrows;
    TSearchClass layout = TSearchClass::one;
    std::array<THex1, hex_count> hexes1;
    std::array<THex7, hex_count> hexes7;
    std::array<THexSpec, hex_count> hexes_spec;
    uint32_t cost_generation = 1;
    void next_cost_generation() {
        if (++cost_generation == 0) {
            for (THex7& h : hexes7)
                h.generation = 0;
            for (THexSpec& h : hexes_spec)
                h.generation = 0;
            cost_generation = 1;
        }
    }
    // The rectangle of hexes whose entries differ from the cleared values (empty: x1 > x2).
    int32_t touched_x1 = 0, touched_y1 = 0, touched_x2 = -1, touched_y2 = -1;
    bool maps_ready = false;

    void touch(int32_t x, int32_t y) {
        if (touched_x1 > touched_x2) {
            touched_x1 = touched_x2 = x;
            touched_y1 = touched_y2 = y;
            return;
        }
        if (x < touched_x1) touched_x1 = x;
        if (x > touched_x2) touched_x2 = x;
        if (y < touched_y1) touched_y1 = y;
        if (y > touched_y2) touched_y2 = y;
    }
    static size_t hex_index(int32_t x, int32_t y) {
        return static_cast<size_t>(x) * maxhexrows + static_cast<size_t>(y);
    }
    // How far hex_index moves for one step in each direction 0..5.
    static constexpr std::array<ptrdiff_t, 6> hex_step{-1, maxhexrows,  maxhexrows + 1,
                                                       1,  -maxhexrows, -maxhexrows - 1};
    uint8_t& goal1(int32_t x, int32_t y) { return hexes1[hex_index(x, y)].goal; }
    int16_t& map1(int32_t x, int32_t y) { return hexes1[hex_index(x, y)].cost; }
    // Both vehicle classes mark goals by facing.
    uint8_t& goal7(int32_t x, int32_t y, int32_t facing) {
        return goal7_at(hex_index(x, y), facing);
    }
    uint8_t& goal7_at(size_t i, int32_t facing) {
        const auto k = static_cast<size_t>(facing);
        return layout == TSearchClass::special ? hexes_spec[i].goals[k] : hexes7[i].goals[k];
    }
    int16_t& map7(int32_t x, int32_t y, int32_t facing) {
        return hexes7[hex_index(x, y)].costs[static_cast<size_t>(facing)];
    }
    int16_t& mapspec(int32_t x, int32_t y, int32_t facing, int32_t m) {
        return hexes_spec[hex_index(x, y)].costs[static_cast<size_t>(facing * 2 + m - 1)];
    }
    // Bytes the last clear wrote.
    int64_t cleared_bytes = 0;
};

// The one search record, made on first use; the blocking counts of the last 7-hex test.
tsearch& path_search_record();
extern std::array<int32_t, 5> zavazi; // 1..4

// Whether a column and row lie inside the search's tables.
inline bool in_search_tables(int32_t x, int32_t y) {
    return x >= 0 && x < maxhexcols && y >= 0 && y < maxhexrows;
}

// The size class of a unit; false for units that are not searched.
bool search_class_of(const TQVUnit& obj, TSearchClass& cls);

// The path search for the unit's first task; maxnar bounds the sweeps' threshold.
int32_t hledej_cestu(TQVUnit& obj, int32_t maxnar);
// The full-search switch with hysteresis, by distance and between two units.
bool Test_full_search(const TQVUnit* obj, int32_t Distance);
bool Test_full_search_units(const TQVUnit* obj, const TQVUnit* cilobj);

// Clearing for a class: both lists empty, no best goal, the maps cleared.
void clrsearch1(tsearch& s);
void clrsearch7(tsearch& s);
void clrsearchSpec(tsearch& s);
void inisearch1(tsearch& s, TQVUnit& obj);
void inisearch7(tsearch& s, TQVUnit& obj);
void inisearchSpec(tsearch& s, TQVUnit& obj);

// Stores and picks of the classes.
void uloz1(tsearch& s, int32_t x, int32_t y, int32_t start, int32_t nstart, int32_t hodn,
           bool platne);
void uloz7(tsearch& s, int32_t x, int32_t y, int32_t sm, int32_t start, int32_t nstart,
           int32_t hodn, bool platne, bool full);
void ulozSpec(tsearch& s, int32_t x, int32_t y, int32_t sm, int32_t podv, int32_t start,
              int32_t nstart, int32_t hodn, bool platne, bool full);
bool prazdny(const tsearch& s);

// One sweep of a class with threshold max (the estimate on when cilene).
void zkousej1(tsearch& s, TQVUnit& obj, int32_t max, bool cilene);
void zkousej7(tsearch& s, TQVUnit& obj, int32_t max, bool cilene, bool full);
void zkousejSpec(tsearch& s, TQVUnit& obj, int32_t max, bool cilene, bool full);
// The set-up of the searching unit's class: its start and the goals of its first task.
void inisearch_tridu(tsearch& s, TQVUnit& obj, TSearchClass cls);
// One sweep of the searching unit's class; the two open lists then change places.
void zkousej_tridu(tsearch& s, TQVUnit& obj, TSearchClass cls, int32_t max, bool cilene, bool full);

// Step costs (0 impassable; the vehicle ones also -1) and blocking states.
uint16_t cena1(const TQVUnit& obj, int32_t x, int32_t y, int32_t sm);
int32_t cena7(const TQVUnit& obj, int32_t x, int32_t y, int32_t sm, int32_t typpohybu);
int32_t cena10(const TQVUnit& obj, int32_t x, int32_t y, int32_t smer, int32_t smpoh,
               int32_t typpohybu);
int32_t zavazeji1(const TQVUnit& obj, int32_t x, int32_t y);
int32_t zavazeji7(const TQVUnit& obj, int32_t x, int32_t y);

// Goal writes that keep the touched rectangle: min-writes and outright writes, per hex (1-hex) or
// per state (vehicle classes; facing 6 written with every facing marked).
void goal1_min(tsearch& s, int32_t x, int32_t y, int32_t value);
void goal1_set(tsearch& s, int32_t x, int32_t y, int32_t value);
void goal7_min(tsearch& s, int32_t x, int32_t y, int32_t f, int32_t value);
void goal7_set(tsearch& s, int32_t x, int32_t y, int32_t f, int32_t value);
void goal7_all(tsearch& s, int32_t x, int32_t y, int32_t value, bool outright);

// The map's search information (search_info_hook) read from this record: the value of search mode
// 5, 6, 14 or 15 at the hex for direction smer; false for another mode or a hex outside the tables.
bool search_info(int32_t mode, int32_t x, int32_t y, int32_t smer, int32_t& value);

} // namespace kelm
