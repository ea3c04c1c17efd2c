// The patrol macro: its units walk through the area its registry guards, preferring the hexes
// the side has not seen for the longest time (a private mask counts the registrations each hex
// has gone unseen); with an enemy registered it tells the mission script instead.
#include "ai/macro_saving.h"
#include "ai/macros.h"
#include "core/text/keyword_stream.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/values.h"
#include "sail/world/world_builtins.h"
#include "session/orders/task_list_ops.h"

#include <algorithm>

namespace kelm {

namespace {

// The place of hex (x, y) of a patrol mask in its bytes, row by row.
size_t mask_index(const tpatrolmask& mask, int32_t x, int32_t y) {
    // With dx 10, hex (3, 2) is byte 23. There is no bounds check; callers keep x and y inside the
    // mask.
    return static_cast<size_t>(y) * static_cast<size_t>(mask.dx) + static_cast<size_t>(x);
}

} // namespace

// Writes the low byte alone, as two digits: 10 gives "0A" and 300 gives "2C".
std::string dec2hex(int32_t value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const uint32_t b = static_cast<uint32_t>(value) & 0xFF;
    return {digits[b >> 4], digits[b & 15]};
}

// Reads at most two characters. One that is no hex digit is skipped without shifting the value, so
// "2c" gives 44, "G5" gives 5 and an empty text 0.
uint8_t hex2dec(const std::string& text) {
    uint32_t value = 0;
    for (size_t i = 0; i < text.size() && i < 2; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            value = value * 16 + static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            value = value * 16 + static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + static_cast<uint32_t>(c - 'a' + 10);
    }
    return static_cast<uint8_t>(value);
}

namespace {

bool on_map(int32_t x, int32_t y) {
    return !invalid_hex(x, y);
}

// Type 1 takes the hexes of a map area's selection, type 2 those within r of a centre; other types
// give null. A missing area, map or hex gives an empty mask with dx and dy 0, which patrol_hex
// must check for.
std::unique_ptr<tpatrolmask> build_mask(const tareadef& area) {
    if (area.typ == 1) {
        if (area.ar < 1 || area.ar > nareas || !areas[static_cast<size_t>(area.ar)] ||
            !areas[static_cast<size_t>(area.ar)]->sel)
            return std::make_unique<tpatrolmask>();
        const tselection& s = *areas[static_cast<size_t>(area.ar)]->sel;
        auto m = std::make_unique<tpatrolmask>();
        m->x0 = s.x0;
        m->y0 = s.y0;
        m->dx = std::max(s.dx, 0);
        m->dy = std::max(s.dy, 0);
        m->data = s.data;
        // Brings the data to dx * dy bytes whatever the selection held, so mask_index stays within
        // it.
        m->data.resize(static_cast<size_t>(m->dx) * static_cast<size_t>(m->dy), 0);
        for (int32_t y = 0; y < m->dy; ++y)
            for (int32_t x = 0; x < m->dx; ++x) {
                uint8_t& b = m->data[mask_index(*m, x, y)];
                // Just the lowest bit marks a hex of the area: 3 becomes 1, 2 becomes 0. Bytes off
                // the map stay as they are, and the later steps skip those hexes.
                if (on_map(m->x0 + x, m->y0 + y)) b = (b & 1) ? 1 : 0;
            }
        return m;
    }
    if (area.typ != 2) return nullptr;
    auto m = std::make_unique<tpatrolmask>();
    if (!map) return m;
    // The box starts inside out, so x0 is still above x1 afterwards if no hex lay within the
    // radius.
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[static_cast<size_t>(y)];
             x <= map->hmaxx[static_cast<size_t>(y)]; ++x)
            if (vzdalenost(x, y, area.x, area.y) <= area.r) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x0 > x1) return m;
    m->x0 = x0;
    m->y0 = y0;
    m->dx = x1 - x0 + 1;
    m->dy = y1 - y0 + 1;
    m->data.assign(static_cast<size_t>(m->dx) * static_cast<size_t>(m->dy), 0);
    for (int32_t y = 0; y < m->dy; ++y)
        for (int32_t x = 0; x < m->dx; ++x)
            if (on_map(x0 + x, y0 + y) && vzdalenost(x0 + x, y0 + y, area.x, area.y) <= area.r)
                m->data[mask_index(*m, x, y)] = 1;
    return m;
}

