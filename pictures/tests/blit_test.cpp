// Blitters against the plain pixels their pictures were packed from: every coding, flat and with
// depth, in every clipping case, compared pixel by pixel with a straightforward model and with
// golden checksums; then the particular rules of each family.
#include "core/diag/assertion.h"
#include "pictures/blit_common.h"
#include "pictures/blitters.h"
#include "pictures/picset.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/water_colour.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::Pixels;

constexpr int32_t kW = 13, kH = 7, kOx = -4, kOy = -6;

// Per-channel eighths in 565, written channel by channel (not with the blitters' masks).
uint16_t ModelEighths(uint16_t d, int32_t k) {
    auto part = [&](int32_t c) {
        int32_t h = c >> 1, q = c >> 2, e = c >> 3;
        const int32_t v[9] = {0, e, q, e + q, h, e + h, q + h, c - e, c};
        return v[k];
    };
    return uint16_t((part(d >> 11) << 11) | (part((d >> 5) & 63) << 5) | part(d & 31));
}

uint16_t ModelHalf(uint16_t d) {
    return ModelEighths(d, 4);
}

// A 'Z' picture of w x h with random colour indices and depths, a hole wherever hole(row,
// column) says.
template <class Hole> Pixels RandomZPixels(int32_t w, int32_t h, uint32_t seed, Hole&& hole) {
    Pixels px(size_t(w) * size_t(h));
    auto rnd = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c) {
            const bool is_hole = hole(r, c);
            const uint32_t v = rnd();
            px[size_t(r) * size_t(w) + size_t(c)] =
                is_hole ? -1 : test::ZPix(1 + int32_t(v % 250), int32_t((v >> 8) & 0x0F) * 16 + 12);
        }
    return px;
}

// Colours and depths that vary by element, for the layers a picture is drawn into beside its
// model.
void FillVarying(tlayer* l, int32_t w, int32_t h) {
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            l->row(y)[x] = uint16_t(x * 977 + y * 131);
            l->zrow(y)[x] = uint16_t((((x * 37 + y * 11) & 0x0F) << 4) | ((x & 3) << 8));
        }
}

// The plain-pixel model of a 'Z' picture px (pw x ph, its first column and row at (x0, y0))
// drawn through pal at depth offset zoff into model within clip: a pixel is drawn where its depth
// is not behind the layer's by the low byte, and its depth written for a positive offset.
void DrawZModel(tlayer* model, const Pixels& px, int32_t pw, int32_t ph, int32_t x0, int32_t y0,
                const TRect& clip, int32_t zoff, const uint16_t* pal) {
    const uint16_t zdef = uint16_t(std::abs(zoff));
    for (int32_t r = 0; r < ph; ++r)
        for (int32_t c = 0; c < pw; ++c) {
            const int32_t col = x0 + c, row = y0 + r;
            const int32_t v = px[size_t(r) * size_t(pw) + size_t(c)];
            if (v < 0 || !is_point_in_rect(col, row, clip)) continue;
            const uint16_t d = uint16_t((v & 0xFF) + zdef);
            uint16_t& z = model->zrow(row)[col];
            if ((d & 0xFF) < (z & 0xFF)) continue;
            if (zoff > 0) z = d;
            model->row(row)[col] = pal[size_t(v >> 8)];
        }
}

// A deterministic picture with transparent runs, repeats and literal runs, some crossing rows.
Pixels Source(uint8_t typ) {
    Pixels px(kW * kH);
    uint32_t seed = 12345;
    auto rnd = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int32_t i = 0; i < kW * kH; ++i) {
        bool transparent = (i / 5) % 3 == 0 || i % 11 == 0;
        uint32_t r = rnd();
        int32_t index = (i / 3) % 4 == 0 ? 7 : int32_t(1 + r % 200);
        switch (typ) {
        case 'A':
            px[i] = transparent ? -1 : test::APix(int32_t(r % 9), uint16_t(r & 0x18E3));
            break;
        case 'Z':
            px[i] = transparent ? -1 : test::ZPix(1 + int32_t(r % 200), int32_t((r >> 8) & 0xFF));
            break;
        case 'E':
            px[i] = transparent ? -1 : int32_t(1 + r % 255);
            break;
        default:
            px[i] = transparent ? -1 : index;
            break;
        }
    }
    return px;
}

struct ClipCase {
    const char* name;
    TRect clip;
    int32_t x, y;
};
// The picture covers columns x - 4 .. x + 8 and rows y - 6 .. y.
const ClipCase kClips[] = {
    {"inside", Rect(0, 0, 40, 30), 20, 15},
    {"left edge", Rect(10, 0, 40, 30), 9, 15},
    {"right edge", Rect(0, 0, 25, 30), 20, 15},
    {"top edge", Rect(0, 12, 40, 30), 20, 15},
    {"bottom edge", Rect(0, 0, 40, 12), 20, 15},
    {"corner", Rect(18, 11, 22, 13), 20, 15},
    {"outside", Rect(0, 0, 10, 10), 30, 25},
    {"touching from above", Rect(0, 16, 40, 30), 20, 15},
    {"layer edge", Rect(0, 0, 40, 30), 38, 29},
    {"above the layer", Rect(0, 0, 40, 30), 20, 3},
};

// The layer before drawing: colours and depth elements that vary by position; every fifth
// element carries a water mark.
PLayer Background() {
    PLayer l = create_zlayer(40, 30, "view");
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            l->row(y)[x] = uint16_t(((x * 3) << 11) | ((y * 2) << 5) | ((x + y) & 31));
            uint16_t depth = uint16_t((x * 7 + y * 13) & 0xFF);
            if ((x + y) % 5 == 0) depth |= 0x4000;
            l->zrow(y)[x] = depth;
        }
    return l;
}

std::array<uint16_t, 256> Palette() {
    std::array<uint16_t, 256> pal;
    for (int32_t i = 0; i < 256; ++i)
        pal[i] = uint16_t((i * 2654435761u) >> 16) & 0x18E3; // small channels: sums never carry
    return pal;
}

// One way of drawing with its model of a visible pixel (col, row: layer position; r: picture
// row; v: the source pixel).
struct Mode {
    const char* name;
    uint8_t typ;
    std::function<void(const TPic&, tlayer*, int32_t, int32_t, const uint16_t*)> draw;
    std::function<void(int32_t v, int32_t r, uint16_t& colour, uint16_t& depth,
                       const std::array<uint16_t, 256>& pal)>
        model;
};

const uint16_t kWater = 0x1084;

