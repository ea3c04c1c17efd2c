// The map-bound marks of the animation layer: order-target markers in flight, the map markers'
// symbols by kind and fog, the waypoint flags' chains, the placement ghost's part order and
// palettes with its exits, the map areas' symbols, and one golden frame of them all.
#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "drawing/anim_layer.h"
#include "drawing/frame_prepare.h"
#include "drawing/map_marks.h"
#include "drawing/picture_tables.h"
#include "drawing/shared_sprites.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/unit_destruction.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/sprite_file.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/view_geometry.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/hex_shapes.h"
#include "rules/unit_classes.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/testing/sim_world.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelm {
namespace {

// What one queued primitive is: its set, picture, view position and palette (lines: their ends
// and colour).
struct TItem {
    const TPicSet* pic = nullptr;
    int32_t pid = 0, x = 0, y = 0;
    const uint16_t* pal = nullptr;
    bool line = false;
    int32_t x1 = 0, y1 = 0;
    uint16_t color = 0;
    bool operator==(const TItem&) const = default;
};

TItem Pic(const TPicSet* s, int32_t pid, int32_t x, int32_t y, const uint16_t* pal = nullptr) {
    return {s, pid, x, y, pal, false, 0, 0, 0};
}
TItem Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t c) {
    return {nullptr, 0, x0, y0, nullptr, true, x1, y1, c};
}

class MapMarks : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<test::TSimWorld>(40, 40);
        mvr.x = 150;
        mvr.y = 10;
        mvr_.dx = mvr_.idx = 600;
        mvr_.dy = mvr_.idy = 500;
        DrawWorld.mvr = [this] { return &mvr_; };
        tick = 0;
        time_ = 0;
        FrameHooks.time_tick = [this] { return time_; };
        ktery_hrac = 1;
        druh_fogu = 2;
        anim_init();
        animsel_init();
        for (size_t i = 0; i < 3; ++i)
            pg_kliknahex[i] = test::NumberedPictures(4 + int32_t(i));
        for (auto& s : pg_znacky)
            s = test::NumberedPictures(3);
        pg_znacky[4] = test::NumberedPictures(16); // the mine's states
        pg_vlajka = test::NumberedPictures(2);
        pg_b_enter = test::NumberedPictures(1);
        pp_b_enter = std::make_unique<tpal>();
        layer_ = create_zlayer(600, 500, "marks");
        U_anim::RegBackup->SetLayer(layer_.get());
    }
    void TearDown() override {
        anim_close();
        for (auto& s : pg_kliknahex)
            s.reset();
        for (auto& s : pg_znacky)
            s.reset();
        pg_vlajka.reset();
        pg_b_enter.reset();
        pp_b_enter.reset();
        FrameHooks.time_tick = nullptr;
        DrawWorld.mvr = nullptr;
        nspecs = 0;
        nvlajecek = mvlajecek = 0;
        druh_fogu = 0;
        world_.reset();
    }
    std::vector<TItem> Items() const {
        std::vector<TItem> out;
        for (const auto& i : U_anim::RegBackup->Fitem_list) {
            if (i->Paint_type == TBackPaintMode::m_line)
                out.push_back(Line(i->x, i->y, i->x1, i->y1, i->color));
            else
                out.push_back(Pic(i->pic, i->pid, i->x, i->y, i->pal));
        }
        return out;
    }
    static void Hex(int32_t hx, int32_t hy, int32_t& x, int32_t& y) {
        hex_coordinates(hx, hy, x, y);
        x -= mvr.x;
        y -= mvr.y;
    }
    std::unique_ptr<test::TSimWorld> world_;
    TMvr mvr_;
    PLayer layer_;
    uint32_t time_ = 0;
};

