// The minimap (see minimap.h).
#include "drawing/minimap.h"

#include "drawing/effects_common.h"
#include "map/bases.h"
#include "map/fog_objects.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/sectors.h"
#include "map/unit_placement.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "platform/clock.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/rule_blocks.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "rules/world_rules.h"
#include "session/game_clock.h"
#include "units/attacks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace kelm {

// Hexes are painted into the fixed-size layer LayerMinimap32, actrect32 records which part of it
// the map has covered, and UpdateMinimapData copies an area of that size into MiniMap32. Colours
// keep red in the low byte, and set_pixel makes every stored pixel opaque.
std::vector<uint32_t> LayerMinimap32;
// Starts inside out, so the first set_pixel snaps it to that pixel and later ones can only widen
// it. Left as it is, its width is -2000, which UpdateMinimapData takes as nothing drawn yet.
TRect actrect32 = Rect(1000, 1000, -1000, -1000);
std::vector<uint32_t> MiniMap32;
int32_t MiniMap32LW = -1, MiniMap32LH = -1;
int32_t minimap_scale = 1, minimap_x0 = 0, minimap_y0 = 0, map_dx = 0, map_dy = 0;
// LockMinimapSize turns actrect32 from a growing bound into a clip rectangle. MinimapDrawEven
// flips on each full refresh and drives the blinking of units under attack.
bool LockMinimapSize = false, MinimapDrawEven = false, Minimap_Refreshed = false;
uint32_t LastDrawMinimap = 0, LastPrepareMinimap = 0;
int32_t LastRefreshTick = 0;
std::array<uint32_t, 10> SideColor{};
TMinimapHooks MinimapHooks;

namespace {

// Brightness in percent for the six slope directions, reached in full at steepness 6;
// PrepareMinimapTerain scales lesser slopes down from it.
constexpr std::array<int32_t, 6> smer_koef = {160, 130, 80, 60, 80, 130};
// Rings past this count are dropped for the frame. Crates are gathered first, then explosions,
// then people, so the later groups lose out first.
constexpr int32_t kMaxCircles = 30;

// A time hook replaces the system clock when set. The value is a wrapping 32-bit count, so compare
// times by their signed difference, not by size.
uint32_t now_ms() {
    return MinimapHooks.now ? MinimapHooks.now() : platform::GetTickCount();
}

uint32_t rgb(int32_t r, int32_t g, int32_t b) {
    return uint32_t(ByteClamp(r)) | uint32_t(ByteClamp(g)) << 8 | uint32_t(ByteClamp(b)) << 16;
}

int32_t red(uint32_t c) {
    return int32_t(c & 0xFF);
}
int32_t green(uint32_t c) {
    return int32_t((c >> 8) & 0xFF);
}
int32_t blue(uint32_t c) {
    return int32_t((c >> 16) & 0xFF);
}

// The row test must come first, since it guards the indexing of hminx and hmaxx. Callers use this
// before touching hexes with coordinates that may lie off the map.
bool map_hex(int32_t x, int32_t y) {
    return map && y >= map->hminy && y <= map->hmaxy && x >= map->hminx[size_t(y)] &&
           x <= map->hmaxx[size_t(y)];
}

// Side 9 views the map without fog, whatever the fog setting is.
bool fog_in_force() {
    return druh_fogu == 0 && ktery_hrac != 9;
}

void clear_layer32() {
    LayerMinimap32.assign(size_t(cMinimapW) * cMinimapH, 0xFF000000u);
}

// Only the pixel row matters to callers: they subtract two results to turn distances in hexes into
// distances in pixels at the current scale.
int32_t minimap_row(int32_t hx, int32_t hy) {
    int32_t px = 0, py = 0;
    Hex_to_minimap_pixel(hx, hy, px, py);
    return py;
}

} // namespace

int32_t ByteClamp(int32_t v) {
    return std::clamp(v, 0, 255);
}

// Averages each channel on its own and rounds down, so 200 and 101 give 150.
uint32_t mix2rgb(uint32_t a, uint32_t b) {
    return rgb((red(a) + red(b)) / 2, (green(a) + green(b)) / 2, (blue(a) + blue(b)) / 2);
}

void init_minimap32() {
    clear_layer32();
    actrect32 = Rect(1000, 1000, -1000, -1000);
    for (size_t s = 0; s < SideColor.size(); ++s)
        SideColor[s] = defsides.sides[s].minimap_color & 0xFFFFFF;
    // Dating both timers a second back makes the next draw_minimap32 exceed its 500 ms limit and
    // RefreshMinimap its 250 ms limit, so terrain and hexes are both rebuilt at once.
    LastPrepareMinimap = LastDrawMinimap = now_ms() - 1000;
    LastRefreshTick = 0;
}

// Swapping with temporaries releases the memory, which clear() would not. The sizes of -1 match no
// real width or height, so the next UpdateMinimapData allocates MiniMap32 again.
void close_minimap32() {
    std::vector<uint32_t>().swap(LayerMinimap32);
    std::vector<uint32_t>().swap(MiniMap32);
    MiniMap32LW = MiniMap32LH = -1;
}

