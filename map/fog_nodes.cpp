// Fog over nodes (see fog_nodes.h).
#include "map/fog_nodes.h"

#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "pictures/view_geometry.h"
#include "rules/hex_math.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kelm {

std::vector<tnodetri> regnodes;
int32_t nregnodes = 0;

namespace {

// The bitmaps' reach around a node.
constexpr int32_t kHalfWidth = 7, kHalfHeight = 20;

// Counts the changes to the shapes: a plan found among other shapes is found again.
uint64_t shapes_made = 1;

int32_t node_y(int32_t nx, int32_t ny, int32_t fallback) {
    return valid_node(nx, ny) ? node_to_draw_y(nx, ny) : fallback;
}

int32_t ymid(int32_t yp, int32_t yq) {
    return yp + (yq - yp) / 2;
}

tnodetri make_shape(int32_t nx, int32_t ny) {
    if (!valid_node(nx, ny)) AssertionFailure("Assertion failure", __FILE__, __LINE__);
    const uint8_t kind = nodes[ny][nx].nodetype;
    const bool border = is_border_node(nx, ny);
    const bool ok =
        ((kind == cnodetype_A || kind == cnodetype_Y || kind == cnodetype_X) && !border) ||
        ((kind == cnodetype_AB || kind == cnodetype_YB) && border);
    KELM_ASSERT(ok);
    const int32_t bx = node_to_draw_x(nx, ny), by = node_to_draw_y(nx, ny);
    auto y = [&](int32_t dx, int32_t dy) { return node_y(nx + dx, ny + dy, by); };
    tnodetri t;
    t.nx = nx;
    t.ny = ny;
    t.nodetype = kind;
    t.b = {bx, by};
    t.a.x = bx - 7;
    t.c.x = bx + 7;
    t.d.x = bx;
    t.rect.Left = bx - 7;
    t.rect.Right = bx + 7;
    switch (kind) {
    case cnodetype_A:
        t.a.y = ymid(by, y(-1, 0));
        t.c.y = ymid(by, y(1, 1));
        t.d.y = ymid(y(0, -1), by);
        t.rect.Top = t.d.y;
        t.rect.Bottom = std::max({t.a.y, t.b.y, t.c.y});
        break;
    case cnodetype_AB:
        t.a.y = t.c.y = by + 3;
        t.d.y = by - 6;
        t.rect.Top = t.d.y;
        t.rect.Bottom = by + 3;
        break;
    case cnodetype_Y:
        t.a.y = ymid(by, y(-1, -1));
        t.c.y = ymid(by, y(1, 0));
        t.d.y = ymid(by, y(0, 1));
        t.rect.Top = std::min({t.a.y, t.b.y, t.c.y});
        t.rect.Bottom = t.d.y;
        break;
    case cnodetype_YB:
        t.a.y = t.c.y = by - 3;
        t.d.y = by + 6;
        t.rect.Top = by - 3;
        t.rect.Bottom = by + 6;
        break;
    default: { // centre
        const int32_t top = y(0, -1), bottom = y(0, 1);
        t.rect.Bottom = std::min({ymid(bottom, y(-1, 0)), bottom, ymid(bottom, y(1, 1))});
        t.rect.Top = std::max({ymid(top, y(-1, -1)), top, ymid(top, y(1, 0))});
        t.a.y = t.b.y = t.rect.Top;
        t.c.y = t.d.y = t.rect.Bottom;
        break;
    }
    }
    translate_topoint2(t.rect, -bx, -by);
    for (TTriPoint* p : {&t.a, &t.b, &t.c, &t.d}) {
        p->x -= bx;
        p->y -= by;
    }
    // The bitmaps hold -7..7 by -20..20 around the node: taller regions (steep heights) cannot be
    // drawn and are refused here, while the map loads.
    if (t.rect.Top < -kHalfHeight || t.rect.Bottom > kHalfHeight + 1 || t.rect.Top > t.rect.Bottom)
        throw ERangeError("Range check error");
    return t;
}

bool same_point(const TTriPoint& p, const TTriPoint& q) {
    return p.x == q.x && p.y == q.y;
}

bool same_shape(const tnodetri& s, const tnodetri& t) {
    if (s.nodetype == cnodetype_X && t.nodetype == cnodetype_X) return s.rect == t.rect;
    return s.nodetype == t.nodetype && s.rect == t.rect && same_point(s.a, t.a) &&
           same_point(s.b, t.b) && same_point(s.c, t.c) && same_point(s.d, t.d);
}

int32_t register_new_node(tnodetri&& t) {
    for (int32_t i = 0; i < nregnodes; ++i)
        if (same_shape(regnodes[size_t(i)], t)) return i;
    KELM_ASSERT(nregnodes < cmaxregnodes);
    regnodes.push_back(std::move(t));
    return nregnodes++;
}

// One triang_draw call of a class code: the part painted (-1 none), colour, back, fill.
struct TRenderCall {
    int8_t part;
    uint8_t colour, back;
    bool fill;
};
struct TRenderCode {
    int16_t code;
    TRenderCall calls[2];
    int8_t count;
};
// The calls per code 100 f0 + 10 f1 + f2 of the mixed combinations.
constexpr TRenderCode kRenderCodes[] = {
    {1, {{2, 1, 0, true}}, 1},
    {2, {{2, 2, 0, true}}, 1},
    {10, {{1, 1, 0, true}}, 1},
    {11, {{0, 0, 1, true}}, 1},
    {12, {{0, 0, 1, true}, {2, 2, 1, false}}, 2},
    {20, {{1, 2, 0, true}}, 1},
    {21, {{0, 0, 1, true}, {1, 2, 1, false}}, 2},
    {22, {{0, 0, 2, true}}, 1},
    {100, {{0, 1, 0, true}}, 1},
    {101, {{1, 0, 1, true}}, 1},
    {102, {{1, 0, 1, true}, {2, 2, 1, false}}, 2},
    {110, {{2, 0, 1, true}}, 1},
    {112, {{2, 2, 1, true}}, 1},
    {120, {{2, 0, 1, true}, {1, 2, 1, false}}, 2},
    {121, {{1, 2, 1, true}}, 1},
    {122, {{0, 1, 2, true}}, 1},
    {200, {{0, 2, 0, true}}, 1},
    {201, {{1, 0, 1, true}, {0, 2, 1, false}}, 2},
    {202, {{1, 0, 2, true}}, 1},
    // "No part, back 1": the whole region explored, whichever argument the fill writes.
    {210, {{-1, 1, 1, true}}, 1},
    {211, {{0, 2, 1, true}}, 1},
    {212, {{1, 1, 2, true}}, 1},
    {220, {{2, 0, 2, true}}, 1},
    {221, {{2, 1, 2, true}}, 1},
};

std::unique_ptr<tnoderender> render_onetype(const tnodetri& s, uint8_t f0, uint8_t f1, uint8_t f2) {
    KELM_ASSERT(s.nodetype != cnodetype_X);
    const int32_t code = 100 * f0 + 10 * f1 + f2;
    const TRenderCode* rc = nullptr;
    for (const TRenderCode& c : kRenderCodes)
        if (c.code == code) rc = &c;
    KELM_ASSERT(rc != nullptr);
    trendertri t;
    t.nodetype = s.nodetype == cnodetype_AB   ? cnodetype_A
                 : s.nodetype == cnodetype_YB ? cnodetype_Y
                                              : s.nodetype;
    t.rect = s.rect;
    t.a = s.a;
    t.b = s.b;
    t.c = s.c;
    t.d = s.d;
    const int32_t w = s.rect.Right - s.rect.Left;
    t.bitmap.assign(size_t(std::max(w, 0)) * TriBitmapLine, 0);
    for (int8_t i = 0; i < rc->count; ++i) {
        const TRenderCall& call = rc->calls[i];
        t.t_a0 = call.part == 0;
        t.t_a1 = call.part == 1;
        t.t_a2 = call.part == 2;
        triang_draw(t, call.colour, call.back, call.fill);
    }
    auto r = std::make_unique<tnoderender>();
    for (int32_t x = s.rect.Left; x < s.rect.Right; ++x)
        for (int32_t y = s.rect.Top; y < s.rect.Bottom; ++y) {
            const uint8_t c =
                t.bitmap[size_t(x - s.rect.Left) * TriBitmapLine + size_t(y - s.rect.Top)];
            r->data[size_t(int64_t(x) + kHalfWidth)][size_t(int64_t(y) + kHalfHeight)] = c;
            r->rows[size_t(int64_t(y) + kHalfHeight)][size_t(int64_t(x) + kHalfWidth)] = c;
        }
    return r;
}

// The class of a centre's hex from its display code without the change mark, as the sectors'
// fog status reads it: a fresh map's hexes (code 130) are explored there, and must be here too, or
// a rectangle would come out grey when copied whole and black when copied through the mask. The
// special and border codes are drawn as never seen.
uint8_t class_of_display_code(uint8_t draw_fog) {
    switch (draw_fog & ~cfs_change) {
    case cfs_free:
        return 0;
    case cfs_gray:
        return 1;
    default:
        return 2;
    }
}

// The class of centre node (nx, ny), a node on the map: 0 seen, 1 explored, 2 never seen (also
// for any other kind of node or a centre off the hexes).
uint8_t class_of_valid_centre(const tnode& node, int32_t nx, int32_t ny) {
    if (node.nodetype != cnodetype_X) return 2;
    // The hex of a middle node (middle_node_to_hex, whose check was just made).
    const int32_t hx = (nx + ny - 2) / 3, hy = (2 * ny - nx - 1) / 3;
    if (invalid_hex(hx, hy)) return 2;
    return class_of_display_code(hexes[hy][hx].draw_fog);
}

uint8_t class_of_centre(int32_t nx, int32_t ny) {
    return invalid_node(nx, ny) ? 2 : class_of_valid_centre(nodes[ny][nx], nx, ny);
}

// n bytes of one value: a node's row is at most a few words long, too short for a call to memset
// to pay off. Stores may overlap; none leaves the row.
void fill_row(uint8_t* d, int32_t n, uint8_t value) {
    const uint64_t wide = value * 0x0101010101010101ull;
    if (n >= 8) {
        for (int32_t i = 0; i + 8 < n; i += 8)
            std::memcpy(d + i, &wide, 8);
        std::memcpy(d + n - 8, &wide, 8);
    } else if (n >= 4) {
        std::memcpy(d, &wide, 4);
        std::memcpy(d + n - 4, &wide, 4);
    } else {
        for (int32_t i = 0; i < n; ++i)
            d[i] = value;
    }
}

// n bytes (n <= 16) of a bitmap row whose padded row holds 16 from s: overlapping words as in
// fill_row, none read past the padding.
void copy_row(uint8_t* d, const uint8_t* s, int32_t n) {
    if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(d, &a, 4);
        std::memcpy(d + n - 4, &b, 4);
    } else {
        for (int32_t i = 0; i < n; ++i)
            d[i] = s[i];
    }
}

} // namespace

