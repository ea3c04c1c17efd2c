// The selection's operations: the mode from the keys held, the Selection menu's commands (all,
// none, invert, expand, contract), the hand, lasso and magic wand tools, and moving the
// selection's outline. The selection is bit 0 of every hex's `selected` byte; bits 1 and 2 are
// scratch marks inside one operation and zero again when it ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

// The keys held at a mouse event or a click.
struct TShiftKeys {
    bool shift = false, alt = false, ctrl = false;
};
// Shift add (2), Alt without Shift subtract (3), Ctrl alone invert (4), none replace (1).
uint8_t selection_mode_from_shift(const TShiftKeys& keys);

enum class TSelectionCommand { all, none, invert, expand, contract };
// The command's undo step name ("Select All", "Select None", "Invert Selection",
// "Expand Selection", "Contract Selection").
const char* selection_command_name(TSelectionCommand c);
// Records the undo step, runs the command, copies the selection onto the nodes.
void selection_command(TSelectionCommand c);

void selection_apply_all(uint8_t mode);
void expand_selection();
// Hexes at the selection's edge are unselected; neighbours off the map do not count.
void contract_selection();
// Whether any hex of the map is selected, and whether any is not (the menu's enabling).
bool any_hex_selected();
bool any_hex_unselected();

// The hex under a point of the map in map pixels: the hex whose screen point (its centre,
// raised by its height) lies nearest, within one hex; false when none is.
bool find_hex(int32_t px, int32_t py, int32_t& hx, int32_t& hy);

// The hand tool: a press (drag false) applies the mode of the keys to the hex under the point;
// a drag walks hex by hex from the last hex towards the point, applying the press's mode.
void hand_select(int32_t px, int32_t py, const TShiftKeys& keys, bool drag);

// The lasso: a polygon of map pixels; at the release every hex whose screen point lies inside
// (even-odd rule, points on an edge inside) gets the press's mode.
void lasso_start(int32_t px, int32_t py, const TShiftKeys& keys);
void lasso_add_point(int32_t px, int32_t py);
void lasso_finish();
struct TLassoPoint {
    int16_t x = 0, y = 0;
};
bool point_in_lasso(const std::vector<TLassoPoint>& polygon, int32_t px, int32_t py);

// The magic wand's options (the Wand tab).
struct TWandOptions {
    bool all_hexes = false;
    bool check_height = true;
    bool check_slopes = false;
};
// Selects the hexes similar to the one under the point by the active layer: connected to it, or
// anywhere on the map with `all_hexes`.
void magic_wand(int32_t px, int32_t py, const TShiftKeys& keys, const TWandOptions& options);

// The move tool's press (the hex under the point; the caller has recorded the undo step "Move
// Selection"), and a drag that moves the selection's outline by the hexes the pointer moved; the
// map is not changed.
void move_selection_start(int32_t px, int32_t py);
void move_selection_drag(int32_t px, int32_t py);

} // namespace kelm
