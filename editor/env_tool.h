// The environment tool's choices and its action on a hex: the set chosen on the "Environment"
// page, the object chosen in each set and its trunk offset, the random choices, and placing
// (Shift) or destroying (Alt) an environment object. Also the display names of the rules' sets.
#pragma once

#include "editor/selection_ops.h"
#include "rules/env_rules.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

struct TEnvSetChoice {
    int32_t object = 1; // 1 .. the set's object count
    int32_t trunk = 1;  // trunk offset 1 .. the set's object count
};

struct TEnvPage {
    int32_t current_set = 1; // 1..100
    std::array<TEnvSetChoice, maxenviroments + 1> sets{};
    // "Random" (shown) and "Random &Crown" (hidden unless shown).
    bool random_shown = true, random = false;
    bool random_crown_shown = false, random_crown = false;
};
extern TEnvPage env_page;

// The set's name as the page lists it: a known internal name by its display name, any other in
// lower case.
std::string env_set_display_name(const std::string& rules_name);
// The set's object count, 0 for a set the rules do not define.
int32_t env_set_object_count(int32_t set);
// One trunk offset back or forward among n, wrapping.
int32_t trunk_back(int32_t o, int32_t n);
int32_t trunk_forward(int32_t o, int32_t n);

// The environment tool at hex (x, y): Alt destroys the object there, Shift places the chosen
// object of the current set; true when the map changed.
bool env_tool_at_hex(int32_t x, int32_t y, const TShiftKeys& keys);

} // namespace kelm
