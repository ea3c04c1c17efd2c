// Edits of the selected hexes, the hot commands, heights from an area and the hex status line.
#include "editor/hex_edits.h"

#include "editor/background_refresh.h"
#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "editor/sources.h"
#include "editor/terraform.h"
#include "editor/undo_store.h"
#include "editor/unit_placement.h"
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_preparation.h"
#include "map/unit_destruction.h"
#include "rules/hex_math.h"
#include "rules/rule_blocks.h"
#include "rules/sight_inputs.h"
#include "rules/world_rules.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelm {

namespace {

// Applies edits to the selected hexes, nearly all through for_selected_hexes, which hands over
// each hex with its selection bit set and reports a change to the sight inputs once after the
// pass. Edits that record an undo step do so before the first write; fast_set_heights and
// fast_set_terrain record none, so hot_command does it before calling them. Raising, lowering and
// equalising list the changed hexes and request a refresh, while the fast height settings
// terraform the map before returning. The hot commands follow active_layer; the deletion functions
// take the layer as an argument.
constexpr uint8_t water_terrain_a = 4, water_terrain_b = 5;
constexpr int32_t hot_increase = 31, hot_decrease = 32;
constexpr int32_t layer_height = 1, layer_terrain = 2, layer_grass = 3, layer_env = 4,
                  layer_unit = 5, layer_water = 7;

// Every edit of heights and water passes here: the edit may change what sight reads.
template <typename F> void for_selected_hexes(F f) {
    for_map_hexes([&](int32_t x, int32_t y) {
        // Only bit 0 counts as the selection; other bits of the field are ignored here.
        if (hexes[y][x].selected & 1) f(x, y, hexes[y][x]);
    });
    // Reported once after the loop rather than per hex, so a large selection costs one notice.
    sight_inputs_changed();
}

void edit_refreshed() {
    if (editor_procs.edit_refresh_proc) editor_procs.edit_refresh_proc();
}

// Raise, lower and equalise: the view terraformed at once, the whole map when editing pauses.
void quick_height_refresh() {
    request_full_update();
    request_background_refresh();
    edit_refreshed();
}

// Steps the height of each selected hex by delta. A hex whose result would leave 0..255 is
// skipped: it keeps its height and is not put on the change list. With delta +1, a hex at 254
// becomes 255 and a hex at 255 stays as it is.
void change_heights(int32_t delta) {
    // The undo step comes before the loop, while the hexes still hold their old heights.
    undo_save_heights("Change Height Value", true);
    for_selected_hexes([delta](int32_t x, int32_t y, thex& h) {
        const int32_t v = h.vyska2 + delta;
        if (v < 0 || v > 255) return;
        h.vyska2 = uint8_t(v);
        AddToHexChangeList(x, y, true);
    });
    quick_height_refresh();
}

// A byte stepped by the delta, or set to the value without one, held within 0..255.
uint8_t set_or_step(uint8_t v, int32_t delta, int32_t value) {
    // A delta of 0 means "use the value", so value 0 is a real setting and not a missing one. The
    // clamp runs on int before the narrowing: 255 stepped by +1 stays 255 instead of wrapping to
    // 0.
    return uint8_t(delta ? std::clamp(v + delta, 0, 255) : std::clamp(value, 0, 255));
}

} // namespace

int32_t terrain_type_count() {
    // The count is held to maxgrounds so that a type accepted by the checks against it is also a
    // valid index of defgrounds.grounds.
    return std::clamp(ngrounds, 0, maxgrounds);
}

std::string terrain_type_name(int32_t t) {
    // Types are numbered from 1, so index 0 of the table is refused like a type above the count.
    if (t < 1 || t > terrain_type_count()) return {};
    std::string name;
    get_string(defgrounds.grounds[size_t(t)].name, name);
    return name;
}

int32_t selected_hex_count() {
    int32_t n = 0;
    for_selected_hexes([&n](int32_t, int32_t, thex&) { ++n; });
    return n;
}

