// The human picture choice, corpses, the placeholder figure and the animation tables shared with
// the animals (see unit_drawing.h).
#include "core/diag/assertion.h"
#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "drawing/ground_layer.h"
#include "drawing/kind_palettes.h"
#include "drawing/shared_sprites.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_palettes.h"
#include "drawing/unit_sprites.h"
#include "drawing/weapons.h"
#include "map/unit_destruction.h"
#include "pictures/palette_registry.h"
#include "pictures/view_geometry.h"
#include "rules/custom_animation.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "session/game_clock.h"
#include "units/activity_codes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

namespace kelm {

namespace {

// Frames from index offset_from on carry the direction offset, the earlier ones none. S({52, 51,
// 50, 50, 51, 52}, 3, 3) turns its last three frames by half a circle of six directions. The
// default 99 lies past the end of the sequences in the table, so nothing turns.
constexpr tseq S(std::initializer_list<int32_t> frames, int32_t offset_from = 99,
                 int32_t offset = 0) {
    tseq s;
    int32_t i = 0;
    for (int32_t f : frames) {
        s.seq[size_t(i)] = {f, i >= offset_from ? offset : 0};
        ++i;
    }
    s.count = i;
    return s;
}

// A sequence whose frames all turn by the same offset.
constexpr tseq SO(std::initializer_list<int32_t> frames, int32_t offset) {
    return S(frames, 0, offset);
}

// The columns as predraw_clovek_ reads them: 0 standing, 1 walking, 3 aiming, 4 standing with a
// load, 5 walking with a load or ready to shoot, 6 lying, 7 work, 8 aiming while lying or pushing
// a vehicle. Each pair is a zero-based first picture and a count, so the code adds 1 or more to
// the first.
constexpr tframerow R(tframepair t0, tframepair t1, tframepair t2, tframepair t3, tframepair t4,
                      tframepair t5, tframepair t6, tframepair t7, tframepair t8) {
    return {t0, t1, t2, t3, t4, t5, t6, t7, t8};
}
// Fills table entries that have no pictures of their own; every column then leads to the first
// picture of the direction.
constexpr tframerow Z0 = R({0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1});
// For classes whose pictures are laid out alike for all six nation and sex entries.
constexpr std::array<tframerow, 6> All(tframerow r) {
    return {r, r, r, r, r, r};
}

// An absent palette becomes a null pointer, which add_pic accepts or refuses by the type of the
// picture set.
const uint16_t* Pal(const TUnitPalette* p) {
    return p ? p->data() : nullptr;
}
const uint16_t* Pal(const PPal& p) {
    return p ? p->data() : nullptr;
}

// Checks all three indices before touching the table, so callers may pass a unit's raw values. The
// null result needs no test before add_pic or read_points, since both accept it.
TPicSet* PeopleSet(const TPeopleSets& t, int32_t n, int32_t c, int32_t s) {
    if (n < 0 || n > 3 || c < 1 || c > maxclasses || s < 1 || s > 2) return nullptr;
    return t[size_t(n)][size_t(c)][size_t(s)].get();
}

// A picture without its attachment point: logged once, not every frame it is drawn.
void LogPoint(const std::string& what, const TPicSet* set, int32_t pid) {
    // The number logged is the zero-based one, one less than the picture number used in the code.
    // Repeats are dropped by log_drawing_fault, which compares the whole text.
    log_drawing_fault(
        (what + (set ? set->Fname : std::string("unknow")) + " pic:" + std::to_string(pid - 1))
            .c_str());
}

// Unlike the plain remainder, the result is in 0..m-1 for negative values too: Mod(-1, 36) is 35.
// Direction arithmetic here relies on that; m must be positive.
int32_t Mod(int32_t v, int32_t m) {
    return ((v % m) + m) % m;
}

} // namespace

// The animation sequences, each commented with its number and what plays it (the humans here,
// the animals in animals_draw.cpp); "no user" marks those nothing in the game plays.
const std::array<tseq, 81> seqtable = {
    S({53, 54, 55, 56, 57, 58}),                           // 0 crawling
    S({59, 60, 61, 62, 63, 64}),                           // 1 crawling
    S({66, 67, 68, 69, 70, 71}),                           // 2 crawling
    S({52, 51, 50, 50, 51, 52}, 3, 3),                     // 3 crawling
    S({52, 51, 50, 50, 51, 52}, 3, 4),                     // 4 crawling
    S({52, 51, 50, 50, 51, 52}, 3, 2),                     // 5 crawling
    S({50, 51, 52}),                                       // 6 climbing down
    S({52, 51, 50}),                                       // 7 climbing up
    S({36, 37, 38}),                                       // 8 no user
    S({32, 32, 33, 33}),                                   // 9 repairing a vehicle
    S({33, 33, 34, 34}),                                   // 10 repairing a vehicle
    S({35, 35, 35, 35}),                                   // 11 repairing a vehicle
    S({33, 33, 35, 35}),                                   // 12 no user
    S({36, 36, 36, 36}),                                   // 13 healing and the like
    S({37, 37, 38, 38}),                                   // 14 healing and the like
    S({39, 39, 40, 40}),                                   // 15 healing and the like
    S({41, 41, 41, 41}),                                   // 16 healing and the like
    S({32, 32, 33, 33, 32, 34, 34, 33}),                   // 17 looking round
    S({0, 1, 0, 1}),                                       // 18 building work
    S({1, 2, 1, 2}),                                       // 19 building work
    S({3, 3}),                                             // 20 building work
    S({26, 27, 28, 29, 30, 29, 27}),                       // 21 class animation
    S({26, 27, 28, 30, 29, 27, 26}),                       // 22 class animation
    S({5, 6, 7, 8, 9, 10}),                                // 23 animals
    S({11, 12, 13, 14, 15, 16}),                           // 24 animals
    S({58, 59, 60, 61, 62, 63, 64, 65}),                   // 25 animals
    SO({66, 67, 68, 69, 70, 71, 72, 73}, 5),               // 26 animals
    S({45, 46, 47, 48, 49, 50, 51, 52, 53, 54}),           // 27 animals
    S({45, 46, 47, 48, 49, 50, 51, 52, 53, 54}, 4, 1),     // 28 animals
    S({6, 7, 8, 9, 10, 11, 12, 13, 14, 15}),               // 29 animals
    S({19, 20, 21, 22, 23, 24, 25, 26, 27, 28}),           // 30 animals
    S({32, 33, 34, 35, 36, 37, 38, 39, 40, 41}),           // 31 animals
    S({45, 46, 47, 48, 49, 50, 51, 52, 53, 54}, 4, 5),     // 32 animals
    S({43, 43, 43, 43}),                                   // 33 taming
    S({43, 43, 43, 43}),                                   // 34 taming
    S({44, 45, 45, 44}),                                   // 35 taming
    S({43, 43, 43, 43}),                                   // 36 no user
    S({19, 20, 21, 22, 23, 24, 25, 26, 27, 28}),           // 37 animals
    S({30, 31, 32, 33, 34, 35, 36, 37, 38, 39}),           // 38 animals
    S({41, 42, 43, 44, 45, 46, 47, 48, 49, 50}),           // 39 animals
    S({53, 54, 55}),                                       // 40 animals
    S({55, 56, 0}),                                        // 41 animals
    S({55}),                                               // 42 animals
    S({32, 33, 34, 35, 36, 37, 38, 39}),                   // 43 class animation
    S({9, 10, 11, 12, 13, 14}),                            // 44 animals
    S({15, 16, 17, 18, 19, 20}),                           // 45 animals
    S({1, 2, 2, 1, 0, 3, 4, 4, 3, 0}),                     // 46 animals
    S({25, 26, 27, 28, 28, 28, 28, 27, 26, 25}),           // 47 animals
    S({62, 63, 64, 65, 66, 67, 68}),                       // 48 animals
    S({69, 70, 71, 72, 73, 74}),                           // 49 animals
    S({75, 76, 77, 78, 79, 80}),                           // 50 animals
    S({35, 39, 40}),                                       // 51 taming
    S({58, 58, 59, 60}),                                   // 52 animals
    S({60, 60, 61}),                                       // 53 animals
    S({81, 82, 83, 84, 85, 86}),                           // 54 animals
    S({13, 14, 15, 16, 17}),                               // 55 animals
    S({18, 19, 20, 21, 22, 23, 24}),                       // 56 no user
    S({28, 29, 30, 31, 32}),                               // 57 no user
    S({32, 33, 34, 35, 36}),                               // 58 no user
    S({3, 4, 5, 6, 7}),                                    // 59 no user
    S({7, 8, 9, 10, 11}),                                  // 60 no user
    S({6, 8, 10, 12, 14, 16, 18, 20}),                     // 61 animals
    S({1, 2, 3, 4, 5, 4, 3, 2, 1}),                        // 62 animals
    S({21, 22, 23, 24, 25}),                               // 63 animals
    S({1, 2, 3, 4, 5, 6}),                                 // 64 animals
    SO({7, 8, 9, 10, 11, 12}, 5),                          // 65 animals
    SO({13, 14, 15, 16, 17, 18}, 1),                       // 66 animals
    SO({31, 32, 33, 34, 35, 36}, 3),                       // 67 animals
    SO({25, 26, 27, 28, 29, 30}, 2),                       // 68 animals
    SO({19, 20, 21, 22, 23, 24}, 4),                       // 69 animals
    S({110, 111, 112, 113, 114, 115, 116, 117, 118, 119}), // 70 class animation
    S({120, 121, 122, 123, 124, 125, 126, 127, 128, 129}), // 71 class animation
    S({130, 131, 132, 133, 134, 135, 136, 137, 138, 139}), // 72 class animation
    S({120, 121, 122, 123, 124, 125, 126, 127, 128, 129}), // 73 class animation
    S({14, 15, 16, 17, 18, 20, 22, 23, 24, 25}),           // 74 animals
    S({41, 42, 43, 44, 45, 47, 49, 50, 51, 52}),           // 75 animals
    S({28, 29, 30, 31, 32, 34, 36, 37, 38, 39}),           // 76 animals
    S({70, 72, 73, 75, 76, 77, 78, 80, 82, 83}),           // 77 animals
    S({70, 72, 73, 75, 76, 77, 78, 80, 82, 83}),           // 78 animals
    S({54, 57, 59, 61, 63, 65, 66, 67, 68, 69}),           // 79 animals
    S({7, 9, 10, 11, 12, 12, 11, 12, 10, 8}),              // 80 animals
};

// The first index is the class row less one, the second the entry FrameRow computes: nation and
// sex, nation and attack for nobles, or the class itself for apemen in the last row. A change in
// the column order must be matched in predraw_clovek_.
const std::array<std::array<tframerow, 6>, 12> frametab = {
    All(R({0, 1}, {8, 16}, {1, 4}, {25, 6}, {0, 1}, {32, 16}, {52, 1}, {82, 1}, {76, 6})),
    All(R({0, 1}, {8, 16}, {1, 4}, {25, 6}, {44, 1}, {45, 16}, {0, 1}, {33, 1}, {0, 1})),
    All(R({0, 1}, {8, 16}, {1, 4}, {25, 6}, {0, 1}, {8, 16}, {0, 1}, {36, 1}, {40, 12})),
    All(R({0, 1}, {8, 16}, {1, 4}, {25, 6}, {0, 1}, {8, 16}, {0, 1}, {32, 1}, {0, 1})),
    All(R({0, 1}, {8, 16}, {1, 4}, {26, 6}, {0, 1}, {8, 16}, {0, 1}, {34, 1}, {0, 1})),
    std::array<tframerow, 6>{
        R({0, 1}, {8, 16}, {1, 4}, {26, 6}, {0, 1}, {8, 16}, {0, 1}, {34, 1}, {0, 1}),
        R({0, 1}, {8, 16}, {1, 4}, {26, 6}, {0, 1}, {8, 16}, {0, 1}, {34, 1}, {0, 1}), Z0, Z0, Z0,
        Z0},
    std::array<tframerow, 6>{
        Z0, Z0, R({0, 1}, {8, 16}, {1, 4}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}),
        R({0, 1}, {8, 16}, {1, 4}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}), Z0, Z0},
    All(R({0, 1}, {8, 16}, {1, 4}, {25, 2}, {0, 1}, {0, 1}, {0, 1}, {27, 1}, {0, 1})),
    All(R({0, 1}, {8, 16}, {1, 4}, {26, 6}, {0, 1}, {0, 1}, {0, 1}, {31, 1}, {0, 1})),
    std::array<tframerow, 6>{
        Z0, Z0, Z0, Z0, R({0, 1}, {8, 16}, {1, 4}, {25, 6}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}),
        R({0, 1}, {8, 16}, {1, 4}, {25, 6}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1})},
    std::array<tframerow, 6>{
        Z0, Z0, R({87, 1}, {93, 16}, {88, 4}, {110, 6}, {0, 1}, {0, 1}, {0, 1}, {57, 16}, {8, 16}),
        R({51, 1}, {57, 16}, {52, 4}, {77, 6}, {0, 1}, {0, 1}, {0, 1}, {57, 16}, {8, 16}), Z0, Z0},
    std::array<tframerow, 6>{
        R({0, 1}, {8, 16}, {1, 4}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {66, 1}, {0, 1}),
        R({70, 1}, {77, 16}, {0, 1}, {95, 6}, {0, 1}, {102, 16}, {0, 1}, {122, 1}, {0, 1}),
        R({0, 1}, {8, 16}, {0, 1}, {0, 1}, {40, 1}, {48, 16}, {0, 1}, {66, 1}, {0, 1}),
        R({126, 1}, {134, 16}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {66, 1}, {0, 1}),
        R({0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {66, 1}, {0, 1}),
        R({0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {66, 1}, {0, 1})},
};

// Indexed by blood kind from 1; element 0 stays empty.
std::array<PPicSet, maxblood + 1> pg_krev;
std::array<PPal, maxblood + 1> pp_krev;
TCarriedSets pg_bedny, pg_bedny_stin;
// Indexed by nation 0..3, sex 1..2 and carried material 1..3, the same way as the sets above; the
// zero elements of the last two indices stay empty.
std::array<std::array<std::array<PPal, 4>, 3>, 4> pp_bedny;
PPicSet pg_dummy_people, pg_dummy_chars;
std::array<PPal, 4> pp_dummy_chars;

// Frees the old pictures first, so it can be called again to reload. When PicSetsAsShells is set
// it stops there, and the drawing code then meets null sets, which add_pic skips.
void nacti_obrazky_lidi_doplnky() {
    close_obrazky_lidi_doplnky();
    if (PicSetsAsShells) return;
    for (int32_t k = 1; k <= maxblood; ++k)
        priprav_gmz("misc\\krev" + std::to_string(k), pg_krev[size_t(k)], pp_krev[size_t(k)]);
    for (int32_t n = 0; n <= 3; ++n)
        for (int32_t s = 1; s <= 2; ++s)
            for (int32_t m = 1; m <= 3; ++m) {
                // The name joins nation, sex and material: 2, 1 and 3 give "people\bedna-213".
                const std::string name =
                    "people\\bedna-" + std::to_string(n) + std::to_string(s) + std::to_string(m);
                nacti_gmz_gms(name, pg_bedny[size_t(n)][size_t(s)][size_t(m)],
                              pp_bedny[size_t(n)][size_t(s)][size_t(m)],
                              pg_bedny_stin[size_t(n)][size_t(s)][size_t(m)]);
            }
    priprav_gmz("people\\dummy_people", pg_dummy_people, pp_dummy_people);
    // This palette is just the source for the nations' copies below and is freed on return.
    PPal chars;
    priprav_gmz("misc\\dummy_chars", pg_dummy_chars, chars);
    // The glyphs take the nation's colour: one copy of their palette a nation, ramp 1 recoloured.
    if (chars)
        for (size_t n = 0; n < pp_dummy_chars.size(); ++n) {
            // Each nation needs a copy of its own because the entries are overwritten. Entries 1
            // to 24 all get the one tint, entry 0 keeps its value, and the size test guards a
            // shorter palette.
            pp_dummy_chars[n] = std::make_unique<tpal>(*chars);
            static constexpr std::array<uint16_t, 4> tint = {0xFFFF, 0x07E0, 0xFFE0, 0xF800};
            for (size_t i = 1; i < 25 && i < pp_dummy_chars[n]->size(); ++i)
                (*pp_dummy_chars[n])[i] = tint[n];
        }
}

// The loader runs this before its first load as well, so it has to work while everything is still
// empty.
void close_obrazky_lidi_doplnky() {
    for (size_t k = 0; k < pg_krev.size(); ++k)
        FreeTPicSetAndPal(pg_krev[k], pp_krev[k]);
    for (size_t n = 0; n < pg_bedny.size(); ++n)
        for (size_t s = 0; s < pg_bedny[n].size(); ++s)
            for (size_t m = 0; m < pg_bedny[n][s].size(); ++m) {
                FreeTPicSetAndPal(pg_bedny[n][s][m], pp_bedny[n][s][m]);
                FreeTPicSet(pg_bedny_stin[n][s][m]);
            }
    FreeTPicSetAndPal(pg_dummy_people, pp_dummy_people);
    FreeTPicSet(pg_dummy_chars);
    for (PPal& p : pp_dummy_chars)
        p.reset();
}

// The insertion succeeds only for a text not seen before, so a fault met every frame is written
// once. After 1000 different texts nothing more is logged, which bounds the memory used.
void log_drawing_fault(const char* what) {
    static std::set<std::string> logged;
    if (logged.size() < 1000 && logged.insert(what).second) DebugLog(LOG_GRERROR, what);
}

// The gate before TRegPic::add_ for the pictures in this file: it drops what cannot be painted, so
// callers may pass null sets and computed picture numbers without checking them first.
void add_pic(TRegPic& rp, int32_t x, int32_t y, const uint16_t* pal, int32_t pid,
             const TPicSet* set, int32_t z) {
    // A set that is absent or not ready is skipped without a log entry, as happens for every set
    // when the loader has stopped early.
    if (!set || !set->ready) return;
    // Logged once per set and picture, so a faulty set does not flood the log every frame.
    static std::set<std::pair<std::string, int32_t>> logged;
    if (pid < 1 || pid > set->GetPics_count()) {
        if (logged.size() < 10000 && logged.insert({set->Fname, pid}).second)
            DebugLog(LOG_GRERROR, "picture " + std::to_string(pid) + " missing in " + set->Fname +
                                      " (" + std::to_string(set->GetPics_count()) + " pictures)");
        return;
    }
    // A set of palette pictures cannot be painted without one.
    if (!pal && (set->typ == 'X' || set->typ == 'Z')) {
        // The negated number gives the palette fault a key apart from that of a missing picture
        // with the same number, so one does not silence the other.
        if (logged.size() < 10000 && logged.insert({set->Fname, -pid}).second)
            DebugLog(LOG_GRERROR,
                     "no palette for picture " + std::to_string(pid) + " of " + set->Fname);
        return;
    }
    rp.add_(x, y, pal, uint32_t(pid), set, z);
}

// Reads up to n attachment points stored with the picture. The outputs are zeroed first, so on
// failure, or when the picture holds fewer points, the rest are zero points. True means that point
// data exists, not that all n were found; callers test zero() for that.
bool read_points(const TPicSet* set, int32_t pid, tpoint3* out, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        out[i] = {};
    if (!set || pid < 1 || pid > set->GetPics_count()) return false;
    const TPic* pic = set->GetPic(pid);
    if (!pic || !pic->get_spec() || pic->get_spec_size() <= 0) return false;
    const uint8_t* p = pic->get_spec();
    TPic::skip_oxoy(p);
    for (int32_t i = 0; i < n; ++i) {
        // The bounds test comes before each read, so short point data ends the loop instead of
        // being read past its end.
        if (!pic->spec_access(p + 6)) break;
        pic->read_oxoyoz(p, out[i].x, out[i].y, out[i].z);
    }
    return true;
}

// Turns phase w of o into a picture of sequence s, spreading the frames evenly over the phases.
// For w = 7, o = 12 and six frames the index is 7 * 6 / 12 = 3. In sequence 3 that frame is 50
// with offset 3, so direction 4 becomes 1. The frame returned is zero-based.
void getframe(int32_t& frame, int32_t& direction, int32_t w, int32_t s, int32_t o) {
    if (s < 0 || s >= int32_t(seqtable.size()) || w < 0 || w >= o || seqtable[size_t(s)].count < 1)
        AssertionFailure("Assertion failure", __FILE__, __LINE__);
    const tseq& q = seqtable[size_t(s)];
    // Since w is below o, the index stays below the count; the same check rules out a zero o. The
    // product is taken in 64 bits so it cannot overflow.
    const int32_t i = int32_t(int64_t(w) * q.count / o);
    frame = q.seq[size_t(i)].frame;
    direction = Mod(direction + q.seq[size_t(i)].offset, 6);
}

// The same mapping as getframe, but over an animation from CustomAnimationINI, where s is the
// entry's number there.
void getframe_custom(int32_t& frame, int32_t& direction, int32_t w, int32_t s, int32_t o) {
    if (!CustomAnimationINI || s < 0 || s >= CustomAnimationINI->Count() || w < 0 || w >= o)
        AssertionFailure("Assertion failure", __FILE__, __LINE__);
    const TCustomAnim& a = CustomAnimationINI->Entry(s);
    // The count and the two lists are separate fields of the entry, so both lists must be long
    // enough before the index is used.
    if (a.Count < 1 || size_t(a.Count) > a.Frames.size() || size_t(a.Count) > a.Dir.size())
        AssertionFailure("Assertion failure", __FILE__, __LINE__);
    const int32_t i = int32_t(int64_t(w) * a.Count / o);
    frame = a.Frames[size_t(i)];
    direction = Mod(direction + a.Dir[size_t(i)], 6);
}

// Rounds phase w down to the first phase of the picture getframe shows at that time. With 12
// phases and three frames, w = 7 shows frame 1, which began at phase 1 * 12 / 3 = 4. A stepped
// move uses this to hold its place while the picture stays.
int32_t getstrobe(int32_t w, int32_t o, int32_t s) {
    if (s < 0 || s >= int32_t(seqtable.size()) || o < 1 || seqtable[size_t(s)].count < 1)
        AssertionFailure("Assertion failure", __FILE__, __LINE__);
    const int64_t c = seqtable[size_t(s)].count;
    return int32_t((int64_t(w) * c / o) * o / c);
}

// Gives the class whose pictures are used: classes 1 to 21 stand for themselves, higher ones take
// their class_override. A number out of range or an override below 1 falls back to class 1.
int32_t getpovolani(int32_t cls) {
    if (cls >= 1 && cls <= 21) return cls;
    if (cls < 1 || cls > maxclasses) return 1;
    const int32_t o = defhumans.classes[size_t(cls)].class_override;
    return o < 1 ? 1 : o;
}

// A render_type other than 0 takes precedence over anim_type. The 0 returned for a bad class or
// attack matches no aiming case, so the pose chosen by the activity stays.
int32_t getAnimRenderType(int32_t cls, int32_t attack) {
    if (cls < 1 || cls > maxclasses || attack < 1 || attack > 3) return 0;
    const tdefattack& a = defhumans.classes[size_t(cls)].attack[size_t(attack)];
    return a.render_type != 0 ? a.render_type : a.anim_type;
}

// Shown in firing phases 5 to 10. The picture lies half a circle of 36 from the weapon direction:
// direction 0 takes picture 19, direction 20 takes Mod(38, 36) + 1 = 3.
void kresli_zasleh_bazuky_(TRegPic& rp, int32_t x, int32_t y, int32_t s, int32_t f, int32_t z) {
    if (f < 5 || f > 10) return;
    add_pic(rp, x, y, nullptr, Mod(s + 18, 36) + 1, pg_vystrely[3].get(), -z);
}

namespace {

// The frame table row of a human.
const tframerow& FrameRow(const TQVHuman& h) {
    // The class number is not checked here; predraw_clovek_ does that before the call.
    const tdefclass& cls = defhumans.classes[size_t(h.povolani)];
    int32_t row = 0, entry = 0;
    if (cls.class_type == clt_apeman) {
        row = 12;
        switch (h.povolani) {
        case cl_apeman:
            entry = 0;
            break;
        case cl_apeman_soldier:
            entry = 1;
            break;
        case cl_apeman_engineer:
            entry = 2;
            break;
        case cl_apeman_kamikaze:
            entry = 3;
            break;
        default:
            AssertionFailure("Assertion failure", __FILE__, __LINE__);
        }
    } else if (cls.class_type == clt_noble) {
        row = getpovolani(h.povolani);
        if (h.AktivniUtok != 1 && h.AktivniUtok != 2)
            AssertionFailure("noble.aktivniutok neni 1,2!", __FILE__, __LINE__);
        // Nobles have a row entry per attack instead of per sex: nation 1 uses entries 0 and 1,
        // nation 3 uses 4 and 5. Nation 0 gives a negative entry and fails the range check below.
        entry = (h.narod - 1) * 2 + h.AktivniUtok - 1;
    } else {
        row = getpovolani(h.povolani);
        // Nation 0 shares the entries of nation 1. Nation 2 with sex 2 gives 2 + 2 - 1 = 3.
        entry = h.narod == 0 ? h.pohlavi - 1 : (h.narod - 1) * 2 + h.pohlavi - 1;
    }
    // A class whose row lies outside the table (a user class without a class override of 1..12)
    // has no pictures to choose from.
    if (row < 1 || row > 12 || entry < 0 || entry > 5)
        AssertionFailure("Assertion failure", __FILE__, __LINE__);
    return frametab[size_t(row - 1)][size_t(entry)];
}

// nfazi as the caller guards it: a saved game may carry a walk of no phases.
int32_t WalkCycle(const tframepair& t, const TQVHuman& h, int32_t nfazi) {
    // The cycle holds two steps of equal length, and leva_noha selects the second. With first 8,
    // count 16 and phase 6 of 10 the picture is 8 + 8 * 5 / 10 + 1 = 13, or 21 for the other leg.
    const int32_t half = t.count / 2;
    int32_t p = t.first + int32_t(int64_t(half) * (h.faze - 1) / nfazi) + 1;
    if (h.leva_noha) p += half;
    // A phase beyond nfazi, possible when the caller replaced a zero by 1, would otherwise run
    // into the pictures of the next column.
    return std::min(p, t.first + t.count);
}

// Limits an aiming picture to 1..k on a circle of 36. Values above 30 are a little below zero once
// wrapped, so they go to 1 and not to k.
int32_t Clamp(int32_t a, int32_t k) {
    if (a < 1 || a > 30) return 1;
    return a > k ? k : a;
}

// The body of a dying human or animal: the death pictures on the hex one step back along the
// direction of movement. False when the unit is not dying.
bool DrawDying(TQVHuman& h, TRegPic& rp, int32_t per_direction, int32_t max_k) {
    if (h.umira == 0) return false;
    // Both directions are checked because they index the step tables and select the block of
    // pictures.
    if (h.umira < 0 || h.smerpoh > 5 || h.smer > 5)
        AssertionFailure("Assertion failure", __FILE__, __LINE__);
    int32_t bx = 0, by = 0;
    // The body is painted on the previous hex, while draw_x and draw_y are set to the hex the unit
    // occupies; the two points differ on purpose of the different use.
    hex_coordinates(h.xs - dxh[h.smerpoh], h.ys - dyh[h.smerpoh], bx, by);
    hex_coordinates(h.xs, h.ys, h.draw_x, h.draw_y);
    const TPicSet* fall = PeopleSet(pg_smrti, h.narod, h.povolani, h.pohlavi);
    if (fall) {
        // A picture lasts three counts of umira, and the last one then stays. With umira 7 and
        // direction 2, k is 3 and the picture is 3 + 12 * 2 = 27.
        const int32_t k = std::min((h.umira - 1) / 3 + 1, max_k);
        const int32_t pic = k + per_direction * h.smer;
        add_pic(rp, bx, by, nullptr, pic, PeopleSet(pg_smrti_stin, h.narod, h.povolani, h.pohlavi),
                32);
        add_pic(rp, bx, by, Pal(h.padpal), pic, fall, 32);
    }
    // True is returned even when there are no death pictures, so a dying unit is never drawn in a
    // living pose.
    return true;
}

} // namespace

bool draw_dying_animal(TQVHuman& h, TRegPic& rp) {
    return DrawDying(h, rp, 12, 12);
}

// Works in order: the activity chooses a picture within the direction, aiming may replace it, then
// the place is computed and shadow, body, load, head, ripples and shot are registered. Besides the
// registrations it stores the drawn place and the muzzle point in the unit.
void predraw_clovek_(TQVHuman& h, TRegPic& rp) {
    const int32_t act = h.FActivity;
    // A materializing human gets no picture here, and its stored drawing position is left as it
    // was.
    if (act == act_materialize) return;
    // Phases count from 1, and the sequences are asked for faze - 1, so a phase of 0 is accepted
    // just for the idle state, which uses no sequence.
    if (h.faze < 1 && act != act_none)
        AssertionFailure("obj^.faze<1! pri activity<>0", __FILE__, __LINE__);
    if (h.povolani < 1 || h.povolani > maxclasses || h.narod > 3 || h.pohlavi < 1 || h.pohlavi > 2)
        AssertionFailure("Assertion failure", __FILE__, __LINE__);
    const tdefclass& cls = defhumans.classes[size_t(h.povolani)];
    // The row is looked up before the dying check, so a dying human must also pass the assertions
    // in FrameRow.
    const tframerow& T = FrameRow(h);
    if (DrawDying(h, rp, 12, 12)) return;
    // nfazi divides in every position and sequence formula below; at least 1 keeps those divisions
    // valid.
    const int32_t nfazi = h.nfazi > 0 ? h.nfazi : 1;

    // p is the one-based picture within a direction, hd the direction drawn, B the picture of the
    // carried load, where 2 goes with standing. A seq of -1 means that no sequence was played.
    int32_t p = 1, hd = h.smer, B = 2, seq = -1;
    // Inside another object the crawling flag is ignored and the upright pictures are used.
    const bool crawling = h.plizi && h.jeuvnitr == nullptr;
    bool walking = false, bowed = false, stepped = false;
    // The sequence may also turn hd, so each case sets hd before calling this. The added 1 turns
    // the table's zero-based frame into a picture number.
    auto sequence = [&](int32_t n) {
        seq = n;
        getframe(p, hd, h.faze - 1, n, nfazi);
        p += 1;
    };
    switch (act) {
    case act_none:
    case act_left:
    case act_right:
    case act_wait:
    case act_attack:
    case act_attack_left:
    case act_attack_right:
    case act_make_invisible:
    case act_invisible:
    case act_shift_unit:
    case act_teleport_unit:
    case act_wait_for_construction:
        hd = h.smer;
        if (crawling) {
            p = T[6].first + 1;
            bowed = true;
        } else if (h.conese != 0) {
            p = T[4].first + 1;
        } else {
            p = T[0].first + 1;
        }
        break;
    case act_forward_left:
    case act_forward:
    case act_forward_right:
    case act_back_right:
    case act_back:
    case act_back_left:
        walking = true;
        if (crawling) {
            // Indexed by the activity code itself, so the six move codes have to stay within 0..6,
            // and the backward moves have to follow the forward ones for the comparison below.
            static constexpr std::array<int32_t, 7> by_move = {0, 1, 0, 2, 5, 3, 4};
            hd = h.b_s;
            sequence(by_move[size_t(act)]);
            bowed = true;
            stepped = act >= act_back_right;
        } else {
            hd = h.e_s;
            // Readiness to shoot comes before the load: both walk with column 5, but here B keeps
            // its standing value.
            if ((h.chce_strilet || h.kdystrilel > 0) && h.typ_utoku == 1) {
                p = WalkCycle(T[5], h, nfazi);
            } else if (h.conese != 0) {
                p = WalkCycle(T[5], h, nfazi);
                // The load moves with the step. A direction has 18 load pictures: 1 and 2 for
                // fixed poses, 3 to 18 for the 16 walking pictures. With first 32 and p = 37, B is
                // 7.
                B = p - T[5].first + 2;
            } else {
                p = WalkCycle(T[1], h, nfazi);
            }
        }
        break;
    case act_animate:
        hd = h.smer;
        switch (h.typanim) {
        case 2:
            sequence(21);
            break;
        case 6:
            sequence(22);
            break;
        case 15:
            sequence(43);
            B = 1;
            break;
        case 22:
        case 23:
        case 24:
        case 25:
            // Kinds 22 to 25 map to sequences 70 to 73, so 24 plays 72.
            sequence(70 + h.typanim - 22);
            break;
        default:
            throw Exception(" co to ma bejt? clovek takove hovadiny delat neumi!");
        }
        break;
    case act_heal:
    case act_hack:
    case act_contaminate:
        hd = h.b_s;
        // A lying target selects sequence 13 or 14, any other 15 or 16; draw_variant picks within
        // the pair.
        sequence(h.cil_lezi ? 13 + h.draw_variant % 2 : 15 + h.draw_variant % 2);
        break;
    case act_repair_vehicle:
        hd = h.b_s;
        sequence(9 + h.draw_variant % 3);
        B = 1;
        break;
    case act_up:
        hd = h.b_s;
        sequence(7);
        // Marks the climb as stepped, so the position below changes together with the picture
        // instead of gliding.
        stepped = true;
        break;
    case act_down:
        hd = h.b_s;
        sequence(6);
        stepped = true;
        break;
    case act_help_build:
    case act_repair_building:
    case act_capture:
    case act_dismantle:
        hd = h.b_s;
        sequence(18 + h.draw_variant % 3);
        // Work sequences are relative to the class's work column. With first 82, frame 3 of
        // sequence 20 gives 3 + 1 + 82 = 86.
        p += T[7].first;
        B = 1;
        break;
    case act_tame:
        hd = h.b_s;
        sequence(cls.class_type == clt_noble ? 51 : 33 + h.draw_variant % 3);
        break;
    case act_push_vehicle:
        hd = h.e_s;
        p = WalkCycle(T[8], h, nfazi);
        // Pushing counts as walking, which keeps the aiming code below from replacing the picture.
        walking = true;
        break;
    case act_place_mine:
        hd = h.b_s;
        p = 51;
        break;
    case act_lookaround:
        hd = h.b_s;
        sequence(17);
        break;
    case act_animate_custom:
        hd = h.smer;
        // For this activity typanim is the number of the custom animation, not one of the kinds
        // listed under act_animate.
        getframe_custom(p, hd, h.faze - 1, h.typanim, nfazi);
        p += 1;
        break;
    default:
        AssertionFailure("Assertion failure", __FILE__, __LINE__);
    }

    // Aiming: the weapon picture nearest the weapon's direction, at most two weapon steps to
    // either side of the body; the direction drawn is snapped to that picture. The snap stays the
    // drawing's own: the simulation turns and fires by its weapon direction, which every program
    // must keep alike whether it draws or not.
    int32_t aim_dir = h.zbran_smer;
    if (!walking && (h.chce_strilet || h.kdystrilel > 0)) {
        const int32_t rt = getAnimRenderType(h.povolani, h.AktivniUtok);
        // The weapon has 36 directions, six to each body direction, and straight ahead becomes 3,
        // the middle of pictures 1 to 5. With body direction 2, weapon direction 12 gives 3 and 14
        // gives 5.
        int32_t a = Mod(aim_dir - 6 * h.smer + 39, 36);
        // The inverse of the formula above: base 2 and a = 5 give Mod(12 + 5 + 33, 36) = 14.
        auto snap = [&](int32_t base_dir) { aim_dir = Mod(6 * base_dir + a + 33, 36); };
        switch (rt) {
        case 1:
        case 4:
            if (rt == 1 && crawling) {
                // A crawling shooter turns the whole body to the weapon's sector instead of
                // keeping h.smer. Weapon direction 9 gives zs = 48, so hd is 2 and a is 0; a is
                // raised to 1 and the direction drawn becomes 10.
                const int32_t zs = aim_dir + 39;
                hd = Mod(zs / 6, 6);
                a = Mod(zs - 6 * (zs / 6), 36);
                a = Clamp(a, 5);
                snap(hd);
                p = T[8].first + a;
            } else {
                a = Clamp(a, 5);
                snap(h.smer);
                p = T[3].first + a;
            }
            break;
        case 3:
            // In these negative phases the picture right after the aiming ones is used, and the
            // weapon direction is not snapped.
            if (h.faze_strelby >= -14 && h.faze_strelby <= -1) {
                p = T[3].first + T[3].count + 1;
            } else {
                a = Clamp(a, 5);
                snap(h.smer);
                p = T[3].first + a;
            }
            break;
        case 5:
            if (h.faze_strelby >= -6 && h.faze_strelby <= -1) {
                p = T[3].first + T[3].count + 1;
            } else {
                // Six aiming pictures here instead of five, so the weapon can reach three steps to
                // one side: a = 6 snaps to 6 * smer + 3.
                a = Clamp(a, 6);
                snap(h.smer);
                p = T[3].first + a;
            }
            B = 1;
            break;
        case 6:
            // This type has no sideways aiming: the weapon follows the body, and the second
            // picture is shown in firing phases 11 to 19.
            aim_dir = 6 * h.smer;
            p = T[3].first + (h.faze_strelby >= 11 && h.faze_strelby <= 19 ? 2 : 1);
            break;
        default:
            break;
        }
    }

    // Position: a stepped move advances once a picture.
    if (stepped && seq >= 0) {
        // With phase 8 of 12 and a three-frame sequence, st is 4, so the figure stands a third of
        // the way along until the next picture begins.
        const int64_t st = getstrobe(h.faze - 1, nfazi, seq);
        h.draw_x = int32_t(h.b_x + st * (int64_t(h.e_x) - h.b_x) / nfazi);
        h.draw_y = int32_t(h.b_y + st * (int64_t(h.e_y) - h.b_y) / nfazi);
    } else {
        // The phase is used without subtracting 1, so the last phase lands exactly on the end
        // point. The 64-bit product prevents overflow.
        h.draw_x = int32_t(h.b_x + (int64_t(h.e_x) - h.b_x) * h.faze / nfazi);
        h.draw_y = int32_t(h.b_y + (int64_t(h.e_y) - h.b_y) * h.faze / nfazi);
    }
    int32_t X = h.draw_x, Y = h.draw_y, Z = 32;
    hd = Mod(hd, 6);
    // A picture beyond the class's count would fall into the block of another direction, so the
    // first picture is used instead.
    if (p > cls.anim_count || p < 1) p = 1;
    // Each direction is a block of anim_count pictures: with 100 of them, direction 2 and p = 5
    // give 205.
    const int32_t P = cls.anim_count * hd + p;
    // The changed Y and Z serve all parts registered below, so head, load and shot move with the
    // body. The stored draw_y keeps the unshifted value.
    if (h.jeuvnitrvidet == 1) {
        Z -= 10;
        Y += 10;
    }
    const TPicSet* body = PeopleSet(pg_lidi, h.narod, h.povolani, h.pohlavi);
    add_pic(rp, X, Y, nullptr, P, PeopleSet(pg_lidi_stin, h.narod, h.povolani, h.pohlavi), Z);
    add_pic(rp, X, Y, Pal(h.telopal), P, body, Z);

    if (h.conese > 0 && h.conese <= 3) {
        // Uses the final hd, after any turn by the sequence or by aiming, so the load faces the
        // same way as the body.
        const int32_t Q = 18 * hd + B;
        const size_t n = h.narod, s = h.pohlavi, m = size_t(h.conese);
        add_pic(rp, X, Y, nullptr, Q, pg_bedny_stin[n][s][m].get(), Z);
        add_pic(rp, X, Y, Pal(pp_bedny[n][s][m]), Q, pg_bedny[n][s][m].get(), Z);
    }

    std::array<tpoint3, 3> pts{};
    // The points belong to the very picture P that was registered. Without them the head, the
    // ripples and the shot are left out, and the muzzle fields keep their earlier values.
    if (!read_points(body, P, pts.data(), 3)) return;
    const tpoint3 head = pts[0], weapon = pts[1], blast = pts[2];

    // Heads have 36 directions, six to a body direction, numbered from 1.
    int32_t H = 6 * hd + 1;
    if (act == act_none) {
        const int32_t t = Mod(h.FIdleTime, 350);
        int32_t turn = 0;
        // In every 350 idle ticks the head makes one full swing lasting 100 ticks, up to four of
        // the 36 steps to one side and then to the other. At t = 60 the sine is 1.
        if (t >= 35 && t <= 134)
            turn = int32_t(std::nearbyint(std::sin((t - 35) / 50.0 * std::numbers::pi) * 3.5));
        // Wraps around the circle while keeping numbers from 1: H = 1 with a turn of -4 gives 33.
        H = Mod(H + turn + 35, 36) + 1;
    }
    // Heads for the lying pose follow the first 36. This has to come after the wrap above, which
    // would take the added 36 away again.
    if (bowed) H += 36;
    if (cls.head && h.chlavy >= 1 && h.chlavy <= maxheads) {
        const TPicSet* heads = pg_hlavy[h.pohlavi][h.chlavy].get();
        // A zero point is logged, but the head is still registered, at the body's own origin.
        if (head.zero()) LogPoint("kulicka hlavy: ", heads, H);
        add_pic(rp, X + head.x, Y + head.y, Pal(h.hlavapal), H, heads, head.z + Z);
    }

    const int32_t w = ground_get_water_xy(X, Y);
    if (w >= 128 && pg_vlnky_clovicka && pg_vlnky_clovicka->GetPics_count() > 0) {
        // Values from 128 up count as water, and the excess raises the ripple picture: w = 135
        // places it 7 pixels higher.
        const int32_t d = w - 128;
        add_pic(rp, X, Y - d, nullptr, (tick / 5) % pg_vlnky_clovicka->GetPics_count() + 1,
                pg_vlnky_clovicka.get(), -(d + Z + 3));
    }

    // The muzzle point is stored before the shooting test, so it is current even for a human who
    // is not firing.
    h.hlaven_draw_x = X + weapon.x;
    h.hlaven_draw_y = Y + weapon.y;
    h.hlaven_draw_z = weapon.z + Z;

    // A human who wants to shoot gets the shot picture in any activity. The time after a shot
    // counts only while standing or waiting.
    if (h.chce_strilet || ((act == act_none || act == act_wait) && h.kdystrilel > 0)) {
        // Where no aiming case snapped it, this is still the unit's own weapon direction, so the
        // range is checked before it selects pictures.
        if (aim_dir < 0 || aim_dir > 35) AssertionFailure("Assertion failure", __FILE__, __LINE__);
        if (h.AktivniUtok < 1 || h.AktivniUtok > 3) return;
        const tdefattack& att = cls.attack[size_t(h.AktivniUtok)];
        if (weapon.zero()) LogPoint("kulicka strelby: ", body, P);
        if (getAnimRenderType(h.povolani, h.AktivniUtok) == 4) {
            if (blast.zero()) LogPoint("kulicka zaslehu: ", body, P);
            kresli_zasleh_bazuky_(rp, X + blast.x, Y + blast.y, aim_dir, h.faze_strelby,
                                  blast.z + Z);
        }
        // The shot uses anim_type itself, even when render_type decided the pose.
        kresli_vystrel_(rp, X + weapon.x, Y + weapon.y, att.anim_file, h.faze_strelby, aim_dir,
                        att.anim_type, weapon.z + Z);
    }
}

// Draws a corpse by its age: the blood grows, stays, then shrinks while the body sinks. An age
// above 11000 throws, so a corpse must be gone by then.
void predraw_meat_(tmrtvola& m, TRegPic& rp) {
    int32_t b = 0, s = 0;
    const int64_t litry = m.litru_krve;
    if (m.stari < 50) {
        // With litru_krve 3, age 24 gives 25 * 3 / 50 + 1 = 2 and age 49 gives 4, the full picture
        // used in the next stage.
        b = int32_t((int64_t(m.stari) + 1) * litry / 50 + 1);
    } else if (m.stari < 1000) {
        b = int32_t(litry + 1);
    } else if (m.stari <= 11000) {
        // At age 1000 this still gives the full picture, so there is no jump. Later values can
        // drop below zero for much blood, and 0 means no blood is drawn.
        b = std::max<int32_t>(0, int32_t((10000 - int64_t(m.stari)) * litry / 9000 + 1));
        // The body sinks by up to 16 pixels: 8 at age 6000, 16 at age 11000.
        s = (m.stari - 1000) * 16 / 10000;
    } else {
        throw Exception("takhle stara mrtvola smrdi");
    }
    const TPicSet* body = nullptr;
    int32_t pic = 0;
    if (m.podvozek == 0) {
        body = PeopleSet(pg_smrti, m.narod, m.povolani, m.pohlavi);
        // The last death picture of the direction, the same one DrawDying ends on, so the change
        // from dying unit to corpse does not show.
        pic = 12 * (m.smer % 6) + 12;
    } else if (m.podvozek <= maxchassis) {
        body = pg_npodv[m.podvozek].get();
        // A vehicle's wreck is the last of 89 pictures in its direction: direction 2 gives 267.
        pic = 89 * (m.smer % 6) + 89;
    }
    // Without a body picture the blood is left out too.
    if (!body) return;
    if (b > 0 && m.druh_krve >= 1 && m.druh_krve <= maxblood)
        add_pic(rp, m.krevx, m.krevy, Pal(pp_krev[size_t(m.druh_krve)]), b,
                pg_krev[size_t(m.druh_krve)].get(), 32);
    // The sinking lowers the body on the screen and reduces its depth value by the same amount;
    // the blood keeps its place.
    add_pic(rp, m.smrtx, m.smrty + s, Pal(m.pal), pic, body, 32 - s);
}

void predraw_dummy_text_(TRegPic& rp, int32_t x, int32_t y, bool centre, int32_t colour,
                         const std::string& text, int32_t z, int32_t y0) {
    // Glyphs are 8 pixels apart, so half the width is 4 pixels a character.
    if (centre) x -= 4 * int32_t(text.size());
    const uint16_t* pal = colour >= 0 && colour < int32_t(pp_dummy_chars.size())
                              ? Pal(pp_dummy_chars[size_t(colour)])
                              : nullptr;
    for (size_t j = 0; j < text.size(); ++j) {
        // Taken as an unsigned byte; otherwise codes from 240 up could be negative and miss their
        // glyphs.
        const int32_t c = uint8_t(text[j]);
        int32_t g = 0;
        if (c == '/')
            g = 11;
        else if (c >= '0' && c <= '9')
            g = c - '0' + 1;
        else if (c >= 240)
            g = c - 227;
        if (g >= 1 && g <= 26)
            add_pic(rp, x + 8 * int32_t(j), y, pal, g, pg_dummy_chars.get(), z + (y0 - y) / 2 + 3);
    }
}

// The position is read from draw_x and draw_y, not computed, so it must have been set before this
// call.
void predraw_dummy_clovek_(TQVHuman& h, TRegPic& rp) {
    const int32_t X = h.draw_x, Y = h.draw_y;
    const uint16_t* pal = Pal(h.dummypal);
    if (h.chce_strilet || h.kdystrilel > 0) add_pic(rp, X, Y, pal, 7, pg_dummy_people.get(), 32);
    add_pic(rp, X, Y, pal, h.smer + 1, pg_dummy_people.get(), 32);
    add_pic(rp, X, Y, pal, h.pohlavi + 7, pg_dummy_people.get(), 32);
    const int32_t colour = h.narod;
    // Class 1 becomes byte 241 and glyph 14. A sum above 255 does not fit a byte and is replaced
    // by 0, which draws no glyph.
    const int32_t glyph = h.povolani + 240;
    predraw_dummy_text_(rp, X, Y - 20, true, colour,
                        std::string(1, glyph <= 255 ? char(glyph) : char(0)), 32, Y);
    predraw_dummy_text_(rp, X, Y - 10, true, colour, std::to_string(h.FActivity), 32, Y);
    predraw_dummy_text_(rp, X, Y, true, colour,
                        std::to_string(h.faze) + "/" + std::to_string(h.nfazi), 32, Y);
}

} // namespace kelm
