// Map areas: named sets of hexes that a map or saved game defines. Scripts test whether units
// stand in them, the computer players pick hexes in them, the minimap tints them and the map
// view marks them with symbols. The map and save reader creates them; this file keeps each
// area's screen rectangle (the union of its hexes' rectangles) and the per-hex minimap mark
// (`area_mmap`, the last area marked wins) and removes areas.
#pragma once

#include "pictures/rect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t maxarea = 200;
constexpr int32_t maxareammap = 10;

// A hex mask: the hex (x0 + i, y0 + k) is at data[k * dx + i]; 1 member, 0 not. No data when
// dx or dy is not positive.
struct tselection {
    int32_t x0 = 0, y0 = 0;
    int32_t dx = 0, dy = 0;
    std::vector<uint8_t> data;
    // The positions of data that hold a value (a layer snapshot's hexes of the map), beside the
    // data because every byte value is a legal value; empty: every position holds one.
    std::vector<bool> held;
};

struct tarea {
    std::string name;
    uint32_t color = 0;
    uint8_t index_minimap = 0; // style 0..10; 0 not shown
    bool visible = false;
    char shortcut = ' ';
    std::unique_ptr<tselection> sel;
    TRect drawrect = nilrect;
};

extern std::array<std::unique_ptr<tarea>, maxarea + 1> areas; // entries 1..200; 0 unused
extern int32_t nareas;
// Per style 1..10: the minimap tint (0 none), the marker symbol set plus 1 (0 none), and
// whether only the border hexes are marked.
extern const std::array<std::array<int32_t, 3>, maxareammap + 1> area_mmap_colors;
extern std::array<int32_t, 10> area_shortcuts; // digit '0'..'9' -> area number, 0 none
extern int32_t active_area;
extern int32_t areanamenumber;

// The shortcut table entry of a digit key; none for any other character.
int32_t* area_shortcut_entry(char c);

void update_area_rect(int32_t n);
void actualize_area_mmap(int32_t a, bool full);
void actualize_area_mmaps();
void delete_area(int32_t n);
void delete_areas();
void dispose_selection(std::unique_ptr<tselection>& sel);
// The first of areas 1..nareas whose name is the text, letter case aside (the scripts name areas
// so); false when none is.
bool find_area_by_name(const std::string& name, int32_t& area);

} // namespace kelm
