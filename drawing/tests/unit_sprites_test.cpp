// The sprite sets of people, vehicles and buildings, loaded from the archives the build packs
// with the demo rules: every set a rules entry names loads (the demo data's lint), a set is
// loaded and registered once, and the loaders' errors carry their texts.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/diag/assertion.h"
#include "core/text/file_hooks.h"
#include "drawing/map_cursor.h"
#include "drawing/picture_tables.h"
#include "drawing/shared_sprites.h"
#include "drawing/testing/object_drawing_hooks.h"
#include "drawing/unit_sprites.h"
#include "map/fog_objects.h"
#include "map/unit_pictures.h"
#include "pictures/palette_registry.h"
#include "pictures/shrink.h"
#include "platform/tests/support/test_paths.h"
#include "rules/gameinit.h"
#include "rules/people_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kelm {
namespace {

class UnitSprites : public ::testing::Test {
protected:
    void SetUp() override {
        SetExeDir(kelm::test::BuiltGameDir());
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        kelm::test::BindGameFileHooks();
        read_gameinit();
        palette_registry_init();
        saved_hooks_ = UnitPictureHooks;
        InstallSpriteLoaderHooks();
        init_gr();
    }
    void TearDown() override {
        close_gr();
        UnitPictureHooks = saved_hooks_;
        FreeUnitPicturesHook = nullptr;
        FogObjectHooks = {};
        UpdatePictureArraysHook = nullptr;
        palette_registry_done();
        free_gameinit();
        reset_gameinit();
        FreeGamePaks();
        ResetGameFileHooks();
    }
    static size_t Registrations() { return palregs ? palregs->size() : 0; }

    static std::unique_ptr<TQVHuman> Human(int32_t cls, int32_t nation, int32_t sex) {
        auto h = std::make_unique<TQVHuman>();
        TQVHuman& u = *h;
        u.cislo = 7;
        u.povolani = uint8_t(cls);
        u.narod = uint8_t(nation);
        u.pohlavi = uint8_t(sex);
        u.chlavy = 1;
        return h;
    }

