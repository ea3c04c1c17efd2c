// The start-up's small helpers: resolution, forced language and the single-core mask.
#include "core/startup/globals.h"
#include "core/startup/helpers.h"
#include "platform/process.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelm {
namespace {

TEST(Resolution, ExtractTable) {
    struct Case {
        const char* setting;
        int32_t width, height;
    };
    const Case cases[] = {
        {"800 600", 800, 600},       {"800x600", 800, 600},  {"1920X1080", 1920, 1080},
        {"600x400", 1024, 768},      {"640x479", 1024, 768}, {"640x480", 640, 480},
        {"800", 1024, 768},          {"", 1024, 768},        {"widexhigh", 1024, 768},
        {"1280xtall", 1024, 768}, // the height defaults to 768, the width stays
        {" 1600 x 900 ", 1600, 900},
    };
    for (const Case& c : cases) {
        QVResolution = c.setting;
        int32_t w = 0, h = 0;
        ExtractQVResolution(w, h);
        if (std::string(c.setting) == "1280xtall") {
            EXPECT_EQ(w, 1280);
            EXPECT_EQ(h, 768);
            continue;
        }
        EXPECT_EQ(w, c.width) << c.setting;
        EXPECT_EQ(h, c.height) << c.setting;
    }
    QVResolution.clear();
}

TEST(ForcedLanguage, LanguageDatTable) {
    namespace fs = std::filesystem;
    const test::TempFolder folder;
    const fs::path& dir = folder.Path();
    struct Case {
        const char* content;
        const char* lang;
    };
    const Case cases[] = {
        {" ger ", "GER"},
        {"cze\r\n", "CZE"},
        {"\tJap\t", "JAP"},
        {"ge", ""},
        {"engl", ""},
        {"", ""},
        // Only letters make a code.
        {"../", ""},
        {"g3r", ""},
        {"e n", ""},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "language.dat", std::ios::binary) << c.content;
        DefaultInstLang = "OLD";
        LoadForcedInstLang(dir.string());
        EXPECT_EQ(DefaultInstLang, c.lang) << c.content;
    }
    // A large file is not read whole, and is no language code.
    {
        std::ofstream big(dir / "language.dat", std::ios::binary);
        big << "ger" << std::string(1 << 20, ' ');
    }
    LoadForcedInstLang(dir.string());
    EXPECT_EQ(DefaultInstLang, "");
    fs::remove(dir / "language.dat");
    DefaultInstLang = "OLD";
    LoadForcedInstLang(dir.string());
    EXPECT_EQ(DefaultInstLang, "");
    // Loose files are found whatever the letter case their copy was given.
    std::ofstream(dir / "LANGUAGE.DAT", std::ios::binary) << "ger";
    LoadForcedInstLang(dir.string());
    EXPECT_EQ(DefaultInstLang, "GER");
}

TEST(SingleCore, MaskTable) {
    struct Case {
        int32_t core;
        uint32_t system;
        uint32_t getMask, pinned;
    };
    const Case cases[] = {
        {1, 0b1010, 0b1000, 0b1000}, // the second set bit: bit 3
        {3, 0b11, 0, 0b1},           // no fourth core: the lowest set bit
        {2, 0b1111, 0b100, 0b100},   // "singlecore core 2": the third available core
        {0, 0b1100, 0b100, 0b100},
        {1, 0, 0, 0b1}, // nothing set: bit 0
        {31, 0xFFFFFFFF, 0x80000000u, 0x80000000u},
        {-1, 0b1010, 0, 0b10},
        {0, 0xFFFF0000u, 0x10000, 0x10000},
        {16, 0xFFFF0000u, 0, 0b1}, // the fallback looks at bits 0..15 only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetMask(c.core, c.system), c.getMask) << c.core << " " << c.system;
        EXPECT_EQ(SingleCoreMask(c.core, c.system), c.pinned) << c.core << " " << c.system;
    }
}

// In a child process, so this test program keeps all its cores: "core" 0 asks for the first
// online processor. The child ends pinned to it when the process may run there, and unchanged
// when it may not (the error is ignored).
TEST(SingleCore, ForceSingleCorePinsTheRealProcess) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        uint64_t before = 0, system = 0;
        if (!platform::GetProcessAffinityMask(before, system)) _exit(10);
        SingleCore_Core = 0;
        ForceSingleCore();
        uint64_t after = 0;
        platform::GetProcessAffinityMask(after, system);
        uint64_t want = SingleCoreMask(0, static_cast<uint32_t>(system));
        bool ok = (before & want) ? after == want : after == before;
        _exit(ok ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace kelm
