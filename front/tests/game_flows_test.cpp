// What the game hands the interface scripts around a mission: the questions and objectives, the
// medal screen, the debriefing's data and play time, the debriefing's sampling and the dialogue
// log, and the loading screen's headers, mission numbers, sides and saved-game descriptions.
#include "core/diag/exception.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "drawing/minimap.h"
#include "front/game_dialogs.h"
#include "front/map_view_lua.h"
#include "front/mission_result.h"
#include "front/saved_game_list.h"
#include "front/start_flows.h"
#include "front/tests/interface_lua_scope.h"
#include "lua/tests/lua_test_support.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/unit_classes.h"
#include "sail/world/presentation.h"
#include "session/control/game_session.h"
#include "session/control/saved_game.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

// A quoted Lua string literal of a text without characters to escape, as the host quotes texts.
std::string Q(const std::string& s) {
    return "\"" + s + "\"";
}

// Only a bar in front of an answer is dropped: "|Yes" arrives as Yes, while "No|" keeps its
// trailing one. An empty answer still takes its own index, so three answers give COUNT=3 and the
// empty text at [3].
TEST(GameFlows, TheQuestionListsItsAnswersQuotedWithoutTheirBar) {
    // The question holds the closing bracket of a Lua long string, which would end such a string
    // early. Comparing the whole statement proves that it travels in a quoted literal instead.
    EXPECT_EQ(GameDialogStatement(u"Go ]=====] on?", {u"|Yes", u"No|", u""}, 3),
              "FROMQV_SHOW_GAMEDIALOG({LIST={[1]=" + Q("Yes") + ",[2]=" + Q("No|") +
                  ",[3]=" + Q("") + ",},COUNT=3,FORMID=3,QUESTION=" + Q("Go ]=====] on?") + "});");
    // Without answers no question is put, and the result is 0.
    EXPECT_EQ(GameDialog(u"Nothing to answer", std::vector<std::u16string>{}), 0);
}

TEST(GameFlows, ObjectivesTakeModeAndColourFromTheirFirstCharacter) {
    // The first character is cut off and picks both colour and mode: ? gives 0, T gives 1, N gives
    // 2, O gives 3 and X gives 4 with the text struck through. A dash takes the colour of the
    // objective before it but mode 0, so the order of this list matters: entry 4 shows the colour
    // of entry 3.
    const std::string s = ObjectivesStatement(
        {u"?first", u"TMain", u"Ohold", u"-same colour", u"Xdone", u"Nnew"}, 1, true);
    // Builds one expected LIST entry, with Lua's indexes from 1 and the comma after the last field
    // that the statement also has.
    const auto entry = [](int i, const std::string& name, const std::string& rgb, bool struck,
                          int mode) {
        return "[" + std::to_string(i) + "]={NAME=" + Q(name) + ",COLOUR=RGB(" + rgb +
               "),STRIKETHROUGH=" + (struck ? "true" : "false") + ",MODE=" + std::to_string(mode) +
               ",},";
    };
    EXPECT_EQ(s, "FROMQV_MISSIONOBJECTIVES_SHOW({LIST={" + entry(1, "first", "0,0,0", false, 0) +
                     entry(2, "Main", "247,255,255", false, 1) +
                     entry(3, "hold", "255,183,74", false, 3) +
                     entry(4, "same colour", "255,183,74", false, 0) +
                     entry(5, "done", "128,6,18", true, 4) +
                     entry(6, "new", "255,229,189", false, 2) +
                     "},COUNT=6,FORMID=1,ALLOW_END=true})");
}

TEST(GameFlows, PlayTimesAndSubCampaignTexts) {
    // Six units make a minute and 360 an hour, both rounded down, and a negative time shows as
    // zero. For 425, one hour leaves 65, and 65 / 6 is 10, so the text is 1:10; 359 still stays
    // below the hour at 0:59.
    const std::vector<std::pair<int32_t, std::string>> times = {
        {-1, "0:00"},  {0, "0:00"},   {5, "0:00"},   {60, "0:10"},
        {359, "0:59"}, {360, "1:00"}, {425, "1:10"}, {3600, "10:00"}};
    for (const auto& [t, text] : times)
        EXPECT_EQ(Cas(t), text) << t;
    // Campaign 1 counts its sub-campaigns 1 to 5 from text 760 and campaign 3 from 765, so {3, 5}
    // gives 765 + 4 = 769. A sub-campaign outside 1 to 5 or another campaign falls back to 760.
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> subs = {
        {1, 1, 760}, {1, 2, 761}, {1, 5, 764}, {1, 6, 760}, {3, 0, 760},
        {3, 1, 765}, {3, 5, 769}, {2, 3, 760}, {0, 0, 760}};
    for (const auto& [campaign, sub, text] : subs)
        EXPECT_EQ(GetSubCampLang(campaign, sub), text) << campaign << " " << sub;
}

