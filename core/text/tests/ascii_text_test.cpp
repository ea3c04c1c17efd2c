// ASCII case folding, blank trimming and little-endian field access.
#include "core/text/ascii_text.h"
#include "core/text/little_endian.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(AsciiText, FoldsOnlyAsciiLetters) {
    // Bytes above 127 (here Latin-1 and UTF-8 letters) and punctuation next to the letter
    // ranges ('@', '[', '`', '{') stay as they are.
    const std::string mixed = "Ab@[`{Z\xC9\xE9\xC3\x89 1";
    EXPECT_EQ(AsciiLower(mixed), "ab@[`{z\xC9\xE9\xC3\x89 1");
    EXPECT_EQ(AsciiUpper(mixed), "AB@[`{Z\xC9\xE9\xC3\x89 1");
    EXPECT_EQ(AsciiLower(""), "");
}

TEST(AsciiText, TrimsControlsAndBlanksAtBothEnds) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {" \t\r\n", ""},
        {"\x01"
         "CZE\x1F ",
         "CZE"},
        {"  a b  ", "a b"},
        {"\xA0x\xA0", "\xA0x\xA0"}, // a non-breaking space of Latin-1 is not a blank here
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimBlanks(c.in), c.out) << c.in;
    EXPECT_EQ(platform::TrimBlanksLeft(" \t a b \r\n"), "a b \r\n");
    EXPECT_EQ(platform::TrimBlanksLeft("\x01\x02"), "");
}

TEST(LittleEndian, RoundTripsAndReadsLowByteFirst) {
    uint8_t b[6] = {};
    Put16(b, 0xBEEF);
    Put32(b + 2, 0x80FF0102u);
    const uint8_t want[6] = {0xEF, 0xBE, 0x02, 0x01, 0xFF, 0x80};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(b[i], want[i]) << i;
    EXPECT_EQ(Get16(b), 0xBEEF);
    EXPECT_EQ(Get32(b + 2), 0x80FF0102u);
}

} // namespace
} // namespace kelm
