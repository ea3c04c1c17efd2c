// Image buttons, sprite-map buttons and their pairs: the frame or cell each state shows, the
// three-part layout, the halves of a pair, the native click procedure.
#include "kgui/kgui_buttons.h"
#include "kgui_fixture.h"

#include <cmath>
#include <stdexcept>

namespace kelm::test {
namespace {

// A texture the null renderer need not load.
void GiveTexture(TKGUI_Texture& t, int32_t w, int32_t h, int32_t aw, int32_t ah) {
    t.Filename = "<NODELETE>";
    t.ID = 9;
    t.Width = w;
    t.Height = h;
    t.Anim.Animated = aw > 0;
    t.Anim.W = aw;
    t.Anim.H = ah;
}

// Records the texture rectangles the renderer gets.
class TexRenderer : public NullRenderer {
public:
    using NullRenderer::NullRenderer;
    void QuadRender(float x, float y, float w, float h, float tx, float ty, float tw, float th,
                    bool fx, bool fy) override {
        NullRenderer::QuadRender(x, y, w, h, tx, ty, tw, th, fx, fy);
        tex.push_back({tx, ty, tw, th});
    }
    void QuadGrayscale(bool v) override { grey = v || grey; }
    std::vector<std::array<float, 4>> tex;
    bool grey = false;
};

class ButtonsTest : public KguiTest {
protected:
    void SetUp() override {
        KguiTest::SetUp();
        texRenderer = std::make_unique<TexRenderer>(kW, kH);
        Renderer = texRenderer.get();
        D().FNoDraw = true;
    }
    void TearDown() override {
        KguiTest::TearDown();
        texRenderer.reset();
    }
    std::unique_ptr<TexRenderer> texRenderer;
};

TEST_F(ButtonsTest, AnImageButtonShowsTheFrameOfItsState) {
    auto* b = Make<TKGUI_ImageButton>(TYPE_IMAGEBUTTON, 0, 10, 10, 100, 50);
    b->SetHeight(50); // as a script sets it: the label's automatic height is off
    EXPECT_EQ(b->FTA, TKGUI_AlignH::ahMiddle);
    EXPECT_FALSE(b->FTextures[0].Linear);
    GiveTexture(b->FTextures[0], 300, 30, 100, 30); // three frames in one row
    auto frameX = [&] {
        texRenderer->tex.clear();
        D().Draw(false);
        return std::lround(texRenderer->tex.at(0)[0] * 300 - 0.25);
    };
    EXPECT_EQ(frameX(), 200); // normal
    EXPECT_EQ(b->FH, 30);
    D().MouseMove(20, 20);
    EXPECT_EQ(frameX(), 100); // mouse over
    D().MouseDown(0, 20, 20);
    EXPECT_EQ(frameX(), 0); // pressed
    D().MouseUp(0, 20, 20);
    b->FDisabled = true;
    texRenderer->grey = false;
    EXPECT_EQ(frameX(), 200); // disabled: normal frame in grey
    EXPECT_TRUE(texRenderer->grey);
}

TEST_F(ButtonsTest, AThreePartImageButtonStretchesItsMiddle) {
    auto* b = Make<TKGUI_ImageButton>(TYPE_IMAGEBUTTON, 0, 10, 10, 200, 30);
    GiveTexture(b->FTextures[0], 10, 30, 10, 30);
    GiveTexture(b->FTextures[1], 20, 30, 20, 30);
    GiveTexture(b->FTextures[2], 10, 30, 10, 30);
    D().Draw(false);
    ASSERT_GE(texRenderer->quads.size(), 3u);
    EXPECT_EQ(texRenderer->quads[1].x, 20);
    EXPECT_EQ(texRenderer->quads[1].w, 180);
    EXPECT_EQ(texRenderer->quads[2].x, 200);
    // Only textures 1 and 2 named: the one-texture form.
    b->FTextures[2] = {};
    texRenderer->quads.clear();
    D().Draw(false);
    EXPECT_EQ(texRenderer->quads[0].w, 200);
}

TEST_F(ButtonsTest, ASpriteMapButtonSamplesTheCellOfItsStateAndRow) {
    auto* b = Make<TKGUI_SpriteMapButton>(TYPE_SPRITEMAPBUTTON, 0, 0, 0, 32, 32);
    GiveTexture(b->FTextures[0], 128, 64, 32, 32);
    b->FRow = 1;
    D().MouseMove(5, 5);
    D().Draw(false);
    ASSERT_FALSE(texRenderer->tex.empty());
    EXPECT_EQ(texRenderer->tex[0], (std::array<float, 4>{0.25f, 0, 0.25f, 0.5f}));
    // An image 80 high holds two and a half rows of 32: row 0 is the top 32 pixels (from 48 up),
    // row 1 the 32 below them (from 16 up).
    GiveTexture(b->FTextures[0], 128, 80, 32, 32);
    for (const auto& [row, y] : {std::pair{0, 48.0f / 80}, std::pair{1, 16.0f / 80}}) {
        b->FRow = static_cast<uint16_t>(row);
        texRenderer->tex.clear();
        D().Draw(false);
        ASSERT_FALSE(texRenderer->tex.empty());
        EXPECT_FLOAT_EQ(texRenderer->tex[0][1], y) << "row " << row;
        EXPECT_FLOAT_EQ(texRenderer->tex[0][3], 32.0f / 80) << "row " << row;
    }
    b->FRow = 1;
    GiveTexture(b->FTextures[0], 128, 64, 32, 32);
    // A disabled button still follows the mouse.
    b->FDisabled = true;
    D().MouseMove(300, 300);
    EXPECT_FALSE(b->FMouseOver);
    D().MouseMove(6, 6);
    EXPECT_TRUE(b->FMouseOver);
    texRenderer->tex.clear();
    D().Draw(false);
    EXPECT_EQ(texRenderer->tex[0][0], 0.75f);
    // A click runs the callback, then the native procedure with the tag.
    b->FDisabled = false;
    b->FTag = 7;
    std::vector<std::string> order;
    b->FCallbacks[CALLBACK_MOUSECLICK] = "clicked";
    actions["clicked"] = [&] { order.push_back("callback"); };
    b->FCustomMouseClick = [&](int32_t tag) {
        order.push_back("procedure " + std::to_string(tag));
    };
    D().MouseDown(0, 6, 6);
    D().MouseUp(0, 6, 6);
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "procedure 7"}));
}

