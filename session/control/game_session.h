// Game session control: the session part of the engine's start, and each game session's start,
// restart and end. A session is InitBefore, a reader (a mission, a saved game, a campaign
// mission), reset_tick_and_context and TickClearedAfterLoad (not for saved games, whose tick comes
// from the save), InitGame (GameRunning) ... CloseGame. A restart is a new load; the order queue
// is emptied by every InitGame, so orders never survive a load. Also the game options and the
// per-side behaviour modes they set, standard humans spawned by scripts, and the mouse's share
// of the view scrolling.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

class TQVHuman;

// Global-data files read when the game starts and written when it is won; empty when none.
extern std::string current_input, current_output;
// The answer (1..4) that chose the current campaign mission, and the loaded campaign's code.
extern int32_t current_answer;
extern std::string akt_camp;
extern int32_t mission_subcampaign;
// View centring target (0 or -1 for none) and the distance scrolled since the last jump.
extern int32_t center_on_unit, center_on_x, center_on_y, center_counter;
// Scroll directions from keys and from the mouse at the screen edge, -1..1.
extern int32_t scroll_dir_x, scroll_dir_y, scroll_dir_mx, scroll_dir_my;
// Accumulated mouse-wheel scrolling, -24..24.
extern int32_t LastWheelDif;

// What session control asks of the parts of the game above it or not part of the session. Empty:
// nothing happens (questions answer as stated).
struct TSessionHooks {
    // Reads a mission ("Missions\" name) into the fresh session; [the mission loader].
    std::function<void(const std::string& name)> load_mission;
    // Reads a saved game by name (the saved-game archive); [nothing].
    std::function<void(const std::string& name)> load_game;
    // Reopens the current campaign save with the answer.
    std::function<void(int32_t answer)> reopen_campaign;
    // Whether the current mission belongs to a campaign; [false].
    std::function<bool()> in_campaign;
    // The parts every load resets beyond the session: remembered fog images, drawing state,
    // objectives, attacks, sounds and music, macros, debriefing and dialogue log, the script.
    std::function<void()> reset_for_load;
    // The script engine prepared to run the loaded mission's script.
    std::function<void()> PrepareToRun;
    // Projectiles, explosions, time lapsers and lasers cleared after a load.
    std::function<void()> clear_effects;
    // The interface's and the editor's hooks (start as nothing).
    std::function<void()> UICloseGame, EdCloseGame, EdOpenGame;
    // The replay: saved when a game closes (not while one plays, which is stopped instead).
    std::function<void()> SaveReplay, StopReplayPlaying;
    // Frees what a closed game leaves beyond the units and the map (script engine, drawing,
    // sounds, objectives, macros, areas, extra archives).
    std::function<void()> free_game;
    // Offers a common hint (14: the mission was restarted).
    std::function<void(int32_t hint)> CommonHint;
    // Applies the local side's four behaviour modes in single play (the interface's setters).
    std::function<void(bool hold, bool wounded, bool noncombat, bool vehicles)> SetLocalModes;
};
inline TSessionHooks SessionHooks;

// The session's share of the engine start: the order queue and its hooks, the view, and hold
// ground on and the run-away modes off for every side.
void InitSessionEngine();
void InitBefore();
void reset_tick_and_context();
void TickClearedAfterLoad();
void InitGame();
void CloseGame();
// Starts a mission by name.
void LoadGame(const std::string& mission);
// Starts a single game of the mission (the main menu's Play): the rules are read afresh for the
// mode, the session starts with a seed from the clock, then LoadGame. Raises the loaders' errors.
void StartSingleGame(const std::string& mission);
// One tick of the running session, as the game screen's loop asks for it.
void RunGameTick();
void LoadSavedGame(const std::string& save);
void DoRestart();
void DoQuickRestart();
// Starts the multiplayer map of MultiDef; outside multiplayer an error.
void StartMultiplayerGame();

// The profile's game options (GameOptions), read, written, and applied to the sides.
void LoadGameOptions();
void SaveGameOptions();
void SetGameOptions();

// A standard human of the class near (x, y): up to 100 random hexes within the radius (anywhere
// when negative); none after 100 failures.
TQVHuman* create_standard_SpawnUnit(int32_t x, int32_t y, int32_t radius, int32_t nation,
                                    int32_t side, int32_t level, int32_t cls);
void SpawnUnit(int32_t cls, int32_t count, int32_t x, int32_t nation, int32_t side, int32_t y);

// One step of the view towards the map pixel point (the view's centre goes there), at the speed
// of the game; true, with the counter reset, when the view did not move.
bool CenterViewScrolling(int32_t px, int32_t py);

// The mouse at the screen edge (a screen of width x height pixels) sets the mouse scroll
// directions; at no edge both become 0.
void CheckForMouseScroll(int32_t x, int32_t y, int32_t width, int32_t height);
// The wheel's share of the mouse change: LastWheelDif less round(wheel x 6 / 120), in -24..24.
void GameMouseWheel(int32_t wheel);

} // namespace kelm
