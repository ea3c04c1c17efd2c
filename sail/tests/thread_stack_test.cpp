// Thread stacks that are made as they rise: the limits and their errors stay where a full stack
// had them, values survive the stack's growth, and a reused thread starts from fresh stacks.
#include "sail/runtime/thread_stack.h"
#include "sail_fixture.h"

namespace kelm::test {
namespace {

enum class TMode { single, run };

// Starts the trigger in the thread and runs it until it ends: instruction by instruction, or as
// the scheduler runs it (the decoded records, with their combined fast paths).
void Finish(tmythread& t, ttrigger& trigger, TMode mode) {
    run_thread(t, trigger);
    if (mode == TMode::single) {
        while (t.running && t.waiting.typ == no_event)
            one_step(t);
    } else {
        run_steps(t);
    }
}

TEST_F(SailTest, DeepStacksEndAtTheirLastEntryWithTheirErrors) {
    struct Case {
        const char* what;
        Asm code;
        int32_t esp, psp, csp;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"pushes", Asm().op(PUSH).op(GO, 0), 2048, 0, 0,
         "Runtime error at 1: expression stack overflow!"},
        {"pushed frame variables", Asm().frame(LD_VAR, 0, 1).op(PUSH).op(GO, 0), 2048, 0, 0,
         "Runtime error at 5: expression stack overflow!"},
        {"pushed addresses", Asm().frame(LD_ADDR_VAR, 0, 1).op(PUSH).op(GO, 0), 2048, 0, 0,
         "Runtime error at 5: expression stack overflow!"},
        {"pushed address and variable pairs",
         Asm().frame(LD_ADDR_VAR, 0, 1).op(PUSH).frame(LD_VAR, 0, 1).op(PUSH).op(GO, 0), 2048, 0, 0,
         "Runtime error at 5: expression stack overflow!"},
        {"pushed strings", Asm().op(LD_STRING, 1).op(PUSH).op(GO, 0), 2048, 0, 0,
         "Runtime error at 3: expression stack overflow!"},
        {"parameters", Asm().op(PPUSH).op(GO, 0), 0, 2048, 0,
         "Runtime error at 1: parameter stack overflow!"},
        {"string parameters", Asm().op(LD_STRING, 1).op(PPUSH).op(GO, 0), 0, 2048, 0,
         "Runtime error at 3: parameter stack overflow!"},
        // Three control entries a call: the 683rd call has room for its return address and
        // frame base but not for its level.
        {"recursion", Asm().call(0, 0, 0), 0, 0, 2048,
         "Runtime error at 4: control stack overflow (recursion too deep)!"},
        {"recursion with a parameter", Asm().op(LD_INT, 1).op(PPUSH).call(0, 0, 1), 0, 683, 2048,
         "Runtime error at 7: control stack overflow (recursion too deep)!"},
        {"frame variable past the end", Asm().frame(LD_VAR, 0, 2049).op(END), 0, 0, 0,
         "Runtime error at 4: frame variable 2049 outside the parameter stack!"},
    };
    for (const auto& c : cases) {
        for (const TMode mode : {TMode::single, TMode::run}) {
            SetUp();
            Load(c.code, 0, {"x"});
            tmythread* t = new_thread();
            // The second run reuses the record whose stacks the first one filled.
            for (int32_t use = 1; use <= 2; ++use) {
                errors.clear();
                forget_reported_errors(); // as in a new tick: the same place reports again
                Finish(*t, *startingblock, mode);
                const std::string label = std::string(c.what) +
                                          (mode == TMode::single ? ", single" : ", run") +
                                          ", use " + std::to_string(use);
                EXPECT_FALSE(t->running) << label;
                EXPECT_EQ(t->esp, c.esp) << label;
                EXPECT_EQ(t->psp, c.psp) << label;
                EXPECT_EQ(t->csp, c.csp) << label;
                EXPECT_EQ(errors, Log{c.error}) << label;
            }
        }
    }
}

// A frame variable above everything pushed so far is made when it is used; reading one through
// an address held lower on the same stack makes the stack grow under that address.
TEST_F(SailTest, FrameVariablesUpToTheLastEntry) {
    Asm a;
    a.op(LD_INT, 0).op(PPUSH); // frame variable 1, below the arguments the log pushes
    a.frame(LD_ADDR_VAR, 0, 1).op(PUSH).frame(LD_ADDR_VAR, 0, 1500).op(ST_TO_ADDR);
    a.frame(LD_FROM_VAR, 0, 1).op(PUSH).op(LD_INT, 2).op(PLUS).log(); // undefined + 2
    a.frame(LD_VAR, 0, 1).op(PUSH).op(LD_STRING, 2).op(ST_TO_ADDR);
    a.frame(LD_FROM_VAR, 0, 1).log();
    a.frame(LD_VAR, 0, 2048).op(PUSH).op(LD_INT, 1).op(PLUS).log(); // undefined + 1
    a.frame(LD_ADDR_VAR, 0, 2048).op(PUSH).op(LD_STRING, 1).op(ST_TO_ADDR);
    a.frame(LD_VAR, 0, 2048).log();
    a.op(END);
    for (const TMode mode : {TMode::single, TMode::run}) {
        SetUp();
        Load(a, 0, {"x", "y"});
        Finish(*new_thread(), *startingblock, mode);
        EXPECT_EQ(log, (Log{"2", "\"y\"", "1", "\"x\""}));
        EXPECT_TRUE(errors.empty()) << errors[0];
    }
}

TEST_F(SailTest, AThreadStartedAgainHasFreshStacks) {
    Asm a;
    const int32_t fillValues = a.here();
    a.op(LD_STRING, 1).op(PUSH).op(LD_STRING, 1).op(PPUSH).op(GO, fillValues);
    // A string in the last frame variable, then calls until the control stack is full.
    const int32_t storeHigh = a.here();
    a.frame(LD_ADDR_VAR, 0, 2048).op(PUSH).op(LD_STRING, 1).op(ST_TO_ADDR);
    const int32_t recurse = a.here();
    a.op(LD_INT, 1).op(PPUSH).call(recurse, 0, 1);
    const int32_t readLow = a.here();
    a.frame(LD_VAR, 0, 1).op(END);
    const int32_t readHigh = a.here();
    a.frame(LD_VAR, 0, 2048).op(END);
    Load(a, 0, {"x"});
    ttrigger fill{fillValues}, deep{storeHigh}, low{readLow}, high{readHigh};
    for (const TMode mode : {TMode::single, TMode::run}) {
        for (ttrigger* reader : {&low, &high}) {
            tmythread* t = new_thread();
            Finish(*t, fill, mode);
            ASSERT_EQ(t->esp, 2048);
            ASSERT_EQ(t->psp, 2048);
            Finish(*t, deep, mode);
            ASSERT_EQ(t->csp, 2048);
            ASSERT_EQ(t->psp, 683);
            run_thread(*t, *reader);
            EXPECT_EQ(t->esp + t->psp + t->csp, 0);
            EXPECT_EQ(t->estack.made() + t->pstack.made() + t->cstack.made(), 0);
            Finish(*t, *reader, mode);
            EXPECT_EQ(t->A.typ, value_undef) << reader->start;
        }
    }
}

TEST(SailThreadStack, EntriesSurviveGrowthUpToTheLimit) {
    TSailStack<tvalue> values;
    TSailStack<int32_t> numbers;
    for (int32_t i = 0; i < kSailStackSize; ++i) {
        ASSERT_TRUE(values.reach(i + 1));
        ASSERT_TRUE(numbers.reach(i + 1));
        ASSERT_GE(values.made(), i + 1);
        EXPECT_EQ(values[static_cast<size_t>(i)].typ, value_undef);
        EXPECT_EQ(numbers[static_cast<size_t>(i)], 0);
        set_string(values[static_cast<size_t>(i)], strtomystr(std::to_string(i)));
        numbers[static_cast<size_t>(i)] = i;
    }
    for (int32_t i = 0; i < kSailStackSize; ++i) {
        ASSERT_EQ(to_string(values[static_cast<size_t>(i)]), std::to_string(i));
        ASSERT_EQ(numbers[static_cast<size_t>(i)], i);
    }
    EXPECT_FALSE(values.reach(kSailStackSize + 1));
    EXPECT_EQ(values.made(), kSailStackSize);
    EXPECT_TRUE(values.reach(0));

    values.reset();
    numbers.reset();
    EXPECT_EQ(values.made(), 0);
    ASSERT_TRUE(values.reach(kSailStackSize));
    ASSERT_TRUE(numbers.reach(kSailStackSize));
    for (int32_t i = 0; i < kSailStackSize; ++i) {
        ASSERT_EQ(values[static_cast<size_t>(i)].typ, value_undef);
        ASSERT_EQ(numbers[static_cast<size_t>(i)], 0);
    }
}

} // namespace
} // namespace kelm::test
