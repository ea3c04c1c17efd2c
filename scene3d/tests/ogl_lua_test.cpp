// The scripts' OpenGL functions on Mesa's software OpenGL: frames begun with and without
// clearing, handles that name nothing, frame buffers' clear colour and pixel copies, and the
// model matrix driven with the angle last.
#include "core/diag/serr.h"
#include "gl_fixture.h"
#include "lua_test_state.h"
#include "render/framebuffer.h"
#include "scene3d/vbsp.h"

#include <epoxy/gl.h>

namespace kelm {
namespace {

class OGLLua : public test::GLTest {
protected:
    test::ToolkitLua lua;
};

TEST_F(OGLLua, BeginClearsColourAndDepthUnlessGivenNothing) {
    OGL->FClearColour = {1, 0, 0, 1};
    OGL->ApplyClearColour();
    glClear(GL_COLOR_BUFFER_BIT);
    OGL->FClearColour = {0, 0, 1, 1};
    OGL->ApplyClearColour();
    lua.Run("OGL_BEGIN(0)");
    EXPECT_EQ(Pixel(5, 5)[0], 255);
    lua.Run("OGL_BEGIN()");
    EXPECT_EQ(Pixel(5, 5)[0], 0);
    EXPECT_EQ(Pixel(5, 5)[2], 255);
}

TEST_F(OGLLua, HandlesOfNothing) {
    const double white = OGL->FWhiteTex;
    EXPECT_EQ(lua.Number("OGL_TEXTURE_GET_ID(nil)"), white);
    EXPECT_EQ(lua.Number("OGL_TEXTURE_GET_ID('12345')"), white);
    lua.Run("w, h = OGL_TEXTURE_GET_WH(nil)");
    EXPECT_EQ(lua.Number("w"), 0);
    EXPECT_EQ(lua.Number("h"), 0);
    lua.Run("OGL_TEXTURE_BIND(nil)");
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(OGL->FWhiteTex));
    EXPECT_EQ(lua.Text("OGL_FBO_COPY_TO_MEMORY('0')"), "0");
    EXPECT_EQ(lua.Number("OGL_FBO_GET_TEXTUREID(nil)"), 0);
    EXPECT_EQ(lua.Number("OGL_GLSL_GETLOCATION(nil, 'x')"), -1);
    lua.Run("KGUI_DRAWELEMENT(987654); OGL_VBSP_RENDER('1'); BINARYMODEL_DRAW(nil)");
}

TEST_F(OGLLua, FrameBufferClearColourAndCopies) {
    lua.Run("fb = OGL_FBO_CREATE(16, 8, false, false, 0)");
    ASSERT_NE(lua.Text("fb"), "0");
    auto* fb = lua.Object<TOGL_FrameBuffer>("fb");
    ASSERT_NE(fb, nullptr);
    lua.Run("OGL_FBO_CLEARCOLOUR(fb, 255, 0, 0)");
    EXPECT_EQ(fb->ClearColour(), (std::array<float, 4>{1, 0, 0, 1}));
    lua.Run("OGL_FBO_BEGIN(fb); OGL_CLEAR(16384); OGL_FBO_END(fb)");
    // Blue, green, red bytes: the red clear colour, then the same chunk resized and reused.
    lua.Run("m = OGL_FBO_COPY_TO_MEMORY(fb); m2 = OGL_FBO_COPY_TO_MEMORY(fb, m)");
    EXPECT_EQ(lua.Text("m"), lua.Text("m2"));
    auto* chunk = lua.Object<TKRAM3_MemoryChunk>("m");
    ASSERT_NE(chunk, nullptr);
    EXPECT_GE(chunk->Size(), 16 * 8 * 3);
    EXPECT_EQ(chunk->Memory()[0], 0);
    EXPECT_EQ(chunk->Memory()[2], 255);
    // A target that names nothing: no copy, no harm.
    lua.Run("OGL_FBO_COPY(fb, '0'); OGL_FBO_FREE(fb)");
    EXPECT_EQ(lua.Object<TOGL_FrameBuffer>("fb"), nullptr);
    delete chunk;
    EXPECT_EQ(lua.Object<TKRAM3_MemoryChunk>("m"), nullptr);
}

TEST_F(OGLLua, NoHandleOutlivesTheGuisClose) {
    lua.Run("fb = OGL_FBO_CREATE(8, 8, false, false, 0); tex = OGL_TEXTURE_NEW(4, 4, 6408, false)");
    lua.Run("w = NEWTON_WORLD_CREATE(); s = NEWTON_COLLISION_CREATE_SPHERE(w, 1, 0)");
    lua.Run("lv = OGL_VBSP_CREATE('maps/none.bsp'); m = OGL_FBO_COPY_TO_MEMORY(fb)");
    ASSERT_NE(lua.Object<TOGL_FrameBuffer>("fb"), nullptr);
    EXPECT_EQ(lua.Number("select(1, OGL_TEXTURE_GET_WH(tex))"), 4);
    // The GUI's close: the deferred-disposal list, then the reset.
    Garbage.Clear();
    ResetScene3D();
    EXPECT_EQ(lua.Object<TOGL_FrameBuffer>("fb"), nullptr);
    EXPECT_EQ(lua.Object<TNewtonWorld>("w"), nullptr);
    EXPECT_EQ(lua.Object<TKRAM3_VBSP>("lv"), nullptr);
    EXPECT_EQ(lua.Object<TKRAM3_MemoryChunk>("m"), nullptr);
    EXPECT_EQ(lua.Number("select(1, OGL_TEXTURE_GET_WH(tex))"), 0);
    EXPECT_EQ(lua.Text("NEWTON_COLLISION_CREATE_SPHERE(w, 1, 0)"), "0");
    EXPECT_EQ(Garbage.Count(), 0u);
}

TEST_F(OGLLua, RotationTakesTheAngleLast) {
    lua.Run("OGL_MM_IDENTITY(); OGL_MM_ROTATE(0, 1, 0, 90)");
    EXPECT_EQ(OGL->ModelMatrix(), RotationMatrix(0, 1, 0, 90));
    lua.Run("OGL_MM_PUSH(); OGL_MM_TRANSLATE(1, 2, 3); OGL_MM_PULL()");
    EXPECT_EQ(OGL->ModelMatrix(), RotationMatrix(0, 1, 0, 90));
    lua.Run("OGL_MM_SET({1,0,0,0, 0,1,0,0, 0,0,1,0, 4,5,6,1})");
    EXPECT_EQ(OGL->ModelMatrix(), TranslationMatrix(4, 5, 6));
}

// A script pushing in a loop fills the matrix stack; the first refused push is reported, and
// the script's pulls still come back down to the matrix it saved first.
TEST_F(OGLLua, PushesBeyondTheMatrixStackAreReportedOnce) {
    static std::vector<std::string> reports;
    reports.clear();
    const TSError_Callback saved = SError_Callback;
    SError_Callback = [](const std::string& type, const std::string& message, void*) {
        reports.push_back(type + " - " + message);
    };
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT, false);
    lua.Run("OGL_MM_IDENTITY(); OGL_MM_TRANSLATE(7, 0, 0)"
            " for i = 1, 100000 do OGL_MM_PUSH(); OGL_MM_TRANSLATE(0, 1, 0) end");
    EXPECT_EQ(OGL->MatrixStack().Count(), TO3_Stack::kMaxDepth);
    EXPECT_LE(OGL->MatrixStack().Size(), TO3_Stack::kMaxDepth);
    EXPECT_EQ(reports,
              (std::vector<std::string>{"OGL_MM_PUSH - the matrix stack is full (1024 entries)"}));
    lua.Run("for i = 1, 100000 do OGL_MM_PULL() end");
    EXPECT_EQ(OGL->ModelMatrix(), TranslationMatrix(7, 0, 0));
    EXPECT_EQ(OGL->MatrixStack().Count(), 0);
    SError_Callback = saved;
}

