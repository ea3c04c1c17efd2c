// The mission writer and the mission folder operations.
#include "editor/mission_writer.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "core/text/soubor.h"
#include "map/fog_state.h"
#include "pictures/draw_data.h"
#include "platform/atomic_file.h"
#include "platform/path.h"
#include "platform/process.h"
#include "rules/game_data.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace kelm {

// Writes the open mission to its folder and keeps the backup, removed and copied folders of
// missions. A save is staged: all files go into a hidden folder beside the mission, a mark is
// added once they are whole, and only then are they moved in. finish_interrupted_saves uses that
// mark to complete or discard what a broken-off save left, so it runs before a new save. Mission
// names use backslashes and become disk paths through mission_folder, while the content comes from
// the game's global mission state.
int32_t mission_fog_choice = 0;
// May stay unset; save_mission then gives no warning.
std::function<void(const std::string& text)> mission_writer_warning;

namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(uint8_t(c)));
    return s;
}

std::string disk_name(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string with_separator(std::string path) {
    // An empty path stays empty, as a lone "/" would mean the root of the disk.
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string without_separator(std::string path) {
    // A path of just "/" is kept.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The name of root's subfolder spelled as `name` in any letter case; empty when none.
std::string find_subfolder(const std::string& root, const std::string& name) {
    // Gives the spelling found on the disk, which a file system that tells letter cases apart
    // needs in the path.
    for (const platform::DirEntry& e : platform::ListDirectory(root))
        if (e.IsDirectory && upper(e.Name) == upper(name)) return e.Name;
    return {};
}

void make_folder(const std::string& path) {
    std::error_code failed;
    fs::create_directories(without_separator(path), failed);
    // A folder that already exists is fine; the second test catches a path that is still no
    // folder.
    if (failed || !fs::is_directory(without_separator(path)))
        throw EInOutError("Cannot create the folder " + path);
}

// Subfolders stay. The first file that cannot be deleted ends the work, with the earlier ones
// already gone.
void delete_files_in(const std::string& folder) {
    for (const platform::DirEntry& e : platform::ListDirectory(folder))
        if (!e.IsDirectory) {
            std::error_code failed;
            fs::remove(with_separator(folder) + e.Name, failed);
            if (failed) throw EInOutError("Cannot delete " + with_separator(folder) + e.Name);
        }
}

// One file copied through a temporary file beside the target.
void copy_file(const std::string& source, const std::string& target) {
    std::vector<uint8_t> bytes;
    if (!ReadDiskFile(source, bytes)) throw EInOutError("Error Opening File " + source);
    try {
        platform::AtomicFile out(target);
        if (!bytes.empty()) out.Write(bytes.data(), bytes.size());
        // The target takes its new content at the commit, so a failed write does not leave half a
        // file under its name.
        out.Commit();
    } catch (const platform::FileWriteError& e) {
        // Turned into EInOutError so that a failed read and a failed write reach the caller as the
        // same type.
        throw EInOutError("Error Creating File " + target + " (" + e.what() + ")");
    }
}

// Every file (not the subfolders) of one folder into another, replacing files of the same name.
void copy_files(const std::string& from, const std::string& to) {
    for (const platform::DirEntry& e : platform::ListDirectory(from))
        if (!e.IsDirectory) copy_file(with_separator(from) + e.Name, with_separator(to) + e.Name);
}

bool same_folder(const std::string& a, const std::string& b) {
    std::error_code failed;
    // Compares the folders themselves and not their spelling, so two paths to one folder match. A
    // missing folder matches nothing.
    return fs::exists(a, failed) && fs::exists(b, failed) && fs::equivalent(a, b, failed);
}

// A folder under the backup folder: emptied of files when it exists (in any case), else made.
std::string fresh_backup_subfolder(const std::string& backup, bool existed, const char* name) {
    // Without an earlier backup folder there is nothing to search. A found subfolder loses its old
    // files, so it holds one state of the mission and not a mixture of several.
    const std::string found = existed ? find_subfolder(backup, name) : std::string();
    if (!found.empty()) {
        const std::string path = with_separator(backup) + found;
        delete_files_in(path);
        return path;
    }
    const std::string path = with_separator(backup) + name;
    make_folder(path);
    return path;
}

// "Version NN": the remainder read as a decimal number (leading blanks allowed), or -1.
int32_t version_number(const std::string& folder) {
    const std::string u = upper(folder);
    if (u.rfind("VERSION ", 0) != 0) return -1;
    // Cut at 7 and not 8, leaving the blank to the loop below: "Version 07" gives " 07", then
    // "07", then 7.
    std::string rest = folder.substr(7);
    size_t i = 0;
    while (i < rest.size() && rest[i] == ' ')
        ++i;
    rest = rest.substr(i);
    // Nine digits at most always fit an int32_t. "Version 3b" fails the digit test and gives -1,
    // so the folder does not count as a version.
    if (rest.empty() || rest.size() > 9) return -1;
    for (char c : rest)
        if (c < '0' || c > '9') return -1;
    return int32_t(std::strtol(rest.c_str(), nullptr, 10));
}

void write_source_list(const std::string& file, const std::vector<std::string>& entries,
                       bool marked) {
    tsoubor s;
    otevri_soubor_pro_zapis(s, file);
    try {
        zapis_radek(s, "SOURCE_CODES");
        odsad(s, 2);
        for (const std::string& entry : entries) {
            if (marked) {
                // A marked entry carries its state in its first character: "+units" is written as
                // ENABLED units, any other mark as DISABLED. Library entries have no mark and are
                // written whole.
                zapis_slovo(s, !entry.empty() && entry[0] == '+' ? "ENABLED" : "DISABLED");
                zapis_slovo(s, entry.empty() ? entry : entry.substr(1));
            } else {
                zapis_slovo(s, "ENABLED");
                zapis_slovo(s, entry);
            }
            ukonci_radek(s);
        }
        prisad(s, 2);
        zapis_radek(s, "END_OF_SOURCE_CODES");
        zavri_soubor(s);
    } catch (...) {
        // The unfinished text is given up before the error goes on to the caller.
        s.txt.Abandon();
        throw;
    }
}

// Writes the description from TEXTS to the closing word. The caller has written the MISSION line
// and indented by 2, which is taken back here before END_OF_MISSION.
void write_description_end(tsoubor& d) {
    zapis_slovo(d, "TEXTS");
    zapis_slovo(d, "texts.txt");
    ukonci_radek(d);
    zapis_slovo(d, "SOURCES");
    zapis_slovo(d, "sources.txt");
    ukonci_radek(d);
    // The same condition decides in save_mission whether libarysources.txt is written; the two
    // must agree, or the description would name a file that is not there.
    if (!mission_libary_source_codes.empty()) {
        zapis_slovo(d, "LIBARYSOURCES");
        zapis_slovo(d, "libarysources.txt");
        ukonci_radek(d);
    }
    zapis_slovo(d, "CAMPAIGN");
    zapis_integer(d, mission_campaign);
    zapis_integer(d, mission_number);
    ukonci_radek(d);
    zapis_slovo(d, "AUTOR");
    zapis_slovo(d, mission_author);
    ukonci_radek(d);
    // The file names are written in either case, so switching the working files off does not lose
    // them.
    zapis_slovo(d, use_working_input_output ? "ENABLED_INPUT_OUTPUT" : "DISABLED_INPUT_OUTPUT");
    zapis_slovo(d, mission_input_file);
    zapis_slovo(d, mission_output_file);
    ukonci_radek(d);
    // The global says that tree animation is off, the word that it is on, hence the negation.
    if (!vypnout_animace_stromu) zapis_slovo(d, "ANIMTREES");
    if (skirmish_single_xp) zapis_slovo(d, "SKIRMISH_SINGLE_XP");
    prisad(d, 2);
    zapis_slovo(d, "END_OF_MISSION");
    ukonci_radek(d);
}

// The staging folders of a mission sit beside it: "." + its folder's name + ".saving" + the
// saving process's id.
std::string staging_prefix(const std::string& folder) {
    // The separator goes first, since a path ending in "/" has an empty filename.
    // "Missions/__AM/Forest/" gives "Missions/__AM/.Forest.saving", to which the process id is
    // added.
    const fs::path target(without_separator(folder));
    return (target.parent_path() / ("." + target.filename().string() + ".saving")).string();
}

// Marks a staging folder whose files were all written.
constexpr const char* staging_complete_mark = ".complete";

// The staged files (not the mark) into the mission folder, replacing those of the same name.
void move_staged_files(const std::string& stage, const std::string& folder) {
    for (const platform::DirEntry& e : platform::ListDirectory(stage)) {
        if (e.IsDirectory || e.Name == staging_complete_mark) continue;
        std::error_code failed;
        // A rename replaces the old file in one step. Files not yet moved stay in the staging
        // folder with the mark, so a move that was cut off can be repeated.
        fs::rename(stage + e.Name, folder + e.Name, failed);
        if (failed) throw EInOutError("Cannot put " + folder + e.Name + " in place");
    }
}

} // namespace

std::string missions_folder() {
    // A mod's missions go into the mod, where the game finds them with the mod, even when the
    // mod has none yet (an archive mod has no missions folder of its own).
    if (UseMod && !ModDir.empty()) {
        const std::string mod = ExeDir + "mods/" + ModDir + "/";
        const std::string found = find_subfolder(mod, "Missions");
        return mod + (found.empty() ? std::string("Missions") : found) + "/";
    }
    const std::string found = find_subfolder(ExeDir, "Missions");
    return ExeDir + (found.empty() ? std::string("Missions") : found) + "/";
}

// Ends in "/", and callers append file names directly.
std::string mission_folder(const std::string& name) {
    return missions_folder() + disk_name(name) + "/";
}

std::string comments_file(const std::string& mission) {
    return ExeDir + "Editor/Comments/" + disk_name(mission) + ".txt";
}

std::string backup_missions_folder() {
    const std::string folder = ExeDir + "BackupData/Mods/" + ModDir + "/Missions/";
    make_folder(folder);
    return folder;
}

// Splits at the first backslash, which stays with the folder: "__AM\Forest" gives "__AM\" and
// "Forest". A name without one gets the folder "default\".
void split_mission_name(const std::string& name, std::string& folder, std::string& rest) {
    const size_t at = name.find('\\');
    if (at == std::string::npos) {
        folder = "default\\";
        rest = name;
        return;
    }
    folder = name.substr(0, at + 1);
    rest = name.substr(at + 1);
}

bool mission_folder_exists(const std::string& root, const std::string& name) {
    std::string folder, rest;
    split_mission_name(name, folder, rest);
    // A loose mission lies directly in the root, so the "default\" from the split must not enter
    // the path.
    if (name.find('\\') == std::string::npos) folder.clear();
    // Letter case is ignored for the mission's own folder only; the group folder is taken as
    // spelled.
    return !find_subfolder(with_separator(root) + disk_name(folder), rest).empty();
}

void save_sources_list(const std::string& folder) {
    write_source_list(with_separator(folder) + "sources.txt", mission_source_codes, true);
}

void save_library_sources_list(const std::string& folder) {
    write_source_list(with_separator(folder) + "libarysources.txt", mission_libary_source_codes,
                      false);
}

void save_mission(const std::string& name, bool description_only) {
    check_mission_path("Mission", name);
    const std::string folder = mission_folder(name);
    {
        std::error_code failed;
        // The folder has to exist before interrupted saves are finished, because their files are
        // moved only into an existing one.
        fs::create_directories(without_separator(folder), failed);
        if (failed || !fs::is_directory(without_separator(folder)))
            throw Exception("save_mission: Can't create " + folder);
    }
    // An older complete save must move in now; left for later, it would replace the newer files
    // written below.
    finish_interrupted_saves(name);
    // Everything is written beside the mission folder first; the files move in when all are
    // complete.
    const std::string stage = staging_prefix(folder) + std::to_string(getpid()) + "/";
    std::error_code ignored;
    // Begins with an empty stage, as everything found in it is moved into the mission.
    fs::remove_all(without_separator(stage), ignored);
    make_folder(stage);
    try {
        tsoubor d;
        otevri_soubor_pro_zapis(d, stage + "description.txt");
        try {
            zapis_radek(d, "MISSION");
            odsad(d, 2);
            zapis_slovo(d, "MAP");
            zapis_slovo(d, "map.txt");
            ukonci_radek(d);
            // With description_only the map files are not staged, so those in the mission folder
            // stay as they are.
            if (!description_only) {
                save_map_as(stage, "map.txt", false);
                save_map_as(stage, "map.bin2", true);
            }
            write_description_end(d);
            zavri_soubor(d);
        } catch (...) {
            d.txt.Abandon();
            throw;
        }
        save_sources_list(stage);
        if (!mission_libary_source_codes.empty()) save_library_sources_list(stage);
        // From here on the staged files are whole: a save cut short while moving them in is
        // finished by the next one.
        platform::AtomicFile mark(stage + staging_complete_mark);
        // The mark comes after the last staged file. Until then a failure leaves the mission's
        // files untouched by this save.
        mark.Commit();
        move_staged_files(stage, folder);
        if (!description_only)
            for (const platform::DirEntry& e : platform::ListDirectory(folder))
                if (!e.IsDirectory && upper(e.Name) == "MAP.BIN") fs::remove(folder + e.Name);
    } catch (...) {
        fs::remove_all(without_separator(stage), ignored);
        throw;
    }
    fs::remove_all(without_separator(stage), ignored);
    // Comes after the save has succeeded and does not stop it.
    if (!description_only && druh_fogu != 0 && mission_writer_warning)
        mission_writer_warning("Warning! Saved with open fog!");
}

void finish_interrupted_saves(const std::string& name) {
    check_mission_path("Mission", name);
    const std::string folder = mission_folder(name);
    const std::string prefix = staging_prefix(folder);
    const fs::path parent = fs::path(prefix).parent_path();
    // Both mission and process are read from the folder name: with the leaf ".Forest.saving", the
    // folder ".Forest.saving4711" leaves the digits 4711. A remainder that is not 1 to 9 digits
    // belongs to something else and is left alone.
    const std::string leaf = fs::path(prefix).filename().string();
    for (const platform::DirEntry& e : platform::ListDirectory(parent.string())) {
        if (!e.IsDirectory || e.Name.rfind(leaf, 0) != 0) continue;
        const std::string digits = e.Name.substr(leaf.size());
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int32_t pid = int32_t(std::strtol(digits.c_str(), nullptr, 10));
        // Another editor saving this mission right now owns its folder.
        if (pid != platform::GetCurrentProcessId() && platform::ProcessExists(pid)) continue;
        const std::string stage = (parent / e.Name).string() + "/";
        // Without the mark the files may be incomplete, so the stage is deleted and the mission
        // keeps what it has.
        if (fs::exists(stage + staging_complete_mark) &&
            fs::is_directory(without_separator(folder)))
            move_staged_files(stage, folder);
        std::error_code ignored;
        // Runs after a move as well, clearing away the mark.
        fs::remove_all(without_separator(stage), ignored);
    }
}

void save_mission_with_backup(const std::string& name) {
    finish_interrupted_saves(name);
    // Interrupted saves are finished above so that a backup of this mission copies whole files.
    // The first save of a name has no folder yet and makes no backup.
    if (mission_folder_exists(missions_folder(), name)) backup_mission(false);
    save_mission(name, false);
}

// Copies the files of the open mission as they are on the disk, without unsaved changes. A version
// gets a new folder each time, while the plain backup replaces the one before it.
void backup_mission(bool as_version) {
    if (mission_name.empty()) return;
    const std::string tree = backup_missions_folder();
    const std::string backup = tree + disk_name(mission_name);
    const bool existed = mission_folder_exists(tree, mission_name);
    if (!existed) make_folder(backup);
    std::string target;
    if (as_version) {
        // Starting from -1 makes the first one "Version 00". Gaps are not filled: after 00 and 07
        // comes 08. The two digits are a minimum, so 99 is followed by 100.
        int32_t highest = -1;
        if (existed)
            for (const platform::DirEntry& e : platform::ListDirectory(backup))
                if (e.IsDirectory) highest = std::max(highest, version_number(e.Name));
        char number[16];
        std::snprintf(number, sizeof number, "%02d", highest + 1);
        target = backup + "/Version " + number;
        make_folder(target);
    } else {
        target = fresh_backup_subfolder(backup, existed, "BACKUP");
    }
    copy_files(mission_folder(mission_name), target);
}

// Moves the mission's files into REMOVED in its backup folder, where they can be fetched back
// until the next removal under that name empties it.
void remove_mission(const std::string& name) {
    check_mission_path("Mission", name);
    const std::string tree = backup_missions_folder();
    const std::string backup = tree + disk_name(name);
    const bool existed = mission_folder_exists(tree, name);
    if (!existed) make_folder(backup);
    const std::string removed = fresh_backup_subfolder(backup, existed, "REMOVED");
    const std::string folder = mission_folder(name);
    for (const platform::DirEntry& e : platform::ListDirectory(folder)) {
        if (e.IsDirectory) continue;
        std::error_code failed;
        // Tried first because a rename needs no copying, but it cannot cross file systems.
        fs::rename(folder + e.Name, with_separator(removed) + e.Name, failed);
        if (failed) {
            // Another file system: copied, then deleted.
            copy_file(folder + e.Name, with_separator(removed) + e.Name);
            fs::remove(folder + e.Name);
        }
    }
    std::error_code failed;
    // Takes away only an empty folder: a mission with a subfolder throws here, when its files are
    // already in REMOVED.
    fs::remove(without_separator(folder), failed);
    if (failed) throw EInOutError("Cannot remove the folder " + folder + ": " + failed.message());
}

void copy_mission(const std::string& old_name, const std::string& new_name) {
    check_mission_path("Mission", new_name);
    const std::string from = mission_folder(old_name), to = mission_folder(new_name);
    // Made before the comparison, which needs both folders to exist. Files that only the target
    // has are kept.
    make_folder(to);
    // A mission copied onto itself already holds its files.
    if (same_folder(from, to)) return;
    copy_files(from, to);
}

} // namespace kelm
