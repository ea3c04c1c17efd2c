// The player's status on Steam: once a second, while Steam is up, the status text (in a game,
// in the multiplayer room or in the menus) and the join text a friend's game starts with are
// built, and changed values are handed to the wrapper's rich presence. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// What the status is built from.
struct TStatusInput {
    bool joined = false;      // the multiplayer client has joined a host
    int32_t gameState = 0;    // its game state
    bool gameVisible = false; // the game screen exists and is shown
    bool modActive = false;
    std::string modName;     // the active mod's display name (UTF-8)
    std::string missionName; // the running mission's name (UTF-8)
    bool skirmish = false;
    uint32_t qvnGameID = 0, qvsGameID = 0;
};
// The status text and the join text of an input.
std::string StatusText(const TStatusInput& in);
std::string JoinText(const TStatusInput& in);
// The input of the running game.
TStatusInput CurrentStatusInput();

class TSStatus {
public:
    // Once a second while Steam is up: the changed values to Steam.
    void CheckStatus(double frameTime);
    void CheckStatus(double frameTime, const TStatusInput& in);

private:
    std::string FLastStatus, FLastMultiStatus;
    long double FTime = 0;
};

extern TSStatus SteamStatus;

// Binds the achievements' Lua function (SteamStatus.CheckStatus is a frame service).
void BindSteamStatusLua();

} // namespace kelm
