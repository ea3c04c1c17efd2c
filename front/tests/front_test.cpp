#include "core/archive/pak_globals.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/startup/app_exit.h"
#include "core/startup/command_line.h"
#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "front/app_quit.h"
#include "front/dx_controls.h"
#include "front/game_screen.h"
#include "front/main_window.h"
#include "front/profiles.h"
#include "front/startup_steps.h"
#include "lua/lua_instance.h"
#include "platform/dialog.h"
#include "platform/tests/support/temp_folder.h"
#include "render/ogl.h"

#include <SDL.h>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <lua5.2/lua.h>
#include <thread>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

class FrontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsGlobals();
        DebugLogReset();
        ErrorSystemReset();
        dir = folder_.Str();
        ExeDir = WritableFolder = dir;
        setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
    }
    void TearDown() override {
        ResetParams();
        HlavniOknoHW = nullptr;
        ExeDir.clear();
        WritableFolder.clear();
    }
    test::TempFolder folder_;
    std::string dir;
};

TEST_F(FrontTest, MessageLoopEndsWhenTheMainWindowCloses) {
    auto window = platform::Window::Create({});
    HlavniOknoHW = window.get();
    int others = 0;
    MainWndProcHook = [&](const platform::Message& msg) {
        if (msg.message != platform::WM_CLOSE) ++others;
        MainWndProc(msg);
    };
    window->Post(platform::WM_KEYDOWN, 0x41);
    window->Post(platform::WM_CLOSE);
    MsgLoop();
    EXPECT_EQ(others, 1);
    EXPECT_TRUE(AutoShutdownRunning());
    AbortAutoShutdown();
    MainWndProcHook = nullptr;
}

TEST_F(FrontTest, MessageLoopRaisesAWorkerThreadsError) {
    auto window = platform::Window::Create({});
    HlavniOknoHW = window.get();
    RegisterFrontThreadErrors();
    // Two filled slots: the window procedure's is raised first, with its prefix.
    std::thread([] { ExtrnExceptionMasterServer.Set("no route"); }).join();
    WndProcException.Set("bad key");
    try {
        MsgLoop();
        ADD_FAILURE() << "the loop should have raised";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "WndProc: bad key");
    }
    try {
        MsgLoop();
        ADD_FAILURE() << "the loop should have raised";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "MasterServer thread error:  no route");
    }
}

TEST_F(FrontTest, WholeLifeStartsHeadlessOrOnTheDummyDisplayAndEndsOnSigterm) {
    SetParams({"kelmfull", "SKIP", "CUSTOMRES", "640", "480"});
    PDebugInit({"kelmfull"});
    InstallQuitSignals();
    FrontModuleInitialization();
    TKelmInitSteps steps = KelmInitSteps();
    // The game's data is not needed for the window's life (the global initialisation has tests
    // of its own over a game folder).
    steps.GlobalInitialization = [] {};
    bool luaRan = false;
    steps.CauseWait = [&](uint32_t) {
        // By the first action the GUI's Lua state is open and sized.
        LUAScript->ToLua("started = ScrWidth == 640 and ScrHeight == 480");
        luaRan = true;
    };
    bool sawWindow = false;
    bool sized = false;
    steps.MsgLoop = [&] {
        sawWindow = HlavniOknoHW != nullptr && GameScreen != nullptr;
        lua_getglobal(LUAScript->Lua(), "started");
        sized = lua_toboolean(LUAScript->Lua(), -1);
        lua_pop(LUAScript->Lua(), 1);
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::raise(SIGTERM);
        }).detach();
        MsgLoop();
    };
    KelmInit(steps);
    EXPECT_TRUE(luaRan);
    EXPECT_TRUE(sized);
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(ScrWidth, 640);
    // The shutdown ran: watchdog stopped, window, screen and Lua gone.
    EXPECT_FALSE(AutoShutdownRunning());
    EXPECT_EQ(HlavniOknoHW, nullptr);
    EXPECT_EQ(Renderer, nullptr);
    EXPECT_EQ(GameScreen, nullptr);
    EXPECT_FALSE(LUAScript->IsOpen());
    EXPECT_TRUE(StrictErrorSystem);
    UIDrawTickProc = nullptr;
}

// The profile screen's delete asks the player; without an answer it would never delete.
TEST_F(FrontTest, TheProfileQuestionAndTheGuiRestartAreBound) {
    ProfileQuestion = nullptr;
    FrontModuleInitialization();
    ASSERT_TRUE(ProfileQuestion);
    // The GUI restart's steps are all bound too.
    EXPECT_TRUE(GuiRestartSteps.GuiRestartStopMusic);
    EXPECT_TRUE(GuiRestartSteps.GuiRestartReload);
    EXPECT_TRUE(GuiRestartSteps.GuiRestartSwitchProfile);
    platform::ScopedDialogScript script({platform::IDYES, platform::IDNO});
    const std::vector<std::u16string> answers{u"Yes", u"No"};
    EXPECT_EQ(ProfileQuestion(u"Erase the profile?", answers), 0);
    EXPECT_EQ(ProfileQuestion(u"Erase the profile?", answers), 1);
    ASSERT_EQ(script.Boxes().size(), 2u);
    EXPECT_EQ(script.Boxes()[0].text, "Erase the profile?");
    EXPECT_EQ(script.Boxes()[0].flags & platform::MB_YESNO, platform::MB_YESNO);
}

TEST_F(FrontTest, WholeLifeEndsWhenTheWindowIsClosed) {
    SetParams({"kelmfull", "SKIP", "WINDOW", "CUSTOMRES", "640", "480"});
    PDebugInit({"kelmfull"});
    FrontModuleInitialization();
    TKelmInitSteps steps = KelmInitSteps();
    steps.GlobalInitialization = [] {};
    steps.CauseWait = [](uint32_t) {};
    bool headless = true;
    steps.MsgLoop = [&] {
        headless = HlavniOknoHW->Headless();
        // The window manager's close button.
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            SDL_PushEvent(&e);
        }).detach();
        MsgLoop();
    };
    KelmInit(steps);
    if (headless) GTEST_SKIP() << "no display driver";
    EXPECT_FALSE(AutoShutdownRunning());
    EXPECT_EQ(HlavniOknoHW, nullptr);
    EXPECT_FALSE(LUAScript->IsOpen());
    UIDrawTickProc = nullptr;
}

} // namespace
} // namespace kelm
