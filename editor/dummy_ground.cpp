// The dummy ground renderer and its texture table.
#include "editor/dummy_ground.h"

#include "core/archive/pak_stacks.h"
#include "editor/draw_switches.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/view_geometry.h"
#include "rules/world_rules.h"

#include <algorithm>
#include <cmath>

namespace kelm {

// Draws the ground as hexagons filled from small textures kept in a slot table. Loading empties
// the table, reads the mask blocks, then tints a copy of each mask per terrain and records the
// slots in the flat and slope tables. When drawing, the slot in a hex's centre node picks the
// texture, the corner heights give the outline, and spans are written row by row into the target
// layer. The target must be set before draw_dummy_rect, and slot numbers held elsewhere become
// stale when the textures are loaded again.
int32_t dummy_mask_flat = 0;
std::array<std::array<int32_t, dummy_directions>, dummy_steepness + 1> dummy_mask{};
std::vector<int32_t> dummy_flat_texture;
std::vector<int32_t> dummy_slope_texture;

namespace {

// Padding of the stored texture: a span reads past the source's right and bottom edges.
constexpr int32_t pad_columns = 20;
constexpr int32_t pad_rows = 30;
constexpr uint16_t dummy_depth = 32;
constexpr int32_t dummy_masks = 1 + dummy_steepness * dummy_directions;

std::array<std::unique_ptr<ttexture>, texture_slots> texture_table;
tlayer* target = nullptr;

// Takes the lowest empty slot; searching from 1 leaves 0 free to mean no texture.
int32_t free_slot() {
    for (int32_t i = 1; i < texture_slots; ++i)
        if (!texture_table[size_t(i)]) return i;
    return 0;
}

uint16_t read16(const std::vector<uint8_t>& mem, size_t pos) {
    return uint16_t(mem[pos] | (mem[pos + 1] << 8));
}

// A texture's palette entry set from a colour, in both forms.
void set_entry(ttexture& t, int32_t entry, uint8_t r, uint8_t g, uint8_t b) {
    t.rgb[size_t(entry)] = {b, g, r, 0};
    t.colours[size_t(entry)] = rgb_to_hicolor(r, g, b);
}

// The remainder takes the sign of a, so -3 with m 32 would give -3; it becomes 29 here. m must be
// positive.
int32_t mod_positive(int32_t a, int32_t m) {
    const int32_t r = a % m;
    return r < 0 ? r + m : r;
}

// The writers of one span of a hex into the target layer.
class TSpanWriter {
public:
    TSpanWriter(tlayer* layer, const ttexture& t, const TRect& clip)
        : layer_(layer), t_(t), clip_(clip) {}

    // Leaves out the larger end: 10 and 24 give 14 pixels. Nothing is checked against the clip, so
    // this serves hexes lying wholly inside it.
    void unclipped(int32_t x1, int32_t x2, int32_t y) const {
        const int32_t a = std::min(x1, x2), b = std::max(x1, x2);
        if (a == b) return;
        write(a, b - a, y);
    }
    void clipped(int32_t x1, int32_t x2, int32_t y) const {
        if (y < clip_.Top || y >= clip_.Bottom) return;
        // Both ends are clamped to visible columns and the right one is then included. With a clip
        // of 0 to 100, a span from 90 to 110 becomes 90 to 99, ten pixels; a span wholly outside
        // collapses to one column and is dropped.
        x1 = std::clamp(x1, clip_.Left, clip_.Right - 1);
        x2 = std::clamp(x2, clip_.Left, clip_.Right - 1);
        if (x1 == x2) return;
        const int32_t a = std::min(x1, x2), b = std::max(x1, x2);
        write(a, b - a + 1, y);
    }

private:
    void write(int32_t x, int32_t count, int32_t y) const {
        uint16_t* row = layer_getline(layer_, y);
        uint16_t* zrow = layer_getzline(layer_, y);
        if (!row) return;
        // Adding the view origin ties the pattern to map pixels, so it joins across hexes and
        // moves with the map. With width 32, u is at most 31, leaving 21 of the 52 stored columns,
        // enough for a half hex without wrapping.
        const int32_t u = mod_positive(x + mvr.x, t_.width);
        const int32_t v = mod_positive(y + mvr.y, t_.height);
        // The padding covers a half hex; a longer span (never made by the hex drawing) is cut.
        count = std::min(count, t_.pitch - u);
        const uint8_t* texel = t_.pixels.data() + size_t(v) * size_t(t_.pitch) + size_t(u);
        for (int32_t i = 0; i < count; ++i) {
            row[x + i] = t_.colours[texel[i]];
            if (zrow) zrow[x + i] = dummy_depth;
        }
    }