// Must run whenever the map changes, because the scale and the covered rectangle depend on its
// size. Without a map only the timers are reset and the old picture stays.
void reset_minimap32() {
    LastRefreshTick = 0;
    LastPrepareMinimap = LastDrawMinimap = now_ms() - 1000;
    if (!map) return;
    actrect32 = Rect(1000, 1000, -1000, -1000);
    const size_t first = map->hminy;
    // The width comes from the first row alone, and the floor of 1 keeps the divisions below
    // valid.
    map_dx = std::max(1, map->hmaxx[first] - map->hminx[first] + 1);
    map_dy = std::max(1, map->hmaxy - map->hminy + 1);
    // The scale follows the tighter dimension: a map 200 wide and 100 high gives min(4, 8) = 4.
    // Maps beyond 800 hexes would give 0 and are held at 1, small ones are held at 8.
    minimap_scale = std::clamp(std::min(800 / map_dx, 800 / map_dy), 1, 8);
    minimap_x0 = minimap_y0 = 0;
    clear_layer32();
}

// The one place that writes to the layer. While the size is unlocked a pixel extends actrect32;
// while it is locked a pixel outside actrect32 is dropped, so overlays can't change the minimap's
// size.
void set_pixel(int32_t x, int32_t y, uint32_t colour) {
    if (x < 0 || x >= cMinimapW || y < 0 || y >= cMinimapH) return;
    if (LayerMinimap32.empty()) clear_layer32();
    if (!LockMinimapSize) {
        actrect32.Left = std::min(actrect32.Left, x);
        actrect32.Top = std::min(actrect32.Top, y);
        actrect32.Right = std::max(actrect32.Right, x);
        actrect32.Bottom = std::max(actrect32.Bottom, y);
    } else if (x < actrect32.Left || x > actrect32.Right || y < actrect32.Top ||
               y > actrect32.Bottom) {
        return;
    }
    LayerMinimap32[size_t(y) * cMinimapW + size_t(x)] = colour | 0xFF000000u;
}

// Gives one representative pixel of a hex, used for ring centres and for measuring distances. Its
// cases must stay in step with set_minimap_pixel, or rings would sit away from the hexes they
// mark.
void Hex_to_minimap_pixel(int32_t hx, int32_t hy, int32_t& px, int32_t& py) {
    // Removes the half-hex shift that builds up from row to row in the hex coordinates, so a
    // rectangular map gives a rectangular picture.
    const int32_t u = hx - (hy + 1) / 2;
    const int32_t hmin = map && hy >= 0 && hy < maxhexrows ? map->hminx[size_t(hy)] : 0;
    switch (minimap_scale) {
    case 1:
    case 2:
        px = u / 2 + minimap_x0;
        py = hy / 2 + minimap_y0;
        break;
    case 3:
        // Four hexes share three pixels: u of 3 and u of 4 both give 3, and 5 gives 4. Rows shrink
        // the same way.
        px = u - u / 4 + minimap_x0;
        py = hy - hy / 4 + minimap_y0;
        break;
    case 4:
    case 5:
        px = u + minimap_x0;
        py = hy + minimap_y0;
        break;
    case 6:
    case 7:
        // Four hexes take six pixels across and two rows take three down. The column is only as
        // fine as the group of four: the sixth hex of a row (offset 5) gives 5 / 4 * 6 + 1 = 7.
        px = (hx - hmin) / 4 * 6 + minimap_x0 + 1;
        py = (3 * hy) / 2 + minimap_y0;
        break;
    default:
        px = 2 * (hx - hmin) + minimap_x0;
        py = 2 * hy + minimap_y0;
        break;
    }
}

