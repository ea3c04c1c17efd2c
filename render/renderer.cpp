// The renderer interface's shared part and its free helpers; see renderer.h.
#include "render/renderer.h"

#include "core/diag/exception.h"
#include "render/ogl.h"

#include <cstdlib>
#include <epoxy/gl.h>

namespace kelm {

// Holds the state and helpers that do not depend on how quads are drawn: matrices, render target
// size, version detection and small default textures. The free functions at the end work through
// the global Renderer, which must be set before they are called. They choose a quad type and
// colour, and these stay in force for later quads until changed.
TOGL_Renderer* Renderer = nullptr;

// With a count of 2, the first call returns false and the second deletes the object. After true
// the caller must not touch it again, and since it ends in delete this, the object must have been
// made with new. force deletes it even while other references are counted.
bool TReferenceClass::Free(bool force) {
    --FRefCount;
    if (force || FRefCount <= 0) {
        delete this;
        return true;
    }
    return false;
}

TOGL_Renderer::TOGL_Renderer()
    : FProjMatrix(IdentityMatrix()), FModelMatrix(IdentityMatrix()), FViewMatrix(IdentityMatrix()),
      FApplyRotationMatrix(IdentityMatrix()), FApplyParentMatrix(IdentityMatrix()) {
    // 58, 58, 73 of 255, opaque.
    FClearColour = {0.22745098f, 0.22745098f, 0.28627452f, 1.0f};
}

void TOGL_Renderer::BuildDefaultTexture() {
    uint8_t white[2 * 2 * 3];
    uint8_t black[2 * 2 * 3] = {};
    std::fill(std::begin(white), std::end(white), uint8_t{255});
    auto small = [](uint32_t& name, const uint8_t* pixels) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameter(GL_TEXTURE_2D, GL_REPEAT, GL_REPEAT, GL_NEAREST, GL_NEAREST, false);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    };
    small(FWhiteTex, white);
    small(FBlackTex, black);

    // A grid of 64-pixel cells with two-pixel lines once repeated.
    std::vector<uint8_t> grid(64 * 64 * 3, 255);
    // Lines lie on the top and right edges only; drawing all four edges would double them to four
    // pixels where tiles meet.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (y < 2 || x >= 62)
                for (int c = 0; c < 3; ++c)
                    grid[(y * 64 + x) * 3 + c] = 0;
    glGenTextures(1, &FDefTex);
    glBindTexture(GL_TEXTURE_2D, FDefTex);
    // Mipmap generation is requested before the pixels arrive, because it happens when the base
    // level is specified. Without the smaller levels this minifying filter would leave the texture
    // incomplete.
    glTexParameter(GL_TEXTURE_2D, GL_REPEAT, GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, grid.data());
}

int32_t TOGL_Renderer::GetWidth() {
    // While a framebuffer is active its size stands in for the window's, so code that lays out by
    // GetWidth and GetHeight fits the current target.
    return FFBOActive ? static_cast<int32_t>(FFBOWidth) : FWidth;
}

int32_t TOGL_Renderer::GetHeight() {
    return FFBOActive ? static_cast<int32_t>(FFBOHeight) : FHeight;
}

bool TOGL_Renderer::GetVSync() {
    // Only an interval of exactly 1 counts as vsync.
    return HasSwapControl() && SwapInterval() == 1;
}

void TOGL_Renderer::SetVSync(bool value) {
    if (!HasSwapControl()) return;
    SetSwapInterval(value ? 1 : 0);
    glGetError(); // a refused interval leaves an error flag nobody else should see
}

void TOGL_Renderer::FBOEnd(bool /*restore*/) {
    // Targets do not nest: one FBOEnd returns to the window size however many FBOBegin calls came
    // before it.
    FFBOActive = false;
    FFBOPointer = nullptr;
}

void TOGL_Renderer::QuadColour3f(float r, float g, float b) {
    QuadColour4f(r, g, b, 1.0f);
}

void TOGL_Renderer::QuadColour2_3f(float r, float g, float b) {
    QuadColour2_4f(r, g, b, 1.0f);
}

void TOGL_Renderer::GetOGLVersion() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    FVersion = text ? VerToOGLVer(text) : TOGLVer{};
    FGLR8 = GL_ENUM_RGB;
    // The integer queries exist from OpenGL 3.0 on, so the text has to be parsed first to learn
    // whether they may be used.
    if (FVersion.Major >= 3) {
        FVersion.Major = static_cast<uint8_t>(glGetInteger(GL_MAJOR_VERSION));
        FVersion.Minor = static_cast<uint8_t>(glGetInteger(GL_MINOR_VERSION));
        FGLR8 = GL_ENUM_R8;
    }
}

