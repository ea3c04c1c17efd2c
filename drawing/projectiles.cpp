// Projectiles (see projectiles.h).
#include "drawing/projectiles.h"

#include "core/text/keyword_stream.h"
#include "drawing/anim_layer.h"
#include "drawing/effects_common.h"
#include "drawing/explosions.h"
#include "drawing/kind_palettes.h"
#include "drawing/lasers.h"
#include "drawing/object_frame.h"
#include "drawing/shared_sprites.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/sectors.h"
#include "map/view_rect.h"
#include "pictures/picset.h"
#include "pictures/view_geometry.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/attacks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace kelm {

// Flies projectiles from shot to impact in a table of reusable slots. strely_jednotka_vystrelila
// turns a shot into a laser, or fills a slot with start, target, ticks and flight mode.
// strely_tick then recomputes the flying slots from the clock, and strely_draw paints those marked
// as seen. When the clock passes a flight's stop tick, its stored explosion, if it has one, is set
// off and the slot becomes free. The table has to be created before slots can be handed out;
// saving and loading pass the flights through the keyword stream.
std::vector<TStrela> strely;

namespace {

// One past the last slot handed out since the table was emptied: every slot from it on is free,
// so the tick and the frame walk only the slots below it, not all 30,000.
size_t strely_end = 0;

constexpr double kPi = std::numbers::pi;
// Loaded coordinates and ticks are kept within these, so no flight arithmetic can overflow.
constexpr int32_t kMaxCoord = 1000000;
constexpr int32_t kMaxTick = 1000000000;

const uint16_t* pal_of(const PPal& p) {
    return p ? p->data() : nullptr;
}

// The visibility of a unit to the viewing player.
bool seen_by_viewer(const TQVUnit& u) {
    if (druh_fogu != 0 || ktery_hrac == 9) return true;
    const int32_t g = viewing_fog_group();
    return g >= 0 && g <= 9 && u.kdokolikvidi[static_cast<size_t>(g)] > 0;
}

// The screen point of the node at corner sm of a hex.
void corner_point(int32_t hx, int32_t hy, int32_t sm, int32_t& px, int32_t& py) {
    int32_t nx = 0, ny = 0;
    hex_to_node_with_dir(hx, hy, sm, nx, ny);
    node_coordinates(nx, ny, px, py);
}

// Maps a flight angle in degrees to pictures 1 to 72, one per 5 degrees: 90 gives 18 and so
// picture 19, while 0 and 360 both give picture 1.
int32_t frame_a(int32_t smer) {
    return ((smer * 72 / 360 + 72) % 72) + 1;
}

// Same 5-degree steps, but 66 pictures further on, since 138 % 72 is 66: an angle of 0 gives
// picture 67 and 90 gives picture 13.
int32_t frame_b(int32_t smer) {
    return ((smer * 72 / 360 + 138) % 72) + 1;
}

} // namespace

void strely_create() {
    strely.assign(static_cast<size_t>(cmaxstrel), TStrela{});
    strely_end = 0;
}

void strely_free() {
    std::vector<TStrela>().swap(strely);
    strely_end = 0;
}

void strely_init() {
    for (TStrela& s : strely)
        s.create();
    strely_end = 0;
}

// Returns the lowest free slot, or -1 when the table is full or not created. The slot is not
// reserved: until the caller sets valid, the next call returns it again. With slots 0, 1 and 3 in
// use it returns 2 and strely_end stays 4.
int32_t find_empty_slot() {
    for (size_t i = 0; i < strely.size(); ++i)
        if (!strely[i].valid) {
            strely_end = std::max(strely_end, i + 1);
            return static_cast<int32_t>(i);
        }
    return -1;
}

