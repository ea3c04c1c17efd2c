// Unit palettes: which ramps each kind of unit gets, recolouring, corpses and cursors.
#include "core/diag/assertion.h"
#include "drawing/unit_palettes.h"
#include "pictures/colour_formats.h"
#include "pictures/palette_registry.h"
#include "pictures/tests/pictures_test_util.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

using test::RampIs;

// The three colours differ, so a ramp filled from the wrong input fails its check.
constexpr uint32_t kS = 0x2040FF, kK = 0x3080C0, kH = 0x103050;

// GoogleTest builds a new fixture for each test, so a test may change in_ freely and leave nothing
// behind. The body, dying, head and dummy inputs share one base table, so the tests tell the
// results apart by their ramps and not by their source.
class UnitPalettesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Neighbouring entries differ and the largest, 511 * 7 = 3577, fits 16 bits. An entry that
        // recolouring leaves alone can therefore be recognised by its value, such as 343 at index
        // 49.
        for (int32_t i = 0; i < 512; ++i)
            base_[i] = uint16_t(i * 7);
        in_.body = in_.dying = in_.head = in_.dummy = &base_;
        in_.side_colour = kS;
        in_.skin = kK;
        in_.hair = kH;
        in_.side = 3;
        in_.colorkod = "xB";
    }
    // Declared before the palettes, so the format is set up before they are constructed and stays
    // until they are destroyed.
    test::ScopedFormat format_{true};
    tpal base_{};
    THumanPaletteInput in_;
};

