// The attribute, state, environment, preparation, control and rocket families: the Parts' edge
// cases as a script meets them.
#include "core/startup/global_init.h"
#include "map/bases.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/sight.h"
#include "map/terrain_costs.h"
#include "map/unit_placement.h"
#include "rules/env_rules.h"
#include "rules/hex_math.h"
#include "rules/sight_inputs.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "world_fixture.h"

namespace kelm::test {
namespace {

// Drives the script built-ins for units, environment, tasks and rockets through short scripts, and
// compares what those scripts log with expected text. A test usually sets up units or table
// entries in C++, passes Eval a list of expressions plus an optional setup block that runs before
// them, and then checks both the log and the C++ objects. The expressions of one Eval run in
// order, so an earlier one can change what a later one answers. A few tests skip the script and
// call rule functions directly. Much of the state touched here is global (environment sets, areas,
// the unit table, hooks), so tests that borrow it put it back by hand, often before the final
// expectations.
class FamiliesTest : public WorldScriptTest {
protected:
    // Gives the unit's number as decimal text, ready to be pasted into script source, because
    // scripts name units by number and not by pointer.
    std::string N(const TQVUnit* u) { return std::to_string(u->cislo); }
};

TEST_F(FamiliesTest, SetSideInMultiplayerSendsTheSideChange) {
    std::vector<std::string> sent;
    // The hook captures a local vector by reference, so it has to be cleared before the test
    // returns; a later message would otherwise write into a dead object.
    OrderQueueHooks.MultiMsgAdd = [&sent](const std::string& m) { sent.push_back(m); };
    Multiplayer = true;
    RunAt("starting\nbegin\n  DebugLog(SetSide([5, 7], 3));\n  DebugLog(SetSide([5], 10));\nend;\n",
          1234);
    Multiplayer = false;
    OrderQueueHooks.MultiMsgAdd = nullptr;
    // Side 3 is accepted and answers 1, while side 10 lies outside 0..9 and answers 0.
    EXPECT_EQ(log, (Log{"1", "0"}));
    // Only the accepted call sends anything. The run time 1234 is padded to six digits, and the
    // units 5 and 7 and the side 3 to four digits each.
    EXPECT_EQ(sent, (std::vector<std::string>{"001234&F0002:0005,0007;0003"}));
}

TEST_F(FamiliesTest, AttributesReadAndChangeUnits) {
    TQVHuman* h = world->AddHuman(world->cx(), world->cy());
    // Lowering the maximum to 800 makes the cap visible: the setup block asks for 5000 lives and
    // the unit must end at 800.
    h->maxhealth = 800;
    const std::string n = N(h);
    const Log out = Eval({"SetDir(" + n + ", 2)", "GetLives([" + n + ", 19999])",
                          "[GetType(20001), GetBType(0), GetBType(20001), GetX(19999)]",
                          "GetX(" + n + ") = " + std::to_string(world->cx())},
                         "  SetLives([" + std::to_string(h->cislo) + "], 5000);\n");
    // SetDir refuses a unit that stands on the map. GetLives averages over the list and counts the
    // unused number 19999 as 0, so (800 + 0) / 2 = 400. The four queries on bad numbers show that
    // type answers 0 where the others answer -1.
    EXPECT_EQ(out, (Log{"0", "400", "[0,-1,-1,-1]", "1"}));
    EXPECT_EQ(h->health, 800);
    // An unplaced unit turns: -1 is stored as 5, 7 as 1.
    const Log turned = Eval({"SetDir(h, -1)", "GetDir(h)", "SetDir(h, 7)", "GetDir(h)"},
                            "  InitUc;\n  InitHc;\n  h := CreateHuman;\n");
    EXPECT_EQ(turned, (Log{"1", "5", "1", "1"}));
}

TEST_F(FamiliesTest, SetLivesRevivesADyingVehicleOnce) {
    const std::string x = std::to_string(world->cx()), y = std::to_string(world->cy());
    // The vehicle is made by a script so that it goes through CreateVehicle with its position
    // already in the uc_ fields; its number comes back through the log.
    RunAt("var v;\nstarting\nbegin\n  InitUc;\n  InitVc;\n  uc_x := " + x + ";\n  uc_y := " + y +
              ";\n  uc_placed := true;\n  v := CreateVehicle;\n  DebugLog(v);\nend;\n",
          0);
    ASSERT_EQ(log.size(), 1u);
    TQVVehicle* v = as_vehicle(unit_by_number(std::stoi(log[0])));
    ASSERT_NE(v, nullptr);
    // Puts the vehicle into the dying state by hand, with a health low enough that the first
    // SetLives, to 200, still leaves it in the red.
    v->umira = 5;
    v->health = 100;
    const std::string n = std::to_string(v->cislo);
    RunAt("starting\nbegin\n  SetLives([" + n + "], 200);\n  DebugLog(0);\n  SetLives([" + n +
              "], 600);\n  SetLives([" + n +
              "], 700);\nend;\n"
              "on UnitGoesFromRed(un) do\n  DebugLog(un);\n",
          1);
    // Health is set three times, to 200, 600 and 700, but the event handler logs the unit once:
    // the last call finds it already out of the red.
    EXPECT_EQ(log, (Log{"0", n}));
    // Revival also clears the dying counter that was set to 5 above, so the vehicle does not go on
    // dying with 700 health.
    EXPECT_EQ(v->umira, 0);
    EXPECT_EQ(v->health, 700);
}

TEST_F(FamiliesTest, DistancesAndStates) {
    const TQVHuman* h = world->AddHuman(world->cx(), world->cy());
    const std::string n = N(h);
    const Log out = Eval({"[ShiftX(10, 6, 5), ShiftY(10, 0, 3), ShiftX(10, 4, 2)]",
                          "[IsLive(" + n + "), IsLive(20000), IsDead(19000), IsOK(" + n + ")]",
                          "GetDistUnits(" + n + ", 19999)", "UnitsInside(" + n + ")"});
    // Direction 6 is not a direction, so x stays 10. Direction 0 lowers y by 3 to give 7, and
    // direction 4 lowers x by 2 to give 8. An unused number is dead and not live, its distance is
    // 99999, and a human holds no units, which gives an empty list and not an error.
    EXPECT_EQ(out, (Log{"[10,7,8]", "[1,0,1,1]", "99999", "[]"}));
}

TEST_F(FamiliesTest, HumanPreparationFillsTheRecord) {
    const Log out = Eval({"hc_skills", "hc_basic_skills"}, "  PrepareSoldierSkills(12);\n");
    EXPECT_EQ(out, (Log{"[12,12,12,12]", "[0,0,0,0]"}));
    const Log custom = Eval({"hc_basic_skills", "hc_skills"}, "  PrepareCustomSkills([3]);\n");
    // Dropping two characters skips the bracket and the first skill, whose value is drawn at
    // random. This relies on that value having one digit, which holds for level 3: 70 to 139
    // percent of it is about 2 to 4.
    EXPECT_EQ(custom[0].substr(2), ",0,0,0]");
    EXPECT_EQ(custom[1].substr(2), ",0,0,0]");
    // The same stream state gives the same human.
    const Log first = Eval({"[hc_sex, hc_class, hc_attr, hc_skills]"},
                           "  SAIL_randseed := 99;\n  PrepareHuman(0, 0, 3);\n");
    const Log second = Eval({"[hc_sex, hc_class, hc_attr, hc_skills]"},
                            "  SAIL_randseed := 99;\n  PrepareHuman(0, 0, 3);\n");
    // The setup block sets the seed just before PrepareHuman in both runs, so equal lists mean
    // that the draws depend on the stream alone and not on what the earlier run left behind.
    EXPECT_EQ(first, second);
    // Levels far outside 0..10: the main skill's level is 70..139 percent of the level, and
    // where that passes the largest integer it stays the largest integer.
    const Log huge = Eval({"a"}, "  a := 1;\n  for b := 1 to 20 do\n  begin\n"
                                 "    PrepareSoldierSkills(-2147483647);\n"
                                 "    if hc_skills[1] < 1503238550 then a := 0;\n"
                                 "    PrepareCustomSkills([2147483647]);\n"
                                 "    if hc_skills[1] < 1503238550 then a := 0;\n"
                                 "  end;\n");
    EXPECT_EQ(huge, (Log{"1"}));
}

TEST_F(FamiliesTest, RocketClassesAndWaves) {
    // The classes grow with distance, here with no wave argument in play: 0 and 1 hexes give class
    // 1, 3 gives class 2 and 6 gives class 3.
    EXPECT_EQ(rocket_class(1, 0), 1);
    EXPECT_EQ(rocket_class(3, 0), 2);
    EXPECT_EQ(rocket_class(6, 0), 3);
    EXPECT_EQ(rocket_class(0, 0), 1);
    const TQVHuman* near = world->AddHuman(world->cx() + 1, world->cy());
    const TQVHuman* far = world->AddHuman(world->cx() + 6, world->cy());
    // The numbers are copied before the blast so that nothing afterwards reads through the two
    // pointers.
    const int32_t near_n = near->cislo, far_n = far->cislo;
    const std::string x = std::to_string(world->cx()), y = std::to_string(world->cy());
    // The near human is one hex from the blast and the far one six, so the far one needs the third
    // wave. The second loop runs on to wave 10 to show that wave numbers past 3 are accepted.
    const Log out =
        Eval({"v", "IsDead(" + std::to_string(near_n) + ")",
              "GetLives([" + std::to_string(far_n) + "])"},
             "  PrepareKelmiteRocket;\n  for a := 1 to 3 do v := KelmiteRocket(" + x + ", " + y +
                 ", a, 'v');\n  for a := 1 to 10 do KelmiteRocket(" + x + ", " + y + ", a, 0);\n");
    // Wave 3 reaches class 3 and takes 1000 from a human; the second series hits nobody.
    EXPECT_EQ(out, (Log{"\"v\"", "1", "0"}));
}

// A tree the rocket burns stops hiding what stands behind it once its burnt remains do not
// block: an observer that looked past the tree before the blast sees the hex behind it after.
TEST_F(FamiliesTest, SightLooksPastATreeTheRocketBurnt) {
    const int32_t x0 = world->cx(), y0 = world->cy();
    auto& sets = defenviroments.enviroments;
    // Both flags belong to the shared environment table and are kept so that the end of the test
    // can restore them.
    const bool tree_blocked = sets[2].obstacle, remains_blocked = sets[33].obstacle;
    sets[2].obstacle = true;
    sets[33].obstacle = false;
    sight_inputs_changed(); // as the rules loader does after setting the flags
    // The tree is a local object and the map keeps a pointer to it, so it must be taken off the
    // map before the function ends.
    tprekazka tree;
    tree.sada = 2;
    tree.velikost = 1;
    tree.xs = x0 - 3;
    tree.ys = y0;
    place_env_to_map(&tree);
    // Near sight 4, far 6 (hexes) for group 3: the hex behind the tree lies within the near
    // radius, 4 hexes away.
    const auto near_sight_behind = [&] {
        const int32_t before = jakvidet(x0 - 4, y0, 3);
        spocti_dohled(nullptr, x0, y0, 4, 6, 3, 1, 256, 0);
        const int32_t added = jakvidet(x0 - 4, y0, 3) - before;
        spocti_dohled(nullptr, x0, y0, 4, 6, 3, -1, -256, 0);
        EXPECT_EQ(jakvidet(x0 - 4, y0, 3), before);
        return added;
    };
    EXPECT_EQ(near_sight_behind(), 0);
    // Six hexes from the blast: distance class 3, where the rocket burns what it finds.
    const std::string x = std::to_string(x0 + 3), y = std::to_string(y0);
    Eval({"0"}, "  PrepareKelmiteRocket;\n  KelmiteRocket(" + x + ", " + y + ", 1, 0);\n");
    // Burning changes the set number of the same object from 2 to 33; the tree is not replaced by
    // another one.
    EXPECT_EQ(tree.sada, 33);
    // The whole near amount passed to the count, 256, now arrives at the hex behind, where it was
    // 0 while the tree still blocked.
    EXPECT_EQ(near_sight_behind(), 256);
    // The tree leaves the map first, then the flags go back, and only then are the sight inputs
    // announced as changed, so that the last refresh sees the restored values.
    remove_env_from_map(&tree);
    sets[2].obstacle = tree_blocked;
    sets[33].obstacle = remains_blocked;
    sight_inputs_changed();
}

// A large tree the rocket burns stands, burnt, on the hexes of its burnt shape, and the map's
// blocking and costs are as a loaded game computes them from what stands on it.
TEST_F(FamiliesTest, ATreeTheRocketBurntStandsAsALoadPlacesIt) {
    const int32_t x0 = world->cx(), y0 = world->cy();
    auto& sets = defenviroments.enviroments;
    // Whole sets are copied, because the test replaces shapes and counts as well as flags.
    const auto saved2 = sets[2], saved33 = sets[33];
    // Shape points are offsets from the tree's own hex. With the tree at x0 - 3, the offset 3, 0
    // puts its far end on x0, y0, which the assertion below confirms.
    sets[2].shapes[1].points = {{1, 0}, {2, 0}, {3, 0}, {0, 1}};
    sets[2].shapes[1].count = 4;
    sets[33].defined = true;
    // Keeps the existing count if there is one but makes sure that at least one shape exists,
    // because the burnt tree needs shape 1 of this set.
    sets[33].count = std::max(sets[33].count, 1);
    // An empty shape has no further points, so the burnt tree should occupy its own hex alone.
    sets[33].shapes[1] = {};
    auto* tree = new tprekazka;
    tree->sada = 2;
    tree->cislo_v_sade = 1;
    tree->velikost = 0;
    tree->xs = x0 - 3;
    tree->ys = y0;
    place_env(tree);
    nastav_vsechno();
    ASSERT_EQ(hexes[y0][x0].prek, tree);
    // Its nearest hex six hexes from the blast: distance class 3, where the rocket burns what
    // it finds.
    const std::string x = std::to_string(x0 + 6), y = std::to_string(y0);
    Eval({"0"}, "  PrepareKelmiteRocket;\n  KelmiteRocket(" + x + ", " + y + ", 1, 0);\n");
    EXPECT_EQ(tree->sada, 33);
    // The object stays where it was, while the hexes that only the large shape covered must let go
    // of it.
    EXPECT_EQ(hexes[y0][x0 - 3].prek, tree);
    EXPECT_EQ(hexes[y0][x0].prek, nullptr) << "the burnt form covers its own hex only";
    // Takes a snapshot of what the blast left in the map, the blocking flag and the walking cost
    // of each hex, before the full recomputation overwrites both.
    std::vector<std::pair<uint8_t, uint8_t>> kept;
    for (int32_t hy = map->hminy; hy <= map->hmaxy; ++hy)
        for (int32_t hx = map->hminx[hy]; hx <= map->hmaxx[hy]; ++hx)
            kept.emplace_back(hexes[hy][hx].blokovano, hexes[hy][hx].terenprolidi);
    nastav_blokovani();
    nastav_narocnosti();
    // The index i moves in step with the hexes because both loops walk the map in the same order;
    // changing one loop without the other would compare different hexes. Counting mismatches gives
    // one result instead of a failure for each hex.
    size_t i = 0, stale = 0;
    for (int32_t hy = map->hminy; hy <= map->hmaxy; ++hy)
        for (int32_t hx = map->hminx[hy]; hx <= map->hmaxx[hy]; ++hx, ++i)
            stale += kept[i] != std::make_pair(hexes[hy][hx].blokovano, hexes[hy][hx].terenprolidi);
    EXPECT_EQ(stale, 0u);
    // The tree must be off the map before it is deleted, and it is removed while set 33 still has
    // the shape it was burnt into.
    remove_env(tree);
    delete tree;
    sets[2] = saved2;
    sets[33] = saved33;
}

TEST_F(FamiliesTest, EnvironmentAndItsErrors) {
    const std::string x = std::to_string(world->cx()), y = std::to_string(world->cy());
    int32_t set = 0;
    // Picks the lowest set that is defined and has at least one picture, so the test does not
    // depend on a particular set number. The loop stops as soon as set is no longer 0.
    for (int32_t s = 1; s <= maxenviroments && !set; ++s)
        if (defenviroments.enviroments[static_cast<size_t>(s)].defined &&
            defenviroments.enviroments[static_cast<size_t>(s)].count > 0)
            set = s;
    ASSERT_GT(set, 0);
    const std::string S = std::to_string(set);
    const Log out =
        Eval({"GetEnvironmentType(" + x + ", " + y + ")",
              "PlaceEnvironment(" + x + ", " + y + ", " + S + ", 1)",
              "GetEnvironmentType(" + x + ", " + y + ")", "RemoveEnvironment(" + x + ", " + y + ")",
              "RemoveEnvironment(" + x + ", " + y + ")",
              "PlaceEnvironmentList([[" + x + ", " + y + ", " + S + ", 1], [5, 7]])",
              "IsEnvironment(" + x + ", " + y + ")"});
    // The answers follow the hex through its changes: -1 while empty, then the set number after
    // placing, 1 for the first removal and 0 for the second, which finds nothing. The list call
    // still answers 1 and places its first item although the second, [5, 7], is too short and is
    // reported.
    EXPECT_EQ(out, (Log{"-1", "1", S, "1", "0", "1", "1"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("PlaceEnvironmentList: list format error."), std::string::npos);
}

TEST_F(FamiliesTest, TaskListsFromScriptLists) {
    TQVHuman* h = world->AddHuman(world->cx(), world->cy());
    // Builds a script list of lists from text: the first entry of each item stays a string, as the
    // kind of task, and the others become integers.
    const auto tasks = [](std::initializer_list<std::vector<std::string>> items) {
        tvalue list;
        empty_list(list);
        for (const auto& i : items) {
            tvalue item;
            empty_list(item);
            for (size_t k = 0; k < i.size(); ++k) {
                tvalue e;
                if (k == 0)
                    set_string(e, i[k]);
                else
                    set_int(e, std::stoi(i[k]));
                add_item_at_end(item, e);
            }
            add_item_at_end(list, item);
        }
        return list;
    };
    // Entries are matched by place. In the first item 5 and 6 become the target, the sixth entry,
    // 2, becomes param2 and the last switches patrol on; in the second item the fifth entry, 40,
    // becomes param1.
    const tvalue full =
        tasks({{"M", "5", "6", "0", "1", "2", "1"}, {"s", "0", "0", "0", "40", "0", "0"}});
    EXPECT_TRUE(add_tasks(h->cislo, &full));
    ASSERT_TRUE(h->ukol);
    EXPECT_EQ(h->ukol->druh, 'M');
    EXPECT_EQ(h->ukol->cilxs, 5);
    EXPECT_EQ(h->ukol->cilys, 6);
    EXPECT_EQ(h->ukol->param2, 2);
    EXPECT_TRUE(h->ukol->patrol);
    // Items are chained in list order, the second hanging from the first.
    ASSERT_TRUE(h->ukol->dalsi);
    EXPECT_EQ(h->ukol->dalsi->param1, 40);
    // A kind of two letters, or a task cut short, ends the list with false.
    const tvalue wide = tasks({{"MM", "1", "1"}});
    EXPECT_FALSE(add_tasks(h->cislo, &wide));
    const tvalue cut = tasks({{"M", "1"}});
    EXPECT_FALSE(add_tasks(h->cislo, &cut));
    // The list is the same one that succeeded above, so the false comes from the unit number
    // alone.
    EXPECT_FALSE(add_tasks(19999, &full));
}

TEST_F(FamiliesTest, BattleFlagOptions) {
    // BFoptions is called from C++ here, not from a running script, so no thread is left marked as
    // current.
    akt_thread = nullptr;
    const auto options = [](std::initializer_list<std::vector<int32_t>> items) {
        tvalue list;
        empty_list(list);
        for (const auto& i : items) {
            tvalue item;
            empty_list(item);
            for (int32_t v : i)
                add_int_at_end(item, v);
            add_item_at_end(list, item);
        }
        return list;
    };
    const tvalue good = options({{1, 0}, {2, 100}, {20, 500}, {10, 7}});
    BFoptions(3, &good);
    // The protection options are not stored as given: 0 becomes 100 and 100 becomes 50. Likewise
    // 500 for option 20 ends as a height of 100, while option 10 keeps its 7.
    EXPECT_EQ(bflags[3].prot[1], 100);
    EXPECT_EQ(bflags[3].prot[2], 50);
    EXPECT_EQ(bflags[3].height, 100);
    EXPECT_EQ(bflags[3].range, 7);
    EXPECT_TRUE(errors.empty());
    // A place reports one error, so each bad list is given on its own.
    const tvalue unknown = options({{7, 1}});
    BFoptions(3, &unknown);
    forget_reported_errors();
    // Option 10 is known, as the good list shows, so the item fails because its value is absent.
    const tvalue shortItem = options({{10}});
    BFoptions(3, &shortItem);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("BFoptions unknown option 7."), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("BFoptions list format error."), std::string::npos) << errors[1];
}

TEST_F(FamiliesTest, FuelIsAPercentOfTheTankRoundedHalfToEven) {
    const Log made = Eval({"[a, b, c]"}, "  InitUc;\n  InitVc;\n  vc_engine := engine_combustion;\n"
                                         "  a := CreateVehicle;\n  vc_engine := engine_solar;\n"
                                         "  b := CreateVehicle;\n  vc_engine := engine_kelmite;\n"
                                         "  c := CreateVehicle;\n");
    ASSERT_EQ(made.size(), 1u);
    std::vector<TQVVehicle*> v;
    // Reads the numbers out of text like [1,2,3]: it starts after the bracket, cuts at the next
    // comma or closing bracket and steps past it. After the closing bracket the position equals
    // the length and the loop ends.
    for (size_t at = 1; at < made[0].size();) {
        const size_t end = made[0].find_first_of(",]", at);
        v.push_back(as_vehicle(unit_by_number(std::stoi(made[0].substr(at, end - at)))));
        at = end + 1;
    }
    ASSERT_EQ(v.size(), 3u);
    for (TQVVehicle* one : v) {
        ASSERT_NE(one, nullptr);
        // A tank of 150 turns odd percentages into exact halves, which is what the rounding cases
        // need, and 77 is a marker for fuel that should stay untouched.
        one->maxfuel = 150;
        one->fuel = 77;
    }
    ASSERT_EQ(v[2]->motor, 3);
    const std::string a = N(v[0]), b = N(v[1]), c = N(v[2]);
    // A tank of 150: percent * 150 / 100, halves to the even neighbour, percent kept to 0..100.
    struct Case {
        // For example, 1 percent is 1.5 and goes up to 2, 3 percent is 4.5 and goes down to 4, and
        // 99 percent is 148.5 and goes to 148. Plain rounding up would give 5 and 149.
        int32_t percent, fuel;
    } cases[] = {{1, 2},    {3, 4},     {5, 8},     {33, 50}, {35, 52},
                 {99, 148}, {100, 150}, {150, 150}, {0, 0},   {-7, 0}};
    for (const Case& k : cases) {
        const Log out =
            Eval({"SetFuel([" + a + ", " + c + "], " + std::to_string(k.percent) + ")"});
        // One vehicle with a tank is enough for the answer 1, although the kelmite one in the same
        // list is skipped.
        EXPECT_EQ(out, (Log{"1"})) << k.percent;
        EXPECT_EQ(v[0]->fuel, k.fuel) << k.percent;
        // The flag is rewritten on each call, so it must clear again once the tank holds
        // something.
        EXPECT_EQ(v[0]->out_of_fuel, k.fuel == 0) << k.percent;
    }
    EXPECT_EQ(v[2]->fuel, 77) << "a kelmite engine has no tank to fill";
    const Log kelmite = Eval({"SetFuel([" + c + "], 50)", "SetFuel([], 50)", "SetFuel([0], 50)"});
    EXPECT_EQ(kelmite, (Log{"0", "0", "0"}));
    EXPECT_EQ(v[2]->fuel, 77);
    // The average of fuel * 100 div tank over combustion and solar engines only: 2 of 150 is 1,
    // 150 of 150 is 100; (1 + 100) div 2 = 50.
    v[0]->fuel = 2;
    v[1]->fuel = 150;
    const Log read = Eval({"GetFuel([" + a + ", " + b + ", " + c + "])", "GetFuel([" + c + "])",
                           "GetFuel([" + a + "])", "GetFuel([])"});
    // The kelmite vehicle still has 77 stored but is left out of both the sum and the count; a
    // list with no tank in it answers 0 and does not divide by zero.
    EXPECT_EQ(read, (Log{"50", "0", "1", "0"}));
}

TEST_F(FamiliesTest, SkillBonusesStopAtTenAndSideBasesNeedASide) {
    TQVHuman* h = world->AddHuman(world->cx(), world->cy());
    ASSERT_NE(h, nullptr);
    h->skills[1] = 8;
    h->bskills[1] = 3;
    h->skills[2] = 2;
    h->bskills[2] = 2;
    const std::string n = N(h);
    // The numbers 0 and 30000 name no unit and must be passed over. For skill 1, 8 + 5 stops at 10
    // while its basic value 3 + 5 = 8 stays below the limit, so the two are limited separately.
    Eval({"0"},
         "  GiveSkillBonus([" + n + ", 0, 30000], 1, 5);\n  GiveSkillBonus([" + n + "], 2, 5);\n");
    EXPECT_EQ(h->skills[1], 10);
    EXPECT_EQ(h->bskills[1], 8);
    EXPECT_EQ(h->skills[2], 7);
    EXPECT_EQ(h->bskills[2], 7);

    TQVBuilding* depot = world->AddBuilding(try_find_building(0, 1), world->cx() + 3, world->cy());
    ASSERT_NE(depot, nullptr);
    ASSERT_GE(depot->base, 1);
    const int32_t base = depot->base;
    const std::string bn = std::to_string(base);
    // A side outside 0..9 is refused; a base that does not exist is answered 1 and left alone.
    const Log out = Eval({"SetSideBase(" + bn + ", 10)", "SetSideBase(" + bn + ", -1)",
                          "SetSideBase(" + std::to_string(nbases + 1) + ", 4)", "SetSideBase(0, 4)",
                          "GetSide(" + N(depot) + ")"});
    EXPECT_EQ(out, (Log{"0", "0", "1", "1", "1"}));
    EXPECT_EQ(bases[static_cast<size_t>(base)]->side, 1);
    const Log moved = Eval({"SetSideBase(" + bn + ", 4)", "GetSide(" + N(depot) + ")",
                            "GetSide(" + n + ")", "GetBase(" + N(depot) + ")"});
    // Changing the base changes the side of the depot that belongs to it, from 1 to 4, but the
    // human standing outside keeps side 1, and the depot stays in the same base.
    EXPECT_EQ(moved, (Log{"1", "4", "1", bn}));
    EXPECT_EQ(bases[static_cast<size_t>(base)]->side, 4);
}

TEST_F(FamiliesTest, HealthDecidesLiveDeadOkAndDying) {
    TQVHuman* h = world->AddHuman(world->cx(), world->cy());
    ASSERT_NE(h, nullptr);
    const std::string n = N(h);
    const std::string states =
        "[IsLive(" + n + "), IsDead(" + n + "), IsOK(" + n + "), IsDying(" + n + ")]";
    struct Case {
        int32_t health;
        // The limit for OK lies between 250 and 251. Dying starts at 250 and stays true at 0 and
        // below, so a unit can be dead and dying at once.
        const char* states;
    } cases[] = {{1000, "[1,0,1,0]"}, {251, "[1,0,1,0]"}, {250, "[1,0,0,1]"},
                 {1, "[1,0,0,1]"},    {0, "[0,1,0,1]"},   {-5, "[0,1,0,1]"}};
    for (const Case& c : cases) {
        h->health = c.health;
        EXPECT_EQ(Eval({states}), (Log{c.states})) << c.health;
    }
    h->health = 1000;
    // Off the map a living unit is neither live nor dead; a number never used is dead.
    const Log unplaced =
        Eval({"[IsLive(c), IsDead(c), IsOK(c), IsDying(c), IsPlaced(c)]", "IsDead(19990)"},
             "  InitUc;\n  InitHc;\n  c := CreateHuman;\n");
    EXPECT_EQ(unplaced, (Log{"[0,0,0,0,0]", "1"}));
    // The last slot of the table is never live, though placed.
    const int32_t kept = h->cislo;
    // Moves the human into the last slot for a moment. The two table entries and the unit's own
    // number have to change together, and they are put back before the expectation.
    jednotky[maxjednotky] = h;
    jednotky[kept] = nullptr;
    h->cislo = maxjednotky;
    const Log last = Eval({"[IsLive(20000), IsPlaced(20000), IsDead(20000), IsOK(20000)]"});
    jednotky[kept] = h;
    jednotky[maxjednotky] = nullptr;
    h->cislo = kept;
    EXPECT_EQ(last, (Log{"[0,1,0,1]"}));
}

TEST_F(FamiliesTest, TasksActivitiesAndOccupantsAsTheScriptSeesThem) {
    TQVHuman* h = world->AddHuman(world->cx(), world->cy());
    TQVHuman* foe = world->AddHuman(world->cx() + 2, world->cy(), 2);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(foe, nullptr);
    const std::string n = N(h);
    const std::string ask =
        "[HasTask(" + n + "), IsBusy(" + n + "), IsIdle(" + n + "), WantsToAttack(" + n + ")]";
    // Each row sets the whole state afresh. HasTask needs a task given by the player, busy is true
    // for a task of either origin, and activity 21 makes the unit neither busy nor idle.
    struct Case {
        const char* what;
        bool task, attack, by_player;
        int32_t activity;
        std::string answer;
    } cases[] = {
        {"nothing to do", false, false, true, 0, "[0,0,1,0]"},
        {"a player's task", true, false, true, 0, "[1,1,0,0]"},
        {"a task of its own", true, false, false, 0, "[0,1,0,0]"},
        {"an attack", true, true, true, 0, "[1,1,0," + N(foe) + "]"},
        {"building", false, false, true, 18, "[0,1,0,0]"},
        {"activity 52", false, false, true, 52, "[0,1,0,0]"},
        {"activity 21", false, false, true, 21, "[0,0,0,0]"},
    };
    for (const Case& c : cases) {
        // Drops the previous row's task first, so that rows without a task start with none.
        h->ukol.reset();
        if (c.task)
            world->Order(h, c.attack ? ukolutok : ukoljed, world->cx(), world->cy() + 3,
                         c.attack ? foe : nullptr);
        h->odhrace = c.by_player;
        h->FActivity = c.activity;
        EXPECT_EQ(Eval({ask}), (Log{c.answer})) << c.what;
    }
    h->ukol.reset();
    h->FActivity = 0;
    // A builder comes before the humans inside.
    TQVBuilding* depot = world->AddBuilding(try_find_building(0, 1), world->cx(), world->cy() + 5);
    ASSERT_NE(depot, nullptr);
    const Log in =
        Eval({"PlaceHumanInUnit(a, " + N(depot) + ")", "PlaceHumanInUnit(b, " + N(depot) + ")",
              "UnitsInside(" + N(depot) + ") = [a, b]"},
             "  InitUc;\n  InitHc;\n  a := CreateHuman;\n  b := CreateHuman;\n");
    EXPECT_EQ(in, (Log{"1", "1", "1"}));
    depot->zednik = foe;
    const Log built = Eval({"UnitsInside(" + N(depot) + ")"});
    // Cleared before the assertions, since a failed ASSERT leaves the function at once and would
    // keep the pointer in the building.
    depot->zednik = nullptr;
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].substr(0, N(foe).size() + 2), "[" + N(foe) + ",") << built[0];
    // A building under construction counts for its side only.
    depot->FActivity = 18;
    const Log progress =
        Eval({"[IsConstructed(" + N(depot) + "), BuildingsInProgress(1), BuildingsInProgress(2)]"});
    depot->FActivity = 0;
    // A building in activity 18 answers 1 to IsConstructed, which here means work is going on, and
    // it is counted for side 1 but not for side 2.
    EXPECT_EQ(progress, (Log{"[1,1,0]"}));
}

TEST_F(FamiliesTest, DistanceToAnAreaIsMeasuredFromWhereTheUnitStands) {
    // An area of a 3 x 1 mask with only its last hex in it, eight columns right of the centre.
    const int32_t x0 = world->cx() + 6, y0 = world->cy();
    auto area = std::make_unique<tarea>();
    area->sel = std::make_unique<tselection>();
    area->sel->x0 = x0;
    area->sel->y0 = y0;
    area->sel->dx = 3;
    area->sel->dy = 1;
    // Only the value 1 puts a hex in the area; the 2 in the middle does not, or the nearest hex
    // would be x0 + 1.
    area->sel->data = {0, 2, 1};
    areas[1] = std::move(area);
    // This area exists but has no selection, which answers 9999, while the numbers 0 and 3 lie
    // outside 1..nareas and answer 99999.
    areas[2] = std::make_unique<tarea>();
    nareas = 2;
    TQVHuman* h = world->AddHuman(world->cx(), world->cy());
    TQVBuilding* depot = world->AddBuilding(try_find_building(0, 1), world->cx(), world->cy() - 6);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(depot, nullptr);
    const std::string d = N(depot);
    const int32_t from_depot = vzdalenost(depot->xs, depot->ys, x0 + 2, y0);
    // The order matters: c is asked for while it is nowhere, is then put into the depot and asked
    // for again, and must now answer the depot's distance.
    const Log out = Eval({"GetDistUnitArea(" + N(h) + ", 1)", "GetDistUnitArea(" + N(h) + ", 2)",
                          "[GetDistUnitArea(" + N(h) + ", 0), GetDistUnitArea(" + N(h) + ", 3)]",
                          "GetDistUnitArea(c, 1)", "PlaceHumanInUnit(c, " + d + ")",
                          "GetDistUnitArea(c, 1)", "GetDistUnitArea(" + d + ", 1)"},
                         "  InitUc;\n  InitHc;\n  c := CreateHuman;\n");
    areas[1].reset();
    areas[2].reset();
    nareas = 0;
    EXPECT_EQ(out, (Log{std::to_string(vzdalenost(world->cx(), world->cy(), x0 + 2, y0)), "9999",
                        "[99999,99999]", "99999", "1", std::to_string(from_depot),
                        std::to_string(from_depot)}));
}

} // namespace
} // namespace kelm::test
