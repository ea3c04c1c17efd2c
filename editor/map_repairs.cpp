// The map repairs of the Modify and Selection menus.
#include "editor/map_repairs.h"

#include "core/text/errors.h"
#include "map/fog_of_war.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_creators.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "rules/sight_inputs.h"
#include "rules/unit_table.h"

#include <initializer_list>
#include <string>

namespace kelm {

// Repairs map data in place: water levels against the ground, grass along the map's border, the
// unreachable mark of selected hexes, and the faces of human units. The hex repairs walk the map
// with each_hex, which does nothing without a map. Border grass goes from hex to centre node to
// neighbouring node, where clear_node_grass does the writing. The faces instead come from the unit
// table and a seed the caller supplies.
int32_t dont_enter_water_height = 8;

namespace {

// Calls f(hex, x, y) for every hex of the map's rows.
template <class F> void each_hex(F&& f) {
    if (!map) return;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
            f(hexes[y][x], x, y);
}

// The directions of a border hex's centre node whose grass goes.
void clear_around_centre(int32_t x, int32_t y, std::initializer_list<int32_t> dirs) {
    // Hexes off the map are skipped here, so callers may pass neighbours without checking them.
    if (invalid_hex(x, y)) return;
    for (const int32_t dir : dirs)
        clear_node_grass(2 * x - y + 1, x + y + 1, dir);
}

} // namespace

void correct_water_level(int32_t deep, bool only_selected) {
    each_hex([&](thex& h, int32_t x, int32_t y) {
        if (invalid_hex(x, y) || (only_selected && (h.selected & 1) == 0)) return;
        // The order matters: a level below the ground is cleared first and so cannot pass the next
        // test. With deep = 8 and height 10, level 6 becomes 0, level 18 gives terrain 5 and level
        // 19 gives terrain 4. A level equal to the height changes nothing.
        if (h.hladina < h.vyska2) h.hladina = 0;
        if (h.hladina > h.vyska2) h.teren = h.hladina - h.vyska2 > deep ? 4 : 5;
    });
    sight_inputs_changed();
}

void clear_node_grass(int32_t nx, int32_t ny, int32_t dir) {
    const int32_t x = nx + dxn[size_t(dir)], y = ny + dyn[size_t(dir)];
    // The node is checked after the step and before any write, so a failure leaves it untouched.
    // The direction itself must be a valid index of dxn and dyn.
    if (x < 0 || x >= maxnodecols || y < 0 || y >= maxnoderows || !nodes || !nodes[y])
        throw ERangeError("Range check error: node " + std::to_string(x) + ", " +
                          std::to_string(y));
    tnode& n = nodes[y][x];
    n.trava1 = 0;
    n.trava2 = 0;
    n.objektek |= 1;
    fog_trava(x, y);
}

void remove_border_grass() {
    if (!map) return;
    const int32_t top = map->hminy, bottom = map->hmaxy;
    for (int32_t x = map->hminx[size_t(top)]; x <= map->hmaxx[size_t(top)]; ++x) {
        clear_around_centre(x, top, {0, 1, 6});
        // The top row also clears around the neighbour in direction 2 of each of its hexes.
        clear_around_centre(x + dxh[2], top + dyh[2], {0, 1, 6});
    }
    for (int32_t x = map->hminx[size_t(bottom)]; x <= map->hmaxx[size_t(bottom)]; ++x)
        clear_around_centre(x, bottom, {3, 2, 6});
    for (int32_t y = top; y <= bottom; ++y) {
        // The ends of each row; corner hexes were already visited above, and clearing their grass
        // again leaves it cleared.
        clear_around_centre(map->hminx[size_t(y)], y, {5, 4, 6});
        clear_around_centre(map->hmaxx[size_t(y)], y, {1, 2, 6});
    }
}

void set_unreachable_on_selection(uint8_t value) {
    each_hex([&](thex& h, int32_t, int32_t) {
        if (h.selected & 1) h.unreachable = value;
    });
}

uint8_t toggled_fog_all_visible(uint8_t fog) {
    // Only 0 and 2 swap; any other value is returned unchanged.
    if (fog == 0) return 2;
    if (fog == 2) return 0;
    return fog;
}

void random_faces(const std::function<int32_t()>& seed_source) {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVHuman* h = as_human(jednotky[i]);
        // Units that are not human and faces of kind xichtgalerie are passed over before
        // seed_source is called, so they use up no seed.
        if (!h || h->typxichtu == xichtgalerie) continue;
        if (h->strana > 9) throw ERangeError("Range check error");
        h->randomseed = seed_source();
        // The stream is restarted from the seed just stored in the unit, before the face is
        // generated from it.
        set_randseed(TRandStream::xichty, h->randomseed);
        h->galery.clear();
        h->cxichtu = 0;
        // A human without a portrait still gets the new seed and a cleared gallery, but no face is
        // made here.
        if (!h->portret) continue;
        h->portret.reset();
        h->typxichtu = xichtgeneruj;
        initialize_human_face(*h, nullptr);
        take_face_colours(*h);
    }
    jednotky_zmeneny = true;
}

} // namespace kelm
