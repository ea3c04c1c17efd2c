// Trees and boulders: each environment set holds numbered items, each item a short animation
// (trees sway). The obstacle's shadow and picture are registered for the frame.
#pragma once

#include "pictures/pic_registration.h"

namespace kelm {

struct tprekazka;

// The sway stops while vypnout_animace_stromu (pictures/draw_data.h) is set.
// "Assertion failure" for a set that is missing or too short, or an unknown obstacle type.
void predraw_prekazka_(tprekazka& o, TRegPic& rp);
// The same with the pixel point of the obstacle's hex (hex_coordinates) given: the frame has it
// already from the obstacle's rectangle against the view.
void predraw_prekazka_at_(tprekazka& o, TRegPic& rp, int32_t hex_px, int32_t hex_py);
// The picture of item cislo_v_sade of the set at this tick (before the type checks).
uint32_t obstacle_picture(const tprekazka& o);

} // namespace kelm
