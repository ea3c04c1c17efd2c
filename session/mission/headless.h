// A mission run without a screen, for developers and tests: the game's archives of a game folder
// mounted, the rules read, a fresh session prepared, a mission loaded, then ticks run through a
// small interface and each tick summed up in a digest line.
//
// The simulation plugs in through TSimulationHooks: one game tick, the order intake and the
// path-search credit pool. Without them a tick advances the tick counter only, and the digest
// covers the loaded state, which is what a determinism check needs to compare: the same inputs
// must give the same lines, tick for tick, on every build.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelm {

struct TSimulationHooks {
    // Runs one game tick (the session's DoGameTick).
    std::function<void()> tick;
    // Hands an order message to the order queue; it is due at the tick it names.
    std::function<void(const std::string& message)> add_order;
    // The path search's credit pool.
    std::function<int32_t()> credit_pool;
};
extern TSimulationHooks SimulationHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_SIMULATION_HOOKS_FIELDS(X)                                                            \
    X(TSimulationHooks, tick)                                                                      \
    X(TSimulationHooks, add_order)                                                                 \
    X(TSimulationHooks, credit_pool)

// One game tick through the hook, or the tick counter advanced when no simulation is connected.
void run_tick();
// The current tick.
int32_t tick_now();

// The digest of the state: the tick, the random streams kept equal between peers and every unit
// and crate (number, kind, side, position, facing, health, activity, task kinds and targets), as a
// 64-bit FNV-1a sum.
uint64_t state_digest();
// Units in the table and crates in the list.
int32_t unit_count();
// "tick credit units digest", the digest as 16 hexadecimal digits.
std::string digest_line();
// One line per unit of the table, by number: "unit N KIND x=X y=Y dir=D side=S nation=N
// hp=H/M placed=P ident=I" and the fields of its kind (a human's class, sex, name, speaker,
// attributes, base skills, skills and experiences; a vehicle's chassis, engine, control, weapon and
// fuel; a building's type and level).
std::string unit_lines();
// The mission's own settings as loaded, one line each: "player" (the player's side), "fog" (the
// fog type) with "fogsides" (the fog groups of sides 1..8), "attitudes" (ten rows of ten digits,
// 0 neutral, 1 friend, 2 enemy), "technologies" (per technology ten columns: '-' same as
// default, 'D', 'E' or 'I'), "restrictions" (per building kind ten columns of 0 or 1), "campaign"
// (campaign and number), "author", "io" (working files on or off, input, output), "waves", "eagles"
// (eagles and small-bird chance), "water" (water colour, first wave factor and colour, hexadecimal)
// and "mousetexts".
std::string mission_settings_lines();

// Mounts the archives of a game folder (Data1, and data5 unless asked not to) and reads the
// rules; undone by the destructor. One at a time. The rules are read through the text readers'
// file hooks, which the program's wiring points at the stacks.
class THeadlessGame {
public:
    explicit THeadlessGame(const std::string& game_folder, bool with_data5 = true);
    ~THeadlessGame();
    THeadlessGame(const THeadlessGame&) = delete;
    THeadlessGame& operator=(const THeadlessGame&) = delete;
};

// Empties the tables of a session (units, crates, obstacles, map, sectors, specs, flags, sides)
// and seeds the random streams: what a new game starts from.
void prepare_session(int32_t seed);
// Frees what a session holds.
void close_session();

} // namespace kelm
