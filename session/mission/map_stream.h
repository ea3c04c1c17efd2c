// The map and game-state stream: the whole state of a mission or a running game written as one
// keyword stream (core/text/keyword_stream.h) and read back. The same stream is a mission's
// starting map ("map.txt" in text form, "map.bin"/"map.bin2" in binary form) and the map state
// inside a saved game ("map.bin2").
//
// save_map writes 27 sections in a fixed order, each opened and closed by its own keywords;
// load_map reads whatever sections the stream holds, in any order, until the end code. Unit
// numbers met while reading are never looked up at once: the field is registered in the
// reference table and set by finish_ref after the whole stream, because a section may name a
// unit that a later section creates.
//
// Nothing read is trusted: every count is bounded by the table it fills and by the items left in
// the stream, every value by its field, and an error ends the load with the reader's message
// and line ("... at line <n>"; binary streams give the byte position).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace kelm {

class TQVUnit;

// The reference table: (unit number, field) pairs resolved after the stream.
struct tref {
    int32_t cislo = 0;
    TQVUnit** field = nullptr;
};
extern std::vector<tref> refs;

void ini_ref();
// Registers a field for the fix-up; a number outside 0..20000 is a read error.
void add_ref(int32_t number, TQVUnit** field);
// Registers a call for the fix-up, for fields of a unit's own kind: fn gets the unit of that
// number (none for 0 or an empty slot); a number outside 0..20000 is a read error.
void add_ref_call(int32_t number, std::function<void(TQVUnit*)> fn);
// Sets every registered field to its unit (none for 0, a negative number or an empty slot).
void finish_ref();

// Writes path + fname in the form `bin` selects, with "nodes.bin" beside it.
void save_map(const std::string& path, const std::string& fname);
// Reads path + fname in the form `bin` selects into a session the caller has just prepared.
void load_map(const std::string& path, const std::string& fname);

// The same in the form given, with `bin` cleared afterwards.
void save_map_as(const std::string& path, const std::string& fname, bool binary);
void load_map_as(const std::string& path, const std::string& fname, bool binary);

// Loads the map a description or a save names: its binary forms first (the name with its
// extension made ".bin", with "2" appended, then without), else the named text form. `exists`
// tells whether a file is there. `bin` is cleared afterwards.
void load_map_file(const std::string& folder, const std::string& name,
                   const std::function<bool(const std::string&)>& exists);

// The sections of the stream whose tables belong to other parts of the game. Each pair writes
// and reads one section; the reader is called after its opening keyword and reads up to and
// including its closing keyword. An unset writer writes the section empty (the two optional
// sections, "SEE_AREA" and "ATTACKS", not at all); an unset reader accepts an empty section
// and refuses one with entries with the unexpected-keyword error, since it cannot tell how many
// items an entry it does not know holds.
struct TStateSection {
    std::function<void()> save;
    std::function<void()> load;
};
struct TStateSectionHooks {
    TStateSection mission_objectives; // "MISSION_OBJECTIVES_FULL" (counted, no closing keyword)
    TStateSection bases;
    TStateSection see_area;
    TStateSection attacks;
    TStateSection coldmeat;
    TStateSection fogobj;
    TStateSection missiles;
    TStateSection explosions;
    TStateSection craters;
    TStateSection lapser_efects;
    TStateSection laser_efects;
    TStateSection user_interface;
    TStateSection macros;
    TStateSection debriefing;
};
extern TStateSectionHooks StateSectionHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_STATE_SECTION_HOOKS_FIELDS(X)                                                         \
    X(TStateSectionHooks, mission_objectives.save)                                                 \
    X(TStateSectionHooks, mission_objectives.load)                                                 \
    X(TStateSectionHooks, bases.save)                                                              \
    X(TStateSectionHooks, bases.load)                                                              \
    X(TStateSectionHooks, see_area.save)                                                           \
    X(TStateSectionHooks, see_area.load)                                                           \
    X(TStateSectionHooks, attacks.save)                                                            \
    X(TStateSectionHooks, attacks.load)                                                            \
    X(TStateSectionHooks, coldmeat.save)                                                           \
    X(TStateSectionHooks, coldmeat.load)                                                           \
    X(TStateSectionHooks, fogobj.save)                                                             \
    X(TStateSectionHooks, fogobj.load)                                                             \
    X(TStateSectionHooks, missiles.save)                                                           \
    X(TStateSectionHooks, missiles.load)                                                           \
    X(TStateSectionHooks, explosions.save)                                                         \
    X(TStateSectionHooks, explosions.load)                                                         \
    X(TStateSectionHooks, craters.save)                                                            \
    X(TStateSectionHooks, craters.load)                                                            \
    X(TStateSectionHooks, lapser_efects.save)                                                      \
    X(TStateSectionHooks, lapser_efects.load)                                                      \
    X(TStateSectionHooks, laser_efects.save)                                                       \
    X(TStateSectionHooks, laser_efects.load)                                                       \
    X(TStateSectionHooks, user_interface.save)                                                     \
    X(TStateSectionHooks, user_interface.load)                                                     \
    X(TStateSectionHooks, macros.save)                                                             \
    X(TStateSectionHooks, macros.load)                                                             \
    X(TStateSectionHooks, debriefing.save)                                                         \
    X(TStateSectionHooks, debriefing.load)

