// The units' picture choices on the demo data the build packs: the pictures each state of a
// human, a corpse, a tiger, a vehicle and a building registers (numbers worked out from the
// frame table, the sequences and the phases), golden checksums of one object of each kind in
// each activity drawn headless into a software layer, the lint that every picture a picture
// choice can ask for is in the set each rules entry names, and the errors in their own words.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/text/file_hooks.h"
#include "drawing/kind_palettes.h"
#include "drawing/object_frame.h"
#include "drawing/picture_tables.h"
#include "drawing/sprite_tables.h"
#include "drawing/testing/object_drawing_hooks.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_palettes.h"
#include "drawing/unit_sprites.h"
#include "map/unit_destruction.h"
#include "map/unit_pictures.h"
#include "pictures/draw_data.h"
#include "pictures/palette_registry.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/view_geometry.h"
#include "platform/tests/support/test_paths.h"
#include "rules/building_rules.h"
#include "rules/gameinit.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/activity_codes.h"
#include "units/activity_ends.h"
#include "units/testing/sim_world.h"

#include <gtest/gtest.h>
#include <set>

namespace kelm {
namespace {

constexpr int32_t kSoldier = 1, kTiger = 14;

class UnitDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSoftGamma();
        world_ = std::make_unique<test::TSimWorld>(40, 40);
        SetExeDir(kelm::test::BuiltGameDir());
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        kelm::test::BindGameFileHooks();
        read_gameinit();
        palette_registry_init();
        DrawWorld.mvr = [this] { return &mvr_; };
        mvr_.dx = mvr_.idx = 640;
        mvr_.dy = mvr_.idy = 480;
        saved_hooks_ = UnitPictureHooks;
        InstallSpriteLoaderHooks();
        InstallObjectDrawing();
        set_randseed(TRandStream::onlydraw, 4242);
        init_rndtab_kolecka();
        init_gr();
        tick = 40;
        DrawTick = 3;
    }
    void TearDown() override {
        close_gr();
        ResetSoftGamma();
        free_registrations();
        palettes_.clear();
        UnitPictureHooks = saved_hooks_;
        palette_registry_done();
        DrawWorld.mvr = nullptr;
        ObjectDrawingHooks = {};
        world_.reset();
        free_gameinit();
        reset_gameinit();
        FreeGamePaks();
        ResetGameFileHooks();
    }

    TUnitPalette* Keep(const tpal* base) {
        palettes_.push_back(copy_unit_palette(base));
        return palettes_.back().get();
    }

    std::unique_ptr<TQVHuman> Human(int32_t cls, int32_t nation, int32_t sex, int32_t x, int32_t y,
                                    int32_t facing) {
        auto h = std::make_unique<TQVHuman>();
        h->FTyp = jednclovek;
        h->cislo = 5;
        h->povolani = uint8_t(cls);
        h->narod = uint8_t(nation);
        h->pohlavi = uint8_t(sex);
        h->chlavy = 1;
        h->xs = x;
        h->ys = y;
        h->smer = uint8_t(facing);
        h->AktivniUtok = 1;
        priprav_obrazky_cloveka(*h);
        h->telopal = Keep(pp_lidi[size_t(nation)][size_t(cls)][size_t(sex)].get());
        h->padpal = Keep(pp_smrti[size_t(nation)][size_t(cls)][size_t(sex)].get());
        h->hlavapal = Keep(pp_hlavy[size_t(sex)][1].get());
        Start(*h, act_none, 1);
        return h;
    }
    // A new activity of n phases, its begin and end fixed as the tick fixes them.
    static void Start(TQVHuman& h, int32_t act, int32_t n) {
        h.FActivity = act;
        h.nfazi = n;
        h.faze = 1;
        // A new activity, as the simulation starts it once the last one was settled, with the
        // hexes it begins and ends on, before the tick's drawing step.
        h.novacinnost = true;
        h.draw_newcin_seen = false;
        fix_activity_ends(h);
        draw_cloveknewcin(h);
    }