// Picks the colour by precedence: a visible unit, then fog, then terrain with its area tint. shown
// is set only when a unit supplied the colour, which lets set_minimap_pixel draw units on hexes it
// would otherwise skip.
uint32_t get_hex_color(int32_t x, int32_t y, bool& shown) {
    shown = false;
    const thex& h = hexes[y][x];
    const TQVUnit* u = h.jedn;
    if (u) {
        // Without fog every unit is visible. Under fog the viewing group must see it, and a unit
        // with activity 43 shows to its own side only.
        bool vis = druh_fogu != 0 || ktery_hrac == 9;
        if (!vis) {
            const int32_t g = viewing_fog_group();
            vis = g >= 0 && g <= 9 && u->kdokolikvidi[size_t(g)] != 0 &&
                  (u->FActivity != 43 || u->strana == ktery_hrac);
        }
        // Limits a unit flagged nadvou to the hexes its size covers around its own position: sizes
        // 1 and 2 only that hex, 3 and 4 distance 1, size 5 distance 2. Other hexes that refer to
        // it fall through to the ground colour.
        if (vis && u->nadvou) {
            const int32_t d = vzdalenost(x, y, u->xs, u->ys);
            switch (u->velikost) {
            case 1:
            case 2:
                vis = x == u->xs && y == u->ys;
                break;
            case 3:
            case 4:
                vis = d < 2;
                break;
            case 5:
                vis = d < 3;
                break;
            default:
                vis = false;
            }
        }
        if (vis) {
            shown = true;
            if (u->FTyp == jednbedny) return crate_colour(u->CrateType);
            const uint32_t side = SideColor[std::min<size_t>(u->strana, 9)];
            // Tested before the selection so that an attacked unit flashes even when selected. The
            // flash shows on every second full refresh and the normal colour in between.
            if (u->strana == ktery_hrac && u->Flash > 0 && MinimapDrawEven) return AttackFlashColor;
            if (u->selected)
                return rgb((red(side) + 255) >> 1, (green(side) + 255) >> 1,
                           (blue(side) + 255) >> 1);
            return side;
        }
    }
    uint32_t c = h.HexColor32;
    if (fog_in_force()) {
        // The change flag is masked off first; with it set, neither comparison would match and the
        // hex would show unfogged.
        const int32_t state = h.draw_fog & ~cfs_change;
        if (state == cfs_black) return 0;
        if (state == cfs_gray) c = rgb(red(c) / 2, green(c) / 2, blue(c) / 2);
    }
    // Only the style's tint (entry 0, a colour with red in the low byte) reaches the minimap;
    // its other entries choose the markers drawn on the map.
    if (h.area_mmap >= 1 && h.area_mmap <= maxareammap) {
        const uint32_t tint = uint32_t(area_mmap_colors[h.area_mmap][0]);
        if (tint != 0) c = mix2rgb(c, tint);
    }
    return c;
}

// Colour 0 means look the colour up with get_hex_color, so a caller that wants black must pass a
// near-black value. The hex is then spread over the pixels its scale gives it; x and y must be a
// valid map hex.
void set_minimap_pixel(int32_t x, int32_t y, uint32_t colour) {
    bool unit = false;
    if (colour == 0) colour = get_hex_color(x, y, unit);
    const int32_t u = x - (y + 1) / 2;
    const int32_t x0 = minimap_x0, y0 = minimap_y0;
    switch (minimap_scale) {
    case 1:
    case 2:
        // Only one hex in four survives at these scales. Units bypass the sampling, since a lone
        // unit on a skipped hex would otherwise vanish.
        if (!unit && (u % 2 != 0 || y % 2 != 0)) return;
        set_pixel(u / 2 + x0, y / 2 + y0, colour);
        return;
    case 3:
        // Skips the hexes whose pixel is shared with the neighbour before them: u of 4 lands on
        // the pixel of u of 3. Units are drawn regardless.
        if (!unit && (u % 4 == 0 || y % 4 == 0)) return;
        set_pixel(u - u / 4 + x0, y - y / 4 + y0, colour);
        return;
    case 4:
    case 5:
        set_pixel(u + x0, y + y0, colour);
        return;
    default:
        break;
    }
    const int32_t hmin = map->hminx[size_t(y)];
    const bool endx = x == map->hmaxx[size_t(y)], endy = y == map->hmaxy;
    const auto p = [&](int32_t px, int32_t py) { set_pixel(px, py, colour); };
    if (minimap_scale == 8) {
        const int32_t X = 2 * (x - hmin) + x0, Y = 2 * y + y0;
        // Even rows fill a 2 by 2 block; odd rows sit one pixel further right to show the hex
        // offset. With hmin 0 and no origin, hex 3 covers columns 6 and 7 in row 2 but 7 and 8 in
        // row 3.
        if (y % 2 == 0) {
            p(X, Y), p(X, Y + 1), p(X + 1, Y), p(X + 1, Y + 1);
            return;
        }
        // The first hex of an odd row also fills the gap its shift leaves at the left edge, and
        // the last one gives up its outer column, so all rows end on the same edges.
        if (x == hmin) p(x0, Y), p(x0, Y + 1);
        p(X + 1, Y), p(X + 1, Y + 1);
        if (!endx) p(X + 2, Y), p(X + 2, Y + 1);
        return;
    }
    // Scales 6 and 7 tile groups of four hexes by two rows into 6 by 3 pixels, with l the place in
    // the group. Hex 5 of row 2 has X = 6, l = 1, Y = 3 and paints (7, 3) and (8, 3). Odd and even
    // rows interlock in the middle pixel row, so the two switches must be changed together.
    const int32_t v = x - hmin, X = (v / 4) * 6 + x0, l = v % 4, Y = (3 * y) / 2 + y0;
    if (y % 2 != 0) {
        if (x == hmin) p(x0, Y + 1);
        switch (l) {
        case 0:
            p(X + 1, Y), p(X + 1, Y + 1);
            break;
        case 1:
            p(X + 2, Y), p(X + 2, Y + 1);
            if (!endx) p(X + 3, Y + 1);
            break;
        case 2:
            p(X + 4, Y), p(X + 4, Y + 1);
            break;
        default:
            p(X + 5, Y + 1);
            if (!endx) p(X + 6, Y + 1);
            break;
        }
        return;
    }
    switch (l) {
    case 0:
        p(X, Y);
        if (!endy) p(X, Y + 1);
        if (endx) p(X + 1, Y);
        break;
    case 1:
        p(X + 1, Y), p(X + 2, Y);
        break;
    case 2:
        p(X + 3, Y);
        if (!endy) p(X + 3, Y + 1);
        if (endx) p(X + 4, Y);
        break;
    default:
        p(X + 4, Y), p(X + 5, Y);
        if (!endy) p(X + 5, Y + 1);
        break;
    }
}

