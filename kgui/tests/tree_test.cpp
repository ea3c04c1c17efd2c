// The element tree: ids and their reuse, deleted-id reports, parents and cycles, anchors,
// inherited visibility, enabled state and alpha, scroll-bar attachment errors, the desktop's
// special children.
#include "core/diag/serr.h"
#include "core/text/stream.h"
#include "kgui/kgui_scroll.h"
#include "kgui_fixture.h"
#include "platform/clock.h"
#include "render/hires_timer.h"
#include "render/png_writer.h"

#include <algorithm>
#include <cmath>

namespace kelm::test {
namespace {

using TreeTest = KguiTest;

TEST_F(TreeTest, DesktopAndCursorComeFirstAndFreedIdsAreReusedLowestFirst) {
    EXPECT_EQ(KGUI_Registry.GetElement(0), KGUIDesktop.get());
    EXPECT_EQ(KGUI_Registry.GetElement(-1), KGUIDesktop.get());
    ASSERT_NE(D().FCursor, nullptr);
    EXPECT_EQ(D().FCursor->FID, 1);
    EXPECT_FALSE(D().FCursor->FVisible);
    EXPECT_TRUE(D().FCursor->FSpecial);

    std::vector<TKGUI_Element*> e;
    e.reserve(5);
    for (int i = 0; i < 5; ++i)
        e.push_back(Make(TYPE_ELEMENT, 0, 0, 0, 10, 10));
    EXPECT_EQ(e[0]->FID, 2);
    EXPECT_EQ(e[4]->FID, 6);
    KGUI_Registry.GetElement(3)->Destroy();
    KGUI_Registry.GetElement(5)->Destroy();
    EXPECT_EQ(KGUI_Registry.GetElement(3), nullptr);
    EXPECT_EQ(Make(TYPE_ELEMENT, 0, 0, 0, 1, 1)->FID, 3);
    EXPECT_EQ(Make(TYPE_ELEMENT, 0, 0, 0, 1, 1)->FID, 5);
    EXPECT_EQ(Make(TYPE_ELEMENT, 0, 0, 0, 1, 1)->FID, 7);
    // Both deleted ids were reused before the report: nothing is reported.
    Take();
    D().Draw(false);
    for (const std::string& c : Take())
        EXPECT_EQ(c.find("FROMKGUI_DELETEDIDS"), std::string::npos) << c;
    EXPECT_EQ(KGUI_Registry.GetElement(99), nullptr);
    EXPECT_EQ(KGUI_Registry.GetElement(-2), nullptr);
}

TEST_F(TreeTest, DeletingAParentReportsItAndItsChildrenInOneCall) {
    TKGUI_Element* parent = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
    Make(TYPE_ELEMENT, parent->FID, 0, 0, 10, 10);
    Make(TYPE_ELEMENT, parent->FID, 0, 0, 10, 10);
    parent->Destroy();
    Take();
    KGUI_Registry.SendDeletedIDsToLUA();
    EXPECT_EQ(Take(), std::vector<std::string>{"FROMKGUI_DELETEDIDS({[1]=4,[2]=3,[3]=2,});"});
    KGUI_Registry.SendDeletedIDsToLUA();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TreeTest, KindsOutsideTheTableMakeNothingAndAMissingParentGivesAParentlessElement) {
    EXPECT_EQ(KGUI_Registry.CreateElement(15, 0), nullptr);
    EXPECT_EQ(KGUI_Registry.CreateElement(-3, 0), nullptr);
    TKGUI_Element* loose = KGUI_Registry.CreateElement(TYPE_LABEL, 77);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->FParent, nullptr);
    EXPECT_FALSE(loose->FSpecial);
    EXPECT_EQ(KGUI_Registry.GetElement(loose->FID), loose);
    // It is freed with the GUI (the sanitizers' leak check sees it).
}

TEST_F(TreeTest, ChangeParentKeepsTheTreeATree) {
    TKGUI_Element* a = Make(TYPE_ELEMENT, 0, 10, 10, 100, 100);
    TKGUI_Element* b = Make(TYPE_ELEMENT, a->FID, 5, 5, 50, 50);
    TKGUI_Element* c = Make(TYPE_ELEMENT, b->FID, 1, 1, 5, 5);
    TKGUI_Element* other = Make(TYPE_ELEMENT, 0, 0, 0, 5, 5);
    EXPECT_FALSE(a->ChangeParent(a));
    EXPECT_FALSE(a->ChangeParent(c));
    EXPECT_FALSE(D().FCursor->ChangeParent(a)); // special elements never move
    EXPECT_EQ(c->FParent, b);
    // Nil means the desktop: drawn after its other children, position kept.
    EXPECT_TRUE(c->ChangeParent(nullptr));
    EXPECT_EQ(c->FParent, KGUIDesktop.get());
    EXPECT_EQ(D().Children().back().get(), c);
    EXPECT_EQ(c->GetAbsX(), 1);
    EXPECT_TRUE(b->ChangeParent(other));
    EXPECT_EQ(a->Children().size(), 0u);
    EXPECT_EQ(b->GetAbsX(), 5);
}

TEST_F(TreeTest, AnchorsFollowTheParentsGrowth) {
    struct Case {
        TKGUI_Anchor anchor;
        double x, y, w, h; // after the parent grows by 3 x 40
    } cases[] = {
        {SetAnchor(true, false, true, false), 10, 10, 20, 20},
        {SetAnchor(true, true, true, true), 10, 10, 23, 60},
        {SetAnchor(false, true, false, true), 13, 50, 20, 20},
        {SetAnchor(false, false, false, false), 11, 30, 20, 20},
        {SetAnchor(true, false, false, true), 10, 50, 20, 20},
    };
    for (const Case& c : cases) {
        TKGUI_Element* parent = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
        TKGUI_Element* e = Make(TYPE_ELEMENT, parent->FID, 10, 10, 20, 20);
        TKGUI_Element* grandChild = Make(TYPE_ELEMENT, e->FID, 0, 0, 5, 5);
        grandChild->FAnchor = SetAnchor(false, true, false, false);
        e->FAnchor = c.anchor;
        parent->SetWidth(103);
        parent->SetHeight(140);
        EXPECT_EQ(e->FX, c.x);
        EXPECT_EQ(e->FY, c.y);
        EXPECT_EQ(e->FW, c.w);
        EXPECT_EQ(e->FH, c.h);
        // A child follows its own parent's growth when that parent stretches.
        EXPECT_EQ(grandChild->FX, c.w - 20);
        EXPECT_EQ(e->FHasResized, c.x != 10 || c.y != 10 || c.w != 20 || c.h != 20);
        parent->Destroy();
    }
}

TEST_F(TreeTest, VisibilityEnabledStateAndAlphaAreInherited) {
    TKGUI_Element* a = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
    TKGUI_Element* b = Make(TYPE_ELEMENT, a->FID, 0, 0, 10, 10);
    a->FAlpha = 0.5f;
    b->FAlpha = 0.5f;
    EXPECT_FLOAT_EQ(b->GetAlpha(), 0.25f);
    a->FDisabled = true;
    EXPECT_FALSE(b->GetEnabled());
    EXPECT_TRUE(b->GetDisabled());
    a->FVisible = false;
    EXPECT_FALSE(b->Visibility());
    EXPECT_TRUE(b->FVisible);
}

TEST_F(TreeTest, VisibilityAndDisableCallbacksRunOnChangesOnly) {
    TKGUI_Element* e = Make(TYPE_ELEMENT, 0, 0, 0, 10, 10);
    e->FCallbacks[CALLBACK_HIDDEN] = "hidden(%id)";
    e->FCallbacks[CALLBACK_VISIBILITY] = "vis(%id,%vis)";
    e->FCallbacks[CALLBACK_DISABLED] = "off(%id)";
    e->SetVisible(true);
    EXPECT_TRUE(Take().empty());
    e->SetVisible(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"hidden(2)", "vis(2,False)"}));
    e->SetVisible(true);
    EXPECT_EQ(Take(), std::vector<std::string>{"vis(2,True)"});
    e->SetDisabled(true);
    e->SetDisabled(true);
    e->SetDisabled(false);
    EXPECT_EQ(Take(), std::vector<std::string>{"off(2)"});
}

