// The object layer: the finished picture of the map view, the ground and every map object (units,
// obstacles, crates, corpses, base flags and the remembered images of objects under fog) drawn
// into one 16-bit layer with depth values, of the view's size. Each frame it collects the
// picture registrations of the objects in the view, orders the units by the bottom edge of their
// pictures (far to near), and redraws only the rectangles that changed: static registrations add
// nothing, a scroll moves the existing picture, and the rectangle manager joins overlapping
// rectangles before they are drawn. The animation layer then draws on top of this picture.
//
// Fog levels given to the object drawing: 0 visible, 1 remembered (shown as last seen), 2 hidden.
#pragma once

#include "pictures/layer.h"
#include "pictures/pic_registration.h"
#include "pictures/rect.h"

#include <cstdint>
#include <vector>

namespace kelm {

class TQVUnit;
class TQVBuilding;
struct tBflag;
struct tmrtvola;
struct tprekazka;

// Object classes.
constexpr int32_t crebobjtype_jedn = 1; // units, crates, remembered buildings and crates
constexpr int32_t crebobjtype_prek = 2; // obstacles
constexpr int32_t crebobjtype_mrtv = 3; // corpses
constexpr int32_t crebobjtype_flag = 4; // base flags
constexpr int32_t crebobjtype_flek = 5; // ground spots

struct TRegObj {
    bool static_ = false; // the registration did not change this frame
    bool visible = false; // drawn again in the see-through pass
    int32_t typ = 0;
    int32_t y = 0; // minus the bottom edge of the picture
    TRegPic* rp = nullptr;
};

namespace U_objdraw {
extern PLayer layer;
extern POGLLayer ogllayer;
extern std::vector<TRegObj> reg_obj2;
extern int32_t nregobj2;
extern bool reg_obj_sort;
extern bool debug_objlayer_rect_mode, debug_ground_rect_mode, specsavemode;
// Hides ground spots.
extern bool vypnout_fleky;
// Rectangles redrawn by the last frame.
extern int32_t redrawn_rects;
// What the frames redrew since the program started: the frames prepared, the rectangles drawn
// again and their pixels, and the view's pixels in those frames. A logging run reports them
// period by period (the differences of two readings).
struct TRedrawTotals {
    int64_t frames = 0, rects = 0, pixels = 0, view_pixels = 0;
};
extern TRedrawTotals redrawn_totals;
} // namespace U_objdraw

void objdraw_init();
void objdraw_close();
void objdraw_resize();
void objdraw_tick();
// Registers every object, drops the registrations' change marks and the units' redraw flags
// (obj_delchange), and redraws the changed rectangles.
void objdraw_prepare();
// Clears the redraw flag `changed` of every unit of the table, once a frame has registered them.
void obj_clear_unit_changes();
void obj_draw2_reg_rp(TRegPic* rp, int32_t typ);
void obj_draw2_ro();
void obj_draw2(const TRect& r);
tlayer* get_it_obj();
TOGLLayer* get_it_obj_OGL();

// Whether the local player sees the unit: its fog group's count, the fog off, or the spectator.
bool unit_visible_to_player(const TQVUnit& u);
int32_t jakej_je_fog_pro_budovu(const TQVBuilding& b);

// An object leaves the map or is destroyed: its picture's place is redrawn, its registrations go.
// "procedure obj_draw_jednotka_opustila_mapu(obj:PQVUnit); " + the first error's message when a
// unit's cannot be freed.
void obj_draw_jednotka_opustila_mapu(TQVUnit& u);
void obj_draw_necojineho_opustilo_mapu(TRegPic*& rp1, TRegPic*& rp2);
void obj_draw_bflag_chcipla(tBflag& f);
void obj_draw_mrtvola_chcipla(tmrtvola& m);
void obj_draw_prekazka_chcipla(tprekazka& o);

} // namespace kelm
