// The Theora film reader over outside bytes: the headers, then a few seconds of frames decoded
// and converted (the file restarts at its end).
#include "video/theora_video.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto stream = std::make_unique<kelm::TMemoryStream>(std::vector<uint8_t>(data, data + size));
    auto* video = new kelm::TKRA_TheoraVideo("fuzz", 3, nullptr, std::move(stream));
    for (int i = 0; i < 50 && video->Loaded(); ++i) {
        video->Update(0.1);
        video->DecodeFrame();
    }
    kelm::TKRA_TheoraVideo::Free(video);
    return 0;
}
