// Weapons on vehicles and buildings and the muzzle flashes: the weapon picture chosen from the
// weapon's rotation type, the carrier's direction and tilt, the recoil, the rocket ignition
// flame, the flashes at the barrels, and the muzzle positions projectiles start from.
#pragma once

#include "pictures/pic_registration.h"

#include <array>
#include <cstdint>

namespace kelm {

class TQVUnit;

// Recoil offsets [amplitude 1.0, 2.0][drawing direction 0..35].
struct TRecoil {
    int8_t x = 0, y = 0;
};
extern std::array<std::array<TRecoil, 36>, 2> zaskubxy;
void predopocitej_zaskuby();

// One muzzle flash of set f (1..10) in firing phase a and direction s (0..35, "Assertion
// failure" otherwise), style t, drawn without depth buffer offset -z.
void kresli_vystrel_(TRegPic& rp, int32_t x, int32_t y, int32_t f, int32_t a, int32_t s, int32_t t,
                     int32_t z);
bool weap_can_rotate(const TQVUnit& u);
// A weapon whose weapon point lies at (x, y), on carrier picture B; sets the unit's muzzles.
void kresli_zbran_univ_(TRegPic& rp, int32_t x, int32_t y, int32_t swing, const uint16_t* pal,
                        int32_t B, int32_t chassis, int32_t weapon, TQVUnit& u, int32_t z);

} // namespace kelm
