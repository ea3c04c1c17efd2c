// The interface scripts' own settings: "customsettings.ini" in the current profile's folder and
// "gs.ini" in the program's folder, read and written through eight Lua functions
// (QV_SETTING_* on the profile's file, QV_GSETTING_* on the global one). Texts are stored as
// they are, numbers as shortest-exact decimal text, Booleans as "1" or "0". Before the first
// LoadCustomSettings there is no profile file: reads give their default, writes do nothing.
// Every write replaces the file whole through a temporary file, so it is on the disk at once.
#pragma once

#include <optional>
#include <string>

namespace kelm {

enum class TCustomSettingsFile { Profile, Global };

// Opens "gs.ini" beside the program (unit start-up) and closes both files (shutdown).
void InitCustomSettings();
void DoneCustomSettings();

// Closes the profile file, makes the current profile's folder (all missing levels) and opens
// its "customsettings.ini"; with NotifyLUA the scripts hear of it through
// FROMQV_CUSTOMSETTINGSLOADED.
void LoadCustomSettings(bool NotifyLUA);
// The disk path of the open file, empty when none is open.
std::string CustomSettingsPath(TCustomSettingsFile which);

// The reads and writes behind the Lua functions.
std::string CustomSettingReadString(TCustomSettingsFile which, const std::string& section,
                                    const std::string& key, const std::string& def);
double CustomSettingReadNumber(TCustomSettingsFile which, const std::string& section,
                               const std::string& key, double def);
bool CustomSettingReadBoolean(TCustomSettingsFile which, const std::string& section,
                              const std::string& key, bool def);
void CustomSettingWrite(TCustomSettingsFile which, const std::string& section,
                        const std::string& key, const std::string& value);
// A number as it is stored: the shortest decimal text that reads back as the same double.
std::string CustomSettingNumberText(double value);

// Installs the eight Lua functions (QV_SETTING_*, QV_GSETTING_*).
void LUA_Register_CustomSettingsAPI();

} // namespace kelm
