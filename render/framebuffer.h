// Frame buffer objects: off-screen render targets with a colour texture or a multisampled colour
// buffer plus depth (TOGL_FrameBuffer), or depth only (TOGL_Depth_FrameBuffer). BeginFBO switches
// rendering into the target (the renderer then reports the target's size and does not swap) and
// EndFBO switches back, restoring the matrices saved at the start. A target that is incomplete
// keeps HasFailed; its users do not render into it. Every frame buffer registers with Garbage,
// so those a script forgot are freed when the GUI closes.
#pragma once

#include "render/garbage.h"
#include "render/matrix.h"

#include <array>
#include <cstdint>

namespace kelm {

class TOGL_Basic_FrameBuffer : public TGarbageItem {
public:
    TOGL_Basic_FrameBuffer(int32_t width, int32_t height, bool linear, uint8_t multiSample);
    ~TOGL_Basic_FrameBuffer() override;
    TOGL_Basic_FrameBuffer(const TOGL_Basic_FrameBuffer&) = delete;
    TOGL_Basic_FrameBuffer& operator=(const TOGL_Basic_FrameBuffer&) = delete;

    virtual void BeginFBO();
    virtual void EndFBO();
    virtual void SetClearColour(float r, float g, float b, float a);
    virtual void CopyToFBO(TOGL_Basic_FrameBuffer* fbo) = 0;
    virtual void CopyToTexture2D(uint32_t textureId) = 0;
    // Data must hold width x height x 4 (transparent) or x 3 bytes; rows come bottom first.
    virtual void CopyToBuffer(void* data) = 0;

    bool HasFailed() const { return FHasFailed; }
    uint32_t TexID() const { return FTexID; }
    uint32_t ID() const { return FID; }
    uint32_t Status() const { return FStatus; }
    int32_t Width() const { return FW; }
    int32_t Height() const { return FH; }
    const std::array<float, 4>& ClearColour() const { return FClear; }

protected:
    uint32_t FTexID = 0;
    uint32_t FID = 0;
    uint32_t FStatus = 0;
    int32_t FW = 0;
    int32_t FH = 0;
    bool FLinear = false;
    uint8_t FMultiSample = 0;
    bool FHasFailed = true;
    std::array<float, 4> FClear{};
    TMatrix4f FVM;
    TMatrix4f FMM;
    TMatrix4f FPM;
};

class TOGL_FrameBuffer : public TOGL_Basic_FrameBuffer {
public:
    TOGL_FrameBuffer(int32_t width, int32_t height, bool hasTransparency, bool linear,
                     uint8_t multiSample);
    ~TOGL_FrameBuffer() override;
    void CopyToFBO(TOGL_Basic_FrameBuffer* fbo) override;
    void CopyToTexture2D(uint32_t textureId) override;
    void CopyToBuffer(void* data) override;
    bool HasTransparency() const { return FHasTransparency; }

private:
    void Build();
    uint32_t FDBO = 0;
    uint32_t FRBOC = 0;
    bool FHasTransparency = false;
};

class TOGL_Depth_FrameBuffer : public TOGL_Basic_FrameBuffer {
public:
    TOGL_Depth_FrameBuffer(int32_t width, int32_t height, bool linear, uint8_t multiSample);
    ~TOGL_Depth_FrameBuffer() override;
    void CopyToFBO(TOGL_Basic_FrameBuffer* fbo) override;
    void CopyToTexture2D(uint32_t textureId) override;
    void CopyToBuffer(void* data) override;

private:
    void Build();
    uint32_t FDBO = 0;
};

} // namespace kelm
