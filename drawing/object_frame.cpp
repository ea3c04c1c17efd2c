// The object drawing frame (see object_frame.h).
#include "drawing/object_frame.h"

#include "core/diag/assertion.h"
#include "core/diag/exception.h"
#include "core/text/errors.h"
#include "drawing/frame_prepare.h"
#include "drawing/obstacles.h"
#include "drawing/shared_sprites.h"
#include "drawing/sprite_tables.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_palettes.h"
#include "drawing/weapons.h"
#include "map/craters.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_destruction.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "pictures/view_geometry.h"
#include "rules/building_rules.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/activity_codes.h"
#include "units/activity_ends.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelm {

// The members start empty, and calling an empty std::function throws, so each call below tests its
// hook first and leaves the registration as it is when the hook is unset.
TObjectDrawingHooks ObjectDrawingHooks;

namespace {

// Owns each registration; the objects on the map hold plain pointers into it. Storing unique_ptr
// keeps those addresses fixed while the vector grows. A pointer must not be used after
// free_registration or free_registrations has taken its registration away.
std::vector<std::unique_ptr<TRegPic>> g_registrations;

void ensure_registrations(TQVUnit& u, const std::string& name) {
    if (!u.draw_rp) u.draw_rp = new_registration(name);
    if (!u.draw_old_rp) u.draw_old_rp = new_registration(name);
}

// The drawing position between the activity's begin and end by its phase.
void interpolate(TQVUnit& u) {
    // A phase count of zero or less is taken as 1, so the division cannot fail. The product is
    // formed in 64 bits before dividing, and the division drops the fraction towards zero: from
    // 100 to 180 at phase 3 of 8 gives 100 + 240 / 8 = 130, while from 105 to 100 at phase 1 of 2
    // gives 105 - 2 = 103.
    const int64_t n = u.nfazi > 0 ? u.nfazi : 1;
    u.draw_x = int32_t(u.b_x + (int64_t(u.e_x) - u.b_x) * u.faze / n);
    u.draw_y = int32_t(u.b_y + (int64_t(u.e_y) - u.b_y) * u.faze / n);
}

// The pixel positions of the activity's begin and end, which the drawing interpolates between.
// The hexes themselves are the simulation's (`activity_ends`): the drawing never writes them.
void fix_begin_end_pixels(TQVUnit& u, const TActivityEnds& e) {
    hex_coordinates(e.bx, e.by, u.b_x, u.b_y);
    hex_coordinates(e.ex, e.ey, u.e_x, u.e_y);
}

// Round to nearest, halves to the even neighbour.
int32_t round_even(double v) {
    // nearbyint follows the current floating-point rounding mode, which is to-nearest-even unless
    // something changes it: 2.5 gives 2 and 3.5 gives 4.
    return int32_t(std::nearbyint(v));
}

// The common end of every preparation: the comparison with the previous frame.
void finish(TQVUnit* u, TRegPic& now, TRegPic& before) {
    // Crates, flags, corpses, obstacles and craters pass null for u, so the comparison alone
    // decides for them. For humans, vehicles and buildings the changed mark forces the flag even
    // when both frames registered the same pictures; it must come second, since set_change_flag
    // overwrites the flag.
    set_change_flag(now, before);
    if (u && u->changed) now.flag = true;
}

} // namespace

TRegPic* new_registration(const std::string& name) {
    g_registrations.push_back(std::make_unique<TRegPic>(name));
    return g_registrations.back().get();
}

void free_registration(TRegPic* rp) {
    if (!rp) return;
    // A pointer not in the store is ignored. Erasing destroys the registration, so the caller has
    // to clear its own copies, as obj_draw_necojineho_opustilo_mapu does.
    const auto at = std::find_if(g_registrations.begin(), g_registrations.end(),
                                 [rp](const std::unique_ptr<TRegPic>& p) { return p.get() == rp; });
    if (at != g_registrations.end()) g_registrations.erase(at);
}

void free_registrations() {
    g_registrations.clear();
}