TEST(GameFlows, TheMedalsBeyondTheCountAreNotEarnedButAllTextsAreSent) {
    TMedalScreen mr;
    mr.MainTxt = u"Won";
    mr.Count = 2;
    // Index 0 of both lists is not sent, and the flags count only up to Count. With Count = 2,
    // medals 3 and 4 are told as not earned although their flags are true, yet their texts c and d
    // still go out.
    mr.Ok = {false, true, false, true, true};
    mr.Txt = {u"", u"a", u"b", u"c", u"d"};
    EXPECT_EQ(MissionResultTable(mr), "{maintxt=" + Q("Won") + ",text={[1]=" + Q("a") +
                                          ",[2]=" + Q("b") + ",[3]=" + Q("c") + ",[4]=" + Q("d") +
                                          ",},earned={[1]=true,[2]=false,[3]=false,[4]=false,}}");
}

// The debriefing lists are globals that outlive a test, so they are emptied before and after each
// one. The tests play as side 1 in single play, which decides the side that gets sampled.
class DebriefingTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitDebriefing();
        Multiplayer = false;
        ktery_hrac = 1;
    }
    void TearDown() override {
        InitDebriefing();
        // These two globals choose the debriefing's texts, so a value left here would show up in
        // later tests.
        skirmish = false;
        SingleDebriefCampCaption.clear();
    }
};

TEST_F(DebriefingTest, SamplesOpenIntervalsAndTheTablesLeaveTheOpenOneOut) {
    // The call with true gives each side its first interval; each later call with false closes the
    // current interval of the sampled side and opens another. Side 1 therefore goes from one item
    // to three below.
    LogDebriefing(true);
    for (const auto& list : Debriefing)
        EXPECT_EQ(list.size(), 1u) << "a game starts with one interval per side";
    LogDebriefingEvent(int32_t(TEventType::ev_ape_tamed), 1, 0);
    // The event for side 10 must not end up with side 1, whose first interval is checked to hold a
    // single event.
    LogDebriefingEvent(int32_t(TEventType::ev_ape_tamed), 10, 0);
    LogDebriefing(false);
    LogDebriefing(false);
    EXPECT_EQ(Debriefing[1].size(), 3u);
    EXPECT_EQ(Debriefing[2].size(), 1u) << "a side not sampled keeps its one item";
    ASSERT_EQ(Debriefing[1][0].Events.size(), 1u);
    // Seven items: six shown, one minute.
    Debriefing[1].resize(7);
    // The tables are indexed from 1 by side, so side 1 is [2] and side 0 is [1]. Of its seven
    // intervals the last is still open, which leaves COUNT=6, and six intervals make TIME=1. A
    // side without a closed interval is sent with an empty ITEMS table.
    const std::string t = MakeLuaDebrief();
    EXPECT_NE(t.find("[2]={COUNT=6,TIME=1,ITEMS={[1]={HUMANS=0,"), std::string::npos) << t;
    EXPECT_NE(t.find("COUNT=1,ITEMS={[1]={TYPE=13,SIDE=1,},},}"), std::string::npos) << t;
    EXPECT_NE(t.find("[1]={COUNT=0,TIME=0,ITEMS={},},"), std::string::npos) << t;
    EXPECT_EQ(t.find("[7]={HUMANS"), std::string::npos) << "the open interval is not sent";
}

