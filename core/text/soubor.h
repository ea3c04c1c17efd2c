// The token text file `tsoubor`: an 8-bit text read one character at a time from the archive
// stacks and split into words. Words are separated by blanks (tab, carriage return and line feed
// count as blanks); text between "{" and "}" is a comment; a word in double quotes may hold
// blanks, and a quote inside it is written "&" followed by the quote. The same record writes such
// files, one word at a time, with indentation at the start of each line.
//
// The end of the text reads as a one-character word holding ENDOFFILE (code 0), never as an
// empty word: readers loop until they get it.
#pragma once

#include "core/text/text_file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

constexpr char ENDOFFILE = '\0';
// The word returned at the end of the text.
inline const std::string ENDOFFILE_WORD(1, ENDOFFILE);

// Header of the node file that the map sections write and test.
constexpr std::string_view MapSaveID = "VySvOdT1T2Oj";

struct tsoubor {
    TTextFile txt;
    // The current character as the word splitter sees it (tab, CR and LF become a blank; 0 at
    // the end), and the same character before that replacement.
    char znak = 0;
    char rznak = 0;
    // Indentation written before the first word of each output line.
    std::string ods;
    bool first = true;
    // Line of the text the reader stands on (for error messages).
    int32_t line = 1;
    // The file to read was not found.
    bool notloaded = false;
    // Last byte taken from the file, so that a CR LF pair counts as one line end.
    uint8_t lastByte = 0;
};

// Reading.
void otevri_soubor(tsoubor& s, const std::string& name);
// The same over bytes already read (a file kept inside an archive); the name is for messages.
void otevri_soubor_z_pameti(tsoubor& s, const std::string& name, const std::vector<uint8_t>& bytes);
void otevri_soubor_face(tsoubor& s, const std::string& name);
void cti_znak(tsoubor& s, bool poznamky);
std::string cti_slovo(tsoubor& s);
int32_t cti_integer(tsoubor& s);
double cti_real(tsoubor& s);
int32_t cti_hexa(tsoubor& s);
void zavri_soubor(tsoubor& s);

// Word conversions of the reader, for callers that already hold the word.
double real_from_word(const std::string& word);
int32_t hexa_from_word(std::string_view word);

// Writing.
void otevri_soubor_pro_zapis(tsoubor& s, const std::string& name);
void zapis_slovo(tsoubor& s, std::string_view word);
void zapis_integer(tsoubor& s, int32_t value);
void zapis_real(tsoubor& s, double value);
void zapis_hexa(tsoubor& s, uint32_t value, int32_t n);
void zapis_hexa_format(tsoubor& s, uint32_t value, int32_t n);
void ukonci_radek(tsoubor& s);
void zapis_radek(tsoubor& s, std::string_view word);
void odsad(tsoubor& s, int32_t n);
void prisad(tsoubor& s, int32_t n);

// The form in which zapis_slovo writes a word (without the separator before it).
std::string quote_word(std::string_view word);

} // namespace kelm