TEST_F(MapMarks, AMarkerFliesToItsTargetAndLeavesAfterItsLastPicture) {
    const int32_t hx = world_->cx(), hy = world_->cy();
    int32_t tx = 0, ty = 0;
    hex_coordinates(hx, hy, tx, ty);
    animsel_add(100, 50, hx, hy, nullptr, sel_red);
    ASSERT_EQ(nasel, 1);
    const tasel& a = asel[1];
    EXPECT_EQ(a.pocfazi, 5);
    EXPECT_EQ(a.barva, sel_red);
    // Phase 0 is not drawn; phase f of 5 stands f/5 of the way, rounded halves to even.
    animsel_draw();
    EXPECT_TRUE(Items().empty());
    for (int32_t f = 1; f <= 5; ++f) {
        animsel_tick();
        U_anim::RegBackup->Clear();
        animsel_draw();
        const int32_t x = 100 + int32_t(std::nearbyint(double(tx - 100) * f / 5));
        const int32_t y = 50 + int32_t(std::nearbyint(double(ty - 50) * f / 5));
        EXPECT_EQ(Items(), (std::vector{Pic(pg_kliknahex[1].get(), f, x - mvr.x, y - mvr.y)}))
            << "phase " << f;
    }
    EXPECT_EQ(a.cilx, tx);
    animsel_tick();
    EXPECT_FALSE(a.platny);
    EXPECT_EQ(nasel, 0);
    // A unit target: its drawing position; an invalid hex: no marker; a colour outside 1..3: a
    // range error.
    TQVHuman u;
    u.draw_x = 333;
    u.draw_y = 222;
    animsel_add(0, 0, hx, hy, &u, sel_green);
    EXPECT_EQ(asel[1].cilx, 333);
    EXPECT_EQ(asel[1].cily, 222);
    animsel_add(0, 0, -5, hy, nullptr, sel_green);
    EXPECT_EQ(nasel, 1);
    EXPECT_THROW(animsel_add(0, 0, hx, hy, nullptr, 4), ERangeError);
}

TEST_F(MapMarks, ATableOfAHundredMarkersDropsTheNextAndRefillsAFreedSlot) {
    const int32_t hx = world_->cx(), hy = world_->cy();
    for (int32_t i = 0; i < maxasel + 1; ++i)
        animsel_add(0, 0, hx, hy, nullptr, sel_yellow);
    EXPECT_EQ(nasel, maxasel);
    // Slot 50 ends early: the highest slot in use stays 100, and the next marker takes slot 50.
    asel[50].cfaze = asel[50].pocfazi;
    animsel_tick();
    EXPECT_FALSE(asel[50].platny);
    EXPECT_EQ(nasel, maxasel);
    animsel_add(7, 0, hx, hy, nullptr, sel_green);
    EXPECT_TRUE(asel[50].platny);
    EXPECT_EQ(asel[50].startx, 7);
    // The others end together: the count falls as the top slots free, down to a free slot.
    for (int32_t t = 0; t < 10; ++t)
        animsel_tick();
    // Slot 50 ended first, so the count fell only to it: the slots below stay counted, free.
    EXPECT_EQ(nasel, 50);
    animsel_add(0, 0, hx, hy, nullptr, sel_green);
    EXPECT_TRUE(asel[1].platny);
    EXPECT_EQ(nasel, 50);
}

TEST_F(MapMarks, MarkerSymbolsByKindAndFog) {
    const int32_t hx = world_->cx(), hy = world_->cy();
    int32_t x = 0, y = 0;
    Hex(hx, hy, x, y);
    tick = 44; // slow symbols: ((44 + 20) div 4) mod 3 + 1 = 2; power: (44 div 8) mod 3 + 1 = 3
    struct Case {
        int32_t typ;
        size_t set;
        int32_t pid, up;
    };
    const Case cases[] = {
        {1, 1, 2, 0},    {2, 0, 2, 0},    {3, 9, 3, 30},  {6, 12, 3, 30}, {7, 2, 2, 30},
        {8, 3, 2, 30},   {9, 6, 2, 30},   {10, 7, 2, 0},  {11, 8, 2, 0},  {12, 19, 2, 30},
        {13, 22, 2, 30}, {-100, 4, 1, 0}, {-50, 4, 8, 0}, {0, 4, 16, 0},  {-101, 5, 2, 0},
    };
    for (const Case& c : cases) {
        specs[1] = {hx, hy, int8_t(c.typ), {}, 0};
        specs[1].videt[size_t(viewing_fog_group())] = true;
        nspecs = 1;
        druh_fogu = 0;
        U_anim::RegBackup->Clear();
        animspec_draw();
        EXPECT_EQ(Items(), (std::vector{Pic(pg_znacky[c.set].get(), c.pid, x, y - c.up)}))
            << "kind " << c.typ;
    }
    // The observer sees no mines.
    ktery_hrac = 9;
    specs[1].typ = -10;
    U_anim::RegBackup->Clear();
    animspec_draw();
    EXPECT_TRUE(Items().empty());
    ktery_hrac = 1;
    // A kelmite deposit under the fog: the detector's mark 10 pixels up only with both the
    // technology and the laboratory.
    specs[1] = {hx, hy, spec_kelmium, {}, 0};
    druh_fogu = 0;
    for (int32_t has = 0; has < 4; ++has) {
        techs[19][1].res = (has & 1) != 0;
        MikroParams[1].SibLab = (has & 2) != 0;
        U_anim::RegBackup->Clear();
        animspec_draw();
        const std::vector<TItem> want =
            has == 3 ? std::vector{Pic(pg_znacky[24].get(), 2, x, y - 10)} : std::vector<TItem>{};
        EXPECT_EQ(Items(), want) << "technology and laboratory " << has;
    }
    techs[19][1].res = false;
    MikroParams[1].SibLab = false;
    specs[1].videt.fill(true);
    specs[1].typ = 14;
    EXPECT_THROW(animspec_draw(), EAssertionFailed);
}

