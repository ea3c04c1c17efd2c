// Mixing 64 playing sounds into the 44100 Hz stereo output, in the 1024-frame pieces the audio
// callback asks for. Sounds of every kind the game plays: 16-bit mono at 22050 Hz, stereo at
// 44100 Hz, 8-bit at 11025 Hz, with their own volumes and pans; a quarter of them far away and
// silent. The counter "core_percent" is the share of one processor core that mixing in real
// time takes (100 would be all of it).
#include "platform/audio.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace kelm::platform;

constexpr int kChannels = 64;
constexpr uint32_t kOutputRate = 44100;
constexpr size_t kCallbackFrames = 1024;

void BM_Mix64Channels(benchmark::State& state) {
    NullAudioDevice device;
    std::vector<std::unique_ptr<AudioBuffer>> buffers;
    uint32_t seed = 12345;
    for (int i = 0; i < kChannels; ++i) {
        PcmFormat f;
        f.Channels = i % 3 == 1 ? 2 : 1;
        f.BitsPerSample = i % 3 == 2 ? 8 : 16;
        f.SamplesPerSec = i % 3 == 0 ? 22050 : i % 3 == 1 ? 44100 : 11025;
        const uint32_t bytes = f.AvgBytesPerSec() * 2 / 8 * 8; // two seconds
        std::unique_ptr<AudioBuffer> b;
        device.CreateBuffer(f, bytes, BUFFER_CTRL_PAN | BUFFER_CTRL_VOLUME, b);
        AudioBuffer::Region r;
        b->Lock(0, bytes, r);
        for (uint32_t k = 0; k < r.Len1; ++k) {
            seed = seed * 1103515245u + 12345u;
            r.Ptr1[k] = uint8_t(seed >> 16);
        }
        b->Unlock(r);
        b->SetVolume(i % 4 == 3 ? VOLUME_MIN : -(i * 37 % 3000));
        b->SetPan((i * 311) % 1601 - 800);
        b->Play(true);
        buffers.push_back(std::move(b));
    }
    std::vector<int16_t> out(kCallbackFrames * 2);
    double busy = 0;
    double audio = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // One second of output.
        for (size_t done = 0; done < kOutputRate; done += kCallbackFrames)
            device.Mixer().Mix(out.data(), kCallbackFrames);
        busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        audio += double((kOutputRate + kCallbackFrames - 1) / kCallbackFrames * kCallbackFrames) /
                 kOutputRate;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["core_percent"] = 100.0 * busy / audio;
    state.counters["channels"] = kChannels;
}
BENCHMARK(BM_Mix64Channels)->Unit(benchmark::kMillisecond);

} // namespace