TRegPic* switch_and_clear(TPictureReg*& current, TPictureReg*& previous) {
    // Both parameters are references to the object's own fields, so the swap changes which
    // registration the object holds as current. Clearing comes after it: last frame's pictures
    // survive in previous for finish to compare with, and only the older list is emptied.
    std::swap(current, previous);
    current->clear_list();
    return current;
}

void set_change_flag(TRegPic& current, TRegPic& previous) {
    // An unflagged registration counts as static in obj_draw2_reg_rp and adds no rectangle to
    // redraw. A changed one is given the previous frame's registration as well, because the place
    // the object has left must be painted again too.
    if (current.compare(&previous)) {
        current.flag = false;
    } else {
        current.flag = true;
        current.expand_by_old(previous);
    }
}

namespace {
// The margins are map pixels left, above, right and below the hex's point: a point at (1000, 600)
// with 400 on each side gives 600, 200, 1400, 1000. The box is deliberately rough, as it is tested
// before any picture has been chosen.
void dummy_rect(int32_t xs, int32_t ys, int32_t l, int32_t t, int32_t r, int32_t b, TRect& out) {
    int32_t x, y;
    hex_coordinates(xs, ys, x, y);
    out = Rect(x - l, y - t, x + r, y + b);
}

// Around the pixel point of the obstacle's hex: far up for the tree tops.
TRect obstacle_rect_at(int32_t x, int32_t y) {
    return Rect(x - 300, y - 500, x + 300, y + 300);
}
} // namespace

void get_dummy_rect_vozidlo(const TQVUnit& u, TRect& r) {
    dummy_rect(u.xs, u.ys, 400, 400, 400, 400, r);
}
void get_dummy_rect_budova(const TQVUnit& u, TRect& r) {
    dummy_rect(u.xs, u.ys, 500, 500, 500, 500, r);
}
void get_dummy_rect_prekazka(const tprekazka& o, TRect& r) {
    int32_t x, y;
    hex_coordinates(o.xs, o.ys, x, y);
    r = obstacle_rect_at(x, y);
}
void get_dummy_rect_mrtvola(const tmrtvola& m, TRect& r) {
    dummy_rect(m.hex_x, m.hex_y, 200, 200, 200, 200, r);
}
void get_dummy_rect_bedny(const TQVUnit& u, TRect& r) {
    dummy_rect(u.xs, u.ys, 80, 80, 80, 80, r);
}

void prep_clovek_(TQVHuman& h, int32_t fog) {
    try {
        ensure_registrations(h, "clovek ");
        // This has to precede interpolate, which reads the begin and end points it sets. If it
        // throws, the registrations have not been swapped yet, so the human keeps last frame's
        // pictures.
        if (h.novacinnost && !h.draw_newcin_seen) draw_cloveknewcin(h);
        interpolate(h);
        TRegPic* rp = switch_and_clear(h.draw_rp, h.draw_old_rp);
        rp->fog = uint8_t(fog);
        rp->vis = true;
        rp->watermode = 1;
        rp->ignore_alpha = false;
        rp->invis = 0;
        // The values of invis are acted on in draw_obj_: 0 draws normally, 1 to 3 go through
        // draw_spec, and 4 draws nothing. A fully invisible human is therefore still shown
        // see-through to a side for which is_visible_for_side holds, and not at all to the others.
        if (h.FActivity == act_invisible) {
            rp->invis = is_visible_for_side(h.strana) ? 2 : 4;
        } else if (h.FActivity == act_make_invisible) {
            static constexpr int32_t modes[4] = {3, 2, 1, 2};
            // The mode changes every 5 ticks and repeats after 20: ticks 0 to 4 give 3, 5 to 9
            // give 2, 10 to 14 give 1, 15 to 19 give 2.
            rp->invis = modes[(tick / 5) % 4];
        }
        // At fog 2 the list stays empty but finish still runs, so a human that has just gone out
        // of sight differs from the last frame and its old place is redrawn.
        if (fog != 2) {
            const TObjectDrawingHooks& k = ObjectDrawingHooks;
            // The range tests stand before the table lookup, which short-circuiting then skips for
            // values beyond the table. Such a human, like a combination the table does not define,
            // falls back to the dummy picture choice.
            const bool defined = h.povolani <= maxclasses && h.narod < 4 && h.pohlavi < 3 &&
                                 defhumans.classes[h.povolani].defined[h.narod][h.pohlavi];
            const std::function<void(TQVHuman&, TRegPic&)>* choice = &k.predraw_dummy_clovek_;
            if (defined) {
                switch (h.povolani) {
                case 13:
                    choice = &k.predraw_critter_;
                    break;
                case 14:
                    choice = &k.predraw_tiger_;
                    break;
                case 18:
                    choice = &k.predraw_phororhacos_;
                    break;
                case 19:
                    choice = &k.predraw_zaba_;
                    break;
                case 20:
                    choice = &k.predraw_ryba_;
                    break;
                case 21:
                    choice = &k.predraw_prakun_;
                    break;
                default:
                    choice = &k.predraw_clovek_;
                    break;
                }
            }
            if (*choice) (*choice)(h, *rp);
        }
        finish(&h, *rp, *h.draw_old_rp);
    } catch (const std::exception&) {
        // A human that cannot be drawn this frame is skipped; the frame goes on.
    }
}

