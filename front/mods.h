// The mods as the interface scripts see them: the mods beside the program ("mods\<mod>.ini",
// section "Main", key "Mod" the display name), listed to the scripts one FROMQV_MODS_ADD call
// each, and any mod's description file as a Lua table.
//
// A description file comes from the mod's maker: it reaches the scripts through ModINIToLua
// (lua/ini_to_lua.h), as data only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// Longest description file read; a longer one reads as empty.
constexpr uintmax_t ModIniMaxBytes = 1u << 20;

struct TModEntry {
    std::string Dir;  // the folder name: the file name without ".ini"
    std::string Name; // "Main"/"Mod", "Unknown Name" when absent
};

// The mods beside the program, sorted by folder name. Files whose name could not be a plain
// folder name are left out.
std::vector<TModEntry> ListMods();

class TSMods {
public:
    // Hands the scripts "Default" and then each mod; the number of mods.
    int32_t InitEx();
    // ModINIToLua of "mods\<name>.ini", every "." and "/" (and "\") taken out of the name
    // first; "{}" when there is no such file.
    std::string GetModINIForLua(const std::string& Name) const;
    // The display names of the last InitEx, in its order.
    const std::vector<std::string>& List() const { return FList; }

private:
    std::vector<std::string> FList;
};

extern std::unique_ptr<TSMods> ModsForm;
void InitModsForm();
void DoneModsForm();

} // namespace kelm