std::vector<std::string> errors;
void RecordError(const std::string& type, const std::string& message, void*) {
    errors.push_back(type + ": " + message);
}

TEST_F(TreeTest, AttachingAScrollBarNamesWhatWentWrong) {
    SError_Callback = RecordError;
    errors.clear();
    TKGUI_Element* box = Make(TYPE_TEXTBOX, 0, 0, 0, 100, 100);
    TKGUI_Element* bar = Make(TYPE_SCROLLBAR, 0, 100, 0, 10, 100);
    TKGUI_Element* plain = Make(TYPE_ELEMENT, 0, 0, 0, 10, 10);
    box->SetScrollbar(bar->FID, 0);
    EXPECT_EQ(box->FScrollbar[0], bar);
    box->SetScrollbar(plain->FID, 0);
    EXPECT_EQ(box->FScrollbar[0], bar); // keeps the bar it had
    box->SetScrollbar(90, 1);
    EXPECT_EQ(box->FScrollbar[1], nullptr);
    EXPECT_EQ(errors,
              (std::vector<std::string>{"KGUI_Set: Element with ID <4> is not a TYPE_SCROLLBAR",
                                        "KGUI_Set: Unable to find Scrollbar with ID <90>"}));
    // A destroyed bar leaves no reference behind.
    bar->Destroy();
    EXPECT_EQ(box->FScrollbar[0], nullptr);
    SError_Callback = nullptr;
}