TEST_F(DebriefingTest, KillsLogBothSidesAndCountOnlyKillersUpToEight) {
    LogDebriefing(true);
    TQVHuman human;
    human.FTyp = jednclovek;
    human.strana = 2;
    human.narod = 1;
    // The counts are compared as absolute numbers, so they must start from zero.
    HumansKilled[0] = HumansKilled[1] = 0;
    // The same loss is logged with three killers: a real side, none at all, and a side above
    // eight. Each call adds one loss event to the victim's side 2, but only the first two raise a
    // counter.
    LogUnitKilled(&human, 1);
    LogUnitKilled(&human, -1);
    LogUnitKilled(&human, 9);
    EXPECT_EQ(HumansKilled[1], 1);
    EXPECT_EQ(HumansKilled[0], 1) << "no killer counts as side 0";
    ASSERT_EQ(Debriefing[2][0].Events.size(), 3u);
    EXPECT_EQ(Debriefing[2][0].Events[0].type, uint8_t(TEventType::ev_human_killed));
    // The loss event names the killer as it was given, even when that side is not counted.
    EXPECT_EQ(Debriefing[2][0].Events[2].side, 9);
    ASSERT_EQ(Debriefing[9][0].Events.size(), 1u) << "side 9's kill is logged, not counted";
    EXPECT_EQ(Debriefing[9][0].Events[0].type, uint8_t(TEventType::ev_kill_human));
    // A nation-0 unit of side 0 is no one's loss.
    human.strana = 0;
    human.narod = 0;
    // The killer is side 1 again, so an unchanged count of 1 shows that the victim alone decides
    // this case.
    LogUnitKilled(&human, 1);
    EXPECT_EQ(HumansKilled[1], 1);
    HumansKilled[0] = HumansKilled[1] = 0;
}

TEST_F(DebriefingTest, TheDebriefingsDataQuotesTheCaptionAndTellsContinueOrEnd) {
    // The caption holds a closing long bracket as well, so it has to reach the scripts as a quoted
    // literal.
    SingleDebriefCampCaption = u"The ]=====] valley";
    // A skirmish is told with text 702, and the game outside a skirmish and without a campaign
    // save with 701 below.
    skirmish = true;
    EXPECT_NE(BuildMissionDebriefData().find(",coe=702,campaign=" + Q("The ]=====] valley")),
              std::string::npos);
    skirmish = false;
    current_camp_save.clear();
    EXPECT_NE(BuildMissionDebriefData().find(",coe=701,"), std::string::npos);
    EXPECT_NE(BuildMissionDebriefData().find("??:??"), std::string::npos) << "no list, no time";
    // Sixty of the 61 intervals are closed, and at six to the minute they come to 0:10.
    Debriefing[1].resize(61);
    EXPECT_NE(BuildMissionDebriefData().find(" 0:10\""), std::string::npos);
}

TEST(GameFlows, TheDialogueLogKeepsOtherSidesNoticesPrivate) {
    InitDialogsLog();
    ktery_hrac = 1;
    TQVHuman other;
    other.strana = 2;
    other.cislo = 7;
    // The player is side 1 and the unit belongs to side 2, so this research notice is dropped. The
    // spoken line from the same unit is kept, which leaves two entries from three calls.
    DialogLog(&other, u"research done", int32_t(TLogType::lt_Research),
              int32_t(TLogAction::la_SelectUnit));
    DialogLog(&other, u"Hello", int32_t(TLogType::lt_Dialog), int32_t(TLogAction::la_None));
    DialogLog(nullptr, u"there", int32_t(TLogType::lt_Dead), int32_t(TLogAction::la_CenterOnPlace),
              4, 5);
    ASSERT_EQ(DialogsLog.size(), 2u);
    EXPECT_EQ(DialogsLog[0].Text, u"Hello");
    // An entry that selects a unit carries no place: its first parameter stays -1 and the second
    // is the unit's number, 7. The entry without a unit keeps the place it was given, 4 and 5.
    EXPECT_EQ(DialogsLog[0].Param1, -1);
    EXPECT_EQ(DialogsLog[0].Param2, 7);
    EXPECT_EQ(DialogsLog[1].Param1, 4);
    EXPECT_EQ(DialogsLog[1].Param2, 5);
    // The log has entries 0 and 1, so these two indexes lie just outside it on either side and
    // must be ignored.
    ProcessDialogLogDblClick(-1);
    ProcessDialogLogDblClick(2);
    InitDialogsLog();
}

