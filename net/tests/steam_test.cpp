// The Steam binding: off without the wrapper, and, with a wrapper that reports Steam ready, each
// frame runs Steam's callbacks before the achievements update.
#include "net/steam.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

std::vector<std::string> calls;

TEST(Steam, StaysOffWithoutTheWrapper) {
    Steam_Init();
    EXPECT_FALSE(IsSteamInitialized);
    EXPECT_EQ(Steam_GetUserName(), "");
    EXPECT_EQ(Steam_GetSteamID(), 0u);
    calls.clear();
    SteamAchievementsUpdateHook = [](double) { calls.push_back("achievements"); };
    Steam_RunFrame(0.016);
    EXPECT_TRUE(calls.empty());
    SteamAchievementsUpdateHook = nullptr;
}

TEST(Steam, AFrameRunsTheCallbacksThenTheAchievementsAndNamesAreTrimmed) {
    QVSteam = {};
    QVSteam.RunCallbacks = [] { calls.push_back("callbacks"); };
    QVSteam.GetUserName = [] { return "  Player One \t"; };
    QVSteam.GetSteamID = [] { return uint64_t{76561197960287930u}; };
    IsSteamInitialized = true;
    calls.clear();
    double seen = 0;
    static double* frame = nullptr;
    frame = &seen;
    SteamAchievementsUpdateHook = [](double t) {
        calls.push_back("achievements");
        *frame = t;
    };
    Steam_RunFrame(0.25);
    EXPECT_EQ(calls, (std::vector<std::string>{"callbacks", "achievements"}));
    EXPECT_EQ(seen, 0.25);
    EXPECT_EQ(Steam_GetUserName(), "Player One");
    EXPECT_EQ(Steam_GetSteamID(), 76561197960287930u);
    // A missing entry point disables only its own operation.
    QVSteam.GetUserName = nullptr;
    EXPECT_EQ(Steam_GetUserName(), "");
    Steam_Shutdown();
    EXPECT_FALSE(IsSteamInitialized);
    SteamAchievementsUpdateHook = nullptr;
    QVSteam = {};
}

} // namespace
} // namespace kelm
