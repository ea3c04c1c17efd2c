// The phase steps handed to work outside the unit's own course; see phase_steps.h.
#include "units/phase_steps.h"

#include "map/grass.h"
#include "map/map_geometry.h"
#include "rules/hex_math.h"
#include "units/activity_codes.h"

namespace kelm {

namespace {

// Animation 10 bites the grass of the hex two steps ahead once, half way through its phases.
void graze(const TQVUnit& u) {
    if (u.typanim != anim_grazing || u.faze != u.nfazi / 2) return;
    const size_t d = u.smer % 6;
    const int32_t x = u.xs + 2 * dxh[d], y = u.ys + 2 * dyh[d];
    if (!invalid_hex(x, y)) ukousni_travu(x, y);
}

} // namespace

bool work_phase_step(TQVUnit& u, int32_t activity) {
    if (activity != act_animate) return false;
    graze(u);
    return true;
}

int32_t animation_phase_count(int32_t animation) {
    if (animation < 1 || animation >= static_cast<int32_t>(anim_nfazi.size())) return 1;
    return anim_nfazi[static_cast<size_t>(animation)];
}

} // namespace kelm
