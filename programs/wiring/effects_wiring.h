// The animation layer's effects that every program drawing a game binds alike (kelmfull,
// kelm_debug, kelm_luaconsole, kelmed's test play): explosions, beams and double lasers, warps,
// water waves, birds and flies, and the vehicles' smoke, with their tables' lifecycle. The shots
// and explosions the fight starts, their sounds and their saved sections stay with each program.
// One line binds each hook.
#pragma once

namespace kelm {

void WireWorldEffects();

} // namespace kelm
