// One observer's sight, see areas and the full sight rebuilds.
#include "map/sight.h"

#include "map/fog_counts.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/fog_spans.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_placement.h"
#include "platform/large_tables.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/sight_inputs.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_lookups.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

namespace kelm {

std::unique_ptr<tsee> seeing;

namespace {

TSightTables build_tables() {
    TSightTables t;
    for (int32_t vzd = 1; vzd <= maxvzd; ++vzd)
        ring_walk(0, 0, vzd, [&](int32_t x, int32_t y, int32_t sm, int32_t i) {
            const double a = (i - 1.5) * 20.0 / vzd + 20.0 * sm + 0.501;
            const double b = (i - 0.5) * 20.0 / vzd + 20.0 * sm - 0.499;
            const auto first = static_cast<int32_t>(std::nearbyint(a));
            const auto last = static_cast<int32_t>(std::nearbyint(b));
            t.ind1[vzd][sm][i] = static_cast<int8_t>(first);
            t.ind2[vzd][sm][i] = static_cast<int8_t>(last);
            for (int32_t p = first; p <= last; ++p) {
                const size_t part = static_cast<size_t>((p + celkdilku) % celkdilku);
                t.xind[vzd][part] = static_cast<int8_t>(x);
                t.yind[vzd][part] = static_cast<int8_t>(y);
            }
        });
    return t;
}

bool valid_group(int32_t g) {
    return g >= 0 && g <= 9;
}

// Whether an obstacle on the hex blocks sight and fire (its environment type says so).
bool blocking_obstacle(const thex& hex) {
    const tprekazka* o = hex.prek;
    return o && o->sada >= 1 && o->sada <= maxenviroments &&
           defenviroments.enviroments[o->sada].obstacle;
}

TQVBuilding* building_on(const thex& hex) {
    return hex.jedn && hex.jedn_typ == jednbudova ? static_cast<TQVBuilding*>(hex.jedn) : nullptr;
}

bool blocking_building(const TQVBuilding& b) {
    return b.druh < defbuildings.buildings.size() && defbuildings.buildings[b.druh].obstacle;
}

void announce_deposit(TQVUnit& obj, const tspec& s, int32_t x, int32_t y) {
    if (obj.strana != ktery_hrac) return;
    if (ProcessExclamationHook)
        ProcessExclamationHook(at_discovery, &obj, s.typ == spec_oil ? ex_oil : ex_kelmite);
    if (tick > 0 && FogHooks.hint_at) FogHooks.hint_at(TID_info_deposit_found, 30000, x, y);
    if (FogHooks.dialog_log)
        FogHooks.dialog_log(TID_info_deposit_found, dialog_log::lt_Discovery,
                            dialog_log::la_CenterOnPlace, x, y);
}

// Discovery of a deposit marker on the hex by obj (group g, level detekce).
void discover(TQVUnit& obj, const thex& hex, int32_t x, int32_t y, int32_t g, int32_t detekce,
              bool visible) {
    TQVBuilding* b = building_on(hex);
    if (!visible && !b) return;
    if (hex.spec < 1 || int32_t{hex.spec} > maxspecs) return;
    tspec& s = specs[hex.spec];
    if (s.typ < 1 || s.typ > detekce || s.videt[static_cast<size_t>(g)]) return;
    if (b) {
        if (b->strana > 9 || obj.strana > 9 || side_fog[b->strana] != side_fog[obj.strana]) return;
        const int32_t kind = get_kind(b->druh);
        if (kind == bud_moil || kind == bud_mkelmium) return;
    }
    s.videt[static_cast<size_t>(g)] = true;
    announce_deposit(obj, s, x, y);
}

// Calls fn(g) for the fog group of every side a see area applies to.
template <class Fn> void for_area_groups(const tsee& a, Fn&& fn) {
    for (int32_t i = 1; i <= 9; ++i)
        if (a.side < 0 || a.side == i) fn(i, side_fog[static_cast<size_t>(i)]);
}

// The near radius of a sight range: two thirds of range + 1, the fraction dropped; in 64 bits so
// that any range a script or a rules file gives stays defined.
int32_t near_radius(int32_t r) {
    return static_cast<int32_t>((int64_t{r} + 1) * 2 / 3);
}

// Sight never reaches past ring maxvzd, where distances stay below 8700: radii beyond this
// bound see exactly what the bound sees, and keep the arithmetic below in 32 bits.
constexpr int32_t max_sight_radius = 1000;

// No ring wider than the map's whole extent reaches a map hex from a centre on or near the map.
constexpr int32_t widest_ring = maxhexcols + maxhexrows;

void area_sight(const tsee& a, int32_t g, int32_t r, int32_t sign) {
    if (a.time > 0)
        do_seeing(a.x, a.y, r, g, 256 * sign);
    else
        spocti_dohled(nullptr, a.x, a.y, near_radius(r), r, g, sign, 256 * sign, 0);
}

// Takes every unit standing on the map off and puts it back with its sight; not_placed is
// skipped as if it were not placed.
// The counts were cleared: no unit has sight in them any more.
void forget_sight_in_fog() {
    for (int32_t i = 1; i <= njednotek; ++i)
        if (TQVUnit* u = jednotky[i]) u->sight_in_fog_hexes = 0;
    for (const tjednabedna* c = seznam_beden; c; c = c->next)
        if (c->obj) c->obj->sight_in_fog_hexes = 0;
}

void replace_all_units(bool clear_next_hex_marks, const TQVUnit* not_placed) {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || !u->placed || u == not_placed) continue;
        if (u->FTyp == jednclovek && static_cast<TQVHuman*>(u)->jeuvnitr) continue;
        if (u->FTyp != jednclovek && u->FTyp != jednvozidlo && u->FTyp != jednbudova) continue;
        remove_unit_correctly(u, false);
        if (clear_next_hex_marks && u->nadvou && !invalid_hex(u->dalsix, u->dalsiy))
            hexes[u->dalsiy][u->dalsix].kreslit &= static_cast<uint8_t>(~3u);
        place_unit_correctly(u, true);
    }
}

} // namespace

const TSightTables& sight_tables() {
    static const TSightTables tables = build_tables();
    return tables;
}

