// The multiplayer game definition record, with the fields the start-up's join option writes: the
// game's ids on master servers 0 and 1. The multiplayer layer adds the rest of its fields.
#pragma once

#include <cstdint>

namespace kelm {

struct TMultiDef {
    uint32_t QVNGameID = 0; // game id on master server 0
    uint32_t QVSGameID = 0; // game id on master server 1
};

extern TMultiDef MultiDef;

} // namespace kelm