    tlayer* layer_;
    const ttexture& t_;
    TRect clip_;
};

// The corner rows of hex (c, r) in view pixels, corners 0..5.
std::array<int32_t, 6> corner_rows(int32_t c, int32_t r, int32_t t0) {
    // Flat outline, 24 rows high: corner 0 at the top, 1 and 2 down the right side, 3 at the
    // bottom, 4 and 5 up the left.
    std::array<int32_t, 6> y{t0, t0 + 6, t0 + 18, t0 + 24, t0 + 18, t0 + 6};
    if (vypnout_vysky) return y;
    for (int32_t k = 0; k < 6; ++k) {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(c, r, k, nx, ny);
        // Rows count downwards, so a height of 10 lifts the corner ten rows; a corner without a
        // valid node keeps its flat row.
        if (!invalid_node(nx, ny)) y[size_t(k)] -= nodes[ny][nx].vyska;
    }
    return y;
}

// Fills two 14-pixel halves separately, each as an upper wedge, a lower wedge and the full-width
// rows between. Which of two neighbouring corners is higher decides the wedge's direction. Equal
// corners enter neither branch, which also keeps the divisor from being zero. With Y0 at 0 and Y5
// at 6, row 3 starts at x0 + 7.
template <typename Span>
void draw_hex_spans(int32_t x0, const std::array<int32_t, 6>& Y, const Span& span) {
    const int32_t xm = x0 + 14, xr = x0 + 28;
    const int32_t Y0 = Y[0], Y1 = Y[1], Y2 = Y[2], Y3 = Y[3], Y4 = Y[4], Y5 = Y[5];
    // Left half: corners 0 and 5 above, 4 and 3 below.
    if (Y0 < Y5)
        for (int32_t y = Y0; y < Y5; ++y)
            span(x0 + (Y5 - y) * 14 / (Y5 - Y0), xm, y);
    else if (Y5 < Y0)
        for (int32_t y = Y5; y < Y0; ++y)
            span(x0, x0 + (y - Y5) * 14 / (Y0 - Y5), y);
    if (Y4 < Y3)
        for (int32_t y = Y4; y < Y3; ++y)
            span(x0 + (y - Y4) * 14 / (Y3 - Y4), xm, y);
    else if (Y3 < Y4)
        for (int32_t y = Y3; y < Y4; ++y)
            span(x0, x0 + (Y4 - y) * 14 / (Y4 - Y3), y);
    // These rows lie below both upper corners and above both lower ones: rows 6 to 17 on a flat
    // hex, possibly none on a steep one.
    for (int32_t y = std::max(Y0, Y5); y < std::min(Y4, Y3); ++y)
        span(x0, xm, y);
    // Right half: corners 0 and 1 above, 2 and 3 below.
    if (Y0 < Y1)
        for (int32_t y = Y0; y < Y1; ++y)
            span(xm, xm + (y - Y0) * 14 / (Y1 - Y0), y);
    else if (Y1 < Y0)
        for (int32_t y = Y1; y < Y0; ++y)
            span(xm + (Y0 - y) * 14 / (Y0 - Y1), xr, y);
    if (Y2 < Y3)
        for (int32_t y = Y2; y < Y3; ++y)
            span(xm, xm + (Y3 - y) * 14 / (Y3 - Y2), y);
    else if (Y3 < Y2)
        for (int32_t y = Y3; y < Y2; ++y)
            span(xm + (y - Y3) * 14 / (Y2 - Y3), xr, y);
    for (int32_t y = std::max(Y0, Y1); y < std::min(Y2, Y3); ++y)
        span(xm, xr, y);
}

} // namespace

ttexture* texture_get(int32_t slot) {
    if (slot < 1 || slot >= texture_slots) return nullptr;
    return texture_table[size_t(slot)].get();
}

// The number can be handed out again at once, so a copy of it kept elsewhere may then name another
// texture.
void texture_free(int32_t slot) {
    if (slot < 1 || slot >= texture_slots) return;
    texture_table[size_t(slot)].reset();
}

void texture_free_all() {
    for (auto& t : texture_table)
        t.reset();
}

int32_t texture_from_block(const std::vector<uint8_t>& mem, size_t& pos) {
    // The position is tested first because the unsigned subtraction would wrap if pos lay past the
    // end.
    if (pos > mem.size() || mem.size() - pos < 4) {
        pos = mem.size();
        return 0;
    }
    const uint16_t w = read16(mem, pos), h = read16(mem, pos + 2);
    const size_t count = size_t(w) * size_t(h);
    if (w == 0 || h == 0 || mem.size() - pos - 4 < count) {
        pos = mem.size();
        return 0;
    }
    const uint8_t* src = mem.data() + pos + 4;
    // Moved on before a slot is sought, so a full table does not throw off the reading of later
    // blocks.
    pos += 4 + count;
    const int32_t slot = free_slot();
    if (!slot) return 0;
    auto t = std::make_unique<ttexture>();
    t->id = uint16_t(slot);
    t->width = w;
    t->height = h;
    t->pitch = w + pad_columns;
    t->stored_width = uint16_t(w + pad_columns);
    t->stored_height = uint16_t(h + pad_rows);
    const int32_t rows = h + pad_rows;
    t->pixels.resize(size_t(t->pitch) * size_t(rows));
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < t->pitch; ++x)
            t->pixels[size_t(y) * size_t(t->pitch) + size_t(x)] =
                src[size_t(y % h) * w + size_t(x % w)];
    set_entry(*t, 1, 255, 255, 255);
    t->colours[1] = 0xFFFF;
    texture_table[size_t(slot)] = std::move(t);
    return slot;
}