namespace {

// A hex of a walk that received sight or could make a discovery: the near sight (h2) or the far
// one (h1), and whether it was in line of sight.
struct tkept_hex {
    int16_t x, y;
    bool near, visible;
};

// The walk kept from a unit's last removal at a hex while a TSightRepeat lives (see sight.h).
struct tkept_walk {
    const TQVUnit* unit = nullptr; // armed for this unit; none when no repeat is live
    bool valid = false;            // a removal walk is kept
    // The removal's fog changes were held back, as the adding that follows undoes them (see
    // silent_pair); they are owed while no adding took the kept walk.
    bool held = false;
    int32_t x = 0, y = 0; // the hex whose removal is kept
    int32_t range = 0, group = 0;
    // In walk order, unless kept_codes holds the walk; the capacity stays for the next step.
    std::vector<tkept_hex> hexes;
};
tkept_walk kept;

// The checks and radii of spocti_dohled: false when it adds nothing at all.
bool sight_arguments(int32_t xx, int32_t yy, int32_t& dohl1, int32_t& dohl2, int32_t g,
                     bool& radar) {
    if (!map || invalid_hex(xx, yy) || !valid_group(g)) return false;
    radar = dohl2 < -1;
    dohl1 = std::clamp(dohl1, -max_sight_radius, max_sight_radius);
    dohl2 = std::clamp(dohl2, -max_sight_radius, max_sight_radius);
    if (radar) {
        dohl1 = std::abs(dohl1);
        dohl2 = std::abs(dohl2);
    }
    dohl1 *= 86;
    dohl2 *= 86;
    return true;
}

// distance_reciprocal of every distance the table of distances holds.
const std::vector<uint64_t>& distance_reciprocals() {
    static const std::vector<uint64_t> table = [] {
        uint32_t most = 1;
        for (int32_t dx = -rvzd_range; dx <= rvzd_range; ++dx)
            for (int32_t dy = -rvzd_range; dy <= rvzd_range; ++dy)
                most = std::max<uint32_t>(most, rvzd[dx][dy]);
        std::vector<uint64_t> r(most + 1, 0);
        for (uint32_t d = 1; d <= most; ++d)
            r[d] = distance_reciprocal(d);
        return r;
    }();
    return table;
}

// What a walk reads of a hex, in two bytes: a walk reads these for every hex within its rings
// but touches the hex records only where its sight lands, and a row of them across a walk's
// rings spans fewer lines than the records or wider cells would. Kept per row and made anew,
// from the records, for a row first read after sight_inputs_generation() moved.
struct tsight_cell {
    uint8_t vyska2;
    // How far the water stands above vyska2 (sight_water_rise bits; sight_deep_water: as far or
    // further than that, read from the record), and the sight_obstacle and sight_building bits.
    uint8_t traits;
};
constexpr uint8_t sight_water_rise = 0x3F;
constexpr uint8_t sight_deep_water = sight_water_rise;
constexpr uint8_t sight_obstacle = 0x40; // an obstacle that blocks beyond the nearest rings
constexpr uint8_t sight_building = 0x80; // a building that blocks

struct tsight_rows {
    std::array<uint64_t, maxhexrows> generation{}; // 0: never made
    std::vector<tsight_cell> cells = std::vector<tsight_cell>(size_t{maxhexrows} * maxhexcols);
};
tsight_rows sight_rows;

// Makes hex row y's cells from the records.
[[gnu::noinline]] void make_sight_row(int32_t y, uint64_t generation) {
    const auto yi = static_cast<size_t>(y);
    tsight_cell* row = &sight_rows.cells[yi * maxhexcols];
    const thex* hex_row = hexes[y];
    for (int32_t x = map->hminx[yi]; x <= map->hmaxx[yi]; ++x) {
        const thex& hex = hex_row[x];
        const TQVBuilding* b = building_on(hex);
        const int32_t rise = std::max(0, int32_t{hex.hladina} - int32_t{hex.vyska2});
        row[x] = {hex.vyska2,
                  static_cast<uint8_t>(std::min<int32_t>(rise, sight_deep_water) |
                                       (blocking_obstacle(hex) ? sight_obstacle : 0) |
                                       (b && blocking_building(*b) ? sight_building : 0))};
    }
    sight_rows.generation[yi] = generation;
}

// The top of hex (x, y) whose cell that is: the higher of its ground and its water.
int32_t sight_top(const tsight_cell& cell, int32_t x, int32_t y) {
    const int32_t rise = cell.traits & sight_water_rise;
    if (rise == sight_deep_water) return std::max(cell.vyska2, hexes[y][x].hladina);
    return cell.vyska2 + rise;
}

// The cells of hex row y, made for this generation if they were not; y lies on the map.
const tsight_cell* sight_row(int32_t y, uint64_t generation) {
    const auto yi = static_cast<size_t>(y);
    if (sight_rows.generation[yi] != generation) make_sight_row(y, generation);
    return &sight_rows.cells[yi * maxhexcols];
}

// The number of positions on rings 1..rings: 6 * (1 + 2 + ... + rings).
constexpr size_t positions_within(int32_t rings) {
    return 3 * static_cast<size_t>(rings) * static_cast<size_t>(rings + 1);
}

// What a walk needs of each ring position, in walk order from ring 1 on (the positions of ring
// vzd from positions_within(vzd - 1) on): its distance and that distance's reciprocal, and the
// horizon parts its hex covers, which ind1..ind2 name (below 0 and from celkdilku on standing for
// the parts celkdilku further up or down): `parts` of them from `part` on, then `wrapped` more
// from part 0 on when the run passes the last part.
struct twalk_step {
    uint64_t per_rv;
    uint16_t rv;
    uint8_t part;
    uint8_t parts;
    uint8_t wrapped;
};

const std::vector<twalk_step>& walk_steps() {
    static const std::vector<twalk_step> steps = [] {
        const TSightTables& t = sight_tables();
        const std::vector<uint64_t>& reciprocals = distance_reciprocals();
        std::vector<twalk_step> s(positions_within(maxvzd));
        for (int32_t vzd = 1; vzd <= maxvzd; ++vzd) {
            size_t at = positions_within(vzd - 1);
            ring_walk(0, 0, vzd, [&](int32_t x, int32_t y, int32_t sm, int32_t i) {
                twalk_step& w = s[at++];
                w.rv = rvzd[x][y];
                w.per_rv = reciprocals[w.rv];
                const int32_t first = t.ind1[vzd][sm][i], last = t.ind2[vzd][sm][i];
                if (first > last) return;
                const int32_t start = ((first % celkdilku) + celkdilku) % celkdilku;
                const int32_t n = last - first + 1;
                w.part = static_cast<uint8_t>(start);
                w.parts = static_cast<uint8_t>(std::min(n, celkdilku - start));
                w.wrapped = static_cast<uint8_t>(n - w.parts);
            });
        }
        return s;
    }();
    return steps;
}

// Whether every position of ring vzd around (xx, yy) is a map hex: each map row is one run of
// columns, and the ring's positions in row dy lie between its first and last there.
bool ring_on_map(int32_t xx, int32_t yy, int32_t vzd) {
    const int32_t top = yy - vzd, bottom = yy + vzd;
    if (top < map->hminy || bottom > map->hmaxy || bottom >= maxhexrows) return false;
    for (int32_t dy = -vzd; dy <= vzd; ++dy) {
        const int32_t row = yy + dy;
        const auto y = static_cast<size_t>(row);
        const int32_t first = xx + (dy < 0 ? -vzd : dy - vzd);
        const int32_t last = xx + (dy < 0 ? vzd + dy : vzd);
        if (first < map->hminx[y] || last > map->hmaxx[y]) return false;
    }
    return true;
}

// The ring walk of one observer at (xx, yy) (radii in 86ths, as sight_arguments leaves them):
// on_hex(at, x, y, visible, near, far) for every walked map hex, where at is its position in
// the walk (counting off-map positions too) and near and far say which radius takes it in (near
// first). It reads heights, water, obstacles and buildings only, and returns the rings walked.
template <class OnHex>
int32_t walk_sight(int32_t xx, int32_t yy, int32_t dohl1, int32_t dohl2, bool radar,
                   OnHex&& on_hex) {
    const twalk_step* steps = walk_steps().data();
    const int32_t vp = hexes[yy][xx].vyska2;
    const int32_t eye = vp + cvyska_pozorovatele;
    std::array<int8_t, celkdilku> uhly;
    uhly.fill(-128);
    // Once a ring reaches past the map, the rings beyond are tested hex by hex.
    bool on_map = true;
    for (int32_t vzd = 1; vzd <= maxvzd; ++vzd) {
        bool productive = false;
        const size_t ring_start = positions_within(vzd - 1);
        on_map = on_map && ring_on_map(xx, yy, vzd);
        // Read again for every ring, so that a change made through what the fog changes call
        // is seen from the next ring on, as the records would show it.
        const uint64_t generation = sight_inputs_generation();
        ring_walk(xx, yy, vzd, [&](int32_t x, int32_t y, int32_t sm, int32_t i) {
            if (!on_map && invalid_hex(x, y)) return;
            const size_t at = ring_start + static_cast<size_t>(sm * vzd + i - 1);
            const twalk_step& step = steps[at];
            const tsight_cell& cell = sight_row(y, generation)[x];
            const int32_t rv = step.rv;
            bool visible = radar;
            if (!radar) {
                const uint64_t per_rv = step.per_rv;
                const int32_t uhel = divide_by_distance(
                    (sight_top(cell, x, y) + cvyska_pozorovaneho - eye) * 1000, per_rv);
                int32_t block;
                if (vzd > c_max_vzdalenost_na_kterou_strom_nezavazi_ve_vyhledu &&
                    (cell.traits & sight_obstacle))
                    block = 127;
                else if (cell.traits & sight_building)
                    block = 127;
                else
                    block = divide_by_distance((cell.vyska2 - eye) * 1000, per_rv);
                block = std::min(block, 127);
                int32_t uhel_max = 127;
                // Each part is read before it rises, and a hex covers each part once.
                const auto look = [&](int8_t* parts, size_t n) {
                    for (size_t k = 0; k < n; ++k) {
                        const int32_t part = parts[k];
                        uhel_max = std::min(uhel_max, part);
                        if (part < block) parts[k] = static_cast<int8_t>(block);
                    }
                };
                const size_t wrapped = step.wrapped;
                look(uhly.data() + step.part, step.parts);
                look(uhly.data(), wrapped);
                visible = uhel > uhel_max;
            }
            const int32_t adv = std::max(0, vp - int32_t{cell.vyska2});
            const bool near = rv <= adv * cvyznam_vysky_pul + dohl1 + cpricist_ke_vzdalenosti_pul;
            const bool far = !near && rv <= adv * cvyznam_vysky + dohl2 + cpricist_ke_vzdalenosti;
            if (visible && (near || far)) productive = true;
            on_hex(at, x, y, visible, near, far);
        });
        if (!productive) return vzd;
    }
    return maxvzd;
}

} // namespace

