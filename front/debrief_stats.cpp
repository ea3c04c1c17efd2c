// The result report's debriefing texts; see debrief_stats.h.
#include "front/debrief_stats.h"

#include "front/game_dialogs.h"
#include "rules/game_data.h"

#include <array>

namespace kelm {

namespace {

// Turns one side's debriefing log into two compact texts, one of changed figures and one of events
// grouped by type. Both walk the snapshots in order and write times as distances from the previous
// entry, so a reader must add them up. Both pass the side through Logged before they index the log
// with it.
std::array<uint16_t, 9> Counts(const TDebriefingItem& d) {
    // In the order the report lists them.
    return {d.Buildings, d.BuildingsStrength, d.Humans, d.HumansStrength,
            d.Vehicles,  d.VehiclesStrength,  d.Crates, d.Oil,
            d.Kelmite};
}

bool Logged(int32_t Side) {
    return Side >= 0 && Side < int32_t(Debriefing.size()) && LogSides[size_t(Side)];
}

} // namespace

std::string MakeDebrief(int32_t Side) {
    if (!Logged(Side)) return {};
    const auto& list = Debriefing[size_t(Side)];
    if (list.size() < 2) return {};
    std::string out;
    std::array<uint16_t, 9> reference{};
    uint16_t t = 0;
    // The last snapshot is left out, so two snapshots give just the first entry.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        const std::array<uint16_t, 9> now = Counts(list[i]);
        if (i > 0) {
            ++t;
            // t keeps counting over unchanged snapshots: if 1 and 2 equal 0 and 3 differs, the
            // entry starts with 3.
            if (now == reference) continue;
        }
        if (!out.empty()) out += ':';
        out += std::to_string(i == 0 ? 0 : t);
        for (size_t k = 0; k < now.size(); ++k) {
            const int32_t value = i == 0 ? now[k] : int32_t(now[k]) - int32_t(reference[k]);
            // Written as a signed 16-bit value: 5 falling to 3 gives -2, and a first count of
            // 40000 gives -25536.
            out += "|" + std::to_string(int16_t(uint16_t(value)));
        }
        reference = now;
        t = 0;
    }
    return out;
}

std::string DebriefEventsText(int32_t Side) {
    std::string out;
    for (uint8_t type = 0; type <= 13; ++type) {
        if (type > 0) out += '/';
        // The separator is already written, so a side not logged gives thirteen slashes.
        if (!Logged(Side)) continue;
        const auto& list = Debriefing[size_t(Side)];
        std::string group;
        size_t previous = 0;
        bool first = true;
        for (size_t i = 0; i < list.size(); ++i) {
            std::string sides;
            for (const TEventItem& e : list[i].Events)
                if (e.type == type) sides += "|" + std::to_string(e.side);
            if (sides.empty()) continue;
            if (!first) group += ':';
            // Events in snapshots 2 and 5 give times 2 and 3.
            group += std::to_string(first ? i : i - previous) + sides;
            previous = i;
            first = false;
        }
        out += group;
    }
    return out;
}

} // namespace kelm
