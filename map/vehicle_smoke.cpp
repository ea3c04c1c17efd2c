// Vehicle smoke (see vehicle_smoke.h).
#include "map/vehicle_smoke.h"

#include "core/text/errors.h"
#include "map/wind.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/vehicle_smoke.h"
#include "session/game_clock.h"

#include <algorithm>
#include <memory>

namespace kelm {

namespace {

uint8_t next(int32_t i) {
    return static_cast<uint8_t>((i + 1) % cmax_kour);
}

// A wait of rand1..rand2 steps of 4 ticks, as the emitter counts it up to 1. An int8 counts at
// most 128 steps down, so a longer draw waits that long.
int8_t emitter_wait(const tkour& k) {
    const int32_t span = std::max(0, int32_t{k.rand2} - k.rand1);
    const int32_t wait = k.rand1 + rand_dranim(span + 1);
    return static_cast<int8_t>(-std::min(wait, 128));
}

void move(tkourprvek& p) {
    p.xr += p.vxr + 2 * sila_vetru;
    p.yr += p.vyr - 70;
}

// The waiting emitter becomes a puff at the vehicle's drawing point, and a new emitter waits.
void make_puff(tkour& k, tkourprvek& p, const TQVVehicle& v) {
    const int32_t x1 = rand_dranim(120), x2 = rand_dranim(120);
    p.xr = v.draw_x * 100 + x1 - x2;
    const int32_t y1 = rand_dranim(25), y2 = rand_dranim(25);
    p.yr = (v.draw_y - 4) * 100 + y1 - y2;
    const int32_t vx1 = rand_dranim(30), vx2 = rand_dranim(30);
    p.vxr = static_cast<int16_t>(vx1 - vx2);
    const int32_t vy1 = rand_dranim(30), vy2 = rand_dranim(30);
    p.vyr = static_cast<int16_t>(vy1 - vy2);
    p.typ = static_cast<uint8_t>(rand_dranim(2) + 2);
    tkourprvek& emitter = k.prvky[k.endi];
    emitter = tkourprvek{};
    emitter.anim = emitter_wait(k);
    k.endi = next(k.endi);
}

} // namespace

void init_kour_vozidla(TQVVehicle& v, int32_t hustota, int32_t velikost) {
    if (hustota < 0 || hustota > 42 || velikost < 0 || velikost > 255)
        throw ERangeError("Range check error");
    if (!v.kour) v.kour = std::make_shared<tkour>();
    tkour& k = *v.kour;
    k = tkour{};
    k.rand1 = static_cast<uint8_t>(hustota * 3);
    k.rand2 = static_cast<uint8_t>(hustota * 6);
    k.maxst = static_cast<uint8_t>(velikost);
    if (hustota > 0) {
        k.prvky[0].anim = -1;
        k.endi = 1;
    }
}

void change_kour_vozidla(TQVVehicle& v, int32_t hustota) {
    if (!v.kour) return;
    tkour& k = *v.kour;
    hustota = std::clamp(hustota, 0, 42);
    if (hustota > 0 && k.begi == k.endi) {
        k.prvky[k.endi] = tkourprvek{};
        k.endi = next(k.endi);
    }
    k.rand1 = static_cast<uint8_t>((hustota + 1) / 2 * 3);
    k.rand2 = static_cast<uint8_t>(hustota * 3);
}

void kour_vozidla(TQVVehicle& v) {
    if (!v.kour) return;
    tkour& k = *v.kour;
    if (k.begi >= cmax_kour || k.endi >= cmax_kour) k = tkour{};
    // An emitter appended on this tick waits from the next one on: the walk ends where the ring
    // ended when it began.
    const uint8_t end = k.endi;
    const bool step = tick % 4 == 0;
    for (uint8_t i = k.begi; i != end; i = next(i)) {
        tkourprvek& p = k.prvky[i];
        if (!step) {
            move(p);
            continue;
        }
        // A picture count counts to 127 at most: a puff meant to live longer ends there.
        if (p.anim == INT8_MAX || ++p.anim > k.maxst) {
            k.begi = next(k.begi);
        } else if (p.anim == 1) {
            if (next(k.endi) == k.begi || k.rand2 == 0)
                p.anim = 0;
            else
                make_puff(k, p, v);
        } else {
            move(p);
        }
    }
}

void vehicle_smoke_tick(TQVUnit& u, int32_t hustota) {
    TQVVehicle* v = as_vehicle(&u);
    if (!v || !v->kour) return;
    if (hustota >= 0) change_kour_vozidla(*v, hustota);
    kour_vozidla(*v);
}

} // namespace kelm
