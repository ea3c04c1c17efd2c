// The shared player notices wiring; see player_notices_wiring.h.
#include "programs/wiring/player_notices_wiring.h"

#include "front/game_notices.h"
#include "map/fog_of_war.h"
#include "rules/game_data.h"
#include "session/orders/order_executor.h"
#include "session/tick/game_tick_hooks.h"
#include "sound/exclamations.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_tick.h"

namespace kelm {

void WirePlayerNotices() {
    // sound: a human answers an order by voice.
    OrderHooks.PlayOrderAnswer = PlayOrderAnswer;
    // front: the local player's factory cannot pay for the vehicle ordered.
    OrderHooks.ConstructRefused = ConstructRefused;
    // rules: an order changed a selected unit: its info panel and icons are refreshed.
    OrderHooks.InfoChanged = [](TQVUnit& unit) { info_zmeneno_test(&unit, true); };
    // front: the local player became a spectator.
    OrderHooks.BecomeSpectator = BecomeSpectator;
    // units: a crate materialised where the local side can tell.
    UnitSimHooks.crate_discovered = announce_crate;
    // front: a deposit found is a hint at its hex.
    FogHooks.hint_at = HintAtHex;
    // front: the scripts' counters name the multiplayer players by position.
    GameTickHooks.player_name = MultiplayerPlayerName;
}

} // namespace kelm
