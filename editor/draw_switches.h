// The switches of the map view's drawing that the editor's layer panel, menus and tools change
// and its renderers read: which layers are hidden, the grid, the info numbers, the depth-buffer
// view, the selection display, and the requests for a full repaint and an overlay redraw.
// (Heights switched off is the picture geometry's own `vypnout_vysky`.)
//
// The layer switches are the game's frame preparation's own (drawing/frame_prepare.h):
// vypnout_teren terrain, vypnout_miniobj grass, vypnout_prekazky environment, vypnout_jednotky
// units, vypnout_info the info layer (only water outlines remain in the overlay),
// vypnout_water_info water outlines, vypnout_sit the grid, vypnout_hexy the hex drawing, each
// hidden when set; infomode -1 info numbers off, bit 0 zeros too, bit 1 hexadecimal;
// show_objlayer_zbuffer the view shows the final layer's depth buffer; draw_full_repaint the
// ground and objects must be drawn again in full.
#pragma once

#include "drawing/frame_prepare.h"

#include <cstdint>

namespace kelm {

extern bool selection_shown; // the hex selection is drawn
extern bool info_changed;    // the overlay must be redrawn

// Every switch back to its start value.
void reset_draw_switches();
// Marks the overlay for redrawing.
void draw_info_changed();
// Asks for a full repaint and an overlay redraw.
void draw_repaint();

} // namespace kelm