int32_t texture_copy(int32_t slot) {
    const ttexture* src = texture_get(slot);
    if (!src) return 0;
    const int32_t copy = free_slot();
    if (!copy) return 0;
    auto t = std::make_unique<ttexture>(*src);
    t->id = uint16_t(copy);
    texture_table[size_t(copy)] = std::move(t);
    return copy;
}

int32_t texture_tint(int32_t slot, int32_t steepness, int32_t direction, uint32_t colour) {
    const int32_t copy = texture_copy(slot);
    ttexture* t = texture_get(copy);
    if (!t) return 0;
    const double a = steepness;
    // Each step of steepness takes 15 percent off entry 1 and adds two fifths of that to entry 0.
    // Steepness 2 gives e 0.70 and f 1.12; steepness 0 leaves both at 1, so the two entries get
    // the same colour.
    const double e = (100.0 - 15.0 * a) / 100.0;
    const double f = steepness == 0 ? 1.0 : (1.0 - e) * 2.0 / 5.0 + 1.0;
    double k = 0;
    switch (direction) {
    case 0:
        k = 0.2;
        break;
    case 1:
    case 5:
        k = 0.1;
        break;
    case 2:
    case 4:
        k = -0.1;
        break;
    case 3:
        k = -0.2;
        break;
    default:
        break;
    }
    // Direction 0 is brightest and 3 darkest, more strongly as the slope grows. Steepness 4 in
    // direction 0 gives h 1.2, so light is 1.488 and dark 0.48.
    const double h = std::sqrt(a) * k / 2.0 + 1.0;
    uint8_t r = 0, g = 0, b = 0;
    color_to_rgb(colour, r, g, b);
    const double light = h * f, dark = e * h;
    set_entry(*t, 0, ClampRound(r * light), ClampRound(g * light), ClampRound(b * light));
    set_entry(*t, 1, ClampRound(r * dark), ClampRound(g * dark), ClampRound(b * dark));
    return copy;
}

int32_t dummy_flat_slot(int32_t terrain) {
    if (terrain < 0 || size_t(terrain) >= dummy_flat_texture.size()) return 0;
    return dummy_flat_texture[size_t(terrain)];
}

int32_t dummy_slope_slot(int32_t index) {
    if (index < 0 || size_t(index) >= dummy_slope_texture.size()) return 0;
    return dummy_slope_texture[size_t(index)];
}

