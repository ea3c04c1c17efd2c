// The owners' procedures that the game tick's hooks hold by default, in the hooks' shapes.
#include "session/tick/game_tick_hooks.h"

#include "map/cargo.h"
#include "map/unit_destruction.h"
#include "rules/unit_classes.h"

namespace kelm::game_tick_default {

void create_corpse(TQVUnit& unit, int32_t kind) {
    if (kind == 1) {
        if (const TQVHuman* h = as_human(&unit)) create_coldmeat_human(*h);
    } else if (kind == 2) {
        if (const TQVVehicle* v = as_vehicle(&unit)) create_coldmeat_mastodont(*v);
    }
}

void MaterialOut(int32_t x, int32_t y, const std::array<int32_t, 4>& material, int32_t distance) {
    tmaterial m{};
    for (size_t i = 1; i <= 3; ++i) {
        m[i] = material[i];
        m[0] += material[i];
    }
    kelm::MaterialOut(m, x, y, distance);
}

} // namespace kelm::game_tick_default
