// The goals of the path search's errands: crates to take, stores to unload at, places to collect,
// animals to tame, flight from a point or from enemies, places to contaminate; and the check that
// records a job when the unit already stands on one of its goals. Each builder writes into the
// goal map of the searching unit's class like the goal marking does.
#pragma once

#include "rules/task_lists.h"
#include "units/path_search.h"

#include <cstdint>

namespace kelm {

class TQVUnit;

// The goal value under the unit for the best job recorded (people start at 1000, vehicles 255).
extern int32_t posl_hodnota;

// Marks the goals of the special task kinds (take something, unload somewhere, collect, flee,
// contaminate a place, tame); false when the kind has none here. centre: whether the caller
// still puts the estimate centre on the task's target hex.
bool mark_errand_goals(tsearch& s, TQVUnit& obj, TSearchClass cls, bool& centre);

// The unit stands on a goal of job `ukol` for `cil`: it becomes the best job when its value is
// below posl_hodnota.
void zkontroluj_cil_pod_sebou1(tsearch& s, TQVUnit& obj, ttaskkind ukol, TQVUnit* cil);
void zkontroluj_cil_pod_sebou7(tsearch& s, TQVUnit& obj, ttaskkind ukol, TQVUnit* cil);

// Crates: the nearest crate to (cilxs, cilys) marked as goals, or none. Param1 is the wanted
// crate type (0 any but the artefact); odhrace, whether the player gave the order.
TQVUnit* Priprav_cil_vezmi(tsearch& s, TQVUnit& obj, TQVUnit* cil, int32_t Narocnost, bool odhrace,
                           int32_t Param1, int32_t cilys, int32_t cilxs);
bool Pridej_cil_vezmi(tsearch& s, TQVUnit& obj, TQVUnit* cil, int32_t cilxs, int32_t cilys,
                      int32_t Narocnost);
// Whether one of the two straight routes (row then column, or column then row) from (x, y) to
// (cx, cy) is passable for the unit.
bool Test_viability(const TQVUnit& obj, int32_t x, int32_t y, int32_t cx, int32_t cy);
// Stores: the nearest store marked as goals, or none.
TQVUnit* Priprav_cil_vyloz(tsearch& s, TQVUnit& obj, TQVUnit* cil);
void Pridej_cil_vyloz(tsearch& s, TQVUnit& obj, TQVUnit* cil);
void Priprav_cil_sbirej(tsearch& s, TQVUnit& obj, TQVUnit* cil, int32_t cilxs, int32_t cilys,
                        int32_t CrateType, bool odhrace, int32_t Param2);
void Priprav_cil_ochoc(tsearch& s, TQVUnit* cil);
void Priprav_cil_utec1(tsearch& s, int32_t x, int32_t y, int32_t Distance);
void Priprav_cil_utec7(tsearch& s, TQVUnit& obj, int32_t x, int32_t y, int32_t Distance);
void Priprav_cil_contaminate(tsearch& s, int32_t cilx, int32_t cily, int32_t Cena);
// Flight away from an enemy (or the point (x, y)) and every armed enemy near the unit.
void Priprav_cil_UtecOdNepritele(tsearch& s, TQVUnit& obj, TQVUnit* enemy, int32_t x, int32_t y);

} // namespace kelm
