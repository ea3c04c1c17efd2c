// The headless world that kelm_sail's --world runs act on: the demo mission loaded into a
// windowless game, and the orders its scripts gave.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm::sailtool {

// Loads the mission of the game folder (empty: the program's folder) with the seed; false with
// the error's text when it cannot.
bool load_world(const std::string& game, const std::string& mission, int32_t seed,
                std::string& error);
// The orders the scripts gave since the last call, in order.
std::vector<std::string> take_orders();
// Frees the world before the program's static objects go.
void close_world();

} // namespace kelm::sailtool
