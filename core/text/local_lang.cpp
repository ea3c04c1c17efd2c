// A mission's numbered texts: the table, the line rules and the file load.
#include "core/text/local_lang.h"

#include "core/text/file_hooks.h"

#include <memory>
#include <optional>
#include <vector>

namespace kelm {

namespace {

// Entry n holds text n; nothing and the empty text both read as "".
std::vector<std::optional<std::u16string>> LocalLangs;

// Everything up to U+0020 counts, so tabs and zero units are trimmed too; a no-break space
// (U+00A0) is above it and stays in the text.
bool IsBlankOrControl(char16_t c) {
    return c <= u' ';
}

std::u16string_view TrimLeft(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && IsBlankOrControl(s[i]))
        ++i;
    return s.substr(i);
}

std::u16string_view TrimRight(std::u16string_view s) {
    size_t n = s.size();
    while (n > 0 && IsBlankOrControl(s[n - 1]))
        --n;
    return s.substr(0, n);
}

// A decimal integer with an optional sign; nothing for any other text or one that overflows.
std::optional<int64_t> DecimalNumber(std::u16string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == u'+' || s[0] == u'-')) {
        negative = s[0] == u'-';
        s.remove_prefix(1);
    }
    // A lone sign is empty by now and is refused. Eighteen digits give at most 999999999999999999,
    // which fits in int64_t, so the loop below cannot overflow. Leading zeros count towards the
    // eighteen.
    if (s.empty() || s.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (char16_t c : s) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

} // namespace

void InitLocalLang() {
    // One entry more than the highest number, because 0 is a valid number as well.
    LocalLangs.assign(size_t(MaxLocalLangId) + 1, std::nullopt);
}

void FreeLocalLangs() {
    LocalLangs.clear();
}

void SetLocalLangs(int64_t ID, std::u16string_view text) {
    if (ID < 0 || ID > MaxLocalLangId) return;
    // The table may not exist yet, or may have been freed; the first store creates it, so the
    // index below is within range.
    if (LocalLangs.empty()) InitLocalLang();
    LocalLangs[size_t(ID)] = std::u16string(text);
}

std::u16string GetLocalLang(int64_t ID) {
    // The size test covers a table that was freed or never set up: every number then reads as
    // empty.
    if (ID < 0 || ID > MaxLocalLangId || size_t(ID) >= LocalLangs.size()) return {};
    return LocalLangs[size_t(ID)].value_or(std::u16string());
}

void LoadLocalLang_ProcessLine(std::u16string_view line) {
    // "  7 = a=b " becomes "7 = a=b"; the first "=" splits it into the number 7 and the text
    // "a=b".
    line = TrimRight(TrimLeft(line));
    const size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos) return;
    const std::optional<int64_t> id = DecimalNumber(TrimRight(line.substr(0, eq)));
    if (!id || *id < 0 || *id > MaxLocalLangId) return;
    SetLocalLangs(*id, TrimLeft(line.substr(eq + 1)));
}

bool LoadLocalLang(TStream& stream) {
    // One byte more than allowed is requested, so that a stream that is too large shows itself by
    // its length, while one of exactly the limit still passes.
    const std::string bytes = ReadToEnd(stream, MaxLocalLangFileSize + 1);
    if (bytes.size() < 2 || bytes.size() > MaxLocalLangFileSize) return false;
    // The old texts go only after the size test has passed; a refused stream must leave them in
    // place.
    FreeLocalLangs();
    InitLocalLang();
    // The first two bytes are skipped without being compared with a byte-order mark, and the
    // division drops an odd last byte. Seven bytes give (7 - 2) / 2 = 2 units.
    const size_t units = (bytes.size() - 2) / 2;
    std::u16string line;
    for (size_t i = 0; i < units; ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[3 + 2 * i]);
        const auto c = char16_t(lo | (hi << 8));
        if (c == u'\n') continue;
        if (c == u'\r') {
            LoadLocalLang_ProcessLine(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) LoadLocalLang_ProcessLine(line);
    return true;
}

bool LoadLocalLangFile(const std::string& Name) {
    if (!CustomFileLoader) return false;
    std::unique_ptr<TStream> stream = CustomFileLoader(Name, false);
    return stream && LoadLocalLang(*stream);
}

} // namespace kelm
