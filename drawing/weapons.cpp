// Weapons and muzzle flashes (see weapons.h).
#include "drawing/weapons.h"

#include "core/diag/assertion.h"
#include "drawing/sprite_tables.h"
#include "pictures/draw_data.h"
#include "rules/rule_lookups.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/activity_codes.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace kelm {

// Draws a unit's weapon for the current tick with the flashes at its barrels, and leaves the
// muzzle positions in the unit. kresli_zbran_univ_ chooses picture P and direction F from the
// weapon's rotation type, reads the points stored with that picture, adds the picture and calls
// kresli_vystrel_ for the barrels that fire. Directions count 36 steps of 10 degrees. The recoil
// table stays zero until predopocitej_zaskuby has run, so without that call weapons fire but do
// not jerk.
std::array<std::array<TRecoil, 36>, 2> zaskubxy{};

namespace {

struct TPoint3 {
    int32_t x = 0, y = 0, z = 0;
};

// The 3-D points of a picture's extra data after its drawing offset.
std::vector<TPoint3> picture_points(const TPicSet* set, int32_t pid, int32_t& spec_size) {
    std::vector<TPoint3> points;
    spec_size = 0;
    const TPic* pic = set ? set->GetPic(pid) : nullptr;
    if (!pic || !pic->get_spec()) return points;
    spec_size = pic->get_spec_size();
    const uint8_t* p = pic->get_spec();
    TPic::skip_oxoy(p);
    // The drawing offset takes 4 bytes and each point 6, so 16 bytes hold two points; a rest
    // shorter than a point is ignored.
    for (int32_t left = spec_size - 4; left >= 6; left -= 6) {
        TPoint3 q;
        pic->read_oxoyoz(p, q.x, q.y, q.z);
        points.push_back(q);
    }
    return points;
}

// A point the picture lacks reads as (0, 0, 0), which puts that barrel on the weapon point itself.
TPoint3 point(const std::vector<TPoint3>& points, size_t i) {
    return i < points.size() ? points[i] : TPoint3{};
}

} // namespace

void predopocitej_zaskuby() {
    static constexpr double zaskubd[2] = {1.0, 2.0};
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t j = 0; j < 36; ++j) {
            // Direction 0 stands for 30 degrees, hence the 3. At amplitude 2.0 it gives x = -1 and
            // y = 2, and direction 6, at 90 degrees, gives x = -2 and y = 0.
            const double a = (j + 3) * 2 * std::numbers::pi / 36;
            zaskubxy[size_t(k)][size_t(j)].x = int8_t(-std::nearbyint(std::sin(a) * zaskubd[k]));
            zaskubxy[size_t(k)][size_t(j)].y = int8_t(std::nearbyint(std::cos(a) * zaskubd[k]));
        }
}

void kresli_vystrel_(TRegPic& rp, int32_t x, int32_t y, int32_t shot, int32_t a, int32_t s,
                     int32_t t, int32_t z) {
    KELM_ASSERT(s >= 0 && s <= 35);
    // -1 stands for no flash: a phase outside the window of its style, or an unknown style, draws
    // nothing.
    int32_t pic = -1;
    switch (t) {
    case 1:
        // Flickers for as long as the phase is positive, two draw ticks off and two on.
        if (a >= 1 && (DrawTick / 2) % 2 == 1) pic = s + 1;
        break;
    case 2:
    case 4:
        // The pictures lie in groups of 36, one for each direction, and the phases walk through
        // groups two, one, two and three. Direction 5 shows picture 42 in phase 2, 6 in phase 5
        // and 78 in phase 11.
        if (a >= 1 && a <= 3)
            pic = s + 37;
        else if (a >= 4 && a <= 6)
            pic = s + 1;
        else if (a >= 7 && a <= 9)
            pic = s + 37;
        else if (a >= 10 && a <= 12)
            pic = s + 73;
        break;
    case 3:
        // This style and style 5 flash in negative phases, so callers must let those through and
        // stop only at 0.
        if (a >= -30 && a <= -28) pic = s + 1;
        break;
    case 5:
        if (a >= -10 && a <= -8) pic = s + 1;
        break;
    case 6:
        // The phase itself is the picture number here; the direction plays no part.
        if (a >= 1 && a <= 6) pic = a;
        break;
    default:
        break;
    }
    if (pic < 0 || shot < 1 || shot > maxfires) return;
    rp.add_(x, y, nullptr, uint32_t(pic), pg_vystrely[size_t(shot)].get(), -z);
}