// Fills in the flight but leaves owner and valid to the caller. It also resets the impact to none,
// so set_after_effect has to come after this call.
void TStrela::set_new(int32_t nx0, int32_t ny0, int32_t nz0, int32_t nx1, int32_t ny1, int32_t nz1,
                      int32_t nz_add, int32_t nstart, int32_t nstop, int32_t nmode,
                      int32_t nprojektil, bool njevidet) {
    x0 = nx0;
    y0 = ny0;
    z0 = nz0;
    x1 = nx1;
    y1 = ny1;
    z1 = nz1;
    x = nx0;
    y = ny0;
    z = nz0;
    z_add = nz_add;
    start = nstart;
    stop = nstop;
    tleft = nstop - nstart;
    mode = nmode;
    projektil = nprojektil;
    jevidet = njevidet;
    // The draws in the order rozpx, rozpx, rozpy, rozpy.
    const int32_t a = rand_dranim(100);
    // The draws stand in separate statements because C++ leaves open which operand of a
    // subtraction is evaluated first, and another order would change the sign of the spread.
    rozpx = a - rand_dranim(100);
    const int32_t b = rand_dranim(100);
    rozpy = b - rand_dranim(100);
    after_effect = -1;
    after_hx = -1;
    after_hy = -1;
    after_sm = 0;
    smer = 0;
    // A reused slot still holds the smoke of its last flight, which draw() could show before the
    // first update().
    for (tstrela_obl& o : obl)
        o = tstrela_obl{};
}

void TStrela::set_after_effect(int32_t hx, int32_t hy, int32_t effect, int32_t sm) {
    // A refused impact point keeps the after_effect of -1 from set_new, so the projectile still
    // flies but lands without an explosion.
    if (!valid_hex(hx, hy) || sm < 0 || sm > 6) {
        effects_assertion("neplatny hex, efektu dopadu strely", __FILE__, __LINE__);
        return;
    }
    after_hx = hx;
    after_hy = hy;
    after_effect = effect;
    after_sm = static_cast<uint8_t>(sm);
}

void TStrela::process_after_effect() {
    if (valid_hex(after_hx, after_hy) && after_sm <= 6) {
        int32_t nx = 0, ny = 0;
        hex_to_node_with_dir(after_hx, after_hy, after_sm, nx, ny);
        if (EffectHooks.vyrvi_travu_kolem_nodu) EffectHooks.vyrvi_travu_kolem_nodu(nx, ny);
    }
    int32_t kind = 0;
    switch (after_effect) {
    case 1:
        // car_hit looks at the hex at the moment of impact, so a vehicle that drove off during the
        // flight no longer counts as hit.
        kind = car_hit(after_hx, after_hy, after_sm) ? c_vybuch_zasah_raketou_small
                                                     : c_vybuch_dopadu_dela_nebo_bazuky;
        break;
    case 2:
        kind = car_hit(after_hx, after_hy, after_sm) ? c_vybuch_zasah_raketou_small
                                                     : c_vybuch_dopadu_minometu;
        break;
    case 3:
        kind = c_vybuch_dopadu_timebazuky;
        break;
    case 4:
        kind = c_vybuch_zasah_raketou_big;
        break;
    default:
        return;
    }
    vybuch_generuj(after_hx, after_hy, after_sm, kind, 1, 0, false);
}

