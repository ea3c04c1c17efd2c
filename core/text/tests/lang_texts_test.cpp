// Language texts: the table file, the override lists, markers, parameters and the ostrite mode.
#include "core/text/lang_texts.h"
#include "core/text/tests/test_dir.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

using test::Wri;

// The texts, override lists, mode switches and name pairs are globals, so the fixture resets them
// both before and after a test. Leaving out either call would let state leak in from, or out to,
// other tests of the same program.
class LangTextsTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        // An empty table is refused, and a refusal leaves no items, so this call unloads the
        // table. Its false result is expected and ignored.
        LangSetTable({});
        for (TLang* L : {&Lang, &LangOrig, &LangENG, &LangENGOrig})
            L->LangData.clear();
        ForceKelm2Ostr = false;
        GetMissCamp = nullptr;
        MultiLangSibCap.clear();
        MultiLangSibLow.clear();
        KelmOstrWri.reset();
    }
    // Takes the same way as a file: the bytes go through the list's stream reader, which splits
    // the lines, and only then to the override parser.
    static void Override(TLang& List, const std::u16string& FileText) {
        TSUnicodeStringList Lines;
        Lines.LoadFromStream(Wri(FileText));
        LangParseOverrides(List, Lines);
    }
};

TEST_F(LangTextsTest, TableFileLayoutAndMarkers) {
    const std::string Bin = LangBuildTable("AB", {u"Hi", u"X*Y"});
    // The version length (2) takes two bytes and the version two more, then come the count (2) and
    // three offsets of four bytes each, low byte first. The header is 2+2+4+12 = 20 bytes, so the
    // first offset is 0x14. "Hi" takes 4 bytes up to 0x18 and "X*Y" takes 6 up to 0x1E, the end of
    // the file. One offset more than there are texts gives the last text its end, so no text needs
    // a terminator.
    const unsigned char Expected[] = {0x02, 0x00, 0x41, 0x42, 0x02, 0x00, 0x00, 0x00, 0x14, 0x00,
                                      0x00, 0x00, 0x18, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00,
                                      0x48, 0x00, 0x69, 0x00, 0x58, 0x00, 0x2A, 0x00, 0x59, 0x00};
    EXPECT_EQ(Bin, std::string(reinterpret_cast<const char*>(Expected), sizeof Expected));
    ASSERT_TRUE(LangSetTable(Bin));
    EXPECT_EQ(LangNumItems, 2);
    EXPECT_EQ(LangTableVersion(), "AB");
    EXPECT_EQ(LangGetString(1), u"Hi");
    // The table keeps the "*" as written, see 0x2A above. It turns into "|" only when the text is
    // read.
    EXPECT_EQ(LangGetString(2), u"X|Y");
    // Ids start at 1. Zero, one past the count and negative ids give an empty text instead of
    // raising.
    EXPECT_EQ(LangGetString(0), u"");
    EXPECT_EQ(LangGetString(3), u"");
    EXPECT_EQ(LangGetString(-5), u"");
}

TEST_F(LangTextsTest, MarkersWhateverTheLength) {
    // Far longer than an ordinary text, with the markers at the very end, so a conversion that
    // stops at some fixed length would show here.
    std::u16string Long(5000, u'a');
    Long += u"*~";
    ASSERT_TRUE(LangSetTable(LangBuildTable(VersionOfThisFile, {u"A*B~C", Long})));
    EXPECT_EQ(LangGetString(1), u"A|B\rC");
    EXPECT_EQ(LangGetString(2), std::u16string(5000, u'a') + u"|\r");
    // Override texts get the same marker conversion, and id 7 lies past the two texts of the
    // table, so the list alone supplies it.
    Override(Lang, u"7=A*B~C\r\n");
    EXPECT_EQ(LangGetString(7), u"A|B\rC");
}

