// Ini file reading and writing (see ini_file.h).
#include "core/text/ini_file.h"

#include "core/text/ascii_text.h"
#include "platform/atomic_file.h"

#include <fstream>
#include <sstream>

namespace kelm {

namespace {

// The limit counts bytes and is applied after a pair of quotes is removed, so a quoted value may
// take 2049 bytes in the file and still come back whole.
constexpr size_t kMaxValue = 2047;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i])) return false;
    }
    return true;
}

// A "[name]" line gives its name; anything else nothing.
bool SectionName(const std::string& line, std::string& name) {
    std::string t = TrimBlanks(line);
    if (t.empty() || t[0] != '[') return false;
    // Text after the first "]" is ignored, and a header without one runs to the end of the line:
    // both "[a] x" and "[a" give "a".
    size_t end = t.find(']');
    name = TrimBlanks(t.substr(1, end == std::string::npos ? std::string::npos : end - 1));
    return true;
}

// A ";" after leading blanks still marks a comment, while a ";" further on in a line belongs to
// the key or value.
bool IsComment(const std::string& line) {
    std::string t = TrimBlanks(line);
    return !t.empty() && t[0] == ';';
}

// A "key=value" line gives its parts; anything else nothing.
bool KeyLine(const std::string& line, std::string& key, std::string& value) {
    if (IsComment(line)) return false;
    // The first "=" splits the line, so "a=b=c" gives the key "a" and the value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = TrimBlanks(line.substr(0, eq));
    if (key.empty()) return false;
    value = TrimBlanks(line.substr(eq + 1));
    // Blanks were trimmed before this step, so those inside the quotes survive. The size test
    // keeps a lone quote character from counting as a pair.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    if (value.size() > kMaxValue) value.resize(kMaxValue);
    return true;
}

// The line range [begin, end) of the first section of the name: begin is its header line.
bool FindSection(const std::vector<std::string>& lines, const std::string& section, size_t& begin,
                 size_t& end) {
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (SectionName(lines[i], name) && SameText(name, section)) {
            begin = i;
            end = i + 1;
            // Any header ends the section, even one of the same name, so a repeated section stays
            // outside the range.
            while (end < lines.size() && !SectionName(lines[end], name))
                ++end;
            return true;
        }
    }
    return false;
}

// The search starts below the header and stops before end, so keys of other sections never match.
// The index in "at" counts from the start of the file, as WriteString and DeleteKey need it. On
// false, value may hold the text of another key and must not be used.
bool FindKey(const std::vector<std::string>& lines, size_t begin, size_t end,
             const std::string& ident, size_t& at, std::string& value) {
    std::string key;
    for (size_t i = begin + 1; i < end; ++i)
        if (KeyLine(lines[i], key, value) && SameText(key, ident)) {
            at = i;
            return true;
        }
    return false;
}

} // namespace

bool IniStrToInt(const std::string& text, int32_t& out) {
    std::string s = text;
    // Both hexadecimal spellings share one path: "0x1F" becomes "$1F" and gives 31. Only the very
    // first characters are looked at, so "-$1F" gives -31 but "-0x1F" fails at the "x".
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = "$" + s.substr(2);
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    }
    // An empty text, a lone sign and a lone "$" are refused here.
    if (i >= s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        // The bound is tested after every digit, so v stays far below the 64-bit limit however
        // long the text is. Decimal lets 2147483648 pass the loop because a minus sign may still
        // turn it into the lowest int32.
        v = v * (hex ? 16 : 10) + d;
        // Hexadecimal texts cover the whole 32-bit pattern ($FFFFFFFF is -1).
        if (v > (hex ? int64_t(0xFFFFFFFF) : int64_t(INT32_MAX) + 1)) return false;
    }
    if (hex) {
        int32_t bits = int32_t(uint32_t(v));
        // Unsigned arithmetic wraps in a defined way: "-$1" gives 0 - 1 = $FFFFFFFF, which is -1.
        out = neg ? int32_t(0u - uint32_t(bits)) : bits;
        return true;
    }
    if (neg) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    out = int32_t(v);
    return true;
}

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

