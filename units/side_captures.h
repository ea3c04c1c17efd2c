// Units taken over by another side at the end of a work activity: a building captured by the
// unit that entered it (its base, extensions and power follow), and a vehicle taken by a hacker
// whose effort reached the threshold (it moves to a new slot of the unit table).
#pragma once

#include "rules/unit_classes.h"

#include <cstdint>

namespace kelm {

// Debriefing events of captures, numbered as the debriefing's event table numbers them.
constexpr int32_t debrief_building_captured = 3;
constexpr int32_t debrief_capture_building = 5;
// The scripts' event of a captured building.
constexpr int32_t ev_script_building_captured = 14;

// The capture of the building in the capturer's cilcinnosti, when it may be taken.
void complete_building_capture(TQVUnit& capturer);
// The hacker's target vehicle changes to the hacker's side.
void complete_vehicle_hack(TQVUnit& hacker);
// The shape of UnitSimHooks.complete_work_activity: the captures of activities 36 and 44;
// false, so that the common idle part of the completion follows.
bool complete_capture_activity(TQVUnit& unit, int32_t activity);

} // namespace kelm
