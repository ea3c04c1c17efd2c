// Side colours; see side_colours.h.
#include "pictures/side_colours.h"

#include "pictures/colour_formats.h"
#include "pictures/palette_registry.h"

#include <algorithm>

namespace kelm {

namespace {

// Builds and alters 16-bit palettes from 32-bit colours whose red is in the lowest byte. Ramps go
// from ramp_components through prepare_color into the palette, and fill_ramps does this for each
// slot of a colour list such as head_colour_list returns. The brightness functions unpack entries
// 0 to 255, change the components and pack them again, leaving the upper entries alone.
// rebuild_grass_palette combines these steps over a grid of palettes.
void Split(uint32_t col, int32_t c[3]) {
    c[0] = int32_t(col & 0xFF);
    c[1] = int32_t((col >> 8) & 0xFF);
    c[2] = int32_t((col >> 16) & 0xFF);
}

// Each component of entries 0..255 through f.
template <class F> void MapComponents(tpal* dest, const tpal* src, F f) {
    for (int32_t i = 0; i < 256; ++i) {
        uint8_t r, g, b;
        hicolor_to_rgb((*src)[i], r, g, b);
        (*dest)[i] = rgb_to_hicolor(f(r), f(g), f(b));
    }
}

} // namespace

// len must be at least 1, as it is a divisor. For a component of 200, koef 1 and len 4, step 0 has
// m = 0 and gives the leading component 200 x 1 / 4 = 50.
std::array<int32_t, 3> ramp_components(uint32_t col, int32_t i, int32_t len, double koef) {
    int32_t c[3];
    Split(col, c);
    for (int32_t& x : c)
        x = std::clamp(RoundEven(x * koef), 0, 255);
    // The leading component: the largest, the earlier of r, g, b on a tie.
    int32_t lead = 0;
    for (int32_t k = 1; k < 3; ++k)
        if (c[k] > c[lead]) lead = k;
    double t = double(i) / len;
    double m = i == 0 ? 0 : len * mocnina(t, 1.2);
    double v[3];
    for (int32_t k = 0; k < 3; ++k)
        v[k] = c[k] * (m + 1) / len;
    std::array<int32_t, 3> out;
    // The lead is the largest, so here all three are zero; leaving early avoids dividing by it
    // below.
    if (v[lead] == 0) {
        for (int32_t k = 0; k < 3; ++k)
            out[k] = RoundEven(v[k]);
        return out;
    }
    // The leading component keeps its value, while the others are reshaped by their ratio to it,
    // which lies between 0 and 1. At step 0 with len 4 the exponent is 3 / 12 + 1 = 1.25.
    double e = (len - m - 1) / 12 + 1;
    for (int32_t k = 0; k < 3; ++k)
        out[k] = k == lead ? RoundEven(v[lead]) : RoundEven(v[lead] * mocnina(v[k] / v[lead], e));
    for (int32_t& x : out)
        x = std::clamp(x, 0, 255);
    return out;
}

void prepare_color(tpal* pal, int32_t from, int32_t len, double koef, uint32_t col) {
    if (!pal) return;
    for (int32_t i = 0; i < len; ++i) {
        // Skipped entries still count as steps: from 510 with len 4, only 510 and 511 are written,
        // with steps 0 and 1 of the four.
        if (from + i < 0 || from + i >= 512) continue;
        std::array<int32_t, 3> c = ramp_components(col, i, len, koef);
        (*pal)[from + i] = rgb_to_hicolor(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
    }
}

// The caller owns the copy; the string argument is ignored.
PPal copy_palette(const tpal* pal, const std::string&) {
    if (!pal) return nullptr;
    return std::make_unique<tpal>(*pal);
}

void copy_palette2(tpal* dest, const tpal* src) {
    if (src && dest) *dest = *src;
}

void disp_palette(PPal& pal) {
    // Called while the palette still exists, before reset destroys it.
    if (pal) FreePalette(pal, true);
    pal.reset();
}

uint32_t neaktivni_barva(uint32_t col) {
    int32_t c[3];
    Split(col, c);
    return rgb_to_color(uint8_t(RoundEven(c[0] * 0.3)), uint8_t(RoundEven(c[1] * 0.3)),
                        uint8_t(RoundEven(c[2] * 0.3)));
}

// Works in place, since each entry is read completely before it is written. With r = 0.5, 100
// becomes 150 and 200 stops at 255; a negative r darkens.
void brighter_palette(tpal* pal, double r) {
    if (!pal) return;
    MapComponents(pal, pal,
                  [&](uint8_t x) { return uint8_t(std::clamp(RoundEven(x * (1 + r)), 0, 255)); });
}

// koef is a percentage and must not be negative, as only the upper end is limited.
void change_brightness(tpal* dest, const tpal* src, int32_t koef) {
    if (!dest || !src) return;
    MapComponents(dest, src,
                  [&](uint8_t x) { return uint8_t(std::min(255, RoundEven(x * koef / 100.0))); });
}

std::array<uint32_t, 7> head_colour_list(uint32_t first, uint32_t skin, uint32_t hair,
                                         const std::string& colorkod) {
    std::array<uint32_t, 7> l = {first, skin, skin, skin, skin, skin, skin};
    // The character at index 0 is skipped and at most seven are read. The letter picks the slot,
    // not its position: "xBY" puts hair in slots 2 and 3. Slot 1 is skin in every case.
    for (size_t i = 1; i < colorkod.size() && i < 8; ++i) {
        switch (colorkod[i]) {
        case 'B':
        case 'b':
            l[2] = hair;
            break;
        case 'Y':
        case 'y':
            l[3] = hair;
            break;
        case 'M':
        case 'm':
            l[4] = hair;
            break;
        case 'C':
        case 'c':
            l[5] = hair;
            break;
        case 'O':
        case 'o':
            l[6] = hair;
            break;
        default:
            break;
        }
    }
    return l;
}

void fill_ramps(tpal* pal, const std::array<uint32_t, 7>& colours) {
    for (size_t k = 0; k < RampSlots.size(); ++k)
        prepare_color(pal, RampSlots[k], RampLength, 1, colours[k]);
}

void rebuild_grass_palette(const TGrassGrid& g) {
    // All 49 palettes must exist; if one is missing, nothing is changed.
    for (int32_t r = 1; r <= 7; ++r)
        for (int32_t c = 1; c <= 7; ++c)
            if (!g[r][c]) return;
    // Blackened top, blends down to the centre and on to the bottom.
    auto blend = [](tpal* dest, const tpal* a, double wa, const tpal* b, double wb) {
        for (int32_t i = 0; i < 256; ++i) {
            uint8_t ar, ag, ab, br, bg, bb;
            hicolor_to_rgb((*a)[i], ar, ag, ab);
            hicolor_to_rgb((*b)[i], br, bg, bb);
            auto mix = [&](uint8_t x, uint8_t y) {
                return uint8_t(std::clamp(RoundEven(wa * x + wb * y), 0, 255));
            };
            (*dest)[i] = rgb_to_hicolor(mix(ar, br), mix(ag, bg), mix(ab, bb));
        }
    };
    tpal* top = g[1][4];
    const tpal* centre = g[4][4];
    for (int32_t i = 0; i < 256; ++i) {
        uint8_t r, gg, b;
        hicolor_to_rgb((*centre)[i], r, gg, b);
        // A weighted grey, of which each component takes 0.3 plus 0.1 of itself: 100, 150, 50
        // gives l = 120 and the result 46, 51, 41.
        int32_t l = (4 * r + 5 * gg + b) / 10;
        auto dark = [&](uint8_t x) {
            return uint8_t(std::clamp(RoundEven(0.1 * x + 0.3 * l), 0, 255));
        };
        (*top)[i] = rgb_to_hicolor(dark(r), dark(gg), dark(b));
    }
    // Column 4 is finished first, from the centre, the new top and the existing bottom g[7][4],
    // because the other columns are derived from it.
    blend(g[2][4], g[1][4], 0.5, centre, 0.5);
    blend(g[3][4], g[1][4], 0.25, centre, 0.75);
    blend(g[5][4], centre, 0.75, g[7][4], 0.25);
    blend(g[6][4], centre, 0.5, g[7][4], 0.5);
    const int32_t columns[] = {1, 2, 3, 5, 6, 7};
    // Eight percent per column away from column 4. Each is taken straight from column 4, so
    // rounding does not build up from neighbour to neighbour.
    const int32_t percent[] = {76, 84, 92, 108, 116, 124};
    for (int32_t r = 1; r <= 7; ++r)
        for (int32_t k = 0; k < 6; ++k)
            change_brightness(g[r][columns[k]], g[r][4], percent[k]);
    // Comes last, when the colours of all the palettes are final.
    for (int32_t r = 1; r <= 7; ++r)
        for (int32_t c = 1; c <= 7; ++c)
            prepare_fogpal(g[r][c]);
}

} // namespace kelm
