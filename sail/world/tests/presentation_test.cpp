// The questions, screens, selection, multiplayer messages and presentation services as a script
// meets them, with the interface above replaced by recorders.
#include "core/archive/active_folders.h"
#include "core/startup/global_init.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/builtins/dispatcher.h"
#include "sail/world/campaign_builtins.h"
#include "sail/world/global_data.h"
#include "sail/world/presentation.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/tick/game_tick_hooks.h"
#include "world_fixture.h"

namespace kelm::test {
namespace {

// Stands in for the interface through global hook tables. The recorders capture the fixture or a
// test's own locals, while the tables outlive both, so whatever a test installs has to be dropped
// before the next test runs.
class PresentationTest : public WorldScriptTest {
protected:
    // One entry for each dialog opened, so its size also shows when a call opened none.
    std::vector<std::vector<std::u16string>> asked;
    // Zero-based position in the list the dialog was given, not the number the script receives:
    // with north and south shown, 1 means south, which the script sees as answer 3.
    int32_t answer = 0;
    std::vector<std::pair<std::u16string, int32_t>> logged; // text, log type

    void SetUp() override {
        WorldScriptTest::SetUp();
        init_global_data();
        // How the tests expect these lines to be read: a question runs from its "? name" line to a
        // lone "?", with "-" before each answer. "^" starts the main medal text. A medal runs from
        // "* name" to the empty line; its "+" lines are the won variants, counted from 1, and its
        // "-" line is the lost text.
        GameTickHooks.mission_strings = [] {
            return std::vector<std::u16string>{
                u"? Where",
                u"Where to go?",
                u"- north",
                u"- east",
                u"- south",
                u"- west",
                u"?",
                u"? bare",
                u"Nothing to say?",
                u"?",
                u"^ Win",
                u"You won.",
                u"* hero",
                u"+ Hero one",
                u"+ Hero two",
                u"- No hero",
                u"",
                u"* fast",
                u"+ Fast",
                u"- Slow",
                u"",
            };
        };
        GameTickHooks.GameDialog = [this](const std::u16string&,
                                          const std::vector<std::u16string>& answers) {
            asked.push_back(answers);
            return answer;
        };
        UnitStateHooks.DialogLog = [this](const TQVUnit*, const std::u16string& text, int32_t type,
                                          int32_t) { logged.emplace_back(text, type); };
    }
    void TearDown() override {
        GameTickHooks = {};
        UnitStateHooks.DialogLog = nullptr;
        // Recorders set by the tests hold references to vectors local to the test body, which are
        // gone by now. A call through a hook left in place would write to dead memory.
        SailScreenHooks = {};
        // These globals are put back here and not at the end of a test body, because a failed
        // ASSERT returns from the body early.
        Multiplayer = false;
        MultiDef = TMultiDef{};
        sejvovano = false;
        // Undone in the reverse order of SetUp, which builds the base fixture first and the global
        // data on top of it.
        destroy_global_data();
        WorldScriptTest::TearDown();
    }
};

TEST_F(PresentationTest, SelectiveQueryShowsTheListedAnswersAndAnswersTheirNumber) {
    answer = 1;
    // The name matches without regard to case. The list only picks answers: they keep the
    // question's own order, so 3 before 1 still shows north first, and the unknown number 9 and
    // the text 'x' are dropped.
    EXPECT_EQ(Eval({"SelectiveQuery('where', [3, 1, 9, 'x'])"}), (Log{"3"}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::vector<std::u16string>{u"north", u"south"}));
    // Answers left out of the dialog are left out of the log too. Type 8 marks the question, 9 an
    // answer passed over and 10 the chosen one, which also gets a star instead of a dash.
    const std::vector<std::pair<std::u16string, int32_t>> shown{
        {u"----------------------------------------------", 0},
        {u"Where to go?", 8},
        {u" - north", 9},
        {u" * south", 10}};
    EXPECT_EQ(logged, shown);

    answer = 3;
    logged.clear();
    // Query asks every answer; a question without answers shows no dialog and answers 1; a
    // missing question answers 0; nothing left to show answers 0.
    EXPECT_EQ(Eval({"Query('Where')", "Query('bare')", "Query('none')",
                    "SelectiveQuery('Where', [0, 5])", "[BuildQuery('q', ['a']), Msg('m')]"}),
              (Log{"4", "1", "0", "0", "[---,1]"}));
    // One dialog from the first call and one from Query('Where'); the other calls open none.
    EXPECT_EQ(asked.size(), 2u);
    // The separator, the question and four answers fill indexes 0 to 5, so the last answer, west,
    // is at 5. The remaining calls add just two more lines.
    EXPECT_EQ(logged[5].first, u" * west");
    EXPECT_EQ(logged.size(), 8u);

    // In multiplayer the query answers -1 at once, and the count of dialogs stays at 2.
    Multiplayer = true;
    EXPECT_EQ(Eval({"Query('Where')"}), (Log{"-1"}));
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(PresentationTest, MedalScreenTakesVariantsAndEndsWithTheSavingMedal) {
    std::vector<TMedalScreen> shown;
    SailScreenHooks.show_medals = [&](const TMedalScreen& s) { shown.push_back(s); };
    sejvovano = true;
    Eval({"GiveMedals('Win')"}, "AddMedal('hero', 2); AddMedal('HERO', 3); AddMedal('fast', 0);\n"
                                "AddMedal('fast', 1); AddMedal('unknown', 1);\n");
    ASSERT_EQ(shown.size(), 1u);
    const TMedalScreen& s = shown[0];
    EXPECT_EQ(s.MainTxt, u"You won.");
    // Five AddMedal calls leave three medals, since the value 0 and the unknown name add nothing;
    // the saving medal makes four. Slots count from 1, and 'HERO' finds the same entry as 'hero'.
    EXPECT_EQ(s.Count, 4);
    EXPECT_EQ(s.Txt[1], u"Hero two");
    // Variant 3 of an entry with two won lines before its end.
    EXPECT_EQ(s.Txt[2], u"Bad identifier in SAIL");
    EXPECT_EQ(s.Txt[3], u"Fast");
    EXPECT_TRUE(s.Ok[1] && s.Ok[2] && s.Ok[3]);
    // The fourth slot is always the saving medal: lost, since the player saved.
    EXPECT_FALSE(s.Ok[4]);

    sejvovano = false;
    shown.clear();
    // A value of -1 lists the medal as lost, with its "-" text. It lands in slot 1, so nothing
    // carries over from the first screen, and a missing main text leaves an empty one instead of
    // stopping the screen.
    Eval({"GiveMedals('missing')"}, "AddMedal('fast', -1);\n");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].MainTxt, u"");
    EXPECT_FALSE(shown[0].Ok[1]);
    EXPECT_EQ(shown[0].Txt[1], u"Slow");
    // The saving medal keeps slot 4 even though only one other medal was added.
    EXPECT_TRUE(shown[0].Ok[4]);
}

TEST_F(PresentationTest, RewardPointsAndTheDefeatMessage) {
    // Mission 1: lo 400, hi 700.
    EXPECT_EQ(reward_points(1, 0), 12000);
    // Each medal adds a third of the span between lo and hi: 400 + 300 x 1 div 3 = 500, and 500 x
    // 30 = 15000. Three medals reach hi, 700 x 30 = 21000, and more medals add nothing.
    EXPECT_EQ(reward_points(1, 1), 15000);
    EXPECT_EQ(reward_points(1, 3), 21000);
    EXPECT_EQ(reward_points(1, 9), 21000);
    EXPECT_EQ(reward_points(0, 3), 0);
    // (10 + 30 x 3 div 3) x 30 = 1200 is shown as Round (2100) div 30.
    EXPECT_EQ(reward_shown(1200), 70);

    EXPECT_EQ(defeat_message("Anna"), "Player Anna was defeated");
    // The name is cut and the ending kept: 7 characters of "Player ", 20 of the name and 13 of "
    // was defeated" make the 40 checked below.
    const std::string cut = defeat_message("A_name_of_thirty_characters___");
    EXPECT_EQ(cut, "Player A_name_of_thirty_cha was defeated");
    EXPECT_EQ(cut.size(), 40u);

    std::vector<std::string> chat;
    SailScreenHooks.send_chat = [&](const std::string& t) { chat.push_back(t); };
    MultiDef.PlayerCount = 3;
    MultiDef.PlayersMyPos = 1;
    MultiDef.Players[1] = {"Me", true, false, 2};
    MultiDef.Players[2] = {"Bot", true, true, 3};
    MultiDef.Players[0] = {"Spec", true, false, 9};
    MultiDef.Players[0].IsSpec = true;
    // The first call announces the player at PlayersMyPos. The computer player's call takes an
    // index into Players: 2 finds Bot, while 1 is the human Me and 12 lies beyond the three
    // players, so neither sends a message.
    Eval({"Multiplayer_Loose_Message", "Multiplayer_Comp_Loose_Message(2)",
          "Multiplayer_Comp_Loose_Message(1)", "Multiplayer_Comp_Loose_Message(12)", "IAmServer"});
    EXPECT_EQ(chat,
              (std::vector<std::string>{"Player Me was defeated", "Player Bot was defeated"}));
    // A spectator announces nothing.
    MultiDef.PlayersMyPos = 0;
    chat.clear();
    SailScreenHooks.i_am_server = [] { return true; };
    EXPECT_EQ(Eval({"Multiplayer_Loose_Message", "IAmServer"}), (Log{"---", "1"}));
    EXPECT_TRUE(chat.empty());
    // Only the slot's own spectator flag keeps the message back, not the side it plays.
    MultiDef.Players[0].IsSpec = false;
    Eval({"Multiplayer_Loose_Message"});
    EXPECT_EQ(chat, (std::vector<std::string>{"Player Spec was defeated"}));
}

TEST_F(PresentationTest, RewardScreenAndTeamSelectionGetWhatTheScriptListed) {
    TQVHuman* a = world->AddHuman(world->cx(), world->cy(), 1);
    TQVHuman* c = world->AddHuman(world->cx() + 2, world->cy(), 1);
    std::vector<std::tuple<std::vector<int32_t>, int32_t, std::u16string>> rewards;
    SailScreenHooks.reward_people = [&](const std::vector<int32_t>& h, int32_t p,
                                        const std::u16string& t) { rewards.emplace_back(h, p, t); };
    std::vector<TCharacterSelection> requests;
    // Plays the part of the user by choosing the last unit listed, which lets the test follow the
    // choice back to the script's result.
    SailScreenHooks.character_selection = [&](const TCharacterSelection& r) {
        requests.push_back(r);
        return std::vector<int32_t>{r.units.back().unit};
    };
    mission_number = 1;
    // 0 and 19999 are numbers without a unit; they must vanish from the list without disturbing
    // the two real ones.
    const std::string units =
        "[" + std::to_string(a->cislo) + ", 0, " + std::to_string(c->cislo) + ", 19999]";
    const Log out =
        Eval({"RewardPeople(" + units + ")", "RewardPeople([])",
              "CharacterSelection('team', 1, 4, [sel_not_hired, " + std::to_string(a->cislo) +
                  ", sel_hired, sel_changeable, sel_change_class, 0, " + std::to_string(c->cislo) +
                  "], [1, [2, 1, 3], 100, [0, 1]])"},
             "AddMedal('x', 1);\n");
    // Set back before the first ASSERT, which could leave the test early; TearDown does not touch
    // mission_number.
    mission_number = 0;
    // The call with an empty list opens no reward screen.
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(std::get<0>(rewards[0]), (std::vector<int32_t>{a->cislo, c->cislo}));
    // Equal to reward_points(1, 1): mission 1 with one medal. The medal counts even though the
    // mission strings hold no entry named 'x'.
    EXPECT_EQ(std::get<1>(rewards[0]), 15000);
    ASSERT_EQ(requests.size(), 1u);
    const TCharacterSelection& r = requests[0];
    EXPECT_EQ(r.min, 1);
    EXPECT_EQ(r.max, 4);
    ASSERT_EQ(r.units.size(), 2u);
    // The sel_ words in the list are not units but settings for the units after them: the first
    // unit follows sel_not_hired and gets panel 5, the second follows sel_hired and gets panel 3.
    EXPECT_EQ(r.units[0].panel, 5);
    EXPECT_EQ(r.units[0].unit, a->cislo);
    EXPECT_EQ(r.units[1].panel, 3);
    EXPECT_TRUE(r.units[1].changeable);
    EXPECT_TRUE(r.units[1].may_change_class); // a soldier may change class
    // A class is given either as a bare number or as [class, min, max]. The entries 100 and [0, 1]
    // are dropped, which leaves classes 1 and 2.
    ASSERT_EQ(r.classes.size(), 2u);
    EXPECT_EQ(r.classes[1].cls, 2);
    EXPECT_EQ(r.classes[1].min, 1);
    EXPECT_EQ(r.classes[1].max, 3);
    EXPECT_EQ(out.back(), "[" + std::to_string(c->cislo) + "]");
}

TEST_F(PresentationTest, SelectionLoadCharacterAndServices) {
    TQVHuman* a = world->AddHuman(world->cx(), world->cy(), 1);
    TQVHuman* b = world->AddHuman(world->cx() + 1, world->cy(), 1);
    std::vector<std::pair<std::vector<int32_t>, bool>> selected;
    SailScreenHooks.select_units = [&](const std::vector<int32_t>& u, bool on) {
        selected.emplace_back(u, on);
    };
    std::vector<std::string> lua;
    SailScreenHooks.to_lua = [&](const std::string& s) { lua.push_back(s); };
    std::vector<std::string> granted;
    SailScreenHooks.set_achievement = [&](const std::string& s) { granted.push_back(s); };
    const std::string an = std::to_string(a->cislo), bn = std::to_string(b->cislo);
    const Log out =
        Eval({"SelectUnits([" + an + ", 19999, " + bn + "])", "DeselectUnits([" + bn + "])",
              "SetAchievement('a]]b')", "SetAchievementEX('n]', 7)", "SetWeather(258, 3, 30)",
              "ToLua('x = 1')", "MiniMapVideo_IsActive", "GetModINIParamI('s', 'k')",
              "GetModINIParamS('s', 'k')", "GetModINIParamB('s', 'k')", "TimerStart",
              "TimerEnd >= 0", "GetMonth >= 1 and GetMonth <= 12"});
    EXPECT_EQ(out,
              (Log{"---", "---", "---", "---", "0", "1", "0", "0", "\"\"", "0", "0", "1", "1"}));
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].first, (std::vector<int32_t>{a->cislo, b->cislo}));
    EXPECT_TRUE(selected[0].second);
    EXPECT_FALSE(selected[1].second);
    // Names travel as Lua long strings. "a]]b" would end a plain [[ ]] string too early, and so
    // would the final bracket of "n]", hence the level with "=". Lua skips a line break right
    // after the opening bracket, so the added one does not become part of the name. The weather
    // number 258 arrives as 2, its low byte, and ToLua passes its text unchanged.
    EXPECT_EQ(lua, (std::vector<std::string>{"FROMQV_SETACHIEVEMENT([=[\na]]b]=])",
                                             "FROMQV_SETACHIEVEMENTEX([=[\nn]]=],7)",
                                             "FROMQV_WEATHER_SET(2,3,false)", "x = 1"}));
    // SetAchievement also grants the name exactly as the script gave it; SetAchievementEX only
    // tells the scripts.
    EXPECT_EQ(granted, (std::vector<std::string>{"a]]b"}));
    SailScreenHooks.set_achievement = nullptr;

    // Names come from the creation stream; a side or sex outside the tables is an error.
    EXPECT_EQ(Eval({"GetBioName(1, 2) <> ''", "GetBioName(5, 1)"}), (Log{"1", "\"\""}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GetBioName: side or sex out of range"), std::string::npos);

    // Colour files are the mission's own: a name climbing out of its folder is refused.
    std::vector<std::string> colours;
    SailScreenHooks.load_colors = [&](const std::string& p) { colours.push_back("load " + p); };
    SailScreenHooks.cache_colors = [&](const std::string& p) { colours.push_back("cache " + p); };
    SailScreenHooks.load_png_override = [&](const std::string& n) {
        colours.push_back("png " + n);
    };
    errors.clear();
    // Both a climb with ".." and a path from the root are refused, each with one error. An error
    // does not end the script here, since the last call still reaches its hook.
    Eval({"0"}, "LoadColorsTXT('c.txt'); CacheColorsTXT('..\\x'); LoadPNGOverride('/etc/x');\n"
                "LoadPNGOverride('g.png');\n");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_NE(colours[0].find("load "), std::string::npos);
    EXPECT_NE(colours[0].find("c.txt"), std::string::npos);
    EXPECT_EQ(colours[1], "png g.png");
    EXPECT_EQ(errors.size(), 2u);
    errors.clear();

    // LoadCharacter: a new character from the start data when the campaign holds none; the one
    // stored character with its class replaced; one of a set by its number.
    InitUc();
    SAILuc.side = 1;
    const Log chars =
        Eval({"SaveCharacters([" + an + "], 'one')",
              "SaveCharacters([" + an + ", " + bn + "], 'two')", "LoadCharacter('none', 0, 0)",
              "LoadCharacter('one', 3, 0) > 0", "LoadCharacter('two', 0, 2) > 0",
              "LoadCharacter('two', 0, 3)", "CheckCharacterSet('two')"});
    EXPECT_EQ(chars, (Log{"0", "0", "0", "1", "1", "0", "2"}));
    // Calls that answered 0 took no unit number, so the first unit made, from 'one', comes right
    // after b.
    const TQVHuman* made = as_human(unit_by_number(b->cislo + 1));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->povolani, 3);
    const Log set = Eval({"LoadCharacter('two', 0, 0)"});
    ASSERT_EQ(set.size(), 1u);
    // With number 0 a set of two is loaded whole and answered as a list. The single load from
    // 'two' already took b + 2, so these get b + 3 and b + 4.
    EXPECT_EQ(set[0],
              "[" + std::to_string(b->cislo + 3) + "," + std::to_string(b->cislo + 4) + "]");
}

