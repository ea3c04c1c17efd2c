// The built-ins that act on the world: unit orders, the unit filter language, unit creation and
// placement, unit attributes and state, environment objects, human preparation, random hexes and
// the kelmite rocket, and the rest of the list, camera and attitude built-ins.
//
// They live above the order queue and the map, which the built-in library below cannot call, and
// enter the library's numbered table through register_world_sail_functions: a program whose
// scripts act on the world calls it once, with its other wiring. Without it these built-ins
// answer "SAIL function not available".
#pragma once

#include "rules/unit_create.h"
#include "sail/builtins/dispatcher.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelm {

struct tspec;

void register_world_sail_functions();

// The families, one per source, registered together by register_world_sail_functions.
void register_order_sail_functions();
void register_filter_sail_functions();
void register_creation_sail_functions();
void register_placement_sail_functions();
void register_attribute_sail_functions();
void register_unit_state_sail_functions();
void register_environment_sail_functions();
void register_human_preparation_sail_functions();
void register_world_control_sail_functions();
void register_resource_sail_functions();
void register_sight_sail_functions();
void register_map_area_sail_functions();
void register_building_sail_functions();
void register_area_matrix_sail_functions();
void register_unit_task_sail_functions();

// Append mode of the script orders (the built-in variable com_queue): ">" replaces the units'
// tasks, "+" appends.
extern bool SAILcomqueue;
char SAILcomqueueChar();

// Writes orders for the units of a script list: the head, the count and the unit numbers of at
// most 31 units a message (numbers outside 0..20000 left out), and the tail; each message cut to
// 255 characters and handed to msg_add. Nothing for a list without a usable number.
void msg_withlist_of_units(const tvalue* units, const std::string& head, const std::string& tail);
// The same with the head of a script order: the tick, the order type and the command.
void msg_wlou(const tvalue* units, uint8_t command, const std::string& tail);
// The side change of SetSide in multiplayer: "&F", the units, ";" and the side.
void msg_setside(const tvalue* units, int32_t side);
// The order texts of msg_withlist_of_units for a list of unit numbers, and those of a script
// order's head.
std::vector<std::string> withlist_texts(const std::vector<int32_t>& units, const std::string& head,
                                        const std::string& tail);
std::vector<std::string> script_order_texts(const std::vector<int32_t>& units, char type,
                                            uint8_t command, const std::string& tail);

// The unit filter: whether the unit satisfies the filter list (null or empty: everything).
bool filter_match(const TQVUnit& obj, const tvalue* filter);
// Whether the unit (a human inside a container counted at the container) stands in the area.
bool is_in_area(int32_t un, int32_t area);
// Whether the hex lies in the area's mask (bit 0 of its byte).
bool hex_in_area(int32_t x, int32_t y, int32_t area);
// The hexes of an area in visiting order (row by row from the mask's top left): valid map hexes
// whose mask byte has bit 0 set. None for an area outside 1..nareas or one without a mask.
std::vector<std::pair<int32_t, int32_t>> area_walk(int32_t area);
// Whether the area number lies in 1..nareas and the area has a hex mask.
bool area_with_hexes(int32_t area);

// The creation records the scripts fill (uc_, hc_, vc_, bc_ variables) and the crate prediction.
extern thumancreate SAILhc;
extern tunitcreate SAILuc;
extern tvehiclecreate SAILvc;
extern tbuildingcreate SAILbc;
extern bool SAILbcTread;
extern bool Prediction;
extern bool HumanPrediction;
void InitUc();
void InitHc();
void InitVc();
void InitBc();
// CreateAndPlaceBuildingXYD: the building of the creation record at the hex and direction; its
// number, 0 when none was made.
int32_t create_and_place_building_xyd(int32_t x, int32_t y, int32_t dir);

// The multiplayer restriction data the host sends with the map parameters (MultiDef's
// BudRestrictions and TechRestrictions, kept by the multiplayer layer): a 16-bit little-endian
// count n, then bit fields, at most 52 bytes; empty data reads false for every id.
// Bit id of the data: for 0 <= id < n bit (id mod 8) of byte 2 + id div 8; false otherwise.
bool restriction_bit(const std::string& data, int32_t id);

