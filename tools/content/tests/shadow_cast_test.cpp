// The shadow caster on depth sets made here: the light's projection, the closing of the mask,
// the pictures each routine draws, and the shadow set it writes, checked byte by byte and read
// back by the sprite set reader.
#include "content_test_util.h"
#include "core/text/errors.h"
#include "tools/content/gm_file.h"
#include "tools/content/shadow_cast.h"

#include <gtest/gtest.h>

using namespace kelm;
using namespace kelm::content;
using namespace kelm::test;

using Bytes = std::vector<uint8_t>;

namespace {

struct Dot {
    int32_t X, Y; // canvas pixel of the set
    uint8_t Depth;
};
struct Point {
    int16_t X, Y, Z;
};
struct Pic {
    std::vector<Dot> Dots;
    std::vector<Point> Points = {};
};

// A depth set of a square canvas, 20 x 20 unless said (its centre at 10, 10).
void MakeSet(const fs::path& file, const std::vector<Pic>& pics, int32_t size = 20) {
    TGM_File gm(GM_Type_Z);
    gm.SetSize(size, size);
    const size_t plane = size_t(size) * size_t(size);
    gm.AddFrames(int32_t(pics.size()));
    for (size_t n = 0; n < pics.size(); ++n) {
        Bytes idx(plane, 0), depth(plane, 0);
        for (const Dot& d : pics[n].Dots) {
            idx[size_t(d.Y) * size_t(size) + size_t(d.X)] = 30;
            depth[size_t(d.Y) * size_t(size) + size_t(d.X)] = d.Depth;
        }
        gm.SetFrameRGB8(int32_t(n), idx.data(), depth.data());
        TGM_Frame& f = *gm.Frame(int32_t(n));
        f.ExtraData = {0, 0, 0, 0};
        for (const Point& p : pics[n].Points)
            for (int16_t v : {p.X, p.Y, p.Z}) {
                f.ExtraData.push_back(uint8_t(v));
                f.ExtraData.push_back(uint8_t(uint16_t(v) >> 8));
            }
        f.ExtraDataSize = uint16_t(f.ExtraData.size());
    }
    gm.SaveToFile(file.string());
}

bool Object(TShadowCaster& c, int32_t n) {
    for (uint8_t b : c.Mask(n))
        if (b & 128) return true;
    return false;
}

} // namespace

TEST(ShadowCast, ProjectionOfTheTwoLights) {
    struct Case {
        int32_t kind, gx, groundRow;
    };
    for (const Case& c : {Case{0, 210, 356}, Case{1, 169, 369}}) {
        int32_t gx = 0, gy = 0;
        // Column 150, canvas row 300 of a 450-high canvas, 100 high.
        blackbox_project(blackbox_light(c.kind), 150, 450 - 300, 100, gx, gy);
        EXPECT_EQ(gx, c.gx) << c.kind;
        EXPECT_EQ(450 - gy, c.groundRow) << c.kind;
    }
}

