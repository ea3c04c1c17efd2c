// TOGL: the OpenGL renderer, the one implementation of TOGL_Renderer. It makes the game's
// window, chooses its pixel format (multisampling first, halving the sample count until the
// driver accepts it, then the plain format), owns the context, keeps the projection, model and
// view matrices with a model-matrix stack, makes textures in the engine's formats, wraps vertex
// and element buffers, and draws the spinning debug triangle. The quad renderer that draws every
// 2D element belongs to the same class (render/ogl_quad.cpp).
//
// Without any display the window is headless and the renderer is never created: every frame is
// then skipped, so the game still runs its loop.
#pragma once

#include "platform/display/gl.h"
#include "platform/display/window.h"
#include "render/renderer.h"
#include "render/shader.h"
#include "render/stacks.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace kelm {

class TOGL_VBO {
public:
    TOGL_VBO(TVAATypes types, int32_t size, const void* data, uint32_t usage);
    virtual ~TOGL_VBO();
    TOGL_VBO(const TOGL_VBO&) = delete;
    TOGL_VBO& operator=(const TOGL_VBO&) = delete;

    virtual void Bind();
    void Update(int32_t size, const void* data);
    int32_t Size() const { return FSize; }
    uint32_t VA() const { return FVA; }
    uint32_t VBO() const { return FVBO; }
    TVAATypes Types() const { return FVAATypes; }

protected:
    uint32_t FVA = 0;
    uint32_t FVBO = 0;
    TVAATypes FVAATypes = 0;
    int32_t FSize = 0;
    uint32_t FUsage = 0;
};

// A vertex buffer whose binding its user (the scripts' models) supplies.
class TOGL_VBO_Custom : public TOGL_VBO {
public:
    using TOGL_VBO::TOGL_VBO;
    void Bind() override {
        if (FCustomBind) FCustomBind();
    }
    void UnBind() {
        if (FCustomUnBind) FCustomUnBind();
    }
    std::function<void()> FCustomBind;
    std::function<void()> FCustomUnBind;
};

class TOGL_EBA {
public:
    TOGL_EBA(int32_t size, const void* data, uint32_t usage);
    ~TOGL_EBA();
    TOGL_EBA(const TOGL_EBA&) = delete;
    TOGL_EBA& operator=(const TOGL_EBA&) = delete;
    void Bind();
    int32_t Size() const { return FSize; }
    uint32_t Usage() const { return FUsage; }

private:
    uint32_t FEBA = 0;
    int32_t FSize = 0;
    uint32_t FUsage = 0;
};

// The pixel format the window set-up asks for, as the game has always described it.
struct TPixelFormatDescriptor {
    uint16_t nSize = 0;
    uint16_t nVersion = 0;
    uint32_t dwFlags = 0;
    uint8_t iPixelType = 0;
    uint8_t cColorBits = 0;
    uint8_t cDepthBits = 0;
    uint8_t cStencilBits = 0;
};

constexpr uint32_t PFD_DOUBLEBUFFER = 0x1;
constexpr uint32_t PFD_DRAW_TO_WINDOW = 0x4;
constexpr uint32_t PFD_SUPPORT_OPENGL = 0x20;
constexpr uint32_t PFD_SWAP_COPY = 0x400;
constexpr uint32_t PFD_SUPPORT_COMPOSITION = 0x8000;
constexpr uint32_t PFD_GAME_FLAGS = 0x8425;

TPixelFormatDescriptor SetPFD(uint32_t flags, uint8_t colorBits, uint8_t depthBits,
                              uint8_t stencilBits);

class TOGL : public TOGL_Renderer {
public:
    TOGL(double zNear, double zFar, double fov);
    ~TOGL() override;

    // Opens the game's window (the renderer owns it); false when none could be made.
    bool CreateWindow(const platform::WindowOptions& options, platform::Window*& wndHandle);
    void KillWindow(platform::Window* wndHandle);
    platform::Window* Window() const { return FWndHandle.get(); }

