// The vehicles' picture choice: body, shadow, wheels or tracks, the driver's head, engine,
// control equipment, the flag on the mast and the weapon, assembled from the body picture's
// attachment points (see unit_drawing.h).
#include "core/diag/assertion.h"
#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "drawing/kind_palettes.h"
#include "drawing/shared_sprites.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_palettes.h"
#include "drawing/unit_sprites.h"
#include "drawing/weapons.h"
#include "pictures/draw_data.h"
#include "pictures/view_geometry.h"
#include "rules/random_streams.h"
#include "rules/rule_lookups.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/activity_codes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelm {

// Turns a vehicle's simulated state into picture entries in a TRegPic. predraw_auto_ interpolates
// position, direction and tilt between the begin and end values of the running activity, picks a
// body picture from them and hangs wheels, driver's head, weapon and flag on that picture's
// attachment points. predraw_behemoth_ does the same for a carrier with component weapons. Both
// write the draw_ and hlaven_draw_ fields back to the unit but only read the activity phase. The
// jolt table below is shared by all vehicles and stays zero, meaning no jolts, until
// init_rndtab_kolecka has filled it.
std::array<uint8_t, 256> rndtab_kolecka{};

namespace {

const uint16_t* Pal(const TUnitPalette* p) {
    return p ? p->data() : nullptr;
}

// Does not return, so the code after a failed range check may index tables with the checked value.
[[noreturn]] void Fail() {
    AssertionFailure("Assertion failure", __FILE__, __LINE__);
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundEven(double v) {
    return int32_t(std::nearbyint(v));
}

bool Move(int32_t act) {
    return act >= act_forward_left && act <= act_back_left;
}

// A picture without its attachment point: logged once, not every frame it is drawn.
void LogPoint(const std::string& what, const TPicSet* set, int32_t pid) {
    log_drawing_fault(
        (what + (set ? set->Fname : std::string("unknow")) + " pic:" + std::to_string(pid - 1))
            .c_str());
}

// The body picture (1-based) of drawing direction ss with tilt t.
int32_t TiltedPicture(int32_t ss, int32_t t) {
    if (ss % 6 != 0 || t == 0) return ss + 1;
    const int32_t d = ss / 6;
    return t > 0 ? 37 + d + 6 * (t - 1) : 55 + d + 6 * (-t - 1);
}

// What the wheels of one frame share.
struct TWheelFrame {
    // R is the rolling frame 0..2, K the level direction picture, P the tilted one and C the
    // picture of tracks, which is set only for movement types 5 and 6.
    int32_t R = 0, K = 0, P = 0, C = 0;
    bool hover = false;
};

void predraw_kolo(TRegPic& rp, const TWheelFrame& f, int32_t x, int32_t y, int32_t z, int32_t w) {
    if (w < 1 || w > maxwheels) return;
    const TPicSet* set = pg_kola[size_t(w)].get();
    int32_t pic = 0;
    // The wheel type decides how its set is laid out: type 1 has blocks of 36 without tilt, type 2
    // blocks of 72 with tilt, type 3 takes the track picture, and type 4 cycles three blocks of 72
    // by DrawTick while hover is set.
    switch (defvehicles.wheels[size_t(w)].wheeltype) {
    case 1:
        pic = f.K + 36 * f.R;
        break;
    case 2:
        pic = f.P + 72 * f.R;
        break;
    case 3:
        pic = f.C;
        break;
    case 4:
        pic = f.hover ? f.P + 72 * (DrawTick % 3) : f.P;
        break;
    default:
        pic = 0;
        break;
    }
    tpoint3 hub{};
    if (!read_points(set, pic, &hub, 1)) return;
    if (hub.zero()) LogPoint("kulicka kolecka: ", set, pic);
    // Subtracting the wheel picture's own hub point puts the hub, not the picture's origin, on the
    // chassis' wheel point.
    add_pic(rp, x - hub.x, y - hub.y, pp_kola[size_t(w)] ? pp_kola[size_t(w)]->data() : nullptr,
            pic, set, z - hub.z);
}

} // namespace

// Each entry is the previous one with a few bits flipped, so a jolt usually lasts over several
// neighbouring entries instead of flickering. Bits 0..5 have a 15 in 100 chance to flip, bits 6
// and 7 a 10 in 100 chance.
void init_rndtab_kolecka() {
    static constexpr std::array<uint8_t, 6> bitpole = {1, 2, 4, 8, 16, 32};
    int32_t v = rand_onlydraw(256);
    for (uint8_t& entry : rndtab_kolecka) {
        for (uint8_t bit : bitpole)
            if (rand_onlydraw(100) < 15) v ^= bit;
        for (uint8_t bit : {uint8_t(64), uint8_t(128)})
            if (rand_onlydraw(100) < 10) v ^= bit;
        entry = uint8_t(v);
    }
}

void kresli_hlavu_(TRegPic& rp, int32_t x, int32_t y, int32_t z, int32_t pic, const TQVHuman& who) {
    if (who.pohlavi < 1 || who.pohlavi > 2 || who.chlavy < 1 || who.chlavy > maxheads) return;
    add_pic(rp, x, y, Pal(who.hlavapal), pic, pg_hlavy[who.pohlavi][who.chlavy].get(), z);
}

void predraw_auto_(TQVVehicle& v, TRegPic& rp) {
    if (v.novacinnost && !v.draw_newcin_seen) Fail();
    const int32_t act = v.FActivity;
    int32_t sb = 6 * v.b_s, se = 6 * v.e_s;
    // Turning between directions 5 and 0 crosses the end of the circle. Adding 36 to the lower end
    // keeps the turn short: from 5 to 0 runs 30..36 and is 33 halfway, instead of sweeping back
    // through 15. The later modulo 36 brings it into range.
    if (v.b_s == 5 && v.e_s == 0) se += 36;
    if (v.b_s == 0 && v.e_s == 5) sb += 36;
    // The phase and its count are the simulation's: the picture clamps copies of them, so that a
    // drawn game and one without a picture keep the same state.
    const int32_t n = std::max<int32_t>(v.nfazi, 1);
    if (act != act_none && v.faze < 1) return;
    const int64_t f = act != act_none ? std::min<int64_t>(v.faze, n) : v.faze;
    if (act == act_none) {
        v.draw_x = v.b_x;
        v.draw_y = v.b_y;
        v.draw_ss = uint8_t(sb % 36);
    } else {
        // Type 12 splits the way in two: the forward activity covers the first half, from b to the
        // midpoint, and the backwards one runs from the midpoint to e, hence the divisor 2 * n.
        const bool dozer = v.typ_utoku == 12;
        if (dozer && act == act_bulldozer_forward) {
            v.draw_x = int32_t(v.b_x + (int64_t(v.e_x) - v.b_x) * f / (2 * n));
            v.draw_y = int32_t(v.b_y + (int64_t(v.e_y) - v.b_y) * f / (2 * n));
        } else if (dozer && act == act_bulldozer_backwards) {
            v.draw_x = int32_t(v.b_x + (int64_t(v.e_x) - v.b_x) * (f + n) / (2 * n));
            v.draw_y = int32_t(v.b_y + (int64_t(v.e_y) - v.b_y) * (f + n) / (2 * n));
        } else {
            v.draw_x = int32_t(v.b_x + (int64_t(v.e_x) - v.b_x) * f / n);
            v.draw_y = int32_t(v.b_y + (int64_t(v.e_y) - v.b_y) * f / n);
        }
        v.draw_ss = uint8_t((sb + (se - sb) * f / n) % 36);
    }
    int32_t X = v.draw_x, Y = v.draw_y, Z = 34;

    // The extra 1 in the span makes t reach e_nakl + 1 in the last phase. The body lags a step and
    // the wheels are capped at the end tilt, so wheels tilt before the body on a rise. From 0 to 2
    // with n = 3, t is 1, 2, 3, the body's tilt 0, 1, 2 and the wheels' T 1, 2, 2.
    const int32_t t =
        act == act_none ? v.b_nakl : int32_t(v.b_nakl + ((v.e_nakl - v.b_nakl + 1) * f) / n);
    v.draw_nakl = int8_t(t == v.b_nakl ? t : t - 1);
    const int32_t T = t == v.e_nakl + 1 ? t - 1 : t;

    const int32_t mt = v.typ_pohybu;
    const bool rolls = mt == 1 || mt == 2 || mt == 3 || mt == 5 || mt == 6;
    int32_t a = v.anim_kola;
    // A full move walks through ten entries of the jolt table; a standing vehicle keeps its entry.
    if (rolls && Move(act)) a = int32_t(v.anim_kola + 10 * f / n);
    const uint8_t bump = rndtab_kolecka[size_t(a % 256)];
    // Bit 6 tips only the body one step further, never past tilt 3, the last that has pictures.
    // The wheels keep T.
    if (mt == 1 && (bump & 64) != 0 && v.draw_nakl < 3) v.draw_nakl = int8_t(v.draw_nakl + 1);

    // The head turns twice as fast as the body and looks in the end direction from half time on.
    // With sb 0, se 6 and n 10, phase 3 gives 3 while the body is still at 1.
    const int32_t hd = n >= 2 * f ? int32_t((sb + (se - sb) * 2 * f / n) % 36) : se % 36;

    const int32_t B = TiltedPicture(v.draw_ss, v.draw_nakl);
    TWheelFrame wf;
    wf.P = TiltedPicture(v.draw_ss, T);
    wf.K = v.draw_ss + 1;

    const int32_t chassis = v.podvozek;
    if (chassis < 1 || chassis > maxchassis) Fail();
    const tdefchassis& ch = defvehicles.chassis[size_t(chassis)];
    const TPicSet* body = pg_npodv[size_t(chassis)].get();
    // Head, weapon, wheel positions 1..6, the special point.
    std::array<tpoint3, 9> pts{};
    // Nothing has been added to rp yet, so a body without readable points leaves the whole vehicle
    // undrawn.
    if (!read_points(body, B, pts.data(), 9)) return;
    tpoint3& head = pts[0];
    tpoint3& weapon = pts[1];
    const tpoint3& special = pts[8];

    int32_t W = 0;
    const double q = double(f) / double(n);
    if (Move(act) || act == act_animate || act == act_bulldozer_forward ||
        act == act_bulldozer_backwards || act == act_animate_custom) {
        // Nine steps over three frames make three full wheel cycles per activity; the factory
        // activities below make nine or twelve.
        wf.R = RoundEven(9 * q) % 3;
    } else if (act == act_factory_leave || act == act_enter_factory) {
        wf.R = (v.velikost == 3 ? RoundEven(27 * q) : RoundEven(36 * q)) % 3;
    } else if (act == act_help_build || act == act_repair_building) {
        // A triangle wave from the global tick: s runs 0..4 and back, so W swings between -2 and 2
        // in 64 ticks.
        int32_t s = (tick / 8) % 8;
        if (s >= 4) s = 8 - s;
        W = s - 2;
        if (getBaseWeapon(v.zbran) == 13) {
            int32_t u = (tick / 2) % 40;
            if (u >= 20) u = 40 - u;
            // Changing the point itself, by 0..20 and back, also moves the flag and the stored
            // hlaven_draw position, which are derived from it later.
            weapon.z += u;
            weapon.y -= u;
        }
    }
    wf.hover = act != act_none || v.stav2 != 0;

    if (rolls)
        for (int32_t i = 0; i < 6; ++i)
            if ((bump & (1 << i)) != 0) pts[size_t(i) + 2].y += 1;

    if (mt == 5 || mt == 6) {
        // Stage 1 is the rolling state of type 6 and stage 6 that of type 5. While tracks are
        // changed the stage is held in 2..5, rising for type 5 and falling for type 6: halfway, 7
        // * 0.5 rounds to 4, picture P + 288.
        int32_t m = mt == 5 ? 6 : 1;
        if (act == act_change_tracks) {
            const double fr = mt == 5 ? q : 1 - q;
            m = std::min(5, std::max(2, RoundEven(7 * fr)));
        }
        switch (m) {
        case 1:
            wf.C = 72 * wf.R + wf.P;
            break;
        case 2:
            wf.C = wf.P;
            break;
        case 3:
            wf.C = wf.P + 216;
            break;
        case 4:
            wf.C = wf.P + 288;
            break;
        case 5:
            wf.C = v.draw_ss + 361;
            break;
        default:
            wf.C = Move(act) || act == act_bulldozer_forward || act == act_bulldozer_backwards
                       ? 36 * (RoundEven(6 * q) % 6) + v.draw_ss + 361
                       : v.draw_ss + 361;
            break;
        }
        const int32_t w1 = ch.nwheels >= 1 ? ch.wheels[1] : 0;
        const TPicSet* ws = w1 >= 1 && w1 <= maxwheels ? pg_kola[size_t(w1)].get() : nullptr;
        tpoint3 hc{}, hp{};
        if (!read_points(ws, wf.C, &hc, 1) || !read_points(ws, wf.P, &hp, 1)) return;
        // The body follows the tracks: the shift is the difference between the point in the chosen
        // track picture and in the plain picture P. All parts added below use the shifted X, Y and
        // Z.
        X += hc.x - hp.x;
        Y += hc.y - hp.y;
        Z += hc.z - hp.z + 1;
    }

    const TPicSet* shadow = pg_npodv_stin[size_t(chassis)].get();
    if (mt == 7) {
        // h is the height above ground in pixels and p the matching depth change. Hovering idles
        // at 16 plus or minus 2, one swing per 80 steps of stav2; take-off grows from 0 to 16 and
        // landing shrinks back.
        int32_t h = 0, p = 0;
        if (v.stav2 >= 1 && (act == act_none || act == act_wait)) {
            h = 16 + RoundEven(2 * std::sin(v.stav2 * std::numbers::pi / 40));
            p = h / 2;
        } else if (act == act_fly_up) {
            h = RoundEven(16 * q);
            p = h / 2;
        } else if (act == act_fly_down && v.stav2 >= 1) {
            h = RoundEven((1 - q) * 16);
            p = h / 2;
        } else if (v.stav2 >= 1) {
            h = 16;
            p = 8;
        }
        // Placed before Y and Z are lifted, so this shadow stays at ground level and slides
        // sideways with height: at h 16 it is 5 right and 2 up.
        add_pic(rp, X + RoundEven(0.3 * h), Y + RoundEven(-0.1 * h), nullptr, B, shadow,
                Z + 2 + RoundEven(1.5 * h));
        Y -= h;
        Z += p;
    }
    add_pic(rp, X, Y, nullptr, B, shadow, Z + 2);

    for (int32_t i = 1; i <= ch.nwheels && i <= 6; ++i) {
        // pts holds head and weapon first, so wheel 1 is at index 2, while ch.wheels counts from
        // 1.
        const tpoint3& w = pts[size_t(i) + 1];
        if (w.zero()) LogPoint("kulicka pro kolecka: ", body, B);
        predraw_kolo(rp, wf, X + w.x, Y + w.y, Z + w.z, ch.wheels[size_t(i)]);
    }

    add_pic(rp, X, Y, Pal(v.podvpal), B, body, Z);

    if (v.controler == 1) {
        if (const TQVHuman* driver = as_human(v.driver)) {
            if (head.zero()) LogPoint("kulicka pro hlavicku: ", body, B);
            kresli_hlavu_(rp, X + head.x, Y + head.y, Z + head.z, hd + 1, *driver);
        }
    }

    if (v.motor < 1 || v.motor > maxengines)
        throw Exception("objdraw_auto - obj.motor not in [1..maxengines]");
    const TPicSet* engine = pg_motory[size_t(chassis) * 3 + v.motor].get();
    const int32_t engines = engine ? engine->GetPics_count() : 0;
    if ((chassis == 2 || chassis == 3) && v.zbran == 12 && v.motor == 2) {
        add_pic(rp, X, Y, Pal(v.motorpal), B + 72, engine, Z);
    } else {
        // The unit's number offsets the tick, so that similar vehicles do not animate in step. The
        // speed is held at 1 or more because it is a divisor: with s 4, c 9 shows the first block
        // and c 13 the second.
        const int64_t c = int64_t(tick) + v.cislo + v.motor;
        const int32_t s = std::max(1, ch.anim_speed_engine[v.motor]);
        switch (ch.anim_engine[v.motor]) {
        case 1:
            add_pic(rp, X, Y, Pal(v.motorpal), B, engine, Z);
            break;
        case 2:
            // An animated set is drawn only if it holds exactly its blocks of 72 pictures, since B
            // reaches 72 and is offset by whole blocks.
            if (engines == 144)
                add_pic(rp, X, Y, Pal(v.motorpal), B + 72 * int32_t((c / s) % 2), engine, Z);
            break;
        case 3:
            if (engines == 216)
                add_pic(rp, X, Y, Pal(v.motorpal), B + 72 * int32_t((c / s) % 3), engine, Z);
            break;
        default:
            Fail();
        }
    }

    if (v.controler < 1 || v.controler > maxcontrols) Fail();
    const TPicSet* control = pg_rizeni[size_t(chassis) * 5 + v.controler].get();
    const int32_t controls = control ? control->GetPics_count() : 0;
    const int64_t c2 = int64_t(tick) + v.cislo + chassis;
    const int32_t s2 = std::max(1, ch.anim_speed_control[v.controler]);
    switch (ch.anim_control[v.controler]) {
    case 1:
        if (controls == 72) add_pic(rp, X, Y, Pal(v.rizenipal), B, control, Z);
        break;
    case 2:
        if (controls == 144)
            add_pic(rp, X, Y, Pal(v.rizenipal), B + 72 * int32_t((c2 / s2) % 2), control, Z);
        break;
    case 3:
        if (controls == 216)
            add_pic(rp, X, Y, Pal(v.rizenipal), B + 72 * int32_t((c2 / s2) % 3), control, Z);
        break;
    case 36:
        if (controls == 36) {
            const bool still =
                v.controler == 2 &&
                (!v.Remote_driver || !Unit_can_control_remote_vehicle(v.Remote_driver));
            // A 36-picture part spins by itself at the special point. The result stays in 1..36:
            // c2 / s2 of 40 with draw_ss 6 gives 36 - 10 = 26. Control 2 without a driver able to
            // steer it rests on picture 1.
            const int32_t pic = still ? 1 : 36 - int32_t((c2 / s2 + v.draw_ss) % 36);
            add_pic(rp, X + special.x, Y + special.y, Pal(v.rizenipal), pic, control,
                    Z + special.z);
        }
        break;
    default:
        Fail();
    }
    if (v.controler == 2 && ch.nation == 2) {
        // Control 2 on a nation 2 chassis also shows the chassis' control 1 set, in that set's own
        // base palette instead of the unit's.
        const size_t k = size_t(chassis) * 5 + 1;
        add_pic(rp, X, Y, pp_rizeni[k] ? pp_rizeni[k]->data() : nullptr, B, pg_rizeni[k].get(), Z);
    }

    v.hlaven_draw_x = X + weapon.x;
    v.hlaven_draw_y = Y + weapon.y;
    v.hlaven_draw_z = Z + weapon.z;

    if (v.ma_vlajecku >= 1 || (v.ma_vlajecku >= -8 && v.ma_vlajecku <= -1)) {
        // Values of 1 and up use the common flag palette, -1..-8 the palette of that side (-3
        // takes index 2); 0 shows no flag.
        const size_t side = v.ma_vlajecku >= 1 ? 0 : size_t(-v.ma_vlajecku);
        const uint16_t* pal =
            side == 0 ? (pp_vlajka_dezed ? pp_vlajka_dezed->data() : nullptr)
                      : (pp_vlajka_dezed_strany[side - 1] ? pp_vlajka_dezed_strany[side - 1]->data()
                                                          : nullptr);
        add_pic(rp, X + weapon.x, Y + weapon.y, pal, v.draw_ss + 1, pg_vlajka_dezed.get(),
                Z + weapon.z);
    }

    if (v.zbran >= 1 && v.zbran <= maxweapons) {
        if (defvehicles.weapons[v.zbran].modchassis) {
            // Such a weapon is drawn for the whole chassis, so it shares the body's origin and
            // picture number and needs no weapon point. Chassis run 1..100, so weapon 3 owns
            // entries 301..400 without overlap.
            add_pic(rp, X, Y, Pal(v.zbranpal), B,
                    pg_modzbrane[size_t(v.zbran) * 100 + size_t(chassis)].get(), Z);
        } else {
            if (weapon.zero()) LogPoint("kulicka pro zbran: ", body, B);
            kresli_zbran_univ_(rp, X + weapon.x, Y + weapon.y, W, Pal(v.zbranpal), B, chassis,
                               v.zbran, v, Z + weapon.z);
        }
    }
}

void predraw_behemoth_(TQVVehicle& v, TRegPic& rp) {
    if (v.smer > 5) Fail();
    const int32_t act = v.FActivity;
    // Unlike predraw_auto_, a phase outside 1..nfazi is an assertion here and is not clamped.
    if (act != act_none && (v.faze < 1 || v.faze > v.nfazi)) Fail();
    int32_t sb = 6 * v.b_s, se = 6 * v.e_s;
    if (v.b_s == 5 && v.e_s == 0) se += 36;
    if (v.b_s == 0 && v.e_s == 5) sb += 36;
    const int32_t n = std::max(1, v.nfazi);
    if (act != act_none) {
        v.draw_x = int32_t(v.b_x + (int64_t(v.e_x) - v.b_x) * v.faze / n);
        v.draw_y = int32_t(v.b_y + (int64_t(v.e_y) - v.b_y) * v.faze / n);
        v.draw_ss = uint8_t((sb + (se - sb) * v.faze / n) % 36);
    } else {
        hex_coordinates(v.xs, v.ys, v.draw_x, v.draw_y);
        v.draw_ss = uint8_t(6 * v.smer);
    }
    // Powering up raises the body from 0 to 5 pixels, with the depth following; at phase 4 of 10
    // it is 2. In other activities it floats at 5. The shadow stays at draw_y with depth 34.
    const int32_t l = act == act_behemoth_power_up ? 5 * v.faze / n : 5;
    const int32_t Y = v.draw_y - l, Z = l + 32, B = v.draw_ss + 1;
    const int32_t chassis = v.podvozek;
    if (chassis < 1 || chassis > maxchassis) Fail();
    const TPicSet* body = pg_npodv[size_t(chassis)].get();
    std::array<tpoint3, 7> w{};
    if (!read_points(body, B, w.data(), 7)) return;
    add_pic(rp, v.draw_x, v.draw_y, nullptr, B, pg_npodv_stin[size_t(chassis)].get(), 34);
    add_pic(rp, v.draw_x, Y, Pal(v.podvpal), B, body, Z);
    if (v.zbran_smer < 0 || v.zbran_smer > 35) Fail();
    v.hlaven_draw_x = v.draw_x + w[0].x;
    v.hlaven_draw_y = Y + w[0].y;
    v.hlaven_draw_z = Z + w[0].z;
    // Picture number, chassis and position come from the carrier, weapon and palette from u, so
    // that components sit on the carrier's body.
    auto draw = [&](TQVVehicle& u, const tpoint3& at) {
        kresli_zbran_univ_(rp, v.draw_x + at.x, Y + at.y, 0, Pal(u.zbranpal), B, chassis, u.zbran,
                           u, Z + at.z);
    };
    draw(v, w[0]);
    // The component weapons (1..9 in the unit) at the points after the carrier's own; the last
    // two sit at the body's centre.
    static constexpr std::array<int32_t, 8> point_of = {1, 2, 3, 4, 6, 5, -1, -1};
    for (size_t k = 0; k < point_of.size(); ++k) {
        TQVVehicle* c = v.BehemothWeapons[k + 1];
        if (!c) continue;
        // The direction is relative to the carrier and may be negative; the second modulo brings
        // it into 0..35. With draw_ss 2 and direction -5, -3 becomes 33.
        c->draw_ss = uint8_t(((v.draw_ss + c->WeaponDirection) % 36 + 36) % 36);
        draw(*c, point_of[k] >= 0 ? w[size_t(point_of[k])] : tpoint3{});
    }
}

} // namespace kelm