// Draws hexes until one has a byte of at least hr, and lowers hr by 1 after every sixth draw.
// Starting from 10 on a fresh mask of ones, a hex is accepted at draw 55, when hr is down to 1. At
// draw 60 hr reaches 0 and the last hex is returned whatever its byte, so the loop ends even on a
// mask of zeros.
void select_random_hex_sel(const tpatrolmask& sel, int32_t hr, int32_t& x, int32_t& y) {
    x = sel.x0;
    y = sel.y0;
    if (sel.dx <= 0 || sel.dy <= 0) return;
    for (int32_t draws = 1;; ++draws) {
        const int32_t i = rand_mise(sel.dx);
        const int32_t k = rand_mise(sel.dy);
        x = sel.x0 + i;
        y = sel.y0 + k;
        if (sel.data[mask_index(sel, i, k)] >= hr) return;
        if (draws % 6 == 0) --hr;
        if (hr <= 0) return;
    }
}

// Leaves x and y at -1 if there is no usable area or 100 picks bring no free, reachable hex. The
// limit of 10 passed on favours hexes unseen for at least nine registrations.
void patrol_hex(const TMcPatrol& p, int32_t& x, int32_t& y) {
    x = y = -1;
    const uint8_t kind = p.Registry ? p.Registry->area_to_guard.typ : 0;
    if ((kind != 1 && kind != 2) || !p.sel) return;
    // An empty mask has nothing to draw from: the units get no target.
    if (p.sel->dx <= 0 || p.sel->dy <= 0) return;
    for (int32_t i = 0; i < 100; ++i) {
        int32_t hx = 0, hy = 0;
        select_random_hex_sel(*p.sel, 10, hx, hy);
        if (!invalid_hex(hx, hy) && !hexes[hy][hx].jedn && !hexes[hy][hx].prek &&
            hexes[hy][hx].unreachable == 0) {
            x = hx;
            y = hy;
            return;
        }
    }
}

// One patrol round: pick the fit units, age the mask, then either report an enemy or send idle
// units off. The mask is aged before the report can return, so it stays current during a fight
// too. p.Registry must be set; McPatrol renews it just before.
void pridel_Patrol_ukoly(int32_t mci, TMcPatrol& p) {
    TMcReg& reg = *p.Registry;
    tsezn moji;
    for (int32_t n : p.units) {
        const TQVUnit* u = n > 0 ? unit_by_number(n) : nullptr;
        if (u && u->placed && u->strana == reg.side && unit_can_be_ready(u)) additem(moji, n);
    }
    if (p.sel) {
        const int32_t group = side_fog[static_cast<size_t>(std::clamp(reg.side, 0, 9))];
        tpatrolmask& s = *p.sel;
        for (int32_t y = 0; y < s.dy; ++y)
            for (int32_t x = 0; x < s.dx; ++x) {
                uint8_t& b = s.data[mask_index(s, x, y)];
                // A 0 marks a hex outside the area and has to stay 0, or the patrol would start to
                // count it in.
                if (b == 0 || !on_map(s.x0 + x, s.y0 + y)) continue;
                const bool seen = group >= 0 && group < 10 &&
                                  jakvidet(s.x0 + x, s.y0 + y, static_cast<size_t>(group)) > 0;
                // A seen hex falls back to 1, not 0, to remain in the area. Counting stops at 255,
                // as one more would wrap to 0 and drop the hex.
                if (seen)
                    b = 1;
                else if (b < 255)
                    ++b;
            }
    }
    // The first registered enemy that still exists is reported, and no walks are given out in this
    // round.
    for (int32_t i = 1; i <= reg.nregunits; ++i) {
        const int32_t n = reg.regunits[static_cast<size_t>(i)];
        if (unit_by_number(n)) {
            SAIL_event2(SE_McPatrolSeesEnemy, p.regid, n);
            return;
        }
    }
    const int32_t regid = p.regid;
    for (int32_t i = 1; i <= moji.n; ++i) {
        // A handler may have ended the macro.
        if (mc[static_cast<size_t>(mci)].pat.get() != &p) return;
        TQVUnit* u = unit_by_number(moji.items[static_cast<size_t>(i)]);
        if (!u) continue;
        const int32_t number = u->cislo;
        // A limit of -1 turns the fuel report off. The handler may remove the unit, so it is
        // looked up again by its number afterwards.
        if (const TQVVehicle* v = as_vehicle(u);
            v && p.out_of_fuel != -1 && v->fuel < p.out_of_fuel) {
            SAIL_event2(SE_McPatrolOutOfFuel, regid, number);
            u = unit_by_number(number);
        }
        // A unit that still has tasks is left alone, so a walk under way isn't followed by a
        // second one.
        if (!u || mc[static_cast<size_t>(mci)].pat.get() != &p || u->ukol) continue;
        int32_t x = -1, y = -1;
        patrol_hex(p, x, y);
        if (x < 0) continue;
        tukol* t = pridej_dalsi_ukol(*u, false);
        t->druh = p.agressive ? 'a' : 'M';
        t->cilxs = x;
        t->cilys = y;
    }
}

