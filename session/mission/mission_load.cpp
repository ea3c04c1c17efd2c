// Mission loading and the mission description reader.
#include "session/mission/mission_load.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_stacks.h"
#include "core/sound/sound_paks.h"
#include "core/startup/global_init.h"
#include "core/text/file_hooks.h"
#include "core/text/lang_texts.h"
#include "core/text/number_words.h"
#include "core/text/soubor.h"
#include "map/drive_tests.h"
#include "map/terrain_costs.h"
#include "map/terrain_preparation.h"
#include "pictures/draw_data.h"
#include "platform/ascii_text.h"
#include "platform/path.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/unit_table.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "sail/runtime/code.h"
#include "sail/runtime/threads.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_texts_load.h"
#include "session/mission_texts.h"

#include <algorithm>

namespace kelm {

// Turns a mission folder's name into a loaded session. load_mission resets a few session values,
// then reads the keyword description, which fills the shared mission globals and loads the map at
// the moment its keyword is met, and last gets the script, from compiled code or from the sources.
// Names read from the description are checked before they are joined to a folder. Later parts of
// the game are reached through MissionLoadHooks, each hook tested before its call. Wrong input
// ends the load with an exception: ESailCompileError for an unexpected word, EMissionError for a
// bad path or an absent description.
std::string mission_texts;
std::string mission_author;
std::string mission_input_file, mission_output_file;
bool use_working_input_output = false;
int32_t GameSpeedLocked = 0;
std::string ReqPak1, ReqPak2;
TMissionLoadHooks MissionLoadHooks;

// Indexed by mission_campaign, which the description reader limits to 0..6, so a wider range there
// needs more entries here. The lookups in this file test for campaign 0 first and do not use its
// entry.
const char* const camp_names[7] = {"Mp", "Am", "Ar", "Ru", "Ap", "X1", "X2"};

namespace {

// The end of the file arrives as an ordinary word, so loops over words must test for it or refuse
// it as unknown.
bool is_end(const std::string& w) {
    return w == ENDOFFILE_WORD;
}

// The word as the description errors show it.
std::string shown(const std::string& w) {
    return is_end(w) ? "end of file" : "'" + w + "'";
}

[[noreturn]] void description_error(const std::string& expected, const std::string& word,
                                    int32_t line) {
    throw ESailCompileError("DESCRIPTION: " + expected + " expected but " + shown(word) +
                            " found at " + std::to_string(line));
}

// A word that a keyword needs; the end of the file in its place is an error.
std::string desc_word(tsoubor& d, const std::string& end_marker) {
    std::string w = cti_slovo(d);
    if (is_end(w)) description_error(end_marker, w, d.line);
    return w;
}

// The entries "ENABLED" name / "DISABLED" name up to "END_OF_SOURCE_CODES".
void read_source_entries(tsoubor& d, std::vector<std::string>& list, bool marked) {
    for (;;) {
        const std::string w = cti_slovo(d);
        if (w == "END_OF_SOURCE_CODES") return;
        // The end-of-file word fails this test too, which is what stops the loop on a list that
        // was cut short.
        if (w != "ENABLED" && w != "DISABLED") description_error("END_OF_SOURCE_CODES", w, d.line);
        const std::string name = desc_word(d, "END_OF_SOURCE_CODES");
        check_mission_path("Source", name);
        // With marked, "ENABLED a" is stored as "+a" and "DISABLED a" as "-a"; without it both are
        // stored as "a".
        list.push_back(marked ? (w == "ENABLED" ? "+" : "-") + name : name);
    }
}

// The list is emptied before the file is opened, so a file that cannot be loaded, or whose first
// word is not "SOURCE_CODES", leaves an empty list and raises no error.
void read_source_list(const std::string& file, std::vector<std::string>& list, bool marked) {
    list.clear();
    tsoubor d;
    otevri_soubor(d, file);
    if (d.notloaded) return;
    if (cti_slovo(d) == "SOURCE_CODES") read_source_entries(d, list, marked);
    zavri_soubor(d);
}

// "am05_cont2" -> "am05": the campaign archive a mission name asks for.
std::string campaign_archive_name(std::string n) {
    // Traced for "_AM05\_Cont2": lower case gives "_am05\_cont2", the leading underscores go, then
    // the first separator, leaving "am05_cont2", and the cut at "_cont" leaves "am05". Lower case
    // must come first, because the search for "_cont" is exact.
    n = platform::AsciiLower(n);
    while (!n.empty() && n[0] == '_')
        n.erase(0, 1);
    const size_t slash = n.find_first_of("\\/");
    if (slash != std::string::npos) n.erase(slash, 1);
    const size_t cont = n.find("_cont");
    if (cont != std::string::npos) n.erase(cont);
    return n;
}

void mount_campaign(const std::string& name) {
    // Recorded before the tests, so the name is kept even when nothing gets mounted. The sound
    // archive is added only after the hook has reported the campaign archive as linked.
    ReqPak1 = name;
    if (isValidCampaignName(name) && MissionLoadHooks.mount_campaign_archive &&
        MissionLoadHooks.mount_campaign_archive(name, TAddRule::NewMissions))
        AddRemoveSoundPak(name, true, TAddRule::All);
}

void load_mission_map(const std::string& folder, const std::string& map_name) {
    check_mission_path("Map", map_name);
    load_map_file(folder, map_name,
                  [](const std::string& n) { return DoesMapExist(platform::AsciiLower(n)); });
    // Slopes, node relief and movement costs follow from the heights just read.
    uprav_mapu_bez_zmeny_vysek();
}

} // namespace

// An empty name passes, so a caller that needs a name has to test for that itself, as
// load_mission_description does.
bool safe_mission_path(const std::string& name) {
    if (name.empty()) return true;
    if (name[0] == '/' || name[0] == '\\') return false;
    return platform::IsContainedRelativeName(name);
}

void check_mission_path(const std::string& what, const std::string& name) {
    if (!safe_mission_path(name))
        throw EMissionError(what + " '" + name + "' is not a path below the game's folders");
}

bool DoesMapExist(const std::string& name) {
    // With the hook unset no map is found in binary form.
    return GameFileHooks.Exists && GameFileHooks.Exists(name);
}

void load_source_codes(const std::string& file) {
    // Replaces the whole list, as the inline "SOURCE_CODES" does; when a description holds several
    // of them, the last one counts.
    read_source_list(file, mission_source_codes, true);
}

void load_libary_source_codes(const std::string& file) {
    read_source_list(file, mission_libary_source_codes, false);
}

void load_mission_description(const std::string& name, bool with_map) {
    check_mission_path("Mission", name);
    if (name.empty()) throw EMissionError("Mission name is empty");
    // "_skirmish" is nine characters long. The result is kept until after the loop, where it
    // overrides what "CAMPAIGN" did to the flag.
    const bool skirmish_name = platform::AsciiLower(name.substr(0, 9)) == "_skirmish";
    const std::string folder = "Missions\\" + name + "\\";
    mission_name = name;
    GameSpeedLocked = 0;
    // Mounted before the description is opened, so that files in the campaign archive can be
    // found. In multiplayer the archive depends on the campaign number, which is known only after
    // the description has been read.
    if (!Multiplayer) mount_campaign(campaign_archive_name(name));

    // Keywords may be absent from a description, so these values get their defaults here;
    // otherwise those of the mission loaded before would stay.
    mission_source_codes.clear();
    mission_libary_source_codes.clear();
    skirmish = true;
    mission_campaign = 0;
    mission_number = 0;
    mission_author.clear();
    mission_input_file.clear();
    mission_output_file.clear();
    use_working_input_output = false;
    vypnout_animace_stromu = true;
    skirmish_single_xp = false;

    tsoubor d;
    otevri_soubor(d, folder + "description.txt");
    // A file that did not load is treated like an empty one, so the single test below covers both.
    std::string w = d.notloaded ? ENDOFFILE_WORD : cti_slovo(d);
    if (is_end(w)) throw EMissionError(folder + "description.txt is empty or doesn`t exist");
    // Closes the description however the loop is left, also when a bad word or the map raises an
    // exception.
    struct TCloseGuard {
        tsoubor& s;
        ~TCloseGuard() { zavri_soubor(s); }
    } close_guard{d};
    for (; w != "END_OF_MISSION"; w = cti_slovo(d)) {
        // Accepted without effect; they take no operand.
        if (w == "MISSION" || w == "UNCOMPILED") {
        } else if (w == "MAP") {
            const std::string map_name = desc_word(d, "END_OF_MISSION");
            // The map name has been read even when the map is not wanted, else it would be taken
            // for the next keyword.
            if (with_map) load_mission_map(folder, map_name);
        } else if (w == "TEXTS") {
            mission_texts = desc_word(d, "END_OF_MISSION");
            mission_strings.clear();
            check_mission_path("Texts", mission_texts);
        } else if (w == "SOURCES" || w == "LIBARYSOURCES") {
            const std::string file = desc_word(d, "END_OF_MISSION");
            check_mission_path("Source list", file);
            if (w == "SOURCES")
                load_source_codes(folder + file);
            else
                load_libary_source_codes(folder + file);
        } else if (w == "SOURCE_CODES") {
            mission_source_codes.clear();
            read_source_entries(d, mission_source_codes, true);
        } else if (w == "COMPILED") {
            // The operand is read only to step over it.
            desc_word(d, "END_OF_MISSION");
        } else if (w == "CAMPAIGN") {
            const std::string c = desc_word(d, "END_OF_MISSION");
            const std::string m = desc_word(d, "END_OF_MISSION");
            int32_t cv = 0, mv = 0;
            // The limits keep mission_campaign a valid index of camp_names and the mission number
            // within the two digits its text file name uses. "CAMPAIGN 1 5" leads to
            // "Campaigns\Am\Txt05.wri"; "CAMPAIGN 7 1" is an error.
            if (!TryStrToInt(c, cv) || !TryStrToInt(m, mv) || cv < 0 || cv > 6 || mv < 0 || mv > 99)
                description_error("CAMPAIGN numbers", c + " " + m, d.line);
            mission_campaign = cv;
            mission_number = mv;
            if (cv != 0) skirmish = false;
        } else if (w == "AUTOR") {
            mission_author = desc_word(d, "END_OF_MISSION");
        } else if (w == "ENABLED_INPUT_OUTPUT" || w == "DISABLED_INPUT_OUTPUT") {
            mission_input_file = desc_word(d, "END_OF_MISSION");
            mission_output_file = desc_word(d, "END_OF_MISSION");
            check_mission_path("Input file", mission_input_file);
            check_mission_path("Output file", mission_output_file);
            use_working_input_output = w == "ENABLED_INPUT_OUTPUT";
        } else if (w == "ANIMTREES") {
            vypnout_animace_stromu = false;
        } else if (w == "SKIRMISH_SINGLE_XP") {
            skirmish_single_xp = true;
        } else {
            // The end of the file also lands here, so a description without its end marker is
            // refused.
            description_error("END_OF_MISSION", w, d.line);
        }
    }
    if (skirmish_name) skirmish = true;

    if (Multiplayer && mission_campaign != 0) {
        std::string n = platform::AsciiLower(name);
        // Drops the first twelve characters of the mission name and puts the campaign code in
        // their place: with campaign 1 and "05_cont2" left over, the name becomes "Am05_cont2" and
        // the archive "am05".
        n = n.size() > 12 ? n.substr(12) : std::string();
        n = std::string(camp_names[mission_campaign]) + n;
        mount_campaign(campaign_archive_name(n));
    }
    // Follows both places that mount a campaign archive, so its text files can be found. Campaign
    // 0 passes an empty code, which selects the text file in the mission's own folder.
    load_mission_texts(folder, mission_campaign ? camp_names[mission_campaign] : "",
                       mission_number);
    if (MissionLoadHooks.prepare_env_sounds) MissionLoadHooks.prepare_env_sounds("Am05cont");
}

void fill_unit_identifiers() {
    // Unit numbers start at 1, and empty slots are skipped.
    for (int32_t i = 1; i <= njednotek; ++i)
        if (const TQVUnit* u = jednotky[i]) add_unit_identifier(u->ident, i);
}

void load_mission(const std::string& name, bool with_map) {
    mikrodat_init();
    ForceKelm2Ostr = false;
    was_quicksaved = false;
    // Has to precede the script, since the compiler takes its unit identifiers from the loaded
    // map.
    load_mission_description(name, with_map);
    load_mission_script(name);
}

void load_mission_script(const std::string& name, const std::string& coldefs) {
    const std::string folder = "Missions\\" + name + "\\";
    if (MissionLoadHooks.read_coldefs)
        MissionLoadHooks.read_coldefs(coldefs.empty() ? folder + "colors.txt" : coldefs);
    if (SetLoadingPhase) SetLoadingPhase(421);
    if (MissionLoadHooks.priprav_paletu_travy) MissionLoadHooks.priprav_paletu_travy();
    if (SetLoadingPhase) SetLoadingPhase(422);
    // An up-to-date compiled script beside the sources wins; a packed mission carries its
    // compiled code in the archive; otherwise the sources are compiled. A mission that a mod's
    // or the community maps' archives hold is compiled from their sources unless they hold its
    // code too: the main game's code of the mission is not the code of those sources.
    if (UseMod && DoesGamePakFileExist(folder + "description.txt", true) &&
        !DoesGamePakFileExist(folder + "code.bin", true)) {
        compile_and_link_mission();
    } else if (!read_compiled_mission_code()) {
        std::vector<uint8_t> image;
        if (GameFileHooks.ReadFile && GameFileHooks.ReadFile(folder + "code.bin", false, image)) {
            // The order matters: the previous script state is closed first, then the image is
            // loaded and marked as compiled, and only then is it prepared to run.
            CloseSAIL();
            SAIL_load_bin_image(image.data(), image.size());
            compiled = true;
            PrepareToRun();
        } else {
            compile_and_link_mission();
        }
    }
    if (MissionLoadHooks.lua) {
        // Empty functions let these names be called in a mission whose map script does not define
        // them, and replace those of the mission before. They must be set before the map script is
        // included, or they would overwrite its own.
        MissionLoadHooks.lua("function FROMQV_MAP_START(MAPPATH) end;");
        MissionLoadHooks.lua("function FROMQV_MAP_END() end;");
    }
    if (MissionLoadHooks.local_texts_and_map_script)
        MissionLoadHooks.local_texts_and_map_script(name);
}

} // namespace kelm
