// The ground layer (see ground_layer.h).
#include "drawing/ground_layer.h"

#include "core/diag/assertion.h"
#include "core/startup/settings_files.h"
#include "core/text/errors.h"
#include "drawing/frame_prepare.h"
#include "drawing/kind_palettes.h"
#include "drawing/shared_sprites.h"
#include "drawing/unit_palettes.h"
#include "map/fog_nodes.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/ground_anims.h"
#include "pictures/ground_sectors.h"
#include "pictures/palette_registry.h"
#include "pictures/picset.h"
#include "pictures/rect_manager.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/world_rules.h"
#include "session/game_clock.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace kelm {

namespace U_ground {
PLayer layer;
PLayer256 image256;
bool ground_image_mode = false;
bool ground_layer_dummy_bitmap = false;
tfogmask fogmask;
std::string grsec_loaded_name;
bool grsec_try_to_load = false;
uint16_t image_palette[512] = {};
bool ground_straight_into_copy = true;
} // namespace U_ground

using namespace U_ground;

TGroundLayerHooks GroundLayerHooks;

namespace {

constexpr uint16_t kGroundDepth = 32;
// The view rows of a band of the ground drawn at once, grass and all, just before the object
// layer copies it (even: the ground copies whole pairs of rows).
constexpr int32_t kBandRows = kGroundCopyBandRows;
static_assert(kBandRows % 2 == 0);
// The generated image's pixel (0, 0) lies at this map pixel.
constexpr int32_t kImageOriginX = -56, kImageOriginY = -96;

constexpr TGrassFrame row_of(int u, int amount) {
    if (amount <= 8) return {uint8_t(u >= 2 ? 1 : 2), uint8_t(amount)};
    constexpr uint8_t upright[7] = {9, 10, 11, 12, 13, 14, 15};
    constexpr uint8_t half[7] = {9, 9, 9, 10, 10, 11, 11};
    constexpr uint8_t bent[7] = {8, 9, 9, 9, 9, 9, 9};
    const int i = amount - 9;
    switch (u) {
    case 3:
        return {1, upright[i]};
    case 2:
        return {2, half[i]};
    case 1:
        return {2, bent[i]};
    default:
        return {2, 8};
    }
}

constexpr auto make_table() {
    std::array<std::array<TGrassFrame, 16>, 4> t{};
    for (int row = 0; row < 4; ++row)
        for (int amount = 1; amount <= 15; ++amount)
            t[size_t(row)][size_t(amount)] = row_of(3 - row, amount);
    return t;
}

TRect view_rect() {
    return Rect(mvr.x, mvr.y, mvr.x + mvr.idx, mvr.y + mvr.idy);
}

void create_ground_layer() {
    layer = create_zlayer(std::max<int32_t>(mvr.idx, 1), std::max<int32_t>(mvr.idy, 1), "ground");
    clear_layer_zbuffer(layer.get(), kGroundDepth);
}

// Every node's grass steps must index the palettes: checked once per map, before drawing.
void check_grass_steps() {
    if (!map || !nodes) return;
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx) {
            const tnode& n = nodes[ny][nx];
            if (n.odstin < -3 || n.odstin > 3 || n.svetlost < -3 || n.svetlost > 3)
                throw ERangeError("Range check error");
        }
}

void ground_rect_prepare(TRect r) {
    KELM_ASSERT(!crazyrect(r));
    croptomvr(r);
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    TRect v;
    translate_tomvr(r, v);
    set_new_cliper_r(layer.get(), v);
    if (ground_image_mode && image256 && !vypnout_teren) {
        paste_layer2562layer_clipxy(
            -(mvr.x - kImageOriginX), -(mvr.y - kImageOriginY), image256.get(),
            image256->pal ? image256->pal->data() : image_palette, layer.get());
    } else {
        clear_layer_rect(v, layer.get(), 0);
        if (!vypnout_teren && GroundLayerHooks.paint_terrain)
            GroundLayerHooks.paint_terrain(layer.get(), r);
    }
    if (GroundLayerHooks.ground_depth)
        GroundLayerHooks.ground_depth(layer.get(), r);
    else
        for (int32_t y = v.Top; y < v.Bottom; ++y)
            fill_pixels(layer_getzline(layer.get(), y) + v.Left, size_t(v.Right - v.Left),
                        kGroundDepth);
    if (!vypnout_miniobj) draw_miniobj(r);
    layer_kill_old_cliper(layer.get());
    if (GroundLayerHooks.ground_drawn) GroundLayerHooks.ground_drawn(r);
}

// A node's grass found for a piece of ground waiting to be drawn: its picture, palette and
// drawing point (view pixels), the rectangle its picture covers, and the piece.
struct TFoundGrass {
    const TPic* pic;
    const uint16_t* pal;
    int32_t x, y;
    TRect rect;
    uint32_t piece;
};

