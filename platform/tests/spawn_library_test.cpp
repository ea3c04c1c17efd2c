// Starting programs from an argument list and loading libraries by name.
#include "platform/library.h"
#include "platform/spawn.h"

#include <gtest/gtest.h>

namespace kelm::platform {
namespace {

// Runs small system programs and loads zlib to check both the answers and the failure reports.
// StartProcess gets its second argument true where the exit code is wanted and false where the
// start itself must fail; a failed start is told by Started and an error text. SharedLibrary hands
// back null and a reason for a file it can't open.
TEST(StartProcessTest, WaitsForTheExitCodeAndReportsAProgramThatIsNotThere) {
    const struct {
        std::vector<std::string> arguments;
        bool started;
        int exitCode;
    } cases[] = {
        {{"/bin/true"}, true, 0},
        {{"/bin/false"}, true, 1},
        // An argument is one argument, whatever it holds: no shell reads it.
        {{"/bin/test", "a b", "=", "a b"}, true, 0},
        {{"/bin/test", "$(true)", "=", ""}, true, 1},
    };
    // The third row gives "test" three operands, "a b", "=" and "a b", and it exits 0; joined and
    // split again at spaces there would be five, and it would fail.
    for (const auto& c : cases) {
        const StartedProcess p = StartProcess(c.arguments, true);
        EXPECT_EQ(p.Started, c.started) << c.arguments[0];
        EXPECT_EQ(p.ExitCode, c.exitCode) << c.arguments.back();
        EXPECT_TRUE(p.Error.empty());
    }
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"/nonexistent/program"}, std::vector<std::string>{},
          std::vector<std::string>{""}}) {
        const StartedProcess p = StartProcess(bad, false);
        EXPECT_FALSE(p.Started);
        EXPECT_EQ(p.Error, "No such file or directory");
    }
}

TEST(SharedLibraryTest, ExportsAreFoundByNameAndAMissingFileIsRefused) {
    std::string why;
    EXPECT_EQ(SharedLibrary::Open("/nonexistent/libnothing.so", &why), nullptr);
    EXPECT_FALSE(why.empty());
    const auto library = SharedLibrary::Open("libz.so.1", &why);
    ASSERT_NE(library, nullptr) << why;
    EXPECT_NE(library->Symbol("zlibVersion"), nullptr);
    EXPECT_EQ(library->Symbol("no_such_export"), nullptr);
    // The type is the caller's promise: the lookup goes by name and can't check the signature.
    const auto version = library->Function<const char* (*)()>("zlibVersion");
    EXPECT_EQ(version()[0], '1');
}

} // namespace
} // namespace kelm::platform
