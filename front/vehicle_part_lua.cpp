// Vehicle parts' rules data as Lua tables (see vehicle_part_lua.h).
#include "front/vehicle_part_lua.h"

#include "rules/rule_blocks.h"
#include "rules/vehicle_rules.h"

#include <lua5.2/lua.h>
#include <string>

namespace kelm {

namespace {

// Copies one rules record, field by field, into a Lua table that the caller has left on top of the
// stack. FillVehiclePartInfo picks the record by kind and number and hands it to the writer for
// that kind, which names the keys. The helpers push a value and then store it with lua_setfield at
// index -2, which also pops it, so the table is on top again after each call. The writers depend
// on that balance: one value left behind would send the next field to the wrong place. Scripts get
// copies, so changing the table does not change the rules.
void Num(lua_State* L, const char* Key, lua_Number Value) {
    lua_pushnumber(L, Value);
    lua_setfield(L, -2, Key);
}

void Bool(lua_State* L, const char* Key, bool Value) {
    lua_pushboolean(L, Value);
    lua_setfield(L, -2, Key);
}

void Text(lua_State* L, const char* Key, const std::string& Value) {
    lua_pushlstring(L, Value.data(), Value.size());
    lua_setfield(L, -2, Key);
}

// Elements First..Last of a rules array as a table with keys 0, 1, ...
template <class Array>
void List(lua_State* L, const char* Key, const Array& A, size_t First, size_t Last) {
    // The room is reserved as hash entries because key 0 cannot live in the array part of a Lua
    // table. First 1 and Last 3 reserve three entries.
    lua_createtable(L, 0, int(Last - First + 1));
    for (size_t i = First; i <= Last; ++i) {
        // The element type decides at compile time. Flags must go out as Lua booleans, because the
        // number 0 counts as true in Lua and a cleared flag would read as set.
        if constexpr (std::is_same_v<typename Array::value_type, bool>)
            lua_pushboolean(L, A[i]);
        else
            lua_pushnumber(L, A[i]);
        // Shifts the rules index down to start at 0 and pops the value: for 1..3, element 1 lands
        // at key 0 and element 3 at key 2. Lua's # operator does not count key 0, so it gives 2
        // for that table.
        lua_rawseti(L, -2, int(i - First));
    }
    lua_setfield(L, -2, Key);
}

// Expects the weapon's table on top. The new table covers it while the fields are written, so the
// helpers fill the nested one; the last lua_setfield then stores it in the weapon's table and pops
// it.
void Attack(lua_State* L, const tdefattack& A) {
    lua_newtable(L);
    Num(L, "MINRANGE", A.minrange);
    Num(L, "MAXRANGE", A.maxrange);
    List(L, "DAMAGE", A.damage, 1, 3);
    List(L, "EFFICIENCY", A.efficiency, 1, 3);
    Num(L, "FIRING_TIME", A.firing_time);
    Num(L, "AIMING_TIME", A.aiming_time);
    Num(L, "FREQ_DELAY", A.freq_delay);
    Num(L, "AIMING_TIME2", A.aiming_time2);
    Num(L, "ANIM_COUNT", A.anim_count);
    Num(L, "ANIM_TYPE", A.anim_type);
    Num(L, "ANIM_FILE", A.anim_file);
    Bool(L, "ATTACKGROUND", A.attackGround);
    Num(L, "RENDER_TYPE", A.render_type);
    lua_setfield(L, -2, "ATTACK");
}

void Weapon(lua_State* L, const tdefweapon& W) {
    Text(L, "NAME", W.name);
    Text(L, "SYMBOL", W.symbol);
    Num(L, "NATION", W.nation);
    Bool(L, "CANATTACK", W.canattack);
    Bool(L, "MODCHASSIS", W.modchassis);
    Attack(L, W.attack);
    Num(L, "SIGHT", W.sight);
    Num(L, "ROTATE_TYPE", static_cast<int>(W.rotate_type));
    Num(L, "DISCHARGE_TYPE", static_cast<int>(W.discharge_type));
    List(L, "MATERIAL", W.material, 1, 3);
    Num(L, "TIME", W.time);
    Num(L, "WEIGHT1", W.weight1);
    Num(L, "WEIGHT2", W.weight2);
    Text(L, "SOUND", W.sound);
    Bool(L, "SOUND_CYCLE", W.sound_cycle);
    Num(L, "PRODUCED_IN", W.produced_in);
    Num(L, "TECH", W.tech);
    Num(L, "SEL_OX", W.sel_ox);
    Num(L, "SEL_OY", W.sel_oy);
    Num(L, "CARGO_SIZE", W.cargo_size);
    Num(L, "BASE_WEAPON", W.base_weapon);
    Bool(L, "TURRETABLE", W.turretable);
    Bool(L, "BARRELUSEED", W.BarrelUseED);
    Num(L, "CUSTOMLASER", W.customlaser);
    Num(L, "PAYLOADOVERRIDE", W.PayloadOverride);
    Num(L, "ROCKETREMAINDERWEAPON", W.rocketremainderweapon);
    Num(L, "ROCKETIGNITIONDELAY", W.rocketignitiondelay);
    Num(L, "REPAIR", W.repair);
    // The key differs from the field's name here; scripts see only the key.
    Bool(L, "CANTARGETENV", W.candestroyenv);
    Num(L, "COMMBUTTONPAGE", W.commbuttonpage);
}

void Chassis(lua_State* L, const tdefchassis& C) {
    Text(L, "NAME", C.name);
    Text(L, "SYMBOL", C.symbol);
    Num(L, "NATION", C.nation);
    Num(L, "MOVEMENT_TYPE", C.movement_type);
    Num(L, "NWHEELS", C.nwheels);
    // All eight slots go out at keys 0 to 7, whatever nwheels holds; the count travels separately
    // as NWHEELS.
    List(L, "WHEELS", C.wheels, 1, 8);
    Num(L, "TRAMPLE_TYPE", C.trample_type);
    List(L, "TRAMPLE_SIZEA", C.trample_sizeA, 1, 2);
    List(L, "TRAMPLE_SIZEB", C.trample_sizeB, 1, 2);
    Text(L, "RIDER_SYMBOL", C.rider_symbol);
    Num(L, "VEHICLE_TYPE", C.vehicle_type);
    Num(L, "UNIT_SIZE", C.unit_size);
    Num(L, "WEIGHT", C.weight);
    List(L, "MATERIAL", C.material, 1, 3);
    Num(L, "TIME", C.time);
    Text(L, "SOUND", C.sound);
    Bool(L, "SOUND_CYCLE", C.sound_cycle);
    Num(L, "SPEED", C.speed);
    Num(L, "DEFEND", C.defend);
    Num(L, "PROTECTION", C.protection);
    Num(L, "PRODUCED_IN", C.produced_in);
    Num(L, "TECH", C.tech);
    List(L, "ANIM_ENGINE", C.anim_engine, 1, 3);
    List(L, "ANIM_CONTROL", C.anim_control, 1, 5);
    List(L, "ANIM_SPEED_ENGINE", C.anim_speed_engine, 1, 3);
    List(L, "ANIM_SPEED_CONTROL", C.anim_speed_control, 1, 5);
    Num(L, "SEL_OX", C.sel_ox);
    Num(L, "SEL_OY", C.sel_oy);
    Num(L, "REPAIR", C.repair);
}

void Control(lua_State* L, const tdefcontrol& C) {
    Text(L, "NAME", C.name);
    Text(L, "SYMBOL", C.symbol);
    List(L, "MATERIAL", C.material, 1, 3);
    Num(L, "TIME", C.time);
    Num(L, "WEIGHT1", C.weight1);
    Num(L, "WEIGHT2", C.weight2);
    // Element n of the hundred is found at key n - 1, so the entry for 1 is at key 0 and the one
    // for 100 at key 99.
    List(L, "CHASSIS", C.chassis, 1, 100);
    Num(L, "PRODUCED_IN", C.produced_in);
    Num(L, "TECH", C.tech);
}

void Engine(lua_State* L, const tdefengine& E) {
    Text(L, "NAME", E.name);
    Text(L, "SYMBOL", E.symbol);
    List(L, "CHASSIS", E.chassis, 1, 100);
    List(L, "MATERIAL", E.material, 1, 3);
    Num(L, "TIME", E.time);
    Num(L, "WEIGHT1", E.weight1);
    Num(L, "WEIGHT2", E.weight2);
    Text(L, "SOUND", E.sound);
    Bool(L, "SOUND_CYCLE", E.sound_cycle);
    Num(L, "PRODUCED_IN", E.produced_in);
    Num(L, "TECH", E.tech);
}

} // namespace

void FillVehiclePartInfo(lua_State* L, int32_t Kind, int32_t Number) {
    // Numbers count from 1, so element 0 of an array is never handed out. The test runs on the
    // signed value before the cast to size_t, which would turn a negative number into a huge
    // index.
    const auto In = [&](int32_t Max) { return Number >= 1 && Number <= Max; };
    switch (Kind) {
    case 0:
        if (In(maxweapons)) Weapon(L, defvehicles.weapons[size_t(Number)]);
        break;
    case 1:
        // Kind 1 with Number 3 reads chassis[3]; with Number 0 nothing is written and the table
        // stays as the caller passed it.
        if (In(maxchassis)) Chassis(L, defvehicles.chassis[size_t(Number)]);
        break;
    case 2:
        if (In(maxcontrols)) Control(L, defvehicles.controls[size_t(Number)]);
        break;
    case 3:
        if (In(maxengineslots)) Engine(L, defvehicles.engines[size_t(Number)]);
        break;
    default:
        break;
    }
}

} // namespace kelm
