// A mod's extra archives: every "mods\<mod>\*.qvp" other than "mod.qvp" and "sound.qvp" is
// linked into the mod's stack GamePak_Dir with every entry, and listed so a mod switch can drop
// them again.
#pragma once

#include <string>
#include <vector>

namespace kelm {

// Names "mods\<mod>\<name>" (without extension) of the linked extra archives.
extern std::vector<std::string> ModQVPList;

void AddModQVPs(const std::string& modDir);
void UnloadModQVPs();

} // namespace kelm