std::vector<Mode> Modes() {
    // A 'Z' picture drawn at depth 20 writing its depth: a pixel at or above the layer's depth
    // shows its colour and leaves its depth.
    const auto z_at_20 = [](int32_t v, int32_t, uint16_t& c, uint16_t& z,
                            const std::array<uint16_t, 256>& pal) {
        const uint16_t d = uint16_t((v & 0xFF) + 20);
        if ((d & 0xFF) >= (z & 0xFF)) z = d, c = pal[size_t(v >> 8)];
    };
    // The same without writing the depth.
    const auto z_behind_20 = [](int32_t v, int32_t, uint16_t& c, uint16_t& z,
                                const std::array<uint16_t, 256>& pal) {
        const uint16_t d = uint16_t((v & 0xFF) + 20);
        if ((d & 0xFF) >= (z & 0xFF)) c = pal[size_t(v >> 8)];
    };
    // In water: a pixel behind the layer's over water shows half its colour and half the water's.
    const auto z_water_20 = [](int32_t v, int32_t, uint16_t& c, uint16_t& z,
                               const std::array<uint16_t, 256>& pal) {
        const uint16_t d = uint16_t((v & 0xFF) + 20);
        if ((d & 0xFF) >= (z & 0xFF))
            z = d, c = pal[size_t(v >> 8)];
        else if (z & 0xC000)
            c = uint16_t(ModelHalf(pal[size_t(v >> 8)]) + ModelHalf(kWater));
    };
    // An 'S' picture at depth 120, deeper by a row for each row above its anchor: it halves the
    // colour in front and keeps the depth's low byte.
    const auto s_at_120 = [](int32_t, int32_t r, uint16_t& c, uint16_t& z,
                             const std::array<uint16_t, 256>&) {
        const int32_t depth = 120 + std::max(0, -kOy - (r + 1));
        if (depth >= z) {
            z &= 0xFF;
            c = ModelHalf(c);
        }
    };
    // An 'A' picture at depth 150 mixes its colour over the layer's by its level.
    const auto a_at_150 = [](int32_t v, int32_t r, uint16_t& c, uint16_t& z,
                             const std::array<uint16_t, 256>&) {
        const int32_t depth = std::max(0, (150 - kOy) - (r + 1));
        if (depth >= z) c = uint16_t((v & 0xFFFF) + ModelEighths(c, 8 - (v >> 16)));
    };
    const auto x_flat = [](int32_t v, int32_t, uint16_t& c, uint16_t&,
                           const std::array<uint16_t, 256>& pal) { c = pal[size_t(v)]; };
    return {
        {"X flat", 'X',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             p.draw_pic(l, x, y, pal);
         },
         [](int32_t v, int32_t, uint16_t& c, uint16_t&, const auto& pal) { c = pal[v]; }},
        {"X half", 'X',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             p.draw_pichalf(l, x, y, pal);
         },
         [](int32_t v, int32_t, uint16_t& c, uint16_t&, const auto& pal) {
             c = uint16_t(ModelHalf(pal[v]) + ModelHalf(c));
         }},
        {"X in depth layer", 'X',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             p.draw_picz(l, x, y, pal, 40);
         },
         x_flat},
        {"E", 'E',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             p.draw_pic(l, x, y, pal);
         },
         [](int32_t v, int32_t, uint16_t& c, uint16_t&, const auto& pal) {
             c = uint16_t(pal[v] + ModelEighths(c, 7 - (v >> 5)));
         }},
        {"A flat", 'A',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t*) {
             p.draw_pic(l, x, y, nullptr);
         },
         [](int32_t v, int32_t, uint16_t& c, uint16_t&, const auto&) {
             c = uint16_t((v & 0xFFFF) + ModelEighths(c, 8 - (v >> 16)));
         }},
        {"A zed", 'A',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t*) {
             p.draw_picz(l, x, y, nullptr, 150);
         },
         a_at_150},
        {"A zed2", 'A',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t*) {
             p.draw_picz(l, x, y, nullptr, -0x150);
         },
         [](int32_t v, int32_t, uint16_t& c, uint16_t& z, const auto&) {
             if (0x50 >= (z & 0xFF)) c = uint16_t((v & 0xFFFF) + ModelEighths(c, 8 - (v >> 16)));
         }},
        {"S flat", 'S',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t*) {
             p.draw_pic(l, x, y, nullptr);
         },
         [](int32_t, int32_t, uint16_t& c, uint16_t&, const auto&) { c = ModelHalf(c); }},
        {"S depth", 'S',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t*) {
             p.draw_picz(l, x, y, nullptr, 120);
         },
         s_at_120},
        {"Z", 'Z',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             p.draw_picz(l, x, y, pal, 20);
         },
         z_at_20},
        {"Z no depth write", 'Z',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             p.draw_picz(l, x, y, pal, -20);
         },
         z_behind_20},
        {"Z water", 'Z',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             TPICSET_setwatermode(true);
             p.draw_picz(l, x, y, pal, 20);
             TPICSET_setwatermode(false);
         },
         z_water_20},
        {"Z up 50", 'Z',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             p.draw_picz_up(l, x, y, pal, 20, 30, 2);
         },
         nullptr},
        {"Z fast grass", 'Z',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             p.draw_picz_fastgrass(l, x, y, pal, 20);
         },
         z_at_20},
        // A batch takes the layer's clip once and draws each picture as fast grass does, again
        // and again through the same clip: the second drawing at the same depth changes nothing.
        {"Z fast grass batch", 'Z',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             const TFastGrassBatch batch(l);
             batch.draw(p, x, y, pal, 20);
             batch.draw(p, x, y, pal, 20);
         },
         z_at_20},
        {"Z fast grass batch into a wrap-around layer at its origin", 'Z',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             l->float_begin = true;
             TFastGrassBatch(l).draw(p, x, y, pal, 20);
             l->float_begin = false;
         },
         z_at_20},
        // A depth batch draws each picture as draw_picz does, the layer's clip taken once for
        // all of them: the same picture again at the same depth changes nothing.
        {"Z depth batch", 'Z',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             const TDepthBatch batch(l);
             batch.draw_picz(p, x, y, pal, 20);
             batch.draw_picz(p, x, y, pal, 20);
         },
         z_at_20},
        {"S depth batch", 'S',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t*) {
             TDepthBatch(l).draw_picz(p, x, y, nullptr, 120);
         },
         s_at_120},
        // What the batch leaves to draw_picz: no depth written, water, other codings.
        {"Z depth batch no depth write", 'Z',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             TDepthBatch(l).draw_picz(p, x, y, pal, -20);
         },
         z_behind_20},
        {"Z depth batch water", 'Z',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             TPICSET_setwatermode(true);
             TDepthBatch(l).draw_picz(p, x, y, pal, 20);
             TPICSET_setwatermode(false);
         },
         z_water_20},
        {"A depth batch", 'A',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t*) {
             TDepthBatch(l).draw_picz(p, x, y, nullptr, 150);
         },
         a_at_150},
        {"X depth batch", 'X',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             TDepthBatch(l).draw_picz(p, x, y, pal, 40);
         },
         x_flat},
        // A wrap-around layer whose origin is its memory's start draws as a plain one.
        {"Z into a wrap-around layer at its origin", 'Z',
         [](const TPic& p, tlayer* l, int32_t x, int32_t y, const uint16_t* pal) {
             l->float_begin = true;
             p.draw_picz(l, x, y, pal, 20);
             p.draw_picz_fastgrass(l, x, y, pal, 20);
             l->float_begin = false;
         },
         z_at_20},
    };
}

std::unique_ptr<TPicSet> SetOf(uint8_t typ, const Pixels& px, int32_t w = kW, int32_t h = kH,
                               int16_t ox = kOx, int16_t oy = kOy) {
    auto file =
        WriteSpriteFile(typ, false, {test::Picture(typ, px, uint16_t(w), uint16_t(h), ox, oy)});
    auto set = std::make_unique<TPicSet>("test", 1);
    set->load_picfile_image("test", file.data(), file.size());
    return set;
}

// A 'Z' picture of w x h whose pixel i (row by row) takes colour 1 + i of its palette, at depth
// 40: what a palette test reads back, colour by colour.
std::unique_ptr<TPicSet> NumberedZPicture(int32_t w, int32_t h) {
    Pixels px(size_t(w) * size_t(h));
    for (int32_t i = 0; i < w * h; ++i)
        px[size_t(i)] = test::ZPix(1 + i, 40);
    return SetOf('Z', px, w, h, 0, 0);
}

extern const std::map<std::string, uint64_t> kGolden;

TEST(Blitters, EveryCodingInEveryClippingCaseMatchesThePlainPixels) {
    test::ScopedFormat f(true);
    barva_vody = kWater;
    auto pal = Palette();
    std::map<std::string, uint64_t> sums;
    for (const Mode& mode : Modes()) {
        Pixels px = Source(mode.typ);
        auto set = SetOf(mode.typ, px);
        for (const ClipCase& cc : kClips) {
            PLayer layer = Background();
            PLayer model = Background();
            set_new_cliper_r(layer.get(), cc.clip);
            mode.draw(*set->GetPic(1), layer.get(), cc.x, cc.y, pal.data());
            int32_t changed = 0;
            for (int32_t r = 0; r < kH; ++r)
                for (int32_t c = 0; c < kW; ++c) {
                    int32_t col = cc.x + kOx + c, row = cc.y + kOy + r;
                    int32_t v = px[r * kW + c];
                    if (v < 0 || !is_point_in_rect(col, row, cc.clip)) continue;
                    if (col < 0 || row < 0 || col >= 40 || row >= 30) continue;
                    if (!mode.model) {
                        // See-through: every second pixel at most, with raised depth.
                        uint16_t d = uint16_t((v & 0xFF) + 50);
                        uint16_t& z = model->zrow(row)[col];
                        if ((col + row) % 2 == 0 && (d & 0xFF) >= (z & 0xFF))
                            z = d, model->row(row)[col] = pal[v >> 8];
                    } else {
                        mode.model(v, r, model->row(row)[col], model->zrow(row)[col], pal);
                    }
                    ++changed;
                }
            for (int32_t row = 0; row < 30; ++row)
                for (int32_t col = 0; col < 40; ++col) {
                    ASSERT_EQ(layer->row(row)[col], model->row(row)[col])
                        << mode.name << " / " << cc.name << " at " << col << "," << row;
                    ASSERT_EQ(layer->zrow(row)[col], model->zrow(row)[col])
                        << mode.name << " / " << cc.name << " depth at " << col << "," << row;
                }
            if (std::string(cc.name) == "outside" || std::string(cc.name) == "touching from above")
                EXPECT_EQ(changed, 0) << cc.name;
            else
                EXPECT_GT(changed, 0) << mode.name << " / " << cc.name;
            sums[std::string(mode.name) + " / " + cc.name] =
                test::LayerChecksum(*layer) ^ (test::LayerChecksum(*layer, true) << 1);
        }
    }
    // Golden checksums, so that a change of the model and the blitters together shows too.
    EXPECT_EQ(sums.size(), Modes().size() * std::size(kClips));
    if (getenv("KELM_PRINT_GOLDEN"))
        for (auto& [k, v] : sums)
            printf("        {\"%s\", 0x%016llxull},\n", k.c_str(), (unsigned long long)v);
    for (const auto& [name, sum] : kGolden)
        EXPECT_EQ(sums[name], sum) << name;
}

