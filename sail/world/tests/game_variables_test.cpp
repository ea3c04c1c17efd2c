// The built-in variables of the running game as a script reads and writes them:
// each one reads the state it stands for, a write lands in that state with the
// variable's conversion, the read-only ones refuse writes, writing your_side
// switches the viewer and its fog, and a saved script state carries the
// writable ones; the music and speech switches are the sound's when a program
// has sound and the script's own otherwise.
#include "core/archive/active_folders.h"
#include "core/startup/global_init.h"
#include "core/startup/profile.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/sectors.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/unit_state_hooks.h"
#include "sail/compiler/driver.h"
#include "sail/runtime/qv_variables.h"
#include "sail/runtime/script_state.h"
#include "session/game_clock.h"
#include "session/multi_def.h"
#include "session/orders/global_orders.h"
#include "units/wounds.h"
#include "world_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelm::test {
namespace {

// The game state behind the variables, put back after each test.
struct TGameState {
    int32_t side = ktery_hrac;
    uint8_t fog_kind = druh_fogu;
    std::array<int32_t, 10> fog_groups = side_fog;
    int32_t spectator_group = spectator_fog_group;
    int32_t skipped = max_skipped;
    uint8_t difficulty = game_difficulty;
    std::string name = mission_name;
    int32_t campaign = mission_campaign, number = mission_number;
    std::array<bool, 10> hold = HoldFreeMode;
    bool enemies = autoenemy, god = GodMode;
    std::u16string profile = RealProfileName;
    double solar_percent = solarrechargepercent;
    int32_t solar_amount = solarrechargeamount;
    bool multiplayer = Multiplayer, use_mod = UseMod;
    std::string mod = ModDir;
    std::unique_ptr<TMultiDef> multi = std::make_unique<TMultiDef>(MultiDef);

    void restore() const {
        ktery_hrac = side;
        druh_fogu = fog_kind;
        side_fog = fog_groups;
        spectator_fog_group = spectator_group;
        max_skipped = skipped;
        game_difficulty = difficulty;
        mission_name = name;
        mission_campaign = campaign;
        mission_number = number;
        HoldFreeMode = hold;
        autoenemy = enemies;
        GodMode = god;
        RealProfileName = profile;
        solarrechargepercent = solar_percent;
        solarrechargeamount = solar_amount;
        Multiplayer = multiplayer;
        UseMod = use_mod;
        ModDir = mod;
        MultiDef = *multi;
    }
};

class GameVariablesTest : public WorldScriptTest {
protected:
    void SetUp() override {
        WorldScriptTest::SetUp();
        state = std::make_unique<TGameState>();
        deselected = fog_objects_reset = grass_reset = 0;
        jednotky_zmeneny = false;
        UnitStateHooks.deselect_all = [this] { ++deselected; };
        FogObjectHooks.fleky_reset_fog = [this] { ++fog_objects_reset; };
        FogHooks.minimap_redraw_now = [this] { ++grass_reset; };
    }
    void TearDown() override {
        UnitStateHooks.deselect_all = nullptr;
        SailWorldHooks.stop_talking = SailWorldHooks.pause_music = nullptr;
        SailWorldHooks.music_nat = SailWorldHooks.music_class = nullptr;
        FogObjectHooks.fleky_reset_fog = nullptr;
        FogHooks.minimap_redraw_now = nullptr;
        jednotky_zmeneny = false;
        state->restore();
        WorldScriptTest::TearDown();
    }

public:
    // What the cases' set-ups reach.
    using WorldScriptTest::world;
    // Players in slot order, each with its side and nation.
    static void Players(const std::vector<std::pair<int32_t, int32_t>>& players) {
        MultiDef = TMultiDef{};
        for (size_t i = 0; i < players.size(); ++i) {
            MultiDef.Players[i].Color = players[i].first;
            MultiDef.Players[i].Nation = players[i].second;
        }
        MultiDef.PlayerCount = int32_t(players.size());
    }
    static int32_t Number(const char* name) {
        int32_t n = 0;
        EXPECT_TRUE(is_sail_var(name, n)) << name;
        return n;
    }

