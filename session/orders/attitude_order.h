// The order that changes one side's diplomatic attitude to another, queued like every order.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// The order's text at the current tick: the tick padded to six digits, ">+", then the two sides
// and the attitude as unsigned 16-bit numbers padded to four digits, each followed by a blank.
std::string attitude_order_text(int32_t side1, int32_t side2, int32_t attitude);
// Queues the attitude order.
void msg_attitude(int32_t side1, int32_t side2, int32_t attitude);

} // namespace kelm
