// The program side of the load and save screens: the saved games of the current profile, their
// preview pictures loaded into interface elements a few at a time, saving the running game under
// a name, loading a save and deleting one; and the Lua functions the interface scripts call for
// them (QV_SAVEGAME_*), with the replay switches (QV_ENABLE_REPLAY, QV_SET_REPLAY_FN).
//
// Save names come from the interface, that is from the player: a name is one plain file name
// (no folder, no ".."), and a replay's name stays below the replays folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace kelm {

class TKGUI_Element;

class TSSaveGame {
public:
    struct TSave {
        std::string name; // with its extension
        std::time_t date = 0;
    };
    // Lists the GameSaves folder: the ".qvp" entries, folders first, without the quick-restart
    // and exit saves' folder forms.
    void GetSaves();
    void LoadPreview(TKGUI_Element* E, const std::string& Save);
    // At most one pending preview per frame, at least 10 ms apart.
    void LoadPreviewTick();
    void LoadPreview_InitLoad();
    void DoLoadPreview();
    // Saves the running game as prefix + Save (asking before replacing one); the result.
    bool Save(const std::string& Save);
    // Closes the running game and starts the save.
    void Load(const std::string& Save);
    // Deletes the archive, else the folder, of that name; whether one was found.
    bool Delete(const std::string& Save);

    std::vector<TSave> FSaves;
    // The previews waiting for their turn: the save's name and the element's id (an element the
    // scripts freed meanwhile gets none).
    std::deque<std::pair<std::string, int32_t>> FLoadTextures;
    int64_t FLTTime = 0; // milliseconds of the last preview load; 0 after a listing
};

extern TSSaveGame SSaveGames;
extern bool SaveGamePause;

// The campaign mission's prefix of save names (campaign code and mission code), else "".
std::string SavePrefix();
// A save name as the list shows it: a campaign mission's prefix (campaign code, two digits and a
// blank, digit or letter) split off into CAMP, MAP and MAPNUMBER; other names whole, with
// MAPNUMBER "0".
struct TSaveNameParts {
    std::string name, map, mapnumber, camp;
};
TSaveNameParts SaveNameParts(const std::string& name);
// The list table FROMQV_SAVEGAME_LIST receives.
std::string SaveListTable();

// Registers the Lua functions.
void BindSavedGameListLua();

} // namespace kelm
