// The game screen: the framework form that hosts a running mission. Its idle step is the game
// loop: every pass of the message loop's idle step advances the simulation in fixed ticks at
// the selected speed (at most 16 a pass, the rest of a backlog dropped), then refreshes what the
// Lua interface shows. The simulation, the drawing of the map and the session's ending are
// reached through the hooks below, which the session and the simulation set.
#pragma once

#include "core/startup/globals.h"
#include "core/startup/settings_files.h"
#include "front/dx_controls.h"
#include "pictures/rect.h"
#include "session/game_clock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelm {

class TOGL_Texture;

// The map view, a child of the game screen; it receives the mouse of the GUI's game-view
// element.
class TGameWindow : public TDXControl {
public:
    int32_t FullDrawCount = 0;
    // The pointer's place in the view, known from the view's first mouse event on: until then it
    // is nowhere, and the screen edges do not scroll.
    int32_t MouseX = 0;
    int32_t MouseY = 0;
    bool MouseKnown = false;
    // Changed rectangles are not uploaded (a diagnostic mode).
    bool DebugFillMode = false;
    // The view's texture: the object layer's picture, uploaded where it changed.
    std::unique_ptr<TOGL_Texture> OGLTEX;
    // The minimap's texture, and where its picture was last shown (left, top, width, height in
    // the window) for the log line that names a new place.
    std::unique_ptr<TOGL_Texture> MinimapTex;
    std::array<int32_t, 4> MinimapShownAt{-1, -1, -1, -1};
    // The millisecond tick at which the interface hint expires; 0 for none.
    uint32_t InterfaceHintEndTime = 0;
    // Mouse events of the view become the game's mouse (GameMouse) with the modifier and button
    // set of the event.
    bool HandleEvent(TDXEvent& event) override;
    // Uploads the changed rectangles of the map view's picture and shows it.
    void DoOGLPaint() override;
    // Takes a new drawing of the map into the upload buffer and adds the area in which it
    // differs from what the texture shows to the map view's dirty rectangle (OGLRect); nothing
    // when there is no new drawing.
    void TakePicture();
    // True when the texture does not show the latest drawing yet.
    bool PictureWaiting() const;
    // The minimap where the scripts' picture element lies in its frame (QV_MINIMAP_SET),
    // uploaded when it changed, with the view's corners marked on it.
    void DrawMinimap();
    ~TGameWindow() override;

private:
    // The upload buffer holds the latest picture within the dirty rectangle (OGLRect), which the
    // texture does not show yet.
    bool FTaken = false;
    // The texture is new: the whole picture goes up.
    bool FTextureNew = true;
    // The framebuffer through which the texture is copied to the window, and whether the
    // driver refused it (the texture is then drawn as a quad).
    uint32_t FReadFBO = 0;
    bool FCopyRefused = false;
    // The map view's picture is opaque and shown pixel for pixel: a copy from its texture to
    // (x, y, w, h) of the window, which a software rasteriser makes far faster than a shaded
    // quad. False when it was not copied.
    bool CopyPicture(int32_t x, int32_t y, int32_t w, int32_t h);
};
// True when the map view has a picture the window does not show yet: a drawing with changed
// areas not uploaded, or a view whose texture is still to be made. The frame that would show it
// is never left out.
bool MapPictureWaiting();
// The map view takes the game window's size (even, as the view must be).
void SyncViewSize(int32_t width, int32_t height);

