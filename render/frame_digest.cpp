// The still-picture test of the frame loop; see frame_digest.h.
#include "render/frame_digest.h"

#include "render/ogl.h"

#include <array>
#include <cstring>
#include <epoxy/gl.h>

namespace kelm {

TFrameDigest FrameDigest;

void TFrameDigest::MixBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size >= 8) {
        uint64_t word;
        std::memcpy(&word, bytes, 8);
        Mix(word);
        bytes += 8;
        size -= 8;
    }
    uint64_t rest = 0;
    std::memcpy(&rest, bytes, size);
    Mix(rest ^ (uint64_t(size) << 56));
}

void TFrameDigest::MixDrawState() {
    // A picture drawn outside a frame (into a framebuffer of its own) is one to show.
    if (!FInFrame) FWoken = true;
    if (!OGLContextCurrent()) return;
    std::array<GLint, 12> state{};
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &state[0]);
    glGetIntegerv(GL_CURRENT_PROGRAM, &state[1]);
    glGetIntegerv(GL_BLEND_SRC_RGB, &state[2]);
    glGetIntegerv(GL_BLEND_DST_RGB, &state[3]);
    glGetIntegerv(GL_SCISSOR_BOX, &state[4]);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &state[8]);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &state[9]);
    state[10] = (glIsEnabled(GL_BLEND) ? 1 : 0) | (glIsEnabled(GL_SCISSOR_TEST) ? 2 : 0) |
                (glIsEnabled(GL_CULL_FACE) ? 4 : 0) | (glIsEnabled(GL_DEPTH_TEST) ? 8 : 0);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &state[11]);
    MixBytes(state.data(), sizeof(state));
}

void TFrameDigest::Uploaded() {
    // Every upload counts as new pixels: two frames that upload are never the same picture.
    if (FInFrame)
        Mix(++FUploads ^ 0x9E3779B97F4A7C15ull);
    else
        FWoken = true;
}

void TFrameDigest::Uniform(int32_t location, const void* data, size_t size) {
    if (!FInFrame) {
        FWoken = true;
        return;
    }
    Mix(static_cast<uint64_t>(static_cast<uint32_t>(location)) | 0x5500000000ull);
    MixBytes(data, size);
}

void TFrameDigest::FrameBegun() {
    FInFrame = true;
    FDigest = 0xCBF29CE484222325ull;
}

void TFrameDigest::FrameEnded(uint64_t nowMs) {
    FInFrame = false;
    // A frame during which something woke the loop is not a still one.
    FStill = !FWoken && FDigest == FLastDigest;
    if (!FStill) FChangedMs = nowMs;
    FLastDigest = FDigest;
    FLastDrawnMs = nowMs;
    FSkippedTime = 0;
    FWoken = false;
    FLeftOut = false;
}

bool TFrameDigest::MaySkip(uint64_t nowMs) const {
    return FStill && !FWoken && nowMs - FLastDrawnMs < kStillIntervalMs;
}

void TFrameDigest::Reset() {
    FStill = false;
    FWoken = true;
}

} // namespace kelm
