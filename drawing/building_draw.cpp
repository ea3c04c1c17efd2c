// The buildings' picture choice: the phase that fits the building's state, its effect points
// (loops, back-and-forth animations, turrets, reload indicators), the people firing from the
// armouries, barracks and forts, and the extra parts of a building of several parts (see
// unit_drawing.h).
#include "core/diag/assertion.h"
#include "core/diag/exception.h"
#include "drawing/picture_tables.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_palettes.h"
#include "drawing/unit_sprites.h"
#include "drawing/weapons.h"
#include "map/fog_state.h"
#include "map/power.h"
#include "pictures/view_geometry.h"
#include "rules/building_rules.h"
#include "rules/people_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/activity_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kelm {

// Draws a building and keeps the points where its people fire from. predraw_budova_ is the entry:
// it draws the main part, then the people firing, then up to two extra parts. DrawPart turns the
// building's state into a tbuildneed, lets count_frame find the phase that meets it, adds shadow
// and picture, and passes the phase to DrawEffects for its effect points. TBuildingFrame carries
// these results from step to step, while firepos and firepos_d are shared tables, built on first
// use, whose used marks are reset for a building before its people are placed. The two flags here
// make buildings show as occupied or working whatever their state.
bool show_all_occupied = false, show_all_working = false;