TEST_F(MapMarks, FlagChainsSkipADeadUnitAndTheOwnFlagsComeLast) {
    const int32_t hx = world_->cx(), hy = world_->cy();
    TQVHuman* own = world_->AddHuman(hx, hy);
    TQVHuman* other = world_->AddHuman(hx + 2, hy);
    own->draw_x = 300;
    own->draw_y = 200;
    other->draw_x = 320;
    other->draw_y = 210;
    time_ = 4; // flag picture (4 div 4) mod 2 + 1 = 2
    // Own: a hex flag. Others: a chain of a missing unit, skipped with its flag; the other
    // unit's chain in grey with a flag on the hex and one on the own unit.
    vlajecky[0] = {-1, own->cislo, 0};
    vlajecky[1] = {hx + 3, hy + 3, 0};
    vlajecky[2] = {-3, 19999, 0};
    vlajecky[3] = {hx + 1, hy + 1, 0};
    vlajecky[4] = {-3, other->cislo, 0};
    vlajecky[5] = {hx + 2, hy + 4, 0};
    vlajecky[6] = {-1, own->cislo, 0};
    mvlajecek = 1;
    nvlajecek = 6;
    animdraw_vlajecky();
    int32_t ax = 0, ay = 0, bx = 0, by = 0, ox = 0, oy = 0;
    Hex(hx + 3, hy + 3, ax, ay);
    Hex(hx + 2, hy + 4, bx, by);
    Hex(hx, hy, ox, oy);
    const TPicSet* flag = pg_vlajka.get();
    const uint16_t grey = rgb_to_hicolor(127, 127, 127), white = rgb_to_hicolor(255, 255, 255);
    EXPECT_EQ(Items(),
              (std::vector{Line(320 - mvr.x, 210 - mvr.y, bx, by, grey), Pic(flag, 2, bx, by),
                           Line(bx, by, ox, oy, grey), Pic(flag, 2, ox, oy),
                           Line(300 - mvr.x, 200 - mvr.y, ax, ay, white), Pic(flag, 2, ax, ay)}));
}

class PlacementPreview : public MapMarks {
protected:
    void SetUp() override {
        MapMarks::SetUp();
        saved_ = std::move(defbuildings.buildings);
        defbuildings.buildings.clear();
        defbuildings.buildings.resize(4);
        defbuildings.buildings[1].kind = 1;
        defbuildings.buildings[1].entrances.count = 1;
        defbuildings.buildings[1].entrances.points = {{1, 0}};
        defbuildings.buildings[2].kind = 2;
        defbuildings.buildings[3].kind = 9;
        update_picture_tables(4, true);
        for (int32_t k = 1; k <= 3; ++k) {
            sets_.push_back(test::NumberedPictures(6, true));
            pals_.push_back(std::make_unique<tpal>());
            for (size_t c = 0; c < pals_.back()->size(); ++c)
                (*pals_.back())[c] = uint16_t(0x0841 * c + 0x100 * k);
            pg_budovy_place[size_t(k)] = sets_.back().get();
            pp_budovy_place[size_t(k)] = pals_.back()->data();
        }
    }
    void TearDown() override {
        update_picture_tables(int32_t(saved_.size()), true);
        defbuildings.buildings = std::move(saved_);
        MapMarks::TearDown();
    }
    std::vector<tdefbuilding> saved_;
    std::vector<PPicSet> sets_;
    std::vector<PPal> pals_;
};