// The ground a frame redraws waits, in the order it was asked for, until the object layer copies
// its rows: each band of kBandRows view rows is drawn whole, every waiting piece's rows in it in
// order with its grass clipped to the band, just before its rows are first copied. The band is
// then still in the processor's caches when it is read, where a whole view of 1920 x 1080 drawn
// first falls out of them. Every pixel comes out as if the pieces were drawn one after another:
// a pixel lies in one band, the grass is found once for its piece and clipped pixel-exactly.
struct TWaitingPiece {
    TRect v;      // view pixels, even edges
    int32_t anim; // the animated patch drawn, -1 for the ground sectors
};
std::vector<TWaitingPiece> waiting;
std::vector<TFoundGrass> waiting_grass;
// For each band of the layer, the waiting grass reaching it in piece order, and whether it is
// still to be drawn.
std::vector<std::vector<uint32_t>> band_grass;
std::vector<bool> band_waits;
int32_t bands_waiting = 0;
// The bands whose ground was drawn straight into the layer that copies it, not into the ground
// layer: they still wait (a later copy of their rows draws them), and when the frame ends they
// wait on until the next frame draws them anew or, when it does not, draws them first.
std::vector<bool> band_owed;
int32_t bands_owed = 0;
// The view's origin (map pixels) the waiting pieces were found for.
int32_t waiting_x = 0, waiting_y = 0;

int32_t band_count() {
    return (layer->dy + kBandRows - 1) / kBandRows;
}

// The rows of band g (view pixels) across the layer.
TRect band_rect(int32_t g) {
    return Rect(0, g * kBandRows, layer->dx, std::min(layer->dy, (g + 1) * kBandRows));
}

// Nothing waits; the band tables fit the layer.
void forget_waiting() {
    waiting.clear();
    waiting_grass.clear();
    const int32_t bands = layer ? band_count() : 0;
    if (int32_t(band_grass.size()) < bands) band_grass.resize(size_t(bands));
    for (std::vector<uint32_t>& list : band_grass)
        list.clear();
    band_waits.assign(size_t(bands), false);
    bands_waiting = 0;
    band_owed.assign(size_t(bands), false);
    bands_owed = 0;
    waiting_x = mvr.x;
    waiting_y = mvr.y;
}

// The grass of the nodes whose pictures reach into r (map pixels), found in drawing order for
// the waiting piece of that number.
void find_grass(const TRect& r, uint32_t piece);

// Queues a piece of ground (r in map pixels, inside the view) and its grass.
void wait_for_piece(const TRect& r, int32_t anim) {
    const uint32_t piece = uint32_t(waiting.size());
    TRect v;
    translate_tomvr(r, v);
    waiting.push_back({v, anim});
    const size_t first_grass = waiting_grass.size();
    find_grass(r, piece);
    const int32_t top = v.Top / kBandRows, bottom = (v.Bottom - 1) / kBandRows;
    for (int32_t g = top; g <= bottom; ++g)
        if (!band_waits[size_t(g)]) {
            band_waits[size_t(g)] = true;
            ++bands_waiting;
        }
    for (size_t k = first_grass; k < waiting_grass.size(); ++k) {
        // Every picture found reaches into v: it is drawn in the bands of the rows they share.
        const TRect& rect = waiting_grass[k].rect;
        const int32_t first = std::max(rect.Top, v.Top) / kBandRows;
        const int32_t last = (std::min(rect.Bottom, v.Bottom) - 1) / kBandRows;
        for (int32_t g = first; g <= last; ++g)
            band_grass[size_t(g)].push_back(uint32_t(k));
    }
}

void draw_found_grass(const TFoundGrass& g, const TRect& clip, const TFastGrassBatch& into);

// One waiting piece's ground within clip (view pixels): the sectors, or the patch's frame.
void draw_piece_ground(const TWaitingPiece& p, const TRect& clip, tlayer* into) {
    if (p.anim < 0) {
        grsec_draw_rect_at(into, clip, waiting_x, waiting_y);
        return;
    }
    // A patch removed since it was queued (a map closed without its frame drawn) draws nothing.
    const tanimground* a = animground[size_t(p.anim)].get();
    if (!a || a->frame < 0 || a->frame >= a->frames) return;
    const tanimgrounditem& item = a->items[size_t(a->frame)];
    const int32_t x = a->base_x - waiting_x, y = a->base_y - waiting_y;
    set_new_cliper_r(into, clip);
    if (item.src_image)
        paste_layer2layer_clipxy(x, y, item.src_image.get(), into);
    else if (item.src_image256 && grsec_get_pal())
        paste_layer2562layer_clipxy(x, y, item.src_image256.get(), grsec_get_pal()->data(), into);
}