// A frame buffer the driver cannot hold (no pixels, beyond its largest size, more samples than
// it has) is a failed creation: "0", and nothing of it stays behind.
TEST_F(OGLLua, FrameBuffersBeyondTheDriverAreNone) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const std::string beyond = std::to_string(int64_t(maxSize) + 1);
    const char* sizes[] = {"0, 4", "4, 0", "-1, 4", "1073741824, 1073741824", "100000, 100000"};
    for (const char* size : sizes) {
        EXPECT_EQ(lua.Text(std::string("OGL_FBO_CREATE(") + size + ", true, true, 0)"), "0")
            << size;
        EXPECT_EQ(lua.Text(std::string("OGL_FBO_CREATE(") + size + ", false, false, 4)"), "0")
            << size;
        EXPECT_EQ(lua.Text(std::string("OGL_FBO_CREATE_DEPTH(") + size + ", true, 0)"), "0")
            << size;
    }
    EXPECT_EQ(lua.Text("OGL_FBO_CREATE(" + beyond + ", 4, false, false, 0)"), "0");
    EXPECT_EQ(lua.Text("OGL_FBO_CREATE_DEPTH(4, " + beyond + ", false, 0)"), "0");
    EXPECT_EQ(lua.Text("OGL_FBO_CREATE(4, 4, false, false, 255)"), "0");
    EXPECT_EQ(Garbage.Count(), 0u);
    lua.Run("fb = OGL_FBO_CREATE(4, 4, false, false, 0); d = OGL_FBO_CREATE_DEPTH(4, 4, false, 0)");
    EXPECT_NE(lua.Text("fb"), "0");
    EXPECT_NE(lua.Text("d"), "0");
    lua.Run("OGL_FBO_FREE(fb); OGL_FBO_FREE(d)");
}