// The game's state the loop reads and the hooks it calls. The session sets the hooks; without
// them a game screen shows an empty map and runs no ticks.
struct TGameLoopHooks {
    std::function<void()> DoGameTick;             // one simulation tick; advances tick
    std::function<void()> DoDrawTick;             // the map picture of this pass
    std::function<void(int32_t ms)> DoScrollTick; // one scroll step of the map view
    std::function<void()> CloseGame;              // the session's end
    std::function<void()> LeaveGameHook;          // back to the menus after the screen is hidden
    std::function<void(const std::string& map)> ChangeMap; // start the named map, single play
    std::function<void()> SoundTick;                       // at most every 300 ms
    std::function<void()> RefreshInterface; // buttons, faces, info panel, pools of this pass
    std::function<bool()> MultiWaitForTick; // multiplayer: blocks until the tick's orders are in
};
extern TGameLoopHooks GameLoopHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_GAME_LOOP_HOOKS_FIELDS(X)                                                             \
    X(TGameLoopHooks, DoGameTick)                                                                  \
    X(TGameLoopHooks, DoDrawTick)                                                                  \
    X(TGameLoopHooks, DoScrollTick)                                                                \
    X(TGameLoopHooks, CloseGame)                                                                   \
    X(TGameLoopHooks, LeaveGameHook)                                                               \
    X(TGameLoopHooks, ChangeMap)                                                                   \
    X(TGameLoopHooks, SoundTick)                                                                   \
    X(TGameLoopHooks, RefreshInterface)                                                            \
    X(TGameLoopHooks, MultiWaitForTick)

// The services the screen's commands (FormCommand) reach, each set by its owner. A missing
// question answers yes, so the command still does what was asked; any other missing service is
// passed over.
struct TGameScreenCommandHooks {
    // The yes/no question with the language text of the number; true for yes.
    std::function<bool(int32_t textId)> Ask;
    // The game's key handler, which also takes the icon actions' key codes.
    std::function<void(uint32_t key)> GameKeyDown;
    // The load (true) or save dialog of the interface, run modally until it closes.
    std::function<void(bool load)> ShowLoadSave;
    // The in-game menu, run modally: the chosen command, 486 for none.
    std::function<int32_t()> ShowInGameMenu;
    std::function<void()> PlayMenuSound;
    std::function<void()> ShowMissionObjectives;
    // Saves the running game under the name; false when it could not.
    std::function<bool(const std::string& name)> SaveGame;
    // Starts the running mission again: from its quick save, or from its start.
    std::function<void(bool quick)> RestartMission;
    // The interface's side (Ctrl+side keys).
    std::function<void(int32_t side)> SetSide;
};
extern TGameScreenCommandHooks GameScreenCommandHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_GAME_SCREEN_COMMAND_HOOKS_FIELDS(X)                                                   \
    X(TGameScreenCommandHooks, Ask)                                                                \
    X(TGameScreenCommandHooks, GameKeyDown)                                                        \
    X(TGameScreenCommandHooks, ShowLoadSave)                                                       \
    X(TGameScreenCommandHooks, ShowInGameMenu)                                                     \
    X(TGameScreenCommandHooks, PlayMenuSound)                                                      \
    X(TGameScreenCommandHooks, ShowMissionObjectives)                                              \
    X(TGameScreenCommandHooks, SaveGame)                                                           \
    X(TGameScreenCommandHooks, RestartMission)                                                     \
    X(TGameScreenCommandHooks, SetSide)
// The editor build's request to switch the running game to editing (command 1020).
extern bool to_edit_mode;
// The side switch ignores the mission's interface nation once the player chose a side.
extern bool IgnoreMissionInterfaceNation;
// The editor build's request, after the player's side changed, that the game screen rebuild its
// side-dependent interface (the side's looks and the unit faces) on its next update.
extern bool interface_rebuild_request;

extern std::string change_map_request;
// GamePausedByUser is the session clock's (session/game_clock.h).
extern bool SynchroTicks;
extern bool DisableGameScreenIdle;
extern int32_t MultiTickLength;

class TGameScreen : public TDXForm {
public:
    bool CanDraw = false;
    // The screenshot taken for the save dialog while the in-game menu is open.
    std::string SaveIm;
    std::unique_ptr<TGameWindow> GameWindow;
    bool FirstGameTick = false;
    bool FirstDrawTick = false;

    void FormCreate() override;
    void FormShow() override;
    void FormHide() override;
    void Idle() override;
    void FormCommand(int32_t command) override;
    void Done() override;
    // The running game's keys: chat, speed, pause, save and restart, the in-game menu, unit
    // cycling; the rest reaches the game's key handler (GameKeyDown) as the table says.
    void FormKeyDown(uint32_t Key, uint32_t Shift) override;
    void FormKeyUp(uint32_t Key, uint32_t Shift) override;
    // Tab: the next controllable human (Shift: of the active unit's class); Ctrl+Tab: the next
    // selected controllable unit becomes active.
    void GameKeyTab(uint32_t Shift);
    // The interface side switch: the nation's and resolution's interface folders, the faces made
    // again, the map view's size, and the scripts told the nation.
    void SetSide(int32_t NewSide);

