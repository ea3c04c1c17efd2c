// The master-server side of the Internet game list: the games a master server listed (pairs of
// lines: an address text and the listed name), asked one by one for their status by UDP; every
// game that answers enters the Internet list (Servers), which the client's period keeps fresh.
// Fetching the listing itself goes through a hook: the web posting service sets it.
#pragma once

#include "net/server_list.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

class TMasterServerThread {
public:
    // The decoded lines of a master server's listing (address text, name, address text, ...),
    // or none when the request failed or was refused. Set by the web posting service.
    std::function<std::optional<std::vector<std::string>>()> FetchList;

    // The address text of the game with the id on the master server CurrMasterServer, or
    // "ERROR".
    std::string GetIPFromMS(uint32_t gameId);

    // A fresh listing: the games already on the Internet list are added to it (and alone asked
    // again when the fetch failed); then the games are asked from the first on. False when there
    // is nothing to ask (no games, or an odd number of lines).
    bool TakeList(const std::optional<std::vector<std::string>>& Lines, uint32_t Now);
    // Fetches the listing through FetchList and takes it.
    bool GetListFromMS(uint32_t Now);
    // Asks the next listed game with Ask (an address that does not parse is passed over);
    // false when all were asked.
    bool ProcessListFromMS(const std::function<void(const TNetAddr&)>& Ask);
    // A listed game's status answer (client thread): entered into Servers or refreshed there.
    void ReplyGenericStatusMS(const TNetAddr& From, const TReplyGenericStatusMS& M, uint32_t Now);

    TMSServers Servers;

private:
    std::mutex ResultsLock; // Results, ProcessID, ProcessCount, SentTime
    std::vector<std::string> Results;
    uint16_t ProcessID = 0, ProcessCount = 0;
    uint32_t SentTime = 0;
};

extern std::unique_ptr<TMasterServerThread> MSThread;

} // namespace kelm
