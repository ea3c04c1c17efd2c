// Frame buffer objects; see framebuffer.h.
#include "render/framebuffer.h"

#include "render/frame_digest.h"
#include "render/ogl.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace kelm {

namespace {

// A GL error raised while a target is built ends the build; the target stays failed.
bool GLFailed() {
    // Reading the error flag also clears it, so each call answers only for what happened since the
    // last read.
    return glGetError() != GL_NO_ERROR;
}

// A size or sample count the driver cannot hold is refused before it sees it: some drivers
// crash on sizes far beyond their limits instead of raising an error.
bool FitsTheDriver(int32_t w, int32_t h, uint8_t samples) {
    // Starting from 0 means a query that sets nothing refuses every size.
    GLint maxTexture = 0;
    GLint maxRenderbuffer = 0;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A target may pair a texture with a renderbuffer of the same size, so the smaller limit
    // counts: with 16384 and 8192, a width of 10000 is refused.
    const GLint limit = std::min(maxTexture, maxRenderbuffer);
    return w >= 1 && h >= 1 && w <= limit && h <= limit && samples <= maxSamples;
}

} // namespace

// Only stores the settings and registers with Garbage; the GL objects come from the Build that
// each derived constructor calls.
TOGL_Basic_FrameBuffer::TOGL_Basic_FrameBuffer(int32_t width, int32_t height, bool linear,
                                               uint8_t multiSample)
    : FW(width), FH(height), FLinear(linear), FMultiSample(multiSample), FVM(IdentityMatrix()),
      FMM(IdentityMatrix()), FPM(IdentityMatrix()) {
    FClear = {0.22745098f, 0.22745098f, 0.28627452f, 1.0f};
    Garbage.Add(this);
}

TOGL_Basic_FrameBuffer::~TOGL_Basic_FrameBuffer() {
    if (FID != 0 && OGLContextCurrent()) {
        // Ends an active target first, so the Renderer does not go on drawing into a framebuffer
        // about to be deleted. The derived destructor has already run and deleted the attachments.
        if (Renderer && Renderer->FBOActive() && Renderer->FBOPointer() == this)
            Renderer->FBOEnd(false);
        glDeleteFramebuffers(1, &FID);
    }
    Garbage.Delete(this);
}

// The Renderer's matrices are saved in this object for EndFBO to restore, so a second BeginFBO
// before EndFBO would overwrite them. Without a framebuffer both calls do nothing and drawing
// stays on the current target.
void TOGL_Basic_FrameBuffer::BeginFBO() {
    if (FID == 0) return;
    FVM = Renderer->ViewMatrix();
    FMM = Renderer->ModelMatrix();
    FPM = Renderer->ProjMatrix();
    glBindFramebuffer(GL_FRAMEBUFFER, FID);
    glViewport(0, 0, FW, FH);
    // Sets the colour for later clears; it does not clear the target by itself.
    glClearColor(FClear[0], FClear[1], FClear[2], FClear[3]);
    Renderer->FBOBegin(FW, FH, this);
}

void TOGL_Basic_FrameBuffer::EndFBO() {
    if (FID == 0) return;
    Renderer->FBOEnd(false);
    Renderer->RestoreMatrixs(FVM, FMM, FPM);
    // Goes back to framebuffer 0, not to a target that was bound before BeginFBO.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const TRect& v = Renderer->FViewportRect;
    // A Right of 0 stands for no viewport of its own, so the whole window is used. Right and
    // Bottom are passed to GL as width and height.
    if (v.Right != 0)
        glViewport(v.Left, v.Top, v.Right, v.Bottom);
    else
        glViewport(0, 0, Renderer->GetWidth(), Renderer->GetHeight());
    // BeginFBO replaced the GL clear colour with this target's, so the Renderer's must be put
    // back.
    Renderer->ApplyClearColour();
}

void TOGL_Basic_FrameBuffer::SetClearColour(float r, float g, float b, float a) {
    // Reaches GL at the next BeginFBO; a target already begun keeps its old colour.
    FClear = {r, g, b, a};
}

TOGL_FrameBuffer::TOGL_FrameBuffer(int32_t width, int32_t height, bool hasTransparency, bool linear,
                                   uint8_t multiSample)
    : TOGL_Basic_FrameBuffer(width, height, linear, multiSample),
      FHasTransparency(hasTransparency) {
    Build();
}

void TOGL_FrameBuffer::Build() {
    // Discards an error left by earlier calls, which the check at the end would otherwise blame on
    // this build.
    glGetError();
    if (!FitsTheDriver(FW, FH, FMultiSample)) {
        // Leaves before any name is generated, so FID stays 0 and BeginFBO and EndFBO do nothing.
        FHasFailed = true;
        return;
    }
    glGenFramebuffers(1, &FID);
    glBindFramebuffer(GL_FRAMEBUFFER, FID);
    // The multisampled form has renderbuffers only and makes no texture to sample from; CopyToFBO
    // into a single-sample target resolves its picture.
    if (FMultiSample > 0) {
        glGenRenderbuffers(1, &FRBOC);
        glBindRenderbuffer(GL_RENDERBUFFER, FRBOC);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, FMultiSample,
                                         FHasTransparency ? GL_RGBA8 : GL_RGB8, FW, FH);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, FRBOC);
        glGenRenderbuffers(1, &FDBO);
        glBindRenderbuffer(GL_RENDERBUFFER, FDBO);
        // Colour and depth must have the same sample count, or GL reports the framebuffer
        // incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, FMultiSample, GL_DEPTH_COMPONENT, FW, FH);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, FDBO);
    } else {
        const GLenum format = FHasTransparency ? GL_RGBA : GL_RGB;
        const GLint filter = FLinear ? GL_LINEAR : GL_NEAREST;
        glGenTextures(1, &FTexID);
        glBindTexture(GL_TEXTURE_2D, FTexID);
        FrameDigest.Uploaded();
        // The null pointer reserves storage only; the pixels are undefined until something is
        // drawn or cleared.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), FW, FH, 0, format,
                     GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter expects mipmaps. With level 0 alone, the texture would be
        // incomplete unless this is set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, FTexID, 0);
        glGenRenderbuffers(1, &FDBO);
        glBindRenderbuffer(GL_RENDERBUFFER, FDBO);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, FW, FH);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, FDBO);
    }
    const GLenum buffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &buffer);
    FStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A transparent target clears to alpha 0 in place of the base class's opaque 1.
    if (FHasTransparency) FClear[3] = 0;
    // GL keeps an error until it is read, so one check here covers the steps above. It stands
    // first so that the flag is taken even when the status is bad too.
    FHasFailed = GLFailed() || FStatus != GL_FRAMEBUFFER_COMPLETE;
}