void fn_init() {
    regnodes.clear();
    nregnodes = 0;
    ++shapes_made;
}

void fn_close() {
    regnodes.clear();
    nregnodes = 0;
    ++shapes_made;
}

int32_t fn_get_node_rect(int32_t nx, int32_t ny) {
    ++shapes_made;
    return register_new_node(make_shape(nx, ny));
}

void fn_countit() {
    fn_close();
    if (!map) return;
    static constexpr int32_t steps[7][2] = {{0, -1}, {1, 0},   {1, 1}, {0, 1},
                                            {-1, 0}, {-1, -1}, {0, 0}};
    for (int32_t hy = map->hminy; hy <= map->hmaxy; ++hy)
        for (int32_t hx = map->hminx[size_t(hy)]; hx <= map->hmaxx[size_t(hy)]; ++hx) {
            int32_t cx = 0, cy = 0;
            hex_to_node(hx, hy, cx, cy);
            for (const auto& s : steps) {
                const int32_t nx = cx + s[0], ny = cy + s[1];
                if (!valid_node(nx, ny)) continue;
                nodes[ny][nx].nodeset = fn_get_node_rect(nx, ny);
            }
        }
    for (tnodetri& s : regnodes) {
        if (s.nodetype == cnodetype_X) continue;
        for (uint8_t f0 = 0; f0 < 3; ++f0)
            for (uint8_t f1 = 0; f1 < 3; ++f1)
                for (uint8_t f2 = 0; f2 < 3; ++f2)
                    if (!(f0 == f1 && f1 == f2))
                        s.render[f0][f1][f2] = render_onetype(s, f0, f1, f2);
    }
}