// Computes the position from the clock rather than adding a step to the last one, so no rounding
// error builds up.
void TStrela::update() {
    const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0, dz = int64_t{z1} - z0;
    tleft = stop - tick;
    // At tick == stop the time left is 0 and the projectile is still shown at the end of its path;
    // the impact follows one tick later.
    if (tleft < 0) {
        if (after_effect != -1) process_after_effect();
        valid = false;
        return;
    }
    // At least 1, so that a flight of no length does not divide by zero. phase runs from 0 at
    // launch to pi at stop, which makes its sine an arc that is 0 at both ends.
    const int64_t v = std::max<int64_t>(1, int64_t{stop} - start);
    const double phase = kPi * static_cast<double>(v - tleft) / static_cast<double>(v);
    switch (mode) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9: {
        // Counts back from the target, so the flight ends exactly on it. With x0 100, x1 200 and 6
        // of 10 ticks left, x is 200 - 6 * 100 / 10 = 140.
        x = static_cast<int32_t>(x1 - (tleft * dx) / v);
        y = static_cast<int32_t>(y1 - (tleft * dy) / v);
        z = static_cast<int32_t>(z1 - (tleft * dz) / v);
        // z_add is the arc's height at mid-flight. The arc moves the picture up the screen and
        // raises z alike: with z_add 10 and 4 of 10 ticks flown, both change by 10 (9.51 rounded).
        const int32_t arc = near_even(std::sin(phase) * z_add);
        y -= arc;
        z += arc;
        break;
    }
    case 5: {
        const double vv = static_cast<double>(v), done = static_cast<double>(v - tleft);
        // p grows with the square of the time flown, so the random spread and the lift of up to 60
        // come in late: after 5 of 10 ticks p is 0.25 and lift 15.
        const double p = (done * done) / (vv * vv);
        const double sx = rozpx * p / 2, sy = rozpy * p / 4;
        const int32_t lift = near_even(60 * p);
        // The logarithm of 0 is not finite, so the last tick takes 0 directly. share falls fastest
        // at first: with 5 of 10 ticks left it is about 0.31, so over two thirds of the way is
        // done.
        const double powt = tleft > 0 ? std::exp(1.7 * std::log(double(tleft))) : 0.0;
        const double share = powt / std::exp(1.7 * std::log(vv));
        x = near_even(x1 - share * static_cast<double>(dx) + sx);
        y = near_even(y1 - share * static_cast<double>(dy) + sy - lift);
        z = near_even(z1 - share * static_cast<double>(dz) + sy - lift);
        break;
    }
    default:
        effects_assertion("Strela.mode ? neznama hodnota", __FILE__, __LINE__);
        break;
    }
    // The direction of flight.
    double vx = -static_cast<double>(dx) / static_cast<double>(v);
    // vx is positive to the left and vy upward on the screen. The cosine lifts the nose in the
    // first half of the arc and lowers it in the second.
    double vy = z_add * std::cos(phase) / (10 * kPi) - static_cast<double>(dy) / double(v);
    if (!std::isfinite(vx) || !std::isfinite(vy)) vx = vy = 0.0001;
    if (dx == 0 && dy == 0)
        effects_assertion("strely: problem pri vypoctu uhlu strely", __FILE__, __LINE__);
    // Keeps the division below away from zero and gives both values a sign, so that one of the
    // four quadrants fits.
    if (std::fabs(vx) < 0.0001) vx = 0.0001;
    if (std::fabs(vy) < 0.0001) vy = 0.0001;
    // smer runs clockwise from 0 for straight up. At launch with dx 100, dy 0, v 10 and z_add 10,
    // vx is -10 and vy about 0.32, so a is 2 and smer 88.
    const int32_t a = near_even(std::atan(std::fabs(vy) / std::fabs(vx)) * 180 / kPi);
    if (vx > 0 && vy > 0)
        smer = a + 270;
    else if (vx > 0 && vy < 0)
        smer = 270 - a;
    else if (vx < 0 && vy > 0)
        smer = 90 - a;
    else
        smer = a + 90;
    // Smoke puffs where the projectile was j ticks ago, the older the more wobbling.
    if (mode == 1 || mode >= 7) {
        const double s = std::sin(phase) * z_add;
        for (int32_t j = 1; j <= cnobl; ++j) {
            tstrela_obl& o = obl[static_cast<size_t>(j)];
            const int64_t t = int64_t{tleft} + j;
            // A point from before the launch gets no puff: with v 20 and 18 ticks left, puff 3
            // gives t 21 and is emptied.
            if (t > v) {
                o = tstrela_obl{};
                continue;
            }
            const double q = static_cast<double>(t) / static_cast<double>(v);
            o.x = near_even(x1 - static_cast<double>(dx) * q);
            o.y = near_even(y1 - static_cast<double>(dy) * q - s);
            o.z = near_even(z1 - static_cast<double>(dz) * q + s);
            // Puff j becomes puff j + 1 on the next tick with the same w, so it keeps its
            // scrambled value while j makes the offset grow. For w 1 that value is 0: puff 1 at
            // tick 0 moves by -1, puff 2 at tick 1 by -2. Unsigned products may wrap.
            const uint32_t w = static_cast<uint32_t>(j) - static_cast<uint32_t>(tick);
            uint32_t bits = ((w * w * 34421231u) & w) * w;
            bits ^= w;
            const int32_t r = static_cast<int32_t>(bits) % 5;
            o.y += ((r - 2) * j) / 2;
        }
    }
    // Once seen, a projectile stays visible to its end. The sector check comes first because the
    // point may lie outside all sectors.
    if (!jevidet && is_point_in_any_sector(x, y))
        jevidet = (sectors_get_point_type(x, y) & 1) != 0 || druh_fogu == 2 || ktery_hrac == 9;
}

