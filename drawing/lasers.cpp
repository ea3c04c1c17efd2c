// Laser beams and double lasers (see lasers.h).
#include "drawing/lasers.h"

#include "core/text/keyword_stream.h"
#include "drawing/anim_layer.h"
#include "drawing/effects_common.h"
#include "drawing/shared_sprites.h"
#include "drawing/sprite_tables.h"
#include "map/view_rect.h"
#include "pictures/picset.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace kelm {

// Keeps two fixed tables, beams in las and links in dlas, each filled from index 0 up to its count
// and kept gapless by moving the last entry into a freed slot. laser_new2 or the loader adds a
// beam, laser_tick ages and removes it, and laser_draw turns its age into a length and a stage
// that zobr_laser lays out as a chain of pictures. A link gets its path from
// DrawDoubleLaser_UpDate through dlaser_addpoint; dlaser_tick moves its pulse and dlaser_draw
// paints it. laser_init has to run before laser_new2, because it finds the styles that laser_new2
// accepts.
std::array<tlaser, cmaxlaseru> las;
int32_t nlaseru = 0;
int32_t nlaserstyles = 0;
std::array<tdlaser, cmaxdlaseru> dlas;
int32_t ndlaseru = 0;

std::vector<PPicSet> pg_laser, pg_laser_end;

namespace {

constexpr int32_t kMaxCoord = 1000000;

// Checks the number before using it as an index and gives null for a free number or a unit that is
// not placed, so callers need a single test.
const TQVUnit* placed_unit(int32_t number) {
    if (number < 1 || number > maxjednotky) return nullptr;
    const TQVUnit* u = jednotky[number];
    return u && u->placed ? u : nullptr;
}

// The point at pulse position w of a double laser.
void pulse_point(const tdlaser& d, int32_t w, int32_t& px, int32_t& py) {
    // Needs at least 2 points and a time of 1 or more, which dlaser_draw checks first. The clamp
    // lets the outer pictures of the pulse gather at the ends of the path instead of running past
    // them.
    w = std::clamp(w, 0, d.time - 1);
    const int32_t last = d.points[static_cast<size_t>(d.npoints - 1)].l;
    // Turns the position into a distance along the path; the loop then finds the piece that
    // contains it. For points (0, 0) and (300, 0) with time 20, w = 10 gives q = 150 and the point
    // (150, 0).
    const int32_t q = last * w / d.time;
    int32_t t = 1;
    while (t < d.npoints - 1 && d.points[static_cast<size_t>(t)].l < q)
        ++t;
    const tdlpoint& a = d.points[static_cast<size_t>(t - 1)];
    const tdlpoint& b = d.points[static_cast<size_t>(t)];
    const int32_t dd = q - a.l;
    // rl is 0 when two neighbouring points coincide, and the test avoids dividing by it.
    px = a.x + (b.rl ? (b.x - a.x) * dd / b.rl : 0);
    py = a.y + (b.rl ? (b.y - a.y) * dd / b.rl : 0);
}

} // namespace

void laser_clear() {
    nlaseru = 0;
}

void laser_init() {
    laser_clear();
    pg_laser.clear();
    pg_laser_end.clear();
    // Element 0 is a placeholder, so that a style number is also its index.
    pg_laser.emplace_back();
    pg_laser_end.emplace_back();
    nlaserstyles = 0;
    if (PicSetsAsShells) return;
    for (int32_t n = 1;; ++n) {
        const std::string seg = "efects\\lasers\\lasseg_" + std::to_string(n) + ".gma";
        PPicSet set, end;
        nacti_gm_file(seg, set, false);
        // The first number without a segment set ends the search, so a set behind a gap in the
        // numbering is not found.
        if (!set) break;
        nacti_gm_file("efects\\lasers\\lasseg_end_" + std::to_string(n) + ".gma", end, false);
        pg_laser.push_back(std::move(set));
        // Stored even when no end set was loaded, to keep both vectors in step; laser_draw tests
        // for null.
        pg_laser_end.push_back(std::move(end));
        nlaserstyles = n;
    }
}

void laser_close() {
    laser_clear();
    pg_laser.clear();
    pg_laser_end.clear();
    nlaserstyles = 0;
}

