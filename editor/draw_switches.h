// The switches of the map view's drawing that the editor's layer panel, menus and tools change
// and its renderers read: which layers are hidden, the grid, the info numbers, the depth-buffer
// view, the selection display, and the requests for a full repaint and an overlay redraw.
// (Heights switched off is the picture geometry's own `vypnout_vysky`.)
#pragma once

#include <cstdint>

namespace kelm {

extern bool vypnout_teren;         // terrain layer hidden
extern bool vypnout_miniobj;       // grass layer hidden
extern bool vypnout_prekazky;      // environment layer hidden
extern bool vypnout_jednotky;      // unit layer hidden
extern bool vypnout_info;          // info layer hidden: only water outlines remain in the overlay
extern bool vypnout_water_info;    // water layer hidden: no water outlines
extern bool vypnout_sit;           // grid off
extern bool vypnout_hexy;          // hex drawing off
extern int32_t infomode;           // -1 info numbers off; bit 0 zeros too, bit 1 hexadecimal
extern bool show_objlayer_zbuffer; // the view shows the final layer's depth buffer
extern bool selection_shown;       // the hex selection is drawn
extern bool info_changed;          // the overlay must be redrawn
extern bool draw_full_repaint;     // the ground and objects must be drawn again in full

// Every switch back to its start value.
void reset_draw_switches();
// Marks the overlay for redrawing.
void draw_info_changed();
// Asks for a full repaint and an overlay redraw.
void draw_repaint();

} // namespace kelm
