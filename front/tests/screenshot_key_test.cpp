// The main window's screenshot key.
#include "core/startup/game_folders.h"
#include "front/main_window.h"
#include "pictures/screenshot.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(ScreenshotKey, F12TakesANumberedBitmapOfTheFrame) {
    const test::TempFolder folder;
    const std::string saved = WritableFolder;
    WritableFolder = folder.Str();
    ScreenshotFrameReader = [](int32_t& w, int32_t& h, std::vector<uint8_t>& px, int32_t bpp) {
        w = 2;
        h = 2;
        px.assign(size_t(w) * h * bpp, 128);
        return true;
    };
    platform::Message key;
    key.message = platform::WM_KEYDOWN;
    key.wParam = 0x7B; // VK_F12
    MainWndProc(key);
    MainWndProc(key);
    ScreenshotFrameReader = nullptr;
    WritableFolder = saved;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "Screenshots/ScreenShot001.bmp"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "Screenshots/ScreenShot002.bmp"));
}

} // namespace
} // namespace kelm
