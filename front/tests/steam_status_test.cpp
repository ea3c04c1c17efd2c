// The player's status on Steam: the status and join texts of each situation, and the once-a-second
// check that sends only changed values, retries a refused status and clears the join text once.
#include "core/archive/active_folders.h"
#include "front/steam_status.h"
#include "front/tests/support/front_wiring.h"
#include "lua/lua_register.h"
#include "net/achievements.h"
#include "net/steam.h"

#include <gtest/gtest.h>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

// Checks the status and join texts of hand-made inputs, what TSStatus sends and when, and the
// achievement question the scripts ask. For the sending test, Record stands in for Steam's
// SetRichPresence: accepted pairs land in presence as key=value in call order, and the steps clear
// the list, run a check and compare. Steam's services, the mod flag and the achievement manager
// are globals, so the tests that change them reset them at their end.
std::vector<std::string> presence;
bool refuseStatus = false;

// Only the key "status" can be refused, and a refused pair is not recorded, so the list holds just
// what went through.
bool Record(const char* key, const char* value) {
    if (refuseStatus && std::string(key) == "status") return false;
    presence.push_back(std::string(key) + "=" + value);
    return true;
}

TEST(SteamStatus, TextsOfEachSituation) {
    TStatusInput menu;
    TStatusInput single;
    single.gameVisible = true;
    single.missionName = "Outpost";
    TStatusInput modded = single;
    modded.modActive = true;
    modded.modName = "Test Mod";
    TStatusInput skirmish = single;
    skirmish.skirmish = true;
    TStatusInput room;
    room.joined = true;
    room.gameState = 1;
    TStatusInput notJoined = room;
    notJoined.joined = false;
    TStatusInput multi = single;
    multi.joined = true;
    multi.gameState = 4;
    multi.skirmish = true;
    TStatusInput multiNotJoined = multi;
    multiNotJoined.joined = false;
    const struct {
        const TStatusInput& in;
        const char* status;
    } cases[] = {
        {menu, "In Menu"},
        {single, "In Game: Outpost (Single Player)"},
        {modded, "In Game: Test Mod - Outpost (Single Player)"},
        {skirmish, "In Game: Outpost (Skirmish)"},
        {room, "In Multiplayer Room"},
        {notJoined, "In Menu"},
        {multi, "In Game: Outpost (Multiplayer)"},
        {multiNotJoined, "In Game: Outpost (Skirmish)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusText(c.in), c.status);
    EXPECT_EQ(JoinText(room), "");
    // The join text is qvnGameID, a dash, then qvsGameID, here 0 and 42. With qvsGameID still 0
    // even a joined room has none.
    room.qvsGameID = 42;
    EXPECT_EQ(JoinText(room), "MPJOIN 0-42");
    // The largest unsigned 32-bit id; printed as a signed number it would read -1.
    room.qvnGameID = 4294967295u;
    EXPECT_EQ(JoinText(room), "MPJOIN 4294967295-42");
    // notJoined was copied before room got its id, so it needs its own to show that not having
    // joined is what empties the text.
    notJoined.qvsGameID = 42;
    EXPECT_EQ(JoinText(notJoined), "");
}

TEST(SteamStatus, OnceASecondOnlyChangesAreSent) {
    QVSteam = {};
    QVSteam.SetRichPresence = Record;
    presence.clear();
    TSStatus status;
    TStatusInput room;
    room.joined = true;
    room.gameState = 1;
    room.qvsGameID = 42;
    status.CheckStatus(5.0, room); // Steam off: nothing
    EXPECT_TRUE(presence.empty());
    IsSteamInitialized = true;
    // The 5 seconds spent with Steam off do not count, or this call would already send.
    status.CheckStatus(0.5, room);
    EXPECT_TRUE(presence.empty()); // not yet a second
    status.CheckStatus(0.6, room);
    EXPECT_EQ(presence,
              (std::vector<std::string>{"steam_display=#StatusQV", "status=In Multiplayer Room",
                                        "gamestatus=In Multiplayer Room", "connect=MPJOIN 0-42"}));
    presence.clear();
    // With the same input steam_display goes out again, while the other three values are held
    // back.
    status.CheckStatus(1.0, room);
    EXPECT_EQ(presence, (std::vector<std::string>{"steam_display=#StatusQV"}));
    // Leaving the room: a refused status is tried again at the next check, and the join text is
    // cleared once.
    presence.clear();
    refuseStatus = true;
    const TStatusInput menu;
    // A refused status holds gamestatus back too, but the join text is still cleared.
    status.CheckStatus(1.0, menu);
    EXPECT_EQ(presence, (std::vector<std::string>{"steam_display=#StatusQV", "connect="}));
    refuseStatus = false;
    presence.clear();
    status.CheckStatus(1.0, menu);
    EXPECT_EQ(presence, (std::vector<std::string>{"steam_display=#StatusQV", "status=In Menu",
                                                  "gamestatus=In Menu"}));
    // A long frame does not make up for the missed seconds.
    presence.clear();
    // One check uses up all 5 seconds. Were 4 of them carried over, the 0.1 call would send a
    // second steam_display and the size would be 2.
    status.CheckStatus(5.0, menu);
    status.CheckStatus(0.1, menu);
    EXPECT_EQ(presence.size(), 1u);
    IsSteamInitialized = false;
    QVSteam = {};
}

TEST(SteamStatus, TheScriptsAskForAchievementsUpperCasedAndNeverWhileAModIsActive) {
    InstallSteamServices();
    const TLuaApiFunction has = GetLuaApiFunction("QV_HAS_ACHIEVEMENT");
    ASSERT_NE(has, nullptr);
    lua_State* L = luaL_newstate();
    // Calls the C function directly: emptying the stack first makes the name argument 1, and the
    // answer is read from the top.
    const auto ask = [&](const char* name) {
        lua_settop(L, 0);
        lua_pushstring(L, name);
        has(L);
        return lua_toboolean(L, -1) != 0;
    };
    AchManager = TAchManager();
    AchManager.SetAchievement("ACH_EON"); // without Steam it lasts for the run
    EXPECT_TRUE(ask("ACH_EON"));
    EXPECT_TRUE(ask("ach_eon"));
    EXPECT_FALSE(ask("ACH_GBA"));
    UseMod = true;
    // The achievement is still set; the active mod alone turns the answer to false.
    EXPECT_FALSE(ask("ACH_EON"));
    UseMod = false;
    lua_close(L);
    AchManager = TAchManager();
}

} // namespace
} // namespace kelm
