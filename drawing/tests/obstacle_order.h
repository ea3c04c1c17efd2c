// The golden tests' way of drawing obstacles: each prepared at full sight and drawn back to front
// by the bottom edge of its picture, the order in which a frame stacks objects.
#pragma once

#include "drawing/object_frame.h"
#include "map/unit_placement.h"
#include "pictures/pic_registration.h"

#include <algorithm>
#include <vector>

namespace kelm::test {

template <typename Obstacles> void DrawObstaclesBackToFront(tlayer* layer, Obstacles&& each) {
    std::vector<TRegPic*> regs;
    each([&](tprekazka& o) {
        prep_prekazka_(o, 0);
        regs.push_back(o.draw_rp);
    });
    std::stable_sort(regs.begin(), regs.end(), [](TRegPic* a, TRegPic* b) {
        TRect ra, rb;
        a->get_rect(ra);
        b->get_rect(rb);
        return ra.Bottom < rb.Bottom;
    });
    for (TRegPic* rp : regs)
        draw_obj_(layer, *rp);
}

} // namespace kelm::test
