// The animals' picture choices: six animals with a human record and the mastodon, a vehicle
// that can carry a rider (see unit_drawing.h).
#include "core/diag/assertion.h"
#include "core/diag/exception.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_palettes.h"
#include "drawing/unit_sprites.h"
#include "drawing/weapons.h"
#include "pictures/view_geometry.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "units/activity_codes.h"

#include <algorithm>

namespace kelm {

namespace {

// Picks the pictures for one animal per call and adds them to the given TRegPic. The six animals
// with a human record each hand a lambda to DrawAnimal, which checks the record, deals with dying,
// interpolates the position, asks the lambda for a direction and a sequence, and adds shadow and
// body under one picture number. The mastodon is a TQVVehicle, so it follows a similar path of its
// own and then stacks a rider's lower body, upper body, head and shot on the result. An activity
// without pictures ends in Fail, an exception or the standing picture, depending on the animal.
const uint16_t* Pal(const TUnitPalette* p) {
    return p ? p->data() : nullptr;
}

[[noreturn]] void Fail() {
    AssertionFailure("Assertion failure", __FILE__, __LINE__);
}

// attacks says whether the two turning attacks count as standing. With false they are left to the
// caller, and predraw_ryba_ then lets them run into Fail.
bool Standing(int32_t act, bool attacks) {
    switch (act) {
    case act_none:
    case act_left:
    case act_right:
    case act_wait:
    case act_shift_unit:
    case act_teleport_unit:
        return true;
    case act_attack_left:
    case act_attack_right:
        return attacks;
    default:
        return false;
    }
}

bool Move(int32_t act) {
    // A range test: the move codes must stay consecutive, with act_forward_left the lowest and
    // act_back_left the highest.
    return act >= act_forward_left && act <= act_back_left;
}

// The common frame of the six: the phase check, dying, the position, the member's choice of
// direction and picture, and the two pictures.
template <class Choose>
void DrawAnimal(TQVHuman& h, TRegPic& rp, const char* phase_error, bool plus_one, Choose choose) {
    // act_none may come with a phase below 1, because the choices that ask for this check answer
    // it with kSet, so faze - 1 does not reach getframe as a negative number.
    if (phase_error && h.faze < 1 && h.FActivity != act_none)
        AssertionFailure(phase_error, __FILE__, __LINE__);
    // These three values index the class table and the picture arrays below, so they are checked
    // before the first use.
    if (h.povolani < 1 || h.povolani > maxclasses || h.narod > 3 || h.pohlavi < 1 || h.pohlavi > 2)
        Fail();
    if (draw_dying_animal(h, rp)) return;
    // A phase count of zero or less becomes 1, which keeps the divisions below from dividing by
    // zero.
    const int32_t nfazi = h.nfazi > 0 ? h.nfazi : 1;
    // Linear interpolation: from 100 to 160 at phase 3 of 6 gives 100 + 60 * 3 / 6 = 130. The
    // product is formed in 64 bits so that distance times phase cannot overflow 32 bits.
    h.draw_x = int32_t(h.b_x + (int64_t(h.e_x) - h.b_x) * h.faze / nfazi);
    h.draw_y = int32_t(h.b_y + (int64_t(h.e_y) - h.b_y) * h.faze / nfazi);
    int32_t dir = h.smer, pic = 1;
    // choose returns a sequence (>= 0), -1 for a custom animation, or -2 for (dir, pic) as set.
    const int32_t seq = choose(dir, pic);
    if (seq >= 0) {
        getframe(pic, dir, h.faze - 1, seq, nfazi);
        // Only the critter passes false; its picture number is used just as getframe leaves it.
        if (plus_one) pic += 1;
    } else if (seq == -1) {
        getframe_custom(pic, dir, h.faze - 1, h.typanim, nfazi);
        pic += 1;
    }
    const tdefclass& cls = defhumans.classes[h.povolani];
    // Pictures lie in blocks of anim_count, one block per direction. The double remainder wraps
    // dir into 0..5, so -1 becomes 5 and 6 becomes 0. With 40 pictures per block, direction 2 and
    // picture 5 give 85.
    const int32_t P = cls.anim_count * (((dir % 6) + 6) % 6) + pic;
    const size_t n = h.narod, c = h.povolani, s = h.pohlavi;
    add_pic(rp, h.draw_x, h.draw_y, nullptr, P, pg_lidi_stin[n][c][s].get(), 32);
    add_pic(rp, h.draw_x, h.draw_y, Pal(h.telopal), P, pg_lidi[n][c][s].get(), 32);
}

constexpr int32_t kSet = -2, kCustom = -1;

} // namespace

void predraw_critter_(TQVHuman& h, TRegPic& rp) {
    DrawAnimal(h, rp, nullptr, false, [&](int32_t& dir, int32_t&) {
        // Whatever is not a move shows the standing picture, so no activity makes this choice
        // fail.
        if (!Move(h.FActivity)) return kSet;
        dir = h.smerpoh;
        return 55;
    });
}

void predraw_tiger_(TQVHuman& h, TRegPic& rp) {
    DrawAnimal(h, rp, "obj.faze<1!", true, [&](int32_t& dir, int32_t&) {
        switch (h.FActivity) {
        // The moves other than straight forward take b_s as their base direction, while
        // act_forward takes smer.
        case act_forward_left:
            dir = h.b_s;
            return 30;
        case act_forward_right:
            dir = h.b_s;
            return 31;
        case act_back_right:
            dir = h.b_s;
            return 32;
        case act_back:
            dir = h.b_s;
            return 27;
        case act_back_left:
            dir = h.b_s;
            return 28;
        case act_forward:
            dir = h.smer;
            // Bezi selects one of three forward sequences; a value outside 0..2 fails instead of
            // running on into the next case.
            if (h.Bezi == 0) return 29;
            if (h.Bezi == 1) return 52;
            if (h.Bezi == 2) return 53;
            Fail();
        case act_animate:
            if (h.typanim != 19)
                throw Exception(" co to ma bejt? tygr takove hovadiny delat neumi!");
            // The cast turns negative values into bytes: -2 arrives as 254 and -1 as 255. The four
            // accepted values are therefore -2, -1, 0 and 1.
            switch (uint8_t(h.zbran_smer)) {
            case 254:
                return 54;
            case 255:
                return 49;
            case 0:
                return 48;
            case 1:
                return 50;
            default:
                Fail();
            }
        case act_animate_custom:
            return kCustom;
        default:
            return kSet;
        }
    });
}

void predraw_phororhacos_(TQVHuman& h, TRegPic& rp) {
    DrawAnimal(h, rp, "obj.faze<1!", true, [&](int32_t& dir, int32_t&) {
        if (Move(h.FActivity)) {
            dir = h.smerpoh;
            // leva_noha switches between two walking sequences, as it does for the mastodon.
            return h.leva_noha ? 44 : 45;
        }
        if (h.FActivity == act_animate) {
            if (h.typanim == 17) return 46;
            if (h.typanim == 18) return 47;
            throw Exception(" co to ma bejt? phororhacos takove hovadiny delat neumi!");
        }
        if (h.FActivity == act_animate_custom) return kCustom;
        return kSet;
    });
}

void predraw_zaba_(TQVHuman& h, TRegPic& rp) {
    DrawAnimal(h, rp, "obj.faze<1!", true, [&](int32_t& dir, int32_t&) {
        if (Standing(h.FActivity, true)) return kSet;
        if (Move(h.FActivity)) {
            dir = h.smerpoh;
            return 61;
        }
        if (h.FActivity == act_animate) {
            if (h.typanim == 20) return 62;
            if (h.typanim == 21) return 63;
            throw Exception(" co to ma bejt? zaba takove hovadiny delat neumi!");
        }
        if (h.FActivity == act_animate_custom) return kCustom;
        Fail();
    });
}

void predraw_ryba_(TQVHuman& h, TRegPic& rp) {
    DrawAnimal(h, rp, "obj^.faze<1!", true, [&](int32_t& dir, int32_t&) {
        // Indexed by the activity code itself, so renumbering the move codes means reordering this
        // table. Entry 0 only fills the place before the first move.
        static constexpr std::array<int32_t, 7> by_move = {0, 66, 64, 65, 69, 67, 68};
        if (Standing(h.FActivity, false)) return kSet;
        if (Move(h.FActivity)) {
            dir = h.smerpoh;
            return by_move[size_t(h.FActivity)];
        }
        Fail();
    });
}

void predraw_prakun_(TQVHuman& h, TRegPic& rp) {
    DrawAnimal(h, rp, "obj.faze<1!", true, [&](int32_t& dir, int32_t& pic) {
        if (Standing(h.FActivity, true)) return kSet;
        switch (h.FActivity) {
        case act_forward_left:
            dir = h.b_s;
            return 75;
        case act_forward_right:
            dir = h.b_s;
            return 76;
        case act_forward:
            dir = h.smer;
            if (h.Bezi == 0) return 74;
            if (h.Bezi == 1) return 77;
            if (h.Bezi == 2) return 78;
            Fail();
        case act_back_right:
        case act_back:
        case act_back_left:
            // Backward moves have no sequence here: picture 1 is shown facing e_s while DrawAnimal
            // still slides the position.
            dir = h.e_s;
            pic = 1;
            return kSet;
        case act_animate:
            if (h.typanim == 26) return 79;
            if (h.typanim == 27) return 80;
            throw Exception(" co to ma bejt? prakun takove hovadiny delat neumi!");
        case act_animate_custom:
            return kCustom;
        default:
            Fail();
        }
    });
}

void predraw_zvire_mastodont_(TQVVehicle& v, TRegPic& rp) {
    if (v.faze < 1) Fail();
    const size_t chassis = v.podvozek;
    // chassis indexes the body and shadow sets directly and is also a factor in the rider set's
    // index below.
    if (chassis > size_t(maxchassis)) Fail();
    const TPicSet* body = pg_npodv[chassis].get();
    const TPicSet* shadow = pg_npodv_stin[chassis].get();
    if (v.umira != 0) {
        if (v.umira < 0 || v.smerpoh > 5 || v.smer > 5) Fail();
        int32_t bx = 0, by = 0;
        // The dying body is drawn at the hex found by taking the smerpoh offset from xs, ys, while
        // draw_x and draw_y receive the hex xs, ys itself.
        hex_coordinates(v.xs - dxh[v.smerpoh], v.ys - dyh[v.smerpoh], bx, by);
        hex_coordinates(v.xs, v.ys, v.draw_x, v.draw_y);
        // The dying pictures are the last 15 of a direction's 89, each held for three steps of
        // umira. With umira 7 and smer 2 this is 3 + 178 + 74 = 255; from umira 43 on, the last
        // one stays.
        const int32_t pic = std::min((v.umira - 1) / 3 + 1, 15) + 89 * v.smer + 74;
        add_pic(rp, bx, by, nullptr, pic, shadow, 32);
        add_pic(rp, bx, by, Pal(v.podvpal), pic, body, 32);
        // Returning here also leaves out the rider.
        return;
    }
    const int32_t nfazi = v.nfazi > 0 ? v.nfazi : 1;
    v.draw_x = int32_t(v.b_x + (int64_t(v.e_x) - v.b_x) * v.faze / nfazi);
    v.draw_y = int32_t(v.b_y + (int64_t(v.e_y) - v.b_y) * v.faze / nfazi);
    // An activity that matches no branch below keeps these values: picture 1 facing b_s, with no
    // sequence run.
    int32_t dir = v.b_s, pic = 1, seq = -2;
    const int32_t act = v.FActivity;
    if (act == act_none || act == act_wait) {
        dir = v.smer;
    } else if (Move(act)) {
        seq = v.leva_noha ? 23 : 24;
    } else if (act == act_left || act == act_attack_left) {
        seq = 26;
    } else if (act == act_right || act == act_attack_right) {
        seq = 25;
    } else if (act == act_animate) {
        dir = v.smer;
        switch (v.typanim) {
        case 9:
            seq = 38;
            break;
        case 10:
            seq = 37;
            break;
        case 11:
            seq = 40;
            break;
        case 12:
            seq = 42;
            break;
        case 13:
            seq = 41;
            break;
        case 14:
            seq = 39;
            break;
        default:
            throw Exception(" co to ma bejt? mastodont takove hovadiny delat neumi!");
        }
    } else if (act == act_animate_custom) {
        dir = v.smer;
        seq = -1;
    }
    if (seq >= 0) {
        getframe(pic, dir, v.faze - 1, seq, nfazi);
        pic += 1;
    } else if (seq == -1) {
        getframe_custom(pic, dir, v.faze - 1, v.typanim, nfazi);
        pic += 1;
    }
    // dir is not wrapped here as in DrawAnimal, so a value outside the block of 89 must stop
    // before it selects another direction's picture.
    if (dir < 0 || dir > 5 || pic < 1 || pic > 89) Fail();
    const int32_t P = 89 * dir + pic;
    add_pic(rp, v.draw_x, v.draw_y, nullptr, P, shadow, 32);
    add_pic(rp, v.draw_x, v.draw_y, Pal(v.podvpal), P, body, 32);

    const TQVHuman* rider = as_human(v.driver);
    if (!rider) return;
    if (v.controler < 1 || v.controler > 5) Fail();
    // controler runs from 1 to 5, which gives each chassis five sets in a row: chassis 0 uses 1..5
    // and chassis 1 uses 6..10.
    const TPicSet* riders = pg_rizeni[chassis * 5 + v.controler].get();
    add_pic(rp, v.draw_x, v.draw_y, Pal(v.rizenipal), P, riders, 34);
    // The rider's lower body shares picture number P with the mount, and the point read from it is
    // where the upper body is attached.
    tpoint3 b{};
    read_points(riders, P, &b, 1);
    const bool firing =
        rider->chce_strilet ||
        ((rider->FActivity == act_none || rider->FActivity == act_wait) && rider->kdystrilel > 0);
    const int32_t zs = rider->zbran_smer;
    if (zs < 0 || zs > 35) Fail();
    // The lower bodies take up pictures 1 to 6 * 89 = 534. The 36 upper bodies at rest follow as
    // 535..570 and the 36 firing ones as 571..606, both ordered by weapon direction.
    const int32_t upper = zs + (firing ? 571 : 535);
    add_pic(rp, v.draw_x + b.x, v.draw_y + b.y, Pal(v.rizenipal), upper, riders, b.z + 34);
    // The upper body supplies two further points, the first for the head and the second for the
    // shot. Offsets and depths add up along the chain.
    std::array<tpoint3, 2> hw{};
    read_points(riders, upper, hw.data(), 2);
    if (rider->pohlavi >= 1 && rider->pohlavi <= 2 && rider->chlavy >= 1 &&
        rider->chlavy <= maxheads)
        add_pic(rp, v.draw_x + b.x + hw[0].x, v.draw_y + b.y + hw[0].y, Pal(rider->hlavapal),
                zs + 1, pg_hlavy[rider->pohlavi][rider->chlavy].get(), b.z + hw[0].z + 34);
    // A rider whose class or attack number is out of range is still drawn, only without a shot.
    if (firing && rider->povolani >= 1 && rider->povolani <= maxclasses &&
        rider->AktivniUtok >= 1 && rider->AktivniUtok <= 3) {
        const tdefattack& att =
            defhumans.classes[rider->povolani].attack[size_t(rider->AktivniUtok)];
        kresli_vystrel_(rp, v.draw_x + b.x + hw[1].x, v.draw_y + b.y + hw[1].y, att.anim_file,
                        rider->faze_strelby, zs, att.anim_type, b.z + hw[1].z + 34);
    }
}

} // namespace kelm