namespace {

[[noreturn]] void Fail() {
    AssertionFailure("Assertion failure", __FILE__, __LINE__);
}

const uint16_t* Pal(const TUnitPalette* p) {
    return p ? p->data() : nullptr;
}

// Firing positions [group 0..5][direction 0..5][slot 0..49]: slot 0 the reference point, the
// first (0, 0) slot after it ends the list.
struct tfirepoint {
    // An offset in pixels from the building's drawing position.
    int32_t x = 0, y = 0;
};
using tfirelist = std::array<tfirepoint, 50>;
// dir is one of 36 weapon directions, or -1 past the end of the list. used starts as true, so a
// slot cannot be handed out before init_firepos_d has filled it.
struct tfireslot {
    int32_t dir = -1;
    bool used = true;
};
// Parallel to the tfirelist of the same group and direction: slot i here belongs to point i there,
// and slots 1..count are real.
struct tfirelist_d {
    int32_t count = 0;
    std::array<tfireslot, 50> slots{};
};
std::array<std::array<tfirelist, 6>, 6> firepos{};
std::array<std::array<tfirelist_d, 6>, 6> firepos_d{};
bool firepos_ready = false;

// The firing points of the demo buildings: the listed number of points on a ring round the
// reference point, starting from the building's front.
void BuildFirepos() {
    // Rows are groups and columns are building directions; predraw_budova_ forms the group from
    // narod and the kind of building.
    static constexpr std::array<std::array<int32_t, 6>, 6> counts = {{{30, 32, 31, 31, 33, 33},
                                                                      {24, 26, 27, 30, 27, 28},
                                                                      {30, 30, 30, 30, 30, 30},
                                                                      {26, 26, 26, 26, 26, 26},
                                                                      {30, 30, 30, 30, 30, 30},
                                                                      {26, 26, 26, 26, 26, 26}}};
    for (size_t g = 0; g < 6; ++g)
        for (size_t d = 0; d < 6; ++d) {
            tfirelist& l = firepos[g][d];
            l = {};
            l[0] = {0, -24};
            const int32_t n = counts[g][d];
            for (int32_t i = 1; i <= n; ++i) {
                // Point 1 lies at the building's own direction and the others follow clockwise.
                // For direction 1 the angle is 60 degrees, which gives x = 35 and y = -24 - 10 =
                // -34.
                const double a =
                    (double(d) * 60.0 + double(i - 1) * 360.0 / n) * 3.14159265358979323846 / 180.0;
                l[size_t(i)] = {int32_t(std::lround(std::sin(a) * 40.0)),
                                -24 - int32_t(std::lround(std::cos(a) * 20.0))};
                // A point on the reference point would have no direction and make init_firepos_d
                // fail, and one at (0, 0) would end the list, so both are moved by a pixel.
                if (l[size_t(i)].x == 0 && l[size_t(i)].y == -24) l[size_t(i)].x = 1;
                if (l[size_t(i)].x == 0 && l[size_t(i)].y == 0) l[size_t(i)].x = 1;
            }
        }
}

// The state of one frame of one building.
struct TBuildingFrame {
    TQVBuilding* b = nullptr;
    TRegPic* rp = nullptr;
    tbuildneed need;
    int32_t frame = -1;
    int32_t X = 0, Y = 0;
    int32_t group = 0, direction = 0;
};

void CheckDismantlement(const TQVBuilding& b, int32_t kind, tbuildneed& need) {
    const tdefbuilding& def = defbuildings.buildings[size_t(kind)];
    // Damage shows as partial construction only with DismantleLife above 500 and at least one
    // construction phase to show.
    if (b.DismantleLife <= 500 || def.build_phases2 < 1) return;
    const int32_t k = get_kind(kind);
    if (k == 1 || k == 5 || k == 32 || k == 33 || k == 34) return;
    if (need.yellow) {
        need.build_f = def.build_phases2;
    } else if (need.red) {
        // Construction runs backwards as health falls. With 5 phases, yellow shows phase 5, health
        // 250 gives 3 * 250 / 250 + 1 = 4, health 125 gives 2 and health 0 gives 1.
        need.build_f = def.build_phases2 < 2 ? 1 : (def.build_phases2 - 2) * b.health / 250 + 1;
    } else {
        return;
    }
    // build makes count_frame look only at construction phases, so the damage level no longer
    // matters.
    need.build = true;
    need.main = false;
}

bool WorkActivity(int32_t act, bool with_eon) {
    return act == act_factory_construct || act == act_research || act == act_mine ||
           act == act_make_power || act == act_teleport_recharge || (with_eon && act == act_eon);
}

// The part state: damage level, construction or work, occupants.
tbuildneed Needs(TQVBuilding& b, int32_t kind, bool construction_pictures, bool with_eon) {
    tbuildneed need;
    // Exactly one of the three levels is set: above 500, 251 to 500, and 250 or less.
    need.green = b.health > 500;
    need.yellow = b.health > 250 && b.health <= 500;
    need.red = b.health <= 250;
    const int32_t act = b.FActivity;
    if (act == act_build && construction_pictures) {
        need.main = false;
        need.build = true;
        const int32_t n = std::max(1, b.nfazi);
        // Spreads the construction phases evenly over the activity. With 4 phases and nfazi 100,
        // faze 1 gives phase 1, faze 50 gives 4 * 49 / 100 + 1 = 2 and faze 100 gives 4.
        need.build_f = int32_t(
            int64_t(defbuildings.buildings[size_t(kind)].build_phases2) * (b.faze - 1) / n + 1);
    } else if (WorkActivity(act, with_eon)) {
        // A work activity alone is not enough: without can_work_plus_power the part falls back to
        // its main picture.
        need.working = can_work_plus_power(&b);
        need.main = !need.working;
    } else {
        need.main = true;
        // A part that is being built without construction pictures keeps its main phase and is not
        // taken for a dismantled one.
        if (act != act_build) CheckDismantlement(b, kind, need);
    }
    if (b.nuvnitr > 0 || show_all_occupied) {
        // Occupants clear main but leave working alone, so a phase may have to be both occupied
        // and working.
        need.occupy = true;
        need.main = false;
    }
    if (show_all_working) {
        need.working = true;
        need.main = false;
    }
    return need;
}

// The effect points of the phase drawn, in list order.
void DrawEffects(TBuildingFrame& s, int32_t kind, int32_t direction) {
    TQVBuilding& b = *s.b;
    const tdefbuilding& def = defbuildings.buildings[size_t(kind)];
    const int32_t d = def.SingleDirection ? 0 : direction;
    if (s.frame < 0 || s.frame > maxbuildingphases || !def.phases[size_t(s.frame)]) return;
    const tdbdir& list = def.phases[size_t(s.frame)]->dirs[size_t(d)];
    const int32_t n = std::min(list.npoints, maxbuildingpoints);
    if (n < 1) return;
    for (int32_t i = 0; i <= n; ++i) {
        const tdbpoint* pt = list.points[size_t(i)].get();
        if (!pt) continue;
        const TPicSet* set = nullptr;
        const uint16_t* pal = nullptr;
        int32_t mode = 2;
        // A negative efect names one of the building's own animations, 1 to 3, with the building's
        // palette; otherwise it is a number in the shared effect table, drawn without a palette.
        const bool own = pt->efect < 0;
        if (own) {
            const int32_t e = -pt->efect;
            if (e > 3 || size_t(kind) >= pg_budovy_anim.size()) return;
            set = pg_budovy_anim[size_t(kind)][size_t(direction)][size_t(e)];
            // The set for direction 0 stands in where this direction has none.
            if (!set) set = pg_budovy_anim[size_t(kind)][0][size_t(e)];
            pal = Pal(b.budpalanim[size_t(e)]);
            // This return, like the others in the loop, ends the whole list, so points after an
            // unusable one are not drawn and the order of the list matters.
            if (!set || !set->ready || !pal) return;
        } else {
            if (pt->efect > maxbuildingsefects) return;
            set = pg_budovy_efekty[size_t(pt->efect)].get();
            mode = defbuildings.efects[size_t(pt->efect)].efmode;
            if (!set || !set->ready) return;
        }
        // A set of typ 'Z' is added at the fixed depth 32, whereas other sets take theirs from the
        // point's z, with the sign depending on mode.
        const bool zset = set->typ == 'Z';
        int32_t depth = 32;
        if (!zset) {
            if (mode == 1)
                depth = -pt->z - 32;
            else if (mode == 2)
                depth = pt->z + 32;
            else
                Fail();
        }
        const int32_t px = s.X + pt->x, py = s.Y + pt->y;
        const int32_t count = set->GetPics_count();
        // An idle effect of the building's own rests on its first picture, while an idle shared
        // one ends the list.
        const bool idle = pt->ifworking && !s.need.working;
        switch (pt->efstyle) {
        case 0:
        case 1: {
            if (pt->par1 < 1 || count < 1) break;
            // L is the ticks one run through the pictures takes. With 10 pictures and par1 5 it is
            // 700; par3 300 makes a loop of 1000 ticks, in which tick 70 shows picture 2, tick 699
            // picture 10 and the last 300 show nothing.
            const int64_t L = int64_t(count) * 350 / pt->par1;
            // Style 1 runs forwards, pauses for par3, runs backwards and pauses for par4. par2
            // shifts the start, so that equal effects need not move in step.
            const int64_t period = pt->efstyle == 0 ? pt->par3 + L : 2 * L + pt->par3 + pt->par4;
            if (period < 1) break;
            int64_t t = (int64_t(tick) + pt->par2) % period;
            if (t < 0) t += period;
            if (idle) {
                if (!own) return;
                t = 0;
            }
            // Zero means a pause, in which no picture is added.
            int64_t pic = 0;
            if (t < L)
                pic = t * pt->par1 / 350 + 1;
            else if (pt->efstyle == 1 && t >= L + pt->par3 && t < 2 * L + pt->par3)
                pic = count - (t - L - pt->par3) * pt->par1 / 350;
            if (pic >= 1) add_pic(*s.rp, px, py, pal, int32_t(pic), set, depth);
            break;
        }
        case 2: {
            if (b.zbran_smer < 0 || b.zbran_smer > 35) throw Exception("attack_build dir != 0..35");
            int32_t dir = b.zbran_smer;
            if (idle) {
                if (!own) return;
                dir = 0;
            }
            // Picture numbers start at 1, so the 36 directions use pictures 1..36.
            const int32_t pic = dir + 1;
            add_pic(*s.rp, px, py, pal, pic, set, zset ? 32 : -1);
            // The turret picture gives the place of the weapon first and that of the gunner's head
            // second.
            std::array<tpoint3, 2> wh{};
            read_points(set, pic, wh.data(), 2);
            if (b.zbran > 0) {
                // Replaces the default that DrawPart stored, so later users of hlaven_draw_x, y
                // and z get the weapon's place.
                b.hlaven_draw_x = px + wh[0].x;
                b.hlaven_draw_y = py + wh[0].y;
                b.hlaven_draw_z = wh[0].z + 32;
                kresli_zbran_univ_(*s.rp, px + wh[0].x, py + wh[0].y, 0, Pal(b.budzbranpal), pic, 0,
                                   b.zbran, b, wh[0].z + 32);
            }
            if (b.nuvnitr > 0)
                if (const TQVHuman* h = as_human(b.uvnitr[1]))
                    kresli_hlavu_(*s.rp, px + wh[1].x, py + wh[1].y, wh[1].z + 32, b.zbran_smer + 1,
                                  *h);
            break;
        }
        case 3: {
            if (b.zbran <= 0 || b.zbran > maxweapons || count < 1) break;
            const int32_t aiming = defvehicles.weapons[b.zbran].attack.aiming_time;
            // A firing turret shows its last picture, an aiming one the picture of its charge
            // and an idle one its first; the charge is the simulation's and is only read here.
            int32_t q = 1;
            if (b.strileni != 0) {
                q = count;
            } else if (b.AttackTarget) {
                // The picture advances as nabijeni falls to 0. With 9 pictures, an aiming time of
                // 100 and nabijeni 25, 9 * 0.75 = 6.75 rounds to q = 7. Without an aiming time q
                // is at its highest at once.
                q = aiming > 0
                        ? int32_t(std::nearbyint(count * (1.0 - double(b.nabijeni) / aiming)))
                        : count;
            }
            // The set serves a number past its end as its last picture.
            s.rp->add_(px, py, pal, uint32_t(std::max(1, q + 1)), set, zset ? 32 : pt->z + 32);
            tpoint3 w{};
            // The point is read from picture 1 whatever picture is shown, so it stays put while
            // the indicator moves.
            read_points(set, 1, &w, 1);
            b.hlaven_draw_x = px + w.x;
            b.hlaven_draw_y = py + w.y;
            b.hlaven_draw_z = w.z + 32;
            break;
        }
        default:
            throw Exception("building unknow efect style");
        }
    }
}

// One part: its phase, shadow, picture and effect points.
void DrawPart(TBuildingFrame& s, int32_t kind, int32_t direction, int32_t xs, int32_t ys,
              const TUnitPalette* pal, bool construction_pictures, bool with_eon, bool main_part) {
    if (kind < 1 || size_t(kind) >= defbuildings.buildings.size() ||
        size_t(kind) >= pg_budovy_new.size() || direction < 0 || direction > 5)
        Fail();
    s.need = Needs(*s.b, kind, construction_pictures, with_eon);
    s.frame = count_frame(kind, s.need);
    // A wall takes its frame from wallframe, which replaces the phase found by its state.
    if (get_kind(kind) == 40) s.frame = s.b->wallframe;
    hex_coordinates(xs, ys, s.X, s.Y);
    // Only the main part sets this default, and it does so before DrawEffects, where a turret may
    // replace it. Later parts must not reset it.
    if (main_part) {
        s.b->hlaven_draw_x = s.X;
        s.b->hlaven_draw_y = s.Y - 30;
        s.b->hlaven_draw_z = 62;
    }
    const size_t k = size_t(kind), d = size_t(direction);
    // Phases count from 0 and pictures from 1, hence the + 1.
    add_pic(*s.rp, s.X, s.Y, nullptr, s.frame + 1, pg_budovy_stin_new[k][d], 32);
    add_pic(*s.rp, s.X, s.Y, Pal(pal), s.frame + 1, pg_budovy_new[k][d], 32);
    DrawEffects(s, kind, direction);
}

// Finds the free slot whose direction number is closest to s; on a tie the lower slot wins. Slot 0
// is the reference point, so 0 can mean that nothing is free.
int32_t people_fire_find(tfirelist_d& l, int32_t s) {
    int32_t best = 0, dist = 0;
    for (int32_t i = 1; i <= l.count && i < 50; ++i) {
        const tfireslot& slot = l.slots[size_t(i)];
        if (slot.used) continue;
        const int32_t e = std::abs(slot.dir - s);
        if (best == 0 || e < dist) {
            best = i;
            dist = e;
        }
    }
    return best;
}

void people_fire(TBuildingFrame& s, TQVHuman& h) {
    const int32_t act = h.FActivity;
    // Besides people who want to fire, those standing or waiting with kdystrilel still above 0 are
    // shown firing.
    if (!h.chce_strilet && !((act == act_none || act == act_wait) && h.kdystrilel > 0)) return;
    if (h.zbran_smer < 0 || h.zbran_smer > 35) Fail();
    tfirelist_d& l = firepos_d[size_t(s.group)][size_t(s.direction)];
    const int32_t slot = people_fire_find(l, h.zbran_smer);
    if (slot == 0) return;
    // Marked at once, so the next person in this building gets another point. With more shooters
    // than points, the rest are not shown.
    l.slots[size_t(slot)].used = true;
    if (h.povolani < 1 || h.povolani > maxclasses || h.AktivniUtok < 1 || h.AktivniUtok > 3) return;
    const tdefattack& att = defhumans.classes[h.povolani].attack[size_t(h.AktivniUtok)];
    const tfirepoint& p = firepos[size_t(s.group)][size_t(s.direction)][size_t(slot)];
    kresli_vystrel_(*s.rp, s.X + p.x, s.Y + p.y, att.anim_file, h.faze_strelby, h.zbran_smer,
                    att.anim_type, -112);
}

} // namespace

