// The map view's picture on its way to the screen: what the paint uploads into the view's texture
// is the latest drawing of the object layer, however many drawings it takes before one paint,
// and a drawing that changed nothing uploads nothing, whatever rectangles were marked dirty.
#include "drawing/frame_prepare.h"
#include "drawing/object_layer.h"
#include "front/dx_controls.h"
#include "front/game_screen.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/layer.h"
#include "render/ogl_rect.h"
#include "render/ogl_texture.h"
#include "render/tests/gl_fixture.h"
#include "session/game_clock.h"

#include <cstdint>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

constexpr int32_t kView = 128;

class MapUploadTest : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        PixForm565 = true;
        mvr.idx = mvr.dx = kView;
        mvr.idy = mvr.dy = kView;
        objdraw_init();
        FrameHooks.final_layer = [] { return get_it_obj(); };
        OGLRectViewSize = [](int32_t& w, int32_t& h) {
            w = mvr.idx;
            h = mvr.idy;
        };
        ClearOGLRect();
        Desktop = TDXControl::Create<TDXDesktop>(nullptr, 0, 0, kWidth, kHeight);
        GameScreen = TDXControl::Create<TGameScreen>(Desktop.get(), 0, 0, kWidth, kHeight);
        GameScreen->CanDraw = true;
        GameScreen->FirstDrawTick = false;
        GameRunning = true;
        Fill(0, kView, kGround);
        Draw();
        view().DoOGLPaint();
    }
    void TearDown() override {
        GameRunning = false;
        GameScreen.reset();
        Desktop.reset();
        OGLRectViewSize = nullptr;
        FrameHooks.final_layer = nullptr;
        objdraw_close();
        ClearOGLRect();
    }
    static TGameWindow& view() { return *GameScreen->GameWindow; }
    // Rows [top, bottom) of the object layer in one colour.
    static void Fill(int32_t top, int32_t bottom, uint16_t colour) {
        const tlayer* layer = get_it_obj();
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = 0; x < layer->dx; ++x)
                layer->row(y)[x] = colour;
    }
    // A new drawing of the map, as the frame preparation ends one; the game screen's step asks
    // for the whole view each pass.
    static void Draw() {
        QVOGLMainDraw = true;
        view().FullDrawCount = 2;
    }
    // The view texture's first pixel of each row, as the layer's 16-bit colours.
    static std::vector<uint16_t> TextureRows() {
        const TOGL_Texture& t = *view().OGLTEX;
        std::vector<uint16_t> pixels(size_t(t.AW()) * size_t(t.AH()));
        glBindTexture(GL_TEXTURE_2D, t.TextureID());
        glPixelStorei(GL_PACK_ALIGNMENT, 2);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels.data());
        std::vector<uint16_t> rows(size_t{kView});
        for (size_t y = 0; y < rows.size(); ++y)
            rows[y] = pixels[y * size_t(t.AW())];
        return rows;
    }
    static constexpr uint16_t kGround = 0x07e0, kFirst = 0xf800, kSecond = 0x001f;
};

TEST_F(MapUploadTest, TwoDrawingsBeforeOnePaintBothReachTheTexture) {
    Fill(10, 20, kFirst);
    Draw();
    view().TakePicture();
    EXPECT_TRUE(view().PictureWaiting());
    Fill(50, 60, kSecond);
    Draw();
    view().TakePicture();
    view().DoOGLPaint();
    EXPECT_FALSE(view().PictureWaiting());
    const std::vector<uint16_t> rows = TextureRows();
    for (int32_t y = 0; y < kView; ++y) {
        const uint16_t want = y >= 10 && y < 20 ? kFirst : y >= 50 && y < 60 ? kSecond : kGround;
        EXPECT_EQ(rows[size_t(y)], want) << "row " << y;
    }
}

TEST_F(MapUploadTest, AStillDrawingWaitsForNoUploadWhateverWasMarkedDirty) {
    // The animation stage marks the rectangle of what it painted, which repainted the same.
    AddOGLRect(Rect(20, 20, 90, 90));
    Draw();
    view().TakePicture();
    EXPECT_FALSE(view().PictureWaiting());
    // A change it marked and the whole view's compare found goes up.
    Fill(30, 40, kFirst);
    AddOGLRect(Rect(0, 30, kView - 1, 39));
    Draw();
    view().TakePicture();
    EXPECT_TRUE(view().PictureWaiting());
    view().DoOGLPaint();
    EXPECT_EQ(TextureRows()[35], kFirst);
    EXPECT_FALSE(validOGLRect);
}

} // namespace
} // namespace kelm
