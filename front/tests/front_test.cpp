/*
 * Drives the front end's message loop from the test's own thread and checks two ways out of it: a
 * close message to the main window, which leaves the automatic shutdown running, and an error held
 * in a thread error slot, which comes out as an Exception. Both tests put their window in
 * HlavniOknoHW and queue the messages or fill the slots before MsgLoop starts.
 */
#include "core/archive/pak_globals.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/diag/thread_errors.h"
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
#include "front/tests/support/front_life_fixture.h"
#include "lua/lua_instance.h"
#include "platform/dialog.h"
#include "platform/tests/support/temp_folder.h"
#include "render/ogl.h"

#include <SDL.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <lua5.2/lua.h>
#include <thread>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

using FrontTest = test::FrontLifeTest;

TEST_F(FrontTest, MessageLoopEndsWhenTheMainWindowCloses) {
    auto window = platform::Window::Create({});
    HlavniOknoHW = window.get();
    int others = 0;
    // The hook passes each message on to MainWndProc, so the loop still ends by the normal close
    // handling while the test counts.
    MainWndProcHook = [&](const platform::Message& msg) {
        if (msg.message != platform::WM_CLOSE) ++others;
        MainWndProc(msg);
    };
    // Posted ahead of the close so that it is handled before the loop ends; it is the one message
    // counted in others.
    window->Post(platform::WM_KEYDOWN, 0x41);
    window->Post(platform::WM_CLOSE);
    MsgLoop();
    EXPECT_EQ(others, 1);
    EXPECT_TRUE(AutoShutdownRunning());
    AbortAutoShutdown();
    // The hook holds a reference to the local others, so it must go before the test returns.
    MainWndProcHook = nullptr;
}

TEST_F(FrontTest, MessageLoopRaisesAWorkerThreadsError) {
    auto window = platform::Window::Create({});
    HlavniOknoHW = window.get();
    RegisterFrontThreadErrors();
    // Two filled slots: the window procedure's is raised first, with its prefix.
    std::thread([] { ExtrnExceptionMasterServer.Set("no route"); }).join();
    // Filled after the worker has been joined, yet raised first: the order follows the slots, not
    // the time of the errors.
    WndProcException.Set("bad key");
    try {
        MsgLoop();
        ADD_FAILURE() << "the loop should have raised";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "WndProc: bad key");
    }
    // Raising an error empties its slot, so the second run gets past WndProc and reaches the
    // worker's text.
    try {
        MsgLoop();
        ADD_FAILURE() << "the loop should have raised";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "MasterServer thread error:  no route");
    }
    // The names the crash report gives these sources.
    const struct {
        TThreadErrorText* slot;
        const char* name;
    } names[] = {{&WndProcException, "WndProc"},
                 {&ExtrnExceptionMasterServer, "Master Server thread"}};
    for (const auto& n : names) {
        const auto& slots = ThreadErrorSlots();
        const auto slot = std::find_if(slots.begin(), slots.end(),
                                       [&](const TThreadErrorSlot& s) { return s.slot == n.slot; });
        // Stops here if the slot is not registered, because the next line would dereference the
        // end iterator.
        ASSERT_NE(slot, slots.end()) << n.name;
        EXPECT_EQ(slot->name, n.name);
    }
}

} // namespace
} // namespace kelm