TEST_F(TreeTest, MaskedHitTestReadsTheMaskScaledToTheElement) {
    TKGUI_Element* e = Make(TYPE_ELEMENT, 0, 0, 0, 5, 3);
    // A 2 x 2 mask: only the top-right pixel is solid.
    e->FMask.W = 2;
    e->FMask.H = 2;
    e->FMask.Data = {0x02};
    EXPECT_FALSE(e->InArea(0, 0));
    EXPECT_TRUE(e->InArea(4, 0));
    EXPECT_FALSE(e->InArea(4, 2));
    EXPECT_FALSE(e->InArea(5, 0));
    // One pixel wide: the scaling would divide by zero; the first column is read.
    e->FW = 1;
    EXPECT_FALSE(e->InArea(0, 0));
    e->FMask.Data = {0x01};
    EXPECT_TRUE(e->InArea(0, 0));
}

// A mask file: a pixel whose alpha is above 126 is solid, rows counted from the image's top. A
// file that cannot be opened or read leaves no mask.
TEST_F(TreeTest, AMaskFileMakesPixelsOfAlphaAbove126Solid) {
    // 3 x 2, top row alphas 126, 127, 255; bottom row 0, 200, 126.
    const uint8_t alphas[6] = {126, 127, 255, 0, 200, 126};
    std::vector<uint8_t> rgba;
    for (uint8_t a : alphas)
        rgba.insert(rgba.end(), {10, 20, 30, a});
    const std::string png = EncodePNG_RGBA(rgba.data(), 3, 2);
    ASSERT_FALSE(png.empty());
    std::string asked;
    CustomTextureLoader = [&](std::string& name) -> std::unique_ptr<TStream> {
        asked = name;
        if (name == "mask.png")
            return std::make_unique<TMemoryStream>(std::vector<uint8_t>(png.begin(), png.end()));
        if (name == "broken.png")
            return std::make_unique<TMemoryStream>(std::vector<uint8_t>{0x89, 'P', 'N', 'G'});
        return nullptr;
    };
    TKGUI_Element* e = Make(TYPE_ELEMENT, 0, 0, 0, 3, 2);
    e->SetMask("mask.png");
    EXPECT_EQ(asked, "mask.png");
    ASSERT_EQ(e->FMask.W, 3);
    ASSERT_EQ(e->FMask.H, 2);
    EXPECT_EQ(e->FMask.Data, (std::vector<uint8_t>{0x16})); // bits 1, 2 and 4
    const bool solid[2][3] = {{false, true, true}, {false, true, false}};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(e->InArea(x, y), solid[y][x]) << x << "," << y;
    for (const char* bad : {"missing.png", "broken.png"}) {
        e->SetMask("mask.png");
        e->SetMask(bad);
        EXPECT_TRUE(e->FMask.Data.empty()) << bad;
        EXPECT_TRUE(e->InArea(0, 0)) << bad;
    }
    CustomTextureLoader = nullptr;
}

