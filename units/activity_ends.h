// Where a unit's current activity begins and ends: the hexes and directions fixed once, as the
// activity starts. The aim at a moving unit reads them, so the simulation fixes them itself, at
// the same step of the tick in every program; the drawing only turns them into pixel positions.
#pragma once

#include "rules/unit_classes.h"

#include <cstdint>

namespace kelm {

struct TActivityEnds {
    int32_t bx = 0, by = 0, bs = 0; // hex and direction at the beginning
    int32_t ex = 0, ey = 0, es = 0; // hex and direction at the end
    bool known = true;              // false for an activity the unit's kind does not have
};

// A human's work on a unit or a place (healing, repairing, building, taming, capturing, hiding,
// hacking, shifting, contaminating, dismantling): it stays on its hex while it works.
bool is_human_work_activity(int32_t activity);

// The begin and end of a human's or a vehicle's current activity, from its hex, facing, activity
// and step fields. A human inside a host begins and ends on the host's hex. It only reads, so it
// gives the same answer however often it is asked in a tick.
TActivityEnds activity_ends(const TQVUnit& unit);

// Stores the unit's begin and end (`b_hx`, `b_hy`, `b_s`, `e_hx`, `e_hy`, `e_s`).
void fix_activity_ends(TQVUnit& unit);

// Stores the begin and end of every placed human and vehicle whose activity is new this tick.
void fix_new_activity_ends();

} // namespace kelm