// Band g's waiting pieces with their grass, in order, into a layer of the ground layer's size;
// its clipping rectangle is kept.
void draw_band_pieces(int32_t g, tlayer* into) {
    const TRect band = band_rect(g);
    const TRect clip = into->clip;
    const std::vector<uint32_t>& grass = band_grass[size_t(g)];
    size_t k = 0;
    for (uint32_t i = 0; i < waiting.size(); ++i) {
        TRect c = waiting[size_t(i)].v;
        croptorect(c, band);
        // A piece has grass in the band only where it has rows there.
        if (c.Bottom <= c.Top) continue;
        draw_piece_ground(waiting[size_t(i)], c, into);
        set_new_cliper_r(into, c);
        if (k == grass.size() || waiting_grass[grass[k]].piece != i) continue;
        const TFastGrassBatch batch(into);
        for (; k < grass.size() && waiting_grass[grass[k]].piece == i; ++k)
            draw_found_grass(waiting_grass[grass[k]], c, batch);
    }
    set_new_cliper_r(into, clip);
}

void draw_waiting_band(int32_t g) {
    band_waits[size_t(g)] = false;
    --bands_waiting;
    if (band_owed[size_t(g)]) {
        band_owed[size_t(g)] = false;
        --bands_owed;
    }
    draw_band_pieces(g, layer.get());
}

// The waiting bands holding view rows top .. bottom - 1.
void draw_waiting_rows(int32_t top, int32_t bottom) {
    if (bands_waiting == 0 || bottom <= top) return;
    const int32_t first = std::max(top, 0) / kBandRows;
    const int32_t last = std::min(band_count() - 1, (bottom - 1) / kBandRows);
    for (int32_t g = first; g <= last; ++g)
        if (band_waits[size_t(g)]) draw_waiting_band(g);
}

void wait_for_sectors(const TRect& r) {
    KELM_ASSERT(!crazyrect(r) && is_evenrect(r) && rect_in_mvr(r));
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    wait_for_piece(r, -1);
}

void ground_animprepare(int32_t j) {
    tanimground* a = animground[size_t(j)].get();
    if (!a || a->frames <= 0) return;
    a->frame = int32_t(std::trunc(tick / a->ticksperframe)) % a->frames;
    TRect p = Rect(a->base_x, a->base_y, a->base_x + a->base_dx, a->base_y + a->base_dy);
    if (!rect_over_rect(p, view_rect()) || !grsec_ready()) return;
    croptomvr(p);
    if (p.Right <= p.Left || p.Bottom <= p.Top) return;
    wait_for_piece(p, j);
    rectman_addobj(p);
}

// The ground rectangles a frame asks for (the array only grows).
std::vector<TRect> asked_ground;

// Whether band g's waiting ground may be left undrawn: the view has not moved since it was found
// (nor the layer, then), and one of the rectangles asked for now, whose sectors draw every pixel,
// covers it.
bool band_drawn_anew(int32_t g) {
    if (waiting_x != mvr.x || waiting_y != mvr.y) return false;
    const TRect band = band_rect(g);
    TRect m;
    translate_topoint(band, mvr.x, mvr.y, m);
    for (const TRect& r : asked_ground)
        if (r.Left <= m.Left && r.Top <= m.Top && r.Right >= m.Right && r.Bottom >= m.Bottom)
            return grsec_covers_rect(band);
    return false;
}

void ground_prepare2() {
    int32_t sx = 0, sy = 0;
    const bool scrolled = rectman_getscroll(sx, sy);
    const TRect view = view_rect();
    KELM_ASSERT(is_evenrect(view));
    rectman_optground(view);
    asked_ground.clear();
    TRect r;
    while (rectman_getground(r)) {
        wrap2even(r);
        if (!rect_over_rect(r, view)) continue;
        croptomvr(r);
        asked_ground.push_back(r);
    }
    // What still waits (the bands drawn only into the last frame's copy) is drawn before the
    // layer moves, unless this frame draws all of it again.
    for (int32_t g = 0; layer && bands_waiting > 0 && g < band_count(); ++g)
        if (band_waits[size_t(g)] && !band_drawn_anew(g)) draw_waiting_band(g);
    forget_waiting();
    if (rectman_getfulldraw() && layer->float_begin) layer->x = layer->y = 0;
    if (scrolled) {
        KELM_ASSERT(sx % 2 == 0 && sy % 2 == 0);
        layer_scroll(layer.get(), sx, sy);
    }
    for (const TRect& a : asked_ground) {
        wait_for_sectors(a);
        rectman_addobj(a);
        if (GroundLayerHooks.ground_drawn) GroundLayerHooks.ground_drawn(a);
    }
    if (EngineOptions.GroundAnimations)
        for (int32_t j = 0; j < MaxGroundAnims; ++j)
            ground_animprepare(j);
}

// The fog masks of a planned copy's mixed pieces after the first, whose mask is fogmask; each
// buffer only grows.
std::array<tfogmask, 3> more_masks;

tfogmask& piece_mask(size_t i) {
    return i == 0 ? fogmask : more_masks[i - 1];
}
// The nodes painting each mixed piece's mask, with the rows painted from them.
std::array<TMaskPlan, 4> mask_plans;