// Caches each hex's terrain colour in HexColor32, without units, fog or area tint, which
// get_hex_color adds when painting. Throughout, c == 0 means no colour chosen yet.
void PrepareMinimapTerain() {
    if (!map) return;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x) {
            thex& h = hexes[y][x];
            uint32_t c = 0;
            const auto marked = [](const tprekazka* p) {
                return p && p->sada >= 1 && p->sada <= maxenviroments &&
                       defenviroments.enviroments[p->sada].obstacle;
            };
            // A hex with an obstacle, or next to one whose environment is marked as such, takes
            // the obstacle colour, which widens obstacles by one hex. Hexes that aren't drawn and
            // border hexes skip this and get the ground colour.
            if (h.kreslit && h.typ != 0 && h.typ != hexhranicni && h.typ != hexhranicni7) {
                if (h.prek) {
                    c = marked(h.prek) ? EnvironmentColor1 : EnvironmentColor2;
                } else {
                    for (int32_t d = 0; d < 6 && c == 0; ++d) {
                        int32_t nx = x, ny = y;
                        hex_step(nx, ny, d);
                        if (map_hex(nx, ny) && marked(hexes[ny][nx].prek)) c = EnvironmentColor1;
                    }
                }
            }
            if (c == 0) {
                const uint32_t ground = h.teren >= 1 && h.teren <= maxgrounds
                                            ? defgrounds.grounds[h.teren].dummy_color & 0xFFFFFF
                                            : 0;
                c = ground;
                int32_t nx = 0, ny = 0;
                hex_to_node(x, y, nx, ny);
                if (valid_node(nx, ny)) {
                    const tnode& n = nodes[ny][nx];
                    // A value below 2 or a type past ngrasstypes falls back to grass type 1.
                    int32_t type = n.fobjektek / 2;
                    if (n.fobjektek < 2 || type > ngrasstypes) type = 1;
                    // Grass density in eighths: 8 and more is pure grass, 0 leaves the ground, and
                    // 2 mixes two parts grass with six parts ground. When ftrava2 is zero only
                    // three bits are read, so the density stops at 7.
                    const int32_t g = n.ftrava2 ? n.ftrava1 & 15 : (n.ftrava1 >> 1) & 7;
                    const tdefgrasstype& gt = defgrass.types[size_t(std::clamp(type, 1, 10))];
                    const uint32_t grass = rgb(gt.R, gt.G, gt.B);
                    if (g >= 8)
                        c = grass;
                    else if (g >= 1)
                        c = rgb((g * red(grass) + (8 - g) * red(ground)) >> 3,
                                (g * green(grass) + (8 - g) * green(ground)) >> 3,
                                (g * blue(grass) + (8 - g) * blue(ground)) >> 3);
                }
                // svah packs the steepness above its low three bits, which hold the direction.
                // Steepness 3 in direction 0 gives 3 * 60 / 6 + 100 = 130 percent, in direction 3
                // it gives 80. Directions 6 and 7 aren't shaded.
                const int32_t k = h.svah >> 3, t = h.svah & 7;
                if (k > 0 && t < 6) {
                    // The steepness step is an integer percentage, then the factor a real.
                    const int32_t percent = k * (smer_koef[size_t(t)] - 100) / 6 + 100;
                    const double factor = percent / 100.0;
                    c = rgb(int32_t(red(c) * factor), int32_t(green(c) * factor),
                            int32_t(blue(c) * factor));
                }
            }
            h.HexColor32 = c;
        }
}

// Returns 0 for an unknown type. As set_minimap_pixel reads 0 as a request to look the colour up,
// callers passing the result there must replace it first.
uint32_t crate_colour(int32_t type) {
    switch (type) {
    case 1:
        return CrateColor;
    case 2:
        return OilColor;
    case 3:
        return SibColor;
    case 4:
        return ArtefactColor;
    default:
        return 0;
    }
}

// Paints the buildings and crates kept as fog objects. It has to follow the repaint of the hexes,
// which would cover them with the fogged ground.
void DrawMinimapFogsObj() {
    if (ktery_hrac == 9 || !map) return;
    for (int32_t j = 0; j <= std::min(nfogobj, maxfogobj - 1); ++j) {
        const tfogobj* o = fogobjs[size_t(j)].get();
        if (!o) continue;
        if (o->typ == fogobj_building && o->fogobj && o->shape) {
            const uint32_t c = SideColor[std::min<size_t>(o->fogobj->strana, 9)];
            // A side colour of pure black is nudged to 0x010101, because 0 would paint the hex's
            // own colour instead of the building.
            for (const tshortpoint& p : o->shape->points)
                if (map_hex(p.x, p.y)) set_minimap_pixel(p.x, p.y, c ? c : 0x010101);
        } else if (o->typ == fogobj_crate && map_hex(o->x, o->y)) {
            const uint32_t c = crate_colour(o->Cratetype);
            set_minimap_pixel(o->x, o->y, c ? c : 0x010101);
        }
    }
}

