// The animation layer's frame and tick: the effects' stages run in the layer's fixed order (later
// stages paint over earlier ones), the engine options switch water, flies and birds, and radio
// static draws grey streaks from the sound's random stream only.
#include "core/startup/settings_files.h"
#include "drawing/anim_layer.h"
#include "drawing/object_layer.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/layer.h"
#include "rules/random_streams.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

// The tests swap the layer's hooks for recorders, run a frame, a tick or a map start, and compare
// what was called, in which order and with which rectangle. The fixture sets up the global state
// this needs: a small map, a 200 by 150 view, the object layer and the engine options. Recorders
// append to the shared list `calls`, so a test that runs twice clears it in between. The radio
// static test stands apart, without the fixture, and compares finished pictures made from chosen
// seeds.
class AnimLayer : public ::testing::Test {
protected:
    void SetUp() override {
        saved_options = EngineOptions;
        map = map_create(20, 20);
        mvr.x = mvr.y = 0;
        // This view size comes back in the expected "areas 200x150", so changing it means changing
        // those strings.
        mvr.idx = 200;
        mvr.idy = 150;
        U_objdraw::layer = create_zlayer(200, 150, "obj");
        anim_init();
    }
    void TearDown() override {
        anim_close();
        // The recorders hold a pointer to this fixture, and some hooks refer to locals of a test
        // body, so they must be dropped before another test runs the layer.
        AnimStageHooks = TAnimStageHooks();
        AnimLayerHooks = TAnimLayerHooks();
        U_objdraw::layer.reset();
        map_kill(map);
        map = nullptr;
        EngineOptions = saved_options;
    }
    // Every stage records its name.
    void RecordStages() {
        TAnimStageHooks& h = AnimStageHooks;
        // Only the pointer to the name is kept, which is enough because the names passed are
        // string literals.
        auto rec = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
        h.water_draw = rec("water");
        h.shots_draw = rec("shots");
        h.time_lapser_draw = rec("time lapser");
        h.sparkles_draw = rec("sparkles");
        h.particles_draw = rec("particles");
        h.warps_draw = rec("warps");
        // The rectangle handed to the stage goes into the recorded name, so one comparison checks
        // both its place in the order and its size.
        h.areas_draw = [this](const TRect& v) {
            calls.push_back("areas " + std::to_string(v.Right) + "x" + std::to_string(v.Bottom));
        };
        h.birds_draw = rec("birds");
        h.markers_draw = rec("markers");
        h.display_strings = rec("strings");
        AnimLayerHooks.mouse_draw = rec("mouse");
        h.water_tick = rec("water");
        // Not recorded itself: it supplies the flies' rectangle, and its result says whether there
        // is one.
        h.flies_area = [](TRect& r) {
            r = Rect(10, 20, 110, 220);
            return true;
        };
        h.flies_tick = rec("flies");
        h.explosions_tick = rec("explosions");
        h.projectiles_tick = rec("projectiles");
        h.lasers_tick = rec("lasers");
        h.time_lapser_tick = rec("time lapser");
        h.sparkles_tick = rec("sparkles");
        h.particles_tick = rec("particles");
        h.double_lasers_tick = rec("double lasers");
        h.warps_tick = rec("warps");
        h.birds_tick = rec("birds");
    }
    TEngineOptions saved_options;
    std::vector<std::string> calls;
};

TEST_F(AnimLayer, AFrameRunsTheStagesInOrderAndUploadsNothingWhenNothingIsDrawn) {
    RecordStages();
    bool uploaded = false;
    AnimStageHooks.upload_rect = [&](const TRect&) { uploaded = true; };
    EngineOptions.WaterAnimations = EngineOptions.Birds = true;
    anim_prepare();
    EXPECT_EQ(calls, (std::vector<std::string>{"water", "shots", "time lapser", "sparkles",
                                               "particles", "warps", "areas 200x150", "birds",
                                               "markers", "strings", "mouse"}));
    EXPECT_FALSE(uploaded);
    // Without this the second frame's names would follow the first's and the comparison would
    // fail.
    calls.clear();
    EngineOptions.WaterAnimations = EngineOptions.Birds = false;
    anim_prepare();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"shots", "time lapser", "sparkles", "particles", "warps",
                                        "areas 200x150", "markers", "strings", "mouse"}));
}

