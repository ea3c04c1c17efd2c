// What the start-up needs of the multiplayer layer to join or host from the command line: the
// join address and the master-server game ids live with the network code (net/startup_net.h),
// to which the game's wiring binds these hooks. Core reads and fills them only through here, so
// it never depends on the network code. Without them "/J" and "MPJOIN" record nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace kelm {

struct TJoinHooks {
    // Fills the join address from "a.b.c.d" or "a.b.c.d:port"; false for an empty text. A text
    // that is not an address ends the process.
    std::function<bool(const std::string&)> ParseZoneIP;
    // The game ids on master servers 0 and 1 that "MPJOIN" asks for.
    std::function<void(uint32_t, uint32_t)> SetMasterServerGameIds;
    std::function<std::pair<uint32_t, uint32_t>()> MasterServerGameIds;
    // The 20-digit join code of the join address.
    std::function<std::string()> ZoneHostJoinCode;
};

TJoinHooks& JoinHooks();

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_JOIN_HOOKS_FIELDS(X)                                                                  \
    X(TJoinHooks, ParseZoneIP)                                                                     \
    X(TJoinHooks, SetMasterServerGameIds)                                                          \
    X(TJoinHooks, MasterServerGameIds)                                                             \
    X(TJoinHooks, ZoneHostJoinCode)

} // namespace kelm