// Random hexes: stream 12 draws. In an area: (-1, -1) for a bad area or none found in 10000
// draws.
void select_random_hex_in_circle(int32_t sx, int32_t sy, int32_t r, int32_t& x, int32_t& y);
void select_random_hex(int32_t& x, int32_t& y);
void select_random_hex_in_area(int32_t area, int32_t& x, int32_t& y);
// The side a charge belongs to: the side of the human that laid it, else the side a script's
// remote mine records.
int32_t mine_side(const tspec& s);
// The kelmite rocket's distance class of a hex offset.
int32_t rocket_class(int32_t dx, int32_t dy);

// Puts an unplaced unit whose position is set on the map, and takes a placed unit off it.
void place_unplaced_unit(int32_t un, bool mat);
void remove_placed_unit(int32_t un);

// The list reading every family shares: the unit numbers of a script list, in order.
std::vector<int32_t> list_ints(const tvalue* list);

// What the world built-ins ask of the game screen and the session that lie above them; unset,
// no smooth camera move starts and no quick-restart save is written.
struct TSailWorldHooks {
    // Starts the game screen's smooth move to the hex ((-1, -1): no move remains).
    std::function<void(int32_t x, int32_t y)> center_on;
    // Writes the quick-restart save.
    std::function<void()> save_for_quick_restart;
    // The kelmite rocket's damage to a unit (not soporific); unset, the damage comes off the
    // unit's health directly.
    std::function<void(TQVUnit& unit, int32_t damage)> ubliz;
    // The blast picture of KelmiteExplosion at a hex (size 6, picture 7, style 0, no delay,
    // always drawn); unset, nothing is shown.
    std::function<void(int32_t x, int32_t y)> vybuch_generuj;
    // The voice switches of the sound: whether units keep quiet in normal play, and whether they
    // speak during in-game videos; unset, scripts do not change them.
    std::function<void(bool disabled)> set_exclamations_disabled;
    std::function<void(bool in_video)> set_exclamations_in_video;
    // A human speaks the voice exclamation of the type at once (as a commander or not); unset,
    // nothing is heard.
    std::function<void(TQVUnit& human, int32_t type, bool commander)> exclamation;
    // Where the sound keeps the switches the script variables stop_talking, music_nat,
    // music_class and PauseMusic stand for; unset, each variable keeps what a script wrote last
    // (from a mission's start: off, 0, 0, off), so a saved game still carries it.
    bool* stop_talking = nullptr;
    int16_t* music_nat = nullptr;
    int16_t* music_class = nullptr;
    bool* pause_music = nullptr;
};
extern TSailWorldHooks SailWorldHooks;
#define KELM_SAIL_WORLD_HOOKS_FIELDS(X)                                                            \
    X(TSailWorldHooks, center_on)                                                                  \
    X(TSailWorldHooks, save_for_quick_restart)                                                     \
    X(TSailWorldHooks, ubliz)                                                                      \
    X(TSailWorldHooks, vybuch_generuj)                                                             \
    X(TSailWorldHooks, set_exclamations_disabled)                                                  \
    X(TSailWorldHooks, set_exclamations_in_video)                                                  \
    X(TSailWorldHooks, exclamation)                                                                \
    X(TSailWorldHooks, stop_talking)                                                               \
    X(TSailWorldHooks, music_nat)                                                                  \
    X(TSailWorldHooks, music_class)                                                                \
    X(TSailWorldHooks, pause_music)

// Appends one task per element ([kind, x, y, unit, param1, param2, patrol]) to the unit's task
// list as a player's tasks; false at the first element that is short or malformed.
bool add_tasks(int32_t un, const tvalue* list);
// Applies an option list ([key, value] elements) to battle flag i.
void BFoptions(int32_t i, const tvalue* options);

} // namespace kelm
