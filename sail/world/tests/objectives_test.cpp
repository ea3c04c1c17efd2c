// The objectives blocks, the campaign hints and the map change as scripts use them.
#include "core/text/unicode_string_list.h"
#include "core/text/wide_string.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/unit_table.h"
#include "sail/world/objectives.h"
#include "session/mission_texts.h"
#include "world_fixture.h"

namespace kelm::test {
namespace {

class ObjectivesTest : public WorldScriptTest {
protected:
    std::vector<std::vector<std::u16string>> shown;
    std::vector<std::u16string> hints;
    void SetUp() override {
        WorldScriptTest::SetUp();
        MissionObjectivesSource.clear();
        MissionObjectives.clear();
        SailObjectiveHooks.show_objectives = [this](const auto& lines) { shown.push_back(lines); };
        DisplayTextHooks.AddHint = [this](const std::u16string& t, int32_t, int32_t, int32_t,
                                          int32_t) { hints.push_back(t); };
        GameOptions.AutoMissionObjectives = true;
        mission_strings = {u"# start",
                           u"ADD SECONDARY s1",
                           u"Find the well",
                           u"ADD MAIN m1",
                           u"Hold the ford",
                           u"ADD OPTIONALY o1",
                           u"One",
                           u"ADD optional o2",
                           u"Two",
                           u"#",
                           u"# done",
                           u"OUT M1",
                           u"#",
                           u"# quiet",
                           u"ADD MAIN m2",
                           u"Later",
                           u"DND",
                           u"#",
                           u"# again",
                           u"DND",
                           u"ADD PRIMARY m3",
                           u"Third",
                           u"CHG S1",
                           u"Find two wells",
                           u"DEL O2",
                           u"DEL NONE",
                           u"#",
                           u"# bad",
                           u"ADD WHATEVER w",
                           u"ignored",
                           u"#"};
    }
    void TearDown() override {
        SailObjectiveHooks = {};
        DisplayTextHooks.AddHint = nullptr;
        GameOptions.AutoMissionObjectives = false;
        mission_strings.clear();
        hint_strings.reset();
        mission_campaign = mission_number = 0;
        WorldScriptTest::TearDown();
    }
    std::string States() {
        std::string out;
        for (const auto& o : MissionObjectivesSource)
            out += std::to_string(o.typ) + o.state + WideToAnsi(o.ident) + " ";
        return out;
    }
};

TEST_F(ObjectivesTest, BlocksAddCrossOutChangeAndDelete) {
    EXPECT_EQ(Eval({"ChangeMissionObjectives('nothing')", "ChangeMissionObjectives('Start')"}),
              (Log{"0", "1"}));
    // Main before secondary; OPTIONALY and OPTIONAL both type 2 with the same identifier form.
    EXPECT_EQ(States(), "1OM1 2OO1 2OO2 3OS1 ");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0][1], u"NHold the ford");
    EXPECT_EQ(MissionObjectives[1], u"OHold the ford");
    EXPECT_EQ(MissionObjectives.size(), 7u);
    // OUT alone does not pop the list up; DND after the last ADD neither.
    Eval({"ChangeMissionObjectives('done')", "ChangeMissionObjectives('quiet')"});
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(States(), "1XM1 1OM2 2OO1 2OO2 3OS1 ");
    // An ADD after DND shows again; CHG changes a text, DEL removes, unknown names are ignored.
    Eval({"ChangeMissionObjectives('again')"});
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(States(), "1XM1 1OM2 1OM3 2OO1 3OS1 ");
    EXPECT_EQ(MissionObjectivesSource.back().text, u"Find two wells");
    // An unknown type word is the thread's run-time error; nothing is added.
    Eval({"ChangeMissionObjectives('bad')"});
    EXPECT_EQ(States(), "1XM1 1OM2 1OM3 2OO1 3OS1 ");
}

TEST_F(ObjectivesTest, HintsByKeyWithRedirection) {
    EXPECT_EQ(hint_key(1, 5, u"Base"), u"AM05 HINT X BASE");
    // Only the key's ends are trimmed.
    EXPECT_EQ(hint_key(3, 12, u" x "), u"RU12 HINT X  X");
    hint_strings = std::make_unique<TUnicodeStringList>();
    for (const char16_t* l :
         {u"am05 hint x other", u"First", u"", u"[skip", u"Second", u"---", u"AM05 HINT X BASE ",
          u"//xxx am05 hint x other", u"---", u"AM05 HINT X OPEN", u"no end"})
        hint_strings->Add(l);
    // Outside a campaign nothing happens.
    EXPECT_EQ(Eval({"Hint('base')"}), (Log{"---"}));
    mission_campaign = 1;
    mission_number = 5;
    EXPECT_EQ(Eval({"Hint('base')", "HintSpec('open', 2)", "Hint('missing')"}),
              (Log{"1", "---", "0"}));
    ASSERT_EQ(hints.size(), 1u);
    // An empty line is a blank without a line break; the second line, when it is text, gets
    // a second carriage return.
    EXPECT_EQ(hints[0], u"\rFirst \rSecond");
    hint_strings->SetString(2, u"Next");
    EXPECT_EQ(Eval({"Hint('base')"}), (Log{"1"}));
    EXPECT_EQ(hints[1], u"\rFirst\r\rNext\rSecond");
}

TEST_F(ObjectivesTest, ChangeMapTarget) {
    EXPECT_EQ(change_map_target("%/b", "ru03"), "ru03\\b");
    EXPECT_EQ(change_map_target("%_b", "am05"), "am05_b");
    EXPECT_EQ(change_map_target("x/y", "am05"), "x\\y");
}

} // namespace
} // namespace kelm::test