// Rows top .. bottom - 1 of one piece of the fog copy: t the fog type without the change mark;
// when t is mixed, mask is the piece's fog mask, or none when the rows' mask is painted from the
// piece's nodes. The ground comes from the ground layer, or, in_place, was drawn into dest
// itself: then the fog is applied there.
void copy_piece_rows(const TRect& piece, int32_t t, const tfogmask* mask, TMaskPlan& nodes,
                     int32_t top, int32_t bottom, tlayer* dest, bool in_place) {
    TRect r = piece;
    r.Top = std::max(r.Top, top);
    r.Bottom = std::min(r.Bottom, bottom);
    if (r.Bottom <= r.Top) return;
    TRect v;
    translate_tomvr(r, v);
    const tlayer* from = in_place ? dest : layer.get();
    const int32_t depth = in_place ? 0 : PASTE_DEPTH;
    switch (t) {
    case cfs_free:
        if (!in_place) paste_layer2layer_rect2(v, from, v, nullptr, 0, PASTE_COPY | depth, dest);
        break;
    case cfs_gray:
        paste_layer2layer_rect2(v, from, v, nullptr, 0, PASTE_GREY | depth, dest);
        break;
    case cfs_black:
        clear_layer_rect(v, dest, 0);
        if (!in_place) paste_layer2layer_rect2(v, from, v, nullptr, 0, PASTE_DEPTH, dest);
        break;
    default: {
        // The mask's rows are the piece's width: the rows asked for start that far in. A band's
        // rows are painted the first time they are asked for from the piece's nodes, and kept,
        // as runs, while those nodes are found again unchanged.
        if (mask)
            paste_layer2layer_rect2(v, from, v,
                                    mask->data.data() + size_t(r.Top - piece.Top) *
                                                            size_t(piece.Right - piece.Left),
                                    0, PASTE_MASK | depth, dest);
        else
            paste_layer2layer_runs(v, from, v, fn_plan_mask_runs(nodes, r.Top, r.Bottom), 0,
                                   PASTE_MASK | depth, dest);
        break;
    }
    }
}

// The fog type of r and of its parts, as sectors_get_rect_types gives them.
int32_t fog_types_of(const TRect& r, const TRect* parts, int32_t nparts, int32_t* part_types) {
    if (druh_fogu != 0 || ktery_hrac == 9 || !sectors_ready()) {
        std::fill(part_types, part_types + nparts, int32_t(cfs_free));
        return cfs_free;
    }
    return sectors_get_rect_types(r, parts, nparts, part_types);
}

} // namespace

const std::array<std::array<TGrassFrame, 16>, 4> tabseslaputravy = make_table();

void ground_init() {
    grsec_loaded_name.clear();
    grsec_init();
    fn_init();
    KELM_ASSERT(!layer);
    create_ground_layer();
    fogmask = tfogmask{};
    more_masks = {};
    mask_plans = {};
}

void ground_resize() {
    layer.reset();
    create_ground_layer();
    forget_waiting();
}

void ground_initbefore() {
    ground_finish();
    animground_kill_all();
    grsec_try_to_load = false;
}

void ground_gbi_load(const std::string& name) {
    grsec_try_to_load = true;
    if (name == grsec_loaded_name) return;
    grsec_close();
    grsec_load(name);
    grsec_loaded_name = name;
}

void ground_initmap() {
    if (!grsec_try_to_load) {
        grsec_close();
        grsec_loaded_name.clear();
    }
    check_grass_steps();
    fn_countit();
    forget_waiting();
    if (layer) {
        clear_layer(layer.get(), 0);
        clear_layer_zbuffer(layer.get(), kGroundDepth);
    }
}

bool ground_need_render() {
    return !grsec_ready();
}

void fill_triangle(tlayer256* image, int32_t g, const int32_t xs[3], const int32_t ys[3],
                   const int32_t svs[3]) {
    int32_t x[3] = {xs[0], xs[1], xs[2]}, y[3] = {ys[0], ys[1], ys[2]},
            sv[3] = {svs[0], svs[1], svs[2]};
    auto order = [&](int i, int j) {
        if (y[j] < y[i]) {
            std::swap(x[i], x[j]);
            std::swap(y[i], y[j]);
            std::swap(sv[i], sv[j]);
        }
    };
    order(0, 1);
    order(1, 2);
    order(0, 1);
    auto rnd = [](double q) { return int64_t(std::nearbyint(q)); };
    auto along = [&](int i, int j, int32_t yy, int64_t& xo, double& so) {
        if (y[j] == y[i]) {
            xo = x[i];
            so = sv[i];
            return;
        }
        xo = rnd(double(int64_t(x[j] - x[i]) * (yy - y[i])) / (y[j] - y[i]) + x[i]);
        so = double(int64_t(sv[j] - sv[i]) * (yy - y[i])) / (y[j] - y[i]) + sv[i];
    };
    for (int32_t yy = y[0]; yy <= y[2]; ++yy) {
        if (yy < 0 || yy >= image->dy) continue;
        int64_t xa = 0, xb = 0;
        double sa = 0, sb = 0;
        along(0, 2, yy, xa, sa);
        if (yy < y[1])
            along(0, 1, yy, xb, sb);
        else if (yy > y[1])
            along(1, 2, yy, xb, sb);
        else {
            xb = x[1];
            sb = sv[1];
        }
        if (xa > xb) {
            std::swap(xa, xb);
            std::swap(sa, sb);
        }
        // A ground type outside 1..16 has no palette entries: the row is left as it is.
        if (g < 1 || g > 16) continue;
        uint8_t* row = image->row(yy);
        for (int64_t xx = xa; xx <= xb; ++xx) {
            if (xx < 0 || xx >= image->dx) continue;
            const double s = xa == xb ? sa : (sb - sa) * double(xx - xa) / double(xb - xa) + sa;
            const int32_t r1 = rand_edit(600);
            const int32_t r2 = rand_edit(600);
            const int64_t v =
                std::clamp<int64_t>(rnd((s + r1 / 100.0 - r2 / 100.0) / 6) + 8, 0, 15);
            row[xx] = uint8_t((g - 1) * 16 + v);
        }
    }
}

