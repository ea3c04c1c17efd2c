// Locale-free number words and the "." conversions.
#include "core/text/number_words.h"

#include "core/text/errors.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>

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

// Writes value only on success, so a caller's default survives a word that does not parse.
// Trailing blanks are not skipped and make the word invalid.
bool TryStrToInt(std::string_view w, int32_t& value) {
    size_t i = 0;
    // The run time skips leading blanks.
    while (i < w.size() && w[i] == ' ')
        ++i;
    bool negative = false;
    // The sign stands before the hexadecimal prefix: "-$10" is -16, while "$-10" fails at the "-".
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) negative = w[i++] == '-';
    bool hex = false;
    if (i < w.size() && w[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < w.size() && w[i] == '0' && (w[i + 1] == 'x' || w[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Ends words without a single digit: an empty or blank one, a lone sign, "$" or "0x".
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
        // Testing after each digit keeps v within 32 bits before the next multiplication, so the
        // 64-bit value never wraps however long the word is.
        if (v > 0xFFFFFFFFull) return false;
    }
    if (hex) {
        // Hexadecimal words cover the whole 32 bits ("$FFFFFFFF" is -1).
        uint32_t u = static_cast<uint32_t>(v);
        // Negation is modulo 2^32: "-$1" gives 0xFFFFFFFF, which is -1, and "-$FFFFFFFF" gives 1.
        if (negative) u = 0u - u;
        value = static_cast<int32_t>(u);
        return true;
    }
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    if (negative ? v > 2147483648ull : v > 2147483647ull) return false;
    // The negation is done in 64 bits because 2147483648 itself does not fit in int32_t.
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
    // std::from_chars accepts a leading "-" but no "+", so the "+" is removed here. Without the
    // test that follows, "+-5" would then read as -5.
    if (!w.empty() && w.front() == '+') {
        w.remove_prefix(1);
        if (!w.empty() && w.front() == '-') return false;
    }
    if (w.empty()) return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), value);
    // The whole word must be used up: "1.5x" stops at the "x" and fails. from_chars also takes
    // "inf" and "nan" in either case, so the "INF" and "NAN" of FloatToStr_DOT can be read.
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

char DecimalSeparator = '.';
char ThousandSeparator = ',';

void SetDotDecimalSeparator() {
    DecimalSeparator = '.';
    ThousandSeparator = ',';
    std::setlocale(LC_NUMERIC, "C");
}

namespace {

// The comparison is exact, without a tolerance: FloatToStr_DOT uses it to decide whether 15 digits
// are enough.
bool ReadsBack(const std::string& text, double value) {
    double back = 0;
    return TryStrToFloatDot(text, back) && back == value;
}

// With "," as the separator, a text that also holds a "." is refused, so "1.234,5" is not guessed
// at. "1,5" becomes "1.5"; "1,2,3" becomes "1.2.3" and fails in the conversion.
bool TryWithSeparator(const std::string& text, char separator, double& value) {
    std::string t = text;
    if (separator != '.') {
        if (t.find('.') != std::string::npos) return false;
        for (char& c : t)
            if (c == separator) c = '.';
    }
    return TryStrToFloatDot(t, value);
}

} // namespace

// The general format of the run time: fixed notation while the decimal exponent lies in
// -5 < e < 15, scientific ("1.5E-7", "1E20") outside; trailing zeros dropped.
std::string GeneralFormat(double value, int precision) {
    // The value must be finite, since the text is split at its exponent; FloatToStr_DOT handles
    // NaN and the infinities before calling. to_chars does all the rounding, and the rest only
    // moves the point: 1234.5 arrives as "1.2345000...e+03", which becomes digits "12345" and
    // exponent 3.
    char buf[64];
    auto r =
        std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific, precision - 1);
    std::string sci(buf, r.ptr);
    bool negative = sci[0] == '-';
    if (negative) sci.erase(0, 1);
    size_t e = sci.find('e');
    std::string digits = sci.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    int exponent = std::stoi(sci.substr(e + 1));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = negative ? "-" : "";
    // The sign is kept for zero, so -0.0 gives "-0".
    if (digits == "0") return out + "0";
    // At the edges, 0.0001 (exponent -4) stays fixed and 0.00001 becomes "1E-5"; 1E14 is written
    // out in full and 1E15 is not.
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
        return out;
    }
    // 0.0015 has digits "15" and exponent -3, so two zeros follow the point.
    if (exponent < 0)
        return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    size_t intDigits = static_cast<size_t>(exponent) + 1;
    // 1200 has digits "12" and four integer places, so the two dropped zeros are put back.
    if (digits.size() <= intDigits)
        return out + digits + std::string(intDigits - digits.size(), '0');
    return out + digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

std::string FloatToStr_DOT(double value) {
    if (DecimalSeparator != '.') DecimalSeparator = '.';
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    std::string text = GeneralFormat(value, 15);
    // Seventeen significant digits identify every double. 0.1 keeps its short form, but the sum
    // 0.1 + 0.2 would shorten to "0.3", a different double, and is written as
    // "0.30000000000000004".
    if (!ReadsBack(text, value)) text = GeneralFormat(value, 17);
    if (text.find('.') == std::string::npos) {
        // The "." goes into the mantissa: "1E20.0" would not read back.
        size_t e = text.find('E');
        if (e == std::string::npos)
            text += ".0";
        else
            text.insert(e, ".0");
    }
    return text;
}

double StrToFloat_DOT(const std::string& text) {
    DecimalSeparator = '.';
    double value = 0;
    bool ok = TryWithSeparator(text, '.', value);
    if (!ok) {
        // The separator is put back before the throw below, so a failed conversion also leaves "."
        // in force.
        DecimalSeparator = ',';
        ok = TryWithSeparator(text, ',', value);
        DecimalSeparator = '.';
    }
    if (!ok) throw EConvertError("'" + text + "' is not a valid floating point value");
    return value;
}

double StrToFloat_DOT_Strip(const std::string& text) {
    if (text.empty()) return 0;
    std::string clean;
    bool dotSeen = false;
    // In "1.2.3" the second "." becomes its code 46, giving "1.2463". A "-" turns into 45, so the
    // result is never negative. A text of just "." still raises EConvertError.
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            clean += c;
        } else if (c == '.' && !dotSeen) {
            clean += c;
            dotSeen = true;
        } else {
            clean += std::to_string(static_cast<unsigned char>(c));
        }
    }
    return StrToFloat_DOT(clean);
}

} // namespace kelm
