// Game session control: the session part of the engine's start, and each game session's start,
// restart and end. A session is InitBefore, a reader (a mission, a saved game, a campaign
// mission), reset_tick_and_context and TickClearedAfterLoad (not for saved games, whose tick comes
// from the save), InitGame (GameRunning) ... CloseGame. A restart is a new load; the order queue
// is emptied by every InitGame, so orders never survive a load. Also the game options and the
// per-side behaviour modes they set, standard humans spawned by scripts, the multiplayer
// definition's dump, and the view between ticks (centring, scrolling) with the keys and the mouse
// the game screen hands the session (game_view.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kelm {

class TQVHuman;
struct thumancreate;

// Global-data files read when the game starts and written when it is won; empty when none.
extern std::string current_input, current_output;
// The answer (1..4) that chose the current campaign mission, and the loaded campaign's code
// (kept with the campaign services, sail/campaign/camp_save.h).
extern int32_t current_answer;
extern std::string akt_camp;
extern int32_t mission_subcampaign;
// The file name (no extension) of the campaign save the current mission continues; empty outside
// a campaign.
extern std::string current_camp_save;
// View centring target (0 or -1 for none) and the distance scrolled since the last jump.
extern int32_t center_on_unit, center_on_x, center_on_y, center_counter;
// Scroll directions from keys and from the mouse at the screen edge, -1..1.
extern int32_t scroll_dir_x, scroll_dir_y, scroll_dir_mx, scroll_dir_my;
// Accumulated mouse-wheel scrolling, -24..24.
extern int32_t LastWheelDif;

// A campaign save as the session reads it: its file name (no folder, no extension), whether it is
// the campaign's start (no previous save), and the number of answers of its mission.
struct TCampSaveView {
    std::string fname;
    bool first = false;
    int32_t next_count = 0;
};
// A campaign mission: its map folder and its sub-campaign.
struct TCampMissionView {
    std::string map;
    int32_t subcamp = 0;
};

// What session control asks of the parts of the game above it or not part of the session. Empty:
// nothing happens (questions answer as stated).
struct TSessionHooks {
    // Reads a mission ("Missions\" name) into the fresh session; [the mission loader].
    std::function<void(const std::string& name)> load_mission;
    // Reads a saved game by name (the saved-game archive); [nothing].
    std::function<void(const std::string& name)> load_game;
    // The campaign services: the campaign with the code made current (its missions file and the
    // profile's save tree), a save of it by file name (none when there is none), and the
    // mission a save and an answer lead to.
    std::function<void(const std::string& code)> read_campaign;
    std::function<std::optional<TCampSaveView>(const std::string& fname)> camp_save;
    std::function<TCampMissionView(const std::string& fname, int32_t answer)> next_mission;
    // The scripts' two global-data sets (0 the mission's, 1 the campaign's): both emptied, and
    // one read from a global-data file.
    std::function<void()> clear_global_data;
    std::function<void(int32_t set, const std::string& file)> load_global_data;
    // The map view's drawing prepared for the loaded map (ground sectors, fog shapes); a map
    // the drawing refuses raises its error here and the load fails.
    std::function<void()> draw_initmap;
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
    // The game's sound at the start of a game: automatic music, the map's ambient sounds.
    std::function<void()> start_game_sound;
    // The nation whose tracks the music plays after a mission loads (0: every nation's).
    std::function<void(int32_t nation)> set_music_nation;
    // Offers a common hint (14: the mission was restarted).
    std::function<void(int32_t hint)> CommonHint;
    // Applies the local side's four behaviour modes in single play (the interface's setters).
    std::function<void(bool hold, bool wounded, bool noncombat, bool vehicles)> SetLocalModes;
};
inline TSessionHooks SessionHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_SESSION_HOOKS_FIELDS(X)                                                               \
    X(TSessionHooks, load_mission)                                                                 \
    X(TSessionHooks, load_game)                                                                    \
    X(TSessionHooks, read_campaign)                                                                \
    X(TSessionHooks, camp_save)                                                                    \
    X(TSessionHooks, next_mission)                                                                 \
    X(TSessionHooks, draw_initmap)                                                                 \
    X(TSessionHooks, clear_global_data)                                                            \
    X(TSessionHooks, load_global_data)                                                             \
    X(TSessionHooks, reset_for_load)                                                               \
    X(TSessionHooks, PrepareToRun)                                                                 \
    X(TSessionHooks, clear_effects)                                                                \
    X(TSessionHooks, UICloseGame)                                                                  \
    X(TSessionHooks, EdCloseGame)                                                                  \
    X(TSessionHooks, EdOpenGame)                                                                   \
    X(TSessionHooks, SaveReplay)                                                                   \
    X(TSessionHooks, StopReplayPlaying)                                                            \
    X(TSessionHooks, free_game)                                                                    \
    X(TSessionHooks, start_game_sound)                                                             \
    X(TSessionHooks, set_music_nation)                                                             \
    X(TSessionHooks, CommonHint)                                                                   \
    X(TSessionHooks, SetLocalModes)

