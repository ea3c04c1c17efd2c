// Packed data from strangers: random codes that pass the load-time checks (empty runs, runs past
// the row ends, odd row offsets, coverage bytes above level 8, indices anywhere in the area
// behind a 'T' picture) drawn through every drawing operation at random places and clips must
// leave every pixel and depth element outside the clip as it was.
#include "core/diag/exception.h"
#include "pictures/picset.h"
#include "pictures/sprite_coding.h"
#include "pictures/tests/pictures_test_util.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Makes pseudo-random packed pictures, keeps those CheckPictureData accepts, and draws each in six
// ways under a random clip, five of them compared outside the clip with a copy taken before.
// TStrayData supplies the codes and also the sizes, offsets, clips and positions from one fixed
// seed, so adding or removing a call of Next changes every later picture. Accepted pictures go
// through WriteSpriteFile and load_picfile_image before DrawStrayPicture draws them, so the loader
// takes part too.
class TStrayData {
public:
    uint32_t Next() {
        // Unsigned arithmetic wraps modulo 2^32 by design. The low 8 bits of such a generator
        // repeat after short periods, so they are shifted out and 24 bits remain.
        seed_ = seed_ * 1103515245u + 12345u;
        return seed_ >> 8;
    }

    // Codes for a picture of dx x dy in coding typ, biased towards the awkward values.
    std::vector<uint8_t> Codes(uint8_t typ, uint16_t dx, uint16_t dy) {
        // Chosen once per call, so all codes of one picture share the same bias.
        const uint32_t mode = Next() % 4;
        auto byte = [&]() -> uint8_t {
            switch (mode) {
            case 0:
                return uint8_t(Next());
            case 1:
                return uint8_t(Next() % 4); // empty and one-pixel runs
            case 2:
                return uint8_t(0x80 | (Next() % 0x80));
            default:
                // Two 0xFF bytes in a row make the T code 0xFFFF, a skip of 255 pixels, far past
                // the end of any row made here.
                return uint8_t(Next() % 2 ? 0xFF : Next());
            }
        };
        std::vector<uint8_t> d;
        if (typ == 'Z' || typ == 'T') {
            // Counted in bytes. A row without empty runs needs at most 2 * dx of them, so one
            // starting at 0 has room to spare; rows may share codes.
            const size_t codes = 4 * size_t(dx) + Next() % 64;
            d.resize(4 * size_t(dy));
            for (uint16_t r = 0; r < dy; ++r) {
                // Offsets run from 0 to codes inclusive. Odd ones start in the middle of a pair,
                // and one equal to codes leaves the row no data, which the check refuses.
                uint32_t off = Next() % 3 == 0 ? 0 : uint32_t(Next() % (codes + 1));
                // T counts its offsets from the start of the data, Z from the end of the table, so
                // only T has the table's length added.
                if (typ == 'T') off += 4 * uint32_t(dy);
                Put32(d.data() + 4 * r, off);
            }
            for (size_t i = 0; i < codes; ++i)
                d.push_back(byte());
            return d;
        }
        // At least dx * dy bytes, so an E picture always passes the check; the other codings may
        // still run short through empty runs or the bytes that follow a code.
        const size_t n = size_t(dx) * dy * (1 + Next() % 3) + Next() % 16;
        for (size_t i = 0; i < n; ++i)
            d.push_back(byte());
        return d;
    }

private:
    uint32_t seed_ = 20261231;
};

// Every way a picture is drawn, k = 0..4; k = 5 draws into a wrap-around layer.
void DrawStrayPicture(const TPic& pic, tlayer* l, int32_t k, int32_t x, int32_t y,
                      const uint16_t* pal, TStrayData& rnd) {
    switch (k) {
    case 0:
        pic.draw_pic(l, x, y, pal);
        pic.draw_pichalf(l, x, y, pal);
        break;
    case 1:
        // The depth offset runs from -150 to 149, covering drawing with and without writing depth.
        pic.draw_picz(l, x, y, pal, int32_t(rnd.Next() % 300) - 150);
        break;
    case 2:
        TPICSET_setwatermode(true);
        pic.draw_picz(l, x, y, pal, 30);
        TPICSET_setwatermode(false);
        pic.draw_picz_fastgrass(l, x, y, pal, 30);
        break;
    case 3: {
        // Only patterns 1 to 3 are asked for.
        pic.draw_picz_up(l, x, y, pal, 10, 20, 1 + int32_t(rnd.Next() % 3));
        int32_t dp = 0, ndp = 0;
        pic.draw_picz_v(l, x, y, pal, 10, dp, ndp);
        break;
    }
    case 4:
        pic.draw_pic_tr(l, x, y);
        break;
    default:
        pic.draw_picz(l, x, y, pal, 40);
        pic.draw_picz_fastgrass(l, x, y, pal, 30);
        break;
    }
}

