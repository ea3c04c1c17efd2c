// The host's tick history and the client's store of early ticks; see tick_lists.h.
#include "net/tick_lists.h"

#include "core/diag/assertion.h"

#include <algorithm>

namespace kelm {

namespace {
// Keeps ticks in two kinds of store. TSTickList is a window of consecutive ticks: the slot is the
// tick minus FStart, and a full list drops its older half. TSClientTickList takes ticks in any
// order into reusable slots; Add raises FHighest, the bound of its searches, and SoftDelete only
// frees a slot, leaving the bound to CheckDeleted.
constexpr int32_t ClientStoreFirstSlots = 200;
constexpr int32_t ClientStoreGrowth = 100;
constexpr size_t ShortStringMax = 255;
} // namespace

TSTickList::TSTickList(int32_t Limit) {
    KELM_ASSERT(Limit > 0);
    // Twice the limit, so that dropping half still leaves Limit ticks.
    FLimit = 2 * Limit;
    FList.resize(size_t(FLimit));
}

TSTickListItem& TSTickList::GetItems(int32_t ID) {
    KELM_ASSERT(Holds(ID));
    return FList[size_t(ID - FStart)];
}

bool TSTickList::Add(int32_t aTick, uint32_t aID, uint32_t aTime, std::string_view aMsg) {
    // A gap would break the slot arithmetic. The shift below keeps FStart + FCount unchanged: with
    // 200 slots from tick 0, adding tick 200 moves 100 to 199 to the front and uses slot 100.
    KELM_ASSERT(aTick == FStart + FCount);
    if (FCount >= FLimit) {
        const auto half = FLimit / 2;
        std::copy(FList.begin() + half, FList.end(), FList.begin());
        std::fill(FList.begin() + half, FList.end(), TSTickListItem{});
        FCount = half;
        FStart += half;
    }
    TSTickListItem& item = FList[size_t(FCount)];
    item = TSTickListItem{};
    item.Tick = aTick;
    item.ID = aID;
    item.Time = aTime;
    item.MsgCount = int32_t(std::min(aMsg.size(), ShortStringMax));
    std::copy_n(aMsg.data(), item.MsgCount, item.Msg);
    ++FCount;
    return false;
}

bool TSTickList::AddToMsg(TSTickListItem& Item, std::string_view Value, int32_t Len) {
    // All or nothing: text that does not fit leaves the item unchanged.
    if (Len < 0 || size_t(Len) > Value.size() || Item.MsgCount < 0 ||
        Item.MsgCount + Len > TickMsgCapacity)
        return false;
    std::copy_n(Value.data(), Len, Item.Msg + Item.MsgCount);
    Item.MsgCount += Len;
    return true;
}

TSClientTickList::TSClientTickList()
    : FItems(size_t(ClientStoreFirstSlots)), FLimit(ClientStoreFirstSlots) {}

int32_t TSClientTickList::GetFreeID() {
    for (int32_t i = 0; i <= FHighest; ++i)
        if (!FItems[size_t(i)].Used) return i;
    const int32_t next = FHighest + 1;
    if (next >= FLimit) {
        FLimit += ClientStoreGrowth;
        FItems.resize(size_t(FLimit));
    }
    return next;
}

TSClientTickListItem TSClientTickList::GetItem(int32_t ID) const {
    KELM_ASSERT(ID >= 0);
    return ID < FLimit ? FItems[size_t(ID)] : TSClientTickListItem{};
}

int32_t TSClientTickList::Add(int32_t Tick, uint32_t ID, uint32_t Time, std::string_view Msg) {
    // Must come before the reference is taken, as growing the vector moves its items.
    const int32_t slot = GetFreeID();
    TSClientTickListItem& item = FItems[size_t(slot)];
    item = TSClientTickListItem{};
    item.Used = true;
    item.Tick = Tick;
    item.ID = ID;
    item.Time = Time;
    item.MsgLen = uint8_t(std::min(Msg.size(), ShortStringMax));
    std::copy_n(Msg.data(), item.MsgLen, item.Msg);
    FHighest = std::max(FHighest, slot);
    return slot;
}

void TSClientTickList::SoftDelete(int32_t ID) {
    KELM_ASSERT(ID >= 0 && ID < FLimit);
    FItems[size_t(ID)].Used = false;
}

void TSClientTickList::CheckDeleted() {
    // Stops at the first used slot from the top; free slots below it stay and are handed out again
    // by GetFreeID.
    while (FHighest >= 0 && !FItems[size_t(FHighest)].Used)
        --FHighest;
}

void TSClientTickList::Clear() {
    for (auto& item : FItems)
        item.Used = false;
    FHighest = -1;
}

bool TSClientTickList::HasTick(int32_t Tick) const {
    for (int32_t i = 0; i <= FHighest; ++i)
        if (FItems[size_t(i)].Used && FItems[size_t(i)].Tick == Tick) return true;
    return false;
}

} // namespace kelm