// The start point is copied from the unit here, and laser_draw refreshes it as long as the unit
// stays placed. A time of 1 or less is refused because the drawing divides by half the time.
void laser_new2(int32_t src_obj, int32_t x1, int32_t y1, int32_t z1, int32_t time, int32_t style) {
    const TQVUnit* u = placed_unit(src_obj);
    if (style < 1 || style > nlaserstyles || time <= 1 || !u ||
        !pg_laser[static_cast<size_t>(style)]) {
        effects_assertion("Assertion failure", __FILE__, __LINE__);
        return;
    }
    if (nlaseru >= cmaxlaseru) return;
    tlaser& l = las[static_cast<size_t>(nlaseru++)];
    l = tlaser{};
    l.x0 = u->hlaven_draw_x;
    l.y0 = u->hlaven_draw_y;
    l.z0 = u->hlaven_draw_z;
    l.x1 = x1;
    l.y1 = y1;
    l.z1 = z1;
    l.time = time;
    l.src_obj = src_obj;
    l.style = style;
}

void laser_tick() {
    bool finished = false;
    for (int32_t j = 0; j < nlaseru; ++j) {
        tlaser& l = las[static_cast<size_t>(j)];
        ++l.acttime;
        if (l.acttime >= l.time) finished = true;
    }
    // Each pass removes one beam by moving the last one into its slot. The moved beam may have
    // expired too, so the table is searched again. With beams 0 and 2 of three expired, the first
    // pass copies 2 into slot 0, and the second finds it there and copies 1 over it.
    while (finished) {
        finished = false;
        for (int32_t j = 0; j < nlaseru; ++j)
            if (las[static_cast<size_t>(j)].acttime >= las[static_cast<size_t>(j)].time) {
                if (j != nlaseru - 1) {
                    las[static_cast<size_t>(j)] = las[static_cast<size_t>(nlaseru - 1)];
                    finished = true;
                }
                --nlaseru;
                break;
            }
        if (!finished)
            for (int32_t j = 0; j < nlaseru; ++j)
                if (las[static_cast<size_t>(j)].acttime >= las[static_cast<size_t>(j)].time)
                    finished = true;
    }
    if (nlaseru < 0) {
        effects_assertion("Assertion failure", __FILE__, __LINE__);
        nlaseru = 0;
    }
}

// Pictures are ordered by 17 slopes, then two directions, two axes and first or later segment,
// which makes 136 per stage. For s = 2, forward, vertical, not first, stage 3, r is 10 + 17 + 34 +
// 272 = 333, so the result is picture 334.
int32_t laser_segment(int32_t s, bool forward, bool vertical, bool first, int32_t stage,
                      const TPicSet* set) {
    const int32_t r = (s + 8) + 17 * int32_t{forward} + 34 * int32_t{vertical} +
                      68 * int32_t{first} + 136 * (stage - 1);
    if (s < -8 || s > 8 || stage < 1 || stage > 3 || !set || r >= set->GetPics_count()) {
        effects_assertion("Assertion failure", __FILE__, __LINE__);
        return 0;
    }
    return r + 1;
}

void zobr_laser(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dy, int32_t stage,
                int32_t style) {
    if (dx == 0 && dy == 0) return;
    if (style < 1 || style >= static_cast<int32_t>(pg_laser.size())) return;
    const TPicSet* set = pg_laser[static_cast<size_t>(style)].get();
    const auto draw = [&](int32_t s, bool forward, bool vertical, bool first) {
        const int32_t pid = laser_segment(s, forward, vertical, first, stage, set);
        if (pid > 0) draw_backup_picz_(x, y, z, nullptr, pid, set);
    };
    // The longer axis advances by csegm per picture, which keeps the sideways step s within the
    // -8..8 that laser_segment accepts.
    if (std::abs(dy) >= std::abs(dx)) {
        // Rounds the length up to whole segments. dy = 20 gives L = 24 and 3 pictures, and dx = 10
        // is stretched to k = 12 to keep the slope.
        int32_t L = csegm * (((std::abs(dy) - 1) / csegm) + 1);
        if (dy < 0) L = -L;
        const double k = std::nearbyint(static_cast<double>(dx) * L / dy);
        const int32_t n = std::abs(L) / csegm;
        for (int32_t j = 1; j <= n; ++j) {
            // The step is the difference of two rounded positions, so rounding errors do not pile
            // up and the steps add up to k.
            const int32_t s = near_even(double(j) / n * k) - near_even(double(j - 1) / n * k);
            draw(s, L > 0, true, j == 1);
            x += s;
            y += L > 0 ? csegm : -csegm;
        }
    } else {
        int32_t L = csegm * ((std::abs(dx) - 1) / csegm) + 1;
        if (dx < 0) L = -L;
        const double k = std::nearbyint(static_cast<double>(dy) * L / dx);
        const int32_t n = std::abs(dx) / csegm;
        for (int32_t j = 1; j <= n; ++j) {
            const int32_t s = near_even(double(j) / n * k) - near_even(double(j - 1) / n * k);
            draw(s, L > 0, false, j == 1);
            x += L > 0 ? csegm : -csegm;
            y += s;
        }
    }
}

