// TUnicodeStringList: items, case-blind look-up and the lines of ".wri" files.
#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "core/text/tests/test_dir.h"
#include "core/text/unicode_string_list.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelm {
namespace {

using test::Wri;

// Checks the items of TUnicodeStringList, its look-up through an 8-bit code page, and loading,
// where ".wri" data is cut into lines by rules of its own. Lines copies a list out so that its
// whole content compares at once. The last test points the globals EXEDir and GameFileHooks at its
// own folder and stubs, and puts them back at the end.
std::vector<std::u16string> Lines(const TUnicodeStringList& L) {
    std::vector<std::u16string> Out;
    for (int32_t i = 0; i < L.Count(); ++i)
        Out.push_back(L.Strings(i));
    return Out;
}

TEST(UnicodeStringListTest, WriLines) {
    struct Case {
        const char* Name;
        std::u16string Text;
        std::vector<std::u16string> Expected;
    };
    // A carriage return ends a line, while a line feed starts the current one afresh:
    // "one\ntwo\nthree" leaves only "three". In a CR LF pair nothing has been gathered yet when
    // the line feed comes, so nothing is lost.
    const Case Cases[] = {
        {"crlf with an empty line", u"Tank\r\n\r\nJeep\r\n", {u"Tank", u"", u"Jeep"}},
        {"line feeds alone", u"one\ntwo\nthree", {u"three"}},
        {"last line without end", u"a\r\nb", {u"a", u"b"}},
        {"ends with a carriage return", u"a\r", {u"a"}},
        {"carriage returns alone", u"a\rb\r", {u"a", u"b"}},
        {"empty", u"", {}},
    };
    for (const auto& C : Cases) {
        TUnicodeStringList L;
        // Every case starts with an item in the list, so even the empty text has to clear it.
        L.Add(u"old contents");
        L.LoadFromWriData(Wri(C.Text));
        EXPECT_EQ(Lines(L), C.Expected) << C.Name;
    }
    TUnicodeStringList L;
    // The text holds a zero byte, so its length is given: two bytes of mark, two for "A" and one
    // left over.
    L.LoadFromWriData(std::string("\xFF\xFE"
                                  "A\0B",
                                  5)); // an odd last byte is no code unit
    EXPECT_EQ(Lines(L), std::vector<std::u16string>{u"A"});
    L.LoadFromWriData("\xFF");
    EXPECT_EQ(L.Count(), 0);
}

TEST(UnicodeStringListTest, ItemsAndIndexOf) {
    TUnicodeStringList L;
    int Tag = 0;
    EXPECT_EQ(L.Add(u"TANK"), 0);
    EXPECT_EQ(L.AddObject(u"Jeep", &Tag), 1);
    // Inserting at 0 moves the others up: "TANK" is now at 1 and "Jeep", with its object, at 2.
    L.InsertObject(0, u"\u00c9cole", nullptr);
    EXPECT_EQ(L.IndexOf(u"tank"), 1);
    EXPECT_EQ(L.IndexOf(u"Tank"), 1);
    EXPECT_EQ(L.IndexOf(u"\u00e9cole"), 0);
    EXPECT_EQ(L.IndexOf(u"Tan"), -1);
    EXPECT_EQ(L.GetObj(2), &Tag);
    // SetString changes the text only. The object stays and is found at index 1 once item 0 is
    // deleted.
    L.SetString(2, u"Truck");
    L.Delete(0);
    EXPECT_EQ(Lines(L), (std::vector<std::u16string>{u"TANK", u"Truck"}));
    EXPECT_EQ(L.Objects(1), &Tag);
    EXPECT_THROW(L.GetString(2), EUnicodeListException);
    EXPECT_THROW(L.Delete(-1), EUnicodeListException);
    EXPECT_THROW(L.InsertObject(3, u"x", nullptr), EUnicodeListException);
    L.Clear();
    EXPECT_EQ(L.Count(), 0);
}

TEST(UnicodeStringListTest, IndexOfComparesInTheCodePage) {
    TUnicodeStringList L;
    L.Add(u"\u00c9COLE");
    L.Add(u"\u0416uk");
    EXPECT_EQ(L.IndexOf(u"\u00e9cole"), 0);
    // Letters the 8-bit code page lacks all read as "?" there.
    EXPECT_EQ(L.IndexOf(u"\u0414uk"), 1);
    // A real question mark matches too, since the stored first letter also became "?"; "UK" equals
    // "uk" because case is ignored.
    EXPECT_EQ(L.IndexOf(u"?UK"), 1);
}

TEST(UnicodeStringListTest, LoadFromFileThroughTheFileHooks) {
    const test::TempFolder Folder;
    const std::string Dir = Folder.Str();
    std::filesystem::create_directories(Dir + "Texts");
    const std::string SavedExeDir = EXEDir;
    EXEDir = Dir;
    ResetGameFileHooks();
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is loaded. Its name is lower case, while the load below uses "Names.WRI" and a backslash.
    std::ofstream(Dir + "Texts/names.wri", std::ios::binary) << Wri(u"Tank\r\nJeep\r\n");
    std::ofstream(Dir + "Texts/plain.txt", std::ios::binary) << "Caf\xe9\r\nTwo\nThree";

    TUnicodeStringList L;
    L.LoadFromFile("Texts\\Names.WRI");
    EXPECT_EQ(Lines(L), (std::vector<std::u16string>{u"Tank", u"Jeep"}));
    // A missing ".wri" file leaves an empty list, without the two earlier items; a missing ".txt"
    // file throws instead.
    L.LoadFromFile("Texts\\missing.wri");
    EXPECT_EQ(L.Count(), 0);
    L.LoadFromFile("Texts\\plain.txt");
    // In plain text a lone line feed does end a line, and the byte E9 is read through the code
    // page.
    EXPECT_EQ(Lines(L), (std::vector<std::u16string>{u"Caf\u00e9", u"Two", u"Three"}));
    EXPECT_THROW(L.LoadFromFile("Texts\\missing.txt"), EInOutError);

    // A file the stacks hold but cannot read is an error, not an empty list.
    GameFileHooks.Exists = [](const std::string&) { return true; };
    GameFileHooks.ReadFile = [](const std::string&, bool, std::vector<uint8_t>&) { return false; };
    try {
        L.LoadFromFile("Texts\\broken.wri");
        ADD_FAILURE() << "no exception";
    } catch (const EUnicodeListException& E) {
        EXPECT_STREQ(E.what(), "Cannot open Texts\\broken.wri");
    }

    // Both globals outlive the test; later tests would otherwise look in this folder and get the
    // failing stubs.
    EXEDir = SavedExeDir;
    ResetGameFileHooks();
}

} // namespace
} // namespace kelm
