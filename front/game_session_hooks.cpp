// The orders' and the session's Lua hooks on the game's Lua instance.
#include "front/game_session_hooks.h"

#include "core/diag/debug_log.h"
#include "drawing/sprite_tables.h"
#include "front/game_screen.h"
#include "front/game_sound.h"
#include "front/menu_lua.h"
#include "lua/game_lua.h"
#include "lua/lua_strings.h"
#include "platform/dialog.h"
#include "session/control/game_engine.h"
#include "session/control/game_session.h"
#include "session/orders/order_executor.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace kelm {

namespace {

// Orders come from peers and replay files: what they run gets a budget of its own.
constexpr uint64_t kOrderInstructionLimit = 10'000'000;

void run_order_lua(const std::string& statement) {
    TLUA* lua = GameLua();
    if (!lua) return;
    const uint64_t limit = lua->FInstructionLimit;
    lua->FInstructionLimit = std::min(limit, kOrderInstructionLimit);
    lua->ToLua(statement);
    lua->FInstructionLimit = limit;
}

// The menu's Play: a mission that cannot be loaded is reported, and the menu comes back.
bool run_map_single(const std::string& mission) {
    try {
        StartSingleGame(mission);
        return true;
    } catch (const std::exception& e) {
        DebugLog(LOG_DX, "Cannot start the mission " + mission + ": " + e.what());
        platform::MessageBox(e.what(), "Kelmfront", platform::MB_OK);
        return false;
    }
}

} // namespace

void InitGameSessionHooks() {
    RunMapSingleHook = run_map_single;
    // The game's shared sprite sets load with the engine and are freed with it.
    EngineHooks.graphics = {init_gr, close_gr};
    GameLoopHooks.DoGameTick = RunGameTick;
    GameLoopHooks.DoDrawTick = RunDrawTick;
    GameLoopHooks.DoScrollTick = DoScrollTick;
    GameLoopHooks.SoundTick = sound_tick;
    InputHooks.MouseState = []() -> std::optional<TMouseState> {
        if (!GameScreen || !GameScreen->GameWindow) return std::nullopt;
        const TGameWindow& w = *GameScreen->GameWindow;
        return TMouseState{w.MouseX, w.MouseY, w.Width, w.Height};
    };
    InputHooks.InterfaceHidden = [] { return GameScreen && !GameScreen->HudVisible(); };
    OrderHooks.RunLua = run_order_lua;
    OrderHooks.LuaTextCommand = [](int32_t side, const std::string& text) {
        run_order_lua("FROMQV_LUATEXT_COMMAND({SIDE=" + std::to_string(side) +
                      ",TEXT=" + SafeString_UTF8(text) + "});");
    };
}

} // namespace kelm
