// The Steam binding. The game reaches Steam only through its wrapper library's entry points,
// looked up by name; the wrapper is loaded from the game folder only when Steam's client library
// lies there too. Without them, or when the wrapper does not report Steam ready, Steam stays off
// and every Steam-dependent feature takes its path without it: the game's routines give empty
// text, 0, false or nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

// The wrapper's entry points (C calling convention; texts UTF-8; Steam IDs 64-bit). A missing
// entry point disables only its operation.
struct TQVSteamEntryPoints {
    int32_t (*Init)() = nullptr;
    void (*Shutdown)() = nullptr;
    void (*RunCallbacks)() = nullptr;
    void (*SetCallback)(void (*procedure)(), int32_t kind) = nullptr;
    void (*SetCallback_PersonaStateChange)(void (*procedure)(uint64_t id, int32_t flags)) = nullptr;
    const char* (*GetUserName)() = nullptr;
    uint64_t (*GetSteamID)() = nullptr;
    int32_t (*GetMediumAvatar_ID)(uint64_t id) = nullptr;
    bool (*GetImageSize)(int32_t handle, uint32_t* width, uint32_t* height) = nullptr;
    bool (*GetImage)(int32_t handle, uint8_t* buffer, uint32_t width, uint32_t height) = nullptr;
    bool (*RequestUserInformation_ID)(uint64_t id) = nullptr;
    int32_t (*GetNumAchievements)() = nullptr;
    const char* (*GetAchievementName)(int32_t index) = nullptr;
    bool (*GetAchievement)(const char* name, uint8_t* reached) = nullptr;
    bool (*SetAchievement)(const char* name) = nullptr;
    bool (*ClearAchievement)(const char* name) = nullptr;
    bool (*SetRichPresence)(const char* key, const char* value) = nullptr;
    bool (*IsOverlayEnabled)() = nullptr;
    void (*ActivateGameOverlayToWebPage)(const char* url) = nullptr;
};

extern TQVSteamEntryPoints QVSteam;
extern bool IsSteamInitialized;

// The wrapper library and Steam's client library in the game folder.
std::string SteamWrapperFile();
std::string SteamClientFile();
// Loads the wrapper and binds its entry points when Steam's client library is present, starts
// Steam when the wrapper says it is ready, and registers the game's callbacks: the user's
// statistics go to the achievements manager, persona changes to SteamPersonaChangeHook.
void Steam_Init();
// Each frame while Steam is on: its callbacks, then the achievements manager's update.
void Steam_RunFrame(double frameTime);
// The achievements manager's per-frame update (its batch of changes for Steam); set by it.
extern std::function<void(double frameTime)> SteamAchievementsUpdateHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
// A user's persona changed (flag 0x40: the avatar); set by the avatar cache.
extern std::function<void(uint8_t flags, uint64_t id)> SteamPersonaChangeHook;
#define KELM_NET_STEAM_SINGLE_HOOKS(X)                                                             \
    X(kelm, SteamAchievementsUpdateHook)                                                           \
    X(kelm, SteamPersonaChangeHook)
void Steam_Shutdown();
// The overlay's web page when Steam is on and its overlay enabled, else the desktop's browser.
void Steam_OpenURL(const std::string& url);
// The Steam user name, trimmed; empty while Steam is off.
std::string Steam_GetUserName();
uint64_t Steam_GetSteamID();

} // namespace kelm