const std::map<std::string, uint64_t> kGolden = {
    {"A flat / bottom edge", 0x7f84748e5cfc93e1ull},
    {"A flat / corner", 0xe42885f087a25be4ull},
    {"A flat / inside", 0x64a64cd3a6429b68ull},
    {"A flat / layer edge", 0xaab87d091fcd8540ull},
    {"A flat / left edge", 0xe37e1dd5e1e9ef33ull},
    {"A flat / outside", 0x710c7299b852770dull},
    {"A flat / right edge", 0x7d17a5749adcf96aull},
    {"A flat / top edge", 0x9539686a82f79664ull},
    {"A flat / touching from above", 0x710c7299b852770dull},
    {"A zed / bottom edge", 0x4b33271b989a90eeull},
    {"A zed / corner", 0xe1cc9deef72cae11ull},
    {"A zed / inside", 0xf47ba46fb783b9caull},
    {"A zed / layer edge", 0x6090a6903b5b4c94ull},
    {"A zed / left edge", 0x2acb4a6cdd27bd51ull},
    {"A zed / outside", 0x710c7299b852770dull},
    {"A zed / right edge", 0x9435dac474a98913ull},
    {"A zed / top edge", 0x1ae5970c67fc89a5ull},
    {"A zed / touching from above", 0x710c7299b852770dull},
    {"A zed2 / bottom edge", 0xfe145a7ef01e0f5full},
    {"A zed2 / corner", 0xe42885f087a25be4ull},
    {"A zed2 / inside", 0xfbd74fc3a6c0468aull},
    {"A zed2 / layer edge", 0x1d868dbfdc1cc56bull},
    {"A zed2 / left edge", 0xdb9c5945c832fd92ull},
    {"A zed2 / outside", 0x710c7299b852770dull},
    {"A zed2 / right edge", 0xf7e382ccc76c2bd8ull},
    {"A zed2 / top edge", 0x0e1ebc996fcf5ae8ull},
    {"A zed2 / touching from above", 0x710c7299b852770dull},
    {"E / bottom edge", 0xa3b968242f2ba71aull},
    {"E / corner", 0x800990160090f442ull},
    {"E / inside", 0xc1d34c5b89f5671cull},
    {"E / layer edge", 0xc38b55b4cc6dc4c3ull},
    {"E / left edge", 0xabb3ddb413a2f5fcull},
    {"E / outside", 0x710c7299b852770dull},
    {"E / right edge", 0x99a783297250d8f5ull},
    {"E / top edge", 0xac22334c3316410full},
    {"E / touching from above", 0x710c7299b852770dull},
    {"S depth / bottom edge", 0x0ea9e12fbe6a2d97ull},
    {"S depth / corner", 0x2630c40d3e31391bull},
    {"S depth / inside", 0x73d14b190baa0effull},
    {"S depth / layer edge", 0x96c72667955472daull},
    {"S depth / left edge", 0x78829fb396d69a70ull},
    {"S depth / outside", 0x710c7299b852770dull},
    {"S depth / right edge", 0x129f94384e92f746ull},
    {"S depth / top edge", 0x09198e55e65283a5ull},
    {"S depth / touching from above", 0x710c7299b852770dull},
    {"S flat / bottom edge", 0x68ace508cd3d555aull},
    {"S flat / corner", 0x907989687666b404ull},
    {"S flat / inside", 0xd4195fbbf4c48884ull},
    {"S flat / layer edge", 0xabcca231f2cfeb69ull},
    {"S flat / left edge", 0x13d51378cd37f534ull},
    {"S flat / outside", 0x710c7299b852770dull},
    {"S flat / right edge", 0x69474d1a4645fb3bull},
    {"S flat / top edge", 0xbd26598d2c0c1aebull},
    {"S flat / touching from above", 0x710c7299b852770dull},
    {"X flat / bottom edge", 0xf71862409ecab749ull},
    {"X flat / corner", 0x2f6d3584810b4b53ull},
    {"X flat / inside", 0x7258eac2efaf9ed0ull},
    {"X flat / layer edge", 0x8436bf1537470698ull},
    {"X flat / left edge", 0xfdd5900971efadd7ull},
    {"X flat / outside", 0x710c7299b852770dull},
    {"X flat / right edge", 0x09e188cf7c5141eaull},
    {"X flat / top edge", 0xe44d3b3f234045f4ull},
    {"X flat / touching from above", 0x710c7299b852770dull},
    {"X half / bottom edge", 0x62ca3e8d5d1d8d7cull},
    {"X half / corner", 0x904e02c802ae9634ull},
    {"X half / inside", 0xb6dea3ec65999b2aull},
    {"X half / layer edge", 0x2431b335c7c86a1aull},
    {"X half / left edge", 0x9dbf35272e9f9b84ull},
    {"X half / outside", 0x710c7299b852770dull},
    {"X half / right edge", 0xf6455adc0ecdfce8ull},
    {"X half / top edge", 0xc20481b3d45b68a3ull},
    {"X half / touching from above", 0x710c7299b852770dull},
    {"X in depth layer / bottom edge", 0xf71862409ecab749ull},
    {"X in depth layer / corner", 0x2f6d3584810b4b53ull},
    {"X in depth layer / inside", 0x7258eac2efaf9ed0ull},
    {"X in depth layer / layer edge", 0x8436bf1537470698ull},
    {"X in depth layer / left edge", 0xfdd5900971efadd7ull},
    {"X in depth layer / outside", 0x710c7299b852770dull},
    {"X in depth layer / right edge", 0x09e188cf7c5141eaull},
    {"X in depth layer / top edge", 0xe44d3b3f234045f4ull},
    {"X in depth layer / touching from above", 0x710c7299b852770dull},
    {"Z / bottom edge", 0xd65149e7fd0ffd3aull},
    {"Z / corner", 0x4213613e1ed01d58ull},
    {"Z / inside", 0xd4556941dca90e65ull},
    {"Z / layer edge", 0xcbbdb2991de75562ull},
    {"Z / left edge", 0x33a8f0195afda69eull},
    {"Z / outside", 0x710c7299b852770dull},
    {"Z / right edge", 0x9ac5d363d0f58e06ull},
    {"Z / top edge", 0x051eb6f6a8af7266ull},
    {"Z / touching from above", 0x710c7299b852770dull},
    {"Z fast grass / bottom edge", 0xd65149e7fd0ffd3aull},
    {"Z fast grass / corner", 0x4213613e1ed01d58ull},
    {"Z fast grass / inside", 0xd4556941dca90e65ull},
    {"Z fast grass / layer edge", 0xcbbdb2991de75562ull},
    {"Z fast grass / left edge", 0x33a8f0195afda69eull},
    {"Z fast grass / outside", 0x710c7299b852770dull},
    {"Z fast grass / right edge", 0x9ac5d363d0f58e06ull},
    {"Z fast grass / top edge", 0x051eb6f6a8af7266ull},
    {"Z fast grass / touching from above", 0x710c7299b852770dull},
    {"Z no depth write / bottom edge", 0xfc6426fe3ae21366ull},
    {"Z no depth write / corner", 0xdc88d41353a87d46ull},
    {"Z no depth write / inside", 0x07af4ee121405d0dull},
    {"Z no depth write / layer edge", 0xe97b3abad31ec450ull},
    {"Z no depth write / left edge", 0x7a7842a6a7548ee2ull},
    {"Z no depth write / outside", 0x710c7299b852770dull},
    {"Z no depth write / right edge", 0x09dcb45357e56220ull},
    {"Z no depth write / top edge", 0x8bbaafaaecbebab2ull},
    {"Z no depth write / touching from above", 0x710c7299b852770dull},
    {"Z up 50 / bottom edge", 0x886712e055eafc2dull},
    {"Z up 50 / corner", 0x4529be6a8d70b40aull},
    {"Z up 50 / inside", 0xd69e420964439d82ull},
    {"Z up 50 / layer edge", 0x63f1a82e311eeacfull},
    {"Z up 50 / left edge", 0x794fb017526304e3ull},
    {"Z up 50 / outside", 0x710c7299b852770dull},
    {"Z up 50 / right edge", 0x8744ba8c418fcdb8ull},
    {"Z up 50 / top edge", 0xf7f5a5401df91582ull},
    {"Z up 50 / touching from above", 0x710c7299b852770dull},
    {"Z water / bottom edge", 0xd65149e7fd0ffd3aull},
    {"Z water / corner", 0xd07251a64cb5eb3cull},
    {"Z water / inside", 0x5031fa49112c5dc3ull},
    {"Z water / layer edge", 0xc5ebb0cb3b0be6a5ull},
    {"Z water / left edge", 0x6d6ad178b27438f4ull},
    {"Z water / outside", 0x710c7299b852770dull},
    {"Z water / right edge", 0x2df204ebc368a8d2ull},
    {"Z water / top edge", 0x0faa42080e447920ull},
    {"Z water / touching from above", 0x710c7299b852770dull},
};

