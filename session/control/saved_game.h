// The saved game: one archive of the game's own format ("<name>.qvp") in the profile's save
// folder, holding the description ("description.txt"), the map and game-state stream
// ("map.bin2" with "nodes.bin"), the script's global data ("input.txt"), the script state
// ("sail.txt"), the dialogue log ("dialogs.bin"), the preview picture ("Preview.tga") and a copy
// of the quick-restart save under "QuickSave\".
//
// A save is written into the folder "temp\" beside the archive, packed, and the folder removed.
// The archive takes the place of an older save of the name only once it is whole (the archive
// writer writes a temporary file and renames it), so a failed save keeps the old one.
//
// Loading trusts nothing of the save: the description ends at "END_OF_SAVE" or at the end of
// the file, names taken from it stay below their folders, and the stream, the script state and
// the dialogue log refuse damaged content with their own errors.
#pragma once

#include "core/diag/exception.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

class ESaveError : public Exception {
public:
    using Exception::Exception;
};

// One line of the dialogue log the interface shows.
struct TDialogLog {
    std::u16string Text;
    int32_t LogType = 0, LogAction = 0, Param1 = 0, Param2 = 0;
};
extern std::vector<TDialogLog> DialogsLog;
void InitDialogsLog();

// "dialogs.bin": "Dialogs Log 1.0" (a length byte and the text), a 32-bit entry count, per
// entry the text (a 16-bit byte length and UTF-16 characters) and four 32-bit values.
std::vector<uint8_t> DialogsLogBytes();
// Reads the bytes into the log; another header leaves it empty; a count or a text beyond the
// bytes raises ESaveError.
void ReadDialogsLog(const std::vector<uint8_t>& bytes);
void save_DialogsLog(const std::string& file);
void load_DialogsLog(const std::string& file);

// "unit_idents.txt": the line "UNIT_IDENTIFIERS", a line per identifier of the script's list
// (the name and its unit number, indented by two blanks), "END_OF_UNIT_IDENTIFIERS". Reading
// replaces the list; a pair cut short, a number that is none or a missing end raise ESaveError
// and keep the old list.
void save_unit_identifiers(const std::string& file);
void ReadUnitIdentifiers(const std::vector<uint8_t>& bytes);
void load_unit_identifiers(const std::string& file);

// The profile's save folders (disk paths ending in "/").
std::string GameSavesFolder();
std::string TempSavesFolder();

// The services of the areas above the session a save needs: the script's global data written
// as the save's input file (unset, a game with an input file saves none), and the game's dialog
// with an OK button for what loading has to tell the player (unset, nobody is told).
struct TSavedGameHooks {
    std::function<void(const std::string& file)> save_global_data;
    std::function<void(const std::string& text)> GameDialog;
};
extern TSavedGameHooks SavedGameHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_SAVED_GAME_HOOKS_FIELDS(X)                                                            \
    X(TSavedGameHooks, save_global_data)                                                           \
    X(TSavedGameHooks, GameDialog)

// The text of the last failed save ("" after a save that worked).
extern std::string LastSaveError;

// Writes the running game to the archive (a disk path ending in ".qvp"); raises on failure,
// leaving an older archive of the path as it was. With quick, the quick-restart save
// ("___tmp") of the profile is copied in.
void save_game_archive(const std::string& archive, const std::string& SaveImage, bool quick);
// The game's save under a name: "@name" into TempSaves (marking the game quick-saved), any
// other into GameSaves; "AutoSave" first removes a folder-form save of that name. False on
// failure, with the reason in LastSaveError.
bool save_game(const std::string& name, const std::string& SaveImage);
void save_for_quick_restart();

// Reads the save whose files the game's archive stacks (FromPak) or the folder give into a
// session that the caller has prepared.
void load_game(const std::string& name, bool FromPak);
// The words of the description of the profile's save of that name (its archive, else its
// folder); none when neither holds one. The archive is linked only while it is read.
std::optional<std::vector<std::string>> read_save_description(const std::string& name);
// Links the archive (a disk path) onto the game's archive stack, loads it as load_game does
// and unlinks it again, whatever happens.
void load_game_archive(const std::string& archive, bool rebuild_quick_save = true);
// The same, but the archive stays linked until unlink_loaded_save (or the next such load): the
// game's start after the load reads the script's global data ("input.txt") from it.
void load_game_archive_linked(const std::string& archive, bool rebuild_quick_save = true);
void unlink_loaded_save();

// Removes the folder-form save of the name.
void DeleteSave(const std::string& name);

} // namespace kelm