TEST(ShadowCast, ClosingSpreadsAPixelAndJoinsGapsOfTwo) {
    struct Case {
        std::vector<int32_t> columns; // shadow pixels in row 2 of a 14 x 5 mask
        Bytes row1;                   // rows 1 and 2 after the closing
        Bytes row2;
    };
    const Case cases[] = {
        {{5},
         Bytes{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         Bytes{0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {{3, 6},
         Bytes{0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
         Bytes{0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {{3, 7},
         Bytes{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
         Bytes{0, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Bytes mask(14 * 5, 0);
        for (int32_t x : c.columns)
            mask[28 + size_t(x)] = 1;
        TShadowCaster::mask_close(mask, 14, 5);
        EXPECT_EQ(Bytes(mask.begin() + 14, mask.begin() + 28), c.row1);
        EXPECT_EQ(Bytes(mask.begin() + 28, mask.begin() + 42), c.row2);
        EXPECT_EQ(Bytes(mask.begin() + 42, mask.begin() + 56), c.row1);
    }
}

TEST(ShadowCast, ShadowRunsAreAtMost127Long) {
    const Bytes ones(300, 1);
    EXPECT_EQ(pack_shadow_runs(ones.data(), ones.size()), Bytes({0xFF, 0xFF, 0xAE}));
    const Bytes mixed{0, 0, 1, 0, 1, 1};
    EXPECT_EQ(pack_shadow_runs(mixed.data(), mixed.size()), Bytes({2, 0x81, 1, 0x82}));
}

TEST(ShadowCast, OneHighPixelOfABuildingMakesThisShadowFile) {
    const auto dir = ContentDir("cast_building");
    // Picture 1: one pixel 100 high at the set's centre; picture 2: a pixel at height 0.
    MakeSet(dir / "b.gmz", {{{{10, 10, 100}}}, {{{10, 10, 0}}}});
    TShadowCaster c;
    c.cast_building((dir / "b.gmz").string());
    ASSERT_EQ(c.PictureCount(), 2);
    EXPECT_EQ(c.Width(), 400);
    // Drawn at (200, 200): its ground point is column 200 + 60, row 200 + 56, a plus after the
    // closing; the pixel itself is the object.
    const Bytes& m = c.Mask(1);
    auto at = [&](int32_t x, int32_t y) { return m[size_t(y) * 400 + size_t(x)]; };
    EXPECT_EQ(at(200, 200), 128);
    for (auto [x, y] : {std::pair{260, 256}, {259, 256}, {261, 256}, {260, 255}, {260, 257}})
        EXPECT_EQ(at(x, y), 1) << x << "," << y;
    size_t lit = 0;
    for (uint8_t b : m)
        lit += b != 0;
    EXPECT_EQ(lit, 6u);
    for (uint8_t b : c.Mask(2))
        ASSERT_EQ(b, 0); // height 0 neither casts nor is object

    TShadowFile file;
    file.shadow_file_begin((dir / "out" / "b").string());
    for (int32_t n = 1; n <= 2; ++n) {
        Bytes kept = c.Mask(n);
        for (uint8_t& b : kept)
            b &= 1;
        file.shadow_file_add(400, 400, kept);
    }
    file.shadow_file_save();
    const Bytes bytes = GetBytes(dir / "out" / "b.gms");
    const Bytes expected{0xFF, 'G', 'M', 'S', 0, 0, 'S', 2, 0,
                         // picture 1: offset (59, 55), 3 x 3, 7 packed bytes
                         4, 0, 59, 0, 55, 0, 3, 0, 3, 0, 7, 0, 0, 0, 0x01, 0x81, 0x01, 0x83, 0x01,
                         0x81, 0x01,
                         // picture 2: no shadow, offset of the canvas's corner
                         4, 0, 0x38, 0xFF, 0x38, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);

    TGM_File back(GM_Type_S);
    back.LoadFromFile((dir / "out" / "b.gms").string());
    ASSERT_EQ(back.FrameCount(), 2);
    EXPECT_EQ(back.Frame(0)->Offset.X, 59);
    EXPECT_EQ(back.Frame(0)->Size.Width, 3);
}

TEST(ShadowCast, ShadowsLeavingTheCanvasStopTheCast) {
    const auto dir = ContentDir("cast_outside");
    struct Case {
        Dot dot;
        const char* message;
    };
    // The set's canvas is the caster's: near its right edge the shadow falls off to the right,
    // on its bottom row below the bottom.
    for (const Case& c : {Case{{390, 200, 100}, "Assertion failed (UCast, line 89)"},
                          Case{{200, 399, 100}, "Assertion failed (UCast, line 90)"}}) {
        MakeSet(dir / "e.gmz", {{{c.dot}}}, 400);
        TShadowCaster caster;
        try {
            caster.cast_environment((dir / "e.gmz").string());
            ADD_FAILURE() << c.message;
        } catch (const EShadowCastError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(caster.LightKind(), 0);
    }
    MakeSet(dir / "ok.gmz", {{{{10, 10, 20}}}});
    TShadowCaster caster;
    caster.cast_environment((dir / "ok.gmz").string());
    EXPECT_EQ(caster.LightKind(), 0);
    EXPECT_THROW(caster.cast_building((dir / "missing.gmz").string()), EInOutError);
}

TEST(ShadowCast, HumanHeadsFollowTheSixDirectionGroups) {
    const auto dir = ContentDir("cast_human");
    // 12 bodies without pixels of their own, each with its head point; heads 1 and 7 only.
    std::vector<Pic> bodies(12, Pic{{}, {{0, -5, 30}}});
    std::vector<Pic> heads(12);
    heads[0].Dots = {{10, 10, 10}};
    heads[6].Dots = {{10, 10, 10}};
    MakeSet(dir / "body.gmz", bodies);
    MakeSet(dir / "head.gmz", heads);
    TShadowCaster c;
    c.cast_human((dir / "body.gmz").string(), (dir / "head.gmz").string());
    std::vector<bool> drawn;
    for (int32_t n = 1; n <= 12; ++n)
        drawn.push_back(Object(c, n));
    // Two bodies per group: groups 1 and 2 take heads 1 and 7, the others heads 13 .. 31.
    EXPECT_EQ(drawn, std::vector<bool>({true, true, true, true, false, false, false, false, false,
                                        false, false, false}));
    // The head hangs 5 above the centre, 30 higher up.
    EXPECT_EQ(c.Mask(1)[size_t(225 - 5) * 300 + 150], 128);

    MakeSet(dir / "few.gmz", std::vector<Pic>(5));
    EXPECT_THROW(c.cast_human((dir / "few.gmz").string(), (dir / "head.gmz").string()),
                 EReadException);
    MakeSet(dir / "many.gmz", std::vector<Pic>(1001));
    EXPECT_THROW(c.cast_building((dir / "many.gmz").string()), EReadException);
}

TEST(ShadowCast, VehicleWheelsTakeTheirPictureByKind) {
    const auto dir = ContentDir("cast_vehicle");
    // 40 chassis pictures with two points before the wheel's (4, 3, 5); a wheel set whose only
    // pixel is in picture 19, another whose only pixel is in picture 40.
    std::vector<Pic> chassis(40, Pic{{}, {{0, 0, 0}, {0, 0, 0}, {4, 3, 5}}});
    std::vector<Pic> w19(40), w40(40);
    w19[18].Dots = {{10, 10, 1}};
    w40[39].Dots = {{10, 10, 1}};
    MakeSet(dir / "p-c.gmz", chassis);
    MakeSet(dir / "w19.gmz", w19);
    MakeSet(dir / "w40.gmz", w40);
    struct Case {
        std::string wheel;
        int32_t kind;
        bool drawnAt40;
    };
    const Case cases[] = {
        {"w19", 1, true}, {"w19", 3, true}, {"w19", 4, true}, {"w19", 2, false}, {"w40", 2, true},
    };
    for (const Case& k : cases) {
        TShadowCaster c;
        c.cast_vehicle({(dir / "p-c.gmz").string(),
                        (dir / "none.gmz").string(),
                        "",
                        {{(dir / (k.wheel + ".gmz")).string(), k.kind}}});
        ASSERT_EQ(c.PictureCount(), 40);
        EXPECT_EQ(Object(c, 40), k.drawnAt40) << k.wheel << " kind " << k.kind;
        if (k.drawnAt40) {
            EXPECT_EQ(c.Mask(40)[size_t(150 + 3) * 300 + 154], 128);
        }
    }
}