namespace {

// The viewing side's laboratory finding: the technology researched and the laboratory in use.
bool side_finds(int32_t side, int32_t tech, bool TMikroItem::*lab) {
    if (side < 0 || side > 9) return false;
    return techs[size_t(tech)][size_t(side)].res && MikroParams[size_t(side)].*lab;
}

bool weapon_costs_kelmite(int32_t weapon) {
    return weapon >= 1 && weapon <= maxweapons &&
           defvehicles.weapons[size_t(weapon)].material[3] > 0;
}

// The kelmite detection's find: whether it marks the unit, and the hex it is marked on.
bool kelmite_find(const TQVUnit& u, int32_t& x, int32_t& y) {
    x = u.xs;
    y = u.ys;
    if (const TQVHuman* h = as_human(&u)) return h->conese == 3;
    if (const TQVVehicle* v = as_vehicle(&u)) {
        if (Unit_is_mastodont(v)) return false;
        if (v->motor != 3 && v->Kolik_ceho_veze[3] <= 0 && !weapon_costs_kelmite(v->zbran))
            return false;
        // Behind the vehicle, where its tank is.
        const size_t s = size_t(v->smer % 6);
        x = v->xs - dxh[s];
        y = v->ys - dyh[s];
        return true;
    }
    if (const TQVBuilding* b = as_building(&u)) {
        const tbase* base = base_of(b->base);
        // A base's depot counts once the base's pool holds more than MatDiff of the material;
        // other buildings count by kind, or by a weapon that costs it.
        if (base && base->depot == b && pool_material(b->base, 3) > MatDiff) return true;
        const int32_t kind = get_kind(b->druh);
        if (kind == 11 || kind == 14 || kind == 21 || kind == 28 || kind == 30 || kind == 34)
            return true;
        return (kind == 32 || kind == 33) && weapon_costs_kelmite(b->zbran);
    }
    return false;
}

// The level widens the search: at 0 people who are not inside something and mastodonts, from 1
// also vehicles with a driver or with controler 5, and at exactly 2 also occupied buildings.
bool bio_find(const TQVUnit& u, int32_t level) {
    if (const TQVHuman* h = as_human(&u)) return h->jeuvnitr == nullptr;
    if (const TQVVehicle* v = as_vehicle(&u)) {
        if (Unit_is_mastodont(v)) return true;
        return level > 0 && ((v->controler == 1 && v->driver) || v->controler == 5);
    }
    if (const TQVBuilding* b = as_building(&u)) return level == 2 && b->nuvnitr > 0;
    return false;
}

void paint_hex(int32_t x, int32_t y, uint32_t colour) {
    if (map_hex(x, y)) set_minimap_pixel(x, y, colour);
}

} // namespace

// Marks deposits first, then units the viewing group can't see, then crates. UnitDetected is left
// at 1 for a living find, 2 for a kelmite find and 0 for none, and is rewritten on each run under
// fog.
void DrawMinimapDetections() {
    if (!map) return;
    const int32_t s = ktery_hrac;
    const bool bio = side_finds(s, tech_BioDet, &TMikroItem::BioLab);
    const bool kelmite = side_finds(s, tech_SibLoc, &TMikroItem::SibLab);
    const bool fog = fog_in_force();
    const int32_t g = viewing_fog_group();
    const bool group = g >= 0 && g <= 9;
    for (int32_t i = 1; i <= std::min(nspecs, maxspecs); ++i) {
        const tspec& d = specs[size_t(i)];
        // An entry of type 3 to 9 ends the scan, so deposits are found only if they stand before
        // all such entries.
        if (d.typ >= 3 && d.typ <= 9) break;
        if (d.typ != 1 && d.typ != 2) continue;
        if (!map_hex(d.hx, d.hy) || hexes[d.hy][d.hx].jedn) continue;
        const bool seen = group && d.videt[size_t(g)];
        // Under fog an unseen deposit of type 1 stays hidden, while one of type 2 still shows if
        // the kelmite detection works. Occupied hexes were passed over above so the unit's colour
        // stays.
        if (fog && !seen && (d.typ == 1 || !kelmite)) continue;
        set_minimap_pixel(d.hx, d.hy, d.typ == 1 ? OilColor : SibColor);
    }
    if (!fog) return;
    const int32_t level = s >= 0 && s <= 9 ? get_upgrade_value(45, s) : 0;
    for (int32_t n = 1; n <= njednotek; ++n) {
        TQVUnit* u = jednotky[size_t(n)];
        if (!u || !u->placed || u->strana == s || u->FTyp == jednbedny) continue;
        if (group && u->kdokolikvidi[size_t(g)] != 0) continue;
        u->UnitDetected = 0;
        int32_t x = u->xs, y = u->ys;
        const bool sib = kelmite && kelmite_find(*u, x, y);
        if (!sib) {
            x = u->xs;
            y = u->ys;
        }
        // The living find wins when both apply, so a unit gets one mark, but a vehicle that also
        // passed kelmite_find keeps the hex chosen there.
        if (bio && bio_find(*u, level)) {
            u->UnitDetected = 1;
            paint_hex(x, y, BioColor);
        } else if (sib) {
            u->UnitDetected = 2;
            paint_hex(x, y, SibColor);
        }
    }
    for (tjednabedna* c = seznam_beden; c; c = c->next) {
        TQVUnit* crate = c->obj;
        if (!crate) continue;
        crate->UnitDetected = 0;
        // Only crates whose time stav2 has come are detected; those still to appear belong to the
        // rings in DrawMinimapEffects.
        if (kelmite && crate->placed && crate->CrateType == 3 && crate->stav2 <= tick) {
            crate->UnitDetected = 2;
            paint_hex(crate->xs, crate->ys, SibColor);
        }
    }
}

