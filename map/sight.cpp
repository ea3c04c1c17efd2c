// One observer's sight, see areas and the full sight rebuilds.
#include "map/sight.h"

#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_lookups.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kelm {

std::unique_ptr<tsee> seeing;

namespace {

TSightTables build_tables() {
    TSightTables t;
    for (int32_t vzd = 1; vzd <= maxvzd; ++vzd)
        ring_walk(0, 0, vzd, [&](int32_t x, int32_t y, int32_t sm, int32_t i) {
            const double a = (i - 1.5) * 20.0 / vzd + 20.0 * sm + 0.501;
            const double b = (i - 0.5) * 20.0 / vzd + 20.0 * sm - 0.499;
            const auto first = static_cast<int32_t>(std::nearbyint(a));
            const auto last = static_cast<int32_t>(std::nearbyint(b));
            t.ind1[vzd][sm][i] = static_cast<int8_t>(first);
            t.ind2[vzd][sm][i] = static_cast<int8_t>(last);
            for (int32_t p = first; p <= last; ++p) {
                const size_t part = static_cast<size_t>((p + celkdilku) % celkdilku);
                t.xind[vzd][part] = static_cast<int8_t>(x);
                t.yind[vzd][part] = static_cast<int8_t>(y);
            }
        });
    return t;
}

bool valid_group(int32_t g) {
    return g >= 0 && g <= 9;
}

// Whether an obstacle on the hex blocks sight and fire (its environment type says so).
bool blocking_obstacle(const thex& hex) {
    const tprekazka* o = hex.prek;
    return o && o->sada >= 1 && o->sada <= maxenviroments &&
           defenviroments.enviroments[o->sada].obstacle;
}

TQVBuilding* building_on(const thex& hex) {
    return hex.jedn && hex.jedn->FTyp == jednbudova ? static_cast<TQVBuilding*>(hex.jedn) : nullptr;
}

bool blocking_building(const TQVBuilding& b) {
    return b.druh < defbuildings.buildings.size() && defbuildings.buildings[b.druh].obstacle;
}

void announce_deposit(TQVUnit& obj, const tspec& s, int32_t x, int32_t y) {
    if (obj.strana != ktery_hrac) return;
    if (ProcessExclamationHook)
        ProcessExclamationHook(at_discovery, &obj, s.typ == spec_oil ? ex_oil : ex_kelmite);
    if (tick > 0 && FogHooks.hint_at) FogHooks.hint_at(TID_info_deposit_found, 30000, x, y);
    if (FogHooks.dialog_log)
        FogHooks.dialog_log(TID_info_deposit_found, lt_Discovery, la_CenterOnPlace, x, y);
}

// The deposit marker on the hex that obj (group g, level detekce) discovers, or none.
tspec* discovery(const TQVUnit& obj, const thex& hex, int32_t g, int32_t detekce, bool visible) {
    const TQVBuilding* b = building_on(hex);
    if (!visible && !b) return nullptr;
    if (hex.spec < 1 || int32_t{hex.spec} > maxspecs) return nullptr;
    tspec& s = specs[hex.spec];
    if (s.typ < 1 || s.typ > detekce || s.videt[static_cast<size_t>(g)]) return nullptr;
    if (b) {
        if (b->strana > 9 || obj.strana > 9 || side_fog[b->strana] != side_fog[obj.strana])
            return nullptr;
        const int32_t kind = get_kind(b->druh);
        if (kind == bud_moil || kind == bud_mkelmium) return nullptr;
    }
    return &s;
}

// Discovery of a deposit marker on the hex by obj (group g, level detekce).
void discover(TQVUnit& obj, const thex& hex, int32_t x, int32_t y, int32_t g, int32_t detekce,
              bool visible) {
    tspec* s = discovery(obj, hex, g, detekce, visible);
    if (!s) return;
    s->videt[static_cast<size_t>(g)] = true;
    announce_deposit(obj, *s, x, y);
}

// Calls fn(g) for the fog group of every side a see area applies to.
template <class Fn> void for_area_groups(const tsee& a, Fn&& fn) {
    for (int32_t i = 1; i <= 9; ++i)
        if (a.side < 0 || a.side == i) fn(i, side_fog[static_cast<size_t>(i)]);
}

// The near radius of a sight range: two thirds of range + 1, the fraction dropped; in 64 bits so
// that any range a script or a rules file gives stays defined.
int32_t near_radius(int32_t r) {
    return static_cast<int32_t>((int64_t{r} + 1) * 2 / 3);
}

// Sight never reaches past ring maxvzd, where distances stay below 8700: radii beyond this
// bound see exactly what the bound sees, and keep the arithmetic below in 32 bits.
constexpr int32_t max_sight_radius = 1000;

// No ring wider than the map's whole extent reaches a map hex from a centre on or near the map.
constexpr int32_t widest_ring = maxhexcols + maxhexrows;

void area_sight(const tsee& a, int32_t g, int32_t r, int32_t sign) {
    if (a.time > 0)
        do_seeing(a.x, a.y, r, g, 256 * sign);
    else
        spocti_dohled(nullptr, a.x, a.y, near_radius(r), r, g, sign, 256 * sign, 0);
}

// Takes every unit standing on the map off and puts it back with its sight; not_placed is
// skipped as if it were not placed.
// The counts were cleared: no unit has sight in them any more.
void forget_sight_in_fog() {
    for (int32_t i = 1; i <= njednotek; ++i)
        if (TQVUnit* u = jednotky[i]) u->sight_in_fog_hexes = 0;
    for (const tjednabedna* c = seznam_beden; c; c = c->next)
        if (c->obj) c->obj->sight_in_fog_hexes = 0;
}

void replace_all_units(bool clear_next_hex_marks, const TQVUnit* not_placed) {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || !u->placed || u == not_placed) continue;
        if (u->FTyp == jednclovek && static_cast<TQVHuman*>(u)->jeuvnitr) continue;
        if (u->FTyp != jednclovek && u->FTyp != jednvozidlo && u->FTyp != jednbudova) continue;
        remove_unit_correctly(u, false);
        if (clear_next_hex_marks && u->nadvou && !invalid_hex(u->dalsix, u->dalsiy))
            hexes[u->dalsiy][u->dalsix].kreslit &= static_cast<uint8_t>(~3u);
        place_unit_correctly(u, true);
    }
}

} // namespace

