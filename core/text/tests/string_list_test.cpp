// TStringList: ordering, duplicates, text forms, name=value items and files.
#include "core/text/string_list.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace kelm {
namespace {

// Exercises TStringList through its public calls: editing by index, look-up, sorted insertion,
// line text and comma text, name=value items, and a round trip through a file. Items copies a list
// into a vector, so that one expectation compares the whole content and a failure prints every
// item. Each test builds its own lists, and only the last one touches the disk, in a temporary
// folder.
std::vector<std::string> Items(const TStringList& l) {
    std::vector<std::string> v;
    for (int32_t i = 0; i < l.Count(); ++i)
        v.push_back(l[i]);
    return v;
}

TEST(StringList, AddInsertDeleteAndIndexErrors) {
    TStringList l;
    EXPECT_EQ(l.Add("b"), 0);
    EXPECT_EQ(l.Add("c"), 1);
    l.Insert(0, "a");
    // An index equal to Count() appends: three items are held, so 3 is still valid here. Delete
    // has no such extra position and refuses 3 below.
    l.Insert(3, "d");
    EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "b", "c", "d"}));
    l.Delete(1);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_THROW(l.Delete(3), EStringListError);
    EXPECT_THROW(l.Strings(-1), EStringListError);
    EXPECT_THROW(l.Insert(5, "x"), EStringListError);
    try {
        l.Strings(7);
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (7)");
    }
    // Move takes the item out and puts it back at its final index, so a,c,d becomes c,d,a.
    // Exchange swaps only the two ends and leaves "d" in place.
    l.Move(0, 2);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"c", "d", "a"}));
    l.Exchange(0, 2);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"a", "d", "c"}));
}

TEST(StringList, IndexOfHonoursCaseSensitivity) {
    TStringList l;
    l.Add("Tank");
    l.Add("jeep");
    EXPECT_EQ(l.IndexOf("TANK"), 0);
    EXPECT_EQ(l.IndexOf("missing"), -1);
    // The switch works on items already in the list; nothing has to be added again.
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf("TANK"), -1);
    EXPECT_EQ(l.IndexOf("Tank"), 0);
}

TEST(StringList, SortedListKeepsOrderAndAnswersDuplicates) {
    TStringList l;
    l.SetSorted(true);
    for (const char* s : {"delta", "Alpha", "charlie", "bravo"})
        l.Add(s);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"}));
    // dupIgnore (the default): the existing index, nothing added.
    EXPECT_EQ(l.Add("BRAVO"), 1);
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.IndexOf("CHARLIE"), 2);
    // A position chosen by the caller could break the order, so a sorted list refuses both Insert
    // and SetStrings, even at index 0.
    EXPECT_THROW(l.Insert(0, "x"), EStringListError);
    EXPECT_THROW(l.SetStrings(0, "x"), EStringListError);

    l.SetDuplicates(TDuplicates::dupError);
    EXPECT_THROW(l.Add("delta"), EStringListError);
    l.SetDuplicates(TDuplicates::dupAccept);
    EXPECT_EQ(l.Add("bravo"), 1); // goes before the equal one
    EXPECT_EQ(l.Count(), 5);

    // A failed Find still reports where the text would go. The list is now Alpha, bravo, bravo,
    // charlie, delta, and "bz" belongs between the second bravo and charlie, at 3.
    int32_t index = -1;
    EXPECT_FALSE(l.Find("bz", index));
    EXPECT_EQ(index, 3);
}

TEST(StringList, SettingSortedSortsExistingItems) {
    TStringList l;
    // Each object is just the character code of its own string cast to a pointer and never
    // dereferenced, so a pair torn apart by the sort shows up.
    for (const char* s : {"9", "1", "5", "3", "7", "2"})
        l.AddObject(s, reinterpret_cast<void*>(static_cast<uintptr_t>(s[0])));
    l.SetSorted(true);
    EXPECT_EQ(Items(l), (std::vector<std::string>{"1", "2", "3", "5", "7", "9"}));
    for (int32_t i = 0; i < l.Count(); ++i) // objects travel with their strings
        EXPECT_EQ(reinterpret_cast<uintptr_t>(l.Objects(i)), static_cast<uintptr_t>(l[i][0]));
}

