// UTF-16 helpers: conversions, trimming, paths, folders, case, replacing and buffers.
#include "core/text/errors.h"
#include "core/text/uni_clipboard.h"
#include "core/text/wide_string.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace kelm {
namespace {

// Converts, trims, splits, replaces and copies UTF-16 text, works on folders with it, and compares
// the results with fixed values. The 8-bit conversions depend on one code page shared by the whole
// program, which these tests expect to be 1252; the test that switches it must therefore set it
// back. The folder tests run on the WideFolders fixture, which gives each of them its own
// directory, and the clipboard is checked last.
TEST(WideString, Utf8AndAnsiConversions) {
    // The last character lies outside the basic plane, so it takes two code units in UTF-16 and
    // four bytes in UTF-8.
    const std::u16string text = u"Kelm \u010Dern\u00FD \u20AC \U0001F600";
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
    EXPECT_EQ(Utf16ToUtf8(u"\u00E9"), "\xC3\xA9");
    // An invalid byte becomes one U+FFFD and decoding goes on with the next byte. The literal is
    // split because "b" is a hex digit too.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFD"
              u"b");
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD\uFFFD"); // cut short
    // Half of a surrogate pair has no UTF-8 form, so U+FFFD is written, the bytes EF BF BD.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");

    // The bytes 80 and 9F tell code page 1252 from Latin-1, where they are control codes.
    EXPECT_EQ(AnsiToWide("\x80 \xE9 \x9F"), u"\u20AC \u00E9 \u0178");
    EXPECT_EQ(WideToAnsi(u"\u20AC \u00E9 \u0178 \u010D"), "\x80 \xE9 \x9F ?");
    EXPECT_TRUE(IsWideCharMappableToAnsi(u'\u20AC'));
    EXPECT_TRUE(IsWideCharMappableToAnsi(u'a'));
    EXPECT_FALSE(IsWideCharMappableToAnsi(u'\u010D'));
    EXPECT_FALSE(IsWideCharMappableToAnsi(u'\u30FB'));
}

TEST(WideString, AJapaneseLocaleSwitchesTheConversionsTo1250) {
    struct Case {
        const char* locale;
        int32_t codePage;
    };
    // The language must be exactly "ja", in any letter case, before "_", "@" or the end. "jam"
    // only begins the same way and stays with 1252.
    for (const Case& c : {Case{"ja_JP.UTF-8", 1250}, Case{"ja", 1250}, Case{"JA_JP.eucJP", 1250},
                          Case{"ja@latin", 1250}, Case{"cs_CZ.UTF-8", 1252}, Case{"jam", 1252},
                          Case{"C.UTF-8", 1252}, Case{"", 1252}})
        EXPECT_EQ(StartupCodePage(c.locale), c.codePage) << c.locale;

    // The steps below start from 1252 and return to it, so another starting value ends the test
    // here.
    ASSERT_EQ(AnsiCodePage(), 1252);
    SetAnsiCodePage(1250);
    EXPECT_EQ(AnsiCodePage(), 1250);
    // The same byte reads differently in each page: 8C is U+015A in 1250 but U+0152 in 1252, as
    // the last check shows. Byte 81 has no letter in 1250 and passes through as U+0081.
    EXPECT_EQ(AnsiToWide("\x8C \xA5 \xB9 \xE8 \x80 \x81"),
              u"\u015A \u0104 \u0105 \u010D \u20AC \u0081");
    EXPECT_EQ(WideToAnsi(u"\u010D \u0104 \u00E9 \u0152"), "\xE8 \xA5 \xE9 ?");
    EXPECT_TRUE(IsWideCharMappableToAnsi(u'\u010D'));
    SetAnsiCodePage(932); // not one the game uses: ignored
    EXPECT_EQ(AnsiCodePage(), 1250);
    // Sets the shared page back for the tests that run later.
    SetAnsiCodePage(1252);
    EXPECT_EQ(AnsiToWide("\x8C \xE8"), u"\u0152 \u00E8");
}