void prep_auto_(TQVVehicle& v, int32_t fog) {
    ensure_registrations(v, "clovek ");
    if (v.novacinnost && !v.draw_newcin_seen) draw_autonewcin(v);
    interpolate(v);
    TRegPic* rp = switch_and_clear(v.draw_rp, v.draw_old_rp);
    rp->fog = uint8_t(fog);
    rp->vis = false;
    rp->watermode = 1;
    rp->ignore_alpha = false;
    TRect r;
    get_dummy_rect_vozidlo(v, r);
    // The rough box decides whether pictures are chosen at all; the fog value plays no part in
    // this test.
    if (rect_over_mvr(r)) {
        const TObjectDrawingHooks& k = ObjectDrawingHooks;
        auto& choice = v.typ_vozidla == 3   ? k.predraw_zvire_mastodont_
                       : v.typ_vozidla == 2 ? k.predraw_behemoth_
                                            : k.predraw_auto_;
        if (choice) choice(v, *rp);
    } else {
        // No picture choice runs outside the view, so the muzzle falls back to the vehicle's own
        // point at height 52 and does not keep a position from where the vehicle was last drawn.
        v.hlaven_draw_x = v.draw_x;
        v.hlaven_draw_y = v.draw_y;
        v.hlaven_draw_z = 52;
    }
    finish(&v, *rp, *v.draw_old_rp);
    if (fog == 2) rp->clear_list();
}

void prep_budova_(TQVBuilding& b, int32_t fog) {
    std::string ident;
    // An out-of-range druh leaves only the prefix as the name instead of reading past the table.
    // The name matters only when a registration is first made.
    if (b.druh < defbuildings.buildings.size()) ident = defbuildings.buildings[b.druh].ident;
    ensure_registrations(b, "budova " + ident);
    TRegPic* rp = switch_and_clear(b.draw_rp, b.draw_old_rp);
    rp->fog = uint8_t(fog);
    rp->vis = false;
    rp->watermode = 0;
    rp->ignore_alpha = true;
    TRect r;
    get_dummy_rect_budova(b, r);
    // Without the hook, the building's drawing and muzzle positions are set here from its hex, and
    // its registration stays empty. Remembered images arrive with fog 1 and so do reach the hook,
    // which is given the fog value.
    if (!rect_over_mvr(r) || fog == 2) {
        hex_coordinates(b.xs, b.ys, b.draw_x, b.draw_y);
        b.hlaven_draw_x = b.draw_x;
        b.hlaven_draw_y = b.draw_y;
        b.hlaven_draw_z = 52;
    } else if (ObjectDrawingHooks.predraw_budova_) {
        ObjectDrawingHooks.predraw_budova_(b, *rp, fog);
    }
    finish(&b, *rp, *b.draw_old_rp);
}