TEST(StringList, TextSplitsEveryLineEndAndJoinsWithCrLf) {
    TStringList l;
    l.SetText("one\r\ntwo\nthree\rfour\r\n\r\nsix");
    EXPECT_EQ(Items(l), (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));
    // Every item gets a CR LF, the last one too, although the input had no line end after "six".
    EXPECT_EQ(l.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n\r\nsix\r\n");
    // Empty text gives no items at all, not one empty item.
    l.SetText("");
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Text(), "");
}

TEST(StringList, CommaTextTable) {
    struct Case {
        const char* text;
        std::vector<std::string> items;
        // What CommaText() writes for the items. It may differ from the input: "a b" comes back as
        // "a,b". A single empty item is written as a pair of quotes, which keeps it apart from an
        // empty list.
        const char* back;
    };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}, "a,b,c"},
        {"  a , b ", {"a", "b"}, "a,b"},
        {"\"two words\",x", {"two words", "x"}, "\"two words\",x"},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {"a b", {"a", "b"}, "a,b"}, // a blank ends an unquoted item
        {"a,", {"a", ""}, "a,"},
        {"a,,b", {"a", "", "b"}, "a,,b"},
        {"\"\"", {""}, "\"\""},
        {"\"open", {"open"}, "open"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        TStringList l;
        l.SetCommaText(c.text);
        EXPECT_EQ(Items(l), c.items) << c.text;
        EXPECT_EQ(l.CommaText(), c.back) << c.text;
    }
}

TEST(StringList, NamesAndValues) {
    TStringList l;
    l.Add("Width=800");
    l.Add("plain");
    // Only the first "=" separates name and value, so the value is "a=b".
    l.Add("Title=a=b");
    EXPECT_EQ(l.Names(0), "Width");
    EXPECT_EQ(l.Names(1), "");
    EXPECT_EQ(l.Values("width"), "800");
    EXPECT_EQ(l.Values("Title"), "a=b");
    // An item without "=" has no name, so asking for its whole text finds no value.
    EXPECT_EQ(l.Values("plain"), "");
    EXPECT_EQ(l.ValueFromIndex(2), "a=b");
    // An existing name is changed in place, at index 0; an unknown one is added at the end.
    l.SetValues("Width", "1024");
    l.SetValues("Height", "768");
    EXPECT_EQ(Items(l),
              (std::vector<std::string>{"Width=1024", "plain", "Title=a=b", "Height=768"}));
    // Setting an empty value removes the item, which takes the count from 4 to 3.
    l.SetValues("Title", "");
    EXPECT_EQ(l.IndexOfName("Title"), -1);
    EXPECT_EQ(l.Count(), 3);
}

TEST(StringList, SaveAndLoadRoundTripAndMissingFile) {
    namespace fs = std::filesystem;
    const test::TempFolder folder;
    const fs::path& dir = folder.Path();
    std::string file = (dir / "list.txt").string();
    TStringList l;
    l.Add("first");
    l.Add("");
    l.Add("third");
    l.SaveToFile(file);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(raw, "first\r\n\r\nthird\r\n");
    TStringList back;
    // The old item shows that loading replaces the content.
    back.Add("old");
    back.LoadFromFile(file);
    EXPECT_EQ(Items(back), Items(l));
    // Only the target remains: the temporary file was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // Names as the game writes them: either separator, any letter case.
    TStringList blind;
    blind.LoadFromFile(dir.string() + "\\LIST.TXT");
    EXPECT_EQ(Items(blind), Items(l));

    EXPECT_THROW(back.LoadFromFile((dir / "missing.txt").string()), EFOpenError);
    EXPECT_THROW(l.SaveToFile((dir / "no_such_folder" / "x.txt").string()), EFCreateError);
}

} // namespace
} // namespace kelm