// Repaints the whole map for r = 0, or only the hexes around (x0, y0) for a positive radius in
// hexes. Fog objects and detections go on top in both cases, and the result is then copied out.
void RefreshMinimap(int32_t x0, int32_t y0, int32_t r) {
    if (!map) return;
    const uint32_t now = now_ms();
    // The terrain colours are costly, so they are rebuilt at most about four times a second. A
    // negative difference means the clock went back and also counts as due.
    if (int32_t(now - LastPrepareMinimap) > 250 || int32_t(now - LastPrepareMinimap) < 0) {
        PrepareMinimapTerain();
        LastPrepareMinimap = now;
    }
    if (r > 0) {
        // s is the number of pixels ten map rows take, so rr is the radius in pixels plus one. At
        // scale 4 a radius of 5 gives s = 10 and rr = 6, and the search below stops at d = 6.
        const int32_t s = std::abs(minimap_row(10, 10) - minimap_row(0, 0));
        const int32_t rr = r * s / 10 + 1;
        int32_t d = 1;
        // Bounded by the map's height: far enough to cover any circle.
        while (d < maxhexrows && std::abs(minimap_row(x0 + d, y0 + d) - minimap_row(x0, y0)) < rr)
            ++d;
        for (int32_t y = y0 - d - 1; y <= y0 + d + 1; ++y)
            for (int32_t x = x0 - d - 3; x <= x0 + d + 3; ++x)
                if (map_hex(x, y)) set_minimap_pixel(x, y, 0);
    } else {
        LastDrawMinimap = now;
        MinimapDrawEven = !MinimapDrawEven;
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
                set_minimap_pixel(x, y, 0);
    }
    DrawMinimapFogsObj();
    DrawMinimapDetections();
    LastRefreshTick = tick;
    if (UpdateMinimapData()) Minimap_Refreshed = true;
}

// R is in hexes and becomes pixels through the same ten-row measure: at scale 8, R = 3 gives 20 *
// 3 / 10 = 6. The size is locked while drawing so a ring near the edge is clipped instead of
// enlarging the minimap.
void DrawMinimapCircle(int32_t x, int32_t y, uint32_t colour, double R) {
    LockMinimapSize = true;
    int32_t cx = 0, cy = 0;
    Hex_to_minimap_pixel(x, y, cx, cy);
    const int32_t s = std::abs(minimap_row(10, 10) - minimap_row(0, 0));
    const int32_t radius = std::max(1, near_even(s * R / 10));
    // Steps of a tenth counted in integers, so the last step stops short of 0 as it should.
    for (int32_t i = -10 * radius; i < 0; ++i) {
        // a runs over the left half of the circle only; the four mirrored writes below complete
        // it.
        const double a = i / 10.0;
        const double b = std::sqrt(double(radius) * radius - a * a);
        const int32_t ta = int32_t(a), tb = int32_t(b);
        set_pixel(cx + ta, cy - tb, colour);
        set_pixel(cx - ta, cy - tb, colour);
        set_pixel(cx + ta, cy + tb, colour);
        set_pixel(cx - ta, cy + tb, colour);
    }
    LockMinimapSize = false;
}

