// The mission start's wiring that every program running the game engine shares (kelmfull,
// kelm_debug, kelm_luaconsole, kelmed, the dedicated server, kelm_headless's multiplayer game),
// called from each program's own wiring file beside WireSessionServices.
#pragma once

namespace kelm {

// session/mission and sail: a session's mission is read by the mission loader, and every load
// prepares the loaded script to run; rules: the engine's close forgets the multiplayer map
// descriptions, which the next start reads again in its language and mod.
void WireMissionStart();

} // namespace kelm