namespace {

// What a walk found at one ring position: nothing (off the map, or outside both radii), or the
// radius that takes it in and whether it is in line of sight.
enum class TWalkCode : uint8_t { none, near_hidden, near_seen, far_hidden, far_seen };

TWalkCode walk_code(bool visible, bool near, bool far) {
    if (near) return visible ? TWalkCode::near_seen : TWalkCode::near_hidden;
    if (far) return visible ? TWalkCode::far_seen : TWalkCode::far_hidden;
    return TWalkCode::none;
}

// Walks kept for reuse. A walk reads only heights, water, obstacles and buildings, so while
// sight_inputs_generation() stands still a walk from the same hex with the same radii finds the
// same hexes. A slot keeps one walk of at most kept_rings rings: its key, the rings it took and,
// apart, one code per ring position in walk order, two to a byte. A key has four slots to go to,
// whose keys share two cache lines; the one used longest ago gives way.
constexpr int32_t kept_rings = 12;
constexpr size_t kept_code_bytes = (3 * kept_rings * (kept_rings + 1) + 1) / 2;
constexpr size_t slot_ways = 4;
struct twalk_slot {
    uint64_t generation = 0; // 0: empty
    uint32_t used = 0;       // when it last served, in walks
    int16_t x = 0, y = 0;
    int32_t dohl1 = 0, dohl2 = 0;
    bool radar = false;
    uint8_t rings = 0;
};
struct alignas(128) twalk_set {
    std::array<twalk_slot, slot_ways> ways;
};
using twalk_codes = std::array<uint8_t, kept_code_bytes>;

struct twalk_rows;

// A kept walk (see tkept_walk) that a slot replayed is kept as the slot's codes rather than
// gathered hex by hex into kept.hexes; used says which of the two holds it. The codes are read
// where the slot holds them, which most steps never do (the adding cancels the removal and makes
// no discovery), until a walk is about to write them: then they are copied whole into own.
struct tkept_codes {
    bool used = false;
    uint8_t rings = 0;
    const twalk_codes* codes = nullptr;
    twalk_codes own{};
    // The slot's rows, for the removal's check of whether the adding undoes it, which follows it
    // before any other walk; none when not known.
    const twalk_rows* rows = nullptr;
};
tkept_codes kept_codes;

// Called before a walk writes the slot codes `slot` (every slot's when null): kept codes that
// lie there are copied apart first.
void keep_codes_apart(const twalk_codes* slot) {
    if (!kept_codes.used || kept_codes.codes == &kept_codes.own) return;
    if (slot && kept_codes.codes != slot) return;
    kept_codes.own = *kept_codes.codes;
    kept_codes.codes = &kept_codes.own;
}

// The positions of rings 1..kept_rings again, row by row: row dy (-kept_rings..kept_rings) holds
// the columns dx from disc_first_dx(dy) on, disc_width(dy) of them, at disc_row_start(dy).
constexpr int32_t disc_rows = 2 * kept_rings + 1;
constexpr int32_t disc_first_dx(int32_t dy) {
    return dy < 0 ? -kept_rings : dy - kept_rings;
}
constexpr int32_t disc_width(int32_t dy) {
    return disc_rows - (dy < 0 ? -dy : dy);
}
constexpr std::array<size_t, disc_rows + 1> disc_row_starts = [] {
    std::array<size_t, disc_rows + 1> starts{};
    for (int32_t r = 0; r < disc_rows; ++r)
        starts[static_cast<size_t>(r) + 1] =
            starts[static_cast<size_t>(r)] + static_cast<size_t>(disc_width(r - kept_rings));
    return starts;
}();
constexpr size_t disc_row_start(int32_t dy) {
    const int32_t row = dy + kept_rings;
    return disc_row_starts[static_cast<size_t>(row)];
}
constexpr size_t disc_cells = disc_row_start(kept_rings + 1);

// A kept walk's sight row by row, for the replays whose changes pass no mark (map/fog_spans.h):
// each row's run from the first position taking sight to the last, its cell from the centre's
// and its groups, the groups' packed codes one after the other. Whole lines, so that asking for
// a slot's rows asks for no line of another's.
struct alignas(64) twalk_rows {
    struct trun {
        int16_t cell; // from the centre's cell (hex_cell)
        uint8_t groups;
        uint8_t unused;
    };
    uint8_t runs = 0;
    std::array<trun, disc_rows> run{};
    std::array<uint8_t, (disc_cells + 3 * disc_rows) / 4 + 1> packs{};
};

// The slots, as many as four per unit of the table (at least 1024, at most 65536), made anew
// when the table outgrows them; the codes of slot i are walk_codes[i] and walk_rows[i].
platform::TLargeArray<twalk_set> walk_sets;
platform::TLargeArray<twalk_codes> walk_codes;
platform::TLargeArray<twalk_rows> walk_rows;
uint32_t walks_done = 0;
bool walk_cache_busy = false;

size_t wanted_slots() {
    size_t n = 1024;
    while (n < 65536 && n < 4 * static_cast<size_t>(std::max(njednotek, 0)))
        n *= 2;
    return n;
}

bool holds(const twalk_slot& s, int32_t x, int32_t y, int32_t dohl1, int32_t dohl2, bool radar) {
    return s.generation == sight_inputs_generation() && s.x == x && s.y == y && s.dohl1 == dohl1 &&
           s.dohl2 == dohl2 && s.radar == radar;
}

twalk_slot& slot_at(size_t i) {
    return walk_sets[i / slot_ways].ways[i % slot_ways];
}

// The set of the slots that may keep walks from hex (x, y), whatever their radii: known from where
// a unit stands, so that its step can ask for the set's lines ahead (prefetch_sight_walks).
size_t set_of(int32_t x, int32_t y) {
    uint64_t k = (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32) ^ static_cast<uint32_t>(x);
    k = (k * 0x9E3779B97F4A7C15ull ^ (k >> 29)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(k >> 32) & (walk_sets.size() - 1);
}

// The number of the slot holding the walk of this key, or of the one to write it in.
size_t slot_of(int32_t x, int32_t y, int32_t dohl1, int32_t dohl2, bool radar) {
    if (const size_t n = wanted_slots(); walk_codes.size() < n) {
        walk_sets = platform::TLargeArray<twalk_set>(n / slot_ways);
        keep_codes_apart(nullptr);
        walk_codes = platform::TLargeArray<twalk_codes>(n);
        walk_rows = platform::TLargeArray<twalk_rows>(n);
    }
    const size_t set = set_of(x, y);
    twalk_set& ways = walk_sets[set];
    ++walks_done;
    size_t pick = 0;
    for (size_t w = 0; w < slot_ways; ++w) {
        if (holds(ways.ways[w], x, y, dohl1, dohl2, radar)) {
            pick = w;
            break;
        }
        if (ways.ways[w].used < ways.ways[pick].used) pick = w;
    }
    ways.ways[pick].used = walks_done;
    return set * slot_ways + pick;
}

// The positions of rings 1..kept_rings in walk order, as offsets from the centre, and as
// offsets from the centre's cell (see hex_cell).
struct tring_offsets {
    std::array<int8_t, positions_within(kept_rings)> dx, dy;
    std::array<int32_t, positions_within(kept_rings)> cell;
    std::array<uint16_t, positions_within(kept_rings)> disc; // the position in twalk_rows
};

const tring_offsets& ring_offsets() {
    static const tring_offsets offsets = [] {
        tring_offsets o{};
        size_t at = 0;
        for (int32_t vzd = 1; vzd <= kept_rings; ++vzd)
            ring_walk(0, 0, vzd, [&](int32_t x, int32_t y, int32_t, int32_t) {
                o.dx[at] = static_cast<int8_t>(x);
                o.dy[at] = static_cast<int8_t>(y);
                o.cell[at] = y * maxhexcols + x;
                o.disc[at] = static_cast<uint16_t>(disc_row_start(y) +
                                                   static_cast<size_t>(x - disc_first_dx(y)));
                ++at;
            });
        return o;
    }();
    return offsets;
}

// Fills a slot's rows from its codes, the walk of `rings` rings.
void make_walk_rows(const twalk_codes& codes, int32_t rings, twalk_rows& rows) {
    const tring_offsets& o = ring_offsets();
    std::array<uint8_t, disc_cells + 3> disc{}; // span_none past each row's end too
    for (size_t at = 0; at < positions_within(rings); ++at) {
        const auto code = static_cast<TWalkCode>((codes[at / 2] >> (at % 2 == 0 ? 0 : 4)) & 0xF);
        if (code == TWalkCode::near_seen) disc[o.disc[at]] = span_near;
        if (code == TWalkCode::far_seen) disc[o.disc[at]] = span_far;
    }
    rows.runs = 0;
    size_t packed = 0;
    for (int32_t dy = -kept_rings; dy <= kept_rings; ++dy) {
        const size_t start = disc_row_start(dy);
        int32_t first = 0, last = disc_width(dy) - 1;
        while (first <= last && disc[start + static_cast<size_t>(first)] == span_none)
            ++first;
        while (last >= first && disc[start + static_cast<size_t>(last)] == span_none)
            --last;
        if (first > last) continue;
        const int32_t groups = (last - first + 4) / 4;
        rows.run[rows.runs++] = {static_cast<int16_t>(dy * maxhexcols + disc_first_dx(dy) + first),
                                 static_cast<uint8_t>(groups), 0};
        for (int32_t g = 0; g < groups; ++g) {
            std::array<uint8_t, 4> four{};
            for (int32_t i = 0; i < 4; ++i)
                if (const int32_t at = first + 4 * g + i; at <= last)
                    four[static_cast<size_t>(i)] = disc[start + static_cast<size_t>(at)];
            rows.packs[packed++] = span_pack(four[0], four[1], four[2], four[3]);
        }
    }
}

// Calls fn(packs, cell, groups) for each run of the rows, cell being the map cell of its first
// position for a walk from (xx, yy). Every position of a run that takes sight lies on the map.
template <class Fn> void for_row_runs(const twalk_rows& rows, int32_t xx, int32_t yy, Fn&& fn) {
    const auto centre = static_cast<ptrdiff_t>(hex_cell(xx, yy));
    const uint8_t* packs = rows.packs.data();
    for (size_t r = 0; r < rows.runs; ++r) {
        const twalk_rows::trun& run = rows.run[r];
        fn(packs, static_cast<size_t>(centre + run.cell), size_t{run.groups});
        packs += run.groups;
    }
}

// Whether every change of a replay of the rows from (xx, yy) passes no mark (span_clear).
bool rows_clear(const twalk_rows& rows, int32_t xx, int32_t yy, const int32_t* counts,
                bool removing) {
    const TSpanTables& t = span_tables();
    bool clear = true;
    for_row_runs(rows, xx, yy, [&](const uint8_t* packs, size_t cell, size_t groups) {
        clear = clear && span_clear(counts + cell, packs, groups, removing, t);
    });
    return clear;
}

// Calls on_hex(x, y, code) for every position of the kept walk, in walk order. A ring holds an
// even number of positions, so the codes of the walked rings fill whole bytes, and a byte of two
// positions that took nothing is passed over at once.
template <class OnHex>
void replay_walk(const twalk_slot& s, const twalk_codes& codes, int32_t xx, int32_t yy,
                 OnHex&& on_hex) {
    const tring_offsets& o = ring_offsets();
    const auto take = [&](size_t at, uint8_t code) {
        on_hex(xx + o.dx[at], yy + o.dy[at], static_cast<TWalkCode>(code));
    };
    const size_t bytes = positions_within(s.rings) / 2;
    for (size_t b = 0; b < bytes; ++b) {
        const uint8_t pair = codes[b];
        if (pair == 0) continue;
        if (const uint8_t first = pair & 0xF; first != 0) take(2 * b, first);
        if (const uint8_t second = pair >> 4; second != 0) take(2 * b + 1, second);
    }
}

// Which of a code byte's two positions are in line of sight: bit 0 the first, bit 1 the second.
const std::array<uint8_t, 256>& seen_in_pair() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        const auto seen = [](uint32_t code) {
            return code == static_cast<uint32_t>(TWalkCode::near_seen) ||
                   code == static_cast<uint32_t>(TWalkCode::far_seen);
        };
        for (uint32_t pair = 0; pair < 256; ++pair)
            t[pair] = static_cast<uint8_t>((seen(pair & 0xF) ? 1 : 0) | (seen(pair >> 4) ? 2 : 0));
        return t;
    }();
    return table;
}

