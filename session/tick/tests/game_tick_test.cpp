// The game tick's order of work, the mission result and the end of a mission, the checksum vote,
// the debug strings with their counters, the removal of expired crates, and the contacts that
// cool down every tick without a stand-in.
#include "core/startup/global_init.h"
#include "map/bases.h"
#include "map/creation_hooks.h"
#include "map/hex_map.h"
#include "map/unit_creators.h"
#include "map/unit_destruction.h"
#include "rules/contacts.h"
#include "rules/game_constants.h"
#include "rules/hex_math.h"
#include "rules/unit_create.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/tick/game_tick.h"
#include "session/tick/testing/game_world.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace kelm {
namespace {

using test::TGameWorld;

struct GameTick : ::testing::Test {
    TGameWorld w;
    std::vector<std::string> log;
    std::vector<std::string> orders{"000000>Mfirst", "000000>Msecond"};

    void SetUp() override {
        auto note = [this](const char* what) { return [this, what] { log.emplace_back(what); }; };
        GameTickHooks.sail_tick = note("sail");
        GameTickHooks.Mc_tick = note("macros");
        GameTickHooks.zpracuj_utoky = note("attacks");
        GameTickHooks.DoMultiplayerLog = note("checksum log");
        GameTickHooks.display_strings = [this] {
            log.emplace_back("debug strings");
            return std::optional<std::vector<TScriptItem>>();
        };
        UnitSimHooks.msg_get = [this](std::string& m) {
            if (orders.empty()) return false;
            m = orders.front();
            orders.erase(orders.begin());
            return true;
        };
        UnitSimHooks.zpracuj_novy_prikaz = [this](const std::string& m) {
            log.push_back("order " + m);
        };
    }
};

TEST_F(GameTick, OneTickRunsItsPartsInOrder) {
    w.Run(1);
    EXPECT_EQ(log, (std::vector<std::string>{"sail", "macros", "order 000000>Mfirst",
                                             "order 000000>Msecond", "attacks", "debug strings",
                                             "checksum log"}));
    EXPECT_EQ(tick, 1);
}

TEST_F(GameTick, ABattleCoolsDownTenTicksAfterTheLastShot) {
    init_kontakt();
    ASSERT_GE(nsides, 2);
    eviduj_kontakt(1, 2);
    eviduj_kontakt(2, 1);
    intensity[1][2] = intensity[2][1] = 1;
    battle[1][2] = true;
    w.Run(9);
    EXPECT_TRUE(battle[1][2]);
    w.Run(1);
    EXPECT_FALSE(battle[1][2]) << "both intensities down to 0";
    init_kontakt();
}

TEST_F(GameTick, HaltedUnitsKeepTheCounterButOrdersAndScriptsRun) {
    TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1, 1, 1);
    TGameWorld::Order(h, ukoljed, w.cx() + 3, w.cy());
    stop_action = true;
    w.Run(3);
    EXPECT_EQ(tick, 0);
    EXPECT_EQ(log,
              (std::vector<std::string>{"sail", "order 000000>Mfirst", "order 000000>Msecond",
                                        "debug strings", "checksum log", "sail", "debug strings",
                                        "checksum log", "sail", "debug strings", "checksum log"}));
    EXPECT_EQ(h->xs, w.cx()) << "no unit acts";
    stop_action = false;
    w.Run(1);
    EXPECT_EQ(tick, 1);
}

TEST_F(GameTick, TheDedicatedServerTicksWithoutMusicAndCursor) {
    struct Case {
        TTickHost host;
        int16_t music_left;
        std::vector<std::string> first_tick;
    };
    const std::vector<std::string> game{"sail",   "macros",  "music",         "order 000000>Mfirst",
                                        "cursor", "attacks", "debug strings", "checksum log"};
    const std::vector<std::string> server{"sail",    "macros",        "order 000000>Mfirst",
                                          "attacks", "debug strings", "checksum log"};
    for (const Case& c :
         {Case{TTickHost::Game, 0, game}, Case{TTickHost::DedicatedServer, 1, server}}) {
        ResetGameTickState();
        tick = 0;
        log.clear();
        orders = {"000000>Mfirst"};
        music_mute = 1;
        GameTickHooks.MusicTick = [this](bool on) { log.emplace_back(on ? "music" : "music off"); };
        GameTickHooks.ProcessCursor = [this] { log.emplace_back("cursor"); };
        TQVHuman* h = w.AddHuman(w.cx(), w.cy(), 1, 1, 1);
        ASSERT_NE(h, nullptr);
        TGameWorld::Order(h, ukoljed, w.cx() + 3, w.cy());
        DoGameTick(c.host);
        EXPECT_EQ(log, c.first_tick);
        for (int i = 1; i < 40; ++i)
            DoGameTick(c.host);
        EXPECT_EQ(music_mute, c.music_left);
        EXPECT_EQ(std::count(log.begin(), log.end(), "music"), c.music_left == 0 ? 1 : 0);
        if (c.host == TTickHost::DedicatedServer) {
            EXPECT_EQ(std::count(log.begin(), log.end(), "cursor"), 0);
        }
        EXPECT_EQ(tick, 40);
        EXPECT_NE(h->xs, w.cx()) << "the units act on the server as in the game";
        destroy_unit_with_record(*h);
    }
}

