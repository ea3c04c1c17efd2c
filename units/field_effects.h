// The effects an attack or a dying unit spreads over an area of the map: the kelmite blast ring by
// ring, the blast of an exploding unit or charge on the grass and its neighbours, the oil barrel,
// space shifting (units pushed away) and time shifting (an area slowed down), and the burning of
// map objects. The attack resolution reaches them through the fight's hooks, which the programs'
// wiring points here.
#pragma once

#include "units/attacks.h"

#include <cstdint>

namespace kelm {

class TQVUnit;

// One phase of the kelmite blast of the record: first on the units, then on the hexes.
void KelmiteRocketEffect(tutok& Utok, int32_t Faze);
void KelmiteRocketEffect_on_units(const tutok& Utok, int32_t Faze);
void KelmiteRocketEffect_on_hexes(tutok& Utok, int32_t Faze);
// The blast around the point (cilx, cily) when both are given, else around the unit; its kind
// follows the unit's (a blast without a unit is a crate's).
void ExplosionEffect_on_hexes(TQVUnit* obj, int32_t cilx, int32_t cily);
// The oil-barrel explosion at a hex: its blast, and the record's damage to the units on the hex
// and around it.
void DoOilBarrelAttack(int32_t xh, int32_t yh, const tutok& record);
// Every unit within five hexes of (x, y) but the record's attacker pushed away, by the push of its
// distance times percent / 100.
void DoSpaceShifting(int32_t x, int32_t y, int32_t percent, const tutok& record);
// One time-shifting field more (or less) over the hex and the rings up to Range.
void Register_TimeShifting(int32_t x, int32_t y, int32_t Range);
void Unregister_TimeShifting(int32_t x, int32_t y, int32_t Range);
// The map object on the hex turned into its burnt form; BurnEnvironment2 gives the generic
// remains one of nine pictures.
void BurnEnvironment(int32_t x, int32_t y);
void BurnEnvironment2(int32_t x, int32_t y);
// Whether the hex holds an object that burns and has not burnt yet.
bool CanBeBurned(int32_t x, int32_t y);
// The blocking and cost maps and every line of sight rebuilt, after a blast destroyed map objects.
void rebuild_maps();
// The burnt form of an environment type.
int32_t burnt_partner(int32_t type);

} // namespace kelm
