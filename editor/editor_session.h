// The game engine inside the editor: the game folder's archives and rules (and the chosen mod),
// the new empty map the editor starts on, the missions the archives hold and opening one of
// them onto the map view.
#pragma once

#include "session/control/game_session.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class THeadlessGame;

class TEditorEngine {
public:
    // Mounts the game folder's archives and reads the rules.
    explicit TEditorEngine(const std::string& game_folder);
    ~TEditorEngine();
    TEditorEngine(const TEditorEngine&) = delete;
    TEditorEngine& operator=(const TEditorEngine&) = delete;

private:
    std::unique_ptr<THeadlessGame> game_;
};

// The game session's hooks for the editor: EdCloseGame runs before an open map is replaced,
// EdOpenGame after a mission or the new empty map has been opened (set by the main window).
inline std::function<void()>& EdCloseGame = SessionHooks.EdCloseGame;
inline std::function<void()>& EdOpenGame = SessionHooks.EdOpenGame;

// A fresh session on an empty map of dx by dy hexes, all visible (fog type 2), tick 0, no
// mission name; the view rectangle is put on the map, the game is initialised for it (InitGame),
// then EdOpenGame runs.
void editor_new_empty_map(int32_t dx, int32_t dy);
// The missions the archives hold below "Missions\" (those with a map file), as the names the
// loader takes ("demo", "_Skirmish\\name"), sorted without regard to case.
std::vector<std::string> list_missions();
// Loads the mission onto a fresh session and makes it the open mission. Raises the loader's
// exception (and leaves an empty map) when the mission cannot be read.
void editor_open_mission(const std::string& name);
// Opens the mission that follows a campaign save (its file name with ".txt") for the answer, as
// the game starts it: the campaign's running state read from the save, the mission played as
// part of the campaign. Raises the game's exception (and leaves an empty map) when it cannot.
void editor_open_campaign_save(const std::string& file, int32_t answer);

} // namespace kelm
