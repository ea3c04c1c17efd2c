// Small routines of the global module: byte counts as text, integer helpers and folder clean-up.
#include "core/startup/global_routines.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// A unit is used only when the value is strictly greater than it: 1024 stays in bytes, 1025
// becomes 1.00K, and exactly 2^40 still prints as 1024.00G.
TEST(GlobalRoutines, BytesToStringPicksTheLargestPowerExceeded) {
    EXPECT_EQ(BytesToString(0), "0B");
    EXPECT_EQ(BytesToString(1024), "1024B");
    EXPECT_EQ(BytesToString(1025), "1.00K");
    EXPECT_EQ(BytesToString(1536), "1.50K");
    EXPECT_EQ(BytesToString(3 * 1024 * 1024 + 512 * 1024), "3.50M");
    EXPECT_EQ(BytesToString(int64_t(1) << 40), "1024.00G");
    EXPECT_EQ(BytesToString((int64_t(1) << 50) * 3), "3.00P");
}

TEST(GlobalRoutines, IntegerHelpers) {
    EXPECT_EQ(CheckMax(5, 3), 3);
    EXPECT_EQ(CheckMax(2, 3), 2);
    EXPECT_EQ(min3(4, -2, 9), -2);
    EXPECT_EQ(max3(4, -2, 9), 9);
    // The second argument's bits are cleared from the first, 11110000 & ~00110000 = 11000000,
    // which differs from the usual ~(a & b).
    EXPECT_EQ(nand(0xF0, 0x30), 0xC0);
    EXPECT_EQ(BoolToInt(true), 1);
    // GetAlocated is reached through the global TM, so the object must exist first; the reset
    // leaves none for later tests.
    TM = std::make_unique<TMemoryStatus>();
    std::string status = TM->GetAlocated();
    // Finding the text at position 0 makes this a prefix check.
    EXPECT_EQ(status.rfind(" MA: ", 0), 0u);
    EXPECT_NE(status.find(" LM: 0B"), std::string::npos);
    TM.reset();
}

TEST(GlobalRoutines, FolderCleanUp) {
    const test::TempFolder folder;
    const fs::path& dir = folder.Path();
    fs::create_directories(dir / "sub" / "deeper");
    std::ofstream(dir / "a.txt") << "a";
    std::ofstream(dir / "sub" / "b.txt") << "b";
    std::ofstream(dir / "sub" / "deeper" / "c.txt") << "c";

    Promaz_Soubory(dir.string());
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    EXPECT_TRUE(fs::exists(dir / "sub" / "b.txt"));

    // The first call removed a.txt, so it is written again to give every level a file.
    std::ofstream(dir / "a.txt") << "a";
    Promaz_Pod_Adresare(dir.string() + "\\");
    EXPECT_FALSE(fs::exists(dir));
}

} // namespace
} // namespace kelm
