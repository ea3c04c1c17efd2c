// What the active mod contains, for menu scripts that fall back to older mod layouts
// (QV_ISLEGACYMOD): whether it brings interface scripts, an alien-dialog interface with its menu
// picture and the states of that interface's five main buttons, skirmish maps and each of the
// six campaigns.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

// The five buttons of "interface\UIDlgAlien.txt": first nation, third nation, second nation,
// multiplayer, campaign.
struct TLegacyButtons {
    bool Am = true, Ar = false, Ru = true, Multi = true, Camp = true;
};
// The state of button n in the file's lines: its header "[Button<n>]", a position line of two
// integers within 800 x 600 after it (unless that is the last line), then "notenabled" or
// "notvisible" gives false and "enabled", "visible" or "[end]" (or the file's end) true.
bool LegacyButtonState(const std::vector<std::string>& Lines, const std::string& Name);
// The five states from the file's bytes (lines split at CR, LF or CR LF).
TLegacyButtons LegacyButtonStates(const std::string& FileBytes);

struct TLegacyMod {
    bool IsMod = false;
    bool HasLua = false, HasMirel = false, HasMirelMenuImg = false;
    TLegacyButtons Buttons; // only when HasMirel
    bool HasSkirmish = false;
    // Am, Ar, Ru, Ap, X1, X2.
    std::array<bool, 6> HasCampaign{};
};
extern const std::array<const char*, 6> LegacyCampaignCodes;

// The active mod's contents (its archive GamePak_Dir and its folder "mods\<ModDir>\").
TLegacyMod InspectActiveMod();

} // namespace kelm