TEST(Blitters, StreamRunsCrossRowsAndClippedEdges) {
    test::ScopedFormat f(true);
    uint16_t pal[256];
    for (int32_t i = 0; i < 256; ++i)
        pal[i] = uint16_t(0x100 + i);
    // A transparent run of 100 from 10 pixels before the end of row 3 of a 100-wide picture
    // leaves the first 90 pixels of row 4 untouched.
    std::vector<uint8_t> data;
    for (int32_t i = 0; i < 6; ++i)
        data.push_back(0x80 | 63), data.push_back(1);
    data.push_back(0x80 | 12), data.push_back(2);
    data.push_back(100);
    data.push_back(0x80 | 10), data.push_back(3);
    PLayer l = create_layer(100, 5, "l");
    clear_layer(l.get(), 0xEEEE);
    draw_x2(data.data(), l->surface, l->pitch, pal, 0, 0, 100, 5, 0, 0, 0, 0, 100, 5);
    EXPECT_EQ(l->row(3)[89], 0x102);
    EXPECT_EQ(l->row(3)[90], 0xEEEE);
    for (int32_t x = 0; x < 90; ++x)
        ASSERT_EQ(l->row(4)[x], 0xEEEE) << x;
    EXPECT_EQ(l->row(4)[90], 0x103);

    // Clipped on the left by 5 with a first repeat run of 8: 3 pixels at the left edge.
    const uint8_t rep[] = {0x88, 9, 0x02};
    PLayer m = create_layer(20, 1, "m");
    draw_x2(rep, m->surface, m->pitch, pal, 0, 0, 10, 1, 0, 0, 5, 0, 15, 1);
    EXPECT_EQ(m->row(0)[4], 0);
    EXPECT_EQ(m->row(0)[5], 0x109);
    EXPECT_EQ(m->row(0)[7], 0x109);
    EXPECT_EQ(m->row(0)[8], 0);

    // A literal run of 10 clipped after 4 visible pixels resumes with its 7th byte on the next
    // row when the skipped part of a row is 2 pixels.
    const uint8_t lit[] = {0xCA, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x02};
    PLayer n = create_layer(10, 2, "n");
    draw_x2(lit, n->surface, n->pitch, pal, 0, 0, 6, 2, 0, 0, 0, 0, 4, 2);
    EXPECT_EQ(n->row(0)[3], 0x104);
    EXPECT_EQ(n->row(0)[4], 0);
    EXPECT_EQ(n->row(1)[0], 0x107);

    // A shadow run straddling the top clip edge darkens only from the first visible pixel on.
    const uint8_t shadow[] = {0x80 | 8};
    PLayer s = create_layer(4, 2, "s");
    clear_layer(s.get(), 0xFFFF);
    draw_s2_565(shadow, s->surface, s->pitch, 0, 0, 4, 2, 0, 0, 0, 1, 4, 1);
    EXPECT_EQ(s->row(0)[0], 0xFFFF);
    EXPECT_EQ(s->row(1)[0], 0x7BEF);
    draw_s2_565(shadow, s->surface, s->pitch, 0, 0, 4, 2, 0, 0, 0, 1, 4, 1);
    EXPECT_EQ(s->row(1)[3], 0x39E7); // twice halves twice
    uint16_t w555 = 0x7FFF;
    draw_s2_555(shadow, reinterpret_cast<uint8_t*>(&w555), 2, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(w555, 0x3DEF);
    uint16_t white = 0xFFFF;
    const uint8_t one[] = {0x81, 0};
    uint16_t black[256] = {};
    draw_x2half565(one, reinterpret_cast<uint8_t*>(&white), 2, black, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(white, 0x7BEF);
    // A picture far beyond column 32768 draws nothing.
    draw_x2(one, n->surface, n->pitch, pal, 40000, 0, 1, 1, 0, 0, 0, 0, 65535, 1);
}

// Palette pictures with runs of every length the coding has (repeats and literals of 1 to 63,
// transparent runs up to 127), many of them crossing one or more row ends, drawn wholly inside
// the clip and cut by its edges: every drawn pixel is its palette colour and no pixel beside a
// run changes.
TEST(Blitters, PalettePicturesWithRunsOfEveryLength) {
    test::ScopedFormat f(true);
    uint16_t pal[256];
    for (int32_t i = 0; i < 256; ++i)
        pal[i] = uint16_t(0x8000 | (i * 37));
    uint32_t seed = 99;
    auto rnd = [&](uint32_t n) { return (seed = seed * 1103515245u + 12345u) / 65536 % n; };
    struct Shape {
        int32_t w, h;
    };
    for (Shape shape : {Shape{70, 9}, Shape{13, 40}, Shape{64, 64}}) {
        Pixels px;
        int32_t total = shape.w * shape.h;
        for (int32_t len : {1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33, 48, 63})
            for (int32_t kind = 0; kind < 3; ++kind) {
                // A transparent gap, then a repeat run of len or a literal run of len.
                int32_t gap = kind == 2 ? int32_t(1 + rnd(127)) : int32_t(1 + rnd(5));
                px.insert(px.end(), size_t(gap), -1);
                int32_t colour = int32_t(1 + rnd(250));
                for (int32_t i = 0; i < len; ++i)
                    px.push_back(kind == 1 ? int32_t((colour + i) % 255 + 1) : colour);
            }
        px.resize(size_t(total), -1);
        for (int32_t i = int32_t(px.size()) - 40; i < total; ++i)
            px[size_t(i)] = int32_t(1 + rnd(3)); // the picture ends on opaque pixels
        auto set = SetOf('X', px, shape.w, shape.h, 0, 0);
        const TRect clips[] = {Rect(0, 0, 100, 100), Rect(15, 14, 100, 100),
                               Rect(0, 0, 10 + shape.w / 2, 12 + shape.h / 2)};
        for (const TRect& clip : clips) {
            PLayer l = create_layer(100, 100, "l");
            for (int32_t y = 0; y < 100; ++y)
                for (int32_t x = 0; x < 100; ++x)
                    l->row(y)[x] = uint16_t(x + 100 * y);
            set_new_cliper_r(l.get(), clip);
            set->GetPic(1)->draw_pic(l.get(), 10, 12, pal);
            for (int32_t y = 0; y < 100; ++y)
                for (int32_t x = 0; x < 100; ++x) {
                    int32_t c = x - 10, r = y - 12;
                    bool in = c >= 0 && r >= 0 && c < shape.w && r < shape.h &&
                              is_point_in_rect(x, y, clip);
                    int32_t v = in ? px[size_t(r) * size_t(shape.w) + size_t(c)] : -1;
                    ASSERT_EQ(l->row(y)[x], v < 0 ? uint16_t(x + 100 * y) : pal[v])
                        << shape.w << "x" << shape.h << " clip " << clip.Left << "," << clip.Top
                        << " at " << x << "," << y;
                }
        }
    }

    // Repeat and literal codes of length 0 draw nothing, and the last code of the picture is the
    // last byte read (the data ends there).
    const std::vector<uint8_t> data{0x80, 5, 0xC0, 0x82, 7, 0x80, 9, 0xC1, 9, 0x00, 0x01};
    uint16_t row[6] = {1, 1, 1, 1, 1, 1};
    draw_x2(data.data(), reinterpret_cast<uint8_t*>(row + 1), 12, pal, 0, 0, 4, 1, 0, 0, 0, 0, 4,
            1);
    EXPECT_EQ(row[0], 1);
    EXPECT_EQ(row[1], pal[7]);
    EXPECT_EQ(row[2], pal[7]);
    EXPECT_EQ(row[3], pal[9]);
    EXPECT_EQ(row[4], 1);
    EXPECT_EQ(row[5], 1);
    // The same cut by the clip's left edge.
    uint16_t cut[6] = {1, 1, 1, 1, 1, 1};
    draw_x2(data.data(), reinterpret_cast<uint8_t*>(cut + 1), 12, pal, 0, 0, 4, 1, 0, 0, 1, 0, 3,
            1);
    EXPECT_EQ(cut[1], 1);
    EXPECT_EQ(cut[2], pal[7]);
    EXPECT_EQ(cut[3], pal[9]);
    EXPECT_EQ(cut[4], 1);
}

TEST(Blitters, EighthsOfTheRawCoding) {
    test::ScopedFormat f(true);
    uint16_t pal[256] = {};
    for (int32_t b : {0x01, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xE0, 0xFF})
        pal[b] = 0x0841;
    for (int32_t b = 1; b < 256; b += 31) {
        uint16_t px = 0xF800;
        const uint8_t code = uint8_t(b);
        pal[b] = 0x0841;
        draw_e_565(&code, reinterpret_cast<uint8_t*>(&px), 2, pal, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1);
        EXPECT_EQ(px, uint16_t(0x0841 + ModelEighths(0xF800, 7 - (b >> 5)))) << b;
    }
    uint16_t red = 0xF800;
    const uint8_t b20 = 0x20;
    uint16_t zero[256] = {};
    draw_e_565(&b20, reinterpret_cast<uint8_t*>(&red), 2, zero, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(red, 0xB000);
    // 0xE0 and above replace; 0 leaves.
    uint16_t px = 0x1234;
    const uint8_t full = 0xE5, none = 0;
    zero[0xE5] = 0x4321;
    draw_e_565(&full, reinterpret_cast<uint8_t*>(&px), 2, zero, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(px, 0x4321);
    draw_e_565(&none, reinterpret_cast<uint8_t*>(&px), 2, zero, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(px, 0x4321);
    // 555 masks: 3/4 of 555 red 0x7C00 is 0x5800.
    uint16_t red555 = 0x7C00;
    draw_e_555(&b20, reinterpret_cast<uint8_t*>(&red555), 2, zero, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(red555, 0x5800);
    // 'A' level 4 over dst: src + half of dst; level 0 adds src only; level 8 replaces.
    const uint8_t a4[] = {0x84, 0x21, 0x08};
    uint16_t d = 0xFFFF;
    draw_a2_565(a4, reinterpret_cast<uint8_t*>(&d), 2, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(d, uint16_t(0x0821 + ((0xFFFF & 0xF7DE) >> 1)));
    const uint8_t a8[] = {0x88, 0x34, 0x12}, a0[] = {0x80, 0x01, 0x00};
    draw_a2_565(a8, reinterpret_cast<uint8_t*>(&d), 2, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(d, 0x1234);
    draw_a2_565(a0, reinterpret_cast<uint8_t*>(&d), 2, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(d, 0x1235);
}

// A one-pixel 'Z' picture of index 1 and relative depth b1 drawn over one element.
struct ZOne {
    uint16_t colour = 0x0000, element;
    uint16_t pal[256] = {};
    uint8_t data[6] = {0, 0, 0, 0, 1, 0};
    uint32_t mem[2] = {};
    ZOne(uint8_t b1, uint16_t e) : element(e) {
        data[5] = b1;
        pal[1] = 0xF800;
        mem[0] = colour;
        mem[1] = element;
    }
    uint8_t* surface() { return reinterpret_cast<uint8_t*>(mem); }
    uint16_t c() const { return uint16_t(mem[0]); }
    uint16_t z() const { return uint16_t(mem[1]); }
};

TEST(Blitters, DepthRulesOfTheZCoding) {
    test::ScopedFormat f(true);
    {
        ZOne t(5, 0x0010);
        draw_z(t.data, t.surface(), 4, 4, t.pal, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 10);
        EXPECT_EQ(t.c(), 0);
    }
    {
        ZOne t(5, 0x000F); // equal depths draw
        draw_z(t.data, t.surface(), 4, 4, t.pal, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 10);
        EXPECT_EQ(t.c(), 0xF800);
        EXPECT_EQ(t.z(), 0x000F);
    }
    {
        ZOne t(10, 0x0020); // 260: low byte 4 loses
        draw_z(t.data, t.surface(), 4, 4, t.pal, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 250);
        EXPECT_EQ(t.c(), 0);
        ZOne u(10, 0x0003);
        draw_z(u.data, u.surface(), 4, 4, u.pal, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 250);
        EXPECT_EQ(u.z(), 0x0104);
    }
    {
        barva_vody = 0x001F;
        ZOne t(0, 0x4050), u(0, 0x0050);
        draw_z_alpha(t.data, t.surface(), 4, 4, t.pal, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0x10);
        EXPECT_EQ(t.c(), 0x780F);
        EXPECT_EQ(t.z(), 0x4050);
        draw_z_alpha(u.data, u.surface(), 4, 4, u.pal, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0x10);
        EXPECT_EQ(u.c(), 0);
    }
    {
        // Counting: all hidden, no water.
        PLayer l = Background();
        clear_layer_zbuffer(l.get(), 0xFF);
        Pixels px = Source('Z');
        auto set = SetOf('Z', px);
        auto pal = Palette();
        int32_t dp = -1, ndp = -1;
        set->GetPic(1)->draw_picz_v(l.get(), 20, 15, pal.data(), 0, dp, ndp);
        EXPECT_EQ(dp, 0);
        EXPECT_EQ(ndp,
                  int32_t(std::count_if(px.begin(), px.end(), [](int32_t v) { return v >= 0; })));
        set->GetPic(1)->draw_picz_v(l.get(), 200, 200, pal.data(), 0, dp, ndp);
        EXPECT_EQ(dp, 0);
        EXPECT_EQ(ndp, 0);
        clear_layer_zbuffer(l.get(), 0);
        set->GetPic(1)->draw_picz_v(l.get(), 20, 15, pal.data(), 0, dp, ndp);
        EXPECT_GT(dp, 0);
        EXPECT_EQ(ndp, 0);
    }
}

TEST(Blitters, LongRowsOfTheZCodingAgainstThePlainPixels) {
    // Rows of long opaque runs broken by single holes, a run of holes and a block of eight holes
    // between blocks of pixels, and two rows of runs of every length from 1 to 7 between single
    // holes, with depths that win, tie (with 20 added) and lose against the layer's by the low
    // byte alone (250 added carries into the high byte, 0x1F0 brings a high byte of its own and
    // carries into it), drawn whole and cut at every side, with and without writing depths; those
    // writing depths also as grass is drawn, over rows just painted.
    test::ScopedFormat f(true);
    constexpr int32_t kPw = 37, kPh = 8, kLw = 64, kLh = 20;
    constexpr int16_t kPox = -3, kPoy = -5;
    const Pixels px = RandomZPixels(kPw, kPh, 99, [](int32_t r, int32_t c) {
        // Holes after runs of 1, 2, .. 7 pixels, the last row's three pixels further left.
        const int32_t short_runs[] = {1, 4, 8, 13, 19, 26, 34};
        const int32_t at = c + (r == 7 ? 3 : 0);
        return r >= 6 ? std::find(std::begin(short_runs), std::end(short_runs), at) !=
                            std::end(short_runs)
                      : c % 17 == 16 || (r == 2 && c < 5) || (r == 4 && c >= 30) ||
                            (r == 5 && c >= 8 && c < 16);
    });
    auto set = SetOf('Z', px, kPw, kPh, kPox, kPoy);
    auto pal = Palette();
    struct Case {
        const char* name;
        TRect clip;
        int32_t x, y;
    };
    const Case cases[] = {
        {"whole", Rect(0, 0, kLw, kLh), 10, 10},
        {"left cut in a run", Rect(17, 0, kLw, kLh), 10, 10},
        {"left cut in holes", Rect(10, 0, kLw, kLh), 9, 12},
        {"right cut", Rect(0, 0, 31, kLh), 10, 10},
        {"top and bottom cut", Rect(0, 7, kLw, 9), 10, 10},
        {"narrow", Rect(20, 0, 29, kLh), 10, 10},
    };
    // The picture is drawn with two blocks side by side at once where the processor can, and
    // one block at a time.
    const test::ScopedWideBlocks keep_wide;
    for (const bool wide : {true, false})
        for (const int32_t zoff : {20, 250, 0x1F0, -20, -0x1F0}) {
            const uint16_t zdef = uint16_t(std::abs(zoff));
            set_wide_made_blocks(wide);
            for (const Case& cc : cases) {
                // Drawn as a picture (from its colours and runs made ready), as grass and straight
                // from its codes by the blitter.
                PLayer layer = create_zlayer(kLw, kLh, "view"),
                       model = create_zlayer(kLw, kLh, "m");
                PLayer direct = create_zlayer(kLw, kLh, "direct");
                PLayer grass = create_zlayer(kLw, kLh, "grass");
                for (tlayer* l : {layer.get(), model.get(), direct.get(), grass.get()})
                    FillVarying(l, kLw, kLh);
                set_new_cliper_r(layer.get(), cc.clip);
                set_new_cliper_r(grass.get(), cc.clip);
                const TPic* pic = set->GetPic(1);
                pic->draw_picz(layer.get(), cc.x, cc.y, pal.data(), zoff);
                if (zoff > 0) TFastGrassBatch(grass.get()).draw(*pic, cc.x, cc.y, pal.data(), zoff);
                (zoff > 0 ? draw_z : draw_z_nowrite_z)(
                    pic->data.get(), direct->surface, direct->pitch, direct->zpitch, pal.data(),
                    cc.x, cc.y, kPw, kPh, kPox, kPoy, uint16_t(cc.clip.Left), uint16_t(cc.clip.Top),
                    uint16_t(cc.clip.Right - cc.clip.Left), uint16_t(cc.clip.Bottom - cc.clip.Top),
                    zdef);
                DrawZModel(model.get(), px, kPw, kPh, cc.x + kPox, cc.y + kPoy, cc.clip, zoff,
                           pal.data());
                for (int32_t row = 0; row < kLh; ++row)
                    for (int32_t col = 0; col < kLw; ++col)
                        for (const tlayer* l : {layer.get(), direct.get(), grass.get()}) {
                            if (l == grass.get() && zoff <= 0) continue;
                            const char* how = l == layer.get()   ? "picture"
                                              : l == grass.get() ? "grass"
                                                                 : "codes";
                            ASSERT_EQ(l->row(row)[col], model->row(row)[col])
                                << zoff << " / " << cc.name << " / " << how << " / wide " << wide
                                << " at " << col << "," << row;
                            ASSERT_EQ(l->zrow(row)[col], model->zrow(row)[col])
                                << zoff << " / " << cc.name << " / " << how << " / wide " << wide
                                << " depth at " << col << "," << row;
                        }
            }
        }
}

TEST(Blitters, ZPicturesCutByEitherEdgeAtEveryColumnOfABlock) {
    // A 'Z' picture whose rows hold blocks of eight columns full, with holes and with a single
    // pixel, drawn with its left or right part outside the window, the window's edge falling on
    // every column of a block and of the next, the window the layer's width or narrower, at the
    // layer's own edges too: each visible pixel in front is drawn, every other element stays.
    test::ScopedFormat f(true);
    constexpr int32_t kPw = 29, kPh = 6, kLw = 72, kLh = 14;
    constexpr int16_t kPox = -2, kPoy = -3;
    const Pixels px = RandomZPixels(kPw, kPh, 5, [](int32_t r, int32_t c) {
        return r == 1 ? c % 3 == 1 : r == 2 ? c != 12 : r == 4 ? (c >= 8 && c < 16) : false;
    });
    auto set = SetOf('Z', px, kPw, kPh, kPox, kPoy);
    const TPic* pic = set->GetPic(1);
    auto pal = Palette();
    struct Case {
        std::string name;
        TRect clip;
        int32_t x, y;
    };
    std::vector<Case> cases;
    // The picture's columns start at x + kPox; the window's edge moves over 17 of its columns.
    for (int32_t cut = 0; cut <= 16; ++cut) {
        const int32_t left = 30;
        cases.push_back({"left edge past column " + std::to_string(cut), Rect(left, 0, kLw, kLh),
                         left - cut - kPox, 6});
        cases.push_back({"right edge past column " + std::to_string(cut), Rect(0, 0, 40, kLh),
                         40 - 1 - cut - kPox, 6});
        cases.push_back({"layer's left edge past column " + std::to_string(cut),
                         Rect(0, 0, kLw, kLh), -cut - kPox, 6});
        cases.push_back({"layer's right edge past column " + std::to_string(cut),
                         Rect(0, 0, kLw, kLh), kLw - 1 - cut - kPox, 6});
        for (const int32_t width : {7, 8, 9, 12})
            cases.push_back(
                {"window " + std::to_string(width) + " wide from column " + std::to_string(cut),
                 Rect(20, 2, 20 + width, 11), 20 - cut - kPox, 6});
    }
    const test::ScopedWideBlocks keep_wide;
    for (const bool wide : {true, false})
        for (const int32_t zoff : {20, 250, -20}) {
            set_wide_made_blocks(wide);
            for (const Case& cc : cases) {
                PLayer layer = create_zlayer(kLw, kLh, "view"),
                       model = create_zlayer(kLw, kLh, "m");
                for (tlayer* l : {layer.get(), model.get()})
                    FillVarying(l, kLw, kLh);
                set_new_cliper_r(layer.get(), cc.clip);
                pic->draw_picz(layer.get(), cc.x, cc.y, pal.data(), zoff);
                DrawZModel(model.get(), px, kPw, kPh, cc.x + kPox, cc.y + kPoy, cc.clip, zoff,
                           pal.data());
                for (int32_t row = 0; row < kLh; ++row)
                    for (int32_t col = 0; col < kLw; ++col) {
                        ASSERT_EQ(layer->row(row)[col], model->row(row)[col])
                            << zoff << " / " << cc.name << " / wide " << wide << " at " << col
                            << "," << row;
                        ASSERT_EQ(layer->zrow(row)[col], model->zrow(row)[col])
                            << zoff << " / " << cc.name << " / wide " << wide << " depth at " << col
                            << "," << row;
                    }
            }
        }
}

TEST(Blitters, AZPictureFollowsItsPalettesWhereverTheirColoursChange) {
    // A 'Z' picture keeps its colours through the last few palettes it was drawn with: a palette
    // changed in place (also when another picture drawn through it saw the change first), six
    // palettes drawn in turn (more than are kept) and the same colours at another address must
    // all draw what the palette holds at the time of drawing.
    test::ScopedFormat f(true);
    constexpr int32_t kPw = 29, kPh = 3;
    Pixels px(kPw * kPh);
    for (int32_t i = 0; i < kPw * kPh; ++i)
        px[size_t(i)] = i % 13 == 6 ? -1 : test::ZPix(1 + i % 200, 40);
    auto set = SetOf('Z', px, kPw, kPh, 0, 0);
    std::vector<std::array<uint16_t, 256>> pals(6, Palette());
    for (size_t k = 0; k < pals.size(); ++k)
        for (uint16_t& c : pals[k])
            c = uint16_t(c ^ (0x0841 * (k + 1)));
    auto other = SetOf('Z', px, kPw, kPh, 0, 0);
    auto expect_drawn_of = [&](const TPicSet& pics, const uint16_t* pal, int32_t zoff,
                               const std::string& what) {
        PLayer l = create_zlayer(40, 8, "view");
        clear_layer(l.get(), 0x7777);
        clear_layer_zbuffer(l.get(), 10);
        pics.GetPic(1)->draw_picz(l.get(), 2, 3, pal, zoff);
        for (int32_t r = 0; r < kPh; ++r)
            for (int32_t c = 0; c < kPw; ++c) {
                const int32_t v = px[size_t(r) * size_t(kPw) + size_t(c)];
                ASSERT_EQ(l->row(3 + r)[2 + c], v < 0 ? 0x7777 : pal[size_t(v >> 8)])
                    << what << " at " << c << "," << r;
                ASSERT_EQ(l->zrow(3 + r)[2 + c], v < 0 || zoff < 0 ? 10 : 40 + zoff)
                    << what << " at " << c << "," << r;
            }
    };
    auto expect_drawn = [&](const uint16_t* pal, int32_t zoff, const std::string& what) {
        expect_drawn_of(*set, pal, zoff, what);
    };
    expect_drawn(pals[0].data(), 5, "first");
    pals[0][1] = 0x1234;
    pals[0][77] = 0x4321;
    expect_drawn(pals[0].data(), 5, "changed in place");
    expect_drawn_of(*other, pals[0].data(), 5, "another picture");
    pals[0][2] = 0x2345;
    expect_drawn(pals[0].data(), 5, "changed again");
    expect_drawn_of(*other, pals[0].data(), 5, "another picture after the change seen first");
    for (int32_t round = 0; round < 2; ++round)
        for (size_t k = 0; k < pals.size(); ++k)
            expect_drawn(pals[k].data(), round ? -20 : 20, "palette " + std::to_string(k));
    const std::array<uint16_t, 256> copy = pals[3];
    expect_drawn(copy.data(), 7, "a copy");
}

TEST(Blitters, PalettesHeldStillAreComparedAgainInEachHold) {
    // In a hold a palette is compared at its first drawing only; one changed between holds, or
    // between a drawing outside any hold and a hold, must draw its new colours in the next hold,
    // and outside holds every drawing sees the palette of the time.
    test::ScopedFormat f(true);
    constexpr int32_t kPw = 21, kPh = 2;
    auto set = NumberedZPicture(kPw, kPh);
    std::array<uint16_t, 256> pal = Palette();
    auto expect_drawn = [&](const std::string& what) {
        PLayer l = create_zlayer(32, 4, "view");
        clear_layer(l.get(), 0x7777);
        clear_layer_zbuffer(l.get(), 10);
        set->GetPic(1)->draw_picz(l.get(), 1, 1, pal.data(), 5);
        for (int32_t i = 0; i < kPw * kPh; ++i)
            ASSERT_EQ(l->row(1 + i / kPw)[1 + i % kPw], pal[size_t(1 + i)]) << what << " at " << i;
    };
    // Each step changes the palette, then draws in the holds given (0: outside any).
    struct Step {
        const char* what;
        int32_t holds;
    };
    const Step steps[] = {
        {"first, in a hold", 1},         {"changed after a hold, in the next", 1},
        {"changed, in nested holds", 2}, {"changed, outside", 0},
        {"changed, outside again", 0},   {"changed after a drawing outside, in a hold", 1},
    };
    uint16_t k = 1;
    for (const Step& step : steps) {
        for (int32_t i = 1; i <= kPw * kPh; i += 3)
            pal[size_t(i)] = uint16_t(pal[size_t(i)] ^ (0x0841 * k++));
        std::vector<std::unique_ptr<TPalettesHeld>> held;
        held.reserve(size_t(step.holds));
        for (int32_t h = 0; h < step.holds; ++h)
            held.push_back(std::make_unique<TPalettesHeld>());
        expect_drawn(step.what);
        expect_drawn(std::string(step.what) + ", drawn again");
    }
}

TEST(Blitters, InOneHoldAPictureDrawsThroughEachOfMorePalettesThanItKeeps) {
    // One picture drawn in one hold through six palettes, more than it keeps colours for, each
    // twice running and then in turns, forwards and backwards: every drawing shows the colours of
    // its own palette, however the kept ones gave way to each other.
    test::ScopedFormat f(true);
    constexpr int32_t kPw = 9, kPh = 1;
    auto set = NumberedZPicture(kPw, kPh);
    std::vector<std::array<uint16_t, 256>> pals(6, Palette());
    for (size_t k = 0; k < pals.size(); ++k)
        for (int32_t i = 1; i <= kPw; ++i)
            pals[k][size_t(i)] = uint16_t(0x1000 * (k + 1) + size_t(i));
    PLayer l = create_zlayer(16, 2, "view");
    const TPalettesHeld held;
    std::vector<size_t> order;
    for (size_t k = 0; k < pals.size(); ++k)
        order.insert(order.end(), {k, k});
    for (size_t k = 0; k < pals.size(); ++k)
        order.push_back(k);
    for (size_t k = pals.size(); k-- > 0;)
        order.push_back(k);
    for (size_t n = 0; n < order.size(); ++n) {
        const size_t k = order[n];
        clear_layer_zbuffer(l.get(), 10);
        set->GetPic(1)->draw_picz(l.get(), 0, 0, pals[k].data(), 5);
        for (int32_t i = 0; i < kPw; ++i)
            ASSERT_EQ(l->row(0)[i], pals[k][size_t(1 + i)])
                << "drawing " << n << ", palette " << k << " at " << i;
    }
}

TEST(Blitters, APictureFollowsItsPalettesPastTheThousandsRemembered) {
    // More palettes than are remembered, drawn in turn, each changed in place between two rounds:
    // every drawing shows the palette's colours of the time, after all were forgotten at once.
    test::ScopedFormat f(true);
    constexpr int32_t kPw = 9, kPh = 1;
    auto set = NumberedZPicture(kPw, kPh);
    std::vector<std::array<uint16_t, 256>> pals(1500, Palette());
    PLayer l = create_zlayer(16, 2, "view");
    for (int32_t round = 0; round < 2; ++round)
        for (size_t k = 0; k < pals.size(); ++k) {
            pals[k][1 + k % kPw] = uint16_t(k * 7 + size_t(round) * 0x5555);
            clear_layer_zbuffer(l.get(), 10);
            set->GetPic(1)->draw_picz(l.get(), 0, 0, pals[k].data(), 5);
            for (int32_t i = 0; i < kPw; ++i)
                ASSERT_EQ(l->row(0)[i], pals[k][size_t(1 + i)])
                    << "round " << round << ", palette " << k << " at " << i;
        }
}

TEST(Blitters, RowDepthsOfAlphaAndShadows) {
    test::ScopedFormat f(true);
    // zoff 100, oy -40: row 0 has 139, row 39 100, row 40 99; whole-word compare.
    Pixels col(141, test::APix(8, 0x0001));
    auto set = SetOf('A', col, 1, 141, 0, -40);
    PLayer l = create_zlayer(1, 141, "a");
    for (int32_t r = 0; r < 141; ++r)
        l->zrow(r)[0] = uint16_t(r == 0 ? 139 : r == 39 ? 100 : r == 40 ? 100 : 0);
    set->GetPic(1)->draw_picz(l.get(), 0, 40, nullptr, 100);
    EXPECT_EQ(l->row(0)[0], 1);
    EXPECT_EQ(l->row(39)[0], 1);
    EXPECT_EQ(l->row(40)[0], 0);  // 99 < 100
    EXPECT_EQ(l->row(140)[0], 1); // v = 0 over 0
    l->zrow(140)[0] = 0x4000;     // a water mark wins against a whole-word compare
    l->row(140)[0] = 0;
    set->GetPic(1)->draw_picz(l.get(), 0, 40, nullptr, 100);
    EXPECT_EQ(l->row(140)[0], 0);
    // zed2 compares 0x20 with the element's low byte.
    l->zrow(5)[0] = 0x0121;
    l->row(5)[0] = 0;
    set->GetPic(1)->draw_picz(l.get(), 0, 40, nullptr, -0x0120);
    EXPECT_EQ(l->row(5)[0], 0);
    l->zrow(5)[0] = 0x0320;
    set->GetPic(1)->draw_picz(l.get(), 0, 40, nullptr, -0x0120);
    EXPECT_EQ(l->row(5)[0], 1);

    // A shadow with v = 0x0200 over 0x0140 leaves 0x0040 and halves the colour.
    const uint8_t sh[] = {0x81};
    uint32_t mem[2] = {0xFFFF, 0x0140};
    draw_zs_565(sh, reinterpret_cast<uint8_t*>(mem), 4, 4, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0x0200);
    EXPECT_EQ(mem[0], 0x7BEFu);
    EXPECT_EQ(mem[1], 0x0040u);
    draw_zs_565(sh, reinterpret_cast<uint8_t*>(mem), 4, 4, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0x0200);
    EXPECT_EQ(mem[0], 0x39E7u);
}

TEST(Blitters, WrapAroundLayers) {
    test::ScopedFormat f(true);
    auto pal = Palette();
    Pixels px = Source('Z');
    auto set = SetOf('Z', px);
    // At origin 0, 0 the wrap-around blitter draws as the plain one.
    PLayer a = Background(), b = Background();
    const TPic* pic = set->GetPic(1);
    draw_z(pic->data.get(), a->surface, a->pitch, a->zpitch, pal.data(), 20, 15, kW, kH, kOx, kOy,
           0, 0, 40, 30, 20);
    draw_z_float(pic->data.get(), b->surface, b->pitch, b->zpitch, pal.data(), 20, 15, kW, kH, kOx,
                 kOy, 0, 0, 40, 30, 20, 0, 0, 40, 30);
    EXPECT_EQ(test::LayerChecksum(*a), test::LayerChecksum(*b));
    EXPECT_EQ(test::LayerChecksum(*a, true), test::LayerChecksum(*b, true));

    // Origin x = 37: logical columns 0..2 are memory 37..39, the rest from memory column 0; the
    // rows crossing the bottom continue at row 0.
    PLayer plain = create_zlayer(60, 60, "plain");
    PLayer wrapped = create_zlayer(40, 30, "wrapped");
    Pixels full(kW * kH);
    for (int32_t i = 0; i < kW * kH; ++i)
        full[i] = test::ZPix(1 + i, 0);
    auto set2 = SetOf('Z', full);
    const TPic* p2 = set2->GetPic(1);
    p2->draw_picz(plain.get(), 4, 30, pal.data(), 1);
    wrapped->float_begin = true;
    wrapped->x = 37;
    wrapped->y = 5;
    p2->draw_picz(wrapped.get(), 4, 30, pal.data(), 1); // rows 24..30, the last clipped
    for (int32_t r = 24; r < 30; ++r)
        for (int32_t lx = 0; lx < kW; ++lx) {
            int32_t mem = (lx + 37) % 40, mrow = (r + 5) % 30;
            ASSERT_EQ(wrapped->row(mrow)[mem], plain->row(r)[lx]) << lx << "," << r;
        }
    // Shadows wrap the same way.
    PLayer sw = create_zlayer(40, 30, "sw");
    sw->float_begin = true;
    sw->x = 37;
    clear_layer(sw.get(), 0xFFFF);
    auto shadow = SetOf('S', Pixels(kW * kH, 0));
    shadow->GetPic(1)->draw_picz(sw.get(), 4, 6, nullptr, 10);
    EXPECT_EQ(sw->row(0)[37], 0x7BEF);
    EXPECT_EQ(sw->row(0)[0], 0x7BEF);
    EXPECT_EQ(sw->row(0)[9], 0x7BEF);
    EXPECT_EQ(sw->row(0)[10], 0xFFFF);
    EXPECT_EQ(sw->row(0)[36], 0xFFFF);
    EXPECT_EQ(sw->row(7)[0], 0xFFFF);
}

TEST(Blitters, SeeThroughPatterns) {
    test::ScopedFormat f(true);
    auto pal = Palette();
    Pixels full(16 * 16, test::ZPix(1, 0));
    auto set = SetOf('Z', full, 16, 16, 0, 0);
    for (int32_t mode : {1, 2, 3}) {
        PLayer l = create_zlayer(16, 16, "l");
        set->GetPic(1)->draw_picz_up(l.get(), 0, 0, pal.data(), 20, 30, mode);
        int32_t drawn = 0;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                bool on = l->zrow(y)[x] == 50;
                drawn += on;
                bool want = mode == 2   ? (x + y) % 2 == 0
                            : mode == 3 ? x % 2 == 0 && y % 2 == 0
                                        : !(y % 2 == 1 && x % 2 == 0);
                ASSERT_EQ(on, want) << mode << " " << x << "," << y;
            }
        EXPECT_EQ(drawn, mode == 1 ? 192 : mode == 2 ? 128 : 64);
    }
    // Raised depth 50 shows through 45.
    PLayer l = create_zlayer(2, 2, "l");
    clear_layer_zbuffer(l.get(), 45);
    set->GetPic(1)->draw_picz_up(l.get(), 0, 0, pal.data(), 20, 30, 3);
    EXPECT_EQ(l->zrow(0)[0], 50);
    uint64_t before = test::LayerChecksum(*l);
    set->GetPic(1)->draw_picz_up(l.get(), 0, 0, pal.data(), 20, 30, 4);
    EXPECT_EQ(test::LayerChecksum(*l), before);
}

TEST(Blitters, SeeThroughTheBackground) {
    test::ScopedFormat f(true);
    // Row codes 0xFF03, 0x0000: three pixels left alone, the fourth the first of the area.
    Pixels px = {-1, -1, -1, 0, 1, 2, -1, 3};
    test::GameArchive archive(
        {{"t.gmt", WriteSpriteFile('T', false, {test::Picture('T', px, 4, 2)})}});
    TPicSet set("t.gmt");
    ASSERT_EQ(set.tr_size, 16);
    PLayer l = create_layer(6, 3, "l");
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 6; ++x)
            l->row(y)[x] = uint16_t(10 * y + x + 1);
    set.GetPic(1)->draw_pic_tr(l.get(), 1, 1);
    EXPECT_EQ(l->row(1)[1], 12);
    EXPECT_EQ(l->row(1)[3], 14);
    EXPECT_EQ(l->row(1)[4], 12); // the first pixel of the area behind
    EXPECT_EQ(l->row(2)[1], 13);
    EXPECT_EQ(l->row(2)[2], 14);
    EXPECT_EQ(l->row(2)[3], 24);
    EXPECT_EQ(l->row(2)[4], 15);
    // Clipped: the area is narrower, and indices past it leave their pixels alone.
    PLayer c = create_layer(6, 3, "c");
    for (int32_t x = 0; x < 6; ++x)
        c->row(2)[x] = uint16_t(100 + x);
    set_new_cliper_r(c.get(), Rect(0, 2, 6, 3));
    set.GetPic(1)->draw_pic_tr(c.get(), 1, 1);
    EXPECT_EQ(c->row(2)[1], 101 + 1); // index 1 of the one-row area (1..4)
    EXPECT_EQ(c->row(2)[2], 103);
    EXPECT_EQ(c->row(2)[4], 104); // index 3 is in the area: pixel 4
    EXPECT_EQ(c->row(1)[4], 0);

    // A set without a work buffer cannot draw.
    TPicSet bare("bare", 1);
    auto file = WriteSpriteFile('T', false, {test::Picture('T', px, 4, 2)});
    bare.load_picfile_image("bare", file.data(), file.size());
    try {
        bare.GetPic(1)->draw_pic_tr(l.get(), 1, 1);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(std::string(e.what()).rfind("draw_tr: small buffer! (", 0), 0u);
    }
}

// Positions near the integer limits (a picture offset added to them leaves the 32-bit range)
// clip away: nothing is drawn and nothing overflows.
TEST(Blitters, PositionsNearTheIntegerLimitsDrawNothing) {
    test::ScopedFormat f(true);
    barva_vody = kWater;
    auto pal = Palette();
    const int32_t far[] = {INT32_MIN, INT32_MIN + 2, INT32_MAX - 2, INT32_MAX};
    for (const Mode& mode : Modes()) {
        auto set = SetOf(mode.typ, Source(mode.typ));
        PLayer layer = Background();
        const uint64_t before = test::LayerChecksum(*layer) ^ test::LayerChecksum(*layer, true);
        for (int32_t x : far)
            for (int32_t y : {INT32_MIN, 15, INT32_MAX})
                mode.draw(*set->GetPic(1), layer.get(), x, y, pal.data());
        for (int32_t y : far)
            mode.draw(*set->GetPic(1), layer.get(), 20, y, pal.data());
        EXPECT_EQ(test::LayerChecksum(*layer) ^ test::LayerChecksum(*layer, true), before)
            << mode.name;
    }
    blit::TVisible v{};
    EXPECT_FALSE(blit::Clip(INT32_MAX, 0, 13, 7, -4, -6, 0, 0, 40, 30, v));
    EXPECT_FALSE(blit::Clip(INT32_MIN, 0, 13, 7, -4, -6, 0, 0, 40, 30, v));
    ASSERT_TRUE(blit::Clip(INT32_MAX - 8, 6, 13, 7, -4, -6, INT32_MAX - 20, 0, 20, 30, v));
    EXPECT_EQ(v.L, INT32_MAX - 12);
    EXPECT_EQ(v.w, 12);
    EXPECT_EQ(v.cl, 0);
}

TEST(Blitters, WrapGivesThePositionInTheMemory) {
    // Inside the memory, one and two sizes past either end, and far off: v mod m in 0..m-1.
    struct Case {
        int64_t v;
        int32_t m;
        int32_t want;
    };
    const Case cases[] = {
        {0, 7, 0},
        {6, 7, 6},
        {7, 7, 0},
        {13, 7, 6},
        {14, 7, 0},
        {20, 7, 6},
        {-1, 7, 6},
        {-7, 7, 0},
        {-8, 7, 6},
        {-14, 7, 0},
        {-15, 7, 6},
        {1000003, 7, 4},
        {-1000003, 7, 3},
        {0, 1, 0},
        {-1, 1, 0},
        {5, 1, 0},
        {INT32_MAX, 1920, 127},
        {int64_t(INT32_MIN) - 5, 1080, 227},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blit::Wrap(c.v, c.m), c.want) << c.v << " mod " << c.m;
}

// The 5-5-5 twins through the dispatch, one pixel each over a white 555 pixel: the masks of
// the half and eighths blends are 555's (0x7BDE, 0x739C, 0x6318), the 'A' colours are turned
// into 555 at loading, and the water mix picks its mask from the format at each call.
TEST(Blitters, FiveFiveFiveTwinsThroughTheDispatch) {
    test::ScopedFormat f(false);
    const uint16_t oldWater = barva_vody;
    barva_vody = 0x001F;
    uint16_t pal[256] = {};
    pal[1] = 0x7C00;
    pal[2] = 0x0000;
    struct Case {
        const char* name;
        uint8_t typ;
        int32_t pixel;
        uint16_t element;
        std::function<void(const TPic&, tlayer*)> draw;
        uint16_t colour, depth; // expected
    };
    const std::vector<Case> cases = {
        {"X half of black", 'X', 2, 0,
         [&](const TPic& p, tlayer* l) { p.draw_pichalf(l, 0, 0, pal); }, 0x3DEF, 0},
        {"S flat", 'S', 0, 0, [&](const TPic& p, tlayer* l) { p.draw_pic(l, 0, 0, nullptr); },
         0x3DEF, 0},
        // v = 0x0200 over 0x0140: drawn, the element keeps its low byte.
        {"S depth", 'S', 0, 0x0140,
         [&](const TPic& p, tlayer* l) { p.draw_picz(l, 0, 0, nullptr, 0x0200); }, 0x3DEF, 0x0040},
        {"S depth behind", 'S', 0, 0x0201,
         [&](const TPic& p, tlayer* l) { p.draw_picz(l, 0, 0, nullptr, 0x0200); }, 0x7FFF, 0x0201},
        // 565 0x0841 (1, 2, 1) is 555 0x0421; level 4 adds half of the white.
        {"A level 4", 'A', test::APix(4, 0x0841), 0,
         [&](const TPic& p, tlayer* l) { p.draw_pic(l, 0, 0, nullptr); }, 0x4210, 0},
        // Level 2 adds six eighths: a quarter plus a half of each channel.
        {"A level 2", 'A', test::APix(2, 0x0841), 0,
         [&](const TPic& p, tlayer* l) { p.draw_pic(l, 0, 0, nullptr); },
         uint16_t(0x0421 + 0x1CE7 + 0x3DEF), 0},
        {"A zed2 level 8", 'A', test::APix(8, 0x0841), 0x0120,
         [&](const TPic& p, tlayer* l) { p.draw_picz(l, 0, 0, nullptr, -0x0120); }, 0x0421, 0x0120},
        // Hidden over water: half the palette colour plus half the water colour.
        {"Z in water", 'Z', test::ZPix(1, 0), 0x4050,
         [&](const TPic& p, tlayer* l) {
             TPICSET_setwatermode(true);
             p.draw_picz(l, 0, 0, pal, 0x10);
             TPICSET_setwatermode(false);
         },
         0x3C0F, 0x4050},
        {"S wrap-around", 'S', 0, 0,
         [&](const TPic& p, tlayer* l) {
             l->float_begin = true;
             p.draw_picz(l, 0, 0, nullptr, 5);
             l->float_begin = false;
         },
         0x3DEF, 0},
    };
    for (const Case& c : cases) {
        auto set = SetOf(c.typ, Pixels{c.pixel}, 1, 1, 0, 0);
        PLayer l = create_zlayer(2, 1, "555");
        l->row(0)[0] = 0x7FFF;
        l->zrow(0)[0] = c.element;
        c.draw(*set->GetPic(1), l.get());
        EXPECT_EQ(l->row(0)[0], c.colour) << c.name;
        EXPECT_EQ(l->zrow(0)[0], c.depth) << c.name;
    }
    barva_vody = oldWater;
}

TEST(Blitters, DispatchErrors) {
    test::ScopedFormat f(true);
    uint16_t pal[256] = {};
    auto e = SetOf('E', Pixels(kW * kH, 1));
    auto z = SetOf('Z', Pixels(kW * kH, test::ZPix(1, 0)));
    auto q = SetOf('Q', Pixels(kW * kH, 1));
    PLayer flat = create_layer(40, 30, "flat");
    PLayer deep = create_zlayer(40, 30, "deep");
    PLayer floating = create_zlayer(40, 30, "float");
    floating->float_begin = true;
    struct Case {
        const char* text;
        std::function<void()> run;
    };
    for (const Case& c : std::vector<Case>{
             {"TPic.draw_pic: unknow typ=Z",
              [&] { z->GetPic(1)->draw_pic(flat.get(), 0, 0, pal); }},
             {"TPic.draw_pic: unknow typ=Q",
              [&] { q->GetPic(1)->draw_pic(flat.get(), 0, 0, pal); }},
             {"TPic.draw_pic: dest_layer=nil!",
              [&] { e->GetPic(1)->draw_pic(nullptr, 0, 0, pal); }},
             {"TPic.draw_pic: dest_layer is float!",
              [&] { e->GetPic(1)->draw_pic(floating.get(), 0, 0, pal); }},
             {"TPic.draw_picz: no float, unknow typ=E",
              [&] { e->GetPic(1)->draw_picz(deep.get(), 0, 0, pal, 4); }},
             {"TPic.draw_picz:  float mode, unknow typ=E",
              [&] { e->GetPic(1)->draw_picz(floating.get(), 0, 0, pal, 4); }},
             {"TPic.draw_picz: dest_layer no zbuffer",
              [&] { z->GetPic(1)->draw_picz(flat.get(), 0, 0, pal, 4); }},
             {"TPic.draw_picz: dest_layer=nil!",
              [&] { z->GetPic(1)->draw_picz(nullptr, 0, 0, pal, 4); }},
             {"TPic.draw_picup: unknow mode=5",
              [&] { z->GetPic(1)->draw_picz_up(deep.get(), 0, 0, pal, 4, 4, 5); }},
             {"TPic.draw_picup: unknow typ=E",
              [&] { e->GetPic(1)->draw_picz_up(deep.get(), 0, 0, pal, 4, 4, 1); }},
             {"TPic.draw_piczup: dest_layer is float!",
              [&] { z->GetPic(1)->draw_picz_up(floating.get(), 0, 0, pal, 4, 4, 1); }},
             {"TPic.draw_pichalf: unknow typ=E",
              [&] { e->GetPic(1)->draw_pichalf(flat.get(), 0, 0, pal); }},
             {"TPic.draw_pichalf: pal=nil!",
              [&] { e->GetPic(1)->draw_pichalf(flat.get(), 0, 0, nullptr); }},
             {"TPic.draw_picz_v: unknow typ=E",
              [&] {
                  int32_t dp, ndp;
                  e->GetPic(1)->draw_picz_v(deep.get(), 0, 0, pal, 4, dp, ndp);
              }},
         }) {
        try {
            c.run();
            ADD_FAILURE() << "nothing raised: " << c.text;
        } catch (const EAssertionFailed& ex) {
            EXPECT_EQ(std::string(ex.what()).rfind(std::string(c.text) + " (", 0), 0u) << ex.what();
        }
    }
    // A picture that is not ready draws nothing and asserts nothing.
    TPic blank(nullptr);
    blank.typ = 'Q';
    blank.draw_pic(nullptr, 0, 0, nullptr);
    blank.draw_picz_up(nullptr, 0, 0, nullptr, 0, 0, 9);
    int32_t dp = 7, ndp = 7;
    blank.draw_picz_v(nullptr, 0, 0, nullptr, 0, dp, ndp);
    EXPECT_EQ(dp, 7);
    // Fast grass switches the water mode off, whatever it draws.
    TPICSET_setwatermode(true);
    z->GetPic(1)->draw_picz_fastgrass(deep.get(), 5, 5, pal, 3);
    EXPECT_FALSE(watermode);
    // A clip outside the layer is cut to it: nothing is written outside.
    set_new_cliper_r(flat.get(), Rect(-100, -100, 1000, 1000));
    e->GetPic(1)->draw_pic(flat.get(), 38, 29, pal);
}

} // namespace
} // namespace kelm
