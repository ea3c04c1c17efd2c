// The custom-animation table: created on the first rules load, read from the common rules folder
// whatever the mode, emptied when the file is gone; the grammar of its lines and the look-up.
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "rules/custom_animation.h"
#include "rules/gameinit.h"

#include <gtest/gtest.h>
#include <map>

namespace kelm {
namespace {

// Stands in for the disk. It is global so that the plain function used as the read hook can reach
// it.
std::map<std::string, std::string> g_files;
std::vector<std::string> g_asked;

bool MemoryReadFile(const std::string& name, bool, std::vector<uint8_t>& out) {
    g_asked.push_back(name);
    auto it = g_files.find(name);
    // Returning false is how a missing file is reported, which the tests rely on when they clear
    // the map.
    if (it == g_files.end()) return false;
    out.assign(it->second.begin(), it->second.end());
    return true;
}

TEST(CustomAnimation, CreatedByTheRulesLoadAndReloadedEachTime) {
    ResetGameFileHooks();
    GameFileHooks.ReadFile = MemoryReadFile;
    // Frees any table left by an earlier load, so that the load below has to create it.
    FreeCustomAnimations();

    // Mixes both line endings on purpose; the carriage return must not become part of the number.
    g_files[kCustomAnimationFile] = "ID 1\r\nFRAMES 4 5\nID 2\n";
    read_gameinit();
    ASSERT_TRUE(CustomAnimationINI);
    EXPECT_EQ(CustomAnimationINI->Count(), 2);
    EXPECT_EQ(CustomAnimationINI->Entry(0).Frames, (std::vector<int32_t>{4, 5}));
    // This is the last file the load asked for, and it comes from the common folder.
    EXPECT_EQ(g_asked.back(), "data\\gameinit\\customanimation.txt");

    g_files.clear();
    TCustomAnimationINI* same = CustomAnimationINI.get();
    read_gameinit();
    // Code that holds the pointer can keep it over a reload: the table is refilled, not replaced.
    EXPECT_EQ(CustomAnimationINI.get(), same);
    EXPECT_EQ(CustomAnimationINI->Count(), 0) << "a missing file empties the table, no error";

    FreeCustomAnimations();
    ResetGameFileHooks();
}

TCustomAnimationINI Parse(const std::string& text) {
    TCustomAnimationINI t;
    TMemoryStream s;
    s.Write(text.data(), static_cast<int32_t>(text.size()));
    // Writing leaves the position at the end, and without the seek the loader would find nothing
    // to read.
    s.Seek(0, TSeekOrigin::soBeginning);
    t.LoadFromStream(s, nullptr);
    return t;
}

TEST(CustomAnimation, LinesGiveFramesDirectionsAndPhases) {
    struct Case {
        const char* text;
        uint16_t id;
        std::vector<int32_t> frames;
        std::vector<uint8_t> dirs;
        int32_t phases;
    };
    // FRAMES sets the whole shape of an entry: as many zero directions as frames, and the phase
    // count equal to the frame count. DIRS and PHASES override that afterwards, and an unreadable
    // PHASES leaves it. The number is cut to 16 bits: 70000 - 65536 = 4464, and an unreadable one,
    // read as -1, becomes 0xFFFF.
    const Case cases[] = {
        {"id 5\nframes 3 4 5\ndirs 0 0 1\n", 5, {3, 4, 5}, {0, 0, 1}, 3},
        {"id 5\nframes 3 4 5\ndirs 0 0 1\nphases 9\n", 5, {3, 4, 5}, {0, 0, 1}, 9},
        // Three blanks leave two after the one pass: an empty word reads 0.
        {"ID 6\nFRAMES 1   2\n", 6, {1, 0, 2}, {0, 0, 0}, 3},
        {"ID 6\nFRAMES 1\t2 x\n", 6, {1, 2, 0}, {0, 0, 0}, 3},
        // Directions before the frames are ignored; a direction is cut to a byte.
        {"ID 7\nDIRS 1 1\nFRAMES 8 9\nDIRS 258 -1\n", 7, {8, 9}, {2, 255}, 2},
        {"ID 8\nFRAMES 1 2 3 4\nPHASES 2\n", 8, {1, 2, 3, 4}, {0, 0, 0, 0}, 2},
        {"ID 9\nFRAMES 1 2\nPHASES many\n", 9, {1, 2}, {0, 0}, 2},
        {"ID 70000\nFRAMES 1\n", 4464, {1}, {0}, 1},
        {"ID x\nFRAMES 1\n", 0xFFFF, {1}, {0}, 1},
    };
    for (const Case& c : cases) {
        TCustomAnimationINI t = Parse(c.text);
        ASSERT_EQ(t.Count(), 1) << c.text;
        const TCustomAnim& a = t.Entry(0);
        EXPECT_EQ(a.ID, c.id) << c.text;
        EXPECT_EQ(a.Frames, c.frames) << c.text;
        EXPECT_EQ(a.Dir, c.dirs) << c.text;
        EXPECT_EQ(a.Count, int32_t(c.frames.size())) << c.text;
        EXPECT_EQ(a.Phases, c.phases) << c.text;
    }
}

TEST(CustomAnimation, LookUpFindsTheFirstEntryOfANumber) {
    // FRAMES before any ID and a line without a blank create no entry, so the table starts with ID
    // 10.
    std::string text = "FRAMES 1 2\nnoblank\n";
    for (int32_t i = 1; i <= 12; ++i)
        text += "ID " + std::to_string(i * 10) + "\nFRAMES " + std::to_string(i) + "\n";
    text += "ID 70000\nFRAMES 99\nID 30\nFRAMES 77\n";
    TCustomAnimationINI t = Parse(text);
    // Twelve from the loop plus ID 70000 and the second ID 30; a repeated number is stored, not
    // merged.
    ASSERT_EQ(t.Count(), 14);
    for (int32_t i = 1; i <= 12; ++i) {
        const int32_t k = t.GetAnim(i * 10);
        // For 30 this gives 2 and not 13, the place of the later duplicate.
        ASSERT_EQ(k, i - 1);
        EXPECT_EQ(t.Entry(k).Frames, std::vector<int32_t>{i});
    }
    EXPECT_EQ(t.Entry(t.GetAnim(4464)).Frames, std::vector<int32_t>{99});
    EXPECT_EQ(t.GetAnim(5), -1);
    EXPECT_EQ(Parse("").GetAnim(0), -1);
}

} // namespace
} // namespace kelm