// replay_walk when the walk only changes counts (it keeps nothing and can make no discovery):
// the near or far change of every position in line of sight, in walk order. A pair of
// positions neither of which is in sight is passed over at once.
void replay_fog_changes(const twalk_slot& s, const twalk_codes& codes, const twalk_rows& rows,
                        int32_t xx, int32_t yy, const TFogCells& cells, int32_t g, int32_t h1,
                        int32_t h2) {
    // Sight put on or taken off whole, when no count of it passes a mark: row by row.
    if ((h1 == 1 && h2 == 256) || (h1 == -1 && h2 == -256)) {
        const bool removing = h1 < 0;
        if (rows_clear(rows, xx, yy, cells.counts, removing)) {
            const TSpanTables& t = span_tables();
            for_row_runs(rows, xx, yy, [&](const uint8_t* packs, size_t cell, size_t groups) {
                span_apply(cells.counts + cell, cells.seen + cell, cells.occupants + cell, packs,
                           groups, removing, t);
            });
            return;
        }
    }
    const tring_offsets& o = ring_offsets();
    const std::array<uint8_t, 256>& seen = seen_in_pair();
    const auto centre = static_cast<ptrdiff_t>(hex_cell(xx, yy));
    const auto change = [&](size_t at, uint32_t code) {
        const int32_t h = code == static_cast<uint32_t>(TWalkCode::near_seen) ? h2 : h1;
        if (h != 0)
            zmen_fog_at(cells, static_cast<size_t>(centre + o.cell[at]), xx + o.dx[at],
                        yy + o.dy[at], g, h);
    };
    const size_t bytes = positions_within(s.rings) / 2;
    for (size_t b = 0; b < bytes; ++b) {
        const uint8_t pair = codes[b];
        const uint8_t in_sight = seen[pair];
        if (in_sight == 0) continue;
        if (in_sight & 1) change(2 * b, pair & 0xFu);
        if (in_sight & 2) change(2 * b + 1, static_cast<uint32_t>(pair >> 4));
    }
}