// The session's services in the shape of its hooks. The map's painted ground, "groundbi\" + file.
void load_map_ground_image(const std::string& file);
// Every live ground animation with a base file: slot, path, x, y.
void list_ground_anims(std::vector<std::tuple<int32_t, std::string, int32_t, int32_t>>& list);
// Whether the game plays a campaign's mission.
bool playing_campaign();
// The campaign save of the file name, as the session reads it; none for an unknown name.
std::optional<TCampSaveView> camp_save_view(const std::string& file);
// The campaign mission that follows the save's mission for the answer; empty for none.
TCampMissionView next_camp_mission(const std::string& file, int32_t answer);
// The view rectangle at (0, 0), 100 x 100, zoom 1.
void InitSessionView();
// Hold ground on and the run-away modes off for all ten sides.
void InitSideModes();
// The session's share of the engine start without the rules (the headless runner and tests): its
// order queue, the view and the side modes (its hooks are the wiring's).
void InitSessionEngine();
void InitBefore();
void reset_tick_and_context();
void TickClearedAfterLoad();
void InitGame();
void CloseGame();
// Starts a mission by name.
void LoadGame(const std::string& mission);
// Starts a single game of the mission (the main menu's Play): the engine starts afresh for the
// single-play rules, the session starts with a seed from the clock, then LoadGame. Raises the
// loaders' errors.
void StartSingleGame(const std::string& mission);
// Starts a saved game of the profile's save folder by name.
void StartSavedGame(const std::string& save);
// The same for a campaign: the mission that follows a campaign save (file name with ".txt") for
// the answer (LoadSavedCampaign).
void StartCampaignGame(const std::string& file, int32_t answer);
// One tick of the running session (with the replay's long re-seedings due at it), and the frame
// work between ticks, as the game screen's loop asks for them.
void RunGameTick();
void RunDrawTick();
void LoadSavedGame(const std::string& save);
// Starts the next mission of a campaign save ("<fname>.txt") for the answer; forced keeps the
// current answer as it is.
void LoadSavedCampaign(const std::string& file, int32_t answer, bool forced);
void DoOpenCampaignFile(const std::string& name, int32_t answer);
void DoRestart();
void DoQuickRestart();
// Starts the multiplayer map of MultiDef; outside multiplayer an error.
void StartMultiplayerGame();
// The multiplayer game of MultiDef as every machine of the game loads it, the dedicated server
// and each player alike: a fresh session seeded with the host's seed (so what the load draws is
// the same everywhere, and nothing of an earlier game is left), then StartMultiplayerGame. The
// engine must run in its multiplayer form (StartMultiplayerEngine). Raises the loaders' errors.
void StartMultiplayerSession();
// The lines DumpMultiDef writes: the colours, the teams and the map parameters of MultiDef.
std::vector<std::string> MultiDefDump();
// Writes MultiDefDump to the multiplayer log when the debug logs are on.
void DumpMultiDef();

// The profile's game options (GameOptions), read, written, and applied to the sides.
void LoadGameOptions();
void SaveGameOptions();
void SetGameOptions();

