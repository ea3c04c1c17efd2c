// The rules database loader: the file lists, the mode folders, the file grammar and freeing.
#include "rules/gameinit.h"

#include "core/archive/pak_stacks.h"
#include "core/startup/global_init.h"
#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "core/text/text_ids.h"
#include "rules/bio_rules.h"
#include "rules/building_anim.h"
#include "rules/building_rules.h"
#include "rules/custom_animation.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/game_globals.h"
#include "rules/media_rules.h"
#include "rules/name_tables.h"
#include "rules/people_rules.h"
#include "rules/rule_reader.h"
#include "rules/tech_rules.h"
#include "rules/vehicle_rules.h"
#include "rules/world_rules.h"

#include <string_view>

namespace kelm {

// Loads the rules database from text files into the rule tables. read_gameinit empties the tables,
// reads the sectioned rules files, then the UTF-16 name tables, and finally the custom animations.
// Each file's path is resolved for the current game mode, and its sections or name table go to a
// reader found by keyword or base name. The readers take no arguments and work on shared global
// state, so files are handled strictly one after another. A failure closes the open file and
// travels up as an exception.
tsoubor rules_text_file;
TUniSoubor flang;
uint8_t GameInit_LastMode = 0;
bool GameInit_Separate_Files = true;
bool BioLoaded = false;
std::string GameInit_FileName;
bool skirmish = false;
std::function<void()> ClearParticleImagesHook;
std::function<void(const std::string& name)> AddParticleImageHook;
std::vector<std::string> GameInit_SectionsRead;
std::vector<std::string> GameInit_SectionsSkipped;

namespace {

// Pairs a section's opening keyword with its reader. A keyword with no entry is not an error in
// itself: its section is skipped and logged.
struct TSection {
    std::string_view keyword;
    void (*read)();
};

// Every section keyword a rules file may hold; compared case-sensitively.
constexpr TSection kSections[] = {
    {"OBJECTS", read_defobjects},
    {"SIDES", read_defsides},
    {"GROUNDS", read_defgrounds},
    {"GRASS", read_defgrass},
    {"NATIONS", read_defnations},
    {"PEOPLE", read_defhumans},
    {"BUILDINGS", read_defbuildings},
    {"BUILDINGS_ANIM", read_defbuildings_anim},
    {"BUILDINGS_EFECTS", read_defbuildings_efects},
    {"VEHICLES", read_defvehicles},
    {"ENVIROMENTS", read_defenviroments},
    {"MICROLOGIC", read_defml},
    {"TECHNOLOGIES", read_deftech},
    {"UPGRADES", read_defupgrades},
    {"SHAPES", read_shapes},
    {"BIOGRAPHIES", read_bio},
    {"EXPLOSIONS", read_explosions},
    {"EXCLAMATIONS", read_exclamations},
    {"VOICES", read_voices},
    {"MUSIC", read_music},
    {"GAME", read_game},
    {"CUSTOMPARTICLES", read_customparticles},
    {"TECHGROUP", read_deftechgroups},
};

struct TNameTable {
    std::string_view name;
    void (*read)();
};

// The UTF-16 name tables by their exact base names.
constexpr TNameTable kNameTables[] = {
    {"Exclamations", read_exclamations_wri}, {"TechNames", read_TechNames_wri},
    {"BuildNames", read_BuildNames_wri},     {"PeopleNames", read_PeopleNames_wri},
    {"BonusNames", read_BonusNames_wri},     {"VehicleNames", read_VehicleNames_wri},
};

// The rules unit's own close: a file that was not found was never opened.
void close_rules_file(tsoubor& file) {
    if (!file.notloaded) zavri_soubor(file);
}

// Expects GAMEINIT to have been consumed already and returns after END_OF_GAMEINIT. Sections may
// come in any order and may repeat, as each word is looked up afresh.
void read_sections() {
    for (;;) {
        const std::string word = read_word();
        if (word == "END_OF_GAMEINIT") return;
        const TSection* hit = nullptr;
        for (const TSection& s : kSections)
            if (word == s.keyword) {
                hit = &s;
                break;
            }
        if (hit) {
            // Recorded before the reader runs, so after an exception the last entry names the
            // section that failed.
            GameInit_SectionsRead.push_back(word);
            hit->read();
        } else {
            GameInit_SectionsSkipped.push_back(word);
            read_unknown_section(word);
        }
    }
}

} // namespace

// Multiplayer takes precedence when both flags are set, matching the order in
// get_gameinit_filename.
uint8_t GameInit_CurrentMode() {
    if (Multiplayer) return 1;
    if (skirmish) return 2;
    return 0;
}

std::string get_gameinit_filename(const std::string& fname, bool Localize) {
    const std::string common = "data\\gameinit\\" + fname;
    std::string result = common;
    if (Multiplayer)
        result = "data\\multiplayer\\gameinit\\" + fname;
    else if (skirmish)
        result = "data\\skirmish\\gameinit\\" + fname;
    // Falls back to the common folder when the mode has no file of its own or no Exists hook is
    // installed. In skirmish, x.txt comes from data\skirmish\gameinit if present there, otherwise
    // from data\gameinit. The common path itself is not checked.
    if (result != common && !(GameFileHooks.Exists && GameFileHooks.Exists(result)))
        result = common;
    // Localizing comes last so that it applies to the folder finally chosen.
    if (Localize) result = GamePakLocalize(result);
    return result;
}

void read_error(const std::string& errormessage, int32_t errorline) {
    close_rules_file(rules_text_file);
    throw EReadException(errormessage + " (at line " + std::to_string(errorline) + ")");
}

// Discards words until the matching end, so ABC is closed only by END_OF_ABC in the same case.
// Keywords met on the way are swallowed too. Reaching the end of the file first is an error, which
// reports the section's name with the line where reading stopped.
void read_unknown_section(const std::string& name) {
    const std::string end = "END_OF_" + name;
    for (;;) {
        const std::string word = read_word();
        if (word == end) return;
        if (word == ENDOFFILE_WORD) read_error("Unknown identifier " + name, rules_text_file.line);
    }
}

// Words before GAMEINIT are ignored, and nothing after END_OF_GAMEINIT is read. A file without
// GAMEINIT loads nothing and raises no error here.
void read_specific_gameinit(const std::string& fname) {
    const std::string name = get_gameinit_filename(fname + ".txt", false);
    GameInit_FileName = name;
    otevri_soubor(rules_text_file, name);
    try {
        for (;;) {
            const std::string word = read_word();
            if (word == ENDOFFILE_WORD) break;
            if (word == "GAMEINIT") {
                read_sections();
                break;
            }
        }
    } catch (...) {
        close_rules_file(rules_text_file);
        throw;
    }
    close_rules_file(rules_text_file);
    // Cleared only after the close, because close_rules_file uses the flag to decide whether there
    // is a file to close.
    rules_text_file.notloaded = false;
}

void read_specific_unicodegameinit(const std::string& fname) {
    const std::string name = get_gameinit_filename(fname + ".wri", true);
    GameInit_FileName = name;
    otevri_soubor(flang, name, false);
    try {
        // An fname that matches no entry opens and closes its file without reading a table.
        for (const TNameTable& t : kNameTables)
            if (fname == t.name) t.read();
    } catch (...) {
        zavri_soubor(flang);
        throw;
    }
    zavri_soubor(flang);
}

// Each rule module clears its own tables here. A new module needs its reset in this list, or its
// entries would carry over into the next load.
void reset_gameinit() {
    reset_world_rules();
    reset_people_rules();
    FreedefBuildings_anim();
    reset_building_rules();
    reset_vehicle_rules();
    free_enviroment_shapes();
    reset_env_rules();
    reset_tech_rules();
    reset_bio_rules();
    reset_media_rules();
    reset_game_constants();
    reset_name_tables();
    BioLoaded = false;
}

void read_gameinit() {
    // One mode's or one mod's rules never reach the next game: every table starts empty.
    reset_gameinit();
    GameInit_SectionsRead.clear();
    GameInit_SectionsSkipped.clear();
    // Files are read in list order, so later ones see the tables as earlier ones left them. An
    // exception ends the whole load and leaves the tables partly filled.
    for (const char* name : GameInitFiles)
        read_specific_gameinit(name);
    for (const char* name : UnicodeGameInitFiles)
        read_specific_unicodegameinit(name);
    LoadCustomAnimations();
}

// Releases shapes, building animations and exclamations but leaves other tables filled; those are
// emptied by reset_gameinit at the next load.
void free_gameinit() {
    free_gameinit_building_shapes();
    FreedefBuildings_anim();
    nbuildings = 0;
    free_enviroment_shapes();
    free_shapes();
    Free_exclamations_wri();
}

void gameinit_engine_start() {
    // Stored before reading, so it names the mode of this load even if read_gameinit throws.
    GameInit_LastMode = GameInit_CurrentMode();
    if (SetLoadingPhase) SetLoadingPhase(TID_Msg_Loading_GameInit);
    read_gameinit();
}

void gameinit_engine_close() {
    free_gameinit();
}

} // namespace kelm
