// The registration functions of this library's built-in families, one per source.
#pragma once

#include <functional>
#include <string>

namespace kelm {

void register_list_random_wait();
void register_debug_numbers();
void register_events_multiplayer();

// Where DebugLog's lines go: the script log (LOG_SAIL) unless a tool redirects them.
extern std::function<void(const std::string&)> SailLogLine;

} // namespace kelm