void TStrela::draw() const {
    const int32_t sx = x - mvr.x, sy = y - mvr.y;
    const TPicSet* set = nullptr;
    const uint16_t* pal = nullptr;
    int32_t frame = 0;
    const size_t side = static_cast<size_t>(std::clamp(projektil, 0, 9));
    switch (mode) {
    case 1:
        set = pg_rakety[0].get();
        pal = pal_of(pp_rakety[0]);
        frame = frame_a(smer);
        break;
    case 2:
        set = pg_rakety[4].get();
        pal = pal_of(pp_rakety[4]);
        frame = frame_a(smer);
        break;
    case 3:
        set = pg_rakety[5].get();
        pal = pal_of(pp_rakety[5]);
        frame = frame_a(smer);
        break;
    case 4:
        set = pg_rakety[6].get();
        pal = pal_of(pp_kelmitovka_u[side]);
        frame = frame_b(smer);
        break;
    case 5:
        set = pg_plamenomet.get();
        // Runs through pictures 1 to 16 at most. The + 1 in the divisor keeps the stop tick from
        // reaching 17: with 10 ticks, tick 5 gives 1 + 80 / 11 = 8 and tick 10 gives 15.
        frame = 1 + static_cast<int32_t>((int64_t{tick} - start) * 16 /
                                         std::max<int64_t>(1, int64_t{stop} - start + 1));
        break;
    case 6:
        set = pg_rakety[7].get();
        pal = pal_of(pp_kelmitovka_r[side]);
        frame = frame_b(smer);
        break;
    case 7:
        set = pg_rakety[8].get();
        pal = pal_of(pp_projektil_wurocket[side]);
        frame = frame_b(smer);
        break;
    case 8:
        set = pg_rakety[9].get();
        pal = pal_of(pp_projektil_wrrocket[side]);
        frame = frame_b(smer);
        break;
    case 9:
        set = pg_rakety[10].get();
        pal = pal_of(pp_projektil_warocket[side]);
        frame = frame_b(smer);
        break;
    default:
        effects_assertion("neznamy typ strely", __FILE__, __LINE__);
        return;
    }
    draw_backup_picz_(sx, sy, -z, pal, frame, set);
    // Odd ticks use pictures 73 to 144 in place of 1 to 72, so the tail flickers from tick to
    // tick.
    if (mode == 1)
        draw_backup_picz_(sx, sy, -z, nullptr, frame + 72 * (tick % 2), pg_projektil_end.get());
    if ((mode == 4 || mode == 6) && set) {
        // The exhaust sits at the second point after the frame's drawing offset.
        if (const TPic* pic = set->GetPic(frame)) {
            const uint8_t* p = pic->get_spec();
            int32_t e1 = 0, e2 = 0, e3 = 0;
            if (p) {
                TPic::skip_oxoy(p);
                // The values of the first read are overwritten; it is there to move p on to the
                // second point. Without offset data all three stay 0.
                pic->read_oxoyoz(p, e1, e2, e3);
                pic->read_oxoyoz(p, e1, e2, e3);
            }
            draw_backup_picz_(x + e1 - mvr.x, y + e3 - mvr.y, -(z + e2), nullptr, frame,
                              pg_srock_end.get());
        }
    }
    if (mode == 1 || mode >= 7)
        for (int32_t j = 1; j <= cnobl; ++j) {
            // Neighbouring puffs share a picture: 1 and 2 use picture 1, 3 and 4 use picture 2.
            const tstrela_obl& o = obl[static_cast<size_t>(j)];
            if (o.x >= c_obl_empty + 1)
                draw_backup_picz_(o.x - mvr.x, o.y - mvr.y, -o.z, nullptr, (j - 1) / 2 + 1,
                                  pg_oblacky.get());
        }
}

