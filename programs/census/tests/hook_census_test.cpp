// The census against a small table of its own: what it counts as set, what it reports, and that
// it clears every hook before the wiring runs, so a value left from before cannot pass for one
// the wiring set.
#include "programs/census/hook_census.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {

// Each test offers the fields of a small table to a census, runs it with a wiring written on the
// spot and compares the faults as exact texts. The sample mixes std::function fields, a plain
// function pointer and a nested section, so setting and clearing are tried on different hook types
// and on a dotted field path. The fixture registers the table before its fields; the last test
// leaves that step out and expects one fault per field.
struct TCensusSample {
    std::function<int(int)> called;
    void (*pointer)() = nullptr;
    struct {
        std::function<void()> load;
        std::function<void()> save;
    } section;
};

} // namespace kelm

namespace {

using kelm::TCensusSample;
using kelm::census::TAbsence;
using kelm::census::THookCensus;

// KELM_CENSUS_FIELD uses a field both as text for the name and as a member access, so
// "section.load" works as one entry. It also puts ::kelm:: before the type, so the sample has to
// live in that namespace.
#define SAMPLE_FIELDS(X)                                                                           \
    X(TCensusSample, called)                                                                       \
    X(TCensusSample, pointer)                                                                      \
    X(TCensusSample, section.load)                                                                 \
    X(TCensusSample, section.save)

// Unlike the table, which is new for each test, this global keeps its value between tests; the
// clearing at the start of each run makes that harmless.
std::function<void()> sample_single;

void Nothing() {}

struct CensusFixture : ::testing::Test {
    TCensusSample table;
    THookCensus census;

    void SetUp() override {
        // Must come before the fields: the census looks the table up by type and adds no entry
        // when it finds none. It keeps only the address, so the table has to outlive the runs.
        census.table(table);
        SAMPLE_FIELDS(KELM_CENSUS_FIELD)
        census.single("sample_single", sample_single);
    }

    static bool HasFault(const std::vector<std::string>& faults, const std::string& text) {
        return std::find(faults.begin(), faults.end(), text) != faults.end();
    }
};

TEST_F(CensusFixture, AcceptsAWiringThatSetsOrListsEveryHook) {
    const std::vector<std::string> faults = census.run(
        [&] {
            table.called = [](int v) { return v; };
            table.pointer = &Nothing;
            table.section.load = [] {};
            sample_single = [] {};
        },
        {{"TCensusSample.section.save", "nothing saves the sample"}});
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(census.size(), 5u);
    EXPECT_EQ(census.set_count(), 4u);
    EXPECT_EQ(census.summary(), "5 hooks, 4 set by the wiring, 1 left unset");
}

TEST_F(CensusFixture, ReportsEachKindOfFault) {
    // Set before the run: the census clears it, so the wiring that forgets it is caught.
    table.pointer = &Nothing;
    sample_single = [] {};
    const std::vector<std::string> faults =
        census.run([&] { table.called = [](int v) { return v; }; },
                   {{"TCensusSample.called", "listed although the wiring sets it"},
                    {"TCensusSample.section.load", "nothing loads the sample"},
                    {"TCensusSample.section.load", "a second time"},
                    {"TCensusSample.section.save", ""},
                    {"TCensusSample.gone", "a hook that does not exist"}});
    EXPECT_TRUE(
        HasFault(faults, "TCensusSample.pointer: neither set by the wiring nor listed absent"));
    EXPECT_TRUE(HasFault(faults, "sample_single: neither set by the wiring nor listed absent"));
    EXPECT_TRUE(HasFault(faults, "TCensusSample.called: set by the wiring but listed absent"));
    EXPECT_TRUE(HasFault(faults, "TCensusSample.section.load: listed absent twice"));
    EXPECT_TRUE(HasFault(faults, "TCensusSample.section.save: listed absent without a reason"));
    EXPECT_TRUE(HasFault(faults, "TCensusSample.gone: listed absent but no such hook"));
    // One fault for each mistake: a repeated absence or one with an empty reason still counts as
    // listed, so section.load and section.save are not also reported as neither set nor listed.
    EXPECT_EQ(faults.size(), 6u);
    EXPECT_FALSE(table.pointer);
}

TEST(Census, AFieldOfAnUnregisteredTableIsAFault) {
    THookCensus census;
    SAMPLE_FIELDS(KELM_CENSUS_FIELD)
    const std::vector<std::string> faults = census.run([] {}, {});
    // The faults were collected while the fields were being added, and run returns them too. No
    // entry was made, so the empty wiring adds none.
    ASSERT_EQ(faults.size(), 4u);
    EXPECT_EQ(faults[0], "TCensusSample.called: its table is not registered with the census");
    EXPECT_EQ(census.size(), 0u);
}

} // namespace