void fn_get_node_fog_rect(int32_t id, TRect& rect) {
    KELM_ASSERT(id >= 0 && id < nregnodes);
    rect = regnodes[size_t(id)].rect;
}

void fn_get_fog_for_node(int32_t nx, int32_t ny, uint8_t& f0, uint8_t& f1, uint8_t& f2) {
    const uint8_t kind = invalid_node(nx, ny) ? 0 : nodes[ny][nx].nodetype;
    switch (kind) {
    case cnodetype_A:
    case cnodetype_AB:
        f0 = class_of_centre(nx, ny + 1);
        f1 = class_of_centre(nx - 1, ny - 1);
        f2 = class_of_centre(nx + 1, ny);
        break;
    case cnodetype_Y:
    case cnodetype_YB:
        f0 = class_of_centre(nx, ny - 1);
        f1 = class_of_centre(nx + 1, ny + 1);
        f2 = class_of_centre(nx - 1, ny);
        break;
    default:
        f0 = f1 = f2 = class_of_centre(nx, ny);
        break;
    }
}

void fn_get_node(int32_t id, uint8_t f0, uint8_t f1, uint8_t f2, tnodemask& mask) {
    KELM_ASSERT(id >= 0 && id < nregnodes && f0 < 3 && f1 < 3 && f2 < 3);
    const tnodetri& s = regnodes[size_t(id)];
    mask.rect = s.rect;
    mask.dx = s.rect.Right - s.rect.Left;
    mask.dy = s.rect.Bottom - s.rect.Top;
    if (mask.dx > 15 || mask.dy > 41 || s.rect.Left < -kHalfWidth || s.rect.Top < -kHalfHeight)
        throw ERangeError("Range check error");
    const bool uniform = f0 == f1 && f1 == f2;
    const tnoderender* r = uniform ? nullptr : s.render[f0][f1][f2].get();
    KELM_ASSERT(uniform || r != nullptr);
    for (int32_t row = 0; row < mask.dy; ++row)
        for (int32_t col = 0; col < mask.dx; ++col)
            mask.data[size_t(row)][size_t(col)] =
                uniform ? f0
                        : r->data[size_t(int64_t(s.rect.Left) + col + kHalfWidth)]
                                 [size_t(int64_t(s.rect.Top) + row + kHalfHeight)];
}

