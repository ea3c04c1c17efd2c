// Command availability: the single gate the command panel, the order processing, the computer
// players and the scripts ask before an order (can this unit carry out this command on this
// target now?), and the command a plain click on a target means. The target is another unit, or
// a hex when there is none. Both are pure tests: they change nothing.
#pragma once

#include <cstdint>

namespace kelm {

class TQVUnit;

enum TCommand : uint8_t {
    com_none,
    com_move,
    com_attack,
    com_heal,
    com_repair,
    com_build,
    com_repair_building,
    com_place_charge,
    com_place_exp,
    com_link,
    com_unlink,
    com_tame,
    com_transport_cans,
    com_transport_oil,
    com_transport_sib,
    com_transport_multi,
    com_SpaceShifting,
    com_TimeShifting,
    com_refuel,
    com_push,
    com_enter,
    com_pomstav,
    com_take,
    com_enter_building,
    com_unload,
    com_TameAnimal,
    com_PlaceTeleportExit,
    com_SelectTeleport,
    com_teleport,
    com_Hack,
    com_force_move,
    com_transport,
    com_PlaceHiddenCamera,
    com_Contaminate,
    com_Soporific,
    com_refuelling,
    com_CenterOnUnit,
    com_Dismantle,
    com_Recycle,
    com_SelectTeleport2,
    com_PlaceTeleportExit2,
    com_BuildBehemoth,
    com_Transfer,
    com_AttackFogBuilding,
    com_AttackFogCrate,
    com_AttackGround,
    com_ct_link,
    com_ct_unlink,
    com_UseArtefact,
    com_LinkToBase,
    com_capture_building,
    com_CaptureFogBuilding,
    com_TargetableSAIL,
    com_TargetableSAIL_NOUNIT
};

// Artefact-use states (per side and icon, set by scripts).
constexpr int16_t art_place = 3;
constexpr int16_t art_unit = 4;
constexpr int16_t art_human = 5;
constexpr int16_t art_vehicle = 6;
constexpr int16_t art_building = 7;
constexpr int16_t art_friend_unit = 8;
constexpr int16_t art_friend_building = 11;
constexpr int16_t art_enemy_unit = 12;
constexpr int16_t art_enemy_building = 15;
// The artefact icon currently chosen, 1..15.
extern int32_t ArtefactIcon;

// Less fuel than this missing is not worth a trip to a depot.
constexpr int32_t refuelling_minimum = 3334;

// Remembered fog objects as a command target. An enemy object of the kind (1 building, 2 crate)
// at the hex: a building answers when one of its hexes is there, and moves (x, y) to the
// building's own hex.
bool ExistEnemyFogObjectAtPos(int32_t& x, int32_t& y, int32_t typ, int32_t Side);
// A remembered building on the hex that the side may capture (not its own, not a breastwork or
// bunker); (x, y) moves to the building's hex, and the last building covering the hex decides.
bool ExistFogObjectForCaptureAtPos(int32_t& x, int32_t& y, int32_t Side);

bool UnitCanProcessCommand(const TQVUnit* obj, const TQVUnit* cilobj, int32_t Command, bool TestAtt,
                           bool Add);
bool UnitCanProcessCommand(const TQVUnit* obj, const TQVUnit* cilobj, int32_t x, int32_t y,
                           int32_t Command, bool TestAtt, bool Add);
uint8_t GetDefaultCommand(const TQVUnit* obj, const TQVUnit* cilobj, bool Add);
uint8_t GetDefaultCommand(const TQVUnit* obj, const TQVUnit* cilobj, int32_t x, int32_t y,
                          bool Add);

} // namespace kelm
