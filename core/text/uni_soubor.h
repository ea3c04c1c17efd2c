// The in-memory UTF-16 text `TUniSoubor`: a whole UTF-16 file (little-endian, after a two-byte
// byte-order mark) split into words. Its dialect differs from the 8-bit reader's: a quoted part
// or a comment may start in the middle of a word (a, b, quote, c, blank, d, quote reads as
// «abc d»), a quoted part ends at the line end, and there is no escape for quotes.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

struct TUniSoubor {
    std::u16string Chars;
    int32_t Len = 0;
    // Characters consumed so far.
    int32_t Pos = 0;
};

// Reads the file whole (the game archive alone with OnlyGamePak); a missing or empty file gives
// an empty text.
void otevri_soubor(TUniSoubor& s, const std::string& name, bool OnlyGamePak);
// Sets the text from the bytes of a file (the first two are skipped).
void uni_soubor_from_bytes(TUniSoubor& s, const uint8_t* data, size_t size);
std::u16string cti_slovo(TUniSoubor& s);
int32_t cti_integer(TUniSoubor& s);
// Exactly "TRUE" or "FALSE"; any other word raises EReadException.
bool cti_TrueFalse(TUniSoubor& s);
void zavri_soubor(TUniSoubor& s);

// UTF-8 form of a word, for numbers and messages.
std::string uni_word_to_8bit(const std::u16string& word);

} // namespace kelm
