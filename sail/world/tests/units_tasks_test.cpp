// The unit, task and skill family: the Parts' edge cases as a script meets them.
#include "rules/unit_table.h"
#include "world_fixture.h"

namespace kelm::test {
namespace {

// Checks the built-ins by running SAIL expressions through Eval and comparing the logged strings,
// or what the hooks recorded, with the expected ones. The tests set fields on humans directly in
// C++ and name those humans in the script by number. Eval runs its optional statements before the
// expressions.
class UnitsTasksTest : public WorldScriptTest {
protected:
    static std::string N(const TQVUnit* u) { return std::to_string(u->cislo); }
};

// Skill 1 is 5 for all three, so the sums decide: 8 for a, 9 for b and c. The maximum goes to
// whichever of b and c is listed first, the minimum to a. A list without a human gives 0.
TEST_F(UnitsTasksTest, BestAndWorstSkillBreakTiesBySumThenOrder) {
    TQVHuman* a = world->AddHuman(world->cx(), world->cy());
    TQVHuman* b = world->AddHuman(world->cx() + 1, world->cy());
    TQVHuman* c = world->AddHuman(world->cx() + 2, world->cy());
    a->skills = {0, 5, 1, 1, 1};
    b->skills = {0, 5, 2, 1, 1};
    c->skills = {0, 5, 2, 1, 1};
    const std::string A = N(a), B = N(b), C = N(c);
    const Log out =
        Eval({"FindMaxSkill([" + A + ", " + B + ", " + C + "], 1)",
              "FindMaxSkill([" + C + ", " + B + "], 1)", "FindMinSkill([" + B + ", " + A + "], 1)",
              "FindMaxSkill([" + A + "], 2)", "FindMinSkill([19999, 0], 1)"});
    EXPECT_EQ(out, (Log{B, C, A, A, "0"}));
    // An unplaced human counts for FindMaxSkill2 only.
    b->placed = false;
    // With skill 9, b would win outright, so the answer A shows that it was skipped for not being
    // placed.
    b->skills[1] = 9;
    const Log unplaced = Eval(
        {"FindMaxSkill([" + A + ", " + B + "], 1)", "FindMaxSkill2([" + A + ", " + B + "], 1)"});
    b->placed = true;
    EXPECT_EQ(unplaced, (Log{A, B}));
}

// Health goes from 500 to 400 and then to 2400, as both filters match both humans. RemoveTasks
// returns 0 because of 19999 yet still empties both lists, so CopyTasks then finds nothing to copy
// and returns 0 too.
TEST_F(UnitsTasksTest, TaskListsNamesShootersAndHealth) {
    TQVHuman* a = world->AddHuman(world->cx(), world->cy());
    TQVHuman* b = world->AddHuman(world->cx() + 1, world->cy());
    a->health = b->health = 500;
    a->kdo_postrelil = 77;
    const std::string A = N(a), B = N(b);
    const Log out =
        Eval({"GetTaskList(" + A + ")", "SetTaskList(" + A + ", [['M', 3, 4, 0, 1, 2, 1]])",
              "GetTaskList(" + A + ")", "AddCopyTasks(" + B + ", " + A + ")",
              "RemoveTasks([" + A + ", 19999, " + B + "])",
              "[GetTaskList(" + A + "), GetTaskList(" + B + ")]", "CopyTasks(" + B + ", " + A + ")",
              "[SideShoot(0), UnitShoot(0), UnitShoot(" + A + ")]", "SetBName([" + A + "], 'x')"},
             "  RegenerateUnits(-100, []);\n  RegenerateUnits(2000, [[f_side, 1]]);\n");
    EXPECT_EQ(out, (Log{"[]", "1", "[[\"M\",3,4,0,1,2,1]]", "1", "0", "[[],[]]", "0", "[-1,-1,77]",
                        "0"}));
    // Nothing here limits health to the maximum.
    EXPECT_EQ(a->health, 2400);
    EXPECT_EQ(b->health, 2400);
}

} // namespace
} // namespace kelm::test

namespace kelm::test {
namespace {

TEST_F(UnitsTasksTest, VoiceSwitchesAndForcedExclamationsGoToTheSound) {
    std::vector<std::string> heard;
    SailWorldHooks.set_exclamations_disabled = [&](bool d) { heard.push_back(d ? "off" : "on"); };
    SailWorldHooks.set_exclamations_in_video = [&](bool v) {
        heard.push_back(v ? "video on" : "video off");
    };
    SailWorldHooks.exclamation = [&](TQVUnit& h, int32_t type, bool commander) {
        heard.push_back(std::to_string(h.cislo) + ":" + std::to_string(type) +
                        (commander ? " commander" : ""));
    };
    TQVHuman* a = world->AddHuman(world->cx(), world->cy());
    TQVHuman* b = world->AddHuman(world->cx() + 1, world->cy());
    b->Voice = 201;
    Eval({"0"}, "  DisableExclamations;\n  EnableExclamations;\n  EnableVideoExclamations;\n"
                "  DisableVideoExclamations;\n  ForceExclamation(" +
                    N(a) + ", 7);\n  ForceExclamation(" + N(b) +
                    ", 8);\n  ForceExclamation(0, 8);\n");
    // The lambdas hold heard by reference and the hooks outlive the test, so they are cleared
    // before heard goes out of scope.
    SailWorldHooks.set_exclamations_disabled = nullptr;
    SailWorldHooks.set_exclamations_in_video = nullptr;
    SailWorldHooks.exclamation = nullptr;
    EXPECT_EQ(heard, (std::vector<std::string>{"off", "on", "video on", "video off", N(a) + ":7",
                                               N(b) + ":8 commander"}));
}

} // namespace
} // namespace kelm::test
