// The scripts' OpenGL functions on Mesa's software OpenGL: frames begun with and without
// clearing, handles that name nothing, frame buffers' clear colour and pixel copies, and the
// model matrix driven with the angle last.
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

} // namespace
} // namespace kelm
