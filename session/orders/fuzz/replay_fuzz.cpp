// Fuzzes the replay reader: any bytes are decompressed within the bound, split into records and
// played into the order queue and the global orders, or refused with an error.
#include "session/game_clock.h"
#include "session/orders/order_queue.h"
#include "session/orders/replay.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::msg_init();
    kelm::TReplaySystem player;
    try {
        player.Play(std::vector<uint8_t>(data, data + size));
        for (int32_t t = 0; t < 4; ++t)
            player.PlayDue(t * 1000);
    } catch (const kelm::Exception&) {
        // A refused file.
    }
    kelm::msg_init();
    kelm::ResetGameClock();
    return 0;
}
