// The rules data of a vehicle part as a Lua table for the interface scripts
// (QV_GET_VEHICLE_PART_INFO): kind 0 weapon (1..200), 1 chassis (1..100), 2 control (1..5),
// 3 engine (1..5). Arrays are nested tables whose keys start at 0.
#pragma once

#include <cstdint>

struct lua_State;

namespace kelm {

// Fills the table on top of the stack; another kind or a number out of range leaves it empty.
void FillVehiclePartInfo(lua_State* L, int32_t Kind, int32_t Number);

} // namespace kelm
