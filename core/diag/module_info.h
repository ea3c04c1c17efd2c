// The modules of the process (the program and its shared libraries) with their address ranges,
// for the stack lines and the module list of a crash report. The program itself is described
// by the map of its own file (EXEMAP); a library gets a map when its file carries one.
#pragma once

#include "core/diag/exe_map.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

struct TMODULE_INFO {
    std::string Filename; // without folder, at most 255 characters
    uintptr_t BaseAddress = 0;
    uintptr_t Size = 0;
    bool IsProgram = false;
    std::shared_ptr<TEXEMap> EXEMAP; // a library's own map, or none
    bool MapChecked = false;         // its file was looked at for a map
};

// Sorted by base address.
extern std::vector<TMODULE_INFO> LoadedModuleInfo;

void GetModuleInfo();
// " " + module file name + the map's line text for the address; empty when no module holds it.
std::string GetModuleAddrInfo(uintptr_t address);
// base "%p" - last byte "%p" + " " + file name.
std::string GetModuleInfoAsString(size_t index);

} // namespace kelm
