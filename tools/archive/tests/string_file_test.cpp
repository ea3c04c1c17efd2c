// Language string files: loading, the header check, truncation and choosing a language.
#include "core/text/errors.h"
#include "platform/dialog.h"
#include "tools/archive/string_file.h"

#include <gtest/gtest.h>

using namespace kelm;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low size bytes of v, lowest first: 0x0102 with size 2 becomes 02 01.
void Word(Bytes& b, uint32_t v, int size) {
    for (int i = 0; i < size; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// A two-byte count of UTF-16 units comes before the units, with no terminator, so an empty string
// is just two zero bytes.
void Wide(Bytes& b, const std::u16string& s) {
    Word(b, uint32_t(s.size()), 2);
    for (char16_t c : s)
        Word(b, c, 2);
}

struct Lang {
    std::u16string name, code;
    std::vector<std::u16string> lines;
};

// Builds the layout the loader reads: four magic bytes, a two-byte language count, then for each
// language its name, its code, a four-byte line count and the lines.
Bytes File(const std::vector<Lang>& langs, const char* magic = "QVSF") {
    Bytes b(magic, magic + 4);
    Word(b, uint32_t(langs.size()), 2);
    for (const Lang& l : langs) {
        Wide(b, l.name);
        Wide(b, l.code);
        Word(b, uint32_t(l.lines.size()), 4);
        for (const auto& s : l.lines)
            Wide(b, s);
    }
    return b;
}

// The second language has no lines, so a file made from this ends with its four-byte line count;
// the truncation test relies on that.
const std::vector<Lang> Two = {
    {u"English", u"ENG", {u"&File", u"", u"Extract \u00e9"}},
    {u"", u"cze", {}},
};

} // namespace

TEST(StringFile, LoadsEveryLanguageAndIgnoresTrailingBytes) {
    Bytes b = File(Two);
    b.insert(b.end(), {1, 2, 3});
    TStringFile sf;
    EXPECT_EQ(std::string(sf.Magic, 4), "    ");
    sf.LoadFromBytes(b.data(), b.size());
    ASSERT_EQ(sf.LanguageCount, 2);
    ASSERT_EQ(sf.Languages.size(), 2u);
    EXPECT_EQ(sf.Languages[0].Name, u"English");
    EXPECT_EQ(sf.Languages[0].Lines,
              (std::vector<std::u16string>{u"&File", u"", u"Extract \u00e9"}));
    EXPECT_EQ(sf.Languages[1].Name, u"");
    EXPECT_TRUE(sf.Languages[1].Lines.empty());
    // A second load replaces the first.
    Bytes none = File({});
    sf.LoadFromBytes(none.data(), none.size());
    EXPECT_EQ(sf.LanguageCount, 0);
    EXPECT_TRUE(sf.Languages.empty());
}

TEST(StringFile, WrongMagicShowsTheHeaderBoxAndLeavesNoLanguages) {
    TStringFile sf;
    Bytes good = File(Two);
    // Good languages are loaded first, so the empty list below shows that the refused file cleared
    // them.
    sf.LoadFromBytes(good.data(), good.size());
    platform::ScopedDialogScript boxes;
    Bytes lower = File(Two, "qvsf");
    sf.LoadFromBytes(lower.data(), lower.size());
    EXPECT_EQ(sf.LanguageCount, 0);
    EXPECT_TRUE(sf.Languages.empty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "File is not a Kelmfront String File");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Header Incorrect");
    EXPECT_EQ(boxes.Boxes()[0].flags, platform::MB_OK);
}

TEST(StringFile, TruncatedFilesRaiseAndKeepWhatWasRead) {
    Bytes b = File(Two);
    TStringFile sf;
    // Three of the four bytes of the last line count are gone. By then both languages have
    // entries, and the first is complete.
    Bytes cut(b.begin(), b.end() - 3); // inside the second language
    EXPECT_THROW(sf.LoadFromBytes(cut.data(), cut.size()), EInOutError);
    ASSERT_EQ(sf.Languages.size(), 2u);
    EXPECT_EQ(sf.Languages[0].Lines.size(), 3u);
    // Counts far beyond the file are refused before anything is sized.
    Bytes forged{'Q', 'V', 'S', 'F', 1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    // One language with empty name and code claims 2147483647 lines, with no bytes after the
    // count.
    EXPECT_THROW(sf.LoadFromBytes(forged.data(), forged.size()), EInOutError);
    Bytes longText{'Q', 'V', 'S', 'F', 1, 0, 0xFF, 0xFF, 'a', 0};
    // Here the name claims 65535 units and only one follows.
    EXPECT_THROW(sf.LoadFromBytes(longText.data(), longText.size()), EInOutError);
    Bytes tiny{'Q', 'V'};
    EXPECT_THROW(sf.LoadFromBytes(tiny.data(), tiny.size()), EInOutError);
    EXPECT_THROW(sf.LoadFromFile("/nonexistent/pakbrowse.qvsf"), EInOutError);
}

TEST(StringFile, LanguageChoiceIgnoresCaseAndFallsBackToTheFirst) {
    Bytes b = File({{u"English", u"ENG", {}}, {u"Deutsch", u"ger", {}}, {u"Other", u"GER", {}}});
    TStringFile sf;
    sf.LoadFromBytes(b.data(), b.size());
    EXPECT_EQ(sf.LanguageIndex(u"eng"), 0);
    EXPECT_EQ(sf.LanguageIndex(u"GER"), 1); // the first of two equal codes
    // An unknown code gives 0, just as a match with the first language does, so the result alone
    // cannot tell the two apart.
    EXPECT_EQ(sf.LanguageIndex(u"xyz"), 0);
}
