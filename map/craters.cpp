// Craters (see craters.h).
#include "map/craters.h"

#include "core/diag/assertion.h"
#include "core/text/keyword_stream.h"
#include "core/text/keywords.h"
#include "map/fog_objects.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "pictures/view_geometry.h"
#include "rules/building_rules.h"
#include "rules/hex_math.h"
#include "rules/hex_shapes.h"
#include "rules/random_streams.h"

#include <algorithm>

namespace kelm {

// Keeps the explosion craters in a fixed table of slots and, in step with it, a count on the map's
// hexes of how many craters cover them. New and loaded craters both go through store, which picks
// a slot, fills it and raises the counts; fleky_destroy is the counterpart that lowers them.
// Eviction, saving and the fog updates find their craters by scanning the slots. The walks keep
// their position in file-wide cursors, so two walks of the same kind cannot be nested.
std::array<tflek, cmaxfleku> fleky;
// Source of the age marks: a smaller mark means an older crater.
uint32_t marker = 0;
std::array<int32_t, 5> flek_picture_counts{0, 1, 1, 1, 1};

namespace {

// The hexes each type covers around its anchor (entry 0 unused).
std::array<std::unique_ptr<thexshape>, 5> flek_type_shape;
// Cursors of the two walks. iter is the slot fleky_getnext returned last, so -1 stands before the
// first; find_iter is the slot find_flek_on looks at next.
int32_t iter = -1;
int32_t find_iter = 0;

constexpr int32_t kMostOnAHex = 8;

bool valid_type(int32_t typ) {
    return typ >= 1 && typ <= 4;
}

// The footprint of a building definition; the anchor alone when the rules have none.
std::unique_ptr<thexshape> footprint_of(size_t type) {
    if (type < defbuildings.buildings.size()) {
        const thexshape& s = defbuildings.buildings[type].shape;
        if (s.count > 0 && !s.points.empty()) return duplicate_shape(&s, 0, 0);
    }
    auto one = std::make_unique<thexshape>();
    one->count = 1;
    one->points.push_back({0, 0});
    return one;
}

// The points of a shape, held to its count.
int32_t points_of(const thexshape& s) {
    return std::min<int32_t>(s.count, static_cast<int32_t>(s.points.size()));
}
// The points are map hexes already, since store shifts them by the anchor, so they compare
// directly with (x, y).
bool covers(const tflek& f, int32_t x, int32_t y) {
    if (!f.shape) return false;
    const int32_t n = points_of(*f.shape);
    for (int32_t i = 0; i < n; ++i)
        if (f.shape->points[static_cast<size_t>(i)].x == x &&
            f.shape->points[static_cast<size_t>(i)].y == y)
            return true;
    return false;
}

// Footprint hexes that lie off the map are skipped, in store and fleky_destroy alike, so both
// change the counts of the same hexes.
template <typename Fn> void each_hex(const tflek& f, Fn&& fn) {
    if (!f.shape) return;
    const int32_t n = points_of(*f.shape);
    for (int32_t i = 0; i < n; ++i) {
        const tshortpoint p = f.shape->points[static_cast<size_t>(i)];
        if (!invalid_hex(p.x, p.y)) fn(hexes[p.y][p.x]);
    }
}

uint8_t fog_for_flek(int32_t x, int32_t y) {
    return static_cast<uint8_t>(std::clamp(sectors_get_zobrfog_old(x, y), 0, 255));
}

// The victim among the given craters: walking them in order from a best fog of 0 and a mark
// above every crater's, a crater becomes the choice when it is older than the choice and not
// more visible than it.
template <typename Candidates> int32_t oldest_least_visible(Candidates&& candidates) {
    int32_t best = -1;
    uint8_t best_fog = 0;
    uint64_t best_mark = uint64_t{UINT32_MAX} + 1;
    candidates([&](int32_t i) {
        const tflek& f = fleky[static_cast<size_t>(i)];
        // Traced in order: (mark 5, fog 0) is taken first, (mark 3, fog 10) replaces it, and (mark
        // 2, fog 4) is older still but stays out because 4 is below 10. The first candidate passes
        // both tests whatever its values, so -1 comes back only when there are no candidates.
        if (f.mark < best_mark && f.fog >= best_fog) {
            best = i;
            best_fog = f.fog;
            best_mark = f.mark;
        }
    });
    return best;
}

void store(int32_t x, int32_t y, int32_t sm, int32_t typ, const tsaveloadflek* saved) {
    if (!valid_type(typ) || sm < 0 || sm > 6 || !map || invalid_hex(x, y)) return;
    // One shape stands for all here, as fleky_init fills them together. It also sets marker back
    // to 0, so it has to run before a mark is given.
    if (!flek_type_shape[1]) fleky_init();
    int32_t slot = -1;
    for (int32_t i = 0; i < cmaxfleku && slot < 0; ++i)
        if (!fleky[static_cast<size_t>(i)].valid) slot = i;
    // With all slots taken, the victim goes through fleky_destroy so that its hexes are counted
    // down before the slot is filled again.
    if (slot < 0) {
        slot = oldest_least_visible([](auto take) {
            for (int32_t i = 0; i < cmaxfleku; ++i)
                take(i);
        });
        fleky_destroy(slot);
    }
    tflek& f = fleky[static_cast<size_t>(slot)];
    f = tflek{};
    f.valid = true;
    if (saved) {
        f.mark = static_cast<uint32_t>(saved->mark);
        // A loaded mark pushes marker past itself so that later craters rank as newer: a saved
        // mark of 7 with marker at 3 sets it to 8, and the next new crater gets 9.
        if (f.mark >= marker) marker = f.mark + 1;
    } else {
        f.mark = ++marker;
    }
    f.hx = x;
    f.hy = y;
    f.sm = static_cast<uint8_t>(sm);
    f.typ = static_cast<uint8_t>(typ);
    int32_t nx = 0, ny = 0;
    hex_to_node_with_dir(x, y, sm, nx, ny);
    f.draw_x = node_to_draw_x(nx, ny);
    f.draw_y = node_to_draw_y(nx, ny);
    f.shape = duplicate_shape(flek_type_shape[static_cast<size_t>(typ)].get(), x, y);
    const int32_t pictures = std::max(1, flek_picture_counts[static_cast<size_t>(typ)]);
    f.snimek = saved ? saved->snimek : 1 + rand_dranim(pictures);
    f.fog = saved ? static_cast<uint8_t>(std::clamp(saved->fog, 0, 255)) : fog_for_flek(x, y);
    each_hex(f, [](thex& h) {
        if (h.fleky >= 254) AssertionFailure("Assertion failure", __FILE__, __LINE__);
        ++h.fleky;
    });
    // The new crater is already counted here, so the ninth on its anchor hex is the one that
    // triggers a removal.
    if (hexes[y][x].fleky > kMostOnAHex) fleky_destroy(find_old_flek_on(x, y));
}

bool copy_out(int32_t id, tsaveloadflek& item) {
    if (id < 0) return false;
    const tflek& f = fleky[static_cast<size_t>(id)];
    item = {static_cast<int32_t>(f.mark), f.hx, f.hy, f.sm, f.typ, f.snimek, f.fog};
    return true;
}

} // namespace

// The building rules must be loaded first, or types 2 to 4 fall back to a single hex.
void fleky_init() {
    marker = 0;
    auto anchor = std::make_unique<thexshape>();
    anchor->count = 1;
    anchor->points.push_back({0, 0});
    flek_type_shape[1] = std::move(anchor);
    flek_type_shape[2] = footprint_of(26);
    flek_type_shape[3] = footprint_of(26);
    flek_type_shape[4] = footprint_of(4);
}

void fleky_close() {
    fleky_clear();
    for (auto& s : flek_type_shape)
        s.reset();
}

// Goes through fleky_destroy rather than blanking the slots, so the hex counts drop and the
// picture hook runs for each crater. marker is left as it is.
void fleky_clear() {
    for (int32_t i = 0; i < cmaxfleku; ++i)
        if (fleky[static_cast<size_t>(i)].valid) fleky_destroy(i);
    iter = -1;
    find_iter = 0;
}

void fleky_create_new(int32_t x, int32_t y, int32_t sm, int32_t typ) {
    store(x, y, sm, typ, nullptr);
}

void fleky_load_storenew(const tsaveloadflek& item) {
    store(item.hx, item.hy, item.sm, item.typ, &item);
}

// An id out of range or an empty slot is ignored, so the -1 of a search that found nothing can be
// passed straight in.
void fleky_destroy(int32_t id) {
    if (id < 0 || id >= cmaxfleku) return;
    tflek& f = fleky[static_cast<size_t>(id)];
    if (!f.valid) return;
    if (map)
        each_hex(f, [](thex& h) {
            if (h.fleky > 0) --h.fleky;
        });
    f.valid = false;
    // The hook needs the picture pointers, so they are cleared only after it has run.
    if (FogObjectHooks.obj_draw_necojineho_opustilo_mapu)
        FogObjectHooks.obj_draw_necojineho_opustilo_mapu(f.draw_rp, f.draw_old_rp);
    f.draw_rp = f.draw_old_rp = nullptr;
    f.shape.reset();
}

int32_t fleky_getfirst() {
    iter = -1;
    return fleky_getnext();
}

int32_t fleky_getnext() {
    while (++iter < cmaxfleku)
        if (fleky[static_cast<size_t>(iter)].valid) return iter;
    // Parked at the end, so further calls keep returning -1 until fleky_getfirst starts over.
    iter = cmaxfleku;
    return -1;
}

void save_craters_new() {
    wrcln(C_CRATERS_NEW);
    ind();
    tsaveloadflek r;
    for (bool more = fleky_save_getfirst(r); more; more = fleky_save_getnext(r)) {
        wrc(C_PARAMS);
        // The order of these values has to match the reads in load_craters_new.
        for (int32_t v : {r.mark, r.hx, r.hy, r.sm, r.typ, r.snimek, r.fog})
            wri(v);
        ln();
    }
    unind();
    wrcln(C_END_OF_CRATERS_NEW);
}

void load_craters_new() {
    for (;;) {
        const int32_t c = rdc();
        if (c == C_END_OF_CRATERS_NEW) return;
        if (c == 0) UnknownKeyword();
        if (c != C_PARAMS) UnexpectedKeyword(c);
        tsaveloadflek r;
        r.mark = rdi();
        r.hx = rdi();
        r.hy = rdi();
        r.sm = rdi_range(0, 6);
        r.typ = rdi_range(1, 4);
        r.snimek = rdi();
        r.fog = rdi_range(0, 255);
        // store would drop such a crater silently, so the position is tested here to turn it into
        // a read error.
        if (!map || invalid_hex(r.hx, r.hy))
            error("Crater at hex " + std::to_string(r.hx) + "," + std::to_string(r.hy) +
                  " off the map");
        fleky_load_storenew(r);
    }
}

bool fleky_save_getfirst(tsaveloadflek& item) {
    return copy_out(fleky_getfirst(), item);
}

bool fleky_save_getnext(tsaveloadflek& item) {
    return copy_out(fleky_getnext(), item);
}

void reset_find_flek() {
    find_iter = 0;
}

int32_t find_flek_on(int32_t x, int32_t y) {
    for (; find_iter < cmaxfleku; ++find_iter) {
        const tflek& f = fleky[static_cast<size_t>(find_iter)];
        // The cursor moves past the hit before returning: with hits in slots 2 and 5 the calls
        // give 2, 5 and -1, and then -1 until reset_find_flek.
        if (f.valid && covers(f, x, y)) return find_iter++;
    }
    return -1;
}

int32_t find_old_flek_on(int32_t x, int32_t y) {
    if (!map || invalid_hex(x, y)) return -1;
    const int32_t count = hexes[y][x].fleky;
    return oldest_least_visible([x, y, count](auto take) {
        int32_t found = 0;
        // The hex's own count ends the scan early. Finding fewer craters than it claims means that
        // counts and slots have drifted apart.
        for (int32_t i = 0; i < cmaxfleku && found < count; ++i) {
            const tflek& f = fleky[static_cast<size_t>(i)];
            if (!f.valid || !covers(f, x, y)) continue;
            ++found;
            take(i);
        }
        if (found < count) AssertionFailure("Assertion failure", __FILE__, __LINE__);
    });
}

void fleky_hex_je_nove_videt(int32_t x, int32_t y) {
    if (!map || invalid_hex(x, y) || hexes[y][x].fleky == 0) return;
    // The fog is read at the crater's anchor, not at the hex that changed, and the lower value is
    // kept.
    for (tflek& f : fleky)
        if (f.valid && covers(f, x, y)) f.fog = std::min(f.fog, fog_for_flek(f.hx, f.hy));
}

void fleky_hex_upadl_do_fogu(int32_t x, int32_t y) {
    // The same work serves both tells: because the minimum is kept, rising fog leaves the crater's
    // value alone.
    fleky_hex_je_nove_videt(x, y);
}

void fleky_reset_fog() {
    // Takes the current fog outright, without the minimum, so a stored value can also rise here.
    for (tflek& f : fleky)
        if (f.valid) f.fog = fog_for_flek(f.hx, f.hy);
}

void crater_of_explosion(int32_t x, int32_t y, int32_t sm, int32_t kind) {
    switch (kind) {
    case 1:
    case 5:
    case 11:
    case 12:
        fleky_create_new(x, y, sm, ctypfleku_auto);
        return;
    case 2:
    case 3:
        // Map and hex are tested here because hexes is indexed before store makes its own check.
        if (map && !invalid_hex(x, y) && (hexes[y][x].teren == 4 || hexes[y][x].teren == 5)) return;
        fleky_create_new(x, y, sm, ctypfleku_bazuka);
        return;
    case 7:
    case 8:
        fleky_create_new(x, y, sm, ctypfleku_velka_budova);
        return;
    case 10:
        fleky_create_new(x, y, sm, ctypfleku_mala_budova);
        return;
    default:
        return;
    }
}

} // namespace kelm
