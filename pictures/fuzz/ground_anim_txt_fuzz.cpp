// Fuzzes the ground animation's frame-rate text: any bytes are read line by line into the slot's
// ticks per frame without a fault, and whatever the lines say, the frame clock keeps running
// forward (more than 0 and at most 35 ticks a frame).
#include "core/diag/exception.h"
#include "core/text/stream.h"
#include "pictures/ground_anims.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    animground[0] = std::make_unique<tanimground>();
    TGroundAnimTxT reader;
    TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    try {
        reader.LoadFromStream(stream, nullptr);
    } catch (const Exception&) {
    }
    const long double t = animground[0]->ticksperframe;
    if (!(t > 0 && t <= 35)) __builtin_trap();
    animground_kill_all();
    return 0;
}
