// kguiapp, the application host: a full-screen window with the GUI library and one Lua state,
// whose behaviour comes from the application library beside it and from the interface scripts
// of that library's data folder. Shipped under the launcher's name ("kelm"), it loads the
// launcher library "libKelm.so".
#include "core/archive/exe_pack.h"
#include "core/diag/error_system.h"
#include "core/startup/command_line.h"
#include "platform/display/window.h"
#include "platform/exe_image.h"
#include "platform/path.h"
#include "programs/kguiapp/dll_bridge.h"
#include "programs/kguiapp/host_engine.h"
#include "programs/kguiapp/wiring.h"
#include "programs/wiring/core_wiring.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    using namespace kelm;
    SetParams(argc, argv);
    // The logs and crash reports know their folder from the start (the wiring below binds the
    // same with the rest).
    WireDiagnostics();
    std::vector<std::string> arguments(argv, argv + argc);
    // Strict for the whole run: a fault of the host's own code is reported and ends it.
    ErrorSystemInit(arguments);
    if (!EXEFileSystem().OpenProgram(arguments) && !EXEFileSystem().Error().empty())
        std::fprintf(stderr, "%s\n", EXEFileSystem().Error().c_str());
    // The host's folder is the game folder (the program's own, or KELM_HOME's).
    std::string folder = platform::DefaultGameDir();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string name = std::filesystem::path(platform::ExePath()).filename().string();
    BindApplicationLibrary(folder + "/" + name);
    std::fprintf(stderr, "kguiapp: library \"%s\", data folder \"%s\"\n",
                 ApplicationLibraryPath().c_str(), DataDir.c_str());
    kguiapp::WireKguiapp();
    Engine = std::make_unique<TKGUIAPP_Engine>();
    const platform::Point screen = platform::PrimaryScreenSize();
    try {
        Engine->Start(screen.x, screen.y);
        Engine->Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kguiapp: %s\n", e.what());
    }
    Engine.reset();
    UnbindApplicationLibrary();
    ErrorSystemDone();
    return 0;
}