    // The sound's switches as a program with sound shows them to the scripts.
    void HookSound() {
        SailWorldHooks.stop_talking = &talking_off;
        SailWorldHooks.music_nat = &music_nation;
        SailWorldHooks.music_class = &music_kind;
        SailWorldHooks.pause_music = &music_paused;
    }

    std::unique_ptr<TGameState> state;
    int32_t deselected = 0, fog_objects_reset = 0, grass_reset = 0;
    bool talking_off = false, music_paused = false;
    int16_t music_nation = 0, music_kind = 0;
};

struct TVariableCase {
    using TSet = std::function<void(GameVariablesTest&)>;
    // A read-only variable: only read.
    TVariableCase(const char* n, TSet s, std::string r)
        : name(n), set(std::move(s)), read(std::move(r)) {}
    TVariableCase(const char* n, TSet s, std::string r, const char* w, std::string after,
                  std::function<void()> c = nullptr)
        : name(n), set(std::move(s)), read(std::move(r)), write(w), read_after(std::move(after)),
          check(std::move(c)) {}

    const char* name;
    TSet set;                    // the state the variable stands for
    std::string read;            // DebugLog's text of the variable then
    const char* write = nullptr; // the value a script writes; none: read-only
    std::string read_after;      // the variable read after the write
    std::function<void()> check; // the state after the write
};

TEST_F(GameVariablesTest, EachVariableReadsAndWritesItsState) {
    const std::vector<TVariableCase> cases = {
        {"all_units",
         [](GameVariablesTest& t) {
             const int32_t x = t.world->cx(), y = t.world->cy();
             t.world->AddHuman(x, y);
             t.world->AddHuman(x + 1, y)->placed = false; // held aside: not on the map
             t.world->AddHuman(x + 2, y, 3);
         },
         "[1,3]"},
        {"debug_strings", [](GameVariablesTest&) {}, "[]", "['a', [1, 2]]", R"(["a",[1,2]])"},
        {"max_undisplayed_ticks", [](GameVariablesTest&) { max_skipped = 15; }, "15", "40", "40",
         [] { EXPECT_EQ(max_skipped, 40); }},
        {"difficulty", [](GameVariablesTest&) { game_difficulty = 2; }, "2", "7", "3",
         [] { EXPECT_EQ(game_difficulty, 3); }},
        {"difficulty", [](GameVariablesTest&) { game_difficulty = 3; }, "3", "0", "1",
         [] { EXPECT_EQ(game_difficulty, 1); }},
        {"difficulty", [](GameVariablesTest&) { game_difficulty = 1; }, "1", "'ab'", "2",
         [] { EXPECT_EQ(game_difficulty, 2); }},
        // A game begun outside a campaign has difficulty 0: writing it back (as loading the
        // game's saved script state does) keeps it, any other value is clamped.
        {"difficulty", [](GameVariablesTest&) { game_difficulty = 0; }, "0", "0", "0",
         [] { EXPECT_EQ(game_difficulty, 0); }},
        {"difficulty", [](GameVariablesTest&) { game_difficulty = 0; }, "0", "-1", "1",
         [] { EXPECT_EQ(game_difficulty, 1); }},
        {"mission_name", [](GameVariablesTest&) { mission_name = "camp\\m07"; }, R"("camp\m07")"},
        {"campaign_id", [](GameVariablesTest&) { mission_campaign = 2; }, "2"},
        {"mission_number", [](GameVariablesTest&) { mission_number = 7; }, "7"},
        {"holdfreemode",
         [](GameVariablesTest&) {
             ktery_hrac = 3;
             HoldFreeMode = {};
             HoldFreeMode[3] = true;
         },
         "1"},
        {"holdfreemode",
         [](GameVariablesTest&) {
             ktery_hrac = 3;
             HoldFreeMode.fill(true);
             HoldFreeMode[3] = false;
         },
         "0"},
        {"autoenemy", [](GameVariablesTest&) { autoenemy = false; }, "0", "5", "1",
         [] { EXPECT_TRUE(autoenemy); }},
        {"godmode", [](GameVariablesTest&) { GodMode = true; }, "1", "0", "0",
         [] { EXPECT_FALSE(GodMode); }},
        {"profile_name", [](GameVariablesTest&) { RealProfileName = u"Pilot One"; },
         R"("Pilot One")"},
        {"solar_recharge_percent", [](GameVariablesTest&) { solarrechargepercent = 0.257; }, "25",
         "40", "40", [] { EXPECT_DOUBLE_EQ(solarrechargepercent, 0.4); }},
        {"solar_recharge_percent", [](GameVariablesTest&) { solarrechargepercent = 0.5; }, "50",
         "7", "7", [] { EXPECT_DOUBLE_EQ(solarrechargepercent, 0.07); }},
        // 0.29 times 100 falls just short of 29 in binary: the percentage written reads back.
        {"solar_recharge_percent", [](GameVariablesTest&) { solarrechargepercent = 0.29; }, "29",
         "57", "57", [] { EXPECT_DOUBLE_EQ(solarrechargepercent, 0.57); }},
        {"solar_recharge_percent", [](GameVariablesTest&) { solarrechargepercent = -0.019; }, "-1",
         "-250", "-250", [] { EXPECT_DOUBLE_EQ(solarrechargepercent, -2.5); }},
        {"solar_recharge_amount", [](GameVariablesTest&) { solarrechargeamount = 50; }, "50", "-3",
         "-3", [] { EXPECT_EQ(solarrechargeamount, -3); }},
        {"mp_sides_nations_orig",
         [](GameVariablesTest&) {
             Players({{1, 1}, {2, 3}, {2, 2}, {9, 3}});
         },
         "[-1,1,-1,2,3,-1,-1,-1,-1,-1,-1,-1,3]"},
        {"mp_sides_nations_orig", [](GameVariablesTest&) { Players({}); },
         "[-1,-1,-1,-1,-1,-1,-1,-1,-1]"},
        // Without the sound's state (a program that plays nothing) the switches
        // keep what the script wrote; every mission's script starts with speech
        // on and the music automatic.
        {"stop_talking", [](GameVariablesTest&) {}, "0", "9", "1"},
        {"stop_talking", [](GameVariablesTest&) {}, "0", "0", "0"},
        {"music_nat", [](GameVariablesTest&) {}, "0", "65537", "1"},
        {"music_class", [](GameVariablesTest&) {}, "0", "4", "4"},
        {"music_class", [](GameVariablesTest&) {}, "0", "-2", "-2"},
        {"PauseMusic", [](GameVariablesTest&) {}, "0", "1", "1"},
        {"PauseMusic", [](GameVariablesTest&) {}, "0", "'x'", "1"},
        // With it, they read and write the sound's own state.
        {"stop_talking",
         [](GameVariablesTest& t) {
             t.HookSound();
             t.talking_off = true;
         },
         "1", "0", "0", [this] { EXPECT_FALSE(talking_off); }},
        {"music_nat",
         [](GameVariablesTest& t) {
             t.HookSound();
             t.music_nation = -1;
         },
         "-1", "3", "3", [this] { EXPECT_EQ(music_nation, 3); }},
        // The music's nation and class are 16-bit: a wider value keeps its low 16
        // bits.
        {"music_class",
         [](GameVariablesTest& t) {
             t.HookSound();
             t.music_kind = 1;
         },
         "1", "65535", "-1", [this] { EXPECT_EQ(music_kind, -1); }},
        {"PauseMusic",
         [](GameVariablesTest& t) {
             t.HookSound();
             t.music_paused = true;
         },
         "1", "0", "0", [this] { EXPECT_FALSE(music_paused); }},
        {"ModDir", [](GameVariablesTest&) { UseMod = false; }, R"("normal")"},
        {"ModDir",
         [](GameVariablesTest&) {
             UseMod = true;
             ModDir = "Winter Wars";
         },
         R"("Winter Wars")"},
    };
    for (const TVariableCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " reading " + c.read);
        TearDown();
        SetUp();
        c.set(*this);
        if (!c.write) {
            EXPECT_EQ(Eval({c.name}), (Log{c.read}));
            continue;
        }
        const std::string body =
            "  DebugLog(" + std::string(c.name) + ");\n  " + c.name + " := " + c.write + ";\n";
        EXPECT_EQ(Eval({c.name}, body), (Log{c.read, c.read_after}));
        if (c.check) c.check();
    }
}

