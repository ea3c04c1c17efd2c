// The work a task starts once its unit is there: a laboratory's research, a workshop's or
// factory's vehicle (paid from the base), a building's upgrade, a breastwork rebuilt; a builder
// founding a building on arrival; near the target, a human entering a building (or starting to
// capture an enemy's), taking material from a crate and delivering it to a store, a carrier's
// transport from a building, and the start of helping to build, repairing and healing.
#pragma once

#include "rules/task_lists.h"
#include "rules/unit_classes.h"

#include <cstdint>

namespace kelm {

// The construction time of a vehicle in a workshop (x 30) or factory (x 20) at the side's
// construction upgrade in percent: (weapon + chassis + engine + control time) x the factor x 100
// div the upgrade, plus 1. Any other building kind is the assertion failure
// "Unknown doba_konstrukce".
int32_t doba_konstrukce(int32_t building_kind, int32_t parts_time, int32_t upgrade8);
// The weapon's share of that time: weapons 8 and 48 take the side's upgrade 24 in percent.
int32_t weapon_construction_time(int32_t weapon, int32_t upgrade24);
// The phases of a research: its time x 50.
int32_t doba_vyzkumu(int32_t tech);

// Whether the base of a workshop or factory can pay for the vehicle (the orders' check of a
// construct order).
bool factory_can_pay(TQVBuilding& factory, int32_t chassis, int32_t engine, int32_t control,
                     int32_t weapon);

// The first task done at once by a building: research (i), construction (j), upgrade (b),
// rebuilding a breastwork (2, 3); false when the task is done with (it is then dropped).
bool work_task_at_once(TQVUnit& unit, tukol& task);
// The work that starts when the unit arrived: founding a building (B) or a behemoth's site (f),
// and the kinds of arrival_task_work; false for any other kind.
bool work_task_arrived(TQVUnit& unit, tukol& task);
// The checks near the target: entering (e), carrying (C, N, V, s, v), transport from a building
// (<; "Transport fatal error." for a carrier that is neither a person nor a vehicle), helping to
// build (h), repairing (o, r), healing (l); true when one acted or dropped the task.
bool work_task_near(TQVUnit& unit, tukol& task);

} // namespace kelm
