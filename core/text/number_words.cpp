// Locale-free number words.
#include "core/text/number_words.h"

#include "core/text/errors.h"

#include <charconv>

namespace kelm {

namespace {
// The end-of-text word is a code 0, which would cut the message short; it shows as nothing.
std::string shown(std::string_view word) {
    std::string out;
    for (char c : word)
        if (c != 0) out += c;
    return out;
}
} // namespace

bool TryStrToInt(std::string_view w, int32_t& value) {
    size_t i = 0;
    // The run time skips leading blanks.
    while (i < w.size() && w[i] == ' ')
        ++i;
    bool negative = false;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) negative = w[i++] == '-';
    bool hex = false;
    if (i < w.size() && w[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < w.size() && w[i] == '0' && (w[i + 1] == 'x' || w[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= w.size()) return false;
    uint64_t v = 0;
    for (; i < w.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(w[i]);
        unsigned d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        v = v * (hex ? 16 : 10) + d;
        if (v > 0xFFFFFFFFull) return false;
    }
    if (hex) {
        // Hexadecimal words cover the whole 32 bits ("$FFFFFFFF" is -1).
        uint32_t u = static_cast<uint32_t>(v);
        if (negative) u = 0u - u;
        value = static_cast<int32_t>(u);
        return true;
    }
    if (negative ? v > 2147483648ull : v > 2147483647ull) return false;
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
    return true;
}

int32_t StrToInt(std::string_view word) {
    int32_t v;
    if (!TryStrToInt(word, v))
        throw EConvertError("'" + shown(word) + "' is not a valid integer value");
    return v;
}

bool TryStrToFloatDot(std::string_view w, double& value) {
    while (!w.empty() && w.front() == ' ')
        w.remove_prefix(1);
    while (!w.empty() && w.back() == ' ')
        w.remove_suffix(1);
    if (!w.empty() && w.front() == '+') {
        w.remove_prefix(1);
        if (!w.empty() && w.front() == '-') return false;
    }
    if (w.empty()) return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), value);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

} // namespace kelm
