// The master-server thread as the start-up sees it: asking a master server for the address of a
// listed game. No master server is reachable yet, so every question is answered "ERROR", the
// thread's answer for a refused or bad reply.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kelm {

class TMasterServerThread {
public:
    // The address text of the game with the id on the master server CurrMasterServer, or
    // "ERROR".
    std::string GetIPFromMS(uint32_t gameId);
};

extern std::unique_ptr<TMasterServerThread> MSThread;

} // namespace kelm