void strely_tick() {
    for (size_t i = 0; i < strely_end; ++i)
        if (strely[i].valid) strely[i].update();
    // Lowers the mark to just above the last flying slot; free slots below that stay inside the
    // walk. If slots 2 and 3 land while 0 flies on and 1 is free, it goes from 4 to 1.
    while (strely_end > 0 && !strely[strely_end - 1].valid)
        --strely_end;
}

void strely_draw() {
    for (size_t i = 0; i < strely_end; ++i)
        if (strely[i].valid && strely[i].jevidet) strely[i].draw();
}

bool car_hit(int32_t hx, int32_t hy, int32_t /*sm*/) {
    if (!valid_hex(hx, hy)) {
        effects_assertion("Assertion failure", __FILE__, __LINE__);
        return false;
    }
    const TQVUnit* u = hexes[hy][hx].jedn;
    return u && (u->FTyp == jednvozidlo || u->FTyp == jednbudova);
}

// Gives the height of what the unit aims at, not of the unit itself. Targets that are neither
// human nor building, and numbers outside the rules, give 0.
int16_t GetLaserHeight(const TQVUnit& unit) {
    const TQVUnit* t = unit.AttackTarget;
    if (const TQVHuman* h = as_human(const_cast<TQVUnit*>(t))) {
        if (h->povolani <= maxclasses) return defhumans.classes[h->povolani].height;
    } else if (const TQVBuilding* b = as_building(const_cast<TQVUnit*>(t))) {
        if (b->druh < defbuildings.buildings.size()) return defbuildings.buildings[b->druh].height;
    }
    return 0;
}

// A custom laser of the shooter's weapon replaces Style. Weapon numbers outside 1 to maxweapons
// keep Style, as do units that are neither vehicle nor building.
int32_t GetLaserStyle(const TQVUnit& unit, int32_t Style) {
    int32_t w = 0;
    if (const TQVVehicle* v = as_vehicle(const_cast<TQVUnit*>(&unit)))
        w = v->zbran;
    else if (const TQVBuilding* b = as_building(const_cast<TQVUnit*>(&unit)))
        w = b->zbran;
    else
        return Style;
    if (w >= 1 && w <= maxweapons && defvehicles.weapons[static_cast<size_t>(w)].customlaser > 0)
        return defvehicles.weapons[static_cast<size_t>(w)].customlaser;
    return Style;
}

