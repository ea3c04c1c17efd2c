// The outside decoder's film reader (".avi", ".4xm") over outside bytes: opened from a file, a
// few frames decoded in both layouts, the way back to an earlier frame, and the sound track.
#include "platform/fuzz/fuzz_temp.h"
#include "platform/media/video.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (kelm::fuzz::RunFolder().Path().empty()) return 0;
    static const std::string path = kelm::fuzz::RunFolder().Path() + "/film.avi";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    using kelm::platform::VideoPixels;
    std::string error;
    if (auto film = kelm::platform::VideoFile::Open(path, error)) {
        std::vector<uint8_t> frame;
        for (int i = 0; i < 8; ++i)
            film->NextFrame(i % 2 ? VideoPixels::Rgb565TopDown : VideoPixels::Bgr24BottomUp, frame);
        film->Frame(1, VideoPixels::Bgr24BottomUp, frame);
        kelm::platform::AudioTrack audio;
        if (film->HasAudio()) film->ReadAudio(audio, error);
    }
    return 0;
}