const TSightTables& sight_tables() {
    static const TSightTables tables = build_tables();
    return tables;
}

namespace {

// Whether n / d, truncated towards zero as the slopes are, is at least k (d > 0), without the
// division: k * d and (k - 1) * d stay far inside 32 bits for the slopes' -128..128.
bool quotient_at_least(int32_t n, int32_t d, int32_t k) {
    return k > 0 ? n >= k * d : n > (k - 1) * d;
}

// How far a hex lies within an observer's sight: within the near radius (h2), within the far
// one (h1), or beyond both.
enum class Reach : uint8_t { beyond, far_sight, near_sight };

// Walks the sight of an observer on the map hex (xx, yy) ring by ring outwards:
// fn(x, y, hex, visible, reach) for each map hex of the rings walked, answering whether the hex
// took sight; the walk ends after the first ring where none did. The radii are clamped and
// scaled here; a far radius below -1 is radar (every hex visible).
template <class Fn> void walk_sight(int32_t xx, int32_t yy, int32_t dohl1, int32_t dohl2, Fn&& fn) {
    const TSightTables& t = sight_tables();
    const bool radar = dohl2 < -1;
    dohl1 = std::clamp(dohl1, -max_sight_radius, max_sight_radius);
    dohl2 = std::clamp(dohl2, -max_sight_radius, max_sight_radius);
    if (radar) {
        dohl1 = std::abs(dohl1);
        dohl2 = std::abs(dohl2);
    }
    dohl1 *= 86;
    dohl2 *= 86;
    const int32_t vp = hexes[yy][xx].vyska2;
    const int32_t eye = vp + cvyska_pozorovatele;
    std::array<int8_t, celkdilku> uhly;
    uhly.fill(-128);
    for (int32_t vzd = 1; vzd <= maxvzd; ++vzd) {
        bool productive = false;
        ring_walk(xx, yy, vzd, [&](int32_t x, int32_t y, int32_t sm, int32_t i) {
            if (invalid_hex(x, y)) return;
            const thex& hex = hexes[y][x];
            const int32_t rv = rvzd[x - xx][y - yy];
            bool visible = radar;
            if (!radar) {
                const int32_t top = std::max(hex.vyska2, hex.hladina);
                const int32_t uhel_x_rv = (top + cvyska_pozorovaneho - eye) * 1000;
                int32_t block;
                if (blocking_obstacle(hex) &&
                    vzd > c_max_vzdalenost_na_kterou_strom_nezavazi_ve_vyhledu)
                    block = 127;
                else if (const TQVBuilding* b = building_on(hex); b && blocking_building(*b))
                    block = 127;
                else
                    block = (hex.vyska2 - eye) * 1000 / rv;
                block = std::min(block, 127);
                int32_t uhel_max = 127;
                for (int32_t p = t.ind1[vzd][sm][i]; p <= t.ind2[vzd][sm][i]; ++p) {
                    int8_t& part = uhly[static_cast<size_t>((p + celkdilku) % celkdilku)];
                    uhel_max = std::min<int32_t>(uhel_max, part);
                    if (part < block) part = static_cast<int8_t>(block);
                }
                visible = quotient_at_least(uhel_x_rv, rv, uhel_max + 1);
            }
            const int32_t adv = std::max(0, vp - hex.vyska2);
            Reach reach = Reach::beyond;
            if (rv <= adv * cvyznam_vysky_pul + dohl1 + cpricist_ke_vzdalenosti_pul)
                reach = Reach::near_sight;
            else if (rv <= adv * cvyznam_vysky + dohl2 + cpricist_ke_vzdalenosti)
                reach = Reach::far_sight;
            if (fn(x, y, hex, visible, reach)) productive = true;
        });
        if (!productive) break;
    }
}

// The level of deposits a unit putting its sight in discovers (0 none).
int32_t detection_level(const TQVUnit& obj) {
    if (obj.FTyp != jednclovek || static_cast<const TQVHuman&>(obj).povolani != cl_scientist)
        return 0;
    return techs[tech_SibDet][obj.strana].res ? 2 : 1;
}

// One hex of a unit's sight that takes sight: its place, whether it is seen and its weight.
struct TSightHex {
    int32_t x, y;
    int32_t weight; // 256 near, 1 far
    bool visible;
};

} // namespace

