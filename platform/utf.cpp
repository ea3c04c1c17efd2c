// UTF-8 and UTF-16; see utf.h.
#include "platform/utf.h"

namespace kelm::platform {

// The branch picks one to four bytes by size: U+20AC takes the third and gives E2 82 AC. The value
// is not checked here, so the caller passes a valid code point.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        // Leaves 20 bits, ten for each half: U+1F600 becomes 0xF600, which gives D83D and DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

// The caller keeps at below text.size(), since byte(0) is read unchecked; cont checks the bounds
// for the later bytes.
bool DecodeUtf8(std::string_view text, size_t at, char32_t& cp, size_t& length) {
    const size_t n = text.size();
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
    auto cont = [&](size_t k) { return at + k < n && (byte(k) & 0xC0) == 0x80; };
    const unsigned char c = byte(0);
    // Preset for failure, so a bad lead byte costs one byte and decoding resumes at the next.
    cp = 0xFFFD;
    length = 1;
    if (c < 0x80) {
        cp = c;
        return true;
    }
    // C0 and C1 could only start overlong forms, so two-byte leads begin at C2.
    if (c >= 0xC2 && c <= 0xDF && cont(1)) {
        cp = (c & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
        length = 2;
        return true;
    }
    if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
        // Set before the value is judged: ED A0 80, an encoded surrogate, is passed over whole and
        // yields one U+FFFD.
        length = 3;
        const char32_t v = (c & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
        // Overlong forms and surrogates encoded in UTF-8 are not text.
        if (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF)) return false;
        cp = v;
        return true;
    }
    if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        length = 4;
        const char32_t v = (c & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6 |
                           (byte(3) & 0x3Fu);
        // The lead byte alone does not settle the range: F4 90 80 80 would be 0x110000.
        if (v < 0x10000 || v > 0x10FFFF) return false;
        cp = v;
        return true;
    }
    return false;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, as no sequence gives more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        size_t length;
        // The result can be ignored: on failure cp is already U+FFFD, and length is at least 1, so
        // the loop moves on.
        DecodeUtf8(utf8, i, cp, length);
        AppendUtf16(out, cp);
        i += length;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra step of i passes the
            // low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

} // namespace kelm::platform
