// Mission loading: a mission is the folder "Missions\" + name + "\" in the merged archives (or on
// disk below the game folder) with its description "description.txt", its map stream, its script
// sources or compiled code, colour definitions, text tables and a Lua map script.
//
// The description is a keyword file read word by word until "END_OF_MISSION": "MAP" names the
// map stream (the binary forms "map.bin2" and "map.bin" are preferred over a named text map),
// "SOURCES"/"LIBARYSOURCES" name source list files, "SOURCE_CODES" gives the list inline,
// "TEXTS", "CAMPAIGN", "AUTOR", "ENABLED_INPUT_OUTPUT"/"DISABLED_INPUT_OUTPUT", "ANIMTREES",
// "SKIRMISH_SINGLE_XP", "COMPILED", "UNCOMPILED".
//
// Names taken from a description (map, source lists, sources, texts, input and output files)
// and mission names are names below the mission's or the game's folders: an absolute name, a
// drive or a ".." is refused with an error naming it. A description or list that ends before its
// end marker is an error, never read on.
#pragma once

#include "core/archive/pak.h"
#include "core/diag/exception.h"
#include "session/game_clock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

class EMissionError : public Exception {
public:
    using Exception::Exception;
};

extern std::string mission_texts;
extern std::string mission_author;
extern std::string mission_input_file, mission_output_file;
extern bool use_working_input_output;
// The trees' sway switch (vypnout_animace_stromu) is the drawing's, in pictures/draw_data.h.
extern int32_t GameSpeedLocked;
// The campaign archive named after the mission ("am05", ...) and the campaign data archive named
// after the map's ground image ("am05_data"), mounted or not.
extern std::string ReqPak1, ReqPak2;

// The later owners of what a mission brings besides its map and script: archives of campaign
// data and sounds, text tables, colours, palettes, the Lua interface and the ambient sounds.
// Unset hooks do nothing.
struct TMissionLoadHooks {
    // Links a campaign archive onto the game's archive stack (in the mod when a mod is active)
    // with the filter given; true when linked. A missing archive is skipped without a message.
    std::function<bool(const std::string& name, TAddRule rule)> mount_campaign_archive;
    // Sends the mission's text lines to the interface, as loaded (before trailing blanks go).
    std::function<void(const std::vector<std::u16string>& lines)> send_mission_strings;
    // Reads and applies the colour definitions of the file.
    std::function<void(const std::string& file)> read_coldefs;
    // Prepares the grass palette.
    std::function<void()> priprav_paletu_travy;
    // Runs a Lua statement in the interface's instance.
    std::function<void(const std::string& text)> lua;
    // Loads the mission's local texts and includes its Lua map script.
    std::function<void(const std::string& name)> local_texts_and_map_script;
    std::function<void(const std::string& set)> prepare_env_sounds;
};
extern TMissionLoadHooks MissionLoadHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_MISSION_LOAD_HOOKS_FIELDS(X)                                                          \
    X(TMissionLoadHooks, mount_campaign_archive)                                                   \
    X(TMissionLoadHooks, send_mission_strings)                                                     \
    X(TMissionLoadHooks, read_coldefs)                                                             \
    X(TMissionLoadHooks, priprav_paletu_travy)                                                     \
    X(TMissionLoadHooks, lua)                                                                      \
    X(TMissionLoadHooks, local_texts_and_map_script)                                               \
    X(TMissionLoadHooks, prepare_env_sounds)

// Whether a name taken from a mission or a save stays below its folder: not absolute, no drive,
// no "..". Empty names pass (they name nothing).
bool safe_mission_path(const std::string& name);
// Raises EMissionError "<what> '<name>' is not a path below the game's folders" otherwise.
void check_mission_path(const std::string& what, const std::string& name);

// The script compiler's unit identifiers (SailFillUnitIdentifiers): the identifiers of the loaded
// map's units.
void fill_unit_identifiers();

// Loads the mission into the session the caller prepared.
void load_mission(const std::string& name, bool with_map);
// Reads the description and the texts; the map only when with_map.
void load_mission_description(const std::string& name, bool with_map);
// What follows the map: the colour definitions, the grass palette, the script (compiled code
// when it is up to date, else compiled from the sources), the Lua map functions, the local
// texts and the Lua map script.
// A saved game names its own colour-definition file (coldefs); else the mission's is read.
void load_mission_script(const std::string& name, const std::string& coldefs = "");
void load_source_codes(const std::string& file);
void load_libary_source_codes(const std::string& file);
// Whether the archives hold the file (the mod's alone when a mod is active).
bool DoesMapExist(const std::string& name);

// Campaign folder codes by campaign number.
extern const char* const camp_names[7];

} // namespace kelm