TEST_F(LangTextsTest, VersionOfLengthZeroTakesOneByte) {
    std::string Bin = LangBuildTable("", {u"Q"});
    // Two bytes of length and one filler byte. Without the filler the third byte would be the low
    // byte of the count, which is 1 here.
    EXPECT_EQ(Bin.substr(0, 3), std::string("\0\0\0", 3));
    ASSERT_TRUE(LangSetTable(Bin));
    EXPECT_EQ(LangGetString(1), u"Q");
}

TEST_F(LangTextsTest, DamagedTablesAreRefused) {
    // This table is 30 bytes long: the count is at 4, the offsets at 8, 12 and 16, and the texts
    // start at 20. The cuts and positions below rely on that.
    const std::string Good = LangBuildTable("AB", {u"Hi", u"X*Y"});
    // Overwrites four bytes with V, low byte first. D is a copy, so Good stays whole for the next
    // case.
    auto WithU32 = [](std::string D, size_t Pos, uint32_t V) {
        std::string Bytes;
        for (int i = 0; i < 4; ++i)
            Bytes += static_cast<char>((V >> (8 * i)) & 0xFF);
        return D.replace(Pos, 4, Bytes);
    };
    // Five bytes end inside the count, 15 inside the second offset, and 29 are one short of the
    // last offset, 30. A count of 0xFFFFFFFF wraps to 0 when one is added in 32 bits. A count of 3
    // makes the bytes of "Hi" pass for a fourth offset. In the last case the offsets run 0x14,
    // 0x1E, 0x18: each lies inside the file, but the second text would have a negative length.
    const std::vector<std::pair<const char*, std::string>> Cases = {
        {"empty", ""},
        {"one byte", std::string(1, '\x02')},
        {"version cut", Good.substr(0, 5)},
        {"offsets cut", Good.substr(0, 15)},
        {"last text cut", Good.substr(0, 29)},
        {"huge count", WithU32(Good, 4, 0xFFFFFFFFu)},
        {"count past offsets", WithU32(Good, 4, 3)},
        {"offset inside header", WithU32(Good, 8, 4)},
        {"offset past the end", WithU32(Good, 16, 200)},
        {"offsets going back", WithU32(WithU32(Good, 12, 0x1E), 16, 0x18)},
    };
    for (const auto& [Name, Data] : Cases) {
        EXPECT_FALSE(LangSetTable(Data)) << Name;
        EXPECT_EQ(LangNumItems, 0) << Name;
        EXPECT_EQ(LangGetString(1), u"") << Name;
    }
    // The undamaged table is still accepted, so the refusals above come from the damage and do not
    // block a later load.
    EXPECT_TRUE(LangSetTable(Good));
}

TEST_F(LangTextsTest, OverrideLines) {
    ASSERT_TRUE(LangSetTable(LangBuildTable("AB", {u"one", u"two", u"three"})));
    // Blanks around the number and the text are cut, and an empty text is stored as one blank.
    // Lines with a number that is no positive integer, or without "=", store nothing.
    Override(Lang, u"12=\r\n 2 = Hello \r\nx=Bad\r\n-1=Bad\r\n1\t=Tab\r\nno equals\r\n\r\n"
                   u"500=Far\r\n3=first\r\n3=second");
    EXPECT_EQ(LangGetString(12), u" ");
    EXPECT_EQ(LangGetString(2), u"Hello");
    EXPECT_EQ(LangGetString(1), u"Tab"); // the tab is removed with the control characters
    EXPECT_EQ(LangGetString(500), u"Far");
    // With false the override lists are passed over, and the table has no text 500.
    EXPECT_EQ(LangGetString(500, false), u"");
    EXPECT_EQ(LangGetString(3), u"first");
    EXPECT_EQ(LangGetString(3, false), u"three");
    // Ids 12, 2, 1 and 500 make four, and both lines for id 3 are kept. The search stops at the
    // first of them.
    EXPECT_EQ(Lang.Count(), 6);
}

