// The stream's "AREAS" section: the map areas with their hex masks, the active area and the
// counter of area names.
#include "core/text/keyword_stream.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "rules/random_streams.h"
#include "session/mission/stream_sections.h"

#include <algorithm>

namespace kelm {

namespace {

// The mask of `area` from dy rows of dx characters each, "+" inside; a shorter row is outside
// past its end.
void read_mask_rows(tarea& area, int32_t x0, int32_t y0, int32_t dx, int32_t dy, bool one_string) {
    // The mask is built apart and handed to the area only at the end, so an exception while
    // reading leaves no half-filled mask in it.
    auto s = std::make_unique<tselection>();
    s->x0 = x0;
    s->y0 = y0;
    s->dx = dx;
    s->dy = dy;
    s->data.assign(size_t(dx) * size_t(dy), 0);
    const std::string all = one_string ? rds() : std::string();
    // In the one-string form row k starts at character k * dx: with dx 4, row 2 is characters 8 to
    // 11. The size check gives an empty row past the end of the text, where substr could throw.
    for (int32_t k = 0; k < dy; ++k) {
        const std::string row =
            one_string ? (size_t(k) * dx < all.size() ? all.substr(size_t(k) * dx, size_t(dx)) : "")
                       : rds();
        for (int32_t i = 0; i < dx && size_t(i) < row.size(); ++i)
            if (row[size_t(i)] == '+') s->data[size_t(k) * size_t(dx) + size_t(i)] = 1;
    }
    area.sel = std::move(s);
}

// An area number from the stream; the places below it are filled with empty areas so that the
// table keeps no gaps.
tarea& make_area(int32_t n) {
    // With nareas 2 and n 5, places 3 and 4 get empty areas, 5 gets the new one and nareas becomes
    // 5. A number already in use gets a fresh area, which discards the old one's values and mask.
    for (int32_t j = nareas + 1; j < n; ++j)
        areas[size_t(j)] = std::make_unique<tarea>();
    areas[size_t(n)] = std::make_unique<tarea>();
    nareas = std::max(nareas, n);
    return *areas[size_t(n)];
}

} // namespace

// Writes the keywords load_areas reads. The area's own values must follow its AREA line, since the
// loader applies them to the latest area named.
void save_areas() {
    wrcln(C_AREAS);
    ind();
    wrc(C_ACTIVE);
    wri(active_area);
    ln();
    wrc(C_LAST);
    wri(areanamenumber);
    ln();
    for (int32_t j = 1; j <= nareas; ++j) {
        const tarea* a = areas[size_t(j)].get();
        if (!a) continue;
        wrc(C_AREA);
        wri(j);
        ln();
        ind();
        wrc(C_NAME);
        wrs(a->name);
        ln();
        wrc(C_COLOR);
        wrh(int32_t(a->color & 0xFFFFFF), 6);
        ln();
        // A zero index, an invisible area and a blank shortcut are left out; on loading, the new
        // tarea then keeps its initial values.
        if (a->index_minimap != 0) {
            wrc(C_COLOR_MINIMAP);
            wri(a->index_minimap);
            ln();
        }
        if (a->visible) wrcln(C_VISIBLE);
        if (a->shortcut != ' ') {
            wrc(C_SHORTCUT);
            wrs(std::string(1, a->shortcut));
            ln();
        }
        // An area without a mask still gets a LINES entry, with four zeros and no rows; the loader
        // reads zero sizes as no mask.
        const tselection empty;
        const tselection& s = a->sel ? *a->sel : empty;
        const bool has_rows = s.dx > 0 && s.dy > 0;
        wrc(C_LINES);
        wri(has_rows ? s.x0 : 0);
        wri(has_rows ? s.y0 : 0);
        wri(has_rows ? s.dx : 0);
        wri(has_rows ? s.dy : 0);
        ln();
        if (has_rows)
            for (int32_t k = 0; k < s.dy; ++k) {
                std::string row(size_t(s.dx), '-');
                for (int32_t i = 0; i < s.dx; ++i) {
                    const size_t at = size_t(k) * size_t(s.dx) + size_t(i);
                    // Only bit 0 of a cell decides, and cells past the end of the data count as
                    // outside, so each row keeps its full dx characters.
                    if (at < s.data.size() && (s.data[at] & 1)) row[size_t(i)] = '+';
                }
                wrs(row);
                ln();
            }
        unind();
    }
    unind();
    wrcln(C_END_OF_AREAS);
}

void load_areas() {
    for (int32_t j = 1; j <= maxarea; ++j)
        areas[size_t(j)].reset();
    // Counting restarts at 0 so that make_area fills the emptied table from place 1.
    nareas = 0;
    area_shortcuts.fill(0);
    tarea* current = nullptr;
    // Hands out the area of the last AREA keyword and reports an error when a value comes before
    // the first one.
    auto need_area = [&]() -> tarea& {
        if (!current) error("Area values before \"AREA\"");
        return *current;
    };
    for (;;) {
        const int32_t c = rdc();
        if (c == C_END_OF_AREAS) break;
        switch (c) {
        case C_AREA:
            current = &make_area(rdi_range(1, maxarea));
            break;
        case C_NAME:
            need_area().name = rds();
            break;
        case C_COLOR:
            need_area().color = uint32_t(rdh()) & 0xFFFFFF;
            break;
        case C_SHORTCUT: {
            tarea& a = need_area();
            a.shortcut = rdch();
            // The entry receives the area's number, found as the position of its address in the
            // table. A character without an entry sets none, and a later area with the same
            // shortcut takes the entry over.
            if (int32_t* e = area_shortcut_entry(a.shortcut))
                *e = int32_t(std::find_if(areas.begin(), areas.end(),
                                          [&](const auto& p) { return p.get() == &a; }) -
                             areas.begin());
            break;
        }
        case C_VISIBLE:
            need_area().visible = true;
            break;
        case C_COLOR_MINIMAP:
            // The minimap knows styles 1..10 only.
            need_area().index_minimap = uint8_t(rdi_range(0, maxareammap));
            break;
        case C_LINES:
        case C_DATA: {
            tarea& a = need_area();
            // The declarations read the stream from left to right, so their order must stay x0,
            // y0, dx, dy as save_areas writes it.
            const int32_t x0 = rdi_range(0, maxhexcols - 1), y0 = rdi_range(0, maxhexrows - 1);
            const int32_t dx = rdi_range(0, maxhexcols), dy = rdi_range(0, maxhexrows);
            // The old mask goes first, so a repeated entry with a zero size clears it. LINES has
            // one string per row, DATA one string for all rows.
            a.sel.reset();
            if (dx > 0 && dy > 0) read_mask_rows(a, x0, y0, dx, dy, c == C_DATA);
            break;
        }
        case C_ACTIVE:
            // ACTIVE may come before the areas it refers to, so only the table's limit can be
            // checked here.
            active_area = rdi_range(0, maxarea);
            break;
        case C_LAST:
            areanamenumber = rdi_range(0, 1000000);
            break;
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
    // Now the number of areas is known: active area 5 with only 3 areas loaded becomes 0.
    if (active_area > nareas) active_area = 0;
    new_rand();
    for (int32_t j = 1; j <= nareas; ++j)
        if (areas[size_t(j)]->sel) update_area_rect(j);
    actualize_area_mmaps();
}

} // namespace kelm
