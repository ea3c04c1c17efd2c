// The EXPLOSIONS, EXCLAMATIONS, VOICES, MUSIC and CUSTOMPARTICLES sections.
#include "rules/media_rules.h"

#include "core/diag/assertion.h"
#include "rules/gameinit.h"
#include "rules/rule_reader.h"

namespace kelm {

// Fills the tables of explosions, exclamations, voices and music from their rules sections and
// passes particle image names to a hook. Each section has a keyword table whose small handlers
// read the values and store them, and a read function that resets counters before handing that
// table to read_section. Handlers share state through the counts and the g_ cursors, so the order
// of lines in a section matters. Entries are stored from 1, and slot 0 is left unused.
std::array<tdefexplosion, MaxDefExplosions + 1> defExplosion;
int32_t ndefExplosions = 0;
std::array<tExclamation, MaxExcamations + 1> defExclamations;
int32_t defExclamationsCount = 0;
std::array<tVoice, MaxVoices + 1> defvoices;
int32_t defVoicesCount = 0;
std::array<tdefmusic, maxmusic + 1> defmusic;
int16_t nmusic = 0;
// Tracks per nation and class, raised by one for each WAV line; the sum over all cells equals
// nmusic.
std::array<std::array<int16_t, 6>, 6> defmusiccount{};

namespace {

// Where the next EXCLAMATIONS or VOICES line writes. EXCL and PROB choose the first two, while
// g_item and g_voice are the next free slots.
int32_t g_excl = 1;
int32_t g_prob = 1;
int32_t g_item = 1;
int32_t g_voice = 1;

// The entry opened by the last NAME. Before any NAME the count is 0, and the error keeps a
// property line from writing to slot 0.
tdefexplosion& explosion(const char* keyword) {
    if (ndefExplosions < 1)
        read_error(std::string(keyword) + " before the first NAME in EXPLOSIONS",
                   rules_text_file.line);
    return defExplosion[ndefExplosions];
}

tExclamation& excl() {
    return defExclamations[g_excl];
}

constexpr TRuleKeyword kExplosions[] = {
    {"NAME",
     [] {
         if (ndefExplosions >= MaxDefExplosions)
             read_error("More than " + std::to_string(MaxDefExplosions) + " explosions in " +
                            GameInit_FileName,
                        rules_text_file.line);
         // Only the animation name is set here; speed, sound and types keep what the slot held
         // until their own lines or reset_media_rules change them.
         defExplosion[++ndefExplosions].gma_file = read_word();
     }},
    {"SPEED",
     [] {
         tdefexplosion& e = explosion("SPEED");
         e.speed = read_int();
     }},
    {"SOUND",
     [] {
         tdefexplosion& e = explosion("SOUND");
         e.sound_file = read_word();
     }},
    {"TYPE",
     [] {
         tdefexplosion& e = explosion("TYPE");
         // Each listed kind is checked; a kind may be listed twice, so the count has no cap.
         const int32_t k = read_int_in(0, INT32_MAX);
         // A later TYPE line replaces the earlier one instead of adding to it. "TYPE 2 1 5" sets
         // kinds 1 and 5, and "TYPE 0" leaves none.
         e.types.fill(false);
         for (int32_t i = 0; i < k; ++i)
             e.types[read_int_in(1, cmax_explosion_types)] = true;
     }},
};

constexpr TRuleKeyword kExclamations[] = {
    {"EXCL",
     [] {
         const int32_t n = read_int();
         if (n < 1 || n > MaxExcamations)
             AssertionFailure("Too many exclamations", __FILE__, __LINE__);
         g_excl = n;
         // Only the count restarts. g_prob and g_item stay as they were, so a PROB line has to
         // come before the items of this exclamation.
         excl().ProbsCount = 0;
     }},
    {"NAME", [] { excl().Name = read_word().substr(0, 2); }},
    {"LOG", [] { excl().Log = read_int() != 0; }},
    {"DISPLAY", [] { excl().Display = read_int() != 0; }},
    {"ENEMY", [] { excl().Enemy = read_int() != 0; }},
    {"FADE", [] { excl().Fade = read_int() != 0; }},
    {"HINT", [] { excl().Hint = read_int() != 0; }},
    {"PROB",
     [] {
         const int32_t p = read_int();
         if (p < 1 || p > MaxProbs) AssertionFailure("Too many probability", __FILE__, __LINE__);
         g_prob = p;
         // This counts PROB lines, not the highest number, so the two agree when the entries are
         // numbered from 1 without gaps or repeats.
         ++excl().ProbsCount;
         excl().Prob[p].ProbItemsCount = 0;
         g_item = 1;
     }},
    {"ITEM",
     [] {
         const uint8_t h = read_byte();
         const int8_t v = static_cast<int8_t>(read_int_in(-128, 127));
         // After a PROB line g_item is ProbItemsCount + 1, so item 255 is still stored and a 256th
         // fails.
         if (g_item > MaxProbItems)
             AssertionFailure("Too many probability items", __FILE__, __LINE__);
         tProbs& p = excl().Prob[g_prob];
         p.ProbItems[g_item].Hero = h;
         p.ProbItems[g_item].Voice = v;
         ++p.ProbItemsCount;
         ++g_item;
     }},
};

constexpr TRuleKeyword kVoices[] = {
    {"ITEM",
     [] {
         const uint8_t h = read_byte();
         const std::string name = read_word();
         if (g_voice > MaxVoices) AssertionFailure("Too many voices", __FILE__, __LINE__);
         defvoices[g_voice].Hero = h;
         defvoices[g_voice].Name = name.substr(0, 255);
         ++g_voice;
     }},
};

constexpr TRuleKeyword kMusic[] = {
    {"WAV",
     [] {
         const int32_t nat = read_int();
         const int32_t cl = read_int();
         const std::string name = read_word();
         // Both checks come before nmusic moves. Track 600 is accepted and 601 is not, and nat and
         // cl must be 0..5 because they index defmusiccount below.
         if (nmusic + 1 > maxmusic) AssertionFailure("MaxMusic reached!", __FILE__, __LINE__);
         if (nat < 0 || nat > 5 || cl < 0 || cl > 5)
             AssertionFailure("Assertion failure", __FILE__, __LINE__);
         ++nmusic;
         defmusic[nmusic].nat = static_cast<int8_t>(nat);
         defmusic[nmusic].cl = static_cast<int8_t>(cl);
         defmusic[nmusic].name = name;
         ++defmusiccount[nat][cl];
     }},
};

constexpr TRuleKeyword kCustomParticles[] = {
    {"name",
     [] {
         // The name is read even when no hook is set, so that the reader moves on to the next
         // keyword.
         const std::string name = read_word();
         if (AddParticleImageHook) AddParticleImageHook(name);
     }},
};

} // namespace

void read_explosions() {
    ndefExplosions = 0;
    read_section(kExplosions, "END_OF_EXPLOSIONS", "EXPLOSIONS");
}

void read_exclamations() {
    g_excl = 1;
    g_prob = 1;
    g_item = 1;
    read_section(kExclamations, "END_OF_EXCLAMATIONS", "EXCLAMATIONS");
    // The count is the last EXCL number less one (EXCL 1 to 3 gives 2); the voice redirections
    // of the exclamation player accept only kinds up to it.
    defExclamationsCount = g_excl - 1;
}

void read_voices() {
    // The cursor is always one past the last voice stored, hence the subtraction below: three ITEM
    // lines leave it at 4 and give a count of 3.
    g_voice = 1;
    read_section(kVoices, "END_OF_VOICES", "VOICES");
    defVoicesCount = g_voice - 1;
}

void read_music() {
    nmusic = 0;
    // The cells are only ever incremented while reading, so without this a second load would add
    // to the first one's counts.
    for (auto& row : defmusiccount)
        row.fill(0);
    read_section(kMusic, "END_OF_MUSIC", "MUSIC");
}

void read_customparticles() {
    // The old images must go before the section is read, because each name line adds one.
    if (ClearParticleImagesHook) ClearParticleImagesHook();
    read_section(kCustomParticles, "end_of_customparticles", "CUSTOMPARTICLES", true);
}

void reset_media_rules() {
    defExplosion = {};
    ndefExplosions = 0;
    // Reset one by one because an entry holds 11 blocks of 514 bytes: assigning {} to the whole
    // array would build a temporary of about 1.7 MB on the stack.
    for (tExclamation& e : defExclamations)
        e = tExclamation{};
    defExclamationsCount = 0;
    defvoices = {};
    defVoicesCount = 0;
    defmusic = {};
    nmusic = 0;
    for (auto& row : defmusiccount)
        row.fill(0);
}

} // namespace kelm
