// Keyword stream: both forms from one set of primitives.
#include "core/text/keyword_stream.h"

#include "core/text/errors.h"
#include "core/text/number_words.h"

namespace kelm {

bool bin = false;
tsoubor keyword_text_file;
std::string tmps;
int32_t tmpi = 1;
bool small_save_version = false;

namespace {

// The position of a character is its value, and getv decodes by the same order, so the two must
// change together.
constexpr char kValueDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

[[noreturn]] void range_error() {
    throw ERangeError("Range check error");
}

// Number 0 is refused although cidents[0] exists, and so is 255: the text form has no word for the
// end marker.
const char* keyword_text(int32_t keyword) {
    if (keyword < 1 || keyword > ncidents) range_error();
    return cidents[keyword];
}

// Wider than keyword_text: any byte may be written here, also numbers that have no text.
uint8_t keyword_byte(int32_t keyword) {
    if (keyword < 0 || keyword > 255) range_error();
    return static_cast<uint8_t>(keyword);
}

} // namespace

void openwr(const std::string& name) {
    if (bin)
        bin_open_output_file(name);
    else
        otevri_soubor_pro_zapis(keyword_text_file, name);
}

void closewr() {
    if (bin) {
        // The end byte must go out before the file is closed, since a loader looping on rdc stops
        // at it.
        bwrb(C_END_OF_MAP_FILE);
        bin_close_output_file();
    } else {
        zavri_soubor(keyword_text_file);
    }
}

void abandonwr() {
    if (bin)
        bin_abandon_output_file();
    else
        keyword_text_file.txt.Abandon();
}

void wrc(int32_t keyword) {
    if (bin)
        bwrb(keyword_byte(keyword));
    else
        zapis_slovo(keyword_text_file, keyword_text(keyword));
}

void wrcln(int32_t keyword) {
    if (bin)
        bwrb(keyword_byte(keyword));
    else
        zapis_radek(keyword_text_file, keyword_text(keyword));
}

void wri(int32_t value) {
    if (bin)
        bwri(value);
    else
        zapis_integer(keyword_text_file, value);
}

void wrr(double value) {
    if (bin)
        bwrr(value);
    else
        zapis_real(keyword_text_file, value);
}

// The digit count n matters only in the text form; the binary one stores the plain integer, which
// rdh reads back with brdi.
void wrh(int32_t value, int32_t n) {
    if (bin)
        bwri(value);
    else
        zapis_hexa(keyword_text_file, static_cast<uint32_t>(value), n);
}

void wrl(bool value) {
    if (bin)
        bwrl(value);
    else
        zapis_slovo(keyword_text_file, value ? "T" : "F");
}

void wrbln(uint8_t value) {
    if (bin)
        bwrb(value);
    else
        zapis_radek(keyword_text_file, std::to_string(value));
}

void wrs(const std::string& text) {
    if (bin)
        bwrs(text);
    else
        zapis_slovo(keyword_text_file, text);
}

void ln() {
    if (!bin) ukonci_radek(keyword_text_file);
}

// Pairs with unind, which takes back the same 2; forgetting one shifts the rest of the text.
void ind() {
    if (!bin) odsad(keyword_text_file, 2);
}

void unind() {
    if (!bin) prisad(keyword_text_file, 2);
}

void openrd(const std::string& name) {
    if (bin)
        bin_open_input_file(name);
    else
        otevri_soubor(keyword_text_file, name);
}

void closerd() {
    if (bin)
        bin_close_input_file();
    else
        zavri_soubor(keyword_text_file);
}

// An unknown word gives 0 in the text form, while the binary form hands on whatever byte it finds,
// so callers must expect numbers outside the table.
int32_t rdc() {
    return bin ? brdb() : which_ident(cti_slovo(keyword_text_file));
}

// In the text form the byte may stand as a number, as wrbln writes it, or as a keyword's word,
// which gives that keyword's number.
uint8_t rdb() {
    if (bin) return brdb();
    std::string w = cti_slovo(keyword_text_file);
    int32_t v;
    if (TryStrToInt(w, v)) return static_cast<uint8_t>(v);
    return static_cast<uint8_t>(which_ident(w));
}

int32_t rdi() {
    return bin ? brdi() : cti_integer(keyword_text_file);
}

int32_t rdi_range(int32_t lo, int32_t hi) {
    const int32_t v = rdi();
    if (v < lo || v > hi)
        error("Value " + std::to_string(v) + " out of range " + std::to_string(lo) + ".." +
              std::to_string(hi));
    return v;
}

double rdr() {
    return bin ? brdr() : cti_real(keyword_text_file);
}

int32_t rdh() {
    return bin ? brdi() : cti_hexa(keyword_text_file);
}

// Only the first letter counts in the text form: "T" and "true" are true, anything else is false.
bool rdl() {
    if (bin) return brdl();
    std::string w = cti_slovo(keyword_text_file);
    return !w.empty() && (w[0] == 'T' || w[0] == 't');
}

std::string rds() {
    return bin ? brds() : cti_slovo(keyword_text_file);
}

// Takes a whole text item from the stream and drops all but its first character.
char rdch() {
    std::string s = rds();
    if (s.empty()) error("Char expected ");
    return s[0];
}

void begs() {
    tmps.clear();
}

void addch(char c) {
    if (tmps.size() < kPackedStringMax) tmps += c;
}

// Values up to 61 take one character, larger ones three: 61 is "z", 62 is "#3E" and 200 is "#C8"
// (200 / 16 = 12, remainder 8).
void addv(int32_t v) {
    if (v < 0 || v > 255) range_error();
    if (v < 62) {
        addch(kValueDigits[v]);
        return;
    }
    addch('#');
    addch(kValueDigits[v / 16]);
    addch(kValueDigits[v % 16]);
}

void addp(char c, int32_t v) {
    addch(c);
    addv(v);
}

void ends() {
    wrs(tmps);
}

void begr() {
    tmps = rds();
    if (tmps.size() > kPackedStringMax) tmps.resize(kPackedStringMax);
    tmpi = 1;
}

// At the end it returns 0 and leaves tmpi in place, so getv yields 0 there and only endr tells the
// end from a stored 0.
char getch() {
    if (tmpi < 1 || static_cast<size_t>(tmpi) > tmps.size()) return 0;
    return tmps[static_cast<size_t>(tmpi++) - 1];
}

uint8_t getv() {
    char c = getch();
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 36);
    if (c == '#') {
        // Both digits are read by getv itself: "#C8" gives 12 * 16 + 8 = 200. A digit may be as
        // large as 61, hence the checks: "#G0" fails on the first, "#Fz" (240 + 61 = 301) on the
        // sum. Each nested "#" uses up a character, so the recursion ends with the string.
        int32_t h = getv();
        if (h >= 16) range_error();
        int32_t l = getv();
        int32_t v = h * 16 + l;
        if (v > 255) range_error();
        return static_cast<uint8_t>(v);
    }
    return 0;
}

bool endr() {
    return tmpi < 1 || static_cast<size_t>(tmpi) > tmps.size();
}

void error(const std::string& text) {
    // A binary stream has no lines; its read position says where it went wrong.
    if (bin) throw EReadException(text + " at byte " + std::to_string(bin_input_position()));
    throw EReadException(text + " at line " + std::to_string(keyword_text_file.line));
}

void UnknownKeyword() {
    error("Unknown keyword found");
}

// Numbers without a text, such as the 0 of an unknown word, are shown as digits. The first call to
// error does not return, so no else is needed.
void UnexpectedKeyword(int32_t keyword) {
    if (keyword >= 1 && keyword <= ncidents)
        error(std::string("Unexpected keyword '") + cidents[keyword] + "'");
    error("Unexpected keyword '" + std::to_string(keyword) + "'");
}

void expected(const std::string& keyword) {
    error("Keyword '" + keyword + "' expected");
}

} // namespace kelm