TEST_F(GameVariablesTest, ReadOnlyVariablesRefuseWrites) {
    for (const char* name : {"all_units", "mission_name", "campaign_id", "mission_number",
                             "holdfreemode", "profile_name", "mp_sides_nations_orig", "ModDir"}) {
        SCOPED_TRACE(name);
        const int32_t n = Number(name);
        EXPECT_TRUE(svar_readonly[n]);
        // The compiler refuses one as a var parameter (a writable one is taken); an
        // assignment compiles and, run, changes nothing.
        const auto passed = [this](const std::string& variable) {
            CloseSAIL();
            mission_source_codes.clear();
            return ErrorOf("function f(var x); begin end;\nstarting f(" + variable + ");\n");
        };
        EXPECT_EQ(passed("difficulty"), "");
        EXPECT_EQ(passed(name), "Linking error at m line 2: type of function 'f' don't match!");
        mission_name = "kept";
        mission_campaign = mission_number = 4;
        RealProfileName = u"kept";
        UseMod = false;
        HoldFreeMode.fill(false);
        tvalue before;
        read_sail_variable(n, before);
        std::string text;
        append_value_text(before, text, ValueText::debug);
        EXPECT_EQ(Eval({name}, std::string("  ") + name + " := 1;\n"), (Log{text}));
        EXPECT_EQ(mission_name, "kept");
        EXPECT_EQ(mission_campaign, 4);
        EXPECT_EQ(mission_number, 4);
        EXPECT_EQ(RealProfileName, u"kept");
        EXPECT_FALSE(UseMod);
        EXPECT_FALSE(HoldFreeMode[size_t(ktery_hrac)]);
    }
}

