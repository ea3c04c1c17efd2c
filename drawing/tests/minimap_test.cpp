// The minimap: its scale by map size, where hexes land, the colours of units, fog and areas, its
// two throttles, the circles' cap, the exported rectangle and a click that moves the view.
#include "drawing/minimap.h"
#include "map/fog_objects.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/sectors.h"
#include "map/view_rect.h"
#include "rules/game_data.h"
#include "rules/rule_blocks.h"
#include "rules/unit_classes.h"
#include "rules/world_rules.h"
#include "units/testing/sim_world.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace kelm {
namespace {

class Minimap : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<test::TSimWorld>(100, 80);
        MinimapHooks.now = [this] { return now_; };
        defsides.sides[2].minimap_color = 0x0000FF;
        init_minimap32();
        reset_minimap32();
        ktery_hrac = 1;
        druh_fogu = 0;
    }
    void TearDown() override {
        close_minimap32();
        MinimapHooks = {};
        defsides.sides[2].minimap_color = 0;
        world_.reset();
    }
    std::unique_ptr<test::TSimWorld> world_;
    uint32_t now_ = 100000;
};

TEST_F(Minimap, ScaleFollowsTheMapSize) {
    EXPECT_EQ(minimap_scale, 8); // 100 x 80 hexes
    world_.reset();
    world_ = std::make_unique<test::TSimWorld>(401, 200);
    reset_minimap32();
    EXPECT_EQ(minimap_scale, 1); // 800 div 401
    world_.reset();
    world_ = std::make_unique<test::TSimWorld>(30, 30);
    reset_minimap32();
    EXPECT_EQ(minimap_scale, 8); // 26, lowered to 8
}

TEST_F(Minimap, HexesLandWhereTheScaleSays) {
    minimap_scale = 3;
    int32_t px = 0, py = 0;
    Hex_to_minimap_pixel(101, 101, px, py);
    EXPECT_EQ(px, 38);
    EXPECT_EQ(py, 76);
    minimap_scale = 8;
    Hex_to_minimap_pixel(10, 6, px, py);
    EXPECT_EQ(px, 2 * (10 - map->hminx[6]));
    EXPECT_EQ(py, 12);
}

TEST_F(Minimap, ColoursOfUnitsFogAndAreas) {
    const int32_t x = world_->cx(), y = world_->cy();
    thex& h = hexes[y][x];
    h.HexColor32 = 0x204060;
    h.draw_fog = cfs_free;
    bool shown = true;
    EXPECT_EQ(get_hex_color(x, y, shown), 0x204060u);
    EXPECT_FALSE(shown);
    // Seen before but not in sight: half brightness; never seen: black.
    h.draw_fog = cfs_gray;
    EXPECT_EQ(get_hex_color(x, y, shown), 0x102030u);
    h.draw_fog = cfs_black;
    EXPECT_EQ(get_hex_color(x, y, shown), 0u);
    // Without fog the terrain shows whatever was seen.
    druh_fogu = 2;
    EXPECT_EQ(get_hex_color(x, y, shown), 0x204060u);
    // An area of style 1 tints its hexes half-way to red; the other styles only mark the map.
    const std::pair<uint8_t, uint32_t> areaColours[] = {
        {1, 0x1020AFu}, {2, 0x204060u}, {3, 0x204060u}, {10, 0x204060u}};
    for (const auto& [style, colour] : areaColours) {
        h.area_mmap = style;
        EXPECT_EQ(get_hex_color(x, y, shown), colour) << "style " << int(style);
    }
    h.area_mmap = 0;
    // A selected unit of a pure red side: red 255, green and blue 127.
    TQVHuman* u = world_->AddHuman(x, y, 2);
    u->selected = 1;
    EXPECT_EQ(get_hex_color(x, y, shown), 0x7F7FFFu);
    EXPECT_TRUE(shown);
    u->selected = 0;
    EXPECT_EQ(get_hex_color(x, y, shown), 0x0000FFu);
    // An own unit under attack blinks with each full refresh.
    u->strana = 1;
    SideColor[1] = 0x00FF00;
    u->Flash = 5;
    MinimapDrawEven = true;
    EXPECT_EQ(get_hex_color(x, y, shown), AttackFlashColor);
    MinimapDrawEven = false;
    EXPECT_EQ(get_hex_color(x, y, shown), 0x00FF00u);
}

TEST_F(Minimap, RefreshesAtMostEvery500AndTerrainEvery250Ms) {
    const int32_t x = world_->cx(), y = world_->cy();
    druh_fogu = 2;
    EXPECT_TRUE(draw_minimap32(false)); // the first frame is due (the last refresh lies behind)
    const uint32_t drawn = LastDrawMinimap, prepared = LastPrepareMinimap;
    now_ += 400;
    EXPECT_FALSE(draw_minimap32(false));
    EXPECT_EQ(LastDrawMinimap, drawn);
    now_ += 101; // 501 ms after the last
    EXPECT_TRUE(draw_minimap32(false));
    EXPECT_EQ(LastDrawMinimap, now_);
    EXPECT_EQ(LastPrepareMinimap, now_);
    EXPECT_NE(prepared, now_);
    // A forced refresh within 250 ms repaints without recomputing the terrain.
    hexes[y][x].HexColor32 = 0x123456;
    now_ += 100;
    EXPECT_TRUE(draw_minimap32(true));
    EXPECT_EQ(hexes[y][x].HexColor32, 0x123456u);
    now_ += 200;
    draw_minimap32(true);
    EXPECT_NE(hexes[y][x].HexColor32, 0x123456u);
    // The exported picture is the written rectangle.
    EXPECT_EQ(MiniMap32LW, actrect32.Right - actrect32.Left);
    EXPECT_EQ(MiniMap32LH, actrect32.Bottom - actrect32.Top);
    EXPECT_GT(MiniMap32LW, 100);
}

