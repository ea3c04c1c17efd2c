// The GUI drawn on Mesa's software OpenGL and read back: a desktop with labels, an edit with a
// selection and its caret, a text box with its scroll bar, buttons, check boxes, progress bars,
// a list box and a unit list.
#include "gl_fixture.h"
#include "kgui/kgui_buttons.h"
#include "kgui/kgui_checkbox.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_draw.h"
#include "kgui/kgui_edit.h"
#include "kgui/kgui_listbox.h"
#include "kgui/kgui_registry.h"
#include "kgui/kgui_scroll.h"
#include "kgui/kgui_unitlist.h"
#include "platform/clock.h"
#include "render/font_manager.h"

#include <epoxy/gl.h>
#include <fstream>
#include <iterator>

namespace kelm::test {
namespace {

uint32_t caretTicks = 500;
uint32_t CaretTicks() {
    return caretTicks; // the caret at full strength
}

class KguiPixelTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        std::ifstream in(std::string(KELM_FONT_DIR) + "/DejaVuSans.dff", std::ios::binary);
        SetTestFile("fonts\\DejaVuSans.dff", std::string(std::istreambuf_iterator<char>(in),
                                                         std::istreambuf_iterator<char>()));
        KGUI_GetTickCount = CaretTicks;
        KGUI_MakeDesktop(kWidth, kHeight);
    }
    void TearDown() override {
        KGUI_FreeTree();
        FontManager.Clear();
        KGUI_GetTickCount = platform::GetTickCount;
        for (uint32_t t : textures)
            glDeleteTextures(1, &t);
    }
    // One frame of the GUI as the frame procedure draws it.
    void DrawFrame() {
        OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, false);
        OGL->QuadBegin2D(0, 0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        KGUIDesktop->Draw(false);
        glDisable(GL_BLEND);
        OGL->QuadEnd2D();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // A pixel at a point given from the top left.
    static std::array<uint8_t, 4> At(int32_t x, int32_t y) { return Pixel(x, kHeight - 1 - y); }
    // Pixels in a rectangle (top-left origin) that pass the test.
    template <class Pred> static int Count(int32_t x, int32_t y, int32_t w, int32_t h, Pred pred) {
        int n = 0;
        for (int32_t j = y; j < y + h; ++j)
            for (int32_t i = x; i < x + w; ++i)
                if (pred(At(i, j))) ++n;
        return n;
    }
    uint32_t SolidTexture(uint8_t r, uint8_t g, uint8_t b, int32_t w, int32_t h) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
            px[i + 3] = 255;
        }
        uint32_t t = OGL->CreateTexture(w, h, GL_RGBA, GL_RGBA, px.data(), false, true, false);
        textures.push_back(t);
        return t;
    }
    std::vector<uint32_t> textures;
};