TEST_F(UnitPalettesTest, Humans) {
    THumanPalettes p;
    in_.head_number = 2;
    priprav_paletu_pro_cloveka(in_, p);
    // Ramps are 24 entries long, so they start at 1, 25, 49 and 73. A human's body uses the first
    // for the side and the second for the skin; the third keeps the base colours.
    EXPECT_TRUE(RampIs(p.telopal.get(), 1, kS));
    EXPECT_TRUE(RampIs(p.telopal.get(), 25, kK));
    EXPECT_EQ((*p.telopal)[49], base_[49]);
    EXPECT_TRUE(RampIs(p.dummypal.get(), 49, kH));
    EXPECT_TRUE(RampIs(p.hlavapal.get(), 1, HeadFirstColour));
    EXPECT_TRUE(RampIs(p.hlavapal.get(), 49, kH)); // "B" after the first character
    // Head 2: the dying palette shows the first colour in slot 2, the head palette the code's.
    EXPECT_TRUE(RampIs(p.padpal.get(), 49, HeadFirstColour));
    EXPECT_TRUE(RampIs(p.padpal.get(), 25, kK));
    THumanPalettes plain;
    in_.head_number = 1;
    priprav_paletu_pro_cloveka(in_, plain);
    EXPECT_TRUE(RampIs(plain.padpal.get(), 49, kH));

    prebarvi_cloveka(p, 0x00FF00);
    EXPECT_TRUE(RampIs(p.telopal.get(), 1, 0x00FF00));
    EXPECT_TRUE(RampIs(p.padpal.get(), 1, 0x00FF00));

    in_.important = true;
    priprav_paletu_pro_cloveka(in_, p);
    EXPECT_FALSE(RampIs(p.telopal.get(), 1, kS)); // brightened
    zrus_paletu_cloveka(p);
    EXPECT_EQ(p.telopal, nullptr);

    // Each side's colour here is its own number, so the result names the side whose colour was
    // picked: 7 for side 5 in campaign 1, mission 15, and 5 in mission 14.
    EXPECT_EQ(barva_strany_pro_cloveka(5, 1, 15, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 7u);
    EXPECT_EQ(barva_strany_pro_cloveka(5, 1, 14, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 5u);
}

TEST_F(UnitPalettesTest, AnimalsAndApemen) {
    THumanPalettes p;
    in_.class_type = clt_tiger;
    priprav_paletu_pro_cloveka(in_, p);
    // The input still says side 3, yet an untamed tiger gets the skin colour.
    EXPECT_TRUE(RampIs(p.telopal.get(), 1, c_barva_kuze_tygra));
    EXPECT_EQ(p.hlavapal, nullptr);
    in_.has_tamer = true;
    in_.tamer_side_colour = 0x00FF00;
    priprav_paletu_pro_cloveka(in_, p);
    EXPECT_TRUE(RampIs(p.telopal.get(), 1, 0x00FF00));
    in_.class_type = clt_critter;
    priprav_paletu_pro_cloveka(in_, p);
    // The previous call left the tamer's green in this ramp. Finding base entry 1 again shows that
    // preparing starts from the base table and not from the old palette.
    EXPECT_EQ((*p.telopal)[1], base_[1]);

    in_.class_type = clt_apeman;
    in_.profession = 17;
    in_.side = 0;
    priprav_paletu_pro_cloveka(in_, p);
    // has_tamer is still set from the tiger, but it does not affect an apeman.
    EXPECT_TRUE(RampIs(p.telopal.get(), 1, kK)); // side 0 wears skin
    EXPECT_TRUE(RampIs(p.telopal.get(), 73, kS));
    EXPECT_TRUE(RampIs(p.padpal.get(), 73, kS));
    in_.profession = 15;
    priprav_paletu_pro_cloveka(in_, p);
    EXPECT_TRUE(RampIs(p.telopal.get(), 49, 0));
    in_.profession = 13;
    try {
        priprav_paletu_pro_cloveka(in_, p);
        FAIL();
    } catch (const EAssertionFailed& e) {
        // rfind with position 0 tests for a prefix, so whatever the message holds after the
        // bracket is not compared.
        EXPECT_EQ(std::string(e.what()).rfind("neznamej class opicaka pri prebarveni (", 0), 0u);
    }
}

TEST_F(UnitPalettesTest, Vehicles) {
    TVehiclePaletteInput v;
    v.chassis = v.weapon = v.engine = v.control = &base_;
    v.side = 2;
    v.side_colour = kS;
    TVehiclePalettes p;
    priprav_paletu_pro_vozidlo(v, p);
    for (tpal* pal : {p.podvpal.get(), p.zbranpal.get(), p.motorpal.get(), p.rizenipal.get()})
        EXPECT_TRUE(RampIs(pal, 1, kS));
    // Nobody inside: 30 % of the side colour.
    v.occupied = false;
    // Only recolours the palettes already in p; the input's occupied flag picks the colour.
    prebarvi_vozidlo(v, p);
    EXPECT_TRUE(RampIs(p.podvpal.get(), 1, neaktivni_barva(kS)));
    v.occupied = true;
    v.vehicle_type = 3;
    v.side = 0;
    priprav_paletu_pro_vozidlo(v, p);
    // The engine base is still given and p held an engine palette from the first call, so type 3
    // must drop it. The control palette keeps the side colour even for side 0.
    EXPECT_EQ(p.motorpal, nullptr);
    EXPECT_TRUE(RampIs(p.podvpal.get(), 1, c_barva_kuze_mastodonta));
    EXPECT_TRUE(RampIs(p.podvpal.get(), 25, c_barva_kuze_mastodonta));
    EXPECT_TRUE(RampIs(p.rizenipal.get(), 1, kS));
    zrus_paletu_vozidla(p);

    UPal flag = side_palette(&base_, kS);
    EXPECT_TRUE(RampIs(flag.get(), 1, kS));
    // Entries from 256 up are the fogged copies of the first 256, so they must be derived after
    // the ramp has been recoloured.
    EXPECT_EQ((*flag)[256 + 1], prepare_fogpal_tofog((*flag)[1]));
}

TEST_F(UnitPalettesTest, CorpsesAndCursors) {
    // The expected palette has only its first ramp filled, entries 1 to 24, so the comparison uses
    // an entry inside it. The ramp is made first and then darkened as a whole.
    UPal human = priprav_paletu_pro_mrtvolu_cloveka(&base_, kK, kH, "xY", 3);
    tpal expected{};
    prepare_color(&expected, 1, 24, 1, kH);
    change_brightness(&expected, &expected, 70);
    EXPECT_EQ((*human)[10], expected[10]);
    UPal vehicle = priprav_paletu_pro_mrtvolu_vozidla(&base_, 4, kS);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(priprav_paletu_pro_mrtvolu_vozidla(nullptr, 4, kS), nullptr);
    auto cursors = priprav_paletu_pro_kurzor(&base_);
    EXPECT_TRUE(RampIs(cursors[0].get(), 1, cursor_color_none));
    EXPECT_TRUE(RampIs(cursors[2].get(), 1, cursor_color_enemy));
    // A missing base is accepted and gives empty slots.
    EXPECT_EQ(priprav_paletu_pro_kurzor(nullptr)[0], nullptr);
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

TEST_F(UnitPalettesTest, ProjectilesGrassAndProfileChanges) {
    std::array<tpal, 5> bases{};
    std::array<tpal*, 5> ptrs;
    for (size_t k = 0; k < 5; ++k)
        ptrs[k] = &bases[k];
    std::array<uint32_t, 10> sides = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00,
                                      0xFF00FF, 0x808080, 0x404040, 0x202020, 0x101010};
    TProjectilePalettes out;
    priprav_palety_projektilu(ptrs, sides, out);
    // Side 0 is painted into the base pictures' own palettes, so its slots in out stay null; the
    // other sides get copies, indexed by side and then by set.
    EXPECT_TRUE(RampIs(&bases[2], 1, sides[0]));
    EXPECT_EQ(out[0][0], nullptr);
    EXPECT_TRUE(RampIs(out[9][4].get(), 1, sides[9]));

    palette_registry_init();
    tpal centre = base_;
    TGrassPalettes grass;
    priprav_paletu_travy(grass, &centre, "meadow", "short", true);
    // One entry for the centre, registered first as number 4, and six for the shades made from it.
    ASSERT_EQ(palregs->size(), 7u);
    EXPECT_EQ((*palregs)[0]->ident, "meadow, trampled: short (4)");
    EXPECT_EQ((*palregs)[1]->ident, "meadow, trampled: short (1)");
    EXPECT_EQ((*palregs)[0]->typ, PALTYPE_GRASS);
    EXPECT_NE(grass.cells[4][1], nullptr);
    // The centre belongs to the caller, so its own cell stays empty.
    EXPECT_EQ(grass.cells[4][4], nullptr);
    priprav_paletu_travy(grass, &centre, "meadow", "short", true); // rebuilt over the same cells
    EXPECT_EQ(palregs->size(), 7u);

    zrus_paletu_travy(grass);
    EXPECT_EQ(palregs->size(), 1u); // the centre stays registered with its set
    // The entry left over is for the local centre, so the registry is closed and reopened before
    // that palette goes away.
    palette_registry_done();
    palette_registry_init();
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

TEST_F(UnitPalettesTest, Buildings) {
    tpal anim{};
    TBuildingPaletteInput b;
    b.body = &base_;
    b.part1 = &base_;
    b.side_colour = kS;
    // A negative effect -n asks for animation palette n; 4 and 0 ask for none. The repeated -2
    // still fills just slot 2.
    b.animations = {4, -2, 0, -2};
    b.anim = [&](int32_t e) { return e == 2 ? &anim : nullptr; };
    TBuildingPalettes p;
    priprav_paletu_pro_budovu(b, p);
    EXPECT_TRUE(RampIs(p.budpal.get(), 1, kS));
    EXPECT_EQ((*p.budpal)[256 + 5], prepare_fogpal_tofog((*p.budpal)[5]));
    EXPECT_TRUE(RampIs(p.budpalanim[2].get(), 1, kS));
    EXPECT_EQ(p.budpalanim[1], nullptr);
    EXPECT_NE(p.budpal1, nullptr);
    // The second part and the weapon were given no base, so they get no palette.
    EXPECT_EQ(p.budpal2, nullptr);
    EXPECT_EQ(p.budzbranpal, nullptr);
    prebarvi_budovu(p, 0x00FF00);
    EXPECT_TRUE(RampIs(p.budpal1.get(), 1, 0x00FF00));
    EXPECT_TRUE(RampIs(p.budpalanim[2].get(), 1, 0x00FF00));
    // -4 would need slot 4, outside 1 to 3, so preparing throws. The palettes in p must still be
    // releasable afterwards.
    b.animations = {-4};
    try {
        priprav_paletu_pro_budovu(b, p);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(std::string(e.what()).rfind(
                      "efekt animace neni 1..3, pri priprave Z-kovych animaci budovy (", 0),
                  0u);
    }
    zrus_paletu_budovy(p);
    EXPECT_EQ(p.budpal, nullptr);
}

} // namespace
} // namespace kelm
