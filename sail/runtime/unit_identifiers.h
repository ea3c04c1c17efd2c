// Unit identifiers: the script names of the map's units, which a mission's sources may use as
// constants. The table is built afresh when a script starts, and before a compile when there is
// none; a saved game brings its own back, and the game's end frees it. The compiler's lexer
// reads it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelm {

// Empties the table and fills it from the map (SailFillUnitIdentifiers).
void prepare_unit_identifiers();
void destroy_unit_identifiers();
bool unit_identifiers_exist();
// An empty table in place of the old one (a saved game's list is read into it).
void new_unit_identifiers();
// Adds a name (compared case-blind; the first of equal names wins); an empty name is ignored.
void add_unit_identifier(const std::string& name, int32_t unit);
bool is_unit_identifier(const std::string& s, int32_t& unit);
// Every name as first added, with its unit, in the table's order (by the name in lower case).
std::vector<std::pair<std::string, int32_t>> unit_identifier_list();
// Where the map's units come from: calls add_unit_identifier for each unit with a script name;
// empty until the map subsystem sets it.
extern std::function<void()> SailFillUnitIdentifiers;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_SAIL_RUNTIME_UNIT_IDENTIFIERS_SINGLE_HOOKS(X) X(kelm, SailFillUnitIdentifiers)

} // namespace kelm
