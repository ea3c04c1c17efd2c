// The front end's whole life as the programs' wiring connects it: started headless or on the
// dummy display, ended by a signal or by the window's close button, its questions and GUI
// restart bound.
#include "core/archive/pak_globals.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/startup/app_exit.h"
#include "core/startup/command_line.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "core/startup/language_choice.h"
#include "core/startup/mod_qvps.h"
#include "front/app_quit.h"
#include "front/comm_panel.h"
#include "front/custom_particles.h"
#include "front/dialogs_init.h"
#include "front/dx_controls.h"
#include "front/game_screen.h"
#include "front/main_window.h"
#include "front/particle_lua.h"
#include "front/profiles.h"
#include "front/start_objects.h"
#include "front/startup_steps.h"
#include "front/tests/support/front_life_fixture.h"
#include "lua/lua_instance.h"
#include "pictures/screenshot.h"
#include "platform/dialog.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/wiring/front_module_wiring.h"
#include "render/ogl.h"
#include "rules/gameinit.h"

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

using FrontModuleTest = test::FrontLifeTest;

TEST_F(FrontModuleTest, WholeLifeStartsHeadlessOrOnTheDummyDisplayAndEndsOnSigterm) {
    SetParams({"kelmfull", "SKIP", "CUSTOMRES", "640", "480"});
    PDebugInit({"kelmfull"});
    InstallQuitSignals();
    WireFrontModule();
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
TEST_F(FrontModuleTest, TheProfileQuestionAndTheGuiRestartAreBound) {
    ProfileQuestion = nullptr;
    WireFrontModule();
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

TEST_F(FrontModuleTest, WholeLifeEndsWhenTheWindowIsClosed) {
    SetParams({"kelmfull", "SKIP", "WINDOW", "CUSTOMRES", "640", "480"});
    PDebugInit({"kelmfull"});
    WireFrontModule();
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

// The global initialisation reaches the front end's start objects, the rules load the particle
// images, and the game's screenshots go to the clipboard.
TEST_F(FrontModuleTest, TheStartObjectsAreBound) {
    WireFrontModule();
    EXPECT_EQ(AddModQVPsHook, &AddModQVPs);
    EXPECT_EQ(InitDialogsHook, &InitDialogs);
    EXPECT_EQ(CommPanelInitHook, &CommPanelInit);
    EXPECT_EQ(CustomParticleLuaHook, &CreateCustomParticleLUA);
    EXPECT_EQ(TextoutLoadFntHook, &ChooseTextLayerFont);
    EXPECT_TRUE(ClearParticleImagesHook && AddParticleImageHook);
    EXPECT_TRUE(ScreenshotToClipboard) << "the game's screenshots go to the clipboard";
    ScreenshotToClipboard = nullptr;
    ClearParticleImagesHook = nullptr;
    AddParticleImageHook = nullptr;
}

} // namespace
} // namespace kelm