void laser_draw() {
    for (int32_t j = 0; j < nlaseru; ++j) {
        tlaser& l = las[static_cast<size_t>(j)];
        const int32_t half = l.time / 2;
        if (half < 1) continue;
        const bool shrinking = l.acttime > half;
        // len grows with the age up to half the life and then falls back towards 0. With time 20,
        // half is 10: age 5 gives len 5 and stage 2, with half the distance covered, and age 15
        // gives stage 2 again.
        int32_t len = shrinking ? std::max(0, 2 * half - l.acttime) : l.acttime;
        int32_t stage = 4 * len / half;
        if (stage == 0) stage = 1;
        if (stage >= 4) stage = 3;
        // The stage has already been taken from the falling len, so the thinning beam can now be
        // drawn over its full distance.
        if (shrinking) len = half;
        // When the source unit is gone or no longer placed, the beam keeps the last muzzle
        // position stored here.
        if (l.src_obj != -1)
            if (const TQVUnit* u = placed_unit(l.src_obj)) {
                l.x0 = u->hlaven_draw_x;
                l.y0 = u->hlaven_draw_y;
                l.z0 = u->hlaven_draw_z;
            }
        // Multiplied in 64 bits, since a loaded beam may have coordinates and a life of up to a
        // million.
        const int32_t dx = static_cast<int32_t>((int64_t{l.x1} - l.x0) * len / half);
        const int32_t dy = static_cast<int32_t>((int64_t{l.y1} - l.y0) * len / half);
        zobr_laser(l.x0 - mvr.x, l.y0 - mvr.y, -l.z0, dx, dy, stage, l.style);
        if (shrinking && l.style >= 1 && l.style < static_cast<int32_t>(pg_laser_end.size()))
            if (const TPicSet* end = pg_laser_end[static_cast<size_t>(l.style)].get()) {
                const int32_t n = end->GetPics_count();
                if (n > 0)
                    draw_backup_picz_(l.x1 - mvr.x, l.y1 - mvr.y, -l.z0, nullptr, tick % n + 1,
                                      end);
            }
    }
}

int32_t laser_save_getn() {
    return nlaseru;
}

void laser_save_getone(int32_t j, std::array<int32_t, 10>& r) {
    const tlaser& l = las[static_cast<size_t>(j)];
    // The order of these ten values is the record format; laser_load_store and the range checks of
    // laser_section_load depend on it.
    r = {l.x0, l.y0, l.z0, l.x1, l.y1, l.z1, l.time, l.src_obj, l.acttime, l.style};
}

void laser_load_store(const std::array<int32_t, 10>& r) {
    // Records beyond the capacity are dropped. The slot needs no reset, because all ten fields are
    // assigned below.
    if (nlaseru >= cmaxlaseru) return;
    tlaser& l = las[static_cast<size_t>(nlaseru++)];
    l.x0 = r[0];
    l.y0 = r[1];
    l.z0 = r[2];
    l.x1 = r[3];
    l.y1 = r[4];
    l.z1 = r[5];
    l.time = r[6];
    l.src_obj = r[7];
    l.acttime = r[8];
    l.style = r[9];
}

