// The built-ins that put scripted blasts and contamination into the fight's attack queue (429,
// 453, 489, 495): a kelmite blast sent to a hex, a mine exploding there, a kelmite deposit
// contaminated by a side, and the contamination an artefact leaves.
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/unit_services.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/threads.h"
#include "sail/world/world_builtins.h"
#include "units/attacks.h"
#include "units/combat_hooks.h"
#include "units/field_effects.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kelm {

namespace {

// Passed to the vybuch_generuj hook as the kind of explosion in impl_MineExplosion; the damage
// there is set apart from it, by typutoku_mina and Mine_Damage.
constexpr int32_t kMineExplosionKind = 5;
constexpr int32_t upgrade_contamination = 25;
constexpr int32_t SE_SibDepositContaminated = 11;

// A countdown of percent of a duration, kept within the tick counter's range.
int32_t share_of(int32_t duration, int32_t percent) {
    // The product is formed in 64 bits because it can pass the 32-bit range before the division:
    // 3000 percent of 1000000 is 3000000000, which comes back as 30000000. A negative percent ends
    // as 0.
    const int64_t t = int64_t{percent} * duration / 100;
    return static_cast<int32_t>(std::clamp<int64_t>(t, 0, std::numeric_limits<int32_t>::max()));
}

void impl_SendKelmiteRocket(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t x = a[0].i, y = a[1].i;
    if (invalid_hex(x, y)) return set_int(r, 0);
    Register_SpecAttack(KelmiteExplosion_Duration, typutoku_KelmiteExplosion, nullptr,
                        KelmiteExplosion_Damage, x, y, 0);
    set_int(r, 1);
}

// Two separate halves: the explosion effects run for any valid hex, while damage is queued only
// when the third argument is not 0. The result is 1 in both cases, so it doesn't tell whether
// damage was queued.
void impl_MineExplosion(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t x = a[0].i, y = a[1].i;
    if (invalid_hex(x, y)) return set_int(r, 0);
    // The hook may be unset, so it is tested before the call; the rest of the explosion goes on
    // without it.
    if (CombatHooks.vybuch_generuj)
        CombatHooks.vybuch_generuj(x, y, 6, kMineExplosionKind, 0, true);
    ExplosionEffect_on_hexes(nullptr, x, y);
    if (a[2].i != 0) registruj_utok(1, typutoku_mina, nullptr, Mine_Damage, x, y, 6);
    set_int(r, 1);
}

// Entries marked deleted can still stand in utoky and must not block a new contamination of the
// same hex.
bool contaminated(int32_t x, int32_t y) {
    return std::any_of(utoky.begin(), utoky.end(), [&](const tutok& u) {
        return !u.deleted && u.typ == typutoku_Contamination && u.xh == x && u.yh == y;
    });
}

void impl_Contaminate(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t side = a[0].i, x = a[1].i, y = a[2].i;
    // Set first, so that each early return below reports failure.
    set_bool(r, false);
    if (side < 0 || side > 9 || invalid_hex(x, y)) return;
    // The order of the checks matters: invalid_hex guards the index into hexes, and the range test
    // on entry guards the index into specs.
    const int32_t entry = hexes[y][x].spec;
    if (entry < 1 || entry > nspecs || specs[static_cast<size_t>(entry)].typ != 2) return;
    if (contaminated(x, y)) return;
    // The side's upgrade value acts as a percentage of the base damage: a base of 40 with a value
    // of 125 gives 50.
    const int32_t u = get_upgrade_value(upgrade_contamination, side);
    tdamage damage{};
    // Damage slots are counted from 1; the others keep the zero from the initialiser.
    for (size_t i = 1; i <= 3; ++i)
        damage[i] = static_cast<int32_t>(std::clamp<int64_t>(
            int64_t{Contamination_Damage[i]} * u / 100, std::numeric_limits<int32_t>::min(),
            std::numeric_limits<int32_t>::max()));
    Register_SpecAttack(Contamination_Duration, typutoku_Contamination, nullptr, damage, x, y, 0);
    // Raised only after the attack is registered, so a refused call sends no event to the script.
    SAIL_event3(SE_SibDepositContaminated, 0, x, y);
    set_bool(r, true);
}

void impl_ArtContamination(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t x = a[0].i, y = a[1].i;
    if (invalid_hex(x, y)) return set_bool(r, false);
    // The percentage shortens or lengthens the duration only; the damage stays the same. Unlike
    // impl_Contaminate, there is no test for contamination already on the hex, so repeated calls
    // each register an attack.
    Register_SpecAttack(share_of(KelmiteExplosion_Contamination_Duration, a[2].i),
                        typutoku_KelmiteExplosion_Contamination, nullptr,
                        KelmiteExplosion_Contamination_Damage, x, y, 0);
    set_bool(r, true);
}

} // namespace

// The handlers are local to this file, so scripts reach them only through these numbers. A changed
// number breaks the scripts that use it.
void register_attack_sail_functions() {
    register_sail_fce(429, impl_SendKelmiteRocket);
    register_sail_fce(453, impl_MineExplosion);
    register_sail_fce(489, impl_Contaminate);
    register_sail_fce(495, impl_ArtContamination);
}

} // namespace kelm