    std::unique_ptr<TQVVehicle> Vehicle(int32_t chassis, int32_t x, int32_t y, int32_t facing) {
        auto v = std::make_unique<TQVVehicle>();
        v->FTyp = jednvozidlo;
        v->cislo = 9;
        v->podvozek = uint8_t(chassis);
        v->motor = 1;
        v->controler = 3;
        v->zbran = 2;
        v->typ_vozidla = 1;
        v->typ_pohybu = uint8_t(chassis == 1 ? 1 : 2);
        v->xs = x;
        v->ys = y;
        v->smer = uint8_t(facing);
        priprav_obrazky_vozidla(*v);
        v->podvpal = Keep(pp_npodv[size_t(chassis)].get());
        v->zbranpal = Keep(pp_zbrane[2].get());
        v->motorpal = Keep(pp_motory[size_t(chassis) * 3 + 1].get());
        v->rizenipal = Keep(pp_rizeni[size_t(chassis) * 5 + 3].get());
        v->FActivity = act_none;
        v->nfazi = 1;
        v->faze = 1;
        hex_coordinates(x, y, v->b_x, v->b_y);
        v->e_x = v->b_x;
        v->e_y = v->b_y;
        v->b_s = v->e_s = uint8_t(facing);
        return v;
    }

    std::unique_ptr<TQVBuilding> Building(int32_t kind, int32_t x, int32_t y) {
        auto b = std::make_unique<TQVBuilding>();
        b->FTyp = jednbudova;
        b->druh = uint8_t(kind);
        b->narod = 1;
        b->xs = x;
        b->ys = y;
        b->health = 1000;
        b->FActivity = act_none;
        priprav_obrazky_budovy(*b);
        b->budpal = Keep(pp_budovy_new[size_t(kind)][0]
                             ? reinterpret_cast<const tpal*>(pp_budovy_new[size_t(kind)][0])
                             : nullptr);
        return b;
    }

    // The registration drawn alone into a cleared layer: its colours and depths.
    std::pair<uint64_t, uint64_t> Draw(TRegPic& rp) {
        PLayer layer = create_zlayer(640, 480, "units");
        clear_layer(layer.get(), 0);
        rp.draw(layer.get());
        return {test::LayerChecksum(*layer), test::LayerChecksum(*layer, true)};
    }
    static std::vector<uint32_t> Pictures(const TRegPic& rp) {
        std::vector<uint32_t> ids;
        for (const auto& item : rp.pic_list)
            ids.push_back(item->pid);
        return ids;
    }

    std::unique_ptr<test::TSimWorld> world_;
    TMvr mvr_;
    std::vector<UPal> palettes_;
    TUnitPictureHooks saved_hooks_;
    test::ScopedFormat f565_{true};
};

// A soldier walking forward: the two steps of the walking pictures (first 8, 16 of them), half
// the cycle a step, the left foot's step in the second half; the drawing position moves by the
// phase towards the next hex.
TEST_F(UnitDrawing, SoldierWalksThroughTheWalkingPictures) {
    auto h = Human(kSoldier, 1, 1, 10, 10, 2);
    Start(*h, act_forward, 8);
    const bool left = h->leva_noha;
    const int32_t count = defhumans.classes[kSoldier].anim_count;
    std::vector<int32_t> xs;
    for (int32_t f = 1; f <= 8; ++f) {
        h->faze = f;
        TRegPic rp("walk");
        predraw_clovek_(*h, rp);
        ASSERT_GE(rp.pic_count(), 2);
        int32_t p = 8 + (8 * (f - 1)) / 8 + 1 + (left ? 8 : 0);
        EXPECT_EQ(Pictures(rp)[1], uint32_t(count * 2 + std::min(p, 24))) << f;
        EXPECT_EQ(Pictures(rp)[0], Pictures(rp)[1]) << "the shadow takes the body's number";
        xs.push_back(h->draw_x);
    }
    int32_t ex = 0, ey = 0;
    hex_coordinates(11, 11, ex, ey);
    EXPECT_EQ(xs.back(), ex);
    EXPECT_NE(xs.front(), xs.back());
}

// A walk of no phases, as a saved game can carry one, draws the first step's picture (as one
// phase would) instead of dividing by zero.
TEST_F(UnitDrawing, WalkOfNoPhasesDrawsItsFirstStep) {
    const int32_t count = defhumans.classes[kSoldier].anim_count;
    struct Case {
        bool carrying;
        int32_t first; // T1 (walking) or T5 (walking with a load) of class row 1
    };
    for (const Case& c : {Case{false, 8}, Case{true, 32}}) {
        auto h = Human(kSoldier, 1, 1, 10, 10, 2);
        Start(*h, act_forward, 8);
        h->conese = c.carrying ? 1 : 0;
        h->leva_noha = false;
        h->nfazi = 0;
        h->faze = 1;
        TRegPic rp("walk");
        predraw_clovek_(*h, rp);
        ASSERT_GE(rp.pic_count(), 2) << c.carrying;
        EXPECT_EQ(Pictures(rp)[1], uint32_t(count * 2 + c.first + 1)) << c.carrying;
    }
}