namespace {

// Paints one node's region (placed at its pixel) into the mask rows over clip: the rows of data
// are w bytes from column clip.Left, the first of them row top.
void paint_node(uint8_t* data, size_t w, int32_t top, const TRect& clip, const TMaskNode& m) {
    const tnodetri& s = regnodes[size_t(m.id)];
    // Only the part of the placed region inside clip is written (all of it when the region lies
    // inside), straight from the prerendered bitmap.
    const int32_t x0 = std::max(s.rect.Left + m.bx, clip.Left);
    const int32_t x1 = std::min(s.rect.Right + m.bx, clip.Right);
    const int32_t y0 = std::max(s.rect.Top + m.by, clip.Top);
    const int32_t y1 = std::min(s.rect.Bottom + m.by, clip.Bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const bool uniform = m.f0 == m.f1 && m.f1 == m.f2;
    const tnoderender* render = uniform ? nullptr : s.render[m.f0][m.f1][m.f2].get();
    KELM_ASSERT(uniform || render != nullptr);
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* line = data + size_t(y - top) * w;
        if (uniform) {
            fill_row(line + (x0 - clip.Left), x1 - x0, m.f0);
            continue;
        }
        const auto& row = render->rows[size_t(int64_t(y) - m.by + kHalfHeight)];
        copy_row(line + (x0 - clip.Left), row.data() + (int64_t(x0) - m.bx + kHalfWidth), x1 - x0);
    }
}

void paint_node(tfogmask& mask, const TRect& r, const TMaskNode& m) {
    paint_node(mask.data.data(), size_t(r.Right - r.Left), r.Top, r, m);
}

// The node (nx, ny), one on the map, as fn_drawmasknode reads it, and the classes its kind takes
// from cls(dx, dy), the class of the centre node at that step from it.
template <class Classes>
TMaskNode mask_node_on_map(const tnode& node, int32_t nx, int32_t ny, Classes cls) {
    TMaskNode m;
    if (node.nodeset < 0 || node.nodeset >= nregnodes) return m;
    m.id = node.nodeset;
    m.bx = node_to_draw_x(nx, ny);
    m.by = node_to_draw_y_at(nx, ny, vypnout_vysky ? 0 : node.vyska);
    switch (node.nodetype) {
    case cnodetype_A:
    case cnodetype_AB:
        m.f0 = cls(0, 1), m.f1 = cls(-1, -1), m.f2 = cls(1, 0);
        break;
    case cnodetype_Y:
    case cnodetype_YB:
        m.f0 = cls(0, -1), m.f1 = cls(1, 1), m.f2 = cls(-1, 0);
        break;
    default:
        m.f0 = m.f1 = m.f2 = cls(0, 0);
        break;
    }
    return m;
}

template <class Classes> TMaskNode mask_node(int32_t nx, int32_t ny, Classes cls) {
    if (invalid_node(nx, ny)) return TMaskNode{};
    return mask_node_on_map(nodes[ny][nx], nx, ny, cls);
}

// The work arrays of each_mask_node; they only grow.
std::vector<uint8_t> window_classes;
std::vector<TMaskNode> window_nodes;

// The node window of each_mask_node over the node rectangle n: the rows the columns reach, and
// one more node on every side for the hexes' classes.
struct TNodeWindow {
    int32_t top = 0, bottom = 0; // rows of nodes painted
    int64_t cw = 0, ch = 0;      // the classes' window
    int64_t nw = 0, nh = 0;      // the nodes'
    // Row ty holds the nodes of the columns whose rows reach it: tx - n.Left from
    // 2 (ty - n.Bottom + 1) to 2 (ty - n.Top) + 1.
    int64_t first_col(const TRect& n, int64_t ty) const {
        return std::max<int64_t>(n.Left, n.Left + 2 * (ty - n.Bottom + 1));
    }
    int64_t last_col(const TRect& n, int64_t ty) const {
        return std::min<int64_t>(n.Right - 1, n.Left + 2 * (ty - n.Top) + 1);
    }
};

TNodeWindow window_of(const TRect& n) {
    TNodeWindow w;
    const int32_t cols = n.Right - n.Left;
    w.top = n.Top;
    w.bottom = n.Bottom + (cols - 1) / 2;
    w.cw = int64_t(cols) + 2;
    w.ch = int64_t(w.bottom - w.top) + 2;
    w.nw = cols;
    w.nh = w.bottom - w.top;
    return w;
}

// A node rectangle whose window is beyond any map is taken node by node.
bool windowed(const TRect& n) {
    const TNodeWindow w = window_of(n);
    return w.cw * w.ch <= 1 << 24;
}

// The bytes of a node's inputs: its shape (4 bytes as stored), kind and height.
constexpr size_t kNodeInputBytes = 6;
static_assert(sizeof(tnode::nodeset) == 4 && sizeof(tnode::nodetype) == 1 &&
              sizeof(tnode::vyska) == 1);

// The most input bytes read_window gives for the window: a byte per class, and each node's.
size_t most_inputs(const TNodeWindow& w) {
    return size_t(w.cw * w.ch) + kNodeInputBytes * size_t(w.nw * w.nh);
}

// The columns x0 .. x1 of node row ny that are on the map, as [first, last] (empty when
// first > last): a row of the window is read with its bounds checked once, not node by node.
std::pair<int64_t, int64_t> nodes_on_map(int64_t x0, int64_t x1, int64_t ny) {
    if (!map || ny < map->nminy || ny > map->nmaxy) return {x0, x0 - 1};
    const int64_t lo = std::max<int64_t>({x0, map->inminx, map->nminx[size_t(ny)]});
    const int64_t hi = std::min<int64_t>({x1, map->inmaxx, map->nmaxx[size_t(ny)]});
    return {lo, hi};
}

// The class of a centre node on the map as class_of_valid_centre gives it, from the map's tables
// taken once: the row loops store bytes, after each of which the tables' pointers would be read
// again from the globals.
struct TCentreClasses {
    const tmap* m;
    thex* const* rows;
    uint8_t operator()(const tnode& node, int32_t nx, int32_t ny) const {
        if (node.nodetype != cnodetype_X) return 2;
        const int32_t hx = (nx + ny - 2) / 3, hy = (2 * ny - nx - 1) / 3;
        if (hy < m->hminy || hy > m->hmaxy || hy >= maxhexrows || hx < m->hminx[size_t(hy)] ||
            hx > m->hmaxx[size_t(hy)])
            return 2;
        return class_of_display_code(rows[hy][hx].draw_fog);
    }
};

// The bytes of a node's inputs as one word: its shape (4 bytes as stored), kind and height in
// the low six bytes.
uint64_t node_input_word(const tnode& node, bool heights) {
    uint32_t shape;
    std::memcpy(&shape, &node.nodeset, 4);
    const uint8_t kind = node.nodetype, height = heights ? node.vyska : 0;
    if constexpr (std::endian::native == std::endian::little) {
        return uint64_t(shape) | uint64_t(kind) << 32 | uint64_t(height) << 40;
    } else {
        uint8_t b[8] = {};
        std::memcpy(b, &shape, 4);
        b[4] = kind;
        b[5] = height;
        uint64_t w;
        std::memcpy(&w, b, 8);
        return w;
    }
}

// The classes of the centres around the window's nodes into window_classes, read row by row
// (the columns would take one cache line per node). With inputs (room for most_inputs and eight
// bytes more), also what every node of the window is painted from but those classes (its shape,
// kind and height), each row's after its classes; the count of input bytes written is returned.
size_t read_window(const TRect& n, const TNodeWindow& w, uint8_t* inputs) {
    window_classes.resize(size_t(w.cw * w.ch));
    size_t at = 0;
    const TCentreClasses cls{map, hexes};
    tnode* const* const node_rows = nodes;
    const bool heights = !vypnout_vysky;
    for (int64_t y = 0; y < w.ch; ++y) {
        const int64_t ty = w.top - 1 + y;
        const int64_t x0 = std::max<int64_t>(w.first_col(n, ty - 1) - 1, n.Left - 1);
        const int64_t x1 = std::min<int64_t>(w.last_col(n, ty + 1) + 1, n.Right);
        if (x0 > x1) continue;
        uint8_t* row = window_classes.data() + y * w.cw + (x0 - n.Left + 1);
        std::fill_n(row, x1 - x0 + 1, uint8_t(2));
        const auto [lo, hi] = nodes_on_map(x0, x1, ty);
        const tnode* line = lo <= hi ? node_rows[ty] : nullptr;
        for (int64_t tx = lo; tx <= hi; ++tx)
            row[tx - x0] = cls(line[tx], int32_t(tx), int32_t(ty));
        if (!inputs) continue;
        std::memcpy(inputs + at, row, size_t(x1 - x0 + 1));
        at += size_t(x1 - x0 + 1);
        if (ty < w.top || ty >= w.bottom) continue;
        // The row's own nodes, a part of the columns read for the classes: a node off the map
        // reads as all ones, as a node of no shape (-1) may; neither paints anything, and its
        // class is read with the classes. Each node's six bytes are stored as a word whose last
        // two the next node's overwrite.
        const int64_t c0 = w.first_col(n, ty), c1 = w.last_col(n, ty);
        if (c0 > c1) continue;
        const int64_t on0 = std::max(lo, c0), on1 = std::min(hi, c1);
        constexpr uint64_t kOff = 0xFFFFFFFFFFFFull;
        int64_t tx = c0;
        for (; tx <= c1 && tx < on0; ++tx, at += kNodeInputBytes)
            std::memcpy(inputs + at, &kOff, 8);
        // The heights' switch is taken once for the row, not node by node.
        auto words = [&](bool with_heights) __attribute__((always_inline)) {
            for (; tx <= on1; ++tx, at += kNodeInputBytes) {
                const uint64_t word = node_input_word(line[tx], with_heights);
                std::memcpy(inputs + at, &word, 8);
            }
        };
        if (heights)
            words(true);
        else
            words(false);
        for (; tx <= c1; ++tx, at += kNodeInputBytes)
            std::memcpy(inputs + at, &kOff, 8);
    }
    return at;
}

// Each node of the node rectangle n that has a shape, in the mask builder's order, to visit;
// classes_read when read_window has just read n's classes.
template <class Visit> void each_mask_node(const TRect& n, bool classes_read, Visit visit) {
    if (n.Right <= n.Left || n.Bottom <= n.Top) return;
    if (!windowed(n)) {
        // Beyond any map: node by node.
        for (int32_t tx = n.Left; tx < n.Right; ++tx) {
            const int32_t kor = (tx - n.Left) / 2;
            for (int32_t ty = n.Top + kor; ty < n.Bottom + kor; ++ty) {
                const TMaskNode m = mask_node(tx, ty, [&](int32_t dx, int32_t dy) {
                    return class_of_centre(tx + dx, ty + dy);
                });
                if (m.id >= 0) visit(m);
            }
        }
        return;
    }
    // Only the nodes of the window are read, and the classes of the centres around them.
    const TNodeWindow w = window_of(n);
    if (!classes_read) read_window(n, w, nullptr);
    auto cls_at = [&](int32_t nx, int32_t ny) {
        return window_classes[size_t(int64_t(ny - w.top + 1) * w.cw + (nx - n.Left + 1))];
    };
    window_nodes.resize(size_t(w.nw * w.nh));
    for (int32_t ty = w.top; ty < w.bottom; ++ty) {
        const int64_t x0 = w.first_col(n, ty), x1 = w.last_col(n, ty);
        if (x0 > x1) continue;
        TMaskNode* row = window_nodes.data() + (int64_t(ty - w.top) * w.nw + (x0 - n.Left));
        const auto [lo, hi] = nodes_on_map(x0, x1, ty);
        for (int64_t tx = x0; tx <= x1; ++tx)
            row[tx - x0] =
                tx < lo || tx > hi
                    ? TMaskNode{}
                    : mask_node_on_map(nodes[ty][tx], int32_t(tx), ty, [&](int32_t dx, int32_t dy) {
                          return cls_at(int32_t(tx) + dx, ty + dy);
                      });
    }
    for (int32_t tx = n.Left; tx < n.Right; ++tx) {
        const int32_t kor = (tx - n.Left) / 2;
        for (int32_t ty = n.Top + kor; ty < n.Bottom + kor; ++ty) {
            const TMaskNode& m = window_nodes[size_t(int64_t(ty - w.top) * w.nw + (tx - n.Left))];
            if (m.id >= 0) visit(m);
        }
    }
}

// The inputs of the plan being made (they only grow).
std::vector<uint8_t> plan_inputs;

// The stripe of row y: stripes of plan.stripe_rows rows from plan.origin.
int32_t stripe_of(const TMaskPlan& plan, int32_t y) {
    const int32_t d = y - plan.origin;
    return (d >= 0 ? d : d - plan.stripe_rows + 1) / plan.stripe_rows;
}

} // namespace

