// The palette film reader over outside bytes: reading, then every frame applied and converted.
#include "video/prcx.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    kelm::TPrcX video(stream);
    if (!video.Ready()) return 0;
    for (int32_t f = 0; f < video.FrameCount() && f < 64; ++f)
        video.DrawFrame(f);
    video.Idle(10.0);
    return 0;
}