// Aiming 9 weapon steps to the right of the body draws the picture two steps to the right; 4
// steps to the left draws two steps to the left. The snap is the picture's: the simulation's
// weapon direction, by which it turns and fires in every program, stays as it was.
TEST_F(UnitDrawing, AimingSnapsTheWeaponPictureAndLeavesTheWeaponDirection) {
    auto h = Human(kSoldier, 1, 1, 10, 10, 1);
    const int32_t count = defhumans.classes[kSoldier].anim_count;
    h->chce_strilet = true;
    h->faze_strelby = 0;
    struct Case {
        int32_t weapon, drawn, pic;
    };
    for (const Case& c : {Case{6 + 9, 6 + 2, 25 + 5}, Case{6 - 4, 6 - 2, 25 + 1},
                          Case{(6 - 9 + 36) % 36, 6 + 2, 25 + 5}}) {
        h->zbran_smer = int8_t(c.weapon);
        TRegPic rp("aim");
        predraw_clovek_(*h, rp);
        EXPECT_EQ(h->zbran_smer, c.weapon) << "drawn " << c.drawn;
        ASSERT_GE(rp.pic_count(), 2);
        EXPECT_EQ(Pictures(rp)[1], uint32_t(count + c.pic)) << c.weapon;
    }
}

// Dying: the falling pictures, one per three ticks of the counter, on the hex behind; a corpse's
// blood grows, stays, dries, and its body sinks up to 16 pixels.
TEST_F(UnitDrawing, DyingAndCorpsesAgeing) {
    auto h = Human(kSoldier, 1, 1, 10, 10, 3);
    h->smerpoh = 3;
    h->umira = 10;
    TRegPic rp("dying");
    predraw_clovek_(*h, rp);
    ASSERT_EQ(rp.pic_count(), 2);
    EXPECT_EQ(Pictures(rp)[1], uint32_t(4 + 12 * 3));
    int32_t bx = 0, by = 0;
    hex_coordinates(10, 9, bx, by);
    EXPECT_EQ(rp.pic_list[1]->x, bx);
    EXPECT_EQ(rp.pic_list[1]->y, by);

    tmrtvola m;
    m.narod = 1;
    m.pohlavi = 1;
    m.povolani = kSoldier;
    m.smer = 2;
    m.pal = h->padpal;
    hex_coordinates(10, 10, m.smrtx, m.smrty);
    m.krevx = m.smrtx;
    m.krevy = m.smrty;
    m.litru_krve = 10;
    m.druh_krve = 1;
    struct Age {
        int32_t stari, blood, sink;
    };
    for (const Age& a : {Age{0, 1, 0}, Age{50, 11, 0}, Age{10000, 1, 14}, Age{11000, 0, 16}}) {
        m.stari = a.stari;
        TRegPic c("corpse");
        predraw_meat_(m, c);
        const auto ids = Pictures(c);
        ASSERT_EQ(ids.size(), a.blood > 0 ? 2u : 1u) << a.stari;
        if (a.blood > 0) {
            EXPECT_EQ(ids[0], uint32_t(a.blood)) << a.stari;
        }
        EXPECT_EQ(ids.back(), uint32_t(12 * 2 + 12)) << a.stari;
        EXPECT_EQ(c.pic_list.back()->y, m.smrty + a.sink) << a.stari;
        EXPECT_EQ(c.pic_list.back()->z, 32 - a.sink) << a.stari;
    }
    m.stari = 11001;
    TRegPic old("old");
    EXPECT_THROW(predraw_meat_(m, old), std::exception);
}

// A running tiger goes through sequence 52: pictures 59, 59, 60, 61 of its direction.
TEST_F(UnitDrawing, TigerRunsThroughItsSequence) {
    auto t = Human(kTiger, 0, 1, 12, 12, 4);
    t->Bezi = 1;
    Start(*t, act_forward, 4);
    const int32_t count = defhumans.classes[kTiger].anim_count;
    const std::array<int32_t, 4> expected = {59, 59, 60, 61};
    for (int32_t f = 1; f <= 4; ++f) {
        t->faze = f;
        TRegPic rp("tiger");
        predraw_tiger_(*t, rp);
        ASSERT_EQ(rp.pic_count(), 2);
        EXPECT_EQ(Pictures(rp)[1], uint32_t(count * 4 + expected[size_t(f - 1)])) << f;
    }
}