// spocti_dohled, keeping the hexes that took sight or could make a discovery in `keep` when
// given (keep->valid tells whether the walk ran).
void look_from(TQVUnit* obj, int32_t xx, int32_t yy, int32_t dohl1, int32_t dohl2, int32_t g,
               int32_t h1, int32_t h2, int32_t detekce, tkept_walk* keep) {
    bool radar = false;
    if (!sight_arguments(xx, yy, dohl1, dohl2, g, radar)) return;
    // A kept walk only gathers its hexes: rozhledni_se applies them once it knows whether the
    // adding that follows undoes them. The walk reads nothing the fog changes write.
    if (!keep) zmen_fog(xx, yy, g, h2);
    // The walk's hexes are map hexes and the group is valid (sight_arguments).
    const TFogCells cells = fog_cells(static_cast<size_t>(g));
    const auto apply = [&](int32_t x, int32_t y, TWalkCode code) {
        const bool near = code == TWalkCode::near_hidden || code == TWalkCode::near_seen;
        const bool visible = code == TWalkCode::near_seen || code == TWalkCode::far_seen;
        const int32_t h = near ? h2 : h1;
        if (keep) {
            if (h != 0)
                keep->hexes.push_back(
                    {static_cast<int16_t>(x), static_cast<int16_t>(y), near, visible});
            return;
        }
        if (visible && h != 0) zmen_fog_in(cells, x, y, g, h);
        if (detekce > 0 && obj && h > 0) discover(*obj, hexes[y][x], x, y, g, detekce, visible);
    };
    // A walk started from inside another (through what the fog changes call) walks plainly, so
    // that the outer one's slot stays as it reads it.
    if (walk_cache_busy) {
        walk_sight(xx, yy, dohl1, dohl2, radar,
                   [&](size_t, int32_t x, int32_t y, bool visible, bool near, bool far) {
                       if (const TWalkCode code = walk_code(visible, near, far);
                           code != TWalkCode::none)
                           apply(x, y, code);
                   });
        if (keep) keep->valid = true;
        return;
    }
    struct TBusy {
        TBusy() { walk_cache_busy = true; }
        ~TBusy() { walk_cache_busy = false; }
        TBusy(const TBusy&) = delete;
        TBusy& operator=(const TBusy&) = delete;
    } busy;
    const uint64_t generation = sight_inputs_generation();
    const size_t slot_number = slot_of(xx, yy, dohl1, dohl2, radar);
    twalk_slot& slot = slot_at(slot_number);
    twalk_codes& codes = walk_codes[slot_number];
    if (holds(slot, xx, yy, dohl1, dohl2, radar)) {
        const bool discovers = detekce > 0 && obj && (h1 > 0 || h2 > 0);
        if (keep && h1 != 0 && h2 != 0) {
            // Every position that took something is kept: the codes hold them all.
            kept_codes.used = true;
            kept_codes.rings = slot.rings;
            kept_codes.codes = &codes;
            kept_codes.rows = &walk_rows[slot_number];
        } else if (!keep && !discovers)
            replay_fog_changes(slot, codes, walk_rows[slot_number], xx, yy, cells, g, h1, h2);
        else
            replay_walk(slot, codes, xx, yy, apply);
    } else {
        // The slot is written as the walk goes and named valid only once the walk is whole and
        // fits. A walk that only changes counts makes its changes once it is whole, as a replay
        // of the slot does, row by row where none passes a mark: the walk reads nothing the
        // changes write. Past the slot's rings, it makes those it held back on leaving them, in
        // walk order, and the rest as it goes.
        slot.generation = 0;
        keep_codes_apart(&codes);
        codes.fill(0);
        const bool discovers = detekce > 0 && obj && (h1 > 0 || h2 > 0);
        const size_t slot_positions = positions_within(kept_rings);
        bool holding = !keep && !discovers;
        const auto release = [&] {
            holding = false;
            const tring_offsets& o = ring_offsets();
            for (size_t at = 0; at < slot_positions; ++at)
                if (const auto code =
                        static_cast<TWalkCode>((codes[at / 2] >> (at % 2 == 0 ? 0 : 4)) & 0xF);
                    code != TWalkCode::none)
                    apply(xx + o.dx[at], yy + o.dy[at], code);
        };
        const int32_t rings =
            walk_sight(xx, yy, dohl1, dohl2, radar,
                       [&](size_t at, int32_t x, int32_t y, bool visible, bool near, bool far) {
                           const TWalkCode code = walk_code(visible, near, far);
                           if (at < slot_positions) {
                               codes[at / 2] |= static_cast<uint8_t>(static_cast<uint8_t>(code)
                                                                     << (at % 2 == 0 ? 0 : 4));
                               if (holding) return;
                           } else if (holding) {
                               release();
                           }
                           if (code != TWalkCode::none) apply(x, y, code);
                       });
        if (rings <= kept_rings) {
            slot.x = static_cast<int16_t>(xx);
            slot.y = static_cast<int16_t>(yy);
            slot.dohl1 = dohl1;
            slot.dohl2 = dohl2;
            slot.radar = radar;
            slot.rings = static_cast<uint8_t>(rings);
            slot.generation = generation;
            make_walk_rows(codes, rings, walk_rows[slot_number]);
            if (holding)
                replay_fog_changes(slot, codes, walk_rows[slot_number], xx, yy, cells, g, h1, h2);
        } else if (holding) {
            release();
        }
    }
    if (keep) keep->valid = true;
}

} // namespace

