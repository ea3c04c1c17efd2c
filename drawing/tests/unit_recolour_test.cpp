// The palettes of unit records, corpses, battle flags, cursors, projectiles and grass, built from
// the sprite tables in the colours of the rules' sides.
#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "drawing/kind_palettes.h"
#include "drawing/picture_tables.h"
#include "drawing/testing/object_drawing_hooks.h"
#include "drawing/unit_recolour.h"
#include "pictures/colour_formats.h"
#include "pictures/palette_registry.h"
#include "pictures/tests/pictures_test_util.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/gameinit.h"
#include "rules/task_lists.h"
#include "rules/unit_table.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

using test::RampIs;

constexpr uint32_t kSkin = 0x3080C0, kHair = 0x103050;

// A base palette whose entries all hold mark, so a copy shows which table it came from.
PPal Base(uint16_t mark) {
    auto p = std::make_unique<tpal>();
    p->fill(mark);
    return p;
}

// Entry 200 of a palette: past every ramp, so recolouring leaves it alone.
uint16_t Mark(const tpal* pal) {
    return pal ? (*pal)[200] : 0;
}

class UnitRecolourTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_gameinit();
        UpdatePictureArraysHook = update_picture_tables;
        InitPictureTables();
        units_startup();
        palette_registry_init();
        for (int32_t s = 0; s <= 9; ++s)
            defsides.sides[size_t(s)].color = 0x101010u * uint32_t(s + 1) + 0x0000F0;
        defhumans.classes[1].class_type = clt_soldier; // soldier
        defhumans.classes[12].class_type = clt_apeman; // apeman
        defhumans.classes[13].class_type = clt_apeman; // an apeman class without a colour rule
        defhumans.classes[14].class_type = clt_tiger;  // tiger
        defhumans.classes[15].class_type = clt_apeman;
        defhumans.classes[18].class_type = clt_critter; // another animal
    }
    void TearDown() override {
        free_kind_palettes();
        units_startup();
        reset_gameinit();
        palette_registry_done();
        palette_registry_init();
        mission_campaign = 0;
        mission_number = 0;
        RecolourToSideHook = nullptr;
    }
    // A human of side 3 whose base palettes are loaded.
    void LoadHuman(TQVHuman& h, int32_t cls) {
        h.strana = 3;
        h.narod = 1;
        h.povolani = uint8_t(cls);
        h.pohlavi = 2;
        h.chlavy = 4;
        h.barvakuze = int32_t(kSkin);
        h.barvavlasu = int32_t(kHair);
        h.colorkod = "xB";
        pp_lidi[1][size_t(cls)][2] = Base(11);
        pp_smrti[1][size_t(cls)][2] = Base(12);
        pp_hlavy[2][4] = Base(13);
        pp_dummy_people = Base(14);
    }
    test::ScopedFormat format_{true};
};