// A vehicle on a slope: facing 2 (drawing direction 12) with tilt 2 shows body picture 45, with
// tilt -3 picture 69; a direction between the main ones is flat. A turn from 5 to 0 goes
// through 30..35 and 0.
TEST_F(UnitDrawing, VehicleTiltAndTurn) {
    auto v = Vehicle(2, 14, 14, 2);
    for (auto [tilt, pic] : {std::pair{2, 45}, std::pair{-3, 69}, std::pair{0, 13}}) {
        v->b_nakl = v->e_nakl = int8_t(tilt);
        TRegPic rp("tilt");
        predraw_auto_(*v, rp);
        const auto ids = Pictures(rp);
        ASSERT_FALSE(ids.empty()) << tilt;
        // Shadow first, then the wheels, then the body.
        EXPECT_EQ(ids[0], uint32_t(pic)) << tilt;
        EXPECT_EQ(v->draw_nakl, tilt);
    }
    v->b_nakl = v->e_nakl = 0;
    v->FActivity = act_right;
    v->b_s = 5;
    v->e_s = 0;
    v->nfazi = 6;
    std::vector<int32_t> seen;
    for (int32_t f = 1; f <= 6; ++f) {
        v->faze = f;
        TRegPic rp("turn");
        predraw_auto_(*v, rp);
        seen.push_back(v->draw_ss);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{31, 32, 33, 34, 35, 0}));
}

// A building under construction shows its construction steps (three for the depot) by the
// phase; finished, its damage levels at 501, 500 and 250.
TEST_F(UnitDrawing, BuildingConstructionAndDamage) {
    auto b = Building(1, 16, 16);
    b->FActivity = act_build;
    b->nfazi = 10;
    std::vector<uint32_t> steps;
    for (int32_t f = 1; f <= 10; ++f) {
        b->faze = f;
        TRegPic rp("build");
        predraw_budova_(*b, rp, 0);
        ASSERT_EQ(rp.pic_count(), 2);
        steps.push_back(Pictures(rp)[1]);
    }
    EXPECT_EQ(steps, (std::vector<uint32_t>{1, 1, 1, 1, 2, 2, 2, 3, 3, 3}));
    b->FActivity = act_none;
    for (auto [health, pic] : {std::pair{501, 4}, std::pair{500, 6}, std::pair{250, 8}}) {
        b->health = health;
        TRegPic rp("damage");
        predraw_budova_(*b, rp, 0);
        EXPECT_EQ(Pictures(rp).back(), uint32_t(pic)) << health;
    }
}

TEST_F(UnitDrawing, TheEditorsSwitchesDrawEveryBuildingOccupiedOrWorking) {
    const auto picture = [](TQVBuilding& b) {
        TRegPic rp("switch");
        predraw_budova_(b, rp, 0);
        return Pictures(rp).at(1); // after the shadow
    };
    int32_t with_working = 0;
    for (int32_t k = 1; k < int32_t(defbuildings.buildings.size()); ++k) {
        if (defbuildings.buildings[size_t(k)].NAME.empty() || get_kind(k) == 40) continue;
        SCOPED_TRACE(defbuildings.buildings[size_t(k)].NAME);
        auto b = Building(k, 16, 16);
        const uint32_t idle = picture(*b);
        tbuildneed occupy;
        occupy.green = occupy.occupy = true;
        b->nuvnitr = 1;
        const uint32_t occupied = picture(*b);
        EXPECT_EQ(occupied, uint32_t(count_frame(k, occupy)) + 1);
        b->nuvnitr = 0;
        show_all_occupied = true;
        EXPECT_EQ(picture(*b), occupied);
        show_all_occupied = false;
        EXPECT_EQ(picture(*b), idle);
        tbuildneed working;
        working.green = working.working = true;
        show_all_working = true;
        const uint32_t drawn = picture(*b);
        show_all_working = false;
        EXPECT_EQ(drawn, uint32_t(count_frame(k, working)) + 1);
        with_working += drawn != idle;
    }
    // The world holds buildings whose working pictures differ from the idle one.
    EXPECT_GT(with_working, 0);
}