TEST_F(TreeTest, MaskedOverlapTestsThePixelsOverTheOtherElement) {
    // A 10 x 10 element whose 2 x 2 mask has only the bottom-right pixel solid: only its own
    // bottom-right pixel (9, 9) counts.
    TKGUI_Element* e = Make(TYPE_ELEMENT, 0, 0, 0, 10, 10);
    e->FMask.W = 2;
    e->FMask.H = 2;
    e->FMask.Data = {0x08};
    TKGUI_Element* other = Make(TYPE_ELEMENT, 0, 0, 0, 20, 20);
    EXPECT_TRUE(e->InAreaOfElement(0, 0, other));
    EXPECT_TRUE(e->InAreaOfElement(10, 10, other));
    EXPECT_FALSE(e->InAreaOfElement(11, 0, other)); // (20, 9) lies outside the other
    EXPECT_TRUE(e->InAreaOfElement(-9, -9, other)); // (0, 0) of the other
    EXPECT_FALSE(e->InAreaOfElement(-10, 0, other));
    // Sizes far beyond any screen, as a script may set them, still answer at once; the solid
    // bottom-right pixel is found.
    e->FW = e->FH = 100000000;
    other->FW = other->FH = 100000000;
    EXPECT_TRUE(e->InAreaOfElement(0, 0, other));
    e->FMask.Data = {0x00};
    EXPECT_FALSE(e->InAreaOfElement(0, 0, other));
}

TEST_F(TreeTest, FontTextsSplitIntoTheirFields) {
    TKGUI_Element* e = Make(TYPE_LABEL, 0, 0, 0, 5, 5);
    e->SetFontName("Trebuchet MS_70_Fixed_16_2.DFF;0.52;0.3;0.5;1");
    EXPECT_EQ(e->FFont.Name, "Trebuchet MS_70_Fixed_16_2.DFF");
    EXPECT_DOUBLE_EQ(e->FFont.Scale, 0.52);
    EXPECT_DOUBLE_EQ(e->FFont.MinRange, 0.3);
    EXPECT_DOUBLE_EQ(e->FFont.MaxRange, 0.5);
    EXPECT_EQ(e->FFont.CharGap, 1);
    EXPECT_EQ(e->FFont.Font, nullptr);
    e->SetFontName("plain");
    EXPECT_EQ(e->FFont.Name, "plain");
    EXPECT_EQ(e->FFont.Scale, 1.0);
    EXPECT_EQ(e->FFont.MinRange, 0);
    EXPECT_EQ(e->FFont.CharGap, 0);
    e->SetFontName("x;big;0.2");
    EXPECT_EQ(e->FFont.Scale, 1.0);
    EXPECT_DOUBLE_EQ(e->FFont.MinRange, 0.2);
}

TEST_F(TreeTest, SpecialChildrenAreHitFrontFirstAndDrawnFrontLast) {
    TKGUI_Element* a = KGUI_Registry.CreateElement(TYPE_ELEMENT, -1);
    TKGUI_Element* b = KGUI_Registry.CreateElement(TYPE_ELEMENT, -1);
    for (TKGUI_Element* e : {a, b}) {
        EXPECT_TRUE(e->FNoMouseEvent);
        e->FNoMouseEvent = false;
        e->FW = e->FH = 100;
        e->FCallbacks[CALLBACK_MOUSEDOWN] = "down(%id)";
    }
    // Index 0 is the cursor; a and b follow. Bring b to the front.
    b->BringToFront();
    EXPECT_EQ(D().SpecialChildren()[0].get(), b);
    D().MouseDown(0, 5, 5);
    EXPECT_EQ(Take(), std::vector<std::string>{"down(3)"});
    b->SendToBack();
    EXPECT_EQ(D().SpecialChildren().back().get(), b);
    D().MouseUp(0, 5, 5);
    Take();
    D().MouseDown(0, 5, 5);
    EXPECT_EQ(Take(), std::vector<std::string>{"down(2)"});
    // Drawn from the last to the first: the front one last.
    a->FColour = {1, 0, 0, 1};
    b->FColour = {0, 1, 0, 1};
    a->FVisible = b->FVisible = true;
    renderer->quads.clear();
    D().FColour.A = 0;
    D().Draw(false);
    ASSERT_GE(renderer->quads.size(), 2u);
    EXPECT_EQ(renderer->quads[renderer->quads.size() - 1].colour[0], 1); // a, at index 0..
    EXPECT_EQ(renderer->quads[renderer->quads.size() - 2].colour[1], 1);
}

