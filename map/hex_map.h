// The hex and node map: one map of hexagons laid over a finer grid of height nodes, with the
// per-row bounds, the pixel rectangles and the two operations that make and free it.
//
// Tables have fixed dimensions (hex rows 0..399, columns 0..520; node rows 0..922, columns
// 0..1443); a map of dx columns and dy rows uses a sheared parallelogram of them: hex row y runs
// from (y + 1) div 2 over dx hexes, so that the map is a rectangle on screen. Every allocated row
// holds the whole width, so a hex is hexes[y][x] and a node nodes[ny][nx] with no lookups; entries
// outside a row's bounds exist but mean nothing and are never visited.
//
// Pixel geometry: node (nx, ny) lies at (14nx - 14, 12ny - 6nx - 6 - vyska); hex (x, y) at
// (28x - 14y, 18y - height of its centre node (2x - y + 1, x + y + 1)). The map rectangle leaves
// 56 pixels left and right and 96 above and below the hexes.
#pragma once

#include "pictures/rect.h"
#include "platform/large_tables.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kelm {

class TQVUnit;
struct tprekazka;

constexpr int32_t maxhexrows = 400;
constexpr int32_t maxhexcols = 521;
constexpr int32_t maxnoderows = 923;
constexpr int32_t maxnodecols = 1444;
constexpr int32_t chex_kx = 14;
constexpr int32_t chex_ky = 12;
constexpr int32_t chex_ky2 = 6;
constexpr int32_t c_drawborder_x = 56;
constexpr int32_t c_drawborder_y = 96;

// Hex kinds (typ).
constexpr uint8_t hexnormalni = 1;
constexpr uint8_t hexhranicni7 = 2;
constexpr uint8_t hexustupovy7 = 3;
constexpr uint8_t hexhranicni = 4;
constexpr uint8_t hexustupovy = 5;

// The fog counts and what each group last saw there live apart, per fog group (see jakvidet()):
// sight changes them for every hex in an observer's range at each of its steps. What the fog
// changes read besides fills the record's first cache line, the rest its second. Files hold the
// fields one by one, never this layout.
struct alignas(64) thex {
    TQVUnit* jedn = nullptr;
    uint16_t fog = 0;
    uint8_t vyska2 = 0;
    uint8_t hladina = 0;
    bool any_fog_obj = false;
    // The kind (`FTyp`) of the unit on the hex, kept beside it by the one writer of `jedn`
    // (set_hex_unit) so that the fog counts and the sight walk need not read the unit's record;
    // it means nothing while `jedn` is none.
    uint8_t jedn_typ = 0;

    tprekazka* prek = nullptr;
    int32_t infocislo = 0;
    uint32_t HexColor32 = 0;
    std::array<uint16_t, 7> terenproauta{};
    int16_t sec_x = 0, sec_y = 0;
    // The number of the resource source or marker on the hex (specs 1..400), 0 for none.
    uint16_t spec = 0;
    int16_t TimeShifting = 0;
    uint16_t HexColor = 0;
    uint8_t typ = 0;
    uint8_t teren = 0;
    uint8_t svah = 0;
    uint8_t okolni = 0;
    uint8_t fleky = 0;
    uint8_t kreslit = 0;
    uint8_t blokovano = 0;
    uint8_t terenprolidi = 0;
    uint8_t selected = 0;
    uint8_t area_mmap = 0;
    uint8_t sec_others = 0;
    uint8_t LasersCount = 0;
    uint8_t TimeShiftingCount = 0;
    uint8_t unreachable = 0;
    uint8_t draw_fog = 0;
#ifdef KELM_EDITOR_BUILD
    // The editor's own marks: the average colour of the shown areas holding the hex (a pixel of
    // the screen format, 0 none) and the mark of its sight, range and base previews.
    uint16_t area_color = 0;
    uint8_t sight_mark = 0;
#endif
};
static_assert(sizeof(thex) == 128, "a hex takes two cache lines");

