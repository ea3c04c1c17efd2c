// What the mission maker connects, grouped by area: the only place in kelm_mkmission that sets
// hooks. Its census test (tests/wiring_census_test.cpp) requires every hook of the libraries it
// links to be set here or listed there as deliberately absent.
#include "programs/kelm_mkmission/wiring.h"

#include "programs/wiring/core_wiring.h"
#include "programs/wiring/world_wiring.h"
#include "session/mission/map_stream.h"

namespace kelm::mkmission {

void WireKelmMkmission(TGroundAnims& anims) {
    // core: the logs and crash reports go to the writable folder; the rules come through the
    // archive stacks (the main block reads the sources as plain files once the rules are read).
    WireDiagnostics();
    WireGameFiles();
    // map: the units of the map reach power, bases, unit statistics, sight, faces and names.
    WireMapState();
    // map, units and session/mission: terrain, move tests, the path search's information and the
    // scripts' unit identifiers, which loading the mission needs.
    WireMissionWorld();
    // session/mission: the ground animations pass through untouched.
    MapFinishHooks.animground_clear = [&anims] { anims.clear(); };
    MapFinishHooks.animground_add = [&anims](int32_t slot, const std::string& path, int32_t x,
                                             int32_t y) { anims.emplace_back(slot, path, x, y); };
    MapFinishHooks.animground_list = [&anims](auto& list) { list = anims; };
}

} // namespace kelm::mkmission
