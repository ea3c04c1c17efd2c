// The OpenGL renderer: window, context, frame, matrices, textures, buffers and the debug
// triangle; see ogl.h. The quad renderer is in ogl_quad.cpp.
#include "render/ogl.h"

#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "core/text/ascii_text.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "render/frame_digest.h"
#include "render/framebuffer.h"
#include "render/hires_timer.h"

#include <array>
#include <cstring>
#include <epoxy/gl.h>

namespace kelm {

// Owns the window and its OpenGL context, runs the frame, keeps the matrices and makes the
// textures and buffers that are drawn with. CreateOpenGL makes the renderer object; CreateWindow
// and Init then give it a window and a context. Until Init sets FCreated, textures come out as 0
// and frames draw nothing. BeginFrame clears the picture and resets the model and view matrices,
// drawing code changes them, and EndFrame shows the result. The contextAlive flag follows FCreated
// outside the object, so that buffers freed late know whether GL may still be called.
std::unique_ptr<TOGL> OGL;

namespace {

// Plain flag rather than a look at OGL: objects freed during the program's exit ask it after the
// renderer's own global may already be gone.
bool contextAlive = false;

} // namespace

void CreateOpenGL(double zNear, double zFar, double fov) {
    // An earlier renderer goes first, and Renderer is set last because that destruction clears it.
    DestroyOpenGL();
    OGL = std::make_unique<TOGL>(zNear, zFar, fov);
    Renderer = OGL.get();
}

void DestroyOpenGL() {
    // Renderer is cleared only when it names this object, so another renderer installed there
    // stays.
    if (Renderer == OGL.get()) Renderer = nullptr;
    OGL.reset();
}

// Answers from the flag that Init sets and Finish clears; it does not ask GL which context is
// current on the calling thread.
bool OGLContextCurrent() {
    return contextAlive;
}

TPixelFormatDescriptor SetPFD(uint32_t flags, uint8_t colorBits, uint8_t depthBits,
                              uint8_t stencilBits) {
    TPixelFormatDescriptor pfd;
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = flags;
    pfd.iPixelType = 0; // RGBA
    pfd.cColorBits = colorBits;
    pfd.cDepthBits = depthBits;
    pfd.cStencilBits = stencilBits;
    return pfd;
}

namespace {

platform::GLPixelFormat FormatOf(const TPixelFormatDescriptor& pfd) {
    platform::GLPixelFormat f;
    f.colorBits = pfd.cColorBits;
    f.depthBits = pfd.cDepthBits;
    f.stencilBits = pfd.cStencilBits;
    // Of the flags only the double-buffer bit is carried over, and no sample count is set:
    // multisampling goes through MultisampleFormat instead.
    f.doubleBuffer = (pfd.dwFlags & PFD_DOUBLEBUFFER) != 0;
    return f;
}

// The multisampled format the game asks the driver for: 32-bit colour, 24-bit depth, 8-bit
// stencil, double buffered.
platform::GLPixelFormat MultisampleFormat(int32_t samples) {
    platform::GLPixelFormat f;
    f.colorBits = 32;
    f.depthBits = 24;
    f.stencilBits = 8;
    f.doubleBuffer = true;
    f.samples = samples;
    return f;
}

} // namespace

TOGL::TOGL(double zNear, double zFar, double fov) {
    FzNear = zNear;
    FzFar = zFar;
    FFOV = fov;
}

TOGL::~TOGL() {
    // Without a context the GL objects died with it; their destructors then only free memory.
    FQuadVBO.reset();
    FQuadShader.reset();
    // Finish returns at once when no context was made, which is why the quad objects are also
    // released above.
    Finish();
    FMatrixStack.Clear(true);
    if (Renderer == this) Renderer = nullptr;
}

// The renderer owns the window; wndHandle receives a borrowed pointer, null on failure, which is
// valid until KillWindow or the renderer's end.
bool TOGL::CreateWindow(const platform::WindowOptions& options, platform::Window*& wndHandle) {
    FWndHandle = platform::Window::Create(options);
    wndHandle = FWndHandle.get();
    if (!FWndHandle) {
        KillWindow(nullptr);
        return false;
    }
    return true;
}

void TOGL::KillWindow(platform::Window* wndHandle) {
    if (wndHandle && wndHandle == FWndHandle.get()) FWndHandle.reset();
}

// Returns a sample count, or -1 when no multisampled format is available. A request of 8 tries 8,
// 4 and 2; a request of 0 or 1 gives -1 without asking.
int32_t TOGL::GetPF(uint8_t multiSamples) {
    int32_t samples = multiSamples;
    while (samples >= 2) {
        if (platform::GLFormatAvailable(MultisampleFormat(samples))) return samples;
        samples /= 2;
    }
    return -1;
}

void TOGL::SetPF(const TPixelFormatDescriptor& pfd) {
    FContext = platform::GLContext::Create(*FHandle, FormatOf(pfd));
    if (FContext) return;
    // The second try drops to 16-bit depth and no stencil, and only its failure raises. FHandle
    // must be set before, as Init does.
    FContext = platform::GLContext::Create(*FHandle, FormatOf(SetPFD(PFD_GAME_FLAGS, 32, 16, 0)));
    if (!FContext) throw Exception("TOGL.SetPF: PF = 0");
}

void TOGL::Init(platform::Window* handle, const TPixelFormatDescriptor& pfd, int32_t width,
                int32_t height, uint8_t multiSamples) {
    FHandle = handle;
    FWidth = width;
    FHeight = height;
    if (!handle || handle->Headless()) {
        // No display at all: the game runs its loop without pictures.
        DebugLog(LOG_DX, "TOGL.Init: no display, drawing is off");
        return;
    }
    if (multiSamples != 0) {
        const int32_t samples = GetPF(multiSamples);
        if (samples >= 0) {
            FContext = platform::GLContext::Create(*handle, MultisampleFormat(samples));
            // If this context could not be made, the flag stays false and the plain format below
            // is tried.
            FMultiSample = FContext != nullptr;
        }
    }
    if (!FContext) SetPF(pfd);
    // GL calls need a current context, so this comes before the version query and everything after
    // it.
    FContext->MakeCurrent();

    GetOGLVersion();
    const auto* rendererText = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string rendererName = AsciiLower(rendererText ? rendererText : "");
    DebugLog(LOG_DX, "OpenGL: " + std::to_string(FVersion.Major) + "." +
                         std::to_string(FVersion.Minor) + " " +
                         (rendererText ? rendererText : "?"));
    // Neither message ends Init; the setup goes on once the box is closed.
    if (rendererName == "gdi generic") {
        platform::MessageBox("Error: GDI Generic Fallback Driver detected. OpenGL driver not "
                             "installed!. App May Crash.",
                             "Error", platform::MB_OK);
    } else if (FVersion.Major < 2) {
        platform::MessageBox("Error: OpenGL Version is v" + std::to_string(FVersion.Major) + "." +
                                 std::to_string(FVersion.Minor) + "." +
                                 std::to_string(FVersion.Release) + " . App requires at least v2.1",
                             "Error", platform::MB_OK);
    }

    glEnable(GL_TEXTURE_2D);
    glGetError(); // a core context has no fixed-function texturing switch
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With these two settings the counter-clockwise faces are the ones dropped while culling is
    // enabled; culling itself is not switched on here.
    glCullFace(GL_FRONT);
    glFrontFace(GL_CCW);
    if (FMultiSample) glEnable(GL_MULTISAMPLE);

    // Resize, BeginFrame and EndFrame below do their GL work only when this is set, so it must
    // come before them.
    FCreated = true;
    contextAlive = true;
    Resize(width, height);
    ApplyClearColour();
    BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, true);
    EndFrame();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows are packed without padding: a row of five 3-byte pixels is 15 bytes, and under GL's
    // default alignment of 4 it would be read as 16, slanting the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    SetVSync(false);
    BuildDefaultTexture();
    SystemTimer->ResetRefresh();
}