void ground_image256_draw_hex(tlayer256* image, int32_t hx, int32_t hy) {
    static constexpr int32_t steps[7][2] = {{0, -1}, {1, 0},   {1, 1}, {0, 1},
                                            {-1, 0}, {-1, -1}, {0, 0}};
    const TRect& m = map->maprect;
    int32_t cx = 0, cy = 0;
    hex_to_node(hx, hy, cx, cy);
    int32_t px[7], py[7], sv[7];
    for (int k = 0; k < 7; ++k) {
        const int32_t nx = cx + steps[k][0], ny = cy + steps[k][1];
        if (!valid_node(nx, ny)) return;
        node_coordinates(nx, ny, px[k], py[k]);
        px[k] -= m.Left;
        py[k] -= m.Top;
        sv[k] = nodes[ny][nx].svetlost2;
    }
    for (int i = 0; i < 6; ++i) {
        const int j = (i + 1) % 6;
        const int32_t tx[3] = {px[i], px[j], px[6]}, ty[3] = {py[i], py[j], py[6]},
                      ts[3] = {sv[i], sv[j], sv[6]};
        fill_triangle(image, hexes[hy][hx].teren, tx, ty, ts);
    }
}

void ground_create_image256() {
    image256.reset();
    if (!map) return;
    const TRect& m = map->maprect;
    PLayer256 image = create_layer256(m.Right - m.Left, m.Bottom - m.Top, "ground create image256");
    for (int32_t y = 0; y < image->dy; ++y)
        std::fill_n(image->row(y), image->dx, uint8_t(0));
    for (int32_t t = 0; t < 16; ++t) {
        const uint32_t c = defgrounds.grounds[size_t(t) + 1].dummy_color;
        for (int32_t s = 0; s < 16; ++s) {
            auto ch = [&](uint32_t v) {
                return uint8_t(std::min<uint32_t>(v * uint32_t(s) / 10, 255));
            };
            image_palette[16 * t + s] =
                rgb_to_hicolor(ch(c & 0xFF), ch((c >> 8) & 0xFF), ch((c >> 16) & 0xFF));
        }
    }
    for (int32_t hy = map->hminy; hy <= map->hmaxy; ++hy)
        for (int32_t hx = map->hminx[size_t(hy)]; hx <= map->hmaxx[size_t(hy)]; ++hx)
            ground_image256_draw_hex(image.get(), hx, hy);
    for (int32_t i = 0; i < 256; ++i)
        image_palette[256 + i] = prepare_fogpal_tofog(image_palette[i]);
    image256 = std::move(image);
    ground_image_mode = true;
}

// The editor's build switches the image mode its own way (its ground view's hooks).
#ifndef KELM_EDITOR_BUILD
void ground_set_image_mode(bool mode) {
    if (mode) {
        if (!image256) {
            ground_layer_dummy_bitmap = true;
            ground_create_image256();
            ground_repaint();
        } else if (ground_layer_dummy_bitmap) {
            image256.reset();
            ground_create_image256();
            ground_repaint();
        }
    }
    if (mode != ground_image_mode) {
        ground_image_mode = mode;
        ground_repaint();
    }
}
#endif

void ground_repaint() {
    rectman_addground(view_rect());
}

void ground_prepare() {
    if (!layer) return;
    if (grsec_ready()) {
        ground_prepare2();
        return;
    }
    ground_finish();
    if (rectman_getfulldraw() && layer->float_begin) layer->x = layer->y = 0;
    int32_t sx = 0, sy = 0;
    if (rectman_getscroll(sx, sy)) layer_scroll(layer.get(), sx, sy);
    const TRect view = view_rect();
    rectman_optground(view);
    TRect r;
    while (rectman_getground(r)) {
        if (!rect_over_rect(r, view)) continue;
        ground_rect_prepare(r);
        rectman_addobj(r);
    }
}

int32_t grass_display_type = 0;

