// Keeping the view rectangle on the map.
#include "map/view_rect.h"

#include "map/hex_map.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"

namespace kelm {

// Holds the map view's rectangle, evens it out and clamps it to the map, and gives the picture
// geometry a copy that is refreshed on each call of its hook.
tmapviewrect mvr;

void NormalizeMvrXY() {
    if (!map) return;
    if (mvr.x & 1) --mvr.x;
    if (mvr.y & 1) --mvr.y;
    auto up = [](uint16_t& v) {
        if (v & 1) ++v;
    };
    up(mvr.dx);
    up(mvr.dy);
    up(mvr.idx);
    up(mvr.idy);
    const TRect& b = edit_mode ? map->maprect : map->scrollable_rect;
    const int32_t w = edit_mode ? mvr.dx : mvr.idx;
    const int32_t h = edit_mode ? mvr.dy : mvr.idy;
    if (mvr.x < b.Left) mvr.x = b.Left;
    if (mvr.y < b.Top) mvr.y = b.Top;
    // The right and bottom limits are applied last and win: a view 800 wide on bounds 0 to 600
    // ends at x = -200.
    if (mvr.x + w > b.Right) mvr.x = b.Right - w;
    if (mvr.y + h > b.Bottom) mvr.y = b.Bottom - h;
}

void mvr_publish() {
    DrawWorld.mvr = []() -> const TMvr* {
        static TMvr view;
        view.x = mvr.x;
        view.y = mvr.y;
        view.dx = mvr.dx;
        view.dy = mvr.dy;
        view.idx = mvr.idx;
        view.idy = mvr.idy;
        view.zoom = mvr.zoom;
        return &view;
    };
}

} // namespace kelm
