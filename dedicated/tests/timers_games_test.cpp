// The event timers and the game list: firing and carry-over, backlog, enabling; list statements,
// their limits, and the map description's defaults and team mark.
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/tests/pak_test_util.h"
#include "core/diag/assertion.h"
#include "core/startup/globals.h"
#include "core/text/string_list.h"
#include "dedicated/event_timer.h"
#include "dedicated/game_list.h"
#include "platform/tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>

namespace kelm {
namespace {

// Drives timers with hand-fed tick lengths, parses game lists from single lines and from files,
// and reads map descriptions from text in memory. The last test writes an archive to disk and asks
// which maps and game types it offers. That test works on process-wide state, namely the program
// folder, the game archive and four filter lists, so it sets these before asking and releases the
// archive and lists at its end. The other tests keep their timers, managers and texts local.
TEST(EventTimer, FiresOncePerIntervalCarryingTheRest) {
    TEventTimerSystem sys;
    int fired = 0;
    TEventTimer t(
        &sys, [&] { ++fired; }, true, 1.0);
    sys.Tick(0.4);
    sys.Tick(0.4);
    EXPECT_EQ(fired, 0);
    sys.Tick(0.4);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(t.Elapsed(), 0.2, 1e-9);

    // A long pause fires once and drops the backlog.
    sys.Tick(3.5);
    // The carried 0.2 plus 3.5 makes 3.7. One firing would leave 2.7, still more than an interval,
    // so the rest is dropped and the time is exactly 0.
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(t.Elapsed(), 0.0);
}

TEST(EventTimer, SetEnabledRestartsEnableKeepsAndACallbackMayStopItsTimer) {
    TEventTimerSystem sys;
    int fired = 0;
    TEventTimer t(
        &sys, [&] { ++fired; }, true, 1.0);
    sys.Tick(0.8);
    t.Enable();
    EXPECT_NEAR(t.Elapsed(), 0.8, 1e-12) << "Enable on a running timer keeps its time";
    t.SetEnabled(true);
    EXPECT_NEAR(t.Elapsed(), 0.8, 1e-12) << "the same value changes nothing";
    t.SetEnabled(false);
    t.SetEnabled(true);
    EXPECT_EQ(t.Elapsed(), 0.0);
    // Counted from 0 this stays below the interval. Had the earlier 0.8 survived the restart, the
    // sum of 1.6 would fire.
    sys.Tick(0.8);
    EXPECT_EQ(fired, 0);

    int once = 0;
    // The callback needs the timer's address, which is known after construction, so the pointer is
    // filled in before the first tick can run the callback.
    TEventTimer* self = nullptr;
    TEventTimer s(
        &sys, [&] { ++once, self->SetEnabled(false); }, true, 0.5);
    self = &s;
    // Each tick is longer than the 0.5 interval, so a timer that ignored the stop from its own
    // callback would fire again.
    for (int i = 0; i < 5; ++i)
        sys.Tick(0.6);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(s.Enabled());

    // A disabled timer does not advance; a destroyed one is no longer ticked.
    {
        // At 0.1 this timer would be due in either tick. The first finds it disabled; by the
        // second it has left its scope, and the system must no longer hold its address.
        TEventTimer gone(
            &sys, [&] { ADD_FAILURE(); }, false, 0.1);
        sys.Tick(1.0);
    }
    sys.Tick(1.0);
}

TEST(GameList, StatementsAndTheirLimits) {
    // The expected map and settings are those of the first game. Index 60 is the highest setting a
    // list may set.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int32_t count;
        std::string map1;
        int32_t setting60, setting0;
    };
    // The file counts games from 1 and Items from 0. COUNT makes the games, so a MAP before it has
    // nowhere to go. After a GAME that is out of range or no number, the MAP that follows is
    // dropped and does not fall back to game 1.
    const Case cases[] = {
        {"full game",
         {"COUNT 2", "GAME 1", "MAP Hills", "GAMETYPE DM", "SETTING 60 7", "SETTING 0 3"},
         2,
         "Hills",
         7,
         3},
        {"index 61 and -1 are ignored", {"COUNT 1", "SETTING 61 5", "SETTING -1 5"}, 1, "", 0, 0},
        {"MAP before GAME goes to game 1", {"COUNT 1", "MAP First"}, 1, "First", 0, 0},
        {"MAP before COUNT is ignored", {"MAP Lost", "COUNT 1"}, 1, "", 0, 0},
        {"lower-case keywords", {"count 1", "game 1", "map low", "setting 0 4"}, 1, "low", 0, 4},
        {"a keyword alone is ignored", {"COUNT 1", "MAP", "SETTING"}, 1, "", 0, 0},
        {"game outside the count", {"COUNT 1", "GAME 2", "MAP Two"}, 1, "", 0, 0},
        {"GAME not a number", {"COUNT 1", "GAME x", "MAP Two"}, 1, "", 0, 0},
        {"value not a number reads 0", {"COUNT 1", "SETTING 0 abc"}, 1, "", 0, 0},
        {"COUNT not a number", {"COUNT many"}, 0, "", 0, 0},
        {"a huge COUNT is cut", {"COUNT 2000000000"}, 10000, "", 0, 0},
        {"surplus games dropped", {"COUNT 3", "COUNT 1"}, 1, "", 0, 0},
    };
    for (const Case& c : cases) {
        TQVGameManager m;
        for (const auto& l : c.lines)
            m.ParseLine(l);
        ASSERT_EQ(m.Count(), c.count) << c.name;
        // A list without games has no first item to look at.
        if (c.count == 0) continue;
        EXPECT_EQ(m.Items(0).Map, c.map1) << c.name;
        EXPECT_EQ(m.Items(0).Settings[60], c.setting60) << c.name;
        EXPECT_EQ(m.Items(0).Settings[0], c.setting0) << c.name;
    }
}

TEST(GameList, FileReplacesTheListAndAMissingFileEmptiesIt) {
    test::TempFolder dir;
    const std::string path = dir.Put("g.QVGAME", "  COUNT 2\r\nGAME 2\r\nMAP  Dunes \r\n"
                                                 "GAMETYPE CTF\r\nSETTING 5 -12\r\n");
    TQVGameManager m;
    // A leftover game and a leftover Current show that loading starts afresh: the count must be
    // the file's 2, not 3.
    m.AddEmpty();
    m.Current = 1;
    m.LoadFromFile(path);
    ASSERT_EQ(m.Count(), 2);
    // The line holds two blanks before the name and one after it. The first separates, the second
    // belongs to the value, and the trailing one is cut.
    EXPECT_EQ(m.Items(1).Map, " Dunes") << "the value is the text after the first blank";
    EXPECT_EQ(m.Items(1).GameType, "CTF");
    EXPECT_EQ(m.Items(1).Settings[5], -12);
    // Lines may end with a carriage return alone.
    m.LoadFromFile(dir.Put("cr.QVGAME", "COUNT 1\rGAME 1\rMAP Hills\rGAMETYPE DM"));
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.Items(0).Map, "Hills");
    EXPECT_EQ(m.Items(0).GameType, "DM") << "a last line without an end counts";
    m.LoadFromFile(dir / "missing.QVGAME");
    EXPECT_EQ(m.Count(), 0);
}

