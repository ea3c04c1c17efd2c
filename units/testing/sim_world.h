// A headless simulation world for tests and benchmarks: a flat map with a frame of border hexes
// and its prepared terrain, the demo rules as the build packs them, units placed on it, the
// random streams seeded, the game's own path search and drive tests, and stand-ins for the parts
// of the game the unit simulation reaches through its other hooks: a dodge search that takes the
// first free neighbour off the requester's path, the task-list operations and unit destruction.
// Every hook call that a test may want to see is recorded.
//
// The world steps by its `step` procedure: the unit tick alone here; the game tick's world sets it
// to DoGameTick. One world at a time: it owns the global tables while it lives.
#pragma once

#include "rules/task_lists.h"
#include "rules/unit_classes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm::test {

struct THookCall {
    std::string hook;
    int32_t unit = 0;
    int32_t a = 0, b = 0;
    bool operator==(const THookCall&) const = default;
};

class TSimWorld {
public:
    // A map of cols x rows hexes; the streams seeded with seed.
    explicit TSimWorld(int32_t cols = 30, int32_t rows = 30, int32_t seed = 12345);
    ~TSimWorld();
    TSimWorld(const TSimWorld&) = delete;
    TSimWorld& operator=(const TSimWorld&) = delete;

    // Loads the demo rules once per process (they stay loaded).
    static void LoadDemoRules();

    // A human of the class at the hex, placed, facing `facing`, with the speed given.
    TQVHuman* AddHuman(int32_t x, int32_t y, int32_t side = 1, int32_t cls = 1, int32_t facing = 0,
                       int32_t speed = 10);
    // A placed building of the type (nation 1, full health, level 1) at the hex; its base found
    // or joined as a new building's is.
    TQVBuilding* AddBuilding(int32_t type, int32_t x, int32_t y, int32_t side = 1);
    // A placed vehicle of the chassis (nation 1, full health, engine, control and weapon 1,
    // fuel 10000) at the hex.
    TQVVehicle* AddVehicle(int32_t x, int32_t y, int32_t chassis = 3, int32_t side = 1);
    // A hex made rock, impassable to the path search and the move tests.
    void Block(int32_t x, int32_t y);

    // Appends a task as a player's order (patrol: part of a patrol loop).
    static void Order(TQVUnit* unit, ttaskkind kind, int32_t x, int32_t y,
                      TQVUnit* target = nullptr, bool patrol = false, bool player = true);

    // Runs the world's step n times.
    void Run(int32_t n);
    std::function<void()> step;

    // The centre of the map, and a hex well inside it.
    int32_t cx() const;
    int32_t cy() const;

    std::vector<THookCall> calls;
    // The hooks the world installs, for tests that wrap one.
    void InstallHooks();

private:
    std::vector<std::pair<int32_t, int32_t>> blocked_;
};

// The phases of one step of a unit of speed `rychlost` over a cost: the map's formula.
int32_t StepPhases(int32_t rychlost, int32_t cost);
// The cost of a step on the world's flat ground.
constexpr int32_t kFlatCost = 25;

} // namespace kelm::test
