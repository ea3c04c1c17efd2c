// The messages between a dedicated server and the server manager that started it: the server's
// reports (its slot number, heartbeat, state, room text, players, log lines, map and name) and
// the manager's commands (talk to all players, kick one). Every message is one code and a data
// block, carried by platform/ipc as a window's copy-data message; ManagerMessages is the one
// table of codes, directions and data forms that both sides write and read with. Bad data gets
// the answers below, never more.
#pragma once

#include "net/address.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

enum class TDediReport : uint32_t {
    drServerID = 0,
    drAlive = 1,
    drState = 2,
    drStatus = 3,
    drPlayerCount = 4,
    drPlayerTable = 5,
    drClearLog = 6,
    drLogLine = 7,
    drGameTime = 8,
    drMap = 9,
    drServerName = 10,
};

enum class TDediCommand : uint32_t { dcTalk = 0, dcKick = 1 };

enum class TManagerDirection : uint8_t { ToManager, ToServer };
enum class TManagerData : uint8_t { Text, PlayerTable, PlayerEntry, None };

struct TManagerMessageInfo {
    uint32_t Code;
    TManagerDirection Direction;
    const char* Name;
    TManagerData Data;
};

// Every message of both directions.
extern const std::array<TManagerMessageInfo, 13> ManagerMessages;
// The entry of a code in a direction, or none.
const TManagerMessageInfo* FindManagerMessage(TManagerDirection direction, uint32_t code);

constexpr size_t DediPlayerEntrySize = 44;
constexpr size_t DediPlayerTableSize = 12 * DediPlayerEntrySize;

// One player slot as the manager sees it.
struct TDediPlayerEntry {
    std::string Name; // at most 20 characters; empty when the slot is not present
    TNetAddr Addr;
    int32_t PLID = -1;

    bool operator==(const TDediPlayerEntry&) const = default;
};

// One message with its data read.
struct TManagerMessage {
    uint32_t Code = 0;
    std::string Text;
    std::array<TDediPlayerEntry, 12> Table{};
    TDediPlayerEntry Entry;

    bool operator==(const TManagerMessage&) const = default;
};

// A text's data block: its bytes and one zero byte.
std::vector<uint8_t> ManagerTextBlock(const std::string& text);
// The data block of a message as its table entry says.
std::vector<uint8_t> WriteManagerMessage(const TManagerMessageInfo& info, const TManagerMessage& m);
// The message read from a data block, or none when the block does not have the form its code
// asks (a player table of other than 528 bytes, an entry of other than 44); texts end at their
// first zero byte or with the block.
std::optional<TManagerMessage> ReadManagerMessage(const TManagerMessageInfo& info,
                                                  const std::vector<uint8_t>& data);

} // namespace kelm
