// The game program's life: KelmInit runs the start-up in its fixed order, the first action, the
// message loop, and the shutdown in its fixed order; it never raises.
//
// Every step is a replaceable call in one table (KelmInitSteps()). The core's own steps are
// bound to their procedures here; the steps of the later areas (display, GUI, game screen, Lua,
// message loop, engine) are bound by the front end (front/startup_steps.h) before the main block
// calls KelmInit. A step that no area binds stays an empty call. Tests replace
// steps with recorders to see the order.
//
// The steps that join or host (the connection-lost form, the update check, the store, the
// master servers, the closing reports, DoneMulti) belong to the multiplayer layer, which core does
// not depend on: the game's wiring binds them to the multiplayer layer's (net/startup_net.h).
//
// Empty until their owners bind them (in DefaultKelmInitSteps for the core, in
// BindFrontEndSteps for the later areas): DisableMenuMusic and AllowMenuMusicAndMouse (music
// and GUI mouse), LoadCustomSettings (custom settings),
// CloseGameEngine (session), fogobj_reset_all (remembered fog objects).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

// Start-up state.
extern int32_t ScrWidth;
extern int32_t ScrHeight;
extern int32_t InterfSide;
extern bool DisableSounds;     // "DisableSounds" of the common registry tree
extern bool DisableFpsCounter; // "DisableFpsCounter" of the common registry tree
// The message of the exception that left the main loop (empty after the crash branch).
extern std::string KelmInitErrorMessage;

struct TKelmInitSteps {
    // Archives, settings files, mod, language and texts, profile, dialogs, sound... (the
    // settings' GlobalInitialization; empty until it is bound).
    std::function<void()> GlobalInitialization;
    // Whether the game folder can be written, else the user's data folder is used.
    std::function<void()> WritableTest;
    // Run right after the game switches the error channel of its Lua functions off: the Lua
    // developer build switches it back on, so such an error is raised into the calling script.
    std::function<void()> ScriptErrorChannel;
    // The lower-case pass and, when it asked for it, the single-core pinning.
    std::function<void()> CommandLineFirstPass;
    std::function<void()> ForceSingleCore;
    // The forced language, the resolution (setting, screen or command line) and the upper-case
    // pass over the command line.
    std::function<void()> LoadForcedInstLang;
    std::function<void(int32_t&, int32_t&)> ExtractQVResolution;
    // The desktop's size, set by the front end's steps; without it 1024 x 768.
    std::function<void(int32_t&, int32_t&)> PrimaryScreenSize;
    std::function<void(int32_t&, int32_t&)> CommandLineSecondPass;
    // Detect the forced language again, reload the texts, refresh the cached resource names.
    std::function<void()> ReloadForcedLanguage;
    // The translators' text dump.
    std::function<void()> BuildTextBinWri;
    // The display, the GUI and the services the game screen needs, in the order they start.
    std::function<void()> ReadCommonOptions;
    std::function<void()> DisableMenuMusic;
    std::function<void()> InitDirectDraw;
    std::function<void()> HideSystemCursor;
    std::function<void()> CreateConnLostForm;
    std::function<void()> AllowMenuMusicAndMouse;
    std::function<void(bool)> LoadCustomSettings;
    std::function<void(int32_t, int32_t, bool)> KGUIStart;
    std::function<void()> TESTBUILD_KGUI;
    std::function<void()> CheckForUpdates;
    std::function<void()> Steam_Init;
    std::function<void()> RefreshFrameTimers;
    std::function<void(int32_t, int32_t)> CreateGameScreen;
    // The first action: a join, a host or the menu, through the main Lua state.
    std::function<void(const std::string&)> RunLua;            // on the main Lua state
    std::function<std::string(int32_t, uint32_t)> GetIPFromMS; // master server, game id
    std::function<void(uint32_t)> CauseWait;
    // The message loop and the forms left on screen when it ends.
    std::function<void()> MsgLoop;
    std::function<bool()> HideActiveForm; // true when a form was shown and is now hidden
    std::function<void()> ForgetActiveForm;
    // Shutdown.
    std::function<void()> SendClanbaseClosing;
    std::function<void()> SendStatisticsClosing;
    std::function<void(const std::string&, const std::string&)> CrashLog; // crash log + report
    std::function<void()> DoneMulti;
    std::function<void(bool)> Uklid;
    std::function<void()> FreeGameScreen;
    std::function<void()> CloseGameEngine;
    std::function<void()> KGUIClose;
    std::function<void()> CloseMainLua;
    std::function<void()> FreeCustomTextures;
    std::function<void()> KillWindow;
    std::function<void()> FlushLog;
    std::function<void()> SetBPPEnd;
    std::function<void()> AbortAutoShutdown;
    std::function<void()> fogobj_reset_all;
    // The ends of an exceptional run.
    std::function<void(const std::string&)> FatalExit;
    std::function<void(int)> Terminate;
};

// The table KelmInit runs; built with the core's bindings on first use.
TKelmInitSteps& KelmInitSteps();
// A table with the core's bindings and empty calls for the rest.
TKelmInitSteps DefaultKelmInitSteps();

void KelmInit();
void KelmInit(const TKelmInitSteps& steps);
// Runs a step of the start that comes before KelmInit (the modules' start, the start delay) and
// keeps its time, which goes to the times log with KelmInit's first step, once the log is open.
void TimeEarlyStartupStep(const char* name, const std::function<void()>& step);

// The program folder must be writable (or, failing that, the user's data folder): otherwise
// the player is told to copy the game to a writable place and the process ends.
void WritableTest();

// The join statement for the join address (its code through JoinHooks()) and the stored password.
std::string JoinStatement();

} // namespace kelm
