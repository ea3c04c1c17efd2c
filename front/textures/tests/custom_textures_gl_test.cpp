// Script-drawn textures on Mesa's software OpenGL: an upload puts the buffer's pixels into the
// texture and leaves the renderer's one-byte row unpacking as it found it, so the next texture of
// three-byte pixels with an odd row length loads unskewed.
#include "front/textures/custom_textures.h"
#include "gl_fixture.h"
#include "lua/lua_register.h"

#include <epoxy/gl.h>
#include <lua.hpp>
#include <vector>

namespace kelm {
namespace {

class CustomTexturesGL : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        LUA_Register_CustomTexturesAPI();
        L = luaL_newstate();
        for (const char* op : {"NEWTEXTURE", "DRAWBOX", "UPLOADTEXTURE"}) {
            const std::string name = std::string("CTEXAPI_") + op;
            lua_register(L, name.c_str(), GetLuaApiFunction(name));
        }
    }
    void TearDown() override {
        lua_close(L);
        FreeCustomTextures();
    }
    lua_State* L = nullptr;
};

TEST_F(CustomTexturesGL, AnUploadFillsTheTextureAndKeepsTheRowUnpacking) {
    ASSERT_EQ(luaL_dostring(L, "t = CTEXAPI_NEWTEXTURE(4, 4) CTEXAPI_DRAWBOX(t, 0, 0, 4, 4, 10, "
                               "20, 30, 255) CTEXAPI_UPLOADTEXTURE(t)"),
              0)
        << lua_tostring(L, -1);
    const TCustTexture* t = GetCTex(0);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->ID, 0u);
    std::vector<uint8_t> px(size_t(t->AW) * t->AH * 4);
    glBindTexture(GL_TEXTURE_2D, t->ID);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    EXPECT_EQ(px[0], 10);
    EXPECT_EQ(px[1], 20);
    EXPECT_EQ(px[2], 30);
    GLint unpack = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    EXPECT_EQ(unpack, 1);
    // Three pixels of three bytes a row: rows of 9 bytes, read back as they were given.
    const uint8_t rgb[18] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    const uint32_t name = OGL->CreateTexture(3, 2, GL_RGB, GL_RGB, rgb, false, true, false);
    uint8_t back[18] = {};
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back);
    glDeleteTextures(1, &name);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 18), std::vector<uint8_t>(rgb, rgb + 18));
}

} // namespace
} // namespace kelm
