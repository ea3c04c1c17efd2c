// Screenshots, the TGA conversion and memory windows.
#include "core/archive/pak_globals.h"
#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "core/text/little_endian.h"
#include "pictures/colour_formats.h"
#include "pictures/screenshot.h"
#include "pictures/tests/pictures_test_util.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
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
    // Rows without pixels (found by the fuzzer) are blank rows, in every depth.
    for (int bits : {8, 16, 24, 32}) {
        auto none = Tga(0, 2, bits, std::vector<uint8_t>(bits == 8 ? 768 : 0, 0));
        uint16_t blank[4] = {1, 1, 1, 1};
        EXPECT_TRUE(
            ProcessTgaImage(none.data(), none.size(), reinterpret_cast<uint8_t*>(blank), 4, mask))
            << bits;
        EXPECT_EQ(blank[0] | blank[1] | blank[2] | blank[3], 0) << bits;
    }
    PixForm565 = saved;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    const std::string bytes = test::ReadFile(path);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A picture as the clipboard hook receives it.
struct TClipboardPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint8_t> Pixels;
};

std::array<uint8_t, 4> Pixel(const TClipboardPicture& image, int32_t x, int32_t y) {
    const uint8_t* p = image.Pixels.data() + 4 * size_t(y * image.Width + x);
    return {p[0], p[1], p[2], p[3]};
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedFolder = WritableFolder;
        WritableFolder = dir.string() + "/";
        // Four by two: the bottom row (read first) red, the top row blue; alpha 0, 1, 2, 3
        // along each row.
        ScreenshotFrameReader = [](int32_t& w, int32_t& h, std::vector<uint8_t>& px, int32_t bpp) {
            w = 4;
            h = 2;
            px.assign(size_t(w) * h * bpp, 0);
            for (int32_t i = 0; i < w * h; ++i) {
                px[size_t(i * bpp) + (i < w ? 2 : 0)] = 255;
                if (bpp == 4) px[size_t(i * bpp) + 3] = uint8_t(i % w);
            }
            return true;
        };
        ScreenshotToClipboard = [this](int32_t w, int32_t h, const std::vector<uint8_t>& bgra) {
            clipboard = {w, h, bgra};
        };
    }
    void TearDown() override {
        ScreenshotFrameReader = nullptr;
        ScreenshotToClipboard = nullptr;
        ScreenshotSteamRunning = nullptr;
        WritableFolder = savedFolder;
    }
    test::TempFolder temp;
    fs::path dir = temp.Path();
    std::string savedFolder;
    TClipboardPicture clipboard;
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
    // The bitmap is bottom-up: its first stored row is the bottom (red) one.
    const std::vector<uint8_t> bmp = ReadAll(first);
    ASSERT_EQ(bmp.size(), 54u + 24);
    EXPECT_EQ(Get32(bmp.data() + 18), 4u);
    EXPECT_EQ(Get32(bmp.data() + 22), 2u);
    EXPECT_EQ(Get16(bmp.data() + 28), 24);
    EXPECT_EQ(std::vector<uint8_t>(bmp.begin() + 54, bmp.begin() + 57),
              (std::vector<uint8_t>{0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(bmp.begin() + 66, bmp.begin() + 69),
              (std::vector<uint8_t>{255, 0, 0}));
    // The clipboard gets the same picture, top row first, opaque.
    const TClipboardPicture picture = clipboard;
    ASSERT_EQ(picture.Width, 4);
    ASSERT_EQ(picture.Height, 2);
    for (int32_t x = 0; x < 4; ++x) {
        EXPECT_EQ(Pixel(picture, x, 0), (std::array<uint8_t, 4>{255, 0, 0, 255})) << x;
        EXPECT_EQ(Pixel(picture, x, 1), (std::array<uint8_t, 4>{0, 0, 255, 255})) << x;
    }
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
    // A program without a clipboard still writes the file.
    ScreenshotToClipboard = nullptr;
    EXPECT_EQ(fs::path(DoPrintScreen2()).filename(), "ScreenShot002.bmp");
    ScreenshotFrameReader = nullptr;
    EXPECT_EQ(DoPrintScreen2(), "");
    // Without its template the TGA screenshot writes nothing.
    EXPECT_EQ(DoPrintScreen(false), "");
}

TEST_F(ScreenshotTest, NumbersComeFromTheThreeCharactersOrFromAllDigits) {
    struct Case {
        std::vector<const char*> names;
        int32_t next;
    };
    const std::vector<Case> cases = {
        {{}, 1},
        {{"ScreenShot12.bmp", "ScreenShot.bmp", "ScreenShot-05.bmp"}, 1},
        {{"ScreenShot007 copy.bmp", "ScreenShot003.bmp"}, 8},
        {{"ScreenShot099.png", "ScreenShot004.bmp", "Shot500.bmp"}, 5},
        {{"ScreenShot999.bmp", "ScreenShot1000.bmp", "ScreenShot0200.bmp"}, 1001},
        {{"ScreenShot12345.BMP", "ScreenShot1234x.bmp"}, 12346},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const fs::path folder = dir / ("case" + std::to_string(i));
        fs::create_directories(folder);
        for (const char* name : cases[i].names)
            std::ofstream(folder / name) << "x";
        EXPECT_EQ(NextScreenshotNumber(folder.string() + "/", ".bmp"), cases[i].next) << i;
    }
}

// A 16-bit template of width w and height h, every pixel 0x1234, with a trailing footer that
// the screenshot keeps.
std::vector<uint8_t> Template(int w, int h) {
    std::vector<uint8_t> t(18 + size_t(w) * h * 2, 0x34);
    for (size_t i = 19; i < t.size(); i += 2)
        t[i] = 0x12;
    t[2] = 2;
    Put16(t.data() + 12, uint16_t(w));
    Put16(t.data() + 14, uint16_t(h));
    t[16] = 16;
    t[17] = 0x20;
    const std::string footer = "TRUEVISION-XFILE.";
    t.insert(t.end(), footer.begin(), footer.end());
    return t;
}

TEST_F(ScreenshotTest, TgaScreenshotsFillTheTemplate) {
    const std::vector<uint8_t> sameSize = Template(4, 2);
    const std::vector<uint8_t> small = Template(2, 1);
    test::GameArchive archive(
        {{"Interface\\SaveTemplate1024.tga", sameSize}, {"Interface\\SaveTemplate.tga", small}});
    std::ofstream(dir / "ScreenShot041.tga") << "x";

    // The screen's own size: no scaling, rows in the same bottom-up order, 555 colours with
    // the top bit from the alpha byte's lowest bit, header and footer as in the template.
    const std::string name = DoPrintScreen(false);
    EXPECT_EQ(fs::path(name), dir / "ScreenShot042.tga");
    const std::vector<uint8_t> shot = ReadAll(name);
    ASSERT_EQ(shot.size(), sameSize.size());
    EXPECT_TRUE(std::equal(shot.begin(), shot.begin() + 18, sameSize.begin()));
    EXPECT_TRUE(std::equal(shot.begin() + 18 + 16, shot.end(), sameSize.begin() + 18 + 16));
    const uint16_t red = 0x7C00, blue = 0x001F;
    for (int x = 0; x < 4; ++x) {
        const uint16_t top = x & 1 ? 0x8000 : 0;
        EXPECT_EQ(Get16(shot.data() + 18 + 2 * x), red | top) << x;
        EXPECT_EQ(Get16(shot.data() + 18 + 8 + 2 * x), blue | top) << x;
    }

    // The save game's template is smaller: the frame is scaled to it.
    const std::string saved = DoPrintScreen(true);
    EXPECT_EQ(fs::path(saved), dir / "ScreenShot043.tga");
    const std::vector<uint8_t> thumb = ReadAll(saved);
    ASSERT_EQ(thumb.size(), small.size());
    EXPECT_TRUE(std::equal(thumb.begin(), thumb.begin() + 18, small.begin()));
    EXPECT_NE(Get16(thumb.data() + 18), 0x1234);
    EXPECT_NE(Get16(thumb.data() + 20), 0x1234);

    // A folder that cannot be written leaves no file and no name.
    WritableFolder = (dir / "missing" / "deeper").string() + "/";
    EXPECT_EQ(DoPrintScreen(false), "");
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// The key: F12 a bitmap, Ctrl+F12 a TGA on the large template.
TEST_F(ScreenshotTest, TheScreenshotKeyTakesABitmapOrWithCtrlATga) {
    test::GameArchive archive({{"Interface\\SaveTemplate1024.tga", Template(4, 2)}});
    const std::string bitmap = ScreenshotKey(false);
    EXPECT_EQ(fs::path(bitmap).extension(), ".bmp");
    EXPECT_TRUE(fs::exists(bitmap));
    const std::string tga = ScreenshotKey(true);
    EXPECT_EQ(fs::path(tga).filename(), "ScreenShot001.tga");
    EXPECT_EQ(ReadAll(tga).size(), Template(4, 2).size());
}

// The save dialog gets the thumbnail on the save template while it runs; it is gone afterwards,
// also when the dialog fails.
TEST_F(ScreenshotTest, TheSaveThumbnailLivesWhileTheDialogRuns) {
    test::GameArchive archive({{"Interface\\SaveTemplate.tga", Template(2, 1)}});
    std::string seen;
    WithSaveThumbnail([&](const std::string& name) {
        seen = name;
        EXPECT_EQ(ReadAll(name).size(), Template(2, 1).size());
    });
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(fs::exists(seen));
    EXPECT_THROW(WithSaveThumbnail([&](const std::string& name) {
                     seen = name;
                     throw std::runtime_error("dialog failed");
                 }),
                 std::runtime_error);
    EXPECT_FALSE(fs::exists(seen));
}

TEST(MemWin, ThePlaceholderWindowLivesFromEngineStartToClose) {
    OpenPlaceholderWindow();
    ASSERT_TRUE(PlaceholderWindow);
    EXPECT_EQ(PlaceholderWindow->dx, 100);
    EXPECT_EQ(PlaceholderWindow->dy, 100);
    EXPECT_EQ(pitch_of_win(*PlaceholderWindow), 200u);
    ClosePlaceholderWindow();
    EXPECT_FALSE(PlaceholderWindow);
}

TEST_F(ScreenshotTest, TgaTemplatesThatAreNotWholeSixteenBitImagesWriteNothing) {
    std::vector<uint8_t> eightBit = Template(4, 2);
    eightBit[16] = 8;
    std::vector<uint8_t> cut = Template(4, 2);
    cut.resize(18 + 10);
    for (const auto& bad : {eightBit, cut, std::vector<uint8_t>(17, 0)}) {
        test::GameArchive archive({{"Interface\\SaveTemplate1024.tga", bad}});
        EXPECT_EQ(DoPrintScreen(false), "");
    }
    EXPECT_TRUE(fs::is_empty(dir));
}

} // namespace
} // namespace kelm