TEST_F(PresentationTest, ParticleCloudsGoToTheInterfacesParticleSystem) {
    // Without the interface's particle system no cloud is made.
    EXPECT_EQ(Eval({"AddParticleCloud_Unit(5, 10, 'smoke')",
                    "AddParticleCloud_XY(" + std::to_string(world->cx()) + ", " +
                        std::to_string(world->cy()) + ", 10, 'smoke')"}),
              (Log{"-1", "-1"}));

    struct Added {
        std::string handler;
        int32_t count, px, py, unit;
    };
    std::vector<Added> added;
    std::vector<std::pair<int32_t, bool>> deleted;
    SailScreenHooks.add_particle_cloud = [&](const std::string& h, int32_t count, int32_t px,
                                             int32_t py, int32_t unit) {
        added.push_back({h, count, px, py, unit});
        // Numbers start at 41, so a result of 41 or 42 can only have come from this hook and not
        // from a count or a default.
        return static_cast<int32_t>(added.size()) + 40;
    };
    SailScreenHooks.delete_particle_cloud = [&](int32_t cloud, bool instant) {
        deleted.emplace_back(cloud, instant);
    };
    const int32_t x = world->cx(), y = world->cy();
    int32_t px = 0, py = 0;
    // The script names a map cell but the hook receives picture coordinates, so the expected
    // values are worked out with the same conversion.
    hex_coordinates(x, y, px, py);
    const std::string xs = std::to_string(x), ys = std::to_string(y);
    EXPECT_EQ(Eval({"AddParticleCloud_Unit(5, 10, 'smoke')",
                    "AddParticleCloud_XY(" + xs + ", " + ys + ", 3, 'fire')",
                    "AddParticleCloud_XY(-1, " + ys + ", 3, 'fire')"},
                   "DeleteParticleCloud(41, true);\nDeleteParticleCloud(42, false);\n"),
              (Log{"41", "42", "-1"}));
    // The cell with x = -1 is off the map: it answers -1 without reaching the hook and, unlike a
    // bad handler name, raises no error.
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].handler, "smoke");
    EXPECT_EQ(added[0].count, 10);
    EXPECT_EQ(added[0].unit, 5);
    EXPECT_EQ(added[1].handler, "fire");
    EXPECT_EQ(added[1].count, 3);
    EXPECT_EQ(added[1].px, px);
    EXPECT_EQ(added[1].py, py);
    // A cloud placed on a cell belongs to no unit, which is passed as -1.
    EXPECT_EQ(added[1].unit, -1);
    EXPECT_EQ(deleted, (std::vector<std::pair<int32_t, bool>>{{41, true}, {42, false}}));
    EXPECT_TRUE(errors.empty());

    // The handler is named, never written: a name that is not Lua names joined by dots makes no
    // cloud and is the thread's run-time error.
    added.clear();
    for (const char* bad : {"x=1 while true do end --", "smoke()", "smoke.", ".smoke", "2smoke",
                            "end", "a..b", "smoke;", ""}) {
        // Cleared for each name, so that every one of them has to raise exactly one error of its
        // own.
        errors.clear();
        EXPECT_EQ(Eval({"AddParticleCloud_Unit(5, 10, '" + std::string(bad) + "')"}), (Log{"-1"}))
            << bad;
        EXPECT_EQ(errors.size(), 1u) << bad;
    }
    EXPECT_TRUE(added.empty());
    errors.clear();
    // Dots between names, underscores and digits after the first character are allowed. The number
    // is 41 again because the recorder's list was emptied above.
    EXPECT_EQ(Eval({"AddParticleCloud_Unit(5, 10, 'CPS.smoke_2')"}), (Log{"41"}));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].handler, "CPS.smoke_2");
    EXPECT_TRUE(errors.empty());
}