    TUnitPictureHooks saved_hooks_;
};

// Every people class, building kind, chassis and wheel the demo rules name has its sets.
TEST_F(UnitSprites, EverySetTheDemoRulesNameLoads) {
    int32_t people = 0;
    for (int32_t c = 1; c <= maxclasses; ++c) {
        const tdefclass& cls = defhumans.classes[size_t(c)];
        for (int32_t n = 0; n <= 3; ++n)
            for (int32_t s = 1; s <= 2; ++s) {
                if (cls.symbols[size_t(n)][size_t(s)].empty()) continue;
                SCOPED_TRACE(cls.name + " nation " + std::to_string(n) + " sex " +
                             std::to_string(s));
                EXPECT_NO_THROW(priprav_obrazky_cloveka(*Human(c, n, s)));
                EXPECT_TRUE(pg_lidi[size_t(n)][size_t(c)][size_t(s)]);
                EXPECT_TRUE(pp_lidi[size_t(n)][size_t(c)][size_t(s)]);
                EXPECT_TRUE(pg_lidi_stin[size_t(n)][size_t(c)][size_t(s)]);
                ++people;
            }
    }
    EXPECT_GT(people, 0);

    int32_t kinds = 0;
    for (int32_t k = 1; k < int32_t(defbuildings.buildings.size()); ++k) {
        const tdefbuilding& def = defbuildings.buildings[size_t(k)];
        if (def.NAME.empty()) continue;
        ++kinds;
        for (int32_t d = 0; d < 6; ++d) {
            SCOPED_TRACE(def.NAME + " direction " + std::to_string(d));
            EXPECT_NO_THROW(priprav_obrazky_budovy2(k, d));
            EXPECT_TRUE(pg_budovy_new[size_t(k)][size_t(d)]);
            EXPECT_TRUE(pg_budovy_stin_new[size_t(k)][size_t(d)]);
            EXPECT_TRUE(pp_budovy_new[size_t(k)][size_t(d)]);
        }
        // A kind drawn in one direction keeps its phases' effects in direction 0.
        const size_t directions = def.SingleDirection ? 1 : 6;
        for (const auto& phase : def.phases)
            for (size_t d = 0; phase && d < directions; ++d)
                for (const auto& point : phase->dirs[d].points) {
                    if (point && point->efect > 0) {
                        EXPECT_TRUE(pg_budovy_efekty[size_t(point->efect)])
                            << def.NAME << ": effect " << point->efect;
                    }
                }
        if (def.weapon > 0) {
            priprav_obrazky_zbrane(def.weapon);
            EXPECT_TRUE(pg_zbrane[size_t(def.weapon)]) << def.NAME;
        }
    }
    EXPECT_GT(kinds, 0);

    int32_t chassis = 0;
    for (int32_t p = 1; p <= maxchassis; ++p) {
        const tdefchassis& ch = defvehicles.chassis[size_t(p)];
        if (ch.symbol.empty()) continue;
        ++chassis;
        auto v = std::make_unique<TQVVehicle>();
        v->podvozek = uint8_t(p);
        priprav_obrazky_vozidla(*v);
        EXPECT_TRUE(pg_npodv[size_t(p)] && pp_npodv[size_t(p)] && pg_npodv_stin[size_t(p)])
            << "vehicles\\p-" << ch.symbol;
        for (int32_t i = 1; i <= ch.nwheels; ++i)
            EXPECT_TRUE(pg_kola[ch.wheels[size_t(i)]] && pp_kola[ch.wheels[size_t(i)]])
                << "vehicles\\" << defvehicles.wheels[ch.wheels[size_t(i)]].symbol;
    }
    EXPECT_GT(chassis, 0);
}

// The demo mission's vehicles: their engine, control and weapon sets, with palettes.
TEST_F(UnitSprites, VehiclePartsOfTheDemoMission) {
    for (int32_t p : {1, 2}) {
        auto v = std::make_unique<TQVVehicle>();
        v->podvozek = uint8_t(p);
        v->motor = 1;
        v->controler = 3;
        v->zbran = 2; // the machine gun
        priprav_obrazky_vozidla(*v);
        SCOPED_TRACE(defvehicles.chassis[size_t(p)].symbol);
        EXPECT_TRUE(pg_motory[size_t(p) * 3 + 1] && pp_motory[size_t(p) * 3 + 1]);
        EXPECT_TRUE(pg_rizeni[size_t(p) * 5 + 3] && pp_rizeni[size_t(p) * 5 + 3]);
    }
    EXPECT_TRUE(pg_zbrane[2] && pp_zbrane[2]);
}

// A second unit of the same kind loads nothing and registers nothing; chassis 0 is chassis 1; a
// kind drawn in one direction shares one set among its directions.
TEST_F(UnitSprites, SetsLoadOnceAndAreShared) {
    priprav_obrazky_cloveka(*Human(1, 1, 1));
    const TPicSet* body = pg_lidi[1][1][1].get();
    ASSERT_TRUE(body);
    const size_t after_first = Registrations();
    EXPECT_GT(after_first, 0u);
    priprav_obrazky_cloveka(*Human(1, 1, 1));
    EXPECT_EQ(pg_lidi[1][1][1].get(), body);
    EXPECT_EQ(Registrations(), after_first);

    auto v = std::make_unique<TQVVehicle>();
    v->podvozek = 0;
    priprav_obrazky_vozidla(*v);
    EXPECT_TRUE(pg_npodv[1]);
    EXPECT_FALSE(pg_npodv[0]);

    ASSERT_TRUE(defbuildings.buildings[1].SingleDirection);
    priprav_obrazky_budovy2(1, 0);
    priprav_obrazky_budovy2(1, 4);
    ASSERT_TRUE(pg_budovy_new[1][0]);
    EXPECT_EQ(pg_budovy_new[1][4], pg_budovy_new[1][0]);
    EXPECT_EQ(pp_budovy_new[1][4], pp_budovy_new[1][0]);
    EXPECT_FALSE(pg_budovy_new[1][2]);

    // The engine's close frees the on-demand tables and clears the building references.
    close_gr();
    EXPECT_FALSE(pg_lidi[1][1][1]);
    EXPECT_FALSE(pp_lidi[1][1][1]);
    EXPECT_FALSE(pg_npodv[1]);
    EXPECT_FALSE(pg_budovy_new[1][0]);
    EXPECT_FALSE(pp_budovy_new[1][4]);
    init_gr();
}

TEST_F(UnitSprites, ErrorsCarryTheirTexts) {
    // The picture count: 6 pictures for every picture of the class.
    defhumans.classes[1].anim_count = 5;
    try {
        priprav_obrazky_cloveka(*Human(1, 1, 1));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "unit:7 narod:1povolani:1pohlavi:1 u-m-sol.count=840 != 6*5(30)");
    }