void apply_terrain_to_selected(int32_t terrain) {
    if (terrain < 1 || terrain > terrain_type_count()) return;
    undo_save_terrain("Change Terrain Value", true);
    for_selected_hexes([terrain](int32_t x, int32_t y, thex& h) {
        h.teren = uint8_t(terrain);
        AddToHexChangeList(x, y, false);
    });
    // Runs after the terrain loop: choosing type 5 also raises the water level of the same hexes
    // by one step, stopping at 255. Other types, type 4 included, leave the level alone.
    if (terrain == water_terrain_b) fast_set_water(+1, 0);
    refresh_heights_terrain();
    request_background_refresh();
}

void delete_units_in_selection() {
    // The destruction empties the hex's reference: it gets a copy.
    for_selected_hexes([](int32_t, int32_t, thex& h) {
        if (TQVUnit* unit = h.jedn) destroy_editor_unit(unit);
    });
    draw_repaint();
}

void delete_env_in_selection() {
    for_selected_hexes([](int32_t, int32_t, thex& h) {
        if (tprekazka* object = h.prek) destroy_enviroment(object);
    });
    draw_repaint();
}

void delete_grass_in_selection() {
    undo_save_grass("Remove grass", true);
    for_selected_hexes([](int32_t x, int32_t y, thex&) { znic_travu(x, y); });
    refresh_grass();
}

void delete_water_in_selection() {
    undo_save_terrain("Remove water terrain", true);
    for_selected_hexes([](int32_t, int32_t, thex& h) {
        // Only hexes of the two water types change to type 1; the water level below is cleared on
        // each selected hex whatever its terrain.
        if (h.teren == water_terrain_a || h.teren == water_terrain_b) h.teren = 1;
        h.hladina = 0;
    });
    uprav_mapu_bez_zmeny_vysek_ed();
    draw_repaint();
}

void raise_selected_hexes() {
    change_heights(+1);
}

void lower_selected_hexes() {
    change_heights(-1);
}

// Works in two passes: the first sums and counts, the second writes the mean. The undo step sits
// between them, so it is recorded only when there is something to level.
void equalize_selected_hexes() {
    int64_t sum = 0;
    int32_t count = 0;
    for_selected_hexes([&](int32_t, int32_t, thex& h) {
        sum += h.vyska2;
        ++count;
    });
    // One hex already equals its own mean, and with none selected the division below would be by
    // zero.
    if (count < 2) {
        ClearHexChangeList();
        return;
    }
    undo_save_heights("Change Height Value", true);
    // Integer division drops the fraction: heights 10, 11 and 11 give 32 / 3 = 10. A mean of bytes
    // fits a byte.
    const uint8_t mean = uint8_t(sum / count);
    for_selected_hexes([mean](int32_t x, int32_t y, thex& h) {
        h.vyska2 = mean;
        AddToHexChangeList(x, y, true);
    });
    quick_height_refresh();
}

void delete_sources_in_selection() {
    for_selected_hexes([](int32_t x, int32_t y, thex& h) {
        if (h.spec == 0) return;
        // The source is removed by its spec value, so the field is cleared only after the call.
        delete_source(x, y, h.spec);
        h.spec = 0;
    });
    draw_repaint();
}

void fast_set_heights(int32_t delta, int32_t value) {
    for_selected_hexes(
        [=](int32_t, int32_t, thex& h) { h.vyska2 = set_or_step(h.vyska2, delta, value); });
    terraform_and_update_map();
    draw_repaint();
    edit_refreshed();
}

void fast_set_terrain(int32_t delta, int32_t value) {
    const int32_t n = terrain_type_count();
    // Without terrain types the modulo below would divide by zero.
    if (n <= 0) return;
    // Terrain steps around 1..n: the type is shifted to 0-based, stepped, wrapped and shifted
    // back. With n = 5, type 5 stepped by +1 gives (5 + 5 + 1 - 1) % 5 + 1 = 1, and type 1 stepped
    // by -1 gives 4 % 5 + 1 = 5. A value outside 1..n leaves the hexes as they are.
    for_selected_hexes([=](int32_t, int32_t, thex& h) {
        if (delta)
            h.teren = uint8_t(((h.teren + n + delta - 1) % n + n) % n + 1);
        else if (value >= 1 && value <= n)
            h.teren = uint8_t(value);
    });
    uprav_mapu_bez_zmeny_vysek_ed();
    draw_repaint();
    edit_refreshed();
}

