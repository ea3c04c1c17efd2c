// The registration functions of this library's built-in families, one per source.
#pragma once

#include <functional>
#include <string>

namespace kelm {

struct tmythread;

void register_list_random_wait();
void register_debug_numbers();
void register_events_multiplayer();
void register_lists_text_random();

// Whether a replay is playing (Randomize and RandomizeAll then keep the streams as the replay
// has them), and where the streams' new seeds are recorded into the replay being made; set by
// the replay system, empty without one.
extern std::function<bool()> SailReplayPlaying;
extern std::function<void()> SailRecordRandoms;

// Where DebugLog's lines go: the script log (LOG_SAIL) unless a tool redirects them.
extern std::function<void(const std::string&)> SailLogLine;
// Built-in variable enable_addtolog: AddToLog takes lines only while it is true.
extern bool enable_addtolog;
// Where AddToLog's lines go while enable_addtolog is true (the thread that logs and the text);
// the game has no script log of its own and drops them.
extern std::function<void(const tmythread&, const std::string&)> SailAddToLog;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_SAIL_BUILTINS_REGISTRY_SINGLE_HOOKS(X)                                                \
    X(kelm, SailReplayPlaying)                                                                     \
    X(kelm, SailRecordRandoms)                                                                     \
    X(kelm, SailLogLine)                                                                           \
    X(kelm, SailAddToLog)

} // namespace kelm