void fn_drawmasknode(tfogmask& mask, const TRect& r, int32_t nx, int32_t ny) {
    // The node and its neighbours are read from the map itself, not through the drawing world's
    // hooks: a mask is painted with thousands of nodes a frame.
    const TMaskNode m = mask_node(
        nx, ny, [&](int32_t dx, int32_t dy) { return class_of_centre(nx + dx, ny + dy); });
    if (m.id >= 0) paint_node(mask, r, m);
}

void fn_drawmasknodes(tfogmask& mask, const TRect& r, const TRect& n) {
    each_mask_node(n, false, [&](const TMaskNode& m) { paint_node(mask, r, m); });
}

void fn_plan_masknodes(TMaskPlan& plan, const TRect& r, const TRect& n, int32_t origin,
                       int32_t stripe_rows) {
    KELM_ASSERT(stripe_rows > 0 && r.Right > r.Left && r.Bottom > r.Top);
    // A plan asked for again, from the same shapes, classes, kinds and heights, stays as it is:
    // those inputs are read, a fraction of the work of finding and sorting the nodes.
    const bool same_request = plan.shapes_made == shapes_made && plan.r == r && plan.n == n &&
                              plan.origin == origin && plan.stripe_rows == stripe_rows;
    const bool read = n.Right > n.Left && n.Bottom > n.Top && windowed(n);
    plan.shapes_made = 0;
    if (read) {
        const TNodeWindow w = window_of(n);
        if (plan_inputs.size() < most_inputs(w) + 8) plan_inputs.resize(most_inputs(w) + 8);
        const size_t count = read_window(n, w, plan_inputs.data());
        const auto inputs = plan_inputs.begin(), end = inputs + std::ptrdiff_t(count);
        if (same_request && std::equal(inputs, end, plan.inputs.begin(), plan.inputs.end())) {
            plan.shapes_made = shapes_made;
            return;
        }
        plan.inputs.assign(inputs, end);
        plan.shapes_made = shapes_made;
    }
    plan.row_at.clear();
    plan.runs.clear();
    plan.r = r;
    plan.n = n;
    plan.origin = origin;
    plan.stripe_rows = stripe_rows;
    plan.first_stripe = stripe_of(plan, r.Top);
    plan.nodes.clear();
    const int32_t last_stripe = stripe_of(plan, r.Bottom - 1);
    const size_t stripes = size_t(last_stripe - plan.first_stripe) + 1;
    if (plan.lists.size() < stripes) plan.lists.resize(stripes);
    for (size_t k = 0; k < stripes; ++k)
        plan.lists[k].clear();
    plan.painted_right.assign(stripes, INT32_MIN);
    // Each node listed, in painting order, in every stripe its rows reach, unless there it would
    // paint never seen over never seen: a node of never-seen hexes only (class 2 throughout)
    // that lies right of every pixel painted otherwise before it in the stripe. Where nothing
    // was seen, no node is painted. Inlined in the walk, which calls it for every node found.
    each_mask_node(
        n, read, [&](const TMaskNode& m) __attribute__((always_inline)) {
            // The rows and columns of the placed region inside r; a region outside paints nothing.
            const TRect& shape = regnodes[size_t(m.id)].rect;
            const int32_t left = shape.Left + m.bx, right = shape.Right + m.bx;
            const int32_t y0 = std::max(shape.Top + m.by, r.Top);
            const int32_t y1 = std::min(shape.Bottom + m.by, r.Bottom);
            if (std::max(left, r.Left) >= std::min(right, r.Right) || y0 >= y1) return;
            const bool never = m.f0 == 2 && m.f1 == 2 && m.f2 == 2;
            const auto index = uint32_t(plan.nodes.size());
            bool listed = false;
            for (int32_t k = stripe_of(plan, y0) - plan.first_stripe;
                 k <= stripe_of(plan, y1 - 1) - plan.first_stripe; ++k) {
                int32_t& painted = plan.painted_right[size_t(k)];
                if (never && left >= painted) continue;
                if (!never) painted = std::max(painted, right);
                plan.lists[size_t(k)].push_back(index);
                listed = true;
            }
            if (listed) plan.nodes.push_back(m);
        });
    plan.stripe_start.assign(stripes + 1, 0);
    for (size_t k = 0; k < stripes; ++k)
        plan.stripe_start[k + 1] = plan.stripe_start[k] + uint32_t(plan.lists[k].size());
    plan.stripe_nodes.resize(plan.stripe_start[stripes]);
    for (size_t k = 0; k < stripes; ++k)
        std::copy(plan.lists[k].begin(), plan.lists[k].end(),
                  plan.stripe_nodes.begin() + std::ptrdiff_t(plan.stripe_start[k]));
}

