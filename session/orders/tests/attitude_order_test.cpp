// The attitude order's text and its queueing.
#include "session/game_clock.h"
#include "session/orders/attitude_order.h"
#include "session/orders/order_queue.h"

#include <gtest/gtest.h>
#include <string>

namespace kelm {
namespace {

TEST(AttitudeOrder, TickSidesAndAttitudeArePadded) {
    const int32_t saved = tick;
    tick = 1234;
    // The tick is padded to six digits and the other numbers to four; longer numbers are written
    // in full.
    EXPECT_EQ(attitude_order_text(1, 2, 0), "001234>+0001 0002 0000 ");
    tick = 12345678;
    EXPECT_EQ(attitude_order_text(9, 10, 2), "12345678>+0009 0010 0002 ");
    // The conversion wraps modulo 65536: -1 becomes 65535, and 70000 becomes 70000 - 65536 = 4464.
    EXPECT_EQ(attitude_order_text(-1, 70000, 3), "12345678>+65535 4464 0003 ")
        << "each taken as an unsigned 16-bit number";
    tick = 5;
    msg_init();
    msg_attitude(3, 4, 1);
    std::string message;
    ASSERT_TRUE(msg_get(message));
    EXPECT_EQ(message, "000005>+0003 0004 0001 ");
    msg_init();
    tick = saved;
}

} // namespace
} // namespace kelm
