// Wounds: every hit on a unit goes through vyhodnot_zraneni, which turns an attack's damage
// triple into health points against the target's armour (and battle flags), grants the attacker
// experience by how dangerous the target is, hurts a vehicle's driver, turns neutral sides into
// enemies, spills cargo on heavy hits and breaks crates item by item. The loss itself and its
// side effects (sleep darts, the friendly-fire debt, the portrait flash, remarks, running away)
// are in ubliz.
#pragma once

#include "units/attacks.h"

#include <cstdint>

namespace kelm {

class TQVUnit;

// Hits make neutral sides enemies (a script variable).
extern bool autoenemy;
// Units lose no health (a debug switch of the program settings).
extern bool GodMode;

// The damage category of a target: 1 living, 2 vehicles, 3 buildings and crates.
int32_t typzr_of(const TQVUnit& cil);
// How dangerous a target is, for the experience its attacker gets.
double nebezpecnost(const TQVUnit& cil);

void vyhodnot_zraneni(const tdamage& zraneni, TQVUnit* cil, int32_t utocici_strana, double koef,
                      TQVUnit* utocnik, double expkoef);
void ubliz(TQVUnit& komu, int32_t jak, int32_t kdo_strana, bool Soporofic);

// Whether a sleep dart of jak points puts a unit of the health to sleep, with the threshold (250,
// 0 for a stimulated unit) and the draw r of 0..999 (drawn only when the dart is smaller than the
// health above the threshold).
bool sleep_dart_sleeps(int32_t health, int32_t jak, int32_t threshold, int32_t r);

// The nearest integer, halves to even.
int32_t round_even(double v);

} // namespace kelm
