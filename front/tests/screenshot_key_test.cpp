// The main window's screenshot key, and the game's screenshots on the desktop's clipboard.
#include "core/startup/game_folders.h"
#include "front/main_window.h"
#include "front/start_objects.h"
#include "pictures/screenshot.h"
#include "platform/qt/clipboard_image.h"
#include "platform/tests/support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace kelm {
namespace {

// A frame of two by two, bottom row first: the bottom row black, the top row white; the
// screenshots go to a folder of their own.
class ScreenshotKey : public ::testing::Test {
protected:
    void SetUp() override {
        saved = WritableFolder;
        WritableFolder = folder.Str();
        ScreenshotFrameReader = [](int32_t& w, int32_t& h, std::vector<uint8_t>& px, int32_t bpp) {
            w = 2;
            h = 2;
            px.assign(size_t(w) * h * bpp, 0);
            std::fill(px.begin() + 2 * bpp, px.end(), uint8_t(255));
            return true;
        };
    }
    void TearDown() override {
        ScreenshotFrameReader = nullptr;
        ScreenshotToClipboard = nullptr;
        WritableFolder = saved;
    }
    const test::TempFolder folder;
    std::string saved;
};

TEST_F(ScreenshotKey, F12TakesANumberedBitmapOfTheFrame) {
    platform::Message key;
    key.message = platform::WM_KEYDOWN;
    key.wParam = 0x7B; // VK_F12
    MainWndProc(key);
    MainWndProc(key);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "Screenshots/ScreenShot001.bmp"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "Screenshots/ScreenShot002.bmp"));
}

TEST_F(ScreenshotKey, TheGamesScreenshotIsOnTheClipboardTopRowFirst) {
    ScreenshotToClipboard = CopyScreenshotToClipboard;
    EXPECT_FALSE(DoPrintScreen2().empty());
    platform::ClipboardImage picture;
    ASSERT_TRUE(platform::GetClipboardImage(picture));
    EXPECT_EQ(picture.Width, 2);
    EXPECT_EQ(picture.Height, 2);
    const std::vector<uint8_t> white(8, 255), blackOpaque = {0, 0, 0, 255, 0, 0, 0, 255};
    ASSERT_EQ(picture.Pixels.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(picture.Pixels.begin(), picture.Pixels.begin() + 8), white);
    EXPECT_EQ(std::vector<uint8_t>(picture.Pixels.begin() + 8, picture.Pixels.end()), blackOpaque);
}

} // namespace
} // namespace kelm
