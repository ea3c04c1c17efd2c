// gettext and getvalue for the interface scripts (see value_lua.h).
#include "front/value_lua.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/profile.h"
#include "core/text/ascii_text.h"
#include "core/text/wide_string.h"
#include "front/dx_controls.h"
#include "front/game_screen.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "net/multi.h"
#include "net/steam.h"
#include "net/wire_protocol.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "session/game_clock.h"
#include "session/tick/game_tick.h"

#include <lua5.2/lua.h>

namespace kelm {

// Answers script questions about the game by number: each handler reads its first Lua argument,
// pushes one value and returns 1, the number of results Lua takes from the stack. BindValueLua
// registers the handlers, which read the globals at the time of the call, so nothing here is
// cached. The server and host questions go through the hooks held in this object, while
// MultiIAMServer and MultiIAMHost read Multi directly and have the signature those hooks take.
TValueLuaHooks ValueLuaHooks;

namespace {

// The length goes along with the bytes, so zero bytes inside the text survive. Lua makes its own
// copy, which is why callers may pass temporaries.
int PushText(lua_State* L, const std::string& Text) {
    lua_pushlstring(L, Text.data(), Text.size());
    return 1;
}

int PushBool(lua_State* L, bool Value) {
    lua_pushboolean(L, Value);
    return 1;
}

// Calling an empty std::function throws, so an unset hook is tested first and answers false.
bool Ask(const std::function<bool()>& Hook) {
    return Hook && Hook();
}

int L_gettext(lua_State* L) {
    switch (LuaInt(L, 1)) {
    case 0:
        return PushText(L, QV_VER);
    case 1:
        return PushText(L, Utf16ToUtf8(Profile2()));
    default:
        return PushText(L, "");
    }
}

int L_getvalue(lua_State* L) {
    switch (LuaInt(L, 1)) {
    case 0:
        return PushText(L, QV_VER);
    case 1:
        return PushText(L, Utf16ToUtf8(Profile2()));
    case 2:
        return PushText(L, ModVerS);
    case 3:
        return PushBool(L, UseMod);
    case 4:
        return PushBool(L, DeveloperMode);
    case 5:
        return PushBool(L, UseEditor);
    case 6:
        return PushText(L, Steam_GetUserName());
    case 7: {
        // The name is fetched once, so the emptiness test and the returned value cannot disagree.
        const std::string Steam = Steam_GetUserName();
        return PushText(L, Steam.empty() ? Utf16ToUtf8(GetProfileName()) : Steam);
    }
    case 8:
        return PushBool(L, Multiplayer);
    case 9:
        lua_pushinteger(L, ProtocolVersion);
        return 1;
    case 10:
        return PushBool(L, Ask(ValueLuaHooks.IAMServer));
    case 11:
        return PushBool(L, Multi && Multi->Joined());
    case 12:
        return PushBool(L, skirmish);
    case 13:
        // Drops the first character and upper-cases the rest: "_ger" would give "GER". The empty
        // case must be caught first, because substr(1) on an empty string throws.
        return PushText(L, LangSignature.empty() ? std::string("ENG")
                                                 : AsciiUpper(LangSignature.substr(1)));
    case 14:
        lua_pushinteger(L, ktery_hrac);
        return 1;
    case 15:
        return PushText(L, AsciiUpper(ModDir));
    case 16:
        return PushBool(L, GamePausedByUser || GamePaused || MultiPaused);
    case 17:
        return PushBool(L, ingame_video);
    case 18:
        return PushBool(L, stop_action);
    case 19:
        return PushBool(L, Ask(ValueLuaHooks.IAMHost));
    case 20:
        return PushText(L, Utf16ToUtf8(GetProfileName()));
    default:
        // An unknown number yields an empty string, not nil, so a script gets one value whatever
        // it asks.
        return PushText(L, "");
    }
}

} // namespace

bool MultiIAMServer() {
    return Multi && Multi->IAMServer();
}

bool MultiIAMHost() {
    return Multi && Multi->IAMHost();
}

void BindValueLua() {
    SetLuaApiFunction("gettext", L_gettext);
    SetLuaApiFunction("getvalue", L_getvalue);
}

} // namespace kelm
