// A mission's numbered texts: the line rules, line ends, refused files, and a mission without
// the file keeping the texts of the one before.
#include "core/text/local_lang.h"
#include "core/text/tests/test_dir.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

bool Load(const std::string& bytes) {
    TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return LoadLocalLang(stream);
}

TEST(LocalLang, LinesFollowTheNumberEqualsTextRule) {
    struct Case {
        const char16_t* line;
        int64_t id;
        const char16_t* text; // nullptr: the line stores nothing
    } cases[] = {
        {u"12 = word", 12, u"word"},
        {u"12x = word", 12, nullptr},
        {u"-1 = word", -1, nullptr},
        {u"40001 = word", 40001, nullptr},
        {u"40000=last", 40000, u"last"},
        {u"0=", 0, u""},
        {u"7 = a=b = c", 7, u"a=b = c"},
        {u"\t 8\t=\t tab \t", 8, u"tab"},
        {u"9 word", 9, nullptr},
        {u"= word", 0, nullptr},
        {u"99999999999999999999999=x", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
        ASSERT_TRUE(Load(test::Wri(std::u16string(c.line) + u"\r")));
        EXPECT_EQ(GetLocalLang(c.id), c.text ? c.text : u"");
        // Nothing else was stored.
        if (c.id != 0) {
            EXPECT_EQ(GetLocalLang(0), u"");
        }
    }
}

TEST(LocalLang, CrEndsLinesAndLfIsDropped) {
    // CR LF pairs; a last line without CR; a later line of a number replaces the earlier one.
    ASSERT_TRUE(Load(test::Wri(u"1=one\r\n2=two\r\n1=uno\r\n3=th\nree")));
    EXPECT_EQ(GetLocalLang(1), u"uno");
    EXPECT_EQ(GetLocalLang(2), u"two");
    EXPECT_EQ(GetLocalLang(3), u"three");

    // LF alone ends no line: the whole file is one line.
    ASSERT_TRUE(Load(test::Wri(u"1=one\n2=two\n")));
    EXPECT_EQ(GetLocalLang(1), u"one2=two");
    EXPECT_EQ(GetLocalLang(2), u"");

    // An odd last byte is no code unit.
    ASSERT_TRUE(Load(test::Wri(u"5=five") + "x"));
    EXPECT_EQ(GetLocalLang(5), u"five");

    // Out-of-range numbers read as empty.
    EXPECT_EQ(GetLocalLang(-1), u"");
    EXPECT_EQ(GetLocalLang(40001), u"");
}

TEST(LocalLang, EmptyShortAndMissingFiles) {
    ASSERT_TRUE(Load(test::Wri(u"4=four")));
    // Shorter than the byte-order mark: refused, the texts stay.
    EXPECT_FALSE(Load("\xFF"));
    EXPECT_FALSE(Load(""));
    EXPECT_EQ(GetLocalLang(4), u"four");
    // Only the byte-order mark: the table is emptied.
    EXPECT_TRUE(Load("\xFF\xFE"));
    EXPECT_EQ(GetLocalLang(4), u"");

    // Through the file loader: a mission without the file keeps the texts of the one before.
    test::TempFolder dir;
    const std::string with = dir.Put("m1/locallang.wri", test::Wri(u"12 = hello\r"));
    EXPECT_TRUE(LoadLocalLangFile(with));
    EXPECT_EQ(GetLocalLang(12), u"hello");
    EXPECT_FALSE(LoadLocalLangFile(dir / "m2/locallang.wri"));
    EXPECT_EQ(GetLocalLang(12), u"hello");
}

} // namespace
} // namespace kelm