bool dummy_textures_from_memory(const std::vector<uint8_t>& mem) {
    texture_free_all();
    dummy_mask_flat = 0;
    for (auto& row : dummy_mask)
        row.fill(0);
    const int32_t n = std::clamp<int32_t>(ngrounds, 0, maxgrounds);
    dummy_flat_texture.assign(size_t(n) + 1, 0);
    dummy_slope_texture.assign(size_t(n + 2) * dummy_slopes_per_terrain, 0);
    size_t pos = 2;
    dummy_mask_flat = texture_from_block(mem, pos);
    int32_t read = dummy_mask_flat ? 1 : 0;
    for (int32_t s = 1; s <= dummy_steepness; ++s)
        for (int32_t j = 0; j < dummy_directions; ++j) {
            dummy_mask[size_t(s)][size_t(j)] = texture_from_block(mem, pos);
            if (dummy_mask[size_t(s)][size_t(j)]) ++read;
        }
    // A terrain uses 37 slots on top of the 37 masks, so the 1023 usable slots hold 26 full
    // terrains; further tints yield 0.
    for (int32_t i = 1; i <= n; ++i) {
        const uint32_t colour = defgrounds.grounds[size_t(i)].dummy_color;
        dummy_flat_texture[size_t(i)] = texture_tint(dummy_mask_flat, 0, 0, colour);
        for (int32_t s = 1; s <= dummy_steepness; ++s)
            for (int32_t j = 0; j < dummy_directions; ++j) {
                // Terrain 2, steepness 3, direction 4 lands at 72 + 12 + 4 = 88.
                const int32_t at = i * dummy_slopes_per_terrain + (s - 1) * dummy_directions + j;
                dummy_slope_texture[size_t(at)] =
                    texture_tint(dummy_mask[size_t(s)][size_t(j)], s, j, colour);
            }
    }
    return read == dummy_masks;
}

bool dummy_textures_load() {
    const std::optional<std::vector<uint8_t>> mem = GamePakGetMemAndReadFile("textures\\dummy.dat");
    return dummy_textures_from_memory(mem ? *mem : std::vector<uint8_t>{});
}

void draw_dummy_setlayer(tlayer* layer) {
    target = layer;
}

void draw_dummy_rect(const TRect& rect) {
    if (!target || !map || !target->surface) return;
    // The layer's clip rectangle, kept inside the layer.
    TRect clip = target->clip;
    croptorect(clip, TRect{0, 0, target->dx, target->dy});
    if (clip.Right <= clip.Left || clip.Bottom <= clip.Top) return;
    // Heights lift hexes up the screen, so rows below the rectangle can reach into it and extra
    // rows are visited.
    const int32_t rows = (rect.Bottom - rect.Top) / 18 + 6;
    const int32_t cols = (rect.Right - rect.Left) / 28 + 2;
    for (int32_t r = rect.Top / 18, rn = 0; rn < rows; ++r, ++rn) {
        if (r < map->hminy || r > map->hmaxy || r < 0 || r >= maxhexrows) continue;
        // Each row lies 14 pixels, half a hex, further left than the one above, which (r + 1) / 2
        // makes up for. With Left 56 and row 4 the first column is 4, whose hex spans map pixels
        // 42 to 70.
        for (int32_t c = rect.Left / 28 + (r + 1) / 2, cn = 0; cn < cols; ++c, ++cn) {
            if (c < map->hminx[size_t(r)] || c > map->hmaxx[size_t(r)]) continue;
            int32_t mx = 0, my = 0;
            hex_to_node_with_dir(c, r, 6, mx, my);
            if (invalid_node(mx, my)) continue;
            const ttexture* t = texture_get(nodes[my][mx].texture);
            if (!t) continue;
            const int32_t x0 = 28 * c - 14 * r - mvr.x - 14;
            const int32_t t0 = 18 * r - mvr.y - 12;
            const std::array<int32_t, 6> Y = corner_rows(c, r, t0);
            const int32_t top = *std::min_element(Y.begin(), Y.end());
            const int32_t bottom = *std::max_element(Y.begin(), Y.end());
            // The box around the lifted corners is tested, since the unclipped writer must not
            // meet a hex that crosses the clip edge.
            const bool inside =
                is_point_in_rect(x0, top, clip) && is_point_in_rect(x0 + 28, top, clip) &&
                is_point_in_rect(x0, bottom, clip) && is_point_in_rect(x0 + 28, bottom, clip);
            const TSpanWriter writer(target, *t, clip);
            if (inside)
                draw_hex_spans(x0, Y,
                               [&](int32_t a, int32_t b, int32_t y) { writer.unclipped(a, b, y); });
            else
                draw_hex_spans(x0, Y,
                               [&](int32_t a, int32_t b, int32_t y) { writer.clipped(a, b, y); });
        }
    }
}

} // namespace kelm
