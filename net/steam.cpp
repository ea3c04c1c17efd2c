// The Steam binding; see steam.h.
#include "net/steam.h"

#include "platform/process.h"

namespace kelm {

TQVSteamEntryPoints QVSteam;
bool IsSteamInitialized = false;
std::function<void(double frameTime)> SteamAchievementsUpdateHook;

namespace {

// The Linux wrapper: Steam is not running.
int32_t NotRunningInit() {
    return 0;
}
void Nothing() {}
const char* NoText() {
    return nullptr;
}
uint64_t NoId() {
    return 0;
}
bool NoOverlay() {
    return false;
}

TQVSteamEntryPoints LinuxWrapper() {
    TQVSteamEntryPoints w;
    w.Init = NotRunningInit;
    w.Shutdown = Nothing;
    w.RunCallbacks = Nothing;
    w.GetUserName = NoText;
    w.GetSteamID = NoId;
    w.IsOverlayEnabled = NoOverlay;
    return w;
}

} // namespace

void Steam_Init() {
    QVSteam = LinuxWrapper();
    IsSteamInitialized = QVSteam.Init && QVSteam.Init() == 1;
}

void Steam_RunFrame(double frameTime) {
    if (!IsSteamInitialized) return;
    if (QVSteam.RunCallbacks) QVSteam.RunCallbacks();
    if (SteamAchievementsUpdateHook) SteamAchievementsUpdateHook(frameTime);
}

void Steam_Shutdown() {
    if (IsSteamInitialized && QVSteam.Shutdown) QVSteam.Shutdown();
    IsSteamInitialized = false;
}

void Steam_OpenURL(const std::string& url) {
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
    std::string text = name ? name : "";
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

uint64_t Steam_GetSteamID() {
    return IsSteamInitialized && QVSteam.GetSteamID ? QVSteam.GetSteamID() : 0;
}

} // namespace kelm