TEST_F(KguiPixelTest, ADesktopWithLabels) {
    auto* title = static_cast<TKGUI_Label*>(KGUI_Registry.CreateElement(TYPE_LABEL, 0));
    title->SetXYWH(10, 10, 200, 30);
    title->SetFontName("DejaVuSans.dff");
    title->FFont.Colour = {1, 1, 0, 1};
    title->SetText(u"HELLO");
    auto* panel = static_cast<TKGUI_Label*>(KGUI_Registry.CreateElement(TYPE_LABEL, 0));
    panel->SetXYWH(10, 120, 150, 40);
    panel->SetFontName("DejaVuSans.dff");
    panel->FColour = {1, 0, 0, 1};
    panel->FFont.Colour = {1, 1, 1, 1};
    panel->FTA = TKGUI_AlignH::ahMiddle;
    panel->SetText(u"#C00FF00OK");
    DrawFrame();
    auto yellow = [](auto p) { return p[0] > 200 && p[1] > 200 && p[2] < 80; };
    auto green = [](auto p) { return p[1] > 200 && p[0] < 80 && p[2] < 80; };
    auto red = [](auto p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    auto black = [](auto p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; };
    // The title's text inside its box, the black desktop around it.
    EXPECT_GT(Count(10, 10, 200, 30, yellow), 60);
    EXPECT_EQ(Count(0, 45, kWidth, 70, [&](auto p) { return !black(p); }), 0);
    // The panel: its red background, the green text centred on it.
    EXPECT_GT(Count(10, 120, 150, 40, red), 150 * 40 / 2);
    EXPECT_GT(Count(60, 120, 50, 40, green), 20);
    EXPECT_EQ(Count(10, 120, 40, 40, green), 0);
    EXPECT_TRUE(black(At(5, 200)));
}

// A script animates a label's font scale frame after frame, and once from a callback in the
// middle of a frame. Every font object of the file holds one reference on the shared pages, so
// their count shows how many font objects are alive.
TEST_F(KguiPixelTest, ALabelWhoseFontScaleAScriptAnimates) {
    auto* label = static_cast<TKGUI_Label*>(KGUI_Registry.CreateElement(TYPE_LABEL, 0));
    label->SetXYWH(10, 10, 300, 60);
    label->SetFontName("DejaVuSans.dff");
    label->FFont.Colour = {1, 1, 0, 1};
    label->SetText(u"HELLO");
    constexpr int kFrames = 200;
    for (int i = 0; i < kFrames; ++i) {
        label->SetFontScale(0.5 + i / 400.0);
        DrawFrame();
    }
    TOGL_Font_Base* drawn = label->FFont.Font;
    ASSERT_NE(drawn, nullptr);
    EXPECT_DOUBLE_EQ(drawn->Scale(), 0.5 + (kFrames - 1) / 400.0);
    TDistanceFieldFont* pages = static_cast<TOGL_Font_DFF*>(drawn)->Font();
    EXPECT_LE(FontManager.Count(), TOGL_Font_Manager::kMaxFonts);
    EXPECT_LE(pages->RefCount(), static_cast<int32_t>(TOGL_Font_Manager::kMaxFonts) + 1);
    auto yellow = [](auto p) { return p[0] > 200 && p[1] > 200 && p[2] < 80; };
    EXPECT_GT(Count(10, 10, 300, 60, yellow), 60);

    // Mid-frame: the label lets go of its font, and more scales are asked for, while the frame
    // may still draw with it; the label's reference holds until the frame ends.
    const int32_t width = drawn->CharW(u'A');
    {
        KGUI_Busy frame;
        label->SetFontScale(3.0);
        for (int i = 0; i < 2 * static_cast<int>(TOGL_Font_Manager::kMaxFonts); ++i)
            ASSERT_NE(FontManager.GetFont("\\fonts\\DejaVuSans.dff", 4.0 + i), nullptr);
        EXPECT_EQ(drawn->RefCount(), 2);
        EXPECT_EQ(drawn->CharW(u'A'), width);
    }
    EXPECT_EQ(drawn->RefCount(), 1); // the manager's own
    DrawFrame();
    ASSERT_NE(label->FFont.Font, nullptr);
    EXPECT_DOUBLE_EQ(label->FFont.Font->Scale(), 3.0);
    EXPECT_GT(Count(10, 10, 300, 60, yellow), 60);
}

// Clipped elements nested as deep as elements may: none is made or moved deeper, each frame
// leaves the clipping stack empty without a refused push, and what is drawn after the deep branch
// is clipped as before it.
TEST_F(KguiPixelTest, ElementsNestedAsDeepAsAllowedClipAndDrawAndNoneGoesDeeper) {
    int32_t parent = 0;
    TKGUI_Element* deepest = nullptr;
    for (int32_t i = 0; i < KGUI_MAX_NESTING; ++i) {
        deepest = KGUI_Registry.CreateElement(TYPE_ELEMENT, parent);
        ASSERT_NE(deepest, nullptr) << "level " << i + 1;
        deepest->SetXYWH(i == 0 ? 10 : 0, i == 0 ? 10 : 0, 100, 100);
        deepest->FScissor = true;
        parent = deepest->FID;
    }
    EXPECT_EQ(KGUI_NestingDepth(deepest), KGUI_MAX_NESTING);
    EXPECT_EQ(KGUI_Registry.CreateElement(TYPE_LABEL, parent), nullptr);
    // An element with a child moves only where both stay within the bound.
    TKGUI_Element* pair = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0);
    KGUI_Registry.CreateElement(TYPE_ELEMENT, pair->FID);
    EXPECT_FALSE(pair->ChangeParent(deepest->FParent));
    EXPECT_TRUE(pair->ChangeParent(deepest->FParent->FParent));
    auto* after = static_cast<TKGUI_Label*>(KGUI_Registry.CreateElement(TYPE_LABEL, 0));
    after->SetXYWH(200, 10, 100, 50);
    after->FColour = {0, 1, 0, 1};
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(ScissorStack.Count(), 0);
    EXPECT_EQ(ScissorStack.Refused(), 0);
    auto green = [](auto p) { return p[1] > 200 && p[0] < 80 && p[2] < 80; };
    EXPECT_EQ(Count(200, 10, 100, 50, green), 100 * 50);
}