void init_firepos_d() {
    BuildFirepos();
    for (size_t g = 0; g < 6; ++g)
        for (size_t d = 0; d < 6; ++d) {
            const tfirelist& l = firepos[g][d];
            tfirelist_d& r = firepos_d[g][d];
            r = {};
            const int32_t x0 = l[0].x, y0 = l[0].y;
            for (int32_t i = 1; i < 50; ++i) {
                const tfirepoint& p = l[size_t(i)];
                tfireslot& slot = r.slots[size_t(i)];
                // Slots past the end get used = true, which keeps people_fire_find from choosing
                // them.
                if (p.x == 0 && p.y == 0) {
                    slot = {-1, true};
                    if (r.count == 0) r.count = i - 1;
                    continue;
                }
                const int32_t dx = p.x - x0, dy = -(p.y - y0);
                if (dx == 0 && dy == 0) Fail();
                int32_t o = 0;
                // Divides the circle into 72 units, 9 to each eighth, with right at 9, down at 27,
                // left at 45 and up at 63. dy was negated above, so it grows upwards.
                if (std::abs(dy) < std::abs(dx))
                    o = (dx <= 0 ? 45 : 9) - dy * 9 / dx;
                else
                    o = dx * 9 / dy + (dy <= 0 ? 27 : 63);
                // Halving gives 36 directions: straight up is 63 / 2 = 31 and right is 9 / 2 = 4.
                // The diagonal up to the right gives 72, so 36, which the remainder wraps to 0.
                slot = {((o / 2) % 36 + 36) % 36, false};
            }
        }
    firepos_ready = true;
}

