// The order half of the command buttons: a button press arrives at the key handler as the key
// 0xBB00 plus the button's icon type. A first group of icons works with or without an active
// unit; every other icon needs one. See icon_commands.h.
#include "session/command/icon_commands.h"

#include "map/command_rules.h"
#include "map/unit_destruction.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/rule_lookups.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/command/build_orders.h"
#include "session/command/interface_orders.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/orders/order_format.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace kelm {

namespace {

// The rows are searched in order after first_group has passed on the icon and an active unit is
// known. A match goes to arm_command and sends no order; that waits until ProcessCommand gets the
// click on a target. Two icons may share a command: 179 and 180 both arm com_transport_multi.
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

// A match goes straight to gen_msg_single, which sends neither a target nor a hex, so a command
// that needs one belongs in kArms. That table is searched first, so an icon listed in both would
// arm its command and never reach this one.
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

// The button's command text as a number, or the fallback when it is not one.
int32_t command_number(int32_t fallback) {
    const auto n = ParseOrderNumber(CommPanelButton_CommandStr, INT32_MIN, INT32_MAX);
    return n ? int32_t(*n) : fallback;
}

// A script-targeted button: value 0 is the button's number; a button the player pressed (not
// Lua) clears the script's values.
void take_targetable_values() {
    // A text that is not a number gives -1 here, where the custom building and research buttons
    // fall back to 0.
    TargetableSAILValue[0] = command_number(-1);
    // When Lua pressed the button, values 1 to 7 are its own and must survive. On a player's press
    // they would be leftovers of an earlier script press.
    if (!CommandFromLUA)
        for (size_t i = 1; i < TargetableSAILValue.size(); ++i)
            TargetableSAILValue[i] = 0;
}

// The -1 for a unit that is not a building equals none of the kinds the callers compare with, so
// they need no separate type test.
int32_t kind_of(const TQVUnit* u) {
    const TQVBuilding* b = as_building(u);
    return b ? get_kind(b->druh) : -1;
}

bool has_upgrade(const TQVUnit* u) {
    const TQVBuilding* b = as_building(u);
    // The bounds test must come before the index, since druh is used directly as the position in
    // the type table.
    const auto& types = defbuildings.buildings;
    return b && b->druh < types.size() && types[b->druh].upgraded_to != -1;
}

// The building the second group's building orders concern: the active building (an
// extension's main building), the building or vehicle an active human is in, else the command
// panel's copy of the active building.
TQVUnit* group_building() {
    if (TQVBuilding* b = as_building(ActiveUnit)) {
        const auto& types = defbuildings.buildings;
        // An extension keeps its main building in exts[1]. With that slot empty the extension
        // itself is returned.
        if (b->druh < types.size() && types[b->druh].pristavek && b->exts[1]) return b->exts[1];
        return b;
    }
    // What the human is in may be a vehicle, so the result is a plain TQVUnit and callers must
    // test for a building themselves. The fallback below can be null as well.
    if (const TQVHuman* h = as_human(ActiveUnit); h && h->jeuvnitr) return h->jeuvnitr;
    return fictive_building.get();
}

// The profession classes of the change-profession icons 148..159.
int32_t profession_of(uint32_t icon) {
    // The classes do not follow the icon order: 149 gives 3 but 151 gives 2. Of the range 148..159
    // that the caller lets through, only 155 reaches the default.
    switch (icon) {
    case 148:
    case 156:
        return 1;
    case 149:
    case 157:
        return 3;
    case 150:
    case 158:
        return 4;
    case 151:
    case 159:
        return 2;
    case 152:
        return 5;
    case 153:
        return 9;
    case 154:
        return 8;
    default:
        return 17;
    }
}

// Side 0 may act for any side. The unit must not be null; callers test that first.
bool local_side_or_any(const TQVUnit* u) {
    return ktery_hrac == 0 || u->strana == ktery_hrac;
}

// The icons of the second group that make, research, place or start something; false for an
// icon this part does not know.
bool making_icon(uint32_t icon, bool ctrl, bool shift) {
    TQVUnit* building = group_building();
    const size_t side = size_t(std::clamp(ktery_hrac, 0, 9));
    if (icon == IT_PlaceTeleportExit || icon == IT_PlaceTeleportExit2) {
        const bool first = icon == IT_PlaceTeleportExit;
        // cilcislo keeps the teleport's number until GenMessage sends it with the exit's hex. If
        // the helper's number names an existing unit, the exit can be placed at once. Otherwise a
        // select command is armed, and ProcessCommand fills cilcislo from the first click and then
        // arms the placing command.
        cilcislo = first ? IsOnlyOneTeleport(ActiveUnit->strana)
                         : OnlyOneCanPlaceTeleportExit(ActiveUnit->strana);
        const bool one = unit_by_number(cilcislo) != nullptr;
        arm_command(first ? (one ? com_PlaceTeleportExit : com_SelectTeleport)
                          : (one ? com_PlaceTeleportExit2 : com_SelectTeleport2));
    } else if (icon == IT_UpgradeBuilding || icon == IT_UpgradeArmory) {
        // A human upgrades the panel's building it works in; an active building upgrades itself.
        const TQVUnit* panel = fictive_building.get();
        // When this test fails for a human, the next branch still tries the building from
        // group_building, which can be the one the human is inside.
        if (ActiveUnit->FTyp == jednclovek && panel && local_side_or_any(panel) &&
            has_upgrade(panel))
            gen_msg_upgrade2(255, false, shift);
        else if (has_upgrade(building))
            gen_msg_upgrade(255, false, shift);
    } else if (icon >= IT_LabWeapon && icon <= IT_LabOpto) {
        gen_msg_upgrade(IT2Bud(icon), false, shift);
    } else if (icon >= IT_LR_First && icon <= IT_LR_Last) {
        gen_msg_research(IT2Tech(icon), false, shift);
    } else if (icon >= IT_CP_Soldier && icon <= IT_CP_EngineerF) {
        gen_msg_chprof(profession_of(icon), ctrl, shift);
    } else if (icon == IT_ConstructVehicle) {
        const TQVBuilding* f = Seznamf;
        int32_t hint = 0;
        // The chosen parts belong to Seznamf, so the order goes out only if that is also the
        // building concerned, its kind is 2 or 3 and the four parts are accepted together. The
        // hint is required by the call and not used afterwards.
        if (f && building == f && (kind_of(f) == 2 || kind_of(f) == 3) &&
            je_mozne_tohle_vozidlo(f->conchassis, f->conengine, f->concontrol, f->conweapon, hint))
            gen_msg_construct(f->conchassis, f->conengine, f->concontrol, f->conweapon, false,
                              shift);
    } else if (icon == IT_PlaceWeapon || icon == IT_PlaceWeapon2) {
        const TQVBuilding* f = Seznamf;
        if (f && building == f && (kind_of(f) == 32 || kind_of(f) == 33))
            gen_msg_placeweapon(f->conweapon, ctrl, shift);
    } else if ((icon >= IT_B_Depot && icon <= IT_B_Turret) ||
               (icon >= IT_FE_Track && icon <= IT_FE_Laser)) {
        // This only starts the preview; the build order is sent by GenMessage once the player
        // clicks, with the preview's hex.
        game_key_down_Stavba(IT2Bud(icon), false);
    } else if (icon == IT_B_CUSTOM) {
        game_key_down_Stavba(command_number(0), true);
    } else if (icon == IT_B_KIND_CUSTOM) {
        game_key_down_Stavba(command_number(0), false);
    } else if (icon == IT_BuildBehemoth) {
        game_key_down_Stavba(37, false);
        // The call above arms the ordinary build command, so com_BuildBehemoth must replace it
        // afterwards. The cursor test skips this when no placement was started, for example
        // because the nation lacks the kind.
        if (GetCursorState() == CursorState_WaitForTarget) arm_command(com_BuildBehemoth);
    } else if (icon == IT_PROF_CUSTOM) {
        gen_msg_chprof(command_number(1), ctrl, shift);
    } else if (icon == IT_RESEARCH_CUSTOM) {
        gen_msg_research(command_number(0), ctrl, shift);
    } else if (icon == IT_LUA_CUSTOM) {
        gen_msg_lua_custom(CommPanelButton_CommandStr, ktery_hrac, ctrl, shift);
    } else if (icon == IT_HOLDFIRE) {
        if (SelectedUnit && local_side_or_any(SelectedUnit))
            gen_msg_single_1unit_param(prikaz_HoldFire, SelectedUnit->cislo, ktery_hrac, ctrl,
                                       shift);
    } else if (icon == IT_TARGETABLESAIL) {
        take_targetable_values();
        arm_command(com_TargetableSAIL);
    } else if (icon >= IT_UseArtefact1 && icon <= IT_UseArtefact14) {
        // Icons 219..232 become slots 1..14: 219 - 218 = 1 and 232 - 218 = 14. GenMessage reads
        // ArtefactIcon again when the target is clicked.
        ArtefactIcon = int32_t(icon) - 218;
        const int32_t state = artifact_use[side][size_t(ArtefactIcon)].state;
        // State 2 needs no target, so the order leaves at once with hex 0,0. From 3 up a click is
        // awaited, and GenMessage picks the order's form from the state. Below 2 the press has no
        // effect.
        if (state == 2)
            gen_msg_single_xy_param(prikaz_UseArtefact, 0, 0, ArtefactIcon, ctrl, shift);
        else if (state >= 3)
            arm_command(com_UseArtefact);
    } else {
        return false;
    }
    return true;
}

bool first_group(uint32_t icon) {
    const bool shift = K_SHIFT, ctrl = K_CTRL;
    switch (icon) {
    case IT_AttackPrior:
    case IT_AttackNo:
        // With an active unit nothing is sent, but the icon still counts as handled and does not
        // go on to the tables.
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
        // Icon 53 in kSingles sends the same order, but needs an active unit; these two need just
        // a selection.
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
        // The order must be queued before ActiveUnit is cleared: with Ctrl held, object_of_command
        // takes its single unit from ActiveUnit and would return an empty list.
        gen_msg_single(prikaz_unlink, ctrl, shift);
        ActiveUnit = nullptr;
        reset_state_zobr();
        return true;
    case IT_Bury:
        if (SelectedUnit && SelectedUnit->DeadUnit) {
            TQVUnit* dead = SelectedUnit;
            // The global is cleared before the unit is destroyed, so nothing that runs meanwhile
            // finds the dying unit through SelectedUnit.
            SelectedUnit = nullptr;
            destroy_unit(dead, false);
            jednotky_zmeneny = true;
        }
        return true;
    case IT_TARGETABLESAIL_NOUNIT:
        take_targetable_values();
        arm_command(com_TargetableSAIL_NOUNIT);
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
    // 0xBB39 gives 0x39, icon 57. For 0x4439 the high byte 0x44 shares no bit with 0xBB, so the
    // result is 248, which no table row or named icon uses and which therefore does nothing.
    return ((key >> 8) & 0xBBu) != 0 ? uint8_t(key & 0xFF) : uint8_t(248);
}

bool command_button(uint32_t key, uint8_t shift) {
    (void)shift; // the key handler made it ShiftState before the table runs
    const uint32_t icon = DecodeIconAction(key);
    if (first_group(icon)) return true;
    // Everything below may read ActiveUnit without a test, making_icon included, so this return
    // has to stay ahead of it. The key still counts as handled.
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
        // With the side's option off the button always sends hold. With it on the button toggles:
        // a unit in free mode gets hold, another gets free. The active unit decides for the whole
        // selection.
        const bool hold =
            !HoldFreeMode[size_t(std::clamp(ktery_hrac, 0, 9))] || ActiveUnit->freemode;
        gen_msg_single(hold ? prikaz_hold : prikaz_free, ctrl, shiftHeld);
    } else if (icon == IT_ActionPause || icon == IT_ActionResume) {
        // Pause and resume send the same order. Both key states are passed as false, so it goes to
        // the selected units and replaces rather than appends, whatever is held down.
        gen_msg_single(prikaz_pause, false, false);
    } else {
        making_icon(icon, ctrl, shiftHeld);
    }
    return true;
}

} // namespace kelm