TEST_F(LangTextsTest, OverrideListsAreSearchedInOrder) {
    ASSERT_TRUE(LangSetTable(LangBuildTable("AB", {u"t1", u"t2", u"t3", u"t4", u"t5"})));
    // The lists are filled in the reverse of the search order, so the order of loading cannot be
    // what decides. Each list lacks one id more than the one after it in the search, so text n
    // shows which list answered. A CR alone ends a line here.
    Override(LangENGOrig, u"1=engorig\r2=engorig\r3=engorig\r4=engorig");
    Override(LangENG, u"1=eng\r2=eng\r3=eng");
    Override(LangOrig, u"1=orig\r2=orig");
    Override(Lang, u"1=lang");
    EXPECT_EQ(LangGetString(1), u"lang");
    EXPECT_EQ(LangGetString(2), u"orig");
    EXPECT_EQ(LangGetString(3), u"eng");
    EXPECT_EQ(LangGetString(4), u"engorig");
    EXPECT_EQ(LangGetString(5), u"t5");
}

TEST_F(LangTextsTest, Parameters) {
    ASSERT_TRUE(LangSetTable(LangBuildTable(
        "AB", {u"100%%", u"%x", u"%d units of %s, %S left (%D)", u"%d", u"%s", u"50%"})));
    EXPECT_EQ(LangGetString(1, {}), u"100");
    // An unknown placeholder vanishes together with its letter and uses up no parameter, so the
    // empty list does not raise. "%%" and a "%" at the end of the text vanish too.
    EXPECT_EQ(LangGetString(2, {}), u"");
    // Capital and small placeholder letters work alike, and narrow texts are read as UTF-8.
    EXPECT_EQ(LangGetString(3, {12, "oil", u"\u017dluť", -3}),
              u"12 units of oil, \u017dluť left (-3)");
    EXPECT_EQ(LangGetString(3, {1, std::string("crates"), std::u16string(u"none"), 0}),
              u"1 units of crates, none left (0)");
    EXPECT_EQ(LangGetString(6, {}), u"50");

    try {
        // Two parameters for three placeholders: the message names the placeholder left without
        // one, as it is written, and quotes the whole unformatted text.
        LangGetString(3, {5, "oil"});
        FAIL() << "no exception";
    } catch (const ELangFormatException& E) {
        EXPECT_STREQ(E.what(), "Unexpected %S in \"%d units of %s, %S left (%D)\"");
    }
    try {
        LangGetString(4, {});
        FAIL() << "no exception";
    } catch (const ELangFormatException& E) {
        EXPECT_STREQ(E.what(), "Unexpected %d in \"%d\"");
    }
    // Types are not converted: %d takes neither a text nor a real, and %s takes neither a number
    // nor a bool.
    EXPECT_THROW(LangGetString(4, {"text"}), ELangFormatException);
    EXPECT_THROW(LangGetString(4, {2.5}), ELangFormatException);
    EXPECT_THROW(LangGetString(5, {7}), ELangFormatException);
    EXPECT_THROW(LangGetString(5, {true}), ELangFormatException);
    try {
        LangGetString(5, {7});
    } catch (const ELangFormatException& E) {
        // A parameter of the wrong type has its own message, unlike a missing one.
        EXPECT_STREQ(E.what(), "Invalid format parameters");
    }
}

