// Task fulfilment: a unit without an activity works on the first task of its list. Tasks that can
// no longer be done are dropped (zkontroluj_aktualnost_ukolu); the idle decision may find work;
// then the first task becomes an activity: at once for tasks that need no walking, after a path,
// target or dodge search for the others (rationed by the credit of the tick), or, once arrived,
// the work the task asks for.
#pragma once

#include "rules/task_lists.h"
#include "rules/unit_classes.h"

#include <cstdint>

namespace kelm {

// The limit of one path search and of a dodge search.
constexpr int32_t kPathSearchLimit = 32000;
constexpr int32_t kDodgeSearchLimit = 250;

void pln_ukol(TQVUnit* unit);
bool zkontroluj_aktualnost_ukolu(TQVUnit* unit);
void zkus_neco_rict(TQVHuman* human);
// The tasks worked on even by a unit that is not ready (set_tasks_no_active).
bool is_task_no_active(ttaskkind kind);

} // namespace kelm