void TOGL_Renderer::ApplyClearColour() {
    glClearColor(FClearColour[0], FClearColour[1], FClearColour[2], FClearColour[3]);
}

void TOGL_Renderer::RestoreMatrixs(const TMatrix4f& vm, const TMatrix4f& mm, const TMatrix4f& pm) {
    // Only the fields change here; a shader already bound needs QuadSetMatrixs to see them.
    FViewMatrix = vm;
    FModelMatrix = mm;
    FProjMatrix = pm;
}

void TOGL_Renderer::FBOBegin(int32_t width, int32_t height, TOGL_Basic_FrameBuffer* fbo) {
    FFBOWidth = static_cast<uint32_t>(width);
    FFBOHeight = static_cast<uint32_t>(height);
    FFBOActive = true;
    // The pointer is kept but not owned, so the framebuffer must outlive the span up to FBOEnd.
    FFBOPointer = fbo;
}

int32_t PowerOfTwo(int32_t value) {
    // Unlike TOGL_Texture::PO2, a value out of range throws. The upper bound also lets the
    // doubling loop end without overflow; 5 gives 8, and 1 gives 2.
    if (value < 1 || value > (1 << 30)) throw Exception("Integer overflow");
    int32_t r = 2;
    while (r < value)
        r <<= 1;
    return r;
}

int32_t glGetInteger(uint32_t name) {
    // Starts at 0 because a failed query leaves the variable untouched.
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

void glTexParameter(uint32_t target, int32_t wrapS, int32_t wrapT, int32_t minFilter,
                    int32_t magFilter, bool generateMipmap) {
    // These settings apply to the texture bound to target, so it must be bound first.
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapT);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(target, GL_ENUM_GENERATE_MIPMAP, generateMipmap ? GL_TRUE : GL_FALSE);
}

void ClampTexture(uint32_t target) {
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

TOGLVer VerToOGLVer(const std::string& text) {
    size_t end = 0;
    // Stops at the first character that is neither digit nor dot, so "4.6.0 extra" is read as
    // "4.6.0". Text that starts otherwise gives all zeros.
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.'))
        ++end;
    uint8_t parts[4] = {};
    size_t start = 0;
    for (int i = 0; i < 4 && start <= end; ++i) {
        size_t dot = text.find('.', start);
        // A dot in the text after the number must not count, so the search result is held to end.
        // For "4.6.0" the third part ends there, start becomes 6 and the loop stops with the
        // fourth part still 0.
        if (dot == std::string::npos || dot > end) dot = end;
        const std::string part = text.substr(start, dot - start);
        long v = part.empty() ? 0 : std::strtol(part.c_str(), nullptr, 10);
        parts[i] = static_cast<uint8_t>(v);
        start = dot + 1;
    }
    return TOGLVer{parts[0], parts[1], parts[2], parts[3]};
}

void DefaultShaderUse() {
    Renderer->QuadColour3f(1, 1, 1);
    Renderer->QuadType(SHADER_DEFAULT);
}

void MainShaderUse() {
    // The last colour would otherwise carry over to the next quads, so it goes back to opaque
    // white.
    Renderer->QuadColour3f(1, 1, 1);
    Renderer->QuadType(SHADER_MAIN);
}

void GradientShaderUse() {
    Renderer->QuadType(SHADER_GRADIENT);
}

void FontShaderUse(bool scalable) {
    Renderer->QuadType(scalable ? SHADER_FONT_DFF : SHADER_FONT);
}

void FontShaderOutline(bool value) {
    Renderer->QuadUserDataI(value ? 1 : 0, 0);
}

void DrawColouredQuadRGBA(float x, float y, float width, float height, float r, float g, float b,
                          float a) {
    DefaultShaderUse();
    // The colour is set after DefaultShaderUse, which would reset it to white.
    Renderer->QuadColour4f(r, g, b, a);
    if (OGLContextCurrent()) glBindTexture(GL_TEXTURE_2D, Renderer->FWhiteTex);
    // y is measured from the opposite edge to QuadRender's: with a target 600 high, y 10 and
    // height 20 become 570.
    Renderer->QuadRender(x, static_cast<float>(Renderer->GetHeight()) - y - height, width, height,
                         0, 0, 1, 1, false, false);
    // Type and colour go back to the main defaults, but the white texture stays bound, so the
    // caller binds its own before drawing on.
    MainShaderUse();
}

} // namespace kelm