int32_t count_frame(int32_t kind, const tbuildneed& need) {
    if (kind < 0 || size_t(kind) >= defbuildings.buildings.size()) Fail();
    const tdefbuilding& def = defbuildings.buildings[size_t(kind)];
    // Without a loaded phase configuration there is nothing to search, and phase 0 is used.
    if (!def.anim_cfg_done) return 0;
    // A need must be met, but a phase may offer more than is needed.
    auto impl = [](bool needed, bool has) { return !needed || has; };
    // The first phase that fits wins, so the order of the phases decides between several that
    // would do.
    for (int32_t p = 0; p < def.nphases && p <= maxbuildingphases; ++p) {
        const tdbphase* ph = def.phases[size_t(p)].get();
        if (!ph) continue;
        if (need.build) {
            // In a construction phase w is the step number; in the others it is the damage level,
            // 1 green, 2 yellow and 3 red. The two kinds must be kept apart for that reason.
            if (ph->build && ph->w == need.build_f) return p;
            continue;
        }
        if (ph->build) continue;
        const bool level =
            (need.green && ph->w == 1) || (need.yellow && ph->w == 2) || (need.red && ph->w == 3);
        if (level && impl(need.occupy, ph->occupy) && impl(need.working, ph->working) &&
            impl(need.main, ph->main))
            return p;
    }
    throw Exception("nenalezen vhodny snimek pro " + def.NAME);
}