TEST_F(UnitRecolourTest, HumansFromTheirRecords) {
    TQVHuman h;
    LoadHuman(h, 1);
    priprav_paletu_pro_cloveka(h);
    EXPECT_EQ(Mark(h.telopal), 11);
    EXPECT_EQ(Mark(h.padpal), 12);
    EXPECT_EQ(Mark(h.hlavapal), 13);
    EXPECT_EQ(Mark(h.dummypal), 14);
    EXPECT_TRUE(RampIs(h.telopal, 1, side_colour(3)));
    EXPECT_TRUE(RampIs(h.telopal, 25, kSkin));
    EXPECT_TRUE(RampIs(h.dummypal, 49, kHair));
    EXPECT_TRUE(RampIs(h.hlavapal, 49, kHair)); // "B" after the first character

    // A side change rewrites the ramps in place and marks the unit for redrawing.
    TUnitPalette* body = h.telopal;
    h.strana = 4;
    h.changed = false;
    prebarvi_jednotku(h);
    EXPECT_TRUE(h.changed);
    EXPECT_EQ(h.telopal, body);
    EXPECT_TRUE(RampIs(h.telopal, 1, side_colour(4)));
    EXPECT_TRUE(RampIs(h.padpal, 1, side_colour(4)));

    // Campaign 1, mission 15: side 5's people wear side 7's colour, its vehicles their own.
    mission_campaign = 1;
    mission_number = 15;
    h.strana = 5;
    EXPECT_EQ(barva_strany_pro_cloveka(h), side_colour(7));
    prebarvi_jednotku(h);
    EXPECT_TRUE(RampIs(h.telopal, 1, side_colour(7)));
    TQVVehicle v;
    v.strana = 5;
    v.podvozek = 2;
    v.typ_vozidla = 2;
    pp_npodv[2] = Base(20);
    priprav_paletu_pro_vozidlo(v);
    EXPECT_TRUE(RampIs(v.podvpal, 1, side_colour(5)));
    zrus_paletu_vozidla(v);
    mission_number = 14;
    EXPECT_EQ(barva_strany_pro_cloveka(h), side_colour(5));

    // Important characters (importance above 99) are brightened.
    h.dulezitost = 99;
    priprav_paletu_pro_cloveka(h);
    EXPECT_TRUE(RampIs(h.telopal, 1, side_colour(5)));
    h.dulezitost = 100;
    priprav_paletu_pro_cloveka(h);
    EXPECT_FALSE(RampIs(h.telopal, 1, side_colour(5)));

    zrus_paletu_cloveka(h);
    EXPECT_EQ(h.telopal, nullptr);
    EXPECT_EQ(h.padpal, nullptr);
    EXPECT_EQ(h.hlavapal, nullptr);
    EXPECT_EQ(h.dummypal, nullptr);

    // Indexes beyond the tables.
    h.chlavy = 10;
    EXPECT_THROW(priprav_paletu_pro_cloveka(h), ERangeError);
    h.chlavy = 4;
    h.strana = 10;
    EXPECT_THROW(priprav_paletu_pro_cloveka(h), ERangeError);
}

TEST_F(UnitRecolourTest, RecolouringByClassType) {
    InstallUnitPaletteHooks();
    const uint32_t s6 = side_colour(6);
    struct Case {
        int32_t cls;
        bool tamer;
        uint32_t expected; // ramp 1 of the body afterwards
    };
    const Case cases[] = {
        {1, false, s6},                  // people: the side colour
        {12, false, s6},                 // apeman of a side
        {14, false, c_barva_kuze_tygra}, // wild tiger: its skin
        {14, true, side_colour(8)},      // tamed tiger: the tamer's side
        {18, false, 0},                  // other animals keep their base palette
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        TQVHuman tamer;
        tamer.strana = 8;
        TQVHuman h;
        LoadHuman(h, c.cls);
        if (c.tamer) h.Tamer = &tamer;
        priprav_paletu_pro_cloveka(h);
        h.strana = 6;
        h.changed = false;
        RecolourToSideHook(h);
        EXPECT_TRUE(h.changed);
        if (c.cls == 18) {
            EXPECT_EQ((*h.telopal)[1], 11);
        } else {
            EXPECT_TRUE(RampIs(h.telopal, 1, c.expected));
        }
        if (c.cls == 14 || c.cls == 18) {
            EXPECT_EQ(h.hlavapal, nullptr);
        }
        zrus_paletu_cloveka(h);
    }

    // Apeman ramps: class 15 has black ramps 49 and 73; side 0 wears the skin in ramp 1.
    TQVHuman ape;
    LoadHuman(ape, 15);
    ape.strana = 0;
    priprav_paletu_pro_cloveka(ape);
    EXPECT_TRUE(ape.changed);
    EXPECT_TRUE(RampIs(ape.telopal, 1, kSkin));
    EXPECT_TRUE(RampIs(ape.telopal, 49, 0));
    EXPECT_TRUE(RampIs(ape.padpal, 73, 0));
    zrus_paletu_cloveka(ape);

    // An apeman class without a rule: the assertion reaches the caller, and the palettes made so
    // far stay with the record (freed with it, never lost).
    LoadHuman(ape, 13);
    try {
        priprav_paletu_pro_cloveka(ape);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(std::string(e.what()).rfind("neznamej class opicaka pri prebarveni (", 0), 0u);
    }
    EXPECT_NE(ape.telopal, nullptr);
    EXPECT_THROW(prebarvi_jednotku(ape), EAssertionFailed);
    zrus_paletu_cloveka(ape);
}

