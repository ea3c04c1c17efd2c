// libKelm.so, the launcher library: the four exports the application host binds by name, and
// the library's start when the host loads it. The host ships under the launcher's name and
// loads this library beside it (see programs/kguiapp).
#include "core/startup/command_line.h"
#include "platform/path.h"
#include "programs/kelmlib/wiring.h"
#include "tools/launcher/launcher_bridge.h"
#include "tools/launcher/launcher_lua.h"

#include <string>
#include <vector>

#define KELM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::vector<std::string> ProcessArguments() {
    std::vector<std::string> arguments;
    for (int32_t i = 0; i <= kelm::ParamCount(); ++i)
        arguments.push_back(kelm::ParamStr(i));
    return arguments;
}

std::string HostFolder() {
    std::string folder = kelm::platform::DefaultGameDir();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The library's start, before the first export does anything (the host's first call comes at
// once after loading it), and its end when the library is freed. Made on first use, so that the
// library's own globals exist before it and are still there after it.
struct TLibraryLifetime {
    TLibraryLifetime() {
        // Every hook the library uses, set in one place (programs/kelmlib/wiring.cpp).
        kelm::WireKelmlib();
        kelm::LauncherLibraryStart(HostFolder());
    }
    ~TLibraryLifetime() { kelm::LauncherLibraryStop(); }
    TLibraryLifetime(const TLibraryLifetime&) = delete;
    TLibraryLifetime& operator=(const TLibraryLifetime&) = delete;
};

void EnsureStarted() {
    static TLibraryLifetime lifetime;
}

} // namespace

KELM_EXPORT const char* DLL_GET_DATA_DIR() {
    EnsureStarted();
    return kelm::kLauncherDataDir;
}

KELM_EXPORT void DLL_SEND_BRIDGE(kelm::THostRunLua runLua,
                                 kelm::THostRegisterLuaFunction registerLua,
                                 kelm::THostPumpMessages pump, void* appWindow, void* mainWindow) {
    EnsureStarted();
    kelm::LauncherBridge = {runLua, registerLua, pump, appWindow, mainWindow};
    kelm::ParseLauncherCommandLine(ProcessArguments());
}

KELM_EXPORT void DLL_LUA_REGISTERS() {
    EnsureStarted();
    kelm::LuaFuncRegistry().RegisterAll();
    kelm::BridgeRunLua(kelm::kSettingConstantsText);
}

KELM_EXPORT void DLL_KGUI_START() {
    EnsureStarted();
    const std::string text = kelm::KGuiStartText();
    if (!text.empty()) kelm::BridgeRunLua(text);
}