void fast_set_water(int32_t delta, int32_t value) {
    // The water level is a byte: it stays within 0..255.
    for_selected_hexes(
        [=](int32_t, int32_t, thex& h) { h.hladina = set_or_step(h.hladina, delta, value); });
    draw_repaint();
    edit_refreshed();
}

bool layer_has_hot_commands(int32_t layer) {
    return layer == layer_height || layer == layer_terrain || layer == layer_water;
}

std::string hot_command_caption(int32_t layer, int32_t i) {
    // The ampersand before the number marks a menu access key, which is a single character, so
    // only items up to 9 get one: "Set height &7" but "Set height 12".
    const auto numbered = [i](const char* text) {
        return std::string(text) + (i <= 9 ? " &" : " ") + std::to_string(i);
    };
    switch (layer) {
    case layer_height:
        if (i == hot_increase) return "&Increase Height";
        if (i == hot_decrease) return "&Decrease Height";
        return numbered("Set height");
    case layer_terrain:
        if (i == hot_increase) return "&Next Terrain";
        if (i == hot_decrease) return "&Previous Terrain";
        // Terrain items beyond the types of the rules get an empty caption, so the menu follows
        // terrain_type_count.
        if (i < 1 || i > terrain_type_count()) return {};
        return "Set &" + terrain_type_name(i);
    case layer_water:
        if (i == hot_increase) return "&Increase Water Level";
        if (i == hot_decrease) return "&Decrease Water Level";
        return numbered("Set Water Level");
    default:
        return {};
    }
}

void hot_command(int32_t tag) {
    // Tags 31 and 32 become a step of +1 or -1 with value 0; any other tag is passed on as the
    // value itself with delta 0, which the setters read as "set".
    const int32_t delta = tag == hot_increase ? 1 : tag == hot_decrease ? -1 : 0;
    const int32_t value = delta ? 0 : tag;
    switch (active_layer) {
    case layer_height:
        undo_save_heights("Fast Height Setting", true);
        fast_set_heights(delta, value);
        break;
    case layer_terrain:
        undo_save_terrain("Fast Terrain Setting", true);
        fast_set_terrain(delta, value);
        break;
    case layer_water:
        fast_set_water(delta, value);
        break;
    default:
        break;
    }
}

void set_heights_from_area(const tselection& mask) {
    struct TMarked {
        int32_t x, y, h;
    };
    // The marked hexes are gathered once with their heights, so the loop over the selection need
    // not walk the whole mask for each hex. Parts of the mask that lie off the map are left out.
    std::vector<TMarked> marked;
    for (int32_t k = 0; k < mask.dy; ++k)
        for (int32_t i = 0; i < mask.dx; ++i) {
            const size_t at = size_t(k) * size_t(mask.dx) + size_t(i);
            const int32_t x = mask.x0 + i, y = mask.y0 + k;
            if (at < mask.data.size() && (mask.data[at] & 1) && !invalid_hex(x, y))
                marked.push_back({x, y, hexes[y][x].vyska2});
        }
    // With no marked hex both sums below would stay 0 and the mean would be 0 / 0.
    if (marked.empty()) return;
    const auto in_mask = [&mask](int32_t x, int32_t y) {
        const int32_t i = x - mask.x0, k = y - mask.y0;
        // The column must be checked before the flat index is formed: with dx = 10, column -1 of
        // row 2 would give index 19, the last cell of row 1.
        if (i < 0 || k < 0 || i >= mask.dx || k >= mask.dy) return false;
        const size_t at = size_t(k) * size_t(mask.dx) + size_t(i);
        return at < mask.data.size() && (mask.data[at] & 1) != 0;
    };
    for_selected_hexes([&](int32_t x, int32_t y, thex& h) {
        // Marked hexes keep their heights. Skipping them also keeps the distance below from being
        // zero, which would give an infinite weight.
        if (in_mask(x, y)) return;
        double num = 0, den = 0;
        for (const TMarked& m : marked) {
            const double d = vzdalenost(x, y, m.x, m.y);
            // The fourth power makes near hexes dominate: height 100 at distance 1 and 200 at
            // distance 2 weigh 1 and 1/16, giving 112.5 / 1.0625 = 105.9, stored as 106.
            const double w = 1.0 / (d * d * d * d);
            num += m.h * w;
            den += w;
        }
        h.vyska2 = uint8_t(std::clamp(std::nearbyint(num / den), 0.0, 255.0));
    });
    terraform_and_update_map();
    draw_repaint();
    edit_refreshed();
}