// Widens char by char, which is right for ASCII text such as these tests use; it does not decode
// UTF-8.
std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// Fills the reader's text and length by hand, so no file is needed. The path serves as the name
// that the error messages quote.
TMapDescription Read(const std::string& text) {
    TUniSoubor f;
    f.Chars = U16(text);
    f.Len = int32_t(f.Chars.size());
    return ReadMapDescription(f, "missions\\_multiplayer\\m\\MultiDescDM.wri");
}

TEST(GameList, DescriptionDefaultsAndTeams) {
    // Covers quoted and bare labels, free text up to its end word, and an unknown last word that
    // must do no harm. The list box reads as many items as its count says, here 3, before it looks
    // for its default.
    const TMapDescription d =
        Read("NAME \"Two Hills\" DESCRIPTION a long text END_OF_DESCRIPTION "
             "RULES win END_OF_RULES CHECKBOX 3 \"Crates\" default TRUE "
             "CHECKBOX 4 Fog default FALSE LISTBOX 7 Speed count 3 items slow normal fast "
             "default 2 TEAM GAMETYPE 3 WHATEVER");
    EXPECT_TRUE(d.Team);
    EXPECT_EQ(d.GameType, 3);
    // The defaults keep the order of the text, as pairs of box number and value.
    ASSERT_EQ(d.Defaults.size(), 3u);
    EXPECT_EQ(d.Defaults[0], (std::pair<int32_t, int32_t>{3, 0})) << "TRUE gives 0";
    EXPECT_EQ(d.Defaults[1], (std::pair<int32_t, int32_t>{4, 1})) << "FALSE gives 1";
    EXPECT_EQ(d.Defaults[2], (std::pair<int32_t, int32_t>{7, 2}));
    EXPECT_FALSE(Read("NAME x CHECKBOX 1 c default TRUE").Team);
    EXPECT_EQ(Read("NAME x TEAM").GameType, 0);
}

