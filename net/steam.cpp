// The Steam binding; see steam.h.
#include "net/steam.h"

#include "core/startup/game_folders.h"
#include "net/achievements.h"
#include "platform/library.h"
#include "platform/path.h"
#include "platform/process.h"

#include <memory>

namespace kelm {

// Loads the Steam wrapper library at run time and keeps its functions as pointers in QVSteam.
// Steam_Init fills the table and sets IsSteamInitialized, and the other calls test that flag and
// their own pointer, so the game also runs without Steam. Steam_RunFrame pumps the callbacks and
// then the achievements hook, and does nothing until Steam_Init has succeeded.
TQVSteamEntryPoints QVSteam;
bool IsSteamInitialized = false;
std::function<void(double frameTime)> SteamAchievementsUpdateHook;
std::function<void(uint8_t flags, uint64_t id)> SteamPersonaChangeHook;

namespace {

// The pointers in QVSteam lead into this library, so it must stay loaded for as long as they may
// be called.
std::unique_ptr<platform::SharedLibrary> Wrapper;

// The function type is deduced from the slot, so each entry point is cast to the type its member
// declares.
template <class F> void Bind(F& slot, const char* name) {
    slot = Wrapper->Function<F>(name);
}

// The user's statistics arrived: the achievements manager reads them.
void StatsArrived() {
    AchManager.GetAchievements();
}

void PersonaChanged(uint64_t id, int32_t flags) {
    // Only the low eight bits of the flags reach the hook: 0x140 arrives as 0x40.
    if (SteamPersonaChangeHook) SteamPersonaChangeHook(static_cast<uint8_t>(flags), id);
}

} // namespace

std::string SteamWrapperFile() {
    return GameDir() + "libQVSteam.so";
}

std::string SteamClientFile() {
    return GameDir() + "libsteam_api.so";
}

void Steam_Init() {
    // Cleared first, so that an early return leaves neither old pointers nor a set flag.
    QVSteam = {};
    IsSteamInitialized = false;
    // The wrapper is loaded only beside Steam's own client library.
    if (!platform::FileExists(SteamClientFile())) return;
    Wrapper = platform::SharedLibrary::Open(SteamWrapperFile());
    if (!Wrapper) return;
    Bind(QVSteam.Init, "QVSteam_Init");
    Bind(QVSteam.Shutdown, "QVSteam_Shutdown");
    Bind(QVSteam.RunCallbacks, "QVSteam_RunCallbacks");
    Bind(QVSteam.SetCallback, "QVSteam_SetCallback");
    Bind(QVSteam.SetCallback_PersonaStateChange, "QVSteam_SetCallback_PersonaStateChange");
    Bind(QVSteam.GetUserName, "QVSteam_GetUserName");
    Bind(QVSteam.GetSteamID, "QVSteam_GetSteamID");
    Bind(QVSteam.GetMediumAvatar_ID, "QVSteam_GetMediumAvatar_ID");
    Bind(QVSteam.GetImageSize, "QVSteam_GetImageSize");
    Bind(QVSteam.GetImage, "QVSteam_GetImage");
    Bind(QVSteam.RequestUserInformation_ID, "QVSteam_RequestUserInformation_ID");
    Bind(QVSteam.GetNumAchievements, "QVSteam_GetNumAchievements");
    Bind(QVSteam.GetAchievementName, "QVSteam_GetAchievementName");
    Bind(QVSteam.GetAchievement, "QVSteam_GetAchievement");
    Bind(QVSteam.SetAchievement, "QVSteam_SetAchievement");
    Bind(QVSteam.ClearAchievement, "QVSteam_ClearAchievement");
    Bind(QVSteam.SetRichPresence, "QVSteam_SetRichPresence");
    Bind(QVSteam.IsOverlayEnabled, "QVSteam_IsOverlayEnabled");
    Bind(QVSteam.ActivateGameOverlayToWebPage, "QVSteam_ActivateGameOverlayToWebPage");
    // The pointer is tested before the call, as the wrapper may lack the function. Any result but
    // 1 counts as failure, and then no callback is registered.
    IsSteamInitialized = QVSteam.Init && QVSteam.Init() == 1;
    if (!IsSteamInitialized) return;
    if (QVSteam.SetCallback) QVSteam.SetCallback(StatsArrived, 0);
    if (QVSteam.SetCallback_PersonaStateChange)
        QVSteam.SetCallback_PersonaStateChange(PersonaChanged);
}

void Steam_RunFrame(double frameTime) {
    if (!IsSteamInitialized) return;
    if (QVSteam.RunCallbacks) QVSteam.RunCallbacks();
    if (SteamAchievementsUpdateHook) SteamAchievementsUpdateHook(frameTime);
}

void Steam_Shutdown() {
    if (IsSteamInitialized && QVSteam.Shutdown) QVSteam.Shutdown();
    // Clearing the flag keeps a second call from shutting Steam down again and turns the other
    // functions into their no-Steam answers.
    IsSteamInitialized = false;
}

void Steam_OpenURL(const std::string& url) {
    // The overlay is used only when it is present and enabled; in every other case the address
    // goes to the system's own handler.
    if (IsSteamInitialized && QVSteam.IsOverlayEnabled && QVSteam.IsOverlayEnabled() &&
        QVSteam.ActivateGameOverlayToWebPage) {
        QVSteam.ActivateGameOverlayToWebPage(url.c_str());
        return;
    }
    platform::OpenDocument(url);
}

std::string Steam_GetUserName() {
    if (!IsSteamInitialized || !QVSteam.GetUserName) return {};
    const char* name = QVSteam.GetUserName();
    // A null name is replaced first, because a std::string cannot be built from a null pointer.
    std::string text = name ? name : "";
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    // Both ends are inclusive, hence the + 1: two blanks, "Ann B" and one blank give first 2, last
    // 6 and a length of 5. The inner blank stays.
    return text.substr(first, last - first + 1);
}

uint64_t Steam_GetSteamID() {
    return IsSteamInitialized && QVSteam.GetSteamID ? QVSteam.GetSteamID() : 0;
}

} // namespace kelm
