// The objectives list in the map and saved-game stream (section "MISSION_OBJECTIVES_FULL").
#include "core/text/keyword_stream.h"
#include "core/text/keywords.h"
#include "core/text/wide_string.h"
#include "sail/world/objectives.h"

namespace kelm {

void save_mission_objectives() {
    wrc(C_MISSION_OBJECTIVES_FULL);
    wri(static_cast<int32_t>(MissionObjectivesSource.size()));
    ln();
    for (const tobjective_params& o : MissionObjectivesSource) {
        wrs(WideToAnsi(o.text));
        wri(o.typ);
        wrs(WideToAnsi(o.ident));
        wrs(std::string(1, o.state));
        ln();
    }
}

void load_mission_objectives_full() {
    // A saved game comes from outside: the count, the types and the states are checked before
    // anything is kept.
    constexpr int32_t kMaxObjectives = 1000;
    const int32_t n = rdi();
    if (n < 0 || n > kMaxObjectives) error("Mission objectives: count out of range");
    std::vector<tobjective_params> source;
    source.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        tobjective_params o;
        o.text = AnsiToWide(rds());
        o.typ = rdi();
        o.ident = AnsiToWide(rds());
        const std::string state = rds();
        if (o.typ < 1 || o.typ > 3) error("Mission objectives: type out of range");
        if (state != "N" && state != "O" && state != "X")
            error("Mission objectives: unknown state '" + state + "'");
        o.state = state[0];
        source.push_back(std::move(o));
    }
    MissionObjectivesSource = std::move(source);
    // Built twice, as after a change of the objectives: the kept list shows no objective new.
    build_mission_objectives();
    build_mission_objectives();
}

} // namespace kelm
