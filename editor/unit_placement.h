// Units made by the editor's unit panel: the panel's settings as one record (which the panel
// saves while a unit is being edited and puts back afterwards), the creation of humans,
// vehicles, buildings, crates and deposits from it through the game's creation records and
// checks, the create-unit tool's action on a hex, a unit copied back into the settings, the
// experience conversions of the human page and the unit list's commands on the unit table.
#pragma once

#include "editor/layer_windows.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

struct tdefbuilding;

class TQVUnit;

// The pages of the panel; their index is the unit kind − 1 (`panel_unit_kind`).
enum class TUnitPage : int32_t { human = 0, vehicle = 1, building = 2, sources = 3 };
// The sources page's choice.
enum class TSourceChoice : int32_t { crates = 0, oil = 1, kelmium = 2 };

// The panel's creation settings (TUnitCreateSettings). List choices are kept as the rules
// numbers their items carry, so that they survive the refill of the lists for another nation.
struct TUnitPanelSettings {
    int32_t nation = 1, side = 1, x = 20, y = 20, hitpoints = 1000, direction = 0;
    TUnitPage page = TUnitPage::human;
    int32_t sex_index = 0, speed = 10, strength = 10, importance = 0, class_number = 0;
    std::array<int32_t, 4> base_skills{}; // combat, engineering, mechanical, science
    std::array<int32_t, 4> skill_gains{}; // levels, or experience with set_experience
    int32_t face_number = 1, aggressiveness = 0, voice = 0;
    uint32_t side_colour = 0;
    std::string ident, gallery, speaker = "A", name;
    bool random_direction = true, gallery_face = false, set_experience = false;
    int32_t chassis = 0, control = 1, engine = 1, weapon = 0, fuel = 80;
    int32_t building_type = 0, level = 1, building_weapon = 0, lab1 = 0, lab2 = 0;
    int32_t cans = 0, oil = 0, kelmium = 0, step = 12;
    bool all_directions = false, build_stage = false;
    TSourceChoice source = TSourceChoice::crates;
    int32_t crate_page = 0, amount = 5;
    bool materialize = false, bonus = false;
};

// The unit being edited in the panel, none when none; the number the next creation asks for
// (0: a fresh one).
extern TQVUnit* edited_unit;
extern int32_t create_unit_number;
// The hex the map view flashes (the unit list's Focus) and the frames it still flashes.
extern int32_t flash_hex_x, flash_hex_y, flash_count;
// One frame of the flash on the view bitmap: on odd counts, while the hex lies on the map, a
// lime ring of radius 3 drawn with a 3-pixel pen around the hex's point in the view; the count
// goes down by one.
void draw_flash_mark(TEdBitmap& view);

// 1 human, 2 vehicle, 3 building, 4 sources, 255 otherwise.
int32_t panel_unit_kind(TUnitPage page);

// The rules' definition of a building type; null for a type the rules do not hold.
const tdefbuilding* building_def(int32_t type);

// What the panel reaches outside the game's tables: the unit list's refresh and the repaint.
// Refusals of the creation checks stay in errormesg, which the error bar shows.
struct TUnitPanelProcs {
    std::function<void()> refresh_unit_list;
    std::function<void()> repaint;
    // Zap: the interface face record of unit number `from` moves to number `to`.
    std::function<void(int32_t from, int32_t to)> move_face;
};
extern TUnitPanelProcs unit_panel_procs;

// Experience of `levels` levels above the base level b, in interface units (with a random part
// of the step to the next level from the unit creation stream); beyond level 10 that of level 10.
int32_t level_experience(int32_t base, int32_t levels);
// The levels above the base level b that experience e reaches.
int32_t experience_level(int32_t base, int32_t experience);
// Experience units per interface unit: 10 with the multiplayer tables, else 30.
int32_t experience_unit();
// The phase count of a building started under construction: the build time × 20 × 100 div the
// side's build-speed upgrade value (a value below 1 counts as 100).
int32_t build_stage_phases(int32_t build_time, int32_t upgrade_value);

// Creates the unit or units of the settings' page at the settings' hex. The identifier is
// used once (emptied); "All directions" makes six buildings stepping X and leaves X as it was.
// True when something was made; a refusal is left in errormesg.
bool create_unit_from_panel(TUnitPanelSettings& s);

// The create-unit tool on hex (x, y), with the keys held and the button pressed. `load` runs
// when a unit is to be loaded into the panel (it sets the controls from the settings).
struct TToolKeys {
    bool shift = false, alt = false;
};
enum class TToolButton { left, right, middle };
void create_tool_at_hex(int32_t x, int32_t y, TToolKeys keys, TToolButton button,
                        TUnitPanelSettings& s, const std::function<void()>& load);

// The unit's own settings over s (the copying part of loading a unit into the panel): nation,
// position, direction, hit points, identifier, side and the fields of its kind.
void unit_to_settings(const TQVUnit& unit, TUnitPanelSettings& s);
// Modify: with an edited unit, it is replaced by one made from s under its number. False when
// the new unit could not be made (the old one is gone then, as the panel's Modify does).
bool replace_edited_unit(TUnitPanelSettings& s);

// Destroys the unit, clearing ActiveUnit first when it is this one.
void destroy_editor_unit(TQVUnit* unit);
// A unit about to be destroyed, by any path (the map's close, the test play's fight): the unit
// panel no longer edits it.
void forget_destroyed_unit(TQVUnit& unit);

// The unit list's row for unit number n (columns "No." to "Nation"; a row without a unit has
// two cells) and its rows for the whole table.
std::vector<std::string> unit_list_row(int32_t n);
std::vector<std::vector<std::string>> unit_list_rows();

// "Remove selected" of the "Remove units" window: side_index 0 all sides, else side + 1;
// type_index 0 all types, else the unit kind 1..4.
struct TRemoveFilter {
    std::array<bool, 4> nations{};
    bool oil = false, kelmium = false;
    int32_t side_index = 0, type_index = 0;
};
void remove_selected_units(const TRemoveFilter& filter);
// "Remove ALL": every unit; deposits stay.
void remove_all_units();
// "Zap": the units renumbered 1..count in their order, each moving with its face record.
void zap_units();

} // namespace kelm
