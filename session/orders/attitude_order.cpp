// The attitude order (see attitude_order.h).
#include "session/orders/attitude_order.h"

#include "session/game_clock.h"
#include "session/orders/order_queue.h"

namespace kelm {

namespace {

// Writes a change of attitude as order text stamped with the current tick and hands it to the
// order queue; no side's attitude is touched here.
constexpr size_t kMaxOrder = 255;

std::string padded(uint32_t n, int width) {
    std::string s = std::to_string(n);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
    return s;
}

} // namespace

std::string attitude_order_text(int32_t side1, int32_t side2, int32_t attitude) {
    std::string text = padded(static_cast<uint32_t>(tick), 6) + ">+";
    // The cast turns a negative number into its 16-bit form: -1 becomes 65535, whose five digits
    // padded leaves whole, since its width is only a minimum.
    for (const int32_t n : {side1, side2, attitude})
        text += padded(static_cast<uint16_t>(n), 4) + " ";
    return text.substr(0, kMaxOrder);
}

void msg_attitude(int32_t side1, int32_t side2, int32_t attitude) {
    msg_add(attitude_order_text(side1, side2, attitude), false);
}

} // namespace kelm
