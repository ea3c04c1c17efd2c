// Screenshots, the TGA conversion and memory windows.
#include "core/archive/pak_globals.h"
#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "core/text/little_endian.h"
#include "pictures/colour_formats.h"
#include "pictures/screenshot.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

TEST(MemWin, LinesAndPitch) {
    auto w = create_memwin(100, 100);
    EXPECT_EQ(pitch_of_win(*w), 200u);
    EXPECT_EQ(w->pitch, 200u);
    EXPECT_EQ(w->fdx, 100);
    EXPECT_EQ(w->linetable[3] - w->linetable[0], 600);
    auto one = create_memwin(50, 1);
    EXPECT_EQ(pitch_of_win(*one), 0u);
    w->linetable[2] += 2; // uneven lines
    EXPECT_EQ(pitch_of_win(*w), 0u);
    kill_memwin(w);
    EXPECT_EQ(w, nullptr);
}

std::vector<uint8_t> Tga(int w, int h, int bits, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> t(18 + pixels.size(), 0);
    Put16(t.data() + 12, uint16_t(w));
    Put16(t.data() + 14, uint16_t(h));
    t[16] = uint8_t(bits);
    if (!pixels.empty()) std::memcpy(t.data() + 18, pixels.data(), pixels.size());
    return t;
}

TEST(TgaConversion, DepthsRowsAndDamagedHeaders) {
    const bool saved = PixForm565;
    PixForm565 = true;
    // 16-bit 555 red becomes 565 red; rows come out top first.
    auto t16 = Tga(1, 2, 16, {0x00, 0x7C, 0x1F, 0x00}); // bottom red, top blue
    uint16_t out[2] = {};
    ASSERT_TRUE(
        ProcessTgaImage(t16.data(), t16.size(), reinterpret_cast<uint8_t*>(out), 2, nullptr));
    EXPECT_EQ(out[1], 0xF800);
    EXPECT_EQ(out[0], 0x001F);
    // 32-bit with a mask: the alpha bytes, rows top first.
    auto t32 = Tga(1, 2, 32, {0, 0, 255, 10, 255, 0, 0, 20});
    uint8_t mask[2] = {};
    ASSERT_TRUE(ProcessTgaImage(t32.data(), t32.size(), reinterpret_cast<uint8_t*>(out), 2, mask));
    EXPECT_EQ(mask[0], 20);
    EXPECT_EQ(mask[1], 10);
    EXPECT_EQ(out[1], 0xF800);
    // Headers the data cannot hold, and depths it does not know, convert nothing.
    auto shortData = Tga(4, 4, 24, std::vector<uint8_t>(10, 0));
    EXPECT_FALSE(ProcessTgaImage(shortData.data(), shortData.size(),
                                 reinterpret_cast<uint8_t*>(out), 8, nullptr));
    auto odd = Tga(1, 1, 15, {0, 0});
    EXPECT_FALSE(
        ProcessTgaImage(odd.data(), odd.size(), reinterpret_cast<uint8_t*>(out), 2, nullptr));
    EXPECT_FALSE(ProcessTgaImage(t16.data(), 10, reinterpret_cast<uint8_t*>(out), 2, nullptr));
    PixForm565 = saved;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kelm_shots_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        savedFolder = WritableFolder;
        WritableFolder = dir.string() + "/";
        ScreenshotFrameReader = [](int32_t& w, int32_t& h, std::vector<uint8_t>& px, int32_t bpp) {
            w = 4;
            h = 2;
            px.assign(size_t(w) * h * bpp, 0);
            for (size_t i = 0; i < px.size(); i += bpp)
                px[i + 2] = 255; // red
            return true;
        };
    }
    void TearDown() override {
        ScreenshotFrameReader = nullptr;
        ScreenshotSteamRunning = nullptr;
        WritableFolder = savedFolder;
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string savedFolder;
};

TEST_F(ScreenshotTest, BitmapsAreNumberedAfterTheLargestAndNeverOverwrite) {
    fs::create_directories(dir / "Screenshots");
    for (const char* name :
         {"ScreenShot007.bmp", "screenshot012.BMP", "ScreenShotabc.bmp", "Other.bmp"})
        std::ofstream(dir / "Screenshots" / name) << "x";
    EXPECT_EQ(NextScreenshotNumber((dir / "Screenshots").string() + "/", ".bmp"), 13);
    const std::string first = DoPrintScreen2();
    EXPECT_EQ(fs::path(first).filename(), "ScreenShot013.bmp");
    const auto bytes = fs::file_size(first);
    EXPECT_EQ(bytes, 54u + 12 * 2);
    // Past 999 the numbers go on.
    std::ofstream(dir / "Screenshots" / "ScreenShot999.bmp") << "x";
    EXPECT_EQ(fs::path(DoPrintScreen2()).filename(), "ScreenShot1000.bmp");
    EXPECT_EQ(fs::path(DoPrintScreen2()).filename(), "ScreenShot1001.bmp");
    // Steam takes its own screenshots unless forced.
    ScreenshotSteamRunning = [] { return true; };
    const bool forced = ForceScreenshots;
    ForceScreenshots = false;
    EXPECT_EQ(DoPrintScreen2(), "");
    ForceScreenshots = forced;
}

TEST_F(ScreenshotTest, EmptyFolderStartsAtOneAndNoFrameWritesNothing) {
    EXPECT_EQ(fs::path(DoPrintScreen2()).filename(), "ScreenShot001.bmp");
    ScreenshotFrameReader = nullptr;
    EXPECT_EQ(DoPrintScreen2(), "");
    // Without its template the TGA screenshot writes nothing.
    EXPECT_EQ(DoPrintScreen(false), "");
}

} // namespace
} // namespace kelm
