// The order executor: runs one order message at its due tick. Unit orders become tasks on the
// named units' lists through the task-list operations; checksums, attitudes, diplomacy requests
// and game options change the shared tables; global orders, pings and the custom and Lua
// commands go to the global orders. Every peer runs the same messages in the same order, so
// nothing here depends on local interface state except the steps marked local (selection
// counts, hints, voice answers).
//
// A message the strict reader refuses is dropped and logged; nothing else changes and the tick
// goes on. A unit number that names no unit (0, a freed slot, one beyond the highest given out)
// is passed over, and the other units of the list take the order.
#pragma once

#include "rules/task_lists.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

class TQVBuilding;

// What the executor and the global orders ask of the layers above them. Empty: nothing happens
// (questions answer as stated).
struct TOrderHooks {
    // Runs a Lua statement in the game's Lua instance (under its instruction limit).
    std::function<void(const std::string& statement)> RunLua;
    // FROMQV_LUATEXT_COMMAND with the side and the text as a safe Lua string.
    std::function<void(int32_t side, const std::string& text)> LuaTextCommand;
    // Records a message in the replay being written.
    std::function<void(const std::string& message)> AddReplayMessage;
    // The diplomacy object: a new state, and a request from side 1 to side 2.
    std::function<void(int32_t side1, int32_t side2, int32_t state)> DiplomacySetState,
        DiplomacyRequestState;
    // A unit's voice answer to an order (group: the answer of a unit moving in a group).
    std::function<void(TQVUnit& unit, bool group, ttaskkind kind)> PlayOrderAnswer;
    // Whether the base of a workshop or factory can pay for the vehicle; [true].
    std::function<bool(TQVBuilding& factory, int32_t chassis, int32_t engine, int32_t control,
                       int32_t weapon)>
        test_odecti_cenu_vozidla;
    // The local player's factory cannot pay: hint text 455 and the portrait flash.
    std::function<void(TQVUnit& factory)> ConstructRefused;
    // Local interface refreshes: the info panel (and icons) of a selected unit changed.
    std::function<void(TQVUnit& unit)> InfoChanged;
    // A side change: recolour, deselect (choosing a new active unit) and the bases.
    std::function<void(TQVUnit&unit)> prebarvi_jednotku, Deselect;
    std::function<void(TQVUnit& unit, int32_t old_side)> base_side_changed;
    std::function<void()> find_and_set_active_unit, RecomputeBases;
    // The local player became a spectator: its fog group 9, the spectator's view of side 0 and
    // a full redraw (the local side is set to 9 before).
    std::function<void()> BecomeSpectator;
    // A dropped message and why (default: the engine log).
    std::function<void(const std::string& message, const std::string& why)> OrderDropped;
};
inline TOrderHooks OrderHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_ORDER_HOOKS_FIELDS(X)                                                                 \
    X(TOrderHooks, RunLua)                                                                         \
    X(TOrderHooks, LuaTextCommand)                                                                 \
    X(TOrderHooks, AddReplayMessage)                                                               \
    X(TOrderHooks, DiplomacySetState)                                                              \
    X(TOrderHooks, DiplomacyRequestState)                                                          \
    X(TOrderHooks, PlayOrderAnswer)                                                                \
    X(TOrderHooks, test_odecti_cenu_vozidla)                                                       \
    X(TOrderHooks, ConstructRefused)                                                               \
    X(TOrderHooks, InfoChanged)                                                                    \
    X(TOrderHooks, prebarvi_jednotku)                                                              \
    X(TOrderHooks, Deselect)                                                                       \
    X(TOrderHooks, base_side_changed)                                                              \
    X(TOrderHooks, find_and_set_active_unit)                                                       \
    X(TOrderHooks, RecomputeBases)                                                                 \
    X(TOrderHooks, BecomeSpectator)                                                                \
    X(TOrderHooks, OrderDropped)

// Executes one message.
void zpracuj_novy_prikaz(const std::string& message);
// Runs a Lua statement through OrderHooks.RunLua, when a program set it.
void run_lua(const std::string& statement);
// The voice answer of a unit to an order; whether it answered (only humans answer).
bool reaguj_na_ukol_common(TQVUnit& unit, ttaskkind kind, bool always);
bool reaguj_na_ukol_move_in_group(TQVUnit& unit, bool always);

// The per-side behaviour modes game options change.
void set_game_option(int32_t option, int32_t side, bool on);

} // namespace kelm
