// The orders that make, change or place things (buildings, upgrades, research, vehicles,
// professions, charges, weapons), the orders without a unit list (game options, script and Lua
// texts, diplomacy), the player's behaviour options, and the start of a building placement with
// its preview. The texts are those the order reader takes (order_format.h).
#pragma once

#include "rules/unit_create.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

class TQVUnit;
class TQVBuilding;

// The building creation record of the placement preview; its facing follows ghost_dir.
extern tbuildingcreate bc;
// The building type of the preview, and whether it is a two-part building.
extern int32_t ghost_kind;
extern bool ghost_multi;
// The type both halves of a two-part building take.
extern int32_t ghost_multi_type;
extern int32_t ghost_dir1, ghost_dir2, ghost_hx1, ghost_hy1, ghost_hx2, ghost_hy2;
// Whether a workshop at the preview could leave by its exit, and the five extension slots.
extern bool PassableExit;
struct TExtSlot {
    int32_t xs = 0, ys = 0;
    bool CanBuild = false;
};
extern std::array<TExtSlot, 6> ext_slots; // 1..5
// The building whose factory part lists are shown (the part lists set it); none at the start.
extern TQVBuilding* Seznamf;
// The eight values of a script-targeted command (the button's number, then the script's own).
extern std::array<int32_t, 8> TargetableSAILValue;
// The command text of the pressed command button, and whether Lua pressed it.
extern std::string CommPanelButton_CommandStr;
extern bool CommandFromLUA;

void gen_msg_build(int32_t hx, int32_t hy, bool with_ctrl, bool with_shift);
void gen_msg_upgrade(int32_t kind, bool with_ctrl, bool with_shift);
void gen_msg_upgrade2(int32_t kind, bool with_ctrl, bool with_shift);
void gen_msg_chprof(int32_t profession, bool with_ctrl, bool with_shift);
void gen_msg_construct(int32_t chassis, int32_t engine, int32_t control, int32_t weapon,
                       bool with_ctrl, bool with_shift);
void gen_msg_research(int32_t technology, bool with_ctrl, bool with_shift);
void gen_msg_place(bool is_remote, const TQVUnit* target, int32_t hx, int32_t hy, bool with_ctrl,
                   bool with_shift);
void gen_msg_placeweapon(int32_t weapon, bool with_ctrl, bool with_shift);
void gen_msg_game_option(uint8_t option, int32_t value);
void gen_msg_custom(const std::array<int32_t, 5>& numbers, int32_t side, bool with_shift,
                    bool from_script);
void gen_msg_lua_custom(const std::string& text, int32_t side, bool with_ctrl, bool with_shift);
void gen_msg_Diplomacy(int32_t side1, int32_t side2, int32_t state);
void gen_msg_targetableSAIL_NOUNIT(int32_t value0, int32_t source, int32_t target, int32_t x,
                                   int32_t y, const std::array<int32_t, 6>& values,
                                   bool from_script);

// The player's behaviour options: in single play the local side's entry, in multiplayer an
// option order (when the local side is not 0).
void SetHoldFreeMode(bool state);
void SetRunAwayWoundedMode(bool state);
void SetRunAwayNonCombatMode(bool state);
void SetRunAwayVehiclesMode(bool state);
// The interface scripts' press of command button B (0..255): the button's key 0xBB00 + B goes to
// the game's key handler with the current shift state, with the command text (its first 50
// characters) as the button's text and, as the script-targeted values, the text read as a
// number (truncated; 0 when it is not one), the six values and the flag; CommandFromLUA is set
// for the press only. Whether the key was handled.
bool press_command_button(int32_t button, const std::string& command, const int32_t (&values)[6],
                          bool flag);

// The building kind a build or laboratory icon stands for, -1 for another icon.
int32_t IT2Bud(uint32_t icon);
// The technology a research icon stands for (1..72), 0 for another icon.
int32_t IT2Tech(uint32_t icon);

// Starts a building placement of a type (is_type) or of a kind for the acting unit's nation:
// arms the build command, fills bc and shows the preview under the mouse. Nothing when the
// nation has no building of the kind or there is no acting unit.
void game_key_down_Stavba(int32_t number, bool is_type);
// The preview's exit and extension slots.
void PrepareBuildInformation();
// The two halves of a two-part building around the preview hex.
void set_ghost_multi();

} // namespace kelm