struct TSideCase {
    const char* what;
    int32_t side;            // the local side before
    uint8_t fog_kind;        // druh_fogu before
    int32_t spectator_group; // spectator_fog_group before
    int32_t write;
    int32_t side_after;
    uint8_t fog_kind_after;
    int32_t viewing_group_after;
    bool switched; // the fog display and the unit views were rebuilt and the
                   // selection cleared
};

TEST_F(GameVariablesTest, WritingYourSideSwitchesTheViewerAndItsFog) {
    // Side s views with fog group s + 2, the spectators' side 9 with group 3.
    const std::vector<TSideCase> cases = {
        {"the same side", 1, 1, -1, 1, 1, 1, 3, false},
        {"side 0 watches without fog", 1, 0, -1, 0, 0, 2, 2, true},
        {"a side views with its group", 1, 2, -1, 4, 4, 0, 6, true},
        {"from side 0 back to a side", 0, 2, -1, 2, 2, 0, 4, true},
        {"a spectator's group gives way", 0, 2, 9, 9, 9, 0, 3, true},
        {"a spectator writing side 9 keeps it", 9, 0, 9, 9, 9, 0, 9, false},
        {"a spectator taking a side", 9, 0, 9, 5, 5, 0, 7, true},
        {"above 9", 1, 1, -1, 10, 1, 1, 3, false},
        {"below 0", 1, 1, -1, -1, 1, 1, 3, false},
    };
    for (const TSideCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        for (int32_t s = 0; s <= 8; ++s)
            side_fog[size_t(s)] = s + 2;
        side_fog[9] = 3;
        ktery_hrac = c.side;
        druh_fogu = c.fog_kind;
        spectator_fog_group = c.spectator_group;
        // A hex the viewer's new group has explored, and one no group has.
        const int32_t x = world->cx(), y = world->cy();
        hexes[y][x].fog = hexes[y][x + 1].fog = 0;
        if (c.viewing_group_after >= 0 && c.viewing_group_after <= 9)
            hexes[y][x].fog = bitf[size_t(c.viewing_group_after)];
        hexes[y][x].draw_fog = hexes[y][x + 1].draw_fog = 0xff;

        EXPECT_EQ(Eval({"your_side"}, "  your_side := " + std::to_string(c.write) + ";\n"),
                  (Log{std::to_string(c.side_after)}));
        EXPECT_EQ(ktery_hrac, c.side_after);
        EXPECT_EQ(druh_fogu, c.fog_kind_after);
        EXPECT_EQ(viewing_fog_group(), c.viewing_group_after);
        EXPECT_EQ(deselected, c.switched ? 1 : 0);
        EXPECT_EQ(fog_objects_reset, c.switched ? 1 : 0);
        EXPECT_EQ(grass_reset, c.switched ? 1 : 0);
        EXPECT_EQ(jednotky_zmeneny, c.switched);
        if (c.switched) {
            EXPECT_EQ(hexes[y][x].draw_fog, cfs_gray);
            EXPECT_EQ(hexes[y][x + 1].draw_fog, cfs_black);
        } else if (!c.switched) {
            EXPECT_EQ(hexes[y][x].draw_fog, 0xff);
        }
    }
}

