// The mission writer: the mission open in the editor written as the folder of files the game reads
// (description.txt, map.txt and map.bin2 with nodes.bin, sources.txt, libarysources.txt), and the
// folder operations the file commands build on: backups into the backup tree (one plain backup
// or numbered versions), removing a mission into the tree, copying a mission folder, and the test
// whether a mission folder exists.
//
// A save writes every file into a fresh folder beside the mission folder first and moves the
// files into place only when all of them are complete, so that a failed save leaves the old
// mission as it was; a save cut short while moving them in is finished by the next save. Mission
// names are a group folder, a backslash and the mission's folder.
#pragma once

#include <functional>
#include <string>

namespace kelm {

// The editor's fog choice that a save stores in the map stream (0 on, 1 off, 2 all visible).
extern int32_t mission_fog_choice;
// Shows the writer's warnings ("Warning! Saved with open fog!"); unset: none shown.
extern std::function<void(const std::string& text)> mission_writer_warning;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_EDITOR_MISSION_WRITER_SINGLE_HOOKS(X) X(kelm, mission_writer_warning)

// The disk folder of "Missions\": the mod's when a mod is chosen and it has one, else the game
// folder's; with a separator at its end.
std::string missions_folder();
// The folder of a mission below it, with a separator at its end.
std::string mission_folder(const std::string& name);
// <program folder>BackupData/Mods/<mod>/Missions/, made with its parents when missing.
std::string backup_missions_folder();
// The designer's comments of a mission: "<program folder>Editor/Comments/<mission>.txt".
std::string comments_file(const std::string& mission);
// At the first backslash: the folder part keeps it; without one the folder part is "default\".
void split_mission_name(const std::string& name, std::string& folder, std::string& rest);
// Whether root plus the name's folder part has a subfolder named as the rest (letter case
// ignored).
bool mission_folder_exists(const std::string& root, const std::string& name);

// Writes the mission folder of the name from the editor's state: everything, or the description
// and the source lists alone. Raises "save_mission: Can't create <folder>" when the folder cannot
// be made, and the writers' errors when a file cannot be written (the old files then stay).
void save_mission(const std::string& name, bool description_only);
// Staging folders left beside the mission's folder by a save that was cut short (the editor
// ended while saving): those whose files were all written are moved in, finishing that save;
// the others are deleted. Folders of another editor that is still running are left alone. Every
// save runs this first.
void finish_interrupted_saves(const std::string& name);
// A plain backup of the open mission first when the name's folder exists, then a full save.
void save_mission_with_backup(const std::string& name);
void save_sources_list(const std::string& folder);
void save_library_sources_list(const std::string& folder);
// Copies the open mission's files into its backup folder: "BACKUP" (emptied first), or a new
// "Version NN" one above the highest number there.
void backup_mission(bool as_version);
// Moves the mission's files into its backup folder's "REMOVED" (emptied first) and deletes its
// folder.
void remove_mission(const std::string& name);
// Makes the new mission's folder and copies the old one's files into it.
void copy_mission(const std::string& old_name, const std::string& new_name);

} // namespace kelm