void prefetch_sight_walks(int32_t x, int32_t y) {
    if (walk_sets.empty()) return;
    const twalk_set& ways = walk_sets[set_of(x, y)];
    __builtin_prefetch(&ways.ways[0], 1);
    __builtin_prefetch(&ways.ways[slot_ways - 1], 1);
}

namespace {

// Asks for the rows of the walks kept from hex (x, y), which a replay there checks first; the
// lines that find the walks are read (prefetch_sight_walks asked for them a few units before).
void prefetch_sight_rows(int32_t x, int32_t y) {
    if (walk_sets.empty()) return;
    const size_t set = set_of(x, y);
    const twalk_set& ways = walk_sets[set];
    const uint64_t generation = sight_inputs_generation();
    for (size_t w = 0; w < slot_ways; ++w) {
        const twalk_slot& s = ways.ways[w];
        if (s.generation != generation || s.x != x || s.y != y) continue;
        const auto* bytes = reinterpret_cast<const char*>(&walk_rows[set * slot_ways + w]);
        for (size_t at = 0; at < sizeof(twalk_rows); at += 64)
            __builtin_prefetch(bytes + at);
    }
}

} // namespace

void spocti_dohled(TQVUnit* obj, int32_t xx, int32_t yy, int32_t dohl1, int32_t dohl2, int32_t g,
                   int32_t h1, int32_t h2, int32_t detekce) {
    look_from(obj, xx, yy, dohl1, dohl2, g, h1, h2, detekce, nullptr);
}

void look_without_fog(int32_t xx, int32_t yy, int32_t dohl1, int32_t dohl2,
                      const std::function<void(int32_t x, int32_t y, bool near)>& fn) {
    bool radar = false;
    if (!sight_arguments(xx, yy, dohl1, dohl2, 0, radar)) return;
    walk_sight(xx, yy, dohl1, dohl2, radar,
               [&](size_t, int32_t x, int32_t y, bool visible, bool near, bool far) {
                   if (visible && (near || far)) fn(x, y, near);
               });
}

