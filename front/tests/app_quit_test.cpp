// Quitting closes the main window and starts one shutdown watchdog; keys and the mouse position
// go through the main window, and nothing happens without one.
#include "core/startup/app_exit.h"
#include "core/startup/globals.h"
#include "front/app_quit.h"

#include <gtest/gtest.h>
#include <memory>

namespace kelm {
namespace {

class AppQuitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettingsGlobals();
        window = platform::Window::Create({});
        HlavniOknoHW = window.get();
    }
    void TearDown() override {
        AbortAutoShutdown();
        HlavniOknoHW = nullptr;
        Timedemo = false;
    }
    std::unique_ptr<platform::Window> window;
};

TEST_F(AppQuitTest, SignalAppExitStartsOneWatchdogAndClosesTheMainWindow) {
    EXPECT_FALSE(AutoShutdownRunning());
    SignalAppExit();
    SignalAppExit();
    EXPECT_TRUE(AutoShutdownRunning());
    platform::Message m;
    ASSERT_TRUE(window->Peek(m));
    EXPECT_EQ(m.message, platform::WM_CLOSE);
    ASSERT_TRUE(window->Peek(m));
    EXPECT_EQ(m.message, platform::WM_CLOSE);
    // A shutdown that finishes in time stops the watchdog; the process goes on.
    AbortAutoShutdown();
    EXPECT_FALSE(AutoShutdownRunning());
    AbortAutoShutdown();
}

TEST_F(AppQuitTest, TimeDemoWritesItsSummaryAtQuit) {
    int dumps = 0;
    TimedemoFinalDumpProc = [&] { ++dumps; };
    SignalAppExit();
    EXPECT_EQ(dumps, 0);
    AbortAutoShutdown();
    Timedemo = true;
    SignalAppExit();
    EXPECT_EQ(dumps, 1);
    TimedemoFinalDumpProc = nullptr;
}

TEST_F(AppQuitTest, KeysAndCursorGoThroughTheMainWindow) {
    PostKey(0x1B);
    platform::Message m;
    ASSERT_TRUE(window->Peek(m));
    EXPECT_EQ(m.message, platform::WM_KEYDOWN);
    EXPECT_EQ(m.wParam, 0x1Bu);
    EXPECT_EQ(m.lParam, 0);
    platform::Point p{5, 5};
    HlavniOknoHW = nullptr;
    GetCursorPos2(p);
    EXPECT_EQ(p.x, 0);
    PostKey(0x20); // no window: nothing to post to, nothing happens
}

} // namespace
} // namespace kelm