TEST_F(LangTextsTest, OstriteMode) {
    // Long enough to hold both mineral names, 996 and 997. An id sits at index id - 1.
    std::vector<std::u16string> Texts(1117);
    Texts[TID_KelmitCap - 1] = u"Kelmite";
    Texts[TID_KelmitLow - 1] = u"kelmite";
    Texts[0] = u"Kelmite mine";
    Texts[1] = u"Mine kelmite and Kelmite now";
    Texts[2] = u"data/kelmite.bmp and kelmite";
    Texts[3] = u"KELMITE!";
    Texts[4] = u"Kelmite %d";
    ASSERT_TRUE(LangSetTable(LangBuildTable(VersionOfThisFile, Texts)));
    // Must follow LangSetTable, because the mineral names come from the loaded table.
    LangReadMineralNames();
    EXPECT_EQ(MultiLangSibCap, u"Kelmite");

    EXPECT_EQ(LangGetString(1), u"Kelmite mine"); // the mode is off
    ForceKelm2Ostr = true;
    EXPECT_EQ(LangGetString(1), u"Ostrite mine");
    EXPECT_EQ(LangGetString(2), u"Mine ostrite and Ostrite now");
    // With a file path in it the text stays as it is, even the plain word after the path.
    EXPECT_EQ(LangGetString(3), u"data/kelmite.bmp and kelmite");
    // The name is found although its case matches neither of the two names read from the table.
    EXPECT_EQ(LangGetString(4), u"OstrITE!"); // only the first four letters change
    EXPECT_EQ(LangGetString(5, {3}), u"Ostrite 3");
    EXPECT_EQ(LangGetString(TID_KelmitCap), u"Kelmite"); // the names themselves stay

    ForceKelm2Ostr = false;
    // With the switch off the hook decides: 3 turns the mode on and 2 does not. A hook that is
    // null, as at the start of this test, leaves it off.
    GetMissCamp = [] { return 3; };
    EXPECT_EQ(LangGetString(1), u"Ostrite mine");
    GetMissCamp = [] { return 2; };
    EXPECT_EQ(LangGetString(1), u"Kelmite mine");
}

TEST_F(LangTextsTest, OstritePairsAndNamesThatCannotEnd) {
    ForceKelm2Ostr = true;
    KelmOstrWri = std::make_unique<TUnicodeStringList>();
    // The lines go in pairs, the text to find and then its replacement, with blanks around them
    // cut. A pair with nothing to find is skipped.
    KelmOstrWri->Add(u" Kelm-Works ");
    KelmOstrWri->Add(u"Ostr-Works");
    KelmOstrWri->Add(u"");
    KelmOstrWri->Add(u"skipped");
    MultiLangSibCap = u"Kelmite";
    MultiLangSibLow = u"kelmite";
    EXPECT_EQ(Kelm2Ostr(u"Kelm-Works sells kelmite"), u"Ostr-Works sells ostrite");

    // Empty names replace nothing (and must not loop).
    MultiLangSibCap.clear();
    MultiLangSibLow.clear();
    EXPECT_EQ(Kelm2Ostr(u"Kelmite here"), u"Kelmite here");
    // A name the change leaves in place must not loop either.
    MultiLangSibCap = u"Ostrite";
    MultiLangSibLow = u"ostrite";
    EXPECT_EQ(Kelm2Ostr(u"Ostrite and ostrite"), u"Ostrite and Ostrite");
    MultiLangSibCap = u"Os";
    // A name shorter than the four letters is replaced whole.
    EXPECT_EQ(Kelm2Ostr(u"Os"), u"Ostr");
    // A pair that puts the mineral's name back (its result holds its own search text) is
    // applied once.
    KelmOstrWri = std::make_unique<TUnicodeStringList>();
    KelmOstrWri->Add(u"Ostrite");
    KelmOstrWri->Add(u"Ostrite (Kelmite)");
    MultiLangSibCap = u"Kelmite";
    MultiLangSibLow = u"kelmite";
    EXPECT_EQ(Kelm2Ostr(u"Kelmite ore"), u"Ostrite ore");
    // The pairs run before the mineral's name is changed: the pair gives "Ostrite (Kelmite) ore",
    // then the name inside the brackets turns into "Ostrite". In the line above the pair finds
    // nothing, because "Kelmite" has not been changed yet when it runs.
    EXPECT_EQ(Kelm2Ostr(u"Ostrite ore"), u"Ostrite (Ostrite) ore");
}