// The creation record of a standard human: placed, a random facing, 1000 health, sex 1, both
// attributes 10, the level in every skill, actor mark "@", no name and no face of its own.
void standard_SpawnUnit_parametres(thumancreate& r, int32_t side, int32_t nation, int32_t cls,
                                   int32_t level);
// A standard human of the class near (x, y): up to 100 random hexes within the radius (anywhere
// when negative); none after 100 failures.
TQVHuman* create_standard_SpawnUnit(int32_t x, int32_t y, int32_t radius, int32_t nation,
                                    int32_t side, int32_t level, int32_t cls);
void SpawnUnit(int32_t cls, int32_t count, int32_t x, int32_t nation, int32_t side, int32_t y);

// The view between ticks (game_view.cpp).

// The mouse as the scrolling reads it: its position on a screen of width x height pixels.
struct TMouseState {
    int32_t x = 0, y = 0, width = 0, height = 0;
};
// What the view and the keys ask of the game screen and the interface. Empty: nothing happens, a
// key is not handled, the interface is shown, the mouse is nowhere.
struct TInputHooks {
    std::function<std::optional<TMouseState>()> MouseState;
    std::function<bool()> InterfaceHidden;
    // The view moved by (dx, dy) pixels: the mouse position, and the far corner of a selection
    // rectangle being drawn, move with it.
    std::function<void(int32_t dx, int32_t dy)> ViewMoved;
    // Stops the speech that plays.
    std::function<void()> StopSpeech;
    // The interface's key handling; true when it handled the key.
    std::function<bool(uint32_t key, uint32_t shift)> game_key_down, game_key_up;
    // The interface's mouse handling.
    std::function<void(uint32_t shift, int32_t x, int32_t y)> MouseChange;
};
inline TInputHooks InputHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_INPUT_HOOKS_FIELDS(X)                                                                 \
    X(TInputHooks, MouseState)                                                                     \
    X(TInputHooks, InterfaceHidden)                                                                \
    X(TInputHooks, ViewMoved)                                                                      \
    X(TInputHooks, StopSpeech)                                                                     \
    X(TInputHooks, game_key_down)                                                                  \
    X(TInputHooks, game_key_up)                                                                    \
    X(TInputHooks, MouseChange)

// One step of the view towards the map pixel point (the view's centre goes there), at the speed
// of the game (of speed 4 in replay_mode); true, with the counter reset, when the view did not
// move.
bool CenterViewScrolling(int32_t px, int32_t py);
// The centring of the frame: towards center_on_unit while it names a unit on the map, else
// towards the hex (center_on_x, center_on_y) while it is set; each target is cleared once the
// view stops moving. False when there is no target.
bool CenterOnTarget();
// The kelmite blast at a hex: the view jumps to centre it (unless in multiplayer with the
// setting CenterCameraForSibExplosion off), kept on the map.
void centre_view_on(int32_t x, int32_t y);
// The in-game film of the kelmite blast in single play: the speed index is remembered and set to
// 0 at its start; at its end the remembered one comes back unless the player chose a faster one.
void kelmite_film(bool on);
// One scroll step of a frame of ms milliseconds: centring first; otherwise the keys', the
// mouse's and the wheel's directions move the view.
void DoScrollTick(int32_t ms);
// The second scroll step: nothing (false).
bool DoScrollTick2();
// The mouse at the screen edge (a screen of width x height pixels) sets the mouse scroll
// directions; at no edge both become 0.
void CheckForMouseScroll(int32_t x, int32_t y, int32_t width, int32_t height);
// Keys of the game: in single play Return stops the speech, Backspace also skips the dialogue;
// then the interface's key handling, which clears the key when it handled it.
void GameKeyDown(uint32_t& key, uint32_t shift);
void GameKeyUp(uint32_t& key, uint32_t shift);
// The mouse: LastWheelDif less round(wheel x 6 / 120), in -24..24; then the interface's.
void GameMouse(uint32_t shift, int32_t x, int32_t y, int32_t wheel);

} // namespace kelm