TEST_F(UnitRecolourTest, Vehicles) {
    defvehicles.weapons[3].modchassis = true;
    pp_npodv[7] = Base(21);
    pp_modzbrane[3 * 100 + 7] = Base(22);
    pp_zbrane[3] = Base(23);
    pp_zbrane[4] = Base(24);
    pp_motory[7 * 3 + 2] = Base(25);
    pp_rizeni[7 * 5 + 1] = Base(26);
    TQVHuman driver;
    TQVVehicle v;
    v.strana = 2;
    v.podvozek = 7;
    v.zbran = 3;
    v.motor = 2;
    v.controler = 1;
    v.typ_vozidla = 1;
    v.driver = &driver;
    priprav_paletu_pro_vozidlo(v);
    EXPECT_EQ(Mark(v.podvpal), 21);
    EXPECT_EQ(Mark(v.zbranpal), 22); // pictures per chassis
    EXPECT_EQ(Mark(v.motorpal), 25);
    EXPECT_EQ(Mark(v.rizenipal), 26);
    for (const TUnitPalette* p : {v.podvpal, v.zbranpal, v.motorpal, v.rizenipal})
        EXPECT_TRUE(RampIs(p, 1, side_colour(2)));

    // The driver gets out: 30 % of the side colour, in place.
    TUnitPalette* chassis = v.podvpal;
    v.driver = nullptr;
    prebarvi_vozidlo(v);
    EXPECT_EQ(v.podvpal, chassis);
    EXPECT_TRUE(RampIs(v.podvpal, 1, neaktivni_barva(side_colour(2))));
    EXPECT_TRUE(v.changed);
    // A computer-controlled vehicle needs nobody inside.
    v.controler = 3;
    pp_rizeni[7 * 5 + 3] = Base(27);
    prebarvi_jednotku(v);
    EXPECT_TRUE(RampIs(v.podvpal, 1, side_colour(2)));
    // An important driver brightens all four.
    driver.dulezitost = 150;
    v.controler = 1;
    v.driver = &driver;
    prebarvi_vozidlo(v);
    EXPECT_FALSE(RampIs(v.podvpal, 1, side_colour(2)));

    // A new weapon without pictures per chassis.
    v.zbran = 4;
    priprav_paletu_pro_zbran_auta(v);
    EXPECT_EQ(Mark(v.zbranpal), 24);
    EXPECT_TRUE(RampIs(v.zbranpal, 1, side_colour(2)));
    v.zbran = 0;
    priprav_paletu_pro_zbran_auta(v);
    EXPECT_EQ(v.zbranpal, nullptr);

    // An animal of side 0: the mastodon's skin; no engine.
    v.typ_vozidla = 3;
    v.strana = 0;
    v.controler = 4;
    v.driver = &driver;
    driver.dulezitost = 0;
    pp_rizeni[7 * 5 + 4] = Base(28);
    priprav_paletu_pro_vozidlo(v);
    EXPECT_EQ(v.motorpal, nullptr);
    EXPECT_EQ(Mark(v.rizenipal), 28);
    EXPECT_TRUE(RampIs(v.podvpal, 1, c_barva_kuze_mastodonta));
    EXPECT_TRUE(RampIs(v.podvpal, 25, c_barva_kuze_mastodonta));

    zrus_paletu_vozidla(v);
    EXPECT_EQ(v.podvpal, nullptr);
    EXPECT_EQ(v.rizenipal, nullptr);
    v.podvozek = 101;
    EXPECT_THROW(priprav_paletu_pro_vozidlo(v), ERangeError);
}