namespace {

// Calls fn(x, y, near, visible) for every hex of the kept walk, in walk order; stops at the
// first that returns false and says whether none did.
template <class Fn> bool for_kept_hexes(Fn&& fn) {
    if (!kept_codes.used) {
        for (const tkept_hex& k : kept.hexes)
            if (!fn(int32_t{k.x}, int32_t{k.y}, k.near, k.visible)) return false;
        return true;
    }
    const tring_offsets& o = ring_offsets();
    const auto take = [&](size_t at, uint8_t code) {
        const auto c = static_cast<TWalkCode>(code);
        return fn(kept.x + o.dx[at], kept.y + o.dy[at],
                  c == TWalkCode::near_hidden || c == TWalkCode::near_seen,
                  c == TWalkCode::near_seen || c == TWalkCode::far_seen);
    };
    const size_t bytes = positions_within(kept_codes.rings) / 2;
    for (size_t b = 0; b < bytes; ++b) {
        const uint8_t pair = (*kept_codes.codes)[b];
        if (pair == 0) continue;
        if (const uint8_t first = pair & 0xF; first != 0 && !take(2 * b, first)) return false;
        if (const uint8_t second = pair >> 4; second != 0 && !take(2 * b + 1, second)) return false;
    }
    return true;
}

// for_kept_hexes over the hexes in line of sight alone: fn(x, y, cell, near), cell being
// hex_cell(x, y). A pair of positions neither of which is in sight is passed over at once.
template <class Fn> bool for_kept_seen_hexes(Fn&& fn) {
    if (!kept_codes.used)
        return for_kept_hexes([&](int32_t x, int32_t y, bool near, bool visible) {
            return !visible || fn(x, y, hex_cell(x, y), near);
        });
    const tring_offsets& o = ring_offsets();
    const std::array<uint8_t, 256>& seen = seen_in_pair();
    const auto centre = static_cast<ptrdiff_t>(hex_cell(kept.x, kept.y));
    const auto take = [&](size_t at, uint32_t code) {
        return fn(kept.x + o.dx[at], kept.y + o.dy[at], static_cast<size_t>(centre + o.cell[at]),
                  code == static_cast<uint32_t>(TWalkCode::near_seen));
    };
    const size_t bytes = positions_within(kept_codes.rings) / 2;
    for (size_t b = 0; b < bytes; ++b) {
        const uint8_t pair = (*kept_codes.codes)[b];
        const uint8_t in_sight = seen[pair];
        if (in_sight == 0) continue;
        if ((in_sight & 1) && !take(2 * b, pair & 0xFu)) return false;
        if ((in_sight & 2) && !take(2 * b + 1, static_cast<uint32_t>(pair >> 4))) return false;
    }
    return true;
}

// spocti_dohled adding (h1, h2 above 0) the kept walk again, in its order; the checks that
// passed for the removal pass for it. When the removal was held back, the two cancel: only the
// discoveries are left to make.
void repeat_kept_walk(TQVUnit* obj, int32_t g, int32_t h1, int32_t h2, int32_t detekce) {
    const bool cancels = kept.held;
    kept.held = false;
    if (!cancels) zmen_fog(kept.x, kept.y, g, h2);
    // Cancelled, and no discovery to make: nothing is left to do.
    if (cancels && !(detekce > 0 && obj)) return;
    for_kept_hexes([&](int32_t x, int32_t y, bool near, bool visible) {
        const int32_t h = near ? h2 : h1;
        if (visible && !cancels) zmen_fog(x, y, g, h);
        if (detekce > 0 && obj) discover(*obj, hexes[y][x], x, y, g, detekce, visible);
        return true;
    });
}

// The kept removal's fog changes, in the order spocti_dohled makes them.
void apply_kept_removal() {
    kept.held = false;
    const int32_t g = kept.group;
    zmen_fog(kept.x, kept.y, g, -256);
    for_kept_seen_hexes([&](int32_t x, int32_t y, size_t, bool near) {
        zmen_fog(x, y, g, near ? -256 : -1);
        return true;
    });
}

// Whether taking h (256 or 1) off the count of group g on a hex and putting it back before
// anything else reads the hex changes nothing but the count in between and what the group last
// saw there: neither change passes one of the marks where zmen_fog does more (the explored bit,
// the viewer's display changes at 0 and up to h, the threshold of the unit on the hex, which
// lies in 0..255). near_trample(): the hex is close enough to the unit's new hex that the
// trampled grass, refreshed between the two, reads whether the viewer's group sees it. A silent
// pair is settled at once: what the adding leaves is that a group that sees the hex records what
// stands there, which the removal and the adding would write again unchanged and nothing reads
// in between. The group's cells, taken once for a walk, and the hex's cell are given.
template <class NearTrample>
bool silent_pair(const TFogCells& cells, size_t cell, int32_t x, int32_t y, int32_t g, int32_t h,
                 bool viewers, bool shown, NearTrample&& near_trample) {
    const size_t gi = static_cast<size_t>(g);
    const int32_t c = cells.counts[cell];
    const int32_t less = c - h;
    // A count above 0 has the explored bit set (see zmen_fog): only at 0 is the record read.
    if (c == 0 && !(hexes[y][x].fog & bitf[gi])) return false;
    if (shown && (less <= 0 || c <= h)) return false;
    if (viewers && (c >= 1) != (less >= 1) && near_trample()) return false;
    const uint8_t occupant = cells.occupants[cell];
    if (occupant && less <= 255 && c > 0) {
        const int32_t threshold = hexes[y][x].jedn->viditelnost;
        if ((c > threshold) != (less > threshold)) return false;
    }
    if (c > 0) cells.seen[cell] = occupant & static_cast<uint8_t>(~hex_occupied);
    return true;
}

// Whether every fog change of the kept removal is undone silently by the adding that follows.
bool kept_removal_cancels() {
    const int32_t g = kept.group;
    if (!valid_group(g)) return false;
    const bool viewers = g == viewing_fog_group();
    const bool shown = viewers && druh_fogu == 0;
    const TFogCells cells = fog_cells(static_cast<size_t>(g));
    if (!silent_pair(cells, hex_cell(kept.x, kept.y), kept.x, kept.y, g, 256, viewers, shown,
                     [] { return true; }))
        return false;
    // Counts that stay above every mark through the removal pass each check: only the noting of
    // what stands there is left.
    if (const twalk_rows* rows = std::exchange(kept_codes.rows, nullptr);
        rows && kept_codes.used && rows_clear(*rows, kept.x, kept.y, cells.counts, true)) {
        const TSpanTables& t = span_tables();
        for_row_runs(*rows, kept.x, kept.y, [&](const uint8_t* packs, size_t cell, size_t groups) {
            span_note_seen(cells.seen + cell, cells.occupants + cell, packs, groups, t);
        });
        return true;
    }
    return for_kept_seen_hexes([&](int32_t x, int32_t y, size_t cell, bool near) {
        return silent_pair(cells, cell, x, y, g, near ? 256 : 1, viewers, shown,
                           [&] { return vzdalenost(kept.x, kept.y, x, y) <= 2; });
    });
}

} // namespace

void rozhledni_se(TQVUnit* obj, bool pricist) {
    if (!obj || obj->strana > 9) return;
    // The range and group are the ones the sight went in with: a level-up, a wound or a fuel
    // change refreshes the range while the unit stands, and its sight follows at the next
    // placing; a removal with the new range would leave the counts of others' sight wrong.
    if (pricist) {
        if (obj->sight_in_fog_hexes == 0) {
            obj->sight_in_fog_range = obj->dohled;
            obj->sight_in_fog_group = side_fog[obj->strana];
        }
        if (obj->sight_in_fog_hexes < 255) ++obj->sight_in_fog_hexes;
    } else {
        if (obj->sight_in_fog_hexes == 0) return;
        --obj->sight_in_fog_hexes;
    }
    const int32_t range = obj->sight_in_fog_range;
    if (range == -1) return;
    const int32_t puldohled = near_radius(range);
    int32_t detekce = 0;
    if (pricist && obj->FTyp == jednclovek && static_cast<TQVHuman*>(obj)->povolani == cl_scientist)
        detekce = techs[tech_SibDet][obj->strana].res ? 2 : 1;
    const int32_t sign = pricist ? 1 : -1;
    const int32_t group = obj->sight_in_fog_group;
    if (pricist && kept.unit == obj && kept.valid && kept.x == obj->xs && kept.y == obj->ys &&
        kept.range == range && kept.group == group) {
        kept.valid = false;
        repeat_kept_walk(obj, group, sign, 256 * sign, detekce);
        return;
    }
    if (kept.held) apply_kept_removal();
    if (kept.unit == obj) kept.valid = false; // each kept walk serves one adding at most
    tkept_walk* keep = nullptr;
    if (!pricist && kept.unit == obj && kept.x == obj->xs && kept.y == obj->ys) {
        keep = &kept;
        kept.hexes.clear();
        kept_codes.used = false;
        kept_codes.rows = nullptr;
        kept.range = range;
        kept.group = group;
    }
    look_from(obj, obj->xs, obj->ys, puldohled, range, group, sign, 256 * sign, detekce, keep);
    if (!keep || !kept.valid) return;
    // The adding that the repeat expects takes the range and group the unit has then when this
    // removal took its last sight off the map.
    const bool adding_matches =
        obj->sight_in_fog_hexes != 0 || (obj->dohled == range && side_fog[obj->strana] == group);
    if (adding_matches && kept_removal_cancels())
        kept.held = true;
    else
        apply_kept_removal();
}

TSightRepeat::TSightRepeat(const TQVUnit& unit, int32_t x, int32_t y) {
    // The removals at both hexes check their walks' rows first: these come in while the unit
    // is taken off its first hex.
    prefetch_sight_rows(unit.xs, unit.ys);
    prefetch_sight_rows(x, y);
    kept.unit = &unit;
    kept.valid = false;
    kept.x = x;
    kept.y = y;
}

