// Selection, masks, layer snapshots and area editing.
#include "editor/area_editing.h"

#include "editor/undo_store.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_preparation.h"
#include "pictures/colour_formats.h"
#include "rules/random_streams.h"
#include "rules/sight_inputs.h"

#include <cstdio>

namespace kelm {

namespace {

// Copies the hex selection and the height, terrain and grass layers of the map into masks and
// snapshots and writes them back, and manages the numbered areas, whose shapes are such masks.
// Areas sit in slots 1 to nareas. A shortcut digit is kept twice, in the area and in the shortcut
// table, so the two must change together. Combining an area with the selection works through the
// live selection flags of the hexes. The panel commands at the end check their numbers, do the
// change and then call areas_changed.
template <typename F> void for_map_nodes(F f) {
    if (!map) return;
    for (int32_t y = map->nminy; y <= map->nmaxy; ++y)
        for (int32_t x = map->nminx[size_t(y)]; x <= map->nmaxx[size_t(y)]; ++x)
            f(nodes[y][x]);
}

// Every position of a mask that lies on the map, with its byte.
template <typename F> void for_mask_hexes(const tselection& s, F f) {
    for (int32_t k = 0; k < s.dy; ++k)
        for (int32_t i = 0; i < s.dx; ++i) {
            const size_t at = size_t(k) * size_t(s.dx) + size_t(i);
            // Bytes are stored row by row; a mask with fewer bytes than its box needs ends the
            // walk early.
            if (at >= s.data.size()) return;
            const int32_t x = s.x0 + i, y = s.y0 + k;
            if (!invalid_hex(x, y)) f(x, y, s.data[at]);
        }
}

// A heights or terrain snapshot: the map's bounding box from hex (0, 0), with the positions of
// the map's hexes marked as held (a height of 255 is a height like any other).
template <typename Field> PSelection layer_snapshot(Field field) {
    auto s = std::make_unique<tselection>();
    if (!map) return s;
    s->dy = map->hmaxy + 1;
    s->dx = map->hmaxx[map->hmaxy] + 1;
    s->data.assign(size_t(s->dx) * size_t(s->dy), 0);
    s->held.assign(s->data.size(), false);
    for_map_hexes([&](int32_t x, int32_t y) {
        // The width comes from the map's last row. A hex beyond it has no place in the snapshot,
        // because its index would fall into the next row.
        if (x >= s->dx) return;
        const size_t at = size_t(y) * size_t(s->dx) + size_t(x);
        s->data[at] = field(hexes[y][x]);
        s->held[at] = true;
    });
    return s;
}

template <typename Field> void layer_restore(const tselection& s, Field field) {
    for_mask_hexes(s, [&](int32_t x, int32_t y, uint8_t v) {
        const size_t at = size_t(y - s.y0) * size_t(s.dx) + size_t(x - s.x0);
        // A mask without held marks writes all its positions on the map; a snapshot writes only
        // those it marked. The index is worked out again because the walk passes on only the hex
        // and its byte.
        if (s.held.empty() || (at < s.held.size() && s.held[at])) field(hexes[y][x]) = v;
    });
    sight_inputs_changed(); // a restored layer may be the heights
}

// n must be the number of an existing area: at() stops numbers outside the table, but an empty
// slot is not tested for.
tarea& area_ref(int32_t n) {
    return *areas.at(size_t(n));
}

} // namespace

void init_areas() {
    // The name counter starts again too, so the next new area is called Area01.
    nareas = 0;
    areanamenumber = 0;
    active_area = 0;
    area_shortcuts.fill(0);
}

// Runs over the map twice, first for the bounding box and then for the bytes. Selected hexes (3,
// 5) and (6, 4) give a box from (3, 4) with dx = 4 and dy = 2, so 8 bytes.
void selection_snapshot(PSelection& out) {
    out = std::make_unique<tselection>();
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool any = false;
    for_map_hexes([&](int32_t x, int32_t y) {
        if (!(hexes[y][x].selected & 1)) return;
        if (!any) {
            x0 = x1 = x;
            y0 = y1 = y;
            any = true;
            return;
        }
        x0 = x < x0 ? x : x0;
        x1 = x > x1 ? x : x1;
        y0 = y < y0 ? y : y0;
        y1 = y > y1 ? y : y1;
    });
    // With nothing selected the caller still gets a mask object, just an empty one, never null.
    if (!any) return;
    tselection& s = *out;
    s.x0 = x0;
    s.y0 = y0;
    s.dx = x1 - x0 + 1;
    s.dy = y1 - y0 + 1;
    // Positions of the box that lie off the map keep this 0. The others take the whole byte, not
    // only bit 0, so that a restore brings back the other bits too.
    s.data.assign(size_t(s.dx) * size_t(s.dy), 0);
    for (int32_t k = 0; k < s.dy; ++k)
        for (int32_t i = 0; i < s.dx; ++i)
            if (!invalid_hex(x0 + i, y0 + k))
                s.data[size_t(k) * size_t(s.dx) + size_t(i)] = hexes[y0 + k][x0 + i].selected;
}

void selection_restore(const tselection& mask) {
    // A mask covers only its own box, so hexes outside it would otherwise stay selected.
    selection_clear();
    for_mask_hexes(mask, [](int32_t x, int32_t y, uint8_t v) { hexes[y][x].selected = v; });
}

void selection_apply(const tselection& mask, uint8_t mode) {
    for_mask_hexes(mask, [mode](int32_t x, int32_t y, uint8_t v) {
        // Unmarked hexes are skipped, not cleared, so a replace needs the selection cleared
        // beforehand.
        if (v & 1) selection_set_hex(x, y, mode);
    });
}

void selection_clear() {
    for_map_hexes([](int32_t x, int32_t y) { hexes[y][x].selected = 0; });
}

void selection_set_hex(int32_t x, int32_t y, uint8_t mode) {
    if (invalid_hex(x, y)) return;
    uint8_t& b = hexes[y][x].selected;
    switch (mode) {
    // Replace acts like add on a single hex; the clearing that makes it a replace is done by
    // area_select.
    case shift_mode_replace:
    case shift_mode_add:
        b |= 1;
        break;
    case shift_mode_sub:
        b &= uint8_t(~1);
        break;
    case shift_mode_invert:
        b ^= 1;
        break;
    default:
        break;
    }
}

int64_t areas_memory() {
    int64_t total = 0;
    for (int32_t n = 1; n <= nareas; ++n) {
        const tarea& a = area_ref(n);
        if (a.sel) total += int64_t(a.sel->dx) * a.sel->dy;
        // The fixed part counts even for an area without a mask; a mask of 10 by 4 makes 92.
        total += 52;
    }
    return total;
}

PSelection heights_snapshot() {
    return layer_snapshot([](const thex& h) { return h.vyska2; });
}

PSelection terrain_snapshot() {
    return layer_snapshot([](const thex& h) { return h.teren; });
}

PSelection grass_snapshot() {
    auto s = std::make_unique<tselection>();
    // The nodes go in without positions, so grass_restore depends on visiting them in the same
    // order and reading the three bytes in this order.
    for_map_nodes([&](const tnode& n) {
        s->data.push_back(n.trava1);
        s->data.push_back(n.trava2);
        s->data.push_back(n.objektek);
    });
    return s;
}

void heights_restore(const tselection& s) {
    layer_restore(s, [](thex& h) -> uint8_t& { return h.vyska2; });
}

void terrain_restore(const tselection& s) {
    layer_restore(s, [](thex& h) -> uint8_t& { return h.teren; });
}

void grass_restore(const tselection& s) {
    size_t count = 0;
    for_map_nodes([&](const tnode&) { count += 3; });
    // A snapshot of a map of another size has its nodes in other places: it is left alone.
    if (count != s.data.size()) return;
    size_t at = 0;
    for_map_nodes([&](tnode& n) {
        n.trava1 = s.data[at++];
        n.trava2 = s.data[at++];
        n.objektek = s.data[at++];
    });
}

uint32_t random_area_color() {
    // The colour circle has three parts of 80, each leading from one channel to the next, and
    // 6.375 is 255 / 40. A draw of 100 gives main = 1 and p = 20: green 255, blue 128, red 0. One
    // channel is always 255 and one always 0, which keeps the colour saturated.
    const int32_t r = rand_edit(240);
    const int32_t main = r / 80, next = (main + 1) % 3, p = r % 80;
    std::array<int32_t, 3> c{};
    if (p < 40) {
        c[size_t(main)] = 255;
        c[size_t(next)] = RoundEven(p * 6.375);
    } else {
        c[size_t(main)] = RoundEven((80 - p) * 6.375);
        c[size_t(next)] = 255;
    }
    return uint32_t(c[0]) + 256u * uint32_t(c[1]) + 65536u * uint32_t(c[2]);
}

tarea* area_new() {
    ++nareas;
    auto a = std::make_unique<tarea>();
    char name[32];
    // The name uses its own counter and not the slot, so the two numbers can differ.
    std::snprintf(name, sizeof name, "Area%02d", areanamenumber + 1);
    ++areanamenumber;
    a->name = name;
    a->color = random_area_color();
    a->index_minimap = 0;
    a->visible = true;
    a->shortcut = ' ';
    // The area must be in its slot before a digit is given, because area_set_shortcut looks it up
    // by number.
    areas.at(size_t(nareas)) = std::move(a);
    // Digits are tried from 1 to 9 and then 0; when all ten are taken the area keeps its blank.
    for (char c : {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'})
        if (*area_shortcut_entry(c) == 0) {
            area_set_shortcut(nareas, c);
            break;
        }
    active_area = nareas;
    return areas[size_t(nareas)].get();
}

void area_clear_shortcut(int32_t n) {
    tarea& a = area_ref(n);
    if (int32_t* e = area_shortcut_entry(a.shortcut)) {
        *e = 0;
        a.shortcut = ' ';
    }
}

void area_set_shortcut(int32_t n, char c) {
    tarea& a = area_ref(n);
    if (a.shortcut == c) return;
    // The area's old digit is given up first, or its table entry would go on pointing here.
    area_clear_shortcut(n);
    a.shortcut = c;
    if (int32_t* e = area_shortcut_entry(c)) {
        // If area 2 holds 5 and area 7 asks for it, area 2 goes blank and the entry becomes 7. The
        // range and slot tests pass over an entry that no longer names an area.
        if (*e != 0 && *e != n && *e <= nareas && areas[size_t(*e)])
            areas[size_t(*e)]->shortcut = ' ';
        *e = n;
    }
}

void area_redefine(int32_t n, uint8_t mode) {
    tarea& a = area_ref(n);
    if (mode == shift_mode_replace) {
        selection_snapshot(a.sel);
    } else {
        // The live selection serves as the workspace: the user's selection is put aside, the
        // area's mask is loaded, the kept selection is applied to it, and the result becomes the
        // new mask. An area of hexes A and B toggled with a selection of B and C ends as A and C.
        PSelection kept;
        selection_snapshot(kept);
        if (a.sel)
            selection_restore(*a.sel);
        else
            selection_clear();
        dispose_selection(a.sel);
        selection_apply(*kept, mode);
        selection_snapshot(a.sel);
        // Must come after the snapshot above, which reads the same flags.
        selection_restore(*kept);
    }
    update_area_rect(n);
}

void area_select(int32_t n, uint8_t mode) {
    tarea& a = area_ref(n);
    // Saved before the first change, so that undo returns to the selection as it was.
    undo_save_selection("Select Area", true);
    // An area without a mask therefore leaves nothing selected in this mode.
    if (mode == shift_mode_replace) selection_clear();
    if (a.sel) selection_apply(*a.sel, mode);
    selection_to_nodes();
}

} // namespace kelm

namespace kelm {

void areas_changed() {
    update_area_colours();
    actualize_area_mmaps();
}

void area_create_command() {
    // area_new does not check the limit itself, so it has to be done here.
    if (nareas >= maxarea) return;
    area_new();
    // The mask must be there before the rectangle and the colours are worked out from the areas.
    selection_snapshot(areas[size_t(nareas)]->sel);
    update_area_rect(nareas);
    areas_changed();
}

void area_delete_command() {
    if (active_area < 1 || active_area > nareas) return;
    delete_area(active_area);
    // The number now names the area that followed. After deleting the last of three it steps back
    // to 2, and after deleting the only one to 0.
    if (active_area > nareas) active_area = nareas;
    areas_changed();
}

void areas_set_visible(bool visible) {
    for (int32_t n = 1; n <= nareas; ++n)
        area_ref(n).visible = visible;
    areas_changed();
}

void area_visibility_press(int32_t n, bool alt) {
    if (n < 1 || n > nareas) return;
    if (!alt) {
        area_ref(n).visible = !area_ref(n).visible;
    } else {
        // Stays true only if this area is shown and no other is. With areas 1 to 3 shown, Alt on 2
        // leaves just 2; a second press finds it alone and shows all three.
        bool only = area_ref(n).visible;
        for (int32_t j = 1; j <= nareas && only; ++j)
            if (j != n && area_ref(j).visible) only = false;
        for (int32_t j = 1; j <= nareas; ++j)
            area_ref(j).visible = only || j == n;
    }
    areas_changed();
}

} // namespace kelm