TEST_F(UnitRecolourTest, Buildings) {
    tpal body{}, part{}, anim1{}, anim3{};
    body.fill(31);
    part.fill(32);
    anim1.fill(33);
    anim3.fill(34);
    pp_budovy_new[5][2] = body.data();
    pp_budovy_new[6][0] = part.data();
    pp_budovy_anim[5][2][1] = anim1.data();
    pp_budovy_anim[5][2][3] = anim3.data();
    pp_zbrane[9] = Base(35);
    tdefbuilding& def = defbuildings.buildings[5];
    auto phase = [&](int32_t p, int32_t dir, std::initializer_list<int16_t> effects) {
        if (!def.phases[size_t(p)]) def.phases[size_t(p)] = std::make_unique<tdbphase>();
        tdbdir& d = def.phases[size_t(p)]->dirs[size_t(dir)];
        for (int16_t e : effects) {
            d.points[size_t(d.npoints)] = std::make_unique<tdbpoint>();
            d.points[size_t(d.npoints++)]->efect = e;
        }
    };
    phase(0, 2, {4, -1});
    phase(3, 2, {-3, 0});
    phase(3, 0, {-2}); // another direction
    TQVBuilding b;
    b.druh = 5;
    b.smer = 2;
    b.strana = 4;
    b.multi = true;
    b.druh1 = 6;
    b.smer1 = 0;
    b.druh2 = 7; // not loaded
    b.zbran = 9;
    priprav_paletu_pro_budovu(b);
    EXPECT_EQ(Mark(b.budpal), 31);
    EXPECT_TRUE(RampIs(b.budpal, 1, side_colour(4)));
    EXPECT_EQ((*b.budpal)[256 + 5], prepare_fogpal_tofog((*b.budpal)[5]));
    EXPECT_EQ(Mark(b.budpalanim[1]), 33);
    EXPECT_EQ(b.budpalanim[2], nullptr);
    EXPECT_EQ(Mark(b.budpalanim[3]), 34);
    EXPECT_EQ(Mark(b.budpal1), 32);
    EXPECT_EQ(b.budpal2, nullptr);
    EXPECT_EQ(Mark(b.budzbranpal), 35);
    EXPECT_TRUE(RampIs(b.budzbranpal, 1, side_colour(4)));

    // A side change recolours every palette in place, with its fog half.
    TUnitPalette* anim = b.budpalanim[3];
    b.strana = 1;
    prebarvi_jednotku(b);
    EXPECT_TRUE(b.changed);
    EXPECT_EQ(b.budpalanim[3], anim);
    for (const TUnitPalette* p : {b.budpal, b.budpal1, b.budzbranpal, b.budpalanim[1], anim}) {
        EXPECT_TRUE(RampIs(p, 1, side_colour(1)));
        EXPECT_EQ((*p)[256 + 2], prepare_fogpal_tofog((*p)[2]));
    }

    b.zbran = 0;
    priprav_paletu_pro_zbran_budovy(b);
    EXPECT_EQ(b.budzbranpal, nullptr);

    // A kind drawn in one direction reads the animations of direction 0.
    def.SingleDirection = true;
    priprav_paletu_pro_budovu(b);
    EXPECT_EQ(b.budpalanim[1], nullptr);
    EXPECT_EQ(b.budpalanim[2], nullptr); // not loaded for direction 2

    phase(4, 0, {-4});
    try {
        priprav_paletu_pro_budovu(b);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(std::string(e.what()).rfind(
                      "efekt animace neni 1..3, pri priprave Z-kovych animaci budovy (", 0),
                  0u);
    }
    zrus_paletu_budovy(b);
    EXPECT_EQ(b.budpal, nullptr);
    EXPECT_EQ(b.budpal1, nullptr);
    b.druh = uint8_t(pp_budovy_new.size());
    EXPECT_THROW(priprav_paletu_pro_budovu(b), ERangeError);
}