// The sign of a plain option switches it: 11 makes the patrol aggressive, -11 ends that. Options
// not listed keep their values, which lets McPatrolChangeOptions alter a running patrol.
void apply_options(TMcPatrol& p, const tvalue* options) {
    for (const tmcoption& o : read_mc_options(options)) {
        if (o.plain) {
            if (o.key == 11 || o.key == -11) p.agressive = o.key > 0;
            continue;
        }
        if (!o.value) continue;
        switch (o.key) {
        case 2:
            get_areadef(p.area_dont_leave, *o.value);
            break;
        case 5:
            p.retreat_lives_people = to_int(*o.value);
            break;
        case 6:
            p.retreat_lives_vehicles = to_int(*o.value);
            break;
        case 7:
            get_areadef(p.retreat_area_people, *o.value);
            break;
        case 8:
            get_areadef(p.retreat_area_vehicles, *o.value);
            break;
        case 9:
            p.out_of_fuel = to_int(*o.value);
            break;
        default:
            break;
        }
    }
}

} // namespace

// Replaces the whole list; units that are gone, not placed, of another side or refused by
// can_use_unit are left out silently. Accepted units lose their tasks, since a patrol round gives
// walks to idle units only. p.id and p.side must be set before.
void McPatrolChangeUnits(TMcPatrol& p, const tvalue* units) {
    p.units.clear();
    p.has_units = true;
    for (int32_t n : list_ints(units)) {
        TQVUnit* u = n > 0 ? unit_by_number(n) : nullptr;
        if (!u || !u->placed || u->strana != p.side || !can_use_unit(p.id, u)) continue;
        p.units.push_back(n);
        destroy_unit_tasks(u);
    }
}

void McPatrolChangeOptions(TMcPatrol& p, const tvalue* options) {
    apply_options(p, options);
}

// The id and side must be in place before the units are checked against them. Without a registry
// the macro is still made, and its first tick ends it.
void StartMcPatrol(int32_t mci, const tvalue* units, int32_t regid, const tvalue* options) {
    if (mci < 0 || mci >= maxmc) return;
    tmc& m = mc[static_cast<size_t>(mci)];
    auto p = std::make_unique<TMcPatrol>();
    p->id = m.id;
    p->regid = regid;
    p->Registry = registry_of(regid);
    if (p->Registry) {
        ++p->Registry->nMcPatrols;
        p->side = p->Registry->side;
    }
    McPatrolChangeUnits(*p, units);
    McPatrolChangeOptions(*p, options);
    if (p->Registry) p->sel = build_mask(p->Registry->area_to_guard);
    m.pat = std::move(p);
}

