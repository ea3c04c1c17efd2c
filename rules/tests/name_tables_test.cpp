// The UTF-16 name tables: numbered names, vehicle component names, the exclamation subtitles,
// the mode and language folders, and their errors.
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "platform/utf.h"
#include "rules/name_tables.h"
#include "rules/tests/rules_fixture.h"

#include <gmock/gmock.h>

namespace kelm {
namespace {

using testing::HasSubstr;

class NameTablesTest : public test::RulesTest {
protected:
    // A UTF-16 file with its byte-order mark, from UTF-8 text.
    void PutWri(const std::string& name, const std::string& utf8) {
        const std::u16string text = platform::Utf8ToUtf16(utf8);
        // The mark FF FE announces the low byte first, and the loop writes each unit in that
        // order.
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        Put("data\\gameinit\\" + name + ".wri", bytes);
    }
    // A load that succeeds gives a text too, so a missing error shows up as a plain mismatch in
    // the comparison.
    std::string LoadError() {
        try {
            read_gameinit();
        } catch (const Exception& e) {
            return e.Message();
        }
        return "no error";
    }
};

TEST_F(NameTablesTest, NumberedAndComponentNames) {
    // The second entry 5 replaces the first. Quotes keep a name with spaces together, and the text
    // in braces is skipped.
    PutWri("TechNames", "5 Laser\n5 \"Lasers ✓\" {a comment} 200 Last");
    PutWri("PeopleNames", "1 Soldier 2 Engineer");
    PutWri("BonusNames", "10 Max");
    // The kind word picks the first index: Chassis is 0, Engine 1 and Weapon 3. The number after
    // it is the second index.
    PutWri("VehicleNames", "Chassis 1 Light Engine 0 None Engine 2 Solar Weapon 12 \"Cargo bay\"");
    read_gameinit();
    EXPECT_EQ(defTechNames[5], u"Lasers ✓");
    EXPECT_EQ(defTechNames[200], u"Last");
    EXPECT_EQ(defPeopleNames[2], u"Engineer");
    EXPECT_EQ(defBonusNames[10], u"Max");
    EXPECT_EQ(defVehicleNames[0][1], u"Light");
    EXPECT_EQ(defVehicleNames[1][2], u"Solar");
    EXPECT_EQ(defVehicleNames[3][12], u"Cargo bay");
    EXPECT_EQ(defVehicleNames[1][0], LangGetString(TID_construct_No_engine))
        << "engine 0 is always the language's own text";

    PutWri("PeopleNames", "1 Trooper");
    read_gameinit();
    EXPECT_EQ(defPeopleNames[1], u"Trooper");
    EXPECT_EQ(defPeopleNames[2], u"") << "each load starts from empty tables";
}

TEST_F(NameTablesTest, ExclamationSubtitles) {
    // The entries are written out of order, and EX_Ab must still come first in the list. A lookup
    // gives the name without its EX_ prefix.
    PutWri("Exclamations", "EX_ZZ Last EX_ok \"Order done\" EX_Ab First");
    read_gameinit();
    ASSERT_TRUE(defExclamationsWri);
    EXPECT_EQ((*defExclamationsWri)[0].key, "EX_Ab");
    EXPECT_EQ(exclamation_subtitle("OK"), u"Order done") << "case-blind";
    EXPECT_EQ(exclamation_subtitle("zz"), u"Last");
    EXPECT_EQ(exclamation_subtitle("none"), u"");

    // Without files the list exists but is empty. Only free_gameinit takes the list itself away,
    // so code that runs after it must not rely on the pointer.
    files_.clear();
    read_gameinit();
    ASSERT_TRUE(defExclamationsWri) << "a missing file leaves an empty list";
    EXPECT_EQ(defExclamationsWri->Count(), 0u);
    free_gameinit();
    EXPECT_FALSE(defExclamationsWri);
}

TEST_F(NameTablesTest, ModeFolderCopyIsUsed) {
    PutWri("TechNames", "1 Common");
    // The key is in lower case although the file was put as TechNames: the fixture stores its
    // names that way.
    const std::string common = files_["data\\gameinit\\technames.wri"];
    // Bytes 2 and 3, just after the byte-order mark, are the digit 1. Replacing them makes this
    // copy fill entry 2, which the common file leaves empty. The length is given because the new
    // text contains a zero byte.
    Put("data\\skirmish\\gameinit\\TechNames.wri", std::string(common).replace(2, 2, "2\0", 2));
    skirmish = true;
    read_gameinit();
    EXPECT_EQ(defTechNames[2], u"Common");
}

TEST_F(NameTablesTest, Errors) {
    PutWri("BonusNames", "11 TooFar");
    EXPECT_EQ(LoadError(), "Value 11 out of range 0..10 in data\\gameinit\\BonusNames.wri");
    // The faulty file is emptied before the next case, or its error could come up again in place
    // of the expected one.
    PutWri("BonusNames", "");
    PutWri("TechNames", "x Name");
    EXPECT_EQ(LoadError(), "'x' is not a valid integer value");
    PutWri("TechNames", "");
    // A kind word that is not known fails an assertion, unlike a bad number, which has a message
    // of its own. Only the start of that message is fixed here.
    PutWri("VehicleNames", "Wheel 1 x");
    EXPECT_THAT(LoadError(), HasSubstr("Assertion failure"));
}

} // namespace
} // namespace kelm
