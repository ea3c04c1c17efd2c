// The editor-wide state that every window of the editor reads, and the rules of the main
// window that need no display: the caption, the error bar, the layer panel, the layout of the
// map view with its scroll bars, scrolling by a share and centring on a hex, and the settings
// kept in the editor's registry tree.
#pragma once

// game_difficulty, the difficulty of test play: 1 easy, 2 medium, 3 hard.
#include "session/orders/global_orders.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

// Editor-wide state (start values as the editor starts).
extern bool want_edit;                    // the mode asked for
extern bool game_running;                 // the game timer runs
extern bool sail_editor_active_last;      // the SAIL editor, not the debugger, was active last
extern bool shortcuts_blocked;            // no menu shortcut is accepted
extern bool stop_timer_request;           // the game loop stops its timer at its next step
extern bool mod_chosen;                   // a mod was chosen
extern int32_t current_tool;              // 1..16
extern int32_t active_layer;              // 1 height .. 7 water
extern std::array<bool, 8> layer_visible; // 1..7
extern bool measure_hidden;
extern bool show_measure_editor, show_measure_game;
extern int32_t autosave_seconds;
extern std::string test_campaign;
extern bool windowed;
extern bool view_only_refresh;
extern std::string export_bitmaps_path;
extern int32_t resize_count;       // 0..3
extern int32_t last_autosave_tick; // game tick of the last automatic save or load
extern int32_t right_panel_width, bottom_panel_height;

// The procedure variables through which the editor's other units call the main window; the
// main window assigns them once when it is made.
struct TEditorProcs {
    std::function<void()> run_game;          // game timer on
    std::function<void()> stop_game;         // game timer off
    std::function<void()> resume_game;       // game timer on again when the game was running
    std::function<void()> undo_refresh_proc; // menus refreshed after an undo-store change
    std::function<void()> edit_refresh_proc; // menus refreshed after an edit
    std::function<void()> dialog_open_proc;  // before a modal dialog: the Tools menu locked
    std::function<void()> dialog_close_proc; // after it: the menus for the mode again
};
extern TEditorProcs editor_procs;
// The dialog-open and dialog-close notifications around a modal dialog (none while unset).
void dialog_open();
void dialog_close();

// The editing state of a new main window: the terrain layer active, layers 1..6 shown and the
// water layer hidden, handed to the drawing.
void init_editing_state();
// The visibility flags as the drawing's hide switches.
void apply_layer_visibility();

// The layer panel. A click on box n makes it the active layer and shows it; a press on its
// check picture toggles it, or with Alt shows it alone (all seven when it already is alone).
// Each changes the drawing switches; the press also asks for a full repaint.
void layer_box_click(int32_t n);
void layer_visibility_press(int32_t n, bool alt);
void show_all_layers();
// Whether any of the seven layers is hidden ("Show All" is then enabled).
bool any_layer_hidden();

// The window caption.
struct TCaptionParts {
    std::string version;      // the program's version text
    std::string mod_dir;      // the mod's folder, empty for none
    std::string profile;      // the active user profile's name
    std::string campaign;     // the campaign used for test play
    int32_t difficulty = 0;   // 1..3 named, others nothing
    std::string missions_dir; // the absolute folder of "Missions\" (with its separator)
    std::string mission_name; // empty: no map loaded
};
std::string editor_caption(const TCaptionParts& parts);

// The error bar, stepped every 500 ms with the game's last unit-creation error text, in which
// "nil" marks a message already taken. A new error blinks red ten times (five seconds).
class TErrorBar {
public:
    // One step: takes a new message (and marks it taken), clears the bar after a success (an
    // empty message), and swaps the colour while blinking.
    void step(std::string& errormesg);
    std::string text() const {
        return "Last Error: " + (last_error_.empty() ? std::string("None") : last_error_);
    }
    bool red() const { return red_; }
    int32_t blinks() const { return blinks_; }
    const std::string& last_error() const { return last_error_; }

private:
    std::string last_error_;
    int32_t blinks_ = 0;
    bool red_ = false;
};

// The map view's layout inside its panel (client rectangle left, top, right, bottom).
struct TViewLayout {
    int32_t image_width = 0, image_height = 0;
    int32_t hbar_x = 0, hbar_y = 0, hbar_width = 0;
    int32_t vbar_x = 0, vbar_y = 0, vbar_height = 0;
    int32_t filler_x = 0, filler_y = 0;
};
TViewLayout view_layout(int32_t left, int32_t top, int32_t right, int32_t bottom,
                        int32_t vbar_width, int32_t hbar_height);

// A scroll bar's range and position.
struct TScrollState {
    int32_t min = 0, max = 0, position = 0;
};
// The new position after scrolling by a share (direction 0 up, 1 down, 2 left, 3 right;
// percent 1..100) with the view panel's height (up, down) or width (left, right); false when
// nothing moves.
bool scroll_view_percent(const TScrollState& bar, int32_t direction, int32_t percent,
                         int32_t panel_size, int32_t& new_position);
// The scroll positions that put hex (x, y) in the middle of the panel; false for a hex off
// the map.
bool centre_view_on_hex(int32_t x, int32_t y, int32_t panel_width, int32_t panel_height,
                        int32_t& horizontal, int32_t& vertical);

// The window check marks read from the registry at creation.
struct TWindowMarks {
    bool grass = false, configs = false, develop = false, sail = false, debug = false;
    bool minimap = true;
};
// Reads the editor's settings from its registry tree (opened when missing).
TWindowMarks read_editor_settings();
// Writes what closing keeps: the export folder, the last map, the difficulty, the campaign and
// the profile.
void write_editor_settings(const std::string& last_map, const std::u16string& profile);
// The profile whose campaign saves test play uses, written at once when the user chooses it.
void write_editor_profile(const std::u16string& profile);
// The last export folder set and written at once.
void write_export_folder(const std::string& folder);

} // namespace kelm
