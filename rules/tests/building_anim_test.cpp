// The building animation file: its exact bytes, the round trip, and every way a file can be
// wrong.
#include "core/diag/assertion.h"
#include "rules/building_anim.h"
#include "rules/building_rules.h"
#include "rules/tests/rules_fixture.h"

#include <gmock/gmock.h>

namespace kelm {
namespace {

using testing::HasSubstr;

// Adds a matching building table and a smallest valid file to the rules fixture. Call Types first:
// the reader compares the file's entry count with the table.
class BuildingAnimTest : public test::RulesTest {
protected:
    // A building table of n types, as a BUILDINGS section leaves it.
    void Types(int n) {
        // Numbers 1 to n without gaps make the table's highest type n, the count the animation
        // file must state.
        std::string text = "BUILDINGS";
        for (int i = 1; i <= n; ++i)
            text += " BUILDING " + std::to_string(i);
        Read(text + " END_OF_BUILDINGS", "buildings");
    }
    static std::vector<uint8_t> OnePhase() {
        // Numbers are little-endian. Bytes 0..3 hold the version 4, 4..5 the entry count, 6..7 the
        // type number, 10..11 the highest phase index and 12..13 the phase number. The letters B,
        // M, W and O at 14, 19, 20 and 21 are the flags, 22..23 hold 1234, 24 tells whether
        // directions follow, 25..26 hold 4321 and 27..28 hold 7777.
        return {0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00,
                0x00, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00, 0x00, 0x00, 0x4D,
                0x57, 0x4F, 0xD2, 0x04, 0x00, 0xE1, 0x10, 0x61, 0x1E};
    }
    std::string ErrorOfBytes(const std::vector<uint8_t>& bytes) {
        try {
            read_defbuildings_anim_bytes(bytes);
        } catch (const Exception& e) {
            return e.Message();
        }
        return "no error";
    }
};

TEST_F(BuildingAnimTest, OneTypeOnePhaseIsExactlyTheseBytes) {
    Types(1);
    ASSERT_TRUE(read_defbuildings_anim_bytes(OnePhase()));
    const tdefbuilding& b = defbuildings.buildings[1];
    EXPECT_EQ(b.nphases, 1);
    // The file has no field for this count; the reader derives it from the phases marked B.
    EXPECT_EQ(b.build_phases2, 1);
    ASSERT_TRUE(b.phases[0]);
    EXPECT_TRUE(b.phases[0]->build && b.phases[0]->main && b.phases[0]->working &&
                b.phases[0]->occupy);
    EXPECT_EQ(b.phases[0]->dirs[3].npoints, 0);
    EXPECT_EQ(write_defbuildings_anim_bytes(), OnePhase());
}

TEST_F(BuildingAnimTest, PointsAndFlagsRoundTrip) {
    Types(3);
    // The reference stays usable through freeing and reading back, as both work on the table's
    // entries in place.
    tdefbuilding& b = defbuildings.buildings[2];
    b.anim_cfg_done = 9;
    b.nphases = 2;
    for (int p = 0; p < 2; ++p) {
        b.phases[p] = std::make_unique<tdbphase>();
        b.phases[p]->w = -7 + p;
        b.phases[p]->o = 300;
        b.phases[p]->working = p == 1;
    }
    // Only this direction of phase 1 gets points. Phase 0 is thus written without direction
    // counts, and phase 1 with all six. 21 points is the most one direction may hold.
    tdbdir& d = b.phases[1]->dirs[5];
    d.npoints = 21;
    for (int i = 0; i < 21; ++i) {
        d.points[i] = std::make_unique<tdbpoint>();
        d.points[i]->x = static_cast<int16_t>(-i);
        d.points[i]->ifworking = i % 2;
        d.points[i]->par6 = static_cast<int16_t>(1000 + i);
    }
    const std::vector<uint8_t> bytes = write_defbuildings_anim_bytes();
    // Header 4, count 2, 8 for each of three types, 15 for each of two phases, six 2-byte
    // direction counts and 30 for each point: 702 bytes in all.
    EXPECT_EQ(bytes.size(), 4 + 2 + 3 * 8 + 2 * 15 + 12 + 21 * 30u);
    // Freed first, so that the values checked below can only come from the bytes.
    FreedefBuildings_anim();
    EXPECT_EQ(defbuildings.buildings[2].nphases, 0);
    ASSERT_TRUE(read_defbuildings_anim_bytes(bytes));
    EXPECT_EQ(b.nphases, 2);
    EXPECT_EQ(b.anim_cfg_done, 9);
    // No phase was marked as a build phase, so the derived count is 0.
    EXPECT_EQ(b.build_phases2, 0);
    EXPECT_EQ(b.phases[0]->w, -7);
    EXPECT_TRUE(b.phases[1]->working);
    EXPECT_EQ(b.phases[1]->dirs[5].npoints, 21);
    EXPECT_EQ(b.phases[1]->dirs[5].points[20]->par6, 1020);
    EXPECT_TRUE(b.phases[1]->dirs[5].points[18]->ifworking == false);
    EXPECT_EQ(b.phases[1]->dirs[0].npoints, 0);
    EXPECT_EQ(defbuildings.buildings[1].nphases, 0) << "maxp -1: no phases";
    EXPECT_EQ(write_defbuildings_anim_bytes(), bytes);
}

TEST_F(BuildingAnimTest, BrokenFiles) {
    Types(1);
    // Overwrites bytes of the valid file from offset at onward. It does not lengthen the file, so
    // the patch must end within its 29 bytes.
    auto with = [](size_t at, std::vector<uint8_t> patch) {
        std::vector<uint8_t> b = OnePhase();
        for (size_t i = 0; i < patch.size(); ++i)
            b[at + i] = patch[i];
        return b;
    };
    // A wrong version or a file too short to hold one is answered with false; the faults further
    // in raise an exception.
    EXPECT_FALSE(read_defbuildings_anim_bytes(with(0, {3})));
    EXPECT_FALSE(read_defbuildings_anim_bytes({4, 0}));
    const char* integrity = "chyba integrity binarniho sejvu konfigurace animaci budov";
    EXPECT_THAT(ErrorOfBytes(with(4, {2})), HasSubstr("Building Anim File has different number of "
                                                      "entries to buildings.txt . Run Bldedit and "
                                                      "save the building anim file"));
    EXPECT_THAT(ErrorOfBytes(with(6, {2})), HasSubstr(integrity)) << "type number";
    EXPECT_THAT(ErrorOfBytes(with(12, {1})), HasSubstr(integrity)) << "phase number";
    EXPECT_THAT(ErrorOfBytes(with(22, {0})), HasSubstr(integrity)) << "marker 1234";
    EXPECT_THAT(ErrorOfBytes(with(25, {0})), HasSubstr(integrity)) << "marker 4321";
    EXPECT_THAT(ErrorOfBytes(with(27, {0})), HasSubstr(integrity)) << "marker 7777";
    EXPECT_EQ(ErrorOfBytes(with(10, {71})),
              "buildings_anim.bin: phase 71 of building type 1 (at most 70)");
    // A flag of 1 then 22 points in direction 0.
    std::vector<uint8_t> many = OnePhase();
    // Keeps everything up to and including the marker 1234, so the new bytes replace the
    // directions flag at 24 and what follows it.
    many.resize(24);
    many.insert(many.end(), {1, 22, 0});
    EXPECT_EQ(ErrorOfBytes(many),
              "buildings_anim.bin: 22 effect points in one direction (at most 21)");
    // 21 points claimed with the bytes of one.
    std::vector<uint8_t> shortfile = OnePhase();
    shortfile.resize(24);
    shortfile.insert(shortfile.end(), {1, 21, 0});
    shortfile.resize(shortfile.size() + 30);
    // The file has 24 + 3 + 30 = 57 bytes, yet the message names byte 27, where the points begin:
    // the 21 * 30 = 630 bytes are asked for as one block.
    EXPECT_EQ(ErrorOfBytes(shortfile), "buildings_anim.bin ends early at byte 27");
    // Starts at 5 because the 4-byte version must be there before a short file counts as an error.
    for (size_t cut = 5; cut < OnePhase().size(); ++cut) {
        std::vector<uint8_t> b = OnePhase();
        b.resize(cut);
        EXPECT_THAT(ErrorOfBytes(b), HasSubstr("ends early")) << cut;
    }
    EXPECT_THAT(ErrorOfBytes(with(14, {'b'})), "no error");
    EXPECT_FALSE(defbuildings.buildings[1].phases[0]->build) << "a lower-case b is no build phase";
}

TEST_F(BuildingAnimTest, TheSectionLoadsTheModeFileOrFails) {
    Types(1);
    // The words inside the section carry no data; the section only makes the binary file load.
    PutRules("buildings_anim", "BUILDINGS_ANIM some words END_BUILDINGS_ANIM");
    try {
        read_specific_gameinit("buildings_anim");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "error: missing buildings_anim.bin");
    }
    std::vector<uint8_t> v3 = OnePhase();
    v3[0] = 3;
    Put("data\\gameinit\\buildings_anim.bin", std::string(v3.begin(), v3.end()));
    // The byte reader merely returns false for version 3, and it is the section that turns this
    // into an exception.
    EXPECT_THROW(read_specific_gameinit("buildings_anim"), Exception);
    const std::vector<uint8_t> good = OnePhase();
    Put("data\\multiplayer\\gameinit\\buildings_anim.bin", std::string(good.begin(), good.end()));
    Multiplayer = true;
    read_specific_gameinit("buildings_anim");
    // The version 3 file still lies in the common folder, so success means that the multiplayer
    // folder was used.
    EXPECT_EQ(defbuildings.buildings[1].nphases, 1);
}

} // namespace
} // namespace kelm
