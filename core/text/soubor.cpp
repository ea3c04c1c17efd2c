// Token text file: reading words from the archive stacks and writing them to disk.
#include "core/text/soubor.h"

#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "core/text/number_words.h"

namespace kelm {

namespace {

// Takes the next byte of the file (0 at its end) and keeps the line count: a CR, an LF, or a
// CR LF pair each end one line, inside comments as well.
inline char next_byte(tsoubor& s) {
    if (s.txt.Eof()) return 0;
    uint8_t c = s.txt.ReadChar();
    if (c == '\r' || (c == '\n' && s.lastByte != '\r')) ++s.line;
    s.lastByte = c;
    return static_cast<char>(c);
}

inline bool ends_word(char c) {
    return c == ' ' || c == 0;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

inline void advance(tsoubor& s, bool poznamky) {
    char c = next_byte(s);
    if (poznamky && c == '{') {
        while (!s.txt.Eof() && next_byte(s) != '}') {
        }
        // The character after a comment is not examined for another one.
        c = next_byte(s);
    }
    s.rznak = c;
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    s.znak = c;
}

// Before the record is bound anew: a file still being written was never finished (its writer
// stopped on an error), so it is given up rather than put in place of the old one.
void reopen(tsoubor& s) {
    s.txt.Abandon();
    zavri_soubor(s);
}

} // namespace

void otevri_soubor(tsoubor& s, const std::string& name) {
    reopen(s);
    s.line = 1;
    s.lastByte = 0;
    s.znak = s.rznak = 0;
    if (!GameFileHooks.Exists(name)) {
        s.notloaded = true;
        return;
    }
    s.notloaded = false;
    GameFileHooks.AssignTextFile(s.txt, name);
    s.txt.Reset();
    // The first byte is taken as it is: not examined for a comment, not made a blank.
    s.znak = next_byte(s);
    s.rznak = s.znak;
}

void otevri_soubor_z_pameti(tsoubor& s, const std::string& name,
                            const std::vector<uint8_t>& bytes) {
    reopen(s);
    s.line = 1;
    s.lastByte = 0;
    s.notloaded = false;
    s.txt.AssignMemory(name, bytes);
    s.txt.Reset();
    s.znak = next_byte(s);
    s.rznak = s.znak;
}

void otevri_soubor_face(tsoubor& s, const std::string& name) {
    reopen(s);
    s.line = 1;
    s.lastByte = 0;
    s.notloaded = false;
    GameFileHooks.FaceAssignTextFile(s.txt, name);
    if (!s.txt.IsAssigned()) throw EInOutError("File not found: \"" + name + "\"");
    s.txt.Reset();
    s.znak = next_byte(s);
    s.rznak = s.znak;
}

void cti_znak(tsoubor& s, bool poznamky) {
    advance(s, poznamky);
}

std::string cti_slovo(tsoubor& s) {
    while (s.znak == ' ')
        advance(s, true);
    if (s.znak == 0) return ENDOFFILE_WORD;
    std::string w;
    if (s.znak != '"') {
        w += s.znak;
        for (;;) {
            advance(s, true);
            if (ends_word(s.znak)) break;
            w += s.znak;
        }
        return w;
    }
    bool closed = false;
    for (;;) {
        advance(s, false);
        if (s.znak == 0) break;
        if (s.znak == '"') {
            if (w.empty() || w.back() != '&') {
                closed = true;
                break;
            }
            w.back() = '"';
            continue;
        }
        w += s.znak;
    }
    if (closed) {
        advance(s, false);
        // A word that ends in "&" cannot end inside its quotes (the "&" would take the closing
        // quote for an inner one), so the writer puts its trailing "&"s behind them.
        while (s.znak == '&') {
            w += '&';
            advance(s, false);
        }
    }
    return w;
}

int32_t cti_integer(tsoubor& s) {
    return StrToInt(cti_slovo(s));
}

double real_from_word(const std::string& word) {
    std::string text;
    for (char c : word)
        // The end-of-text word (code 0) would cut the error message short.
        if (c != 0) text += c == ',' ? '.' : c;
    return StrToFloat_DOT(text);
}

double cti_real(tsoubor& s) {
    return real_from_word(cti_slovo(s));
}

int32_t hexa_from_word(std::string_view word) {
    uint32_t v = 0;
    for (char c : word) {
        if (c >= '0' && c <= '9')
            v = v * 16 + static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            v = v * 16 + static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + static_cast<uint32_t>(c - 'a' + 10);
    }
    return static_cast<int32_t>(v);
}

int32_t cti_hexa(tsoubor& s) {
    return hexa_from_word(cti_slovo(s));
}

void zavri_soubor(tsoubor& s) {
    s.txt.Close();
}

void otevri_soubor_pro_zapis(tsoubor& s, const std::string& name) {
    reopen(s);
    s.txt.Rewrite(GameFileHooks.AbsoluteName(name));
    s.first = true;
    s.ods.clear();
    s.line = 1;
}

std::string quote_word(std::string_view word) {
    bool quoted = word.empty();
    for (char c : word)
        // A "{" would open a comment, and tabs and line ends would split the word.
        if (c == ' ' || c == '"' || c == '{' || c == '\t' || c == '\r' || c == '\n') {
            quoted = true;
            break;
        }
    if (!quoted) return std::string(word);
    size_t end = word.size();
    while (end > 0 && word[end - 1] == '&')
        --end;
    std::string out;
    out.reserve(word.size() + 4);
    out += '"';
    for (size_t i = 0; i < end; ++i) {
        if (word[i] == '"') out += '&';
        out += word[i];
    }
    out += '"';
    out.append(word.size() - end, '&');
    return out;
}

void zapis_slovo(tsoubor& s, std::string_view word) {
    if (s.first) {
        s.txt.Write(s.ods);
        s.first = false;
    } else {
        s.txt.Write(" ");
    }
    s.txt.Write(quote_word(word));
}

void zapis_integer(tsoubor& s, int32_t value) {
    zapis_slovo(s, std::to_string(value));
}

void zapis_real(tsoubor& s, double value) {
    zapis_slovo(s, FloatToStr_DOT(value));
}

void zapis_hexa(tsoubor& s, uint32_t value, int32_t n) {
    char digits[40];
    int count = 0;
    while (value > 0 || count < n) {
        if (count == static_cast<int>(sizeof digits)) break;
        digits[count++] = kHexDigits[value & 15];
        value >>= 4;
    }
    std::string w;
    for (int i = count - 1; i >= 0; --i)
        w += digits[i];
    zapis_slovo(s, w);
}

void zapis_hexa_format(tsoubor& s, uint32_t value, int32_t n) {
    std::string w;
    for (; value > 0; value >>= 4)
        w.insert(w.begin(), kHexDigits[value & 15]);
    if (static_cast<int32_t>(w.size()) < n) w.insert(0, static_cast<size_t>(n) - w.size(), '0');
    zapis_slovo(s, w);
}

void ukonci_radek(tsoubor& s) {
    s.txt.Write("\r\n");
    s.first = true;
}

void zapis_radek(tsoubor& s, std::string_view word) {
    zapis_slovo(s, word);
    ukonci_radek(s);
}

void odsad(tsoubor& s, int32_t n) {
    if (n > 0) s.ods.append(static_cast<size_t>(n), ' ');
}

void prisad(tsoubor& s, int32_t n) {
    if (n < 0) return;
    if (static_cast<size_t>(n) >= s.ods.size())
        s.ods.clear();
    else
        s.ods.resize(s.ods.size() - static_cast<size_t>(n));
}

} // namespace kelm
