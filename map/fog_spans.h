// Fog count changes along one hex row, four counts at a time, for a replayed sight walk whose
// changes pass no mark: far from every mark, a change only moves the count and notes what the
// group sees on the hex (see zmen_fog_at in map/fog_counts.h), and the changes of one walk then
// give the same counts in any order.
//
// A run is a row's hexes from the first that takes sight to the last, in column order, in groups
// of four: a group's codes are packed two bits each (the first hex lowest), span_none where the
// walk puts nothing, span_far where its far sight (weight 1), span_near where its near sight
// (weight 256). A run's last group may reach up to three hexes past the run's end, which take
// nothing: the fog cells hold fog_cells_slack cells past the last row for them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kelm {

constexpr uint8_t span_none = 0, span_far = 1, span_near = 2;

// The highest count a change may start from or reach and still pass a mark: the unit on a hex
// changes at every count from 0 to 255 (its threshold lies there), the display at 0 and up to
// the change itself (at most 256, which a count above 255 after the removal of 256 keeps clear).
constexpr int32_t span_highest_mark = 255;

// Four codes (each span_none, span_far or span_near) packed into a group's byte.
constexpr uint8_t span_pack(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3) {
    return static_cast<uint8_t>(c0 | (c1 << 2) | (c2 << 4) | (c3 << 6));
}

// Four counts in a vector register.
using TFourCounts = int32_t __attribute__((vector_size(16)));

// Per packed group: its weights added and taken off, the counts each hex must lie above for an
// adding or a removal to pass no mark (the lowest integer where the hex takes nothing), and the
// bytes of the hexes that take sight.
struct TSpanTables {
    std::array<TFourCounts, 256> adding, removing, above_to_add, above_to_remove;
    std::array<uint32_t, 256> takes;
};
const TSpanTables& span_tables();

namespace span_detail {
inline TFourCounts counts_at(const int32_t* counts) {
    TFourCounts c;
    std::memcpy(&c, counts, sizeof c);
    return c;
}
} // namespace span_detail

// Whether every hex of the run that takes sight keeps its count above span_highest_mark before
// and after a change of its weight, added (removing false) or taken off (removing true).
inline bool span_clear(const int32_t* counts, const uint8_t* packs, size_t groups, bool removing,
                       const TSpanTables& t = span_tables()) {
    const std::array<TFourCounts, 256>& above = removing ? t.above_to_remove : t.above_to_add;
    TFourCounts low{};
    for (size_t g = 0; g < groups; ++g)
        low |= span_detail::counts_at(counts + 4 * g) <= above[packs[g]];
    return (low[0] | low[1] | low[2] | low[3]) == 0;
}

// The noting of what stands on each hex of the run that takes sight (its occupant without
// hex_occupied) in seen: what a removal and the adding that undoes it leave.
inline void span_note_seen(uint8_t* seen, const uint8_t* occupants, const uint8_t* packs,
                           size_t groups, const TSpanTables& t = span_tables()) {
    constexpr uint32_t kinds = 0x7F7F7F7Fu; // every byte without hex_occupied
    for (size_t g = 0; g < groups; ++g) {
        const uint32_t takes = t.takes[packs[g]];
        uint32_t s = 0, o = 0;
        std::memcpy(&s, seen + 4 * g, sizeof s);
        std::memcpy(&o, occupants + 4 * g, sizeof o);
        s = (s & ~takes) | (o & kinds & takes);
        std::memcpy(seen + 4 * g, &s, sizeof s);
    }
}

// For a run span_clear passed: adds (removing false) or takes off each hex's weight, and notes
// what stands there (span_note_seen).
inline void span_apply(int32_t* counts, uint8_t* seen, const uint8_t* occupants,
                       const uint8_t* packs, size_t groups, bool removing,
                       const TSpanTables& t = span_tables()) {
    const std::array<TFourCounts, 256>& change = removing ? t.removing : t.adding;
    for (size_t g = 0; g < groups; ++g) {
        const TFourCounts c = span_detail::counts_at(counts + 4 * g) + change[packs[g]];
        std::memcpy(counts + 4 * g, &c, sizeof c);
    }
    span_note_seen(seen, occupants, packs, groups, t);
}

} // namespace kelm