TEST_F(TreeTest, SpecialChildrenFollowTheDesktopAndInheritFromIt) {
    // A special child is made under id -1, which names the desktop: the desktop is its parent
    // though it is not one of the desktop's children.
    TKGUI_Element* right = KGUI_Registry.CreateElement(TYPE_ELEMENT, -1);
    TKGUI_Element* centred = KGUI_Registry.CreateElement(TYPE_ELEMENT, -1);
    TKGUI_Element* stretched = KGUI_Registry.CreateElement(TYPE_ELEMENT, -1);
    EXPECT_EQ(right->FParent, KGUIDesktop.get());
    EXPECT_EQ(std::count_if(D().Children().begin(), D().Children().end(),
                            [&](const auto& c) { return c.get() == right; }),
              0);
    right->FX = 900;
    right->FAnchor = SetAnchor(false, true, true, false);
    centred->FX = 500;
    centred->FY = 300;
    centred->FAnchor = SetAnchor(false, false, false, false);
    stretched->FW = 1000;
    stretched->FAnchor = SetAnchor(true, true, true, true);
    const double w = D().FW, h = D().FH;
    D().SetWidth(w + 101);
    D().SetHeight(h + 3);
    EXPECT_EQ(right->FX, 1001);
    EXPECT_EQ(centred->FX, 550); // half of 101, truncated
    EXPECT_EQ(centred->FY, 301); // half of 3, truncated
    EXPECT_EQ(stretched->FW, 1101);
    EXPECT_EQ(stretched->FH, 53);
    // Hiding, disabling or fading the desktop reaches its special children too.
    D().FAlpha = 0.5f;
    EXPECT_FLOAT_EQ(right->GetAlpha(), 0.5f);
    D().FDisabled = true;
    EXPECT_FALSE(right->GetEnabled());
    D().FVisible = false;
    EXPECT_FALSE(right->Visibility());
}

TEST_F(TreeTest, ANewDesktopPaintsItsOpaqueBlackOverTheWholeWindow) {
    D().Draw(false);
    ASSERT_EQ(renderer->quads.size(), 1u);
    const RecordedQuad& q = renderer->quads[0];
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.w, kW);
    EXPECT_EQ(q.h, kH);
    EXPECT_EQ(q.colour, (std::array<float, 4>{0, 0, 0, 1}));
}

TEST_F(TreeTest, BevelledFillIsInsetAndBordersSurroundTheElement) {
    TKGUI_Element* e = Make(TYPE_ELEMENT, 0, 10, 20, 30, 40);
    e->FBevel = true;
    D().FNoDraw = true;
    D().Draw(false);
    ASSERT_EQ(renderer->quads.size(), 5u); // the fill and four bevel lines
    const RecordedQuad& fill = renderer->quads[0];
    EXPECT_EQ(fill.x, 11);
    EXPECT_EQ(fill.w, 28);
    EXPECT_EQ(fill.h, 38);
    EXPECT_EQ(fill.y, kH - 21 - 38);
    renderer->quads.clear();
    e->FBevel = false;
    e->FBorder._Type = TKGUI_BorderType::btOuter;
    e->FBorder.Size = 2;
    D().Draw(false);
    ASSERT_EQ(renderer->quads.size(), 5u);
    const RecordedQuad& left = renderer->quads[1];
    EXPECT_EQ(left.x, 8);
    EXPECT_EQ(left.w, 2);
    EXPECT_EQ(left.h, 44);
    EXPECT_EQ(left.colour, (std::array<float, 4>{0, 0, 1, 1}));
}

