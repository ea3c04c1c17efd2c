// A mission's own texts for the interface scripts (see local_texts.h).
#include "front/local_texts.h"

#include "core/text/local_lang.h"
#include "core/text/wide_string.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_instance.h"
#include "lua/lua_register.h"
#include "session/mission/mission_load.h"

#include <cmath>
#include <lua5.2/lua.h>

namespace kelm {

namespace {

int L_local_lang(lua_State* L) {
    int IsNumber = 0;
    const double Value = lua_tonumberx(L, 1, &IsNumber);
    // A number outside the table's range (or none) names no text.
    const int64_t Id = IsNumber && std::isfinite(Value) && std::fabs(Value) < 1e9
                           ? static_cast<int64_t>(std::trunc(Value))
                           : -1;
    const std::string Text = LocalLangForLua(Id);
    lua_pushlstring(L, Text.data(), Text.size());
    return 1;
}

} // namespace

std::string LocalLangForLua(int64_t Id) {
    const std::string Text = Utf16ToUtf8(GetLocalLang(Id));
    std::string Out;
    Out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '\\' && i + 1 < Text.size() && Text[i + 1] == 'n') {
            Out += '\r';
            ++i;
        } else {
            Out += Text[i];
        }
    }
    return Out;
}

void LoadMissionLocalTextsAndMapScript(const std::string& MissionName) {
    LoadLocalLangFile("Missions\\" + MissionName + "\\locallang.wri");
    // Most missions have no map script: its absence is no error.
    const bool Ignoring = IgnoreMissingLUA;
    IgnoreMissingLUA = true;
    LUA_Include("%map%Missions\\" + MissionName + "\\map");
    IgnoreMissingLUA = Ignoring;
}

void BindLocalTextsLua() {
    InitLocalLang();
    SetLuaApiFunction("QV_LOCAL_LANG", L_local_lang);
}

} // namespace kelm
