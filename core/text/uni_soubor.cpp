// UTF-16 word reader.
#include "core/text/uni_soubor.h"

#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "core/text/number_words.h"
#include "core/text/soubor.h"
#include "platform/utf.h"

#include <vector>

namespace kelm {

// Decodes the bytes of a UTF-16 file into characters and hands them out word by word through a
// shared read position. Loading fills Chars, Len and Pos; cti_slovo moves Pos on, and the integer
// and TRUE/FALSE readers each consume one word through it. Loading starts by closing the text, so
// a file that cannot be read leaves it empty rather than with old contents.
void uni_soubor_from_bytes(TUniSoubor& s, const uint8_t* data, size_t size) {
    zavri_soubor(s);
    // An empty (or one-byte) file has no characters, not a negative count.
    if (size < 4) return;
    // An odd last byte is dropped: 7 bytes give (7 - 2) / 2 = 2 characters.
    size_t count = (size - 2) / 2;
    s.Chars.resize(count);
    for (size_t i = 0; i < count; ++i)
        s.Chars[i] = static_cast<char16_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
    s.Len = static_cast<int32_t>(count);
}

void otevri_soubor(TUniSoubor& s, const std::string& name, bool OnlyGamePak) {
    zavri_soubor(s);
    std::vector<uint8_t> bytes;
    if (GameFileHooks.ReadFile(name, OnlyGamePak, bytes))
        uni_soubor_from_bytes(s, bytes.data(), bytes.size());
}

std::u16string cti_slovo(TUniSoubor& s) {
    enum { plain, quoted, comment } state = plain;
    std::u16string w;
    while (s.Pos < s.Len) {
        char16_t c = s.Chars[s.Pos++];
        switch (state) {
        case plain:
            if (c == u'\t' || c == u'\n' || c == u'\r' || c == u' ') {
                if (!w.empty()) return w;
            } else if (c == u'"') {
                state = quoted;
            } else if (c == u'{') {
                state = comment;
            } else {
                w += c;
            }
            break;
        case quoted:
            // The word ends at the closing quote even if no blank follows, and the next call
            // starts in the plain state.
            if (c == u'\n' || c == u'\r' || c == u'"') return w;
            w += c;
            break;
        case comment:
            // Text gathered before the comment is kept, so ab{x}cd reads as abcd.
            if (c == u'}') state = plain;
            break;
        }
    }
    // A lone zero character marks the end of the text; an empty quoted word comes back truly
    // empty, so callers can tell the two apart.
    if (w.empty()) w.assign(1, u'\0');
    return w;
}

std::string uni_word_to_8bit(const std::u16string& word) {
    return platform::Utf16ToUtf8(word);
}

int32_t cti_integer(TUniSoubor& s) {
    return StrToInt(uni_word_to_8bit(cti_slovo(s)));
}

bool cti_TrueFalse(TUniSoubor& s) {
    std::u16string w = cti_slovo(s);
    if (w == u"TRUE") return true;
    if (w == u"FALSE") return false;
    throw EReadException("Expected 'TRUE' or 'FALSE', but '" + uni_word_to_8bit(w) + "' found.");
}

void zavri_soubor(TUniSoubor& s) {
    s.Chars.clear();
    s.Len = 0;
    s.Pos = 0;
}

} // namespace kelm
