// The dialogue mode and the in-game sequence of the mission scripts (built-ins 6 DialogueOn,
// 7 DialogueOff, 8 InGameOn, 9 InGameOff): while a dialogue runs the world stands still and the
// thread that began it runs alone; during an in-game sequence the game runs on but the script
// tick does not count it. What these change outside the script library (the desktop, the game
// speed, the in-game sequence flag of the screen, the interface) goes through SailModeHooks,
// which the game sets; the dialogue log line goes through UnitStateHooks.DialogLog. The script
// variables ingame_video and interface_hidden read and write the same state through the hooks.
#pragma once

#include <cstdint>
#include <functional>

namespace kelm {

struct TSailModeHooks {
    // Releases the pressed-button state of the whole desktop.
    std::function<void()> ClearMouseDown;
    // Locks the game speed for a lock bit (1 dialogue, 2 in-game sequence), and releases it.
    std::function<void(int32_t type)> LockGameSpeed;
    std::function<void(int32_t type)> UnlockGameSpeed;
    // The in-game sequence flag that the game screen and the command panel read.
    std::function<void(bool on)> SetInGameVideo;
    // Hides or shows the game's interface.
    std::function<void(bool hidden)> SetInterfaceHidden;
    // What the game shows now: the in-game sequence flag, and whether the interface is hidden
    // (the player may show or hide it between the script's own changes). Unset, the script
    // variables read what the script library itself set last.
    std::function<bool()> InGameVideo;
    std::function<bool()> InterfaceHidden;
};
extern TSailModeHooks SailModeHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_SAIL_MODE_HOOKS_FIELDS(X)                                                             \
    X(TSailModeHooks, ClearMouseDown)                                                              \
    X(TSailModeHooks, LockGameSpeed)                                                               \
    X(TSailModeHooks, UnlockGameSpeed)                                                             \
    X(TSailModeHooks, SetInGameVideo)                                                              \
    X(TSailModeHooks, SetInterfaceHidden)                                                          \
    X(TSailModeHooks, InGameVideo)                                                                 \
    X(TSailModeHooks, InterfaceHidden)

// The script tick (game tick + SAILTickOffset) saved when a dialogue or an in-game sequence
// began; one value for both modes.
extern int32_t stored_tick;
// Whether an in-game sequence hides the interface (true at every mission start).
extern bool HideInterfaceAutomaticaly;

// The dialogue log's separator line (46 hyphens).
extern const char16_t* const kDialogSeparator;

void register_dialogue_modes();

} // namespace kelm
