// What the mission maker connects, grouped by area: the only place in kelm_mkmission that sets
// hooks (the mission loader installs its own terrain and drive-test hooks when it loads).
#include "programs/kelm_mkmission/wiring.h"

#include "map/map_hooks.h"
#include "session/mission/map_stream.h"

namespace kelm::mkmission {

void WireKelmMkmission(TGroundAnims& anims) {
    // map: the units of the map reach power, bases, unit statistics, sight, faces and names.
    InstallMapStateHooks();
    // session/mission: the ground animations pass through untouched.
    MapFinishHooks.animground_clear = [&anims] { anims.clear(); };
    MapFinishHooks.animground_add = [&anims](int32_t slot, const std::string& path, int32_t x,
                                             int32_t y) { anims.emplace_back(slot, path, x, y); };
    MapFinishHooks.animground_list = [&anims](auto& list) { list = anims; };
}

} // namespace kelm::mkmission
