// The editor-wide state and the main window's rules that need no display.
#include "editor/editor_state.h"

#include "core/startup/reg_tree.h"
#include "editor/draw_switches.h"
#include "editor/undo_store.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "pictures/view_geometry.h"

#include <algorithm>
#include <cstdlib>

namespace kelm {

// Keeps the state the editor's windows share and works out the main window's rules without
// touching a display. For the layers, layer_visible is the master copy: the panel functions change
// it, and apply_layer_visibility carries it over to the hide switches the drawing reads. Caption,
// layout, scrolling and centring are plain calculations that hand their results back to the
// caller. The settings pass through one registry tree, which is opened on first use.
TEditorProcs editor_procs;

void dialog_open() {
    if (editor_procs.dialog_open_proc) editor_procs.dialog_open_proc();
}

void dialog_close() {
    if (editor_procs.dialog_close_proc) editor_procs.dialog_close_proc();
}
bool want_edit = true;
bool game_running = false;
bool sail_editor_active_last = true;
bool shortcuts_blocked = false;
bool stop_timer_request = false;
bool mod_chosen = false;
int32_t current_tool = 1;
int32_t active_layer = 2;
std::array<bool, 8> layer_visible{false, true, true, true, true, true, true, false};
bool measure_hidden = true;
bool show_measure_editor = false, show_measure_game = false;
int32_t autosave_seconds = 0;
std::string test_campaign;
bool windowed = true;
bool view_only_refresh = false;
std::string export_bitmaps_path;
int32_t resize_count = 0;
int32_t last_autosave_tick = 0;
int32_t right_panel_width = 0, bottom_panel_height = 0;

void init_editing_state() {
    active_layer = 2;
    current_tool = 0;
    init_areas();
    undo_reset();
    layer_visible = {false, true, true, true, true, true, true, false};
    apply_layer_visibility();
}

// The switches have the opposite sense, true meaning hidden. A change to layer_visible has no
// effect on them until this runs. Slot 0 is unused, so the layer numbers 1 to 7 serve directly as
// indexes.
void apply_layer_visibility() {
    vypnout_vysky = !layer_visible[1];
    vypnout_teren = !layer_visible[2];
    vypnout_miniobj = !layer_visible[3];
    vypnout_prekazky = !layer_visible[4];
    vypnout_jednotky = !layer_visible[5];
    vypnout_info = !layer_visible[6];
    vypnout_water_info = !layer_visible[7];
}

void layer_box_click(int32_t n) {
    if (n < 1 || n > 7) return;
    active_layer = n;
    layer_visible[size_t(n)] = true;
    apply_layer_visibility();
    draw_info_changed();
}

void layer_visibility_press(int32_t n, bool alt) {
    if (n < 1 || n > 7) return;
    if (alt) {
        // True only if layer n is visible and no other is. With 3 and 5 shown, Alt on 3 leaves
        // just 3; a second Alt press on 3 finds it alone and shows all seven.
        bool alone = layer_visible[size_t(n)];
        for (int32_t i = 1; i <= 7; ++i)
            if (i != n && layer_visible[size_t(i)]) alone = false;
        for (int32_t i = 1; i <= 7; ++i)
            layer_visible[size_t(i)] = alone || i == n;
    } else {
        layer_visible[size_t(n)] = !layer_visible[size_t(n)];
    }
    draw_repaint();
    apply_layer_visibility();
}

void show_all_layers() {
    for (int32_t i = 1; i <= 7; ++i)
        layer_visible[size_t(i)] = true;
    apply_layer_visibility();
    draw_repaint();
}

bool any_layer_hidden() {
    // Starts at 1 because the unused slot 0 holds false and would otherwise report a hidden layer
    // every time.
    for (int32_t i = 1; i <= 7; ++i)
        if (!layer_visible[size_t(i)]) return true;
    return false;
}

std::string editor_caption(const TCaptionParts& p) {
    std::string s = " Kelmfront Ed v" + p.version + " - [";
    s += p.mod_dir.empty() ? std::string("Mod: None ") : "Mod: " + p.mod_dir + " ";
    s += "Profile: " + p.profile + " - " + p.campaign + " ";
    static const char* const names[] = {"easy", "medium", "hard"};
    // The names count from 0 and the difficulty from 1; a value outside 1 to 3 adds no word to the
    // caption.
    if (p.difficulty >= 1 && p.difficulty <= 3) s += names[p.difficulty - 1];
    if (!p.mission_name.empty())
        s += ": " + p.missions_dir + p.mission_name + "]";
    else
        s += ": No Map Loaded]";
    return s;
}

void TErrorBar::step(std::string& errormesg) {
    // The text "nil" matches neither branch, so a message already taken keeps its text and its
    // blinking runs on.
    if (!errormesg.empty() && errormesg != "nil") {
        last_error_ = errormesg;
        red_ = false;
        blinks_ = 0;
        // Written back into the caller's string so the message is taken once. If the same error is
        // set again later, it counts as new and restarts the blinking.
        errormesg = "nil";
    } else if (errormesg.empty()) {
        last_error_.clear();
        red_ = false;
        blinks_ = 0;
    }
    // The first step turns the bar red and the tenth turns it off again, so after blinking the
    // text stays without the red.
    if (!last_error_.empty() && blinks_ < 10) {
        red_ = !red_;
        ++blinks_;
    }
}

TViewLayout view_layout(int32_t left, int32_t top, int32_t right, int32_t bottom,
                        int32_t vbar_width, int32_t hbar_height) {
    TViewLayout l;
    // Rounded down to an even number, less 2, and never below 0: with 801 pixels left beside the
    // scroll bar the image is 798 wide, and with 1 pixel it is 0.
    l.image_width = std::max(0, (right - left - vbar_width) / 2 * 2 - 2);
    l.image_height = std::max(0, (bottom - top - hbar_height) / 2 * 2 - 2);
    l.hbar_x = left;
    l.hbar_y = bottom - hbar_height;
    l.hbar_width = right - left - vbar_width;
    l.vbar_x = right - vbar_width;
    l.vbar_y = top;
    l.vbar_height = bottom - top - hbar_height;
    l.filler_x = l.vbar_x;
    l.filler_y = bottom - hbar_height;
    return l;
}

bool scroll_view_percent(const TScrollState& bar, int32_t direction, int32_t percent,
                         int32_t panel_size, int32_t& new_position) {
    if (percent <= 0 || percent > 100 || direction < 0 || direction > 3) return false;
    // The distance the position can travel, as the last position is max less the panel size. With
    // min 0, max 2100 and a panel of 100 the span is 2000, so 10 percent moves by 200; from 1850
    // the move stops at 2000.
    const int64_t span = std::llabs(int64_t(bar.min)) + std::llabs(int64_t(bar.max) - panel_size);
    const int64_t step = int64_t(percent) * (span / 100);
    const bool back = direction == 0 || direction == 2;
    if (back) {
        if (bar.position <= bar.min) return false;
        new_position = int32_t(std::max<int64_t>(bar.position - step, bar.min));
    } else {
        const int64_t limit = int64_t(bar.max) - panel_size;
        // Already at the end: new_position is left as the caller had it.
        if (bar.position >= limit) return false;
        new_position = int32_t(std::min<int64_t>(bar.position + step, limit));
    }
    return true;
}

bool centre_view_on_hex(int32_t x, int32_t y, int32_t panel_width, int32_t panel_height,
                        int32_t& horizontal, int32_t& vertical) {
    if (invalid_hex(x, y)) return false;
    // The node whose height stands for the hex; hex (40, 30) uses column 51, row 71. If that node
    // is off the map, the height counts as 0.
    const int32_t ncol = 2 * x - y + 1, nrow = x + y + 1;
    const int32_t h = invalid_node(ncol, nrow) ? 0 : nodes[nrow][ncol].vyska;
    // Each row shifts 14 pixels left, and the height moves the point up the screen. Hex (40, 30)
    // at height 0 in a 400 by 300 panel gives 1120 - 420 - 200 = 500 and 540 - 150 = 390. The
    // results are not limited to the scroll range and can be negative near the map's edge.
    horizontal = 28 * x - 14 * y - panel_width / 2;
    vertical = 18 * y - h - panel_height / 2;
    return true;
}

namespace {

TRegTree& editor_tree() {
    if (!EditorOpt) InitRegTree(EditorOpt, u"Editor");
    return *EditorOpt;
}

} // namespace

TWindowMarks read_editor_settings() {
    TRegTree& t = editor_tree();
    TWindowMarks m;
    m.grass = t.ReadBool("IWinGrass", false);
    m.configs = t.ReadBool("IWinConfigs", false);
    m.develop = t.ReadBool("IWinDevelop", false);
    m.sail = t.ReadBool("IWinSail", false);
    m.debug = t.ReadBool("IWinDebug", false);
    m.minimap = t.ReadBool("IWinMiniMap", true);
    export_bitmaps_path = t.ReadString("export_bitmaps_path", "");
    show_measure_editor = t.ReadBool("show_measure_editor", false);
    show_measure_game = t.ReadBool("show_measure_game", false);
    autosave_seconds = t.ReadInt("autosavetime", 0);
    // Clamped before the cast to 8 bits, so a stored 300 becomes 255 and does not wrap to 44.
    // Without a stored value the current difficulty stays, as the test campaign does below.
    game_difficulty = uint8_t(std::clamp(t.ReadInt("game_difficulty", game_difficulty), 0, 255));
    test_campaign = t.ReadString("akt_camp", test_campaign);
    return m;
}

// The window marks and the measure and autosave settings are read at the start but not written
// here.
void write_editor_settings(const std::string& last_map, const std::u16string& profile) {
    TRegTree& t = editor_tree();
    t.WriteString("export_bitmaps_path", export_bitmaps_path);
    t.WriteString("last_map", last_map);
    t.WriteInt("game_difficulty", game_difficulty);
    t.WriteString("akt_camp", test_campaign);
    t.WriteWideString(u"profile", profile);
}

void write_editor_profile(const std::u16string& profile) {
    editor_tree().WriteWideString(u"profile", profile);
}

void write_export_folder(const std::string& folder) {
    export_bitmaps_path = folder;
    editor_tree().WriteString("export_bitmaps_path", export_bitmaps_path);
}

} // namespace kelm