void laser_section_save() {
    wrcln(C_LASER_EFECTS);
    ind();
    for (int32_t j = 0; j < laser_save_getn(); ++j) {
        std::array<int32_t, 10> r{};
        laser_save_getone(j, r);
        wrc(C_PARAMS);
        for (int32_t v : r)
            wri(v);
        ln();
    }
    unind();
    wrcln(C_END_OF_LASER_EFECTS);
}

void laser_section_load() {
    laser_clear();
    for (;;) {
        const int32_t c = rdc();
        if (c == C_END_OF_LASER_EFECTS) return;
        if (c == 0) UnknownKeyword();
        if (c != C_PARAMS) UnexpectedKeyword(c);
        std::array<int32_t, 10> r{};
        for (size_t i = 0; i < 6; ++i)
            r[i] = rdi_range(-kMaxCoord, kMaxCoord);
        // A life of 2 at least: the drawing divides by its half.
        r[6] = rdi_range(2, kMaxCoord);
        r[7] = rdi_range(-1, maxjednotky);
        // The age is limited by the life read just before, so the two reads cannot change places.
        r[8] = rdi_range(0, r[6]);
        // The style may exceed the sets loaded; zobr_laser and laser_draw compare it with the
        // vector sizes and then draw nothing.
        r[9] = rdi_range(1, 1000);
        laser_load_store(r);
    }
}

// --- Double lasers. ---

void dlaser_clear() {
    ndlaseru = 0;
}

void dlaser_init() {
    dlaser_clear();
}

void dlaser_close() {
    dlaser_clear();
}

// The id is an index into dlas and can go stale at the next dlaser_del, which may move the entry.
// time stays 0 until a path is added, so a new link is not drawn yet.
void dlaser_new(int32_t& id, int32_t timepp, int32_t style, const TQVUnit* obj1,
                const TQVUnit* obj2) {
    if (ndlaseru >= cmaxdlaseru) {
        effects_assertion("Assertion failure", __FILE__, __LINE__);
        id = -1;
        return;
    }
    id = ndlaseru++;
    tdlaser& d = dlas[static_cast<size_t>(id)];
    d = tdlaser{};
    d.obj1 = obj1;
    d.obj2 = obj2;
    d.style = style;
    d.timepp = timepp;
    d.dir = 1;
}

void dlaser_addpoint(int32_t id, int32_t x, int32_t y) {
    if (id < 0 || id >= ndlaseru) {
        effects_assertion("Assertion failure", __FILE__, __LINE__);
        return;
    }
    tdlaser& d = dlas[static_cast<size_t>(id)];
    int32_t k = d.npoints;
    // Once the path is full, a further point replaces the last one at index 99.
    if (k >= cmaxpoints) {
        effects_assertion("Assertion failure", __FILE__, __LINE__);
        k = cmaxpoints - 1;
        d.npoints = k;
    }
    tdlpoint& p = d.points[static_cast<size_t>(k)];
    // Coordinates and path lengths are narrowed to 16 bits, so they have to stay below 32768.
    p.x = static_cast<int16_t>(x);
    p.y = static_cast<int16_t>(y);
    if (k == 0) {
        p.l = p.rl = 0;
    } else {
        const tdlpoint& q = d.points[static_cast<size_t>(k - 1)];
        const double ddx = double(q.x) - p.x, ddy = double(q.y) - p.y;
        p.rl = static_cast<int16_t>(near_even(std::sqrt(ddx * ddx + ddy * ddy)));
        p.l = static_cast<int16_t>(q.l + p.rl);
    }
    // timepp is the distance the pulse covers per tick: a path of 300 with timepp 15 takes 20
    // ticks. A path shorter than timepp gives 0, and the link is not drawn.
    d.time = d.timepp > 0 ? p.l / d.timepp : 0;
    d.npoints = k + 1;
}

void dlaser_delpoints(int32_t id) {
    // actpos and dir are left alone, so the pulse carries on from its place when the path is
    // rebuilt.
    if (id >= 0 && id < ndlaseru) dlas[static_cast<size_t>(id)].npoints = 0;
}

