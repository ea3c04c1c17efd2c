// Obstacles (see obstacles.h).
#include "drawing/obstacles.h"

#include "core/diag/assertion.h"
#include "drawing/sprite_tables.h"
#include "map/unit_placement.h"
#include "pictures/draw_data.h"
#include "pictures/view_geometry.h"
#include "rules/env_rules.h"
#include "session/game_clock.h"

#include <cmath>

namespace kelm {

namespace {

// Both the picture choice and the drawing get their rules here, so a set number outside
// 1..maxenviroments fails before any table is indexed with it.
const tdefenviroment& set_rules(const tprekazka& o) {
    KELM_ASSERT(o.sada >= 1 && o.sada <= maxenviroments);
    return defenviroments.enviroments[o.sada];
}

// The picture with the set's rules already found: the frame's registration has them at hand.
uint32_t picture_with(const tprekazka& o, const tdefenviroment& e) {
    const int64_t n = e.anim_count;
    // Items count from 1 and own n consecutive pictures: with n = 4, item 3 starts at 4 * 2 + 1 =
    // 9.
    int64_t p = n * (int64_t(o.cislo_v_sade) - 1) + 1;
    if (!vypnout_animace_stromu && n >= 2) {
        int64_t k;
        // At speed 7 a picture lasts 35 / 7 = 5 ticks. Adding the column shifts the phase, so
        // trees in a row do not sway in step. The modulo keeps the result within this item's
        // pictures.
        if (e.anim_speed >= 1)
            k = (int64_t(std::trunc(double(tick) / (35.0 / double(e.anim_speed)))) + o.xs / 5) % n;
        else
            k = ((tick / 3 + int64_t(o.xs)) / 5) % n;
        p += k;
    }
    return uint32_t(p);
}
} // namespace

uint32_t obstacle_picture(const tprekazka& o) {
    return picture_with(o, set_rules(o));
}

void predraw_prekazka_(tprekazka& o, TRegPic& rp) {
    int32_t x, y;
    hex_coordinates(o.xs, o.ys, x, y);
    predraw_prekazka_at_(o, rp, x, y);
}

// The item's pixel offset is added to the hex point, and shadow and picture share the result.
void predraw_prekazka_at_(tprekazka& o, TRegPic& rp, int32_t hex_px, int32_t hex_py) {
    int32_t x = hex_px, y = hex_py;
    const tdefenviroment& e = set_rules(o);
    const toffxy off = e.off_xy[o.cislo_v_sade]; // a byte: always inside the 400 entries
    const uint32_t p = picture_with(o, e);
    x += off.x;
    y += off.y;
    const TPicSet* set = pg_prostredi[o.sada].get();
    const uint16_t* pal = pp_prostredi[o.sada] ? pp_prostredi[o.sada]->data() : nullptr;
    const TPicSet* shadow = pg_prostredi_stin[o.sada].get();
    switch (o.typ) {
    case env_single_tree:
        KELM_ASSERT(set && set->GetPics_count() >= o.cislo_v_sade);
        // The shadow is registered before the tree, without a palette and with depth value 82
        // against the tree's 32.
        rp.add_(x, y, nullptr, p, shadow, 82);
        rp.add_(x, y, pal, p, set, 32);
        break;
    case env_boulder:
    case env_boulder_shadow:
        KELM_ASSERT(set && set->GetPics_count() >= o.cislo_v_sade);
        if (o.typ == env_boulder_shadow && shadow) rp.add_(x, y, nullptr, p, shadow, 82);
        rp.add_(x, y, pal, p, set, 32);
        break;
    default:
        KELM_ASSERT(false);
    }
}

} // namespace kelm
