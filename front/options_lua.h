// The menu scripts' game options, menu music and cursor, credits and skirmish map lists: QV_get
// and QV_set (the SETTING_ numbers), QV_settings_save, QV_loadgameoptions,
// QV_SET_VSYNC_VIDEOMODE, QV_menumusic, QV_hidemouse, QV_loadcredits, QV_skirmishlist,
// QV_skirmishcount and QV_MAPCOUNT.
//
// Credits lines and skirmish descriptions come from data files: their texts reach Lua as escaped
// literals or as data, never as code (lua/menu_data.h).
#pragma once

namespace kelm {

void BindOptionsLua();

} // namespace kelm
