// The order intake's hooks for tests: the unit simulation takes its orders from the queue and
// the executor, and its task lists from the task-list operations, as every program's wiring binds
// them.
#pragma once

namespace kelm::test {

void SetOrderHooks();

} // namespace kelm::test
