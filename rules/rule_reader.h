// The value readers that every section reader shares: words from the rules file `rules_text_file`,
// numbers checked against the field they go to, and the keyword loop of a section.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kelm {

std::string read_word();
int32_t read_int();
int32_t read_hexint();
double read_real();
// An integer that must lie in lo..hi (an entry number or a narrow field); anything else ends the
// load with "Value <word> out of range <lo>..<hi> in <file> (at line n)".
int32_t read_int_in(int32_t lo, int32_t hi);
inline uint8_t read_byte() {
    return static_cast<uint8_t>(read_int_in(0, 255));
}
// The same check for a number already read (counts that come with their own word).
void check_range(const std::string& word, int64_t value, int64_t lo, int64_t hi);

// "Unexpected identifier " + word + " in " + where, with the line.
[[noreturn]] void unexpected_identifier(const std::string& word, const std::string& where);

// One keyword of a section and what it reads.
struct TRuleKeyword {
    const char* word;
    void (*read)();
};

// Reads keywords until `end`, each through its table entry; any other word raises the
// unexpected-identifier error with " in " + `where`. With `caseBlind` the words are lower-cased
// first and the table and end word must be lower case.
void read_section(std::span<const TRuleKeyword> table, const char* end, const std::string& where,
                  bool caseBlind = false);

// Reads words up to and including `end`, dropping them; stops at the end of the file too.
void skip_to(const char* end);

} // namespace kelm
