// Starting, closing and restarting the GUI: what each start runs and in which order, fresh ids
// after every start, a restart asked inside a callback carried out only when checked, deleted
// ids of a closed GUI never reported, the fonts listed for the scripts.
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/tests/pak_test_util.h"
#include "core/text/file_hooks.h"
#include "gl_fixture.h"
#include "kgui/kgui_start.h"
#include "kgui_fixture.h"

#include <fstream>
#include <iterator>

namespace kelm::test {
namespace {

// Runs the GUI's start, close and restart against hooks that only note that they were called. Each
// test goes through KGUIStart, then compares two records: steps, filled by the hooks, and the
// script chunks that Take returns and empties. The hooks are globals holding lambdas that capture
// the fixture, so they are set before a start and cleared in TearDown. The start script hook also
// notes the desktop's size at that moment, which tells the size the scripts saw from the one the
// window gets later.
class StartTest : public KguiTest {
protected:
    void SetUp() override {
        KguiTest::SetUp();
        // The base fixture has already built a tree; it is freed here so that KGUIStart begins
        // with none and ids count from 0 again.
        KGUI_FreeTree();
        KGUI_FontFiles = [] { return std::vector<std::string>{}; };
        KGUI_LuaOpen = [this] { steps.push_back("open"); };
        MakeLUADebug = [this] { steps.push_back("debug panel"); };
        KGUI_IncludeStartScript = [this] {
            steps.push_back("start script");
            scriptDesktop = {KGUIDesktop->FW, KGUIDesktop->FH};
            // The script builds its first screen.
            KGUI_Registry.CreateElement(TYPE_LABEL, 0);
        };
        CustomKGUIInitEnd = [this] { steps.push_back("init end"); };
        CustomKGUIReset = [this] { steps.push_back("reset"); };
    }
    // Closes the GUI while the hooks are still set, then clears them, because their lambdas point
    // into this fixture and must not outlive it. The base TearDown comes last.
    void TearDown() override {
        KGUIClose();
        KGUI_LuaOpen = nullptr;
        MakeLUADebug = nullptr;
        KGUI_IncludeStartScript = nullptr;
        CustomKGUIInitEnd = nullptr;
        CustomKGUIReset = nullptr;
        KGUI_FontFiles = nullptr;
        ClearTestFiles();
        KguiTest::TearDown();
    }
    std::vector<std::string> steps;
    std::pair<double, double> scriptDesktop;
};

TEST_F(StartTest, AStartRunsItsStepsInOrderAndGivesTheDesktopAndCursorTheFirstIds) {
    KGUIStart(800, 600, false);
    EXPECT_EQ(steps, (std::vector<std::string>{"reset", "open", "debug panel", "start script",
                                               "init end"}));
    ASSERT_TRUE(KGUIDesktop);
    EXPECT_EQ(KGUI_Registry.GetElement(0), KGUIDesktop.get());
    EXPECT_EQ(KGUIDesktop->FCursor->FID, 1);
    // The label made by the start script hook: the desktop has id 0 and the cursor 1, so the first
    // script element gets 2.
    EXPECT_EQ(KGUI_Registry.GetElement(2)->FParent, KGUIDesktop.get());
    // The size noted inside the script hook is still the default; 800 x 600 shows only once the
    // start has returned.
    EXPECT_EQ(scriptDesktop, (std::pair<double, double>{1024, 768}));
    EXPECT_EQ(KGUIDesktop->FW, 800);
    EXPECT_EQ(KGUIDesktop->FH, 600);
    const std::vector<std::string> ran = Take();
    ASSERT_GE(ran.size(), 9u);
    // rfind with position 0 is a prefix test, so the seed itself may differ from run to run.
    EXPECT_EQ(ran[0].rfind("math.randomseed(", 0), 0u);
    EXPECT_EQ(ran[1], "ScrWidth=800");
    EXPECT_EQ(ran[2], "ScrHeight=600");
    EXPECT_EQ(ran[3],
              "default_font=\"Trebuchet MS_70_Fixed_16_2.DFF;0.52;0.3;0.5;1\"; japanese=false;");
    EXPECT_EQ(ran[4], "function Init() end;");
    EXPECT_EQ(ran[5], "function FROMKGUI_INITEND() Init(); end;");
    EXPECT_EQ(ran[6], "FROMKGUI_INITEND();");
    EXPECT_EQ(ran[7], "FontList = {};");
    EXPECT_EQ(KGUI_DefaultFontChunk(true),
              "default_font=\"Arial Unicode MS 19,0.DFF\"; japanese=true;");
}

// The scripts see the default desktop of 1024 x 768; the window's size comes afterwards and the
// elements they anchored follow it.
TEST_F(StartTest, TheScriptsAnchorTheirElementsToTheDefaultDesktop) {
    struct Placed {
        TKGUI_Anchor anchor;
        TKGUI_Size expected; // after a start at 800 x 600
    };
    // SetAnchor takes left, right, top, bottom. The desktop changes by 800 - 1024 = -224 and 600 -
    // 768 = -168. A right and bottom anchor moves by all of it (900 - 224 = 676), no anchor by
    // half (900 - 112 = 788), and all four resize instead: 100 - 224 = -124, a negative width that
    // is not clamped.
    const Placed cases[] = {
        {SetAnchor(true, false, true, false), {900, 700, 100, 50}},   // left and top: stays
        {SetAnchor(false, true, false, true), {676, 532, 100, 50}},   // right and bottom: moves
        {SetAnchor(true, true, true, true), {900, 700, -124, -118}},  // all four: shrinks
        {SetAnchor(false, false, false, false), {788, 616, 100, 50}}, // none: keeps centred
    };
    std::vector<TKGUI_Element*> made;
    KGUI_IncludeStartScript = [&] {
        for (const Placed& p : cases) {
            TKGUI_Element* e = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0);
            e->FAnchor = p.anchor;
            e->SetXYWH(900, 700, 100, 50);
            made.push_back(e);
        }
    };
    KGUIStart(800, 600, false);
    EXPECT_EQ(KGUIDesktop->FW, 800);
    EXPECT_EQ(KGUIDesktop->FH, 600);
    ASSERT_EQ(made.size(), std::size(cases));
    for (size_t i = 0; i < made.size(); ++i) {
        const TKGUI_Size s = made[i]->GetSize(), want = cases[i].expected;
        EXPECT_EQ(s.X, want.X) << i;
        EXPECT_EQ(s.Y, want.Y) << i;
        EXPECT_EQ(s.W, want.W) << i;
        EXPECT_EQ(s.H, want.H) << i;
    }
}

// KGUI_Restart only leaves a request. KGUI_Restart_Check(false) reports it and leaves it standing,
// which is why it is asked twice; KGUI_Restart_Check(true) closes the GUI and uses the request up,
// so the next check returns false.
TEST_F(StartTest, ARestartAskedInACallbackWaitsForTheFrameAndFreesEverything) {
    KGUIStart(640, 480, false);
    TKGUI_Element* button = KGUI_Registry.CreateElement(TYPE_ELEMENT, 0);
    button->FCallbacks[CALLBACK_MOUSECLICK] = "restart";
    actions["restart"] = [] { KGUI_Restart(); };
    // Elements of every owner: children, a special child, a parentless one.
    for (int i = 0; i < 20; ++i)
        KGUI_Registry.CreateElement(i % 2 ? TYPE_EDIT : TYPE_TEXTBOX, button->FID)->FX = 300;
    // Parent -1 makes a special child of the desktop, while the unknown parent 999 gives an
    // element with no parent. Neither is reached through the button, yet the count must still fall
    // to 0.
    KGUI_Registry.CreateElement(TYPE_SCROLLBOX, -1);
    KGUI_Registry.CreateElement(TYPE_LABEL, 999);
    KGUIDesktop->MouseDown(0, 5, 5);
    KGUIDesktop->MouseUp(0, 5, 5);
    // Nothing was torn down inside the callback.
    EXPECT_EQ(KGUI_Registry.GetElement(button->FID), button);
    EXPECT_TRUE(KGUI_Restart_Check(false));
    EXPECT_TRUE(KGUI_Restart_Check(false));
    // A deletion the scripts were never told about stays untold.
    KGUI_Registry.GetElement(5)->Destroy();
    // Drops the chunks recorded so far, so the loop at the end sees only what the close, the
    // second start and its first frame ran.
    Take();
    EXPECT_TRUE(KGUI_Restart_Check(true));
    EXPECT_FALSE(KGUIDesktop);
    EXPECT_EQ(KGUI_Registry.Count(), 0);
    EXPECT_EQ(KGUI_PendingFreeCount(), 0u);
    EXPECT_FALSE(KGUI_Restart_Check(true));
    KGUIStart(640, 480, false);
    EXPECT_EQ(KGUIDesktop->FCursor->FID, 1);
    // The desktop, the cursor and the script's label: nothing of the first GUI is left.
    EXPECT_EQ(KGUI_Registry.Count(), 3);
    // Deleted ids are reported while drawing, so without this frame the loop below would prove
    // nothing.
    KGUIDesktop->Draw(false);
    for (const std::string& c : Take())
        EXPECT_EQ(c.find("FROMKGUI_DELETEDIDS"), std::string::npos) << c;
}

TEST_F(StartTest, TheLoadedFontsAreListedForTheScripts) {
    std::ifstream in(std::string(KELM_FONT_DIR) + "/DejaVuSans.dff", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    InstallTestFileLoader();
    SetTestFile("fonts\\Sans.dff", bytes);
    SetTestFile("fonts\\Sans#2.dff", bytes);
    // Four names are offered but two load: one has no extension and one has no file behind it.
    KGUI_FontFiles = [] {
        return std::vector<std::string>{"fonts\\Sans.dff", "fonts\\Sans#2.dff", "fonts\\noext",
                                        "fonts\\missing.dff"};
    };
    KGUIStart(640, 480, false);
    EXPECT_EQ(FontNames(), (std::vector<std::string>{"\\fonts\\Sans.dff", "\\fonts\\Sans#2.dff"}));
    std::vector<std::string> ran = Take();
    const auto list = std::find(ran.begin(), ran.end(), "FontList = {};");
    ASSERT_NE(list, ran.end());
    // Comparing up to the end also proves that no chunk follows the list. The count is first set
    // to 2, the fonts loaded, and ends as 1, the entries listed.
    EXPECT_EQ(std::vector<std::string>(list, ran.end()),
              (std::vector<std::string>{"FontList = {};", "FontListCount = 2;",
                                        "FontList[1] = \"Sans.dff\";", "FontListCount = 1;"}));
}

// The start lists the archives' folder "fonts\\", not a folder of that name on the disk.
TEST_F(StartTest, TheFontFilesAreListedFromTheArchives) {
    const std::string dir = FreshFolder().string() + "/", exeDir = EXEDir;
    // Must come before the TPak is made, as the archive is named only "game" and lies in this
    // fresh folder.
    SetExeDir(dir);
    FreeGamePaks();
    WriteFile(dir + "fonts/Disk.dff", "not listed");
    ArchiveComposer game;
    game.Add("fonts\\Sans.dff", "a").Add("Fonts\\Mono.dff", "b").Add("other\\x.dff", "c");
    const std::vector<uint8_t> bytes = game.Build();
    WriteFile(dir + "game.QVP", {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    GamePak = std::make_unique<TPak>("game", "", "game");
    // Mono was added second and under "Fonts", yet comes first and under "fonts": the result is
    // sorted and the folder matches in either case.
    EXPECT_EQ(ArchiveFontFiles(), (std::vector<std::string>{"fonts\\Mono.dff", "fonts\\Sans.dff"}));
    FreeGamePaks();
    SetExeDir(exeDir);
}

TEST_F(StartTest, LuaErrorsGoToTheErrorDialog) {
    std::u16string shown;
    KGUI_LuaErrorDialog = [&](const std::u16string& m) { shown = m; };
    // The two UTF-8 bytes C3 A9 become the one UTF-16 unit 00E9: 3 * 64 + 41 = 233.
    KGUI_Err("bad \xC3\xA9");
    EXPECT_EQ(shown, u"bad \u00E9");
    // TearDown does not clear this hook, and its lambda refers to the local string, so it has to
    // go before the test returns.
    KGUI_LuaErrorDialog = nullptr;
}

} // namespace
} // namespace kelm::test
