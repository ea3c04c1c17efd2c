// The client's in-order tick queues: a fixed-slot list of tick records. A record holds one order
// message of a tick (or none), as the client keeps the ticks it has taken and its own orders that
// the host has not yet confirmed.
#pragma once

#include "core/multi/static_list.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace kelm {

// Kept only in memory (copied slot to slot), never sent as it is.
struct TTickListItem {
    int32_t Tick = 0;
    uint32_t ID = 0;
    uint32_t Time = 0; // a tick count in ms
    bool Sent = false;
    uint8_t MsgLen = 0; // the short text: length, then up to 255 characters
    char Msg[255] = {};

    std::string_view Text() const { return {Msg, MsgLen}; }
    // Longer texts are cut at 255 characters, as a short string holds no more.
    void SetText(std::string_view text);
};
static_assert(sizeof(TTickListItem) == 272);
static_assert(std::is_trivially_copyable_v<TTickListItem>);

class TTickList : public TStaticList {
public:
    explicit TTickList(std::string AName, int32_t InitSize = 0)
        : TStaticList(std::move(AName), int32_t(sizeof(TTickListItem)), InitSize) {}

    void Add(const TTickListItem& item) { AddPointer(&item); }
    TTickListItem* GetItem(int32_t index) {
        return reinterpret_cast<TTickListItem*>(GetPointer(index));
    }
    const TTickListItem* GetItem(int32_t index) const {
        return reinterpret_cast<const TTickListItem*>(GetPointer(index));
    }
};

} // namespace kelm