void prep_bedny_(TQVUnit& crate, int32_t fog) {
    ensure_registrations(crate, "bedna ");
    TRegPic* rp = switch_and_clear(crate.draw_rp, crate.draw_old_rp);
    rp->fog = uint8_t(fog);
    rp->vis = true;
    rp->watermode = 1;
    rp->ignore_alpha = false;
    TRect r;
    get_dummy_rect_bedny(crate, r);
    if (rect_over_mvr(r) && fog != 2) predraw_bedny_(crate, *rp);
    finish(nullptr, *rp, *crate.draw_old_rp);
}

void prep_flag_(tBflag& flag, int32_t fog) {
    // Unlike the units' routines, this one makes no registrations: a flag whose pair is missing,
    // as after obj_draw_bflag_chcipla, is passed over.
    if (!flag.draw_rp || !flag.draw_old_rp) return;
    TRegPic* rp = switch_and_clear(flag.draw_rp, flag.draw_old_rp);
    rp->fog = uint8_t(fog);
    rp->vis = false;
    rp->watermode = 1;
    rp->ignore_alpha = false;
    if (fog != 2) predraw_flag_(flag, *rp);
    finish(nullptr, *rp, *flag.draw_old_rp);
}

void prep_mrtvola_(tmrtvola& m, int32_t fog) {
    if (!m.draw_rp || !m.draw_old_rp) return;
    TRegPic* rp = switch_and_clear(m.draw_rp, m.draw_old_rp);
    rp->fog = uint8_t(fog);
    rp->vis = false;
    rp->watermode = 1;
    rp->ignore_alpha = false;
    TRect r;
    get_dummy_rect_mrtvola(m, r);
    if (fog != 2 && rect_over_mvr(r) && ObjectDrawingHooks.predraw_meat_)
        ObjectDrawingHooks.predraw_meat_(m, *rp);
    finish(nullptr, *rp, *m.draw_old_rp);
}

void prep_prekazka_(tprekazka& o, int32_t fog) {
    TRect view;
    mvr2rect(view);
    prep_prekazka_in(o, fog, view, THexPoints());
}

void prep_prekazka_in(tprekazka& o, int32_t fog, const TRect& view, const THexPoints& points) {
    // The caller provides the pair; register_obstacles makes a missing one just before calling.
    if (!o.draw_rp || !o.draw_old_rp) return;
    TRegPic* rp = switch_and_clear(o.draw_rp, o.draw_old_rp);
    rp->fog = uint8_t(fog);
    rp->vis = false;
    rp->watermode = 0;
    rp->ignore_alpha = false;
    // Obstacles stand still: the hex's point found for the rectangle is the drawing's too.
    int32_t x, y;
    points.at(o.xs, o.ys, x, y);
    // Fog is only stored on the registration here: an obstacle near the view registers its
    // pictures at any fog value, unlike a crate or a corpse.
    if (rect_over_rect(obstacle_rect_at(x, y), view) && ObjectDrawingHooks.predraw_prekazka_)
        ObjectDrawingHooks.predraw_prekazka_(o, *rp, x, y);
    finish(nullptr, *rp, *o.draw_old_rp);
}

const TPicSet* crater_pictures(int32_t typ) {
    // Types count from 1 and the array from 0, so type 1 reads entry 0 and type 4 entry 3. The
    // result is also null while the set is not loaded.
    return typ >= 1 && typ <= 4 ? pg_kratery[size_t(typ - 1)].get() : nullptr;
}

void predraw_flek(const tflek& flek, TRegPic& rp) {
    // A negative picture number is raised to 0 first, since the cast would turn -1 into
    // 4294967295.
    rp.add_(flek.draw_x, flek.draw_y, nullptr, uint32_t(std::max(flek.snimek, 0)),
            crater_pictures(flek.typ), -34);
}

