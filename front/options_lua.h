// The menu scripts' game options, menu music and cursor, credits and skirmish map lists: QV_get
// and QV_set (the SETTING_ numbers), QV_settings_save, QV_loadgameoptions,
// QV_SET_VSYNC_VIDEOMODE, QV_menumusic, QV_hidemouse, QV_loadcredits, QV_skirmishlist,
// QV_skirmishcount and QV_MAPCOUNT.
//
// Credits lines and skirmish descriptions come from data files: their texts reach Lua as escaped
// literals or as data, never as code.
#pragma once

#include <string>
#include <vector>

namespace kelm {

// The Lua statement of one credits line (empty for a line that sends nothing).
std::string CreditsStatement(const std::string& Line);
// The Lua table text describing skirmish map folder m from its "skirmishinfo.txt" lines (none:
// the folder name as title).
std::string SkirmishInfo(const std::string& Map, const std::vector<std::string>* Lines);

void BindOptionsLua();

} // namespace kelm