// The GL objects go while contextAlive is still true, because the buffer destructors skip their GL
// calls once it is false. The context itself goes last. A second call does nothing.
void TOGL::Finish() {
    if (!FCreated) return;
    // The quad renderer goes with the context (it is made again on the first QuadBind).
    FQuadVBO.reset();
    FQuadShader.reset();
    FreeDebug();
    if (FDefTex) glDeleteTextures(1, &FDefTex);
    if (FWhiteTex) glDeleteTextures(1, &FWhiteTex);
    if (FBlackTex) glDeleteTextures(1, &FBlackTex);
    FDefTex = FWhiteTex = FBlackTex = 0;
    FCreated = false;
    contextAlive = false;
    FContext.reset();
}

// Without a context the three swap methods answer false, 0 and false.
bool TOGL::HasSwapControl() {
    return FContext && FContext->HasSwapControl();
}

int32_t TOGL::SwapInterval() {
    return FContext ? FContext->SwapInterval() : 0;
}

bool TOGL::SetSwapInterval(int32_t interval) {
    return FContext && FContext->SetSwapInterval(interval);
}

void TOGL::Resize(int32_t width, int32_t height) {
    // The height divides the width for the aspect below, so it must not be 0.
    if (height == 0) height = 1;
    FWidth = width;
    FHeight = height;
    if (!FCreated) return;
    // A Right of 0 stands for no viewport of its own, and the whole window is used. Right and
    // Bottom are passed to glViewport as a width and a height, not as edges.
    if (FViewportRect.Right != 0)
        glViewport(FViewportRect.Left, FViewportRect.Top, FViewportRect.Right,
                   FViewportRect.Bottom);
    else
        glViewport(0, 0, width, height);
    FProjMatrix = PerspectiveMatrix(FFOV, static_cast<double>(FWidth) / FHeight, FzNear, FzFar);
    MMIdentity();
}

