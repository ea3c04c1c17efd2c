// The mission start's wiring; see mission_start_wiring.h.
#include "programs/wiring/mission_start_wiring.h"

#include "rules/display_texts.h"
#include "sail/compiler/driver.h"
#include "session/control/game_engine.h"
#include "session/control/game_session.h"
#include "session/mission/mission_load.h"

namespace kelm {

// Hands the session its mission loader and script preparation and the engine its closing step, by
// plain assignment, so a later binding replaces these.
void WireMissionStart() {
    // The hook carries only the name, so load_mission's second argument is fixed at true here.
    SessionHooks.load_mission = [](const std::string& name) { load_mission(name, true); };
    SessionHooks.PrepareToRun = PrepareToRun;
    EngineHooks.free_multi_descriptions = [] { MultiDescWri.reset(); };
}

} // namespace kelm
