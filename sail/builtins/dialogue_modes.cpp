// The dialogue and in-game sequence built-ins (6..9), their script variables (52..55, 58) and
// their reset.
#include "sail/builtins/dialogue_modes.h"

#include "rules/unit_state_hooks.h"
#include "sail/builtins/dispatcher.h"
#include "sail/builtins/registry.h"
#include "sail/runtime/qv_variables.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

#include <string>

namespace kelm {

TSailModeHooks SailModeHooks;
int32_t stored_tick = 0;
bool HideInterfaceAutomaticaly = true;
const char16_t* const kDialogSeparator = u"----------------------------------------------";

namespace {

// Dialogue log types and actions.
constexpr int32_t lt_Dialog = 0;
constexpr int32_t la_Separator = 4;

template <typename... A, typename... V>
void call(const std::function<void(A...)>& hook, V... values) {
    if (hook) hook(values...);
}

// What the library last set the in-game sequence flag and the interface to: what the script
// variables read when the game gives no hook to read the state it shows.
bool videoSet = false;
bool hiddenSet = false;

void set_video(bool on) {
    videoSet = on;
    call(SailModeHooks.SetInGameVideo, on);
}

void set_interface_hidden(bool hidden) {
    hiddenSet = hidden;
    call(SailModeHooks.SetInterfaceHidden, hidden);
}

void log_separator() {
    if (UnitStateHooks.DialogLog)
        UnitStateHooks.DialogLog(nullptr, kDialogSeparator, lt_Dialog, la_Separator);
}

int32_t script_tick() {
    return static_cast<int32_t>(static_cast<uint32_t>(tick) +
                                static_cast<uint32_t>(SAILTickOffset));
}

// The script tick reads again what it read when the mode began.
void restore_script_tick() {
    SAILTickOffset =
        static_cast<int32_t>(static_cast<uint32_t>(stored_tick) - static_cast<uint32_t>(tick));
}

void impl_DialogueOn(tvalue&, tmythread& thread, TSailArg*) {
    call(SailModeHooks.ClearMouseDown);
    log_separator();
    stored_tick = script_tick();
    stop_action = true;
    exclusive_thread = &thread;
    call(SailModeHooks.LockGameSpeed, 1);
}

void impl_DialogueOff(tvalue&, tmythread&, TSailArg*) {
    log_separator();
    restore_script_tick();
    stop_action = false;
    exclusive_thread = nullptr;
    call(SailModeHooks.UnlockGameSpeed, 1);
}

void impl_InGameOn(tvalue&, tmythread& thread, TSailArg*) {
    log_separator();
    stored_tick = script_tick();
    set_video(true);
    exclusive_thread = &thread;
    if (HideInterfaceAutomaticaly) set_interface_hidden(true);
    call(SailModeHooks.LockGameSpeed, 2);
}

void impl_InGameOff(tvalue&, tmythread&, TSailArg*) {
    log_separator();
    // The game ran on during the sequence; the script tick does not count it.
    restore_script_tick();
    set_video(false);
    exclusive_thread = nullptr;
    if (HideInterfaceAutomaticaly) set_interface_hidden(false);
    call(SailModeHooks.UnlockGameSpeed, 2);
}

void read_video(tvalue& out) {
    set_bool(out, SailModeHooks.InGameVideo ? SailModeHooks.InGameVideo() : videoSet);
}
void write_video(const tvalue& v) {
    set_video(to_bool(v));
}
void read_interface_hidden(tvalue& out) {
    set_bool(out, SailModeHooks.InterfaceHidden ? SailModeHooks.InterfaceHidden() : hiddenSet);
}
void write_interface_hidden(const tvalue& v) {
    set_interface_hidden(to_bool(v));
}
void read_hide_interface(tvalue& out) {
    set_bool(out, HideInterfaceAutomaticaly);
}
void write_hide_interface(const tvalue& v) {
    HideInterfaceAutomaticaly = to_bool(v);
}
void read_stop_action(tvalue& out) {
    set_bool(out, stop_action);
}
void write_stop_action(const tvalue& v) {
    stop_action = to_bool(v);
}
void read_stored_tick(tvalue& out) {
    set_int(out, stored_tick);
}
void write_stored_tick(const tvalue& v) {
    stored_tick = to_int(v);
}

// A mission starts with the world moving, no sequence running and the interface shown.
void reset_modes() {
    stop_action = false;
    set_video(false);
    set_interface_hidden(false);
    HideInterfaceAutomaticaly = true;
}

} // namespace

void register_dialogue_modes() {
    register_sail_fce(6, impl_DialogueOn);
    register_sail_fce(7, impl_DialogueOff);
    register_sail_fce(8, impl_InGameOn);
    register_sail_fce(9, impl_InGameOff);
    register_sail_variable(52, read_video, write_video);
    register_sail_variable(53, read_hide_interface, write_hide_interface);
    register_sail_variable(54, read_interface_hidden, write_interface_hidden);
    register_sail_variable(55, read_stop_action, write_stop_action);
    register_sail_variable(58, read_stored_tick, write_stored_tick);
    // (Registering again replaces the built-ins; the reset is added once.)
    static const bool resetAdded = [] {
        SailLibraryResets().push_back(reset_modes);
        return true;
    }();
    (void)resetAdded;
}

} // namespace kelm
