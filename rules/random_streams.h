// The game's 22 random streams. Every random decision of the simulation draws from one named
// stream, so that peers of a multiplayer game and replays draw in the same order whatever the
// interface or the sound draw meanwhile. The arithmetic below is a file-format and protocol
// constant: replays, saved games and the multiplayer checksum depend on it bit for bit.
//
// A draw loads the stream's state into the shared generator state RandSeed, advances it
// (RandSeed * 134775813 + 1 modulo 2^32) and takes the upper 32 bits of RandSeed * limit as the
// result, then stores RandSeed back. A limit of 0 gives 0 and still advances the state.
#pragma once

#include <cstdint>

namespace kelm {

constexpr int32_t kRandStreams = 22;

// The stream ids, numbered as saves, replays and scripts number them. Stream 20 has no draw
// operation; its state is kept, saved and seeded like the others.
enum class TRandStream : int32_t {
    trava = 1,   // grass regrowth
    edit,        // ground triangles
    terraform,   // map creation
    mcanim,      // idle animations
    wind,        // wind
    cinnosti,    // unit activities
    hlasky,      // voice remarks (not kept equal between peers)
    voda,        // water waves
    ptaci,       // birds
    muchy,       // flies
    boj,         // combat
    mise,        // mission randomness
    xichty,      // face portraits
    sail,        // scripts
    create,      // unit creation
    apeman,      // apeman tasks
    dranim,      // drawing animations
    sound,       // sound
    onlydraw,    // drawing only
    unused20,    // no draw operation
    xichty_saty, // face clothing
    multiTeams,  // multiplayer room sides
};
static_assert(static_cast<int32_t>(TRandStream::multiTeams) == kRandStreams);

// The process-wide generator state; after any stream draw it equals that stream's state.
extern int32_t RandSeed;
// Stream states, indexed 1..22 (entry 0 is unused).
extern int32_t randomseeds[kRandStreams + 1];
// The current stream; init_rand sets it to 1 and nothing else changes it.
extern int32_t currenttype;

// Advances RandSeed and returns a number in 0..limit-1 (0 for a limit of 0).
int32_t Random(int32_t limit);
// RandSeed := milliseconds since midnight UTC.
void Randomize();
// Seeds the 22 streams from the seed, in stream order, each with a draw of limit 0x7FFFFFFF.
void init_rand(int32_t seed);
// Stores RandSeed into the current stream.
void update_rand();
// Loads the current stream's state into RandSeed.
void new_rand();
// Sets stream 1..22 to the seed without drawing; a stream outside 1..22 is ignored (the number
// comes from scripts and replays).
void set_randseed(int32_t stream, int32_t seed);
void set_randseed(TRandStream stream, int32_t seed);
// The state of one stream, for the callers that save, restore or show it.
inline int32_t& randomseed(TRandStream stream) {
    return randomseeds[static_cast<int32_t>(stream)];
}
// A draw from one stream (the draw operations below are this for their stream).
int32_t rand_stream(TRandStream stream, int32_t limit);
// A draw from stream 1..22 by number; 0 for a number outside.
int32_t rand_stream(int32_t stream, int32_t limit);

int32_t rand_trava(int32_t limit);       // 1 grass regrowth
int32_t rand_edit(int32_t limit);        // 2 ground triangles
int32_t rand_terraform(int32_t limit);   // 3 map creation
int32_t rand_mcanim(int32_t limit);      // 4 idle animations
int32_t rand_wind(int32_t limit);        // 5 wind
int32_t rand_cinnosti(int32_t limit);    // 6 unit activities
int32_t rand_hlasky(int32_t limit);      // 7 voice remarks
int32_t rand_voda(int32_t limit);        // 8 water waves
int32_t rand_ptaci(int32_t limit);       // 9 birds
int32_t rand_muchy(int32_t limit);       // 10 flies
int32_t rand_boj(int32_t limit);         // 11 combat
int32_t rand_mise(int32_t limit);        // 12 mission randomness
int32_t rand_xichty(int32_t limit);      // 13 face portraits
int32_t rand_sail(int32_t limit);        // 14 scripts
int32_t rand_create(int32_t limit);      // 15 unit creation
int32_t rand_apeman(int32_t limit);      // 16 apeman tasks
int32_t rand_dranim(int32_t limit);      // 17 drawing animations
int32_t rand_sound(int32_t limit);       // 18 sound
int32_t rand_onlydraw(int32_t limit);    // 19 drawing only
int32_t rand_xichty_saty(int32_t limit); // 21 face clothing
int32_t rand_multiTeams(int32_t limit);  // 22 multiplayer room sides

// The asynchronous streams (2, 5, 7, 8, 9, 10, 13, 17, 18, 19, 20, 21): drawn by the ground, the
// weather, the remarks, the effects, the drawing, the sound and the portraits, so each machine
// draws them as often as it shows and plays things; they are not kept equal between peers.
bool randtypes_async(int32_t stream);

} // namespace kelm