TEST_F(KguiPixelTest, AnEditWithASelectionAndItsCaret) {
    auto* edit = static_cast<TKGUI_Edit*>(KGUI_Registry.CreateElement(TYPE_EDIT, 0));
    edit->SetXYWH(20, 20, 250, 30);
    edit->SetFontName("DejaVuSans.dff");
    edit->FColour = {0, 0, 0.5f, 1};
    edit->FFont.Colour = {1, 1, 1, 1};
    edit->SetText(u"MMMM MMMM");
    edit->SetKeyboardFocus();
    edit->FSelStart = 0;
    edit->FSelEnd = 4;
    DrawFrame(); // the first frame grows the edit to its font's line (clipped by the old size)
    DrawFrame();
    TOGL_Font_Base* font = edit->FFont.Font;
    ASSERT_NE(font, nullptr);
    const int32_t h = font->GetStepH();
    const int32_t top = 20 + static_cast<int32_t>(edit->FH) / 2 - h / 2;
    const int32_t selW = font->TextWidth(u"MMMM", 0);
    const int32_t allW = font->TextWidth(u"MMMM MMMM", 0);
    // The selection lightens the blue behind the first four letters, not after them: compare
    // the space between the words (unselected) with the gaps inside the selection.
    auto lightened = [](auto p) { return p[0] > 30 && p[0] < 80 && p[2] > 130 && p[2] < 160; };
    auto plainBlue = [](auto p) { return p[0] < 10 && p[2] > 120 && p[2] < 135; };
    EXPECT_GT(Count(23, top, selW, h, lightened), selW * h / 5);
    EXPECT_EQ(Count(23 + selW + 2, top, allW - selW - 4, h, lightened), 0);
    EXPECT_GT(Count(23 + selW + 2, top, allW - selW - 4, h, plainBlue), 0);
    // The caret: two white columns right after the text.
    const int32_t caretX = 20 + 3 + allW - edit->FTextPos;
    EXPECT_EQ(Count(caretX, top, 2, h, [](auto p) { return p[0] > 240 && p[1] > 240; }), 2 * h);
    // Without the focus there is no caret (the last letter's edge may touch its columns).
    KGUI_KeyboardEle = nullptr;
    DrawFrame();
    EXPECT_LT(Count(caretX, top, 2, h, [](auto p) { return p[0] > 240 && p[1] > 240; }), h / 2);
    // The bevel lines frame the edit.
    auto bevelTop = At(100, 20);
    EXPECT_EQ(bevelTop[0], 22);
}