// Gathers the rings of crates, explosions and arriving people, then draws them together. refreshed
// goes in as whether the hexes were just repainted and comes out true if this function had to do
// so, which tells the caller to copy the layer again.
void DrawMinimapEffects(bool& refreshed) {
    if (!map) return;
    // Lets the rings advance every third tick: 1 or 2 ticks after the last refresh this returns,
    // at 3 the base moves up and the remainder is 0. A full refresh always continues, since it has
    // wiped the old rings.
    if (tick - LastRefreshTick > 2) LastRefreshTick = tick;
    if ((tick - LastRefreshTick) % 3 != 0 && !refreshed) return;
    struct Circle {
        int32_t x, y;
        uint32_t colour;
        double r;
    };
    std::vector<Circle> circles;
    const auto add = [&](int32_t x, int32_t y, uint32_t colour, double r) {
        if (static_cast<int32_t>(circles.size()) >= kMaxCircles) return;
        if (!refreshed) {
            // The first ring triggers the repaint when none has happened yet, before it is stored,
            // so no ring is painted over by its own refresh.
            RefreshMinimap(x, y, int32_t(std::ceil(r)));
            refreshed = true;
        }
        circles.push_back({x, y, colour, r});
    };
    const int32_t s = ktery_hrac;
    const TMikroItem* side = s >= 0 && s <= 9 ? &MikroParams[size_t(s)] : nullptr;
    const int32_t delay = std::max(1, Materialization_Delay);
    const bool predicts = side_finds(s, tech_MatPred, &TMikroItem::CompLab);
    const int32_t g = viewing_fog_group();
    // The shrinking and growing ring of a materialisation T ticks ahead.
    const auto materialisation = [&](int32_t x, int32_t y, int32_t T) {
        // Runs from -Materialization_Radius when T is a full delay ahead, through 0 at half the
        // delay, to +Materialization_Radius at T. The sign picks the colour: negative while
        // shrinking, positive while growing.
        const double R = double((int64_t{tick} - T) * 2 + delay) * Materialization_Radius / delay;
        if (R != 0 && std::fabs(R) < 10)
            add(x, y, R >= 0 ? CrateMaterializationColor2 : CrateMaterializationColor1,
                std::fabs(R));
    };
    // The pulsing ring round where a thing T ticks ahead is to appear.
    const auto prediction = [&](int32_t x, int32_t y, int32_t T, uint32_t colour) {
        // Pulses with a period of 60 ticks between a third of Prediction_Radius and all of it: 15
        // ticks ahead the sine is 1 and gives the full radius, 45 ticks ahead it is -1 and gives a
        // third.
        const double R = std::sin(double(int64_t{T} - tick) * 2 * std::numbers::pi / 60) *
                             Prediction_Radius / 3 +
                         Prediction_Radius * 2.0 / 3;
        if (R != 0 && map_hex(x, y)) add(x, y, colour, R);
    };
    if (side && side->CrateEffect) {
        const bool opto = side_finds(s, tech_MatDet, &TMikroItem::OptoLab);
        for (tjednabedna* c = seznam_beden; c; c = c->next) {
            const TQVUnit* crate = c->obj;
            if (!crate || !map_hex(crate->xs, crate->ys)) continue;
            const int32_t T = crate->stav2;
            if (T < tick) continue;
            // A near arrival shows at its real hex if the place is seen or the detection works. A
            // later one needs the prediction technology and is drawn at the offset CrateDX,
            // CrateDY. The 5 ticks between the two windows show nothing.
            if (T <= tick + delay) {
                const bool sees =
                    opto || !fog_in_force() ||
                    (g >= 0 && g <= 9 && jakvidet(crate->xs, crate->ys, size_t(g)) > 0);
                if (sees) materialisation(crate->xs, crate->ys, T);
            } else if (T > tick + delay + 5 && T <= tick + Prediction_Duration && predicts) {
                prediction(crate->xs + crate->CrateDX, crate->ys + crate->CrateDY, T,
                           CratePredictionColor);
            }
        }
    }
    const int32_t duration = std::max(1, KelmiteExplosion_Duration);
    const bool blasts = side && side->KelmiteExplosionEffect;
    for (const tutok& a : utoky) {
        if (!blasts) break;
        if (a.deleted || a.typ != typutoku_KelmiteExplosion) continue;
        const int32_t c = a.cas - tick;
        // Skips ticks on which the radius isn't a whole number of hexes, unless the minimap was
        // repainted anyway. With range 10 and duration 50, the ring moves when the remaining time
        // is a multiple of 5; at 20 left, R = 6.
        if ((int64_t{KelmiteRocket_Range} * c) % duration != 0 && !refreshed) continue;
        const double R = double(KelmiteRocket_Range) * (duration - c) / duration;
        if (KelmiteRocket_Range - 1 > R && map_hex(a.xh, a.yh))
            add(a.xh, a.yh, KelmiteExplosionColor, R);
    }
    if (side && side->CrateEffect && predicts)
        for (int32_t n = 1; n <= njednotek; ++n) {
            const TQVHuman* h = as_human(jednotky[size_t(n)]);
            // People not yet placed on the map are the ones still arriving; unlike crates, their
            // near ring needs the prediction technology and has no sight test.
            if (!h || h->placed || !map_hex(h->xs, h->ys)) continue;
            const int32_t T = h->stav2;
            if (T < tick) continue;
            if (T <= tick + delay) materialisation(h->xs, h->ys, T);
            if (T > tick + delay + 5 && T <= tick + Prediction_Duration)
                prediction(h->xs + h->CrateDX, h->ys + h->CrateDY, T, HumanPredictionColor);
        }
    for (const Circle& c : circles)
        DrawMinimapCircle(c.x, c.y, c.colour, c.r);
}

