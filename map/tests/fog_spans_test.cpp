// Row runs of fog count changes: which runs pass no mark, and what applying one leaves, for runs
// of one to seven groups of four hexes, every hex taking nothing, the far or the near sight.
#include "map/fog_spans.h"
#include "map/hex_map.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

// A run of `groups` groups: codes in a cycle of nine (every pair of neighbours in a group meets
// each pair of codes), counts from `base` upwards, an occupant on every third hex.
struct RowRun {
    std::vector<uint8_t> codes, packs, seen, occupants;
    std::vector<int32_t> counts;
    RowRun(size_t groups, int32_t base) {
        static constexpr uint8_t cycle[] = {span_far,  span_none, span_near, span_near, span_none,
                                            span_none, span_far,  span_far,  span_near};
        for (size_t i = 0; i < 4 * groups; ++i) {
            codes.push_back(cycle[i % 9]);
            counts.push_back(base + static_cast<int32_t>(i));
            seen.push_back(255); // never seen
            occupants.push_back(i % 3 == 0 ? static_cast<uint8_t>(hex_occupied | 2) : 0);
        }
        for (size_t g = 0; g < groups; ++g)
            packs.push_back(
                span_pack(codes[4 * g], codes[4 * g + 1], codes[4 * g + 2], codes[4 * g + 3]));
    }
    size_t groups() const { return packs.size(); }
    static int32_t weight(uint8_t code) {
        return code == span_near ? 256 : code == span_far ? 1 : 0;
    }
    bool clear(bool removing) const {
        return span_clear(counts.data(), packs.data(), groups(), removing);
    }
};

TEST(FogSpans, ARunIsClearOnlyWhenEveryCountItChangesStaysAboveTheMarks) {
    for (size_t groups = 1; groups <= 7; ++groups) {
        // Counts of 512 and up stay above 255 when the near sight goes; 256 and up are clear
        // for an adding, but not for taking the far sight off the first hex (256 to 255).
        EXPECT_TRUE(RowRun(groups, 512).clear(true)) << groups;
        EXPECT_TRUE(RowRun(groups, 256).clear(false)) << groups;
        EXPECT_FALSE(RowRun(groups, 256).clear(true)) << groups;
        // One hex brought to the marks, at every place of the run: only one that takes sight
        // makes the run pass a mark.
        for (size_t at = 0; at < 4 * groups; ++at) {
            RowRun r(groups, 1000);
            const int32_t w = RowRun::weight(r.codes[at]);
            r.counts[at] = span_highest_mark + w; // taking w off reaches the highest mark
            EXPECT_EQ(r.clear(true), w == 0) << groups << " " << at;
            EXPECT_TRUE(r.clear(false)) << groups << " " << at;
            r.counts[at] = span_highest_mark + w + 1;
            EXPECT_TRUE(r.clear(true)) << groups << " " << at;
            r.counts[at] = span_highest_mark;
            EXPECT_EQ(r.clear(false), w == 0) << groups << " " << at;
            r.counts[at] = -5000; // below 0: past a mark too
            EXPECT_EQ(r.clear(false), w == 0) << groups << " " << at;
        }
    }
}

TEST(FogSpans, ApplyingARunChangesTheCountsAndNotesOnlyWhereSightGoes) {
    for (size_t groups = 1; groups <= 7; ++groups)
        for (const bool removing : {false, true}) {
            RowRun r(groups, 700);
            const RowRun before = r;
            span_apply(r.counts.data(), r.seen.data(), r.occupants.data(), r.packs.data(), groups,
                       removing);
            for (size_t i = 0; i < 4 * groups; ++i) {
                const int32_t w = RowRun::weight(r.codes[i]);
                EXPECT_EQ(r.counts[i], before.counts[i] + (removing ? -w : w))
                    << groups << " " << i;
                // What stands there is noted without the occupied bit: kind 2 or nothing.
                const uint8_t noted = i % 3 == 0 ? 2 : 0;
                EXPECT_EQ(r.seen[i], w != 0 ? noted : 255) << groups << " " << i;
            }
            RowRun q(groups, 700);
            span_note_seen(q.seen.data(), q.occupants.data(), q.packs.data(), groups);
            EXPECT_EQ(q.counts, before.counts) << groups;
            EXPECT_EQ(q.seen, r.seen) << groups;
        }
}

} // namespace
} // namespace kelm