// One object of each kind in each activity drawn into a layer: the same every run, equal to the
// checksums recorded here, and walking or ageing changes the picture.
TEST_F(UnitDrawing, GoldenLayersOfEachKindAndActivity) {
    auto soldier = Human(kSoldier, 1, 1, 8, 8, 2);
    auto tiger = Human(kTiger, 0, 1, 8, 8, 1);
    auto tank = Vehicle(2, 9, 9, 2);
    auto depot = Building(1, 10, 10);
    tmrtvola corpse;
    corpse.narod = 1;
    corpse.pohlavi = 1;
    corpse.povolani = kSoldier;
    corpse.smer = 1;
    corpse.pal = soldier->padpal;
    hex_coordinates(8, 8, corpse.smrtx, corpse.smrty);
    corpse.krevx = corpse.smrtx;
    corpse.krevy = corpse.smrty + 4;
    corpse.litru_krve = 8;
    corpse.druh_krve = 1;

    struct Case {
        const char* what;
        std::function<void(TRegPic&)> draw;
        uint64_t colours, depths;
    };
    const std::vector<Case> cases = {
        {"walking phase 2",
         [&](TRegPic& rp) {
             Start(*soldier, act_forward, 8);
             soldier->leva_noha = false;
             soldier->faze = 2;
             predraw_clovek_(*soldier, rp);
         },
         16736286103094218698ull, 3147748271427401139ull},
        {"walking phase 6",
         [&](TRegPic& rp) {
             soldier->faze = 6;
             predraw_clovek_(*soldier, rp);
         },
         12556929506167106314ull, 928824960295733747ull},
        {"firing",
         [&](TRegPic& rp) {
             Start(*soldier, act_none, 1);
             soldier->chce_strilet = true;
             soldier->zbran_smer = 12;
             soldier->faze_strelby = 2;
             predraw_clovek_(*soldier, rp);
             soldier->chce_strilet = false;
         },
         2449907210171441660ull, 15898370077797569555ull},
        {"dying",
         [&](TRegPic& rp) {
             soldier->umira = 20;
             predraw_clovek_(*soldier, rp);
             soldier->umira = 0;
         },
         5716179335252007917ull, 9993050957482854819ull},
        {"corpse fresh",
         [&](TRegPic& rp) {
             corpse.stari = 30;
             predraw_meat_(corpse, rp);
         },
         5614973214897490108ull, 8375933989395326275ull},
        {"corpse old",
         [&](TRegPic& rp) {
             corpse.stari = 9000;
             predraw_meat_(corpse, rp);
         },
         5120556464068069097ull, 11109868024418193015ull},
        {"tiger walking",
         [&](TRegPic& rp) {
             Start(*tiger, act_forward, 6);
             tiger->faze = 3;
             predraw_tiger_(*tiger, rp);
         },
         6297670604254667667ull, 211617554010475843ull},
        {"building under construction",
         [&](TRegPic& rp) {
             depot->FActivity = act_build;
             depot->nfazi = 9;
             depot->faze = 5;
             predraw_budova_(*depot, rp, 0);
         },
         8547305486123833689ull, 11650431179713370979ull},
        {"building finished",
         [&](TRegPic& rp) {
             depot->FActivity = act_none;
             predraw_budova_(*depot, rp, 0);
         },
         17773813261310967511ull, 501654338897944323ull},
        {"vehicle tilted on a slope",
         [&](TRegPic& rp) {
             tank->b_nakl = tank->e_nakl = 2;
             predraw_auto_(*tank, rp);
         },
         4203988578498586601ull, 16579486203901364433ull},
        {"vehicle moving",
         [&](TRegPic& rp) {
             tank->b_nakl = tank->e_nakl = 0;
             tank->FActivity = act_forward;
             tank->nfazi = 4;
             tank->faze = 2;
             hex_coordinates(10, 10, tank->e_x, tank->e_y);
             predraw_auto_(*tank, rp);
         },
         3947352256954337877ull, 7900421434415551537ull},
    };
    std::set<uint64_t> distinct;
    for (const Case& c : cases) {
        TRegPic rp(c.what);
        c.draw(rp);
        EXPECT_GT(rp.pic_count(), 0) << c.what;
        const auto first = Draw(rp);
        EXPECT_EQ(first, Draw(rp)) << c.what;
        EXPECT_NE(first.first, Draw(*std::make_unique<TRegPic>("empty")).first) << c.what;
        distinct.insert(first.first);
        EXPECT_EQ(first.first, c.colours) << c.what;
        EXPECT_EQ(first.second, c.depths) << c.what;
    }
    EXPECT_EQ(distinct.size(), cases.size()) << "every state draws its own picture";
}