// The simulation values the "RANDOMS" section carries beside the random streams: the path
// search's credit pool and the unit tick's rotating start unit, and the wind's timing. Their
// owners set the accessors; unset, the section writes zeros and drops what it reads.
struct TMicrologicHooks {
    std::function<void(int32_t& credits, int32_t& first_unit)> get;
    std::function<void(int32_t credits, int32_t first_unit)> set;
    std::function<void(int32_t& x1, int32_t& x, int32_t& x2)> get_wind_time;
    std::function<void(int32_t x1, int32_t x, int32_t x2)> set_wind_time;
    // The wind's strengths and scatter; the reader always sets the fixed values below.
    std::function<void(double& y1, double& y, double& y2, double& rozptyl)> get_wind;
    std::function<void(double y1, double y, double y2, double rozptyl)> set_wind;
};
extern TMicrologicHooks MicrologicHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_MICROLOGIC_HOOKS_FIELDS(X)                                                            \
    X(TMicrologicHooks, get)                                                                       \
    X(TMicrologicHooks, set)                                                                       \
    X(TMicrologicHooks, get_wind_time)                                                             \
    X(TMicrologicHooks, set_wind_time)                                                             \
    X(TMicrologicHooks, get_wind)                                                                  \
    X(TMicrologicHooks, set_wind)

// The finishing steps of load_map that need later parts of the game: the parameters of each
// kind of unit, repainting a vehicle in its side's colours, the command lists of the active
// unit, the update of everything derived, and the map's ground image and animations. The refreshes
// and the update start set to the unit statistics' own; unset hooks do nothing.
struct TMapFinishHooks {
    std::function<void(TQVUnit&)> update_human_parameters;
    std::function<void(TQVUnit&)> update_vehicle_parameters;
    std::function<void(TQVUnit&)> update_building_parameters;
    std::function<void(TQVUnit*)> obnov_seznamy;
    std::function<void()> update_all;
    // "MAP_GBI": loads the ground image "groundbi\" + file (and mounts its campaign archive).
    std::function<void(const std::string& file)> load_ground_image;
    // "ANIMGROUND": adds a ground animation; the writer lists the live ones.
    std::function<void(int32_t slot, const std::string& path, int32_t x, int32_t y)> animground_add;
    std::function<void()> animground_clear;
    // Every live ground animation with a base file: slot, path, x, y.
    std::function<void(std::vector<std::tuple<int32_t, std::string, int32_t, int32_t>>&)>
        animground_list;
};
extern TMapFinishHooks MapFinishHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_MAP_FINISH_HOOKS_FIELDS(X)                                                            \
    X(TMapFinishHooks, update_human_parameters)                                                    \
    X(TMapFinishHooks, update_vehicle_parameters)                                                  \
    X(TMapFinishHooks, update_building_parameters)                                                 \
    X(TMapFinishHooks, obnov_seznamy)                                                              \
    X(TMapFinishHooks, update_all)                                                                 \
    X(TMapFinishHooks, load_ground_image)                                                          \
    X(TMapFinishHooks, animground_add)                                                             \
    X(TMapFinishHooks, animground_clear)                                                           \
    X(TMapFinishHooks, animground_list)

// The general map data "MAIN_DEFINITIONS" keeps beside the map itself.
extern bool textiky;
extern std::string ground_bmp_file, ground_gbi_file, water_image_bin_file;
extern int32_t kolik_tekoucich_vlnek;
extern int32_t koef_vlnky1, koef_vlnky2;
extern int32_t barva_vlnky1, barva_vlnky2; // 24-bit colours, red in the low byte
extern bool kreslit_muchy;
extern int32_t muchy_x, muchy_y, muchy_dx, muchy_dy;
extern int32_t eagles_requested, small_bird_probability;

// "data/GroundAnim/x.txt" -> "GroundAnim\x.txt".
std::string FixGroundAnimPath(const std::string& path);
// "am05", "RU12": the names that have a campaign data archive.
bool isValidCampaignName(const std::string& name);

} // namespace kelm
