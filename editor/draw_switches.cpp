// The drawing switches of the map view and their start values.
#include "editor/draw_switches.h"

#include "pictures/view_geometry.h"

namespace kelm {

// Keeps the drawing switches and request flags of the map view; the request functions merely set
// flags and draw nothing themselves.
bool selection_shown = true;
bool info_changed = false;

void reset_draw_switches() {
    vypnout_vysky = false;
    vypnout_teren = false;
    vypnout_miniobj = false;
    vypnout_prekazky = false;
    vypnout_jednotky = false;
    vypnout_info = false;
    vypnout_water_info = true;
    vypnout_sit = false;
    vypnout_hexy = false;
    infomode = -1;
    show_objlayer_zbuffer = false;
    selection_shown = true;
    // Both requests are cleared too, so a reset does not itself ask for a repaint.
    info_changed = false;
    draw_full_repaint = false;
}

void draw_info_changed() {
    info_changed = true;
}

void draw_repaint() {
    draw_full_repaint = true;
    info_changed = true;
}

} // namespace kelm
