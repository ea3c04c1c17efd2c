// The unit tool's preview of what a unit would see or reach from a hex: marks on the hexes
// (`sight_mark`) that the overlay draws while the right button is held.
#pragma once

#include "editor/unit_placement.h"

#include <cstdint>

namespace kelm {

// The marks: seen at far range, seen at near range (and the observer's own hex), in direct-fire
// range, in indirect-fire range only, within a base's distance, within its bonus belt.
constexpr uint8_t mark_far_sight = 1, mark_near_sight = 2, mark_direct_fire = 4,
                  mark_indirect_fire = 8, mark_base_area = 16, mark_base_bonus = 32;

void clear_sight_marks();
// The game's sight walk from hex (x, y) with far range r and near range (2r + 2) div 3, without
// the fog: a range below -1 sees through everything with the absolute ranges.
void sight_preview(int32_t r, int32_t x, int32_t y);
// The hexes a unit at (x, y) with these attack ranges reaches by direct fire, else by indirect
// fire.
void range_preview(int32_t lower, int32_t upper, int32_t x, int32_t y);
// The hexes of a base around (x, y) and of its bonus belt.
void base_area_preview(int32_t x, int32_t y);

// The right-button preview at hex (x, y) for the unit the panel's settings describe: its sight,
// or with Ctrl its attack ranges (a building of kind 0 or 1: the base area). Nothing for the
// sources page or a choice the rules do not hold, and with Ctrl nothing unless the lower range is
// at least 1 and the upper one above 0.
void unit_tool_preview(const TUnitPanelSettings& s, bool ctrl, int32_t x, int32_t y);

} // namespace kelm