TEST_F(PlacementPreview, TwoPartBuildingsDrawTheFartherPartFirst) {
    const int32_t hx = world_->cx(), hy = world_->cy();
    for (int32_t smer : {4, 1}) {
        TPlacementPreview p;
        p.zobr = 2;
        p.main = {hx, hy, 1, smer};
        p.multi = true;
        p.part1 = {hx + 1, hy + 1, 3, (smer + 3) % 6};
        p.part2 = {hx - 1, hy - 1, 3, smer};
        U_anim::RegBackup->Clear();
        animbuild_draw(p);
        const auto items = Items();
        ASSERT_GE(items.size(), 3u);
        const TPlacementPart& first = smer > 2 ? p.part1 : p.part2;
        const TPlacementPart& last = smer > 2 ? p.part2 : p.part1;
        int32_t x = 0, y = 0;
        Hex(first.hx, first.hy, x, y);
        EXPECT_EQ(items[0], Pic(pg_budovy_place[3], first.smer + 1, x, y, pp_budovy_place[3]));
        Hex(hx, hy, x, y);
        EXPECT_EQ(items[1], Pic(pg_budovy_place[1], smer + 1, x, y, pp_budovy_place[1]));
        Hex(last.hx, last.hy, x, y);
        EXPECT_EQ(items[2], Pic(pg_budovy_place[3], last.smer + 1, x, y, pp_budovy_place[3]));
        EXPECT_EQ(U_anim::RegBackup->Fitem_list[1]->Paint_type, TBackPaintMode::m_pich);
    }
}

TEST_F(PlacementPreview, EntrancesAndWorkshopExitsShowWhetherTheyAreFree) {
    const int32_t hx = world_->cx(), hy = world_->cy();
    const uint16_t* plain = pp_b_enter->data();
    const uint16_t* tint = pp_b_enter->data() + 256;
    // A placeable building (its fog tint) at facing 0 with its entrance one hex to the east,
    // free (tinted), then occupied by a building (plain).
    TPlacementPreview p;
    p.zobr = 1;
    p.main = {hx, hy, 1, 0};
    animbuild_draw(p);
    int32_t x = 0, y = 0, ex = 0, ey = 0;
    Hex(hx, hy, x, y);
    Hex(hx + 1, hy, ex, ey);
    EXPECT_EQ(Items(), (std::vector{Pic(pg_budovy_place[1], 1, x, y, pp_budovy_place[1] + 256),
                                    Pic(pg_b_enter.get(), 1, ex, ey, tint)}));
    TQVBuilding there;
    there.FTyp = jednbudova;
    hexes[hy][hx + 1].jedn = &there;
    U_anim::RegBackup->Clear();
    animbuild_draw(p);
    hexes[hy][hx + 1].jedn = nullptr;
    ASSERT_EQ(Items().size(), 2u);
    EXPECT_EQ(Items()[1].pal, plain);
    // A workshop: its seven exit hexes five behind, the two beside the way out, then the
    // extension slots that have a hex.
    p.main = {hx, hy, 2, 0};
    p.PassableExit = false;
    p.CanBuildExtension[2] = {hx + 4, hy - 2, true};
    U_anim::RegBackup->Clear();
    animbuild_draw(p);
    const auto items = Items();
    ASSERT_EQ(items.size(), 1u + 7u + 2u + 1u);
    for (size_t i = 1; i < 10; ++i)
        EXPECT_EQ(items[i].pal, plain) << i;
    Hex(hx + 4, hy - 2, x, y);
    EXPECT_EQ(items[10], Pic(pg_b_enter.get(), 1, x, y, tint));
    // The exit centre: five hexes along the facing's second axis, backwards.
    int32_t cx = 0, cy = 0;
    Hex(hx - 5 * rotx[0][2], hy - 5 * roty[0][2], cx, cy);
    EXPECT_EQ(items[7], Pic(pg_b_enter.get(), 1, cx, cy, plain));
}