TEST_F(UnitRecolourTest, CorpsesFlagsCursorsAndProjectiles) {
    pp_smrti[2][3][1] = Base(41);
    pp_npodv[9] = Base(42);
    TCorpseLook human;
    human.narod = 2;
    human.povolani = 3;
    human.pohlavi = 1;
    human.barvakuze = kSkin;
    human.barvavlasu = kHair;
    TUnitPalette* pal = nullptr;
    priprav_paletu_pro_mrtvolu(human, pal);
    tpal expected{};
    prepare_color(&expected, 1, RampLength, 1, kHair); // the hair colour leads the head list
    change_brightness(&expected, &expected, 70);
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ((*pal)[10], expected[10]);
    TCorpseLook wreck;
    wreck.podvozek = 9;
    wreck.strana = 0;
    priprav_paletu_pro_mrtvolu(wreck, pal);
    prepare_color(&expected, 1, RampLength, 1, c_barva_kuze_mastodonta);
    change_brightness(&expected, &expected, 70);
    EXPECT_EQ((*pal)[10], expected[10]);
    zrus_paletu_mrtvoly(pal);
    EXPECT_EQ(pal, nullptr);

    pp_bud_flag = Base(43);
    bflags[3].side = 2;
    priprav_paletu_pro_bflag(3);
    EXPECT_EQ(Mark(bflags[3].pal), 43);
    EXPECT_TRUE(RampIs(bflags[3].pal, 1, side_colour(2)));
    bflags[3].side = 6; // the flag changes hands
    priprav_paletu_pro_bflag(3);
    EXPECT_TRUE(RampIs(bflags[3].pal, 1, side_colour(6)));
    zrus_paletu_bflag(3);
    EXPECT_EQ(bflags[3].pal, nullptr);
    EXPECT_THROW(priprav_paletu_pro_bflag(33), ERangeError);

    pp_kurzory[5][0] = Base(44);
    priprav_paletu_pro_kurzor(5);
    const uint32_t cursor_colours[] = {cursor_color_none, cursor_color_friend, cursor_color_enemy,
                                       cursor_color_neutral};
    for (size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(Mark(pp_kurzory[5][i].get()), 44);
        EXPECT_TRUE(RampIs(pp_kurzory[5][i].get(), 1, cursor_colours[i - 1]));
    }
    priprav_paletu_pro_kurzor(6);
    EXPECT_EQ(pp_kurzory[6][1], nullptr);
    EXPECT_THROW(priprav_paletu_pro_kurzor(0), ERangeError);
    EXPECT_THROW(priprav_paletu_pro_kurzor(101), ERangeError);

    pp_kelmitovka_u[0] = Base(45);
    pp_projektil_warocket[0] = Base(46);
    priprav_palety_projektilu();
    EXPECT_TRUE(RampIs(pp_kelmitovka_u[0].get(), 1, side_colour(0)));
    for (size_t s = 1; s <= 9; ++s) {
        EXPECT_EQ(Mark(pp_projektil_warocket[s].get()), 46);
        EXPECT_TRUE(RampIs(pp_projektil_warocket[s].get(), 1, side_colour(int32_t(s))));
    }
    EXPECT_EQ(pp_kelmitovka_r[4], nullptr); // its set is not loaded
    priprav_palety_projektilu();            // again: the copies are replaced, not leaked
    EXPECT_TRUE(RampIs(pp_kelmitovka_u[9].get(), 1, side_colour(9)));
}