// An empty texture of a size beyond the driver's largest (or negative) still gives a handle,
// of no OpenGL texture, which binds, frees and leaves nothing behind.
TEST_F(OGLLua, EmptyTexturesBeyondTheDriverHaveNoName) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const std::string beyond = std::to_string(int64_t(maxSize) + 1);
    const std::string sizes[] = {"1073741824, 1073741824", "100000, 100000", beyond + ", 1",
                                 "1, " + beyond, "-5, 4"};
    for (const std::string& size : sizes) {
        lua.Run("t = OGL_TEXTURE_NEW(" + size + ", 6408, true)");
        EXPECT_NE(lua.Text("t"), "0") << size;
        EXPECT_EQ(lua.Number("OGL_TEXTURE_GET_ID(t)"), 0) << size;
        lua.Run("OGL_TEXTURE_BIND(t); OGL_TEXTURE_FREE(t)");
    }
    lua.Run("t = OGL_TEXTURE_NEW(8, 4, 6408, true)");
    EXPECT_NE(lua.Number("OGL_TEXTURE_GET_ID(t)"), 0);
    EXPECT_EQ(lua.Number("select(2, OGL_TEXTURE_GET_WH(t))"), 4);
    lua.Run("OGL_TEXTURE_FREE(t)");
}

// Every function of the toolkit given arguments of the wrong kind, count or size: each call
// returns (a Lua error at most) and the Lua state stays usable.
TEST_F(OGLLua, WrongArgumentsNeitherCrashNorCorruptTheState) {
    lua.Run("names = {} for k, v in pairs(_G) do if type(v) == 'function' and"
            " (k:find('^OGL_') or k:find('^MATRIX_') or k:find('^NEWTON_') or"
            " k:find('^BINARYMODEL_') or k == 'VECTOR_SET' or k == 'KGUI_DRAWELEMENT') then"
            " names[#names + 1] = k end end table.sort(names)");
    EXPECT_GT(lua.Number("#names"), 100);
    lua.Run("fb = OGL_FBO_CREATE(4, 4, true, false, 0)");
    lua.Run("w = NEWTON_WORLD_CREATE()");
    lua.Run("argsets = { {}, {nil, nil, nil}, {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}},"
            " {'x', 'y', 'z', 'w', '', 'q', 'r', 's', 't', 'u'}, {true, false, true, false},"
            " {2^40, -2^40, 2^63, -1, 1e300, -1e300, 0/0, 1/0, -1/0, 3},"
            " {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {fb, fb, fb, fb, fb, fb}, {w, w, w, w},"
            " {print, print}, {'0', '0', '0', '0', '0', '0', '0', '0', '0', '0'},"
            " {{1, 2, 'a', {}, 3}, 5, {n = 1}, 2} }");
    lua.Run("failed = 0 for _, name in ipairs(names) do"
            " if name ~= 'NEWTON_WORLD_DESTROY' and name ~= 'OGL_FBO_FREE' then"
            " for _, a in ipairs(argsets) do"
            " if not pcall(_G[name], table.unpack(a, 1, 10)) then failed = failed + 1 end"
            " end end end");
    lua.Run("OGL_FBO_END(fb); OGL_MM_IDENTITY(); OGL_VM_IDENTITY()");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    while (glGetError() != GL_NO_ERROR) {
    }
    // The state still computes.
    EXPECT_EQ(lua.Number("select(2, MATRIX_GET_TRANSFORM(MATRIX_TRANSFORM(MATRIX_IDENTITY(), 1,"
                         " 2, 3)))"),
              2);
    lua.Run("OGL_FBO_FREE(fb); NEWTON_WORLD_DESTROY(w)");
}

} // namespace
} // namespace kelm