    struct Case {
        const char* what;
        uint8_t nation;
        bool single;
        std::string expected_start;
    };
    const Case cases[] = {
        {"unknown nation", 5, true,
         "neznama narodnost budovy pri priprave obrazku pro budovu <Depot - 1 - 5>"},
        {"a missing direction's file", 1, false,
         "buildings\\Us\\b-depot\\b-depot_3.gmz does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        defbuildings.buildings[1].nation = c.nation;
        defbuildings.buildings[1].SingleDirection = c.single;
        try {
            priprav_obrazky_budovy2(1, 3);
            ADD_FAILURE() << "no error";
        } catch (const EAssertionFailed& e) {
            EXPECT_EQ(e.Message().rfind(c.expected_start, 0), 0u) << e.Message();
        }
        EXPECT_FALSE(pg_budovy_new[1][3]);
    }
}

// The shared sets of the demo data: the default cursor with its four cursor colour palettes.
// The graphics start makes the vehicle images' scratch depth layer; its close frees it.
TEST_F(UnitSprites, TheGraphicsStartMakesTheVehicleImageLayerAndItsCloseFreesIt) {
    ASSERT_NE(vehicle_image_layer, nullptr);
    EXPECT_GT(vehicle_image_layer->zpitch, 0) << "a depth layer";
    close_gr();
    EXPECT_EQ(vehicle_image_layer, nullptr);
    init_gr(); // for the fixture's close
}

TEST_F(UnitSprites, SharedSetsOfTheDemoData) {
    EXPECT_EQ(cursor_name(0), "default");
    EXPECT_EQ(cursor_name(84), "Clock");
    EXPECT_EQ(cursor_name(12), "");
    ASSERT_TRUE(pg_kurzory[0]);
    EXPECT_TRUE(pp_kurzory[0][0]);
}

// The map cursor: set 1 is the demo's default arrow (sprite slot 0), drawn around (31, 31) of
// the 64 x 64 layer; a set of 0 or less is empty; a set, colour or picture the demo lacks shows
// the default arrow rather than nothing.
TEST_F(UnitSprites, TheMapCursorIsTheDefaultArrowWhereTheDataHasNoOther) {
    std::vector<uint16_t> arrow(64 * 64, 1);
    ASSERT_TRUE(draw_map_cursor(1, 0, 1, arrow.data()));
    int32_t drawn = 0, left = 64, top = 64, right = -1, bottom = -1;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            if (arrow[size_t(y) * 64 + size_t(x)] != 0) {
                ++drawn;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // The arrow's white inside (its black outline is the transparent colour), within the 24 x 24
    // cell centred on (31, 31).
    EXPECT_GT(drawn, 40);
    EXPECT_GE(left, 31 - 12);
    EXPECT_GE(top, 31 - 12);
    EXPECT_LE(right, 31 + 12);
    EXPECT_LE(bottom, 31 + 12);
    struct Case {
        int32_t set, colour, type;
    };
    for (const Case c : {Case{26, 0, 1}, Case{1, 7, 1}, Case{1, 0, 99}, Case{101, 0, 1}}) {
        std::vector<uint16_t> other(64 * 64, 1);
        EXPECT_TRUE(draw_map_cursor(c.set, c.colour, c.type, other.data())) << c.set;
        EXPECT_EQ(other, arrow) << c.set << " " << c.colour << " " << c.type;
    }
    for (const int32_t set : {0, -1}) {
        std::vector<uint16_t> none(64 * 64, 1);
        EXPECT_TRUE(draw_map_cursor(set, 0, 1, none.data()));
        EXPECT_EQ(std::count(none.begin(), none.end(), uint16_t(0)), 64 * 64) << set;
    }
}

} // namespace
} // namespace kelm
