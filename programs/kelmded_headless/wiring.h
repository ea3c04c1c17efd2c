// What the dedicated server (kelmded_headless, kelmded_console) connects: every hook it sets, in
// programs/kelmded_headless/wiring.cpp.
#pragma once

#include <string>

namespace kelm {

class TDedicatedServer;
class TManagerLink;

namespace dedi {

// Sets every hook the server uses, the game's libraries' and the server's own; `report` (may be
// null) is told of each game that starts and ends, `digests` (may be null) of each tick's state
// digest.
void WireKelmded(TDedicatedServer& server, TManagerLink& manager,
                 void (*report)(const std::string& line),
                 void (*digests)(const std::string& line) = nullptr);

} // namespace dedi
} // namespace kelm
