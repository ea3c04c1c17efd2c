// Building the sector grid, queueing redraws, fog status and hex picking.
#include "map/sectors.h"

#include "core/diag/assertion.h"
#include "map/fog_nodes.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "pictures/view_geometry.h"
#include "rules/hex_math.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

namespace kelm {

std::vector<std::vector<tsector>> sectors;
int32_t sec_dx = -1, sec_dy = -1, sec_x = 0, sec_y = 0;
std::array<tsectorpos, cmaxsectorchange + 1> changelist_visible{};
int32_t changecount_visible = 0;

namespace {

// A hex whose picture reaches sectors more than one step from its owner (a tall hex on a cliff)
// keeps, besides its owner and the neighbour bits, the sectors it showed in before each takeover:
// a change of its display redraws every sector showing it. Such hexes are few; a bit per hex
// tells which have any.
std::vector<bool> has_far_sectors;
std::map<size_t, std::vector<tsectorpos>> far_sectors;

// The sectors a hex's owner and neighbour bits name, kept for the hex before another sector
// takes it over.
void keep_far_sectors(int32_t hx, int32_t hy, const thex& h) {
    static constexpr int8_t ox[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static constexpr int8_t oy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    const size_t cell = hex_cell(hx, hy);
    if (has_far_sectors.empty()) has_far_sectors.assign(size_t(maxhexrows) * maxhexcols, false);
    has_far_sectors[cell] = true;
    std::vector<tsectorpos>& kept = far_sectors[cell];
    kept.push_back({h.sec_x, h.sec_y});
    for (int32_t b = 0; b < 8; ++b)
        if (h.sec_others & (1 << b)) kept.push_back({h.sec_x + ox[b], h.sec_y + oy[b]});
}

int32_t ceil_div(int32_t a, int32_t b) {
    return a <= 0 ? 0 : (a + b - 1) / b;
}

uint8_t neighbour_bit(int32_t dx, int32_t dy) {
    static constexpr uint8_t bits[3][3] = {{1, 2, 4}, {8, 0, 16}, {32, 64, 128}};
    return bits[dy + 1][dx + 1];
}

// The hexes' rectangles, each worked out once while the grid is built: the search window of a
// sector holds some five hundred hexes, so every hex is asked for by dozens of sectors.
class THexRects {
public:
    const TRect& of(int32_t hx, int32_t hy) {
        const size_t i = hex_cell(hx, hy);
        if (!known_[i]) {
            hex2rect2(hx, hy, rects_[i]);
            known_[i] = 1;
        }
        return rects_[i];
    }

private:
    std::vector<TRect> rects_ = std::vector<TRect>(size_t(maxhexrows) * maxhexcols);
    std::vector<uint8_t> known_ = std::vector<uint8_t>(size_t(maxhexrows) * maxhexcols);
};

void calculate_sector_hex(int32_t sx, int32_t sy, THexRects& rects) {
    tsector& s = sectors[sy][sx];
    const TRect& R = s.rect;
    const int32_t hx0 = R.Left / 28 - 10, nx = (R.Right - R.Left) / 28 + 10;
    const int32_t cy0 = R.Top / 18 - 20, ny = (R.Bottom - R.Top) / 18 + 40;
    std::vector<thexitem> list;
    for (int32_t cy = cy0; cy <= cy0 + ny; ++cy)
        for (int32_t cx = hx0; cx <= hx0 + nx; ++cx) {
            const int32_t hx = cx + (cy + 1) / 2, hy = cy;
            if (invalid_hex(hx, hy)) continue;
            if (!rect_over_rect(rects.of(hx, hy), R)) continue;
            thex& h = hexes[hy][hx];
            if (h.typ == hexhranicni) s.border = true;
            if (static_cast<int32_t>(list.size()) <= cmaxhexlist)
                list.push_back({static_cast<int16_t>(hx), static_cast<int16_t>(hy)});
            if (h.sec_x == -1 && h.sec_y == -1) {
                h.sec_x = static_cast<int16_t>(sx);
                h.sec_y = static_cast<int16_t>(sy);
                h.sec_others = 0;
                continue;
            }
            const int32_t dx = sx - h.sec_x, dy = sy - h.sec_y;
            if (std::abs(dx) > 1 || std::abs(dy) > 1) {
                keep_far_sectors(hx, hy, h);
                h.sec_x = static_cast<int16_t>(sx);
                h.sec_y = static_cast<int16_t>(sy);
                h.sec_others = 0;
            } else {
                h.sec_others |= neighbour_bit(dx, dy);
            }
        }
    s.hexs = static_cast<int32_t>(list.size());
    s.hexlist = std::move(list);
}

void sector_update_fogstatus(int32_t sx, int32_t sy) {
    if (!valid_sector(sx, sy)) return;
    tsector& s = sectors[sy][sx];
    uint8_t f = 0;
    for (const thexitem& h : s.hexlist)
        if (!invalid_hex(h.x, h.y)) f |= hexes[h.y][h.x].draw_fog;
    s.fogstatus = f;
}

void queue_sector(int32_t sx, int32_t sy) {
    if (!valid_sector(sx, sy)) return;
    tsector& s = sectors[sy][sx];
    s.hexchange = true;
    if (s.in_changelist) return;
    KELM_ASSERT(changecount_visible < cmaxsectorchange);
    s.in_changelist = true;
    changelist_visible[changecount_visible++] = {sx, sy};
}

void queue_hex(int32_t hx, int32_t hy, const thex& h) {
    if (h.sec_x == -1 && h.sec_y == -1) return;
    if (!valid_sector(h.sec_x, h.sec_y)) return;
    queue_sector(h.sec_x, h.sec_y);
    static constexpr int8_t ox[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static constexpr int8_t oy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    for (int32_t b = 0; b < 8; ++b)
        if (h.sec_others & (1 << b)) queue_sector(h.sec_x + ox[b], h.sec_y + oy[b]);
    const size_t cell = hex_cell(hx, hy);
    if (cell < has_far_sectors.size() && has_far_sectors[cell])
        for (const tsectorpos& p : far_sectors[cell])
            queue_sector(p.x, p.y);
}

} // namespace

void sectors_init() {
    KELM_ASSERT(sectors.empty());
    KELM_ASSERT(map != nullptr);
    has_far_sectors.clear();
    far_sectors.clear();
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
            hexes[y][x].sec_x = -1;
            hexes[y][x].sec_y = -1;
        }
    const TRect& m = map->maprect;
    sec_dx = ceil_div(m.Right - m.Left, csector_dx);
    sec_dy = ceil_div(m.Bottom - m.Top, csector_dy);
    KELM_ASSERT(sec_dx <= cmaxseccols && sec_dy <= cmaxseclines);
    sec_x = m.Left;
    sec_y = m.Top;
    sectors.assign(sec_dy, std::vector<tsector>(sec_dx));
    THexRects rects;
    for (int32_t row = 0; row < sec_dy; ++row)
        for (int32_t col = 0; col < sec_dx; ++col) {
            tsector& s = sectors[row][col];
            s = tsector{};
            s.owner_x = col;
            s.owner_y = row;
            s.rect.Left = col * csector_dx + sec_x;
            s.rect.Top = row * csector_dy + sec_y;
            s.rect.Right = s.rect.Left + csector_dx;
            s.rect.Bottom = s.rect.Top + csector_dy;
            calculate_sector_hex(col, row, rects);
            sector_update_fogstatus(col, row);
        }
    changecount_visible = 0;
}

void sectors_close() {
    sectors.clear();
    changecount_visible = 0;
    has_far_sectors.clear();
    far_sectors.clear();
}

void sectors_update() {
    sectors_close();
    sectors_init();
}

bool sectors_ready() {
    return !sectors.empty();
}

bool valid_sector(int32_t sx, int32_t sy) {
    return sx >= 0 && sx < sec_dx && sy >= 0 && sy < sec_dy && sectors_ready();
}

void point2sector(int32_t px, int32_t py, int32_t& sx, int32_t& sy) {
    sx = (px - sec_x) / csector_dx;
    sy = (py - sec_y) / csector_dy;
    if (!valid_sector(sx, sy)) sx = sy = 0;
}

bool is_point_in_any_sector(int32_t px, int32_t py) {
    return valid_sector((px - sec_x) / csector_dx, (py - sec_y) / csector_dy);
}

void rect2sectorrect(const TRect& r, TRect& s) {
    point2sector(r.Left, r.Top, s.Left, s.Top);
    point2sector(r.Right - 1, r.Bottom - 1, s.Right, s.Bottom);
    ++s.Right;
    ++s.Bottom;
}

void sectors_set_zobrfog(int32_t hx, int32_t hy, uint8_t code) {
    KELM_ASSERT(!invalid_hex(hx, hy) && sectors_ready());
    thex& h = hexes[hy][hx];
    h.draw_fog = static_cast<uint8_t>(code & ~cfs_change);
    if (code & cfs_change) queue_hex(hx, hy, h);
}

int32_t sectors_get_zobrfog_old(int32_t hx, int32_t hy) {
    if (invalid_hex(hx, hy)) return 2;
    switch (hexes[hy][hx].draw_fog) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 8:
        return 3;
    case 16:
        return 4;
    default:
        return 2;
    }
}

int32_t sectors_get_point_type(int32_t px, int32_t py) {
    int32_t sx, sy;
    point2sector(px, py, sx, sy);
    // Only without a grid is even (0, 0) invalid: nothing there has been seen.
    if (!valid_sector(sx, sy)) return cfs_black;
    return sectors[sy][sx].fogstatus & ~cfs_change;
}

int32_t sectors_get_rect_type(const TRect& r) {
    return sectors_get_rect_types(r, nullptr, 0, nullptr);
}

int32_t sectors_get_rect_types(const TRect& r, const TRect* parts, int32_t nparts,
                               int32_t* part_types) {
    constexpr int32_t max_parts = 4;
    KELM_ASSERT(nparts >= 0 && nparts <= max_parts && (nparts == 0 || (parts && part_types)));
    // The sector ranges of the rectangle and of its parts: a part's range may stick out of the
    // whole's where a corner is off the grid.
    std::array<TRect, max_parts + 1> range;
    std::array<int32_t, max_parts + 1> type{};
    rect2sectorrect(r, range[0]);
    TRect box = range[0];
    for (int32_t i = 0; i < nparts; ++i) {
        rect2sectorrect(parts[i], range[size_t(i) + 1]);
        joinrects(box, range[size_t(i) + 1], box);
    }
    // Each sector's status once, into every range holding it; the sectors outside the whole's
    // range only when the parts are read.
    auto inside = [](int32_t col, int32_t row, const TRect& q) {
        return q.Left <= col && col < q.Right && q.Top <= row && row < q.Bottom;
    };
    auto read = [&](const TRect& over, bool outside_whole) {
        for (int32_t row = over.Top; row < over.Bottom; ++row)
            for (int32_t col = over.Left; col < over.Right; ++col) {
                if (!valid_sector(col, row)) continue;
                if (outside_whole && inside(col, row, range[0])) continue;
                uint32_t in = 0;
                for (int32_t k = 0; k <= nparts; ++k)
                    if (inside(col, row, range[size_t(k)])) in |= 1u << k;
                if (!in) continue;
                sector_update_fogstatus(col, row);
                const tsector& s = sectors[row][col];
                const int32_t t = s.fogstatus | (s.border ? cfs_border : 0);
                for (int32_t k = 0; k <= nparts; ++k)
                    if (in & (1u << k)) type[size_t(k)] |= t;
            }
    };
    read(range[0], false);
    const int32_t whole = type[0] & ~cfs_change;
    const bool one_fog = whole == cfs_free || whole == cfs_gray || whole == cfs_black;
    if (nparts > 0 && !one_fog) read(box, true);
    for (int32_t i = 0; i < nparts; ++i)
        part_types[i] = one_fog ? whole : type[size_t(i) + 1] & ~cfs_change;
    return whole;
}

bool sectors_get_ground_to_draw(TRect& r, int32_t& type, bool& fulldraw) {
    if (changecount_visible < 1) return false;
    const tsectorpos p = changelist_visible[--changecount_visible];
    sector_update_fogstatus(p.x, p.y);
    tsector& s = sectors[p.y][p.x];
    r = s.rect;
    type = s.fogstatus & ~cfs_change;
    fulldraw = s.fulldraw;
    s.hexchange = false;
    s.fulldraw = false;
    s.in_changelist = false;
    return true;
}

bool sectors_find_hex(int32_t px, int32_t py, uint16_t& hx, uint16_t& hy) {
    const int32_t sx = (px - sec_x) / csector_dx, sy = (py - sec_y) / csector_dy;
    if (!valid_sector(sx, sy)) return false;
    int64_t best = 80000;
    bool found = false;
    for (const thexitem& h : sectors[sy][sx].hexlist) {
        if (invalid_hex(h.x, h.y)) continue;
        int32_t x, y;
        hex_coordinates(h.x, h.y, x, y);
        const int64_t d =
            static_cast<int64_t>(x - px) * (x - px) + static_cast<int64_t>(y - py) * (y - py);
        if (d < best) {
            best = d;
            hx = static_cast<uint16_t>(h.x);
            hy = static_cast<uint16_t>(h.y);
            found = true;
        }
    }
    return found;
}

bool find_hex_and_node(int32_t px, int32_t py, int32_t& hx, int32_t& hy, int32_t& node) {
    uint16_t x = 0, y = 0;
    if (!map || !sectors_find_hex(px, py, x, y) || invalid_hex(x, y)) {
        hx = hy = -1;
        return false;
    }
    hx = x;
    hy = y;
    node = 6;
    int64_t best = INT64_MAX;
    for (int32_t d = 0; d <= 6; ++d) {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(hx, hy, d, nx, ny);
        if (!valid_node(nx, ny)) continue;
        const int32_t nxp = node_to_draw_x(nx, ny), nyp = node_to_draw_y(nx, ny);
        const int64_t dist = int64_t{nxp - px} * (nxp - px) + int64_t{nyp - py} * (nyp - py);
        if (dist < best) {
            best = dist;
            node = d;
        }
    }
    return true;
}

void sectors_bin_save(const std::string&) {}
void sectors_bin_load(const std::string&) {}

TDrawMaskNodeProc sectors_drawmasknode = fn_drawmasknode;

void sectors_createrectmask(const TRect& r, tfogmask& mask) {
    KELM_ASSERT(!is_nilrect(r) && r.Right > r.Left && r.Bottom > r.Top);
    const int64_t size = int64_t(r.Right - r.Left) * (r.Bottom - r.Top);
    KELM_ASSERT(size <= INT32_MAX);
    if (mask.data_size < size) {
        mask.data.assign(size_t(size), 0);
        mask.data_size = int32_t(size);
    }
    mask.rect = r;
    std::fill_n(mask.data.begin(), size_t(size), uint8_t(2));
    if (!sectors_drawmasknode) return;
    TRect n;
    rect2noderect(r, n);
    if (sectors_drawmasknode == fn_drawmasknode) {
        fn_drawmasknodes(mask, r, n);
        return;
    }
    for (int32_t tx = n.Left; tx < n.Right; ++tx) {
        const int32_t kor = (tx - n.Left) / 2;
        for (int32_t ty = n.Top + kor; ty < n.Bottom + kor; ++ty)
            if (!invalid_node(tx, ty)) sectors_drawmasknode(mask, r, tx, ty);
    }
}

} // namespace kelm
