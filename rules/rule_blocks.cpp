// Shared rule blocks and value words.
#include "rules/rule_blocks.h"

#include "core/diag/exception.h"
#include "core/text/ascii_text.h"
#include "core/text/number_words.h"
#include "rules/gameinit.h"
#include "rules/rule_reader.h"
#include "rules/world_rules.h"

#include <string_view>
#include <utility>

namespace kelm {

namespace {

// Reads the attack blocks, shapes, masks and words that several rules sections share, and cuts
// names out of language labels. Attack keywords write through g_attack, which read_defattack
// points at the caller's attack for the length of one block and then puts back. Enumerated words
// go through read_type_word with one table per family. How a nation word is resolved depends on
// nnations, so it changes once nations have been loaded.
tdefattack* g_attack = nullptr;

// Fills indexes 1..3 in the order of the damagetype constants: people, vehicles, buildings. Index
// 0 is left alone, and both callers ignore the result.
int32_t read_damage_triple(std::array<int32_t, 4>& out) {
    for (int i = 1; i <= 3; ++i)
        out[i] = read_int();
    return 0;
}

// These handlers dereference g_attack, so the table may only be run from read_defattack.
constexpr TRuleKeyword kAttackKeywords[] = {
    {"DAMAGE", [] { read_damage_triple(g_attack->damage); }},
    {"EFF", [] { read_damage_triple(g_attack->efficiency); }},
    {"FREQUENCY",
     [] {
         g_attack->firing_time = read_int();
         g_attack->aiming_time = read_int();
     }},
    {"FREQUENCY2", [] { g_attack->aiming_time2 = read_int(); }},
    {"FREQDELAY", [] { g_attack->freq_delay = read_int(); }},
    {"ANIM",
     [] {
         g_attack->anim_count = read_byte();
         g_attack->anim_type = read_byte();
         g_attack->anim_file = read_byte();
     }},
    {"RANGE", [] { g_attack->maxrange = read_int(); }},
    {"MINMAX_RANGE",
     [] {
         // Replaces both limits, while RANGE sets only the upper one. MINMAX_RANGE 2 8 followed by
         // RANGE 5 therefore leaves 2..5.
         g_attack->minrange = read_int();
         g_attack->maxrange = read_int();
     }},
    {"ATTACKGROUND", [] { g_attack->attackGround = true; }},
    {"RENDER_TYPE", [] { g_attack->render_type = read_byte(); }},
};

using TWordValue = std::pair<std::string_view, uint8_t>;

// Matches the word exactly, including letter case. With root set, an unknown word throws a plain
// Exception; otherwise read_error also gets the current line of the rules text.
uint8_t read_type_word(std::span<const TWordValue> family, const char* message, bool root) {
    const std::string word = read_word();
    for (const auto& [w, n] : family)
        if (word == w) return n;
    if (root) throw Exception(message + word);
    // No return follows, so this relies on read_error not coming back.
    read_error(message + word, rules_text_file.line);
}

constexpr TWordValue kMovementTypes[] = {{"Wheeled", pohyb_kola},
                                         {"Tracked", movement_Tracked},
                                         {"Halftracked", movement_HalfTracked},
                                         {"Foot", pohyb_nohy},
                                         {"Special_Wheel", pohyb_specialni_kola},
                                         {"Special_tracks", pohyb_specialni_pasy},
                                         {"Hover", pohyb_vznasedlo},
                                         {"Behemoth", movement_Behemoth},
                                         {"Behemoth2", movement_Behemoth2}};
constexpr TWordValue kVehicleTypes[] = {{"Combined", typvozidla_kombinovane},
                                        {"Behemoth", typvozidla_behemoth},
                                        {"Mastodont", typvozidla_zvire}};
// The words are compared as text and map to footprint codes, not to their numeric value: "7" gives
// 3 and "19" gives 5.
constexpr TWordValue kUnitSizes[] = {{"1", velikost1},   {"2", velikost2},
                                     {"7", velikost7},   {"10", velikost10},
                                     {"19", velikost19}, {"CUSTOM", velikostcustom}};
constexpr TWordValue kTrampleTypes[] = {
    {"Trike", trampletype_trike}, {"Small", trampletype_small},
    {"Big", trampletype_big},     {"Behemoth", trampletype_behemoth},
    {"Hover", trampletype_hover}, {"Mastodont", trampletype_mastodont}};
constexpr TWordValue kRotateTypes[] = {
    {"Firm", uint8_t(rotatetype_firm)},           {"Limited", uint8_t(rotatetype_limited)},
    {"Free", uint8_t(rotatetype_free)},           {"Free_gyro", uint8_t(rotatetype_free_gyro)},
    {"Bulldozer", uint8_t(rotatetype_bulldozer)}, {"Head", uint8_t(rotatetype_head)},
    {"Rotate", uint8_t(rotatetype_rotate)}};
constexpr TWordValue kDischargeTypes[] = {{"R2", uint8_t(dischargetype_r2)},
                                          {"R3", uint8_t(dischargetype_r3)},
                                          {"K6", uint8_t(dischargetype_k6)}};
constexpr TWordValue kEnviromentTypes[] = {{"Single_tree", env_single_tree},
                                           {"Boulder", env_boulder},
                                           {"Boulder_shadow", env_boulder_shadow}};

} // namespace

// Damage, efficiency, firing_time, aiming_time and anim_file are not reset, so they keep their
// earlier values when the block omits their keywords.
void read_defattack(tdefattack& attack, const std::string& context) {
    attack.minrange = 0;
    attack.maxrange = 0;
    attack.anim_count = 0;
    attack.anim_type = 0;
    attack.render_type = 0;
    // ATTACKGROUND carries no value and can only switch the flag on, so a reused attack has to be
    // cleared here.
    attack.attackGround = false;
    attack.freq_delay = 0;
    // Stands when the block has no FREQUENCY2; the member initializer is 0 instead.
    attack.aiming_time2 = 25;
    // Keeping the previous pointer lets the enclosing block, if there is one, continue with its
    // own attack afterwards.
    tdefattack* outer = std::exchange(g_attack, &attack);
    try {
        read_section(kAttackKeywords, "END_OF_ATTACK", context + " ATTACK");
    } catch (...) {
        // Also restored on failure, so g_attack does not go on pointing at an attack whose owner
        // may be gone.
        g_attack = outer;
        throw;
    }
    g_attack = outer;
}

void read_shape(thexshape& shp) {
    const std::string word = read_word();
    const int32_t count = StrToInt(word);
    // The upper bound is checked before any memory is sized from the count. Zero and negative
    // counts pass and give an empty point list, with the count stored as read.
    check_range(word, count, INT32_MIN, max_shape_points);
    std::vector<tshortpoint> points;
    if (count > 0) points.resize(static_cast<size_t>(count));
    for (tshortpoint& p : points) {
        p.x = static_cast<int16_t>(read_int_in(-32768, 32767));
        p.y = static_cast<int16_t>(read_int_in(-32768, 32767));
    }
    // The shape is changed only after all points have been read, so an error part way leaves its
    // old contents in place.
    shp.count = count;
    shp.points = std::move(points);
}

uint8_t read_nation() {
    std::string word = read_word();
    // Before nations are loaded only these four words are accepted, with exact letter case.
    if (nnations < 1) {
        static constexpr TWordValue kFixed[] = {
            {"American", nat_am}, {"Arabian", nat_ar}, {"Russian", nat_ru}, {"Nature", nat_nature}};
        for (const auto& [w, n] : kFixed)
            if (word == w) return n;
        throw Exception("unknown nation " + word);
    }
    const std::string lower = AsciiLower(word);
    if (IsNumber(lower)) {
        const int32_t n = StrToInt(lower);
        // Checked before the cast, which would otherwise wrap: 256 would turn into 0.
        check_range(word, n, 0, 255);
        return static_cast<uint8_t>(n);
    }
    // Both ends are included, so entry 0 takes part, and the first match wins. The text
    // "americans" finds a nation named "American", and the reverse works too.
    for (int32_t i = 0; i <= nnations; ++i) {
        const std::string name = AsciiLower(CleanName(defnations.nations[i].name));
        // A nation named in the singular is also written in the plural, and one named in the
        // plural also in the singular.
        if (name == lower || name == lower + "s" || name + "s" == lower)
            return static_cast<uint8_t>(i);
    }
    throw Exception("unknown nation " + word);
}

void read_chassiscombinations(tchassismask& chc) {
    const std::string word = read_word();
    // Character i sets flag i + 1, so 100 characters reach the last index of the mask. The word
    // "+-+" allows chassis 1 and 3.
    check_range(word, static_cast<int64_t>(word.size()), 0, 100);
    chc.fill(false);
    for (size_t i = 0; i < word.size(); ++i)
        if (word[i] == '+') chc[i + 1] = true;
}

uint8_t read_movement_type() {
    return read_type_word(kMovementTypes, "unknow movement type! ", false);
}
uint8_t read_vehicle_type() {
    return read_type_word(kVehicleTypes, "unknow vehicle type! ", false);
}
uint8_t read_unit_size() {
    return read_type_word(kUnitSizes, "unknow unit size! ", false);
}
uint8_t read_trample_type() {
    return read_type_word(kTrampleTypes, "unknow trample type! ", false);
}
TRotateType read_rotate_type() {
    return TRotateType(read_type_word(kRotateTypes, "unknow rotate type! ", false));
}
TDischargeType read_discharge_type() {
    return TDischargeType(read_type_word(kDischargeTypes, "unknow discharge type! ", false));
}
uint8_t read_enviroment_type() {
    // The only family read with root set, so its error carries no line number argument.
    return read_type_word(kEnviromentTypes, "unknow enviroment type ", true);
}

std::string CleanName(const std::string& s) {
    // Shorter texts have no third character, and substr would throw for a text of fewer than two.
    if (s.size() < 3) return {};
    // For "E(American)" the result is "American". With no closing bracket, the rest of the text is
    // taken.
    const size_t close = s.find(')', 2);
    return s.substr(2, close == std::string::npos ? std::string::npos : close - 2);
}

bool IsNumber(const std::string& s) {
    for (char c : s)
        if (c < '1' || c > '7') return false;
    return true;
}

void get_string(const std::string& s, std::string& result) {
    const std::string key = std::string(1, lang) + "(";
    size_t start;
    // In "C(ano)E(yes)" the key is found at 6, so the text starts at 8 and gives "yes". For
    // "C(ano)" alone the first bracket is used and gives "ano", and a label with no bracket is
    // returned whole.
    if (size_t k = s.find(key); k != std::string::npos)
        start = k + 2;
    else if (size_t p = s.find('('); p != std::string::npos)
        start = p + 1;
    else {
        result = s;
        return;
    }
    const size_t close = s.find(')', start);
    result = s.substr(start, close == std::string::npos ? std::string::npos : close - start);
}

} // namespace kelm
