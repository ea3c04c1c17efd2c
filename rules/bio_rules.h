// The tables of the character-name generator (BIOGRAPHIES): nationalities with their weights for
// the groups of characters, the names with the nationalities and frequency bands they occur in,
// and the probabilities of the bands. The names are kept in a bucketed index so that the
// generator picks, say, a common male first name of a nationality in constant time.
//
// Buckets are (nationality 1..28, category 1..3, band 0..4), ordered by nationality, then
// category, then band. defNamesIndex holds the name numbers of bucket after bucket, each in
// reading order; defNatNamesFreq[n][t][b + 1] is the end (exclusive) of bucket (n, t, b), and the
// start of a bucket is the end of the one before it (0 for the first).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

constexpr int32_t MaxNationality = 28;
constexpr int32_t MaxNames = 4000;
constexpr int32_t MaxNamesIndex = 6500;
constexpr int32_t NameFreqBands = 4;
// Name categories.
constexpr int32_t name_male_surname = 1;
constexpr int32_t name_male_first = 2;
constexpr int32_t name_female_first = 3;

struct tdefnationality {
    std::string Nat; // at most 2 characters
    uint16_t AmProb = 0, ArProb = 0, MeProb = 0, RuProb = 0;
};

extern std::array<tdefnationality, MaxNationality + 1> defNationality; // 0..28
extern std::array<std::string, MaxNames + 1> defNames;                 // 1..4000
// [nationality 1..28][category 1..3][1..5]
extern std::array<std::array<std::array<int32_t, 6>, 4>, MaxNationality + 1> defNatNamesFreq;
extern std::array<uint16_t, MaxNamesIndex + 1> defNamesIndex;      // 0..6500
extern std::array<uint8_t, NameFreqBands + 1> defNameFreqBandProb; // 1..4

void read_bio();
// What the name generator calls first: reads the biographies when no load has read them yet.
void read_bio_on_demand();
void reset_bio_rules();

} // namespace kelm
