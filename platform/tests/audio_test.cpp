// The mixer and the devices: samples pass through unchanged at full volume, volume and pan
// attenuate in hundredths of a decibel, other rates and formats are converted, buffers play
// once or loop. Without an installed factory no device opens.
#include "platform/audio.h"

#include <gtest/gtest.h>

namespace kelm::platform {
namespace {

PcmFormat Format(uint16_t channels, uint32_t rate, uint16_t bits) {
    PcmFormat f;
    f.Channels = channels;
    f.SamplesPerSec = rate;
    f.BitsPerSample = bits;
    return f;
}

void Fill(AudioBuffer& b, const std::vector<uint8_t>& bytes) {
    AudioBuffer::Region r;
    ASSERT_EQ(b.Lock(0, uint32_t(bytes.size()), r), AudioResult::Ok);
    std::copy(bytes.begin(), bytes.begin() + r.Len1, r.Ptr1);
    ASSERT_EQ(b.Unlock(r), AudioResult::Ok);
}

std::vector<uint8_t> Samples16(const std::vector<int16_t>& s) {
    std::vector<uint8_t> v;
    for (int16_t x : s) {
        v.push_back(uint8_t(x));
        v.push_back(uint8_t(uint16_t(x) >> 8));
    }
    return v;
}

class AudioTest : public testing::Test {
protected:
    std::unique_ptr<AudioBuffer> Make(const PcmFormat& f, const std::vector<uint8_t>& bytes) {
        std::unique_ptr<AudioBuffer> b;
        EXPECT_EQ(device_.CreateBuffer(f, uint32_t(bytes.size()), BUFFER_CTRL_VOLUME, b),
                  AudioResult::Ok);
        Fill(*b, bytes);
        return b;
    }
    NullAudioDevice device_;
};

TEST_F(AudioTest, FullVolumeStereoAtTheOutputRatePassesThroughUnchanged) {
    auto b = Make(Format(2, 44100, 16), Samples16({100, -200, 32767, -32768, 5, 6}));
    b->Play(false);
    device_.Render(4);
    EXPECT_EQ(device_.Recorded(), (std::vector<int16_t>{100, -200, 32767, -32768, 5, 6, 0, 0}));
    EXPECT_EQ(b->GetStatus(), 0u) << "played once, it stopped at its end";
}

TEST_F(AudioTest, VolumeAndPanAttenuateInHundredthsOfADecibel) {
    struct Case {
        int32_t volume, pan;
        int16_t left, right;
    } cases[] = {
        {0, 0, 16000, 16000},      {-600, 0, 8019, 8019},  // -6 dB: about half
        {-10000, 0, 0, 0},         {0, 10000, 0, 16000},   // right only
        {0, -10000, 16000, 0},     {0, 2000, 1600, 16000}, // -20 dB on the left
        {-2000, -2000, 1600, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.volume) + " " + std::to_string(c.pan));
        device_.ClearRecorded();
        auto b = Make(Format(1, 44100, 16), Samples16({16000, 16000}));
        EXPECT_EQ(b->SetVolume(c.volume), AudioResult::Ok);
        EXPECT_EQ(b->SetPan(c.pan), AudioResult::Ok);
        b->Play(true);
        device_.Render(1);
        EXPECT_EQ(device_.Recorded()[0], c.left);
        EXPECT_EQ(device_.Recorded()[1], c.right);
    }
    auto b = Make(Format(1, 44100, 16), Samples16({1, 1}));
    EXPECT_EQ(b->SetVolume(1), AudioResult::InvalidParam);
    EXPECT_EQ(b->SetPan(10001), AudioResult::InvalidParam);
    EXPECT_EQ(b->GetVolume(), 0);
}

TEST_F(AudioTest, OtherRatesAreInterpolatedAndEightBitSamplesCentred) {
    auto b = Make(Format(1, 22050, 16), Samples16({0, 1000, 2000, 3000}));
    b->Play(false);
    device_.Render(8);
    const std::vector<int16_t> expected = {0,    0,    500,  500,  1000, 1000, 1500, 1500,
                                           2000, 2000, 2500, 2500, 3000, 3000, 3000, 3000};
    EXPECT_EQ(device_.Recorded(), expected);

    device_.ClearRecorded();
    auto eight = Make(Format(1, 44100, 8), {128, 255, 0, 128});
    eight->Play(false);
    device_.Render(3);
    EXPECT_EQ(device_.Recorded(), (std::vector<int16_t>{0, 0, 32512, 32512, -32768, -32768}));
}

TEST_F(AudioTest, LoopingWrapsAndTheCursorCanBeSavedAndRestored) {
    auto b = Make(Format(1, 44100, 16), Samples16({1, 2, 3}));
    b->Play(true);
    device_.Render(7);
    std::vector<int16_t> left;
    for (size_t i = 0; i < device_.Recorded().size(); i += 2)
        left.push_back(device_.Recorded()[i]);
    EXPECT_EQ(left, (std::vector<int16_t>{1, 2, 3, 1, 2, 3, 1}));
    uint32_t play = 0, write = 0;
    b->GetCurrentPosition(play, write);
    EXPECT_EQ(play, 2u);
    EXPECT_EQ(b->GetStatus(), BUFFER_PLAYING | BUFFER_LOOPING);
    b->Stop();
    device_.Render(2);
    EXPECT_EQ(device_.Recorded().back(), 0);
    EXPECT_EQ(b->SetCurrentPosition(6), AudioResult::InvalidParam);
    EXPECT_EQ(b->SetCurrentPosition(4), AudioResult::Ok);
    device_.ClearRecorded();
    b->Play(false);
    device_.Render(2);
    EXPECT_EQ(device_.Recorded(), (std::vector<int16_t>{3, 3, 0, 0}));
}

TEST_F(AudioTest, ARegionPastTheEndWrapsAndBadRequestsAreRefused) {
    std::unique_ptr<AudioBuffer> b;
    EXPECT_EQ(device_.CreateBuffer(Format(1, 44100, 16), 2, 0, b), AudioResult::InvalidParam);
    EXPECT_EQ(device_.CreateBuffer(Format(3, 44100, 16), 64, 0, b), AudioResult::BadFormat);
    PcmFormat compressed = Format(1, 44100, 16);
    compressed.FormatTag = 2;
    EXPECT_EQ(device_.CreateBuffer(compressed, 64, 0, b), AudioResult::BadFormat);
    ASSERT_EQ(device_.CreateBuffer(Format(1, 44100, 16), 8, 0, b), AudioResult::Ok);
    AudioBuffer::Region r;
    EXPECT_EQ(b->Lock(8, 2, r), AudioResult::InvalidParam);
    ASSERT_EQ(b->Lock(6, 4, r), AudioResult::Ok);
    EXPECT_EQ(r.Len1, 2u);
    EXPECT_EQ(r.Len2, 2u);
    r.Ptr1[0] = 7;
    r.Ptr2[0] = 9;
    b->Unlock(r);
    b->Play(false);
    device_.Render(4);
    EXPECT_EQ(device_.Recorded()[0], 9);
    EXPECT_EQ(device_.Recorded()[6], 7);
    EXPECT_EQ(device_.Mixer().BufferCount(), 1u);
    b.reset();
    EXPECT_EQ(device_.Mixer().BufferCount(), 0u);
}

TEST_F(AudioTest, ThePrimaryFormatSetsTheOutputRate) {
    auto primary = device_.CreatePrimaryBuffer();
    EXPECT_EQ(primary->SetFormat(Format(1, 22050, 16)), AudioResult::BadFormat);
    EXPECT_EQ(primary->SetFormat(Format(2, 22050, 16)), AudioResult::Ok);
    EXPECT_EQ(device_.Rate(), 22050u);
    auto b = Make(Format(1, 22050, 16), Samples16({10, 20}));
    b->Play(false);
    device_.Render(3);
    EXPECT_EQ(device_.Recorded(), (std::vector<int16_t>{10, 10, 20, 20, 0, 0}));
}

TEST(AudioDeviceFactory, OpensTheInstalledDeviceAndNoneWithoutOne) {
    SetAudioDeviceFactory(nullptr);
    EXPECT_EQ(OpenAudioDevice(), nullptr);
    SetAudioDeviceFactory([] { return std::make_unique<NullAudioDevice>(); });
    auto device = OpenAudioDevice();
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(device.get()), nullptr);
    SetAudioDeviceFactory(nullptr);
    EXPECT_EQ(OpenAudioDevice(), nullptr);
}

} // namespace
} // namespace kelm::platform
