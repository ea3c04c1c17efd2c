// Small look-ups about units that read the rules tables: a human's class and class type, a
// building type's kind, the building type of a kind and nation, and whether a human is an
// important character.
#pragma once

#include "rules/people_rules.h"

#include <cstdint>

namespace kelm {

class TQVUnit;

// The human's class; 0 for any other unit.
int32_t get_class(const TQVUnit& obj);
// The class type of the human's class (1..4 the four professions, 6 apeman, 7 critter,
// 8 tiger ...); 0 for any other unit or a class outside the table.
TClassType get_class_type(const TQVUnit& obj);
// The kind of a building type; 0 beyond the table.
int32_t get_kind(int32_t druh);
// The first building type 1..maxbuildings of the kind and nation; 0 when there is none.
int32_t try_find_building(int32_t nkind, int32_t nnation);
// As try_find_building; when there is none, the assertion failure
// "Building not found! [<kind>,<nation>]".
int32_t find_building(int32_t nkind, int32_t nnation);
// A human whose importance is above 99.
bool important_character(const TQVUnit& obj);

} // namespace kelm
