// Craters: the table of ten and its replacement of the oldest least visible crater, the crowded
// hex that drops its oldest, the hex counts, the fog that only falls, the save iteration and the
// load that keeps marks, the saved game's crater section in both forms and its refusals, and the
// crater each explosion kind leaves.
#include "core/text/keyword_stream.h"
#include "map/craters.h"
#include "map/hex_map.h"
#include "map/tests/creation_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace kelm {
namespace {

using test::CreationTest;

struct Craters : CreationTest {
    void SetUp() override {
        CreationTest::SetUp();
        fleky_init();
    }
    void TearDown() override {
        fleky_close();
        CreationTest::TearDown();
    }
    int cx() const { return map->hminx[15] + 8; }
    static constexpr int cy = 15;
    // Display fog of a hex as the sectors read it: 1 seen (0), 2 under fog (1), 0 never seen (2).
    static void show(int32_t x, int32_t y, uint8_t draw_fog) { hexes[y][x].draw_fog = draw_fog; }
    static std::set<uint32_t> marks() {
        std::set<uint32_t> m;
        for (const tflek& f : fleky)
            if (f.valid) m.insert(f.mark);
        return m;
    }
};

TEST_F(Craters, TheEleventhReplacesTheOldestOfTheLeastVisible) {
    struct Case {
        const char* name;
        std::vector<uint8_t> draw_fog; // of the ten craters' hexes, oldest first
        uint32_t victim;
    };
    // Made one after another, the craters' marks rise with their slots: the first slot is the
    // oldest and the choice, whatever the fog of the younger ones.
    for (const Case& c : {Case{"all seen", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1},
                          Case{"the oldest unseen", {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1},
                          Case{"a younger one unseen", {1, 1, 1, 0, 1, 1, 1, 1, 1, 1}, 1},
                          Case{"the oldest under fog", {2, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1}}) {
        SCOPED_TRACE(c.name);
        fleky_clear();
        marker = 0;
        for (int32_t i = 0; i < 10; ++i) {
            show(cx() + i, cy, c.draw_fog[static_cast<size_t>(i)]);
            fleky_create_new(cx() + i, cy, 6, ctypfleku_bazuka);
        }
        ASSERT_EQ(marks().size(), 10u);
        show(cx(), cy + 4, 1);
        fleky_create_new(cx(), cy + 4, 6, ctypfleku_bazuka);
        std::set<uint32_t> expected;
        for (uint32_t m = 1; m <= 11; ++m)
            if (m != c.victim) expected.insert(m);
        EXPECT_EQ(marks(), expected);
        EXPECT_EQ(hexes[cy][cx() + static_cast<int>(c.victim) - 1].fleky, 0);
    }
    // Marks falling with the slots (a loaded game): a later slot takes the choice when it is
    // older and not more visible than the choice.
    fleky_clear();
    for (int32_t i = 0; i < 10; ++i) {
        show(cx() + i, cy, i == 5 ? 0 : 1);
        tsaveloadflek item{100 - i, cx() + i, cy, 6, ctypfleku_bazuka, 1, i == 5 ? 2 : 0};
        fleky_load_storenew(item);
    }
    fleky_create_new(cx(), cy + 4, 6, ctypfleku_bazuka);
    // Slot 0 (mark 100, fog 0) is the first choice; slots 1..4 are older with fog 0 and take it in
    // turn; slot 5 (mark 95, fog 2) is older and less visible and takes it; slots 6..9 are older
    // but more visible (fog 0 < 2) and do not.
    EXPECT_EQ(marks().count(95), 0u);
    EXPECT_EQ(marks().count(91), 1u);
    EXPECT_EQ(marker, 102u) << "a loaded mark at or above the counter moves it on";
}

TEST_F(Craters, NineCratersOnOneHexDropTheOldest) {
    show(cx(), cy, 1);
    for (int32_t i = 0; i < 8; ++i)
        fleky_create_new(cx(), cy, i % 7, ctypfleku_mina);
    EXPECT_EQ(hexes[cy][cx()].fleky, 8);
    EXPECT_EQ(marks().size(), 8u);
    fleky_create_new(cx(), cy, 6, ctypfleku_mina);
    EXPECT_EQ(hexes[cy][cx()].fleky, 8);
    EXPECT_EQ(marks(), (std::set<uint32_t>{2, 3, 4, 5, 6, 7, 8, 9}));
    // Every hex of the type's footprint counts each crater once, and destruction takes it back.
    const tflek& one = fleky[1];
    ASSERT_TRUE(one.shape);
    for (const tshortpoint& p : one.shape->points)
        EXPECT_EQ(hexes[p.y][p.x].fleky, 8) << p.x << "," << p.y;
    fleky_clear();
    EXPECT_EQ(hexes[cy][cx()].fleky, 0);
}

TEST_F(Craters, ACraterMadeInTheDarkShowsOnceSeenAndStaysDrawnUnderFog) {
    show(cx(), cy, 0); // never seen
    fleky_create_new(cx(), cy, 6, ctypfleku_bazuka);
    const int32_t id = fleky_getfirst();
    ASSERT_GE(id, 0);
    EXPECT_EQ(fleky[static_cast<size_t>(id)].fog, 2) << "not drawn";
    show(cx(), cy, 1);
    fleky_hex_je_nove_videt(cx(), cy);
    EXPECT_EQ(fleky[static_cast<size_t>(id)].fog, 0) << "drawn once seen";
    show(cx(), cy, 2);
    fleky_hex_upadl_do_fogu(cx(), cy);
    EXPECT_EQ(fleky[static_cast<size_t>(id)].fog, 0) << "still drawn under fog";
    fleky_reset_fog();
    EXPECT_EQ(fleky[static_cast<size_t>(id)].fog, 1) << "read again";
}

TEST_F(Craters, SavedCratersComeBackWithTheirMarksPicturesAndFog) {
    for (int32_t i = 0; i < 10; ++i)
        fleky_create_new(cx() + i, cy, 6, ctypfleku_bazuka);
    std::vector<tsaveloadflek> saved;
    tsaveloadflek item;
    for (bool more = fleky_save_getfirst(item); more; more = fleky_save_getnext(item))
        saved.push_back(item);
    ASSERT_EQ(saved.size(), 10u) << "slot 9 is saved like the others";
    fleky_clear();
    marker = 0;
    for (const tsaveloadflek& s : saved)
        fleky_load_storenew(s);
    std::vector<tsaveloadflek> again;
    for (bool more = fleky_save_getfirst(item); more; more = fleky_save_getnext(item))
        again.push_back(item);
    ASSERT_EQ(again.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(again[i].mark, saved[i].mark);
        EXPECT_EQ(again[i].snimek, saved[i].snimek);
        EXPECT_EQ(again[i].hx, saved[i].hx);
    }
    EXPECT_EQ(marker, 11u);
    // A saved crater of no type or off the map is left out.
    fleky_clear();
    fleky_load_storenew({5, cx(), cy, 6, 9, 1, 0});
    fleky_load_storenew({6, -4, cy, 6, 1, 1, 0});
    fleky_load_storenew({7, cx(), cy, 7, 1, 1, 0});
    EXPECT_EQ(fleky_getfirst(), -1);
}

std::vector<tsaveloadflek> saved_craters() {
    std::vector<tsaveloadflek> out;
    tsaveloadflek item;
    for (bool more = fleky_save_getfirst(item); more; more = fleky_save_getnext(item))
        out.push_back(item);
    return out;
}

// A file of its own for every stream: the game's file layer keeps what it found of a name.
std::string crater_file(const char* name) {
    static int serial = 0;
    const auto dir =
        std::filesystem::temp_directory_path() / ("kelm_craters_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / (std::to_string(++serial) + name)).string();
}

TEST_F(Craters, TheSectionCarriesEveryCraterInBothForms) {
    const std::vector<tsaveloadflek> made{{5, cx(), cy, 6, ctypfleku_bazuka, 1, 0},
                                          {9, cx() + 3, cy, 2, ctypfleku_bazuka, 3, 1},
                                          {7, cx(), cy + 3, 0, ctypfleku_auto, 2, 2}};
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        fleky_clear();
        for (const tsaveloadflek& f : made)
            fleky_load_storenew(f);
        ASSERT_EQ(saved_craters().size(), made.size());
        const std::string file = crater_file(binary ? "craters.bin" : "craters.txt");
        bin = binary;
        openwr(file);
        save_craters_new();
        closewr();
        fleky_clear();
        marker = 0;
        openrd(file);
        ASSERT_EQ(rdc(), C_CRATERS_NEW);
        load_craters_new();
        closerd();
        bin = false;
        const std::vector<tsaveloadflek> back = saved_craters();
        ASSERT_EQ(back.size(), made.size());
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(back[i].mark, made[i].mark) << i;
            EXPECT_EQ(back[i].hx, made[i].hx) << i;
            EXPECT_EQ(back[i].hy, made[i].hy) << i;
            EXPECT_EQ(back[i].sm, made[i].sm) << i;
            EXPECT_EQ(back[i].typ, made[i].typ) << i;
            EXPECT_EQ(back[i].snimek, made[i].snimek) << i;
            EXPECT_EQ(back[i].fog, made[i].fog) << i;
        }
        EXPECT_EQ(marker, 10u) << "new craters come after the loaded marks";
        if (binary) continue;
        // The text form: one "PARAMS" line of the seven values per crater.
        std::ifstream in(file);
        std::vector<std::string> words{std::istream_iterator<std::string>(in), {}};
        std::vector<std::string> want{"CRATERS_NEW"};
        for (const tsaveloadflek& f : made) {
            want.push_back("PARAMS");
            for (int32_t v : {f.mark, f.hx, f.hy, f.sm, f.typ, f.snimek, f.fog})
                want.push_back(std::to_string(v));
        }
        want.push_back("END_OF_CRATERS_NEW");
        EXPECT_EQ(words, want);
    }
}

TEST_F(Craters, TheSectionRefusesBadCratersWithAnError) {
    struct Case {
        const char* name;
        std::string params; // after "PARAMS 3 x y"
        bool on_map;
    };
    for (const Case& c :
         {Case{"node 7", "7 1 1 0", true}, Case{"type 0", "6 0 1 0", true},
          Case{"type 5", "6 5 1 0", true}, Case{"fog 256", "6 1 1 256", true},
          Case{"negative node", "-1 1 1 0", true}, Case{"off the map", "6 1 1 0", false}}) {
        SCOPED_TRACE(c.name);
        fleky_clear();
        const std::string file = crater_file("bad.txt");
        {
            std::ofstream out(file);
            const int x = c.on_map ? cx() : -40;
            out << "CRATERS_NEW PARAMS 2 " << cx() + 1 << ' ' << cy << " 6 1 1 0\nPARAMS 3 " << x
                << ' ' << cy << ' ' << c.params << "\nEND_OF_CRATERS_NEW\n";
        }
        openrd(file);
        ASSERT_EQ(rdc(), C_CRATERS_NEW);
        EXPECT_ANY_THROW(load_craters_new());
        closerd();
        const std::vector<tsaveloadflek> kept = saved_craters();
        ASSERT_EQ(kept.size(), 1u) << "the good crater before the bad one, nothing of the bad";
        EXPECT_EQ(kept[0].mark, 2);
    }
    // Another keyword inside the section, and a stream that ends inside it.
    for (const char* text : {"CRATERS_NEW MISSILES END_OF_CRATERS_NEW", "CRATERS_NEW PARAMS 1 2"}) {
        SCOPED_TRACE(text);
        const std::string file = crater_file("bad.txt");
        std::ofstream(file) << text << "\n";
        openrd(file);
        ASSERT_EQ(rdc(), C_CRATERS_NEW);
        EXPECT_ANY_THROW(load_craters_new());
        closerd();
    }
}

TEST_F(Craters, EachExplosionKindLeavesItsCrater) {
    struct Case {
        int32_t kind;
        uint8_t terrain;
        int32_t typ; // 0: none
    };
    for (const Case& c : {Case{1, 0, 2}, Case{5, 0, 2}, Case{11, 0, 2}, Case{12, 0, 2},
                          Case{2, 0, 1}, Case{3, 0, 1}, Case{2, 4, 0}, Case{3, 5, 0}, Case{7, 0, 4},
                          Case{8, 0, 4}, Case{10, 0, 3}, Case{4, 0, 0}, Case{6, 0, 0}}) {
        SCOPED_TRACE(c.kind * 10 + c.terrain);
        fleky_clear();
        const uint8_t saved = hexes[cy][cx()].teren;
        hexes[cy][cx()].teren = c.terrain;
        crater_of_explosion(cx(), cy, 6, c.kind);
        hexes[cy][cx()].teren = saved;
        const int32_t id = fleky_getfirst();
        EXPECT_EQ(id < 0 ? 0 : fleky[static_cast<size_t>(id)].typ, c.typ);
    }
}

} // namespace
} // namespace kelm
