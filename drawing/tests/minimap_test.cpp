// The minimap: its scale by map size, where hexes land, the colours of units, fog and areas, its
// two throttles, the circles' cap, the exported rectangle, a click that moves the view, what the
// laboratories find and the rings of a crate about to appear.
#include "drawing/minimap.h"
#include "map/fog_objects.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/sectors.h"
#include "map/view_rect.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/rule_blocks.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "session/game_clock.h"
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

// What the viewing side's laboratories find under fog: oil deposits it has seen, kelmite deposits
// (seen or, with kelmite detection, not), the scan ending at the first marker of type 3..9, and
// units of other sides out of sight: a human by biological detection, a vehicle with a kelmite
// engine by kelmite detection one hex behind it. Without the laboratories none of it shows.
TEST_F(Minimap, DetectionsShowDepositsAndUnseenUnits) {
    const int32_t x = world_->cx(), y = world_->cy();
    for (int32_t yy = map->hminy; yy <= map->hmaxy; ++yy)
        for (int32_t xx = map->hminx[size_t(yy)]; xx <= map->hmaxx[size_t(yy)]; ++xx)
            hexes[yy][xx].draw_fog = cfs_black;
    const int32_t g = viewing_fog_group();
    ASSERT_GE(g, 0);
    const auto saved_specs = specs;
    const int32_t saved_nspecs = nspecs;
    const auto spec = [](int32_t i, int32_t hx, int32_t hy, int8_t typ, bool seen, int32_t grp) {
        specs[size_t(i)] = tspec{};
        specs[size_t(i)].hx = hx;
        specs[size_t(i)].hy = hy;
        specs[size_t(i)].typ = typ;
        specs[size_t(i)].videt[size_t(grp)] = seen;
    };
    spec(1, x - 6, y, 1, true, g);  // oil, seen
    spec(2, x - 4, y, 1, false, g); // oil, never seen
    spec(3, x - 2, y, 2, false, g); // kelmite, never seen
    spec(4, x + 8, y, 3, true, g);  // ends the scan
    spec(5, x + 10, y, 1, true, g); // past the end
    nspecs = 5;
    TQVHuman* human = world_->AddHuman(x + 2, y - 4, 2);
    TQVVehicle* vehicle = world_->AddVehicle(x + 4, y + 4, 3, 2);
    vehicle->motor = 3;
    vehicle->smer = 0;
    human->kdokolikvidi.fill(0);
    vehicle->kdokolikvidi.fill(0);
    minimap_scale = 4; // a pixel a hex
    const auto pixel = [](int32_t hx, int32_t hy) {
        int32_t px = 0, py = 0;
        Hex_to_minimap_pixel(hx, hy, px, py);
        return LayerMinimap32[size_t(py) * cMinimapW + size_t(px)] & 0xFFFFFF;
    };
    const int32_t s = ktery_hrac;
    struct Case {
        bool labs;
        uint32_t oil_seen, oil_unseen, kelmite, past_end, human, behind_vehicle;
        uint8_t human_mark, vehicle_mark;
    };
    for (const Case& c : {Case{false, OilColor, 0, 0, 0, 0, 0, 0, 0},
                          Case{true, OilColor, 0, SibColor, 0, BioColor, SibColor, 1, 2}}) {
        techs[tech_BioDet][size_t(s)].res = c.labs;
        techs[tech_SibLoc][size_t(s)].res = c.labs;
        MikroParams[size_t(s)].BioLab = c.labs;
        MikroParams[size_t(s)].SibLab = c.labs;
        RefreshMinimap(0, 0, 0);
        EXPECT_EQ(pixel(x - 6, y), c.oil_seen) << c.labs;
        EXPECT_EQ(pixel(x - 4, y), c.oil_unseen) << c.labs;
        EXPECT_EQ(pixel(x - 2, y), c.kelmite) << c.labs;
        EXPECT_EQ(pixel(x + 10, y), c.past_end) << c.labs;
        EXPECT_EQ(pixel(x + 2, y - 4), c.human) << c.labs;
        EXPECT_EQ(pixel(x + 4, y + 5), c.behind_vehicle) << c.labs;
        EXPECT_EQ(pixel(x + 4, y + 4), 0u) << c.labs;
        EXPECT_EQ(human->UnitDetected, c.human_mark) << c.labs;
        EXPECT_EQ(vehicle->UnitDetected, c.vehicle_mark) << c.labs;
    }
    techs[tech_BioDet][size_t(s)].res = techs[tech_SibLoc][size_t(s)].res = false;
    MikroParams[size_t(s)] = TMikroItem{};
    specs = saved_specs;
    nspecs = saved_nspecs;
}

