// Goal marking: where a unit must stand to do its first task, written into the goal map of its
// size class before the path search runs (0 a full goal, 1..254 a partial goal whose total is
// raised by 5 per unit, 255 none), with the estimate centre and weight the search pulls towards.
#pragma once

#include "units/path_search.h"

#include <cstdint>

namespace kelm {

class TQVUnit;
struct thexshape;

// Marks the goals of the unit's first task and sets the estimate centre; false when the task
// kind has no marking in this class (the search then has no start and fails).
bool mark_goals(tsearch& s, TQVUnit& obj, TSearchClass cls);

// The marking procedures (value: the goal value written).
void priprav_cil1(tsearch& s, TQVUnit& obj, int32_t x, int32_t y, TQVUnit* cil);
void priprav_cil7(tsearch& s, TQVUnit& obj, int32_t x, int32_t y, TQVUnit* cil);
void priprav_cil_area1(tsearch& s, int32_t area);
void priprav_cil_area7(tsearch& s, int32_t area);
void priprav_cil_vezmi1(tsearch& s, int32_t x, int32_t y, int32_t value);
void priprav_cil_turn1(tsearch& s, int32_t x, int32_t y);
void priprav_cil_near1(tsearch& s, TQVUnit* cil, int32_t value);
void priprav_cil_entrance1(tsearch& s, TQVUnit& obj, TQVUnit* cil);
void priprav_cil_entrance7(tsearch& s, TQVUnit& obj, TQVUnit* cil);
void priprav_cil_zacouvej_ke_vchodu(tsearch& s, TQVUnit& obj, int32_t x, int32_t y, int32_t value);
void priprav_cil_zacouvej_k_hexu(tsearch& s, TQVUnit& obj, int32_t x, int32_t y, int32_t value);
void priprav_cil_prijed_pred_hex(tsearch& s, TQVUnit& obj, int32_t x, int32_t y, int32_t value);
int32_t priprav_cil_tounit1(tsearch& s, TQVUnit* cilobj, int32_t value);
void priprav_cil_tounit7(tsearch& s, TQVUnit* cilobj, int32_t value);
void priprav_cil_enter1(tsearch& s, TQVUnit* cil);
void priprav_cil_push1(tsearch& s, TQVUnit* cil);
void priprav_cil_uhni1(tsearch& s, TQVUnit& obj);
// Attack goals of a person: next to the target for melee, else the hexes in range.
void priprav_cil_att1_close(tsearch& s, int32_t xcil, int32_t ycil, TQVUnit* cil, int32_t Value);
void priprav_cil_att1(tsearch& s, TQVUnit& obj, int32_t xcil, int32_t ycil, TQVUnit* cil,
                      int32_t value);
// The same for vehicles: states (hex, facing towards the target).
void priprav_cil_att7_close(tsearch& s, TQVUnit& obj, int32_t xcil, int32_t ycil, TQVUnit* cil,
                            int32_t value);
// A vehicle reversing up to a unit or building (refuelling, helping to build, repairing).
void priprav_cil_zacouvej(tsearch& s, TQVUnit& obj, TQVUnit* cilobj, int32_t value);
void priprav_cil_att7(tsearch& s, TQVUnit& obj, int32_t xcil, int32_t ycil, TQVUnit* cil,
                      int32_t value);
void priprav_cil_uhni7(tsearch& s, TQVUnit& obj);
// Clears the record for the unit's class before the first goal of a marking of many goals (the
// target search's and the special goals'), and notes that goals exist.
void clear_before_first_goal(tsearch& s, const TQVUnit& obj);
// A vehicle of size 4 or a special chassis backing up to a building's entrances.
void priprav_cil_entrance10(tsearch& s, TQVUnit& obj, TQVUnit* cil);
// Around a building site of the unit's first task ('B', 'f'), when the building fits there or
// the units in the way can step aside.
void priprav_cil_stav(tsearch& s, TQVUnit& obj, int32_t value);
// The ring the unit's reach out from a shape placed at (x, y): people stand on it, vehicles
// stand on it with their backs to the shape.
void priprav_cil_prijed_k_shape(tsearch& s, TQVUnit& obj, int32_t x, int32_t y,
                                const thexshape& shape, int32_t value);
// The two states in front of a factory's gate from which a vehicle drives in.
void Priprav_cil_zajed_do_tovarny(tsearch& s, TQVUnit& obj, TQVUnit* cil, int32_t value);

} // namespace kelm
