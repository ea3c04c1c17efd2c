// What the mission maker connects, grouped by area: the only place in kelm_mkmission that sets
// hooks. Its census test (tests/wiring_census_test.cpp) requires every hook of the libraries it
// links to be set here or listed there as deliberately absent.
#include "programs/kelm_mkmission/wiring.h"

#include "map/wind.h"
#include "programs/wiring/core_wiring.h"
#include "programs/wiring/world_wiring.h"
#include "session/mission/map_stream.h"

namespace kelm::mkmission {

void WireKelmMkmission(TPassedThrough& passed) {
    // core: the logs and crash reports go to the writable folder; the rules come through the
    // archive stacks (the main block reads the sources as plain files once the rules are read).
    WireDiagnostics();
    WireGameFiles();
    // map: the units of the map reach power, bases, unit statistics, sight, faces and names.
    WireMapState();
    // map, units and session/mission: terrain, move tests, the path search's information and the
    // scripts' unit identifiers, which loading the mission needs.
    WireMissionWorld();
    // session/mission: the ground animations and the micro-logic values pass through untouched.
    TGroundAnims& anims = passed.anims;
    MapFinishHooks.animground_clear = [&anims] { anims.clear(); };
    MapFinishHooks.animground_add = [&anims](int32_t slot, const std::string& path, int32_t x,
                                             int32_t y) { anims.emplace_back(slot, path, x, y); };
    MapFinishHooks.animground_list = [&anims](auto& list) { list = anims; };
    MicrologicHooks.get = [&passed](int32_t& credits, int32_t& first_unit) {
        credits = passed.credits;
        first_unit = passed.first_unit;
    };
    MicrologicHooks.set = [&passed](int32_t credits, int32_t first_unit) {
        passed.credits = credits;
        passed.first_unit = first_unit;
    };
    // map: the wind a map was saved with, held to the wind's range as the game reads it.
    MicrologicHooks.get_wind_time = get_wind_time;
    MicrologicHooks.set_wind_time = set_wind_time;
    MicrologicHooks.get_wind = get_wind;
    MicrologicHooks.set_wind = set_wind;
}

} // namespace kelm::mkmission
