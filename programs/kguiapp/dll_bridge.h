// The application host's side of its interface with an application library: the library whose
// file name is the host's own ("kelm" loads "libKelm.so" beside it, the letter case of the file
// on disk not mattering), else "libKGUI_Main.so" from the host's folder; its four exports bound
// by name, each replaced by one that does nothing when missing (the data folder then "data\");
// and the data folder the library names, below which the host reads every data file.
#pragma once

#include "tools/launcher/launcher_bridge.h"

#include <string>

namespace kelm {

struct TApplicationLibrary {
    void (*DLL_SEND_BRIDGE)(THostRunLua runLua, THostRegisterLuaFunction registerLua,
                            THostPumpMessages pump, void* appWindow, void* mainWindow);
    void (*DLL_KGUI_START)();
    void (*DLL_LUA_REGISTERS)();
    const char* (*DLL_GET_DATA_DIR)();
};
extern TApplicationLibrary AppLibrary;

// The host's folder, without a trailing separator.
extern std::string ProgramFolder;
// The data folder copied from DLL_GET_DATA_DIR ("qvldata\"), and its Lua folder.
extern std::string DataDir;
extern std::string LuaFolder;

// The library file for a host program path: "lib" + its name without extension + ".so" when
// that file exists beside it, else the fall-back library's path.
std::string ApplicationLibraryFile(const std::string& programPath);
// Binds the library for the program path (the host's folder and file name); once at start.
void BindApplicationLibrary(const std::string& programPath);
void UnbindApplicationLibrary();
// The loaded library's path, empty when none was loaded.
std::string ApplicationLibraryPath();

} // namespace kelm
