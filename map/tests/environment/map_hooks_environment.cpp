// Tests of the areas above the map start with the map's answers to the unit state set, as every
// program's wiring sets them (WireMapState); a test may still set hooks of its own.
#include "map/testing/map_state_hooks.h"

#include <gtest/gtest.h>

namespace {

class TMapHooksEnvironment : public ::testing::Environment {
public:
    void SetUp() override { kelm::test::SetMapStateHooks(); }
};

// gtest's own registration of a global environment, before main runs.
[[maybe_unused]] ::testing::Environment* const map_hooks_environment =
    ::testing::AddGlobalTestEnvironment(new TMapHooksEnvironment);

} // namespace
