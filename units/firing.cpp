// Firing one shot, the ballista's volley and the fall of a mastodon.
#include "units/firing.h"

#include "map/drive_tests.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "map/unit_placement.h"
#include "pictures/view_geometry.h"
#include "rules/contacts.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/vehicle_rules.h"
#include "units/activity_codes.h"
#include "units/attacks.h"
#include "units/combat_hooks.h"
#include "units/unit_sim_calls.h"
#include "units/weapons.h"
#include "units/wounds.h"

#include <cmath>
#include <numbers>

namespace kelm {

// Firing turns one shot into damage at once or into a record of the attack queue. On a burst's
// first shot vystreli brings the two sides into contact, then it chooses by attack type: direct
// hits go to vyhodnot_zraneni, the other known types to registruj_utok with a flight time and a
// landing node. The ballista's volley passes through cile_balisty, which spocti_cile_balisty fills
// afresh before the arrows are read; both loops run from 1 to 5, so slot 0 stays unused. Sounds
// and the lookup from a point to its hex come through CombatHooks, and each hook is tested before
// it is called.
std::array<tarrow, 6> cile_balisty{};

namespace {

// Vertical distances are divided by this before an angle or a length is taken and multiplied by it
// again when a landing point is worked out, so both places must use the same factor.
constexpr double kSqueeze = 0.7414285714285714;
constexpr int32_t upgrade_mortar_accuracy = 19;

void play(TQVUnit& u, TCombatSound s) {
    if (CombatHooks.special_sound) CombatHooks.special_sound(u, s);
}

// The first shot at a unit: its side sees the shooter for a while, both are battle-marked and the
// two sides are in contact.
void first_contact(TQVUnit& kdo, TQVUnit& nakoho) {
    reg_see_area(nakoho.strana, kdo.xs, kdo.ys, 1, 50, false);
    kdo.BattleMark();
    nakoho.BattleMark();
    eviduj_kontakt(kdo.strana, nakoho.strana);
}

void start_animation(TQVUnit& u, int32_t typanim, int32_t nfazi) {
    u.SetActivity(act_animate);
    u.typanim = typanim;
    u.nfazi = nfazi;
    u.faze = 1;
    u.novacinnost = true;
}

void close_combat_animation(TQVUnit& kdo, int32_t cilx, int32_t cily) {
    if (TQVVehicle* v = as_vehicle(&kdo); v && Unit_is_mastodont(v)) {
        const tdefattack* a = unit_attack(kdo);
        start_animation(kdo, 14, a ? a->aiming_time + a->firing_time : 1);
        if (!(CombatHooks.special_sound_playing && CombatHooks.special_sound_playing(kdo)))
            play(kdo, TCombatSound::MastodontAttack);
        return;
    }
    TQVHuman* h = as_human(&kdo);
    if (!h) return;
    if (Unit_is_tiger(h)) {
        // AktivniUtok picks the attack slot only within 1..3; another value falls back to slot 1,
        // so the index stays inside the slots meant here.
        const int32_t n = h->AktivniUtok >= 1 && h->AktivniUtok <= 3 ? h->AktivniUtok : 1;
        const tdefattack& a = defhumans.classes[h->povolani].attack[static_cast<size_t>(n)];
        start_animation(kdo, 19, a.aiming_time + a.firing_time);
        int32_t turn = urci_smer(kdo.xs, kdo.ys, cilx, cily) - kdo.smer;
        // With directions 0..5 the stored turn lies in -2..1. A difference of 5 becomes -1 and 4
        // becomes -2, while 3 becomes -3 and is then set to 0.
        if (turn > 1) turn -= 6;
        if (turn < -2) turn = 0;
        kdo.zbran_smer = static_cast<int8_t>(turn);
        play(kdo, TCombatSound::TigerAttack);
    } else if (h->povolani == cl_apeman || h->povolani == cl_apeman_engineer) {
        const tdefattack* a = unit_attack(kdo);
        start_animation(kdo, 15, a ? a->aiming_time + a->firing_time : 1);
        play(kdo, TCombatSound::ApemanAttack);
    } else if (h->povolani == cl_noble) {
        start_animation(kdo, 22 + rand_cinnosti(4), 20);
        play(kdo, TCombatSound::NobleAttack);
    }
}

// Entries 1..3 are scaled and entry 0 is copied unchanged. The product is formed in 64 bits so
// that a large damage cannot overflow before the division, which drops the remainder: 7 times 1 /
// 4 gives 1.
tdamage scaled(const tdamage& d, int32_t mul, int32_t div) {
    tdamage r = d;
    for (int32_t i = 1; i <= 3; ++i)
        r[static_cast<size_t>(i)] =
            static_cast<int32_t>(int64_t{d[static_cast<size_t>(i)]} * mul / div);
    return r;
}

} // namespace

void vystreli(TQVUnit& kdo, TQVUnit* nakoho, int32_t cilx, int32_t cily, bool prvni,
              int32_t TypUtoku) {
    if (prvni) {
        TQVUnit* target = nakoho;
        // A shot at a hex still counts as a first shot at whoever stands there, unless that is a
        // jednbedny. The map test must come before the lookup in hexes.
        if (!target && !invalid_hex(cilx, cily)) {
            TQVUnit* there = hexes[cily][cilx].jedn;
            if (there && there->FTyp != jednbedny) target = there;
        }
        if (target) first_contact(kdo, *target);
    }
    // TypUtoku replaces only the type; the damage is still the shooter's own utok.
    const int32_t typ = TypUtoku != 0 ? TypUtoku : kdo.typ_utoku;
    const tdamage& triple = kdo.utok;
    const int32_t d = vzdalenost(kdo.xs, kdo.ys, cilx, cily);
    // The node is drawn when corner is called, so only the cannon and rocket types use up a random
    // number for it.
    const auto corner = [] { return rand_boj(6); };
    switch (typ) {
    case typutoku_hlavicka:
    case typutoku_kulomet:
    case typutoku_puska:
    case typutoku_pistole:
        vyhodnot_zraneni(triple, nakoho, kdo.strana, 1.0, &kdo, 1.0);
        break;
    case typutoku_Dismantle:
        vyhodnot_zraneni(triple, nakoho, kdo.strana, 1.0, &kdo, 0.5);
        break;
    case typutoku_close:
        vyhodnot_zraneni(triple, nakoho, kdo.strana, 1.0, &kdo, 1.0);
        if (prvni) close_combat_animation(kdo, cilx, cily);
        break;
    case typutoku_delo:
        registruj_utok(d, typutoku_delo, &kdo, triple, cilx, cily, corner());
        break;
    case typutoku_bazuka:
    case typutoku_raketomet:
    case typutoku_SpaceShifting:
    case typutoku_TimeShifting:
    case typutoku_KelmiteRocket:
        registruj_utok(2 * d, static_cast<uint8_t>(typ), &kdo, triple, cilx, cily, corner());
        break;
    case typutoku_minomet: {
        // With the upgrade the scatter is fixed at 6 and no random number is drawn. A step that
        // leaves the map falls back to the aimed hex, and the flight time is counted to the aimed
        // hex in both cases.
        const int32_t scatter =
            side_upgrade_percent(kdo.strana, upgrade_mortar_accuracy) > 0 ? 6 : rand_boj(7);
        int32_t x = cilx, y = cily;
        hex_step(x, y, scatter);
        if (invalid_hex(x, y)) {
            x = cilx;
            y = cily;
        }
        registruj_utok(3 * d, typutoku_minomet, &kdo, triple, x, y, 6);
        break;
    }
    case typutoku_laser:
    case typutoku_puskalaser:
        // The division is whole: distance 7 gives 7 / 3 + 3 = 5.
        registruj_utok(d / 3 + 3, static_cast<uint8_t>(typ), &kdo, triple, cilx, cily, 6);
        break;
    case typutoku_multiarrow:
        spocti_cile_balisty(kdo.xs, kdo.ys, cilx, cily);
        for (int32_t i = 1; i <= 5; ++i) {
            const tarrow& a = cile_balisty[static_cast<size_t>(i)];
            if (a.xh >= 0)
                registruj_utok(3 * d, typutoku_multiarrow, &kdo, triple, a.xh, a.yh, a.sm);
        }
        break;
    case typutoku_flame: {
        const int32_t dir = urci_smer(kdo.xs, kdo.ys, cilx, cily);
        // Up to distance 2 the direction is passed with 7 added, which keeps short flames apart
        // from long ones. Direction 3 at distance 2 is queued as 10 with time 18, at distance 3 as
        // 3 with time 22.
        registruj_utok(4 * d + 10, typutoku_flame, &kdo, triple, cilx, cily,
                       d <= 2 ? dir + 7 : dir);
        break;
    }
    case typutoku_bulldozer: {
        // The aimed hex is not used here: the blow lands two hexes ahead of the unit's own
        // position, along its facing.
        int32_t x = kdo.xs, y = kdo.ys;
        hex_step(x, y, kdo.smer % 6);
        hex_step(x, y, kdo.smer % 6);
        registruj_utok(1, typutoku_bulldozer, &kdo, triple, x, y, kdo.smer);
        if (prvni) {
            const tdefattack* a = unit_attack(kdo);
            kdo.SetActivity(act_bulldozer_forward);
            kdo.nfazi = a ? a->firing_time : 1;
            kdo.faze = 1;
            kdo.novacinnost = true;
        }
        break;
    }
    case typutoku_DoubleLaser:
        registruj_utok(10, typutoku_DoubleLaser, &kdo, scaled(triple, 4, 1), cilx, cily, 6);
        break;
    case typutoku_Kamikaze:
        registruj_utok(1, typutoku_Kamikaze, &kdo, triple, kdo.xs, kdo.ys, 6);
        break;
    case typutoku_DoubleLaser2:
        registruj_utok(10, typutoku_DoubleLaser2, &kdo, scaled(triple, 1, 4), cilx, cily, 6);
        break;
    default:
        combat_assertion("Unknown typutoku", __FILE__, __LINE__);
        break;
    }
}

void vystreli_na_misto(TQVUnit& kdo, int32_t x, int32_t y) {
    vystreli(kdo, nullptr, x, y, true, 0);
}

void spocti_cile_balisty(int32_t xs, int32_t ys, int32_t xc, int32_t yc) {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    hex_coordinates(xs, ys, x1, y1);
    hex_coordinates(xc, yc, x2, y2);
    const double dx = x2 - x1;
    const double dy = (y2 - y1) / kSqueeze;
    const double v = std::sqrt(dx * dx + dy * dy);
    double a0 = 0;
    // The angle runs clockwise from straight up, so sine gives x and minus cosine gives y. The
    // level case is split off because the arctangent would divide by zero.
    if (dy == 0)
        a0 = dx >= 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    else
        a0 = std::atan(-dx / dy) + (dy > 0 ? std::numbers::pi : 0.0);
    for (int32_t i = 1; i <= 5; ++i) {
        const int32_t o = rand_boj(41) + 80;
        // The arrows fan out at -20, -10, 0, 10 and 20 degrees, each scaled by its own draw: a
        // draw of 20 makes o 100 and leaves the angle as it is. Both numbers are drawn for each
        // arrow, even the middle one, so a volley takes ten draws whatever it hits.
        const double a = a0 + ((i - 3) * 10.0 * o / 100.0) * std::numbers::pi / 180.0;
        const int32_t u = rand_boj(41) + 80;
        const double r = u / 100.0 * v;
        const int32_t px = round_even(x1 + std::sin(a) * r);
        const int32_t py = round_even(y1 - std::cos(a) * r * kSqueeze);
        tarrow& arrow = cile_balisty[static_cast<size_t>(i)];
        // The slot is reset first, so an arrow that finds no hex keeps xh at -1 and vystreli
        // leaves it out instead of reusing the last volley's hex.
        arrow = tarrow{};
        if (CombatHooks.find_hex_and_node) {
            int32_t hx = -1, hy = -1, node = 6;
            if (CombatHooks.find_hex_and_node(px, py, hx, hy, node) && !invalid_hex(hx, hy))
                arrow = {hx, hy, node};
        }
    }
}

void upadni_s_mastodontem(TQVVehicle& vehicle) {
    // The unit is off the map while its position may change and is put back on both paths. Facing
    // 3 gives direction (3 + 4) % 6 = 1; if that move is refused, it stays on its hex with smerpoh
    // 6.
    remove_unit(&vehicle, true);
    const int32_t dir = (vehicle.smer + 4) % 6;
    vehicle.smerpoh = static_cast<uint8_t>(dir);
    int32_t x = vehicle.xs, y = vehicle.ys;
    hex_step(x, y, dir);
    if (zkus_jet7(&vehicle, vehicle.xs, vehicle.ys, x, y, dir) > 0) {
        vehicle.xs = x;
        vehicle.ys = y;
    } else {
        vehicle.smerpoh = 6;
    }
    place_unit(&vehicle, true);
}

} // namespace kelm
