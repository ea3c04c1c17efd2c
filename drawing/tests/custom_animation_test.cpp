// The custom-animation table: created on the first rules load, read from the common rules folder
// whatever the mode, emptied when the file is gone.
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "drawing/custom_animation.h"
#include "rules/gameinit.h"

#include <gtest/gtest.h>
#include <map>

namespace kelm {
namespace {

// An in-memory loader stands in for the game's files: it serves what `g_files` holds and notes
// each name asked for in `g_asked`. The test loads the rules twice, with the file and without it,
// and looks at the table after each.
std::map<std::string, std::string> g_files;
std::vector<std::string> g_asked;

std::unique_ptr<TStream> MemoryLoader(const std::string& name, bool) {
    g_asked.push_back(name);
    auto it = g_files.find(name);
    if (it == g_files.end()) return nullptr;
    auto s = std::make_unique<TMemoryStream>();
    s->Write(it->second.data(), static_cast<int32_t>(it->second.size()));
    // Writing leaves the position at the end, where a reader would find nothing.
    s->Seek(0, TSeekOrigin::soBeginning);
    return s;
}

TEST(CustomAnimation, CreatedByTheRulesLoadAndReloadedEachTime) {
    TCustomFileLoader old = CustomFileLoader;
    CustomFileLoader = MemoryLoader;
    ResetGameFileHooks();
    InstallCustomAnimationHook();
    // Starts without a table, so the one found below was made by the load.
    FreeCustomAnimations();

    // Mixed line ends: both are stripped, and the final one adds no third line.
    g_files[kCustomAnimationFile] = "first line\r\nsecond line\n";
    read_gameinit();
    ASSERT_TRUE(CustomAnimationINI);
    EXPECT_EQ(CustomAnimationINI->Count(), 2);
    EXPECT_EQ(CustomAnimationINI->Lines()[1], "second line");
    EXPECT_EQ(g_asked.back(), "data\\gameinit\\customanimation.txt");

    g_files.clear();
    // Kept only to compare addresses: the second load must refill the same object, not replace it.
    TCustomAnimationINI* same = CustomAnimationINI.get();
    read_gameinit();
    EXPECT_EQ(CustomAnimationINI.get(), same);
    EXPECT_EQ(CustomAnimationINI->Count(), 0) << "a missing file empties the table, no error";

    FreeCustomAnimations();
    LoadCustomAnimationsHook = nullptr;
    CustomFileLoader = old;
}

} // namespace
} // namespace kelm