TEST_F(LangTextsTest, TranslatorsDump) {
    ASSERT_TRUE(LangSetTable(LangBuildTable("AB", {u"A|B\rC", u"two"})));
    Override(Lang, u"1=overridden");
    const std::string D = LangBinTxtData();
    ASSERT_GE(D.size(), 2u);
    EXPECT_EQ(D.substr(0, 2), "\xFF\xFE");
    std::u16string Text;
    // Joins two bytes to a code unit, low byte first. The casts to uint8_t keep a byte above 0x7F
    // from being widened as a negative number.
    for (size_t i = 2; i + 1 < D.size(); i += 2)
        Text.push_back(static_cast<char16_t>(static_cast<uint8_t>(D[i]) |
                                             static_cast<uint8_t>(D[i + 1]) << 8));
    // The dump turns "|" and CR back into "*" and "~", so a CR in the file can only be a line end.
    // Ids past the table's two texts still get a line, with nothing after the "=".
    EXPECT_EQ(Text.substr(0, 16), u"1=A*B~C\r2=two\r3=");
    EXPECT_EQ(Text.substr(Text.size() - 6), u"\r1016=");
    EXPECT_EQ(Text.find(u"overridden"), std::u16string::npos);
    // The dump reads back as an override file with the same texts.
    TSUnicodeStringList Lines;
    Lines.LoadFromStream(D);
    TLang Back;
    LangParseOverrides(Back, Lines);
    ASSERT_EQ(Back.Count(), 1016);
    // The list keeps the markers as they are in the file. They are converted when a text is read.
    EXPECT_EQ(Back.LangData[0].Data, u"A*B~C");
}

TEST(TextIdsTest, ValuesOfTheList) {
    // The ids are positions in the table, so a constant that shifts would show another text. These
    // values pin the list at its start, its end and points between.
    EXPECT_EQ(TID_ui_comm_bt_hint_Move, 1);
    EXPECT_EQ(TID_ui_comm_bt_hint_LR_OilPow, 97);
    EXPECT_EQ(TID_ui_comm_bt_hint_req_LR_OilPow, 98);
    EXPECT_EQ(TID_info_human_Dexterity, 311);
    EXPECT_EQ(TID_profile_default, 419);
    EXPECT_EQ(TID_Main_Menu, 493);
    EXPECT_EQ(TID_InGame_File_menu_Load_game, 590);
    EXPECT_EQ(TID_MultiMsg_Sync_Out, 900);
    EXPECT_EQ(TID_KelmitCap, 996);
    EXPECT_EQ(TID_KelmitLow, 997);
    EXPECT_EQ(TID_Prof_Soldier, 998);
    EXPECT_EQ(TID_Prof_Prakun, 1017);
    EXPECT_EQ(TID_MultiUsePasswordCB, 1043);
    EXPECT_EQ(TID_MultiAvatar_Random, 1100);
    EXPECT_EQ(TID_ACHIEVEMENTS, 1117);
    EXPECT_STREQ(VersionOfThisFile, "40E2100E8AD3FA87");
    EXPECT_EQ(TextIdByName("TID_KelmitCap"), 996);
    EXPECT_EQ(TextIdByName("TID_Nothing"), -1);
    EXPECT_EQ(TextIdName(1117), "TID_ACHIEVEMENTS");
    EXPECT_EQ(TextIdName(1050), "");
    // Every value appears once: 1..1043, then 1100..1117.
    int32_t Named = 0;
    // Runs past 1117, the highest named id, to see that the names stop there.
    for (int32_t V = 1; V <= 1200; ++V) {
        const bool HasName = !TextIdName(V).empty();
        EXPECT_EQ(HasName, V <= 1043 || (V >= 1100 && V <= 1117)) << V;
        if (HasName) {
            ++Named;
            EXPECT_EQ(TextIdByName(TextIdName(V)), V);
        }
    }
    // 1043 + 18 = 1061 names.
    EXPECT_EQ(Named, TextIdCount);
}

} // namespace
} // namespace kelm
