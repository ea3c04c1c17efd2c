// The object drawing frame, obstacles and weapons on the flat map of the simulation world: the
// change flag against the previous frame, the dummy rectangles against the view, the activity
// positions and tilts, crates and flags, the sway of trees, the weapon pictures and muzzles and
// the muzzle flashes.
#include "core/diag/assertion.h"
#include "core/diag/exception.h"
#include "drawing/object_frame.h"
#include "drawing/obstacles.h"
#include "drawing/shared_sprites.h"
#include "drawing/sprite_tables.h"
#include "drawing/weapons.h"
#include "map/craters.h"
#include "map/hex_map.h"
#include "map/unit_placement.h"
#include "pictures/draw_data.h"
#include "pictures/palette_registry.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/view_geometry.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/hex_math.h"
#include "rules/unit_classes.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/activity_codes.h"
#include "units/activity_ends.h"
#include "units/testing/sim_world.h"

#include <gtest/gtest.h>
#include <tuple>
#include <utility>

namespace kelm {
namespace {

// A ready set of n 2 x 2 pictures of the coding; extra, when given, is every picture's extra
// data.
PPicSet SetOf(uint8_t typ, int32_t n, const std::vector<uint8_t>& extra = {}) {
    std::vector<TSpritePicture> pics;
    for (int32_t i = 0; i < n; ++i) {
        TSpritePicture p =
            test::Picture(typ, test::Pixels(4, typ == 'Z' ? test::ZPix(1, 0) : 1), 2, 2);
        p.extra = extra;
        pics.push_back(p);
    }
    auto file = WriteSpriteFile(typ, false, pics);
    auto set = std::make_unique<TPicSet>("test", 1);
    set->load_picfile_image("test", file.data(), file.size());
    return set;
}

std::vector<uint8_t> Words(std::initializer_list<int16_t> words) {
    std::vector<uint8_t> b;
    for (int16_t w : words)
        b.push_back(uint8_t(w)), b.push_back(uint8_t(uint16_t(w) >> 8));
    return b;
}

class ObjectDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<test::TSimWorld>(40, 40);
        mvr_.x = 200;
        mvr_.y = 100;
        mvr_.dx = mvr_.idx = 400;
        mvr_.dy = mvr_.idy = 300;
        DrawWorld.mvr = [this] { return &mvr_; };
        tick = 0;
        DrawTick = 0;
    }
    void TearDown() override {
        DrawWorld.mvr = nullptr;
        ObjectDrawingHooks = {};
        close_nacteni_prekazek();
        close_nacteni_zbrani();
        close_obrazky_vystrelu();
        close_obrazky_beden_a_vlajek();
        free_registrations();
        vypnout_animace_stromu = true;
        world_.reset();
    }
    // A hex whose position lies at (px, py) give or take the row's shift.
    std::unique_ptr<test::TSimWorld> world_;
    TMvr mvr_;
};

TEST_F(ObjectDrawing, UnchangedPicturesClearTheFlagUnlessTheUnitAsksForARedraw) {
    pg_bed[1] = SetOf('X', 30);
    auto crate = std::make_unique<TQVUnit>();
    crate->FTyp = jednbedny;
    crate->CrateType = 1;
    crate->stav1 = 5;
    crate->xs = 14;
    crate->ys = 12;
    prep_bedny_(*crate, 0);
    EXPECT_TRUE(crate->draw_rp->flag);
    EXPECT_EQ(crate->draw_rp->pic_list.at(0)->pid, 1u) << "five crates facing 0";
    prep_bedny_(*crate, 0);
    EXPECT_FALSE(crate->draw_rp->flag);
    crate->stav1 = 1;
    crate->smer = 5;
    prep_bedny_(*crate, 0);
    EXPECT_TRUE(crate->draw_rp->flag);
    EXPECT_EQ(crate->draw_rp->pic_list.at(0)->pid, 30u) << "one crate facing 5";
    TRect r;
    crate->draw_rp->get_rect(r);
    EXPECT_FALSE(is_blankrect(r));

    // Buildings ask through `changed`; crates have no such test.
    TQVBuilding b;
    b.xs = 14;
    b.ys = 12;
    prep_budova_(b, 0);
    prep_budova_(b, 0);
    EXPECT_FALSE(b.draw_rp->flag);
    b.changed = true;
    prep_budova_(b, 0);
    EXPECT_TRUE(b.draw_rp->flag);
    EXPECT_TRUE(b.draw_rp->ignore_alpha);
}

