// The application host's binding of its library; see dll_bridge.h.
#include "programs/kguiapp/dll_bridge.h"

#include "platform/library.h"
#include "platform/path.h"

#include <filesystem>
#include <memory>

namespace kelm {

namespace {

// Keeps AppLibrary callable at all times by filling each slot with either the library's export or
// a replacement from this file. BindApplicationLibrary loads the library, fills the slots and then
// asks it for the data folder; UnbindApplicationLibrary puts the replacements back.
void NoBridge(THostRunLua, THostRegisterLuaFunction, THostPumpMessages, void*, void*) {}
void NoStart() {}
void NoRegisters() {}
const char* DefaultDataDir() {
    return "data\\";
}

constexpr TApplicationLibrary kReplacements = {NoBridge, NoStart, NoRegisters, DefaultDataDir};

std::unique_ptr<platform::SharedLibrary> library;

template <class F> void BindExport(F& slot, const char* name, F replacement) {
    // A library that did not load and an export that is missing take the same path to the
    // replacement, so callers need no null check.
    slot = library ? library->Function<F>(name) : nullptr;
    if (!slot) slot = replacement;
}

} // namespace

TApplicationLibrary AppLibrary = kReplacements;
std::string ProgramFolder;
std::string DataDir;
std::string LuaFolder;

std::string ApplicationLibraryFile(const std::string& programPath) {
    const std::filesystem::path program(programPath);
    const std::string folder = program.parent_path().string();
    const std::string own =
        platform::ResolvePath(folder + "/lib" + program.stem().string() + ".so");
    // The own library must exist to be chosen; the fall-back path is returned unchecked, and a
    // failed load leaves the replacements in place.
    if (platform::FileExists(own)) return own;
    return platform::ResolvePath(folder + "/libKGUI_Main.so");
}

void BindApplicationLibrary(const std::string& programPath) {
    ProgramFolder = std::filesystem::path(programPath).parent_path().string();
    library = platform::SharedLibrary::Open(ApplicationLibraryFile(programPath));
    BindExport(AppLibrary.DLL_SEND_BRIDGE, "DLL_SEND_BRIDGE", kReplacements.DLL_SEND_BRIDGE);
    BindExport(AppLibrary.DLL_KGUI_START, "DLL_KGUI_START", kReplacements.DLL_KGUI_START);
    BindExport(AppLibrary.DLL_LUA_REGISTERS, "DLL_LUA_REGISTERS", kReplacements.DLL_LUA_REGISTERS);
    BindExport(AppLibrary.DLL_GET_DATA_DIR, "DLL_GET_DATA_DIR", kReplacements.DLL_GET_DATA_DIR);
    const char* dir = AppLibrary.DLL_GET_DATA_DIR();
    // The text is copied, so it does not depend on the library staying loaded.
    DataDir = dir ? dir : "";
    // The folder must end with its separator because "lua\" is simply appended: "data\" gives
    // "data\lua\".
    LuaFolder = DataDir + "lua\\";
}

void UnbindApplicationLibrary() {
    // The slots are reset before the library is released, or they would point into unloaded code.
    AppLibrary = kReplacements;
    library.reset();
    DataDir.clear();
    LuaFolder.clear();
}

std::string ApplicationLibraryPath() {
    return library ? library->Path() : std::string();
}

} // namespace kelm
