// Edits of the selected hexes at once (terrain, heights, water, grass, units, environment
// objects and resource sources), the fast settings of the hot commands by the active layer, the
// heights taken from an area, the Delete key by the active layer, and the description of the hex
// under the mouse that the main window's lower status bar shows.
#pragma once

#include "map/map_areas.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

// The number of terrain types of the rules (the terrain box's items).
int32_t terrain_type_count();
// The name of terrain type t (1..count) in the language of the rules; empty outside.
std::string terrain_type_name(int32_t t);

// The "(Selected Hexes)" buttons. Each acts on the hexes of the map whose selection bit is set
// and records its undo step first where it has one.
void apply_terrain_to_selected(int32_t terrain); // undo "Change Terrain Value"
void delete_units_in_selection();
void delete_env_in_selection();
void delete_grass_in_selection(); // undo "Remove grass"
void delete_water_in_selection(); // undo "Remove water terrain"
void raise_selected_hexes();      // undo "Change Height Value"
void lower_selected_hexes();      // undo "Change Height Value"
void equalize_selected_hexes();   // undo only with two or more selected
void delete_sources_in_selection();

// The hot commands' settings of the selected hexes: with a delta (+1, -1) a step, else the
// value. Heights stay within 0..255, terrain types step around 1..count, water levels do not
// go below 0.
void fast_set_heights(int32_t delta, int32_t value);
void fast_set_terrain(int32_t delta, int32_t value);
void fast_set_water(int32_t delta, int32_t value);
// A hot command item (tag 0..30 a value, 31 increase, 32 decrease) on the active layer: height
// (undo "Fast Height Setting"), terrain (undo "Fast Terrain Setting") or water; others nothing.
void hot_command(int32_t tag);
// The caption of hot command item i on the layer; empty for an item that is hidden there.
std::string hot_command_caption(int32_t layer, int32_t i);
// Whether the layer has hot commands (height, terrain, water).
bool layer_has_hot_commands(int32_t layer);

// Every selected hex outside the area's marked hexes gets the inverse-distance weighted mean of
// the marked hexes' heights (to the fourth power, halves to even); an empty mask changes
// nothing. Then the map is terraformed.
void set_heights_from_area(const tselection& mask);
// "Set Heights using Active Area": with an active area, the undo step and the heights.
void set_heights_using_active_area();
// "Apply Terraforming": the undo step and the whole map terraformed.
void apply_terraforming();

// The Delete key's question on the active layer (grass, environment, unit, water); empty where
// it does nothing.
std::string delete_in_selection_question(int32_t layer);
// The Delete key's operation on the active layer, after the question was answered yes.
void delete_in_selection(int32_t layer);

// The texts of the lower status bar's seven panels for hex (x, y): coordinates, terrain,
// height, water depth, slope, border state and the count of selected hexes. Panels the hex
// leaves alone keep the texts they have.
constexpr std::array<const char*, 7> hex_info_start_texts = {
    "Coords",        "Terrain",       "Height", "LabHladina", "(slope 1 in direction 0)",
    "(near border)", "Selected Hex's"};
void hex_info_texts(int32_t x, int32_t y, std::array<std::string, 7>& panels);
// The number of hexes of the map whose selection bit is set.
int32_t selected_hex_count();

} // namespace kelm
