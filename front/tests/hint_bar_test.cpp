// The hint bar: the pictures by type, the scripts' element, the hover text, the slide along the
// bar with 22 pixels between hints, expiry, chat lines and clicks.
#include "core/startup/global_init.h"
#include "front/game_hints.h"
#include "front/hint_bar.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "kgui/kgui_types.h"
#include "map/view_rect.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

// Exercises the hint bar on a real interface tree, with the clock and the Lua call replaced by
// hooks. AddHint sends a MakeHint statement through RunLua; the hook creates a hidden child of the
// bar and leaves its number in HINT_Element, which ties the hint to its element. HintTick then
// places, moves and expires hints by the time in now, which the tests advance by hand, and
// KGUI_DoHint handles the clicks.
class HintBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        KGUI_MakeDesktop(800, 600);
        TKGUI_Element* bar = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0);
        // A fractional width: the positions checked below count from 300, so the fraction is
        // dropped.
        bar->FW = 300.7;
        KGUI_Hintbar = bar->FID;
        Multiplayer = true; // no tip prefix, no campaign line
        for (THintParams& p : GameHintsParams)
            p = {};
        HintHooks.Clock = [this] { return now; };
        // The scripts' MakeHint: a hidden element, handed back unless the test says otherwise.
        HintHooks.RunLua = [this](const std::string& statement) {
            statements.push_back(statement);
            if (!makeElements) return;
            TKGUI_Element* e = KGUI_Registry.CreateElement(TYPE_ELEMENT, KGUI_Hintbar);
            e->FVisible = false;
            HINT_Element = e->FID;
        };
    }
    void TearDown() override {
        // Hints refer to elements by number, so they are cleared while the tree still exists.
        ClearHints();
        HintHooks = {};
        KGUI_Hintbar = 0;
        Multiplayer = false;
        for (THintParams& p : GameHintsParams)
            p = {};
        KGUI_FreeTree();
    }
    TKGUI_Element* element(size_t i) { return KGUI_Registry.GetElement(GameHints[i]->Element); }

    uint32_t now = 5000;
    bool makeElements = true;
    std::vector<std::string> statements;
};

TEST_F(HintBarTest, PicturesByTypeAreBareFileNamesWithPng) {
    // Both the folders and the old extension go: only "event" is kept and ".png" is added.
    GameHintsParams[1].FName = "Amer\\640\\GameScreen\\sub\\event.tga";
    GameHintsParams[2].FName = "plain";
    EXPECT_EQ(HintPicture(1), "event.png");
    EXPECT_EQ(HintPicture(2), "plain.png");
    EXPECT_EQ(HintPicture(3), "hint-default.png");
    EXPECT_EQ(HintPicture(300), "hint-default.png");
    AddHint(u"x", 0, 1, -1, -1);
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0], "QV_SETHINTELEMENT(MakeHint([=====[event.png]=====]));");
}

TEST_F(HintBarTest, HintsSlideLeftAndQueueTwentyTwoPixelsApart) {
    AddHint(u"\r\rfirst line\rsecond", 0, 2, -1, -1);
    AddHint(u"other", 0, 2, -1, -1);
    ASSERT_EQ(GameHints.size(), 2u);
    EXPECT_EQ(element(0)->FCallbacks[CALLBACK_MOUSEDOWN],
              "FROMKGUI_HINT_HIDE();QV_HINTCLICK(%id,%b);");
    EXPECT_EQ(GameHints[0]->Hint, u"\r\rfirst line\rsecond") << "the click shows the whole text";
    HintTick();
    // Both enter 20 pixels left of the bar's right end (300); the second waits right of the first.
    EXPECT_EQ(element(0)->FX, 280);
    EXPECT_EQ(element(1)->FX, 302);
    EXPECT_TRUE(element(0)->FVisible);
    // Hints move one pixel per millisecond: 100 ms take the first from 280 to 180, and the second
    // follows 22 pixels behind.
    now += 100;
    HintTick();
    EXPECT_EQ(element(0)->FX, 180);
    EXPECT_EQ(element(1)->FX, 202);
    // 1000 ms would carry the first far past the left end, so it stops at 0 and the second at 0 +
    // 22.
    now += 1000;
    HintTick();
    EXPECT_EQ(element(0)->FX, 0) << "the first stops at the bar's left end";
    EXPECT_EQ(element(1)->FX, 22);
}

TEST_F(HintBarTest, ExpiryChatLinesMissingElementsAndClicks) {
    AddHint(u"lasting", 0, 0, -1, -1);
    AddHint(u"short", 10000, 1, 5, 6);
    ASSERT_EQ(GameHints.size(), 2u);
    const int32_t shortElement = GameHints[1]->Element;
    // The hint was added with a life of 10000 ms, so this is one millisecond past its end. A life
    // of 0 means no expiry, which keeps the other one.
    now += 10001;
    HintTick();
    ASSERT_EQ(GameHints.size(), 1u);
    EXPECT_EQ(GameHints[0]->Hint, u"lasting") << "no expiry: kept";
    EXPECT_EQ(KGUI_Registry.GetElement(shortElement), nullptr);

    statements.clear();
    AddHint(u"chat", 60000, 23, -1, -1);
    EXPECT_TRUE(statements.empty()) << "a chat line makes no hint";
    EXPECT_EQ(GameHints.size(), 1u);

    makeElements = false;
    AddHint(u"no element", 0, 0, -1, -1);
    EXPECT_EQ(GameHints.size(), 1u) << "a hint the scripts made no element for is not kept";

    // A left click shows the text and, with "go", centres the view on a hint's hex.
    makeElements = true;
    AddHint(u"right click", 0, 0, -1, -1);
    std::vector<std::u16string> shown;
    HintHooks.ShowHint = [&](const std::u16string& text, bool withGo) {
        shown.push_back(text + (withGo ? u" go" : u""));
        return withGo;
    };
    // A click that is not a left click removes the hint without showing it.
    KGUI_DoHint(GameHints[1]->Element, false);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(GameHints.size(), 1u);
    // This hint was added with -1, -1 for its hex, so ShowHint is asked without "go" and no " go"
    // is appended.
    KGUI_DoHint(GameHints[0]->Element, true);
    EXPECT_EQ(shown, std::vector<std::u16string>{u"lasting"});
    EXPECT_TRUE(GameHints.empty());
    // No hint is left by now, so a number that matches nothing must simply be ignored.
    KGUI_DoHint(12345, true);
}

} // namespace
} // namespace kelm