// Nothing is cached: each lookup or change reads the file again. A missing file gives an empty
// list, from which WriteString builds a new file.
std::vector<std::string> TIniFile::ReadLines() const {
    std::vector<std::string> lines;
    std::ifstream f(fileName_, std::ios::binary);
    if (!f) return lines;
    std::string line;
    while (std::getline(f, line)) {
        // The file is opened in binary, so the "\r" of a "\r\n" end is still there; dropping it
        // makes both kinds of line end read alike.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Every line gets "\r\n", so a file with bare "\n" ends is converted by its first change. Only
// FileWriteError turns into false; other exceptions pass through.
bool TIniFile::WriteLines(const std::vector<std::string>& lines) const {
    std::string data;
    for (const std::string& l : lines)
        data += l + "\r\n";
    try {
        platform::WriteFileAtomically(fileName_, data);
        return true;
    } catch (const platform::FileWriteError&) {
        return false;
    }
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const {
    std::vector<std::string> lines = ReadLines();
    size_t b, e, at;
    std::string value;
    if (FindSection(lines, section, b, e) && FindKey(lines, b, e, ident, at, value)) return value;
    return def.size() > kMaxValue ? def.substr(0, kMaxValue) : def;
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& ident,
                              int32_t def) const {
    int32_t v = 0;
    // With "" as the text default, a missing key, an empty value and a text that is no integer all
    // make IniStrToInt fail, and def is returned.
    return IniStrToInt(ReadString(section, ident, ""), v) ? v : def;
}

// A word such as "true" is no integer and so gives def.
bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const {
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
    std::vector<std::string> lines = ReadLines();
    size_t b, e, at;
    std::string old;
    std::string line = TrimBlanks(ident) + "=" + value;
    if (!FindSection(lines, section, b, e)) {
        if (!lines.empty() && !TrimBlanks(lines.back()).empty()) lines.push_back("");
        lines.push_back("[" + section + "]");
        lines.push_back(line);
    } else if (FindKey(lines, b, e, ident, at, old)) {
        lines[at] = line;
    } else {
        // After the section's last non-empty line, so a blank separator line stays last.
        size_t pos = e;
        // The lines "[s]", "a=1", "", "[t]" give b = 0 and e = 3; pos steps back to 2, and the new
        // key lands before the blank line. The bound b + 1 keeps it below the header.
        while (pos > b + 1 && TrimBlanks(lines[pos - 1]).empty())
            --pos;
        lines.insert(lines.begin() + long(pos), line);
    }
    return WriteLines(lines);
}

bool TIniFile::WriteInteger(const std::string& section, const std::string& ident, int32_t value) {
    return WriteString(section, ident, std::to_string(value));
}

bool TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    return WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const {
    std::vector<std::string> lines = ReadLines();
    size_t b, e;
    return FindSection(lines, section, b, e);
}

// A key with an empty value ("a=") exists, which ReadString with an empty default cannot tell from
// a missing key.
bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const {
    std::vector<std::string> lines = ReadLines();
    size_t b, e, at;
    std::string v;
    return FindSection(lines, section, b, e) && FindKey(lines, b, e, ident, at, v);
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
    std::vector<std::string> out;
    std::vector<std::string> lines = ReadLines();
    size_t b, e;
    if (!FindSection(lines, section, b, e)) return out;
    std::string key, value;
    for (size_t i = b + 1; i < e; ++i)
        if (KeyLine(lines[i], key, value)) {
            bool seen = false;
            for (const auto& k : out)
                seen = seen || SameText(k, key);
            // The first spelling is kept, in line with FindKey, which stops at the first match.
            if (!seen) out.push_back(key);
        }
    return out;
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> out;
    std::string name;
    for (const std::string& l : ReadLines())
        if (SectionName(l, name)) {
            bool seen = false;
            for (const auto& s : out)
                seen = seen || SameText(s, name);
            if (!seen) out.push_back(name);
        }
    return out;
}

std::vector<std::string> TIniFile::ReadSectionValues(const std::string& section) const {
    std::vector<std::string> out;
    for (const std::string& key : ReadSection(section))
        out.push_back(key + "=" + ReadString(section, key, ""));
    return out;
}

// An absent section or key counts as success, and the file is then not rewritten.
bool TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
    std::vector<std::string> lines = ReadLines();
    size_t b, e, at;
    std::string v;
    if (!FindSection(lines, section, b, e) || !FindKey(lines, b, e, ident, at, v)) return true;
    lines.erase(lines.begin() + long(at));
    return WriteLines(lines);
}

bool TIniFile::EraseSection(const std::string& section) {
    std::vector<std::string> lines = ReadLines();
    size_t b, e;
    if (!FindSection(lines, section, b, e)) return true;
    // The range runs up to the next header, so comments and blank lines inside it go too.
    lines.erase(lines.begin() + long(b), lines.begin() + long(e));
    return WriteLines(lines);
}

} // namespace kelm
