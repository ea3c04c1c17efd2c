// Weapon reach and line of fire.
#include "map/weapon_reach.h"

#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelm {

// Answers whether a unit's weapon can strike a target, and finds obstacles for vehicles to clear.
// Both fire tests compare distances in 86ths of a hex and give a higher shooter extra range;
// direct fire then walks the rings from the target outward to see whether something closes the
// line. Close combat looks at hexes around the unit according to its kind and facing, and may make
// a tiger step back through the hooks. The obstacle searches serve vehicles only, and the wider
// one draws random numbers.
TWeaponReachHooks WeaponReachHooks;

namespace {

// Activities in which a unit may strike at close quarters.
constexpr int32_t act_wait = 9;
constexpr int32_t act_animate = 11;
constexpr int32_t act_attack = 32;
constexpr int32_t act_bulldozer_forward = 39;
constexpr int32_t act_bulldozer_backwards = 40;
constexpr int32_t act_dismantle = 50;

// The distance of an offset in 86ths of a hex, for any two int32 positions: the table within
// its range, the measure itself up to offsets where it and its squares still fit, and the same
// measure in floating point beyond, where no map reaches.
int64_t hex_distance86(int64_t dx, int64_t dy) {
    if (std::abs(dx) <= rvzd_range && std::abs(dy) <= rvzd_range)
        return rvzd[static_cast<int32_t>(dx)][static_cast<int32_t>(dy)];
    // With both offsets at 2^23 the larger term is 129 * 2^23, about 1.08e9, and the sum of the
    // squares about 1.6e18, which fits 64 bits.
    constexpr int64_t exact = int64_t{1} << 23;
    if (std::abs(dx) <= exact && std::abs(dy) <= exact)
        return real_vzd_dxdy(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
    // Each row is shifted by half a hex: offsets (1, 0) and (1, 1) both come to 86, while (-1, 1)
    // gives -129 and 75, so 149.
    const double xr = 86.0 * static_cast<double>(dx) - 43.0 * static_cast<double>(dy);
    const double yr = 75.0 * static_cast<double>(dy);
    return std::llround(std::sqrt(xr * xr + yr * yr));
}

int32_t height(int32_t x, int32_t y) {
    return hexes[y][x].vyska2;
}

bool is(const std::function<bool(const TQVUnit&)>& hook, const TQVUnit& u) {
    return hook && hook(u);
}

} // namespace

bool v_dosahu_neprime_strelby(const TQVUnit& obj, int32_t xcil, int32_t ycil, int32_t mindostrel,
                              int32_t maxdostrel) {
    const int64_t rv = hex_distance86(int64_t{obj.xs} - xcil, int64_t{obj.ys} - ycil);
    if (rv < int64_t{mindostrel} * 86) return false;
    // Height only helps: a lower shooter loses nothing. With maxdostrel 5 and a shooter 3 levels
    // higher the limit is 430 + 72 + 30 = 532, so a target 6 hexes away (516) is reached.
    int32_t adv = 0;
    if (!invalid_hex(obj.xs, obj.ys) && !invalid_hex(xcil, ycil))
        adv = std::max(0, height(obj.xs, obj.ys) - height(xcil, ycil));
    return rv <= int64_t{maxdostrel} * 86 + adv * 24 + 30;
}

bool v_dosahu_prime_strelby(const TQVUnit& obj, const TQVUnit& cilobj, int32_t mindostrel,
                            int32_t maxdostrel) {
    if (!map) return false;
    const int32_t tx = cilobj.xs, ty = cilobj.ys;
    if (invalid_hex(tx, ty)) return false;
    int32_t sx = obj.xs, sy = obj.ys;
    Validate_hex(sx, sy);
    const int32_t vzd = vzdalenost(sx, sy, tx, ty);
    // The distance indexes the sight tables further down, so it has to be bounded before they are
    // used.
    if (vzd > maxvzd) return false;
    const int32_t rv = rvzd[sx - tx][sy - ty];
    if (rv < int64_t{mindostrel} * 86) return false;
    const thex& target = hexes[ty][tx];
    const int32_t tgt = std::max(target.vyska2, target.hladina) + cvyska_pozorovaneho;
    const int32_t adv = std::max(0, height(sx, sy) - target.vyska2);
    if (rv > int64_t{maxdostrel} * 86 + adv * cvyznam_vysky + cpricist_ke_vzdalenosti) return false;
    // Neighbours, and a shooter on the target's own hex, need no line of fire.
    if (vzd <= 1) return true;
    // Slope from the target up to the shooter, times 1000. The return above also keeps rv from
    // being 0 here, as it would be on a shared hex.
    const int32_t uhel = (height(sx, sy) + cvyska_pozorovatele - tgt) * 1000 / rv;

    const TSightTables& t = sight_tables();
    int32_t first = 0, last = -1;
    // Finds the shooter's place on its ring around the target; ind1 and ind2 then give the range
    // of angular parts it covers, which the inner rings are tested over.
    ring_walk(tx, ty, vzd, [&](int32_t x, int32_t y, int32_t sm, int32_t k) {
        if (x == sx && y == sy) {
            first = t.ind1[vzd][sm][k];
            last = t.ind2[vzd][sm][k];
        }
    });
    // Each ring must leave a gap: block is the lowest slope among its parts, and the line closes
    // once that reaches uhel. A shooter 4 above tgt at rv 258 has uhel 15; on ring 1 a hex 1 above
    // tgt gives 11 and lets fire through, while 2 above gives 23.
    for (int32_t j = 1; j < vzd; ++j) {
        int32_t block = 127;
        int32_t px = 0, py = 0;
        bool any = false;
        for (int32_t p = first; p <= last; ++p) {
            const size_t part = static_cast<size_t>((p + celkdilku) % celkdilku);
            const int32_t x = tx + t.xind[j][part], y = ty + t.yind[j][part];
            // Neighbouring parts can fall on the same hex, which needs testing only once.
            if (any && x == px && y == py) continue;
            any = true;
            px = x, py = y;
            if (invalid_hex(x, y)) continue;
            const thex& h = hexes[y][x];
            int32_t angle;
            const TQVUnit* u = h.jedn;
            // j counts from the target, so vzd - j is the ring's distance from the shooter:
            // obstacles close to the shooter do not block by themselves and count by ground height
            // only. The sada range is tested before it serves as an index.
            if (h.prek && h.prek->sada >= 1 && h.prek->sada <= maxenviroments &&
                defenviroments.enviroments[h.prek->sada].obstacle &&
                vzd - j > c_max_vzdalenost_na_kterou_strom_nezavazi_ve_vyhledu)
                angle = 127;
            else if (u && u->FTyp == jednbudova &&
                     static_cast<const TQVBuilding*>(u)->druh < defbuildings.buildings.size() &&
                     defbuildings.buildings[static_cast<const TQVBuilding*>(u)->druh].obstacle &&
                     u->cislo != obj.cislo && u != &cilobj && !(u->xs == sx && u->ys == sy))
                angle = 127;
            else
                angle = (h.vyska2 - tgt) * 1000 / rvzd[x - tx][y - ty];
            block = std::min(block, angle);
        }
        if (block >= uhel) return false;
    }
    return true;
}

// Not a pure query: for a tiger it can start a step back, which is why obj is not const.
// Activities outside the list give false before anything else is looked at.
bool v_dosahu_utoku_zblizka(TQVUnit& obj, int32_t cilx, int32_t cily) {
    if (!map) return false;
    switch (obj.FActivity) {
    case act_none:
    case act_wait:
    case act_animate:
    case act_attack:
    case act_bulldozer_forward:
    case act_bulldozer_backwards:
    case act_dismantle:
    case act_animate_custom:
        break;
    default:
        return false;
    }
    const TQVUnit* cil_unit = invalid_hex(cilx, cily) ? nullptr : hexes[cily][cilx].jedn;
    // A hex also counts when the unit standing on the target hex holds it too, so a unit spread
    // over several hexes can be struck at any of them.
    auto matches = [&](int32_t x, int32_t y) {
        if (invalid_hex(x, y)) return false;
        return (x == cilx && y == cily) || (cil_unit && hexes[y][x].jedn == cil_unit);
    };
    auto holds_target = [&](int32_t x, int32_t y) {
        return !invalid_hex(x, y) && cil_unit && hexes[y][x].jedn == cil_unit;
    };
    const bool own_hex = cilx == obj.xs && cily == obj.ys;
    if (obj.FTyp == jednclovek) {
        if (is(WeaponReachHooks.Unit_is_tiger, obj)) {
            for (int32_t j = -2; j <= 1; ++j) {
                const int32_t d = dir6(obj.smer + j);
                if (matches(obj.xs + dxh[d], obj.ys + dyh[d])) return true;
            }
            // A target on this side is not in reach yet. An idle tiger starts moving back and the
            // answer stays false, so the caller has to ask again later.
            const int32_t back = dir6(obj.smer + 2);
            if (matches(obj.xs + dxh[back], obj.ys + dyh[back]) &&
                (obj.FActivity == act_none || obj.FActivity == act_wait) &&
                WeaponReachHooks.Unit_go_back) {
                WeaponReachHooks.Unit_go_back(obj);
                obj.faze = 1;
            }
            return false;
        }
        if (own_hex) return true;
        for (int32_t d = 0; d < 6; ++d)
            if (matches(obj.xs + dxh[d], obj.ys + dyh[d])) return true;
        return false;
    }
    if (obj.FTyp != jednvozidlo) return false;
    const int32_t s = dir6(obj.smer);
    // Reaches just the hex two steps ahead. This stands before the own_hex test, so a target on
    // the unit's own hex does not pass by that rule.
    if (is(WeaponReachHooks.Unit_is_mastodont, obj))
        return matches(obj.xs + 2 * dxh[s], obj.ys + 2 * dyh[s]);
    if (own_hex) return true;
    const int32_t fx = obj.xs + dxh[s], fy = obj.ys + dyh[s];
    if (obj.typ_utoku == typutoku_bulldozer) {
        for (int32_t j = -1; j <= 1; ++j) {
            const int32_t d = dir6(s + j);
            if (matches(fx + dxh[d], fy + dyh[d])) return true;
        }
        return false;
    }
    // Unlike the cases above, this needs a unit on the target hex; an empty hex is out of reach
    // unless it is the vehicle's own.
    if (holds_target(fx, fy)) return true;
    for (int32_t d = 0; d < 6; ++d)
        if (holds_target(fx + dxh[d], fy + dyh[d])) return true;
    return false;
}

tprekazka* v_dosahu_bariery(const TQVUnit& obj) {
    if (!map || obj.FTyp != jednvozidlo) return nullptr;
    const int32_t s = dir6(obj.smer);
    const int32_t fx = obj.xs + dxh[s], fy = obj.ys + dyh[s];
    // The same three hexes past the one ahead that a bulldozer's attack covers; the first obstacle
    // in turning order is returned.
    for (int32_t j = -1; j <= 1; ++j) {
        const int32_t d = dir6(s + j);
        const int32_t x = fx + dxh[d], y = fy + dyh[d];
        if (!invalid_hex(x, y) && hexes[y][x].prek) return hexes[y][x].prek;
    }
    return nullptr;
}

// Nearer rings are tried first, starting at 2. Null does not prove that no obstacle is there,
// since each candidate must also win a draw.
tprekazka* vrat_nejakou_barieru_v_dosahu(const TQVUnit& obj, int32_t Distance) {
    if (!map || obj.FTyp != jednvozidlo || Distance < 2) return nullptr;
    // No ring beyond the map's own extent holds a hex.
    const int32_t rings = std::min(Distance, maxhexcols + maxhexrows);
    for (int32_t vzd = 2; vzd <= rings; ++vzd) {
        tprekazka* found = nullptr;
        ring_walk(obj.xs, obj.ys, vzd, [&](int32_t x, int32_t y, int32_t, int32_t) {
            // Once one is found the remaining hexes return before drawing. The draw comes after
            // all other tests, so changing their order would change how many numbers are taken
            // from the stream.
            if (found || invalid_hex(x, y)) return;
            tprekazka* o = hexes[y][x].prek;
            if (!o || o->sada < 1 || o->sada > maxenviroments ||
                !defenviroments.enviroments[o->sada].destroy)
                return;
            if (rand_cinnosti(100) > 70) found = o;
        });
        if (found) return found;
    }
    return nullptr;
}

} // namespace kelm
