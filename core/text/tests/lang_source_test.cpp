// The readable source of the language table, and the English table of the demo data.
#include "core/text/lang_source.h"
#include "core/text/lang_texts.h"
#include "platform/tests/support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kelm {
namespace {

// Every named text, so that a source is complete; Extra follows.
std::string Complete(const std::string& Extra = "") {
    std::string S;
    for (int32_t ID = 1; ID <= TextIdHighest; ++ID)
        if (!TextIdName(ID).empty())
            S += std::string(TextIdName(ID)) + "=t" + std::to_string(ID) + "\r\n";
    return S + Extra;
}

TEST(LangSourceTest, ReadsNamesNumbersAndComments) {
    std::string Src = "\xEF\xBB\xBF# comment\n\n" + Complete("1050=Unnamed \xC5\xBD\n2000=Far");
    Src.replace(Src.find("TID_KelmitCap=t996"), 18, "TID_KelmitCap=Kelmite*~");
    const LangSource S = ParseLangSource(Src);
    EXPECT_TRUE(S.Errors.empty()) << S.Errors.front();
    ASSERT_EQ(S.Texts.size(), 2000u);
    EXPECT_EQ(S.Texts[0], u"t1");
    EXPECT_EQ(S.Texts[TID_KelmitCap - 1], u"Kelmite*~");
    EXPECT_EQ(S.Texts[1049], u"Unnamed \u017d");
    EXPECT_EQ(S.Texts[1099], u"t1100");
    EXPECT_EQ(S.Texts[1199], u"");
    EXPECT_EQ(S.Texts[1999], u"Far");
}

TEST(LangSourceTest, Faults) {
    const LangSource S = ParseLangSource("TID_Nothing=x\nno equals\n0=zero\n99999=big\n"
                                         "TID_KelmitCap=a\nTID_KelmitCap=b\n");
    ASSERT_GE(S.Errors.size(), 5u);
    EXPECT_EQ(S.Errors[0], "1: unknown text \"TID_Nothing\"");
    EXPECT_EQ(S.Errors[1], "2: no \"=\" in the line");
    EXPECT_EQ(S.Errors[2], "3: unknown text \"0\"");
    EXPECT_EQ(S.Errors[3], "4: unknown text \"99999\"");
    EXPECT_EQ(S.Errors[4], "6: text 996 is given twice");
    // Every other named text is missing.
    EXPECT_EQ(S.Errors.size(), 5u + TextIdCount - 1);
    EXPECT_EQ(S.Errors[5], "missing text for TID_ui_comm_bt_hint_Move");

    // A mod's replacements name only the texts they change; the other faults still count.
    const LangSource R = ParseLangSource("TID_profile_default=Guest\n996=Ore\nbad\n", false);
    EXPECT_EQ(R.Errors, std::vector<std::string>{"3: no \"=\" in the line"});
    EXPECT_EQ(R.GivenIds, (std::vector<int32_t>{TID_profile_default, 996}));
    EXPECT_EQ(R.Texts[TID_profile_default - 1], u"Guest");
    EXPECT_EQ(R.Texts[995], u"Ore");
}

TEST(LangSourceTest, TheEnglishTableOfTheDemoData) {
    // The source tree's data/ folder: the test data folder is core/text/tests/data in it.
    const auto Root = std::filesystem::path(kelm::test::TestDataDir())
                          .parent_path()
                          .parent_path()
                          .parent_path()
                          .parent_path();
    std::ifstream In(Root / "data" / "texts" / "English.txt", std::ios::binary);
    ASSERT_TRUE(In);
    std::stringstream Text;
    Text << In.rdbuf();
    const LangSource S = ParseLangSource(Text.str());
    ASSERT_TRUE(S.Errors.empty()) << S.Errors.front();
    ASSERT_TRUE(LangSetTable(LangBuildTable(VersionOfThisFile, S.Texts)));
    EXPECT_EQ(LangNumItems, TextIdHighest);
    EXPECT_EQ(LangGetString(TID_profile_default), u"Player");
    EXPECT_EQ(LangGetString(TID_KelmitCap), u"Kelmite");
    EXPECT_EQ(LangGetString(TID_KelmitLow), u"kelmite");
    EXPECT_EQ(LangGetString(483), u"Yes");
    EXPECT_EQ(LangGetString(484), u"No");
    for (int32_t ID = 1; ID <= TextIdHighest; ++ID) {
        const std::u16string T = LangGetString(ID);
        EXPECT_EQ(T.empty(), TextIdName(ID).empty()) << ID;
        // Callers without parameters would raise on a placeholder; the button cost, the reward's
        // points and the refusals at a side's limits are the texts their callers format.
        const bool formatted =
            ID == TID_ui_comm_bt_cost || ID == TID_Other_Experience_Exp_Gained ||
            (ID >= TID_msg_computer_vehicles_limit && ID <= TID_msg_spec_profession_limit_max);
        if (!formatted) {
            EXPECT_EQ(T.find(u'%'), std::u16string::npos) << ID;
        }
    }
    LangSetTable({});
}

} // namespace
} // namespace kelm