TEST_F(TreeTest, HiddenElementsDrawNothingUnlessForcedAndResizeRunsAtTheNextDraw) {
    TKGUI_Element* e = Make(TYPE_ELEMENT, 0, 0, 0, 30, 40);
    Make(TYPE_ELEMENT, e->FID, 0, 0, 5, 5);
    e->FCallbacks[CALLBACK_RESIZED] = "resized(%id)";
    D().FNoDraw = true;
    e->FVisible = false;
    D().Draw(false);
    EXPECT_TRUE(renderer->quads.empty());
    e->Draw(true);
    EXPECT_EQ(renderer->quads.size(), 2u);
    e->SetWidth(60);
    Take();
    e->FVisible = true;
    D().Draw(false);
    EXPECT_EQ(Take(), std::vector<std::string>{"resized(2)"});
    D().Draw(false);
    EXPECT_TRUE(Take().empty());
}

// Frame times of exactly a tenth of a second for the texture animation.
int64_t animTicks = 0;
int64_t AnimTicks() {
    return animTicks;
}
int64_t AnimTicksPerSecond() {
    return 1000;
}

// Records which frame of a four-frame strip (100 pixels a frame) each quad shows.
class AnimFrameRenderer : public NullRenderer {
public:
    using NullRenderer::NullRenderer;
    void QuadRender(float x, float y, float w, float h, float tx, float ty, float tw, float th,
                    bool fx, bool fy) override {
        NullRenderer::QuadRender(x, y, w, h, tx, ty, tw, th, fx, fy);
        frames.push_back(static_cast<int32_t>(std::lround(tx * 4)));
    }
    std::vector<int32_t> frames;
};

// A strip of four frames at ten frames a second: played once it stops on its last frame and
// tells the scripts once; mirrored it runs forward, then backward, and starts again.
TEST_F(TreeTest, TextureAnimationsEndOnTheirLastFrameOrRunBackAndForth) {
    animTicks = 0;
    THiRes_SimpleTimer::Counter = AnimTicks;
    THiRes_SimpleTimer::Frequency = AnimTicksPerSecond;
    SystemTimer = std::make_unique<THiRes_Timer>();
    AnimFrameRenderer frames(kW, kH);
    Renderer = &frames;
    D().FNoDraw = true;
    struct Case {
        bool loop, mirror;
        std::vector<int32_t> shown;
        size_t animEnds;
        bool playing;
    };
    const Case cases[] = {
        {false, false, {0, 1, 2, 3, 3, 3}, 1, false},
        {true, false, {0, 1, 2, 3, 0, 1}, 0, true},
        {true, true, {0, 1, 2, 3, 3, 2, 1, 0, 0, 1}, 0, true},
    };
    for (const Case& c : cases) {
        TKGUI_Element* e = Make(TYPE_ELEMENT, 0, 0, 0, 100, 100);
        TKGUI_Texture& t = e->FTextures[0];
        t.Filename = "<NODELETE>";
        t.ID = 9;
        t.Width = 400;
        t.Height = 100;
        t.Anim = {true, 100, 100, 4, 10, false, c.mirror};
        e->FLoopAnim = c.loop;
        e->FCallbacks[CALLBACK_ANIMEND] = "animend %id";
        Take();
        frames.frames.clear();
        for (size_t i = 0; i < c.shown.size(); ++i) {
            animTicks += 100;
            SystemTimer->Refresh();
            D().Draw(false);
        }
        EXPECT_EQ(frames.frames, c.shown) << c.loop << c.mirror;
        EXPECT_EQ(std::count(chunks.begin(), chunks.end(), "animend " + std::to_string(e->FID)),
                  static_cast<std::ptrdiff_t>(c.animEnds))
            << c.loop << c.mirror;
        EXPECT_EQ(e->FPlayAnim, c.playing) << c.loop << c.mirror;
        e->Destroy();
    }
    Renderer = renderer.get();
    THiRes_SimpleTimer::Counter = platform::QueryPerformanceCounter;
    THiRes_SimpleTimer::Frequency = platform::QueryPerformanceFrequency;
    SystemTimer = std::make_unique<THiRes_Timer>();
}

} // namespace
} // namespace kelm::test
