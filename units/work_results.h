// The work results: what one portion of work of a working unit does to its target. Healing and
// repairs add health and pay back or raise the target's friendly-fire debt; helping to build,
// research and a factory's construction add work phases; training only grants experience. Each
// grants the worker its experience and announces finished work.
#pragma once

#include "rules/unit_classes.h"
#include "units/unit_sim_hooks.h"

#include <cstdint>

namespace kelm {

// Dialogue log types and actions of the work's notices.
constexpr int32_t lt_Research = 3, lt_Building = 4, lt_Vehicle = 5, lt_Idle = 6;
constexpr int32_t la_CenterOnUnit = 1; // la_SelectUnit lives with the experience
// Debriefing events of finished constructions.
constexpr int32_t ev_vehicle_constructed = 0, ev_building_built = 1;

void vyhodnot_leceni(TQVHuman& doctor, TQVUnit* patient);
void vyhodnot_opravovani(TQVHuman& mechanic, TQVUnit* target);
void vyhodnot_pomstav(TQVUnit& worker, TQVUnit* target);
void vyhodnot_oprstav(TQVUnit& worker, TQVUnit* target);
void vyhodnot_vyzkum(TQVHuman& scientist, TQVUnit* target);
void vyhodnot_konstrukci(TQVHuman& mechanic, TQVUnit* target, bool Recycle);
void vyhodnot_trenink(TQVHuman& human, TQVUnit* target);

// The work activities' evaluation by kind (the shape of UnitSimHooks.work_result).
void work_result(TWorkResult kind, TQVUnit& worker, TQVUnit* target);

} // namespace kelm