void strely_jednotka_vystrelila(TQVUnit& unit, int32_t delka_letu, int32_t hx, int32_t hy,
                                int32_t sm, int32_t typ_utoku, bool second) {
    const int32_t typ = typ_utoku == -1 ? unit.typ_utoku : typ_utoku;
    if (!valid_hex(hx, hy) || sm < 0 || sm > 6) {
        effects_assertion("Assertion failure", __FILE__, __LINE__);
        return;
    }
    int32_t px = 0, py = 0;
    corner_point(hx, hy, sm, px, py);
    int32_t laser_style = 0;
    switch (typ) {
    case typutoku_laser:
    case 29: // the rifle laser
        laser_style = 1;
        break;
    case typutoku_DoubleLaser:
        laser_style = 3;
        break;
    case typutoku_DoubleLaser2:
        laser_style = 2;
        break;
    default:
        break;
    }
    if (laser_style > 0) {
        // Lasers take no slot. One from an unseen unit is dropped here, whereas an unseen
        // projectile still flies, because it may come into view on the way.
        if (!seen_by_viewer(unit)) return;
        const int32_t h = GetLaserHeight(unit);
        laser_new2(unit.cislo, px, py - 45 - h, 77 - h, 2 * delka_letu,
                   GetLaserStyle(unit, laser_style));
        return;
    }
    // The slot stays free until valid is set at the end, so the early returns below lose nothing.
    const int32_t slot = find_empty_slot();
    if (slot < 0) {
        effects_assertion("nelze zaregistrovat strelu, too many", __FILE__, __LINE__);
        return;
    }
    update_draw_xyz(unit);
    int32_t sx = 0, sy = 0, sz = 0;
    bool visible = false;
    TQVHuman* human = as_human(&unit);
    // A person inside a building shoots from the building's position and is as visible as the
    // building; second has no effect then.
    if (TQVBuilding* b = human ? as_building(human->jeuvnitr) : nullptr) {
        update_draw_xyz(*b);
        sx = b->hlaven_draw_x;
        sy = b->hlaven_draw_y;
        sz = b->hlaven_draw_z;
        visible = seen_by_viewer(*b);
    } else {
        sx = second ? unit.hlaven_draw_x2 : unit.hlaven_draw_x;
        sy = second ? unit.hlaven_draw_y2 : unit.hlaven_draw_y;
        sz = second ? unit.hlaven_draw_z2 : unit.hlaven_draw_z;
        visible = seen_by_viewer(unit);
    }
    // The defaults are a flat arc and no explosion; with effect still -1 the flight just ends.
    int32_t mode = 0, effect = -1, z_add = 10, projektil = 0;
    switch (typ) {
    case typutoku_bazuka:
        mode = 1;
        effect = 1;
        break;
    case typutoku_minomet:
        mode = 2;
        effect = 2;
        z_add = 85;
        break;
    case typutoku_raketomet:
        switch (unit.narod) {
        case 1:
            mode = 7;
            break;
        case 2:
            mode = 9;
            break;
        case 3:
            mode = 8;
            break;
        default:
            effects_assertion("narod neni us,ru,ar!", __FILE__, __LINE__);
            return;
        }
        effect = 4;
        projektil = unit.strana;
        break;
    case typutoku_multiarrow:
        mode = 3;
        break;
    case typutoku_flame:
        mode = 5;
        break;
    case typutoku_SpaceShifting:
        mode = 1;
        break;
    case typutoku_TimeShifting:
        mode = 1;
        effect = 3;
        break;
    case typutoku_KelmiteRocket:
        mode = unit.narod == 1 ? 4 : 6;
        z_add = 85;
        projektil = unit.strana;
        break;
    default:
        effects_assertion("neznamy typ utoku pri registrovani nove strely", __FILE__, __LINE__);
        return;
    }
    TStrela& s = strely[static_cast<size_t>(slot)];
    s.owner = unit.cislo;
    s.set_new(sx, sy, sz, px, py, sz, z_add, tick, tick + delka_letu, mode, projektil, visible);
    if (effect != -1) s.set_after_effect(hx, hy, effect, sm);
    s.valid = true;
}

TStrela* strely_save_getnext(int32_t& iterator) {
    while (iterator >= 0 && iterator < static_cast<int32_t>(strely.size())) {
        TStrela& s = strely[static_cast<size_t>(iterator++)];
        if (s.valid) return &s;
    }
    return nullptr;
}

TStrela* strely_save_getfirst(int32_t& iterator) {
    iterator = 0;
    return strely_save_getnext(iterator);
}

TStrela* strely_load_getfree() {
    const int32_t i = find_empty_slot();
    return i < 0 ? nullptr : &strely[static_cast<size_t>(i)];
}