void dlaser_del(int32_t id) {
    if (id < 0 || id >= ndlaseru) {
        effects_assertion("Assertion failure", __FILE__, __LINE__);
        return;
    }
    // The last link takes over the freed index, so an id held for that link is no longer valid;
    // look it up again with find_id.
    dlas[static_cast<size_t>(id)] = dlas[static_cast<size_t>(ndlaseru - 1)];
    --ndlaseru;
}

// The pair is ordered: a link made for (a, b) is not found as (b, a).
int32_t find_id(const TQVUnit* obj1, const TQVUnit* obj2) {
    for (int32_t j = 0; j < ndlaseru; ++j)
        if (dlas[static_cast<size_t>(j)].obj1 == obj1 && dlas[static_cast<size_t>(j)].obj2 == obj2)
            return j;
    return -1;
}

void DrawDoubleLaser_New(const TQVUnit& unit1, const TQVUnit& unit2) {
    int32_t id = -1;
    dlaser_new(id, 15, 1, &unit1, &unit2);
}

void DrawDoubleLaser_UpDate(TQVUnit& unit1, TQVUnit& unit2) {
    int32_t id = find_id(&unit1, &unit2);
    // Only the side of unit1 decides. If it belongs to another fog group than the viewer's, the
    // link is removed, and a later call creates it anew once the groups match.
    if (ktery_hrac != 9 && unit1.strana <= 9 &&
        side_fog[static_cast<size_t>(unit1.strana)] != viewing_fog_group()) {
        if (id >= 0) dlaser_del(id);
        return;
    }
    if (id < 0) {
        DrawDoubleLaser_New(unit1, unit2);
        // DrawDoubleLaser_New does not return the id, and with the table full there is none.
        id = find_id(&unit1, &unit2);
        if (id < 0) return;
    }
    bool linked = false;
    for (size_t k = 1; k <= 4; ++k)
        if (unit1.LaserPath[k].Laser == unit2.cislo) linked = true;
    if (!linked) effects_assertion("Assertion failure", __FILE__, __LINE__);
    dlaser_delpoints(id);
    for (const TQVUnit* u : {&unit1, &unit2}) {
        int32_t px = u->hlaven_draw_x, py = u->hlaven_draw_y;
        // A muzzle position of (0, 0) counts as not set yet; the unit's hex, raised by 20 pixels,
        // stands in for it.
        if (px == 0 && py == 0) {
            hex_coordinates(u->xs, u->ys, px, py);
            py -= 20;
        }
        dlaser_addpoint(id, px, py);
    }
}

void DrawDoubleLaser_Delete(TQVUnit& unit1, TQVUnit& unit2) {
    const int32_t id = find_id(&unit1, &unit2);
    if (id >= 0) dlaser_del(id);
}

void dlaser_tick() {
    for (int32_t j = 0; j < ndlaseru; ++j) {
        tdlaser& d = dlas[static_cast<size_t>(j)];
        d.actpos += d.dir;
        // With time 20 the pulse turns at 19 and at 0. With time 0 this test sets -1 and the next
        // one brings it back to 0, so their order matters.
        if (d.actpos >= d.time) {
            d.actpos = d.time - 1;
            d.dir = -1;
        }
        if (d.actpos < 0) {
            d.actpos = 0;
            d.dir = 1;
        }
    }
}

void dlaser_draw() {
    const TPicSet* set = pg_dlaser.get();
    for (int32_t j = 0; j < ndlaseru; ++j) {
        const tdlaser& d = dlas[static_cast<size_t>(j)];
        // Also skips a link whose path has just become shorter than the pulse position; the next
        // dlaser_tick pulls it back in.
        if (d.actpos < 0 || d.actpos >= d.time) continue;
        if (d.npoints < 2) {
            effects_assertion("Assertion failure", __FILE__, __LINE__);
            continue;
        }
        // Pairs of position offset and picture: 3 in the middle, 2 one step to either side and 1
        // two steps away.
        const std::array<std::pair<int32_t, int32_t>, 5> order = {
            {{0, 3}, {-1, 2}, {1, 2}, {-2, 1}, {2, 1}}};
        for (const auto& [offset, frame] : order) {
            int32_t px = 0, py = 0;
            pulse_point(d, d.actpos + offset, px, py);
            draw_backup_pic_(px - mvr.x, py - mvr.y, set, nullptr, frame);
        }
    }
}

} // namespace kelm