TEST_F(AnimLayer, ATickRunsTheEffectsInOrderFliesOnlyWithTheirArea) {
    RecordStages();
    EngineOptions.WaterAnimations = EngineOptions.Birds = EngineOptions.Flyes = true;
    anim_tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"water", "flies", "explosions", "projectiles",
                                               "lasers", "time lapser", "sparkles", "particles",
                                               "double lasers", "warps", "birds"}));
    calls.clear();
    // The flies option stays on, so their absence below comes from the missing area alone.
    AnimStageHooks.flies_area = [](TRect&) { return false; };
    EngineOptions.Birds = false;
    anim_tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"water", "explosions", "projectiles", "lasers",
                                               "time lapser", "sparkles", "particles",
                                               "double lasers", "warps"}));
}

TEST_F(AnimLayer, ANewMapStartsFliesInTheirAreaOrTheDefaultAndBirdsOverTheMap) {
    std::vector<TRect> flies, birds;
    AnimStageHooks.flies_start = [&](const TRect& r) { flies.push_back(r); };
    AnimStageHooks.birds_start = [&](const TRect& r) { birds.push_back(r); };
    // No area hook is installed yet, so this call shows the default rectangle; the next one has an
    // area.
    anim_initmap();
    AnimStageHooks.flies_area = [](TRect& r) {
        r = Rect(10, 20, 110, 220);
        return true;
    };
    anim_initmap();
    // Both starts must have arrived before the entries are indexed.
    ASSERT_EQ(flies.size(), 2u);
    EXPECT_EQ(flies[0].Right, 2000);
    EXPECT_EQ(flies[0].Bottom, 2000);
    EXPECT_EQ(flies[1].Left, 10);
    EXPECT_EQ(flies[1].Bottom, 220);
    ASSERT_EQ(birds.size(), 2u);
    EXPECT_EQ(birds[0].Right, map->maprect.Right);
}

TEST(RadioStatic, GreyStreaksFromTheSoundStreamOnly) {
    auto draw = [](int32_t seed, std::vector<uint16_t>& out, int32_t& other_stream) {
        // Every stream starts from the same state on each call; the sound seed set next is the
        // only thing that differs between pictures.
        init_rand(7);
        randomseeds[int(TRandStream::sound)] = seed;
        const int32_t before = randomseeds[int(TRandStream::muchy)];
        PLayer l = create_layer(80, 100, "L_XichtLayer");
        // A cleared layer lets the count below take each nonzero pixel as noise.
        for (int32_t y = 0; y < 100; ++y)
            for (int32_t x = 0; x < 80; ++x)
                l->row(y)[x] = 0;
        zasum_layer(l.get());
        out.clear();
        // Copied out row by row, since the layer is freed when the lambda returns.
        for (int32_t y = 0; y < 100; ++y)
            out.insert(out.end(), l->row(y), l->row(y) + 80);
        other_stream = randomseeds[int(TRandStream::muchy)] - before;
    };
    std::vector<uint16_t> a, b, c;
    int32_t moved = 0;
    // The same seed must give the same picture and another seed a different one; `moved` is
    // checked after the first draw only.
    draw(1234, a, moved);
    EXPECT_EQ(moved, 0) << "another stream was drawn from";
    draw(1234, b, moved);
    draw(99, c, moved);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    int32_t noise = 0;
    for (uint16_t p : a) {
        // Noise cannot be mistaken for background: its darkest channel is about 80, far from 0.
        if (p == 0) continue;
        ++noise;
        uint8_t r, g, bl;
        hicolor_to_rgb(p, r, g, bl);
        // m + up to 15 with m in 80..143, each channel, 5 or 6 bits kept.
        for (uint8_t ch : {r, g, bl}) {
            // The brightest value is 143 + 15 = 158. The lower bound is 80 less 8, one step of a
            // channel that keeps 5 bits.
            EXPECT_GE(ch, 72);
            EXPECT_LE(ch, 158);
        }
    }
    // About one pixel in ten starts or continues a streak.
    EXPECT_GT(noise, 80 * 100 / 20);
    // Of 8000 pixels about 800 are expected; the limits of 400 and 4000 leave wide room for the
    // seed.
    EXPECT_LT(noise, 80 * 100 / 2);
}

} // namespace
} // namespace kelm