void spocti_dohled(TQVUnit* obj, int32_t xx, int32_t yy, int32_t dohl1, int32_t dohl2, int32_t g,
                   int32_t h1, int32_t h2, int32_t detekce) {
    if (!map || invalid_hex(xx, yy) || !valid_group(g)) return;
    zmen_fog(xx, yy, g, h2);
    walk_sight(
        xx, yy, dohl1, dohl2,
        [&](int32_t x, int32_t y, const thex& hex, bool visible, Reach reach) {
            const int32_t h = reach == Reach::near_sight ? h2 : reach == Reach::far_sight ? h1 : 0;
            const bool counted = visible && h != 0;
            if (counted) zmen_fog(x, y, g, h);
            if (detekce > 0 && obj && h > 0) discover(*obj, hex, x, y, g, detekce, visible);
            return counted;
        });
}

void rozhledni_se(TQVUnit* obj, bool pricist) {
    if (!obj || obj->strana > 9) return;
    // The range and group are the ones the sight went in with: a level-up, a wound or a fuel
    // change refreshes the range while the unit stands, and its sight follows at the next
    // placing; a removal with the new range would leave the counts of others' sight wrong.
    if (pricist) {
        if (obj->sight_in_fog_hexes == 0) {
            obj->sight_in_fog_range = obj->dohled;
            obj->sight_in_fog_group = side_fog[obj->strana];
        }
        if (obj->sight_in_fog_hexes < 255) ++obj->sight_in_fog_hexes;
    } else {
        if (obj->sight_in_fog_hexes == 0) return;
        --obj->sight_in_fog_hexes;
    }
    const int32_t range = obj->sight_in_fog_range;
    if (range == -1) return;
    const int32_t puldohled = near_radius(range);
    const int32_t detekce = pricist ? detection_level(*obj) : 0;
    const int32_t sign = pricist ? 1 : -1;
    spocti_dohled(obj, obj->xs, obj->ys, puldohled, range, obj->sight_in_fog_group, sign,
                  256 * sign, detekce);
}

