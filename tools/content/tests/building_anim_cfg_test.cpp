// The building editor's animation table: the configuration text written and read back, the
// building animation file's bytes, the cut to the points the game keeps, the ready test, and the
// texts the reader refuses.
#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "core/text/file_helpers.h"
#include "platform/tests/support/temp_folder.h"
#include "tools/content/building_anim_cfg.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace kelm::content {
namespace {

// Fills building animation tables in memory, saves them as text or bytes, and compares the result
// with literals or with a table read back. Table and Point supply the data for the round trip and
// the full disk; the other tests build small tables of their own. The full disk test works through
// the global RawWriteHook and the byte budget in g_anim_room, so the real write has to be back in
// place before the next save. Refused input must surface as EAssertionFailed with a recognisable
// text, while too many buildings raise EReadException.
std::vector<uint8_t> BytesOfText(const std::string& s) {
    return {s.begin(), s.end()};
}

// Only x varies, so points stay distinguishable by it, and y is its negative to cover signed
// storage. i_min and i_max differ because the text and the binary file hold them in opposite
// order, and a swap would go unseen with equal values.
TBaPoint Point(int32_t x) {
    TBaPoint p;
    p.x = x;
    p.y = -x;
    p.z = 40;
    p.efect = -2;
    p.efstyle = 1;
    p.i_min = 7;
    p.i_max = 93;
    p.par = {350, 10, 20, 30, 40, 50};
    p.ifworking = true;
    return p;
}

// Building numbers start at 1 while the name list starts at 0: Building(1) is Depot with phases 0
// and 1, Building(2) is Big Lab with one phase. Wall is left untouched, with its last_phase at -1,
// to cover a building without phases.
TBuildingAnimTable Table() {
    TBuildingAnimTable t;
    t.SetBuildings({"Depot", "Big Lab", "Wall"});
    TBaBuilding& b = t.Building(1);
    b.last_phase = 1;
    b.anim_cfg_done = 1;
    b.phases[0].build = true;
    b.phases[0].w = 1;
    b.phases[0].o = 1;
    b.phases[1].main = b.phases[1].working = true;
    b.phases[1].w = 2;
    b.phases[1].xoff[3] = -4;
    b.phases[1].yoff[3] = 9;
    b.phases[1].points[2] = {Point(1), Point(2), Point(3)};
    t.Building(2).last_phase = 0; // one phase without points
    return t;
}

TEST(BuildingAnimCfg, TextRoundTripKeepsEveryField) {
    const TBuildingAnimTable t = Table();
    const std::string text = t.SaveCfgText();
    EXPECT_EQ(text.substr(0, 30), "GAMEINIT\r\n  BUILDINGS_ANIM\r\n  ");
    // Only a name with a space is quoted; Wall is expected bare further down.
    EXPECT_NE(text.find("  BUILDING 2 \"Big Lab\" 0\r\n"), std::string::npos) << text;
    // The three NO words are the main, working and occupy flags, none of which is set in phase 0.
    EXPECT_NE(text.find("      TYPE B 1 1 NO NO NO\r\n"), std::string::npos);
    // The pair is xoff and yoff of direction 3, the only offsets the table sets.
    EXPECT_NE(text.find("        XY_OFF -4 9\r\n"), std::string::npos);
    // i_min comes before i_max in the text.
    EXPECT_NE(text.find("        POINT 2 -2 40 -2 1 0 7 93 350 10 20 30 40 50 NO IFW\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("  BUILDING 3 Wall 0\r\n  END_BUILDING\r\n"), std::string::npos)
        << "a building without pictures writes no phases";
    const std::string last = "  END_BUILDING\r\n  END_BUILDINGS_ANIM\r\nEND_OF_GAMEINIT\r\n";
    // Comparing the tail by length makes sure that nothing follows the closing word and its line
    // end.
    EXPECT_EQ(text.substr(text.size() - last.size()), last);

    TBuildingAnimTable back;
    back.SetBuildings({"Depot", "Big Lab", "Wall"});
    // Slots the text does not fill are emptied; offsets it does not give stay.
    back.Building(1).phases[1].points[2] = {Point(9), Point(9), Point(9), Point(9), Point(9)};
    back.Building(1).phases[1].xoff[0] = 5;
    back.LoadCfgBytes(BytesOfText(text), "cfg");
    for (int32_t p = 0; p < 2; ++p) {
        TBaPhase expected = t.Building(1).phases[size_t(p)];
        // The saved table has 0 here and its text gives no such offset, so the 5 put in before
        // loading must survive, and the expectation is adjusted for it.
        if (p == 1) expected.xoff[0] = 5;
        EXPECT_TRUE(back.Building(1).phases[size_t(p)] == expected) << p;
    }
    // The slot held five points before loading; three show that loading replaces the list and does
    // not append to it.
    EXPECT_EQ(back.Building(1).phases[1].points[2].size(), 3u);
    EXPECT_EQ(back.Building(1).anim_cfg_done, 1);
    EXPECT_EQ(back.Building(1).last_phase, -1) << "only loading the pictures sets it";
}

TEST(BuildingAnimCfg, BinaryFileBytes) {
    TBuildingAnimTable t;
    t.SetBuildings({"A", "B"});
    TBaBuilding& a = t.Building(1);
    a.last_phase = 0;
    a.phases[0].build = true;
    a.phases[0].w = 1;
    a.phases[0].o = 1;
    // Words are little-endian: 0xD2, 0x04 is 1234 and 0xE1, 0x10 is 4321. The 0 between them is
    // the has-points byte at offset 24, which the second half of the test finds set to 1.
    const std::vector<uint8_t> expected = {
        4,    0,    0,    0,    2,    0, // version, count
        1,    0,    0,    0,    0,    0, // building 1, done, last
        0,    0,    'B',  1,    0,    1,    0,    'N',
        'N',  'N',  0xD2, 0x04, 0,    0xE1, 0x10,       // phase 0, no points
        0x61, 0x1E,                                     // the word 7777
        2,    0,    0,    0,    0xFF, 0xFF, 0x61, 0x1E, // building 2, no phases
        0x57, 0x04};                                    // the word 1111
    EXPECT_EQ(t.SaveBinBytes(), expected);

    // One point anywhere writes all six directions.
    a.phases[0].main = true;
    a.phases[0].points[4] = {Point(5)};
    const std::vector<uint8_t> f = t.SaveBinBytes();
    // With points present, each of the six directions adds a 2-byte count, and the single point
    // adds 30 bytes: 39 + 12 + 30 = 81.
    ASSERT_EQ(f.size(), expected.size() + 6 * 2 + 30);
    EXPECT_EQ(f[19], 'M');
    EXPECT_EQ(f[24], 1) << "has points";
    // Direction data starts at offset 25. The empty directions 0 to 3 take 8 bytes for their
    // counts and direction 4's own count takes 2, so the point starts at 35.
    const size_t point = 25 + 4 * 2 + 2;
    EXPECT_EQ(f[point], 5);
    EXPECT_EQ(f[point + 2], 0xFB) << "y -5";
    EXPECT_EQ(f[point + 3], 0xFF);
    EXPECT_EQ(f[point + 6], 0xFE) << "efect -2";
    EXPECT_EQ(f[point + 12], 0) << "ifoccupy";
    EXPECT_EQ(f[point + 13], 1) << "ifworking";
    EXPECT_EQ(f[point + 14], 93) << "i_max before i_min";
    EXPECT_EQ(f[point + 16], 7);
    // The low byte comes first: 0x5E is 94 and 0x01 adds 256, which gives 350, the first of the
    // six par words that end the 30-byte point.
    EXPECT_EQ(f[point + 18] | f[point + 19] << 8, 350);
}

TEST(BuildingAnimCfg, DirectionsBeyondWhatTheGameKeepsAreCut) {
    TBuildingAnimTable t;
    t.SetBuildings({"A"});
    t.Building(1).last_phase = 0;
    // The table itself accepts BaMaxPoints in a direction; the cut to 21 happens only while the
    // binary file is written, and it is reported through the notes.
    for (int32_t i = 0; i < BaMaxPoints; ++i)
        t.Building(1).phases[0].points[1].push_back(Point(i));
    std::vector<std::string> notes;
    const std::vector<uint8_t> f = t.SaveBinBytes(&notes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "A, phase 0, direction 1: 64 points, the game keeps the first 21");
    // In order: file header 6, building 6, phase up to and including the has-points byte 13, six
    // direction counts 12, the 21 kept points, then the three closing words, 673 bytes in all.
    EXPECT_EQ(f.size(), 6u + 6 + 13 + 12 + 21 * 30 + 2 + 2 + 2);

    // One name more than the table holds must be refused.
    std::vector<std::string> names(BaMaxBuildings + 1, "x");
    EXPECT_THROW(t.SetBuildings(names), EReadException);
}

// A disk with room for ten bytes.
ssize_t g_anim_room = 0;
// Stands in for the system write and reports a short count instead of -1. With a budget of 10, a
// request for 100 bytes writes 10 and returns 10, and a further request writes nothing and returns
// 0.
ssize_t AnimFillingDisk(int fd, const void* buffer, size_t count) {
    const size_t n = std::min<size_t>(count, size_t(g_anim_room));
    g_anim_room -= ssize_t(n);
    return ::write(fd, buffer, n);
}

// Both files are written as the game's writer writes: a full disk gives its text with the counts
// and the error code, and the file that was there stays whole.
TEST(BuildingAnimCfg, FullDiskKeepsTheOldFilesAndSaysSo) {
    const std::filesystem::path dir = test::FreshFolder("kelm_bldanim_full");
    const TBuildingAnimTable t = Table();
    const std::string text = t.SaveCfgText();
    const size_t binSize = t.SaveBinBytes().size();
    struct Case {
        const char* file;
        size_t size;
        // A plain function pointer is enough because the lambdas below capture nothing; the table
        // and the path come in as arguments.
        void (*save)(const TBuildingAnimTable&, const std::string&);
    };
    const Case cases[] = {
        {"buildings_anim_cfg.txt", text.size(),
         [](const TBuildingAnimTable& tb, const std::string& f) { tb.save_anim_cfg(f); }},
        {"gameinit/buildings_anim.bin", binSize,
         [](const TBuildingAnimTable& tb, const std::string& f) { tb.save_anim_bin(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (dir / c.file).string();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream is closed at the end of the statement, so "old" is on disk before
        // the save starts.
        std::ofstream(path, std::ios::binary) << "old";
        // The budget is used up by each failing save and must be refilled for every case.
        g_anim_room = 10;
        RawWriteHook = AnimFillingDisk;
        try {
            c.save(t, path);
            // The hook is global, so it is put back on both ways out; otherwise the second save
            // and later tests would still hit the full disk.
            RawWriteHook = ::write;
            ADD_FAILURE() << "no error for a full disk";
        } catch (const EInOutError& e) {
            RawWriteHook = ::write;
            // The text gives the bytes written, the bytes wanted and the error code, so the second
            // number follows the size of the file being saved.
            EXPECT_EQ(std::string(e.what()),
                      "Cannot write to file. Disk full ? 10<>" + std::to_string(c.size) + " (28)");
        }
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
        // The same save with the real write must replace the old file completely, which the exact
        // size confirms.
        c.save(t, path);
        EXPECT_EQ(std::filesystem::file_size(path), c.size);
    }
}

TEST(BuildingAnimCfg, ReadyTest) {
    // Green, yellow and red each with one phase that is main, working and occupied; two build
    // steps.
    auto ready = [] {
        // Phases 0, 1 and 2 carry w 1, 2 and 3. The build steps are stored in falling order, phase
        // 3 with w 2 and phase 4 with w 1, so readiness cannot depend on their order.
        TBuildingAnimTable t;
        t.SetBuildings({"A"});
        TBaBuilding& b = t.Building(1);
        b.last_phase = 4;
        for (int32_t s = 1; s <= 3; ++s) {
            TBaPhase& p = b.phases[size_t(s - 1)];
            p.w = s;
            p.main = p.working = p.occupy = true;
        }
        b.phases[3].build = true;
        b.phases[3].w = 2;
        b.phases[4].build = true;
        b.phases[4].w = 1;
        return t;
    };
    struct Case {
        const char* what;
        void (*change)(TBaBuilding&);
        bool ready;
    };
    const Case cases[] = {
        {"complete", [](TBaBuilding&) {}, true},
        {"no red main phase", [](TBaBuilding& b) { b.phases[2].main = false; }, false},
        {"yellow never occupied", [](TBaBuilding& b) { b.phases[1].occupy = false; }, false},
        {"a build step missing", [](TBaBuilding& b) { b.phases[4].w = 3; }, false},
        {"the red phase beyond the last phase", [](TBaBuilding& b) { b.last_phase = 1; }, false},
        {"working and occupied apart",
         [](TBaBuilding& b) {
             // Splits the two flags for w 1: phase 0 is working but not occupied, and its copy,
             // phase 5, is occupied but not working. Each flag still occurs, so the refusal shows
             // that one phase has to carry both.
             b.phases[0].occupy = false;
             b.phases[5] = b.phases[0];
             b.phases[5].working = false;
             b.phases[5].occupy = true;
             b.last_phase = 5;
         },
         false},
    };
    for (const Case& c : cases) {
        TBuildingAnimTable t = ready();
        c.change(t.Building(1));
        EXPECT_EQ(t.Ready(1), c.ready) << c.what;
    }
}

TEST(BuildingAnimCfg, RefusedTexts) {
    // The head stops right after TYPE, so a case supplies the letter, the numbers and the flag
    // words, and may then break off or go on with dirs and tail.
    const std::string head = "GAMEINIT BUILDINGS_ANIM BUILDING 1 A 0 PHASE 0 TYPE ";
    const std::string dirs = " DIR 0 END_POINTS DIR 1 END_POINTS DIR 2 END_POINTS DIR 3 END_POINTS"
                             " DIR 4 END_POINTS DIR 5 END_POINTS";
    const std::string tail = " END_PHASE END_BUILDING END_BUILDINGS_ANIM END_OF_GAMEINIT";
    struct Case {
        const char* what;
        std::string text;
        bool good;
    };
    std::string many = head + "M 1 1 NO NO NO DIR 0";
    for (int i = 0; i < 65; ++i)
        many += " POINT 0 0 0 0 0 0 0 100 350 0 0 0 0 0 NO NO";
    const Case cases[] = {
        {"well formed", head + "M 1 1 MAIN NO NO" + dirs + tail, true},
        {"missing file", "", false},
        {"another head", "GAMEINITX", false},
        {"a type other than B or M", head + "X 1 1 NO NO NO" + dirs + tail, false},
        {"a flag word of the wrong kind", head + "M 1 1 WORKING NO NO" + dirs + tail, false},
        {"directions out of order", head + "M 1 1 NO NO NO DIR 1" + tail, false},
        {"a building beyond the table",
         "GAMEINIT BUILDINGS_ANIM BUILDING 2 A 0 END_BUILDING END_BUILDINGS_ANIM END_OF_GAMEINIT",
         false},
        {"a phase beyond 63", "GAMEINIT BUILDINGS_ANIM BUILDING 1 A 0 PHASE 64", false},
        {"a number that is none", head + "M x 1 NO NO NO" + dirs + tail, false},
        {"65 points in a direction", many, false},
        {"cut short", head + "M 1 1 NO NO NO DIR 0", false},
    };
    for (const Case& c : cases) {
        // A fresh table for each case keeps a half-read text from influencing the next one.
        TBuildingAnimTable t;
        t.SetBuildings({"A"});
        if (c.good) {
            EXPECT_NO_THROW(t.LoadCfgBytes(BytesOfText(c.text), "cfg")) << c.what;
            // The MAIN word must also arrive in the phase, so a reader that merely accepts the
            // text does not pass.
            EXPECT_TRUE(t.Building(1).phases[0].main);
            continue;
        }
        try {
            t.LoadCfgBytes(BytesOfText(c.text), "cfg");
            ADD_FAILURE() << c.what;
        } catch (const EAssertionFailed& e) {
            EXPECT_NE(std::string(e.what()).find("USaveLoad"), std::string::npos) << c.what;
        }
    }
}

TEST(BuildingAnimCfg, EffectsList) {
    // The braces are skipped as a comment, and the letter before a name selects its mode: P gives
    // 1, K gives 2 and N gives 0.
    const std::vector<TBaEffectEntry> list = ParseBuildingEffects(
        BytesOfText("{ a comment }\nGAMEINIT\nBUILDINGS_EFECTS\n  P smoke\n  K spark\n  N glow\n"
                    "END_OF_BUILDINGS_EFECTS\nEND_OF_GAMEINIT\n"),
        "efects");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Name, "smoke");
    EXPECT_EQ(list[0].Mode, 1);
    EXPECT_EQ(list[1].Mode, 2);
    EXPECT_EQ(list[2].Mode, 0);

    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"", "error in efect cfg file"},
        {"GAMEINIT EFFECTS", "error in efect cfg file, unknow begin"},
        {"GAMEINIT BUILDINGS_EFECTS X smoke", "error in efect cfg file, unknow draw mode! - X"},
        {"GAMEINIT BUILDINGS_EFECTS P", "error in efect cfg file"},
    };
    for (const Case& c : cases) {
        try {
            ParseBuildingEffects(BytesOfText(c.text), "efects");
            ADD_FAILURE() << c.text;
        } catch (const EAssertionFailed& e) {
            const std::string m = e.what();
            // rfind from position 0 tests for a prefix, which leaves the line number open. As "
            // (Unit1, line" must follow at once, the short message cannot be satisfied by a longer
            // one such as "error in efect cfg file, unknow begin".
            EXPECT_EQ(m.rfind(std::string(c.message) + " (Unit1, line", 0), 0u) << m;
        }
    }
}

} // namespace
} // namespace kelm::content