TEST_F(GameTick, AMissionResultEndsTheTickBeforeOrderIntake) {
    int hidden = 0, debriefings = 0;
    GameTickHooks.mission_result = [] { return std::optional<TMissionResult>({1, u""}); };
    GameTickHooks.ShowMissionDebriefing = [&] {
        ++debriefings;
        return 0;
    };
    GameTickHooks.HideGameScreen = [&] { ++hidden; };
    w.Run(1);
    EXPECT_EQ(end_of_mission, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(tick, 0) << "the counter did not advance";
    EXPECT_EQ(log, (std::vector<std::string>{"sail", "macros"}))
        << "no orders, strings or checksums";
    EXPECT_EQ(orders.size(), 2u);

    w.Run(1);
    EXPECT_EQ(debriefings, 1) << "a stored result is not checked again";
    EXPECT_EQ(tick, 1);
}

TEST_F(GameTick, TheLossQuestionMapsAnswersToResults) {
    struct Case {
        bool quicksaved;
        int32_t chosen;
        int32_t result;
        size_t answers;
    };
    for (const Case& c :
         {Case{false, 0, -1, 3}, Case{false, 1, -3, 3}, Case{false, 2, -4, 3}, Case{true, 0, -1, 4},
          Case{true, 1, -2, 4}, Case{true, 2, -3, 4}, Case{true, 3, -4, 4}}) {
        was_quicksaved = c.quicksaved;
        std::u16string asked;
        size_t offered = 0;
        GameTickHooks.mission_result = [] { return std::optional<TMissionResult>({-1, u"lost"}); };
        GameTickHooks.mission_strings = [] {
            return std::vector<std::u16string>{u"first", u"| lost", u"You lost"};
        };
        // Each answer shows as its text's number: restart, quick restart, load, quit.
        GameTickHooks.LangGetString = [](int32_t n) {
            if (n == 605) return std::u16string(u"Try again?");
            const std::string number = "#" + std::to_string(n);
            return std::u16string(number.begin(), number.end());
        };
        std::vector<std::u16string> answers;
        GameTickHooks.GameDialog = [&](const std::u16string& q,
                                       const std::vector<std::u16string>& a) {
            asked = q;
            offered = a.size();
            answers = a;
            return c.chosen;
        };
        EXPECT_EQ(CheckMissionResult(), c.result) << c.quicksaved << " " << c.chosen;
        EXPECT_EQ(offered, c.answers);
        const std::vector<std::u16string> expected =
            c.quicksaved ? std::vector<std::u16string>{u"#596", u"#595", u"#590", u"#592"}
                         : std::vector<std::u16string>{u"#596", u"#590", u"#592"};
        EXPECT_EQ(answers, expected);
        EXPECT_EQ(asked, u"You lost. Try again?");
    }
    // Without the key line the question is the first line.
    GameTickHooks.mission_result = [] { return std::optional<TMissionResult>({-1, u"absent"}); };
    std::u16string asked;
    GameTickHooks.GameDialog = [&](const std::u16string& q, const std::vector<std::u16string>&) {
        asked = q;
        return 0;
    };
    CheckMissionResult();
    EXPECT_EQ(asked, u"first. Try again?");
}

TEST_F(GameTick, EndingsDispatchByCode) {
    std::vector<std::string> done;
    GameTickHooks.FormCommand = [&](int32_t c) { done.push_back("command " + std::to_string(c)); };
    GameTickHooks.HideGameScreen = [&] { done.emplace_back("hide"); };
    GameTickHooks.CloseGame = [&] { done.emplace_back("close"); };
    GameTickHooks.LeaveGameHook = [&] { done.emplace_back("leave"); };
    GameTickHooks.CampGo = [&] { done.emplace_back("campaign"); };
    const std::vector<std::pair<int32_t, std::vector<std::string>>> table{
        {-1, {"command 596"}},
        {-2, {"command 595"}},
        {-3, {"command 590"}},
        {-4, {"hide", "close", "leave"}},
        {1, {"hide"}},
        {3, {"hide", "close", "leave"}},
        {4, {"close", "campaign", "command 701"}},
        {7, {}}};
    for (const auto& [code, expected] : table) {
        done.clear();
        end_of_mission = code;
        HandleEndOfMission();
        EXPECT_EQ(done, expected) << code;
    }
    EXPECT_TRUE(display_victory_screen);
}

TEST_F(GameTick, TheChecksumVoteForgivesAMajorityAndEndsAMinority) {
    Multiplayer = true;
    MultiDef.PlayerCount = 3;
    for (int i = 0; i < 3; ++i)
        MultiDef.Players[static_cast<size_t>(i)].Alive = true;
    mcrc = std::make_unique<tcrc>();
    mcrc->tick = 5;
    mcrc->received = {true, true, true};
    mcrc->values = {11, 22, 11};
    int32_t ended = 0;
    GameTickHooks.set_mission_result = [&](int32_t code, const std::u16string&) { ended = code; };
    int dumps = 0;
    GameTickHooks.DebugLogsDump = [&] { ++dumps; };

    MultiDef.PlayersMyPos = 0;
    chybnymultiplayercrc = mcrc.get();
    tick = 105;
    DoresChybnyMultiplayerCrc();
    EXPECT_EQ(chybnymultiplayercrc, mcrc.get()) << "waits 100 ticks";
    tick = 106;
    DoresChybnyMultiplayerCrc();
    EXPECT_EQ(chybnymultiplayercrc, nullptr) << "in the majority";
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(dumps, 1);

    MultiDef.PlayersMyPos = 1;
    chybnymultiplayercrc = mcrc.get();
    DoresChybnyMultiplayerCrc();
    EXPECT_EQ(ended, 10) << "a lost synchronisation";
    EXPECT_EQ(dumps, 2);
    Multiplayer = false;
    MultiDef = {};
}

TEST(GameTickTexts, TicksReadAsTime) {
    const std::vector<std::pair<int32_t, std::u16string>> cases{{0, u"0:00"},
                                                                {1225, u"0:35"},
                                                                {-2100, u"-1:00"},
                                                                {126000, u"1:00:00"},
                                                                {130235, u"1:02:01"}};
    for (const auto& [ticks, text] : cases) {
        std::u16string out;
        ticks_to_str(ticks, out);
        EXPECT_EQ(out, text) << ticks;
    }
}

TEST(GameTickTexts, CountersExpandOrSayWhyNot) {
    TGameWorld w;
    CounterTexts = {u"time", u"  Left %t of %d, %s%x", u"empty", u"   ", u"last"};
    GameTickHooks.better_side_color = [](int32_t side) {
        return u"^C" + std::u16string(1, u'0' + side);
    };
    auto num = [](int32_t n) { return TScriptItem{true, n, u""}; };
    auto txt = [](const char16_t* s) { return TScriptItem{false, 0, s}; };
    struct Case {
        std::u16string id;
        std::vector<TScriptItem> values;
        std::u16string text;
        size_t consumed;
    };
    const std::vector<Case> cases{
        {u"time", {num(1225), num(3), txt(u"go")}, u"^FFFFFFLeft 0:35 of 3, gogo", 3},
        {u"time", {num(70)}, u"^FFFFFFLeft 0:02 of 0, ", 1},
        {u"missing", {num(1)}, u"Invalid Counter", 0},
        {u"last", {}, u"Invalid Counter", 0},
        {u"empty", {num(1)}, u"Nil Counter", 0}};
    for (const Case& c : cases) {
        size_t at = 0;
        std::u16string out;
        get_counter(c.id, c.values, at, out);
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(at, c.consumed);
    }

    // The panel: counters consume their values; at most 15 lines.
    GameTickHooks.display_strings = [&] {
        std::vector<TScriptItem> items{txt(u"#time"), num(35),       num(2),
                                       txt(u"x"),     txt(u"plain"), txt(u"#nothing")};
        for (int i = 0; i < 20; ++i)
            items.push_back(num(i));
        return std::optional<std::vector<TScriptItem>>(items);
    };
    ProcessDebugStrings();
    EXPECT_EQ(nrvypisu, kMaxDebugStrings);
    EXPECT_EQ(rvypisy[0], u"^FFFFFFLeft 0:01 of 2, xx");
    EXPECT_EQ(rvypisy[1], u"plain");
    EXPECT_EQ(rvypisy[2], u"Invalid Counter");
    EXPECT_EQ(rvypisy[3], u"0");
}

TEST(GameTickRemoval, AnExpiredCrateGoesSixteenTicksLater) {
    TGameWorld w;
    tcratecreate r;
    r.unitcr.ncislo = -1;
    r.unitcr.x = w.cx();
    r.unitcr.y = w.cy();
    r.unitcr.nplaced = true;
    r.nkolik = 1;
    r.nstav2 = -1;
    TQVUnit* crate = create_crates(r);
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(seznam_beden, nullptr);
    crate->umira = -1;
    crate->stav2 = -1;
    w.Run(15);
    ASSERT_NE(seznam_beden, nullptr);
    EXPECT_EQ(crate->umira, -16);
    w.Run(1);
    EXPECT_EQ(seznam_beden, nullptr);
}

TEST(GameTickRemoval, TheDeadLeaveCorpsesEventsAndScatteredMaterial) {
    TGameWorld w;
    std::vector<std::pair<int32_t, int32_t>> events; // (event, its first value)
    GameTickHooks.sail_event = [&](int32_t event, const std::vector<int32_t>& values) {
        events.emplace_back(event, values.empty() ? 0 : values[0]);
    };
    GameTickHooks.building_material = [](TQVBuilding&, int32_t& distance) {
        distance = 2;
        return std::array<int32_t, 4>{0, 30, 0, 0};
    };
    const int32_t x = w.cx(), y = w.cy();
    TQVHuman* dead = w.AddHuman(x, y);
    TQVHuman* dying = w.AddHuman(x + 2, y);
    ASSERT_TRUE(dead && dying);
    dead->health = dying->health = 0;
    dead->umira = -1;
    dying->umira = 5;
    tbuildingcreate r;
    r.unitcr.x = x - 4;
    r.unitcr.y = y;
    r.unitcr.nplaced = true;
    r.unitcr.side = 1;
    r.unitcr.nnat = 1;
    r.unitcr.nhp = 1000;
    r.ntyp = find_building(0, 1);
    r.nlevel = 1;
    TQVBuilding* depot = create_building(r);
    ASSERT_NE(depot, nullptr);
    depot->health = 0;
    depot->umira = -21;
    const int32_t human = dead->cislo, building = depot->cislo;

    OdstranMrtvoly();

    EXPECT_EQ(unit_by_number(human), nullptr);
    EXPECT_EQ(unit_by_number(building), nullptr);
    EXPECT_EQ(unit_by_number(dying->cislo), dying) << "still dying";
    ASSERT_NE(seznam_mrtvol, nullptr) << "the human left a corpse";
    EXPECT_EQ(std::pair(seznam_mrtvol->meat->hex_x, seznam_mrtvol->meat->hex_y), std::pair(x, y));
    EXPECT_EQ(seznam_mrtvol->next, nullptr);
    EXPECT_EQ(events, (std::vector<std::pair<int32_t, int32_t>>{
                          {26, human}, {2, human}, {70, human}, {2, building}, {70, building}}));
    ASSERT_NE(seznam_beden, nullptr) << "the depot's material lies around it";
    const TQVUnit* crate = seznam_beden->obj;
    EXPECT_LE(vzdalenost(x - 4, y, crate->xs, crate->ys), 2);
    EXPECT_EQ(seznam_beden->next, nullptr) << "30 of a material make one crate";
}

TEST(GameTickRemoval, ABuildingLeavesItsBaseStockOrItsDismantlementShare) {
    TGameWorld w;
    clear_bases();
    const double ratio = DismantleRatio;
    DismantleRatio = 0.5;
    auto building = [&w](int32_t kind, int32_t dx) {
        tbuildingcreate r;
        r.unitcr.x = w.cx() + dx;
        r.unitcr.y = w.cy();
        r.unitcr.nplaced = true;
        r.unitcr.side = 1;
        r.unitcr.nnat = 1;
        r.unitcr.nhp = 1000;
        r.ntyp = find_building(kind, 1);
        r.nlevel = 1;
        r.nbase = -1;
        return create_building(r);
    };
    TQVBuilding* depot = building(0, -4);
    TQVBuilding* bunker = building(32, 2);
    ASSERT_TRUE(depot && bunker);
    ASSERT_EQ(depot->base, 1);
    pools[1]->mats = {0, MatDiff + 700, MatDiff + 200, MatDiff + 51};
    int32_t distance = 0;
    EXPECT_EQ(game_tick_default::building_material(*depot, distance),
              (std::array<int32_t, 4>{0, 300, 40, 25}))
        << "the stock, reduced by the explosion";
    EXPECT_EQ(distance, 2);
    distance = 0;
    EXPECT_EQ(game_tick_default::building_material(*bunker, distance), (std::array<int32_t, 4>{}));
    EXPECT_EQ(distance, 0) << "destroyed, not dismantled";
    bunker->Dismantlement = 1;
    // The demo bunker costs 15 crates: half of it is 7.5, to even 8, and 5 more.
    EXPECT_EQ(game_tick_default::building_material(*bunker, distance)[1], 13);
    EXPECT_EQ(distance, 1);
    DismantleRatio = ratio;
    clear_bases();
}

} // namespace
} // namespace kelm