TEST(WideString, TrimAndLastChar) {
    EXPECT_EQ(WideTrim(u" \t \r\n "), u"");
    EXPECT_EQ(WideTrim(u"\t a b \n"), u"a b");
    EXPECT_EQ(WideTrimLeft(u"  a "), u"a ");
    EXPECT_EQ(WideTrimRight(u"  a "), u"  a");
    EXPECT_EQ(WideTrim(u"\u00A0x"), u"\u00A0x"); // only codes below 33 go
    EXPECT_EQ(WideLastChar(u""), 0);
    EXPECT_EQ(TntWideLastChar(u"ab"), u'b');
}

TEST(WideString, PathTable) {
    EXPECT_EQ(WideExtractFilePath(u"C:\\a\\b.txt"), u"C:\\a\\");
    EXPECT_EQ(WideExtractFilePath(u"b.txt"), u"");
    // A drive colon ends the path part just as a slash or backslash does.
    EXPECT_EQ(WideExtractFilePath(u"C:b.txt"), u"C:");
    EXPECT_EQ(WideExtractFilePath(u"/home/p/b.txt"), u"/home/p/");
    EXPECT_EQ(WideExcludeTrailingBackslash(u"a\\b\\"), u"a\\b");
    EXPECT_EQ(WideExcludeTrailingBackslash(u"a\\b"), u"a\\b");
    // Positions count from 1, so the backslash of a\b is at 2. Positions 0 and 4 lie outside the
    // string and give false, not an error.
    EXPECT_TRUE(WideIsPathDelimiter(u"a\\b", 2));
    EXPECT_FALSE(WideIsPathDelimiter(u"a\\b", 1));
    EXPECT_FALSE(WideIsPathDelimiter(u"a\\b", 0));
    EXPECT_FALSE(WideIsPathDelimiter(u"a\\b", 4));
    // Any character of the first argument counts as a delimiter; the last one in a\b.c is the dot,
    // at 4. A result of 0 means none was found.
    EXPECT_EQ(WideLastDelimiter(u".\\", u"a\\b.c"), 4);
    EXPECT_EQ(WideLastDelimiter(u":", u"abc"), 0);
}

TEST(WideString, ReplaceTable) {
    struct Case {
        std::u16string s, oldP, newP;
        // Without rfReplaceAll only the first accepted match is replaced.
        uint32_t flags;
        // When true, a match counts only between separators or string ends. In "catalog cat, cat"
        // the first "cat" is passed over without using up the single replacement, so the second
        // one changes.
        bool whole;
        std::u16string result;
    };
    const Case cases[] = {
        {u"cat catalog", u"cat", u"dog", rfReplaceAll, true, u"dog catalog"},
        {u"cat catalog", u"cat", u"dog", rfReplaceAll, false, u"dog dogalog"},
        {u"cat catalog cat", u"cat", u"dog", 0, false, u"dog catalog cat"},
        {u"catalog cat, cat", u"cat", u"dog", 0, true, u"catalog dog, cat"},
        {u"Cat CAT cat", u"cat", u"x", rfReplaceAll | rfIgnoreCase, false, u"x x x"},
        {u"Cat CAT cat", u"cat", u"x", rfReplaceAll, false, u"Cat CAT x"},
        {u"(cat)", u"cat", u"dog", rfReplaceAll, true, u"(dog)"},
        {u"aaa", u"a", u"aa", rfReplaceAll, false, u"aaaaaa"},
        {u"abc", u"", u"x", rfReplaceAll, false, u"abc"},
        {u"bobcat", u"cat", u"dog", rfReplaceAll, true, u"bobcat"},
        // "\u010D" is no separator: the match is inside a word.
        {u"\u010Dcat", u"cat", u"dog", rfReplaceAll, true, u"\u010Dcat"},
        {u"\u010C\u00C1P \u010D\u00E1p", u"\u010D\u00E1p", u"x", rfReplaceAll | rfIgnoreCase, false,
         u"x x"},
    };
    // Replaced text is not searched again, so "aaa" with "a" to "aa" ends at six letters. An empty
    // search text changes nothing.
    for (const Case& c : cases)
        EXPECT_EQ(WideStringReplace(c.s, c.oldP, c.newP, c.flags, c.whole), c.result)
            << Utf16ToUtf8(c.s);
}

