// The UTF-16 word reader and the line reader.
#include "core/text/errors.h"
#include "core/text/kram3_text_reader.h"
#include "core/text/tests/test_dir.h"
#include "core/text/uni_soubor.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Feeds UTF-16 files to the word reader and a byte stream to the line reader, and checks how each
// cuts its input. Utf16File builds the file bytes, a byte-order mark and then each code unit with
// its low byte first. Tests store them in a temporary folder, open them with otevri_soubor and
// pull out words, numbers or booleans one after another. The line reader works the other way round
// and calls Process for the lines it finds.
std::string Utf16File(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::vector<std::u16string> Words(TUniSoubor& s) {
    std::vector<std::u16string> out;
    // A string of one zero unit marks the end. An empty string could not do so, because a pair of
    // quotes is a real, empty word.
    for (std::u16string w = cti_slovo(s); w != std::u16string(1, u'\0'); w = cti_slovo(s))
        out.push_back(w);
    return out;
}

TEST(UniSoubor, SplitsWordsInItsDialect) {
    // Quotes and comments do not split a word: a{x y}b gives "ab". An open quote ends with its
    // line, but an open comment swallows the rest.
    struct {
        const char* name;
        std::u16string text;
        std::vector<std::u16string> words;
    } cases[] = {
        {"quote inside a word", u"ab\"c d\"", {u"abc d"}},
        {"comment inside a word", u"a{x y}b c", {u"ab", u"c"}},
        {"quote ends at the line end", u"\"x\ny z", {u"x", u"y", u"z"}},
        {"empty quoted word", u"\"\" q", {u"", u"q"}},
        {"separators", u"\t a\r\nb  ", {u"a", u"b"}},
        {"wide characters",
         u"\u017Elut\u00FD k\u016F\u0148",
         {u"\u017Elut\u00FD", u"k\u016F\u0148"}},
        {"open comment at the end", u"a {b", {u"a"}},
    };
    test::TempFolder dir;
    for (const auto& c : cases) {
        TUniSoubor s;
        otevri_soubor(s, dir.Put("u.txt", Utf16File(c.text)), false);
        EXPECT_EQ(Words(s), c.words) << c.name;
    }
}

TEST(UniSoubor, EmptyShortAndMissingFilesAreEmpty) {
    test::TempFolder dir;
    // Nothing, half a mark, the mark alone, and the mark with half a code unit. The last literal
    // is split because "a" would otherwise be read as part of the hex escape.
    for (const std::string& bytes : {std::string(), std::string("\xFF"), std::string("\xFF\xFE"),
                                     std::string("\xFF\xFE"
                                                 "a",
                                                 3)}) {
        TUniSoubor s;
        otevri_soubor(s, dir.Put("e.txt", bytes), false);
        EXPECT_EQ(s.Len, 0) << bytes.size();
        EXPECT_EQ(cti_slovo(s), std::u16string(1, u'\0'));
        EXPECT_EQ(s.Pos, 0);
    }
    TUniSoubor s;
    otevri_soubor(s, dir / "none.txt", false);
    EXPECT_EQ(s.Len, 0);
}

TEST(UniSoubor, NumbersAndBooleans) {
    test::TempFolder dir;
    TUniSoubor s;
    otevri_soubor(s, dir.Put("n.txt", Utf16File(u"42 -3 TRUE FALSE true 7x")), false);
    // Len counts code units without the mark: 19 in the six words and 5 blanks between them.
    EXPECT_EQ(s.Len, 24);
    EXPECT_EQ(cti_integer(s), 42);
    EXPECT_EQ(cti_integer(s), -3);
    EXPECT_TRUE(cti_TrueFalse(s));
    EXPECT_FALSE(cti_TrueFalse(s));
    try {
        cti_TrueFalse(s);
        FAIL();
    } catch (const EReadException& e) {
        EXPECT_STREQ(e.what(), "Expected 'TRUE' or 'FALSE', but 'true' found.");
    }
    // "7x" is not read as 7; the whole word must be a number.
    EXPECT_THROW(cti_integer(s), EConvertError);
    zavri_soubor(s);
    EXPECT_EQ(s.Len, 0);
    EXPECT_TRUE(s.Chars.empty());
}

// Keeps the lines it is handed and checks that the user pointer given to LoadFromStream arrives
// unchanged.
class LineCollector : public TKRAM3_TextReader {
public:
    void Process(const std::string& line, void* user) override {
        lines.push_back(line);
        EXPECT_EQ(user, this);
    }
    std::vector<std::string> lines;
};

TEST(Kram3TextReader, HandsOverEveryLineWithText) {
    std::string text = "skip\n  A 1  \r\n\r\n\n   \n\tB\rC";
    TMemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
    // Skips the five bytes of "skip\n"; reading starts at the current position, not at the
    // beginning.
    stream.SetPosition(5);
    LineCollector r;
    r.LoadFromStream(stream, &r);
    // Leading blanks go and trailing ones stay, yet a line of blanks alone arrives whole. Empty
    // lines are dropped, and "C" counts without a line end.
    EXPECT_EQ(r.lines, (std::vector<std::string>{"A 1  ", "   ", "B", "C"}));
}

TEST(Kram3TextReader, SplitLine) {
    std::string command, params;
    // Without a blank there is no command: the result is false and the whole line lands in params.
    EXPECT_FALSE(TKRAM3_TextReader::SplitLine("SPEED", command, params));
    EXPECT_EQ(command, "");
    EXPECT_EQ(params, "SPEED");
    EXPECT_TRUE(TKRAM3_TextReader::SplitLine("SPEED   12", command, params));
    EXPECT_EQ(command, "SPEED");
    EXPECT_EQ(params, "12");
    EXPECT_TRUE(TKRAM3_TextReader::SplitLine("A b c", command, params));
    EXPECT_EQ(params, "b c");
}

} // namespace
} // namespace kelm
