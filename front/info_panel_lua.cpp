// The info panel's Lua functions; see info_panel_lua.h.
#include "front/info_panel_lua.h"

#include "front/info_panel.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "session/command/selection.h"

#include <algorithm>

namespace kelm {

namespace {

// Lets the scripts select a unit from the info panel, either the swap target or a building's
// occupant. Both handlers pass their unit number through LiveUnit, which gives null for a number
// out of range, an empty place or a dead unit, so an outdated number selects nothing.
TQVUnit* LiveUnit(int32_t number) {
    if (number < 1 || number > maxjednotky) return nullptr;
    TQVUnit* u = unit_by_number(number);
    return u && !u->DeadUnit ? u : nullptr;
}

} // namespace

int QV_INFO_SWAPUNIT(lua_State*) {
    if (TQVUnit* u = LiveUnit(KGUISwapID)) SelectUnit(u, ShiftState, true);
    return 0;
}

int QV_INFO_SELUNITINSIDE(lua_State* L) {
    const int32_t number = LuaInt(L, 1), slot = LuaInt(L, 2);
    TQVBuilding* b = as_building(LiveUnit(number));
    if (!b) return 0;
    // Slots count from 1, and the count is capped at maxuvnitr before it bounds the index.
    const int32_t count = std::min<int32_t>(b->nuvnitr, maxuvnitr);
    if (slot < 1 || slot > count) return 0;
    if (TQVUnit* u = b->uvnitr[static_cast<size_t>(slot)]) SelectUnit(u, ShiftState, true);
    return 0;
}

void BindInfoPanelLuaFunctions() {
    SetLuaApiFunction("QV_INFO_SWAPUNIT", QV_INFO_SWAPUNIT);
    SetLuaApiFunction("QV_INFO_SELUNITINSIDE", QV_INFO_SELUNITINSIDE);
}

} // namespace kelm
