// The local side's debriefing figures and events as the statistics service's result report
// carries them, made from the debriefing log.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// The figures' changes: an entry per completed snapshot that differs from the last reported
// one ("time|buildings|strength|humans|strength|vehicles|strength|crates|oil|kelmite"), the
// first with its own counts at time 0; entries joined by ":". Empty for a side not logged or
// with fewer than two snapshots.
std::string MakeDebrief(int32_t Side);
// For each event type 0..13 its group, joined by "/": an entry per snapshot with such events
// (its distance in snapshots from the previous entry, then "|" and the other side of each).
std::string DebriefEventsText(int32_t Side);

} // namespace kelm
