// The palette registry and colour profiles: the grammar, conditions, each command, and that
// reapplying starts from the colours as loaded.
#include "core/archive/testing/game_file_hooks.h"
#include "core/text/file_hooks.h"
#include "pictures/color_profile.h"
#include "pictures/palette_registry.h"
#include "pictures/tests/pictures_test_util.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Each test gets an empty registry, no profiles and 565 colours. Activate serves a profile text as
// the file m.txt and makes it the active one; registering a palette then applies the active
// profiles to its colours, and Rgb reads them back. Tests that register a palette release it
// through FreePalette, so the registry keeps no pointer to one that is gone.
class PaletteRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        palette_registry_init();
        destroy_coldefs();
        colorproc_local = nullptr;
    }
    void TearDown() override {
        destroy_coldefs();
        palette_registry_done();
        palette_registry_init();
        ResetGameFileHooks();
        archive_.reset();
    }
    // Mounts the profiles and makes the mission profile "m.txt" active.
    void Profiles(const std::map<std::string, std::string>& files) {
        std::map<std::string, std::vector<uint8_t>> bytes;
        for (const auto& [n, t] : files)
            bytes[n] = std::vector<uint8_t>(t.begin(), t.end());
        // Assigning over the old archive would build the new one first and end the old one after
        // it, which would unmount the new.
        archive_.reset(); // its end unmounts the game archive
        archive_ = std::make_unique<test::GameArchive>(bytes);
        kelm::test::BindGameFileHooks();
    }
    void Activate(const std::string& text) {
        Profiles({{"m.txt", text}});
        read_coldefs("m.txt", true, false);
    }
    static PPal Palette(std::initializer_list<std::array<uint8_t, 3>> colours) {
        auto pal = std::make_unique<tpal>();
        pal->fill(0);
        int i = 0;
        for (auto c : colours)
            (*pal)[i++] = rgb_to_hicolor(c[0], c[1], c[2]);
        return pal;
    }
    // 565 drops the low bits, so red and blue read back as multiples of 8 and green of 4: white
    // comes out as 248, 252, 248.
    static std::array<int, 3> Rgb(uint16_t c) {
        uint8_t r, g, b;
        hicolor_to_rgb(c, r, g, b);
        return {r, g, b};
    }
    test::ScopedFormat format_{true};
    std::unique_ptr<test::GameArchive> archive_;
};

TEST_F(PaletteRegistryTest, BrightnessStartsFromTheLoadedColoursEachTime) {
    // Words before begin and after end are ignored, or the last all 0 would make the palette
    // black. 200 halves to 100 and reads back as 96, 50 as 48 and 20 as 16.
    Activate("words ! all 999 before begin ! all 50 end ! all 0");
    PPal pal = Palette({{200, 100, 40}});
    registry_palette(pal.get(), 6, 1, "human", 0);
    EXPECT_EQ(Rgb((*pal)[0]), (std::array<int, 3>{96, 48, 16}));
    // Working from the changed colours would halve them again, red to 48.
    reapply_changes(0);
    EXPECT_EQ(Rgb((*pal)[0]), (std::array<int, 3>{96, 48, 16}));
    // The second half holds the fog tint of the first.
    EXPECT_EQ((*pal)[256], prepare_fogpal_tofog((*pal)[0]));
    reset_changes(pal.get());
    EXPECT_EQ(Rgb((*pal)[0]), (std::array<int, 3>{200, 100, 40}));
    // Registering again renews the one registration.
    registry_palette(pal.get(), 7, 1, "again", 0);
    EXPECT_EQ(palregs->size(), 1u);
    EXPECT_EQ((*palregs)[0]->typ, 7);
    // With false the palette is only taken out of the registry and the caller keeps it; true also
    // sets the pointer to nil.
    FreePalette(pal, false);
    EXPECT_TRUE(palregs->empty());
    EXPECT_NE(pal, nullptr);
    FreePalette(pal, true);
    EXPECT_EQ(pal, nullptr);
}

TEST_F(PaletteRegistryTest, ConditionsSelectThePalettes) {
    // new starts a rule, ? adds a condition and ! a command. The doubled not still negates, so
    // type 6 keeps its white. ident needs the whole name, which "exactly" fails, while inident
    // accepts bush inside "a bush b".
    Activate("begin ? not not type human ! all 0 new ? type tree ? subtype 2 ! all 50 new ? "
             "inident bush ? index 3 ! rgb 0 100 100 new ? ident exact ! rgb 100 0 100 new ? "
             "type forest ! rgb 100 100 0 new ? type grass end");
    struct Case {
        int32_t typ, subtyp, index;
        const char* ident;
        std::array<int, 3> rgb;
    };
    for (Case c : std::initializer_list<Case>{
             {6, 0, 0, "x", {248, 252, 248}},      // everything but humans goes black ...
             {1, 0, 0, "x", {0, 0, 0}},            // ... including terrain
             {0, 0, 0, "x", {0, 0, 0}},            // type 0 also matches the unknown "forest"
             {6, 0, 3, "a bush b", {0, 252, 248}}, // in the identifier, index 3
             {6, 0, 0, "exact", {248, 0, 248}},
             {6, 0, 0, "exactly", {248, 252, 248}},
         }) {
        PPal pal = Palette({{255, 255, 255}});
        registry_palette(pal.get(), c.typ, c.subtyp, c.ident, c.index);
        EXPECT_EQ(Rgb((*pal)[0]), c.rgb) << c.typ << " " << c.ident;
        FreePalette(pal, true);
    }
    // The tree rule needs both its conditions.
    PPal tree = Palette({{200, 200, 200}});
    registry_palette(tree.get(), 3, 2, "", 0);
    EXPECT_EQ(Rgb((*tree)[0]), (std::array<int, 3>{0, 0, 0}));
    FreePalette(tree, true);
}

