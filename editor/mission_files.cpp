// The mission file commands.
#include "editor/mission_files.h"

#include "core/archive/pak_stacks.h"
#include "core/text/errors.h"
#include "editor/colour_profile_writer.h"
#include "editor/editor_session.h"
#include "editor/mission_writer.h"
#include "map/fog_state.h"
#include "platform/atomic_file.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "session/mission/mission_load.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <random>

namespace kelm {

namespace {

// Carries out the editor's save, save as, save copy, backup and new mission commands on top of the
// mission writer. Each save runs inside a TSaveState, which puts the remembered fog and face seed
// into the game's globals so that the writer stores them. remember_mission_state therefore has to
// run once a mission is loaded or made and before it is saved. Then come the map and description,
// the script modules the folder lacks and the colour profile, in that order.
int32_t face_seed = 0;

// The designer's fog choice and the remembered face seed for the length of a save.
class TSaveState {
public:
    // Swaps the fog in for the guard's lifetime; the destructor puts it back even when a save
    // throws. The face stream is set to the remembered seed and stays there.
    TSaveState() : fog_(druh_fogu) {
        druh_fogu = uint8_t(mission_fog_choice);
        randomseed(TRandStream::xichty) = face_seed;
    }
    ~TSaveState() { druh_fogu = fog_; }
    TSaveState(const TSaveState&) = delete;
    TSaveState& operator=(const TSaveState&) = delete;

private:
    uint8_t fog_;
};

// The open mission's script modules into the target's folder where it lacks them: a mission
// opened from the archives has its sources there, not on the disk. Libraries are never written.
void save_mission_sources(const std::string& target) {
    // With no open mission there is no archive folder to take modules from.
    if (mission_name.empty()) return;
    const std::string folder = mission_folder(target);
    for (const std::string& entry : mission_source_codes) {
        // The first character of an entry is its mark, the rest the module's name: "+units" gives
        // "units.src". A shorter entry has no name, and one that is no safe path is passed over.
        if (entry.size() < 2 || !safe_mission_path(entry.substr(1))) continue;
        const std::string module = entry.substr(1) + ".src";
        // A source already on the disk may hold the designer's edits, so it is never replaced.
        if (std::filesystem::exists(folder + module)) continue;
        const auto bytes = GamePakGetMemAndReadFile("Missions\\" + mission_name + "\\" + module);
        if (!bytes) continue;
        platform::AtomicFile out(folder + module);
        // An empty module is still committed, as an empty file.
        if (!bytes->empty()) out.Write(bytes->data(), bytes->size());
        out.Commit();
    }
}

void save_to(const std::string& target) {
    // The copy goes first: the save then replaces the copied map and lists with the current ones,
    // while files the writer does not produce come along.
    if (!mission_name.empty()) copy_mission(mission_name, target);
    save_mission_with_backup(target);
    save_mission_sources(target);
    save_mission_coldef(target);
}

} // namespace

int32_t editor_face_seed() {
    return face_seed;
}

std::string ensure_face_seed() {
    if (face_seed != 0) return {};
    // A generator of its own: the game's streams keep their seeds.
    std::mt19937 clock_seeded(
        uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    // From 1: a draw of 0 would leave the seed it is meant to replace.
    const int32_t n = std::uniform_int_distribution<int32_t>(1, 2147483646)(clock_seeded);
    // The stream and the remembered seed change together, since each save sets the stream from the
    // remembered one.
    randomseed(TRandStream::xichty) = n;
    face_seed = n;
    return "Randomseed for faces changed from 0 to " + std::to_string(n) +
           ", please save your map.\r\nThis ensures that faces will be unique in all missions.";
}

void remember_mission_state() {
    face_seed = randomseed(TRandStream::xichty);
    mission_fog_choice = druh_fogu;
}

void file_save() {
    if (mission_name.empty()) throw EInOutError("No mission is open: save it under a name");
    const TSaveState state;
    save_mission_with_backup(mission_name);
    save_mission_sources(mission_name);
    save_mission_coldef(mission_name);
}

void file_save_as(const std::string& target) {
    const TSaveState state;
    save_to(target);
    // Renamed only after the save: save_to copies files and archive modules from the old name, and
    // a save that throws leaves the old mission open.
    mission_name = target;
}

void file_save_copy(const std::string& target) {
    const TSaveState state;
    save_to(target);
}

void file_create_backup() {
    backup_mission(true);
}

// Separators survive, so a name may still lead into a subfolder; "My map.v2" becomes "My_map_v2".
std::string clean_mission_short_name(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (!std::isalnum(uint8_t(c)) && c != '-' && c != '/' && c != ':' && c != '\\' && c != '_')
            c = '_';
    return out;
}

std::string new_mission(TNewMissionKind kind, TWizardCampaign campaign,
                        const std::string& short_name, int32_t x, int32_t y) {
    // Both tables are indexed by TWizardCampaign and must keep its order: russian is 2, giving
    // "__RU\" and campaign 3. Number 4 is left out.
    static const char* const groups[] = {"__AM\\", "__AR\\", "__RU\\", "__X1\\", "__X2\\"};
    static const int32_t campaigns[] = {1, 2, 3, 5, 6};
    const size_t c = size_t(campaign);
    std::string group = kind == TNewMissionKind::multiplayer ? "_Multiplayer\\"
                        : kind == TNewMissionKind::skirmish  ? "_Skirmish\\"
                                                             : groups[c];
    const std::string name = group + clean_mission_short_name(short_name);
    x = std::clamp(x, 1, 320);
    y = std::clamp(y, 1, 400);
    // Rounding follows the clamp and cannot pass the limits, as both are even: 0 becomes 1 and
    // then 2, 319 becomes 320.
    x += x % 2;
    y += y % 2;
    editor_new_empty_map(x, y);
    mission_name = name;
    std::filesystem::create_directories(mission_folder(name));
    mission_source_codes.clear();
    mission_libary_source_codes.clear();
    druh_fogu = 0;
    // Must follow the fog being set to 0: the save below takes the remembered values, and a fog
    // other than 0 would raise the writer's open fog warning.
    remember_mission_state();
    mission_campaign = kind == TNewMissionKind::single_player ? campaigns[c] : 0;
    {
        // The inner block ends the guard before the fog is set to 1 below; otherwise its
        // destructor would undo that.
        const TSaveState state;
        save_mission_with_backup(name);
    }
    const std::string colours = mission_folder(name) + "colors.txt";
    if (!std::filesystem::exists(colours)) {
        platform::AtomicFile out(colours);
        out.Write("begin\r\nend\r\n");
        out.Commit();
    }
    // The designer's choice stays fog on; the editor itself shows the map without fog.
    druh_fogu = 1;
    return name;
}

} // namespace kelm
