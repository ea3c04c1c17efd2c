// Sight: how one observer puts its sight on the fog counts, see areas (script sight, cameras,
// timed areas of shots and explosions) and the two full rebuilds.
//
// An observer looks ring by ring outwards. Each ring of radius vzd divides 120 angular parts
// (3 degrees each) among its 6*vzd hexes (`ind1`..`ind2` per hex, `xind`/`yind` per part); a
// 120-entry horizon keeps, per part, the steepest slope (height difference * 1000 / distance)
// of what lay nearer. A hex is seen when its own slope rises above the lowest horizon of its
// parts. Seen hexes within the near radius get +256, within the far radius +1; a height
// advantage widens both. The walk ends at the first ring that added nothing, so the work follows
// the area actually seen. Distances are in 86ths of a hex (`rvzd`).
//
// Adding and removing run the same computation with opposite signs, so sight must be removed
// with exactly the position, radii and terrain with which it was added. A walk's findings are
// kept per hex and radii and serve again until something sight reads changes (every writer of
// heights, water, obstacles, buildings and their rules calls sight_inputs_changed()).
#pragma once

#include "rules/hex_math.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace kelm {

class TQVUnit;

constexpr int32_t maxvzd = 100;
constexpr int32_t ndilku = 20;
constexpr int32_t celkdilku = 120;
constexpr int32_t cvyska_pozorovatele = 8;
constexpr int32_t cvyska_pozorovaneho = 8;
constexpr int32_t cvyznam_vysky = 24;
constexpr int32_t cpricist_ke_vzdalenosti = 30;
constexpr int32_t cvyznam_vysky_pul = 12;
constexpr int32_t cpricist_ke_vzdalenosti_pul = 15;
constexpr int32_t c_max_vzdalenost_na_kterou_strom_nezavazi_ve_vyhledu = 2;

// The angular tables, built once. ind1/ind2 are [vzd 1..100][side 0..5][step 1..100]; xind/yind
// are [vzd 1..100][part 0..119].
struct TSightTables {
    std::array<std::array<std::array<int8_t, maxvzd + 1>, 6>, maxvzd + 1> ind1{}, ind2{};
    std::array<std::array<int8_t, celkdilku>, maxvzd + 1> xind{}, yind{};
};
const TSightTables& sight_tables();
// Calls fn(x, y, sm, step) for the 6*vzd hexes of ring vzd around (x0, y0), in walk order:
// from (x0 - vzd, y0), vzd steps along each direction sm = 0..5 (step runs 1..vzd).
template <class Fn> void ring_walk(int32_t x0, int32_t y0, int32_t vzd, Fn&& fn);

// A see area: sight given to a side's fog group (every side 1..9 when side < 0, none for 0;
// a side beyond 9 is kept as 0).
struct tsee {
    int8_t side = 0;
    int32_t x = 0, y = 0;
    int32_t r = 0;    // negative: radar sight
    int32_t time = 0; // > 0 ticks left (no line of sight); <= 0 permanent; < 0 also a camera
    bool Fixed = false;
    std::unique_ptr<tsee> next;
};
// The list of see areas, newest first.
extern std::unique_ptr<tsee> seeing;

void spocti_dohled(TQVUnit* obj, int32_t xx, int32_t yy, int32_t dohl1, int32_t dohl2,
                   int32_t cfogu, int32_t h1, int32_t h2, int32_t detekce);
// The look of spocti_dohled from hex (xx, yy) with the same radii and walk, touching neither
// the fog nor anything it would discover: fn(x, y, near) for every hex in line of sight within a
// radius (near: within the near one), the observer's own hex not among them. Nothing off the map.
void look_without_fog(int32_t xx, int32_t yy, int32_t dohl1, int32_t dohl2,
                      const std::function<void(int32_t x, int32_t y, bool near)>& fn);
void rozhledni_se(TQVUnit* obj, bool pricist);
void rozhledni_se_correctly(TQVUnit* obj, bool vid);

// A unit that finishes a step takes its sight out of both hexes and puts it back on the one it
// stays on, with nothing its sight reads (heights, water, obstacles, buildings) changing in
// between: the second walk would repeat the first. While a TSightRepeat lives, rozhledni_se keeps
// the walk of the unit's last removal at hex (x, y), and an adding there with the same range and
// group applies the kept walk (the same fog changes and discoveries, in the same order) instead
// of walking again. When the group's other sight keeps every hex of that walk seen through the
// removal, so that no count passes a mark where the fog does more than count, the removal's
// changes are held back and the adding cancels them, making only its discoveries. Whoever makes
// one sees to it that nothing between the removal and the adding changes what sight reads, nor
// reads the fog counts other than the trodden grass within two hexes of the unit.
class TSightRepeat {
public:
    TSightRepeat(const TQVUnit& unit, int32_t x, int32_t y);
    ~TSightRepeat();
    TSightRepeat(const TSightRepeat&) = delete;
    TSightRepeat& operator=(const TSightRepeat&) = delete;
};
// Asks for the lines where sight looks up the walks it keeps from hex (x, y), ahead of a unit's
// sight going out of or into that hex.
void prefetch_sight_walks(int32_t x, int32_t y);
void do_seeing(int32_t x0, int32_t y0, int32_t r, int32_t cfogu, int32_t h);

tsee* add_see_area(int32_t side, int32_t x, int32_t y, int32_t r, int32_t time, bool Fixed);
tsee* reg_see_area(int32_t side, int32_t x, int32_t y, int32_t r, int32_t time, bool Fixed);
void see_area(const tsee& area);
void unsee_area(const tsee& area);
void unreg_see_area(int32_t side, int32_t x, int32_t y);
void see_tick();
void init_seeing();
void Update_HiddenCameras();
void Seeing_HiddenCameras(int32_t x, int32_t y, int32_t Range, bool See);

void reset_fog();
// not_placed (a unit being destroyed that still reads as placed) is left off the map.
void reset_LOS(const TQVUnit* not_placed = nullptr);

// The slopes of a sight walk divide by each hex's distance. distance_reciprocal(d) is
// ceil(2^40 / d); divide_by_distance(n, distance_reciprocal(d)) then equals n / d (truncated
// towards zero) exactly for every |n| < 2^20 and 1 <= d < 2^16: the error of the rounded
// reciprocal, times n, stays below 2^36 and so never reaches the next whole quotient.
constexpr uint64_t distance_reciprocal(uint32_t d) {
    return ((uint64_t{1} << 40) + d - 1) / d;
}
constexpr int32_t divide_by_distance(int32_t n, uint64_t reciprocal) {
    const uint64_t magnitude =
        n < 0 ? uint64_t{0} - static_cast<uint64_t>(int64_t{n}) : static_cast<uint64_t>(n);
    const auto q = static_cast<int32_t>((magnitude * reciprocal) >> 40);
    return n < 0 ? -q : q;
}

template <class Fn> void ring_walk(int32_t x0, int32_t y0, int32_t vzd, Fn&& fn) {
    int32_t x = x0 - vzd, y = y0;
    for (size_t sm = 0; sm < 6; ++sm)
        for (int32_t i = 1; i <= vzd; ++i) {
            fn(x, y, static_cast<int32_t>(sm), i);
            x += dxh[sm];
            y += dyh[sm];
        }
}

} // namespace kelm