TEST(WideString, CaseAndCharacterClasses) {
    EXPECT_EQ(Tnt_WideUpperCase(u"abc \u010D\u00E9\u0436 1"), u"ABC \u010C\u00C9\u0416 1");
    EXPECT_TRUE(IsWideCharSpace(u' '));
    EXPECT_TRUE(IsWideCharSpace(u'\t'));
    EXPECT_FALSE(IsWideCharSpace(u'a'));
    EXPECT_TRUE(IsWideCharPunct(u','));
    EXPECT_TRUE(IsWideCharPunct(u'\u00BF'));
    EXPECT_FALSE(IsWideCharPunct(u'a'));
    EXPECT_FALSE(IsWideCharPunct(u'\u010D'));
}

TEST(WideString, BuffersAndCopies) {
    char16_t* buffer = nullptr;
    // The returned size includes the closing zero: three letters and one more make 4.
    EXPECT_EQ(AllocatePWideChar(u"abc", buffer), 4);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(WCToWS(buffer), u"abc");
    // Empty text gets no buffer at all: the size is 0 and the pointer is null, not a lone zero
    // unit.
    EXPECT_EQ(AllocatePWideChar(u"", buffer), 0);
    EXPECT_EQ(buffer, nullptr);
    AllocatePWideChar(u"xy", buffer);
    FreePWideChar(buffer);
    // The pointer is passed by reference, and freeing sets it to null.
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(WCToWS(nullptr), u"");

    char* ansi = nullptr;
    EXPECT_EQ(AllocatePAnsiChar("hello", ansi), 6);
    EXPECT_STREQ(ansi, "hello");
    FreePAnsiChar(ansi);
    EXPECT_EQ(ansi, nullptr);

    char16_t dest[8];
    // The limit counts characters without the closing zero, so 3 writes four units.
    WStrLCopy(dest, u"abcdef", 3);
    EXPECT_EQ(_WStr(dest), u"abc");
    WStrPLCopy(dest, u"xyz", 10);
    EXPECT_EQ(_WStr(dest), u"xyz");
    // No limit is given here; seven characters and the zero exactly fill the eight units of dest.
    WStrPCopy(dest, u"1234567");
    EXPECT_EQ(_WStr(dest), u"1234567");
}

// The framework builds a new fixture for each test, so each one starts with a fresh folder. dir_
// serves the std::filesystem checks; base_ is the same path in UTF-16 with a closing slash, ready
// for a relative name to be appended.
class WideFolders : public testing::Test {
protected:
    void SetUp() override {
        dir_ = folder_.Path();
        base_ = Utf8ToUtf16(dir_.string()) + u"/";
    }
    test::TempFolder folder_;
    std::filesystem::path dir_;
    std::u16string base_;
};

