// Birds and flies (see birds_flies.h).
#include "drawing/birds_flies.h"

#include "drawing/anim_layer.h"
#include "drawing/effects_common.h"
#include "drawing/sprite_tables.h"
#include "map/fog_state.h"
#include "map/sectors.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/picset.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "session/game_clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace kelm {

// Moves and draws the birds and moves the flies, both kept in global arrays whose slot 0 is
// unused. ptaci_init fills the direction tables and loads the pictures, and ptaci_set_rect must
// follow it, since birds do nothing in a nil rectangle. ptaci_tick then fills up the flock, steps
// the birds and retires those that left, and ptaci_draw shows the state this leaves. cinnost
// steers a bird: positive while a manoeuvre runs, zero or negative when a new one is due, 99 once
// it is out. Flies are scattered by muchy_init and steered by muchy_tick towards or away from one
// point.
std::array<torel, maxorlu + 1> orli;
int32_t akt_pocet_orlu = 0;
TRect ptaci_rect = nilrect;
// Indexed by smer in whole degrees and scaled by 1000, so smer must stay within 0..359. cosiny
// also contains the vertical flattening of the view.
std::array<int32_t, 360> siny{}, cosiny{};
std::array<tmoucha, maxmuch + 1> mouchy;
int32_t mx0 = 0, my0 = 0, mdx = 0, mdy = 0, mousex = 0, mousey = 0, mousecount = 0;
TAmbientHooks AmbientHooks;

