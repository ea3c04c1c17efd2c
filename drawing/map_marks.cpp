// Map-bound marks of the animation layer (see map_marks.h).
#include "drawing/map_marks.h"

#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "drawing/anim_layer.h"
#include "drawing/effects_common.h"
#include "drawing/frame_prepare.h"
#include "drawing/picture_tables.h"
#include "drawing/shared_sprites.h"
#include "drawing/unit_sprites.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "map/unit_destruction.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/palette.h"
#include "pictures/picset.h"
#include "pictures/view_geometry.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/hex_shapes.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"

#include <algorithm>
#include <string>

namespace kelm {

// Draws the marks bound to map places: click animations, special markers, waypoint flags, the
// building preview and area symbols. Click marks are the only ones with a state of their own here,
// added by animsel_add, advanced by animsel_tick and kept in slots 1..nasel of asel. The others
// are worked out afresh at each draw from game tables, with the clock choosing the picture.
// anim_draw_marks runs the draw steps in a fixed order, preview last, while animdraw_areas is
// called separately with a view rectangle.
std::array<tasel, maxasel + 1> asel;
int32_t nasel = 0;

namespace {

// The marker symbols among pg_znacky (marker_names of shared_sprites.h).
enum TMarkSymbol : size_t {
    sym_kelm = 0,
    sym_ropa = 1,
    sym_lab = 2,
    sym_mech = 3,
    sym_mina = 4,
    sym_mina_remote = 5,
    sym_exten = 6,
    sym_teleportexit = 7,
    sym_teleport = 8,
    // First of four symbols: draw_marker adds typ - 3 for types 3..6, which gives 9..12.
    sym_power0 = 9,
    // First of the kAreaSymbolSets area symbols, 14..18.
    sym_area0 = 14,
    sym_auto = 19,
    sym_ape = 22,
    sym_sibdetect = 24,
};
constexpr int32_t kAreaSymbolSets = 5;
// Markers above their hex: power, laboratory, mechanic, extension, vehicle and ape symbols.
constexpr int32_t kRaised = 30;

const TPicSet* symbol_set(size_t s) {
    return pg_znacky[s].get();
}

int32_t pics_of(const TPicSet* s) {
    return s ? s->GetPics_count() : 0;
}

// Picture step mod count + 1; -1 (drawn as nothing) for a missing or empty set.
int32_t cycle(const TPicSet* s, int64_t step) {
    // With 8 pictures, step 19 gives 19 % 8 + 1 = picture 4. Testing n first also avoids a
    // division by zero.
    const int32_t n = pics_of(s);
    return n > 0 ? int32_t(step % n) + 1 : -1;
}

// The hex's drawing position, view-relative.
void hex_on_view(int32_t hx, int32_t hy, int32_t& x, int32_t& y) {
    hex_coordinates(hx, hy, x, y);
    x -= mvr.x;
    y -= mvr.y;
}

void pic_at_hex(int32_t hx, int32_t hy, const TPicSet* s, const uint16_t* pal, int32_t pid,
                int32_t up = 0) {
    int32_t x = 0, y = 0;
    hex_on_view(hx, hy, x, y);
    draw_backup_pic_(x, y - up, s, pal, pid);
}

// An oil or kelmite mine building stands on the hex.
bool mine_building_on(int32_t hx, int32_t hy) {
    if (invalid_hex(hx, hy)) return false;
    const TQVBuilding* b = as_building(hexes[hy][hx].jedn);
    if (!b) return false;
    const int32_t kind = get_kind(b->druh);
    return kind == bud_moil || kind == bud_mkelmium;
}

bool kelmite_detection() {
    // The viewer's number indexes the tables below, so anything outside 0..9 has to leave first.
    if (ktery_hrac < 0 || ktery_hrac > 9) return false;
    const size_t side = size_t(ktery_hrac);
    return techs[size_t(tech_SibLoc)][side].res && MikroParams[side].SibLab;
}

// Under fog type 0 a marker shows only if the viewer's fog group has its videt flag set; a group
// outside 0..9 sees none. Other fog types and viewer 9 see every marker.
bool marker_seen(const tspec& s) {
    if (druh_fogu != 0 || ktery_hrac == 9) return true;
    const int32_t g = viewing_fog_group();
    return g >= 0 && g <= 9 && s.videt[size_t(g)];
}

void draw_marker(const tspec& s, bool detection) {
    // The picture changes every 4 ticks; the power symbols below use tick / 8 and run at half that
    // speed.
    const int64_t slow = int64_t(tick + 20) / 4;
    if (!marker_seen(s)) {
        // An unseen marker can still appear as a detection symbol, but only for kelmium without a
        // mine building on it.
        if (s.typ == spec_kelmium && detection && !mine_building_on(s.hx, s.hy)) {
            const TPicSet* set = symbol_set(sym_sibdetect);
            pic_at_hex(s.hx, s.hy, set, nullptr, cycle(set, slow), 10);
        }
        return;
    }
    // Covers the oil and kelmium symbols, and the mine states of 0 and below as well.
    if (s.typ < 3 && mine_building_on(s.hx, s.hy)) return;
    const auto plain = [&](size_t sym, int32_t up) {
        const TPicSet* set = symbol_set(sym);
        pic_at_hex(s.hx, s.hy, set, nullptr, cycle(set, slow), up);
    };
    switch (s.typ) {
    case 1:
        return plain(sym_ropa, 0);
    case 2:
        return plain(sym_kelm, 0);
    case 3:
    case 4:
    case 5:
    case 6: {
        const TPicSet* set = symbol_set(sym_power0 + size_t(s.typ - 3));
        return pic_at_hex(s.hx, s.hy, set, nullptr, cycle(set, int64_t(tick) / 8), kRaised);
    }
    case 7:
        return plain(sym_lab, kRaised);
    case 8:
        return plain(sym_mech, kRaised);
    case 9:
        return plain(sym_exten, kRaised);
    case 10:
        return plain(sym_teleportexit, 0);
    case 11:
        return plain(sym_teleport, 0);
    case 12:
        return plain(sym_auto, kRaised);
    case 13:
        return plain(sym_ape, kRaised);
    case spec_remote_charge:
        return plain(sym_mina_remote, 0);
    default:
        break;
    }
    if (s.typ >= spec_mine && s.typ <= 0) {
        // A still picture of the mine's state, hidden from the observer.
        if (ktery_hrac == 9) return;
        // Spreads the states over 16 pictures: typ 0 gives 1600 / 101 + 1 = 16, typ -50 gives 800
        // / 101 + 1 = 8. Dividing by 101 instead of 100 keeps typ 0 from reaching 17.
        pic_at_hex(s.hx, s.hy, symbol_set(sym_mina), nullptr, (s.typ + 100) * 16 / 101 + 1);
        return;
    }
    AssertionFailure("animspec, nezname cislo ikony v specs[i].typ=" + std::to_string(s.typ) +
                         " (ropa,kelm,power,lab,mech...)",
                     __FILE__, __LINE__);
}

// The pen of the waypoint flags: the current point (view-relative), colour and skip switch.
struct TFlagPen {
    bool has_point = false;
    int32_t x = 0, y = 0;
    uint16_t colour = 0;
    // Set when the unit that starts a chain does not exist; the chain's entries are then ignored
    // until the next starting entry.
    bool skip = false;
};

// The sign of f.x selects the kind of entry. -2 and -3 start a chain at unit number f.y, in green
// or grey; -1 puts a flag on the hex of unit f.y; otherwise (f.x, f.y) is the hex itself. Each
// flag is joined by a line to the point the pen holds and then becomes that point.
void draw_flag_entry(const tvlajecka& f, TFlagPen& pen, int32_t flag_pid) {
    if (f.x == -2 || f.x == -3) {
        const TQVUnit* u = unit_by_number(f.y);
        pen.skip = !u;
        if (!u) return;
        pen.has_point = true;
        pen.x = u->draw_x - mvr.x;
        pen.y = u->draw_y - mvr.y;
        pen.colour = f.x == -2 ? rgb_to_hicolor(0, 255, 0) : rgb_to_hicolor(127, 127, 127);
        return;
    }
    if (pen.skip) return;
    int32_t hx = f.x, hy = f.y;
    if (f.x == -1) {
        const TQVUnit* u = unit_by_number(f.y);
        // The pen stays where it was, so the next flag is joined to the one before the missing
        // unit.
        if (!u) return;
        hx = u->xs;
        hy = u->ys;
    }
    if (!valid_hex(hx, hy)) return;
    int32_t x = 0, y = 0;
    hex_on_view(hx, hy, x, y);
    if (pen.has_point) draw_backup_line_(pen.x, pen.y, x, y, pen.colour);
    draw_backup_pic_(x, y, pg_vlajka.get(), nullptr, flag_pid);
    pen.has_point = true;
    pen.x = x;
    pen.y = y;
}

// The placement set of a building type with its palette, loaded on first use; false when the
// type has none.
bool placement_set(int32_t druh, const TPicSet*& set, uint16_t*& pal) {
    if (druh < 1 || size_t(druh) >= pg_budovy_place.size()) return false;
    // Has to come before the two reads below, as it loads what they pick up.
    priprav_obrazky_place(druh);
    set = pg_budovy_place[size_t(druh)];
    pal = pp_budovy_place[size_t(druh)];
    return set != nullptr;
}

void draw_part(const TPlacementPart& part, uint8_t zobr) {
    const TPicSet* set = nullptr;
    uint16_t* pal = nullptr;
    if (!placement_set(part.druh, set, pal)) return;
    // A palette holds more than one table of 256 colours here; zobr 1 selects the second, other
    // values the first.
    const uint16_t* shown = zobr == 1 && pal ? pal + 256 : pal;
    int32_t x = 0, y = 0;
    hex_on_view(part.hx, part.hy, x, y);
    // Brings any direction into 1..6, negative ones included: smer -1 gives picture 6 and smer 7
    // gives picture 2.
    draw_backup_pich_(x, y, set, shown, ((part.smer % 6) + 6) % 6 + 1);
}

// The entrance mark at a hex: plain palette when `plain`, else its fog tint.
void enter_mark(int32_t hx, int32_t hy, bool plain) {
    if (!valid_hex(hx, hy)) return;
    tpal* pal = pp_b_enter.get();
    pic_at_hex(hx, hy, pg_b_enter.get(), plain ? (pal ? pal->data() : nullptr) : asfog(pal), 1);
}

// An obstacle or a building occupies the hex; other units do not count.
bool hex_occupied(int32_t hx, int32_t hy) {
    if (invalid_hex(hx, hy)) return false;
    const thex& h = hexes[hy][hx];
    return h.prek != nullptr || (h.jedn && h.jedn->Typ() == jednbudova);
}

void draw_exits(const TPlacementPreview& p) {
    const TPlacementPart& m = p.main;
    if (m.druh < 1 || size_t(m.druh) >= defbuildings.buildings.size()) return;
    const tdefbuilding& def = defbuildings.buildings[size_t(m.druh)];
    const size_t s = size_t(((m.smer % 6) + 6) % 6);
    const auto at = [&](int32_t bx, int32_t by, int32_t u, int32_t v, int32_t& hx, int32_t& hy) {
        // Turns an offset given for the unrotated building into a map hex, using the two rotation
        // columns of direction s.
        hx = bx + u * rotx[s][1] + v * rotx[s][2];
        hy = by + u * roty[s][1] + v * roty[s][2];
    };
    const int32_t n = std::min<int32_t>(def.entrances.count, int32_t(def.entrances.points.size()));
    for (int32_t i = 0; i < n; ++i) {
        const tshortpoint pt = def.entrances.points[size_t(i)];
        int32_t hx = 0, hy = 0;
        at(m.hx, m.hy, pt.x, pt.y, hx, hy);
        // An occupied entrance gets the plain palette, a free one the fog tint.
        if (valid_hex(hx, hy)) enter_mark(hx, hy, hex_occupied(hx, hy));
    }
    // The exit area and the extension slots below apply to buildings of kind 2 only.
    if (def.kind != 2) return;
    int32_t cx = 0, cy = 0, dx = 0, dy = 0;
    // Both points lie on the building's rotated axis, 5 and 4 hexes out. The first is the base for
    // seven marks, the second for two more, and PassableExit decides the palette of all nine.
    at(m.hx, m.hy, 0, -5, cx, cy);
    at(m.hx, m.hy, 0, -4, dx, dy);
    for (size_t j = 0; j <= 6; ++j)
        enter_mark(cx + dxh[j], cy + dyh[j], !p.PassableExit);
    for (size_t k : {size_t(2), size_t(4)}) {
        int32_t hx = 0, hy = 0;
        at(dx, dy, dxh[k], dyh[k], hx, hy);
        enter_mark(hx, hy, !p.PassableExit);
    }
    for (int32_t i = 1; i <= 5; ++i) {
        const TPlacementSlot& e = p.CanBuildExtension[size_t(i)];
        // xs 0 marks an unused slot. A slot that can be built on is tinted, a blocked one is
        // plain.
        if (e.xs != 0) enter_mark(e.xs, e.ys, !e.CanBuild);
    }
}

bool in_area(const tselection& sel, int32_t hx, int32_t hy) {
    const int32_t i = hx - sel.x0, k = hy - sel.y0;
    if (i < 0 || k < 0 || i >= sel.dx || k >= sel.dy) return false;
    // The bytes are stored row by row and bit 0 means the hex belongs to the area. With x0 = 10,
    // y0 = 5 and dx = 4, hex (12, 6) is at 1 * 4 + 2 = 6. A data array that is too short counts as
    // outside.
    const size_t at = size_t(k) * size_t(sel.dx) + size_t(i);
    return at < sel.data.size() && (sel.data[at] & 1) != 0;
}

bool on_border(const tselection& sel, int32_t hx, int32_t hy) {
    for (size_t d = 0; d < 6; ++d) {
        const int32_t nx = hx + dxh[d], ny = hy + dyh[d];
        // Neighbours off the map are ignored, so the edge of the map alone does not make a border.
        if (valid_hex(nx, ny) && !in_area(sel, nx, ny)) return true;
    }
    return false;
}

} // namespace

void animsel_init() {
    asel.fill(tasel{});
    nasel = 0;
}

void animsel_close() {}

void animsel_add(int32_t x, int32_t y, int32_t x1, int32_t y1, const TQVUnit* cil, int32_t typ) {
    // The check keeps typ - 1 a usable index into pg_kliknahex, here and later in animsel_draw.
    if (typ < sel_green || typ > sel_yellow) throw ERangeError("Range check error");
    if (!valid_hex(x1, y1)) return;
    int32_t slot = 1;
    // Takes the first free slot, or the one after nasel if all are in use; past maxasel the new
    // mark is dropped.
    while (slot <= nasel && asel[size_t(slot)].platny)
        ++slot;
    if (slot > maxasel) return;
    nasel = std::max(nasel, slot);
    tasel& a = asel[size_t(slot)];
    a = {};
    a.platny = true;
    a.startx = x;
    a.starty = y;
    if (cil) {
        a.cilx = cil->draw_x;
        a.cily = cil->draw_y;
    } else {
        hex_coordinates(x1, y1, a.cilx, a.cily);
    }
    // A missing set gives 0 pictures: the mark is never drawn and the next animsel_tick frees its
    // slot.
    a.pocfazi = pics_of(pg_kliknahex[size_t(typ - 1)].get());
    a.cfaze = 0;
    a.barva = typ;
}

void animsel_tick() {
    // Runs downwards so that nasel can fall past several marks ending in one tick: if 1, 2 and 3
    // all end, it drops to 0. nasel is just an upper bound, as slots below it may be free.
    for (int32_t i = nasel; i >= 1; --i) {
        tasel& a = asel[size_t(i)];
        if (!a.platny) continue;
        if (++a.cfaze <= a.pocfazi) continue;
        a.platny = false;
        if (i == nasel) --nasel;
    }
}

void animsel_draw() {
    for (int32_t i = 1; i <= nasel; ++i) {
        const tasel& a = asel[size_t(i)];
        // A new mark has cfaze 0 and first appears after a tick.
        if (!a.platny || a.cfaze <= 0 || a.pocfazi <= 0) continue;
        // The mark travels as it plays and reaches the target with its last picture. From x 100 to
        // 180 with 8 pictures, cfaze 2 gives t = 0.25 and x = 120.
        const double t = double(a.cfaze) / double(a.pocfazi);
        const int32_t x = a.startx + near_even(double(a.cilx - a.startx) * t);
        const int32_t y = a.starty + near_even(double(a.cily - a.starty) * t);
        draw_backup_pic_(x - mvr.x, y - mvr.y, pg_kliknahex[size_t(a.barva - 1)].get(), nullptr,
                         a.cfaze);
    }
}

void animspec_draw() {
    const bool detection = kelmite_detection();
    for (int32_t i = 1; i <= std::min(nspecs, maxspecs); ++i) {
        const tspec& s = specs[size_t(i)];
        if (!valid_hex(s.hx, s.hy)) continue;
        draw_marker(s, detection);
    }
}

void animdraw_vlajecky() {
    if (nvlajecek <= 0) return;
    const int32_t last = std::min<int32_t>(nvlajecek, int32_t(vlajecky.size()) - 1);
    // Entry 0 names the active unit, 1..own are its flags and the rest belong to other chains.
    // With nvlajecek 7 and mvlajecek 3, entries 4..7 are drawn first and 1..3 after them.
    const int32_t own = std::clamp(mvlajecek, 0, last);
    // Without the hook the time is 0 and the flags show their first picture.
    const uint32_t time = FrameHooks.time_tick ? FrameHooks.time_tick() : 0;
    const int32_t flag_pid = cycle(pg_vlajka.get(), int64_t(time / 4));
    TFlagPen pen;
    for (int32_t i = own + 1; i <= last; ++i)
        draw_flag_entry(vlajecky[size_t(i)], pen, flag_pid);
    if (own <= 0) return;
    const TQVUnit* u = unit_by_number(vlajecky[0].y);
    if (!u) return;
    // The active unit's own flags start afresh: a dead unit of the other chains does not hide
    // them.
    pen = {};
    pen.has_point = true;
    pen.x = u->draw_x - mvr.x;
    pen.y = u->draw_y - mvr.y;
    pen.colour = rgb_to_hicolor(255, 255, 255);
    for (int32_t i = 1; i <= own; ++i)
        draw_flag_entry(vlajecky[size_t(i)], pen, flag_pid);
}

void animbuild_draw(const TPlacementPreview& p) {
    // The preview is drawn whole or not at all: one part off the map suppresses everything, the
    // exits included.
    if (p.zobr == 0 || !valid_hex(p.main.hx, p.main.hy)) return;
    if (p.multi && (!valid_hex(p.part1.hx, p.part1.hy) || !valid_hex(p.part2.hx, p.part2.hy)))
        return;
    if (!p.multi) {
        draw_part(p.main, p.zobr);
    } else if (p.main.smer % 6 > 2) {
        draw_part(p.part1, p.zobr);
        draw_part(p.main, p.zobr);
        draw_part(p.part2, p.zobr);
    } else {
        draw_part(p.part2, p.zobr);
        draw_part(p.main, p.zobr);
        draw_part(p.part1, p.zobr);
    }
    draw_exits(p);
}

void animdraw_areas(const TRect& view) {
    const int64_t step = int64_t(tick) / 4;
    for (int32_t a = 1; a <= std::min(nareas, maxarea); ++a) {
        const tarea* area = areas[size_t(a)].get();
        if (!area || !area->sel) continue;
        const int32_t m = area->index_minimap;
        if (m < 1 || m > maxareammap) continue;
        // Column 1 of the colour table selects the symbol set, counted from 1; column 2, when not
        // 0, limits the symbols to the border hexes.
        const int32_t symbol = area_mmap_colors[size_t(m)][1];
        if (symbol < 1 || symbol > kAreaSymbolSets) continue;
        if (!rect_over_rect(area->drawrect, view)) continue;
        const TPicSet* set = symbol_set(sym_area0 + size_t(symbol - 1));
        const int32_t pid = cycle(set, step);
        if (pid < 0) continue;
        const bool border_only = area_mmap_colors[size_t(m)][2] != 0;
        const tselection& sel = *area->sel;
        for (int32_t hy = sel.y0; hy < sel.y0 + sel.dy; ++hy)
            for (int32_t hx = sel.x0; hx < sel.x0 + sel.dx; ++hx) {
                if (!valid_hex(hx, hy) || !in_area(sel, hx, hy)) continue;
                if (border_only && !on_border(sel, hx, hy)) continue;
                int32_t x = 0, y = 0;
                hex_coordinates(hx, hy, x, y);
                // Moves an odd height to the next even one before the view offset is taken off.
                if (y % 2 != 0) ++y;
                draw_backup_pic_(x - mvr.x, y - mvr.y, set, nullptr, pid);
            }
    }
}

void anim_draw_marks() {
    animsel_draw();
    animspec_draw();
    animdraw_vlajecky();
    // Without a placement hook there is no preview to draw.
    if (!MapMarkHooks.placement) return;
    const TPlacementPreview p = MapMarkHooks.placement();
    if (p.zobr != 0) animbuild_draw(p);
}

} // namespace kelm