void TOGL::Perspective(double fov, double aspect, double zNear, double zFar, bool saveChanges,
                       bool force) {
    // The aspect is not compared, and the comparison is with the saved values rather than the
    // projection in use. A change of aspect alone, or a return from Ortho, therefore needs force.
    if (fov == FFOV && zNear == FzNear && zFar == FzFar && !force) return;
    // Values that are not saved last until the next Resize or End2D, which rebuild the projection
    // from the stored ones.
    if (saveChanges) {
        FFOV = fov;
        FzNear = zNear;
        FzFar = zFar;
    }
    FProjMatrix = PerspectiveMatrix(fov, aspect, zNear, zFar);
    MMIdentity();
}

void TOGL::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    FProjMatrix = OrthoMatrix(left, right, bottom, top, zNear, zFar);
}

void TOGL::FBOEnd(bool restore) {
    if (!FFBOActive) return;
    if (restore) {
        // The cast gives null when FFBOPointer is null or another kind of object, and the base
        // class then does the ending.
        if (auto* fbo = dynamic_cast<TOGL_FrameBuffer*>(FFBOPointer)) {
            fbo->EndFBO();
            return;
        }
    }
    TOGL_Renderer::FBOEnd(restore);
}

void TOGL::BeginFrame(uint32_t clearBits, bool refreshTimer) {
    // The timer runs on even without a context, so time passes in a game that draws nothing.
    if (refreshTimer) SystemTimer->Refresh();
    if (!FCreated) return;
    FrameDigest.FrameBegun();
    // The clear colour and bits are part of the picture, so a changed background changes the
    // digest even when the draws are the same.
    std::array<float, 4> clearColour{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour.data());
    FrameDigest.MixBytes(clearColour.data(), sizeof(clearColour));
    FrameDigest.Mix(clearBits);
    glClear(clearBits);
    FMatrixStack.Clear(false);
    // A frame starts without the model and view transforms of the last one; the projection is left
    // as it is.
    FModelMatrix = IdentityMatrix();
    FViewMatrix = IdentityMatrix();
    // Drawing code may have changed the culling state, so the values from Init are put back.
    glCullFace(GL_FRONT);
    glFrontFace(GL_CCW);
}