void set_heights_using_active_area() {
    // Areas are numbered from 1 to nareas inclusive. Both the area and its selection must exist
    // before the undo step is recorded.
    if (active_area < 1 || active_area > nareas || !areas[size_t(active_area)] ||
        !areas[size_t(active_area)]->sel)
        return;
    undo_save_heights("Modify Heights by Area", true);
    set_heights_from_area(*areas[size_t(active_area)]->sel);
}

void apply_terraforming() {
    undo_save_heights("Apply Terraforming", true);
    terraform_and_update_map();
    draw_repaint();
    edit_refreshed();
}

std::string delete_in_selection_question(int32_t layer) {
    switch (layer) {
    case layer_grass:
        return "Really remove grass in selection ?";
    case layer_env:
        return "Really remove environment in selection ?";
    case layer_unit:
        return "Really remove units in selection ?";
    case layer_water:
        return "Really remove water in selection ?";
    default:
        return {};
    }
}

void delete_in_selection(int32_t layer) {
    switch (layer) {
    case layer_grass:
        delete_grass_in_selection();
        break;
    case layer_env:
        delete_env_in_selection();
        break;
    case layer_unit:
        delete_units_in_selection();
        break;
    case layer_water:
        delete_water_in_selection();
        break;
    default:
        break;
    }
}

void hex_info_texts(int32_t x, int32_t y, std::array<std::string, 7>& panels) {
    // Without a map all seven panels keep their texts, the selection count included.
    if (!map) return;
    panels[0] = "Coords: x " + std::to_string(x) + " y " + std::to_string(y);
    // Off the map only the coordinates, border state and selection count are written; the terrain,
    // height, water and slope panels keep the last hex's texts.
    if (invalid_hex(x, y)) {
        panels[5] = "(out of map)";
    } else {
        const thex& h = hexes[y][x];
        // Depth is the level above the ground: height 10 with level 14 shows 4, and a level equal
        // to the height counts as dry.
        panels[3] = h.vyska2 < h.hladina ? "water: " + std::to_string(h.hladina - h.vyska2)
                                         : std::string("water: -");
        // By the hex kind 1..5; other kinds leave the panel as it was.
        static const char* const borders[6] = {nullptr,           "",         "(near border)",
                                               "(near withdraw)", "(border)", "(withdraw)"};
        // The range check guards the table index and keeps the null entry 0 from being assigned to
        // a string.
        if (h.typ >= hexnormalni && h.typ <= hexustupovy) panels[5] = borders[h.typ];
        panels[1] = "Terrain: " + terrain_type_name(h.teren);
        panels[2] = "Height: " + std::to_string(h.vyska2);
        // The slope byte holds the steepness times 8 plus the direction: 19 reads as slope 2 in
        // direction 3. Values 0..7 have steepness 0 and show as flat.
        panels[4] = h.svah > 7 ? "(slope " + std::to_string(h.svah / 8) + " in direction " +
                                     std::to_string(h.svah % 8) + ")"
                               : std::string("(flat)");
    }
    panels[6] = "Selected: " + std::to_string(selected_hex_count());
}

} // namespace kelm