    // The tick schedule of one pass; returns the number of ticks run.
    int32_t TickSchedule();
    // Hides or shows the interface (Ctrl+F8).
    void ToggleHud();
    // Ends the game and goes back to the menus.
    void LeaveGame();
    bool HudVisible() const { return HUDVIS; }
    // Shows or hides the interface (the key's toggle, and the scripts' in-game sequences).
    void SetHudVisible(bool visible);

private:
    bool HUDVIS = true;
    // A game tick was due in this pass of the loop.
    bool FTickDue = false;
    // The map view's place (left, top, width, height) while the interface is hidden.
    std::array<int32_t, 4> GW{};
    bool GWSaved = false;
    uint32_t PoslST = 0;
};

extern std::unique_ptr<TGameScreen> GameScreen;

// Milliseconds per tick at a speed (outside 0..7: speed 4), rounded to the nearest integer.
int32_t TickTimeOfSpeed(int32_t speed);
// The tick schedule's clock (milliseconds) and sleep; tests replace them.
extern std::function<uint32_t()> GameLoopClock;
extern std::function<void(uint32_t ms)> GameLoopSleep;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_FRONT_GAME_SCREEN_SINGLE_HOOKS(X)                                                     \
    X(kelm, GameLoopClock)                                                                         \
    X(kelm, GameLoopSleep)
// The next tick's due time of the schedule.
extern uint32_t next_tick;
// In time-demo mode the game screen adds up, in microseconds, what its game ticks and its frame
// preparations took; the summary at the program's end gives their averages per game tick.
struct TTimedemoTimes {
    int64_t simulation_us = 0, graphics_us = 0;
    int64_t ticks = 0;
    // Whole milliseconds per game tick (0 before the first tick).
    int32_t SimulationMs() const;
    int32_t GraphicsMs() const;
};
extern TTimedemoTimes TimedemoTimes;
// The cinema bars: the scripts are asked to show the films (true) or hide them whenever the film
// element's visibility differs from what is wanted.
void ShowFilmBars(bool show);
// Tells Lua a changed game speed: "FROMQV_SETSPEED(7,<speed>)".
void KGUI_SpeedChange();
// The same for a speed shown other than the game's own (only when it changed).
void SendSpeedShown(int32_t speed);
// The speed a multiplayer tick length shows: 8 - (length div 5 - 1), so 29 ms shows 4.
int32_t MultiSpeedShown(int32_t tickLength);
// The interface hint line (an empty text clears it; DispTime 0: no time limit), and the form
// the simulation's hints reach it in (SIH_Proc).
void SetInterfaceHint(const std::u16string& text, int32_t DispTime);
void _SIHProc(const std::u16string& text, int32_t DispTime, bool AddToConsole);
// One chat message: each of its lines to the interface's chat (quoted), the whole text to the
// dialogue log and the console.
void AddToChatLog(const std::u16string& text, int32_t Typ);
// The interface folders of the side (relative to the interface archive folder, ending in "\\").
extern std::string InterfPath, InterfPath2, InterfPathGameScreen;
// The GUI element of the map view (QV_GAMEWINDOW_SET), -1 for none; the side switch places the
// view where the scripts put it.
extern int32_t KGUI_GameWindowID;
void BindGameWindowLua();
extern int32_t LastInterfSide;
// The interface's share of closing a game: pauses off, the selection and the faces cleared, and
// a check that no unit or portrait of the closed game is left.
void _UICloseGame();
// The right-hand text lines' tops from OverH + 10 down in steps of 15.
extern int32_t LastRTextTop;
// The width the hint line was last laid out for; the side switch starts it afresh.
extern int32_t GameHintsWidth;
void AdjustRTexts(int32_t OverH);
// The display strings of the running game to the interface scripts, every frame.
void animtext_r_draw();
// Starts the game screen for a loaded game: shows it, no catch-up for the first ticks.
void StartGameScreen();

} // namespace kelm