namespace {

constexpr double kPi = std::numbers::pi;
std::array<PPicSet, norlu + 1> pg_orel, pg_orel_stin;
std::array<PPal, norlu + 1> pp_orel;

TAmbientSettings settings() {
    TAmbientSettings s = AmbientHooks.settings ? AmbientHooks.settings() : TAmbientSettings{};
    // orli has slots 1..maxorlu, so a larger wish from the hook would make ptaci_tick write past
    // its end.
    s.eagles = std::clamp(s.eagles, 0, maxorlu);
    return s;
}

int32_t pictures_of(int32_t sada) {
    // An unknown or unloaded set counts as having no pictures, which leads prilet_s_orlem to typ
    // 2.
    const TPicSet* set = sada >= 1 && sada <= norlu ? pg_orel[size_t(sada)].get() : nullptr;
    return set ? set->GetPics_count() : 0;
}

void choose_manoeuvre(torel& b) {
    // A rejected draw leaves cinnost unchanged and the loop draws again, so the number of values
    // taken from the birds' stream varies.
    while (b.cinnost <= 0) {
        const int32_t g = rand_ptaci(150);
        const bool eagle = b.typ == 1;
        // Out of 150 numbers, typ 1 gives 50 each to gliding, flapping and turning; typ 2 gives
        // 10, 110 and 30.
        const int32_t glide_below = eagle ? 50 : 10, flap_below = eagle ? 100 : 120;
        const bool glide = g < glide_below, flap = !glide && g < flap_below;
        // Low birds only flap: they climb before they glide or turn.
        if (!flap && b.vyska <= minvyska * 1000) continue;
        if (glide) {
            b.cinnost = 1;
            b.doba = 30 + rand_ptaci(30);
            b.stoupani = -50 - rand_ptaci(50);
            b.zrychleni = -20;
        } else if (flap) {
            b.cinnost = 2;
            // A multiple of 24 ticks, the length of one wing cycle (afazi_orla), so faze is back
            // at 0 when the flapping ends.
            b.doba = 24 * (1 + rand_ptaci(3));
            b.faze = 0;
            b.stoupani = 100 + rand_ptaci(400);
            b.zrychleni = 30;
        } else {
            b.cinnost = 3;
            const int32_t m1 = 1 + rand_ptaci(6);
            // The smaller of two draws, which favours short turns over long ones.
            const int32_t m = std::min(m1, 1 + rand_ptaci(6));
            if (rand_ptaci(2) == 0) {
                b.toceni = -2 - rand_ptaci(3);
                // step_bird ends a turn only when smer equals cilsmer exactly. The target is a
                // multiple of 60 degrees away, so the step must divide 60, as 2, 3 and 4 do.
                b.cilsmer = (b.smer + 360 - 60 * m) % 360;
            } else {
                b.cilsmer = (b.smer + 60 * m) % 360;
                b.toceni = 2 + rand_ptaci(3);
            }
            b.stoupani = -200 - rand_ptaci(200);
            b.zrychleni = -10;
        }
    }
}

void step_bird(torel& b) {
    choose_manoeuvre(b);
    switch (b.cinnost) {
    case 1:
        // The finished manoeuvre is stored negated, so choose_manoeuvre sees that a new one is due
        // while ptaci_draw can still show the old one through its absolute value.
        if (--b.doba <= 0) b.cinnost = -1;
        break;
    case 2:
        b.faze = (b.faze + 1) % afazi_orla;
        if (--b.doba <= 0) b.cinnost = -2;
        break;
    default:
        b.smer = (b.smer + 360 + b.toceni) % 360;
        if (b.smer == b.cilsmer) b.cinnost = -3;
        break;
    }
    b.vyska = std::clamp(b.vyska + b.stoupani, minvyska * 1000, maxvyska * 1000);
    b.rychlost = std::clamp(b.rychlost + b.zrychleni, minrychlost, maxrychlost);
    // Positions are thousandths of a pixel. With smer 0 and speed 2000 the bird moves 500 * 2000 /
    // 1000 = 1000 to the right, one pixel, and 649 * 2000 / 1000 = 1298 up.
    b.x += siny[size_t(b.smer)] * b.rychlost / 1000;
    b.y -= cosiny[size_t(b.smer)] * b.rychlost / 1000;
    const TRect& r = ptaci_rect;
    if (b.x < (r.Left - 56) * 1000 || b.x > (r.Right + 56) * 1000 || b.y < (r.Top - 96) * 1000 ||
        b.y > (r.Bottom + 384) * 1000)
        b.cinnost = 99;
}

void move_fly(tmoucha& f) {
    // Fly positions are hundredths of a pixel. A fly more than 50 pixels outside the rectangle is
    // headed straight back; angle 0 points right and 90 down.
    const int32_t left = (mx0 - hranice) * 100, top = (my0 - hranice) * 100;
    if (f.x < left) {
        f.uhel = 0;
    } else if (f.y < top) {
        f.uhel = 90;
    } else if (f.x > (mx0 + mdx) * 100 + 5000) {
        f.uhel = 180;
    } else if (f.y > (my0 + mdy) * 100 + 5000) {
        f.uhel = 270;
    } else {
        const int32_t a = rand_muchy(f.zmatenost);
        f.uhel = (f.uhel + a - rand_muchy(f.zmatenost) + 360) % 360;
        const double ax = mousex * 100.0, ay = mousey * 100.0;
        // Dividing by sklopeni undoes the vertical flattening, so the distance is measured on the
        // ground; the move at the end applies it again.
        const double ddx = ax - f.x, ddy = (ay - f.y) / sklopeni;
        const double L = std::sqrt(ddx * ddx + ddy * ddy);
        if (L <= f.maxvzd * 100.0 && L > 0) {
            const double u = f.uhel * kPi / 180;
            double pull = f.rychlost * f.dostred / 100.0;
            // A mousecount of 1 to 9 weakens the pull, 10 cancels it and more turns it into a
            // push: 15 gives half the pull, away from the point.
            if (mousecount != 0) pull = -pull * (mousecount - 10) / 10.0;
            const double vx = std::cos(u) * f.rychlost + ddx / L * pull;
            const double vy = std::sin(u) * f.rychlost + ddy / L * pull;
            // atan covers only the right half plane, so a leftward vector needs 180 added and a
            // vertical one is handled apart to avoid dividing by zero.
            if (vx > 0)
                f.uhel = near_even(std::atan(vy / vx) * 180 / kPi);
            else if (vx < 0)
                f.uhel = near_even(std::atan(vy / vx) * 180 / kPi + 180);
            else
                f.uhel = vy > 0 ? 90 : vy < 0 ? 270 : rand_muchy(360);
            f.uhel = ((f.uhel % 360) + 360) % 360;
        }
    }
    const double u = f.uhel * kPi / 180;
    f.x += near_even(std::cos(u) * f.rychlost);
    f.y += near_even(std::sin(u) * f.rychlost * sklopeni);
}

} // namespace

