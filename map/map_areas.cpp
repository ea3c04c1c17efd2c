// Map areas: rectangles, minimap marks and removal.
#include "map/map_areas.h"

#include "core/diag/assertion.h"
#include "core/text/ascii_text.h"
#include "core/text/errors.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "pictures/view_geometry.h"

#include <algorithm>

namespace kelm {

std::array<std::unique_ptr<tarea>, maxarea + 1> areas;
int32_t nareas = 0;
const std::array<std::array<int32_t, 3>, maxareammap + 1> area_mmap_colors{{{0, 0, 0},
                                                                            {255, 1, 1},
                                                                            {0, 1, 0},
                                                                            {0, 2, 1},
                                                                            {0, 2, 0},
                                                                            {0, 3, 1},
                                                                            {0, 3, 0},
                                                                            {0, 4, 1},
                                                                            {0, 4, 0},
                                                                            {0, 5, 1},
                                                                            {0, 5, 0}}};
std::array<int32_t, 10> area_shortcuts{};
int32_t active_area = 0;
int32_t areanamenumber = 0;

namespace {

// The number is checked against the table size, not nareas; an empty slot within the table is an
// assertion failure instead of an ERangeError.
tarea& area_at(int32_t n) {
    if (n < 1 || n > maxarea)
        throw ERangeError("Area number " + std::to_string(n) + " outside 1.." +
                          std::to_string(maxarea));
    KELM_ASSERT(areas[static_cast<size_t>(n)]);
    return *areas[static_cast<size_t>(n)];
}

// The mask byte of hex offset (i, k), 0 where the mask holds no data for it.
uint8_t mask_at(const tselection& s, int32_t i, int32_t k) {
    // The position is computed in 64 bits so that the product cannot overflow. With dx 10, offset
    // (3, 2) is byte 23.
    const int64_t at = int64_t{k} * s.dx + i;
    return at >= 0 && at < static_cast<int64_t>(s.data.size()) ? s.data[static_cast<size_t>(at)]
                                                               : 0;
}

} // namespace

int32_t* area_shortcut_entry(char c) {
    return c >= '0' && c <= '9' ? &area_shortcuts[static_cast<size_t>(c - '0')] : nullptr;
}

// Rebuilds the rectangle from nothing, so a shrunken mask shrinks it too. An area without a valid
// member hex keeps blankrect.
void update_area_rect(int32_t n) {
    tarea& a = area_at(n);
    KELM_ASSERT(a.sel);
    const tselection& s = *a.sel;
    a.drawrect = blankrect;
    for (int32_t k = 0; k < s.dy; ++k)
        for (int32_t i = 0; i < s.dx; ++i) {
            const int32_t x = s.x0 + i, y = s.y0 + k;
            // Any nonzero mask byte counts here, while actualize_area_mmap looks at bit 0 alone.
            if (invalid_hex(x, y) || mask_at(s, i, k) == 0) continue;
            TRect r;
            hex2rect2(x, y, r);
            joinrects(a.drawrect, r, a.drawrect);
        }
}

void actualize_area_mmap(int32_t n, bool full) {
    tarea& a = area_at(n);
    // Style 0 normally writes nothing, which leaves other areas' marks alone; with full set it is
    // written as well and so wipes the marks on the area's hexes.
    if (!a.sel || (a.index_minimap == 0 && !full)) return;
    const tselection& s = *a.sel;
    for (int32_t i = 0; i < s.dx; ++i)
        for (int32_t k = 0; k < s.dy; ++k) {
            const int32_t x = s.x0 + i, y = s.y0 + k;
            if ((mask_at(s, i, k) & 1) && !invalid_hex(x, y))
                hexes[y][x].area_mmap = a.index_minimap;
        }
}

// Goes in ascending order, so where areas overlap the highest-numbered one with a style keeps the
// hex.
void actualize_area_mmaps() {
    for (int32_t a = 1; a <= nareas; ++a)
        actualize_area_mmap(a, false);
}

// Removes area n and closes the gap, so every higher area moves down by one and numbers held
// elsewhere change meaning. 0 is ignored.
void delete_area(int32_t n) {
    if (n == 0) return;
    tarea& a = area_at(n);
    // The reference is last used here and on the next line; the reset after them destroys the area
    // it refers to.
    dispose_selection(a.sel);
    if (int32_t* e = area_shortcut_entry(a.shortcut)) *e = 0;
    areas[static_cast<size_t>(n)].reset();
    const int32_t old = nareas--;
    area_shortcuts.fill(0);
    // Deleting area 2 of 4 moves 3 to 2 and 4 to 3; the last move leaves slot 4 null.
    for (int32_t j = n; j < old; ++j)
        areas[static_cast<size_t>(j)] = std::move(areas[static_cast<size_t>(j) + 1]);
    // The shortcuts are rebuilt because they hold area numbers, which have just shifted. If two
    // areas share a digit, the higher one gets it.
    for (int32_t j = 1; j <= nareas; ++j)
        if (int32_t* e = area_shortcut_entry(areas[static_cast<size_t>(j)]->shortcut)) *e = j;
}

// Deleting from the end means no area ever has to move.
void delete_areas() {
    while (nareas > 0)
        delete_area(nareas);
}

void dispose_selection(std::unique_ptr<tselection>& sel) {
    sel.reset();
}

// On failure the output number keeps its old value, so callers have to test the result.
bool find_area_by_name(const std::string& name, int32_t& area) {
    const std::string wanted = AsciiLower(name);
    for (int32_t n = 1; n <= std::min(nareas, maxarea); ++n) {
        const tarea* a = areas[static_cast<size_t>(n)].get();
        if (a && AsciiLower(a->name) == wanted) {
            area = n;
            return true;
        }
    }
    return false;
}

} // namespace kelm
