// The overlay of the map view: the editing aids laid over the drawn map (the hex grid with its
// slope marks, water-surface outlines, the hex selection, area colours, crosses on unreachable
// hexes, info numbers, sight-test marks and "NO BASE" labels on buildings of no base), drawn
// into a 16-bit bitmap whose black pixels count as transparent and copied onto the view each
// frame. The bitmap is the view plus margins of 40 pixels left and right and 100 above and
// below, for hexes that stick out of the view because of their heights: map pixel (px, py)
// lands at (px - mvr.x + 40, py - mvr.y + 100).
//
// Texts are drawn through `overlay_text_hook`, which the program sets to its font renderer;
// without it the texts are left out.
#pragma once

#include "editor/bmp_file.h"
#include "editor/layer_windows.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

struct TOverlayText {
    // Draws text with its top-left corner at (x, y) in the colour (red, green, blue), with a
    // transparent background.
    std::function<void(TEdBitmap& bitmap, int32_t x, int32_t y, const std::string& text, uint8_t r,
                       uint8_t g, uint8_t b)>
        draw;
    // The width of the text in pixels.
    std::function<int32_t(const std::string& text)> width;
};
extern TOverlayText overlay_text_hook;

constexpr int32_t overlay_margin_x = 40;
constexpr int32_t overlay_margin_y = 100;

extern TEdBitmap overlay_bitmap;
extern PWin overlay_win;      // the whole bitmap
extern PWin overlay_view_win; // the view rectangle inside it

// Offsets of hex corner i (0..5 clockwise from the top) from the hex's flat centre.
int32_t hex_corner_dx(int32_t i);
int32_t hex_corner_dy(int32_t i);
// dy of corner i less the height of the corner's node, for a hex whose centre node is given.
int32_t hex_corner_y(int32_t i, int32_t node_col, int32_t node_row);

// Start values and the bitmap at the view's size plus the margins, in the current pixel format.
void overlay_create();
// Redraws the whole overlay for the current view rectangle.
void overlay_draw();
// Copies the overlay's view rectangle onto the target window; black pixels are skipped.
void overlay_paste(twin& target);
// Copies n pixels; a source pixel 0 leaves the destination pixel as it is.
void copy_row_transparent(const uint16_t* source, uint16_t* dest, int32_t n);
// The overlay of the whole map (the caller has set the view to it), grid always on, as a 24-bit
// bitmap with red registration marks, saved under the name resolved against the game archive's
// folder. Raises FileWriteError when the file cannot be written.
void overlay_export_bitmap(const std::string& file_name);
// The picture that export saves: the overlay of the view set to the whole map, with its marks.
TBmp24 overlay_export_image();

} // namespace kelm
