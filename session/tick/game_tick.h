// The game tick: one call of DoGameTick advances the running mission by one simulation tick, in a
// fixed order (options, scripts and macros, music, the mission result, the orders due, then,
// unless units are halted, the counter and everything that acts, and always the debug strings and
// the checksum handling). The dedicated server runs the same tick without the music countdown and
// without the cursor update, since it has neither. DoDrawTick is its per-frame companion between
// ticks. Also the mission result that the script sets and what ending a mission does, the
// reaction to a multiplayer checksum mismatch, the debug-string panel with its counter templates,
// and the removal of destroyed units at the end of every tick.
//
// Everything here that changes game state depends only on the game state, the orders and the
// random streams; the system clock is read only for the cursor rhythm and the animation clock.
#pragma once

#include "session/game_clock.h"
#include "session/mission_texts.h"
#include "session/tick/game_tick_hooks.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

extern bool DisableSailTick;
extern bool MultiPaused;
extern int32_t MultiPausedTicks;
extern uint32_t LastCursorTick;
extern int16_t music_mute;
extern bool ingame_video;
extern uint32_t time_tick;
extern bool play_special_video, display_victory_screen;

// The debug-string panel: up to 15 lines.
constexpr int32_t kMaxDebugStrings = 15;
extern std::array<std::u16string, kMaxDebugStrings> rvypisy;
extern int32_t nrvypisu;

// Checksums of one tick by player position, collected from the checksum orders.
struct tcrc {
    int32_t tick = 0;
    std::array<bool, 12> received{};
    std::array<int32_t, 12> values{};
    std::unique_ptr<tcrc> next;
};
extern std::unique_ptr<tcrc> mcrc;
extern tcrc* chybnymultiplayercrc;
extern uint8_t SyncLostCount, SyncLostChance;
extern bool IsSyncLostNow;
extern int32_t SyncLostTick;
extern bool DebugLogsDumped;

// Who runs the tick: the game with its screen, or the dedicated server.
enum class TTickHost : uint8_t { Game, DedicatedServer };

void DoGameTick(TTickHost host = TTickHost::Game);
void DoDrawTick();
int32_t CheckMissionResult();
void HandleEndOfMission();
void DoresChybnyMultiplayerCrc();
void ProcessDebugStrings();
// Expands counter `id` with the values of `list` from `position` on, advancing the position past
// the values it took.
void get_counter(const std::u16string& id, const std::vector<TScriptItem>& list, size_t& position,
                 std::u16string& text);
void ticks_to_str(int32_t ticks, std::u16string& text);
void OdstranMrtvoly();

// Everything above to the state of a new session (tests and session start).
void ResetGameTickState();

} // namespace kelm