// The rings of a crate that is to appear: while its tick is within the materialisation delay, a
// ring shrinking to nothing at half the delay and growing again in the second colour; further
// ahead, with prediction, a pulsing ring round where it is to land. Without the side's crate
// effect nothing.
TEST_F(Minimap, CrateRingsBeforeItAppears) {
    const int32_t x = world_->cx(), y = world_->cy();
    druh_fogu = 2;
    auto crate = std::make_unique<TQVUnit>();
    crate->FTyp = jednbedny;
    crate->xs = x;
    crate->ys = y;
    crate->CrateDX = 3;
    tjednabedna entry;
    entry.obj = crate.get();
    tjednabedna* const saved_list = seznam_beden;
    seznam_beden = &entry;
    minimap_scale = 4;
    const int32_t s = ktery_hrac;
    const auto pixel = [](int32_t hx, int32_t hy, int32_t dx, int32_t dy) {
        int32_t px = 0, py = 0;
        Hex_to_minimap_pixel(hx, hy, px, py);
        return LayerMinimap32[size_t(py + dy) * cMinimapW + size_t(px + dx)] & 0xFFFFFF;
    };
    struct Case {
        bool effect, predicts;
        int32_t ahead;
        uint32_t ring;
        bool drawn;
        int32_t hx;     // the ring's centre
        int32_t radius; // in hexes, a hex row a pixel at this scale
    };
    const int32_t delay = Materialization_Delay, radius = Materialization_Radius;
    // Materialisation radius ((tick - T) x 2 + delay) x radius / delay: the full radius in the
    // second colour as it appears, in the first a delay before. Prediction (T more than delay + 5
    // ahead): sin(75 x 2 pi / 60) x 12 / 3 + 12 x 2 / 3 = 12 hexes round the landing point.
    const Case cases[] = {
        {true, false, 0, CrateMaterializationColor2, true, x, radius},
        {true, false, delay, CrateMaterializationColor1, true, x, radius},
        {false, false, 0, CrateMaterializationColor2, false, x, radius},
        {true, true, 75, CratePredictionColor, true, x + 3, 12},
        {true, false, 75, CratePredictionColor, false, x + 3, 12},
    };
    const auto saved_tick = tick;
    for (const Case& c : cases) {
        tick = 1000;
        crate->stav2 = tick + c.ahead;
        MikroParams[size_t(s)] = TMikroItem{};
        MikroParams[size_t(s)].CrateEffect = c.effect;
        MikroParams[size_t(s)].CompLab = c.predicts;
        techs[tech_MatPred][size_t(s)].res = c.predicts;
        RefreshMinimap(0, 0, 0);
        bool refreshed = true;
        DrawMinimapEffects(refreshed);
        // The ring's top: the points a tenth of a pixel short of the centre column, truncated.
        const uint32_t top = pixel(c.hx, y, 0, -(c.radius - 1));
        if (c.drawn) {
            EXPECT_EQ(top, c.ring) << c.ahead << " " << c.effect << " " << c.predicts;
        } else {
            EXPECT_NE(top, c.ring) << c.ahead << " " << c.effect << " " << c.predicts;
        }
    }
    tick = saved_tick;
    techs[tech_MatPred][size_t(s)].res = false;
    MikroParams[size_t(s)] = TMikroItem{};
    seznam_beden = saved_list;
}

} // namespace
} // namespace kelm
