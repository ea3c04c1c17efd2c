// TOGL_Renderer: the abstract renderer through which everything that draws on screen talks to
// OpenGL (the game's 2D view, the GUI library, fonts, videos, the scripts' 3D toolkit). It keeps
// the three current matrices (projection, model, view), the window size, the context's OpenGL
// version, three built-in textures, the active frame buffer, a pending rotation for GUI quads and
// the clear colour. The OpenGL renderer TOGL (render/ogl.h) implements it; exactly one exists at
// a time, reachable through Renderer.
//
// Quad coordinates are pixels with the origin at the bottom left of the drawing area; angles are
// degrees, colours 0..1.
#pragma once

#include "pictures/rect.h"
#include "render/matrix.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

namespace platform {
class Window;
}

// GL enums the renderer's interface passes around (the values are OpenGL's own).
constexpr uint32_t GL_ENUM_RED = 0x1903;
constexpr uint32_t GL_ENUM_RGB = 0x1907;
constexpr uint32_t GL_ENUM_RGBA = 0x1908;
constexpr uint32_t GL_ENUM_BGR = 0x80E0;
constexpr uint32_t GL_ENUM_BGRA = 0x80E1;
constexpr uint32_t GL_ENUM_R8 = 0x8229;
constexpr uint32_t GL_ENUM_GENERATE_MIPMAP = 0x8191;

// Quad types the quad shader tells apart.
constexpr uint8_t SHADER_DEFAULT = 0;
constexpr uint8_t SHADER_MAIN = 1;
constexpr uint8_t SHADER_FONT = 2;
constexpr uint8_t SHADER_GRADIENT = 3;
constexpr uint8_t SHADER_FONT_DFF = 4;

// OpenGL version: major, minor, release, fourth number.
struct TOGLVer {
    uint8_t Major = 0;
    uint8_t Minor = 0;
    uint8_t Release = 0;
    uint8_t Build = 0;
};

class TOGL_Basic_FrameBuffer;