void TOGL::EndFrame() {
    if (!FCreated) return;
    // A frame kept in a framebuffer of its own is not shown: it is no still picture.
    if (FFBOActive) FrameDigest.Wake();
    // The digest is closed for both kinds of frame, but only one drawn to the window is swapped
    // and counted in FPresented.
    FrameDigest.FrameEnded(platform::GetTickCount64());
    if (FFBOActive) {
        ++FKeptInFrameBuffer;
        return;
    }
    FContext->SwapBuffers();
    ++FPresented;
}

std::string TOGL::PresentationReport() const {
    if (!FHandle) return "no window";
    const platform::WindowReport w = FHandle->Report();
    std::string text = "the window " + std::string(w.shown ? "shown" : "not shown") + " at (" +
                       std::to_string(w.at.x) + "," + std::to_string(w.at.y) + ") " +
                       std::to_string(w.size.x) + "x" + std::to_string(w.size.y) + ", " +
                       std::to_string(w.exposures) + " exposures, " + std::to_string(w.hidings) +
                       " hidings, " + std::to_string(w.presses) + " mouse presses";
    if (!FContext) return text + ", no context";
    return text + (FContext->CurrentOnItsWindow() ? ", the context current on it"
                                                  : ", the context NOT current on it");
}

// Switches to pixel coordinates with the origin at the lower left: at 800x600, (0, 0) is the lower
// left corner and (800, 600) the upper right. A size below 1 takes the renderer's own. With the
// depth test off, later draws cover earlier ones until End2D.
void TOGL::Begin2D(int32_t width, int32_t height) {
    if (width < 1) width = GetWidth();
    if (height < 1) height = GetHeight();
    if (FCreated) glDisable(GL_DEPTH_TEST);
    FProjMatrix = OrthoMatrix(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    FViewMatrix = IdentityMatrix();
    MMIdentity();
}

// The projection comes back from the saved values, but the view matrix stays the identity that
// Begin2D set, so a caller that needs a camera sets it again.
void TOGL::End2D() {
    FProjMatrix = PerspectiveMatrix(FFOV, static_cast<double>(FWidth) / FHeight, FzNear, FzFar);
    if (FCreated) glEnable(GL_DEPTH_TEST);
    MMIdentity();
}

void TOGL::BeginWireframe() {
    // The polygon mode is GL state that lasts beyond the draw, so EndWireframe must follow.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

void TOGL::EndWireframe() {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void TOGL::MMIdentity() {
    FModelMatrix = IdentityMatrix();
}

void TOGL::MMTranslate(float x, float y, float z) {
    // The new matrix stands on the left, so it acts on vertices before the steps already gathered.
    // After MMTranslate(0, 0, -6), an MMRotate turns the object about its own origin and the move
    // comes afterwards. MMRotate, MMScale and MMMultiply work the same way.
    FModelMatrix = MatrixMultiply(TranslationMatrix(x, y, z), FModelMatrix);
}

void TOGL::MMRotate(float x, float y, float z, float angle) {
    FModelMatrix = MatrixMultiply(RotationMatrix(x, y, z, angle), FModelMatrix);
}

void TOGL::MMSet(const TMatrix4f& matrix) {
    FModelMatrix = matrix;
}

void TOGL::MMScale(float x, float y, float z) {
    FModelMatrix = MatrixMultiply(ScaleMatrix(x, y, z), FModelMatrix);
}

void TOGL::MMMultiply(const TMatrix4f& matrix) {
    FModelMatrix = MatrixMultiply(matrix, FModelMatrix);
}

void TOGL::MMPush() {
    FMatrixStack.Push(FModelMatrix);
}

void TOGL::MMPull() {
    // A pull matching a push the full stack refused leaves the matrix as it is.
    if (std::optional<TMatrix4f> m = FMatrixStack.Pull()) FModelMatrix = *m;
}

void TOGL::VMIdentity() {
    FViewMatrix = IdentityMatrix();
}

void TOGL::VMTranslate(float x, float y, float z) {
    // The view matrix gathers its steps in the same order as the model matrix, but MMPush and
    // MMPull do not save it.
    FViewMatrix = MatrixMultiply(TranslationMatrix(x, y, z), FViewMatrix);
}

void TOGL::VMRotate(float x, float y, float z, float angle) {
    FViewMatrix = MatrixMultiply(RotationMatrix(x, y, z, angle), FViewMatrix);
}

void TOGL::VMMultiply(const TMatrix4f& matrix) {
    FViewMatrix = MatrixMultiply(matrix, FViewMatrix);
}

// --- textures ---

namespace {

// Expects rows without padding; with a height of 3, rows 0, 1, 2 land at 2, 1, 0. Null data or a
// size below 1 gives an empty result.
std::vector<uint8_t> FlipRows(int32_t width, int32_t height, const void* data, int32_t bpp) {
    if (!data || width <= 0 || height <= 0) return {};
    // The casts come before the multiplication, as 30000x30000 pixels of 4 bytes make 3.6 billion,
    // more than an int32_t holds.
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(bpp);
    std::vector<uint8_t> out(row * static_cast<size_t>(height));
    const auto* src = static_cast<const uint8_t*>(data);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(out.data() + row * static_cast<size_t>(height - 1 - y),
                    src + row * static_cast<size_t>(y), row);
    return out;
}

} // namespace

// The format only decides the bytes per pixel; the channels keep their order. An unknown format
// gives an empty result, which MakeTexture takes as a sign to upload the pixels unflipped.
std::vector<uint8_t> TOGL::FlipTexture(int32_t width, int32_t height, const void* data,
                                       uint32_t format) {
    switch (format) {
    case GL_ENUM_RED:
        return FlipRows(width, height, data, 1);
    case GL_ENUM_RGB:
    case GL_ENUM_BGR:
        // RGB rows are flipped like the others, so a flipped RGB texture keeps its contents.
        return FlipRows(width, height, data, 3);
    case GL_ENUM_RGBA:
    case GL_ENUM_BGRA:
        return FlipRows(width, height, data, 4);
    default:
        return {};
    }
}

std::vector<uint8_t> TOGL::FlipTexture16(int32_t width, int32_t height, const void* data,
                                         uint32_t format) {
    if (format != GL_ENUM_RGB) return {};
    return FlipRows(width, height, data, 2);
}

// Acts on the texture bound to GL_TEXTURE_2D, so the caller binds it first.
void TOGL::ApplyTexParams(bool clamp, bool mipMap, bool linear) {
    const GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    const GLint mag = linear ? GL_LINEAR : GL_NEAREST;
    // Mipmaps serve only the shrinking filter. Without them it must be a plain one, since a
    // texture with just its first level is incomplete under a mipmap filter and does not sample
    // properly.
    const GLint min =
        !mipMap ? mag : (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glTexParameter(GL_TEXTURE_2D, wrap, wrap, min, mag, mipMap);
}

uint32_t TOGL::MakeTexture(int32_t width, int32_t height, uint32_t internalFormat, uint32_t format,
                           uint32_t type, const void* data, bool flip16, bool flip, bool clamp,
                           bool mipMap, bool linear) {
    // Without a context (no display at all) there is no texture to make.
    if (!FCreated) return 0;
    // A size the driver cannot hold gives no texture: some drivers crash on sizes far beyond
    // their limit instead of raising an error.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width < 0 || height < 0 || width > maxSize || height > maxSize) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    ApplyTexParams(clamp, mipMap, linear);
    // Must live until glTexImage2D has returned, because data may point into it.
    std::vector<uint8_t> flipped;
    if (flip && data) {
        flipped = flip16 ? FlipTexture16(width, height, data, format)
                         : FlipTexture(width, height, data, format);
        // A format the flip does not know is uploaded as it is rather than left empty.
        if (!flipped.empty()) data = flipped.data();
    }
    FrameDigest.Uploaded();
    // Null data reserves the storage with undefined contents. The new texture is still bound on
    // return.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format,
                 type, data);
    return name;
}

uint32_t TOGL::CreateTexture(int32_t width, int32_t height, uint32_t internalFormat,
                             uint32_t format, const void* data, bool flip, bool clamp,
                             bool mipMap) {
    return MakeTexture(width, height, internalFormat, format, GL_UNSIGNED_BYTE, data, false, flip,
                       clamp, mipMap, false);
}

uint32_t TOGL::CreateTextureLinear(int32_t width, int32_t height, uint32_t internalFormat,
                                   uint32_t format, const void* data, bool flip, bool clamp,
                                   bool mipMap) {
    return MakeTexture(width, height, internalFormat, format, GL_UNSIGNED_BYTE, data, false, flip,
                       clamp, mipMap, true);
}

// The two format arguments are ignored: pixels are taken as 5-6-5 with red in the high bits, so
// 0xF800 is pure red. CreateTexture16Linear does the same with smooth filtering.
uint32_t TOGL::CreateTexture16(int32_t width, int32_t height, uint32_t, uint32_t, const void* data,
                               bool flip, bool clamp, bool mipMap) {
    return MakeTexture(width, height, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, data, true, flip,
                       clamp, mipMap, false);
}

uint32_t TOGL::CreateTexture16Linear(int32_t width, int32_t height, uint32_t, uint32_t,
                                     const void* data, bool flip, bool clamp, bool mipMap) {
    return MakeTexture(width, height, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, data, true, flip,
                       clamp, mipMap, true);
}

uint32_t TOGL::CreateTexture_Compressed(int32_t width, int32_t height, uint32_t internalFormat,
                                        const void* data, int32_t size, bool clamp, bool mipMap) {
    if (!FCreated) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    ApplyTexParams(clamp, mipMap, false);
    FrameDigest.Uploaded();
    // The data is passed on as it stands, without flipping, and size is its length in bytes, which
    // must fit the format and dimensions.
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, size, data);
    return name;
}

uint32_t TOGL::CreateTextureLinear_Compressed(int32_t width, int32_t height,
                                              uint32_t internalFormat, const void* data,
                                              int32_t size, bool clamp, bool mipMap) {
    if (!FCreated) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    ApplyTexParams(clamp, mipMap, true);
    FrameDigest.Uploaded();
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, size, data);
    return name;
}

// --- buffers ---

std::unique_ptr<TOGL_VBO> TOGL::CreateVBO(TVAATypes types, int32_t size, const void* data,
                                          uint32_t usage) {
    return std::make_unique<TOGL_VBO>(types, size, data, usage);
}

TOGL_VBO::TOGL_VBO(TVAATypes types, int32_t size, const void* data, uint32_t usage)
    : FVAATypes(types), FSize(size), FUsage(usage) {
    // From version 3.0 a vertex array object remembers the attribute set-up. It has to be bound
    // before the buffer and attributes are set, or they would be recorded elsewhere.
    if (Renderer && Renderer->VersionAtLeast30()) {
        glGenVertexArrays(1, &FVA);
        glBindVertexArray(FVA);
    }
    glGenBuffers(1, &FVBO);
    glBindBuffer(GL_ARRAY_BUFFER, FVBO);
    glBufferData(GL_ARRAY_BUFFER, size, data, usage);
    // Attribute pointers refer to the buffer bound at that moment, so this follows the bind above.
    SetVertexAttribArrays(types);
}

TOGL_VBO::~TOGL_VBO() {
    if (!OGLContextCurrent()) return;
    glDeleteBuffers(1, &FVBO);
    if (FVA) glDeleteVertexArrays(1, &FVA);
}

// With a vertex array one bind brings back the whole set-up; without one, the buffer and its
// attributes are set again on each call.
void TOGL_VBO::Bind() {
    if (FVA) {
        glBindVertexArray(FVA);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, FVBO);
    SetVertexAttribArrays(FVAATypes);
}

void TOGL_VBO::Update(int32_t size, const void* data) {
    // New vertices draw a new picture, as new pixels of a texture do.
    FrameDigest.Uploaded();
    glBindBuffer(GL_ARRAY_BUFFER, FVBO);
    // FSize is the room allocated and only grows. An update of 400 bytes in a buffer of 1000
    // rewrites the front and leaves the other 600 as they were, so the caller must draw no further
    // than what it sent.
    if (size > FSize) {
        FSize = size;
        glBufferData(GL_ARRAY_BUFFER, size, data, FUsage);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, size, data);
    }
}