TEST(GameFlows, HeadersMissionNumbersAndSidesOfTheLoadingScreen) {
    // A mission's block starts at the line with its name. Counted from there, the title is at
    // offset 1, the briefing at 3 and the coordinates at 5, with separator lines between them.
    const std::vector<std::u16string> headers = {u"x",     u"__Am\\05", u"Name", u"-",
                                                 u"Brief", u"-",        u"Coord"};
    const TMissionHeader h = GetMissionHeader(headers, "__Am\\05");
    EXPECT_EQ(h.name, u"Name");
    EXPECT_EQ(h.briefing, u"Brief");
    EXPECT_EQ(h.coordinates, u"Coord");
    EXPECT_TRUE(GetMissionHeader(headers, "__Am\\06").name.empty());
    // The name matches the very last line here, so the offsets all point beyond the list and the
    // fields must stay empty.
    EXPECT_TRUE(GetMissionHeader(headers, "Coord").coordinates.empty()) << "lines past the end";
    // The number is what follows the backslash up to an underscore, with a letter kept:
    // "am\05_cont" gives 05 and "__Am\12a" gives 12a. A name without a backslash counts as mission
    // 01.
    const std::vector<std::pair<std::string, std::string>> numbers = {
        {"am\\05_cont", "05"}, {"am\\05", "05"}, {"demo", "01"}, {"__Am\\12a", "12a"}};
    for (const auto& [mission, number] : numbers)
        EXPECT_EQ(ExtractMissionNumber(mission), number) << mission;
    // The first two characters decide, in either case: ru and x1 give 2, ar and x2 give 3. Others,
    // and an empty name, give 1.
    const std::vector<std::pair<std::string, int32_t>> sides = {
        {"Am01", 1}, {"ru03", 2}, {"AR02", 3}, {"Ap01", 1}, {"x105", 2}, {"X2", 3}, {"", 1}};
    for (const auto& [picture, side] : sides)
        EXPECT_EQ(InterfaceSideOfPicture(picture), side) << picture;
    // Nations 2 and 3 change places as interface sides, so the two numberings must not be mixed.
    // Nation 0 is shown with side 1.
    EXPECT_EQ(InterfaceSideOfNation(2), 3);
    EXPECT_EQ(InterfaceSideOfNation(3), 2);
    EXPECT_EQ(InterfaceSideOfNation(0), 1);
}

TEST(GameFlows, ASavedGamesDescriptionTellsItsCampaignOrIsCorrupted) {
    // Each keyword is followed by its own lines: ANSWER takes one, and CAMPAIGN takes two, the
    // campaign and then its save name.
    const TSaveHeader h =
        ReadSaveHeader({"SAVE", "ANSWER", "3", "CAMPAIGN", "Am", "Am02", "MISSION", "__Am\\02_cont",
                        "MAP", "map.txt", "END_OF_SAVE"});
    EXPECT_EQ(h.campaign, "Am");
    EXPECT_EQ(h.camp_save, "Am02");
    EXPECT_EQ(h.answer, 3);
    EXPECT_EQ(h.mission, "__Am\\02_cont");
    // An answer that is not a number falls back to 1 and does not spoil the description.
    EXPECT_EQ(ReadSaveHeader({"ANSWER", "x", "END_OF_SAVE"}).answer, 1);
    // The list stops before END_OF_SAVE, which makes the save corrupted. The inner handler
    // compares the message and throws again, because EXPECT_THROW itself checks only the type.
    EXPECT_THROW(
        {
            try {
                ReadSaveHeader({"SAVE", "MISSION", "demo"});
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), "Save corrupted!");
                throw;
            }
        },
        Exception);
}

TEST(GameFlows, CampaignSaveNamesSplitOffTheirMission) {
    struct TCase {
        std::string save, name, map, mapnumber, camp;
    };
    // A name splits as a two-character campaign, two digits, one more character and the rest:
    // "Ru12aEnd" gives Ru, 12a with number 12, and End. The split needs a known campaign and a
    // space, letter or digit in fifth place, so "Am01", "Am01-x" and "Zz01 x" stay whole with
    // number "0". In "X2055" the campaign is X2, the map 055, and nothing is left for the name.
    const std::vector<TCase> cases = {{"Am01 Base", "Base", "01 ", "01", "Am"},
                                      {"Ru12aEnd", "End", "12a", "12", "Ru"},
                                      {"AmBase", "AmBase", "", "0", ""},
                                      {"Zz01 x", "Zz01 x", "", "0", ""},
                                      {"Am01", "Am01", "", "0", ""},
                                      {"Am01-x", "Am01-x", "", "0", ""},
                                      {"X205", "X205", "", "0", ""},
                                      {"X2055", "", "055", "05", "X2"}};
    for (const TCase& c : cases) {
        const TSaveNameParts p = SaveNameParts(c.save);
        EXPECT_EQ(p.name, c.name) << c.save;
        EXPECT_EQ(p.map, c.map) << c.save;
        EXPECT_EQ(p.mapnumber, c.mapnumber) << c.save;
        EXPECT_EQ(p.camp, c.camp) << c.save;
    }
}