namespace {

// Rows top .. bottom - 1 (inside plan.r) of the plan's mask into data, rows of plan.r's width.
void paint_plan_rows(const TMaskPlan& plan, int32_t top, int32_t bottom, uint8_t* data) {
    const TRect& r = plan.r;
    const size_t w = size_t(r.Right - r.Left);
    std::fill_n(data, w * size_t(bottom - top), uint8_t(2));
    // Stripe by stripe, each node clipped to the stripe's rows: a pixel lies in one stripe, whose
    // list holds, in painting order, every node reaching it that could change it.
    for (int32_t k = stripe_of(plan, top); k <= stripe_of(plan, bottom - 1); ++k) {
        const int64_t s0 = plan.origin + int64_t(k) * plan.stripe_rows;
        const TRect clip = Rect(r.Left, int32_t(std::max<int64_t>(s0, top)), r.Right,
                                int32_t(std::min<int64_t>(s0 + plan.stripe_rows, bottom)));
        const size_t at = size_t(k - plan.first_stripe);
        for (uint32_t j = plan.stripe_start[at]; j < plan.stripe_start[at + 1]; ++j)
            paint_node(data, w, top, clip, plan.nodes[plan.stripe_nodes[j]]);
    }
}

} // namespace

void fn_paint_mask_rows(const TMaskPlan& plan, int32_t top, int32_t bottom, tfogmask& mask) {
    const TRect& r = plan.r;
    top = std::max(top, r.Top);
    bottom = std::min(bottom, r.Bottom);
    KELM_ASSERT(top < bottom);
    const size_t size = size_t(r.Right - r.Left) * size_t(bottom - top);
    if (mask.data.size() < size) mask.data.resize(size);
    mask.data_size = int32_t(std::min<size_t>(mask.data.size(), INT32_MAX));
    mask.rect = Rect(r.Left, top, r.Right, bottom);
    paint_plan_rows(plan, top, bottom, mask.data.data());
}