TOGL_EBA::TOGL_EBA(int32_t size, const void* data, uint32_t usage) : FSize(size), FUsage(usage) {
    glGenBuffers(1, &FEBA);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FEBA);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, size, data, usage);
}

TOGL_EBA::~TOGL_EBA() {
    if (OGLContextCurrent()) glDeleteBuffers(1, &FEBA);
}

// The element buffer binding belongs to the vertex array bound at the time, so bind the TOGL_VBO
// first and this after it.
void TOGL_EBA::Bind() {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, FEBA);
}

// --- debug triangle ---

namespace {

const char* const kDebugVS = R"(#version 130
in vec3 vaatV;
in vec3 vaatC_3;
uniform mat4 ModelMatrix;
uniform mat4 ProjMatrix;
out vec3 colour;
void main() {
    colour = vaatC_3;
    gl_Position = ProjMatrix * ModelMatrix * vec4(vaatV, 1.0);
}
)";

const char* const kDebugFS = R"(#version 130
in vec3 colour;
out vec4 fragColour;
void main() {
    fragColour = vec4(colour, 1.0);
}
)";

} // namespace

void TOGL::CreateDebug() {
    // Six floats a vertex, position then colour: the top is red, the lower left green and the
    // lower right blue.
    const float vertices[3 * 6] = {0, 1, 0, 1, 0, 0, -1, -1, 0, 0, 1, 0, 1, -1, 0, 0, 0, 1};
    FDVBO = CreateVBO(VAAT(vaatV) | VAAT(vaatC_3), sizeof vertices, vertices, GL_STATIC_DRAW);
    FDSh = std::make_unique<TGLSL_Program>();
    FDSh->SetShader(kDebugVS, kDebugFS);
}

