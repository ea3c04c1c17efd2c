// Terrain derived from the hex heights before a game starts: node heights, the steepness and
// direction of every hex's slope, the relief brightness of the nodes, then the movement costs; and
// the list of hexes whose node heights changed, for tools that redraw the ground.
#pragma once

#include "map/hex_map.h"

#include <cstdint>
#include <vector>

namespace kelm {

struct THexCoord {
    int32_t X = 0, Y = 0;
};

// The hexes whose node heights changed, in order of change.
extern std::vector<THexCoord> HexChangeList;

// A rectangle of hexes in screen-aligned units: rows Top..Bottom, and in row y the columns
// Left + (y + 1) div 2 .. Right + (y + 1) div 2; positions off the map are skipped.
struct THexRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The whole preparation, heights left as they are.
void uprav_mapu_bez_zmeny_vysek();
void uprav_vysky_nodu_podle_vysek_hexu();
void urci_svahy();
void urci_sklony_svahu();
// The same three rules for the hexes of a rectangle only (they read and write neighbours and
// nodes outside it); the editor keeps the visible part up to date with them while it edits.
void node_heights_rect(const THexRect& r);
void slopes_rect(const THexRect& r);
void slope_directions_rect(const THexRect& r);
// Visits the hexes of the rectangle that lie on the map, row by row.
template <typename F> void for_hexes_in_rect(const THexRect& r, F f);
// Visits every hex of the map, row by row, each row from its first to its last column.
template <typename F> void for_map_hexes(F visit) {
    if (!map) return;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            visit(x, y);
}
void priprav_odstiny_travy_podle_vysek();
// Lowest and highest height of the hex and its playable neighbours.
void nejvyssi_a_nejnizsi_okolni_hex(int32_t hx, int32_t hy, int32_t& vmin, int32_t& vmax);
// Highest height of the three hexes sharing the hex's corner node n.
int32_t maximum_vysek_hexu_sousedicich_s_nodem_hexu(int32_t hx, int32_t hy, int32_t n);
void setnode_vyska(int32_t nx, int32_t ny, int32_t value, int32_t hexX, int32_t hexY);
void sethex_svah(int32_t value, int32_t hexX, int32_t hexY);
// Puts every negative grass shade of the map's nodes back to 0.
void zrus_spodni_cast_palety_travy_protoze_ted_je_tam_cerno_po_vybuchu_coz_drive_nebylo_takze_by_to_delalo_bordel();

// Appends (X, Y); unless NoTest, a hex already listed is not added again while the list is short.
void AddToHexChangeList(int32_t X, int32_t Y, bool NoTest);
void ClearHexChangeList();
bool CoordIsSame(const THexCoord& Coord, int32_t X, int32_t Y);

template <typename F> void for_hexes_in_rect(const THexRect& r, F visit) {
    if (!map) return;
    const int32_t top = r.Top < map->hminy ? int32_t(map->hminy) : r.Top;
    const int32_t bottom = r.Bottom > map->hmaxy ? int32_t(map->hmaxy) : r.Bottom;
    for (int32_t y = top; y <= bottom; ++y) {
        const int32_t shift = (y + 1) / 2;
        const int32_t first = r.Left + shift < map->hminx[y] ? map->hminx[y] : r.Left + shift;
        const int32_t last = r.Right + shift > map->hmaxx[y] ? map->hmaxx[y] : r.Right + shift;
        for (int32_t x = first; x <= last; ++x)
            visit(x, y);
    }
}

} // namespace kelm
