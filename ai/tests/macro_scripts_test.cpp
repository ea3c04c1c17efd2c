// The macros as mission scripts start and steer them through their built-ins, ticked by the game
// tick: the events they raise with their parameters, the move macro's end, the base macro's plan,
// the built-ins' refusals and the full table.
#include "ai/macros.h"
#include "rules/game_data.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "sail/world/tests/world_fixture.h"
#include "session/tick/game_tick_hooks.h"

#include <gtest/gtest.h>

namespace kelm::test {
namespace {

// Runs macros from script text: a test compiles a script that creates them, lets the game tick
// drive them, and then reads the log lines that their event handlers wrote, or the macro table
// itself. The macro table and the tick hook are globals shared by the tests, so set-up and
// tear-down both reset them. A script normally logs the ids of its new macros first, and the tests
// turn that text back into a table slot with mc_slot.
class MacroScriptTest : public WorldScriptTest {
protected:
    void SetUp() override {
        WorldScriptTest::SetUp();
        init_mc();
        register_macro_sail_functions();
        // This hook is how world->Run reaches the macros; without it the units would still step
        // but no macro would act or raise an event.
        GameTickHooks.Mc_tick = Mc_tick;
    }
    void TearDown() override {
        // The hook outlives the fixture object, so it is taken out before the table is emptied and
        // the world goes away.
        GameTickHooks.Mc_tick = nullptr;
        init_mc();
        WorldScriptTest::TearDown();
    }
    // The unit's number as text, spliced both into script source as a unit argument and into the
    // log lines a test expects.
    static std::string N(const TQVUnit* u) { return std::to_string(u->cislo); }
    // Compiles the script, runs its starting block, then n game ticks.
    Log Play(const std::string& text, int32_t n) {
        // The caller gets a copy of the log as it stands after n ticks. Events from later ticks
        // appear only in the member log, so tests that run on must look there. With n = 0 the copy
        // holds just what the starting block wrote, before any macro has ticked.
        RunAt(text, 0);
        world->Run(n);
        return log;
    }
    // Matches a whole line, not a part of one, so an expected line must spell out the logged list
    // exactly: quoted strings, commas without spaces, closing bracket.
    static bool Has(const Log& l, const std::string& line) {
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

// Appended to a script so that each event becomes one log line, its name first and its parameters
// after it. The strength s is logged only as s > 0, which gives 1 or 0 and keeps the tests free of
// exact strength values.
const char* kEvents = R"(
on McDone(id, reason) do DebugLog(['done', id, reason]);
on McRegistryResultChanges(id, n, s) do DebugLog(['registered', id, n, s > 0]);
on McDefendTakesUnit(id, u) do DebugLog(['takes', id, u]);
on McDefendReturnsUnit(id, u) do DebugLog(['returns', id, u]);
on McAttackOutOfFuel(id, u) do DebugLog(['attack fuel', id, u]);
on McAttackDone(id, n) do DebugLog(['attack done', id, n]);
on McPatrolOutOfFuel(id, u) do DebugLog(['patrol fuel', id, u]);
on McPatrolSeesEnemy(id, u) do DebugLog(['patrol sees', id, u]);
)";

TEST_F(MacroScriptTest, MoveMacroTakesItsUnitToTheLastWaypointAndEnds) {
    TQVHuman* h = world->AddHuman(8, 10);
    const std::string text = std::string("var m;\nstarting\nbegin\n  m := McMove(5, [") + N(h) +
                             "], [[14, 10], [18, 12]], []);\n  DebugLog(m);\nend;\n" + kEvents;
    const Log l = Play(text, 400);
    ASSERT_FALSE(l.empty());
    const std::string& id = l.front();
    // Reason 1 marks a move that reached its last waypoint; a move that never had a waypoint ends
    // with 0 instead.
    EXPECT_TRUE(Has(l, "[\"done\"," + id + ",1]")) << ::testing::PrintToString(l);
    EXPECT_EQ(h->macro, 0);
    // The unit need not stand on (18, 12) itself: a walker counts as arrived within a few hexes of
    // the last waypoint, so the test allows a distance of up to 4.
    EXPECT_LE(vzdalenost(h->xs, h->ys, 18, 12), 4);
    EXPECT_FALSE(exist_mc(std::stoi(id)));
}

TEST_F(MacroScriptTest, MoveMacroWithoutWaypointsEndsOnItsFirstTick) {
    TQVHuman* h = world->AddHuman(8, 10);
    // No ticks are run here, because the macro is gone after its first one and its options could
    // no longer be read from the table.
    const Log l = Play("var m;\nstarting\nbegin\n  m := McMove(0, [" + N(h) +
                           "], [], [[mc_move_wait]]);\n  DebugLog(m);\nend;\n" + kEvents,
                       0);
    // The keep-together option brings the wait at waypoints with it.
    EXPECT_EQ(mc[static_cast<size_t>(mc_slot(std::stoi(l.front())))].options[3], 1);
    world->Run(1);
    EXPECT_TRUE(Has(log, "[\"done\"," + l.front() + ",0]")) << ::testing::PrintToString(log);
}

TEST_F(MacroScriptTest, WaitForMcWaitsUntilTheMacroIsGone) {
    TQVHuman* h = world->AddHuman(8, 10);
    // The move has no waypoints, so it ends as soon as it ticks. With no tick run yet, the block
    // has to be parked inside WaitForMc, which is why only the first line is logged.
    Play("var m;\nstarting\nbegin\n  m := McMove(0, [" + N(h) +
             "], [], []);\n  DebugLog('waits');\n  WaitForMc(m);\n  DebugLog('after');\nend;\n",
         0);
    EXPECT_EQ(log, (Log{"\"waits\""}));
    // One tick ends the macro; the others leave the waiting block time to notice and resume.
    world->Run(3);
    EXPECT_EQ(log, (Log{"\"waits\"", "\"after\""}));
}

TEST_F(MacroScriptTest, BaseMacroQueuesOnlyTheDepotWhileItIsUnbuilt) {
    TQVHuman* engineer = world->AddHuman(8, 10, 1, 2);
    // Each plan entry gives a building kind, its x and y, and a direction. Kind 0, the depot, is
    // to stand at (12, 12) and kind 2 at (16, 12).
    const Log l = Play("var m;\nstarting\nbegin\n  m := McBase(0, [" + N(engineer) +
                           "], [[0, 12, 12, 0], [2, 16, 12, 0]], [], [], []);\n"
                           "  DebugLog(m);\nend;\n" +
                           kEvents,
                       1);
    const tmc& m = mc[static_cast<size_t>(mc_slot(std::stoi(l.front())))];
    ASSERT_EQ(m.typ, mc_base);
    // One task from a plan of two: the second building is held back, not queued behind the first.
    ASSERT_EQ(m.tasks.size(), 1u);
    EXPECT_EQ(m.tasks.front().par[0], 0);
    EXPECT_EQ(m.tasks.front().uns[0], engineer->cislo);
    ASSERT_TRUE(engineer->ukol);
    EXPECT_EQ(engineer->ukol->druh, 'B');
    // x = 12 ties the build order to the depot's place; the other planned building would give 16.
    EXPECT_EQ(engineer->ukol->cilxs, 12);
}

TEST_F(MacroScriptTest, BaseMacroResearchesAMissingPrerequisiteFirst) {
    TQVHuman* scientist = world->AddHuman(8, 10, 1, 4);
    TQVBuilding* lab = world->AddBuilding(find_building(7, 1), 14, 12, 1);
    ASSERT_NE(lab, nullptr);
    // Both technologies are open to side 1 and neither is researched, so the macro cannot skip 48
    // as already done.
    for (int32_t t : {48, 49}) {
        techs[static_cast<size_t>(t)][1].enab = true;
        techs[static_cast<size_t>(t)][1].res = false;
    }
    // The script asks for 49 alone; 48 must come from the macro's own look at the prerequisites.
    // No ticks are run, so the Mc_tick call below is the macro's first step.
    const Log l = Play("var m;\nstarting\nbegin\n  m := McBase(0, [" + N(scientist) +
                           "], [[7, 14, 12, -1]], [49], [], [[mc_base_cont]]);\n"
                           "  DebugLog(m);\nend;\n" +
                           kEvents,
                       0);
    // The macros' step alone: the units' own step would start the research at once.
    Mc_tick();
    const tmc& m = mc[static_cast<size_t>(mc_slot(std::stoi(l.front())))];
    // The standing laboratory is no build task; technology 49 needs 48 first, researched in it.
    ASSERT_EQ(m.tasks.size(), 1u);
    EXPECT_EQ(m.tasks.front().tt, ttt::tt_research);
    EXPECT_EQ(m.tasks.front().par[1], 48);
    // For a research task par[0] is the number of the building that does the work and par[1] the
    // technology.
    EXPECT_EQ(m.tasks.front().par[0], lab->cislo);
    ASSERT_TRUE(lab->ukol);
    EXPECT_EQ(lab->ukol->druh, 'i');
    EXPECT_EQ(lab->ukol->param1, 48);
}

TEST_F(MacroScriptTest, BaseMacroStopsAPrerequisiteWalkThatComesBackOrLeavesTheTable) {
    TQVHuman* scientist = world->AddHuman(8, 10, 1, 4);
    TQVBuilding* lab = world->AddBuilding(find_building(7, 1), 14, 12, 1);
    ASSERT_NE(lab, nullptr);
    // deftechs is a global rules table that other tests read too, so both entries are kept here
    // and put back at the end.
    const tdeftech saved48 = deftechs[48], saved49 = deftechs[49];
    for (int32_t t : {48, 49}) {
        techs[static_cast<size_t>(t)][1].enab = true;
        techs[static_cast<size_t>(t)][1].res = false;
        deftechs[static_cast<size_t>(t)].lab = 9;
    }
    // Damaged rules: 49 needs 48, which needs 49 again, and also a technology beyond the table.
    deftechs[49].req1 = 48;
    deftechs[49].req2 = 0;
    deftechs[48].req1 = 49;
    std::vector<int32_t> slots;
    // The first pass leaves the second prerequisite at 0, so only the loop between 48 and 49 is
    // tried; the second pass adds the entry 230 to that loop.
    for (uint8_t beyond : {0, 230}) {
        deftechs[48].req2 = beyond;
        const Log l = Play("var m;\nstarting\nbegin\n  m := McBase(0, [" + N(scientist) +
                               "], [[7, 14, 12, -1]], [49], [], [[mc_base_cont]]);\n"
                               "  DebugLog(m);\nend;\n" +
                               kEvents,
                           0);
        // The log may still hold lines from the first pass, so the newest line, not the first, is
        // this pass's macro id.
        slots.push_back(mc_slot(std::stoi(l.back())));
        Mc_tick();
        // The walk ends at the last technology it had not met yet.
        const tmc& m = mc[static_cast<size_t>(slots.back())];
        ASSERT_EQ(m.tasks.size(), 1u) << int{beyond};
        // Traced: 49 asks for 48, 48 asks for 49, which was already met, so the walk stays at 48
        // and that becomes the task. The entry 230 must not change this.
        EXPECT_EQ(m.tasks.front().par[1], 48) << int{beyond};
        EXPECT_EQ(m.tasks.front().par[0], lab->cislo) << int{beyond};
        // Closing the macro and clearing the laboratory's order gives the second pass the same
        // start as the first; otherwise the laboratory would still be busy with 48.
        EXPECT_TRUE(close_mc(m.id));
        destroy_unit_tasks(lab);
    }
    deftechs[48] = saved48;
    deftechs[49] = saved49;
}

TEST_F(MacroScriptTest, BaseMacroReplacesAWorkerThatIsNoLongerReady) {
    std::vector<TQVHuman*> engineers;
    engineers.reserve(3);
    for (int32_t i = 0; i < 3; ++i)
        engineers.push_back(world->AddHuman(8 + i, 10, 1, 2));
    TQVBuilding* lab = world->AddBuilding(find_building(7, 1), 14, 12, 1);
    ASSERT_NE(lab, nullptr);
    // The planned laboratory already stands, so its damage is the only thing that gives the macro
    // a task.
    lab->health = 500;
    const Log l = Play("var m;\nstarting\nbegin\n  m := McBase(0, [" + N(engineers[0]) + ", " +
                           N(engineers[1]) + ", " + N(engineers[2]) +
                           "], [[7, 14, 12, -1]], [], [], [[mc_base_cont]]);\n"
                           "  DebugLog(m);\nend;\n" +
                           kEvents,
                       0);
    const tmc& m = mc[static_cast<size_t>(mc_slot(std::stoi(l.front())))];
    // The damaged laboratory is repaired by the first two builders of the list.
    Mc_tick();
    ASSERT_EQ(m.tasks.size(), 1u);
    EXPECT_EQ(m.tasks.front().uns[0], engineers[0]->cislo);
    EXPECT_EQ(m.tasks.front().uns[1], engineers[1]->cislo);
    // The first falls asleep: it is still in its place while a free builder is looked for, so
    // the third one takes the place and is sent to repair.
    engineers[0]->Slept = 100;
    // Clearing his orders as well makes the last check meaningful: if he has an order after the
    // next tick, the macro gave it to him while he slept.
    destroy_unit_tasks(engineers[0]);
    Mc_tick();
    EXPECT_EQ(m.tasks.front().uns[0], engineers[2]->cislo);
    // Only the sleeper's place changes hands; the second builder keeps his own and is not moved
    // up.
    EXPECT_EQ(m.tasks.front().uns[1], engineers[1]->cislo);
    ASSERT_TRUE(engineers[2]->ukol);
    EXPECT_EQ(engineers[2]->ukol->druh, 'o');
    EXPECT_EQ(engineers[0]->ukol, nullptr);
}

TEST_F(MacroScriptTest, BaseMacroWithNothingLeftToDoEndsNormally) {
    TQVHuman* engineer = world->AddHuman(8, 10, 1, 2);
    const Log l = Play("var m;\nstarting\nbegin\n  m := McBase(0, [" + N(engineer) +
                           "], [], [], [], []);\n  DebugLog(m);\nend;\n" + kEvents,
                       1);
    // An empty plan is a normal end, so the reason is 0, the same as for a move without waypoints.
    EXPECT_TRUE(Has(l, "[\"done\"," + l.front() + ",0]")) << ::testing::PrintToString(l);
}

TEST_F(MacroScriptTest, RegistryDefendPatrolAndAttackAnswerAnEnemy) {
    const int32_t cx = world->cx(), cy = world->cy();
    TQVHuman* soldier = world->AddHuman(cx - 3, cy, 1, 1);
    TQVHuman* attacker = world->AddHuman(cx - 4, cy + 1, 1, 1);
    TQVHuman* walker = world->AddHuman(cx - 4, cy - 1, 1, 1);
    TQVHuman* enemy = world->AddHuman(cx + 2, cy, 2, 1);
    // The importance feeds the target rating checked below: a full rating of 100 plus a fifth of
    // 50 makes 110.
    enemy->dulezitost = 50;
    const std::string circle = "[" + std::to_string(cx) + ", " + std::to_string(cy) + ", 6]";
    // The registry is created first because the other three macros are bound to it through its id
    // r. The circle of radius 6 round the centre takes in the enemy, who stands 2 hexes from it.
    const std::string text =
        "var r, d, a, p;\nstarting\nbegin\n"
        "  r := McRegistry(1, [[mc_reg_area_to_guard, " +
        circle +
        "], mc_reg_ignore_fog, [mc_reg_expire_leaves_area, 1]]);\n"
        "  d := McDefend(1, r, [" +
        N(soldier) +
        "], []);\n"
        "  a := McAttack(2, r, [" +
        N(attacker) +
        "], []);\n"
        "  p := McPatrol(3, r, [" +
        N(walker) +
        "], []);\n"
        "  DebugLog([r, d, a, p]);\n"
        "  DebugLog([McDefend(1, d, [], []), McAttack(1, 12345, [], [])]);\nend;\n" +
        kEvents;
    const Log l = Play(text, 1);
    ASSERT_GE(l.size(), 2u);
    // A macro that needs a registry refuses any other id: d exists but is a defend macro, and
    // 12345 is no macro at all. Both calls return -1 and create nothing.
    EXPECT_EQ(l[1], "[-1,-1]");
    std::vector<std::string> ids;
    {
        std::string s = l[0].substr(1, l[0].size() - 2);
        // Splits the logged list "[r,d,a,p]" at its commas once the brackets are cut off. After
        // the last comma find returns npos, which serves both as the length, taking the rest of
        // the string, and as the value that ends the loop.
        for (size_t at = 0; at != std::string::npos;) {
            const size_t comma = s.find(',', at);
            ids.push_back(s.substr(at, comma == std::string::npos ? comma : comma - at));
            at = comma == std::string::npos ? comma : comma + 1;
        }
    }
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_TRUE(Has(l, "[\"registered\"," + ids[0] + ",1,1]")) << ::testing::PrintToString(l);
    EXPECT_TRUE(Has(l, "[\"takes\"," + ids[1] + "," + N(soldier) + "]"));
    // The patrol reports under the registry's id, ids[0], not its own. The attack's end below does
    // the same, while the defend macro's events carry its own id, ids[1].
    EXPECT_TRUE(Has(l, "[\"patrol sees\"," + ids[0] + "," + N(enemy) + "]"));
    // The defender and the attacker go for the enemy; the only enemy gets the full rating and a
    // fifth of its importance.
    ASSERT_TRUE(soldier->ukol);
    EXPECT_EQ(soldier->ukol->druh, 'a');
    ASSERT_TRUE(attacker->ukol);
    EXPECT_EQ(attacker->ukol->druh, 'a');
    EXPECT_EQ(attacker->ukol->cilxs, enemy->xs);
    EXPECT_EQ(enemy->Nevhodnost_cile[1], 110);
    // The enemy gone over to side 1: on the next registration the defender is returned, the
    // attack ends and clears the rating it wrote.
    const int32_t enemy_number = enemy->cislo;
    enemy->strana = 1;
    // Emptied so that the lines checked next can only come from after the change of side.
    log.clear();
    world->Run(40);
    EXPECT_TRUE(Has(log, "[\"registered\"," + ids[0] + ",0,0]")) << ::testing::PrintToString(log);
    EXPECT_TRUE(Has(log, "[\"returns\"," + ids[1] + "," + N(soldier) + "]"));
    EXPECT_TRUE(Has(log, "[\"attack done\"," + ids[0] + ",1]"));
    EXPECT_FALSE(exist_mc(std::stoi(ids[2])));
    // -1 is the cleared rating; the 110 written while the attack ran must not stay behind on the
    // unit.
    EXPECT_EQ(unit_by_number(enemy_number)->Nevhodnost_cile[1], -1);
    EXPECT_EQ(attacker->macro, 0);
    // Ending the registry ends the macros bound to it.
    log.clear();
    // The handlers are compiled in again because this is a new script, and the endings are raised
    // while it runs.
    RunAt("starting\nbegin\n  DebugLog(KillMc(" + ids[0] + "));\nend;\n" + kEvents, 0);
    // The reason tells the two endings apart: -1 for the macro that was killed by its id, -2 for
    // those that ended because their registry did. The attack is not expected here, since it had
    // already ended by itself.
    EXPECT_TRUE(Has(log, "[\"done\"," + ids[1] + ",-2]")) << ::testing::PrintToString(log);
    EXPECT_TRUE(Has(log, "[\"done\"," + ids[3] + ",-2]"));
    EXPECT_TRUE(Has(log, "[\"done\"," + ids[0] + ",-1]"));
    EXPECT_FALSE(exist_mc(std::stoi(ids[1])));
}

TEST_F(MacroScriptTest, AHandlerThatEndsTheDefendMacroEndsItsPass) {
    const int32_t cx = world->cx(), cy = world->cy();
    TQVHuman* first = world->AddHuman(cx - 3, cy, 1, 1);
    TQVHuman* second = world->AddHuman(cx - 3, cy + 1, 1, 1);
    // Two enemies and the large advantage asked for in the script give the macro cause to take
    // both units. A pass that went on after the handler's kill would therefore show up as a second
    // line in the log.
    world->AddHuman(cx + 2, cy, 2, 1);
    world->AddHuman(cx + 2, cy + 1, 2, 1);
    const std::string text = "var r, d;\nstarting\nbegin\n"
                             "  r := McRegistry(1, [[mc_reg_area_to_guard, [" +
                             std::to_string(cx) + ", " + std::to_string(cy) +
                             ", 6]], mc_reg_ignore_fog]);\n"
                             "  d := McDefend(1, r, [" +
                             N(first) + ", " + N(second) +
                             "], [[mc_def_advantage, 10000]]);\n"
                             "end;\n"
                             "on McDefendTakesUnit(id, u) do DebugLog(['takes', u, KillMc(id)]);\n";
    Play(text, 80);
    // One unit was taken before the handler ended the macro; the unit is free again.
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    // No macro may be left marked as the current one after its pass was cut short from inside an
    // event.
    EXPECT_EQ(act_mc, -1);
    EXPECT_EQ(first->macro, 0);
    EXPECT_EQ(second->macro, 0);
}

TEST_F(MacroScriptTest, BuiltinsAnswerUnknownMacrosAndUnitsWithTheirDefaults) {
    TQVHuman* h = world->AddHuman(8, 10);
    // None of these ids is in use. A refused creation answers -1, a list query an empty list, and
    // the other calls 0; nmc staying at 0 shows that the unknown unit did not use up a slot.
    const Log l = Eval({"McCustom(0, [19999])", "GetUnitMc(19998)", "ExistMc(0)", "KillMc(77)",
                        "GetMcUnits(77)", "AddMcUnits(77, [" + N(h) + "])", "ClearMcUnits(77)",
                        "McRegistryChangeOptions(77, [])"});
    EXPECT_EQ(l, (Log{"-1", "0", "0", "0", "[]", "0", "0", "0"}));
    EXPECT_EQ(nmc, 0);
    // The last argument runs ahead of the expressions and gives them a, the macro they query. The
    // ids returned by the first and third expressions are not checked, as their values do not
    // matter here.
    const Log c = Eval({"McCustom(4, [" + N(h) + "])", "GetMcUnits(a)", "GetUnitMc(" + N(h) + ")",
                        "ClearMcUnits(a)", "GetMcUnits(a)", "ClearMcUnits(a)",
                        "AddMcUnits(a, [19999, " + N(h) + "])", "GetMcUnits(a)"},
                       "  a := McCustom(4, [" + N(h) + "]);\n");
    EXPECT_EQ(c[1], "[" + N(h) + "]");
    EXPECT_EQ(c[3], "1");
    EXPECT_EQ(c[4], "[]");
    // Clearing a macro that is already empty still succeeds; only an unknown macro gives 0.
    EXPECT_EQ(c[5], "1");
    EXPECT_EQ(c[6], "1");
    // The unknown number 19999 is passed over without spoiling the call: the real unit beside it
    // is added.
    EXPECT_EQ(c[7], "[" + N(h) + "]");
    const Log f = Eval({"McSConditionalStrategyFilter([1, [mcs_Build, 17, 7]])",
                        "McSConditionalStrategyFilter([1, [mcs_Upgrade, 10, 0]])",
                        "McSConditionalStrategyFilter([0, [mcs_Build, 0, 1]])",
                        "McSConditionalStrategyFilter([1, [mcs_Upgrade, 5, 2], 1])"});
    // In the results 1 stands for a build step and 2 for an upgrade. Missing earlier steps are put
    // in front of the wanted one: upgrade 5 to 2 comes back behind a build of 4, and build 17
    // behind a build of 2 and an upgrade of 3. The call that begins with 0 returns an empty list.
    EXPECT_EQ(f, (Log{"[[1,2,2],[2,3,2],[1,17,7]]", "[]", "[]", "[[1,4,2],[2,5,2]]"}));
}

TEST_F(MacroScriptTest, AFullTableRefusesANewMacro) {
    TQVHuman* h = world->AddHuman(8, 10);
    try {
        // The same unit goes into each of the macros, so it is the table that runs out and not the
        // supply of units.
        RunAt("var i;\nstarting\nbegin\n  for i := 1 to 257 do\n    McCustom(0, [" + N(h) +
                  "]);\nend;\n",
              0);
        ADD_FAILURE() << "the 257th macro was made";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Mc error!"), std::string::npos) << e.what();
    }
    // The refused creation must leave the count at the table's size, not one past it.
    EXPECT_EQ(nmc, maxmc);
}

TEST_F(MacroScriptTest, RepairAndWithdrawFromScriptsWithTheirOptionsAndEvents) {
    TQVHuman* scientist = world->AddHuman(10, 10, 1, 4);
    TQVHuman* hurt = world->AddHuman(12, 10, 1);
    // 290 lies under both limits set in the script, 300 for the withdrawal and 700 for the repair,
    // so both macros want this human.
    hurt->health = 290;
    const std::string text =
        "var r, w;\nstarting\nbegin\n  r := McRepair(1, [" + N(scientist) + "], [" + N(hurt) +
        "], [[mcr_hum_limit, 700], mcr_area_only, [-mcr_area_only], [mcr_safety, 3], "
        "[mcr_veh_limit], 77]);\n"
        "  w := McWithdraw(0, r, [" +
        N(hurt) +
        "], [[mcw_hum_lo, 300], [mcw_hum_area, [20, 20, 4]], [99, 1], 5, []]);\n"
        "  DebugLog(r);\n  DebugLog(w);\nend;\n"
        "on McRepairTakesUnit(id, u) do DebugLog(['rep takes', id, u]);\n"
        "on McRepairReturnsUnit(id, u) do DebugLog(['rep returns', id, u]);\n"
        "on McWithdrawTakesUnit(id, u) do DebugLog(['wit takes', id, u]);\n"
        "on McWithdrawReturnsUnit(id, u) do DebugLog(['wit returns', id, u]);\n";
    const Log l = Play(text, 0);
    ASSERT_EQ(l.size(), 2u);
    const std::string &r = l[0], &w = l[1];
    const TMcRepair& rep = *mc[static_cast<size_t>(mc_slot(std::stoi(r)))].rep;
    EXPECT_EQ(rep.hum_limit, 700);
    // The list sets mcr_area_only and then names it with a minus sign, which switches it off
    // again; items are applied in order, so the later one wins.
    EXPECT_FALSE(rep.place_only);
    EXPECT_EQ(rep.safety, 3);
    const TMcWithdraw& wit = *mc[static_cast<size_t>(mc_slot(std::stoi(w)))].wit;
    EXPECT_EQ(wit.hum_lo, 300);
    // The withdraw macro remembers the repair macro it was given, which is how the hurt human
    // reaches the repair macro's extras.
    EXPECT_EQ(wit.repid, std::stoi(r));
    // Three numbers make a circle: [20, 20, 4] becomes an area of type 2 with its centre at x = 20
    // and radius 4.
    EXPECT_EQ(std::vector<int32_t>({wit.area_hum.typ, wit.area_hum.x, wit.area_hum.r}),
              std::vector<int32_t>({2, 20, 4}));
    // One report for each call; the good items around the bad ones still took effect.
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("McRepair options list format error."), std::string::npos);
    EXPECT_NE(errors[1].find("McWithdraw options list format error."), std::string::npos);
    // The withdraw macro takes the hurt human at its fifth call and makes it an extra; the
    // repair macro, stronger, takes it too at its ninth and sends the scientist to it.
    world->Run(9);
    EXPECT_TRUE(Has(log, "[\"wit takes\"," + w + "," + N(hurt) + "]"))
        << ::testing::PrintToString(log);
    // The event is raised for the healer as well as for the patient, so both units appear under
    // the repair macro's id.
    EXPECT_TRUE(Has(log, "[\"rep takes\"," + r + "," + N(scientist) + "]"));
    EXPECT_TRUE(Has(log, "[\"rep takes\"," + r + "," + N(hurt) + "]"));
    EXPECT_EQ(rep.extras, (tplist{hurt->cislo}));
    ASSERT_TRUE(scientist->ukol);
    EXPECT_EQ(scientist->ukol->druh, 'l');
    EXPECT_EQ(scientist->ukol->cilobj, hurt);
}

TEST_F(MacroScriptTest, SkirmishFromScriptsWithItsConfigurationAndVehicles) {
    TQVHuman* h = world->AddHuman(8, 10);
    const std::string text =
        "var s;\nstarting\nbegin\n  s := McSkirmish(3, [" + N(h) +
        "], [[mcs_PosList, [[mcs_depot_pos, [10, 10, 0]]]], [mcs_Parking, 4], "
        "[mcs_Strategy, [[mcs_Build, 0, 1], [mcs_Veh, 1, 2]]], [mcs_Parking], 7, [], [9, 1]]);\n"
        "  DebugLog(s);\n"
        "  DebugLog(McSAddVehicles(s, [1], [1], [1], [1], 5));\n"
        "  DebugLog(McSAddFortification(s, [32], [2]));\n"
        "  DebugLog(McSChangeFortification(s, 1, [33], [2]));\n"
        "  DebugLog(McSParking(s, [12, 13], true));\n"
        "  DebugLog(McSGetVehList(s, 1));\n"
        "  DebugLog(McSGetVehList(s, 21));\n"
        "  DebugLog(McSSetStrategy(s + 1, []));\n"
        "  DebugLog(McSAddVehicles(0, [1], [1], [1], [1], 5));\n"
        "end;\n";
    const Log l = Play(text, 0);
    ASSERT_EQ(l.size(), 9u) << ::testing::PrintToString(l);
    const TMcSkirmish& k = *mc[static_cast<size_t>(mc_slot(std::stoi(l[0])))].ski;
    EXPECT_EQ(h->macro, std::stoi(l[0]));
    // The single depot position of the list lands at index 1, since these lists are counted from
    // 1.
    EXPECT_EQ(k.defb[0][1].x, 10);
    EXPECT_EQ(k.parking.ar, 4);
    EXPECT_EQ(k.mainlist.size(), 2u);
    EXPECT_EQ(k.vehgroup[1].parking.ar, 5);
    // Holds 33 alone: the change replaced the 32 given when the fortification was added and did
    // not append to it.
    EXPECT_EQ(k.deftur[1].kind, (tplist{33}));
    EXPECT_EQ(k.park.n, 2);
    // The two empty lists are vehicle queries, for group 1, which has no vehicles yet, and for
    // number 21. The two zeros come from ids that are no skirmish macro, s + 1 and 0.
    EXPECT_EQ(std::vector<std::string>(l.begin() + 1, l.end()),
              (std::vector<std::string>{"1", "1", "1", "1", "[]", "[]", "0", "0"}));
    // The four bad options report once for the call; the unknown macro once per call site.
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("McSkirmish options list format error."), std::string::npos);
    EXPECT_NE(errors[1].find("McSkirmish config: macro not found."), std::string::npos);
    EXPECT_NE(errors[2].find("McSkirmish config: macro not found."), std::string::npos);
}

TEST_F(MacroScriptTest, RepairMacroHearsOfVehiclesItsMechanicsSaveAndCapture) {
    TQVHuman* mechanic = world->AddHuman(8, 10, 1, 3);
    TQVHuman* looked_after = world->AddHuman(9, 10);
    TQVHuman* stranger = world->AddHuman(10, 10);
    const Log l = Play("var r;\nstarting\nbegin\n  r := McRepair(0, [" + N(mechanic) + "], [" +
                           N(looked_after) +
                           "], []);\n  DebugLog(r);\nend;\n"
                           "on McRepairSavedVehicle(id, u) do DebugLog(['saved', id, u]);\n"
                           "on McRepairCapturedVehicle(id, u) do DebugLog(['captured', id, u]);\n",
                       0);
    ASSERT_EQ(l.size(), 1u);
    const int32_t id = std::stoi(l[0]);
    // Set by hand because the macro has not ticked. Mc_goesfromred is given no macro id, only the
    // mechanic, so it has to find the macro through him; Mc_capture is given the id directly.
    mechanic->macro = id;
    log.clear();
    // This human is on the macro's own list, so saving him raises no event; the stranger in the
    // next call does.
    Mc_goesfromred(*mechanic, *looked_after);
    Mc_goesfromred(*mechanic, *stranger);
    Mc_capture(id, *stranger);
    mechanic->macro = 0;
    EXPECT_EQ(log, (Log{"[\"saved\"," + l[0] + "," + N(stranger) + "]",
                        "[\"captured\"," + l[0] + "," + N(stranger) + "]"}));
}

} // namespace
} // namespace kelm::test
