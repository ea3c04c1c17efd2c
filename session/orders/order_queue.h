// The local order queue: order messages wait here, first in first out, until the tick they are
// due. In single play an order is due at the tick it is added; replay playback adds its recorded
// messages with their own ticks. A head that is not yet due holds back everything behind it. In
// multiplayer the multiplayer layer keeps the orders instead (MultiMsgAdd), and while a replay
// plays, orders given by the player are dropped.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace kelm {

struct tmsg {
    std::string body;
    int32_t ontick = 0;
};

// The queue, head first (queue_b ... queue_e).
extern std::deque<tmsg> order_queue;

// What the queue asks of the layers above it.
struct TOrderQueueHooks {
    // A replay is playing (orders from the interface are dropped).
    std::function<bool()> ReplayPlaying;
    // Multiplayer: the multiplayer layer takes the message.
    std::function<void(const std::string& message)> MultiMsgAdd;
};
inline TOrderQueueHooks OrderQueueHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_ORDER_QUEUE_HOOKS_FIELDS(X)                                                           \
    X(TOrderQueueHooks, ReplayPlaying)                                                             \
    X(TOrderQueueHooks, MultiMsgAdd)

// Queues a message: due now, or with UseMsgTick at the tick its leading digits name (0 when it
// starts with a non-digit or is digits only).
void msg_add(const std::string& message, bool UseMsgTick);
// Takes the head when it is due (its tick is not above the current tick): true and the text, cut
// to `max_length`.
bool msg_get(std::string& message, size_t max_length = 255);
// Empties the queue.
void msg_init();

} // namespace kelm
