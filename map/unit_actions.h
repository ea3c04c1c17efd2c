// Compound state changes on units that the unit logic, the order executor and the scripts
// perform: a human gets into or out of a vehicle (capturing it from another side), remote
// vehicles are linked to their controllers, charges are laid and removed, a dying human picks the
// direction of its fall, a unit turns or steps back, finished research refreshes units, and the
// sight queries that tell which units see a hex.
//
// Charges are map markers (`specs`) kept ahead of the deposits; a human's `charge` is the index
// of its remote charge there, so every insertion or removal renumbers the humans and the hexes.
#pragma once

#include <cstdint>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;

// The scripts' event of a captured vehicle (the debriefing's is debrief_vehicle_captured).
constexpr int32_t ev_script_vehicle_captured = 13;
constexpr int32_t ev_vehicle_entered = 65;
constexpr int32_t ev_vehicle_left = 66;
constexpr int32_t exp_capture = 1000;
// Debriefing events, numbered as the debriefing's event table numbers them.
constexpr int32_t debrief_vehicle_captured = 2;
constexpr int32_t debrief_capture_vehicle = 4;
constexpr int32_t debrief_technology_invented = 13;

void CaptureVehicle(TQVHuman& human, TQVVehicle& vehicle);
// The unit takes the next free number of the unit table (a vehicle changing hands): its old entry
// is emptied and its face moves along. The new number.
int32_t move_to_free_unit_slot(TQVUnit& unit);
void enter_vehicle(TQVHuman& human, TQVVehicle& vehicle);
void enter_vehicle_from_building(TQVHuman& human, TQVVehicle& vehicle);
void leave_vehicle(TQVHuman& human, int32_t x, int32_t y);
bool zkus_vystoupit(const TQVVehicle& vehicle, int32_t& x, int32_t& y);
bool LinkVehicleToHuman(TQVVehicle* vehicle, TQVHuman* human);
bool UnlinkVehicle(TQVVehicle* vehicle);
void UnlinkVehiclesFromHuman(TQVHuman* human);

// Every hex holding a deposit or teleport-exit marker gets that marker's index again after the
// list moved.
void renumber_marker_hexes();

int32_t place_new_mine(int32_t x, int32_t y, int32_t side, int32_t type);
void poloz_minu(TQVUnit& unit);
int32_t place_new_remote_mine(int32_t x, int32_t y, int32_t side);
void poloz_odpalovanou_minu(TQVHuman& unit);
void zrus_minu(int32_t j);

bool zkus_lehnout(const TQVHuman& human, int32_t& direction);
// A dying human picks the direction of its fall and takes the step of the fall.
void zvol_smer_padu(TQVHuman& human);
bool Change_direction(TQVUnit& unit, const TQVUnit& other, int32_t phases);
void Unit_go_back(TQVUnit& unit);
void Mastodont_go_down(TQVVehicle& mastodon);
void Mastodont_go_up(TQVVehicle& mastodon);

// Finished research refreshes the side's units the upgrades of that research touch.
void process_tech_upgrade(int32_t research, int32_t side);

bool Unit_is_in_sight(const TQVUnit& unit, int32_t x, int32_t y, int32_t extra);
void Look_units_in_sight(TQVUnit* unit, int32_t x, int32_t y, bool add, int32_t extra);
TQVHuman* Get_nearest_human_in_sight(int32_t x, int32_t y, int32_t side);
void Look_for_kelmite(int32_t side);
void SetSortNumber(TQVUnit& unit);

// Whether the viewing player sees the unit (its side, its fog group's count, no fog, spectator).
bool Unit_is_visible(const TQVUnit* unit);
// Whether a workshop at (x, y) facing sm has a free exit five hexes out.
bool PassableExitFromWorkshop(int32_t x, int32_t y, int32_t sm);

} // namespace kelm
