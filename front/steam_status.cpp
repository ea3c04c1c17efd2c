// The player's status on Steam; see steam_status.h.
#include "front/steam_status.h"

#include "core/archive/active_folders.h"
#include "core/startup/globals.h"
#include "core/text/wide_string.h"
#include "front/game_screen.h"
#include "front/main_window.h"
#include "front/mission_result.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "net/achievements.h"
#include "net/multi.h"
#include "net/steam.h"
#include "rules/game_globals.h"
#include "session/multi_def.h"

#include <lua5.2/lua.h>

namespace kelm {

// Turns a snapshot of the game's globals into rich presence texts and gives Lua its achievement
// query. CurrentStatusInput gathers the snapshot, StatusText and JoinText derive strings from it
// alone, and the timed CheckStatus sends them through Set. The last accepted strings are kept in
// SteamStatus, so a refused value is tried again on a later pass.
TSStatus SteamStatus;

namespace {

constexpr size_t kMaxValue = 255;

// False when the wrapper has no such function or it refuses the value; callers use this to decide
// what to remember. The cut at 255 counts bytes, not characters.
bool Set(const char* key, const std::string& value) {
    if (!QVSteam.SetRichPresence) return false;
    return QVSteam.SetRichPresence(key, value.substr(0, kMaxValue).c_str());
}

bool InRoom(const TStatusInput& in) {
    return in.joined && in.gameState == static_cast<int32_t>(TGameState::ChatRoom);
}

bool InMultiplayer(const TStatusInput& in) {
    const auto s = static_cast<TGameState>(in.gameState);
    return in.joined &&
           (s == TGameState::ChatRoom || s == TGameState::Load || s == TGameState::Game);
}

} // namespace

std::string StatusText(const TStatusInput& in) {
    if (in.gameVisible) {
        std::string s = "In Game: ";
        if (in.modActive) s += in.modName + " - ";
        s += in.missionName + " ";
        if (InMultiplayer(in))
            s += "(Multiplayer)";
        else if (in.skirmish)
            s += "(Skirmish)";
        else
            s += "(Single Player)";
        return s;
    }
    if (InRoom(in)) return "In Multiplayer Room";
    return "In Menu";
}

std::string JoinText(const TStatusInput& in) {
    // One nonzero ID is enough: 12 and 0 give "MPJOIN 12-0". Outside the room the text is empty.
    if (!InRoom(in) || (in.qvnGameID == 0 && in.qvsGameID == 0)) return {};
    return "MPJOIN " + std::to_string(in.qvnGameID) + "-" + std::to_string(in.qvsGameID);
}

TStatusInput CurrentStatusInput() {
    TStatusInput in;
    // Without a client, joined stays false, so the room and multiplayer tests both fail.
    if (Multi) {
        in.joined = Multi->Joined();
        in.gameState = static_cast<int32_t>(Multi->State());
    }
    in.gameVisible = GameScreen && GameScreen->FVisible;
    in.modActive = UseMod;
    in.modName = ModName;
    in.missionName = Utf16ToUtf8(CurrentMissionName);
    in.skirmish = skirmish;
    in.qvnGameID = MultiDef.QVNGameID;
    in.qvsGameID = MultiDef.QVSGameID;
    return in;
}

void TSStatus::CheckStatus(double frameTime) {
    if (!IsSteamInitialized) return;
    CheckStatus(frameTime, CurrentStatusInput());
}

void TSStatus::CheckStatus(double frameTime, const TStatusInput& in) {
    if (!IsSteamInitialized) return;
    FTime += frameTime;
    if (FTime < 1) return;
    // The remainder carries over: 1.2 leaves 0.2. After a long frame, 2.5 leaves 1.5, which is
    // dropped to 0, so a stall causes one update, not a burst.
    FTime -= 1;
    if (FTime >= 1) FTime = 0;
    const std::string status = StatusText(in);
    Set("steam_display", "#StatusQV");
    if (status != FLastStatus) {
        const bool stored = Set("status", status) && Set("gamestatus", status);
        // StatusText is never empty, so clearing the memory after a failure makes the next pass
        // send both keys again.
        FLastStatus = stored ? status : std::string();
    }
    const std::string join = JoinText(in);
    // Leaving the room makes the join text empty, which differs from the remembered one and is
    // sent once to replace it.
    if (join != FLastMultiStatus && Set("connect", join)) FLastMultiStatus = join;
}

namespace {

// Whether an achievement is reached: never while a mod is active; the name upper-cased.
int L_has_achievement(lua_State* L) {
    std::string name = LuaText(L, 1);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    lua_pushboolean(L, !UseMod && AchManager.GetAchievement(name));
    return 1;
}

} // namespace

void BindSteamStatusLua() {
    SetLuaApiFunction("QV_HAS_ACHIEVEMENT", L_has_achievement);
}

} // namespace kelm