    // Creates the context. Raises Exception("TOGL.SetPF: PF = 0") when no pixel format can be
    // had; a window without any display leaves the renderer not created.
    void Init(platform::Window* handle, const TPixelFormatDescriptor& pfd, int32_t width,
              int32_t height, uint8_t multiSamples);
    void Finish();
    bool IsCreated() const { return FCreated; }
    bool MultiSampleEnabled() const { return FMultiSample; }

    // The sample count of a multisampled format the driver gives: the count asked for, halved
    // until one is found; -1 when none down to 2 is.
    int32_t GetPF(uint8_t multiSamples);

    void Resize(int32_t width, int32_t height) override;
    void Perspective(double fov, double aspect, double zNear, double zFar, bool saveChanges,
                     bool force);
    void Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    void FBOEnd(bool restore) override;
    void BeginFrame(uint32_t clearBits, bool refreshTimer) override;
    void EndFrame() override;
    // What became of the frames ended so far: shown (the buffers swapped) or kept in a script's
    // frame buffer that was still bound, so not shown.
    uint64_t FramesPresented() const { return FPresented; }
    uint64_t FramesKeptInFrameBuffer() const { return FKeptInFrameBuffer; }
    // The window's state and whether the context draws into it, as a log line's words.
    std::string PresentationReport() const;
    void Begin2D(int32_t width, int32_t height) override;
    void End2D() override;
    void BeginWireframe();
    void EndWireframe();

    void MMIdentity() override;
    void MMTranslate(float x, float y, float z) override;
    void MMRotate(float x, float y, float z, float angle) override;
    void MMSet(const TMatrix4f& matrix) override;
    void MMScale(float x, float y, float z) override;
    void MMMultiply(const TMatrix4f& matrix) override;
    void MMPush() override;
    void MMPull() override;
    void VMIdentity() override;
    void VMTranslate(float x, float y, float z) override;
    void VMRotate(float x, float y, float z, float angle) override;
    void VMMultiply(const TMatrix4f& matrix) override;

    // The quad renderer (render/ogl_quad.cpp).
    void QuadCreate();
    void QuadBegin2D(int32_t width, int32_t height) override;
    void QuadEnd2D() override;
    void QuadBind() override;
    void QuadBindVBO() override;
    void QuadBindShader() override;
    void QuadSetMatrixs() override;
    void QuadType(uint8_t typ) override;
    void QuadColour4f(float r, float g, float b, float a) override;
    void QuadColour2_4f(float r, float g, float b, float a) override;
    void QuadUserData(float x, float y) override;
    void QuadUserDataI(int32_t x, int32_t y) override;
    void QuadGrayscale(bool value) override;
    void QuadRender(float x, float y, float width, float height, float texX, float texY, float texW,
                    float texH, bool flipX, bool flipY) override;
    void SetRotation(float x, float y, float z, float angle, bool flip) override;
    void SetRotation(const TMatrix4f& matrix, bool flip) override;
    TGLSL_Program* QuadShader() const { return FQuadShader.get(); }
    // The quad shader pair for a context version: "shaders\quad120", "...130" or "...330".
    static std::string QuadShaderName(const TOGLVer& version);
    // Opens name + ".vglsl" and name + ".fglsl" through the game's file loader and loads the
    // program from them.
    static void ShaderLoadFromFileSystem(TGLSL_Program& shader, const std::string& name);

