// Humans inside a building and the vehicle a factory finished: what an occupant does with its
// tasks from inside (getting out by a free entrance, or getting out first to do the task
// outside), and the new vehicle driving out of its workshop or factory with its driver.
#pragma once

#include "rules/unit_classes.h"

namespace kelm {

// The tasks of a human whose jeuvnitr is a building.
void pln_ukol_v_budove(TQVHuman& human);
// The finished vehicle drives out of the factory; true when it left.
bool zkus_vyjet_z_budovy(TQVBuilding& factory);

} // namespace kelm