void ptaci_clear() {
    akt_pocet_orlu = 0;
}

void ptaci_init() {
    for (int32_t j = 0; j < 360; ++j) {
        // Heading 0 points 30 degrees clockwise from up, so the six multiples of 60 run 30, 90,
        // 150 and so on.
        const double a = (j + 30) * kPi / 180;
        siny[size_t(j)] = near_even(1000 * std::sin(a));
        cosiny[size_t(j)] = near_even(1000 * std::cos(a) * std::sin(48.5 * kPi / 180));
    }
    ptaci_clear();
    ptaci_rect = nilrect;
    if (PicSetsAsShells) return;
    for (int32_t n = 1; n <= norlu; ++n) {
        const std::string name = "enviroment\\ptak" + std::to_string(n);
        nacti_gmx(name, pg_orel[size_t(n)], pp_orel[size_t(n)]);
        nacti_gms(name, pg_orel_stin[size_t(n)], false);
    }
}

void ptaci_close() {
    ptaci_clear();
    for (int32_t n = 1; n <= norlu; ++n)
        FreeTPicSetAndPal(pg_orel[size_t(n)], pp_orel[size_t(n)]),
            FreeTPicSet(pg_orel_stin[size_t(n)]);
}

void ptaci_set_rect(const TRect& r) {
    ptaci_rect = r;
}

void prilet_s_orlem(int32_t n) {
    torel& b = orli[size_t(n)];
    b = torel{};
    const TRect& r = ptaci_rect;
    const int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
    // The bird enters on an edge and heads inwards: 0 or 300 is up from the bottom, 120 or 180
    // down from the top, 60 right and 240 left.
    switch (rand_ptaci(4)) {
    case 0:
        b.x = r.Left + rand_ptaci(3 * w / 4) + w / 8;
        b.y = r.Bottom;
        b.smer = b.x < w / 2 ? 0 : 300;
        break;
    case 1:
        b.x = r.Left + rand_ptaci(3 * w / 4) + w / 8;
        b.y = r.Top;
        b.smer = b.x < w / 2 ? 120 : 180;
        break;
    case 2:
        b.y = r.Top + rand_ptaci(3 * h / 4) + h / 8;
        b.x = r.Left;
        b.smer = 60;
        break;
    default:
        b.y = r.Top + rand_ptaci(3 * h / 4) + h / 8;
        b.x = r.Right;
        b.smer = 240;
        break;
    }
    b.vyska = minvyska + rand_ptaci(101);
    b.rychlost = minrychlost + rand_ptaci(1500);
    b.cinnost = 0;
    b.last_drawing_tick = tick;
    b.x *= 1000;
    b.y *= 1000;
    b.vyska *= 1000;
    b.sada = rand_ptaci(100) < settings().small_bird_probability ? 2 : 1;
    // typ follows from the loaded pictures, as the frame layouts differ: typ 1 has 24 flight
    // pictures per direction and typ 2 has six.
    b.typ = pictures_of(b.sada) > 77 ? 1 : 2;
}