bool rozhledni_se_pred_navratem(TQVUnit* obj) {
    if (!obj || obj->strana > 9) return true; // neither call would do anything
    // Putting the sight back after the last hex of it left starts afresh with the range and
    // group of now: the same sight only when they are the ones it went in with.
    if (obj->sight_in_fog_hexes == 0 ||
        (obj->sight_in_fog_hexes == 1 && (obj->dohled != obj->sight_in_fog_range ||
                                          side_fog[obj->strana] != obj->sight_in_fog_group))) {
        rozhledni_se(obj, false);
        return false;
    }
    const int32_t range = obj->sight_in_fog_range, g = obj->sight_in_fog_group;
    if (range == -1 || !map || invalid_hex(obj->xs, obj->ys) || !valid_group(g)) return true;
    const int32_t detekce = detection_level(*obj);
    static std::vector<TSightHex> taken;
    taken.clear();
    taken.push_back({obj->xs, obj->ys, 256, true});
    bool quiet = zmen_fog_tam_a_zpet_je_tichy(obj->xs, obj->ys, g, 256);
    walk_sight(obj->xs, obj->ys, near_radius(range), range,
               [&](int32_t x, int32_t y, const thex& hex, bool visible, Reach reach) {
                   if (reach == Reach::beyond) return false;
                   const int32_t weight = reach == Reach::near_sight ? 256 : 1;
                   if (visible) {
                       taken.push_back({x, y, weight, true});
                       if (quiet) quiet = zmen_fog_tam_a_zpet_je_tichy(x, y, g, weight);
                   }
                   if (quiet && detekce > 0 && discovery(*obj, hex, g, detekce, visible))
                       quiet = false;
                   return visible;
               });
    if (quiet) {
        for (const TSightHex& t : taken)
            zmen_fog_tam_a_zpet(t.x, t.y, g);
        return true;
    }
    // Taken out as rozhledni_se(obj, false) takes it, from the walk just made.
    --obj->sight_in_fog_hexes;
    for (const TSightHex& t : taken)
        zmen_fog(t.x, t.y, g, -t.weight);
    return false;
}

void rozhledni_se_correctly(TQVUnit* obj, bool vid) {
    if (!obj) return;
    rozhledni_se(obj, vid);
    if (!obj->nadvou) return;
    const int32_t x = obj->xs, y = obj->ys;
    const uint8_t s = obj->smer;
    obj->xs = obj->dalsix;
    obj->ys = obj->dalsiy;
    obj->smer = obj->dalsismer;
    rozhledni_se(obj, vid);
    obj->xs = x;
    obj->ys = y;
    obj->smer = s;
}

void do_seeing(int32_t x0, int32_t y0, int32_t r, int32_t g, int32_t h) {
    if (!map) return;
    if (!invalid_hex(x0, y0)) zmen_fog(x0, y0, g, h);
    if (x0 < -widest_ring || x0 > 2 * widest_ring || y0 < -widest_ring || y0 > 2 * widest_ring)
        return;
    r = std::min(r, widest_ring);
    for (int32_t vzd = 1; vzd <= r; ++vzd)
        ring_walk(x0, y0, vzd, [&](int32_t x, int32_t y, int32_t, int32_t) {
            if (!invalid_hex(x, y)) zmen_fog(x, y, g, h);
        });
}

tsee* add_see_area(int32_t side, int32_t x, int32_t y, int32_t r, int32_t time, bool Fixed) {
    auto a = std::make_unique<tsee>();
    a->side = static_cast<int8_t>(std::clamp(side, -1, 9));
    a->x = x;
    a->y = y;
    a->r = r;
    a->time = time;
    a->Fixed = Fixed;
    a->next = std::move(seeing);
    seeing = std::move(a);
    return seeing.get();
}

