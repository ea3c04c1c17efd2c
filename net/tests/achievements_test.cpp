// Achievements and the Steam wrapper loaded by name: the wrapper is loaded only beside Steam's
// client library, the stand-in wrapper's statistics reach the achievements manager, which reads
// the achievements Steam knows, sends set requests in batches at most every 3 seconds, retries a
// refused one and drops one Steam does not know; and the table's lookups.
#include "core/archive/pak_globals.h"
#include "net/achievements.h"
#include "net/steam.h"
#include "platform/tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace kelm {
namespace {

std::vector<std::string> Recorded(const std::string& path) {
    std::istringstream in(test::ReadFile(path));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

TEST(Achievements, TheTableAndItsLookups) {
    TAchManager m;
    EXPECT_EQ(m.Achs().size(), 65u);
    EXPECT_EQ(m.GetAchievementID("ACH_EON"), 0);
    EXPECT_EQ(m.GetAchievementID("ACH_GOTA"), 3); // the first of two
    EXPECT_EQ(m.GetAchievementID("ACH_MMB"), 22);
    EXPECT_EQ(m.GetAchievementID("ach_eon"), -1); // exact names only
    EXPECT_EQ(m.Achs().back().Name, "ACH_MMB");
    // Without Steam a reached achievement is kept for the run; nothing is sent before Steam's
    // statistics arrive.
    m.SetAchievement("ACH_EON");
    m.SetAchievement("ACH_NOPE");
    EXPECT_TRUE(m.GetAchievement("ACH_EON"));
    EXPECT_FALSE(m.GetAchievement("ACH_NOPE"));
    EXPECT_TRUE(m.HasUpdates());
    m.Update(10);
    EXPECT_EQ(m.Achs()[0].Update, 2);
    m.ClearAchievement("ACH_EON");
    EXPECT_FALSE(m.GetAchievement("ACH_EON"));
    EXPECT_EQ(m.Achs()[0].Update, 3);
}

class SteamStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        SetExeDir(folder.Str());
        std::filesystem::copy_file(KELM_STAND_IN_STEAM, SteamWrapperFile());
        record = folder / "calls.txt";
        setenv("KELM_STEAM_RECORD", record.c_str(), 1);
        AchManager = TAchManager();
    }
    void TearDown() override {
        Steam_Shutdown();
        SteamAchievementsUpdateHook = nullptr;
        unsetenv("KELM_STEAM_RECORD");
        AchManager = TAchManager();
        QVSteam = {};
    }
    test::TempFolder folder;
    std::string record;
};

TEST_F(SteamStandIn, TheWrapperIsLoadedOnlyBesideSteamsClientLibrary) {
    Steam_Init();
    EXPECT_FALSE(IsSteamInitialized);
    EXPECT_FALSE(std::filesystem::exists(record));
    folder.Put("libsteam_api.so", "");
    Steam_Init();
    ASSERT_TRUE(IsSteamInitialized);
    EXPECT_EQ(Steam_GetUserName(), "Stand In");
    EXPECT_EQ(Steam_GetSteamID(), 76561197960287930u);
    EXPECT_EQ(Recorded(record), (std::vector<std::string>{"Init", "SetCallback 0",
                                                          "SetCallback_PersonaStateChange"}));
}

TEST_F(SteamStandIn, AchievementsAreReadThenSentInBatchesAndRetried) {
    folder.Put("libsteam_api.so", "");
    Steam_Init();
    ASSERT_TRUE(IsSteamInitialized);
    SteamAchievementsUpdateHook = [](double t) { AchManager.Update(t); };
    // A request for a known achievement made before the statistics arrive is taken over by the
    // first read, which gives Steam's state.
    AchManager.SetAchievement("ACH_EON");
    Steam_RunFrame(0.5);
    EXPECT_TRUE(AchManager.Initialized());
    std::vector<std::string> calls = Recorded(record);
    EXPECT_TRUE(Has(calls, "GetAchievement ACH_EON"));
    EXPECT_TRUE(Has(calls, "GetAchievement ACH_MMB"));
    EXPECT_FALSE(Has(calls, "GetAchievement ACH_NOT_IN_THE_GAME"));
    EXPECT_FALSE(Has(calls, "SetAchievement ACH_EON"));
    EXPECT_FALSE(AchManager.GetAchievement("ACH_EON"));
    EXPECT_TRUE(AchManager.GetAchievement("ACH_MMB")); // reached on Steam
    EXPECT_TRUE(AchManager.Achs()[22].Exists);
    EXPECT_FALSE(AchManager.Achs()[64].Exists); // the second ACH_MMB is never marked
    // Two requests in the same 3 seconds go in one batch; Steam refuses ACH_GBA once.
    AchManager.SetAchievement("ACH_EON");
    AchManager.SetAchievement("ACH_GBA");
    AchManager.SetAchievement("ACH_PUR"); // Steam does not know it: tried once, then dropped
    Steam_RunFrame(0.1);
    calls = Recorded(record);
    EXPECT_TRUE(Has(calls, "SetAchievement ACH_EON"));
    EXPECT_TRUE(Has(calls, "SetAchievement ACH_GBA refused"));
    EXPECT_TRUE(Has(calls, "SetAchievement ACH_PUR"));
    EXPECT_TRUE(AchManager.HasUpdates());
    const size_t before = calls.size();
    Steam_RunFrame(1.0); // within 3 seconds of the batch: nothing is sent
    EXPECT_EQ(Recorded(record).size(), before);
    Steam_RunFrame(2.0);
    calls = Recorded(record);
    EXPECT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back(), "SetAchievement ACH_GBA");
    EXPECT_FALSE(AchManager.HasUpdates());
    EXPECT_TRUE(AchManager.GetAchievement("ACH_GBA"));
}

TEST_F(SteamStandIn, AchClearClearsEveryAchievementSteamReports) {
    folder.Put("libsteam_api.so", "");
    AchManager.ClearAll = true;
    Steam_Init();
    SteamAchievementsUpdateHook = [](double t) { AchManager.Update(t); };
    Steam_RunFrame(0.1);
    Steam_RunFrame(0.1);
    const std::vector<std::string> calls = Recorded(record);
    for (const char* name : {"ACH_EON", "ACH_GBA", "ACH_MMB"})
        EXPECT_TRUE(Has(calls, std::string("ClearAchievement ") + name)) << name;
    EXPECT_FALSE(AchManager.GetAchievement("ACH_MMB"));
}

} // namespace
} // namespace kelm
