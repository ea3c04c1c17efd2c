// The random streams: one shared generator state and 22 saved states.
#include "rules/random_streams.h"

#include <chrono>

namespace kelm {

// Gives each stream its own repeatable sequence while all of them share one step function, Random.
// RandSeed is the working register: rand_stream loads a stream's state into it, steps it and
// stores it back. Random called directly advances only RandSeed, so new_rand and update_rand have
// to enclose such draws for the current stream to keep them.
int32_t RandSeed = 0;
int32_t randomseeds[kRandStreams + 1] = {};
int32_t currenttype = 1;

int32_t Random(int32_t limit) {
    // Unsigned arithmetic makes the product wrap modulo 2^32; signed overflow would be undefined.
    const uint32_t seed = static_cast<uint32_t>(RandSeed) * 134775813u + 1u;
    RandSeed = static_cast<int32_t>(seed);
    // The product needs 64 bits before the shift. A seed of 0x80000000 with limit 10 gives
    // 0x500000000, whose upper half is 5.
    return static_cast<int32_t>((uint64_t{seed} * static_cast<uint32_t>(limit)) >> 32);
}

void Randomize() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // The remainder is below 86400000 and so fits int32_t. The saved stream states do not change.
    RandSeed = static_cast<int32_t>(now % (24LL * 60 * 60 * 1000));
}

void init_rand(int32_t seed) {
    RandSeed = seed;
    // Each draw continues from the RandSeed the one before it left, so changing the order or the
    // limit changes the stream states a given seed produces.
    for (int32_t i = 1; i <= kRandStreams; ++i)
        randomseeds[i] = Random(0x7FFFFFFF);
    currenttype = 1;
    // Without this, RandSeed would still hold the state left by the last seeding draw instead of
    // stream 1's.
    RandSeed = randomseeds[currenttype];
}

void update_rand() {
    randomseeds[currenttype] = RandSeed;
}

void new_rand() {
    RandSeed = randomseeds[currenttype];
}

void set_randseed(int32_t stream, int32_t seed) {
    if (stream >= 1 && stream <= kRandStreams) randomseeds[stream] = seed;
}

// Unlike the overload by number, this one has no range check, so the enum value must lie in 1..22.
void set_randseed(TRandStream stream, int32_t seed) {
    randomseed(stream) = seed;
}

// Overwrites RandSeed and does not restore it. Draws made directly with Random must be stored with
// update_rand before this runs; calling update_rand afterwards would copy this stream's state into
// the current one.
int32_t rand_stream(TRandStream stream, int32_t limit) {
    int32_t& state = randomseed(stream);
    RandSeed = state;
    const int32_t result = Random(limit);
    state = RandSeed;
    return result;
}

// The cases are TRandStream numbers written out, so renumbering the enum means changing them too.
// Numbers outside 1..22 give false, just as the synchronised streams do.
bool randtypes_async(int32_t stream) {
    switch (stream) {
    case 2:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 13:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        return true;
    default:
        return false;
    }
}

int32_t rand_stream(int32_t stream, int32_t limit) {
    // Leaves before any state is touched, so a bad number advances no stream.
    if (stream < 1 || stream > kRandStreams) return 0;
    return rand_stream(static_cast<TRandStream>(stream), limit);
}

int32_t rand_trava(int32_t limit) {
    return rand_stream(TRandStream::trava, limit);
}
int32_t rand_edit(int32_t limit) {
    return rand_stream(TRandStream::edit, limit);
}
int32_t rand_terraform(int32_t limit) {
    return rand_stream(TRandStream::terraform, limit);
}
int32_t rand_mcanim(int32_t limit) {
    return rand_stream(TRandStream::mcanim, limit);
}
int32_t rand_wind(int32_t limit) {
    return rand_stream(TRandStream::wind, limit);
}
int32_t rand_cinnosti(int32_t limit) {
    return rand_stream(TRandStream::cinnosti, limit);
}
int32_t rand_hlasky(int32_t limit) {
    return rand_stream(TRandStream::hlasky, limit);
}
int32_t rand_voda(int32_t limit) {
    return rand_stream(TRandStream::voda, limit);
}
int32_t rand_ptaci(int32_t limit) {
    return rand_stream(TRandStream::ptaci, limit);
}
int32_t rand_muchy(int32_t limit) {
    return rand_stream(TRandStream::muchy, limit);
}
int32_t rand_boj(int32_t limit) {
    return rand_stream(TRandStream::boj, limit);
}
int32_t rand_mise(int32_t limit) {
    return rand_stream(TRandStream::mise, limit);
}
int32_t rand_xichty(int32_t limit) {
    return rand_stream(TRandStream::xichty, limit);
}
int32_t rand_sail(int32_t limit) {
    return rand_stream(TRandStream::sail, limit);
}
int32_t rand_create(int32_t limit) {
    return rand_stream(TRandStream::create, limit);
}
int32_t rand_apeman(int32_t limit) {
    return rand_stream(TRandStream::apeman, limit);
}
int32_t rand_dranim(int32_t limit) {
    return rand_stream(TRandStream::dranim, limit);
}
int32_t rand_sound(int32_t limit) {
    return rand_stream(TRandStream::sound, limit);
}
int32_t rand_onlydraw(int32_t limit) {
    return rand_stream(TRandStream::onlydraw, limit);
}
int32_t rand_xichty_saty(int32_t limit) {
    return rand_stream(TRandStream::xichty_saty, limit);
}
int32_t rand_multiTeams(int32_t limit) {
    return rand_stream(TRandStream::multiTeams, limit);
}

} // namespace kelm
