// The interface scripts' questions about the game's state: gettext (the version and the
// profile's folder) and getvalue (the QVV_ numbers: version, profile, the mod, modes, the
// multiplayer membership, the language, the side, pauses). What lies in areas the front end
// does not see is asked through ValueLuaHooks.
#pragma once

#include <functional>

namespace kelm {

struct TValueLuaHooks {
    // TMulti's membership: the server's own client, and the player who leads a dedicated game.
    std::function<bool()> IAMServer;
    std::function<bool()> IAMHost;
};
extern TValueLuaHooks ValueLuaHooks;
// The answers of the game's multiplayer client (false without one).
bool MultiIAMServer();
bool MultiIAMHost();

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_VALUE_LUA_HOOKS_FIELDS(X)                                                             \
    X(TValueLuaHooks, IAMServer)                                                                   \
    X(TValueLuaHooks, IAMHost)

void BindValueLua();

} // namespace kelm