// The display strings are what the script last gave them, element by element a number or a text,
// for the tick to expand; a new script run starts with the empty list, and a value that is no
// list shows none.
TEST_F(PresentationTest, DisplayStringsAreTheListTheScriptGaveThem) {
    InitSailFunctions();
    // An empty list still tests true here; only a value that is no list gives false, as the 5 does
    // further down.
    ASSERT_TRUE(sail_display_strings());
    EXPECT_TRUE(sail_display_strings()->empty());
    const Log out = Eval({"display_strings", "debug_strings"}, "");
    EXPECT_EQ(out, (Log{"[]", "[]"})) << "both lists start empty";
    const Log given =
        Eval({"display_strings"}, "  display_strings := ['#Players', 0, 12, 'east'];\n");
    EXPECT_EQ(given, (Log{R"(["#Players",0,12,"east"])"}));
    const auto items = sail_display_strings();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 4u);
    EXPECT_FALSE((*items)[0].is_number);
    EXPECT_EQ((*items)[0].text, u"#Players");
    // A zero stays a number and is not taken for an empty text.
    EXPECT_TRUE((*items)[1].is_number);
    EXPECT_EQ((*items)[1].number, 0);
    EXPECT_TRUE((*items)[2].is_number);
    EXPECT_EQ((*items)[2].number, 12);
    EXPECT_FALSE((*items)[3].is_number);
    EXPECT_EQ((*items)[3].text, u"east");
    Eval({}, "  display_strings := 5;\n");
    EXPECT_FALSE(sail_display_strings());
    // Filled again before the restart, so that the empty list below comes from InitSailFunctions
    // and not from what was there before.
    Eval({}, "  display_strings := ['#Players'];\n");
    InitSailFunctions();
    ASSERT_TRUE(sail_display_strings());
    EXPECT_TRUE(sail_display_strings()->empty()) << "a new script run starts without lines";
}

} // namespace
} // namespace kelm::test
