// Human preparation built-ins (373..384): random sex, class, attributes and skills of the kind a
// campaign expects, written into the human creation record. Every draw comes from the script
// stream, so the same seed gives the same humans in every replay and on every peer.
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "sail/runtime/interpreter.h"
#include "sail/world/world_builtins.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelm {

namespace {

// A script may pass a level as large as an integer goes: the rounded level saturates at the
// largest integer instead of leaving the range.
int32_t round_half_even(double v) {
    return static_cast<int32_t>(
        std::clamp(std::nearbyint(v), double{INT32_MIN}, double{INT32_MAX}));
}

// Yields the class's class_type when it is 1..4, the number of its main skill. An unknown class or
// any other type gives 0, which equals no k in the skill loop, so no skill then gets the
// main-skill odds.
int32_t main_skill(int32_t cls) {
    if (cls < 1 || cls > maxclasses) return 0;
    const int32_t t = static_cast<int32_t>(defhumans.classes[static_cast<size_t>(cls)].class_type);
    return t >= 1 && t <= 4 ? t : 0;
}

// Each draw goes into a named variable, which fixes the order in which the stream is read. Inside
// one expression the order of the calls would be left to the compiler, and the same seed could
// give other humans.
void PrepareAttr(int32_t sex) {
    for (int32_t k = 1; k <= 2; ++k) {
        int32_t v;
        if (sex == 0) {
            const int32_t r1 = rand_sail(3), r2 = rand_sail(3);
            v = 10 - r1 + r2;
        } else {
            // The third draw favours the attribute whose number equals the sex. With draws 1, 0, 1
            // that attribute gets 10 - 1 + 0 + 1 = 10 and the other 10 - 1 + 0 - 1 = 8.
            const int32_t r1 = rand_sail(2), r2 = rand_sail(2), r3 = rand_sail(2);
            v = sex == k ? 10 - r1 + r2 + r3 : 10 - r1 + r2 - r3;
        }
        SAILhc.nattr[static_cast<size_t>(k)] = v;
    }
}

void PrepareClassSkills(int32_t cls, int32_t level) {
    const int32_t m = main_skill(cls);
    // Widened before the sign is dropped, since the magnitude of the smallest 32-bit integer does
    // not fit in 32 bits.
    const int64_t a = std::llabs(int64_t{level});
    for (int32_t k = 1; k <= 4; ++k) {
        const int32_t d = rand_sail(100);
        int32_t b;
        if (k == m)
            b = level < 0 ? (d < 10 ? 3 : d < 80 ? 2 : 1) : (d < 10 ? 2 : d < 80 ? 1 : 0);
        else
            b = level < 0 ? (d < 10 ? 1 : 0) : (d < 10 ? 2 : d < 40 ? 1 : 0);
        int32_t t;
        // A level above 10 is taken as the exact total for all four skills and skips the second
        // draw, so how far the stream advances depends on the level.
        if (level > 10) {
            t = level;
            b = 0;
        } else {
            const int32_t draw = rand_sail(70) + (k == m ? 70 : 0);
            // Level 5 with a draw of 50 gives 120 * 5 / 100 = 6 for the main skill, and 2.5,
            // rounded to the even 2, for another.
            t = round_half_even(double(draw) * double(a) / 100.0);
        }
        // The part in nbsk is taken out of the total, so 6 with b = 1 is stored as 5 and 1. When b
        // exceeds the total, nzad stops at 0 and nbsk keeps b.
        SAILhc.nzad[static_cast<size_t>(k)] = std::max(0, t - b);
        SAILhc.nbsk[static_cast<size_t>(k)] = b;
    }
    SAILhc.setexp = false;
}

// List item k sets skill k; a short list counts as zeros and items past the fourth are ignored.
// Level 0 takes one draw instead of two and stores zeros. Level -4 with a total draw of 100 gives
// 4, split into 2 and 2 when b is 2.
void PrepareCustomSkills(const tvalue* levels) {
    const std::vector<int32_t> given = list_ints(levels);
    for (int32_t k = 1; k <= 4; ++k) {
        const int32_t l =
            static_cast<size_t>(k) <= given.size() ? given[static_cast<size_t>(k - 1)] : 0;
        int32_t b = 0;
        if (l < 0) b = rand_sail(100) < 70 ? 2 : 1;
        if (l > 0) b = rand_sail(100) < 30 ? 1 : 0;
        const int32_t draw = rand_sail(70) + 70;
        const int32_t t = round_half_even(double(draw) * double(std::llabs(int64_t{l})) / 100.0);
        SAILhc.nzad[static_cast<size_t>(k)] = std::max(0, t - b);
        SAILhc.nbsk[static_cast<size_t>(k)] = b;
    }
    SAILhc.setexp = false;
}

// A sex or class that does not fit its byte is refused with a run-time error.
bool fits(int32_t sex, int32_t cls) {
    if (sex >= 0 && sex <= 255 && cls >= 0 && cls <= 255) return true;
    runtime_error(akt_thread, "PrepareHuman: sex or class out of range");
    return false;
}

// Zero asks for a random sex or class. The range check comes before any draw or write, so a
// refused call leaves both the stream and the record as they were, and the byte casts cannot wrap.
void PrepareHuman(int32_t sex, int32_t cls, int32_t level) {
    if (!fits(sex, cls)) return;
    if (sex == 0) sex = rand_sail(100) >= 30 ? 1 : 2;
    if (cls == 0) cls = rand_sail(4) + 1;
    SAILhc.npoh = static_cast<uint8_t>(sex);
    SAILhc.npov = static_cast<uint8_t>(cls);
    PrepareAttr(sex);
    PrepareClassSkills(cls, level);
}

// Sex 0 reaches the two-draw branch of PrepareAttr only from here, because PrepareHuman replaces 0
// by 1 or 2 first.
void impl_PrepareAttr(tvalue&, tmythread&, TSailArg* a) {
    PrepareAttr(a[0].i);
}
void impl_PrepareClassSkills(tvalue&, tmythread&, TSailArg* a) {
    PrepareClassSkills(a[0].i, a[1].i);
}
template <int32_t Class> void impl_PrepareSkills(tvalue&, tmythread&, TSailArg* a) {
    PrepareClassSkills(Class, a[0].i);
}
void impl_PrepareCustomSkills(tvalue&, tmythread&, TSailArg* a) {
    PrepareCustomSkills(a[0].l);
}
void impl_PrepareHuman(tvalue&, tmythread&, TSailArg* a) {
    PrepareHuman(a[0].i, a[1].i, a[2].i);
}
template <int32_t Class> void impl_PrepareClass(tvalue&, tmythread&, TSailArg* a) {
    PrepareHuman(a[0].i, Class, a[1].i);
}

} // namespace

void register_human_preparation_sail_functions() {
    register_sail_fce(373, impl_PrepareAttr);
    register_sail_fce(374, impl_PrepareClassSkills);
    register_sail_fce(375, impl_PrepareSkills<1>);
    register_sail_fce(376, impl_PrepareSkills<2>);
    register_sail_fce(377, impl_PrepareSkills<3>);
    register_sail_fce(378, impl_PrepareSkills<4>);
    register_sail_fce(379, impl_PrepareCustomSkills);
    register_sail_fce(380, impl_PrepareHuman);
    register_sail_fce(381, impl_PrepareClass<1>);
    register_sail_fce(382, impl_PrepareClass<2>);
    register_sail_fce(383, impl_PrepareClass<3>);
    register_sail_fce(384, impl_PrepareClass<4>);
}

} // namespace kelm
