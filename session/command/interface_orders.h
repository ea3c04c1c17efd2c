// Orders from the interface: what a click on the map or on a unit, a command button or a hot key
// becomes as order messages in the order queue. The only writer of player orders: the
// simulation never reads the mouse or the keys, it runs the messages at their tick, on every
// machine alike. The texts are exactly those the order reader takes (order_format.h): the tick in
// 6 digits, ">" or "+" (Shift appends), the command character, the unit list "count:n,n,..." of
// at most 40 controllable units (Ctrl: "0001:" and the active unit alone) and the command's tail.
#pragma once

#include "map/command_rules.h"
#include "rules/unit_table.h"
#include "session/command/selection.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

// The armed command that waits for a target, and the default command the cursor last found.
extern uint8_t akt_command;
extern uint8_t Akt_default_command;
// The remembered teleport of a teleport selection.
extern int32_t cilcislo;
// The build command stays armed until Shift is released (the game screen's idle step).
extern bool reset_state_zobr_onShiftOff;

// What the builders ask of the layers above: the order confirmation marker (kind 1 move, 2
// attack, 3 unit action) at the mouse point and the hex, anchored at a unit when one is given;
// the interface hint; the cursor back to normal. Unset: nothing is shown.
struct TInterfaceOrderHooks {
    std::function<void(int32_t kind, int32_t mx, int32_t my, int32_t hx, int32_t hy,
                       TQVUnit* anchor)>
        animsel_add;
};
#define KELM_INTERFACE_ORDER_HOOKS_FIELDS(X) X(TInterfaceOrderHooks, animsel_add)
inline TInterfaceOrderHooks InterfaceOrderHooks;

// A unit the local player may order: present, placed, selected 1, of the local side (any side
// when the local side is 0).
bool unit_can_be_controlled(const TQVUnit* unit);
bool HasSelectedUnit();

// Queues an order text (cut at 255 characters) and writes it to the engine log.
void queue_interface_order(std::string text);
// The tick, the type character and the command character.
std::string order_head(uint8_t command, bool with_shift);
// "+" with Shift, else ">".
char type_of_command(bool with_shift);
// One message's unit list from the controllable units: see the file comment. FromNumber is the
// ordinal of the first unit to take and becomes the next one, or -1 at the end. Empty: none.
std::string object_of_command(bool with_ctrl, int32_t& FromNumber, int32_t MaxCount = 40);

// The builders (the unit list loops over every 40 controllable units).
void gen_msg_single(uint8_t command, bool with_ctrl, bool with_shift);
void gen_msg_single_unit(uint8_t command, int32_t target, bool with_ctrl, bool with_shift);
void gen_msg_single_unit_xy(uint8_t command, int32_t target, int32_t hx, int32_t hy, bool with_ctrl,
                            bool with_shift);
void gen_msg_single_unit_param(uint8_t command, int32_t target, int32_t param, bool with_ctrl,
                               bool with_shift);
void gen_msg_single_xy(uint8_t command, int32_t hx, int32_t hy, bool with_ctrl, bool with_shift);
void gen_msg_single_xy_param(uint8_t command, int32_t hx, int32_t hy, int32_t param, bool with_ctrl,
                             bool with_shift);
void gen_msg_single_1unit_param(uint8_t command, int32_t unit, int32_t param, bool with_ctrl,
                                bool with_shift);
void gen_msg_move(int32_t hx, int32_t hy, bool with_ctrl, bool with_shift);
void gen_msg_move_formation(int32_t hx, int32_t hy, const TFormation& formation);
void gen_msg_LuaText(const std::string& text, int32_t side, bool with_shift);
// The selection report of SetSelected.
void gen_msg_selection_report(const TQVUnit& unit, bool selected);

// The order for an interface command and its target (unit number, 0 for none; the hex).
void GenMessage(uint8_t Command, int32_t UnitNum, int32_t hx, int32_t hy);
// The armed command applied to a target.
void ProcessCommand(int32_t UnitNum, int32_t hx, int32_t hy);

// The mouse point the markers start at (mouse_input.cpp keeps it).
extern int32_t MouseX, MouseY;

} // namespace kelm