// The errors of the picture choices in their own words.
TEST_F(UnitDrawing, ErrorsInTheirOwnWords) {
    auto message = [](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    };
    auto h = Human(kSoldier, 1, 1, 10, 10, 0);
    Start(*h, act_animate, 5);
    h->typanim = 99;
    TRegPic rp("errors");
    EXPECT_NE(message([&] {
                  predraw_clovek_(*h, rp);
              }).find(" co to ma bejt? clovek takove hovadiny delat neumi!"),
              std::string::npos);
    struct Animal {
        void (*draw)(TQVHuman&, TRegPic&);
        const char* name;
    };
    for (const Animal& a :
         {Animal{predraw_tiger_, "tygr"}, Animal{predraw_phororhacos_, "phororhacos"},
          Animal{predraw_zaba_, "zaba"}, Animal{predraw_prakun_, "prakun"}}) {
        auto t = Human(kTiger, 0, 1, 10, 10, 0);
        t->FActivity = act_animate;
        t->faze = 1;
        t->nfazi = 5;
        t->typanim = 99;
        EXPECT_NE(
            message([&] {
                a.draw(*t, rp);
            }).find(std::string(" co to ma bejt? ") + a.name + " takove hovadiny delat neumi!"),
            std::string::npos)
            << a.name;
    }
    auto mammoth = Vehicle(2, 10, 10, 0);
    mammoth->typ_vozidla = 3;
    mammoth->FActivity = act_animate;
    mammoth->typanim = 99;
    mammoth->nfazi = 4;
    EXPECT_NE(message([&] {
                  predraw_zvire_mastodont_(*mammoth, rp);
              }).find(" co to ma bejt? mastodont takove hovadiny delat neumi!"),
              std::string::npos);

    auto v = Vehicle(1, 10, 10, 0);
    v->motor = 0;
    EXPECT_NE(message([&] {
                  predraw_auto_(*v, rp);
              }).find("objdraw_auto - obj.motor not in [1..maxengines]"),
              std::string::npos);

    // A building kind whose phases fit no state.
    auto b = Building(2, 10, 10);
    tdefbuilding& def = defbuildings.buildings[2];
    const int32_t phases = def.nphases;
    def.nphases = 1;
    EXPECT_NE(message([&] {
                  predraw_budova_(*b, rp, 0);
              }).find("nenalezen vhodny snimek pro " + def.NAME),
              std::string::npos);
    def.nphases = phases;

    // A turret point whose weapon points nowhere, and a point of an unknown style.
    tdbphase& plain = *def.phases[size_t(count_frame(2, [] {
        tbuildneed n;
        n.green = n.main = true;
        return n;
    }()))];
    auto point = std::make_unique<tdbpoint>();
    point->efect = 1;
    point->efstyle = 2;
    plain.dirs[0].points[0] = std::move(point);
    plain.dirs[0].npoints = 1;
    b->zbran_smer = 40;
    EXPECT_NE(message([&] { predraw_budova_(*b, rp, 0); }).find("attack_build dir != 0..35"),
              std::string::npos);
    plain.dirs[0].points[0]->efstyle = 7;
    EXPECT_NE(message([&] { predraw_budova_(*b, rp, 0); }).find("building unknow efect style"),
              std::string::npos);
    plain.dirs[0].points[0].reset();
    plain.dirs[0].npoints = 0;

    // Through the wiring's guard the fault is logged and the frame goes on.
    TRegPic guarded_rp("guarded");
    EXPECT_NO_THROW(guarded<predraw_clovek_>(*h, guarded_rp));
}

// A picture number beyond a set draws nothing (and is logged once); the placeholder figure
// writes its three lines.
TEST_F(UnitDrawing, MissingPictureAndPlaceholder) {
    auto h = Human(kSoldier, 1, 1, 10, 10, 0);
    const TPicSet* body = pg_lidi[1][kSoldier][1].get();
    ASSERT_TRUE(body);
    TRegPic rp("missing");
    const uint16_t* pal = h->telopal->data();
    add_pic(rp, 0, 0, pal, body->GetPics_count() + 1, body, 32);
    add_pic(rp, 0, 0, pal, 0, body, 32);
    EXPECT_EQ(rp.pic_count(), 0);
    // Without a palette a palette picture cannot be painted: nothing, logged once.
    add_pic(rp, 0, 0, nullptr, body->GetPics_count(), body, 32);
    EXPECT_EQ(rp.pic_count(), 0);
    add_pic(rp, 0, 0, pal, body->GetPics_count(), body, 32);
    EXPECT_EQ(rp.pic_count(), 1);

    ASSERT_TRUE(pg_dummy_people && pg_dummy_chars && pp_dummy_people);
    h->dummypal = Keep(pp_dummy_people.get());
    h->FActivity = act_forward;
    h->faze = 3;
    h->nfazi = 8;
    TRegPic dummy("dummy");
    predraw_dummy_clovek_(*h, dummy);
    // Direction, sex, then the class glyph, "2", and "3/8".
    EXPECT_EQ(Pictures(dummy), (std::vector<uint32_t>{1, 8, 14, 3, 4, 11, 9}));
}

