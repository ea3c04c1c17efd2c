// Tick records of the client's queues; see tick_list.h.
#include "core/multi/tick_list.h"

#include <algorithm>
#include <cstring>

namespace kelm {

void TTickListItem::SetText(std::string_view text) {
    MsgLen = uint8_t(std::min<size_t>(text.size(), sizeof(Msg)));
    std::memset(Msg, 0, sizeof(Msg));
    std::copy_n(text.data(), MsgLen, Msg);
}

} // namespace kelm
