// The speakers' device opens on SDL's dummy driver and plays a sound to its end.
#include "platform/media/sdl_audio.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace kelm::platform {
namespace {

PcmFormat Format(uint16_t channels, uint32_t rate, uint16_t bits) {
    PcmFormat f;
    f.Channels = channels;
    f.SamplesPerSec = rate;
    f.BitsPerSample = bits;
    return f;
}

TEST(SdlAudio, TheDummyDriverOpensAndPlays) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = OpenSdlAudioDevice();
    ASSERT_TRUE(device);
    auto primary = device->CreatePrimaryBuffer();
    EXPECT_EQ(primary->SetFormat(Format(2, 22050, 16)), AudioResult::Ok);
    std::unique_ptr<AudioBuffer> b;
    ASSERT_EQ(device->CreateBuffer(Format(1, 22050, 16), 441 * 2, 0, b), AudioResult::Ok);
    b->Play(false);
    // The dummy driver pulls in real time: 20 ms of sound ends within a second or two.
    for (int i = 0; i < 300 && b->GetStatus(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(b->GetStatus(), 0u);
}

} // namespace
} // namespace kelm::platform
