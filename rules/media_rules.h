// The audio-visual rules: explosion animations (EXPLOSIONS), the voice exclamations units shout
// with who says which variant in each situation (EXCLAMATIONS), the voices by hero (VOICES), the
// music tracks by nation and class (MUSIC) and the images of the scripted particle clouds
// (CUSTOMPARTICLES, handed to the particle system).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

constexpr int32_t MaxDefExplosions = 50;
constexpr int32_t cmax_explosion_types = 13;
constexpr int32_t MaxExcamations = 300;
constexpr int32_t MaxProbs = 10;
constexpr int32_t MaxProbItems = 255;
constexpr int32_t MaxVoices = 255;
constexpr int32_t maxmusic = 600;

struct tdefexplosion {
    std::string gma_file;
    int32_t speed = 0;
    std::string sound_file;
    std::array<bool, cmax_explosion_types + 1> types{}; // 1..13
};

struct tProbItem {
    uint8_t Hero = 0;
    int8_t Voice = 0;
};

struct tProbs {
    std::array<tProbItem, MaxProbItems + 1> ProbItems{}; // 1..255
    uint16_t ProbItemsCount = 0;
};

struct tExclamation {
    std::string Name; // at most 2 characters
    bool Log = false, Display = false, Enemy = false, Fade = false, Hint = false;
    std::array<tProbs, MaxProbs + 1> Prob{}; // 1..10
    uint16_t ProbsCount = 0;
};

struct tVoice {
    uint8_t Hero = 0;
    std::string Name; // at most 255 characters
};

struct tdefmusic {
    int8_t nat = 0, cl = 0;
    std::string name;
};

extern std::array<tdefexplosion, MaxDefExplosions + 1> defExplosion; // 1..50
extern int32_t ndefExplosions;
extern std::array<tExclamation, MaxExcamations + 1> defExclamations; // 1..300
extern int32_t defExclamationsCount;
extern std::array<tVoice, MaxVoices + 1> defvoices; // 1..255
extern int32_t defVoicesCount;
extern std::array<tdefmusic, maxmusic + 1> defmusic; // 1..600
extern int16_t nmusic;
extern std::array<std::array<int16_t, 6>, 6> defmusiccount; // [nat 0..5][cl 0..5]

void read_explosions();
void read_exclamations();
void read_voices();
void read_music();
void read_customparticles();
void reset_media_rules();

} // namespace kelm