namespace {

// The picture and palette of a node's grass (nil when it has none; the palette may be nil).
const TPic* grass_of(uint8_t ftrava1, uint8_t u, uint8_t fobjektek, int8_t odstin, int8_t svetlost,
                     const tpal*& pal) {
    pal = nullptr;
    const int32_t amount = ftrava1 & 15;
    if (amount == 0) return nullptr;
    const int32_t v = (ftrava1 >> 4) + 1;
    const int32_t hue = odstin + 4;
    const int32_t brightness = std::max(svetlost + 4 - (u < 2 ? 1 : 0), 1);
    if (hue < 1 || hue > 7 || brightness < 1 || brightness > 7)
        throw ERangeError("Range check error");
    int32_t type = grass_display_type > 0 ? grass_display_type : fobjektek >> 1;
    if (type == 0 || type > ngrasstypes || type > maxgrasstypes) type = 1;
    const TGrassFrame f = tabseslaputravy[size_t(3 - std::min<int32_t>(u, 3))][size_t(amount)];
    if (f.kind != 1 && f.kind != 2) throw ERangeError("Range check error");
    const int32_t count = defgrass.types[size_t(type)].count[f.kind];
    if (count <= 0) return nullptr;
    const int32_t variant = (v - 1) % std::min(count, maxgrasssymbols);
    const TPicSet* set = pg_grass[size_t(type)][f.kind][size_t(variant)].get();
    if (!set) return nullptr;
    const TPic* pic = set->GetPic(f.frame);
    if (!pic) return nullptr;
    const TGrassPalettes& grid = pp_grass[size_t(type)][f.kind][size_t(variant)];
    pal = grid.cells[size_t(hue)][size_t(brightness)].get();
    if (!pal) pal = grid.centre;
    return pic;
}

// A node whose grass a rectangle draws: its drawing point and the bytes its grass is drawn from.
struct TGrassNode {
    int32_t x, y;
    uint8_t ftrava1, ftrava2, fobjektek;
    int8_t odstin, svetlost;
};
// The work arrays of the walk (they only grow): the grass nodes, and for each node of the
// rectangle's node columns, column by column in drawing order, a bit telling whether it has a
// grass node and, where it has, that node's index (the other entries are left as they were).
std::vector<TGrassNode> grass_nodes;
std::vector<uint64_t> grass_window_bits;
std::vector<int32_t> grass_window;

// The grass pictures found in one walk, by the node bytes they are drawn from: nodes of the same
// grass share them, and nothing they are read from changes while a walk goes on. Direct-mapped;
// a key never made from a node's bytes marks an empty entry.
class TGrassLookup {
public:
    TGrassLookup() { keys_.fill(kEmpty); }