// Returns whether the picture changed, so the caller can flag it for display. An empty layer or an
// untouched actrect32 gives false and leaves MiniMap32 alone.
bool UpdateMinimapData() {
    const int32_t W = actrect32.Right - actrect32.Left, H = actrect32.Bottom - actrect32.Top;
    if (W < 0 || H < 0 || LayerMinimap32.empty()) return false;
    bool changed = false;
    if (W != MiniMap32LW || H != MiniMap32LH) {
        MiniMap32.assign(size_t(W) * size_t(H), 0);
        MiniMap32LW = W;
        MiniMap32LH = H;
        changed = true;
    }
    for (int32_t y = 0; y < H; ++y) {
        const uint32_t* from = &LayerMinimap32[size_t(y) * cMinimapW];
        uint32_t* to = &MiniMap32[size_t(y) * W];
        // After a resize, or after the first row that differs, the remaining rows are copied
        // without comparing.
        if (changed || !std::equal(from, from + W, to)) {
            std::copy_n(from, W, to);
            changed = true;
        }
    }
    return changed;
}

// The per-frame entry point: resets for a new map, repaints the hexes when due, lays the rings on
// top and copies the layer out once more, because RefreshMinimap made its copy before the rings
// were drawn.
bool draw_minimap32(bool force) {
    if (!map) return false;
    // A new map: the minimap takes its size and starts empty.
    static const tmap* shown = nullptr;
    static int32_t shown_rows = -1;
    // The row count is compared as well as the pointer, so a map of another height in the same
    // object is noticed too.
    if (map != shown || map->hmaxy != shown_rows) {
        shown = map;
        shown_rows = map->hmaxy;
        reset_minimap32();
    }
    const uint32_t now = now_ms();
    bool refreshed = false;
    // Due when forced, after more than half a second, or when the clock has gone back.
    const bool due =
        force || int32_t(now - LastDrawMinimap) > 500 || int32_t(now - LastDrawMinimap) < 0;
    LockMinimapSize = false;
    if (due) {
        RefreshMinimap(0, 0, 0);
        refreshed = true;
    }
    DrawMinimapEffects(refreshed);
    if (refreshed && UpdateMinimapData()) Minimap_Refreshed = true;
    return refreshed;
}

// Scales a map pixel linearly from maprect to actrect32; with 0..6400 mapped to 0..200, 3200 gives
// 100. A rectangle without extent yields its corner. The map must exist, as it is not checked
// here.
void map_to_minimap(int32_t X, int32_t Y, int32_t& OX, int32_t& OY) {
    const TRect& m = map->maprect;
    const TRect& a = actrect32;
    OX = a.Left + (m.Right == m.Left
                       ? 0
                       : near_even(double(X - m.Left) / (m.Right - m.Left) * (a.Right - a.Left)));
    OY = a.Top + (m.Bottom == m.Top
                      ? 0
                      : near_even(double(Y - m.Top) / (m.Bottom - m.Top) * (a.Bottom - a.Top)));
}

// The reverse of map_to_minimap, with the same need for a map. Several map pixels share one
// minimap pixel, so a round trip is only approximate.
void Minimap_to_map(int32_t X, int32_t Y, int32_t& OX, int32_t& OY) {
    const TRect& m = map->maprect;
    const TRect& a = actrect32;
    OX = m.Left + (a.Right == a.Left
                       ? 0
                       : near_even(double(X - a.Left) / (a.Right - a.Left) * (m.Right - m.Left)));
    OY = m.Top + (a.Bottom == a.Top
                      ? 0
                      : near_even(double(Y - a.Top) / (a.Bottom - a.Top) * (m.Bottom - m.Top)));
}

void click_minimap32(int32_t x, int32_t y, bool left, uint32_t shift) {
    // Nothing to aim at before the first refresh (an empty rectangle would divide by zero).
    if (!map || actrect32.Right <= actrect32.Left || actrect32.Bottom <= actrect32.Top) return;
    // A click in the margin counts as one on the nearest edge of the drawn map.
    x = std::clamp(x, actrect32.Left, actrect32.Right);
    y = std::clamp(y, actrect32.Top, actrect32.Bottom);
    int32_t gx = 0, gy = 0;
    Minimap_to_map(x, y, gx, gy);
    if (left) {
        if (MinimapHooks.stop_following) MinimapHooks.stop_following();
        // The clicked point becomes the centre of the view; NormalizeMvrXY then adjusts the new
        // origin.
        mvr.x = gx - mvr.idx / 2;
        mvr.y = gy - mvr.idy / 2;
        NormalizeMvrXY();
        return;
    }
    // The other button leaves the view where it is and passes the point relative to the view
    // origin, so the coordinates may be negative or beyond the view's size.
    if (MinimapHooks.mouse_click) MinimapHooks.mouse_click(shift, gx - mvr.x, gy - mvr.y);
}

} // namespace kelm
