// The world drawn into a software layer with the demo data the build packs: a ground of sectors,
// the demo pines and boulders of the rules on the simulation world's map, and the gun's muzzle
// flash, at three scroll positions of the view. The layer's colours and depths must come out
// the same on every run and match the checksums recorded here.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/text/file_hooks.h"
#include "drawing/object_frame.h"
#include "drawing/obstacles.h"
#include "drawing/sprite_tables.h"
#include "drawing/testing/object_drawing_hooks.h"
#include "drawing/tests/obstacle_order.h"
#include "drawing/weapons.h"
#include "map/unit_placement.h"
#include "pictures/colour_formats.h"
#include "pictures/draw_data.h"
#include "pictures/ground_sectors.h"
#include "pictures/palette_registry.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/view_geometry.h"
#include "platform/tests/support/test_paths.h"
#include "rules/env_rules.h"
#include "rules/gameinit.h"
#include "session/game_clock.h"
#include "units/testing/sim_world.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kelm {
namespace {

// Sectors of four pictures (stripes, checks, rings, noise of a fixed stream), every fifth one a
// copy of sector 0, one of water; a palette of earth colours.
std::vector<uint8_t> DemoGround(int32_t w, int32_t h) {
    std::vector<uint8_t> b;
    auto i32 = [&](int32_t v) {
        for (int k = 0; k < 4; ++k)
            b.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    };
    for (int32_t v : {1, 56, 48, w, h})
        i32(v);
    for (int32_t c = 0; c < 256; ++c) {
        const uint16_t colour =
            rgb_to_hicolor_565(uint8_t(90 + c / 4), uint8_t(70 + c / 3), uint8_t(40 + c / 8));
        b.push_back(uint8_t(colour)), b.push_back(uint8_t(colour >> 8));
    }
    uint32_t noise = 12345;
    for (int32_t s = 0; s < w * h; ++s) {
        if (s % 5 == 4) {
            b.push_back(4);
            b.push_back(0), b.push_back(0);
        } else {
            const bool water = s == 7;
            b.push_back(water ? 129 : 1);
            for (int32_t y = 0; y < 48; ++y)
                for (int32_t x = 0; x < 56; ++x) {
                    noise = noise * 1103515245u + 12345u;
                    const int32_t kind = s % 4;
                    const int32_t v = kind == 0   ? (y / 6) * 30
                                      : kind == 1 ? ((x / 7 + y / 6) % 2) * 120 + 40
                                      : kind == 2 ? ((x - 28) * (x - 28) + (y - 24) * (y - 24)) / 8
                                                  : int32_t(noise >> 24);
                    b.push_back(uint8_t(v));
                }
            if (water)
                for (int32_t i = 0; i < 56 * 48; ++i)
                    b.push_back(uint8_t(i % 56 < 28 ? 0x45 : 0x02));
        }
        i32(1234);
    }
    i32(5678);
    i32(0);
    i32(6666);
    return b;
}

class WorldGolden : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSoftGamma(); // the gamma table follows the colour format set for this test
        world_ = std::make_unique<test::TSimWorld>(40, 40);
        // The demo rules read afresh: other tests of this program replace the rules in memory.
        SetExeDir(kelm::test::BuiltGameDir());
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        kelm::test::BindGameFileHooks();
        read_gameinit();
        palette_registry_init();
        DrawWorld.mvr = [this] { return &mvr_; };
        mvr_.dx = mvr_.idx = 640;
        mvr_.dy = mvr_.idy = 480;
        auto ground = DemoGround(26, 18);
        ASSERT_TRUE(grsec_load_image("demo", ground.data(), ground.size()));
        InstallObjectDrawing();
        init_gr();
        tick = 40;
        DrawTick = 3;
        vypnout_animace_stromu = false;
        // Pines, boulders and boulders with shadows in rows across the map.
        for (int32_t i = 0; i < 60; ++i) {
            tprekazka o;
            o.sada = uint8_t(1 + i % 3);
            o.typ = defenviroments.enviroments[o.sada].envtype;
            o.cislo_v_sade = uint8_t(o.sada == 1 ? 1 + i % 2 : 1);
            o.ys = 3 + (i / 10) * 5;
            o.xs = 4 + (i % 10) * 3 + o.ys / 2;
            obstacles_.push_back(o);
        }
        for (tprekazka& o : obstacles_) {
            priprav_obrazky_prekazky(o);
            o.draw_rp = new_registration("o");
            o.draw_old_rp = new_registration("o");
        }
    }
    void TearDown() override {
        close_gr();
        ResetSoftGamma();
        free_registrations();
        grsec_close();
        palette_registry_done();
        DrawWorld.mvr = nullptr;
        ObjectDrawingHooks = {};
        vypnout_animace_stromu = true;
        world_.reset();
        FreeGamePaks();
    }
    // The view at (x, y) drawn whole: ground, the obstacles by the bottom edge of their pictures,
    // a muzzle flash.
    std::pair<uint64_t, uint64_t> Draw(int32_t x, int32_t y) {
        mvr_.x = x;
        mvr_.y = y;
        PLayer layer = create_zlayer(640, 480, "golden");
        clear_layer(layer.get(), 0);
        grsec_draw_rect2(layer.get(), Rect(0, 0, 640, 480));
        test::DrawObstaclesBackToFront(layer.get(), [this](auto&& draw) {
            for (tprekazka& o : obstacles_)
                draw(o);
        });
        TRegPic flash("flash");
        kresli_vystrel_(flash, x + 320, y + 240, 1, 2, 9, 2, 60);
        flash.draw(layer.get());
        EXPECT_EQ(flash.pic_count(), 1);
        return {test::LayerChecksum(*layer), test::LayerChecksum(*layer, true)};
    }
    std::unique_ptr<test::TSimWorld> world_;
    TMvr mvr_;
    std::vector<tprekazka> obstacles_;
    test::ScopedFormat f565_{true};
};

TEST_F(WorldGolden, ThreeScrollPositionsDrawTheSameLayerEveryRun) {
    ASSERT_TRUE(pg_prostredi[1] && pg_prostredi_stin[1] && pg_prostredi[3]);
    ASSERT_TRUE(pg_vystrely[1]);
    struct Case {
        int32_t x, y;
        uint64_t colours, depths;
    };
    const Case cases[] = {
        {0, 0, 6351982668864157416ull, 11903879406098940803ull},
        {300, 150, 13822867224164076336ull, 11903879406098940803ull},
        {-200, 360, 2229239460064893778ull, 14367787633305191299ull},
    };
    for (const Case& c : cases) {
        const auto first = Draw(c.x, c.y);
        const auto again = Draw(c.x, c.y);
        EXPECT_EQ(first, again) << c.x << "," << c.y;
        EXPECT_EQ(first.first, c.colours) << c.x << "," << c.y;
        EXPECT_EQ(first.second, c.depths) << c.x << "," << c.y;
    }
}

} // namespace
} // namespace kelm