// The registry is looked up anew by regid on each tick, so a loaded patrol gets its pointer here
// and one whose registry is gone ends.
void McPatrol(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    if (!m.pat) return;
    TMcPatrol& p = *m.pat;
    p.Registry = registry_of(p.regid);
    if (!p.Registry) {
        const int32_t id = m.id;
        SAIL_event2(SE_McDone, id, mc_done_killed);
        close_mc(id);
        return;
    }
    // McRegistry sets the counter to 1 when it has searched for enemies, so the patrol acts once
    // per search: with a refresh time of 5, on every fifth tick.
    if (p.Registry->refresh_index == 1) pridel_Patrol_ukoly(mci, p);
}

// Takes back the count made in StartMcPatrol. DestroyMcRegistry clears the pointer first, so a
// registry being destroyed is not counted down.
void DestroyMcPatrol(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    if (!m.pat) return;
    if (m.pat->Registry) --m.pat->Registry->nMcPatrols;
    m.pat.reset();
}

void Save_McPatrol(const TMcPatrol& p) {
    save_macro_head(p);
    save_retreat_areas(p);
    save_keyword_value(C_OUT_OF_FUEL, p.out_of_fuel);
    save_keyword_value(C_RETREAT_LIVES_PEOPLE, p.retreat_lives_people);
    save_keyword_value(C_RETREAT_LIVES_VEHICLES, p.retreat_lives_vehicles);
    // Only an aggressive patrol says so, so that the others are written as they always were.
    if (p.agressive) save_keyword_flag(C_ATTACK, true);
    if (!p.sel) return;
    const tpatrolmask& s = *p.sel;
    wrc(C_AREAS);
    ln();
    ind();
    wri(s.x0);
    wri(s.y0);
    wri(s.dx);
    wri(s.dy);
    ln();
    // One text per row, two digits per hex: the bytes 1, 10, 0 become "010A00". The ages are kept,
    // so a loaded patrol still knows which hexes went unseen longest.
    for (int32_t y = 0; y < s.dy; ++y) {
        std::string row;
        for (int32_t x = 0; x < s.dx; ++x)
            row += dec2hex(s.data[mask_index(s, x, y)]);
        wrs(row);
        ln();
    }
    unind();
    wrc(C_END_OF_AREAS);
    ln();
}

std::unique_ptr<TMcPatrol> Load_McPatrol() {
    auto p = std::make_unique<TMcPatrol>();
    // A key the save lacks leaves these at 0. The registry pointer isn't restored here; McPatrol
    // finds it by regid.
    p->retreat_lives_people = p->retreat_lives_vehicles = p->out_of_fuel = 0;
    for (;;) {
        const int32_t k = rdc();
        switch (k) {
        case C_END_OF_SPECS:
            return p;
        case C_AREAS: {
            auto s = std::make_unique<tpatrolmask>();
            s->x0 = rdi_range(-1000, 1000);
            s->y0 = rdi_range(-1000, 1000);
            // A mask never exceeds the map's grid (rows 0..399, columns 0..520).
            s->dx = rdi_range(0, 521);
            s->dy = rdi_range(0, 400);
            s->data.assign(static_cast<size_t>(s->dx) * static_cast<size_t>(s->dy), 0);
            for (int32_t y = 0; y < s->dy; ++y) {
                const std::string row = rds();
                for (int32_t x = 0; x < s->dx; ++x) {
                    // A row that is too short fills up with 0: "0105" at dx 3 gives 1, 5, 0.
                    const size_t at = static_cast<size_t>(x) * 2;
                    s->data[mask_index(*s, x, y)] =
                        at < row.size() ? hex2dec(row.substr(at, 2)) : 0;
                }
            }
            if (const int32_t end = rdc(); end != C_END_OF_AREAS) {
                if (end == 0) UnknownKeyword();
                UnexpectedKeyword(end);
            }
            p->sel = std::move(s);
            break;
        }
        case C_ATTACK:
            p->agressive = rdl();
            break;
        case 0:
            UnknownKeyword();
        default:
            if (!load_macro_key(k, *p)) UnexpectedKeyword(k);
        }
    }
}

} // namespace kelm
