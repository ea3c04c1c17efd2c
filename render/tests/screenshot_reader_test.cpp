// Screenshots of the real frame: the renderer's frame reader on Mesa's software OpenGL.
#include "core/startup/game_folders.h"
#include "core/text/little_endian.h"
#include "gl_fixture.h"
#include "pictures/screenshot.h"
#include "platform/tests/support/temp_folder.h"
#include "render/screenshot_reader.h"

#include <epoxy/gl.h>
#include <filesystem>

namespace kelm::test {
namespace {

// The reader bound as the programs that draw bind it.
class ScreenshotReaderTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ScreenshotFrameReader = ReadScreenshotFrame;
    }
    void TearDown() override {
        ScreenshotFrameReader = nullptr;
        GLTest::TearDown();
    }
};

// Blue everywhere, a red block of 8 x 4 at the bottom left and a green one of 2 x 2 at the top
// right of a drawing area of width x height.
void PaintFrame(int32_t width, int32_t height) {
    const auto fill = [](int32_t x, int32_t y, int32_t w, int32_t h, float r, float g, float b) {
        glScissor(x, y, w, h);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    glEnable(GL_SCISSOR_TEST);
    fill(0, 0, width, height, 0, 0, 1);
    fill(0, 0, 8, 4, 1, 0, 0);
    fill(width - 2, height - 2, 2, 2, 0, 1, 0);
    glDisable(GL_SCISSOR_TEST);
}

std::array<uint8_t, 3> At(const std::vector<uint8_t>& px, size_t offset) {
    return {px[offset], px[offset + 1], px[offset + 2]};
}

constexpr std::array<uint8_t, 3> kRed{0, 0, 255}, kGreen{0, 255, 0}, kBlue{255, 0, 0};

TEST_F(ScreenshotReaderTest, TheRendererReadsItsFrameBottomRowFirstWithoutRowPadding) {
    // An odd width makes rows of 3 x 317 bytes: padded rows would shift every row after the
    // first.
    const int32_t width = 317, height = 200;
    OGL->Resize(width, height);
    PaintFrame(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    int32_t w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(ScreenshotFrameReader(w, h, px, 3));
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    ASSERT_EQ(px.size(), size_t(width) * height * 3);
    const auto offset = [&](int32_t x, int32_t y, size_t bpp) { return bpp * size_t(y * w + x); };
    EXPECT_EQ(At(px, offset(0, 0, 3)), kRed);
    EXPECT_EQ(At(px, offset(7, 3, 3)), kRed);
    EXPECT_EQ(At(px, offset(8, 0, 3)), kBlue);
    EXPECT_EQ(At(px, offset(0, 4, 3)), kBlue);
    EXPECT_EQ(At(px, offset(width - 1, height - 1, 3)), kGreen);
    EXPECT_EQ(At(px, offset(width - 3, height - 1, 3)), kBlue);

    ASSERT_TRUE(ScreenshotFrameReader(w, h, px, 4));
    ASSERT_EQ(px.size(), size_t(width) * height * 4);
    EXPECT_EQ(At(px, offset(7, 3, 4)), kRed);
    EXPECT_EQ(At(px, offset(width - 1, height - 1, 4)), kGreen);
    EXPECT_EQ(At(px, offset(width - 1, height - 3, 4)), kBlue);
    EXPECT_FALSE(ScreenshotFrameReader(w, h, px, 2));
}

TEST_F(ScreenshotReaderTest, TheBitmapScreenshotHoldsTheFrameOnDiskAndOnTheClipboard) {
    TempFolder folder;
    const std::string savedFolder = WritableFolder;
    WritableFolder = folder.Str();
    PaintFrame(kWidth, kHeight);
    int32_t clipWidth = 0, clipHeight = 0;
    std::vector<uint8_t> clipPixels;
    ScreenshotToClipboard = [&](int32_t w, int32_t h, const std::vector<uint8_t>& bgra) {
        clipWidth = w;
        clipHeight = h;
        clipPixels = bgra;
    };

    const std::string name = DoPrintScreen2();
    ScreenshotToClipboard = nullptr;
    WritableFolder = savedFolder;
    EXPECT_EQ(std::filesystem::path(name), folder.Path() / "Screenshots" / "ScreenShot001.bmp");
    const std::string bmp = ReadFile(name);
    const size_t row = kWidth * 3; // already a multiple of four
    ASSERT_EQ(bmp.size(), 54 + row * kHeight);
    const auto* bytes = reinterpret_cast<const uint8_t*>(bmp.data());
    EXPECT_EQ(Get32(bytes + 18), uint32_t(kWidth));
    EXPECT_EQ(Get32(bytes + 22), uint32_t(kHeight));
    const std::vector<uint8_t> pixels(bytes + 54, bytes + bmp.size());
    EXPECT_EQ(At(pixels, 0), kRed);
    EXPECT_EQ(At(pixels, row * (kHeight - 1) + 3 * (kWidth - 1)), kGreen);

    // Top row first on the clipboard: green at the top right, red at the bottom left.
    ASSERT_EQ(clipWidth, kWidth);
    ASSERT_EQ(clipHeight, kHeight);
    ASSERT_EQ(clipPixels.size(), size_t(kWidth) * kHeight * 4);
    const auto pixel = [&](int32_t x, int32_t y) {
        return At(clipPixels, 4 * size_t(y * kWidth + x));
    };
    EXPECT_EQ(pixel(kWidth - 1, 0), kGreen);
    EXPECT_EQ(pixel(0, kHeight - 1), kRed);
    EXPECT_EQ(pixel(0, 0), kBlue);
    EXPECT_EQ(clipPixels[3], 255);
}

} // namespace
} // namespace kelm::test