// A pixel measure summed in 64 bits brought back to 32, at the nearest end of the range when
// it does not fit (sizes and scales come from scripts).
inline int32_t SaturateToInt32(int64_t v) {
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// The reference-counted base of objects several owners share (the distance-field font data).
class TReferenceClass {
public:
    TReferenceClass() = default;
    virtual ~TReferenceClass() = default;
    TReferenceClass(const TReferenceClass&) = delete;
    TReferenceClass& operator=(const TReferenceClass&) = delete;

    // Drops one reference; destroys the object (delete this) when force is set or no reference
    // is left. The object must have been made with new. Returns true when it was destroyed.
    bool Free(bool force = false);
    void AddReference() { ++FRefCount; }
    int32_t RefCount() const { return FRefCount; }

private:
    int32_t FRefCount = 1;
};

class TOGL_Renderer {
public:
    TOGL_Renderer();
    virtual ~TOGL_Renderer() = default;
    TOGL_Renderer(const TOGL_Renderer&) = delete;
    TOGL_Renderer& operator=(const TOGL_Renderer&) = delete;

    virtual void BuildDefaultTexture();
    virtual int32_t GetWidth();
    virtual int32_t GetHeight();
    virtual bool GetVSync();
    virtual void SetVSync(bool value);
    virtual void Resize(int32_t width, int32_t height) = 0;
    virtual void FBOEnd(bool restore);
    virtual void BeginFrame(uint32_t clearBits, bool refreshTimer) = 0;
    virtual void EndFrame() = 0;
    virtual void Begin2D(int32_t width, int32_t height) = 0;
    virtual void End2D() = 0;
    virtual void MMIdentity() = 0;
    virtual void MMTranslate(float x, float y, float z) = 0;
    virtual void MMRotate(float x, float y, float z, float angle) = 0;
    virtual void MMSet(const TMatrix4f& matrix) = 0;
    virtual void MMScale(float x, float y, float z) = 0;
    virtual void MMMultiply(const TMatrix4f& matrix) = 0;
    virtual void MMPush() = 0;
    virtual void MMPull() = 0;
    virtual void VMIdentity() = 0;
    virtual void VMTranslate(float x, float y, float z) = 0;
    virtual void VMRotate(float x, float y, float z, float angle) = 0;
    virtual void VMMultiply(const TMatrix4f& matrix) = 0;
    virtual void QuadBegin2D(int32_t width, int32_t height) = 0;
    virtual void QuadEnd2D() = 0;
    virtual void QuadBind() = 0;
    virtual void QuadBindVBO() = 0;
    virtual void QuadBindShader() = 0;
    virtual void QuadSetMatrixs() = 0;
    virtual void QuadType(uint8_t typ) = 0;
    virtual void QuadColour4f(float r, float g, float b, float a) = 0;
    virtual void QuadColour3f(float r, float g, float b);
    virtual void QuadColour2_4f(float r, float g, float b, float a) = 0;
    virtual void QuadColour2_3f(float r, float g, float b);
    virtual void QuadUserData(float x, float y) = 0;
    virtual void QuadUserDataI(int32_t x, int32_t y) = 0;
    virtual void QuadGrayscale(bool value) = 0;
    virtual void QuadRender(float x, float y, float width, float height, float texX, float texY,
                            float texW, float texH, bool flipX, bool flipY) = 0;
    // A copy of 8- or 32-bit pixels with the rows in reverse order; empty for other formats.
    virtual std::vector<uint8_t> FlipTexture(int32_t width, int32_t height, const void* data,
                                             uint32_t format) = 0;
    virtual std::vector<uint8_t> FlipTexture16(int32_t width, int32_t height, const void* data,
                                               uint32_t format) = 0;
    virtual uint32_t CreateTexture(int32_t width, int32_t height, uint32_t internalFormat,
                                   uint32_t format, const void* data, bool flip, bool clamp,
                                   bool mipMap) = 0;
    virtual uint32_t CreateTexture16(int32_t width, int32_t height, uint32_t internalFormat,
                                     uint32_t format, const void* data, bool flip, bool clamp,
                                     bool mipMap) = 0;
    virtual uint32_t CreateTextureLinear(int32_t width, int32_t height, uint32_t internalFormat,
                                         uint32_t format, const void* data, bool flip, bool clamp,
                                         bool mipMap) = 0;
    virtual uint32_t CreateTexture16Linear(int32_t width, int32_t height, uint32_t internalFormat,
                                           uint32_t format, const void* data, bool flip, bool clamp,
                                           bool mipMap) = 0;
    virtual uint32_t CreateTexture_Compressed(int32_t width, int32_t height,
                                              uint32_t internalFormat, const void* data,
                                              int32_t size, bool clamp, bool mipMap) = 0;
    virtual uint32_t CreateTextureLinear_Compressed(int32_t width, int32_t height,
                                                    uint32_t internalFormat, const void* data,
                                                    int32_t size, bool clamp, bool mipMap) = 0;
    virtual void SetRotation(float x, float y, float z, float angle, bool flip) = 0;
    virtual void SetRotation(const TMatrix4f& matrix, bool flip) = 0;
    virtual void DrawDebug() = 0;

    // Fills FVersion and FGLR8 from the current context.
    void GetOGLVersion();
    bool VersionAtLeast30() const { return FVersion.Major > 2; }
    void ApplyClearColour();
    void RestoreMatrixs(const TMatrix4f& vm, const TMatrix4f& mm, const TMatrix4f& pm);
    void FBOBegin(int32_t width, int32_t height, TOGL_Basic_FrameBuffer* fbo);

    const TMatrix4f& ProjMatrix() const { return FProjMatrix; }
    const TMatrix4f& ModelMatrix() const { return FModelMatrix; }
    const TMatrix4f& ViewMatrix() const { return FViewMatrix; }
    const TOGLVer& Version() const { return FVersion; }
    void SetVersion(const TOGLVer& v) { FVersion = v; }
    bool FBOActive() const { return FFBOActive; }
    TOGL_Basic_FrameBuffer* FBOPointer() const { return FFBOPointer; }

    double FFOV = 45.0;
    double FzFar = 40000.0;
    double FzNear = 0.1;
    uint32_t FDefTex = 0;
    uint32_t FWhiteTex = 0;
    uint32_t FBlackTex = 0;
    uint32_t FGLR8 = GL_ENUM_RGB;
    TRect FViewportRect;
    std::array<float, 4> FClearColour{};

protected:
    // Swap-interval control of the current context (the OpenGL renderer supplies it).
    virtual bool HasSwapControl() { return false; }
    virtual int32_t SwapInterval() { return 0; }
    virtual bool SetSwapInterval(int32_t /*interval*/) { return false; }

    platform::Window* FHandle = nullptr;
    TMatrix4f FProjMatrix;
    TMatrix4f FModelMatrix;
    TMatrix4f FViewMatrix;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    uint32_t FFBOWidth = 0;
    uint32_t FFBOHeight = 0;
    bool FFBOActive = false;
    TOGL_Basic_FrameBuffer* FFBOPointer = nullptr;
    TOGLVer FVersion;
    bool FApplyRotation = false;
    bool FApplyRotateFlip = false;
    bool FApplyParent = false;
    TMatrix4f FApplyRotationMatrix;
    TMatrix4f FApplyParentMatrix;
    std::array<float, 4> FApplyParentXYWH{};
};

// The renderer every caller draws through; set by CreateOpenGL.
extern TOGL_Renderer* Renderer;

// The smallest power of two that is at least value, and at least 2 (value 1 .. 2^30).
int32_t PowerOfTwo(int32_t value);
int32_t glGetInteger(uint32_t name);
void glTexParameter(uint32_t target, int32_t wrapS, int32_t wrapT, int32_t minFilter,
                    int32_t magFilter, bool generateMipmap);
void ClampTexture(uint32_t target);
// The leading digits-and-dots of a version text as up to four byte numbers ("4.6.0 NVIDIA
// 390.77" gives 4, 6, 0, 0).
TOGLVer VerToOGLVer(const std::string& text);

void DefaultShaderUse();
void MainShaderUse();
void GradientShaderUse();
void FontShaderUse(bool scalable);
void FontShaderOutline(bool value);
// A solid rectangle given with a top-left origin.
void DrawColouredQuadRGBA(float x, float y, float width, float height, float r, float g, float b,
                          float a);

} // namespace kelm
