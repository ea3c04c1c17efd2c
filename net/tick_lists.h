// The tick lists of the lockstep exchange.
//
// TSTickList is the host's tick history: one record per game tick, found by the tick number
// itself, holding the order data the host placed in that tick. When the history is full, its
// older half is dropped in one step, so the newest ticks can always be resent and nothing is
// allocated while a game runs.
//
// TSClientTickList is the client's store of order messages of ticks that arrived early (an
// earlier tick is still missing): slots with free-slot reuse, trimmed from the top as they are
// taken.
//
// Neither list locks: the host's history lives on the host's socket thread, the client's store
// under the client's commands mutex.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kelm {

// Bytes of order data one tick of the host's history holds.
constexpr int32_t TickMsgCapacity = 600;

struct TSTickListItem {
    int32_t Tick = 0; // equal to the record's absolute index in the list
    uint32_t ID = 0;  // order ID of the tick's first order, 0 without orders
    uint32_t Time = 0;
    bool Sent = false; // sent to the clients at least once: no more orders may join it
    uint8_t Msg[TickMsgCapacity] = {};
    int32_t MsgCount = 0;

    std::string_view Data() const { return {reinterpret_cast<const char*>(Msg), size_t(MsgCount)}; }
};
static_assert(sizeof(TSTickListItem) == 620);
static_assert(std::is_trivially_copyable_v<TSTickListItem>);

class TSTickList {
public:
    // Room for 2 x Limit ticks, allocated at once (the host passes 10000).
    explicit TSTickList(int32_t Limit);

    // The tick of absolute index ID; only Start <= ID < Start + Count is held.
    TSTickListItem& GetItems(int32_t ID);
    bool Holds(int32_t ID) const { return ID >= FStart && ID - FStart < FCount; }

    // Appends tick aTick (always Start + Count) with its first order's ID and time and the
    // order text (at most 255 characters, as a short string). A full history first drops its
    // older half. The result is always false.
    bool Add(int32_t aTick, uint32_t aID, uint32_t aTime, std::string_view aMsg);
    // Appends the first Len characters of Value to the tick's order data. Data that would not
    // fit the tick's 600 bytes is refused (false) and the tick stays as it was.
    bool AddToMsg(TSTickListItem& Item, std::string_view Value, int32_t Len);

    int32_t Count() const { return FCount; }
    int32_t Limit() const { return FLimit; }
    int32_t Start() const { return FStart; }

private:
    std::vector<TSTickListItem> FList;
    int32_t FLimit = 0;
    int32_t FCount = 0;
    int32_t FStart = 0;
};

struct TSClientTickListItem {
    bool Used = false;
    int32_t Tick = 0;
    uint32_t ID = 0;
    uint32_t Time = 0;
    uint8_t MsgLen = 0; // the order text as a short string: length, then the characters
    char Msg[255] = {};

    std::string_view Text() const { return {Msg, MsgLen}; }
};
static_assert(sizeof(TSClientTickListItem) == 272);

class TSClientTickList {
public:
    TSClientTickList();

    // The lowest free slot up to Highest, else Highest + 1 (growing by 100 slots when needed).
    int32_t GetFreeID();
    // A copy of a slot; slots past the array read as free.
    TSClientTickListItem GetItem(int32_t ID) const;
    // Stores one order message (text cut at 255 characters) in a free slot; the slot index.
    int32_t Add(int32_t Tick, uint32_t ID, uint32_t Time, std::string_view Msg);
    // Frees a slot without lowering Highest.
    void SoftDelete(int32_t ID);
    // Lowers Highest past free slots at the top.
    void CheckDeleted();
    void Clear();
    // Whether a used slot holds that tick.
    bool HasTick(int32_t Tick) const;

    int32_t Highest() const { return FHighest; }
    int32_t Limit() const { return FLimit; }

private:
    std::vector<TSClientTickListItem> FItems;
    int32_t FHighest = -1;
    int32_t FLimit = 0;
};

} // namespace kelm
