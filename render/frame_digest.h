// Whether a frame would show the picture the window already shows. Each draw call mixes what it
// draws into the frame's digest: its quad and texture coordinates, the bound texture, program,
// blending, scissor and framebuffer, and the uniforms set since the last draw; each texture
// upload and each change made outside a frame (an upload, a uniform, an input message) wakes
// the loop. Two drawn frames in a row with the same digest mean the picture stands still: the
// frame procedure then leaves frames out (the clock and the scripts' ticks run on) until it is
// woken, or until the still picture's interval has passed, when it draws once more to see
// whether the picture moved without telling.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelm {

class TFrameDigest {
public:
    // The longest a still picture goes without a frame, in milliseconds.
    static constexpr uint64_t kStillIntervalMs = 1000;

    void Mix(uint64_t value) { FDigest = (FDigest ^ value) * 0x100000001B3ull + (FDigest >> 29); }
    void MixBytes(const void* data, size_t size);
    // The bound state of the context a draw call uses, mixed in at each draw.
    void MixDrawState();
    // A texture's pixels changed: a new picture inside a frame, a reason to draw one outside it.
    void Uploaded();
    // A uniform took these bytes: part of the picture inside a frame, a reason to draw outside.
    void Uniform(int32_t location, const void* data, size_t size);
    // Something the digest cannot see changed (an input message, the window's size).
    void Wake() { FWoken = true; }

    void FrameBegun();
    void FrameEnded(uint64_t nowMs);
    // True when the frame due at nowMs may be left out.
    bool MaySkip(uint64_t nowMs) const;
    void Skipped(double frameTime) {
        FSkippedTime += frameTime;
        FLeftOut = true;
        ++FLeftOutCount;
    }
    // The frames left out so far.
    uint64_t LeftOutCount() const { return FLeftOutCount; }
    // True when the latest frame was left out.
    bool LeftOut() const { return FLeftOut; }
    // When the latest drawn frame that was not the still picture ended, milliseconds.
    uint64_t ChangedMs() const { return FChangedMs; }
    // The frame time of the frames left out since the last drawn one, seconds.
    double SkippedTime() const { return FSkippedTime; }
    bool InFrame() const { return FInFrame; }
    // Forgets the last picture: the next frames are drawn (a new context, a restart).
    void Reset();

private:
    uint64_t FDigest = 0;
    uint64_t FLastDigest = 0;
    uint64_t FLastDrawnMs = 0;
    uint64_t FChangedMs = 0;
    uint64_t FUploads = 0;
    uint64_t FLeftOutCount = 0;
    double FSkippedTime = 0;
    bool FInFrame = false;
    bool FStill = false;
    bool FWoken = true;
    bool FLeftOut = false;
};

extern TFrameDigest FrameDigest;

} // namespace kelm