TEST_F(ObjectDrawing, CrateErrorsAreTheirOwnWords) {
    TQVUnit crate;
    crate.FTyp = jednbedny;
    crate.xs = crate.ys = 12;
    TRegPic rp("t");
    struct Case {
        int32_t type, stav1, smer;
        const char* text;
    };
    const Case cases[] = {
        {1, 6, 0, "moc beden na hexu stav1=6"},
        {2, 0, 0, "moc beden na hexu stav1=0"},
        {3, 3, 6, "bedny na hexu spadnej smer"},
        {5, 1, 0, "unknown obj.CrateType"},
    };
    for (const Case& c : cases) {
        crate.CrateType = uint8_t(c.type);
        crate.stav1 = c.stav1;
        crate.smer = uint8_t(c.smer);
        try {
            predraw_bedny_(crate, rp);
            ADD_FAILURE() << c.text;
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
    crate.CrateType = 4;
    crate.stav1 = 7; // an artefact number without a picture draws nothing
    predraw_bedny_(crate, rp);
    EXPECT_EQ(rp.pic_count(), 0);
}

TEST_F(ObjectDrawing, HiddenVehicleChoosesPicturesButKeepsNone) {
    TQVVehicle v;
    v.xs = 14;
    v.ys = 12;
    int32_t chosen = 0;
    auto set = SetOf('X', 1);
    ObjectDrawingHooks.predraw_auto_ = [&](TQVVehicle&, TRegPic& rp) {
        ++chosen;
        rp.add_(0, 0, nullptr, 1, set.get(), 32);
    };
    prep_auto_(v, 2);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(v.draw_rp->pic_count(), 0);
    EXPECT_TRUE(v.draw_rp->flag);
    // Off the view: no choice, the muzzle at the drawing position.
    v.xs = 39;
    v.ys = 1;
    v.b_x = v.e_x = 2000;
    v.b_y = v.e_y = 3000;
    v.nfazi = 1;
    prep_auto_(v, 0);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(v.hlaven_draw_x, 2000);
    EXPECT_EQ(v.hlaven_draw_z, 52);
}

TEST_F(ObjectDrawing, InvisibleHumansCycleTheirSeeThroughModes) {
    TQVHuman h;
    h.xs = h.ys = 14;
    h.FActivity = act_make_invisible;
    std::vector<int32_t> modes;
    for (tick = 0; tick < 40; tick += 5) {
        prep_clovek_(h, 0);
        modes.push_back(h.draw_rp->invis);
    }
    EXPECT_EQ(modes, (std::vector<int32_t>{3, 2, 1, 2, 3, 2, 1, 2}));
    // Errors inside a human's preparation are swallowed.
    h.typanim = -1;
    h.novacinnost = true;
    EXPECT_NO_THROW(prep_clovek_(h, 0));
    EXPECT_THROW(draw_cloveknewcin(h), Exception);
    try {
        draw_cloveknewcin(h);
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "obj_typanim<0!");
    }
}

TEST_F(ObjectDrawing, ObstacleRectangleReachesFarUpAndLittleDown) {
    int32_t chosen = 0;
    // The obstacle is drawn at the pixel point of its hex: 28 per column less 14 per row across,
    // 18 per row down on the flat map.
    ObjectDrawingHooks.predraw_prekazka_ = [&](tprekazka& p, TRegPic&, int32_t px, int32_t py) {
        ++chosen;
        EXPECT_EQ(px, 28 * p.xs - 14 * p.ys);
        EXPECT_EQ(py, 18 * p.ys);
    };
    tprekazka o;
    o.draw_rp = new_registration("o");
    o.draw_old_rp = new_registration("o");
    // The row of column 20 whose position is the last one not below y.
    auto row_at = [&](int32_t limit) {
        int32_t best = -1;
        for (int32_t row = 1; row < 39; ++row) {
            int32_t x, y;
            hex_coordinates(20, row, x, y);
            if (y <= limit) best = row;
        }
        return best;
    };
    o.xs = 20;
    // 450 pixels below the view's bottom edge: chosen, whatever the fog.
    mvr_.y = -400;
    o.ys = row_at(mvr_.y + mvr_.dy + 450);
    int32_t x, y;
    hex_coordinates(o.xs, o.ys, x, y);
    ASSERT_GT(y, mvr_.y + mvr_.dy + 400);
    prep_prekazka_(o, 2);
    EXPECT_EQ(chosen, 1);
    // More than 300 pixels above its top edge: not chosen.
    mvr_.y = 600;
    o.ys = row_at(mvr_.y - 301);
    hex_coordinates(o.xs, o.ys, x, y);
    ASSERT_GT(y, mvr_.y - 350);
    prep_prekazka_(o, 0);
    EXPECT_EQ(chosen, 1);
    o.ys = row_at(mvr_.y - 280);
    prep_prekazka_(o, 0);
    EXPECT_EQ(chosen, 2);
}

TEST_F(ObjectDrawing, DrawingPositionIsRefreshedAtMostEvery15Ticks) {
    TQVBuilding b;
    b.FTyp = jednbudova;
    b.xs = b.ys = 10;
    tick = 100;
    update_draw_xyz(b);
    int32_t x, y;
    hex_coordinates(10, 10, x, y);
    EXPECT_EQ(b.hlaven_draw_y, y - 30);
    b.xs = 11;
    tick = 114;
    update_draw_xyz(b);
    EXPECT_EQ(b.draw_x, x);
    tick = 115;
    update_draw_xyz(b);
    EXPECT_NE(b.draw_x, x);
    TQVUnit other;
    other.FTyp = 7;
    EXPECT_THROW(update_draw_xyz(other), EAssertionFailed);
}

// The simulation fixes where a new activity begins and ends before the tick's drawing step;
// the drawing turns those hexes into the pixel positions it interpolates between and leaves the
// hexes as they were.
TEST_F(ObjectDrawing, NewActivitiesFixBeginEndAndInterpolate) {
    TQVHuman h;
    h.xs = h.ys = 10;
    h.smer = 1;
    h.FActivity = act_back; // turns by 3
    h.novacinnost = true;
    h.draw_newcin_seen = false;
    fix_activity_ends(h);
    draw_cloveknewcin(h);
    EXPECT_EQ(h.e_s, 4);
    EXPECT_EQ(h.e_hx, 9);
    EXPECT_EQ(h.e_hy, 10);
    int32_t px = 0, py = 0;
    hex_coordinates(9, 10, px, py);
    EXPECT_EQ(std::pair(h.e_x, h.e_y), std::pair(px, py));
    EXPECT_TRUE(h.leva_noha);
    // The drawing only marks the activity seen; the simulation settles its own flag.
    EXPECT_TRUE(h.novacinnost);
    EXPECT_TRUE(h.draw_newcin_seen);
    EXPECT_EQ(h.xs, 10);
    h.FActivity = act_down;
    h.smerpoh = 2;
    h.novacinnost = true;
    h.draw_newcin_seen = false;
    // Drawn before the simulation's step (a frame between ticks), the pixels still follow the
    // activity, and the hexes stay the simulation's.
    draw_cloveknewcin(h);
    EXPECT_EQ(std::tuple(h.b_hx, h.b_hy, h.e_hx, h.e_hy), std::tuple(10, 10, 9, 10));
    hex_coordinates(9, 9, px, py);
    EXPECT_EQ(std::pair(h.b_x, h.b_y), std::pair(px, py));
    fix_activity_ends(h);
    EXPECT_EQ(h.b_hx, 9);
    EXPECT_EQ(h.b_hy, 9);
    h.FActivity = 200;
    h.novacinnost = true;
    h.draw_newcin_seen = false;
    EXPECT_THROW(draw_cloveknewcin(h), EAssertionFailed);

    TQVVehicle v;
    v.xs = v.ys = 10;
    v.FActivity = 99;
    v.novacinnost = true;
    v.draw_newcin_seen = false;
    try {
        draw_autonewcin(v);
        ADD_FAILURE();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(std::string(e.what()).rfind("draw_autonewcin 99", 0), 0u) << e.what();
    }
    v.FActivity = act_bulldozer_backwards;
    v.smer = 2;
    v.novacinnost = true;
    v.draw_newcin_seen = false;
    bool sound = false;
    ObjectDrawingHooks.engine_sound = [&](TQVVehicle&, bool on) { sound = on; };
    fix_activity_ends(v);
    draw_autonewcin(v);
    EXPECT_TRUE(sound);
    EXPECT_EQ(v.b_hx, 11);
    EXPECT_EQ(v.b_hy, 11);
    v.faze = 1;
    v.nfazi = 3;
    prep_auto_(v, 0);
    EXPECT_EQ(v.draw_x, v.b_x + (v.e_x - v.b_x) * 1 / 3);
    EXPECT_EQ(v.draw_y, v.b_y + (v.e_y - v.b_y) * 1 / 3);
}

TEST_F(ObjectDrawing, VehicleTiltRoundsHalvesToEvenAndClamps) {
    const int32_t old_wheels = defvehicles.chassis[1].nwheels;
    TQVVehicle v;
    v.podvozek = 1;
    v.velikost = 3;
    const int32_t x = 10, y = 10;
    auto height = [&](int32_t dir, int32_t h) {
        hexes[y + dyh[size_t(dir)]][x + dxh[size_t(dir)]].vyska2 = uint8_t(h);
    };
    struct Tilt {
        int32_t nwheels, f, r;
        int32_t expected;
    };
    const Tilt tilts[] = {
        // wheel height = 2 x vyska2; rear - front over 4.
        {4, 0, 7, 3},  // (28 - 0) / 4 = 7, clamped to 3
        {4, 0, 2, 2},  // 8 / 4 = 2
        {4, 1, 0, -1}, // -4 / 4
        {3, 1, 3, 2},  // front 2 x 2 = 4, rear 12: 8 / 4 = 2
    };
    for (const Tilt& t : tilts) {
        defvehicles.chassis[1].nwheels = t.nwheels;
        for (int32_t d = 0; d < 6; ++d)
            height(d, 0);
        if (t.nwheels == 3)
            height(0, t.f);
        else
            height(5, t.f), height(1, t.f);
        height(2, t.r);
        height(4, t.r);
        EXPECT_EQ(naklopeni_vozidla(v, x, y, 0), t.expected)
            << t.nwheels << " " << t.f << " " << t.r;
    }
    // Size 4 takes the rear wheels one hex further back and divides by 8; halves go to the even
    // neighbour: 1.5 -> 2, 2.5 -> 2, 3.5 -> 4, clamped to 3.
    v.velikost = 4;
    defvehicles.chassis[1].nwheels = 4;
    for (int32_t d = 0; d < 6; ++d)
        height(d, 0);
    for (auto [rear, tilt] : {std::pair{3, 2}, std::pair{5, 2}, std::pair{7, 3}}) {
        hexes[y + dyh[2] - dyh[0]][x + dxh[2] - dxh[0]].vyska2 = uint8_t(rear);
        hexes[y + dyh[4] - dyh[0]][x + dxh[4] - dxh[0]].vyska2 = uint8_t(rear);
        EXPECT_EQ(naklopeni_vozidla(v, x, y, 0), tilt) << rear;
    }
    // On the map's corner the wheels beyond it stand at height 0: a tilt, not an error.
    for (int32_t d = 0; d < 6; ++d)
        height(d, 0);
    EXPECT_EQ(naklopeni_vozidla(v, 0, 0, 0), 0);
    EXPECT_EQ(naklopeni_vozidla(v, 520, 399, 3), 0);
    v.typ_pohybu = 4;
    EXPECT_EQ(naklopeni_vozidla(v, x, y, 0), 0);
    // A vehicle on the map's edge has wheels beyond it, which stand at ground level; a direction
    // outside 0..5 counts modulo 6.
    v.typ_pohybu = 0;
    for (int32_t d = 0; d < 6; ++d)
        height(d, 0);
    EXPECT_EQ(naklopeni_vozidla(v, 0, 0, 0), 0);
    EXPECT_EQ(naklopeni_vozidla(v, 520, 399, 3), 0);
    EXPECT_EQ(naklopeni_vozidla(v, x, y, -6), naklopeni_vozidla(v, x, y, 0));
    defvehicles.chassis[1].nwheels = old_wheels;
}

// A crater shows its picture while its fog value is 0 and the picture reaches into the view; one
// that leaves the view keeps no picture, but its registration records the change.
TEST_F(ObjectDrawing, ACraterIsDrawnWhileSeenAndInTheView) {
    pg_kratery[1] = SetOf('Z', 2);
    tflek f;
    f.valid = true;
    f.typ = ctypfleku_auto;
    f.snimek = 2;
    f.draw_x = mvr_.x + 50;
    f.draw_y = mvr_.y + 50;
    struct Case {
        const char* name;
        int32_t fog, dx;
        int32_t pictures;
        bool changed;
    };
    for (const Case& c :
         {Case{"seen, in the view", 0, 0, 1, true}, Case{"the same again", 0, 0, 1, false},
          Case{"never seen", 2, 0, 0, true}, Case{"seen again", 0, 0, 1, true},
          Case{"out of the view", 0, 1000, 0, true}, Case{"still out", 0, 1000, 0, false}}) {
        SCOPED_TRACE(c.name);
        f.draw_x = mvr_.x + 50 + c.dx;
        prep_flek(f, c.fog);
        ASSERT_TRUE(f.draw_rp && f.draw_old_rp);
        EXPECT_EQ(f.draw_rp->pic_count(), c.pictures);
        EXPECT_EQ(f.draw_rp->flag, c.changed);
        EXPECT_EQ(f.draw_rp->fog, c.fog);
        if (c.pictures) {
            EXPECT_EQ(f.draw_rp->pic_list[0]->z, -34);
            EXPECT_EQ(f.draw_rp->pic_list[0]->pid, 2u);
            EXPECT_EQ(f.draw_rp->pic_list[0]->picset, pg_kratery[1].get());
        }
    }
    // A type without pictures draws nothing.
    f.typ = ctypfleku_bazuka;
    f.draw_x = mvr_.x + 50;
    prep_flek(f, 0);
    EXPECT_EQ(f.draw_rp->pic_count(), 0);
    pg_kratery[1].reset();
}

TEST_F(ObjectDrawing, TreesSwayOutOfStepAndBouldersCastTheirShadows) {
    const tdefenviroment old = defenviroments.enviroments[1];
    defenviroments.enviroments[1].anim_count = 4;
    defenviroments.enviroments[1].anim_speed = 0;
    pg_prostredi[1] = SetOf('Z', 8);
    pg_prostredi_stin[1] = SetOf('S', 8);
    tprekazka a, b;
    a.sada = b.sada = 1;
    a.cislo_v_sade = b.cislo_v_sade = 2;
    a.typ = b.typ = env_single_tree;
    a.xs = 20;
    b.xs = 25;
    a.ys = b.ys = 10;
    EXPECT_EQ(obstacle_picture(a), 5u) << "no sway while switched off";
    vypnout_animace_stromu = false;
    std::vector<uint32_t> seen;
    for (tick = 0; tick < 60; tick += 5)
        seen.push_back(obstacle_picture(a));
    EXPECT_EQ(seen, (std::vector<uint32_t>{5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8}));
    tick = 0;
    EXPECT_EQ(obstacle_picture(b), obstacle_picture(a) + 1);
    defenviroments.enviroments[1].anim_speed = 7;
    seen.clear();
    for (tick = 0; tick < 20; ++tick)
        seen.push_back(obstacle_picture(a));
    EXPECT_EQ(seen[4], 5u);
    EXPECT_EQ(seen[5], 6u);
    EXPECT_EQ(seen[10], 7u);
    defenviroments.enviroments[1].anim_count = 1;
    EXPECT_EQ(obstacle_picture(a), 2u) << "one picture per item never sways";

    struct Case {
        uint8_t typ;
        int32_t count;
    };
    for (Case c : {Case{env_single_tree, 2}, Case{env_boulder, 1}, Case{env_boulder_shadow, 2}}) {
        TRegPic rp("t");
        a.typ = c.typ;
        predraw_prekazka_(a, rp);
        EXPECT_EQ(rp.pic_count(), c.count) << int(c.typ);
    }
    // Both pictures stand at the hex's point moved by the item's offset, the given point when
    // the frame hands it over.
    defenviroments.enviroments[1].off_xy[2] = toffxy{7, -11};
    a.typ = env_single_tree;
    const int32_t hx = 28 * a.xs - 14 * a.ys, hy = 18 * a.ys;
    struct At {
        int32_t px, py;
    };
    for (At at : {At{hx, hy}, At{-40, 900}}) {
        TRegPic rp("t");
        if (at.px == hx)
            predraw_prekazka_(a, rp);
        else
            predraw_prekazka_at_(a, rp, at.px, at.py);
        ASSERT_EQ(rp.pic_count(), 2);
        for (const auto& item : rp.pic_list) {
            EXPECT_EQ(item->x, at.px + 7);
            EXPECT_EQ(item->y, at.py - 11);
        }
    }
    TRegPic rp("t");
    a.typ = 9;
    EXPECT_THROW(predraw_prekazka_(a, rp), EAssertionFailed);
    a.typ = env_boulder;
    a.cislo_v_sade = 9;
    EXPECT_THROW(predraw_prekazka_(a, rp), EAssertionFailed);
    defenviroments.enviroments[1] = old;
}

TEST_F(ObjectDrawing, RecoilOffsets) {
    predopocitej_zaskuby();
    // Direction 0: the angle is 30 degrees; sin 0.5 rounds to the even 0, cos 0.866 to 1.
    EXPECT_EQ(zaskubxy[0][0].x, 0);
    EXPECT_EQ(zaskubxy[0][0].y, 1);
    EXPECT_EQ(zaskubxy[1][0].x, -1);
    EXPECT_EQ(zaskubxy[1][0].y, 2);
    // Direction 6: 90 degrees.
    EXPECT_EQ(zaskubxy[1][6].x, -2);
    EXPECT_EQ(zaskubxy[1][6].y, 0);
}

TEST_F(ObjectDrawing, MuzzleFlashStyles) {
    pg_vystrely[3] = SetOf('X', 108);
    struct Case {
        int32_t style, phase, drawtick;
        int32_t picture; // 0: nothing
    };
    const int32_t s = 4;
    const Case cases[] = {
        {1, 1, 2, s + 1},   {1, 1, 4, 0},       {1, 0, 2, 0},  {2, 1, 0, s + 37},  {2, 5, 0, s + 1},
        {4, 8, 0, s + 37},  {2, 12, 0, s + 73}, {2, 13, 0, 0}, {3, -29, 0, s + 1}, {3, -27, 0, 0},
        {5, -10, 0, s + 1}, {6, 4, 0, 4},       {6, 7, 0, 0},  {9, 1, 0, 0},
    };
    for (const Case& c : cases) {
        DrawTick = c.drawtick;
        TRegPic rp("t");
        kresli_vystrel_(rp, 10, 20, 3, c.phase, s, c.style, 40);
        if (c.picture == 0) {
            EXPECT_EQ(rp.pic_count(), 0) << c.style << " " << c.phase;
        } else {
            ASSERT_EQ(rp.pic_count(), 1) << c.style << " " << c.phase;
            EXPECT_EQ(rp.pic_list[0]->pid, uint32_t(c.picture));
            EXPECT_EQ(rp.pic_list[0]->z, -40);
        }
    }
    TRegPic rp("t");
    EXPECT_THROW(kresli_vystrel_(rp, 0, 0, 3, 1, 36, 1, 0), EAssertionFailed);
}

TEST_F(ObjectDrawing, WeaponPicturesAndMuzzles) {
    const std::array<tdefweapon, 3> old{defvehicles.weapons[20], defvehicles.weapons[21],
                                        defvehicles.weapons[22]};
    defvehicles.weapons[20].rotate_type = TRotateType(2);
    defvehicles.weapons[20].discharge_type = TDischargeType(1);
    // Both muzzles: offset, then (3, -4, 5) and (-3, -4, 6).
    pg_zbrane[20] = SetOf('X', 250, Words({0, 0, 3, -4, 5, -3, -4, 6}));
    TQVVehicle v;
    v.FTyp = jednvozidlo;
    v.draw_ss = 30;
    v.zbran_smer = 8;
    TRegPic rp("t");
    kresli_zbran_univ_(rp, 100, 200, 0, nullptr, 1, 1, 20, v, 50);
    ASSERT_EQ(rp.pic_count(), 1);
    EXPECT_EQ(rp.pic_list[0]->pid, 3u) << "turret: (30 + 36 + 8) mod 36 + 1";
    EXPECT_EQ(v.hlaven_draw_x, 103);
    EXPECT_EQ(v.hlaven_draw_y2, 196);
    EXPECT_EQ(v.hlaven_draw_z2, 56);
    rp.clear_list();
    v.zbran_smer = -1;
    kresli_zbran_univ_(rp, 100, 200, 0, nullptr, 44, 1, 20, v, 50);
    EXPECT_EQ(rp.pic_list.at(0)->pid, 73u) << "tilted body 44";

    // Only the drawing offset: both muzzles on the weapon point.
    defvehicles.weapons[21].rotate_type = TRotateType(4);
    pg_zbrane[21] = SetOf('X', 40, Words({0, 0}));
    rp.clear_list();
    kresli_zbran_univ_(rp, 100, 200, 0, nullptr, 1, 1, 21, v, 50);
    EXPECT_EQ(v.hlaven_draw_x, 100);
    EXPECT_EQ(v.hlaven_draw_x2, 100);
    EXPECT_EQ(v.hlaven_draw_z, 50);

    // A spinning weapon on an empty bunker (rules kind 32, whatever its type number) stays on
    // picture 1; on a manned one, or on a building of another kind numbered 32, it spins.
    defvehicles.weapons[22].rotate_type = TRotateType(7);
    pg_zbrane[22] = SetOf('X', 40);
    const size_t old_count = defbuildings.buildings.size();
    defbuildings.buildings.resize(std::max<size_t>(old_count, 33));
    const int32_t old_kind7 = defbuildings.buildings[7].kind,
                  old_kind32 = defbuildings.buildings[32].kind;
    defbuildings.buildings[7].kind = 32;
    defbuildings.buildings[32].kind = 5;
    struct Spin {
        int32_t druh, inside;
        bool spins;
    };
    for (const Spin& c : {Spin{7, 0, false}, Spin{7, 1, true}, Spin{32, 0, true}}) {
        TQVBuilding bunker;
        bunker.FTyp = jednbudova;
        bunker.druh = uint8_t(c.druh);
        bunker.nuvnitr = c.inside;
        for (tick = 0; tick < 10; ++tick) {
            rp.clear_list();
            kresli_zbran_univ_(rp, 0, 0, 0, nullptr, 1, 0, 22, bunker, 50);
            EXPECT_EQ(rp.pic_list.at(0)->pid, c.spins ? uint32_t(tick / 2 + 1) : 1u)
                << c.druh << " " << c.inside << " " << tick;
        }
    }
    defbuildings.buildings[7].kind = old_kind7;
    defbuildings.buildings[32].kind = old_kind32;
    defbuildings.buildings.resize(old_count);

    // A firing weapon flashes at both muzzles.
    tdefweapon& w = defvehicles.weapons[21];
    w.canattack = true;
    w.attack.anim_count = 2;
    w.attack.anim_type = 6;
    w.attack.anim_file = 3;
    pg_zbrane[21] = SetOf('X', 40, Words({0, 0, 3, -4, 5, -3, -4, 6}));
    pg_vystrely[3] = SetOf('X', 108);
    v.faze_strelby = 2;
    v.zbran_smer = 0;
    rp.clear_list();
    kresli_zbran_univ_(rp, 100, 200, 0, nullptr, 1, 1, 21, v, 50);
    ASSERT_EQ(rp.pic_count(), 3);
    EXPECT_EQ(rp.pic_list[1]->x, 103);
    EXPECT_EQ(rp.pic_list[1]->pid, 2u);
    EXPECT_EQ(rp.pic_list[1]->z, -55);
    EXPECT_EQ(rp.pic_list[2]->x, 97);
    EXPECT_EQ(rp.pic_list[2]->z, -56);
    for (int i = 20; i <= 22; ++i)
        defvehicles.weapons[size_t(i)] = old[size_t(i - 20)];
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// The sprite loaders by kind over a game archive of their own: names, registration once, the
// extra weapon of the rocket launchers, and missing files left nil.
TEST(SpriteTables, KindsLoadTheirSetsOnceAndRegisterTheirPalettes) {
    palette_registry_init();
    auto gmz =
        WriteSpriteFile('Z', false, {test::Picture('Z', test::Pixels(4, test::ZPix(1, 0)), 2, 2)});
    auto gms = WriteSpriteFile('S', false, {test::Picture('S', test::Pixels(4, 0), 2, 2)});
    auto gma = WriteSpriteFile('X', false, {test::Picture('X', test::Pixels(4, 1), 2, 2)});
    auto p16 = WritePaletteFile(std::vector<uint16_t>(256, 0x1234));
    test::GameArchive archive({{"enviroment\\env-Pine.gmz", gmz},
                               {"enviroment\\env-Pine.gms", gms},
                               {"enviroment\\env-Pine.p16", p16},
                               {"vehicles\\w-rocket.gmz", gmz},
                               {"vehicles\\w-rocket.p16", p16},
                               {"vehicles\\w-ammo.gmz", gmz},
                               {"vehicles\\w-ammo.p16", p16},
                               {"vehicles\\w-cells.gmz", gmz},
                               {"vehicles\\w-cells.p16", p16},
                               {"efects\\fires\\flash1.gma", gma}});
    // The rules entries changed here are put back at the end: other tests share the demo rules.
    const std::string old_symbol = defenviroments.enviroment_symbol;
    const tdefenviroment old_env = defenviroments.enviroments[3];
    const tdefweapon old15 = defvehicles.weapons[15], old40 = defvehicles.weapons[40],
                     old41 = defvehicles.weapons[41], old55 = defvehicles.weapons[55];
    const std::string old_fire2 = defvehicles.fires[2], old_fire3 = defvehicles.fires[3];
    defenviroments.enviroment_symbol = "env";
    tdefenviroment& pine = defenviroments.enviroments[3];
    pine.name = "Pine";
    pine.envtype = env_single_tree;
    tprekazka o;
    o.sada = 3;
    const size_t before = palregs->size();
    priprav_obrazky_prekazky(o);
    ASSERT_TRUE(pg_prostredi[3] && pg_prostredi[3]->ready);
    EXPECT_TRUE(pg_prostredi_stin[3] && pp_prostredi[3]);
    ASSERT_EQ(palregs->size(), before + 1);
    EXPECT_EQ(palregs->back()->ident, "STree: Pine");
    EXPECT_EQ(palregs->back()->typ, PALTYPE_SINGLE_TREE);
    EXPECT_EQ(palregs->back()->index, 3);
    priprav_obrazky_prekazky(o);
    EXPECT_EQ(palregs->size(), before + 1) << "a second obstacle of the set loads nothing";

    defvehicles.weapons[40].symbol = "w-rocket";
    defvehicles.weapons[40].base_weapon = 8;
    defvehicles.weapons[15].symbol = "w-ammo";
    priprav_obrazky_zbrane(40);
    EXPECT_TRUE(pg_zbrane[40] && pg_zbrane[15]);
    defvehicles.weapons[41].symbol = "w-missing";
    priprav_obrazky_zbrane(41);
    EXPECT_FALSE(pg_zbrane[41]);
    // Rules that give the two extra weapons each other's kind load each of them once.
    close_nacteni_zbrani();
    defvehicles.weapons[15].base_weapon = 48;
    defvehicles.weapons[55].symbol = "w-cells";
    defvehicles.weapons[55].base_weapon = 8;
    priprav_obrazky_zbrane(40);
    EXPECT_TRUE(pg_zbrane[40] && pg_zbrane[15] && pg_zbrane[55]);
    priprav_obrazky_zbrane(55);
    EXPECT_TRUE(pg_zbrane[15] && pg_zbrane[55]);

    defvehicles.fires[2] = "flash1";
    defvehicles.fires[3] = "flash-missing";
    nacti_obrazky_vystrelu();
    EXPECT_TRUE(pg_vystrely[2] && pg_vystrely[2]->ready);
    EXPECT_FALSE(pg_vystrely[3]);

    close_nacteni_prekazek();
    close_nacteni_zbrani();
    close_obrazky_vystrelu();
    EXPECT_FALSE(pg_prostredi[3] || pg_zbrane[40] || pg_vystrely[2]);
    defenviroments.enviroment_symbol = old_symbol;
    defenviroments.enviroments[3] = old_env;
    defvehicles.weapons[15] = old15;
    defvehicles.weapons[40] = old40;
    defvehicles.weapons[41] = old41;
    defvehicles.weapons[55] = old55;
    defvehicles.fires[2] = old_fire2;
    defvehicles.fires[3] = old_fire3;
    palette_registry_done();
}

} // namespace
} // namespace kelm