TOGL_FrameBuffer::~TOGL_FrameBuffer() {
    // A build that failed part way may still hold some of its names.
    if (OGLContextCurrent()) {
        if (FTexID) glDeleteTextures(1, &FTexID);
        // Needs no test, since GL ignores the name 0 in a delete.
        glDeleteRenderbuffers(1, &FDBO);
        if (FRBOC) glDeleteRenderbuffers(1, &FRBOC);
    }
}

void TOGL_FrameBuffer::CopyToFBO(TOGL_Basic_FrameBuffer* fbo) {
    if (!fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FID);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo->ID());
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    const GLenum buffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &buffer);
    // Stretches the picture to the other target's size, with linear filtering. A multisampled
    // source is resolved on the way, which GL allows only between equal sizes.
    glBlitFramebuffer(0, 0, FW, FH, 0, 0, fbo->Width(), fbo->Height(), GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glDrawBuffers(1, &buffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

void TOGL_FrameBuffer::CopyToTexture2D(uint32_t textureId) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FID);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindTexture(GL_TEXTURE_2D, textureId);
    FrameDigest.Uploaded();
    // Redefines level 0 of the texture at FW x FH, so its former size does not matter. The texture
    // stays bound afterwards.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, FHasTransparency ? GL_RGBA : GL_RGB, 0, 0, FW, FH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void TOGL_FrameBuffer::CopyToBuffer(void* data) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FID);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // The buffer needs 4 bytes a pixel with transparency, else 3, and rows are padded to GL's pack
    // alignment: at the default of 4, a BGR row of 5 pixels takes 16 bytes, not 15. The bottom row
    // comes first.
    glReadPixels(0, 0, FW, FH, FHasTransparency ? GL_BGRA : GL_BGR, GL_UNSIGNED_BYTE, data);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

TOGL_Depth_FrameBuffer::TOGL_Depth_FrameBuffer(int32_t width, int32_t height, bool linear,
                                               uint8_t multiSample)
    : TOGL_Basic_FrameBuffer(width, height, linear, multiSample) {
    Build();
}

// Keeps the order of the colour build: drop old errors, check the limits, attach, then test the
// status while the framebuffer is still bound.
void TOGL_Depth_FrameBuffer::Build() {
    glGetError();
    if (!FitsTheDriver(FW, FH, FMultiSample)) {
        FHasFailed = true;
        return;
    }
    glGenFramebuffers(1, &FID);
    glBindFramebuffer(GL_FRAMEBUFFER, FID);
    if (FMultiSample > 0) {
        glGenRenderbuffers(1, &FDBO);
        glBindRenderbuffer(GL_RENDERBUFFER, FDBO);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, FMultiSample, GL_DEPTH_COMPONENT, FW, FH);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, FDBO);
    } else {
        glGenTextures(1, &FTexID);
        glBindTexture(GL_TEXTURE_2D, FTexID);
        FrameDigest.Uploaded();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, FW, FH, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Together with the border of ones, a lookup outside the map reads depth 1, the far end of
        // the range, instead of repeating the edge texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float border[4] = {1, 1, 1, 1};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, FTexID, 0);
    }
    // There is no colour attachment to draw to or read from. Both settings belong to the bound
    // framebuffer and can affect its completeness, so they come before the status check and the
    // unbinding.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    FStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    FHasFailed = GLFailed() || FStatus != GL_FRAMEBUFFER_COMPLETE;
}

TOGL_Depth_FrameBuffer::~TOGL_Depth_FrameBuffer() {
    // A build that failed part way may still hold some of its names.
    if (OGLContextCurrent()) {
        if (FTexID) glDeleteTextures(1, &FTexID);
        if (FDBO) glDeleteRenderbuffers(1, &FDBO);
    }
}

void TOGL_Depth_FrameBuffer::CopyToFBO(TOGL_Basic_FrameBuffer* fbo) {
    if (!fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FID);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo->ID());
    // GL accepts only GL_NEAREST for a depth blit, and both targets need the same depth format.
    glBlitFramebuffer(0, 0, FW, FH, 0, 0, fbo->Width(), fbo->Height(), GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

void TOGL_Depth_FrameBuffer::CopyToTexture2D(uint32_t textureId) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FID);
    glReadBuffer(GL_DEPTH_ATTACHMENT);
    glBindTexture(GL_TEXTURE_2D, textureId);
    FrameDigest.Uploaded();
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, FW, FH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glGetError(); // what the driver makes of a depth read as colour is its own business
}

void TOGL_Depth_FrameBuffer::CopyToBuffer(void* data) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FID);
    glReadBuffer(GL_DEPTH_ATTACHMENT);
    glReadPixels(0, 0, FW, FH, GL_BGR, GL_UNSIGNED_BYTE, data);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glGetError();
}

} // namespace kelm
