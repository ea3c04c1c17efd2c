// The game the dedicated server runs for its room: when the host starts a game the session loads
// the map the host chose (the multiplayer definition's map and random seed, in the game's own
// multiplayer start) and runs its start tick; while it runs, every tick whose commands the
// server's own client has taken from the host runs the game tick with them, so the server plays
// the same game as its clients; at the end or at a stop the session is closed. Drawing-free: the
// engine is started without its drawing, sound and interface hooks.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

class TDedicatedServer;

namespace dedi {

// Starts the game engine in its multiplayer form (the rules of the multiplayer folder); the order
// step takes the lockstep's orders (the wiring sets it). The game's archives must be mounted.
void StartServerEngine();
// Loads the room's game as every player of it loads it (StartMultiplayerSession) and runs its
// start tick; the map is "_Multiplayer\" and the map folder of the multiplayer definition. Raises
// the loaders' errors.
void LoadServerGame();
// Runs the ticks whose commands have arrived at the program's client, at most `limit` of them
// and never waiting for the host; how many ran.
int32_t StepServerGame(int32_t limit);
// The session's state as one line: "tick credit units digest" (the headless runner's digest).
std::string ServerGameDigest();
// Closes the session of the game (nothing when none is loaded).
void CloseServerGame();
// Closes the engine.
void StopServerEngine();

// Sets the server's load, step and close hooks to the above. `report`, when set, gets a line
// when a game is loaded ("game <map> seed <seed>") and when it ends ("game ended: " and the
// digest). `digests`, when set, gets the digest line of every tick the game runs, the start tick
// included, as kelm_headless prints them.
void InstallServerGame(TDedicatedServer& server, void (*report)(const std::string& line),
                       void (*digests)(const std::string& line) = nullptr);

} // namespace dedi
} // namespace kelm
