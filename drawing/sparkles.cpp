// The kelmite and time-lapser sparkles (see sparkles.h).
#include "drawing/sparkles.h"

#include "core/text/keyword_stream.h"
#include "core/text/keywords.h"
#include "drawing/anim_layer.h"
#include "drawing/effects_common.h"
#include "drawing/shared_sprites.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "map/view_rect.h"
#include "pictures/picset.h"
#include "pictures/view_geometry.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "units/attacks.h"

#include <algorithm>

namespace kelm {

namespace U_sibcont {
std::array<tsparkle, cmax_stars> stars;
int32_t nstars = 0;
std::array<tcont, cmax_cont> cont;
int32_t ncont = 0;
} // namespace U_sibcont

namespace U_lapser {
std::array<tsparkle, cmax_stars> stars;
int32_t nstars = 0;
} // namespace U_lapser

namespace {

using TSparkleSets = std::array<PPicSet, maxlapser + 1>;

// The saved pixel positions are map pixels; anything farther out is not a map's.
constexpr int32_t kSparkleMaxCoord = 1000000;
// Sources farther than this many hexes are not looked at.
constexpr int32_t kSparkleSourceReach = 100;

// Every sparkle one tick older, from the last to the first; one whose count-down is over gives
// its slot to the last sparkle.
template <size_t N> void sparkles_age(std::array<tsparkle, N>& stars, int32_t& n) {
    for (int32_t i = n - 1; i >= 0; --i) {
        tsparkle& s = stars[size_t(i)];
        if (s.frame > 0) {
            --s.frame;
        } else {
            s = stars[size_t(n - 1)];
            --n;
        }
    }
}

// The hex is shown to the local player: the fog is off, the player only watches, or the hex is
// in plain sight.
bool sparkle_hex_seen(int32_t x, int32_t y) {
    return druh_fogu != 0 || ktery_hrac == 9 || sectors_get_zobrfog_old(x, y) == 0;
}

// New sparkles on every step-th hex of the map numbered row by row from a random start, on the
// hexes that qualify, while the table has room.
template <size_t N, typename Qualifies>
void sparkles_spawn(std::array<tsparkle, N>& stars, int32_t& n, const TSparkleSets& sets,
                    int32_t nsets, int32_t speed, int32_t step_base, Qualifies&& qualifies) {
    const int32_t count = std::min(nsets, int32_t(sets.size()));
    if (count <= 0 || !map) return;
    const int32_t step = rand_dranim(50) + step_base;
    const int32_t width = map->hmaxx[0] + 1;
    int64_t pos = rand_dranim(step);
    if (width < 1) return;
    for (; n < int32_t(N); pos += step) {
        if (pos < 0) {
            effects_assertion("Assertion failure", __FILE__, __LINE__);
            return;
        }
        const int64_t row = pos / width;
        if (row > map->hmaxy || row >= maxhexrows) return;
        const int32_t y = int32_t(row);
        const int32_t x = map->hminx[size_t(y)] + int32_t(pos % width);
        // The drawing's bounds and the map's are one; the hex table is read through the latter.
        if (!valid_hex(x, y) || invalid_hex(x, y)) {
            effects_assertion("Assertion failure", __FILE__, __LINE__);
            continue;
        }
        if (!sparkle_hex_seen(x, y) || !qualifies(x, y)) continue;
        const int32_t set = rand_dranim(count);
        const TPicSet* pic = sets[size_t(set)].get();
        const int32_t pics = pic ? pic->GetPics_count() : 0;
        if (pics <= 0) continue;
        tsparkle& s = stars[size_t(n++)];
        hex_coordinates(x, y, s.draw_x, s.draw_y);
        s.hex_x = x;
        s.hex_y = y;
        s.sada = uint8_t(set);
        // The count-down is a byte: a longer set starts from the picture it reaches.
        s.frame = uint8_t(std::min(pics * speed - 1, 255));
    }
}

template <size_t N>
void sparkles_draw_table(const std::array<tsparkle, N>& stars, int32_t n, const TSparkleSets& sets,
                         int32_t speed) {
    for (int32_t i = 0; i < n; ++i) {
        const tsparkle& s = stars[size_t(i)];
        const TPicSet* pic = s.sada < sets.size() ? sets[s.sada].get() : nullptr;
        draw_backup_pic_(s.draw_x - mvr.x, s.draw_y - mvr.y, pic, nullptr, s.frame / speed + 1);
    }
}

// The contamination fields of the attack queue, newest first, as long as there is room.
void sibcont_gather_sources() {
    using namespace U_sibcont;
    ncont = 0;
    for (const tutok& a : utoky) {
        if (ncont >= cmax_cont) break;
        int32_t range = 0;
        if (a.typ == typutoku_Contamination)
            range = Contamination_Range;
        else if (a.typ == typutoku_KelmiteExplosion_Contamination)
            range = KelmiteExplosion_Contamination_Range;
        else
            continue;
        cont[size_t(ncont++)] = tcont{a.xh, a.yh, range};
    }
}

bool sibcont_near_source(int32_t x, int32_t y) {
    using namespace U_sibcont;
    for (int32_t i = 0; i < ncont; ++i) {
        const tcont& c = cont[size_t(i)];
        if (vzdalenost(x, y, c.x, c.y) > kSparkleSourceReach) continue;
        if (rvzd[c.x - x][c.y - y] / 86 <= c.dist) return true;
    }
    return false;
}

bool lapser_time_slowed(int32_t x, int32_t y) {
    const thex& h = hexes[y][x];
    return h.TimeShifting >= TimeLapser_MinLimit || h.TimeShiftingCount != 0;
}

} // namespace

void sibcont_clear() {
    U_sibcont::nstars = 0;
    U_sibcont::ncont = 0;
}

void sibcont_init() {
    sibcont_clear();
}

void sibcont_close() {
    sibcont_clear();
}

void sibcont_tick() {
    using namespace U_sibcont;
    sibcont_gather_sources();
    sparkles_age(stars, nstars);
    sparkles_spawn(stars, nstars, pg_sibcont, nsibcont_gma, c_speed, 1750, sibcont_near_source);
}

void sibcont_draw() {
    sparkles_draw_table(U_sibcont::stars, U_sibcont::nstars, pg_sibcont, U_sibcont::c_speed);
}

void lapser_clear() {
    U_lapser::nstars = 0;
}

void lapser_init() {
    lapser_clear();
}

void lapser_close() {
    lapser_clear();
}

void lapser_tick() {
    using namespace U_lapser;
    sparkles_age(stars, nstars);
    sparkles_spawn(stars, nstars, pg_lapser, nlapser_gma, c_speed, 250, lapser_time_slowed);
}

void lapser_draw() {
    sparkles_draw_table(U_lapser::stars, U_lapser::nstars, pg_lapser, U_lapser::c_speed);
}

int32_t lapser_save_getn() {
    return U_lapser::nstars;
}

void lapser_save_getone(int32_t i, int32_t& x, int32_t& y, int32_t& s, int32_t& f) {
    const tsparkle& t = U_lapser::stars[size_t(std::clamp(i, 0, U_lapser::cmax_stars - 1))];
    x = t.draw_x;
    y = t.draw_y;
    s = t.sada;
    f = t.frame;
}

void lapser_load_store(int32_t x, int32_t y, int32_t s, int32_t f) {
    using namespace U_lapser;
    if (nstars >= cmax_stars) return;
    tsparkle& t = stars[size_t(nstars++)];
    t = tsparkle{};
    t.draw_x = x;
    t.draw_y = y;
    t.sada = uint8_t(s);
    t.frame = uint8_t(f);
}

void lapser_section_save() {
    wrcln(C_LAPSER_EFECTS);
    ind();
    for (int32_t i = 0; i < lapser_save_getn(); ++i) {
        int32_t x = 0, y = 0, s = 0, f = 0;
        lapser_save_getone(i, x, y, s, f);
        wrc(C_PARAMS);
        wri(x);
        wri(y);
        wri(s);
        wri(f);
        ln();
    }
    unind();
    wrcln(C_END_OF_LAPSER_EFECTS);
}

void lapser_section_load() {
    lapser_clear();
    for (;;) {
        const int32_t c = rdc();
        if (c == C_END_OF_LAPSER_EFECTS) return;
        if (c == 0) UnknownKeyword();
        if (c != C_PARAMS) UnexpectedKeyword(c);
        const int32_t x = rdi_range(-kSparkleMaxCoord, kSparkleMaxCoord);
        const int32_t y = rdi_range(-kSparkleMaxCoord, kSparkleMaxCoord);
        const int32_t s = rdi_range(0, maxlapser);
        const int32_t f = rdi_range(0, 255);
        lapser_load_store(x, y, s, f);
    }
}

} // namespace kelm