namespace {

// The end of the run of bytes equal to row[x] within row[x .. n), eight bytes a step while the
// run lasts.
int32_t run_end(const uint8_t* row, int32_t x, int32_t n) {
    const uint8_t b = row[x];
    int32_t e = x + 1;
#ifdef __SSE2__
    // Thirty-two at a time while the run lasts that long, then sixteen: one compare of each
    // sixteen to a bit per byte, whose first clear bit is the run's end.
    const __m128i same_as = _mm_set1_epi8(char(b));
    auto same16 = [&](int32_t at) {
        return uint32_t(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at)), same_as)));
    };
    for (; e + 32 <= n; e += 32)
        if (const uint32_t same = same16(e) | same16(e + 16) << 16; same != 0xFFFFFFFFu)
            return e + std::countr_one(same);
    for (; e + 16 <= n; e += 16)
        if (const uint32_t same = same16(e); same != 0xFFFFu) return e + std::countr_one(same);
#endif
    const uint64_t all = 0x0101010101010101ull * b;
    for (; e + 8 <= n; e += 8) {
        uint64_t w;
        std::memcpy(&w, row + e, 8);
        if (w != all) break;
    }
    while (e < n && row[e] == b)
        ++e;
    return e;
}

// A mask row of w bytes appended to runs as runs of one class.
void append_runs(const uint8_t* row, int32_t w, std::vector<uint32_t>& runs) {
    for (int32_t x = 0; x < w;) {
        const int32_t e = run_end(row, x, w);
        runs.push_back(uint32_t(e) << 2 | (row[x] & 3u));
        x = e;
    }
}

} // namespace