    std::vector<uint8_t> FlipTexture(int32_t width, int32_t height, const void* data,
                                     uint32_t format) override;
    std::vector<uint8_t> FlipTexture16(int32_t width, int32_t height, const void* data,
                                       uint32_t format) override;
    uint32_t CreateTexture(int32_t width, int32_t height, uint32_t internalFormat, uint32_t format,
                           const void* data, bool flip, bool clamp, bool mipMap) override;
    uint32_t CreateTexture16(int32_t width, int32_t height, uint32_t internalFormat,
                             uint32_t format, const void* data, bool flip, bool clamp,
                             bool mipMap) override;
    uint32_t CreateTextureLinear(int32_t width, int32_t height, uint32_t internalFormat,
                                 uint32_t format, const void* data, bool flip, bool clamp,
                                 bool mipMap) override;
    uint32_t CreateTexture16Linear(int32_t width, int32_t height, uint32_t internalFormat,
                                   uint32_t format, const void* data, bool flip, bool clamp,
                                   bool mipMap) override;
    uint32_t CreateTexture_Compressed(int32_t width, int32_t height, uint32_t internalFormat,
                                      const void* data, int32_t size, bool clamp,
                                      bool mipMap) override;
    uint32_t CreateTextureLinear_Compressed(int32_t width, int32_t height, uint32_t internalFormat,
                                            const void* data, int32_t size, bool clamp,
                                            bool mipMap) override;

    std::unique_ptr<TOGL_VBO> CreateVBO(TVAATypes types, int32_t size, const void* data,
                                        uint32_t usage);

    void CreateDebug();
    void FreeDebug();
    void DrawDebug() override;

    const TO3_Stack& MatrixStack() const { return FMatrixStack; }
    // What the last QuadRender sent: "QS", "TO" and the first vertex drawn.
    std::array<float, 4> LastQS{};
    std::array<float, 4> LastTO{};
    int32_t LastFirstVertex = 0;
    float DebugAngle() const { return FDebugA; }

protected:
    bool HasSwapControl() override;
    int32_t SwapInterval() override;
    bool SetSwapInterval(int32_t interval) override;

private:
    void SetPF(const TPixelFormatDescriptor& pfd);
    uint32_t MakeTexture(int32_t width, int32_t height, uint32_t internalFormat, uint32_t format,
                         uint32_t type, const void* data, bool flip16, bool flip, bool clamp,
                         bool mipMap, bool linear);
    void ApplyTexParams(bool clamp, bool mipMap, bool linear);
    void UploadQuadUniforms();

    float FDebugA = 0;
    std::unique_ptr<TOGL_VBO> FDVBO;
    std::unique_ptr<TGLSL_Program> FDSh;
    TO3_Stack FMatrixStack;
    bool FCreated = false;

    std::unique_ptr<TOGL_VBO> FQuadVBO;
    std::unique_ptr<TGLSL_Program> FQuadShader;
    int32_t FQuadTOLoc = -1;
    int32_t FQuadQSLoc = -1;
    int32_t FQuadCLoc = -1;
    int32_t FQuadC2Loc = -1;
    int32_t FQuadTypLoc = -1;
    int32_t FQuadUDLoc = -1;
    int32_t FQuadUDILoc = -1;
    int32_t FQuadGrayLoc = -1;
    uint8_t FLastQuadTyp = 0;
    std::array<float, 4> FLastQuadCol{};
    std::array<float, 4> FLastQuadCol2{};
    std::array<float, 2> FLastQuadUD{};
    std::array<int32_t, 2> FLastQuadUDI{};
    int32_t FLastQuadGray = 0;

    bool FMultiSample = false;
    uint64_t FPresented = 0;
    uint64_t FKeptInFrameBuffer = 0;
    std::unique_ptr<platform::Window> FWndHandle;
    std::unique_ptr<platform::GLContext> FContext;
};

// The concrete renderer; Renderer points at the same object.
extern std::unique_ptr<TOGL> OGL;

// Frees any previous renderer and makes a new one (the game: near 0.1, far 40000, 45 degrees).
void CreateOpenGL(double zNear, double zFar, double fov);
void DestroyOpenGL();
// Whether a renderer with a live context exists (GL objects may be deleted).
bool OGLContextCurrent();

// Counts of uniform uploads the quad renderer made, for tests of its caching.
struct TQuadUploadCounts {
    int32_t typ = 0, col = 0, col2 = 0, ud = 0, udi = 0, gray = 0, qs = 0, to = 0, draws = 0;
};
extern TQuadUploadCounts QuadUploadCounts;

} // namespace kelm
