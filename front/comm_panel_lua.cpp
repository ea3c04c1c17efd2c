// The interface's command panel Lua state. See comm_panel_lua.h.
#include "front/comm_panel_lua.h"

#include "core/diag/debug_log.h"
#include "front/comm_panel.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"

#include <algorithm>
#include <lua.hpp>

namespace kelm {

// Carries one panel rebuild into the script and back. getButtons sends the slot records in
// LUAButtonData, a snapshot of the model and the page number to the script function of the same
// name, then GetButtonsResult writes the returned table over those same records. LUAButtonData
// must therefore hold the rebuild's values before the call, and it holds the script's changes
// afterwards. A result of -3 means the script declined, and the records stay as they were sent.
// Errors passed to Report go through Err, which drops immediate repeats.
std::function<void(const std::string& text)> CommPanelErrorHandler;
std::string CommPanelLastError;

namespace {

// The panel's error procedure: the report goes to the log and the clipboard, the first one of
// the state also to a box for the player, and the game keeps running (a mod's script error
// costs no game in progress, and a box at every rebuild would stop play).
void Err(const std::string& text, bool tellPlayer) {
    // Must be compared before the next line overwrites the stored text. Just the latest text is
    // remembered, so errors A, B, A are logged three times, while A, A, A is logged once.
    const bool repeated = text == CommPanelLastError;
    CommPanelLastError = text;
    // Stands before the repeat check, so the handler receives repeated errors too.
    if (CommPanelErrorHandler) CommPanelErrorHandler(text);
    // A failing rebuild repeats four times a second; the log and the clipboard get it once.
    if (repeated) return;
    DebugLog(LOG_DX, "CommPanelLUA: " + text, true);
    // Only a running display has a clipboard the player can paste from.
    if (platform::DesktopClipboard()) platform::SetClipboardText(text);
    if (tellPlayer)
        platform::MessageBox("ERROR EXECUTING LUA. ERROR STORED IN CLIPBOARD!", "CommPanelLUA",
                             platform::MB_OK);
}

void PushArtifacts(lua_State* L) {
    luah_table_start(L, "ARTIFACTUSE");
    // Keeps the side within 0 to 9 before it indexes artifact_use.
    const size_t side = size_t(std::clamp(ktery_hrac, 0, 9));
    for (int32_t k = 1; k <= 15; ++k) {
        luah_table_start(L, k);
        luah_pair(L, "LABID", float(artifact_use[side][size_t(k)].lab));
        luah_pair(L, "STATE", float(artifact_use[side][size_t(k)].state));
        luah_table_end(L);
    }
    luah_table_end(L);
}

// Leaves one new table on the stack as the call's first argument. Lua indexes start at 1, so slot
// 8, half 1 here is [9][2] in the script.
void PushLuaButtons(lua_State* L) {
    lua_newtable(L);
    for (int32_t slot = 0; slot < 9; ++slot) {
        luah_table_start(L, slot + 1);
        for (int32_t half = 0; half < 2; ++half) {
            const TLUAButtonData& d = LUAButtonData[size_t(slot)][size_t(half)];
            luah_table_start(L, half + 1);
            luah_pair(L, "ID", float(d.ID));
            luah_pair(L, "HALF", d.Half);
            luah_pair(L, "PRESSED", d.Pressed);
            luah_pair(L, "STATE", float(int32_t(d.State)));
            luah_pair(L, "DISREASON", d.DisReason);
            luah_pair(L, "COMMAND", float(d.Command));
            luah_pair(L, "NEXT", float(d.Next));
            luah_pair(L, "TECHREQ", float(d.TechReq));
            luah_pair(L, "LABTECH", float(d.LabTech));
            luah_pair(L, "COMMANDSTR", d.CommandStr);
            luah_table_end(L);
        }
        luah_table_end(L);
    }
}

void PushState(lua_State* L, const TCommButtonMenu& m) {
    lua_newtable(L);
    // Without a unit the key is left out, so the script reads CURUNIT as nil; CURHUMAN and
    // SELECTEDUNIT work the same way.
    if (m.FCurUnit) {
        luah_table_start(L, "CURUNIT");
        PushCommPanelUnit(L, *m.FCurUnit);
        luah_pair(L, "ISHUMAN", m.FUnitHuman);
        luah_pair(L, "ISBUILDING", m.FUnitBuilding);
        luah_pair(L, "ISVEHICLE", m.FUnitVehicle);
        luah_pair(L, "ISINSIDE", m.FUnitInside);
        luah_pair(L, "ISNATURE", m.FUnitNature);
        luah_pair(L, "ISAMERICAN", m.FUnitAmer);
        luah_pair(L, "ISARABIAN", m.FUnitArab);
        luah_pair(L, "ISRUSSIAN", m.FUnitRus);
        luah_pair(L, "ISINBUILDING", m.FUnitInsideBuilding);
        luah_pair(L, "ISINVEHICLE", m.FUnitInsideVehicle);
        luah_table_end(L);
    }
    if (m.FCurHuman) {
        luah_table_start(L, "CURHUMAN");
        PushCommPanelUnit(L, *m.FCurHuman);
        luah_table_end(L);
    }
    if (SelectedUnit) {
        luah_table_start(L, "SELECTEDUNIT");
        PushCommPanelUnit(L, *SelectedUnit);
        luah_table_end(L);
    }
    luah_pair(L, "LASTSHIFT", m.FLastShift);
    luah_pair(L, "CURSORSTATE", float(int32_t(GetCursorState())));
    luah_pair(L, "SIDE", float(ktery_hrac));
    PushArtifacts(L);
}

} // namespace

int32_t TCommPanelScreenLUA::getButtons(int32_t page) {
    if (!IsOpen()) return -3;
    lua_State* L = Lua();
    // Results are found relative to this height, and the stack is cut back to it at the end,
    // whatever the script returned.
    const int base = lua_gettop(L);
    lua_getglobal(L, "getButtons");
    // The push order is the script's parameter order: buttons, state, page. The 3 given to
    // RunChunk must match it.
    PushLuaButtons(L);
    PushState(L, *ButtonMenu);
    lua_pushinteger(L, page);
    RunChunk(0, "TCommPanelLUA.getButtons", 3);
    int32_t result = -3;
    // A failed call left nothing: the game's own states apply.
    if (lua_gettop(L) >= base + 1) {
        result = CommPanelArgInt(L, base + 1);
        // The second result is optional: a script may return a page number alone and leave the
        // records unchanged.
        if (result != -3 && lua_gettop(L) >= base + 2) GetButtonsResult(L, base + 2);
    }
    lua_settop(L, base);
    return result;
}

// Merges the script's table into LUAButtonData. Slots and halves are numbered by the order in
// which lua_next visits them, not by their keys. Fields the script leaves out keep their values,
// and an early stop keeps what was already written.
void TCommPanelScreenLUA::GetButtonsResult(lua_State* L, int index) {
    if (!lua_istable(L, index)) return;
    // The walk pushes keys and values, so a negative index would soon point at something else.
    index = lua_absindex(L, index);
    int n = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        // The key stays for the walk; every early stop clears the stack above the table.
        if (n >= 9 || !lua_istable(L, -1)) {
            lua_pop(L, 2);
            return;
        }
        const int slot = lua_gettop(L);
        int h = 0;
        lua_pushnil(L);
        while (lua_next(L, slot) != 0) {
            if (h >= 2 || !lua_istable(L, -1)) {
                lua_settop(L, index);
                return;
            }
            TLUAButtonData& d = LUAButtonData[size_t(n)][size_t(h)];
            const int half = lua_gettop(L);
            lua_pushnil(L);
            while (lua_next(L, half) != 0) {
                // The type is tested first because lua_tostring changes a number key in place,
                // which would confuse lua_next. A key that is not a string becomes empty text and
                // ends the read below.
                const char* key = lua_type(L, -2) == LUA_TSTRING ? lua_tostring(L, -2) : nullptr;
                const std::string k = key ? key : "";
                if (k == "ID")
                    d.ID = CommPanelArgInt(L, -1);
                else if (k == "HALF")
                    d.Half = lua_toboolean(L, -1) != 0;
                else if (k == "PRESSED")
                    d.Pressed = lua_toboolean(L, -1) != 0;
                else if (k == "STATE")
                    d.State = TIconStateState(std::clamp(CommPanelArgInt(L, -1), 0, 3));
                else if (k == "DISREASON") {
                    size_t len = 0;
                    const char* s = lua_tolstring(L, -1, &len);
                    d.DisReason = s ? std::string(s, std::min<size_t>(len, 255)) : "";
                } else {
                    // An unknown field ends the whole read, not just this half. COMMAND, NEXT,
                    // TECHREQ, LABTECH and COMMANDSTR are sent to the script but not accepted
                    // back, so a half containing COMMAND stops here.
                    lua_settop(L, index);
                    return;
                }
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
            ++h;
        }
        lua_pop(L, 1);
        ++n;
    }
}

const TCommButton* TCommPanelScreenLUA::Button(int32_t b) {
    return ButtonMenu ? ButtonMenu->GetButton(b) : nullptr;
}

void TCommPanelScreenLUA::Report(const std::string& text) {
    // The flag is read before it is set, so the first report of this state alone asks for the box.
    Err(text, !ErrorShown);
    ErrorShown = true;
}

} // namespace kelm