TMaskRuns fn_plan_mask_runs(TMaskPlan& plan, int32_t top, int32_t bottom) {
    const TRect& r = plan.r;
    top = std::max(top, r.Top);
    bottom = std::min(bottom, r.Bottom);
    KELM_ASSERT(top < bottom);
    const int32_t w = r.Right - r.Left;
    const size_t h = size_t(r.Bottom - r.Top);
    if (plan.row_at.size() != h) {
        plan.row_at.assign(h, TMaskPlan::kNotPainted);
        plan.runs.clear();
    }
    // Each run of rows not painted yet is painted in one go, then kept as runs.
    for (int32_t y = top; y < bottom;) {
        if (plan.row_at[size_t(y - r.Top)] != TMaskPlan::kNotPainted) {
            ++y;
            continue;
        }
        int32_t e = y + 1;
        while (e < bottom && plan.row_at[size_t(e - r.Top)] == TMaskPlan::kNotPainted)
            ++e;
        const size_t size = size_t(w) * size_t(e - y);
        if (plan.painting.size() < size) plan.painting.resize(size);
        paint_plan_rows(plan, y, e, plan.painting.data());
        for (int32_t row = y; row < e; ++row) {
            plan.row_at[size_t(row - r.Top)] = uint32_t(plan.runs.size());
            append_runs(plan.painting.data() + size_t(row - y) * size_t(w), w, plan.runs);
        }
        y = e;
    }
    return {plan.runs.data(), plan.row_at.data() + (top - r.Top)};
}

const uint8_t* fn_plan_mask_rows(TMaskPlan& plan, int32_t top, int32_t bottom) {
    const TMaskRuns runs = fn_plan_mask_runs(plan, top, bottom);
    const TRect& r = plan.r;
    top = std::max(top, r.Top);
    bottom = std::min(bottom, r.Bottom);
    const size_t w = size_t(r.Right - r.Left);
    plan.bytes.resize(w * size_t(bottom - top));
    for (int32_t i = 0; i < bottom - top; ++i) {
        uint8_t* row = plan.bytes.data() + size_t(i) * w;
        size_t x = 0;
        for (const uint32_t* run = runs.runs + runs.row_at[i]; x < w; ++run) {
            std::fill(row + x, row + (*run >> 2), uint8_t(*run & 3));
            x = *run >> 2;
        }
    }
    return plan.bytes.data();
}

} // namespace kelm