TEST_F(UnitRecolourTest, GrassOfEveryTypeAndVariant) {
    ngrasstypes = 2;
    tdefgrasstype& meadow = defgrass.types[1];
    meadow.name = "meadow";
    meadow.count[1] = 2;
    meadow.count[2] = 1;
    meadow.symbols[1][0] = "short";
    meadow.symbols[1][1] = "tall";
    meadow.symbols[2][0] = "flat";
    defgrass.types[2].name = "reeds";
    defgrass.types[2].count[1] = 1; // its pictures are not loaded
    pp_grass[1][1][0].cells[4][4] = Base(rgb_to_hicolor(100, 150, 50));
    pp_grass[1][1][1].cells[4][4] = Base(51);
    pp_grass[1][2][0].cells[4][4] = Base(52);
    pp_grass[1][2][3].cells[4][4] = Base(53); // beyond the type's count

    priprav_paletu_travy();
    std::vector<std::string> names;
    for (const auto& r : *palregs)
        names.push_back(r->ident);
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(names[0], "meadow: short (4)");
    EXPECT_EQ(names[1], "meadow: short (1)");
    EXPECT_EQ(names[7], "meadow: tall (4)");
    EXPECT_EQ(names[14], "meadow, trampled: flat (4)");
    EXPECT_EQ(names[20], "meadow, trampled: flat (7)");
    const TGrassPalettes& g = pp_grass[1][1][0];
    tpal darker{};
    change_brightness(&darker, g.cells[4][4].get(), 76);
    EXPECT_EQ((*g.cells[4][1])[0], darker[0]);
    EXPECT_NE(darker[0], (*g.cells[4][4])[0]);
    EXPECT_EQ(pp_grass[1][2][3].cells[1][1], nullptr);

    // The profiles change: the palettes are built again over the same cells.
    tpal* corner = pp_grass[1][1][1].cells[7][7].get();
    priprav_paletu_travy();
    EXPECT_EQ(pp_grass[1][1][1].cells[7][7].get(), corner);
    EXPECT_EQ(palregs->size(), 21u);

    zrus_paletu_travy();
    EXPECT_EQ(pp_grass[1][1][0].cells[1][4], nullptr);
    EXPECT_NE(pp_grass[1][1][0].cells[4][4], nullptr); // the centres stay with their sets
    EXPECT_EQ(palregs->size(), 3u);
}

TEST_F(UnitRecolourTest, ProfileChangesRebuildEveryUnit) {
    auto h = std::make_unique<TQVHuman>();
    LoadHuman(*h, 1);
    auto v = std::make_unique<TQVVehicle>();
    v->strana = 1;
    v->podvozek = 4;
    v->typ_vozidla = 2;
    pp_npodv[4] = Base(61);
    auto b = std::make_unique<TQVBuilding>();
    b->druh = 2;
    b->strana = 2;
    tpal body{};
    pp_budovy_new[2][0] = body.data();
    jednotky[1] = h.get();
    jednotky[3] = v.get();
    jednotky[4] = b.get();
    njednotek = 4;

    // A registered palette whose colours were changed goes back to its colours as loaded.
    PPal registered = Base(62);
    registry_palette(registered.get(), PALTYPE_CRATE, 1, "box1", 1);
    (*registered)[200] = 0;
    defsides.sides[3].color = 0x00FF00;
    colors_was_changed();
    EXPECT_EQ((*registered)[200], 62);
    EXPECT_TRUE(RampIs(h->telopal, 1, 0x00FF00));
    EXPECT_TRUE(RampIs(v->podvpal, 1, side_colour(1)));
    EXPECT_TRUE(RampIs(b->budpal, 1, side_colour(2)));

    zrus_paletu_cloveka(*h);
    zrus_paletu_vozidla(*v);
    zrus_paletu_budovy(*b);
    FreePalette(registered, true);
    jednotky.clear();
    njednotek = 0;
}

} // namespace
} // namespace kelm