TEST(GameList, BrokenDescriptionsSayWhere) {
    // A count of 5 with two items runs off the end of the text while reading items, so the word
    // found in place of 'default' is empty.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"DESCRIPTION words", "Missing END_OF_DESCRIPTION"},
        {"RULES words", "Missing END_OF_RULES"},
        {"CHECKBOX 1 c dflt TRUE",
         "Expected 'default', but found 'dflt in 'missions\\_multiplayer\\m\\MultiDescDM.wri'"},
        {"LISTBOX 1 c count 5 items a b", "Expected 'default', but found ' in '"},
        {"LISTBOX 1 c number 5", "Expected 'count', but found 'number in '"},
    };
    for (const auto& c : cases) {
        try {
            Read(c.text);
            // Reached when a broken text is read without an exception.
            ADD_FAILURE() << c.text;
        } catch (const EAssertionFailed& e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("(STools\\SDedicated, line "), std::string::npos)
                << e.Message();
        }
    }
}

// The maps a server offers are those the room would list: the filter lists apply (the league's
// pair in league mode), and "^" folders are never offered.
TEST(GameList, MultiplayerMapsFollowTheFilterListsAndTypesNeedADescriptor) {
    // The closing slash matters, as file names are appended directly.
    const std::string dir = test::FreshFolder().string() + "/";
    SetExeDir(dir);
    // Drops archives that an earlier test in the same process may have left loaded.
    FreeGamePaks();
    test::ArchiveComposer a;
    const std::string folder = "missions\\_multiplayer\\";
    for (const char* map : {"Alpha", "^Hidden"})
        a.Add(folder + map + "\\MultiDescDM.wri", "NAME x");
    // The first descriptor holds just two bytes, so Beta's type must come from the second, CTF.
    // Gamma's empty descriptor still makes it an offered map, but gives it no type.
    a.Add(folder + "Beta\\MultiDescAA.wri", "\xff\xfe")
        .Add(folder + "Beta\\MultiDescCTF.wri", "NAME y");
    a.Add(folder + "Gamma\\MultiDescDM.wri", "");
    test::WriteFile(dir + "game.QVP", a.Build());
    GamePak = std::make_unique<TPak>("game", "", "game");
    // The CB lists count in league mode, the others outside it. Three cases also fill the pair
    // that does not apply, with names that would change the result if it were read. The lower-case
    // "beta" must still remove "Beta".
    const struct {
        const char* name;
        bool league;
        std::vector<std::string> deny, allow, denyCB, allowCB;
        std::vector<std::string> maps;
    } cases[] = {
        {"no lists", false, {}, {}, {}, {}, {"Alpha", "Beta", "Gamma"}},
        {"deny list", false, {"beta"}, {}, {"Alpha"}, {}, {"Alpha", "Gamma"}},
        {"allow list", false, {}, {"Gamma", "^Hidden"}, {}, {"Alpha"}, {"Gamma"}},
        {"league lists", true, {"Alpha"}, {}, {"Gamma"}, {}, {"Alpha", "Beta"}},
    };
    // No names gives a null list, so a case without lists runs with the filter unset, not with an
    // empty one.
    auto list = [](const std::vector<std::string>& names) {
        if (names.empty()) return std::unique_ptr<TStringList>();
        auto l = std::make_unique<TStringList>();
        for (const std::string& n : names)
            l->Add(n);
        return l;
    };
    // The first descriptor that holds more than 2 bytes names the default game's type.
    EXPECT_EQ(FirstGameType("Alpha", false), "DM");
    EXPECT_EQ(FirstGameType("Beta", false), "CTF");
    EXPECT_EQ(FirstGameType("Gamma", false), "");
    for (const auto& c : cases) {
        // All four are set for each case, so nothing is left from the case before.
        DisallowList = list(c.deny);
        AllowList = list(c.allow);
        DisallowList_CB = list(c.denyCB);
        AllowList_CB = list(c.allowCB);
        EXPECT_EQ(MultiplayerMaps(c.league), c.maps) << c.name;
    }
    // The lists are global and would go on filtering maps in later tests.
    DisallowList.reset();
    AllowList.reset();
    DisallowList_CB.reset();
    AllowList_CB.reset();
    FreeGamePaks();
}

} // namespace
} // namespace kelm
