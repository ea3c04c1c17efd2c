// The local side's debriefing figures and events as the result report carries them.
#include "front/debrief_stats.h"
#include "front/game_dialogs.h"
#include "rules/game_data.h"

#include <gtest/gtest.h>
#include <string>

namespace kelm {
namespace {

struct DebriefStats : ::testing::Test {
    void SetUp() override {
        for (auto& l : Debriefing)
            l.clear();
        LogSides.fill(false);
        LogSides[3] = true;
    }
    void TearDown() override { SetUp(); }
    static TDebriefingItem Snapshot(uint16_t buildings, uint16_t humans = 4) {
        TDebriefingItem d;
        d.Buildings = buildings;
        d.BuildingsStrength = 100;
        d.Humans = humans;
        d.Kelmite = 9;
        return d;
    }
};

TEST_F(DebriefStats, ChangesAreReportedWithTheirTimeSinceTheLastChange) {
    auto& log = Debriefing[3];
    EXPECT_EQ(MakeDebrief(3), "") << "no snapshot";
    log = {Snapshot(5)};
    EXPECT_EQ(MakeDebrief(3), "") << "one snapshot, still being filled";
    // Three completed snapshots of which only the third differs, then the one being filled.
    log = {Snapshot(5), Snapshot(5), Snapshot(3, 6), Snapshot(1)};
    EXPECT_EQ(MakeDebrief(3), "0|5|100|4|0|0|0|0|0|9:2|-2|0|2|0|0|0|0|0|0");
    EXPECT_EQ(MakeDebrief(4), "") << "a side that is not logged";
}

TEST_F(DebriefStats, EventsAreGroupedByTypeWithTheSnapshotsBetween) {
    EXPECT_EQ(DebriefEventsText(3), "/////////////") << "fourteen empty groups";
    auto& log = Debriefing[3];
    log.resize(5);
    log[1].Events = {{6, 2}};         // a human killed by side 2
    log[4].Events = {{6, 1}, {6, 7}}; // two more, the last in the snapshot being filled
    log[4].Events.push_back({13, 0});
    EXPECT_EQ(DebriefEventsText(3), "//////1|2:3|1|7///////4|0");
}

} // namespace
} // namespace kelm