    const TPic* get(const TGrassNode& gn, const tpal*& pal) {
        const uint64_t key = uint64_t(gn.ftrava1) | uint64_t(gn.ftrava2 >> 6) << 8 |
                             uint64_t(gn.fobjektek) << 16 | uint64_t(uint8_t(gn.odstin)) << 24 |
                             uint64_t(uint8_t(gn.svetlost)) << 32;
        const size_t slot = size_t((key * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits));
        if (keys_[slot] != key) {
            // A node whose bytes fail their range check throws before anything is kept.
            const tpal* found = nullptr;
            pics_[slot] = grass_of(gn.ftrava1, uint8_t(gn.ftrava2 >> 6), gn.fobjektek, gn.odstin,
                                   gn.svetlost, found);
            pals_[slot] = found;
            keys_[slot] = key;
        }
        pal = pals_[slot];
        return pics_[slot];
    }

private:
    static constexpr int kSlotBits = 8;
    static constexpr uint64_t kEmpty = ~uint64_t(0);
    std::array<uint64_t, size_t(1) << kSlotBits> keys_;
    std::array<const TPic*, size_t(1) << kSlotBits> pics_{};
    std::array<const tpal*, size_t(1) << kSlotBits> pals_{};
};

// The grass nodes whose pictures may reach into r (map pixels), given to visit in drawing order.
template <class Visit> void walk_grass(const TRect& r, Visit visit) {
    if (!map || !layer) return;
    TRect g = Rect(r.Left - 10, r.Top - 50, r.Right + 10, r.Bottom);
    TRect n;
    rect2noderect(g, n);
    if (n.Right <= n.Left || n.Bottom <= n.Top) return;
    // Column tx draws rows n.Top + kor .. n.Bottom + kor - 1, kor = (tx - n.Left) / 2; the nodes
    // are read row by row first (a column takes a cache line per node), then drawn column by
    // column in that order, each column's entries one after another. Row ty holds columns
    // n.Left + 2 (ty - n.Bottom + 1) .. n.Left + 2 (ty - n.Top) + 1.
    const int64_t cols = n.Right - n.Left, height = n.Bottom - n.Top;
    const int32_t top = n.Top, bottom = n.Bottom + int32_t((cols - 1) / 2);
    grass_nodes.clear();
    const size_t entries = size_t(cols * height);
    if (grass_window.size() < entries) grass_window.resize(entries);
    grass_window_bits.assign((entries + 63) / 64, 0);
    for (int32_t ty = std::max<int32_t>(top, map->nminy); ty < bottom && ty <= map->nmaxy; ++ty) {
        // The row's columns on the map, its bounds read once: a rectangle's grass visits every
        // node, read from the map itself.
        const int64_t x0 = std::max<int64_t>({n.Left, n.Left + 2 * (int64_t(ty) - n.Bottom + 1),
                                              map->inminx, map->nminx[size_t(ty)]});
        const int64_t x1 = std::min<int64_t>({n.Right - 1, n.Left + 2 * (int64_t(ty) - n.Top) + 1,
                                              map->inmaxx, map->nmaxx[size_t(ty)]});
        const tnode* line = nodes[ty];
        for (int64_t tx = x0; tx <= x1; ++tx) {
            const tnode& node = line[tx];
            if ((node.ftrava1 & 15) == 0) continue;
            const int32_t dx = node_to_draw_x(int32_t(tx), ty),
                          dy = node_to_draw_y_at(int32_t(tx), ty, vypnout_vysky ? 0 : node.vyska);
            if (!rect_over_rect(node_picture_rect(dx, dy), r)) continue;
            const int64_t c = tx - n.Left;
            const size_t e = size_t(c * height + (ty - top - c / 2));
            grass_window[e] = int32_t(grass_nodes.size());
            grass_window_bits[e / 64] |= uint64_t(1) << (e % 64);
            grass_nodes.push_back(
                {dx, dy, node.ftrava1, node.ftrava2, node.fobjektek, node.odstin, node.svetlost});
        }
    }
    if (grass_nodes.empty()) return;
    // Most entries are empty: they are passed over a word at a time.
    for (size_t w = 0; w < grass_window_bits.size(); ++w)
        for (uint64_t bits = grass_window_bits[w]; bits != 0; bits &= bits - 1)
            visit(grass_nodes[size_t(grass_window[w * 64 + size_t(std::countr_zero(bits))])]);
}

void find_grass(const TRect& r, uint32_t piece) {
    TRect clip;
    translate_tomvr(r, clip);
    TGrassLookup lookup;
    walk_grass(r, [&](const TGrassNode& gn) {
        const tpal* pal = nullptr;
        const TPic* pic = lookup.get(gn, pal);
        if (!pic || !pal) return;
        const int32_t x = gn.x - mvr.x, y = gn.y - mvr.y;
        const TRect rect = pic->get_rect(x, y);
        if (rect_over_rect(rect, clip))
            waiting_grass.push_back({pic, pal->data(), x, y, rect, piece});
    });
}

void draw_found_grass(const TFoundGrass& g, const TRect& clip, const TFastGrassBatch& into) {
    if (rect_over_rect(g.rect, clip)) into.draw(*g.pic, g.x, g.y, g.pal, kGroundDepth);
}

} // namespace

void draw_trava(int32_t x, int32_t y, uint8_t ftrava1, uint8_t u, uint8_t fobjektek, int8_t odstin,
                int8_t svetlost, const TRect& clip) {
    const tpal* pal = nullptr;
    const TPic* pic = grass_of(ftrava1, u, fobjektek, odstin, svetlost, pal);
    if (!pic || !rect_over_rect(pic->get_rect(x, y), clip) || !pal) return;
    pic->draw_picz_fastgrass(layer.get(), x, y, pal->data(), kGroundDepth);
}

void draw_miniobj(const TRect& r) {
    TRect clip;
    translate_tomvr(r, clip);
    walk_grass(r, [&](const TGrassNode& gn) {
        draw_trava(gn.x - mvr.x, gn.y - mvr.y, gn.ftrava1, uint8_t(gn.ftrava2 >> 6), gn.fobjektek,
                   gn.odstin, gn.svetlost, clip);
    });
}

void ground_grass_change(int32_t nx, int32_t ny) {
    KELM_ASSERT(valid_node(nx, ny));
    int32_t dx = 0, dy = 0;
    node2draw_xy(nx, ny, dx, dy);
    const TRect r = Rect(dx - 15, dy - 30, dx + 15, dy + 10);
    if (rect_over_rect(r, view_rect())) rectman_addground(r);
}

