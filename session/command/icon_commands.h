// The command buttons' orders: a button press reaches the game's key handler as the key 0xBB00
// plus the button's icon type; this table turns it into an armed command (a target is awaited)
// or an order for the selection.
#pragma once

#include <cstdint>

namespace kelm {

constexpr uint32_t kIconActionBase = 0xBB00;
// Icon types the table names.
constexpr uint32_t IT_Move = 2, IT_Stop = 3, IT_FortStop = 4, IT_Attack = 5, IT_AttackPrior = 7,
                   IT_AttackNo = 8, IT_ExitVehicle = 9, IT_StandGround = 12,
                   IT_SelfDestruction = 50, IT_CargoUnload = 51, IT_CargoUnload2 = 52,
                   IT_SelectionUndo = 55, IT_SelectionRedo = 56, IT_ActionPause = 208,
                   IT_ActionResume = 209, IT_Link = 211, IT_Unlink = 212, IT_CT_Link = 213,
                   IT_CT_Unlink = 214, IT_PlaceTeleportExit = 36, IT_PlaceTeleportExit2 = 37,
                   IT_UpgradeBuilding = 43, IT_UpgradeArmory = 44, IT_ConstructVehicle = 47,
                   IT_B_Depot = 57, IT_B_Turret = 70, IT_BuildBehemoth = 71, IT_LR_First = 74,
                   IT_LR_Last = 147, IT_CP_Soldier = 148, IT_CP_EngineerF = 159, IT_LabWeapon = 160,
                   IT_LabOpto = 165, IT_FE_Track = 166, IT_FE_Laser = 175, IT_PlaceWeapon = 216,
                   IT_PlaceWeapon2 = 217, IT_UseArtefact1 = 219, IT_UseArtefact14 = 232,
                   IT_Bury = 237, IT_B_CUSTOM = 239, IT_PROF_CUSTOM = 240, IT_LUA_CUSTOM = 241,
                   IT_RESEARCH_CUSTOM = 242, IT_HOLDFIRE = 243, IT_TARGETABLESAIL = 244,
                   IT_B_KIND_CUSTOM = 246, IT_TARGETABLESAIL_NOUNIT = 247;

uint32_t EncodeIconAction(uint8_t icon);
// The icon type of a key: its low byte when the high byte shares a bit with 0xBB, else 248.
uint8_t DecodeIconAction(uint32_t key);
// Runs the icon of the key; always handled.
bool command_button(uint32_t key, uint8_t shift);

} // namespace kelm
