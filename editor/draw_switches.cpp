// The drawing switches of the map view and their start values.
#include "editor/draw_switches.h"

#include "pictures/view_geometry.h"

namespace kelm {

bool vypnout_teren = false;
bool vypnout_miniobj = false;
bool vypnout_prekazky = false;
bool vypnout_jednotky = false;
bool vypnout_info = false;
bool vypnout_water_info = true;
bool vypnout_sit = false;
bool vypnout_hexy = false;
int32_t infomode = -1;
bool show_objlayer_zbuffer = false;
bool selection_shown = true;
bool info_changed = false;
bool draw_full_repaint = false;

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
