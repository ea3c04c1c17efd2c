// The multiplayer screens' information functions: the attitudes between the sides, the traffic
// of the host's and the client's sockets, the diplomacy requests, localized texts and map
// descriptions, the selection history's keys and the GUI's click test.
// Texts reach Lua quoted; numbers as decimals.
#include "core/diag/serr.h"
#include "core/text/lang_texts.h"
#include "core/text/wide_string.h"
#include "front/game_screen.h"
#include "front/interface_actions.h"
#include "front/multi_room.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "lua/lua_strings.h"
#include "net/diplomacy.h"
#include "net/multi.h"
#include "net/server.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"

#include <lua5.2/lua.h>

namespace kelm {

namespace {

constexpr int32_t IT_SelectionUndo = 55;
constexpr int32_t IT_SelectionRedo = 56;

void RunLua(const std::string& statement) {
    if (TLUA* lua = GameLua()) lua->ToLua(statement);
}

int L_attitudes(lua_State*) {
    RunLua(AttitudesText());
    return 0;
}

int L_stats(lua_State*) {
    RunLua(TrafficText());
    return 0;
}

int L_request_state(lua_State* L) {
    Diplomacy.RequestState(LuaInt(L, 1) & 0xFF, LuaInt(L, 2) & 0xFF);
    return 0;
}

int L_accept_state(lua_State* L) {
    Diplomacy.AcceptState(LuaInt(L, 1) & 0xFF, LuaInt(L, 2) & 0xFF);
    return 0;
}

int L_allied_victory(lua_State* L) {
    Diplomacy.AlliedVictoryState(LuaInt(L, 1));
    return 0;
}

int L_localization(lua_State* L) {
    std::u16string text = LangGetString(LuaInt(L, 1), true);
    if (!text.empty() && text[0] == u'|') text.erase(0, 1);
    const std::string utf8 = Utf16ToUtf8(text);
    lua_pushlstring(L, utf8.data(), utf8.size());
    return 1;
}

int L_multidesc(lua_State* L) {
    const std::string utf8 = Utf16ToUtf8(Get_MultiDesc(LuaText(L, 1)));
    lua_pushlstring(L, utf8.data(), utf8.size());
    return 1;
}

int L_loc_test(lua_State* L) {
    if (auto* label = dynamic_cast<TKGUI_Label*>(KGUI_Registry.GetElement(LuaInt(L, 1))))
        label->SetText(LangGetString(LuaInt(L, 2), true));
    return 0;
}

int L_click_test(lua_State* L) {
    KGUI_ClickTest = LuaBool(L, 1);
    return 0;
}

int L_undo_redo(lua_State* L) {
    const uint16_t key =
        SQVLUA_EncodeIconAction(LuaBool(L, 1) ? IT_SelectionUndo : IT_SelectionRedo);
    if (GameScreenCommandHooks.GameKeyDown) GameScreenCommandHooks.GameKeyDown(key);
    return 0;
}

} // namespace

std::string AttitudesText() {
    std::string rows;
    for (size_t x = 0; x < 10; ++x) {
        rows += "[" + std::to_string(x + 1) + "]={";
        for (size_t y = 0; y < 10; ++y)
            rows += "[" + std::to_string(y + 1) + "]=" + std::to_string(attitudes[x][y]) + ",";
        rows += "},";
    }
    const size_t me = ktery_hrac >= 0 && ktery_hrac <= 9 ? size_t(ktery_hrac) : 0;
    return "FROMQV_MULTI_ATTITUDES({" + rows + "}," + LUASTR_BOOLTOSTR(allied_victory[me]) + ")";
}

std::string TrafficText() {
    int64_t s[4] = {0, 0, 0, 0}, c[4] = {0, 0, 0, 0};
    auto take = [](const TPacketThread* t, int64_t* v) {
        if (!t) return;
        v[0] = t->StatPacketsRecv;
        v[1] = t->StatPacketsSend;
        v[2] = t->StatBytesRecv;
        v[3] = t->StatBytesSend;
    };
    take(ServerThread.get(), s);
    take(Multi ? Multi->Client.get() : nullptr, c);
    std::string f;
    const char* const keys[4] = {"PACK_REC", "PACK_SEN", "BYTE_REC", "BYTE_SEN"};
    for (int i = 0; i < 4; ++i)
        f += std::string("SERVER_") + keys[i] + "=" + std::to_string(s[i]) + ",";
    for (int i = 0; i < 4; ++i)
        f += std::string("CLIENT_") + keys[i] + "=" + std::to_string(c[i]) + ",";
    f += "LOST_PACKETS=" + std::to_string(Multi ? Multi->LostPacketCount() : 0) + ",";
    f += "REQUESTED_PACKETS=" + std::to_string(Multi ? Multi->TickRequestCount() : 0) + ",";
    return "FROMQV_MULTI_STATS({" + f + "});";
}

void BindMultiInfoLuaFunctions() {
    SetLuaApiFunction("QV_MULTI_GET_ATTITUDES", L_attitudes);
    SetLuaApiFunction("QV_MULTI_GET_STATS", L_stats);
    SetLuaApiFunction("QV_MULTI_DIPLOMACY_REQUEST_STATE", L_request_state);
    SetLuaApiFunction("QV_MULTI_DIPLOMACY_ACCEPT_STATE", L_accept_state);
    SetLuaApiFunction("QV_MULTI_DIPLOMACY_SET_ALLIEDVICTORY_STATE", L_allied_victory);
    SetLuaApiFunction("localization", L_localization);
    SetLuaApiFunction("QV_GET_MULTIDESC", L_multidesc);
    SetLuaApiFunction("LocTest", L_loc_test);
    SetLuaApiFunction("KGUI_ENABLE_CLICKTEST", L_click_test);
    SetLuaApiFunction("QV_SEL_UNDOREDO", L_undo_redo);
}

} // namespace kelm
