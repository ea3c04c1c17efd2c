// The game engine in the editor.
#include "editor/editor_session.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_format.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "drawing/frame_prepare.h"
#include "drawing/unit_recolour.h"
#include "editor/campaign_test.h"
#include "editor/draw_switches.h"
#include "editor/ground_view.h"
#include "editor/mission_files.h"
#include "editor/terraform.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/view_rect.h"
#include "pictures/color_profile.h"
#include "platform/path.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "sail/compiler/driver.h"
#include "session/mission/headless.h"
#include "session/mission/mission_load.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <vector>

namespace kelm {

TEditorEngine::TEditorEngine(const std::string& game_folder)
    : game_(std::make_unique<THeadlessGame>(game_folder)) {
    // The faces of the humans the editor makes and of its galleries come from the face archive;
    // without it they are made without faces and the galleries say why they cannot be read.
    try {
        FacePak = std::make_unique<TPak>("FacePak", "", "Data3");
    } catch (const EPakException&) {
        FacePak.reset();
    }
}

TEditorEngine::~TEditorEngine() {
    editor_ground_done();
}

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(uint8_t(c)));
    return s;
}

// The open map closed as the game's CloseGame closes it: the drawing's per-map tear-down, then
// the editor told.
void close_game() {
    if (!map) return;
    draw_closemap();
    if (EdCloseGame) EdCloseGame();
}

void open_game() {
    if (EdOpenGame) EdOpenGame();
}

void view_on_map() {
    mvr.x = map ? map->maprect.Left : 0;
    mvr.y = map ? map->maprect.Top : 0;
    NormalizeMvrXY();
    draw_repaint();
}

bool has_map_file(const std::string& folder) {
    for (const platform::DirEntry& e : platform::ListDirectory(folder)) {
        const std::string l = lower(e.Name);
        if (!e.IsDirectory && (l == "map.bin2" || l == "map.bin" || l == "map.txt")) return true;
    }
    return false;
}

// The missions of a mod's loose folder, one or two folders deep, as entry names.
void mod_folder_missions(const std::string& missions, std::vector<std::string>& names) {
    for (const platform::DirEntry& group : platform::ListDirectory(missions)) {
        if (!group.IsDirectory) continue;
        const std::string path = missions + "/" + group.Name;
        if (has_map_file(path)) names.push_back("Missions\\" + group.Name + "\\map.txt");
        for (const platform::DirEntry& m : platform::ListDirectory(path))
            if (m.IsDirectory && has_map_file(path + "/" + m.Name))
                names.push_back("Missions\\" + group.Name + "\\" + m.Name + "\\map.txt");
    }
}

} // namespace

void editor_new_empty_map(int32_t dx, int32_t dy) {
    close_game();
    prepare_session(0);
    draw_initbefore();
    delete_areas();
    active_area = 0;
    map_create(uint16_t(dx), uint16_t(dy));
    uprav_mapu_bez_zmeny_vysek_ed();
    mission_name.clear();
    current_camp_save.clear();
    forget_camp_save(false);
    // A new map has no folder and so no colour profile of its own: the profile of the mission
    // before neither colours it nor is saved with it.
    Clear_coldef_list();
    colors_was_changed();
    view_on_map();
    InitGame();
    open_game();
}

std::vector<std::string> list_missions() {
    std::set<std::string> seen;
    std::vector<std::string> out;
    std::vector<std::string> names;
    if (UseMod && !ModDir.empty())
        mod_folder_missions(ExeDir + "mods/" + ModDir + "/Missions", names);
    for (TPak* pak : {GamePak_Dir.get(), GamePak.get()})
        if (pak)
            for (const auto& entry : pak->Files)
                names.push_back(entry.Name());
    for (std::string name : names) {
        std::replace(name.begin(), name.end(), '/', '\\');
        const std::string l = lower(name);
        if (l.rfind("missions\\", 0) != 0) continue;
        const size_t last = l.find_last_of('\\');
        const std::string file = l.substr(last + 1);
        if (file != "map.bin2" && file != "map.bin" && file != "map.txt") continue;
        const std::string mission = name.substr(9, last - 9);
        if (mission.empty() || !safe_mission_path(mission)) continue;
        if (seen.insert(lower(mission)).second) out.push_back(mission);
    }
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
    return out;
}

void editor_open_mission(const std::string& name) {
    close_game();
    prepare_session(0);
    delete_areas();
    active_area = 0;
    // A mission opened by itself is no campaign's: its test play files no campaign save, and
    // Reset Map restarts it rather than a campaign save chosen before.
    current_camp_save.clear();
    forget_camp_save(false);
    // The mission is read as the game's LoadGame reads it, its drawing set up before and after.
    // The set-up draws from the birds' and flies' streams: the seeds the mission was read with
    // are kept, so that the mission saved unchanged is written as it was.
    draw_initbefore();
    try {
        load_mission(name, true);
        const std::vector<int32_t> seeds(std::begin(randomseeds), std::end(randomseeds));
        const int32_t type = currenttype;
        draw_initmap();
        std::copy(seeds.begin(), seeds.end(), randomseeds);
        currenttype = type;
    } catch (...) {
        editor_new_empty_map(60, 60);
        throw;
    }
    mission_name = name;
    node_textures_keeping_streams();
    remember_mission_state();
    view_on_map();
    open_game();
}

void editor_open_campaign_save(const std::string& file, int32_t answer) {
    close_game();
    prepare_session(0);
    delete_areas();
    active_area = 0;
    try {
        // The session's own campaign start: it tells the window (EdOpenGame) when it is done.
        LoadSavedCampaign(file, answer, false);
    } catch (...) {
        editor_new_empty_map(60, 60);
        throw;
    }
    node_textures_keeping_streams();
    remember_mission_state();
    view_on_map();
}

} // namespace kelm