TEST_F(MapMarks, AreaSymbolsFillTheAreaOrMarkItsBorder) {
    const int32_t hx = world_->cx(), hy = world_->cy();
    auto area = std::make_unique<tarea>();
    area->sel = std::make_unique<tselection>();
    area->sel->x0 = hx;
    area->sel->y0 = hy;
    area->sel->dx = area->sel->dy = 3;
    area->sel->data.assign(9, 1);
    area->drawrect = Rect(0, 0, 4000, 4000);
    areas[1] = std::move(area);
    nareas = 1;
    tick = 4;
    size_t full = 0, border = 0;
    for (int32_t m = 1; m <= maxareammap; ++m) {
        const int32_t symbol = area_mmap_colors[size_t(m)][1];
        if (symbol < 1) continue;
        areas[1]->index_minimap = uint8_t(m);
        U_anim::RegBackup->Clear();
        animdraw_areas(Rect(mvr.x, mvr.y, mvr.x + 600, mvr.y + 500));
        const auto items = Items();
        ASSERT_FALSE(items.empty()) << "style " << m;
        for (const TItem& i : items) {
            EXPECT_EQ(i.pic, pg_znacky[14 + size_t(symbol - 1)].get());
            EXPECT_EQ(i.pid, 2); // (4 div 4) mod 3 + 1
            EXPECT_EQ((i.y + mvr.y) % 2, 0);
        }
        // Every hex, or all but the middle one, whose neighbours all lie inside.
        EXPECT_EQ(items.size(), area_mmap_colors[size_t(m)][2] ? 8u : 9u) << "style " << m;
        (area_mmap_colors[size_t(m)][2] ? border : full) += 1;
    }
    EXPECT_GT(full + border, 0u);
    // Out of the view: nothing.
    U_anim::RegBackup->Clear();
    areas[1]->drawrect = Rect(9000, 9000, 9100, 9100);
    animdraw_areas(Rect(0, 0, 600, 500));
    EXPECT_TRUE(Items().empty());
    areas[1].reset();
    nareas = 0;
}

// One frame of every mark painted: a marker in flight, a mine and an oil symbol, a flag chain
// and a placement ghost.
TEST_F(PlacementPreview, GoldenFrame) {
    const int32_t hx = world_->cx(), hy = world_->cy();
    animsel_add(30, 40, hx + 2, hy + 2, nullptr, sel_green);
    animsel_tick();
    animsel_tick();
    specs[1] = {hx - 2, hy, spec_oil, {}, 0};
    specs[2] = {hx - 3, hy + 1, -60, {}, 0};
    specs[1].videt.fill(true);
    specs[2].videt.fill(true);
    nspecs = 2;
    TQVHuman* own = world_->AddHuman(hx, hy + 3);
    own->draw_x = 250;
    own->draw_y = 260;
    vlajecky[0] = {-1, own->cislo, 0};
    vlajecky[1] = {hx + 4, hy + 4, 0};
    vlajecky[2] = {hx + 5, hy + 2, 0};
    nvlajecek = mvlajecek = 2;
    TPlacementPreview p;
    p.zobr = 1;
    p.main = {hx + 1, hy - 2, 1, 3};
    MapMarkHooks.placement = [&p] { return p; };
    clear_layer(layer_.get(), 0);
    clear_layer_zbuffer(layer_.get(), 0);
    U_anim::RegBackup->Clear();
    U_anim::RegBackup->SetLayer(layer_.get());
    anim_draw_marks();
    MapMarkHooks.placement = nullptr;
    EXPECT_EQ(U_anim::RegBackup->Fitem_list.size(), 9u);
    U_anim::RegBackup->Backup();
    U_anim::RegBackup->Paint();
    const uint64_t sum = test::LayerChecksum(*layer_) ^ (test::LayerChecksum(*layer_, true) * 31);
    EXPECT_EQ(sum, 0xb3a38ce6b5e86716ull);
}

} // namespace
} // namespace kelm
