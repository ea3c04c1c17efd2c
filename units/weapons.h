// Weapons: the range tests, the choice of what to shoot at and the firing state machines of hand
// weapons, vehicle weapons, building turrets and behemoths. Every unit that can fire runs one
// weapon step per tick after all activities: the target choice (the first task, the attack
// activity, the previous target kept between searches, a fresh search on a fixed rhythm), then
// its kind's machine, which aims, counts the burst (strileni) and the reload (nabijeni) and
// calls vystreli on the ticks the attack type prescribes.
#pragma once

#include "rules/rule_blocks.h"

#include <cstdint>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;
class TQVBuilding;

// The attack a unit fires with: a human's active class attack, a vehicle's or building's weapon;
// none for others.
const tdefattack* unit_attack(const TQVUnit& u);

int32_t GetWeaponRadius(int32_t weapon);
bool UMikroWeapons_HasAttackGround(const TQVUnit& unit);
bool jednotka_v_dostrelu(const TQVUnit* unit, const TQVUnit* target);
bool misto_v_dostrelu(const TQVUnit* unit, int32_t x, int32_t y);
bool jednotka_muze_byt_v_dostrelu(const TQVUnit* unit, const TQVUnit* target, int32_t minrange,
                                  int32_t maxrange);
TQVUnit* zkus_nekam_utocit(TQVUnit& unit);
void vyber_cil_utoku(TQVUnit& unit, bool force);

void zpracuj_cinnost_pistole(TQVHuman& human);
void zpracuj_cinnost_zbrane(TQVVehicle& vehicle);
void zpracuj_cinnost_vnitrnich_zbrani(TQVBuilding& building);
void zpracuj_cinnost_zbrane_budovy(TQVBuilding& building);
void ProcessBehemoth(TQVVehicle& vehicle, bool component);

// The range test in the shape of the unit simulation's hook.
bool jednotka_v_dostrelu_hook(const TQVUnit& unit, const TQVUnit& target);
// One weapon tick of a unit: the target choice and its kind's firing step.
void weapons_tick(TQVUnit& unit, bool stopped);

} // namespace kelm
