// The runner's multiplayer game: the program hosts (and joins its own host) or joins another
// runner over UDP, and plays the mission in lockstep through the game's own hooks: its orders go
// to the host, and each tick waits for the host's commands before it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelm::headless {

struct TMultiOptions {
    int32_t host_players = 0; // host a game for this many players (the hosting one included)
    std::string join;         // or join the host at "a.b.c.d" or "a.b.c.d:port"
    int32_t port = 0;         // the host's port; 0 for any free one
    std::string port_file;    // the host writes its port here; a joiner without one reads it
    int32_t speed = 127;      // ticks per second the host asks for (10..127)
    int32_t seed = 1;         // the game's random seed when hosting
    std::string map;          // the multiplayer map the host names for its game
};

// Hosts or joins and waits until the host starts the game. Raises an error when no game comes about
// within the time limits.
void enter_game(const TMultiOptions& options);
// The map folder of the game entered ("demo" of the host's "demo\Duel"), which every runner of
// the game plays.
std::string game_map();
// Loads the mission with load, runs the start tick, tells the host the map is loaded and waits
// until every player has loaded it.
void load_and_wait(const std::function<void()>& load);
// Waits until the host's commands for the next tick are there (an error when the host is lost
// or silent for too long).
void wait_for_tick();
// Leaves the game; the hosting program first waits (a while) for the others to leave.
void leave_game(const TMultiOptions& options);

} // namespace kelm::headless
