// The map resize: hex columns added or removed at the left and right and hex rows at the top and
// bottom of the open map. The kept hexes and nodes move into a new map at a shifted place, with
// the units, environment objects, resource sources and areas; what falls off the playable map is
// deleted, the whole map is terraformed once and the game state restarts on the new map. Beside
// it, the resize dialog's rules for its four margins and its preview outlines.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

constexpr int32_t resize_min_width = 40, resize_max_width = 320;
constexpr int32_t resize_min_height = 60, resize_max_height = 400;

// The four changes in hexes (even, negative to remove).
struct TResizeMargins {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
};
enum class TResizeSide { left, right, top, bottom };

// The dialog's rule after a margin changed on a map of width x height hexes: an odd value is
// lowered by one, and a new size beyond the limits lowers this margin or the opposite one (left
// and right in turn, bottom before top) until it fits.
void resize_margin_changed(TResizeMargins& m, TResizeSide side, int32_t width, int32_t height);

// The preview: the new size (limited), and the two outlines in preview pixels (one per hex
// column, three quarters per hex row).
struct TResizePreview {
    int32_t new_width = 0, new_height = 0;
    int32_t new_right = 0, new_bottom = 0; // from (0, 0)
    int32_t old_left = 0, old_top = 0, old_right = 0, old_bottom = 0;
};
TResizePreview resize_preview(const TResizeMargins& m, int32_t width, int32_t height);

// The message that refuses the changes for the open map, empty when they are accepted.
std::string resize_refusal(const TResizeMargins& m);
// The shift (sx, sy) that moves an old hex to its place in the resized map.
void resize_shift(const TResizeMargins& m, int32_t& sx, int32_t& sy);
// Resizes the open map, the whole map terraformed with the slope (0..6) as its maximal step.
// Returns the refusal and changes nothing when the size is refused; empty when resized.
std::string resize_map(const TResizeMargins& m, int32_t slope);

} // namespace kelm
