// The making, placing, option and script orders, the command buttons that give them, and the
// building placement from its button to its order: the texts are exactly those the order
// reader takes, with the fields it reads back.
#include "command_fixture.h"
#include "core/startup/global_init.h"
#include "map/command_rules.h"
#include "map/fog_state.h"
#include "map/unit_creators.h"
#include "rules/building_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_state_hooks.h"
#include "session/command/build_orders.h"
#include "session/command/icon_commands.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick.h"

#include <functional>

namespace kelm::test {
namespace {

// Drives the order builders directly, through command buttons (game_key_down) and through mouse
// clicks (point_at), then compares the resulting texts character by character. Most texts are also
// passed to read_back, which decodes them so that single fields can be checked. orders() hands
// over the waiting texts and leaves none behind, so each step must collect its own before the
// next. Much of the input lies in globals such as bc, ActiveUnit, artifact_use and the cursor
// state, which the tests set first and often put back at the end. A failed decode is reported
// without stopping the test, and an empty order is returned.
TOrderMsg read_back(const std::string& text) {
    const TOrderDecode read = DecodeOrder(text);
    EXPECT_TRUE(read.order.has_value()) << text << ": " << read.error;
    return read.order.value_or(TOrderMsg{});
}

// Runs a table of builders: each row calls one, gives the exact text expected, and checks a few
// decoded fields, so a change to either the writer or the reader shows up.
TEST_F(CommandTest, MakingAndScriptBuildersWriteWhatTheReaderReads) {
    TQVHuman* a = human(10, 10);
    TQVHuman* b = human(12, 10);
    select({a, b});
    ActiveUnit = b;
    // The unit list is a count and then the numbers, four digits each: units 5 and 6 would read
    // 0002:0005,0006. a comes first although b is active, so being active does not move a unit to
    // the front.
    const std::string both = "0002:" + w2s(a->cislo) + "," + w2s(b->cislo);
    const std::string head = "000100>";
    if (!fictive_building) fictive_building = std::make_unique<TQVBuilding>();
    // The panel's building has its own number, and the upgrade2 row expects 42 alone in the unit
    // list in place of the two selected units. With both flags true that row also expects +
    // instead of > after 000100.
    fictive_building->cislo = 42;
    bc = {};
    // gen_msg_build is given only the hex; the type 7 and direction 3 in its text come from this
    // record.
    bc.ntyp = 7;
    bc.unitcr.sm = 3;
    struct Case {
        const char* what;
        std::function<void()> build;
        std::string text;
        std::function<void(const TOrderMsg&)> fields;
    };
    // Some literals are split after a \x escape on purpose: a hex escape takes in every hex digit
    // that follows, so the zeros of 0001 would become part of the character. The doubled spaces
    // before x: and y: belong to the format.
    const std::vector<Case> cases = {
        {"build", [] { gen_msg_build(30, 20, false, false); },
         head + "B" + both + " to:0030,0020 unitcr:0007,0003 ",
         [](const TOrderMsg& m) {
             EXPECT_EQ(m.building, 7);
             EXPECT_EQ(m.direction, 3);
             EXPECT_EQ(m.x, 30);
         }},
        {"upgrade", [] { gen_msg_upgrade(255, false, false); }, head + "b" + both + " unitcr:0255 ",
         [](const TOrderMsg& m) { EXPECT_EQ(m.param, 255); }},
        {"upgrade of the panel's building", [] { gen_msg_upgrade2(255, true, true); },
         "000100+b0001:0042 unitcr:0255 ", [](const TOrderMsg& m) { EXPECT_EQ(m.units[0], 42); }},
        {"profession", [] { gen_msg_chprof(3, false, false); }, head + "P" + both + " prof:0003 ",
         [](const TOrderMsg& m) { EXPECT_EQ(m.param, 3); }},
        {"construct", [] { gen_msg_construct(2, 1, 3, 4, false, false); },
         head + "j" + both + " comb:0002 0001 0003 0004 ",
         [](const TOrderMsg& m) {
             // The four parts are written in argument order; checking the first and the last would
             // show a shifted or reversed list.
             EXPECT_EQ(m.chassis, 2);
             EXPECT_EQ(m.weapon, 4);
         }},
        {"research", [] { gen_msg_research(35, false, false); }, head + "i" + both + " tech:0035 ",
         [](const TOrderMsg& m) { EXPECT_EQ(m.param, 35); }},
        {"remote charge at a unit", [a] { gen_msg_place(true, a, 4, 5, false, false); },
         head + "p" + both + " unit:" + w2s(a->cislo) + "  x:0004  y:0005 1 ",
         [a](const TOrderMsg& m) {
             EXPECT_EQ(m.target, a->cislo);
             EXPECT_TRUE(m.flag);
         }},
        {"delayed charge on the ground", [] { gen_msg_place(false, nullptr, 4, 5, false, false); },
         head + "p" + both + " unit:0000  x:0004  y:0005 0 ",
         [](const TOrderMsg& m) { EXPECT_FALSE(m.flag); }},
        {"place weapon", [] { gen_msg_placeweapon(12, false, false); },
         head + "w" + both + " weapon:0012 ", [](const TOrderMsg& m) { EXPECT_EQ(m.param, 12); }},
        {"game option (150: hold or free)", [] { gen_msg_game_option(prikaz_HoldFreeMode, 1); },
         "000100>\x95\x96"
         "0001 0001 ",
         [](const TOrderMsg& m) {
             // The text has two bytes before the numbers: hex 95 (149) is the command and hex 96
             // (150) the option. The side follows, then the value.
             EXPECT_EQ(m.option, prikaz_HoldFreeMode);
             EXPECT_EQ(m.side1, 1);
             EXPECT_EQ(m.value, 1);
         }},
        {"custom (155)",
         [] {
             // Five values go in and the body holds six, the last being a 1 that is not in the
             // list.
             gen_msg_custom({1, 2, 3, 4, 5}, 2, false, true);
         },
         "000100>\x9B"
         "0000 s:0002 c:1;2;3;4;5;1; ",
         [](const TOrderMsg& m) { EXPECT_EQ(m.body, "1;2;3;4;5;1; "); }},
        {"Lua custom (159) with the selection", [] { gen_msg_lua_custom("Go", 1, false, false); },
         "000100>\x9F"
         "0000 s:0001 c:Go; " +
             both,
         [](const TOrderMsg& m) { EXPECT_EQ(m.script, 1); }},
        {"diplomacy (157)", [] { gen_msg_Diplomacy(1, 2, 2); },
         "000100>\x9D"
         "0001 0002 0002 ",
         [](const TOrderMsg& m) {
             EXPECT_EQ(m.side2, 2);
             EXPECT_EQ(m.state, 2);
         }},
        {"script target without units (163)",
         [] {
             // The first argument goes to s: and the others follow in c: in their own order, with
             // true written as the closing 1. The unit list is absent altogether.
             gen_msg_targetableSAIL_NOUNIT(7, -1, 5, 10, 11, {1, 2, 3, 4, 5, 6}, true);
         },
         "000100>\xA3"
         "0000 s:0007 c:-1;5;10;11;1;2;3;4;5;6;1; ",
         [](const TOrderMsg& m) { EXPECT_EQ(m.script, 7); }},
    };
    for (const Case& c : cases) {
        c.build();
        const std::vector<std::string> texts = orders();
        // Fatal, because texts[0] is read next; it also catches a builder that splits its order or
        // sends none.
        ASSERT_EQ(texts.size(), 1u) << c.what;
        EXPECT_EQ(texts[0], c.text) << c.what;
        c.fields(read_back(texts[0]));
    }
}

TEST_F(CommandTest, FirstFortyBuildersSendOneMessageAndSkipVideoScenesAsTheirRowsSay) {
    for (int32_t i = 0; i < 45; ++i)
        SetSelected(human(2 + i % 30, 2 + i / 30 * 2), 1);
    gen_msg_research(35, false, false);
    std::vector<std::string> texts = orders();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(read_back(texts[0]).units.size(), 40u);
    ingame_video = true;
    gen_msg_research(35, false, false);
    gen_msg_upgrade(255, false, false);
    EXPECT_TRUE(orders().empty());
    // The charge and building orders are not held back by a scene.
    gen_msg_place(false, nullptr, 3, 3, false, false);
    EXPECT_EQ(orders().size(), 1u);
    ingame_video = false;
}

TEST_F(CommandTest, BehaviourOptionsAreTheSidesInSinglePlayAndOrdersInMultiplayer) {
    // Multiplayer is shared by all tests, so its value is kept here and put back at the end.
    const bool multi = Multiplayer;
    Multiplayer = false;
    HoldFreeMode = {};
    SetHoldFreeMode(true);
    // In single play the setter writes the flag of side 1 directly and queues nothing.
    EXPECT_TRUE(HoldFreeMode[1]);
    EXPECT_TRUE(orders().empty());
    Multiplayer = true;
    std::vector<std::string> texts;
    // In multiplayer the texts are caught at this hook instead of through orders(). The lambda
    // holds a reference to the local texts, so the hook must be unset before the test returns.
    OrderQueueHooks.MultiMsgAdd = [&texts](const std::string& m) { texts.push_back(m); };
    SetRunAwayWoundedMode(true);
    ASSERT_EQ(texts.size(), 1u);
    const TOrderMsg m = read_back(texts[0]);
    EXPECT_EQ(m.command, prikaz_game_option);
    EXPECT_EQ(m.option, prikaz_RunAwayWoundedMode);
    EXPECT_EQ(m.value, 1);
    ktery_hrac = 0;
    SetRunAwayVehiclesMode(true); // a spectator sends no option
    EXPECT_EQ(texts.size(), 1u);
    OrderQueueHooks.MultiMsgAdd = nullptr;
    Multiplayer = multi;
    HoldFreeMode = {};
}

// The two lookups report no match differently: IT2Bud gives -1, because 0 is a real kind (icon
// 57), while IT2Tech gives 0. Icons 160 to 175 checked here lie 150 above their kind, as 166 and
// 16, but the other icons follow no such offset.
TEST(IconTables, BuildingKindsAndTechnologiesOfTheIcons) {
    EXPECT_EQ(IT2Bud(57), 0);   // IT_B_Depot
    EXPECT_EQ(IT2Bud(61), 36);  // IT_B_RemoteCT
    EXPECT_EQ(IT2Bud(71), 37);  // IT_BuildBehemoth
    EXPECT_EQ(IT2Bud(160), 10); // IT_LabWeapon
    EXPECT_EQ(IT2Bud(165), 15); // IT_LabOpto
    EXPECT_EQ(IT2Bud(166), 16); // IT_FE_Track
    EXPECT_EQ(IT2Bud(175), 25); // IT_FE_Laser
    EXPECT_EQ(IT2Bud(2), -1);   // IT_Move
    EXPECT_EQ(IT2Tech(75), 35); // IT_LR_SolPow: tech_SolPow
    EXPECT_EQ(IT2Tech(79), 1);  // IT_LR_ApeLang
    EXPECT_EQ(IT2Tech(104), 72);
    EXPECT_EQ(IT2Tech(2), 0);
}

TEST(IconTables, TwoPartBuildingsStandTwoStepsAside) {
    ghost_hx = 10;
    ghost_hy = 10;
    ghost_dir = 0;
    set_ghost_multi();
    // The parts face opposite ways, three of the six directions apart, and stand at equal
    // distances on either side of the ghost hex: +2, +1 and -2, -1.
    EXPECT_EQ(ghost_dir1, 3);
    EXPECT_EQ(ghost_dir2, 0);
    EXPECT_EQ(ghost_hx1, 12); // directions 1 (+1, 0) and 2 (+1, +1)
    EXPECT_EQ(ghost_hy1, 11);
    EXPECT_EQ(ghost_hx2, 8); // directions 4 (-1, 0) and 5 (-1, -1)
    EXPECT_EQ(ghost_hy2, 9);
}

// Follows one placement from button to order: the button fills bc and arms the cursor, the right
// button turns the preview, ProcessCursor carries the preview into bc, and the left click sends
// the order and disarms the cursor.
TEST_F(CommandTest, ABuildButtonPlacesTheKindAndTheClickOrdersItTurnedByTheRightButton) {
    TQVHuman* engineer = human(10, 10, 0, 0, 1);
    select({engineer});
    set_active_unit(engineer);
    clear_fog();
    point_at(20, 12);
    EXPECT_TRUE(game_key_down(EncodeIconAction(57), 0)); // IT_B_Depot: kind 0
    ASSERT_EQ(GetCursorState(), CursorState_WaitForTarget);
    EXPECT_EQ(akt_command, com_build);
    // The type behind kind 0 depends on the engineer's narod, so it is looked up rather than
    // written as a number. The check that it is above 0 keeps the later comparisons from passing
    // on a failed search.
    const int32_t depot = try_find_building(0, engineer->narod);
    ASSERT_GT(depot, 0);
    EXPECT_EQ(bc.ntyp, depot);
    EXPECT_EQ(bc.unitcr.sm, 2); // a building with entrances faces 2
    EXPECT_EQ(bc.unitcr.side, 1);
    EXPECT_EQ(bc.unitcr.nhp, 1000);
    EXPECT_EQ(pzednik, engineer);
    EXPECT_NE(ghost_shown, 0);
    // The right button turns the preview by a sixth and sends nothing.
    point_at(20, 12, sh_Right);
    point_at(20, 12, 0);
    EXPECT_EQ(ghost_dir, 3);
    EXPECT_TRUE(orders().empty());
    EXPECT_EQ(GetCursorState(), CursorState_WaitForTarget);
    // The cursor refresh moves the record with the preview; the left click orders it.
    ProcessCursor();
    EXPECT_EQ(cur_set, curset_Build);
    EXPECT_EQ(cur_color, 0);
    point_at(20, 12, sh_Left);
    const std::vector<std::string> texts = orders();
    ASSERT_EQ(texts.size(), 1u);
    // The hex is taken from the preview instead of being written as 20, 12. This is built after
    // the click, so ghost_hx and ghost_hy must keep their values even though the ghost is no
    // longer shown.
    EXPECT_EQ(texts[0], "000100>B0001:" + w2s(engineer->cislo) + " to:" + w2s(ghost_hx) + "," +
                            w2s(ghost_hy) + " unitcr:" + w2s(depot) + ",0003 ");
    const TOrderMsg m = read_back(texts[0]);
    EXPECT_EQ(m.building, depot);
    EXPECT_EQ(m.direction, 3);
    EXPECT_EQ(GetCursorState(), CursorState_Normal);
    EXPECT_EQ(ghost_shown, 0);
}

TEST_F(CommandTest, ShiftKeepsTheBuildingArmedAndAKindWithoutATypeStartsNothing) {
    TQVHuman* engineer = human(10, 10);
    select({engineer});
    set_active_unit(engineer);
    point_at(20, 12);
    // The key counts as handled even though nothing starts, so only the cursor state tells the two
    // outcomes apart.
    EXPECT_TRUE(game_key_down(EncodeIconAction(62), 0)); // IT_B_Teleport: no such type
    EXPECT_EQ(GetCursorState(), CursorState_Normal);
    EXPECT_TRUE(game_key_down(EncodeIconAction(166), 0)); // IT_FE_Track: kind 16
    ASSERT_EQ(GetCursorState(), CursorState_WaitForTarget);
    EXPECT_EQ(get_kind(bc.ntyp), 16);
    EXPECT_LE(bc.unitcr.sm, 5); // no entrances: a drawn facing
    point_at(20, 12, sh_Left | sh_Shift);
    EXPECT_EQ(orders().size(), 1u);
    EXPECT_EQ(GetCursorState(), CursorState_WaitForTarget);
    // The order is sent but the cursor stays armed; this flag records that the placement is to end
    // when Shift is let go. The test clears it by hand, as no release follows here.
    EXPECT_TRUE(reset_state_zobr_onShiftOff);
    reset_state_zobr_onShiftOff = false;
    reset_state_zobr();
}

TEST_F(CommandTest, APlacementWithoutABaseHintsForTwoHundredTicksAtTheGameSpeed) {
    TQVHuman* engineer = human(10, 10);
    select({engineer});
    set_active_unit(engineer);
    clear_fog();
    std::vector<int32_t> times;
    // Records only the duration of each hint. The lambda refers to the local times, so SIH_Proc is
    // set back to null before the test ends.
    SIH_Proc = [&times](const std::u16string&, int32_t ms, bool) { times.push_back(ms); };
    point_at(20, 12);
    // Every hex known to the side, so that the place itself is buildable.
    druh_fogu = 1;
    ASSERT_TRUE(game_key_down(EncodeIconAction(63), 0)); // IT_B_PowerPlantSolar: needs a base
    ASSERT_EQ(GetCursorState(), CursorState_WaitForTarget);
    // 200 ticks last 5714 ms at 35 ticks a second and 10 s at 20.
    for (const auto& [speed, ms] : {std::pair{4, 5714}, std::pair{0, 10000}, std::pair{7, 2083}}) {
        current_speed = speed;
        // Emptied each round, so that the comparison also proves that one refresh gives exactly
        // one hint.
        times.clear();
        ProcessCursor();
        EXPECT_EQ(ghost_shown, 2);
        EXPECT_EQ(times, std::vector<int32_t>{ms}) << "speed " << speed;
    }
    current_speed = 4;
    druh_fogu = 0;
    SIH_Proc = nullptr;
    reset_state_zobr();
}

TEST_F(CommandTest, CommandButtonsGiveTheirMakingOrders) {
    TQVHuman* a = human(10, 10);
    select({a});
    set_active_unit(a);
    const std::string one = "0001:" + w2s(a->cislo);
    struct Case {
        // Kept as uint32_t so that a failure message prints a number; a uint8_t would be streamed
        // as a character.
        uint32_t icon;
        std::string command_text;
        std::string order;
    };
    // The three custom buttons take their argument from command_text: 47 becomes tech:0047, while
    // text that is no number, such as x, falls back to profession 1. The Stop order ends right
    // after the unit list, without the closing space the other rows have.
    const std::vector<Case> cases = {
        {75, "", "000100>i" + one + " tech:0035 "},    // IT_LR_SolPow
        {165, "", "000100>b" + one + " unitcr:0015 "}, // IT_LabOpto
        {151, "", "000100>P" + one + " prof:0002 "},   // IT_CP_Engineer
        {153, "", "000100>P" + one + " prof:0009 "},   // IT_CP_RussianBazooker
        {240, "x", "000100>P" + one + " prof:0001 "},  // IT_PROF_CUSTOM, not a number
        {242, "47", "000100>i" + one + " tech:0047 "}, // IT_RESEARCH_CUSTOM
        {241, "Hi",
         "000100>\x9F"
         "0000 s:0001 c:Hi; " +
             one},                 // IT_LUA_CUSTOM
        {3, "", "000100>S" + one}, // IT_Stop
    };
    for (const Case& c : cases) {
        // The string must be in place before the key, since the custom buttons read it when they
        // are pressed.
        CommPanelButton_CommandStr = c.command_text;
        EXPECT_TRUE(game_key_down(EncodeIconAction(uint8_t(c.icon)), 0));
        const std::vector<std::string> texts = orders();
        ASSERT_EQ(texts.size(), 1u) << c.icon;
        EXPECT_EQ(texts[0], c.order) << c.icon;
        read_back(texts[0]);
    }
    CommPanelButton_CommandStr.clear();
}

// The upgrade buttons of a selected building whose definition names an upgrade: the building
// (the active unit) is ordered to upgrade; without an upgrade in the definition nothing is sent.
TEST_F(CommandTest, TheUpgradeButtonsOfAnActiveBuildingOrderItsUpgrade) {
    TQVBuilding* depot = world->AddBuilding(1, 12, 12);
    ASSERT_NE(depot, nullptr);
    // A reference into the shared definitions, so the edits below affect every building of this
    // type. The old value is put back at the end, and only non-fatal checks stand between the
    // edits and that line, so a failure cannot skip it.
    tdefbuilding& def = defbuildings.buildings[depot->druh];
    const int32_t upgrade = def.upgraded_to;
    select({depot});
    set_active_unit(depot);
    ASSERT_EQ(ActiveUnit, depot);
    for (const uint32_t icon : {43u, 44u}) { // IT_UpgradeBuilding, IT_UpgradeArmory
        def.upgraded_to = bud_warehouse;
        EXPECT_TRUE(game_key_down(EncodeIconAction(uint8_t(icon)), 0));
        // The order carries 255 and not the type from the definition; upgraded_to only decides
        // whether anything is sent.
        EXPECT_EQ(orders(),
                  std::vector<std::string>{"000100>b0001:" + w2s(depot->cislo) + " unitcr:0255 "})
            << icon;
        def.upgraded_to = -1;
        EXPECT_TRUE(game_key_down(EncodeIconAction(uint8_t(icon)), 0));
        EXPECT_TRUE(orders().empty()) << icon << ": no upgrade in the definition";
    }
    def.upgraded_to = upgrade;
}

TEST_F(CommandTest, ArtefactButtonsSendAtOnceOrWaitByTheSlotState) {
    TQVHuman* a = human(10, 10);
    select({a});
    set_active_unit(a);
    // The first index is the side and the second the slot. At state 2 the button sends at once
    // with target 0, 0; at 3 it arms the cursor and waits; below 2 it does nothing.
    artifact_use[1][3].state = 2;
    EXPECT_TRUE(game_key_down(EncodeIconAction(221), 0)); // IT_UseArtefact3
    std::vector<std::string> texts = orders();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "000100>70001:" + w2s(a->cislo) + " to:0000,0000  par:0003 ");
    artifact_use[1][3].state = 3;
    EXPECT_TRUE(game_key_down(EncodeIconAction(221), 0));
    EXPECT_TRUE(orders().empty());
    EXPECT_EQ(akt_command, com_UseArtefact);
    // With its target: state 3 aims at the hex, 4 at the unit, others at 0, 0.
    TQVHuman* target = human(20, 12);
    // No slot is passed here, yet each order is expected to carry 3, the slot of the button
    // pressed above.
    GenMessage(com_UseArtefact, target->cislo, 20, 12);
    artifact_use[1][3].state = 4;
    GenMessage(com_UseArtefact, target->cislo, 20, 12);
    artifact_use[1][3].state = 5;
    GenMessage(com_UseArtefact, target->cislo, 20, 12);
    texts = orders();
    ASSERT_EQ(texts.size(), 3u);
    // Expected targets for states 3, 4 and 5: the hex 20, 12, then the unit's number in x with 0
    // in y, then 0, 0.
    const int32_t xs[] = {20, target->cislo, 0}, ys[] = {12, 0, 0};
    for (size_t i = 0; i < 3; ++i) {
        const TOrderMsg m = read_back(texts[i]);
        EXPECT_EQ(m.x, xs[i]) << i;
        EXPECT_EQ(m.y, ys[i]) << i;
        EXPECT_EQ(m.param, 3);
    }
    // Ends the wait begun by the state 3 press; otherwise the last check for a normal cursor would
    // fail whatever state 1 does.
    reset_state_zobr();
    artifact_use[1][3].state = 1;
    EXPECT_TRUE(game_key_down(EncodeIconAction(221), 0)); // below 2: nothing
    EXPECT_TRUE(orders().empty());
    EXPECT_EQ(GetCursorState(), CursorState_Normal);
    artifact_use[1][3] = {};
}

TEST_F(CommandTest, ChargesAndCollectingOrdersFollowWhatStandsOnTheHex) {
    TQVHuman* a = human(10, 10);
    TQVHuman* other = human(20, 12, 0, 0, 2);
    select({a});
    set_active_unit(a);
    tcratecreate r;
    r.unitcr.x = 22;
    r.unitcr.y = 12;
    r.unitcr.nplaced = true;
    r.nkolik = 2;
    r.nCrateType = 2;
    TQVUnit* crate = create_crates(r);
    ASSERT_TRUE(crate);
    const std::string one = "0001:" + w2s(a->cislo);
    // The target passed is 0 in all six calls, so the unit in the first order can only come from
    // the hex. The crate on 22, 12 is not taken as a charge's target, and its text keeps
    // unit:0000.
    GenMessage(com_place_exp, 0, 20, 12);
    GenMessage(com_place_charge, 0, 22, 12);
    GenMessage(com_place_charge, 0, 24, 12);
    // A crate of oil (2) is not cans; any crate goes for the multi transport.
    GenMessage(com_transport_cans, 0, 22, 12);
    GenMessage(com_transport_oil, 0, 22, 12);
    GenMessage(com_transport_multi, 0, 22, 12);
    const std::vector<std::string> texts = orders();
    // Six calls give five orders, as the cans order is refused for a crate of type 2. Oil and
    // multi transport then produce the same text.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "000100>p" + one + " unit:" + w2s(other->cislo) + "  x:0020  y:0012 1 ");
    EXPECT_EQ(texts[1], "000100>p" + one + " unit:0000  x:0022  y:0012 0 ");
    EXPECT_EQ(texts[2], "000100>p" + one + " unit:0000  x:0024  y:0012 0 ");
    EXPECT_EQ(texts[3], "000100>N" + one + " to:0022,0012 ");
    EXPECT_EQ(texts[4], "000100>N" + one + " to:0022,0012 ");
    for (const std::string& t : texts)
        read_back(t);
}

TEST_F(CommandTest, AScriptTargetWithoutControllableUnitsGoesWithoutUnits) {
    // The 9 goes to s: and the next six values close the body. Between them stand -1, the target
    // unit 0 and the hex 7, 8 given to GenMessage.
    TargetableSAILValue = {9, 1, 2, 3, 4, 5, 6, 0};
    GenMessage(com_TargetableSAIL, 0, 7, 8);
    std::vector<std::string> texts = orders();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "000100>\xA3"
                        "0000 s:0009 c:-1;0;7;8;1;2;3;4;5;6;1; ");
    TQVHuman* a = human(10, 10);
    // With a unit selected the same call changes to the command that carries units, with the hex
    // in x and y and the script number 9 in param.
    select({a});
    GenMessage(com_TargetableSAIL, 0, 7, 8);
    texts = orders();
    ASSERT_EQ(texts.size(), 1u);
    const TOrderMsg m = read_back(texts[0]);
    EXPECT_EQ(m.command, prikaz_TargetableSAIL);
    EXPECT_EQ(m.x, 7);
    EXPECT_EQ(m.param, 9);
    TargetableSAILValue = {};
}

} // namespace
} // namespace kelm::test