TEST_F(ButtonsTest, APairMakesItsButtonsAndLaysOutItsHalves) {
    auto* pair =
        static_cast<TKGUI_SpriteMapButtons*>(KGUI_Registry.CreateElement(TYPE_SPRITEMAPBUTTONS, 0));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->FID, 2);
    EXPECT_EQ(pair->getButton(0)->FID, 3);
    EXPECT_EQ(pair->getButton(1)->FID, 4);
    EXPECT_THROW(pair->getButton(2), std::out_of_range);
    pair->SetWidth(101);
    pair->setIsHalf(true);
    EXPECT_EQ(pair->getButton(0)->FW, 101);
    EXPECT_EQ(pair->getButton(1)->FX, 50);
    EXPECT_EQ(pair->getButton(1)->FW, 50);
    EXPECT_TRUE(pair->getButton(1)->FVisible);
    EXPECT_TRUE(pair->getButton(1)->FSubTexture);
    pair->setIsHalf(false);
    EXPECT_FALSE(pair->getButton(1)->FVisible);
    pair->SetTexture("map.png");
    EXPECT_EQ(pair->getButton(0)->FTextures[0].Filename, "map.png");
    EXPECT_EQ(pair->getButton(1)->FTextures[0].Filename, "map.png");
    EXPECT_EQ(pair->FTextures[0].Filename, "");
    // The buttons go with their pair.
    pair->Destroy();
    EXPECT_EQ(KGUI_Registry.GetElement(3), nullptr);
    EXPECT_EQ(KGUI_Registry.GetElement(4), nullptr);
}

} // namespace
} // namespace kelm::test
