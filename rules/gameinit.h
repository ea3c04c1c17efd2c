// The rules database loader. Every rule of the game that is data (sides, grounds, people
// classes, buildings, vehicles, technologies, game constants, ...) is read from the rules files
// of the archive stacks into fixed global tables that the rest of the game reads by index.
//
// A rules file is a word file (core/text/soubor.h): anything before "GAMEINIT" is ignored, then
// sections follow until "END_OF_GAMEINIT". A section is its keyword, then keywords with a fixed
// number of values each, then its end keyword. An entry keyword with a number ("SIDE 3") makes
// that entry current and resets its defaults; the section's count is the highest number seen.
// Sections this reader does not know are skipped up to "END_OF_" + their keyword.
//
// Nothing read is trusted: files come from mods and community maps. Every entry number and value
// is checked against its table and field before anything is written, and every error ends the
// load with an EReadException naming the line (and, for values out of range, the file).
#pragma once

#include "core/text/soubor.h"
#include "core/text/uni_soubor.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

// Base names of the rules files, in load order.
inline constexpr std::array<const char*, 24> GameInitFiles = {"objects",        "sides",
                                                              "grounds",        "grass",
                                                              "nations",        "buildings",
                                                              "people",         "vehicles",
                                                              "env_shapes",     "environments",
                                                              "micrologic",     "technologies",
                                                              "buildings_anim", "buildings_efects",
                                                              "shapes",         "bio",
                                                              "upgrades",       "explosions",
                                                              "exclamations",   "voices",
                                                              "music",          "game",
                                                              "particles",      "techgroups"};
// The UTF-16 name tables, in load order.
inline constexpr std::array<const char*, 6> UnicodeGameInitFiles = {
    "Exclamations", "TechNames", "BuildNames", "PeopleNames", "BonusNames", "VehicleNames"};

// The rules text file being read; every section reader reads from it and its line field gives
// the line of every error.
extern tsoubor rules_text_file;
// The UTF-16 name table being read.
extern TUniSoubor flang;
// The rules mode at the last engine start (see GameInit_CurrentMode).
extern uint8_t GameInit_LastMode;
// Set by mod loading; the separate files are read whatever its value.
extern bool GameInit_Separate_Files;
// The biographies have been read.
extern bool BioLoaded;
// The archive name of the rules file being read, or of the last one read; messages and the
// rules lint name the file with it.
extern std::string GameInit_FileName;
// The section keywords of the last full load, in reading order: those read, and those skipped as
// unknown (a misspelt section in a mod is skipped whole; the rules lint reports both lists).
extern std::vector<std::string> GameInit_SectionsRead;
extern std::vector<std::string> GameInit_SectionsSkipped;

// Loads the whole database: every table is reset, then the rules files are read in order, then
// the UTF-16 name tables, then the custom animations.
void read_gameinit();
// Reads one rules file (base name without ".txt") and every section in it.
void read_specific_gameinit(const std::string& fname);
// Reads one UTF-16 name table (base name without ".txt").
void read_specific_unicodegameinit(const std::string& fname);
// The archive path of a rules file for the current mode: the multiplayer or skirmish folder's
// copy when the stacks hold one, else the common folder's; localised on request.
std::string get_gameinit_filename(const std::string& fname, bool Localize);
// 1 in a multiplayer game, else 2 in a skirmish, else 0.
uint8_t GameInit_CurrentMode();
// Releases what the database allocated while reading.
void free_gameinit();
// Closes the rules file and raises EReadException with the message + " (at line n)".
[[noreturn]] void read_error(const std::string& errormessage, int32_t errorline);
// Skips an unrecognised section up to "END_OF_" + name; at the end of the file the load fails
// with "Unknown identifier " + name.
void read_unknown_section(const std::string& name);

// Resets every table and the game constants to their state before any load.
void reset_gameinit();

// What the engine start and close do with the rules: remember the mode, announce loading phase
// 429, read the database; free it again.
void gameinit_engine_start();
void gameinit_engine_close();

// Set by the custom particle system: empties its image list; adds one image by name.
extern std::function<void()> ClearParticleImagesHook;
extern std::function<void(const std::string& name)> AddParticleImageHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_RULES_GAMEINIT_SINGLE_HOOKS(X)                                                        \
    X(kelm, ClearParticleImagesHook)                                                               \
    X(kelm, AddParticleImageHook)

} // namespace kelm
