// Remembered images under the fog: buildings and crates that leave the viewer's sight stay as
// images until one of their hexes is seen; the list stays compact and one image per hex.
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "map/sight.h"
#include "map/unit_placement.h"
#include "rules/game_data.h"
#include "rules/unit_table.h"

#include <gtest/gtest.h>
#include <memory>

namespace kelm {
namespace {

struct FogObjects : ::testing::Test {
    void SetUp() override {
        map_create(120, 100);
        init_side_fog();
        jednotky.clear();
        njednotek = 0;
        ktery_hrac = 3;
        druh_fogu = 0;
        fogobj_init();
    }
    void TearDown() override {
        fogobj_reset_all();
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                hexes[y][x].jedn = nullptr;
                set_hex_occupant(x, y);
            }
        jednotky.clear();
        njednotek = 0;
        map_kill(map);
        map = nullptr;
    }
    static int flagged() {
        int n = 0;
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                n += hexes[y][x].any_fog_obj;
        return n;
    }
    // A building at (x, y) covering a row of n hexes to the east, written onto the map.
    static std::unique_ptr<TQVBuilding> building(int x, int y, int n, int side = 4) {
        auto b = std::make_unique<TQVBuilding>();
        b->FTyp = jednbudova;
        b->xs = x, b->ys = y;
        b->strana = static_cast<uint8_t>(side);
        b->dohled = -1;
        b->tvar = std::make_shared<thexshape>();
        for (int i = 0; i < n; ++i) {
            b->tvar->points.push_back({static_cast<int16_t>(i), 0});
            hexes[y][x + i].jedn = b.get();
            set_hex_occupant(x + i, y);
        }
        b->tvar->count = n;
        return b;
    }
    static std::unique_ptr<TQVUnit> crate(int x, int y, uint8_t smer, int32_t amount,
                                          uint8_t kind) {
        auto k = std::make_unique<TQVUnit>();
        k->FTyp = jednbedny;
        k->xs = x, k->ys = y;
        k->smer = smer;
        k->stav1 = amount;
        k->CrateType = kind;
        return k;
    }
};

TEST_F(FogObjects, ABuildingIsRememberedUntilAnyOfItsHexesIsSeen) {
    auto b = building(40, 50, 12);
    b->health = 640;
    fogobj_budova_upadla_do_fogu(*b);
    ASSERT_EQ(nfogobj, 1);
    EXPECT_EQ(flagged(), 12);
    const tfogobj& e = *fogobjs[0];
    EXPECT_EQ(e.typ, fogobj_building);
    ASSERT_TRUE(e.fogobj);
    EXPECT_NE(e.fogobj.get(), b.get());
    EXPECT_EQ(e.fogobj->health, 640);
    EXPECT_EQ(e.fogobj->tvar, e.shape);
    EXPECT_EQ(e.shape->points[11].x, 51); // absolute hexes
    b->health = 100;                      // the live building changes; the image does not follow
    EXPECT_EQ(fogobjs[0]->fogobj->health, 640);
    fogobj_hex_je_nove_videt(47, 50);
    EXPECT_EQ(nfogobj, 0);
    EXPECT_EQ(flagged(), 0);
}

TEST_F(FogObjects, OneImagePerHexNewerReplacesOlder) {
    auto k1 = crate(10, 10, 2, 100, 1);
    fogobj_bedna_upadla_do_fogu(*k1);
    auto k2 = crate(10, 10, 4, 300, 3);
    fogobj_bedna_upadla_do_fogu(*k2);
    ASSERT_EQ(nfogobj, 1);
    EXPECT_EQ(fogobjs[0]->smer, 4);
    EXPECT_EQ(fogobjs[0]->stav1, 300);
    EXPECT_EQ(fogobjs[0]->Cratetype, 3);
    EXPECT_TRUE(fogobj_je_videt_na_hexu_bedna(10, 10));
    // A building falling into fog over the crate's hex drops the crate's image.
    auto b = building(9, 10, 3);
    fogobj_budova_upadla_do_fogu(*b);
    ASSERT_EQ(nfogobj, 1);
    EXPECT_EQ(fogobjs[0]->typ, fogobj_building);
    EXPECT_FALSE(fogobj_je_videt_na_hexu_bedna(10, 10));
    EXPECT_THROW(fogobj_je_videt_na_hexu_bedna(-1, 0), std::exception);
    // The drawing adapter hands the crate's values to the substitute crate and takes back its
    // registrations.
    auto k3 = crate(30, 30, 1, 7, 2);
    fogobj_bedna_upadla_do_fogu(*k3);
    TQVUnit& sub = fogobj_get_bedna(1);
    EXPECT_EQ(sub.xs, 30);
    EXPECT_EQ(sub.stav2, -1);
    EXPECT_EQ(sub.CrateType, 2);
    EXPECT_THROW(fogobj_get_bedna(0), std::exception);
}

TEST_F(FogObjects, RemovalMovesTheLastEntryAndResetClearsAll) {
    std::vector<std::unique_ptr<TQVUnit>> crates;
    crates.reserve(10);
    for (int i = 0; i < 10; ++i)
        crates.push_back(crate(15 + i, 20, 0, i, 1));
    for (auto& k : crates)
        fogobj_bedna_upadla_do_fogu(*k);
    fogobj_hex_je_nove_videt(18, 20); // entry 3
    EXPECT_EQ(nfogobj, 9);
    EXPECT_EQ(fogobjs[3]->x, 24); // former entry 9
    EXPECT_FALSE(fogobjs[9]);
    EXPECT_TRUE(check_integr());
    for (int i = 0; i < 490; ++i) {
        fogobj_bedna_upadla_do_fogu(
            *crate(map->hminx[30 + i / 100] + i % 100, 30 + i / 100, 0, 0, 1));
    }
    EXPECT_EQ(nfogobj, 499);
    EXPECT_EQ(flagged(), 499);
    fogobj_reset_all();
    EXPECT_EQ(nfogobj, 0);
    EXPECT_EQ(flagged(), 0);
}

TEST_F(FogObjects, TheListLimitLeavesItUnchanged) {
    for (int i = 0; i < maxfogobj; ++i) {
        fogobj_bedna_upadla_do_fogu(*crate(map->hminx[i / 100] + i % 100, i / 100, 0, 0, 1));
    }
    ASSERT_EQ(nfogobj, maxfogobj); // the list holds 10000 images
    EXPECT_TRUE(check_integr());
    auto b = building(map->hminx[99] + 105, 99, 2);
    fogobj_budova_upadla_do_fogu(*b);
    EXPECT_EQ(nfogobj, maxfogobj);
    EXPECT_FALSE(hexes[99][map->hminx[99] + 105].any_fog_obj);
    EXPECT_TRUE(check_integr());
}

TEST_F(FogObjects, LoadingRefusesOverlapsAndBadKinds) {
    tfogobj r;
    r.typ = fogobj_crate;
    r.x = 12, r.y = 12, r.smer = 9, r.stav1 = 5, r.Cratetype = 2;
    fogobj_load_store(std::move(r));
    ASSERT_EQ(nfogobj, 1);
    EXPECT_EQ(fogobjs[0]->smer, 0); // a direction above 5 loads as 0
    tfogobj again;
    again.typ = fogobj_crate;
    again.x = 12, again.y = 12;
    EXPECT_THROW(fogobj_load_store(std::move(again)), std::exception);
    tfogobj bad;
    bad.typ = 7;
    EXPECT_THROW(fogobj_load_store(std::move(bad)), std::exception);
    EXPECT_EQ(nfogobj, 1);
    tfogobj bld;
    bld.typ = fogobj_building;
    bld.fogobj = std::make_unique<TQVBuilding>();
    bld.fogobj->xs = 20, bld.fogobj->ys = 20;
    bld.fogobj->tvar = std::make_shared<thexshape>(thexshape{2, {{20, 20}, {21, 20}}});
    fogobj_load_store(std::move(bld));
    EXPECT_EQ(nfogobj, 2);
    EXPECT_TRUE(hexes[20][21].any_fog_obj);
}

// A stored building that is refused (its hex already flagged, or the list full) has its
// palettes released, as a dropped image has.
TEST_F(FogObjects, ARefusedStoredBuildingReleasesItsPalettes) {
    int freed = 0;
    FogObjectHooks.FreePalette = [&](TUnitPalette*& p) {
        ++freed;
        p = nullptr;
    };
    int palette = 0;
    const int x1 = map->hminx[20] + 105; // beyond the crates laid below
    auto stored = [&](int x) {
        tfogobj r;
        r.typ = fogobj_building;
        r.fogobj = std::make_unique<TQVBuilding>();
        r.fogobj->xs = x, r.fogobj->ys = 20;
        r.fogobj->budpal = reinterpret_cast<TUnitPalette*>(&palette);
        r.fogobj->tvar = std::make_shared<thexshape>(
            thexshape{1, {{static_cast<int16_t>(x), static_cast<int16_t>(20)}}});
        return r;
    };
    fogobj_load_store(stored(x1));
    ASSERT_EQ(nfogobj, 1);
    EXPECT_THROW(fogobj_load_store(stored(x1)), std::exception);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(nfogobj, 1);
    for (int i = 1; i < maxfogobj; ++i)
        fogobj_bedna_upadla_do_fogu(*crate(map->hminx[i / 100] + i % 100, i / 100, 0, 0, 1));
    ASSERT_EQ(nfogobj, maxfogobj);
    fogobj_load_store(stored(x1 + 5));
    EXPECT_EQ(freed, 2);
    EXPECT_FALSE(hexes[20][x1 + 5].any_fog_obj);
    FogObjectHooks = {};
}

TEST_F(FogObjects, SightLeavingAndReturningMakesAndDropsTheImage) {
    auto b = building(40, 50, 3);
    jednotky[1] = b.get();
    njednotek = 1;
    TQVHuman h;
    h.FTyp = jednclovek;
    h.velikost = velikost1;
    h.xs = 37, h.ys = 50;
    h.strana = 3;
    h.dohled = 6;
    h.placed = true;
    place_unit(&h, true);
    EXPECT_EQ(b->kdokolikvidi[3], 3);
    EXPECT_EQ(nfogobj, 0);
    remove_unit(&h, true);
    EXPECT_EQ(b->kdokolikvidi[3], 0);
    ASSERT_EQ(nfogobj, 1);
    EXPECT_EQ(flagged(), 3);
    // Another group's sight leaves no image.
    h.strana = 5;
    place_unit(&h, true);
    remove_unit(&h, true);
    EXPECT_EQ(nfogobj, 1);
    h.strana = 3;
    place_unit(&h, true);
    EXPECT_EQ(nfogobj, 0);
    EXPECT_EQ(flagged(), 0);
    remove_unit(&h, true);
    // Fog display switched off: no images.
    fogobj_reset_all();
    druh_fogu = 1;
    place_unit(&h, true);
    remove_unit(&h, true);
    EXPECT_EQ(nfogobj, 0);
    druh_fogu = 0;
}

// Revealing a hex to a side marks it explored for the side's group once. For the viewer's group
// the hex turns grey and a building there that the group does not see is shown as remembered;
// another group's reveal touches neither the display nor the images.
TEST_F(FogObjects, RevealingAHexExploresItAndShowsTheBuildingThereAsRemembered) {
    zmena_zobr_fogu();
    auto b = building(40, 50, 3);
    reveal_fog(5, 41, 50);
    EXPECT_EQ(hexes[50][41].fog, bitf[5]);
    EXPECT_EQ(hexes[50][41].draw_fog, cfs_black);
    EXPECT_EQ(nfogobj, 0);

    reveal_fog(3, 41, 50);
    EXPECT_EQ(hexes[50][41].fog, bitf[5] | bitf[3]);
    EXPECT_EQ(hexes[50][41].draw_fog, cfs_gray);
    EXPECT_EQ(hexes[50][40].draw_fog, cfs_black); // the other hexes stay unexplored
    ASSERT_EQ(nfogobj, 1);
    EXPECT_EQ(fogobjs[0]->typ, fogobj_building);
    EXPECT_EQ(flagged(), 3);
    // Already explored: nothing happens again.
    fogobj_reset_all();
    reveal_fog(3, 41, 50);
    EXPECT_EQ(nfogobj, 0);
    // A building the viewer's group sees is not made an image.
    b->kdokolikvidi[3] = 1;
    reveal_fog(3, 42, 50);
    EXPECT_TRUE(hexes[50][42].fog & bitf[3]);
    EXPECT_EQ(nfogobj, 0);
    // Nor while the fog is switched off.
    b->kdokolikvidi[3] = 0;
    druh_fogu = 1;
    reveal_fog(3, 40, 50);
    EXPECT_TRUE(hexes[50][40].fog & bitf[3]);
    EXPECT_EQ(nfogobj, 0);
    druh_fogu = 0;
}

} // namespace
} // namespace kelm
