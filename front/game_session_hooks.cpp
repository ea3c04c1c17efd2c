// The orders' and the session's Lua hooks on the game's Lua instance.
#include "front/game_session_hooks.h"

#include "core/diag/debug_log.h"
#include "core/sound/sound_system.h"
#include "core/startup/global_init.h"
#include "core/text/wide_string.h"
#include "drawing/anim_layer.h"
#include "drawing/frame_prepare.h"
#include "drawing/ground_layer.h"
#include "drawing/object_frame.h"
#include "drawing/object_layer.h"
#include "drawing/sprite_tables.h"
#include "front/comm_panel.h"
#include "front/dx_controls.h"
#include "front/face_boxes.h"
#include "front/game_screen.h"
#include "front/game_sound.h"
#include "front/hint_bar.h"
#include "front/icon_states.h"
#include "front/info_panel.h"
#include "front/interface_actions.h"
#include "front/main_window.h"
#include "front/menu_lua.h"
#include "front/part_lists.h"
#include "front/script_modes.h"
#include "front/start_flows.h"
#include "lua/game_lua.h"
#include "lua/lua_instance.h"
#include "lua/lua_strings.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/sectors.h"
#include "map/view_rect.h"
#include "net/lockstep.h"
#include "net/multi.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/world/campaign_builtins.h"
#include "sail/world/global_data.h"
#include "sail/world/objectives.h"
#include "sail/world/world_builtins.h"
#include "session/command/interface_orders.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/control/game_engine.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"
#include "session/orders/order_executor.h"
#include "session/tick/game_tick.h"
#include "session/tick/game_tick_hooks.h"
#include "sound/exclamations.h"
#include "sound/game_music.h"
#include "sound/game_sounds.h"
#include "sound/script_sound.h"
#include "sound/script_speech.h"
#include "sound/unit_sounds.h"
#include "units/combat_hooks.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

namespace {

// Orders come from peers and replay files: what they run gets a budget of its own.
constexpr uint64_t kOrderInstructionLimit = 10'000'000;

} // namespace

// Connects orders and the game loop to the game's Lua instance and the interface modules.
// RunLuaTextCommand builds a statement for RunOrderLua, which lowers the instance's instruction
// limit while it runs; without an instance the statement is dropped. reset_command_state gives a
// clean start and RefreshGameInterface is the repeated pass, both calling modules that hold the
// state themselves.
void RunOrderLua(const std::string& statement) {
    TLUA* lua = GameLua();
    if (!lua) return;
    const uint64_t limit = lua->FInstructionLimit;
    // The budget can only tighten: an instance limit of 50,000,000 becomes 10,000,000 for this
    // statement, while one of 2,000,000 stays as it is.
    lua->FInstructionLimit = std::min(limit, kOrderInstructionLimit);
    lua->ToLua(statement);
    // Later statements use the same instance, so the saved limit has to come back or they would
    // run under the order budget too.
    lua->FInstructionLimit = limit;
}

void RunLuaTextCommand(int32_t side, const std::string& text) {
    // No quotes are added around the text here, so SafeString_UTF8 has to give the whole Lua
    // literal; raw text would be parsed as code.
    RunOrderLua("FROMQV_LUATEXT_COMMAND({SIDE=" + std::to_string(side) +
                ",TEXT=" + SafeString_UTF8(text) + "});");
}

std::optional<TMouseState> GameWindowMouseState() {
    if (!GameScreen || !GameScreen->GameWindow) return std::nullopt;
    const TGameWindow& w = *GameScreen->GameWindow;
    if (!w.MouseKnown) return std::nullopt;
    return TMouseState{w.MouseX, w.MouseY, w.Width, w.Height};
}

void Chain(std::function<void()>& hook, std::function<void()> extra) {
    // The old hook is copied into the new one before the assignment; a reference would make the
    // hook call itself without end. Chaining A and then B onto an empty hook runs A, then B. extra
    // is called untested, so it must not be empty.
    hook = [previous = hook, extra = std::move(extra)] {
        if (previous) previous();
        extra();
    };
}

void reset_command_state() {
    reset_selection();
    reset_part_lists();
    reset_button_pass();
    reset_info_panel();
    mouse_prepare();
}

void RefreshGameInterface() {
    const std::string poolsShown = RefreshPools();
    // This goes straight to ToLua and so runs under the instance's own limit, not the order
    // budget.
    if (LUAScript) LUAScript->ToLua(poolsShown);
    RefreshFaces(platform::GetTickCount());
    CommPanelIdle();
    RefreshInfoPanel();
    HintTick();
}

} // namespace kelm
