// The orders' and the session's Lua hooks on the game's Lua instance.
#include "front/game_session_hooks.h"

#include "lua/game_lua.h"
#include "lua/lua_strings.h"
#include "session/control/game_session.h"
#include "session/orders/order_executor.h"

namespace kelm {

void InitGameSessionHooks() {
    InitSessionEngine();
    OrderHooks.RunLua = [](const std::string& statement) {
        if (TLUA* lua = GameLua()) lua->ToLua(statement);
    };
    OrderHooks.LuaTextCommand = [](int32_t side, const std::string& text) {
        if (TLUA* lua = GameLua())
            lua->ToLua("FROMQV_LUATEXT_COMMAND({SIDE=" + std::to_string(side) +
                       ",TEXT=" + SafeString_UTF8(text) + "});");
    };
}

} // namespace kelm
