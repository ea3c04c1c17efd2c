// Custom save files: the bytes of small saves, reading them back, slots and index entries as
// variables change type, damaged and foreign files, and the names scripts may give.
#include "core/text/custom_save.h"
#include "core/text/errors.h"
#include "platform/tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Each value is narrowed to one byte, so bytes above 127 such as 0xC0 can be written as plain
// numbers. Zeros are kept, because the string grows byte by byte and does not end at a NUL.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(char(v));
    return out;
}

// The header is 14 bytes: four letters, the version 1, then the counts of texts, numbers, booleans
// and index entries. The version and the counts take two bytes, low byte first. The arguments fill
// just the low bytes, so a count given here can be at most 255.
std::string Header(int str, int num, int boolean, int index) {
    return Bytes({'C', 'S', 'A', 'V', 1, 0, str, 0, num, 0, boolean, 0, index, 0});
}

TEST(CustomSave, SmallSavesAreWrittenByteForByteAndReadBack) {
    test::TempFolder dir;
    // A text slot has a fixed size of 101 bytes: one length byte and 100 bytes of text padded with
    // zeros, here 1 + 2 + 98.
    std::string hiSlot = Bytes({2, 'H', 'i'}) + std::string(98, '\0');
    // The slots come before the index, and an index entry is four bytes starting with the type and
    // then the slot number. 1.5f is 0x3FC00000, so its bytes are 00 00 C0 3F. The text case sets
    // id 1, which also creates an unset entry of four zeros for id 0 and makes the index count 2.
    struct Case {
        const char* name;
        void (*fill)(TCustomSave&);
        std::string bytes;
    } cases[] = {
        {"empty", [](TCustomSave&) {}, Header(0, 0, 0, 0)},
        {"number", [](TCustomSave& s) { s.setVariable(0, 1.5f); },
         Header(0, 1, 0, 1) + Bytes({0, 0, 0xC0, 0x3F}) + Bytes({1, 0, 0, 0})},
        {"text", [](TCustomSave& s) { s.setVariable(1, std::string_view("Hi")); },
         Header(1, 0, 0, 2) + hiSlot + Bytes({0, 0, 0, 0, 3, 0, 0, 0})},
        {"boolean", [](TCustomSave& s) { s.setVariable(0, true); },
         Header(0, 0, 1, 1) + Bytes({1}) + Bytes({2, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomSave save;
        c.fill(save);
        const std::string path = dir / (std::string(c.name) + ".csav");
        save.SaveToFile(path);
        EXPECT_EQ(test::ReadFile(path), c.bytes);

        // Reading into a fresh object and turning it back into bytes shows that loading loses
        // nothing, without comparing field by field.
        TCustomSave back;
        ASSERT_EQ(back.LoadFromFile(path), TCustomSaveLoad::Loaded);
        EXPECT_EQ(back.ToBytes(), c.bytes);
    }
    // One object loads three files in turn, so a load has to replace what the one before it left.
    TCustomSave back;
    back.LoadFromFile(dir / "number.csav");
    EXPECT_EQ(back.Entry(0).TYP, uint8_t(TCustomVarType::Number));
    // Reading a variable takes two steps: the variable's id selects the index entry, and the
    // entry's ID is the slot in the array of its type.
    EXPECT_EQ(back.readNumber(back.Entry(0).ID), 1.5f);
    back.LoadFromFile(dir / "text.csav");
    EXPECT_EQ(back.Entry(0).TYP, uint8_t(TCustomVarType::Unset));
    EXPECT_EQ(back.readString(back.Entry(1).ID), "Hi");
    back.LoadFromFile(dir / "boolean.csav");
    EXPECT_TRUE(back.readBoolean(back.Entry(0).ID));
}

TEST(CustomSave, VariablesKeepOrAppendSlots) {
    TCustomSave save;
    // The index is addressed by variable id, so setting id 5 first has to create entries 0 to 4 as
    // well, giving 6.
    ASSERT_TRUE(save.setVariable(5, 2.0f));
    EXPECT_EQ(save.FIndexCount(), 6);
    for (uint32_t id = 0; id < 5; ++id)
        EXPECT_EQ(save.Entry(id).TYP, uint8_t(TCustomVarType::Unset));

    // Same type: the slot is reused. Another type: a new slot, the old one orphaned.
    save.setVariable(2, 7.0f);
    save.setVariable(2, 8.0f);
    // Slot 0 belongs to variable 5 and slot 1 to variable 2. The 8.0 overwrote the 7.0 in slot 1,
    // so the count stays at 2.
    EXPECT_EQ(save.FNumCount(), 2);
    save.setVariable(2, std::string_view("abc"));
    EXPECT_EQ(save.FNumCount(), 2);
    EXPECT_EQ(save.FStrCount(), 1);
    EXPECT_EQ(save.Entry(2).TYP, uint8_t(TCustomVarType::Text));
    EXPECT_EQ(save.readString(save.Entry(2).ID), "abc");
    EXPECT_EQ(save.readNumber(1), 8.0f); // kept in the file

    // Texts are cut to 100 bytes.
    save.setVariable(3, std::string_view(std::string(150, 'x')));
    EXPECT_EQ(save.readString(save.Entry(3).ID), std::string(100, 'x'));

    // Slots past the arrays read as empty values.
    EXPECT_EQ(save.readString(99), "");
    EXPECT_EQ(save.readNumber(99), 0.0f);
    EXPECT_FALSE(save.readBoolean(99));

    // Id 65535 would need 65536 entries: refused, nothing changes.
    const std::string before = save.ToBytes();
    // Comparing the full bytes before and after shows that the refusal happens before the index
    // grows. Id 65534 is the highest accepted one, as its 65535 entries are the most a two-byte
    // count can hold.
    EXPECT_FALSE(save.setVariable(65535, true));
    EXPECT_EQ(save.ToBytes(), before);
    EXPECT_TRUE(save.setVariable(65534, true));
    EXPECT_EQ(save.FIndexCount(), 65535);
}

TEST(CustomSave, ForeignShortAndMissingFilesLoadEmpty) {
    test::TempFolder dir;
    // The length byte claims 200 while the slot has room for 100, so a reader that believed it
    // would run into the bytes that follow.
    const std::string textSlot = Bytes({200}) + std::string(100, 'y');
    // A wrong magic or version gives NotASave, while a file with the right start but too few bytes
    // gives Damaged. In the last case two numbers need 8 bytes and 7 are there.
    struct Case {
        const char* name;
        std::string bytes;
        TCustomSaveLoad result;
    } cases[] = {
        {"version 2", Bytes({'C', 'S', 'A', 'V', 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         TCustomSaveLoad::NotASave},
        {"other magic", Bytes({'C', 'S', 'A', 'W', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         TCustomSaveLoad::NotASave},
        {"short header", Bytes({'C', 'S', 'A', 'V', 1, 0}), TCustomSaveLoad::Damaged},
        {"counts past the end", Header(0xFF, 0xFF, 0xFF, 0xFF) + std::string(20, '\0'),
         TCustomSaveLoad::Damaged},
        {"one number short", Header(0, 2, 0, 0) + std::string(7, '\0'), TCustomSaveLoad::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomSave save;
        // The save holds a variable before the load, so the check for an empty header shows that a
        // failed load also drops the earlier contents.
        save.setVariable(0, true);
        EXPECT_EQ(save.LoadFromFile(dir.Put("f.csav", c.bytes)), c.result);
        EXPECT_EQ(save.ToBytes(), Header(0, 0, 0, 0));
    }
    TCustomSave save;
    EXPECT_EQ(save.LoadFromFile(dir / "none.csav"), TCustomSaveLoad::Missing);
    EXPECT_EQ(save.FIndexCount(), 0);

    // A length byte over 100 reads as 100; an entry pointing past its array reads empty.
    ASSERT_EQ(save.LoadFromFile(dir.Put("g.csav", Header(1, 0, 0, 2) + textSlot +
                                                      Bytes({3, 0, 0, 0, 3, 9, 0, 0}))),
              TCustomSaveLoad::Loaded);
    EXPECT_EQ(save.readString(save.Entry(0).ID), std::string(100, 'y'));
    EXPECT_EQ(save.readString(save.Entry(1).ID), "");
    // Writing to that entry gives it a real slot.
    save.setVariable(1, std::string_view("z"));
    // The entry pointed to slot 9 while one text slot existed. The write therefore appends slot 1
    // and redirects the entry to it.
    EXPECT_EQ(save.Entry(1).ID, 1);
    EXPECT_EQ(save.readString(1), "z");
}

TEST(CustomSave, ManagerOwnsTheOpenSaves) {
    test::TempFolder dir;
    TCustomSaveManager m;
    // A missing file still yields a usable empty save, so the caller gets a pointer and not null.
    TCustomSave* a = m.LoadSave(dir / "missing.csav");
    EXPECT_EQ(a->FIndexCount(), 0);
    auto own = std::make_unique<TCustomSave>();
    // The raw pointer is taken before the move, because own is empty afterwards. The object itself
    // stays at the same address inside the manager.
    TCustomSave* b = own.get();
    m.AddSave(std::move(own));
    EXPECT_EQ(m.Count(), 2u);
    TCustomSave stranger;
    // A save the manager does not hold and a null pointer are both ignored, and the count stays at
    // 2.
    m.RemoveSave(&stranger);
    m.RemoveSave(nullptr);
    EXPECT_EQ(m.Count(), 2u);
    m.RemoveSave(a);
    // After RemoveSave the pointer serves just as a value to look up and must not be dereferenced.
    EXPECT_FALSE(m.Contains(a));
    EXPECT_TRUE(m.Contains(b));
    m.Clear();
    EXPECT_EQ(m.Count(), 0u);
}

TEST(CustomSave, NamesStayInTheirFolder) {
    // The refused names cover the empty name, the two dot entries, both kinds of separator, a
    // drive colon and a control character. CustomSaveFileName raises for the same names instead of
    // building a path.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd", "C:x", "a\nb"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(IsPlainFileName(bad));
        EXPECT_THROW(CustomSaveFileName("/p/", bad), EInOutError);
    }
    EXPECT_FALSE(IsPlainFileName(std::string(201, 'a')));
    // Two leading dots are fine when more follows, since just the exact names "." and ".." are
    // refused. Bytes above 127 are accepted too.
    for (const char* good : {"progress", "my save 2", "..x", "ünï"})
        EXPECT_TRUE(IsPlainFileName(good)) << good;
    EXPECT_EQ(CustomSaveFileName("/p/", "progress"), "/p/CustomSaves/progress.csav");
}

} // namespace
} // namespace kelm
