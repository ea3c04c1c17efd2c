// Small look-ups and services about units that the unit logic, the command panel, the computer
// players and the scripts share: stores, deposit markers as a side knows them, upgrade values,
// building occupants, apeman and remote drivers, the single teleport of a side, material to
// carry, heal marks, a human's home vehicle, the per-side caps on computer- and remote-controlled
// vehicles and special professions (multiplayer skirmish only), and running away.
//
// Only Untask_building, Remove_human_from_building and update_je_cilem change anything. Scans
// over units visit the table 1..njednotek in number order.
#pragma once

#include <cstdint>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVBuilding;

bool unit_can_store(const TQVUnit* obj);
TQVBuilding* Find_nearest_store_building(const TQVUnit* obj);
// The type of the first marker at the hex (side -1: whatever its visibility); -1 when none or
// when the side's fog group has not seen it.
int32_t Get_spec_at_pos(int32_t x, int32_t y, int32_t side);
// Upgrade 1..50 for the side: the value of the highest level whose technology it has.
int32_t get_upgrade_value(int32_t upgrade, int32_t strana);

void Untask_building(TQVBuilding& bud);
// Takes the human out of the building; raises "Leave building error!" when it is neither an
// occupant nor the builder.
void Remove_human_from_building(TQVBuilding& bud, TQVUnit& obj);
TQVUnit* GetApemanFrombuilding(const TQVBuilding& budova);

TQVHuman* GetFreeRemoteDriver(const TQVUnit* obj);
TQVHuman* GetRemoteDriver(const TQVUnit* obj);
int32_t IsOnlyOneTeleport(int32_t side);
int32_t OnlyOneCanPlaceTeleportExit(int32_t side);

bool IsSomethingToTransport(const TQVUnit* obj);
bool update_je_cilem(TQVUnit& obj);
bool HomeInVehicle(const TQVUnit* obj);

// The cap on vehicles of control 2 (remote) or 3 (computer); negative when the last tier is
// reached. 100 for other controls.
int32_t Get_max_vehicles(int32_t side, int32_t control);
bool Can_construct_next_vehicle(int32_t side, int32_t control);
int32_t Get_max_SpecProfessions(int32_t side);

bool HumanRunAway(const TQVUnit* obj);
bool VehicleRunAway(const TQVUnit* obj);
bool UnitRunAway(const TQVUnit* obj);

} // namespace kelm
