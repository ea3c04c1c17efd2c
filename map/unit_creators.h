// The creators: they turn a creation record that passed its check (map/creation_checks.h) into a
// complete unit or environment object: the common part from create_unit, the kind's own fields,
// pictures, palettes and derived parameters, and the place on the map when the record says so.
// Also the changes that rebuild a building in place (upgrade, change of kind, change of weapon),
// the joints of wall pieces, and a human's portrait and voice.
//
// Ownership: units belong to the unit table or the crate list; obstacle records made here
// belong to the obstacle table. Pictures, faces, names and the parts of the game not in this
// library are reached through UnitPictureHooks, the face hooks and CreationHooks.
#pragma once

#include "map/unit_placement.h"
#include "rules/unit_create.h"

#include <array>
#include <cstdint>

namespace kelm {

constexpr int32_t act_building_change = 18;

// Exclamations stay off while a unit is being made, and come back on however the making ends.
struct TQuietCreation {
    TQuietCreation() { DisableExclamations = true; }
    ~TQuietCreation() { DisableExclamations = false; }
    TQuietCreation(const TQuietCreation&) = delete;
    TQuietCreation& operator=(const TQuietCreation&) = delete;
};

// Humans. dead_record: the human stands for a dead unit (its portrait is greyed). None, with
// errormesg "Human class out of range: <class>", for a class outside 1..99.
TQVHuman* create_human(thumancreate& record, bool dead_record);
void Assign_human_voice(TQVHuman& human);
// Raises "UUnits.initialize_human_face: bad sex" for a generated face of a sex outside 1..3.
void initialize_human_face(TQVHuman& human, const std::shared_ptr<TXichtPortret>& supplied);
// The skin and hair colours, the colour code and its first digit taken from the portrait
// (nothing without one).
void take_face_colours(TQVHuman& human);
void change_human_side(TQVHuman& human);
void change_human_face(TQVHuman& human);
void change_human_face_background(TQVHuman& human);

// Vehicles. None when the chassis is 0 (or outside the rules' table) or the number is taken.
TQVVehicle* create_vehicle(tvehiclecreate& record);
TQVVehicle* CreateBehemothWeapon(TQVVehicle& behemoth, int32_t weapon, int32_t dx, int32_t dy,
                                 int32_t weapon_direction);
TQVVehicle* CreateBehemoth(int32_t x, int32_t y, int32_t direction, int32_t side);

// Buildings. A type of 0 or beyond the rules' building count raises
// "Building definition error: druh=<type>".
TQVBuilding* create_building(tbuildingcreate& record);
// The remembered copy of a building under fog: not numbered, not placed; the caller owns it.
std::unique_ptr<TQVBuilding> create_fogbuilding(const tbuildingcreate& record);
void getWallDirs(TQVBuilding& wall);
void RemoveWall(int32_t x, int32_t y);
void upgrade_building(TQVBuilding& building, int32_t lab_kind);
void Rebuild_building(TQVBuilding& building, int32_t new_type);
void ChangeWeapon(TQVUnit& unit, int32_t weapon, bool already_removed);
// The material lying in crates of types 0..3 under the building's turned shape, by crate type.
std::array<int32_t, 5> GetMaterialFromBuildingCreate(const tbuildingcreate& record);

// Crates and environment objects.
TQVUnit* create_crates(tcratecreate& record);
tprekazka* create_enviroment(const tenviromentcreate& record);

} // namespace kelm