void prep_flek(tflek& flek, int32_t fog) {
    if (!flek.draw_rp) flek.draw_rp = new_registration("flek ");
    if (!flek.draw_old_rp) flek.draw_old_rp = new_registration("flek ");
    TRegPic* rp = switch_and_clear(flek.draw_rp, flek.draw_old_rp);
    rp->fog = uint8_t(fog);
    rp->vis = false;
    rp->watermode = 0;
    rp->ignore_alpha = false;
    const TPicSet* set = crater_pictures(flek.typ);
    const TPic* pic = set ? set->GetPic(flek.snimek) : nullptr;
    // The test uses the picture's exact rectangle, not a rough box, so the picture has to be found
    // first; an unknown type or missing picture gives null and registers nothing.
    if (fog == 0 && pic && rect_over_mvr(pic->get_rect(flek.draw_x, flek.draw_y)))
        predraw_flek(flek, *rp);
    finish(nullptr, *rp, *flek.draw_old_rp);
}

void update_draw_xyz(TQVUnit& u) {
    // After an update at tick 100 the next one happens at tick 115. The sum is widened to 64 bits
    // so that it cannot overflow.
    if (tick < int64_t(u.last_draw_xyz_update) + 15) return;
    u.last_draw_xyz_update = tick;
    switch (u.FTyp) {
    case jednclovek:
    case jednvozidlo:
        interpolate(u);
        u.hlaven_draw_x = u.draw_x;
        // register_units calls this before the preparation routine, which replaces the muzzle of a
        // vehicle or building outside the view with its own fallback.
        u.hlaven_draw_y = u.draw_y - 40;
        u.hlaven_draw_z = 72;
        break;
    case jednbudova:
        hex_coordinates(u.xs, u.ys, u.draw_x, u.draw_y);
        u.hlaven_draw_x = u.draw_x;
        u.hlaven_draw_y = u.draw_y - 30;
        u.hlaven_draw_z = 62;
        break;
    case jednbedny:
        hex_coordinates(u.xs, u.ys, u.draw_x, u.draw_y);
        break;
    default:
        KELM_ASSERT(false);
    }
}

void draw_cloveknewcin(TQVHuman& h) {
    // Thrown before anything is changed. prep_clovek_ swallows it and goes on, but objdraw_tick
    // lets it through to its caller.
    if (h.typanim < 0) throw Exception("obj_typanim<0!");
    // A human inside a host stands on its host's hex; the simulation moves it there as it
    // settles the tick, so the drawing only reads.
    const int32_t px = h.jeuvnitr ? h.jeuvnitr->xs : h.xs, py = h.jeuvnitr ? h.jeuvnitr->ys : h.ys;
    if (!h.novacinnost || h.draw_newcin_seen) {
        hex_coordinates(px, py, h.draw_x, h.draw_y);
        return;
    }
    const TActivityEnds ends = activity_ends(h);
    KELM_ASSERT(ends.known);
    switch (h.FActivity) {
    case act_forward:
    case act_push_vehicle:
    case act_forward_left:
    case act_forward_right:
    case act_back_right:
    case act_back:
    case act_back_left:
        // The leg alternates from one step to the next. It flips once per activity, because
        // draw_newcin_seen turns later calls away.
        h.leva_noha = !h.leva_noha;
        break;
    default:
        // The working animations come in four variants, one drawn for each activity.
        if (is_human_work_activity(h.FActivity)) h.draw_variant = uint8_t(rand_dranim(4));
        break;
    }
    fix_begin_end_pixels(h, ends);
    // Set last, so that a failure above leaves the activity to be tried again. Both objdraw_tick
    // and prep_clovek_ look at this mark, and whichever comes first does the work.
    h.draw_newcin_seen = true;
}

