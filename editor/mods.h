// The mods the editor works on: the list of mod ini files under the program's "mods" folder,
// the short names a new mod may have, the folder skeleton and ini file of a new mod, and which
// archive entries its creation copies into it.
//
// A mod <name> is described by mods/<name>.ini (section "Main": "Mod" its display name,
// "Mod_Ver", "Mod_Music", "Req_Ver", "Multi_Name") and lives in the folder mods/<name>/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

class TPak;

struct TModInfo {
    std::string FolderName;  // the ini file's name without ".ini"; the mod's folder
    std::string DisplayName; // shown to the user
};
using TModList = std::vector<TModInfo>;

// Whether the folder holds at least one "*.ini" file.
bool mods_ini_exists(const std::string& folder);
// "<file name>|<display name>" for every "*.ini" of the folder whose name is longer than four
// characters, sorted by display name without regard to case (equal names both kept). The
// display name is the ini's [Main] "mod" value, else the file name without ".ini".
std::vector<std::string> scan_mod_inis(const std::string& folder);
// The list from a scan of the folder.
TModList load_mod_list(const std::string& folder);

// The text without blank ! " # $ % & ( ) * @ ^ ~ and the pound sign; everything else stays.
std::string clean_short_name(const std::string& text);
// The name without its extension (the whole name when it has none).
std::string strip_extension(const std::string& name);

// What the create dialog asks for.
struct TModCreation {
    std::string short_name = "MyMod";
    std::string mod_name = "MyMod";
    std::string version = "1.0";
    std::string menu_music;
    bool extract_campaigns = false;
    bool extract_multiplayer = false;
    bool extract_skirmish = false;
    bool extract_data = false;
};

enum class TModCreateResult {
    Created,
    BadCharacters, // the short name was cleaned; nothing made
    InvalidName,   // the folder could not be made (or the name would leave the mods folder)
};

// Makes mods_folder/<short name>/ with its Missions sub-folders and writes the ini. A short
// name holding bad characters is replaced by its cleaned form in `creation` and nothing is made.
TModCreateResult create_mod_skeleton(const std::string& mods_folder, TModCreation& creation,
                                     const std::string& required_version);
// Whether an archive entry is copied into a new mod, by the boxes ticked.
bool mod_entry_taken(const std::string& entry_name, const TModCreation& creation);
// Copies the archive's taken entries into dest (folders made as needed); entries whose names
// would leave dest are skipped. Raises an Exception naming the entry that could not be written.
// The count of files written.
int32_t extract_mod_files(const std::string& dest, TPak& archive, const TModCreation& creation);

} // namespace kelm
