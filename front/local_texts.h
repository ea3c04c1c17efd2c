// A mission's own texts for the interface scripts: loading a mission or a saved game reads the
// mission's "locallang.wri" and then includes its Lua map script; QV_LOCAL_LANG hands a text to
// the scripts in UTF-8, each "\n" (backslash, n) as a carriage return.
#pragma once

#include <string>

namespace kelm {

// The mission load's step: "Missions\<name>\locallang.wri" (a missing file keeps the texts
// there are), then the map script "%map%Missions\<name>\map" (a missing one is no error).
void LoadMissionLocalTextsAndMapScript(const std::string& MissionName);
// QV_LOCAL_LANG's text for a number.
std::string LocalLangForLua(int64_t Id);
// Empties the table and binds QV_LOCAL_LANG.
void BindLocalTextsLua();

} // namespace kelm
