// Hex distances, directions, node conversions and the hex line.
#include "rules/hex_math.h"

#include "core/diag/assertion.h"
#include "rules/unit_classes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kelm {

// Turns hex coordinates into distances, directions, nodes and the hexes on a line. Columns and
// rows are skewed, (1, 1) being one step and (1, -1) two, so the code branches on the signs of the
// offsets. The 36-step direction goes through plane coordinates and an angle, while the hex line
// interpolates and fills in where a step would jump. Nothing is kept between calls.
int32_t vzdalenost(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // In 64 bits: a stored record may name any hex, and its distance then saturates.
    const int64_t dx = int64_t{x1} - x2, dy = int64_t{y1} - y2;
    // Offsets of equal sign share diagonal steps, so the longer one counts: (2, 3) is 3. Opposite
    // signs share none and add up: (2, -1) is 3.
    const int64_t d =
        (dx < 0) == (dy < 0) ? std::max(std::abs(dx), std::abs(dy)) : std::abs(dx) + std::abs(dy);
    return static_cast<int32_t>(std::min<int64_t>(d, INT32_MAX));
}

int32_t vzdalenost_jednotek(const TQVUnit& a, const TQVUnit& b) {
    return vzdalenost(a.xs, a.ys, b.xs, b.ys);
}

int32_t real_vzd_dxdy(int32_t dx, int32_t dy) {
    // Squares of map-scale offsets pass 32 bits ((540, 0) squares to about 2.16e9).
    const int64_t xr = 86 * static_cast<int64_t>(dx) - 43 * static_cast<int64_t>(dy);
    const int64_t yr = 75 * static_cast<int64_t>(dy);
    return static_cast<int32_t>(std::nearbyint(std::sqrt(static_cast<double>(xr * xr + yr * yr))));
}

int32_t urci_smer(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int32_t dx = x2 - x1, dy = y2 - y1, offset = 0, base;
    // A leftward offset is mirrored and 3 added for the opposite direction, which leaves only dx
    // >= 0 to decide: (-4, -1) becomes (4, 1), base 1, result 4.
    if (dx < 0) {
        dx = -dx;
        dy = -dy;
        offset = 3;
    }
    if (dy < 0) {
        base = -dy < dx ? 1 : 0;
    } else {
        const int32_t m = max_of(dx, dy), n = min_of(dx, dy);
        // The diagonal wins once the shorter offset is at least half the longer: (4, 2) gives 2,
        // (4, 1) gives 1. Two equal hexes also give 2.
        base = n >= m - n ? 2 : (dx < dy ? 3 : 1);
    }
    return (offset + base) % 6;
}

int32_t urci_smer36dxdy(double ddx, double ddy) {
    // With the 20 and 15 scale of urci_smer36 this factor puts all six neighbours at nearly the
    // same distance, so the angles come out true.
    ddx = ddx * 0.866;
    double angle;
    if (ddy == 0)
        angle = ddx >= 0 ? M_PI / 2 : 4.71238898038469;
    else {
        angle = std::atan(-ddx / ddy);
        if (ddy > 0) angle += M_PI;
    }
    // The angle runs clockwise from straight up in 10-degree steps. Taking off 3 puts step 0 on
    // hex direction 0, so direction k is step 6k: straight right is 9 + 36 - 3 = 42, which wraps
    // to 6.
    const auto r = static_cast<int64_t>(std::nearbyint(angle * 18 / M_PI + 36 - 3));
    return static_cast<int32_t>(((r % 36) + 36) % 36);
}

int32_t urci_smer36(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t nx1 = 20 * x1 - 10 * y1, ny1 = 15 * y1;
    const int32_t nx2 = 20 * x2 - 10 * y2, ny2 = 15 * y2;
    return urci_smer36dxdy(nx2 - nx1, ny2 - ny1);
}

void hex_to_node_with_dir(int32_t xh, int32_t yh, int32_t sm, int32_t& xv, int32_t& yv) {
    xv = 2 * xh - yh + 1;
    yv = xh + yh + 1;
    if (sm < 0 || sm > 6) {
        AssertionFailure(" hex_to_node_with_dir: sm not in [0..6]!", __FILE__, __LINE__);
    }
    xv += dxn[sm];
    yv += dyn[sm];
}

void GetHexLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                std::unique_ptr<thexshape>& HexLine) {
    HexLine.reset();
    int32_t xb, yb, xe, ye;
    if (x1 < x2) {
        xb = x1, yb = y1, xe = x2, ye = y2;
    } else {
        xb = x2, yb = y2, xe = x1, ye = y1;
    }
    const int32_t dy = ye - yb;
    int32_t dx = xe - xb;
    // Going down, each row step also moves one column; those columns leave dx here and return as y
    // - yb when x is computed.
    if (dy > 0) dx -= dy;
    if (dx == 0 && dy == 0) return;
    const int32_t d = max_of(std::abs(dx), std::abs(dy));
    std::vector<tshortpoint> pts;
    int32_t px = 0, py = 0;
    // Points past MaxHexLine are dropped while the walk goes on, so a long line keeps those
    // nearest (xb, yb).
    auto add = [&](int32_t x, int32_t y) {
        if (static_cast<int32_t>(pts.size()) < MaxHexLine)
            pts.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    };
    for (int32_t i = 1; i <= d - 1; ++i) {
        const int32_t y = yb + static_cast<int32_t>(std::trunc(static_cast<double>(dy) * i / d));
        const int32_t t = static_cast<int32_t>(std::trunc(static_cast<double>(dx) * i / d));
        const int32_t x = y < yb ? xb + t : xb + t + (y - yb);
        // A step that is not to a neighbour gets (x - 1, y) put in first: from (0, 0) to (1, -1)
        // that is (0, -1).
        if (y < yb) {
            if (!((px == x && py == y + 1) || (px == x - 1 && py == y))) add(x - 1, y);
        } else if (y > yb && x - xb > y - yb) {
            if (!((px == x - 1 && py == y - 1) || (px == x - 1 && py == y))) add(x - 1, y);
        }
        add(x, y);
        px = x;
        py = y;
    }
    if (pts.empty()) return;
    // The walk always runs from the smaller column; the caller wants first to second endpoint.
    if (x1 > x2) std::reverse(pts.begin(), pts.end());
    HexLine = std::make_unique<thexshape>();
    HexLine->count = static_cast<int32_t>(pts.size());
    HexLine->points = std::move(pts);
}

} // namespace kelm
