// The local order queue.
#include "session/orders/order_queue.h"

#include "core/startup/global_init.h"
#include "session/game_clock.h"

namespace kelm {

std::deque<tmsg> order_queue;

namespace {

int32_t leading_tick(const std::string& message) {
    size_t n = 0;
    int64_t v = 0;
    while (n < message.size() && message[n] >= '0' && message[n] <= '9') {
        v = v * 10 + (message[n] - '0');
        if (v > INT32_MAX) return 0; // no tick can be that far: treat as unnamed
        ++n;
    }
    // Digits only, or none at all, name no tick.
    if (n == 0 || n == message.size()) return 0;
    return static_cast<int32_t>(v);
}

} // namespace

void msg_add(const std::string& message, bool UseMsgTick) {
    if (OrderQueueHooks.ReplayPlaying && OrderQueueHooks.ReplayPlaying()) return;
    if (Multiplayer) {
        if (OrderQueueHooks.MultiMsgAdd) OrderQueueHooks.MultiMsgAdd(message);
        return;
    }
    order_queue.push_back({message, UseMsgTick ? leading_tick(message) : tick});
}

bool msg_get(std::string& message, size_t max_length) {
    if (order_queue.empty() || order_queue.front().ontick > tick) return false;
    message = order_queue.front().body.substr(0, max_length);
    order_queue.pop_front();
    return true;
}

void msg_init() {
    order_queue.clear();
}

} // namespace kelm
