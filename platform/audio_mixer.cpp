// The mixer and its buffers; see audio_mixer.h.
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelm::platform {

// The playing state of one buffer, shared by its AudioBuffer and the mixer's list; the mixer's
// mutex guards it once it is in that list. The exact position is pos + frac / 65536 source frames.
struct MixerVoice {
    PcmFormat format;
    std::vector<uint8_t> data;
    uint32_t frames = 0; // whole frames in data
    uint32_t pos = 0;    // frame under the play cursor
    uint32_t frac = 0;   // 16-bit fraction of the next frame
    uint32_t step = 0;   // source frames per output frame, 16.16
    bool playing = false;
    bool looping = false;
    int32_t volume = 0;
    int32_t pan = 0;
    int32_t gainL = 32768;
    int32_t gainR = 32768;
};

namespace {

uint32_t StepFor(uint32_t sourceRate, uint32_t outputRate) {
    if (outputRate == 0) return 0;
    // A 22050 Hz source on a 44100 Hz output gives 32768, half a source frame per output frame.
    // The shift is done in 64 bits because rates from 65536 Hz up would overflow 32.
    return uint32_t((uint64_t(sourceRate) << 16) / outputRate);
}

void UpdateGains(MixerVoice& v) {
    // A positive pan takes away from the left side, a negative one from the right.
    const int32_t left = v.pan > 0 ? -v.pan : 0;
    // Both terms are zero or negative, so pan only ever attenuates. With volume -500 and pan 1000
    // the left side gets -1500 and the right -500.
    const int32_t right = v.pan < 0 ? v.pan : 0;
    v.gainL = AttenuationToGain(v.volume + left);
    v.gainR = AttenuationToGain(v.volume + right);
}

inline int32_t Sample(const MixerVoice& v, uint32_t frame, int channel) {
    const uint8_t* p = v.data.data() + size_t(frame) * v.format.BlockAlign();
    // 8-bit samples are unsigned with silence at 128; they are brought to the 16-bit scale, so 0
    // becomes -32768 and 255 becomes 32512.
    if (v.format.BitsPerSample == 8) return (int32_t(p[channel]) - 128) << 8;
    p += channel * 2;
    return int16_t(uint16_t(p[0] | (p[1] << 8)));
}

// Moves the cursor on by `count` output frames; false when a buffer played once reached its
// end (it then stops at its start).
bool Advance(MixerVoice& v, uint64_t count) {
    // Position and fraction are joined into one 48.16 number. From pos 9 and frac 32768, one step
    // of 32768 gives pos 10 and frac 0, which is the end of a 10-frame buffer.
    const uint64_t total = (uint64_t(v.pos) << 16) + v.frac + count * v.step;
    uint64_t pos = total >> 16;
    v.frac = uint32_t(total & 0xFFFF);
    if (pos >= v.frames) {
        if (!v.looping) {
            v.pos = 0;
            v.frac = 0;
            v.playing = false;
            return false;
        }
        // The remainder keeps the overshoot, so a loop stays in time even when one call passes the
        // end several times. It needs frames above zero, which Mix checks first.
        pos %= v.frames;
    }
    v.pos = uint32_t(pos);
    return true;
}

template <int Channels> void MixVoice(MixerVoice& v, int32_t* acc, size_t frames) {
    for (size_t f = 0; f < frames; ++f) {
        uint32_t next = v.pos + 1;
        // The last frame blends into the first when looping; otherwise it blends with itself, so
        // nothing is read past the data.
        if (next >= v.frames) next = v.looping ? 0 : v.pos;
        const int64_t frac = v.frac;
        const int32_t a0 = Sample(v, v.pos, 0);
        // Linear interpolation: between 1000 and 2000 with frac 16384 the result is 1250. The
        // product needs 64 bits, as two samples can differ by 65535.
        const int32_t l = a0 + int32_t(((int64_t(Sample(v, next, 0)) - a0) * frac) >> 16);
        int32_t r = l;
        if constexpr (Channels == 2) {
            const int32_t a1 = Sample(v, v.pos, 1);
            r = a1 + int32_t(((int64_t(Sample(v, next, 1)) - a1) * frac) >> 16);
        }
        // A gain of 32768 shifted down by 15 leaves the sample unchanged. Gains never exceed that,
        // so the product fits 32 bits.
        acc[2 * f] += (l * v.gainL) >> 15;
        acc[2 * f + 1] += (r * v.gainR) >> 15;
        // A finished voice adds nothing to the remaining frames, leaving what other voices put
        // there.
        if (!Advance(v, 1)) return;
    }
}

} // namespace

bool PcmFormat::Mixable() const {
    return FormatTag == 1 && (Channels == 1 || Channels == 2) &&
           (BitsPerSample == 8 || BitsPerSample == 16) && SamplesPerSec >= 100 &&
           SamplesPerSec <= 200000;
}

int32_t AttenuationToGain(int32_t hundredthsDb) {
    if (hundredthsDb <= VOLUME_MIN) return 0;
    if (hundredthsDb >= 0) return 32768;
    // The divisor 2000 is 20 for amplitude decibels times 100 for hundredths: -600, or -6 dB,
    // gives about 16423, half of full gain.
    return int32_t(std::lround(32768.0 * std::pow(10.0, double(hundredthsDb) / 2000.0)));
}

// AudioBuffer

AudioBuffer::AudioBuffer(std::shared_ptr<AudioMixer> mixer, std::shared_ptr<MixerVoice> voice,
                         const PcmFormat& format, uint32_t size)
    : mixer_(std::move(mixer)), voice_(std::move(voice)), format_(format), size_(size) {}

AudioBuffer::~AudioBuffer() {
    // Remove waits for the mixer's lock, so a Mix in progress finishes with the voice before it
    // leaves the list.
    mixer_->Remove(voice_.get());
}

AudioResult AudioBuffer::Lock(uint32_t offset, uint32_t bytes, Region& region) {
    if (offset >= size_ || bytes == 0 || bytes > size_) return AudioResult::InvalidParam;
    lockOffset_ = offset;
    // The caller writes into a zeroed staging copy while the mixer goes on playing the old data.
    // Unlock copies the whole region back, so bytes left unwritten replace the old sound with
    // zeros.
    lockBytes_.assign(bytes, 0);
    region.Ptr1 = lockBytes_.data();
    // The region wraps at the buffer's end: with size 1000, offset 800 and 300 bytes, Len1 is 200
    // and Len2 is the 100 bytes that belong at the start.
    region.Len1 = std::min(bytes, size_ - offset);
    region.Len2 = bytes - region.Len1;
    region.Ptr2 = region.Len2 ? lockBytes_.data() + region.Len1 : nullptr;
    return AudioResult::Ok;
}

AudioResult AudioBuffer::Unlock(const Region& region) {
    if (region.Ptr1 != lockBytes_.data()) return AudioResult::InvalidParam;
    // Both parts are copied under one lock, so no Mix call sees only half of the update.
    std::lock_guard lock(mixer_->mutex_);
    std::memcpy(voice_->data.data() + lockOffset_, lockBytes_.data(), region.Len1);
    if (region.Len2) std::memcpy(voice_->data.data(), lockBytes_.data() + region.Len1, region.Len2);
    lockBytes_.clear();
    return AudioResult::Ok;
}

AudioResult AudioBuffer::Play(bool looping) {
    std::lock_guard lock(mixer_->mutex_);
    // The cursor is not moved, so Play goes on from where Stop left it. A buffer shorter than one
    // whole frame does not start, yet the call returns Ok.
    voice_->playing = voice_->frames > 0;
    voice_->looping = looping;
    return AudioResult::Ok;
}

AudioResult AudioBuffer::Stop() {
    std::lock_guard lock(mixer_->mutex_);
    voice_->playing = false;
    return AudioResult::Ok;
}

AudioResult AudioBuffer::GetCurrentPosition(uint32_t& play, uint32_t& write) const {
    std::lock_guard lock(mixer_->mutex_);
    // The mixer reads the bytes when it mixes them, so everything from the play cursor on may
    // still be written.
    play = write = voice_->pos * format_.BlockAlign();
    return AudioResult::Ok;
}

AudioResult AudioBuffer::SetCurrentPosition(uint32_t play) {
    if (play >= size_) return AudioResult::InvalidParam;
    std::lock_guard lock(mixer_->mutex_);
    // The byte position is rounded down to a frame and held to the last whole one. In 1002 bytes
    // of 16-bit stereo there are 250 frames, so position 1001 becomes frame 249.
    voice_->pos = std::min(play / format_.BlockAlign(), voice_->frames ? voice_->frames - 1 : 0);
    voice_->frac = 0;
    return AudioResult::Ok;
}

uint32_t AudioBuffer::GetStatus() const {
    std::lock_guard lock(mixer_->mutex_);
    if (!voice_->playing) return 0;
    return BUFFER_PLAYING | (voice_->looping ? BUFFER_LOOPING : 0);
}

AudioResult AudioBuffer::SetVolume(int32_t volume) {
    if (volume > 0 || volume < VOLUME_MIN) return AudioResult::InvalidParam;
    std::lock_guard lock(mixer_->mutex_);
    voice_->volume = volume;
    // The gains are worked out here, once per change, to keep the power function out of the mixing
    // loop.
    UpdateGains(*voice_);
    return AudioResult::Ok;
}

AudioResult AudioBuffer::SetPan(int32_t pan) {
    if (pan < PAN_LEFT || pan > PAN_RIGHT) return AudioResult::InvalidParam;
    std::lock_guard lock(mixer_->mutex_);
    voice_->pan = pan;
    UpdateGains(*voice_);
    return AudioResult::Ok;
}

int32_t AudioBuffer::GetVolume() const {
    std::lock_guard lock(mixer_->mutex_);
    return voice_->volume;
}

int32_t AudioBuffer::GetPan() const {
    std::lock_guard lock(mixer_->mutex_);
    return voice_->pan;
}

// AudioMixer

AudioMixer::AudioMixer(uint32_t outputRate) : outputRate_(outputRate) {}

AudioResult AudioMixer::CreateBuffer(const PcmFormat& format, uint32_t bytes,
                                     std::unique_ptr<AudioBuffer>& buffer) {
    // Cleared first, so that every refusal below leaves the caller with a null buffer.
    buffer.reset();
    if (!format.Mixable()) return AudioResult::BadFormat;
    if (bytes < BUFFER_SIZE_MIN || bytes > BUFFER_SIZE_MAX) return AudioResult::InvalidParam;
    auto voice = std::make_shared<MixerVoice>();
    voice->format = format;
    try {
        voice->data.assign(bytes, format.BitsPerSample == 8 ? 128 : 0);
    } catch (const std::bad_alloc&) {
        return AudioResult::OutOfMemory;
    }
    voice->frames = bytes / format.BlockAlign();
    std::lock_guard lock(mutex_);
    // The step is set and the voice listed under one lock, so a concurrent SetOutputRate is either
    // seen here or updates this voice in its own loop.
    voice->step = StepFor(format.SamplesPerSec, outputRate_);
    voices_.push_back(voice);
    // shared_from_this needs a mixer owned by a shared_ptr, as AudioDevice holds it. The buffer
    // thereby keeps the mixer alive until its destructor has called Remove.
    buffer.reset(new AudioBuffer(shared_from_this(), std::move(voice), format, bytes));
    return AudioResult::Ok;
}

void AudioMixer::SetOutputRate(uint32_t rate) {
    std::lock_guard lock(mutex_);
    outputRate_ = rate;
    for (auto& v : voices_)
        v->step = StepFor(v->format.SamplesPerSec, rate);
}

uint32_t AudioMixer::OutputRate() const {
    std::lock_guard lock(mutex_);
    return outputRate_;
}

size_t AudioMixer::BufferCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void AudioMixer::Remove(const MixerVoice* voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const auto& v) { return v.get() == voice; }),
                  voices_.end());
}

void AudioMixer::Mix(int16_t* out, size_t frames) {
    std::lock_guard lock(mutex_);
    // Voices are summed in 32 bits and clipped once at the end, so a loud sum can still be brought
    // down by a later voice of opposite sign.
    accumulator_.assign(frames * 2, 0);
    for (auto& v : voices_) {
        if (!v->playing || v->frames == 0) continue;
        if (v->gainL == 0 && v->gainR == 0) {
            // A silent voice still moves on, so it is heard at the right place when its volume is
            // raised, and a buffer played once still ends on time.
            Advance(*v, frames);
            continue;
        }
        if (v->format.Channels == 2)
            MixVoice<2>(*v, accumulator_.data(), frames);
        else
            MixVoice<1>(*v, accumulator_.data(), frames);
    }
    // Two voices at 30000 and 10000 add up to 40000, which is held at 32767 instead of wrapping to
    // a negative sample.
    for (size_t i = 0; i < frames * 2; ++i)
        out[i] = int16_t(std::clamp(accumulator_[i], -32768, 32767));
}

} // namespace kelm::platform