void draw_autonewcin(TQVVehicle& v) {
    if (!v.novacinnost || v.draw_newcin_seen) return;
    const int32_t a = v.FActivity;
    const bool moving = (a >= 1 && a <= 8) || a == act_change_tracks ||
                        a == act_bulldozer_forward || a == act_bulldozer_backwards;
    // Reported for standing activities too, since that is how the sound is told to go off.
    if (ObjectDrawingHooks.engine_sound) ObjectDrawingHooks.engine_sound(v, moving);
    const TActivityEnds ends = activity_ends(v);
    if (!ends.known) AssertionFailure("draw_autonewcin " + std::to_string(a), __FILE__, __LINE__);
    switch (a) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        v.anim_kola = uint8_t(rand_dranim(256));
        v.leva_noha = !v.leva_noha;
        break;
    case act_left:
    case act_right:
        v.anim_kola = uint8_t(rand_dranim(256));
        break;
    default:
        break;
    }
    fix_begin_end_pixels(v, ends);
    // The tilt is worked out once for each end of the activity, with that end's own direction. The
    // results lie in -3..3 and so fit the narrow fields.
    v.b_nakl = int8_t(naklopeni_vozidla(v, ends.bx, ends.by, ends.bs));
    v.e_nakl = int8_t(naklopeni_vozidla(v, ends.ex, ends.ey, ends.es));
    v.draw_newcin_seen = true;
}

namespace {
// A wheel beyond the map's hexes (a vehicle on the edge, or turning on the spot before its
// first step sets where it begins) stands at height 0, as on any hex the map leaves out.
int32_t vyska_kola(int32_t x, int32_t y) {
    // The order matters: y must be within the table and the map before it indexes hexes, hminx and
    // hmaxx, and x must be within that row's own limits before the hex is read.
    if (x < 0 || x > 520 || y < 0 || y > 399) return 0;
    if (!map || y < map->hminy || y > map->hmaxy || !hexes || !hexes[y]) return 0;
    if (x < map->hminx[size_t(y)] || x > map->hmaxx[size_t(y)]) return 0;
    const thex& h = hexes[y][x];
    // Height in half steps of vyska2, plus the part of svah above its low three bits: vyska2 10
    // and svah 17 give 20 + 2 = 22.
    return 2 * h.vyska2 + (h.svah >> 3);
}
} // namespace

int32_t naklopeni_vozidla(const TQVVehicle& v, int32_t x, int32_t y, int32_t s) {
    if (v.typ_pohybu == 4 || v.typ_pohybu == 7) return 0;
    // A direction read from a saved game may lie outside 0..5 (a move's "none" is -1).
    s = ((s % 6) + 6) % 6;
    // The height at the neighbour in direction dir, moved back by that many steps against the
    // heading s. Both index the direction tables, so s must already be brought into 0..5.
    auto at = [&](int32_t dir, int32_t back) {
        int32_t hx = x + dxh[size_t(dir)] - back * dxh[size_t(s)];
        int32_t hy = y + dyh[size_t(dir)] - back * dyh[size_t(s)];
        return vyska_kola(hx, hy);
    };
    const int32_t chassis = v.podvozek <= maxchassis ? v.podvozek : 0;
    int32_t front;
    // A single front wheel is counted twice, so it weighs as much as a front pair and the divisors
    // below hold for both layouts.
    if (defvehicles.chassis[size_t(chassis)].nwheels == 3)
        front = 2 * at(s, 0);
    else
        front = at((s + 5) % 6, 0) + at((s + 1) % 6, 0);
    // Rear minus front, so a higher rear gives a positive tilt. With size 3, rear heights 22 and
    // 24 against fronts 20 and 18 give (46 - 38) / 4 = 2. Size 4 takes its rear wheels one hex
    // further back and halves the result, so the same heights would give 1. Other sizes stay
    // level.
    double tilt;
    if (v.velikost == 3)
        tilt = (at((s + 2) % 6, 0) + at((s + 4) % 6, 0) - front) / 4.0;
    else if (v.velikost == 4)
        tilt = (at((s + 2) % 6, 1) + at((s + 4) % 6, 1) - front) / 8.0;
    else
        return 0;
    // Rounding comes before the limit: 2.5 becomes 2, while 3.5 becomes 4 and is then held at 3.
    return std::clamp(round_even(tilt), -3, 3);
}

