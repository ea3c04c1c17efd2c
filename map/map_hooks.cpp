// The map's answers to the unit state's hooks, set together; see map_hooks.h.
#include "map/map_hooks.h"

#include "map/bases.h"
#include "map/face_portrait.h"
#include "map/power.h"
#include "map/sight.h"
#include "map/unit_stats.h"

namespace kelm {

void InstallMapStateHooks() {
    InstallPowerHooks();
    InstallBaseHooks();
    InstallUnitStatsHooks();
    InstallSightHooks();
    InstallFaceHooks();
}

} // namespace kelm
