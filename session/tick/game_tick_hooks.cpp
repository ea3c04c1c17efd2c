// The owners' procedures that the game tick's hooks hold by default, in the hooks' shapes.
#include "session/tick/game_tick_hooks.h"

#include "map/bases.h"
#include "map/cargo.h"
#include "map/unit_destruction.h"
#include "rules/game_constants.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "session/tick/game_tick.h"

namespace kelm::game_tick_default {

void create_corpse(TQVUnit& unit, int32_t kind) {
    if (kind == 1) {
        if (const TQVHuman* h = as_human(&unit)) create_coldmeat_human(*h);
    } else if (kind == 2) {
        if (const TQVVehicle* v = as_vehicle(&unit)) create_coldmeat_mastodont(*v);
    }
}

std::array<int32_t, 4> building_material(TQVBuilding& building, int32_t& distance) {
    tmaterial m{};
    if (founds_base(get_kind(building.druh)) && pool_of_base(building.base)) {
        for (size_t i = 1; i <= 3; ++i)
            m[i] = saturate_amount(int64_t{pool_material(building.base, static_cast<int32_t>(i))} -
                                   MatDiff);
        ReduceMaterialAfterExplosion(m);
        distance = 2;
    } else if (building.Dismantlement > 0) {
        GetMaterialFromDismantlement(&building, m, DismantleRatio);
        m[1] = saturate_amount(int64_t{m[1]} + 5);
        distance = 1;
    }
    return {m[0], m[1], m[2], m[3]};
}

void zpracuj_hlasky() {
    kelm::zpracuj_hlasky(time_tick);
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