tsee* reg_see_area(int32_t side, int32_t x, int32_t y, int32_t r, int32_t time, bool Fixed) {
    tsee* a = add_see_area(side, x, y, r, time, Fixed);
    see_area(*a);
    return a;
}

void see_area(const tsee& a) {
    for_area_groups(a, [&](int32_t, int32_t g) { area_sight(a, g, a.r, 1); });
}

void unsee_area(const tsee& a) {
    for_area_groups(a, [&](int32_t, int32_t g) { area_sight(a, g, a.r, -1); });
}

namespace {

// Unlinks and frees every record the predicate picks, after calling before(record).
template <class Pick, class Before> void remove_areas(Pick&& pick, Before&& before) {
    std::unique_ptr<tsee>* link = &seeing;
    while (*link) {
        tsee& a = **link;
        if (pick(a)) {
            before(a);
            *link = std::move(a.next);
        } else {
            link = &a.next;
        }
    }
}

} // namespace

void unreg_see_area(int32_t side, int32_t x, int32_t y) {
    remove_areas(
        [&](const tsee& a) { return a.x == x && a.y == y && (side < 0 || a.side == side); },
        [](const tsee& a) { unsee_area(a); });
}

void see_tick() {
    // An area that runs out was timed: its sight is withdrawn the timed way (without line of
    // sight), whatever its time now reads.
    remove_areas(
        [](tsee& a) {
            if (a.time <= 0) return false;
            --a.time;
            return a.time == 0;
        },
        [](const tsee& a) {
            for_area_groups(a, [&](int32_t, int32_t g) { do_seeing(a.x, a.y, a.r, g, -256); });
        });
}

void init_seeing() {
    // Unlinked one by one so a long list cannot exhaust the stack through nested destructors.
    while (seeing)
        seeing = std::move(seeing->next);
}

void Update_HiddenCameras() {
    for (tsee* a = seeing.get(); a; a = a->next.get()) {
        if (a->time >= 0 || a->Fixed) continue;
        for_area_groups(*a, [&](int32_t side, int32_t g) {
            area_sight(*a, g, a->r, -1);
            a->r = get_upgrade_value(upgr_HiddenCameraRange, side);
            area_sight(*a, g, a->r, 1);
        });
    }
}

void Seeing_HiddenCameras(int32_t x, int32_t y, int32_t Range, bool See) {
    for (tsee* a = seeing.get(); a; a = a->next.get()) {
        if (a->time >= 0) continue;
        const int32_t d = vzdalenost(a->x, a->y, x, y);
        if (d <= 0 || d > Range) continue;
        for_area_groups(*a, [&](int32_t, int32_t g) { area_sight(*a, g, a->r, See ? 1 : -1); });
    }
}

void reset_fog() {
    if (map)
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                thex& h = hexes[y][x];
                h.fog = 0;
                h.jakvidet.fill(0);
                h.bylovidet.fill(255);
            }
    forget_sight_in_fog();
    replace_all_units(false, nullptr);
    for (tsee* a = seeing.get(); a; a = a->next.get())
        see_area(*a);
    fogobj_reset_all();
    zmena_zobr_fogu();
}

void reset_LOS(const TQVUnit* not_placed) {
    if (map)
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                for (int32_t& c : hexes[y][x].jakvidet)
                    c = c < -8192 ? -16384 : 0;
    forget_sight_in_fog();
    for (int32_t i = 1; i <= njednotek; ++i)
        if (TQVUnit* u = jednotky[i]; u && u->placed && u != not_placed) u->kdokolikvidi.fill(0);
    for (const tjednabedna* c = seznam_beden; c; c = c->next)
        if (c->obj) c->obj->kdokolikvidi.fill(0);
    replace_all_units(true, not_placed);
    for (tsee* a = seeing.get(); a; a = a->next.get())
        see_area(*a);
    zmena_zobr_fogu();
}

} // namespace kelm
