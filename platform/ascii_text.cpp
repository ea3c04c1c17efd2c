// ASCII-only case folding and blank trimming.
#include "platform/ascii_text.h"

namespace kelm::platform {

std::string AsciiLower(std::string text) {
    for (char& c : text)
        c = AsciiLowerChar(c);
    return text;
}

std::string AsciiUpper(std::string text) {
    for (char& c : text)
        c = AsciiUpperChar(c);
    return text;
}

namespace {

bool IsBlankByte(char c) {
    // Where char is signed, bytes above 127 would compare as negative and be stripped as blanks
    // without the cast.
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::string TrimBlanks(const std::string& text) {
    size_t b = 0, e = text.size();
    // In a text of blanks only, b stops at e, the second loop does nothing and the result is
    // empty.
    while (b < e && IsBlankByte(text[b]))
        ++b;
    while (e > b && IsBlankByte(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

std::string TrimBlanksLeft(const std::string& text) {
    size_t b = 0;
    while (b < text.size() && IsBlankByte(text[b]))
        ++b;
    return text.substr(b);
}

} // namespace kelm::platform