void predraw_flag_(tBflag& flag, TRegPic& rp) {
    int32_t x, y;
    hex_coordinates(flag.x, flag.y, x, y);
    // The cloth's rise above the pole's foot. Height 50 gives 20, so the cloth sits 40 pixels up
    // at depth 72: the depth grows by the same 40 over the pole's 32.
    const int32_t a = round_even(flag.height * 4 / 10.0);
    const int32_t count = pg_bud_flag ? pg_bud_flag->GetPics_count() : 0;
    if (count > 0) {
        // Pictures count from 1 and change every 6 ticks. With 8 pictures, tick 47 shows number 8
        // and tick 50 starts again at 1. The count test above keeps the remainder from dividing by
        // zero.
        const uint32_t pic = uint32_t((tick / 6) % count + 1);
        rp.add_(x, y - (a + 20), flag.pal ? flag.pal->data() : nullptr, pic, pg_bud_flag.get(),
                a + 52);
    }
    rp.add_(x, y, pp_bud_flag_tyc ? pp_bud_flag_tyc->data() : nullptr, 1, pg_bud_flag_tyc.get(),
            32);
}

void predraw_bedny_(TQVUnit& crate, TRegPic& rp) {
    // Until the tick in stav2 the crate registers nothing, and its drawing position is not updated
    // either.
    if (tick < crate.stav2) return;
    const int32_t type = crate.CrateType;
    // These limits keep the picture number below within its range. Type 4 does not use that
    // formula and has its own test of stav1.
    if (type != 4) {
        if (crate.stav1 < 1 || crate.stav1 > 5)
            AssertionFailure("moc beden na hexu stav1=" + std::to_string(crate.stav1), __FILE__,
                             __LINE__);
        if (crate.smer > 5) AssertionFailure("bedny na hexu spadnej smer", __FILE__, __LINE__);
    }
    hex_coordinates(crate.xs, crate.ys, crate.draw_x, crate.draw_y);
    if (type >= 1 && type <= 3) {
        // Five pictures per direction, in falling order of stav1: direction 0 with stav1 5 gives
        // 1, direction 2 with stav1 3 gives 13, and direction 5 with stav1 1 gives 30.
        const uint32_t pic = uint32_t(5 * crate.smer + 6 - crate.stav1);
        rp.add_(crate.draw_x, crate.draw_y,
                pp_bed[size_t(type)] ? pp_bed[size_t(type)]->data() : nullptr, pic,
                pg_bed[size_t(type)].get(), 32);
    } else if (type == 4) {
        if (crate.stav1 >= 1 && crate.stav1 <= 6) {
            const size_t n = size_t(crate.stav1);
            rp.add_(crate.draw_x, crate.draw_y, pp_artefact[n] ? pp_artefact[n]->data() : nullptr,
                    1, pg_artefact[n].get(), 32);
        }
    } else {
        throw Exception("unknown obj.CrateType");
    }
}

void draw_obj_(tlayer* layer, TRegPic& rp) {
    // Tested here as well, so that no TRegDrawing is set up for an object that draws nothing; the
    // other overload repeats the test because draw_band calls it directly.
    if (rp.invis != 4) draw_obj_(TRegDrawing(layer), rp);
}

void draw_obj_v_(tlayer* layer, TRegPic& rp) {
    if (rp.invis == 0) rp.draw_spec(layer, 130);
}

void draw_obj_(const TRegDrawing& to, TRegPic& rp) {
    if (rp.invis == 4) return;
    // The frame's picture count; the see-through pass draws the same pictures again.
    pic_counter += rp.pic_count();
    if (rp.invis <= 0)
        rp.draw(to);
    else
        rp.draw_spec(to, 130);
}

void draw_obj_v_(const TRegDrawing& to, TRegPic& rp) {
    // The second pass over objects marked vis, run after all of them have been drawn normally.
    // Those with invis 1 to 3 already went through draw_spec in the first pass and are not drawn
    // that way twice.
    if (rp.invis == 0) rp.draw_spec(to, 130);
}

void InitObjectDrawing() {
    predopocitej_zaskuby();
    init_rndtab_kolecka();
    init_firepos_d();
}

} // namespace kelm
