// The mount's progress hook: the count first, each entry as it is entered, and the end, also
// when the mount fails.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/tests/pak_test_util.h"
#include "platform/tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

std::vector<std::string> Steps;

void Record(TPakMountStep step, const std::string& name, int32_t index, int32_t count) {
    const char* kind = step == TPakMountStep::Begin   ? "begin"
                       : step == TPakMountStep::Entry ? "entry"
                                                      : "end";
    Steps.push_back(std::string(kind) + " " + name.substr(name.find_last_of('/') + 1) + " " +
                    std::to_string(index) + "/" + std::to_string(count));
}

TEST(MountProgressHook, CountEntriesAndEnd) {
    const std::string dir = test::FreshFolder().string() + "/";
    SetExeDir(dir);
    test::WriteFile(dir + "three.QVP",
                    test::ArchiveComposer().Add("a", "1").Add("b", "2").Add("c", "3").Build());
    // The second entry has no name: the mount fails there, and the bar still ends.
    test::WriteFile(dir + "twice.QVP", test::ArchiveComposer().Add("a", "1").Add("", "2").Build());
    Steps.clear();
    PakMountProgress = Record;
    { TPak pak("p", "", "three"); }
    EXPECT_THROW(TPak("q", "", "twice"), std::exception);
    PakMountProgress = nullptr;
    { TPak quiet("p", "", "three"); }
    EXPECT_EQ(Steps, (std::vector<std::string>{"begin three.QVP 0/3", "entry three.QVP 0/3",
                                               "entry three.QVP 1/3", "entry three.QVP 2/3",
                                               "end three.QVP 3/3", "begin twice.QVP 0/2",
                                               "entry twice.QVP 0/2", "end twice.QVP 0/0"}));
}

} // namespace
} // namespace kelm
