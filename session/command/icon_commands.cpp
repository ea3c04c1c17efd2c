// The order half of the command buttons: a button press arrives at the key handler as the key
// 0xBB00 plus the button's icon type. A first group of icons works with or without an active
// unit; every other icon needs one. See icon_commands.h.
#include "session/command/icon_commands.h"

#include "map/command_rules.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/command/interface_orders.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/orders/order_format.h"

#include <algorithm>
#include <cstdint>

namespace kelm {

namespace {

struct TArmRow {
    uint32_t icon;
    uint8_t command;
};
// Icons that arm a command, which then waits for its target.
constexpr TArmRow kArms[] = {
    {2, com_move},
    {5, com_attack},
    {6, com_AttackGround},
    {26, com_heal},
    {23, com_repair},
    {38, com_repair_building},
    {39, com_repair_building},
    {20, com_place_charge},
    {24, com_Recycle},
    {25, com_Dismantle},
    {13, com_Soporific},
    {16, com_SpaceShifting},
    {17, com_TimeShifting},
    {34, com_Hack},
    {35, com_Contaminate},
    {41, com_PlaceHiddenCamera},
    {236, com_LinkToBase},
    {21, com_place_exp},
    {27, com_tame},
    {28, com_TameAnimal},
    {176, com_transport_cans},
    {177, com_transport_oil},
    {178, com_transport_sib},
    {179, com_transport_multi},
    {180, com_transport_multi},
};

struct TSingleRow {
    uint32_t icon;
    uint8_t command;
};
// Icons that send one order to the selection at once.
constexpr TSingleRow kSingles[] = {
    {3, prikaz_stop},
    {4, prikaz_stop},
    {10, prikaz_free},
    {11, prikaz_hold},
    {18, prikaz_walk},
    {19, prikaz_crawl},
    {22, prikaz_fire},
    {46, prikaz_leave},
    {45, prikaz_EverybodyLeave},
    {48, prikaz_SabreOn},
    {49, prikaz_CarabineOn},
    {53, prikaz_CargoUnload},
    {72, prikaz_RebuildToBunker},
    {73, prikaz_RebuildToTurret},
    {181, prikaz_TransportStop},
    {215, prikaz_MakeInvisible},
    {234, prikaz_Patrol},
    {235, prikaz_Patrol},
    {238, prikaz_Maintenance},
    {210, prikaz_cancel},
    {218, prikaz_cancel},
};

bool first_group(uint32_t icon) {
    const bool shift = K_SHIFT, ctrl = K_CTRL;
    switch (icon) {
    case IT_AttackPrior:
    case IT_AttackNo:
        if (!ActiveUnit && SelectedUnit)
            gen_msg_single_1unit_param(icon == IT_AttackPrior ? prikaz_AttackPrior
                                                              : prikaz_AttackNo,
                                       SelectedUnit->cislo, ktery_hrac, ctrl, shift);
        return true;
    case IT_ExitVehicle:
        gen_msg_single(prikaz_out, ctrl, shift);
        return true;
    case IT_SelfDestruction:
        gen_msg_single(prikaz_SelfDestruction, ctrl, shift);
        return true;
    case IT_CargoUnload:
    case IT_CargoUnload2:
        gen_msg_single(prikaz_CargoUnload, ctrl, shift);
        return true;
    case IT_SelectionUndo:
        UndoSelection();
        return true;
    case IT_SelectionRedo:
        RedoSelection();
        return true;
    case IT_Link:
        arm_command(com_link);
        return true;
    case IT_CT_Link:
        arm_command(com_ct_link);
        return true;
    case IT_CT_Unlink:
        arm_command(com_ct_unlink);
        return true;
    case IT_Unlink:
        gen_msg_single(prikaz_unlink, ctrl, shift);
        ActiveUnit = nullptr;
        reset_state_zobr();
        return true;
    default:
        return false;
    }
}

} // namespace

uint32_t EncodeIconAction(uint8_t icon) {
    return kIconActionBase + icon;
}

uint8_t DecodeIconAction(uint32_t key) {
    return ((key >> 8) & 0xBBu) != 0 ? uint8_t(key & 0xFF) : uint8_t(248);
}

bool command_button(uint32_t key, uint8_t shift) {
    (void)shift; // the key handler made it ShiftState before the table runs
    const uint32_t icon = DecodeIconAction(key);
    if (first_group(icon)) return true;
    if (!ActiveUnit) return true;
    const bool shiftHeld = K_SHIFT, ctrl = K_CTRL;
    for (const TArmRow& row : kArms)
        if (row.icon == icon) {
            arm_command(row.command);
            return true;
        }
    for (const TSingleRow& row : kSingles)
        if (row.icon == icon) {
            gen_msg_single(row.command, ctrl, shiftHeld);
            return true;
        }
    if (icon == IT_StandGround) {
        const bool hold =
            !HoldFreeMode[size_t(std::clamp(ktery_hrac, 0, 9))] || ActiveUnit->freemode;
        gen_msg_single(hold ? prikaz_hold : prikaz_free, ctrl, shiftHeld);
    } else if (icon == IT_ActionPause || icon == IT_ActionResume) {
        gen_msg_single(prikaz_pause, false, false);
    }
    return true;
}

} // namespace kelm
