// The random streams: one shared generator state and 22 saved states.
#include "sail/random.h"

#include <chrono>

namespace kelm {

// Produces repeatable pseudo-random numbers from one 32-bit state, RandSeed, which Random advances
// at each draw. Separate streams keep their own states in randomseeds, so draws in one do not
// disturb the sequence of another. rand_stream swaps a saved state in, draws and stores it back,
// while update_rand and new_rand save and reload the stream named by currenttype.
int32_t RandSeed = 0;
int32_t randomseeds[kRandStreams + 1] = {};
int32_t currenttype = 1;

// The step wraps modulo 2^32, and the high half of state times limit scales it to 0..limit-1 for a
// positive limit. From RandSeed 1 the state becomes 134775814, and Random(100) returns 3.
int32_t Random(int32_t limit) {
    const uint32_t seed = static_cast<uint32_t>(RandSeed) * 134775813u + 1u;
    RandSeed = static_cast<int32_t>(seed);
    return static_cast<int32_t>((uint64_t{seed} * static_cast<uint32_t>(limit)) >> 32);
}

void Randomize() {
    using namespace std::chrono;
    // Milliseconds since midnight UTC, so the seed lies in 0..86399999.
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    RandSeed = static_cast<int32_t>(now % (24LL * 60 * 60 * 1000));
}

// Each stream's seed is the next draw from the given one, so one number fixes them all: seed 0
// gives stream 1 the state 0 and stream 2 the state 67387906.
void init_rand(int32_t seed) {
    RandSeed = seed;
    for (int32_t i = 1; i <= kRandStreams; ++i)
        randomseeds[i] = Random(0x7FFFFFFF);
    currenttype = 1;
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

// A stream number out of range returns 0 without advancing anything. Afterwards RandSeed still
// holds this stream's state and currenttype is unchanged, so new_rand is needed before plain
// Random draws resume from the current stream's saved state.
int32_t rand_stream(int32_t stream, int32_t limit) {
    if (stream < 1 || stream > kRandStreams) return 0;
    RandSeed = randomseeds[stream];
    const int32_t result = Random(limit);
    randomseeds[stream] = RandSeed;
    return result;
}

int32_t rand_trava(int32_t limit) {
    return rand_stream(1, limit);
}
int32_t rand_edit(int32_t limit) {
    return rand_stream(2, limit);
}
int32_t rand_terraform(int32_t limit) {
    return rand_stream(3, limit);
}
int32_t rand_mcanim(int32_t limit) {
    return rand_stream(4, limit);
}
int32_t rand_wind(int32_t limit) {
    return rand_stream(5, limit);
}
int32_t rand_cinnosti(int32_t limit) {
    return rand_stream(6, limit);
}
int32_t rand_hlasky(int32_t limit) {
    return rand_stream(7, limit);
}
int32_t rand_voda(int32_t limit) {
    return rand_stream(8, limit);
}
int32_t rand_ptaci(int32_t limit) {
    return rand_stream(9, limit);
}
int32_t rand_muchy(int32_t limit) {
    return rand_stream(10, limit);
}
int32_t rand_boj(int32_t limit) {
    return rand_stream(11, limit);
}
int32_t rand_mise(int32_t limit) {
    return rand_stream(12, limit);
}
int32_t rand_xichty(int32_t limit) {
    return rand_stream(13, limit);
}
int32_t rand_sail(int32_t limit) {
    return rand_stream(14, limit);
}
int32_t rand_create(int32_t limit) {
    return rand_stream(15, limit);
}
int32_t rand_apeman(int32_t limit) {
    return rand_stream(16, limit);
}
int32_t rand_dranim(int32_t limit) {
    return rand_stream(17, limit);
}
int32_t rand_sound(int32_t limit) {
    return rand_stream(18, limit);
}
int32_t rand_onlydraw(int32_t limit) {
    return rand_stream(19, limit);
}
int32_t rand_xichty_saty(int32_t limit) {
    return rand_stream(21, limit);
}
int32_t rand_multiTeams(int32_t limit) {
    return rand_stream(22, limit);
}

} // namespace kelm