TEST_F(WideFolders, ForceDirectoriesAndAttributes) {
    // Three levels are made in one call, from a name with backslashes and a letter outside ASCII,
    // which is stored on disk as UTF-8.
    EXPECT_TRUE(WideForceDirectories(base_ + u"Saves\\Deep\\\u010Cesky\\"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "Saves" / "Deep" /
                                              "\xC4\x8C"
                                              "esky"));
    EXPECT_TRUE(WideDirectoryExists(base_ + u"saves\\deep")); // case-blind
    EXPECT_TRUE(WideForceDirectories(base_ + u"Saves"));      // exists: success
    EXPECT_TRUE(WideForceDirectories(u"C:"));                 // a drive: nothing to make
    EXPECT_THROW(WideForceDirectories(u""), EInOutError);
    // A short relative name is a folder like any other: success means it is there.
    const std::filesystem::path cwd = std::filesystem::current_path();
    // Relative names depend on the current directory, which belongs to the whole process, so it is
    // put back right after the two calls.
    std::filesystem::current_path(dir_);
    EXPECT_TRUE(WideForceDirectories(u"ab\\"));
    EXPECT_TRUE(WideForceDirectories(u"c"));
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "ab"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "c"));

    std::ofstream(dir_ / "file.txt") << "data";
    EXPECT_EQ(WideFileGetAttr(base_ + u"file.txt"), faArchive);
    EXPECT_EQ(WideFileGetAttr(base_ + u"Saves"), faDirectory);
    EXPECT_EQ(WideFileGetAttr(base_ + u"missing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(WideDirectoryExists(base_ + u"file.txt"));
}

TEST_F(WideFolders, FindFirstNextSkipsWhatWasNotAskedFor) {
    std::filesystem::create_directories(dir_ / "Sub");
    std::ofstream(dir_ / "a.sav") << "1";
    std::ofstream(dir_ / "B.SAV") << "22";
    std::ofstream(dir_ / "c.txt") << "333";
    // A leading dot makes a file hidden; it shows up only when faHidden is asked for.
    std::ofstream(dir_ / ".hidden.sav") << "4";

    // Runs a whole search and gathers the names in a set, because a directory has no fixed order.
    auto list = [&](const std::u16string& pattern, uint32_t attr) {
        std::set<std::u16string> names;
        TSearchRecW rec;
        int32_t r = WideFindFirst(base_ + pattern, attr, rec);
        while (r == 0) {
            names.insert(rec.Name);
            r = WideFindNext(rec);
        }
        // Once something was found, the loop may end only because the matches ran out. Other codes
        // are accepted only when nothing was found.
        EXPECT_EQ(r == ERROR_NO_MORE_FILES || names.empty(), true);
        WideFindClose(rec);
        return names;
    };
    // The attributes add kinds to the ordinary files instead of filtering them: 0 still lists both
    // files, and faDirectory below adds "Sub" to them. The pattern ignores case, so "B.SAV"
    // matches.
    EXPECT_EQ(list(u"*.sav", 0), (std::set<std::u16string>{u"a.sav", u"B.SAV"}));
    EXPECT_EQ(list(u"*.sav", faHidden),
              (std::set<std::u16string>{u".hidden.sav", u"a.sav", u"B.SAV"}));
    EXPECT_EQ(list(u"*.*", 0), (std::set<std::u16string>{u"a.sav", u"B.SAV", u"c.txt"}));
    EXPECT_EQ(list(u"*", faDirectory),
              (std::set<std::u16string>{u"a.sav", u"B.SAV", u"c.txt", u"Sub"}));
    EXPECT_EQ(list(u"?.txt", 0), (std::set<std::u16string>{u"c.txt"}));

    TSearchRecW rec;
    ASSERT_EQ(WideFindFirst(base_ + u"c.txt", faAnyFile, rec), 0);
    EXPECT_EQ(rec.Size, 3);
    EXPECT_EQ(rec.Attr, faArchive);
    EXPECT_NE(rec.Time, 0);
    EXPECT_EQ(WideFindNext(rec), ERROR_NO_MORE_FILES);
    EXPECT_EQ(WideFindFirst(base_ + u"*.none", faAnyFile, rec), ERROR_FILE_NOT_FOUND);
    // A missing folder is told apart from a folder without matches, which gives
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(WideFindFirst(base_ + u"nofolder\\*.*", faAnyFile, rec), ERROR_PATH_NOT_FOUND);
}

TEST(UniClipboard, WideTextRoundTripsAndStopsAtZero) {
    TUniClipboard clip;
    clip.SetAsWideString(u"Kelm \u010D\u00E1p \U0001F600");
    EXPECT_EQ(clip.GetAsWideString(), u"Kelm \u010D\u00E1p \U0001F600");
    // The explicit length keeps the inner zero and "cd" in the string passed in, so the cut to
    // "ab" comes from the clipboard class and not from the literal.
    clip.SetAsWideString(std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(clip.GetAsWideString(), u"ab");
}

} // namespace
} // namespace kelm