TEST_F(Minimap, ARefreshThatChangesNoPixelLeavesThePictureShown) {
    const int32_t x = world_->cx(), y = world_->cy();
    druh_fogu = 2;
    draw_minimap32(true);
    EXPECT_TRUE(Minimap_Refreshed) << "the first picture is new";
    // The window showed it; the same map drawn again is no new picture, a recoloured hex is.
    Minimap_Refreshed = false;
    now_ += 100;
    EXPECT_TRUE(draw_minimap32(true));
    EXPECT_FALSE(Minimap_Refreshed);
    hexes[y][x].HexColor32 = 0x123456;
    now_ += 100;
    EXPECT_TRUE(draw_minimap32(true));
    EXPECT_TRUE(Minimap_Refreshed);
}

TEST_F(Minimap, ClickCentresTheView) {
    druh_fogu = 2;
    draw_minimap32(true);
    map->scrollable_rect = map->maprect;
    mvr.idx = mvr.dx = 200;
    mvr.idy = mvr.dy = 100;
    mvr.x = mvr.y = 0;
    int32_t stopped = 0;
    MinimapHooks.stop_following = [&] { ++stopped; };
    const int32_t mx = (actrect32.Left + actrect32.Right) / 2,
                  my = (actrect32.Top + actrect32.Bottom) / 2;
    int32_t gx = 0, gy = 0;
    Minimap_to_map(mx, my, gx, gy);
    click_minimap32(mx, my, true, 0);
    EXPECT_EQ(stopped, 1);
    EXPECT_NEAR(mvr.x + 100, gx, 2);
    EXPECT_NEAR(mvr.y + 50, gy, 2);
    // Another button acts at the point.
    int32_t at_x = -1;
    MinimapHooks.mouse_click = [&](uint32_t, int32_t px, int32_t) { at_x = px; };
    click_minimap32(mx, my, false, 0);
    EXPECT_NEAR(at_x, 100, 2);
}

TEST_F(Minimap, CirclesStayInsideTheWrittenRectangle) {
    druh_fogu = 2;
    draw_minimap32(true);
    const TRect before = actrect32;
    DrawMinimapCircle(world_->cx(), world_->cy(), 0x00FF00, 50.0);
    EXPECT_EQ(actrect32.Left, before.Left);
    EXPECT_EQ(actrect32.Right, before.Right);
    EXPECT_FALSE(LockMinimapSize);
    set_pixel(-1, 5, 0xFFFFFF); // outside the layer: ignored
    set_pixel(300, 5, 0xFFFFFF);
    EXPECT_EQ(actrect32.Right, before.Right);
}

TEST_F(Minimap, RememberedBuildingsAndCratesShowUnderFog) {
    const int32_t x = world_->cx(), y = world_->cy();
    for (int32_t yy = map->hminy; yy <= map->hmaxy; ++yy)
        for (int32_t xx = map->hminx[size_t(yy)]; xx <= map->hmaxx[size_t(yy)]; ++xx)
            hexes[yy][xx].draw_fog = cfs_black;
    auto building = std::make_unique<tfogobj>();
    building->typ = fogobj_building;
    building->fogobj = std::make_unique<TQVBuilding>();
    building->fogobj->strana = 2;
    building->shape = std::make_shared<thexshape>();
    building->shape->points = {{int16_t(x), int16_t(y)}};
    building->shape->count = 1;
    auto crate = std::make_unique<tfogobj>();
    crate->typ = fogobj_crate;
    crate->x = x + 4;
    crate->y = y;
    crate->Cratetype = 3;
    fogobjs[0] = std::move(building);
    fogobjs[1] = std::move(crate);
    const int32_t saved = nfogobj;
    nfogobj = 2;
    minimap_scale = 4; // a pixel a hex
    RefreshMinimap(0, 0, 0);
    const auto pixel = [](int32_t hx, int32_t hy) {
        int32_t px = 0, py = 0;
        Hex_to_minimap_pixel(hx, hy, px, py);
        return LayerMinimap32[size_t(py) * cMinimapW + size_t(px)] & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(x, y), 0x0000FFu);
    EXPECT_EQ(pixel(x + 4, y), SibColor);
    EXPECT_EQ(pixel(x + 2, y), 0u); // never seen: black
    // The observer sees everything as it is: no remembered images.
    ktery_hrac = 9;
    RefreshMinimap(0, 0, 0);
    EXPECT_NE(pixel(x, y), 0x0000FFu);
    fogobjs[0].reset();
    fogobjs[1].reset();
    nfogobj = saved;
}

} // namespace
} // namespace kelm