void ptaci_tick() {
    if (is_nilrect(ptaci_rect)) return;
    const int32_t wanted = settings().eagles;
    while (akt_pocet_orlu < wanted)
        prilet_s_orlem(++akt_pocet_orlu);
    const int32_t count = akt_pocet_orlu;
    for (int32_t n = 1; n <= count; ++n) {
        torel& b = orli[size_t(n)];
        if (b.cinnost == 99) {
            // A lower slot is refilled at once. Otherwise only the last slot can be given up,
            // because the birds in use must stay 1..akt_pocet_orlu without gaps.
            if (n < wanted) {
                prilet_s_orlem(n);
            } else {
                if (n == akt_pocet_orlu) --akt_pocet_orlu;
                continue;
            }
        }
        step_bird(b);
    }
}

void ptaci_draw() {
    for (int32_t n = 1; n <= akt_pocet_orlu; ++n) {
        torel& b = orli[size_t(n)];
        const int32_t act = std::abs(b.cinnost), sector = b.smer / 60;
        // Pictures 1..36 are the turning ones, one per 10 degrees; flight pictures start at 37.
        // For typ 2, faze / 4 brings the 24 phases down to six.
        int32_t frame = 0;
        if (act == 1)
            frame = b.typ == 1 ? sector * 24 + 37 : sector * 6 + 37;
        else if (act == 2)
            frame = b.typ == 1 ? sector * 24 + 37 + b.faze : sector * 6 + 37 + b.faze / 4;
        else if (act == 3)
            frame = b.smer / 10 + 1;
        else
            continue;
        const int32_t gx = b.x / 1000, gy = b.y / 1000;
        const TRect& r = ptaci_rect;
        if (gx < r.Left || gx > r.Right || gy < r.Top || gy > r.Bottom) continue;
        // A bird on a point that fails this test is still shown for 30 ticks after it last passed.
        if (druh_fogu != 0 || ktery_hrac == 9 || (sectors_get_point_type(gx, gy) & 1))
            b.last_drawing_tick = tick;
        else if (tick - b.last_drawing_tick > 30)
            continue;
        const size_t s = size_t(std::clamp(b.sada, 1, norlu));
        draw_backup_pic_(gx - mvr.x, gy - mvr.y, pg_orel_stin[s].get(), nullptr, frame);
        draw_backup_pic_(gx - mvr.x, (b.y - b.vyska) / 1000 - mvr.y, pg_orel[s].get(),
                         pp_orel[s] ? pp_orel[s]->data() : nullptr, frame);
    }
}

void muchy_init(const TRect& r) {
    mx0 = r.Left;
    my0 = r.Top;
    // At least 1, so the random draws below have a range even for an empty rectangle.
    mdx = std::max(1, r.Right - r.Left);
    mdy = std::max(1, r.Bottom - r.Top);
    mousex = mdx / 2;
    mousey = mdy / 2;
    mousecount = 0;
    for (int32_t j = 1; j <= maxmuch; ++j) {
        tmoucha& f = mouchy[size_t(j)];
        f = tmoucha{};
        f.x = (mx0 + rand_muchy(mdx)) * 100;
        f.y = (my0 + rand_muchy(mdy)) * 100;
        f.rychlost = 350 + rand_muchy(100);
        f.uhel = rand_muchy(360);
        if (rand_muchy(100) >= 50) {
            f.zmatenost = 100;
            f.typ = 1;
            f.barva = 0;
            f.dostred = 20;
            f.maxvzd = 150;
        } else {
            f.zmatenost = 150;
            f.typ = 2;
            f.barva = color_to_hicolor(0xC0FFFF);
            f.dostred = 20;
            f.maxvzd = 50;
            f.fazediv = 10 + rand_muchy(20);
            f.faze = rand_muchy(8 * f.fazediv);
        }
    }
}

void muchy_tick() {
    if (!settings().flies) return;
    // Flies with odd and even numbers take turns, so a fly moves on every second tick.
    for (int32_t j = 1; j <= maxmuch; ++j)
        if ((j - tick) % 2 != 0) move_fly(mouchy[size_t(j)]);
}

} // namespace kelm