void predraw_budova_(TQVBuilding& b, TRegPic& rp, int32_t fog) {
    const TFogSides sides = DrawWorld.fog ? DrawWorld.fog() : TFogSides{};
    if (sides.druh_fogu != 0 || sides.ktery_hrac == 9) fog = 0;
    // Set before the first picture is added, so that it is in place for the whole building.
    rp.fog = uint8_t(fog);
    if (!firepos_ready) init_firepos_d();
    TBuildingFrame s;
    s.b = &b;
    s.rp = &rp;
    DrawPart(s, b.druh, b.smer, b.xs, b.ys, b.budpal, true, true, true);
    const int32_t X = s.X, Y = s.Y;
    b.draw_x = X;
    b.draw_y = Y;
    const int32_t kind = get_kind(b.druh);
    int32_t base = -1;
    if (kind == 4) base = 0;
    if (kind == 5 || kind == 35) base = 1;
    if (base >= 0 && b.nuvnitr > 0 && b.narod >= 1 && b.narod <= 3 && b.smer <= 5) {
        // Two groups for each narod: narod 2 with base 1 gives (2 - 1) * 2 + 1 = 3, and narod 3
        // ends at 5, the last row.
        s.group = (b.narod - 1) * 2 + base;
        s.direction = b.smer;
        tfirelist_d& l = firepos_d[size_t(s.group)][size_t(s.direction)];
        // The lists are shared by buildings of the same group and direction, so marks left by an
        // earlier one have to be cleared here.
        for (int32_t i = 1; i <= l.count && i < 50; ++i)
            l.slots[size_t(i)].used = false;
        std::vector<TQVHuman*> inside;
        // uvnitr counts from 1. Only people whose jeuvnitr points back to this building are taken.
        for (int32_t i = 1; i <= b.nuvnitr && i <= maxuvnitr; ++i)
            if (TQVHuman* h = as_human(b.uvnitr[size_t(i)]); h && h->jeuvnitr == &b)
                inside.push_back(h);
        // Slots go to whoever asks first, so sorting by cislo makes the places independent of the
        // order in uvnitr.
        std::sort(inside.begin(), inside.end(),
                  [](const TQVHuman* a, const TQVHuman* c) { return a->cislo < c->cislo; });
        for (TQVHuman* h : inside)
            people_fire(s, *h);
    }
    if (b.multi) {
        // The extra parts work on a copy, which leaves the main part's position and phase in s
        // unchanged.
        TBuildingFrame part = s;
        // Kind 6 shows construction pictures on both extra parts, kind 7 only on the first and
        // kind 8 only on the second.
        DrawPart(part, b.druh1, b.smer1, b.xs1, b.ys1, b.budpal1, kind == 6 || kind == 7, false,
                 false);
        part = s;
        DrawPart(part, b.druh2, b.smer2, b.xs2, b.ys2, b.budpal2, kind == 6 || kind == 8, false,
                 false);
    }
    b.draw_x = X;
    b.draw_y = Y;
}

} // namespace kelm
