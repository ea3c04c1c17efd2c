// The demo mission's map drawn into a software layer, as the game loads it: the mission read from
// the archives the build packs with the game's own hooks, so that its painted ground
// (groundbi\demo.gbi), its ground animation (the camp fire), its obstacles' sprite sets and its
// units' pictures and palettes come in through the loaders. Three scroll positions are drawn with
// the ground, the fire, the obstacles by the bottom edge of their pictures and a muzzle flash; the
// layer's colours and depths must come out the same on every run and match the checksums
// recorded here.
#include "drawing/object_frame.h"
#include "drawing/picture_tables.h"
#include "drawing/sprite_tables.h"
#include "drawing/tests/obstacle_order.h"
#include "drawing/unit_sprites.h"
#include "drawing/weapons.h"
#include "map/fog_objects.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/draw_data.h"
#include "pictures/ground_anims.h"
#include "pictures/ground_sectors.h"
#include "pictures/palette_registry.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/view_geometry.h"
#include "render/image_decoders.h"
#include "rules/building_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_table.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace kelm {
namespace {

class DemoMapGolden : public ::testing::Test {
protected:
    static void SetUpTestSuite() { game_ = std::make_unique<THeadlessGame>(KELM_GAME_DIR); }
    static void TearDownTestSuite() { game_.reset(); }

    void SetUp() override {
        ResetSoftGamma(); // the gamma table follows the colour format set for this test
        palette_registry_init();
        InstallGroundImageDecoder();
        InstallObjectDrawing();
        init_gr();
        prepare_session(1);
        InitSessionEngine();
        load_mission("demo", true);
        tick = 40;
        DrawTick = 3;
        vypnout_animace_stromu = false;
        mvr.dx = mvr.idx = 640;
        mvr.dy = mvr.idy = 480;
        mvr.zoom = 1;
        mvr_publish();
    }
    void TearDown() override {
        close_session();
        animground_kill_all();
        grsec_close();
        close_gr();
        free_registrations();
        palette_registry_done();
        MapFinishHooks = {};
        UnitPictureHooks = {};
        FreeUnitPicturesHook = nullptr;
        FogObjectHooks = {};
        UpdatePictureArraysHook = nullptr;
        ObjectDrawingHooks = {};
        DrawWorld.mvr = nullptr;
        vypnout_animace_stromu = true;
        tick = 0;
        DrawTick = 0;
        ResetSoftGamma();
    }

    // The view at (x, y): ground, the fire's first frame, the obstacles, a muzzle flash.
    std::pair<uint64_t, uint64_t> Draw(int32_t x, int32_t y) {
        mvr.x = x;
        mvr.y = y;
        PLayer layer = create_zlayer(640, 480, "golden");
        clear_layer(layer.get(), 0);
        grsec_draw_rect2(layer.get(), Rect(0, 0, 640, 480));
        const tanimground* fire = animground[0].get();
        if (fire && fire->frames > 0) {
            // The frame's part inside the view.
            const tlayer* frame = fire->items[0].src_image.get();
            const int32_t fx = fire->base_x - x, fy = fire->base_y - y;
            const TRect dest = Rect(std::max(fx, 0), std::max(fy, 0), std::min(fx + frame->dx, 640),
                                    std::min(fy + frame->dy, 480));
            if (dest.Left < dest.Right && dest.Top < dest.Bottom)
                paste_layer2layer_rect(
                    Rect(dest.Left - fx, dest.Top - fy, dest.Right - fx, dest.Bottom - fy), frame,
                    dest, layer.get());
        }
        test::DrawObstaclesBackToFront(layer.get(), [](auto&& draw) {
            for (int32_t i = 1; i <= nprekazek; ++i)
                draw(*prekazky[i]);
        });
        TRegPic flash("flash");
        kresli_vystrel_(flash, x + 320, y + 240, 1, 2, 9, 2, 60);
        flash.draw(layer.get());
        last_ = std::move(layer);
        return {test::LayerChecksum(*last_), test::LayerChecksum(*last_, true)};
    }

    PLayer last_;
    test::ScopedFormat f565_{true};
    static inline std::unique_ptr<THeadlessGame> game_;
};

TEST_F(DemoMapGolden, TheMissionBringsItsGroundFireObstaclesAndUnitPictures) {
    // The map named its ground and animation; the loaders gave every unit its sets and palettes.
    ASSERT_TRUE(grsec_ready());
    EXPECT_EQ(grsec_dx, 47);
    EXPECT_EQ(grsec_dy, 27);
    ASSERT_TRUE(animground[0]);
    EXPECT_EQ(animground[0]->frames, 4);
    EXPECT_EQ(animground[0]->ticksperframe, 35.0L / 6);
    EXPECT_EQ(animground[0]->base_x, 400);
    EXPECT_EQ(animground[0]->base_y, 190);
    EXPECT_GT(nprekazek, 0);
    int32_t humans = 0, vehicles = 0, buildings = 0;
    for (int32_t n = 1; n <= njednotek; ++n) {
        TQVUnit* u = jednotky[n];
        if (auto* h = dynamic_cast<TQVHuman*>(u)) {
            ++humans;
            EXPECT_TRUE(pg_lidi[h->narod][h->povolani][h->pohlavi]) << "unit " << n;
            EXPECT_TRUE(h->telopal) << "unit " << n;
        } else if (auto* v = dynamic_cast<TQVVehicle*>(u)) {
            ++vehicles;
            EXPECT_TRUE(pg_npodv[v->podvozek]) << "unit " << n;
            EXPECT_TRUE(v->podvpal) << "unit " << n;
        } else if (auto* b = dynamic_cast<TQVBuilding*>(u)) {
            ++buildings;
            EXPECT_TRUE(b->budpal) << "unit " << n;
        }
    }
    EXPECT_GT(humans, 0);
    EXPECT_GT(vehicles, 0);
    EXPECT_GT(buildings, 0);
}

TEST_F(DemoMapGolden, ThreeScrollPositionsDrawTheSameLayerEveryRun) {
    struct Case {
        int32_t x, y;
        uint64_t colours, depths;
    };
    const Case cases[] = {
        {100, 0, 3015694382341914123ull, 11903879406098940803ull},
        {900, 300, 4174011857233411026ull, 11903879406098940803ull},
        {1800, 600, 3730457515672052828ull, 11903879406098940803ull},
    };
    for (const Case& c : cases) {
        const auto first = Draw(c.x, c.y);
        const auto again = Draw(c.x, c.y);
        EXPECT_EQ(first, again) << c.x << "," << c.y;
        EXPECT_EQ(first.first, c.colours) << c.x << "," << c.y;
        EXPECT_EQ(first.second, c.depths) << c.x << "," << c.y;
    }
    // The fire lies where the map put it: its first frame's middle pixel in the view at (100, 0).
    Draw(100, 0);
    const tlayer& frame = *animground[0]->items[0].src_image;
    EXPECT_EQ(last_->row(190 + 12)[400 - 100 + 16], frame.row(12)[16]);
}

} // namespace
} // namespace kelm