TEST_F(PaletteRegistryTest, ColourCommands) {
    struct Case {
        const char* profile;
        std::array<uint8_t, 3> in;
        std::array<int, 3> out;
    };
    // The digits after add are blue, green, red, so FF0000 turns a colour blue, and 0000FF at 50
    // gives half red, 127, read back as 120. A saturation below 0 counts as 0. An unknown command
    // changes nothing, and neither does a text without begin.
    for (Case c : std::initializer_list<Case>{
             // Pure red of the palette is (248, 0, 0): value 97, so the top channel is 247.
             {"begin ! hue 120 end", {255, 0, 0}, {0, 244, 0}},
             {"begin ! hue -120 end", {255, 0, 0}, {0, 0, 240}},
             {"begin ! add 100 FF0000 end", {10, 200, 30}, {0, 0, 248}},
             {"begin ! add 50 0000FF end", {0, 0, 0}, {120, 0, 0}},
             {"begin ! contr 0 end", {10, 200, 30}, {128, 128, 128}},
             {"begin ! sat 0 end", {255, 0, 0}, {240, 244, 240}},
             {"begin ! sat -5 end", {255, 0, 0}, {240, 244, 240}},
             {"begin ! sat 50 end", {0, 0, 0}, {0, 0, 0}},
             {"begin ! rgb 200 100 50 ! all 50 end", {100, 100, 100}, {96, 48, 24}},
             // The working colour keeps what packing clamps: 200% then 50% gives the original.
             {"begin ! all 200 ! all 50 end", {200, 200, 200}, {200, 200, 200}},
             {"begin ! unknown 5 ! all 100 end", {64, 64, 64}, {64, 64, 64}},
             {"no begin at all", {64, 64, 64}, {64, 64, 64}},
         }) {
        // The cases share the name m.txt, so the profile must be read anew here, not taken from
        // the cached one.
        Activate(c.profile);
        PPal pal = Palette({c.in});
        registry_palette(pal.get(), 6, 0, "", 0);
        EXPECT_EQ(Rgb((*pal)[0]), c.out) << c.profile;
        FreePalette(pal, true);
    }
}

TEST_F(PaletteRegistryTest, ProfilesAreCachedAndTheGlobalOneComesFirst) {
    Profiles({{GlobalColorProfileName, "begin ! all 50 end"},
              {"m.txt", "begin ! all 50 end"},
              {"other.txt", "begin ! rgb 0 100 100 end"}});
    read_coldefs("m.txt", true, false);
    ASSERT_NE(colorproc_global, nullptr);
    EXPECT_EQ(Lastcoldef, "m.txt");
    EXPECT_EQ(colorproc_local, findcoldef("m.txt"));
    PPal pal = Palette({{200, 200, 200}});
    registry_palette(pal.get(), 6, 0, "", 0);
    EXPECT_EQ(Rgb((*pal)[0]), (std::array<int, 3>{48, 48, 48})); // a quarter: both halve
    // Caching reads a profile and records its name in Lastcoldef but leaves the active one alone.
    cache_coldef("other.txt");
    EXPECT_EQ(colorproc_local, findcoldef("m.txt"));
    EXPECT_NE(findcoldef("other.txt"), nullptr);
    EXPECT_EQ(Lastcoldef, "other.txt");
    // A file that can't be found leaves no active profile, though Lastcoldef takes its name. The
    // next read finds other.txt in the cache and so leaves Lastcoldef as it is.
    read_coldefs("missing.txt", false, false);
    EXPECT_EQ(colorproc_local, nullptr);
    EXPECT_EQ(findcoldef("missing.txt"), nullptr);
    EXPECT_EQ(coldef_list.size(), 3u);
    read_coldefs("other.txt", false, false);
    EXPECT_EQ(Lastcoldef, "missing.txt"); // taken from the cache
    Clear_coldef_list();
    EXPECT_EQ(colorproc_local, nullptr);
    EXPECT_TRUE(coldef_list.empty());
    destroy_coldefs();
    EXPECT_EQ(colorproc_global, nullptr);
    FreePalette(pal, true);

    EXPECT_EQ(ccomname(CC_HUE), "hue");
    EXPECT_EQ(ccomdescr(CC_ADD), "Add color");
    EXPECT_EQ(paltype_of_name("single_tree"), 4);
}

TEST_F(PaletteRegistryTest, Tints) {
    EXPECT_EQ(prepare_fogpal_tofog(0xF800), 0x5904);
    EXPECT_EQ(prepare_fogpal_tofog(0xFFFF), 0x9492);
    // 0x9492 holds 18, 36 and 18, which are 144 in each channel, so white fades to an even grey.
    EXPECT_EQ(Rgb(prepare_fogpal_tofog(0xFFFF)), (std::array<int, 3>{144, 144, 144}));
    PPal pal = Palette({{30, 60, 90}});
    prepare_placepal(pal.get());
    // Entry 0 turns pure red and its counterpart 256 pure green, both at level 58, so the original
    // hue is gone.
    EXPECT_EQ((*pal)[256], rgb_to_hicolor(0, 58, 0));
    EXPECT_EQ((*pal)[0], rgb_to_hicolor(58, 0, 0));
    prepare_fogpal(nullptr);
}

} // namespace
} // namespace kelm
