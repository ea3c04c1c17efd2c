// Confined copies: links in either tree are never followed, names that could climb out are
// refused, existing folders are joined case-blind, and a file's place is replaced whole.
#include "platform/confined_copy.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kelm::test {
namespace {

namespace fs = std::filesystem;
using platform::ConfinedCopyResult;
using platform::CopyFileConfined;

TEST(ConfinedCopy, CopiesIntoTheFolderThatIsThereWhateverItsCase) {
    const TempFolder from("from"), to("to");
    from.Put("Mods/demo/a.txt", "new");
    to.Put("mods/Demo/a.txt", "old");
    std::string why;
    EXPECT_EQ(CopyFileConfined(from.Str(), {"Mods", "demo", "a.txt"}, to.Str(),
                               {"MODS", "demo", "A.TXT"}, &why),
              ConfinedCopyResult::Copied)
        << why;
    EXPECT_EQ(ReadFile(to / "mods/Demo/a.txt"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(to / "mods/Demo"), fs::directory_iterator()), 1);
    EXPECT_EQ(CopyFileConfined(from.Str(), {"Mods", "demo", "a.txt"}, to.Str(),
                               {"mods", "other", "deep", "b.txt"}, &why),
              ConfinedCopyResult::Copied);
    EXPECT_EQ(ReadFile(to / "mods/other/deep/b.txt"), "new");
}

TEST(ConfinedCopy, LinksAndClimbingNamesAreRefused) {
    const TempFolder from("from"), to("to"), outside("outside");
    from.Put("m/a.txt", "a");
    outside.Put("secret.txt", "secret");
    fs::create_symlink(outside / "secret.txt", from / "m/link.txt");
    fs::create_directory_symlink(outside.Str(), from / "linked");
    fs::create_directory_symlink(outside.Str(), to / "escape");
    struct Case {
        std::vector<std::string> source, target;
        ConfinedCopyResult result;
    } cases[] = {
        {{"m", "link.txt"}, {"x.txt"}, ConfinedCopyResult::Refused},
        {{"linked", "secret.txt"}, {"x.txt"}, ConfinedCopyResult::Refused},
        {{"m", "a.txt"}, {"escape", "a.txt"}, ConfinedCopyResult::Refused},
        {{"m", "a.txt"}, {"..", "a.txt"}, ConfinedCopyResult::Refused},
        {{"m", "..", "m", "a.txt"}, {"a.txt"}, ConfinedCopyResult::Refused},
        {{"m", "a.txt"}, {"a/b.txt"}, ConfinedCopyResult::Refused},
        {{"m", "a.txt"}, {}, ConfinedCopyResult::Refused},
        {{"m", "missing.txt"}, {"a.txt"}, ConfinedCopyResult::Failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopyFileConfined(from.Str(), c.source, to.Str(), c.target, nullptr), c.result)
            << c.source.back() << " -> " << (c.target.empty() ? "" : c.target.front());
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.Str()), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(to / "x.txt"));
    EXPECT_FALSE(fs::exists(to / "a.txt"));
}

TEST(ConfinedCopy, ALinkInTheFilesPlaceIsReplacedNotWrittenThrough) {
    const TempFolder from("from"), to("to"), outside("outside");
    from.Put("a.txt", "mod");
    outside.Put("kelm.ini", "settings");
    fs::create_symlink(outside / "kelm.ini", to / "a.txt");
    EXPECT_EQ(CopyFileConfined(from.Str(), {"a.txt"}, to.Str(), {"a.txt"}, nullptr),
              ConfinedCopyResult::Copied);
    EXPECT_FALSE(fs::is_symlink(to / "a.txt"));
    EXPECT_EQ(ReadFile(to / "a.txt"), "mod");
    EXPECT_EQ(ReadFile(outside / "kelm.ini"), "settings");
}

} // namespace
} // namespace kelm::test
