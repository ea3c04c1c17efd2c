// Making and freeing the hex and node map.
#include "map/hex_map.h"

#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "map/map_geometry.h"
#include "pictures/view_geometry.h"
#include "rules/random_streams.h"
#include "rules/sight_inputs.h"

#include <algorithm>
#include <string>

namespace kelm {

// Lays out a map of a given size, publishes it through these three globals and frees it again.
// map_create first walks the hexes to fill them and to grow the node bounds, then uses those
// bounds to size and fill the node storage. Once the globals are set, a second walk gives the
// nodes their kinds and a last one marks those on the border. hexes and nodes point into tables
// held by the tmap itself, so they live only as long as it does.
tmap* map = nullptr;
thex** hexes = nullptr;
tnode** nodes = nullptr;

// The cell is a copy of the hex's jedn and jedn_typ, so it goes stale unless this runs after
// either changes. The coordinates are not checked: the hex's row must exist.
void set_hex_occupant(int32_t x, int32_t y) {
    const thex& h = hexes[y][x];
    map->occupant_cells[hex_cell(x, y)] =
        h.jedn ? static_cast<uint8_t>(hex_occupied | h.jedn_typ) : 0;
}

// Each limit is the largest index map_create will write. The last row, y = dy - 1, ends at column
// dx - 1 + dy / 2, and its last hex reaches node row x + y + 2 = dx + dy + dy / 2. Node columns
// reach 2x - y + 2, at most 2 * dx + 1, on odd rows.
bool map_size_fits(int32_t dx, int32_t dy) {
    return dx >= 1 && dy >= 1 && dy <= maxhexrows && dx - 1 + dy / 2 <= maxhexcols - 1 &&
           dx + dy + dy / 2 <= maxnoderows - 1 && 2 * dx + 1 <= maxnodecols - 1;
}

namespace {

// Minimum and maximum are tested separately, not with else, because the bounds start inverted and
// the first node must be able to set both.
void widen(tmap& m, int32_t nx, int32_t ny) {
    if (ny < m.nminy) m.nminy = static_cast<uint16_t>(ny);
    if (ny > m.nmaxy) m.nmaxy = static_cast<uint16_t>(ny);
    if (nx < m.nminx[ny]) m.nminx[ny] = static_cast<int16_t>(nx);
    if (nx > m.nmaxx[ny]) m.nmaxx[ny] = static_cast<int16_t>(nx);
    if (nx < m.inminx) m.inminx = static_cast<uint16_t>(nx);
    if (nx > m.inmaxx) m.inmaxx = static_cast<uint16_t>(nx);
    if (ny < m.inminy[nx]) m.inminy[nx] = static_cast<int16_t>(ny);
    if (ny > m.inmaxy[nx]) m.inmaxy[nx] = static_cast<int16_t>(ny);
}

// The seven nodes of a hex with their kinds: six corners, then the centre.
struct tcorner {
    int8_t dx, dy;
    uint8_t kind;
};
// Offsets from node (2x - y, x + y): hex (3, 2) starts at (4, 5) and has its centre at (5, 6).
// Kinds alternate around the corners, so neighbouring hexes agree on the kind of a corner they
// share.
constexpr std::array<tcorner, 7> hex_nodes{{{0, 0, cnodetype_Y},
                                            {0, 1, cnodetype_A},
                                            {1, 2, cnodetype_Y},
                                            {2, 2, cnodetype_A},
                                            {2, 1, cnodetype_Y},
                                            {1, 0, cnodetype_A},
                                            {1, 1, cnodetype_X}}};

// A corner has three neighbouring nodes, in directions that depend on its kind, and lies on the
// border if one is off the map. A centre's neighbours are its own hex's corners, so it never does.
bool border_node(int32_t nx, int32_t ny, uint8_t kind) {
    if (kind == cnodetype_A)
        return invalid_node(nx, ny - 1) || invalid_node(nx - 1, ny) || invalid_node(nx + 1, ny + 1);
    if (kind == cnodetype_Y)
        return invalid_node(nx - 1, ny - 1) || invalid_node(nx, ny + 1) || invalid_node(nx + 1, ny);
    return false;
}

} // namespace

tmap* map_create(uint16_t dx, uint16_t dy) {
    if (!map_size_fits(dx, dy))
        throw ERangeError("Map size " + std::to_string(dx) + " x " + std::to_string(dy) +
                          " does not fit the map tables (at most 400 rows, 521 hex columns, " +
                          "923 x 1444 nodes)");
    auto owned = std::make_unique<tmap>();
    tmap& m = *owned;
    for (int32_t y = 0; y < dy; ++y) {
        // Rows 0, 1, 2, 3 start at columns 0, 1, 1, 2, and each is dx hexes wide.
        m.hminx[y] = static_cast<int16_t>((y + 1) / 2);
        m.hmaxx[y] = static_cast<int16_t>(m.hminx[y] + dx - 1);
    }
    m.hminy = 0;
    m.hmaxy = static_cast<uint16_t>(dy - 1);
    m.hexes = m.hex_table.data();
    m.nodes = m.node_table.data();

    m.nminy = maxnoderows;
    m.nmaxy = 0;
    // A line no node touches keeps its minimum above its maximum, so loops over it run zero times.
    m.nminx.fill(32767);
    m.nmaxx.fill(0);
    m.inminx = maxnodecols;
    m.inmaxx = 0;
    m.inminy.fill(32767);
    m.inmaxy.fill(0);

    thex fresh;
    fresh.typ = hexnormalni;
    fresh.teren = 1;
    fresh.draw_fog = 130; // changed + explored
    fresh.sec_x = -1;
    fresh.sec_y = -1;
    // Cells for the rows the map has, the whole table width each, as the hex rows.
    const size_t cells = (size_t{m.hmaxy} + 1) * maxhexcols + fog_cells_slack;
    for (size_t g = 0; g < m.jakvidet_cells.size(); ++g) {
        m.jakvidet_cells[g] = platform::TLargeArray<int32_t>(cells);
        m.bylovidet_cells[g] = platform::TLargeArray<uint8_t>(cells);
        std::fill_n(m.bylovidet_cells[g].get(), cells, uint8_t{255});
    }
    m.occupant_cells = platform::TLargeArray<uint8_t>(cells);
    m.hex_rows = platform::TLargeArray<thex>((size_t{m.hmaxy} - m.hminy + 1) * maxhexcols);
    for (int32_t y = m.hminy; y <= m.hmaxy; ++y) {
        // The pointer stands at column 0 of the row, not at hminx, so map columns index it
        // directly.
        m.hex_table[y] = &m.hex_rows[static_cast<size_t>(y - m.hminy) * maxhexcols];
        for (int32_t x = m.hminx[y]; x <= m.hmaxx[y]; ++x) {
            m.hex_table[y][x] = fresh;
            const int32_t tx = 2 * x - y, ty = x + y;
            for (const auto& c : hex_nodes)
                widen(m, tx + c.dx, ty + c.dy);
        }
    }

    const int32_t top = m.hminy * 18 - c_drawborder_y;
    // Row y is shifted left by 14 y, so even rows start at 0 and odd ones at 14: row 0 gives the
    // left edge.
    const int32_t left = m.hminx[m.hminy] * 28 - m.hminy * 14 - c_drawborder_x;
    const int32_t bottom = m.hmaxy * 18 + c_drawborder_y;
    const int32_t right = m.hmaxx[m.hmaxy] * 28 - m.hmaxy * 14 + c_drawborder_x;
    // Even edges, moved inwards, so that halved views stay on whole pixels.
    m.maprect =
        TRect{left + (left & 1), top + (top & 1), right - (right & 1), bottom - (bottom & 1)};
    m.scrollable_rect = m.maprect;
    m.scrollable_rect.Left += c_drawborder_x;
    m.scrollable_rect.Right -= c_drawborder_x;

    if (m.nminy <= m.nmaxy)
        m.node_rows = platform::TLargeArray<tnode>((size_t{m.nmaxy} - m.nminy + 1) * maxnodecols);
    for (int32_t ny = m.nminy; ny <= m.nmaxy; ++ny) {
        m.node_table[ny] = &m.node_rows[static_cast<size_t>(ny - m.nminy) * maxnodecols];
        for (int32_t nx = m.nminx[ny]; nx <= m.nmaxx[ny]; ++nx) {
            tnode& n = m.node_table[ny][nx];
            n.trava2 = 255;
            n.ftrava2 = 255;
            // Stands for a kind not yet given, which the assertion below relies on.
            n.nodetype = 255;
            // Two draws per node, in row order: changing their number or order changes what later
            // draws from this stream return.
            const int32_t r1 = rand_terraform(2);
            const int32_t r2 = rand_terraform(2);
            n.odstin = static_cast<int8_t>(r1 - r2);
        }
    }

    // Ownership passes to the global here; m still refers to the same object.
    map = owned.release();
    hexes = m.hexes;
    nodes = m.nodes;
    map_publish_geometry();

    for (int32_t y = m.hminy; y <= m.hmaxy; ++y)
        for (int32_t x = m.hminx[y]; x <= m.hmaxx[y]; ++x) {
            const int32_t tx = 2 * x - y, ty = x + y;
            for (const auto& c : hex_nodes) {
                uint8_t& k = nodes[ty + c.dy][tx + c.dx].nodetype;
                // Up to three hexes share a corner and must name the same kind: node (2, 1) is the
                // fifth entry of hex (0, 0) and the first of hex (1, 0), both cnodetype_Y.
                KELM_ASSERT(k == 255 || k == c.kind);
                k = c.kind;
            }
        }
    // This waits until every hex has set its nodes, since a border kind written earlier would trip
    // the assertion at the next hex sharing the node.
    for (int32_t ny = m.nminy; ny <= m.nmaxy; ++ny)
        for (int32_t nx = m.nminx[ny]; nx <= m.nmaxx[ny]; ++nx) {
            uint8_t& k = nodes[ny][nx].nodetype;
            if (!border_node(nx, ny, k)) continue;
            if (k == cnodetype_A)
                k = cnodetype_AB;
            else if (k == cnodetype_Y)
                k = cnodetype_YB;
        }
    map_publish_geometry();
    sight_inputs_changed(); // a new map: no walk of another one applies
    return map;
}

// Null is ignored. The geometry is withdrawn while the map still exists, and only if m is the
// current one.
void map_kill(tmap* m) {
    if (!m) return;
    if (m == map) map_withdraw_geometry();
    sight_inputs_changed();
    delete m; // made by map_create, which handed ownership to the global
}

} // namespace kelm