void strely_section_save() {
    wrcln(C_MISSILES);
    ind();
    int32_t it = 0;
    for (const TStrela* s = strely_save_getfirst(it); s; s = strely_save_getnext(it)) {
        wrcln(C_ONE_MISSILE);
        ind();
        wrc(C_PARAMS);
        // load_one_missile reads these values by position, so order and number have to match
        // there.
        for (int32_t v : {s->mode, s->start, s->stop, s->tleft, s->z_add, s->smer, s->after_effect,
                          s->after_hx, s->after_hy, int32_t{s->after_sm}, s->rozpx, s->rozpy,
                          s->projektil, s->jevidet ? 1 : 0})
            wri(v);
        ln();
        wrc(C_DRAW);
        for (int32_t v : {s->x, s->y, s->z, s->x0, s->y0, s->z0, s->x1, s->y1, s->z1})
            wri(v);
        ln();
        wrc(C_SMOKE_ELEMENTS);
        wri(cnobl);
        for (int32_t j = 1; j <= cnobl; ++j) {
            const tstrela_obl& o = s->obl[static_cast<size_t>(j)];
            wri(o.x);
            wri(o.y);
            wri(o.z);
        }
        ln();
        unind();
        wrcln(C_END_OF_ONE_MISSILE);
    }
    unind();
    wrcln(C_END_OF_MISSILES);
}

namespace {

// One block after "ONE_MISSILE", into s (a scratch record when the table is full).
void load_one_missile(TStrela& s) {
    // Starting from a fresh record clears what an earlier flight left, so parts the block lacks
    // keep their defaults.
    s = TStrela{};
    for (;;) {
        const int32_t c = rdc();
        switch (c) {
        case C_END_OF_ONE_MISSILE:
            return;
        case C_PARAMS:
            s.mode = rdi_range(1, 9);
            s.start = rdi_range(0, kMaxTick);
            s.stop = rdi_range(0, kMaxTick);
            s.tleft = rdi_range(-kMaxTick, kMaxTick);
            s.z_add = rdi_range(-kMaxCoord, kMaxCoord);
            s.smer = rdi_range(-kMaxCoord, kMaxCoord);
            s.after_effect = rdi_range(-1, 4);
            s.after_hx = rdi_range(-1, kMaxCoord);
            s.after_hy = rdi_range(-1, kMaxCoord);
            s.after_sm = static_cast<uint8_t>(rdi_range(0, 6));
            s.rozpx = rdi_range(-99, 99);
            s.rozpy = rdi_range(-99, 99);
            s.projektil = rdi_range(0, 9);
            s.jevidet = rdi() == 1;
            break;
        case C_DRAW:
            for (int32_t* f : {&s.x, &s.y, &s.z, &s.x0, &s.y0, &s.z0, &s.x1, &s.y1, &s.z1})
                *f = rdi_range(-kMaxCoord, kMaxCoord);
            break;
        case C_SMOKE_ELEMENTS: {
            const int32_t n = rdi_range(0, cnobl);
            for (int32_t j = 1; j <= n; ++j) {
                tstrela_obl& o = s.obl[static_cast<size_t>(j)];
                o.x = rdi_range(-kMaxCoord, kMaxCoord);
                o.y = rdi_range(-kMaxCoord, kMaxCoord);
                o.z = rdi_range(-kMaxCoord, kMaxCoord);
            }
            break;
        }
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(c);
        }
    }
}

} // namespace

void strely_section_load() {
    strely_init();
    for (;;) {
        const int32_t c = rdc();
        if (c == C_END_OF_MISSILES) return;
        if (c == 0) UnknownKeyword();
        if (c != C_ONE_MISSILE) UnexpectedKeyword(c);
        TStrela* slot = strely_load_getfree();
        TStrela scratch;
        // With the table full the block is still read, into scratch; otherwise the next rdc()
        // would meet its inner keywords and not the next missile.
        load_one_missile(slot ? *slot : scratch);
        if (!slot) {
            effects_assertion("nelze zaregistrovat strelu, too many", __FILE__, __LINE__);
            continue;
        }
        // An impact hex off the map flies without its impact.
        if (slot->after_effect != -1 && !valid_hex(slot->after_hx, slot->after_hy))
            slot->after_effect = -1;
        slot->valid = true;
    }
}

} // namespace kelm