struct tnode {
    uint8_t vyska = 0;
    int8_t svetlost = 0;
    int8_t odstin = 0;
    uint8_t trava1 = 0;
    uint8_t trava2 = 0;
    uint8_t objektek = 0;
    uint8_t selected = 0;
    uint16_t texture = 0;
    int8_t svetlost2 = 0;
    int32_t sec_x = 0, sec_y = 0;
    uint8_t sec_others = 0;
    uint8_t nodetype = 0;
    int32_t nodeset = 0;
    uint8_t ftrava1 = 0, ftrava2 = 0, fobjektek = 0;
};

struct tmap {
    std::array<int16_t, maxhexrows> hminx{}, hmaxx{};
    uint16_t hminy = 0, hmaxy = 0;
    std::array<int16_t, maxnoderows> nminx{}, nmaxx{};
    uint16_t nminy = 0, nmaxy = 0;
    std::array<int16_t, maxnodecols> inminy{}, inmaxy{};
    uint16_t inminx = 0, inmaxx = 0;
    tnode** nodes = nullptr; // row table, rows nminy..nmaxy allocated
    thex** hexes = nullptr;  // row table, rows hminy..hmaxy allocated
    int32_t startax = 0, startay = 0;
    TRect maprect;
    TRect scrollable_rect;

    // Per fog group, every hex's observer count and what the group last saw there; per hex, the
    // unit on it as hex_occupant() gives it. Cell y * maxhexcols + x is hex (x, y).
    std::array<platform::TLargeArray<int32_t>, 10> jakvidet_cells;
    std::array<platform::TLargeArray<uint8_t>, 10> bylovidet_cells;
    platform::TLargeArray<uint8_t> occupant_cells;

    // Storage behind the two row tables: the allocated rows one after the other, each the whole
    // table width.
    std::array<thex*, maxhexrows> hex_table{};
    std::array<tnode*, maxnoderows> node_table{};
    platform::TLargeArray<thex> hex_rows;
    platform::TLargeArray<tnode> node_rows;
};

// The one map of the running mission (null when none) and copies of its two row tables.
extern tmap* map;
extern thex** hexes;
extern tnode** nodes;

// Cells past the last row's: sight changes counts four cells at a time, and a run of a row may
// end up to three cells short of its last group's end (map/fog_spans.h).
constexpr size_t fog_cells_slack = 4;
constexpr size_t hex_cell(int32_t x, int32_t y) {
    return static_cast<size_t>(y) * maxhexcols + static_cast<size_t>(x);
}
// The observer count of fog group g (0..9) on map hex (x, y), and what the group last saw there
// (the kind of unit, 0 none, 255 never seen). They lie apart from the hex records, a group's
// side by side, so that a sight walk's changes fill a few cache lines per row.
inline int32_t& jakvidet(int32_t x, int32_t y, size_t g) {
    return map->jakvidet_cells[g][hex_cell(x, y)];
}
inline uint8_t& bylovidet(int32_t x, int32_t y, size_t g) {
    return map->bylovidet_cells[g][hex_cell(x, y)];
}
// What the fog counts read of the unit on map hex (x, y): 0 for none, else hex_occupied with its
// kind (`jedn_typ`). set_hex_occupant() keeps it, after every change of the hex's `jedn`.
constexpr uint8_t hex_occupied = 0x80;
inline uint8_t hex_occupant(int32_t x, int32_t y) {
    return map->occupant_cells[hex_cell(x, y)];
}
void set_hex_occupant(int32_t x, int32_t y);

// Whether a map of dx columns and dy rows fits the fixed tables.
bool map_size_fits(int32_t dx, int32_t dy);
// Makes a map of dx hexes per row and dy rows and stores it in the globals; a size the tables
// cannot hold raises ERangeError before anything is allocated.
tmap* map_create(uint16_t dx, uint16_t dy);
// Frees a map made by map_create; null is ignored. The caller clears `map` afterwards.
void map_kill(tmap* m);

} // namespace kelm
