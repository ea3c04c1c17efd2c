// Hex questions that read the map or the units on it: is a hex or node on the map, clamping onto
// it, what stands on a hex, which hex a centre node belongs to, and whether one unit stands next
// to, behind or in the entrance of another. The map-free arithmetic is in rules/hex_math.h.
//
// Reads hexes only inside the allocated grid (rows 0..399, columns 0..520); a neighbour outside
// it holds nothing.
#pragma once

#include "map/hex_map.h"
#include "rules/hex_math.h"

#include <array>
#include <cstdint>

namespace kelm {

class TQVUnit;
class TQVBuilding;

// Off the map (or no map). Inline: the sight walk and the terrain costs ask it for every hex.
inline bool invalid_hex(int32_t nx, int32_t ny) {
    if (!map) return true;
    if (ny < map->hminy || ny > map->hmaxy || ny >= maxhexrows) return true;
    return nx < map->hminx[static_cast<size_t>(ny)] || nx > map->hmaxx[static_cast<size_t>(ny)];
}
inline bool invalid_node(int32_t nx, int32_t ny) {
    if (!map) return true;
    if (nx < map->inminx || nx > map->inmaxx || ny < map->nminy || ny > map->nmaxy) return true;
    return nx < map->nminx[static_cast<size_t>(ny)] || nx > map->nmaxx[static_cast<size_t>(ny)];
}
bool invalid_or_bordering_hex(int32_t nx, int32_t ny);
void Validate_hex(int32_t& nx, int32_t& ny);
// 1 a unit stands there, 2 an obstacle lies there, 0 neither (or off the map).
int32_t Is_something_at_hex(int32_t hx, int32_t hy);
// The hex whose centre node (xn, yn) is; any other node is an assertion failure.
void middle_node_to_hex(int32_t xn, int32_t yn, int32_t& xh, int32_t& yh);

bool je_vedle(const TQVUnit* unit, const TQVUnit* other);
bool vozidlo_je_vedle(const TQVUnit* vehicle, const TQVUnit* other);
bool je_vedle_simple(const TQVUnit* unit, const TQVUnit* other);
// A ready crate next to the unit, preferring CrateType (0: any); none when there is none.
TQVUnit* Je_vedle_bedna(const TQVUnit* unit, int32_t CrateType);
bool je_za(const TQVUnit* unit, const TQVUnit* vehicle);
bool je_presne_za(const TQVUnit* unit, const TQVUnit* vehicle);
bool je_ve_vchodu(const TQVUnit* unit, const TQVBuilding* building);
TQVBuilding* je_ve_vchodu_budovy(const TQVUnit* unit);

// Straight distances in 86ths of a hex for offsets -100..100 in both coordinates, indexed
// rvzd[dx][dy]; farther offsets use rvzd[100][100].
constexpr int32_t rvzd_range = 100;
class TRvzd {
public:
    TRvzd();
    class Row {
    public:
        Row(const uint16_t* r, uint16_t far) : r_(r), far_(far) {}
        uint16_t operator[](int32_t dy) const {
            return r_ && in_range(dy) ? r_[dy + rvzd_range] : far_;
        }

    private:
        const uint16_t* r_; // null when the column offset is out of range
        uint16_t far_;
    };
    Row operator[](int32_t dx) const {
        const uint16_t far = t_[2 * rvzd_range][2 * rvzd_range];
        return Row(in_range(dx) ? t_[dx + rvzd_range].data() : nullptr, far);
    }
    static bool in_range(int32_t v) { return v >= -rvzd_range && v <= rvzd_range; }

private:
    std::array<std::array<uint16_t, 2 * rvzd_range + 1>, 2 * rvzd_range + 1> t_{};
};
extern const TRvzd rvzd;

// Hands the map's bounds and node heights to the picture geometry (or takes them back).
void map_publish_geometry();
void map_withdraw_geometry();

} // namespace kelm
