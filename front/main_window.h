// The game's shell around the renderer and the GUI library: the window procedure that routes
// input to the GUI desktop and the window framework, and the frame procedure UIDrawTick that the
// message loop runs whenever no message waits. The frame procedure carries out on the main
// thread what Lua functions and other threads requested (quit, game-screen commands, a GUI
// restart), draws one frame (framework controls, then the GUI desktop with the cursor) and
// drives the per-frame ticks of the Lua instances and the services around the game.
#pragma once

#include "platform/display/window.h"
#include "render/hires_timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

// Requests carried out by the next frame.
extern bool KGUI_Do_Quit;
extern bool DoGameScreenCommand;
extern int32_t GameScreenCommand;
extern bool KGUIRestartRequested;
// A join refused because the host runs another mod switched to that mod: once the GUI has
// started again, the scripts are asked to join the host (FROMQV_MULTIPLAYER_DOJOINROOM).
extern bool JOINROOM_AFTER_KGUI_RESTART;
extern bool IgnoreKeyboard;
// The game's window is the active one (always in a window).
extern bool g_bActive;
// Set while a GUI restart ends the running game.
extern bool KGUI_IS_RESTARTING;

// Counts game ticks per second; its frame counter gives frames per second.
class TTickTimerSystem : public THiRes_Timer {
public:
    // Adds the time since the last refresh, counts a tick unless told not to; returns the count
    // of the current second.
    uint32_t RefreshTick(bool noTick);
    uint32_t GetTicks() const { return TicksL; }

private:
    int64_t FoldTimeTicks = 0;
    uint32_t Ticks = 0;
    uint32_t TicksL = 0;
    double TickTime = 0;
};

extern std::unique_ptr<TTickTimerSystem> FPSTimer;
// The frame-counter text, at most 255 characters.
extern std::string FPSSTR;
// The frame counter also shows the memory statistics (ShowMemStat, off unless set).
extern bool ShowMemStat;
// The frame counter's parts beside the four numbers: the processor usage in per cent when a
// usage counter is open, the multiplayer status text in multiplayer, and the memory statistics
// when they are shown.
struct TFrameCounterExtras {
    std::optional<float> cpuUsage;
    std::string multiplayer;
    std::string memory;
};
std::string FrameCounterText(int32_t fps, int32_t averageFps, uint32_t ticksPerSecond,
                             int32_t gameTick, const TFrameCounterExtras& extras = {});
void UpdateFPSText();

// Places the GUI desktop's cursor element 17 pixels left of and above the mouse, shown unless
// the game hides the mouse, with the arrow texture; the desktop calls it before its cursor is
// drawn (KGUI_SetCursorPos).
void QV_SetCursorPos();

// The command panel's key shortcuts (true: the key was taken), asked while the game's map view
// is shown and no GUI element has the focus.
extern std::function<bool(uint32_t key)> CommandPanelShortcutHook;
// The per-frame services around the game, each run once a frame when set: the multiplayer
// room, films, the OpenAL sound system, the campaign check, chat, saved-game previews.
extern std::vector<std::function<void(double frameTime)>> FrameServiceHooks;
// The GUI restart: closes the GUI and starts it again with the screen size.
extern std::function<void()> KGUIRestartHook;
// The GUI restart's other steps around KGUIRestartHook, each skipped when unset: before it the
// music stops and the settings, language texts and sounds are read again with the custom save
// files closed (so a changed language shows at once); after it the current profile is switched
// to again. The game binds them to the procedures below.
struct TGuiRestartSteps {
    std::function<void()> GuiRestartStopMusic;
    std::function<void()> GuiRestartReload;
    std::function<void()> GuiRestartSwitchProfile;
};
extern TGuiRestartSteps GuiRestartSteps;
#define KELM_GUI_RESTART_STEPS_FIELDS(X)                                                           \
    X(TGuiRestartSteps, GuiRestartStopMusic)                                                       \
    X(TGuiRestartSteps, GuiRestartReload)                                                          \
    X(TGuiRestartSteps, GuiRestartSwitchProfile)
// Stops every sound and the music (the menu music held off meanwhile) and shows the mouse.
void GuiRestartStopMusic();
// The custom settings (without telling the scripts, whose GUI is about to go), the language
// texts and the sound effects read again; the scripts' custom save files closed.
void GuiRestartReload();
// The current profile switched to again, which tells the new GUI's scripts.
void GuiRestartSwitchProfile();

// The window procedure and the frame procedure.
void MainWndProc(const platform::Message& msg);
bool UIDrawTick();
// The game screen's interface toggle (Ctrl+F8) and the game tick shown in the frame counter.
extern std::function<void()> ToggleHudHook;
extern std::function<int32_t()> GameTickHook;
// Logged once, at the first frame that showed the menu: milliseconds since the program started.
extern std::function<void(uint32_t ms)> FirstFrameLogHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_FRONT_MAIN_WINDOW_SINGLE_HOOKS(X)                                                     \
    X(kelm, CommandPanelShortcutHook)                                                              \
    X(kelm, KGUIRestartHook)                                                                       \
    X(kelm, ToggleHudHook)                                                                         \
    X(kelm, GameTickHook)                                                                          \
    X(kelm, FirstFrameLogHook)

} // namespace kelm