TEST(GameFlows, TheViewFunctionsWithoutAMapAndWithACentringPending) {
    BindMapViewLua();
    test::InterfaceLuaScope lua;
    // The answers that follow are those given without a map, so a map left over from another test
    // would make them meaningless.
    ASSERT_EQ(map, nullptr);
    const auto eval = [](const std::string& e) { return test::LuaEvalText(*LUAScript, e); };
    EXPECT_EQ(eval("QV_MAP_RECT().X .. ',' .. QV_MAP_RECT().W .. ',' .. QV_MAP_RECT().H"), "0,0,0");
    EXPECT_EQ(eval("QV_HEXTOSCREEN(3, 4).X .. ',' .. QV_HEXTOSCREEN(3, 4).Y"), "-1,-1");
    EXPECT_EQ(eval("QV_FINDHEX(10, 10).FOUND"), "false");
    // The minimap conversions answer without a map, from any point a script gives.
    EXPECT_EQ(eval("QV_MAPTOMINIMAPXY(2147483647, -2147483648).X .. ',' .. "
                   "QV_MINIMAPTOMAPXY(-2147483648, 5).Y"),
              "0,0");
    // With a map, points from anywhere a script may give: none is on a hex, and each
    // conversion answers a point near the rectangles.
    tmap m;
    // A failed search answers the row one past this limit, which is why the Y expected below is 8.
    m.hmaxy = 7;
    m.maprect = {0, 0, 2800, 1800};
    const TRect savedMinimap = actrect32;
    // The minimap is 200 by 130 for a map of 2800 by 1800. The map's centre, 1400 and 900, thus
    // lands at 10 + 1400 * 200 / 2800 = 110 and 10 + 900 * 130 / 1800 = 75.
    actrect32 = {10, 10, 210, 140};
    // The global points at a local object here, so it has to be null again before the test
    // returns.
    map = &m;
    mvr.x = 40;
    EXPECT_EQ(
        eval("tostring(QV_FINDHEX(2147483647, 0).FOUND) .. ',' .. QV_FINDHEX(2147483647, 0).Y"),
        "false,8");
    EXPECT_EQ(eval("QV_MAPTOMINIMAPXY(1400, 900).X .. ',' .. QV_MAPTOMINIMAPXY(1400, 900).Y"),
              "110,75");
    for (const char* point : {"2147483647, -2147483648", "-2147483648, 2147483647"}) {
        // Scaling such coordinates goes beyond 32 bits, so a wrapped product would give a point
        // far away or on the wrong side. The bounds allow two rectangle sizes on either side: 400
        // for the minimap's width of 200, and 3600 for the map's height.
        const int32_t x = std::stoi(eval(std::string("QV_MAPTOMINIMAPXY(") + point + ").X"));
        const int32_t y = std::stoi(eval(std::string("QV_MINIMAPTOMAPXY(") + point + ").Y"));
        EXPECT_TRUE(x >= 10 - 400 && x <= 210 + 400) << point << " " << x;
        EXPECT_TRUE(y >= -2 * 1800 && y <= 3 * 1800) << point << " " << y;
    }
    map = nullptr;
    actrect32 = savedMinimap;
    mvr.x = 40;
    mvr.y = 20;
    // A unit to centre on is still pending, so the scripts' request for 100, 60 must leave the
    // view at 40, 20.
    center_on_unit = 5;
    LUAScript->ToLua("QV_SETMVRXY(100, 60)");
    EXPECT_EQ(eval("QV_GETMVRXY().X .. ',' .. QV_GETMVRXY().Y"), "40,20")
        << "a pending centring keeps the view";
    // The centring and the view are shared globals and go back to nothing pending and the origin.
    center_on_unit = 0;
    center_on_x = center_on_y = -1;
    mvr.x = mvr.y = 0;
    // The text after the check is evaluated only when it fails, so the first error is never read
    // from an empty list.
    EXPECT_TRUE(lua.errors.empty()) << lua.errors[0];
}

} // namespace
} // namespace kelm
