// Shared value readers of the rules sections.
#include "rules/rule_reader.h"

#include "core/text/ascii_text.h"
#include "core/text/number_words.h"
#include "rules/gameinit.h"

#include <cmath>

namespace kelm {

// Takes words and numbers from the one shared rules_text_file, so each call goes on where the last
// one stopped and the order of calls must follow the text. Range-checked readers keep the word
// they converted so that an error can quote it. read_section loops over keywords and leaves it to
// each table entry's function to read the values that follow.
std::string read_word() {
    return cti_slovo(rules_text_file);
}

int32_t read_int() {
    return cti_integer(rules_text_file);
}

int32_t read_hexint() {
    return cti_hexa(rules_text_file);
}

double read_real() {
    // The number reader takes "nan" and "inf" as numbers; no rule value may be one.
    const std::string word = read_word();
    const double value = real_from_word(word);
    if (!std::isfinite(value))
        read_error("Value " + word + " is not a finite number in " + GameInit_FileName,
                   rules_text_file.line);
    return value;
}

void check_range(const std::string& word, int64_t value, int64_t lo, int64_t hi) {
    // Both bounds count as inside: 255 passes 0..255 and 256 ends the load.
    if (value >= lo && value <= hi) return;
    read_error("Value " + word + " out of range " + std::to_string(lo) + ".." + std::to_string(hi) +
                   " in " + GameInit_FileName,
               rules_text_file.line);
}

int32_t read_int_in(int32_t lo, int32_t hi) {
    const std::string word = read_word();
    const int32_t value = StrToInt(word);
    check_range(word, value, lo, hi);
    return value;
}

void unexpected_identifier(const std::string& word, const std::string& where) {
    read_error("Unexpected identifier " + word + " in " + where, rules_text_file.line);
}

void read_section(std::span<const TRuleKeyword> table, const char* end, const std::string& where,
                  bool caseBlind) {
    for (;;) {
        std::string word = read_word();
        if (caseBlind) word = AsciiLower(word);
        // The end word is tested before the table, so a table entry of the same name would never
        // run.
        if (word == end) return;
        const TRuleKeyword* hit = nullptr;
        for (const TRuleKeyword& k : table)
            if (word == k.word) {
                hit = &k;
                break;
            }
        if (!hit) unexpected_identifier(word, where);
        // hit is set here, because unexpected_identifier does not return.
        hit->read();
    }
}

void skip_to(const char* end) {
    for (;;) {
        const std::string word = read_word();
        if (word == end || word == ENDOFFILE_WORD) return;
    }
}

} // namespace kelm