TEST(StrayPictureData, AcceptedCodesDrawNothingOutsideTheClip) {
    constexpr int32_t W = 90, H = 60;
    const test::ScopedFormat keep(false);
    TStrayData rnd;
    const uint8_t types[] = {'X', 'S', 'A', 'E', 'Z', 'T'};
    uint16_t pal[512];
    for (int32_t i = 0; i < 512; ++i)
        pal[i] = uint16_t(uint32_t(i) * 2654435761u >> 16);
    int32_t accepted = 0;
    for (int32_t iter = 0; iter < 2500; ++iter) {
        const uint8_t typ = types[rnd.Next() % 6];
        // About one picture in four may be up to 70 wide, the others at most 12. The 1 + matters:
        // a picture of width 0 would be accepted without its codes being looked at.
        const auto dx = uint16_t(1 + rnd.Next() % (rnd.Next() % 4 == 0 ? 70 : 12));
        const auto dy = uint16_t(1 + rnd.Next() % 12);
        TSpritePicture p;
        p.dx = dx;
        p.dy = dy;
        p.data = rnd.Codes(typ, dx, dy);
        if (!CheckPictureData(typ, dx, dy, p.data.data(), p.data.size()).empty()) continue;
        ++accepted;
        p.extra = SpriteOffsetBlock(int16_t(int32_t(rnd.Next() % 21) - 10),
                                    int16_t(int32_t(rnd.Next() % 21) - 10));
        // Set before loading, because the colours of A pictures are converted to the current
        // format at that time.
        PixForm565 = rnd.Next() % 2 == 0;
        const std::vector<uint8_t> file = WriteSpriteFile(typ, false, {p});
        TPicSet set("stray", 1);
        set.load_picfile_image("stray", file.data(), file.size());
        if (typ == 'T') {
            // A set built by hand has no work buffer, and draw_pic_tr refuses to draw without one.
            // It holds a whole layer; tr_size is in bytes, 2 * 90 * 60 = 10800.
            set.tr_buffer = std::make_unique<uint16_t[]>(size_t(W) * H);
            set.tr_size = 2 * W * H;
        }
        const TPic* pic = set.GetPic(1);
        ASSERT_TRUE(pic);
        for (int32_t k = 0; k < 6; ++k) {
            // A new layer for each way of drawing, so that a stray write is reported under the way
            // that made it.
            PLayer l = create_zlayer(W, H, "stray");
            for (int32_t yy = 0; yy < H; ++yy)
                for (int32_t xx = 0; xx < W; ++xx) {
                    l->row(yy)[xx] = uint16_t(xx * 31 + yy * 977);
                    l->zrow(yy)[xx] = uint16_t((xx * 7 + yy) & 0xC0FF);
                }
            // Left is 0 to 39, top 0 to 29, right 40 to 89 and bottom 30 to 59, so the clip is
            // never empty and stays inside the 90 x 60 layer.
            const TRect clip = Rect(int32_t(rnd.Next() % 40), int32_t(rnd.Next() % 30),
                                    int32_t(40 + rnd.Next() % 50), int32_t(30 + rnd.Next() % 30));
            set_new_cliper_r(l.get(), clip);
            if (k == 5) {
                l->float_begin = true;
                // The origin may be any element of the layer's memory, so drawing can wrap in both
                // directions.
                l->x = int32_t(rnd.Next() % W);
                l->y = int32_t(rnd.Next() % H);
            }
            PLayer before = create_zlayer(W, H, "before");
            for (int32_t yy = 0; yy < H; ++yy)
                for (int32_t xx = 0; xx < W; ++xx) {
                    before->row(yy)[xx] = l->row(yy)[xx];
                    before->zrow(yy)[xx] = l->zrow(yy)[xx];
                }
            // x runs from -10 to 99 and y from -10 to 69, so pictures also hang over each edge of
            // the layer or miss it altogether.
            const int32_t x = int32_t(rnd.Next() % 110) - 10, y = int32_t(rnd.Next() % 80) - 10;
            try {
                DrawStrayPicture(*pic, l.get(), k, x, y, pal, rnd);
            } catch (const Exception&) {
                // Letters an operation does not draw are refused by assertion.
            }
            // A wrap-around layer keeps the clip's pixels elsewhere in its memory.
            if (k == 5) continue;
            for (int32_t yy = 0; yy < H; ++yy)
                for (int32_t xx = 0; xx < W; ++xx) {
                    // Elements inside the clip may hold anything after drawing; only those outside
                    // must be unchanged.
                    if (is_point_in_rect(xx, yy, clip)) continue;
                    ASSERT_EQ(l->row(yy)[xx], before->row(yy)[xx])
                        << char(typ) << " way " << k << " at " << xx << "," << yy;
                    ASSERT_EQ(l->zrow(yy)[xx], before->zrow(yy)[xx])
                        << char(typ) << " way " << k << " at " << xx << "," << yy;
                }
        }
    }
    // Refused pictures use up iterations as well. Without this floor the test could pass having
    // drawn next to nothing.
    EXPECT_GT(accepted, 1000);
}

} // namespace
} // namespace kelm