TSightRepeat::~TSightRepeat() {
    if (kept.held) apply_kept_removal();
    kept.unit = nullptr;
    kept.valid = false;
}

void rozhledni_se_correctly(TQVUnit* obj, bool vid) {
    if (!obj) return;
    rozhledni_se(obj, vid);
    if (!obj->nadvou) return;
    const int32_t x = obj->xs, y = obj->ys;
    const uint8_t s = obj->smer;
    obj->xs = obj->dalsix;
    obj->ys = obj->dalsiy;
    obj->smer = obj->dalsismer;
    rozhledni_se(obj, vid);
    obj->xs = x;
    obj->ys = y;
    obj->smer = s;
}

void do_seeing(int32_t x0, int32_t y0, int32_t r, int32_t g, int32_t h) {
    if (!map || !valid_group(g)) return;
    const TFogCells cells = fog_cells(static_cast<size_t>(g));
    if (!invalid_hex(x0, y0)) zmen_fog_in(cells, x0, y0, g, h);
    if (x0 < -widest_ring || x0 > 2 * widest_ring || y0 < -widest_ring || y0 > 2 * widest_ring)
        return;
    r = std::min(r, widest_ring);
    for (int32_t vzd = 1; vzd <= r; ++vzd)
        ring_walk(x0, y0, vzd, [&](int32_t x, int32_t y, int32_t, int32_t) {
            if (!invalid_hex(x, y)) zmen_fog_in(cells, x, y, g, h);
        });
}

namespace {

// The side a see area keeps: every side below 0 is "every side" (-1), and a side beyond 9 names
// no side that sight is given to, as side 0 does; unreg_see_area compares sides the same way, so
// that an area is removed with the side it was placed with.
int8_t see_area_side(int32_t side) {
    return static_cast<int8_t>(side < 0 ? -1 : side > 9 ? 0 : side);
}

} // namespace

tsee* add_see_area(int32_t side, int32_t x, int32_t y, int32_t r, int32_t time, bool Fixed) {
    auto a = std::make_unique<tsee>();
    a->side = see_area_side(side);
    a->x = x;
    a->y = y;
    a->r = r;
    a->time = time;
    a->Fixed = Fixed;
    a->next = std::move(seeing);
    seeing = std::move(a);
    return seeing.get();
}

tsee* reg_see_area(int32_t side, int32_t x, int32_t y, int32_t r, int32_t time, bool Fixed) {
    tsee* a = add_see_area(side, x, y, r, time, Fixed);
    see_area(*a);
    return a;
}

void see_area(const tsee& a) {
    for_area_groups(a, [&](int32_t, int32_t g) { area_sight(a, g, a.r, 1); });
}

void unsee_area(const tsee& a) {
    for_area_groups(a, [&](int32_t, int32_t g) { area_sight(a, g, a.r, -1); });
}

namespace {

// Unlinks and frees every record the predicate picks, after calling before(record).
template <class Pick, class Before> void remove_areas(Pick&& pick, Before&& before) {
    std::unique_ptr<tsee>* link = &seeing;
    while (*link) {
        tsee& a = **link;
        if (pick(a)) {
            before(a);
            *link = std::move(a.next);
        } else {
            link = &a.next;
        }
    }
}

} // namespace

void unreg_see_area(int32_t side, int32_t x, int32_t y) {
    remove_areas(
        [&, kept_side = see_area_side(side)](const tsee& a) {
            return a.x == x && a.y == y && (side < 0 || a.side == kept_side);
        },
        [](const tsee& a) { unsee_area(a); });
}

void see_tick() {
    // An area that runs out was timed: its sight is withdrawn the timed way (without line of
    // sight), whatever its time now reads.
    remove_areas(
        [](tsee& a) {
            if (a.time <= 0) return false;
            --a.time;
            return a.time == 0;
        },
        [](const tsee& a) {
            for_area_groups(a, [&](int32_t, int32_t g) { do_seeing(a.x, a.y, a.r, g, -256); });
        });
}

void init_seeing() {
    // Unlinked one by one so a long list cannot exhaust the stack through nested destructors.
    while (seeing)
        seeing = std::move(seeing->next);
}

void Update_HiddenCameras() {
    for (tsee* a = seeing.get(); a; a = a->next.get()) {
        if (a->time >= 0 || a->Fixed || a->side == 0 || a->side > 9) continue;
        // A camera of every side keeps one radius: the last side's. All its sight goes out with
        // the radius it came in with before any comes back with the new one, so that sides
        // sharing a fog group or differing in their upgrade leave no sight of the old radius
        // behind, and a later withdrawal takes out what is there.
        const int32_t r = get_upgrade_value(upgr_HiddenCameraRange, a->side < 0 ? 9 : a->side);
        for_area_groups(*a, [&](int32_t, int32_t g) { area_sight(*a, g, a->r, -1); });
        a->r = r;
        for_area_groups(*a, [&](int32_t, int32_t g) { area_sight(*a, g, a->r, 1); });
    }
}

void Seeing_HiddenCameras(int32_t x, int32_t y, int32_t Range, bool See) {
    for (tsee* a = seeing.get(); a; a = a->next.get()) {
        if (a->time >= 0) continue;
        const int32_t d = vzdalenost(a->x, a->y, x, y);
        if (d <= 0 || d > Range) continue;
        for_area_groups(*a, [&](int32_t, int32_t g) { area_sight(*a, g, a->r, See ? 1 : -1); });
    }
}

void reset_fog() {
    if (map)
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                hexes[y][x].fog = 0;
                for (size_t g = 0; g < map->jakvidet_cells.size(); ++g) {
                    jakvidet(x, y, g) = 0;
                    bylovidet(x, y, g) = 255;
                }
            }
    forget_sight_in_fog();
    replace_all_units(false, nullptr);
    for (tsee* a = seeing.get(); a; a = a->next.get())
        see_area(*a);
    fogobj_reset_all();
    zmena_zobr_fogu();
}

void reset_LOS(const TQVUnit* not_placed) {
    if (map)
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                for (size_t g = 0; g < map->jakvidet_cells.size(); ++g) {
                    int32_t& c = jakvidet(x, y, g);
                    // A script's hidden or shown area holds the hex 16384 below or above the
                    // units' counts: it stays hidden or shown whatever the units see.
                    c = c < -8192 ? -16384 : c >= 8192 ? 16384 : 0;
                }
    forget_sight_in_fog();
    for (int32_t i = 1; i <= njednotek; ++i)
        if (TQVUnit* u = jednotky[i]; u && u->placed && u != not_placed) u->kdokolikvidi.fill(0);
    for (const tjednabedna* c = seznam_beden; c; c = c->next)
        if (c->obj) c->obj->kdokolikvidi.fill(0);
    replace_all_units(true, not_placed);
    for (tsee* a = seeing.get(); a; a = a->next.get())
        see_area(*a);
    zmena_zobr_fogu();
}

} // namespace kelm
