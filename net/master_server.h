// The Internet game list: a master server lists the games (pairs of lines: an address text and
// the listed name); the master-server thread fetches that listing and asks each listed game by
// UDP for its status; every game that answers enters the Internet list (Servers), which the
// client's period keeps fresh. A hosting program lists itself (SendGameToMaster2) and removes
// itself when its game starts or its room closes.
//
// A master server is a stranger: its replies are bounded and parsed strictly, only addresses it
// listed are ever asked (never a broadcast, multicast or zero address), and only answers from
// the listed addresses enter the list.
#pragma once

#include "net/server_list.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kelm {

enum class TMSMode : uint8_t { msNone = 0, msGetList = 1, msStop = 2 };
enum class TMSStage : uint8_t { msGet = 0, msProcess = 1 };

// The form fields and replies of the master servers.
constexpr const char* kMasterProtocolVersion = "180";
// The master-server request any thread makes; POSTData_Reply unless a test routes it.
extern std::function<std::string(const std::string& Url, const std::string& Data)>
    MasterServerRequest;
// A random number Low..High for the SEED and KEEPALIVE fields.
extern std::function<int32_t(int32_t Low, int32_t High)> MasterServerRandom;

// The listing form of a GETLIST request with the seed and keep-alive numbers.
std::string GetListForm(int32_t Seed, int32_t KeepAlive);
// A valid listing reply ("OK:" and the scrambled lines) decoded with the seed; none otherwise.
std::optional<std::vector<std::string>> DecodeListReply(const std::string& Reply, int32_t Seed);
// Fetches the listing from master server CurrMasterServer (then the other one's turn).
std::optional<std::vector<std::string>> FetchListFromMS();
// Whether a listed address may be asked: an IPv4 unicast address with a port.
bool AskableGameAddress(const TNetAddr& Addr);

// The public address the master server sees, or "ERROR".
std::string GetMyIP();
// The league's allowed maps, once per run, into AllowList_CB.
void GetClanbaseList();
extern bool GotCBList;

// Lists (Delete false) or unlists the hosted game on both master servers; the listing's reply
// gives the game's match ids. Launched: the game started (rather than the room closing).
void SendGameToMaster2(bool Delete, bool Launched, bool ForceSend);
// The form SendGameToMaster2 posts.
std::string GameToMasterForm(bool Delete, bool Launched, bool ForceSend);
// The listing's reply handler (posting thread).
void ListingCallback(const std::string& Reply);

class TMasterServerThread {
public:
    TMasterServerThread() = default;
    ~TMasterServerThread();
    TMasterServerThread(const TMasterServerThread&) = delete;
    TMasterServerThread& operator=(const TMasterServerThread&) = delete;

    // The decoded lines of a listing, or none when the request failed or was refused;
    // FetchListFromMS unless a test sets its own.
    std::function<std::optional<std::vector<std::string>>()> FetchList = FetchListFromMS;
    // Asks a listed game for its status; the program's client while multiplayer runs, unless
    // a test sets its own.
    std::function<void(const TNetAddr&)> Ask;
    // Takes the message of an error that ended the thread (for the message loop to raise).
    std::function<void(const std::string& message)> OnThreadError;

    // Runs the thread; it idles until GetListMode (and ends at once when DisableMaster is set).
    void Start();
    // Fetch a fresh listing and ask its games (unless DisableMaster).
    void GetListMode();
    // A running request stops (a game starts).
    void StopMode();
    // Ends the thread and waits for it.
    void Close();
    TMSMode Mode() const;

    // The address text of the listed game with the id, or "ERROR".
    std::string GetIPFromMS(uint32_t gameId);

    // A fresh listing: the games already on the Internet list are added to it (and alone asked
    // again when the fetch failed); then the games are asked from the first on. False when there
    // is nothing to ask (no games, or an odd number of lines).
    bool TakeList(const std::optional<std::vector<std::string>>& Lines, uint32_t Now);
    // Fetches the listing through FetchList and takes it.
    bool GetListFromMS(uint32_t Now);
    // Asks the next listed game with Ask (an address that does not parse, or may not be asked,
    // is passed over); false when all were asked.
    bool ProcessListFromMS(const std::function<void(const TNetAddr&)>& Ask);
    // A listed game's status answer (client thread): entered into Servers or refreshed there.
    void ReplyGenericStatusMS(const TNetAddr& From, const TReplyGenericStatusMS& M, uint32_t Now);

    TMSServers Servers;

private:
    void Execute();

    std::mutex ResultsLock; // Results, ProcessID, ProcessCount, SentTime
    std::vector<std::string> Results;
    uint16_t ProcessID = 0, ProcessCount = 0;
    uint32_t SentTime = 0;

    mutable std::mutex ModeLock; // FMode, FStage, MSClose
    std::condition_variable Wake;
    TMSMode FMode = TMSMode::msNone;
    TMSStage FStage = TMSStage::msGet;
    bool MSClose = false;
    std::thread Thread;
};

extern std::unique_ptr<TMasterServerThread> MSThread;

} // namespace kelm