// The demo data's lint: every picture the picture choices can ask for is in the set each rules
// entry names, with the attachment points the choice reads.
TEST_F(UnitDrawing, EveryPictureThePictureChoicesAskForIsShipped) {
    // People: every frame-table pair, the sequences the human choice runs, building work and the
    // reload picture must fall within the class's pictures, which the body set holds with its
    // three points each; the fall holds twelve pictures a direction.
    for (int32_t c = 1; c <= maxclasses; ++c) {
        const tdefclass& cls = defhumans.classes[size_t(c)];
        for (int32_t n = 0; n <= 3; ++n)
            for (int32_t s = 1; s <= 2; ++s) {
                if (cls.symbols[size_t(n)][size_t(s)].empty()) continue;
                SCOPED_TRACE(cls.name + " nation " + std::to_string(n) + " sex " +
                             std::to_string(s));
                auto h = Human(c, n, s, 5, 5, 0);
                const TPicSet* body = pg_lidi[size_t(n)][size_t(c)][size_t(s)].get();
                ASSERT_TRUE(body);
                ASSERT_EQ(body->GetPics_count(), 6 * cls.anim_count);
                int32_t highest = 0;
                auto need_seq = [&](int32_t q, int32_t add) {
                    for (int32_t i = 0; i < seqtable[size_t(q)].count; ++i)
                        highest =
                            std::max(highest, seqtable[size_t(q)].seq[size_t(i)].frame + 1 + add);
                };
                if (cls.class_type == clt_tiger) {
                    for (int32_t q : {27, 28, 29, 30, 31, 32, 48, 49, 50, 52, 53, 54})
                        need_seq(q, 0);
                } else {
                    std::vector<int32_t> entries;
                    int32_t row = getpovolani(c);
                    if (cls.class_type == clt_apeman) {
                        row = 12;
                        entries = {0};
                    } else if (cls.class_type == clt_noble) {
                        entries = {(n - 1) * 2, (n - 1) * 2 + 1};
                    } else {
                        entries = {n == 0 ? s - 1 : (n - 1) * 2 + s - 1};
                    }
                    for (int32_t e : entries) {
                        const tframerow& T = frametab[size_t(row - 1)][size_t(e)];
                        for (const tframepair& pair : T)
                            highest = std::max(highest, pair.first + pair.count);
                        highest = std::max(highest, T[3].first + T[3].count + 1);
                        for (int32_t q : {18, 19, 20})
                            need_seq(q, T[7].first);
                    }
                    for (int32_t q : {0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 13, 14, 15,
                                      16, 17, 21, 22, 33, 34, 35, 43, 51, 70, 71, 72, 73})
                        need_seq(q, 0);
                    highest = std::max(highest, 51);
                    for (int32_t p = 1; p <= body->GetPics_count(); ++p) {
                        std::array<tpoint3, 3> pts{};
                        ASSERT_TRUE(read_points(body, p, pts.data(), 3)) << "picture " << p;
                    }
                }
                EXPECT_LE(highest, cls.anim_count);
                const TPicSet* fall = pg_smrti[size_t(n)][size_t(c)][size_t(s)].get();
                ASSERT_TRUE(fall);
                EXPECT_GE(fall->GetPics_count(), 72);
                if (cls.head) {
                    ASSERT_TRUE(pg_hlavy[size_t(s)][1]);
                    EXPECT_EQ(pg_hlavy[size_t(s)][1]->GetPics_count(), 72);
                }
            }
    }

    // Vehicles: every chassis holds its 72 body pictures (36 for the large special vehicle, 89 a
    // direction for the mastodon) with their points; its wheels the pictures of their type with
    // hubs; every engine and control of every chassis the pictures of its animation kind.
    for (int32_t p = 1; p <= maxchassis; ++p) {
        const tdefchassis& ch = defvehicles.chassis[size_t(p)];
        if (ch.symbol.empty()) continue;
        SCOPED_TRACE(ch.symbol);
        auto v = Vehicle(p, 5, 5, 0);
        const TPicSet* body = pg_npodv[size_t(p)].get();
        ASSERT_TRUE(body);
        const int32_t count = body->GetPics_count();
        EXPECT_TRUE(count == 72 || count == 36 || count == 6 * 89) << count;
        for (int32_t b = 1; b <= count; ++b) {
            std::array<tpoint3, 9> pts{};
            ASSERT_TRUE(read_points(body, b, pts.data(), 9)) << "picture " << b;
        }
        if (count != 72) continue;
        for (int32_t i = 1; i <= ch.nwheels && i <= 6; ++i) {
            const int32_t w = ch.wheels[size_t(i)];
            const TPicSet* ws = pg_kola[size_t(w)].get();
            ASSERT_TRUE(ws) << defvehicles.wheels[size_t(w)].symbol;
            const int32_t type = defvehicles.wheels[size_t(w)].wheeltype;
            EXPECT_GE(ws->GetPics_count(), type == 1 ? 108 : type == 3 ? 576 : 216);
            for (int32_t k = 1; k <= ws->GetPics_count(); ++k) {
                tpoint3 hub{};
                EXPECT_TRUE(read_points(ws, k, &hub, 1));
                EXPECT_FALSE(hub.zero());
            }
        }
        for (int32_t e = 1; e <= maxengines; ++e) {
            v->motor = uint8_t(e);
            priprav_obrazky_vozidla(*v);
            const TPicSet* set = pg_motory[size_t(p) * 3 + e].get();
            if (defvehicles.engines[e].symbol.empty()) continue;
            ASSERT_TRUE(set) << defvehicles.engines[e].symbol;
            const int32_t kind = ch.anim_engine[size_t(e)];
            EXPECT_TRUE(kind >= 1 && kind <= 3) << "engine " << e << " kind " << kind;
            EXPECT_EQ(set->GetPics_count(), kind == 1 ? 72 : 72 * kind);
        }
        for (int32_t c = 1; c <= 4; ++c) {
            v->controler = uint8_t(c);
            priprav_obrazky_vozidla(*v);
            const TPicSet* set = pg_rizeni[size_t(p) * 5 + c].get();
            ASSERT_TRUE(set) << defvehicles.controls[c].symbol;
            const int32_t kind = ch.anim_control[size_t(c)];
            EXPECT_TRUE(kind == 36 ? set->GetPics_count() == 36
                                   : kind >= 1 && kind <= 3 && set->GetPics_count() == 72 * kind)
                << "control " << c << " kind " << kind;
        }
    }

    // Buildings: every state finds its phase, whose picture the set holds; every effect point's
    // set is there and drawable by its depth mode.
    for (int32_t k = 1; k < int32_t(defbuildings.buildings.size()); ++k) {
        const tdefbuilding& def = defbuildings.buildings[size_t(k)];
        if (def.NAME.empty()) continue;
        SCOPED_TRACE(def.NAME);
        priprav_obrazky_budovy2(k, 0);
        const TPicSet* set = pg_budovy_new[size_t(k)][0];
        ASSERT_TRUE(set);
        std::vector<tbuildneed> states;
        for (int32_t f = 1; f <= def.build_phases2; ++f) {
            tbuildneed n;
            n.build = true;
            n.build_f = f;
            states.push_back(n);
        }
        for (int32_t level = 1; level <= 3; ++level)
            for (int32_t look = 0; look < 4; ++look) {
                tbuildneed n;
                n.green = level == 1;
                n.yellow = level == 2;
                n.red = level == 3;
                n.main = look == 0;
                n.working = look == 1 || look == 3;
                n.occupy = look >= 2;
                states.push_back(n);
            }
        for (const tbuildneed& n : states) {
            int32_t frame = -1;
            EXPECT_NO_THROW(frame = count_frame(k, n));
            if (get_kind(k) != 40) {
                EXPECT_LE(frame + 1, set->GetPics_count());
            }
        }
        for (int32_t p = 0; p < def.nphases; ++p)
            for (int32_t i = 0; i <= def.phases[size_t(p)]->dirs[0].npoints; ++i) {
                const tdbpoint* pt = def.phases[size_t(p)]->dirs[0].points[size_t(i)].get();
                if (!pt || pt->efect < 0) continue;
                const TPicSet* e = pg_budovy_efekty[size_t(pt->efect)].get();
                ASSERT_TRUE(e) << "effect " << pt->efect;
                const int32_t mode = defbuildings.efects[size_t(pt->efect)].efmode;
                EXPECT_TRUE(e->typ == 'Z' || mode == 1 || mode == 2) << "effect " << pt->efect;
                EXPECT_GE(pt->par1, 1);
            }
    }
}

} // namespace
} // namespace kelm