// FTyp tells which class the unit really is, so it has to be tested before each cast. Only
// rotation type 7 asks this question.
bool weap_can_rotate(const TQVUnit& u) {
    if (u.FTyp == jednbudova) {
        const auto& b = static_cast<const TQVBuilding&>(u);
        // A bunker by its rules kind: its type number is the rules' own.
        return !(get_kind(b.druh) == 32 && b.nuvnitr == 0);
    }
    if (u.FTyp == jednvozidlo) {
        const auto& v = static_cast<const TQVVehicle&>(u);
        if (v.controler == 1) return v.driver != nullptr;
        if (v.controler == 2) return v.Remote_driver != nullptr;
    }
    return true;
}

void kresli_zbran_univ_(TRegPic& rp, int32_t x, int32_t y, int32_t swing, const uint16_t* pal,
                        int32_t B, int32_t chassis, int32_t w, TQVUnit& u, int32_t z) {
    // Set before any return, so the unit is marked for this tick even when no weapon is drawn.
    u.last_draw_xyz_update = tick;
    if (w <= 1 || w > maxweapons) return;
    const tdefweapon& def = defvehicles.weapons[size_t(w)];
    const bool building = u.FTyp == jednbudova;
    int32_t P = -1, F = u.draw_ss;
    const auto rotate = int32_t(def.rotate_type);
    switch (rotate) {
    case 1:
        // The weapon follows its carrier picture for picture.
        P = B;
        F = u.draw_ss;
        break;
    case 2:
        if (building) {
            F = u.zbran_smer;
            P = u.zbran_smer + 1;
        } else {
            // The weapon turns relative to the vehicle: direction 30 with the weapon at 10 gives
            // 40, wrapped to 4, and picture 5.
            const int32_t g = ((u.draw_ss + 36 + u.zbran_smer) % 36 + 36) % 36;
            F = g;
            P = g + 1;
            // Carrier pictures above 36 have five weapon pictures each. B = 37 with zbran_smer -2
            // to 2 gives 37 to 41, and B = 38 goes on from 42; a wider swing would run into the
            // neighbour's pictures.
            if (B > 36) P = 5 * (B - 37) + 39 + u.zbran_smer;
        }
        switch (int32_t(def.discharge_type)) {
        case 1:
            if (u.faze_strelby != 0 && DrawTick % 2 == 1) P += 216;
            break;
        case 2:
            if (u.faze_strelby != 0) {
                if (DrawTick % 3 == 0)
                    P += 216;
                else if (DrawTick % 3 == 1)
                    P += 432;
            }
            break;
        // Nothing changes in the picture; this type moves its flash from barrel to barrel instead,
        // further down.
        case 3:
            break;
        default:
            KELM_ASSERT(false);
        }
        break;
    case 3: {
        const int32_t e = ((swing + u.zbran_smer + 36) % 36 + 36) % 36;
        F = e;
        P = e + 1;
        // For B = 45, d is 8, k is 2 and level is 2, so P = e + 145. B = 63 has the same level,
        // but k is turned by 3 to 5, so P = e + 253. Level 1 keeps the plain picture, and levels 2
        // and 3 share theirs.
        if (B > 36) {
            const int32_t d = B - 37;
            int32_t k = d % 6;
            if (B > 54) k = (k + 3) % 6;
            const int32_t level = (d % 18) / 6 + 1;
            if (level > 1) P = e + 36 * k + 73;
        }
        break;
    }
    case 4:
        if (swing != 0) {
            F = ((swing + u.zbran_smer + 36) % 36 + 36) % 36;
            P = F + 1;
        } else {
            F = u.zbran_smer;
            P = u.zbran_smer + 1;
        }
        break;
    case 7:
        // Spins by the game tick, one picture every two ticks and a full turn in 72; a weapon that
        // cannot rotate stands at picture 1.
        P = weap_can_rotate(u) ? int32_t((tick / 2) % 36) + 1 : 1;
        F = u.zbran_smer;
        break;
    default:
        break;
    }
    // F indexes the recoil table and must be 0 to 35 for the flashes. Adding 36 after the first
    // remainder also brings negatives in: -1 becomes 35.
    F = ((F % 36) + 36) % 36;
    const TPicSet* set = pg_zbrane[size_t(w)].get();
    if (!set) return;
    // Such a weapon has a picture set for each chassis: weapon 7 on chassis 12 uses set 712. It
    // returns here, so there is no recoil or flash and the muzzles keep their old values.
    if (def.modchassis && chassis > 0 && chassis <= maxchassis) {
        rp.add_(x, y, pal, uint32_t(P), pg_modzbrane[size_t(w) * 100 + size_t(chassis)].get(), z);
        return;
    }
    const int32_t base = getBaseWeapon(w);
    if (base == 13) {
        y += 40;
        z -= 40;
    }
    if (base == 49) {
        if (rotate != 1) AssertionFailure("sprav si konstantu!", __FILE__, __LINE__);
        // Cycles through three banks of 72 pictures, eight ticks each. This comes before the
        // points are read, so they belong to the picture really shown.
        P += int32_t(72 * ((tick / 8) % 3));
    }
    if (P < 0) return;
    int32_t spec = 0;
    const std::vector<TPoint3> points = picture_points(set, P, spec);
    if (base == 8 || base == 48) {
        const TPoint3 m1 = point(points, 0), m2 = point(points, 1);
        u.hlaven_draw_x += m1.x;
        u.hlaven_draw_y += m1.y;
        u.hlaven_draw_z += m1.z;
        rp.add_(x, y, pal, uint32_t(P), set, z);
        if (u.FActivity == act_kelmite_rocket_ignition) {
            int32_t ph = 0;
            // The flame holds its first form for the first fifth of the phases, then switches
            // every four ticks. It has six directions: direction 20 gives q = 3, and in the second
            // form picture 10.
            if (u.faze > u.nfazi / 5) ph = int32_t((tick / 4) % 2);
            const int32_t q = (building ? u.zbran_smer : u.draw_ss) / 6;
            rp.add_(x + m2.x, y + m2.y, nullptr, uint32_t(q + 6 * ph + 1),
                    pg_kelmitovka_start.get(), -z - m2.z);
        }
        return;
    }
    const tdefattack& att = def.attack;
    int32_t sx = 0, sy = 0;
    // Recoil lasts for firing phase 1 only and shifts just the picture; muzzles and flashes are
    // still reckoned from the unshifted x and y.
    if (def.canattack && att.anim_count > 0 && att.anim_type == 2 && u.faze_strelby == 1) {
        sx = zaskubxy[1][size_t(F)].x;
        sy = zaskubxy[1][size_t(F)].y;
    }
    rp.add_(x + sx, y + sy, pal, uint32_t(P), set, z);
    TPoint3 m1 = spec <= 4 ? TPoint3{} : point(points, 0);
    // Two points need 4 + 12 = 16 bytes. With fewer, the second muzzle falls on the weapon point.
    const TPoint3 m2 = spec > 15 ? point(points, 1) : TPoint3{};
    u.hlaven_draw_x = x + m1.x;
    u.hlaven_draw_y = y + m1.y;
    u.hlaven_draw_z = z + m1.z;
    u.hlaven_draw_x2 = x + m2.x;
    u.hlaven_draw_y2 = y + m2.y;
    u.hlaven_draw_z2 = z + m2.z;
    if (!(def.canattack && att.anim_count > 0 && u.faze_strelby != 0)) return;
    // The flash runs over six barrel points, two ticks each. The muzzle stored in the unit above
    // stays at the first point.
    if (rotate == 2 && int32_t(def.discharge_type) == 3) m1 = point(points, size_t((tick / 2) % 6));
    if (def.BarrelUseED) {
        size_t i = 0;
        for (int32_t j = 0; j < att.anim_count; ++j, ++i) {
            // Four barrels therefore use points 0, 1, 4 and 5.
            if (i == 2) i = 4; // the third and fourth points are not barrels
            const TPoint3 b = point(points, i);
            kresli_vystrel_(rp, x + b.x, y + b.y, att.anim_file, u.faze_strelby, F, att.anim_type,
                            z + b.z);
        }
        return;
    }
    kresli_vystrel_(rp, x + m1.x, y + m1.y, att.anim_file, u.faze_strelby, F, att.anim_type,
                    z + m1.z);
    // A third flash goes halfway between the two muzzles: x offsets -6 and 10 put it at 2.
    if (att.anim_count == 3)
        kresli_vystrel_(rp, x + (m1.x + m2.x) / 2, y + (m1.y + m2.y) / 2, att.anim_file,
                        u.faze_strelby, F, att.anim_type, z + (m1.z + m2.z) / 2);
    if (att.anim_count >= 2)
        kresli_vystrel_(rp, x + m2.x, y + m2.y, att.anim_file, u.faze_strelby, F, att.anim_type,
                        z + m2.z);
}

} // namespace kelm
