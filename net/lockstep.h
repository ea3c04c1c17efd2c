// The running game's side of the lockstep: the procedures the game installs when a multiplayer
// game starts. The player's orders leave through MultiAddMsgHook (the host decides their tick);
// before each tick the game loop asks MultiWaitForTickHook whether the host's commands for that
// tick have arrived, which moves them into Cmds; the tick's order step then takes them one by one
// through MultiGetMsgHook. All of it runs on the main thread; the client's socket thread only
// appends to the client's taken ticks, which are read under the client's commands mutex and
// never with a lock held while sleeping.
#pragma once

#include "core/multi/tick_list.h"
#include "net/multi.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

// The commands of the current tick, taken out of the client's queue; empty between ticks.
extern TTickList Cmds;
// The command buffer the loop aims at, in commands (5 at the start of a game, at most 25), and
// the 64-bit tick count of the last time the loop ran dry (0 for never).
extern int32_t WaitTicks;
extern uint64_t LastOutOfTicks;
constexpr int32_t StartWaitTicks = 5;
constexpr int32_t MaxWaitTicks = 25;
// What the last wait saw: distinct ticks and commands queued, and the frame counter's line.
extern int32_t MultiQTC;
extern int32_t MultiQ;
extern std::string MultiDebugString;

// What the lockstep asks of the layers around it; each may be empty.
struct TLockstepHooks {
    // Runs a statement of the interface's Lua at once (main thread).
    std::function<void(const std::string& statement)> RunLua;
    // Queues a statement for the interface's Lua from any thread (the client's socket thread).
    std::function<void(const std::string& statement)> QueueLua;
    // The 64-bit millisecond clock and the sleep of the wait; the platform's unless tests set
    // their own.
    std::function<uint64_t()> Clock;
    std::function<void(uint32_t ms)> Sleep;
    // Tells the interface the finished game's debriefing (the room's colours, scores and the
    // session's figures) after the reports.
    std::function<void(bool syncLost, int32_t endOfMission)> ShowDebrief;
    // A league result the service did not take ends the main loop with this text.
    std::function<void(const std::string& text)> PendingError;
};
extern TLockstepHooks LockstepHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_LOCKSTEP_HOOKS_FIELDS(X)                                                              \
    X(TLockstepHooks, RunLua)                                                                      \
    X(TLockstepHooks, QueueLua)                                                                    \
    X(TLockstepHooks, Clock)                                                                       \
    X(TLockstepHooks, Sleep)                                                                       \
    X(TLockstepHooks, ShowDebrief)                                                                 \
    X(TLockstepHooks, PendingError)

// An order the local player gave: the due tick the order writer put at its front is dropped and
// the rest goes to the host through the client.
void MultiAddMsg(TMulti& client, const std::string& message);
// The next command of the current tick: "000000" and its text, or "" for a tick without orders,
// cut to max_length. False when the tick's commands are used up.
bool MultiGetMsg(std::string& message, size_t max_length = 255);
// Before each tick: true when the tick's commands are in Cmds and the tick may run. Waits at
// most about 1000 ms in 50 ms steps; false while the host is silent or lost, the game is paused
// by the host, or the mission has ended. A command for a tick further ahead than the next one
// raises "Multiplayer: Expected tick <t>, queue contains tick <n>".
bool MultiWaitForTick(TMulti& client);
// The three as the game's hooks use them, on the program's client (Multi); without a client
// orders are dropped and no tick runs.
void MultiAddMsgHook(const std::string& message);
bool MultiWaitForTickHook();
// Leaving a running multiplayer game (the game's LeaveGameHook while it runs): the client leaves
// its host; a league game reports its result (1 won: end_of_mission 11, else 2 lost, with the
// checksum mismatch the session recorded), a reply other than "OK" becoming the pending error
// "CLANBASE ERROR RETURNED: " and the reply; the statistics service gets the result report;
// then the interface shows the debriefing.
void MultiLeaveGame();
// A new multiplayer game: Cmds empty, the buffer back at 5, no run-out recorded.
void ResetLockstep();
// The unit simulation's order intake from the lockstep (UnitSimHooks.MultiGetMsg): the next order
// of the tick the host gave, up to 255 characters.
bool MultiGetMsgHook(std::string& message);

} // namespace kelm