TEST_F(GameVariablesTest, ASavedScriptStateCarriesTheWritableVariables) {
    ASSERT_TRUE(Compile({{"+m", "starting\nbegin\nend;\n"}}));
    side_fog[4] = 6;
    ktery_hrac = 4;
    druh_fogu = 0;
    max_skipped = 33;
    game_difficulty = 3;
    autoenemy = true;
    GodMode = true;
    solarrechargepercent = 0.29;
    solarrechargeamount = 12;
    tvalue strings;
    empty_list(strings);
    add_int_at_end(strings, 8);
    write_sail_variable(Number("debug_strings"), strings);
    // A program without sound keeps the script's own music and speech switches.
    tvalue value;
    set_int(value, 1);
    write_sail_variable(Number("stop_talking"), value);
    set_int(value, 3);
    write_sail_variable(Number("music_class"), value);
    const std::string saved = SAIL_state_text();

    ktery_hrac = 1;
    max_skipped = 15;
    game_difficulty = 1;
    autoenemy = GodMode = false;
    solarrechargepercent = 0.1;
    solarrechargeamount = 1;
    write_sail_variable(Number("debug_strings"), tvalue{});
    set_int(value, 0);
    write_sail_variable(Number("stop_talking"), value);
    write_sail_variable(Number("music_class"), value);
    SAIL_load_state_text(saved);

    EXPECT_EQ(ktery_hrac, 4);
    EXPECT_EQ(viewing_fog_group(), 6);
    EXPECT_EQ(max_skipped, 33);
    EXPECT_EQ(game_difficulty, 3);
    EXPECT_TRUE(autoenemy);
    EXPECT_TRUE(GodMode);
    EXPECT_EQ(solarrechargepercent, 0.29);
    EXPECT_EQ(solarrechargeamount, 12);
    tvalue back;
    read_sail_variable(Number("debug_strings"), back);
    std::string text;
    append_value_text(back, text, ValueText::debug);
    EXPECT_EQ(text, "[8]");
    read_sail_variable(Number("stop_talking"), back);
    EXPECT_EQ(to_int(back), 1);
    read_sail_variable(Number("music_class"), back);
    EXPECT_EQ(to_int(back), 3);
}

} // namespace
} // namespace kelm::test
