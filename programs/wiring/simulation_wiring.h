// The simulation's wiring shared by the programs that play a mission (kelmfull, kelm_debug,
// kelm_headless, the dedicated server, and in part the editor's test play), called from each
// program's own wiring file, so that every player's game and the server tick alike. One line binds
// each hook.
#pragma once

namespace kelm {

// map and units: the wind, the craters' reset, the wild animals and work, with the tick digests'
// path-search credit: the world's own life, which the editor's test play runs too.
void WireWorldLife();
// map and units: the world's life, the fight and its field effects, a saved game's micro-logic
// values, a destroyed building's spawned humans and the objectives' section.
void WireSimulation();
// map: the crater an explosion leaves, where no drawing makes explosions (the explosion
// generator's picture step makes the crater in the game).
void WireExplosionCraters();
// session/control and session/orders: the saved game's sections of the bases, sight areas,
// attacks and corpses, the script's global data as its input file, and the replay's recording
// and playback.
void WireSavedGamesAndReplays();

} // namespace kelm