TEST_F(KguiPixelTest, ATextBoxWithItsScrollBar) {
    auto* box = static_cast<TKGUI_TextBox*>(KGUI_Registry.CreateElement(TYPE_TEXTBOX, 0));
    box->SetXYWH(10, 10, 200, 102);
    box->SetFontName("DejaVuSans.dff");
    box->FColour = {0.2f, 0.2f, 0.2f, 1};
    box->FFont.Colour = {1, 1, 1, 1};
    auto* bar = static_cast<TKGUI_Scrollbar*>(KGUI_Registry.CreateElement(TYPE_SCROLLBAR, 0));
    bar->SetXYWH(212, 10, 12, 102);
    bar->FColour = {0, 0, 1, 1};
    bar->FColour2 = {1, 1, 1, 1};
    TKGUI_Texture& thumb = bar->FTextures[1];
    thumb.Filename = "<NODELETE>";
    thumb.ID = static_cast<int32_t>(SolidTexture(0, 255, 0, 12, 12));
    thumb.Width = 12;
    thumb.Height = 12;
    box->SetScrollbar(bar->FID, 0);
    box->SetText(u"");
    for (int i = 0; i < 30; ++i)
        box->AddText(u"line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
    DrawFrame();
    ASSERT_GT(bar->FArea, 0);
    EXPECT_EQ(bar->FPosition, bar->FArea); // following the end
    auto green = [](auto p) { return p[1] > 200 && p[0] < 60 && p[2] < 60; };
    auto blue = [](auto p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; };
    // The thumb sits at the bottom of the track, the track shows above it.
    const int32_t thumbLen = bar->FScrollSize;
    EXPECT_EQ(Count(212, 112 - thumbLen, 12, thumbLen, green), 12 * thumbLen);
    EXPECT_EQ(Count(212, 10, 12, 102 - thumbLen, blue), 12 * (102 - thumbLen));
    // Text shows inside the box and nothing spills below it.
    EXPECT_GT(Count(10, 10, 200, 102, [](auto p) { return p[0] > 200 && p[1] > 200; }), 50);
    EXPECT_EQ(Count(10, 113, 200, 20, [](auto p) { return p[0] > 0; }), 0);
    // Scrolled to the top: the thumb moves up.
    bar->FScrolling = true;
    bar->FScrollXY = {0, 1000};
    bar->FScrollPos = bar->FPosition;
    bar->UpdateScrollPos(0, 0);
    bar->FScrolling = false;
    DrawFrame();
    EXPECT_EQ(box->FPos, 0);
    EXPECT_EQ(Count(212, 10, 12, thumbLen, green), 12 * thumbLen);
}

TEST_F(KguiPixelTest, ACheckBoxAndAProgressBar) {
    auto* box = static_cast<TKGUI_CheckBox*>(KGUI_Registry.CreateElement(TYPE_CHECKBOX, 0));
    box->SetXYWH(20, 20, 20, 20);
    box->FColour = {0.5f, 0.5f, 0.5f, 1};
    box->FColour2 = {1, 0, 0, 1};
    auto* off = static_cast<TKGUI_CheckBox*>(KGUI_Registry.CreateElement(TYPE_CHECKBOX, 0));
    off->SetXYWH(60, 20, 20, 20);
    off->FColour = {0.5f, 0.5f, 0.5f, 1};
    off->FColour2 = {1, 0, 0, 1};
    box->SetChecked(true);
    auto* bar = static_cast<TKGUI_ProgressBar*>(KGUI_Registry.CreateElement(TYPE_PROGRESSBAR, 0));
    bar->SetXYWH(20, 80, 202, 20);
    bar->FColour = {0, 0, 0.6f, 1};
    bar->FColour2 = {0, 1, 0, 1};
    bar->FMin = 0;
    bar->FMax = 200;
    bar->SetProgress(100);
    auto* grad = static_cast<TKGUI_ProgressBar*>(KGUI_Registry.CreateElement(TYPE_PROGRESSBAR, 0));
    grad->SetXYWH(20, 120, 102, 20);
    grad->FGradient = true;
    grad->FGradientColour = {1, 0, 0, 1};
    grad->FGradientColour2 = {0, 0, 1, 1};
    grad->FColour2 = {1, 1, 1, 1};
    grad->SetProgress(100);
    DrawFrame();
    auto red = [](auto p) { return p[0] > 240 && p[1] < 20 && p[2] < 20; };
    auto green = [](auto p) { return p[1] > 240 && p[0] < 20 && p[2] < 20; };
    auto blue = [](auto p) { return p[2] > 140 && p[2] < 160 && p[0] < 20 && p[1] < 20; };
    // The mark fills the box inset by 3 pixels; the unchecked box shows none.
    EXPECT_EQ(Count(23, 23, 14, 14, red), 14 * 14);
    EXPECT_EQ(Count(21, 21, 1, 18, red), 0);
    EXPECT_EQ(Count(60, 20, 20, 20, red), 0);
    // Half the bar: 100 of the 200 inner pixels green, the rest the bar's own blue.
    EXPECT_EQ(Count(21, 85, 100, 10, green), 100 * 10);
    EXPECT_EQ(Count(121, 85, 100, 10, green), 0);
    EXPECT_GT(Count(121, 85, 100, 10, blue), 900);
    // The gradient bar's fill runs from one colour to the other (the quad shader's gradient
    // runs from top to bottom), the same at both ends of the fill.
    const auto top = At(60, 122), bottom = At(60, 137);
    EXPECT_GT(std::abs(top[0] - bottom[0]), 150);
    EXPECT_GT(std::abs(top[2] - bottom[2]), 150);
    EXPECT_EQ(At(22, 130), At(118, 130));
}

TEST_F(KguiPixelTest, ImageButtonsInTheirFourStates) {
    // A strip of three 10 x 10 frames in one row: 0 red (pressed), 1 green (over), 2 blue.
    std::vector<uint8_t> px(30 * 10 * 4);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 30; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * 30 + static_cast<size_t>(x)) * 4];
            p[x / 10] = 255;
            p[3] = 255;
        }
    const uint32_t strip =
        OGL->CreateTexture(30, 10, GL_RGBA, GL_RGBA, px.data(), false, true, false);
    textures.push_back(strip);
    std::vector<TKGUI_ImageButton*> buttons;
    for (int i = 0; i < 4; ++i) {
        auto* b = static_cast<TKGUI_ImageButton*>(KGUI_Registry.CreateElement(TYPE_IMAGEBUTTON, 0));
        b->SetXYWH(20 + 60 * i, 20, 40, 40);
        b->SetText(u"");
        b->SetTextureID(strip, 30, 10, 30, 10);
        b->FTextures[0].Anim = {true, 10, 10, 3, 0, false, false};
        buttons.push_back(b);
    }
    buttons[3]->SetDisabled(true);
    KGUIDesktop->MouseMove(90, 30);     // over the second
    KGUIDesktop->MouseDown(0, 150, 30); // held on the third
    DrawFrame();
    const auto normal = At(40, 25), over = At(100, 25), pressed = At(160, 25),
               disabled = At(220, 25);
    EXPECT_EQ(normal, (std::array<uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(over, (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(pressed, (std::array<uint8_t, 4>{255, 0, 0, 255}));
    // Disabled: the normal frame in grey.
    EXPECT_EQ(disabled[0], disabled[1]);
    EXPECT_EQ(disabled[1], disabled[2]);
    EXPECT_GT(disabled[0], 0);
    // The frame's height is the button's height.
    EXPECT_EQ(buttons[0]->FH, 10);
    KGUIDesktop->MouseUp(0, 150, 30);
}

TEST_F(KguiPixelTest, AListBoxWithItsSelectedLine) {
    auto* list = static_cast<TKGUI_Listbox*>(KGUI_Registry.CreateElement(TYPE_LISTBOX, 0));
    list->SetXYWH(20, 20, 200, 100);
    list->SetFontName("DejaVuSans.dff;0.5");
    list->FColour = {0, 0, 0.4f, 1};
    list->FFont.Colour = {1, 1, 1, 1};
    list->FFont.MouseOver = {1, 1, 0, 1};
    list->FHighlightCol = {1, 0, 0, 1};
    list->SetText(u"MMMM\nMMMM\nMMMM\nMMMM\nMMMM\nMMMM\nMMMM\nMMMM\nMMMM\nMMMM");
    list->SetIndex(1);
    DrawFrame();
    const int32_t h = list->RowHeight();
    ASSERT_GT(h, 10);
    ASSERT_LT(h * 4, 100); // the ten lines do not fit
    auto red = [](auto p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    auto yellow = [](auto p) { return p[0] > 200 && p[1] > 200 && p[2] < 80; };
    auto white = [](auto p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    auto blue = [](auto p) { return p[2] > 90 && p[2] < 110 && p[0] < 10; };
    // The selected row: a red bar inside the bevel, its text in the mouse-over colour.
    const int32_t row1 = 20 + h + 1;
    EXPECT_GT(Count(21, row1, 198, h, red), 198 * h / 2);
    EXPECT_GT(Count(21, row1, 198, h, yellow), 10);
    EXPECT_EQ(Count(21, row1, 198, h, white), 0);
    // The other rows: white text on the list's blue, no bar.
    EXPECT_GT(Count(21, 21, 198, h, white), 10);
    EXPECT_EQ(Count(21, 21, 198, h - 1, red), 0);
    EXPECT_GT(Count(21, 21, 198, 98, blue), 198 * 98 / 3);
    // The lines beyond the list's height are clipped: nothing below it.
    EXPECT_EQ(Count(20, 121, 200, 60, [](auto p) { return p[0] > 0 || p[1] > 0 || p[2] > 0; }), 0);
    // The last line selected: scrolled into view as the last whole row.
    list->SetIndex(9);
    DrawFrame();
    const int32_t whole = 100 / h;
    const int32_t top = 20 + (whole - 1) * h + 1;
    EXPECT_GT(Count(21, top, 198, h, red), 198 * h / 2);
    EXPECT_EQ(Count(21, 21, 198, top - 22, red), 0);
}

TEST_F(KguiPixelTest, AUnitListOfPortraits) {
    auto* list = static_cast<TKGUI_UnitList*>(KGUI_Registry.CreateElement(TYPE_UNITLIST, 0));
    list->SetXYWH(20, 20, 300, 100);
    list->SetFontName("DejaVuSans.dff");
    const uint32_t green = SolidTexture(0, 255, 0, 4, 4);
    list->SetUpdateProcs([](int32_t, TKGUI_UL_UpdateData& l) { l = {1, 3, 40, 40, 0, 0, 2, 0}; },
                         [green](int32_t, int32_t i, TKGUI_UL_UpdateUnitData& c) {
                             c.Texture = green;
                             c.Selected = i == 1;
                             c.SelectedCol = {1, 1, 1, 1};
                             c.Health = i == 0 ? 1.0f : 0.5f;
                             c.HealthCol = {1, 0, 0, 1};
                         },
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    DrawFrame();
    // Gap (300 - 46 * 3) / 4 = 40.5: cells at x + 40 and x + 40 + 81, the pictures 3 further.
    auto isGreen = [](auto p) { return p[1] > 240 && p[0] < 20 && p[2] < 20; };
    auto isRed = [](auto p) { return p[0] > 240 && p[1] < 20 && p[2] < 20; };
    auto isWhite = [](auto p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; };
    const int32_t x0 = 20 + 40 + 3, x1 = 20 + 40 + 81 + 3, y = 20 + 3;
    EXPECT_EQ(Count(x0, y, 40, 40, isGreen), 40 * 40);
    EXPECT_EQ(Count(x1, y, 40, 40, isGreen), 40 * 40);
    // The third cell is beyond the count: empty.
    EXPECT_EQ(Count(20 + 80 + 121 + 3, y, 40, 40, isGreen), 0);
    // The selection frame is one pixel around the second picture only.
    EXPECT_EQ(Count(x1 - 1, y - 1, 42, 1, isWhite), 42);
    EXPECT_EQ(Count(x0 - 1, y - 1, 42, 1, isWhite), 0);
    // Health bars below the pictures: full and half.
    EXPECT_EQ(Count(x0, y + 42, 40, 2, isRed), 80);
    EXPECT_EQ(Count(x1, y + 42, 20, 2, isRed), 40);
    EXPECT_EQ(Count(x1 + 20, y + 42, 20, 2, isRed), 0);
}

} // namespace
} // namespace kelm::test