TGroundCopyPlan ground_plan_rect(const TRect& rect) {
    TGroundCopyPlan plan;
    if (!layer) return plan;
    TRect r = rect;
    croptomvr(r);
    if (r.Right <= r.Left || r.Bottom <= r.Top) return plan;
    auto add = [&](const TRect& piece, int32_t type) {
        const size_t i = size_t(plan.count++);
        plan.pieces[i] = piece;
        plan.types[i] = type & ~int32_t(cfs_change);
        if (plan.types[i] == cfs_free || plan.types[i] == cfs_gray || plan.types[i] == cfs_black)
            return;
        // The nodes are found here and painted band by band, unless a test paints them.
        if (sectors_drawmasknode == fn_drawmasknode) {
            TRect n;
            rect2noderect(piece, n);
            fn_plan_masknodes(mask_plans[i], piece, n, r.Top, kGroundCopyBandRows);
            plan.by_rows[i] = true;
        } else {
            sectors_createrectmask(piece, piece_mask(i));
        }
    };
    // A large view of mixed fog is copied in quarters, each of its own type: the quarters' types
    // are read with the whole's.
    const bool quarters = r.Right - r.Left > 150 && r.Bottom - r.Top > 150;
    std::array<TRect, 4> q;
    std::array<int32_t, 4> qt{};
    int32_t nq = 0;
    for (int32_t w = 0; quarters && w < 4; ++w) {
        split_rect4(r, w, q[size_t(nq)]);
        if (q[size_t(nq)].Right > q[size_t(nq)].Left && q[size_t(nq)].Bottom > q[size_t(nq)].Top)
            ++nq;
    }
    const int32_t t = fog_types_of(r, q.data(), nq, qt.data()) & ~int32_t(cfs_change);
    if (t == cfs_free || t == cfs_gray || t == cfs_black) {
        add(r, t);
        return plan;
    }
    if (quarters) {
        for (int32_t i = 0; i < nq; ++i)
            add(q[size_t(i)], qt[size_t(i)]);
        return plan;
    }
    add(r, t);
    return plan;
}

namespace {

// The band whose ground may be drawn straight into dest for a copy of rows top .. bottom - 1
// (map pixels), -1 when it may not: the rows are the whole of a waiting band, the copy covers
// them across the view, and a waiting piece of sectors that draw every pixel covers the band,
// so that nothing of what dest held before shows.
int32_t band_straight_into(const TGroundCopyPlan& plan, int32_t top, int32_t bottom,
                           const tlayer* dest) {
    if (!ground_straight_into_copy || dest == layer.get() || dest->dx != layer->dx ||
        dest->dy != layer->dy || dest->float_begin || layer->float_begin || waiting_x != mvr.x ||
        waiting_y != mvr.y)
        return -1;
    const int32_t vt = top - mvr.y, vb = bottom - mvr.y;
    if (vt < 0 || vt % kBandRows != 0 || vt / kBandRows >= band_count()) return -1;
    const int32_t g = vt / kBandRows;
    const TRect band = band_rect(g);
    if (band.Bottom != vb || !band_waits[size_t(g)] || band_owed[size_t(g)]) return -1;
    // The plan's pieces do not overlap: their rows in the band cover it when their areas do.
    int64_t area = 0;
    for (int32_t i = 0; i < plan.count; ++i) {
        const TRect& p = plan.pieces[size_t(i)];
        const int64_t rows = std::min(p.Bottom, bottom) - std::max(p.Top, top);
        if (rows > 0) area += rows * (p.Right - p.Left);
    }
    if (area != int64_t(band.Right - band.Left) * (vb - vt)) return -1;
    for (const TWaitingPiece& p : waiting)
        if (p.anim < 0 && p.v.Left <= band.Left && p.v.Top <= band.Top && p.v.Right >= band.Right &&
            p.v.Bottom >= band.Bottom)
            return grsec_covers_rect(band) ? g : -1;
    return -1;
}

} // namespace

void ground_draw_planned(const TGroundCopyPlan& plan, int32_t top, int32_t bottom, tlayer* dest) {
    if (!layer || !dest) return;
    const int32_t g = band_straight_into(plan, top, bottom, dest);
    if (g >= 0) {
        draw_band_pieces(g, dest);
        band_owed[size_t(g)] = true;
        ++bands_owed;
    } else {
        draw_waiting_rows(top - mvr.y, bottom - mvr.y);
    }
    for (int32_t i = 0; i < plan.count; ++i)
        copy_piece_rows(plan.pieces[size_t(i)], plan.types[size_t(i)],
                        plan.by_rows[size_t(i)] ? nullptr : &piece_mask(size_t(i)),
                        mask_plans[size_t(i)], top, bottom, dest, g >= 0);
}

void ground_finish() {
    if (layer) draw_waiting_rows(0, layer->dy);
    forget_waiting();
}

void ground_frame_drawn() {
    if (!layer || bands_owed == 0) {
        ground_finish();
        return;
    }
    for (int32_t g = 0; g < band_count(); ++g)
        if (band_waits[size_t(g)] && !band_owed[size_t(g)]) draw_waiting_band(g);
}

void ground_draw_rect(const TRect& rect, tlayer* dest) {
    if (!layer || !dest) return;
    ground_draw_planned(ground_plan_rect(rect), rect.Top, rect.Bottom, dest);
}

uint8_t ground_get_water_xy(int32_t x, int32_t y) {
    return grsec_ready() ? grsec_get_water_xy(x, y) : 0;
}

void ground_closemap() {
    ground_finish();
    image256.reset();
    ground_layer_dummy_bitmap = false;
    fn_close();
    animground_kill_all();
}

void ground_close() {
    image256.reset();
    layer.reset();
    forget_waiting();
    grsec_close();
    fogmask = tfogmask{};
    more_masks = {};
    mask_plans = {};
}

} // namespace kelm
