#include "sail/runtime/tags.h"
#include "sail_fixture.h"

namespace kelm::test {
namespace {

TEST(SailFunctionTable, NamesNumbersAndLetters) {
    int32_t n = 0;
    for (const char* name : {"rand", "RAND", "Rand"}) {
        ASSERT_TRUE(is_sail_fce(name, n));
        EXPECT_EQ(n, 12);
    }
    EXPECT_FALSE(is_sail_fce("NoSuchThing", n));
    EXPECT_TRUE(is_sail_fce("comanimcustom", n));
    EXPECT_EQ(n, 592);
    EXPECT_TRUE(is_sail_fce("Replace", n));
    EXPECT_EQ(n, 1);
    EXPECT_STREQ(sail_function(587).params, "isbbbb");
    EXPECT_STREQ(sail_function(574).name, "Round");
    EXPECT_EQ(sfce_arity(551), 7);
    EXPECT_EQ(sfce_arity(44), 0);
    EXPECT_STREQ(sail_function(1).description, "list : list; index : integer; item : varies");
    // Every name is found back under its own number.
    for (int32_t i = 1; i <= kSailFunctions; ++i) {
        ASSERT_TRUE(is_sail_fce(sail_function(i).name, n)) << i;
        EXPECT_EQ(n, i);
    }
    int32_t e = 0;
    EXPECT_TRUE(is_sail_event("sailevent", e));
    EXPECT_EQ(e, 23);
    EXPECT_TRUE(is_sail_event("EvacuateBuilding", e));
    EXPECT_EQ(e, 75);
    EXPECT_FALSE(is_sail_event("Nothing", e));
}

TEST_F(SailTest, RandDrawsFromTheScriptStream) {
    Asm a;
    a.op(LD_INT, 1).op(PPUSH).op(LD_INT, 6).op(PPUSH).qv(12).log();
    a.op(LD_INT, 5).op(PPUSH).op(LD_INT, 5).op(PPUSH).qv(12).log();
    a.op(LD_INT, 6).op(PPUSH).op(LD_INT, 5).op(PPUSH).qv(12).log().op(END);
    Load(a);
    init_rand(0);
    int32_t expected = 1 + rand_sail(6);
    const int32_t afterFirst = randomseed(TRandStream::sail);
    rand_sail(1);
    const int32_t afterSecond = randomseed(TRandStream::sail);
    init_rand(0);
    RunTicks(0);
    EXPECT_EQ(log, (Log{std::to_string(expected), "5", "0"}));
    EXPECT_NE(afterFirst, afterSecond);
    EXPECT_EQ(randomseed(TRandStream::sail), afterSecond); // Rand(6, 5) drew nothing
}

// MultiRand is the mean of n draws of the script stream, rounded half to the even neighbour;
// Prob is true when one draw below 100 lies below the percentage.
TEST_F(SailTest, MultiRandRoundsTheMeanHalfToEvenAndProbTakesOneDraw) {
    // A script stream state whose next two draws below 2 are 0 and 1, whichever order.
    int32_t seed = 0, afterTwo = 0;
    for (;; ++seed) {
        set_randseed(TRandStream::sail, seed);
        if (rand_sail(2) + rand_sail(2) == 1) break;
    }
    afterTwo = randomseed(TRandStream::sail);
    const auto run = [&](std::initializer_list<int32_t> args, int32_t fce) {
        log.clear();
        Asm a;
        for (int32_t v : args)
            a.op(LD_INT, v).op(PPUSH);
        a.qv(fce).log().op(END);
        Load(a);
        set_randseed(TRandStream::sail, seed);
        RunTicks(0);
        return log;
    };
    struct Case {
        int32_t min, max, n;
        std::string expected;
        bool draws;
    };
    const Case cases[] = {
        {0, 1, 2, "0", true},    // a mean of 0.5 rounds to even 0
        {1, 2, 2, "2", true},    // a mean of 1.5 rounds to even 2
        {10, 11, 2, "10", true}, // a mean of 10.5 rounds to even 10
        {-1, 0, 2, "0", true},   // a mean of -0.5 rounds to even 0
        {5, 4, 3, "0", false},   // max below min
        {1, 2, 0, "0", false},   // no draws
        {1, 2, -3, "0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run({c.min, c.max, c.n}, 14), Log{c.expected}) << c.min << ".." << c.max;
        EXPECT_EQ(randomseed(TRandStream::sail), c.draws ? afterTwo : seed)
            << c.min << ".." << c.max << " x " << c.n;
    }
    set_randseed(TRandStream::sail, seed);
    const int32_t draw = rand_sail(100);
    EXPECT_EQ(run({draw}, 13), Log{"0"});
    EXPECT_EQ(run({draw + 1}, 13), Log{"1"});
    EXPECT_EQ(run({0}, 13), Log{"0"});
    EXPECT_EQ(run({100}, 13), Log{"1"});
}

TEST_F(SailTest, NumbersTagsAndDoNothingBuiltins) {
    Asm a;
    a.real(2.5).op(PPUSH).qv(574).log();
    a.real(-2.5).op(PPUSH).qv(574).log();
    a.op(LD_INT, 3).op(PPUSH).qv(574).log(); // an integer taken as a real
    a.real(-2.7).op(PPUSH).qv(575).log();
    a.real(1e12).op(PPUSH).qv(575).log();
    a.op(LD_INT, -4).op(PPUSH).op(LD_INT, 9).op(PPUSH).qv(109).log();
    a.op(LD_INT, -4).op(PPUSH).qv(110).log();
    a.op(LD_INT, 8).op(PPUSH).qv(110).log();
    a.qv(514).log(); // AntiCheatCheck leaves the result undefined
    a.op(LD_STRING, 1).op(PPUSH).qv(23).log();
    a.qv(44).log().op(END); // CreateHuman: not in this build
    Load(a, 0, {"file"});
    RunTicks(0);
    EXPECT_EQ(log, (Log{"2", "-2", "3", "-2", "0", "1", "9", "0", "---", "---", "---"}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Trunc: value out of the integer range!"), std::string::npos);
    EXPECT_NE(errors[1].find("CreateHuman: SAIL function not available!"), std::string::npos);
    EXPECT_EQ(threads.size(), 0u);
    EXPECT_EQ(GetTag(-4), 9);
    InitSailFunctions();
    EXPECT_EQ(GetTag(-4), 0);
}

// Round takes halves to the even neighbour, Trunc drops the fraction; a whole number beyond the
// 32-bit range is refused with a run-time error and 0, one inside it is given.
TEST_F(SailTest, RoundAndTruncKeepToTheIntegerRange) {
    struct Case {
        int32_t fce; // 574 Round, 575 Trunc
        double real;
        std::string expected;
        bool refused;
    };
    const Case cases[] = {
        {574, 0.5, "0", false},
        {574, 1.5, "2", false},
        {574, -3.5, "-4", false},
        {574, 2147483647.4, "2147483647", false},
        {574, 2147483647.5, "0", true}, // rounds to 2^31
        {574, 2147483647.7, "0", true},
        {574, -2147483648.4, "-2147483648", false},
        {574, -2147483648.5, "-2147483648", false}, // the even neighbour
        {574, -2147483648.6, "0", true},
        {575, 2147483647.9, "2147483647", false},
        {575, 2147483648.0, "0", true},
        {575, -2147483648.9, "-2147483648", false},
        {575, -2147483649.0, "0", true},
        {575, -0.9, "0", false},
    };
    for (const Case& c : cases) {
        log.clear();
        errors.clear();
        Asm a;
        a.real(c.real).op(PPUSH).qv(c.fce).log().op(END);
        Load(a);
        RunTicks(0);
        const std::string what = std::to_string(c.fce) + " of " + std::to_string(c.real);
        EXPECT_EQ(log, Log{c.expected}) << what;
        EXPECT_EQ(errors.size(), c.refused ? 1u : 0u) << what;
        if (c.refused && !errors.empty()) {
            EXPECT_NE(errors[0].find(": value out of the integer range!"), std::string::npos)
                << errors[0];
        }
    }
}

// The old music commands answer with their own error in any program, with or without sound,
// and the script goes on.
TEST_F(SailTest, TheOldMusicCommandsAreObsoleteWithoutSoundToo) {
    const std::pair<int32_t, std::string> obsolete[] = {{367, "StopMusic"},
                                                        {368, "PlayMusic"},
                                                        {369, "PlayMusicNoLoop"},
                                                        {370, "AddMusic"},
                                                        {371, "InsertMusic"}};
    Asm a;
    for (const auto& [n, name] : obsolete) {
        if (n != 367) a.op(LD_STRING, 1).op(PPUSH);
        a.qv(n);
    }
    a.op(LD_INT, 1).log().op(END);
    Load(a, 0, {"theme"});
    RunTicks(0);
    EXPECT_EQ(log, Log{"1"});
    ASSERT_EQ(errors.size(), std::size(obsolete));
    for (size_t k = 0; k < errors.size(); ++k)
        EXPECT_NE(errors[k].find(obsolete[k].second + ": obsolete SAIL function not supported."),
                  std::string::npos)
            << errors[k];
}

TEST_F(SailTest, DebugLogTexts) {
    Asm a;
    a.op(LD_INT, 5).op(PUSH).op(LD_STRING, 1).op(PUSH).op(EMPTY).op(PUSH).op(EMPTY);
    a.op(LIST).op(LIST).op(LIST).log();
    a.op(EMPTY).op(NOT).op(PUSH).op(EMPTY).op(DOUBLE).op(POP).op(POP).log();
    a.real(1.5).log();
    a.frame(LD_ADDR_VAR, 0, 3).log();
    a.op(END);
    Load(a, 0, {"ab"});
    RunTicks(0);
    EXPECT_EQ(log, (Log{"[5,\"ab\",[]]", "1", "1.5", "VAR[0] 3"}));
}

void impl_throws(tvalue&, tmythread&, TSailArg*) {
    throw Exception("M");
}

TEST_F(SailTest, ErrorsInsideABuiltinAreWrapped) {
    register_sail_fce(12, impl_throws);
    Load(Asm().op(PPUSH).op(PPUSH).qv(12).op(END));
    try {
        RunTicks(0);
        ADD_FAILURE();
    } catch (const ESailError& e) {
        EXPECT_EQ(e.Message(), "SAIL function \"Rand\" : M");
    }
    register_core_sail_functions();
    // Too few arguments on the stack: an error, and no slot below the stack is touched.
    SetUp();
    Load(Asm().qv(12).op(END));
    try {
        RunTicks(0);
        ADD_FAILURE();
    } catch (const ESailError& e) {
        EXPECT_EQ(e.Message(), "SAIL function \"Rand\" : parameter stack holds 0 of 2 arguments");
    }
}

TEST_F(SailTest, ListArgumentsAreConvertedInTheirSlot) {
    // ComMoveXY(undefined, 1, 2): the slot becomes an empty list until it is removed.
    Load(Asm().op(END));
    tmythread* t = new_thread();
    t->pstack.reach(3);
    t->psp = 3;
    set_int(t->pstack[1], 1);
    set_int(t->pstack[2], 2);
    tvalue result;
    call_sail_fce(111, result, *t);
    EXPECT_EQ(t->pstack[0].typ, value_list);
    EXPECT_EQ(t->pstack[0].listcount(), 0);
    EXPECT_EQ(akt_thread, t);
}

} // namespace
} // namespace kelm::test
