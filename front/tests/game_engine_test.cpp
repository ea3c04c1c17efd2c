// The game engine's start and close as the game screen and the shutdown use them.
#include "front/startup_steps.h"
#include "pictures/screenshot.h"
#include "session/control/game_engine.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(GameEngine, ThePlaceholderWindowLivesFromEngineStartToClose) {
    EXPECT_FALSE(WasGameInit);
    EXPECT_EQ(PlaceholderWindow, nullptr);
    RestartGameEngine();
    EXPECT_TRUE(WasGameInit);
    ASSERT_NE(PlaceholderWindow, nullptr);
    EXPECT_EQ(PlaceholderWindow->dx, 100);
    EXPECT_EQ(PlaceholderWindow->dy, 100);
    EXPECT_EQ(pitch_of_win(*PlaceholderWindow), 200u);
    // Every load starts a fresh engine with its own window.
    RestartGameEngine();
    ASSERT_NE(PlaceholderWindow, nullptr);
    EXPECT_EQ(PlaceholderWindow->dx, 100);
    // The shutdown's engine close frees it; a second close does nothing.
    TKelmInitSteps steps;
    BindFrontEndSteps(steps);
    ASSERT_TRUE(steps.CloseGameEngine);
    steps.CloseGameEngine();
    EXPECT_FALSE(WasGameInit);
    EXPECT_EQ(PlaceholderWindow, nullptr);
    CloseGameEngine();
    EXPECT_EQ(PlaceholderWindow, nullptr);
}

} // namespace
} // namespace kelm