// Finish calls this while the context lives; DrawDebug makes both objects again when FDSh is
// empty.
void TOGL::FreeDebug() {
    FDVBO.reset();
    FDSh.reset();
}

void TOGL::DrawDebug() {
    if (!FDSh) CreateDebug();
    FDSh->Use();
    FDVBO->Bind();
    // Turns 60 degrees a second: a frame of 0.02 seconds adds 1.2 degrees.
    FDebugA += static_cast<float>(60.0 * SystemTimer->FrameTime());
    if (FDebugA > 359) FDebugA -= 360;
    MMIdentity();
    MMTranslate(0, 0, -6);

    // Keeps the move away from the viewer, so that the second triangle starts from the same place
    // and not from the first one's rotation.
    MMPush();
    MMRotate(0, 1, 0, FDebugA);
    // The shader sees a changed model matrix only after it is sent, so this is repeated before
    // each draw.
    FDSh->SetMatrixs();
    FrameDigest.MixDrawState();
    BeginWireframe();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    EndWireframe();
    MMPull();

    MMPush();
    // The solid triangle turns the opposite way: when the wireframe one is at 90 degrees, this one
    // is at 270.
    MMRotate(0, 1, 0, 360 - FDebugA);
    FDSh->SetMatrixs();
    FrameDigest.MixDrawState();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    MMPull();
}

} // namespace kelm
