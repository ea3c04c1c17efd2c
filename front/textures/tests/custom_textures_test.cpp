// Script-drawn textures: ids, boxes, lines and colours as the scripts' functions draw them, and
// a texture whose buffer is finished.
#include "front/textures/custom_textures.h"
#include "lua/lua_register.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>

namespace kelm {
namespace {

// Runs short Lua scripts against the texture functions, registered under their three prefixes in a
// fresh Lua state, then looks at TexList and the pixel buffers from C++. Script globals such as t
// last from one Run to the next within a test, because the state is shared. TexList outlives a
// test, so TearDown empties it, and the first texture of the next test gets id 0 again.
class CustomTextures : public ::testing::Test {
protected:
    void SetUp() override {
        LUA_Register_CustomTexturesAPI();
        L = luaL_newstate();
        luaL_openlibs(L);
        for (const char* prefix : {"APP_CTEXAPI_", "QV_CTEXAPI_", "CTEXAPI_"})
            for (const char* op : {"NEWTEXTURE", "FREETEXTURE", "UPLOADTEXTURE", "FINISHTEXTURE",
                                   "SETELEMENT", "DRAWBOX", "DRAWLINE"}) {
                const std::string name = std::string(prefix) + op;
                TLuaApiFunction f = GetLuaApiFunction(name);
                ASSERT_NE(f, nullptr) << name;
                lua_register(L, name.c_str(), f);
            }
    }
    void TearDown() override {
        lua_close(L);
        FreeCustomTextures();
    }
    // On an error luaL_dostring leaves the message on top of the stack, where the failure text
    // reads it. The ASSERT leaves only Run, so the calling test goes on after a failure.
    void Run(const std::string& code) {
        ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
    }
    // The row of the texture as 1 for a set pixel and 0 for an empty one.
    std::string Row(int32_t id, int32_t y) {
        // The id must name a living texture, as the pointer is used unchecked. A pixel counts as
        // set when any of its 32 bits is, so the drawing cases use colours other than zero.
        const TCustTexture* t = GetCTex(id);
        std::string out;
        for (int32_t x = 0; x < t->AW; ++x)
            out += CustomTexturePixel(*t, x, y) ? '1' : '0';
        return out;
    }
    lua_State* L = nullptr;
};

TEST_F(CustomTextures, IdsAreTheSmallestFreeOnes) {
    Run("a = APP_CTEXAPI_NEWTEXTURE(4, 4) b = QV_CTEXAPI_NEWTEXTURE(2, 2)");
    // Freeing id 0 leaves only 1 in use, so the next texture takes 0; its width of 3 shows that it
    // is the new one.
    Run("CTEXAPI_FREETEXTURE(a) c = APP_CTEXAPI_NEWTEXTURE(3, 1)");
    Run("assert(a == 0 and b == 1 and c == 0)");
    EXPECT_EQ(GetCTex(0)->AW, 3);
    // Sizes outside 0..65535 are refused and leave the list as it was.
    Run("assert(APP_CTEXAPI_NEWTEXTURE(70000, 2) == -1)");
    Run("assert(APP_CTEXAPI_NEWTEXTURE(2, -1) == -1)");
    // So are sizes whose buffer would be gigabytes; a long thin texture is still made.
    Run("assert(APP_CTEXAPI_NEWTEXTURE(65535, 65535) == -1)");
    // 4097 x 4096 is 16781312 pixels, one row of 4096 over the limit of 16777216, though both
    // sides are allowed.
    Run("assert(APP_CTEXAPI_NEWTEXTURE(4097, 4096) == -1)");
    EXPECT_EQ(TexList.size(), 2u);
    // Ids 0 and 1 are still taken, so this one gets 2. Its 131070 pixels are far below the limit.
    Run("d = APP_CTEXAPI_NEWTEXTURE(65535, 2) assert(d == 2)");
    EXPECT_EQ(GetCTex(2)->Buffer.size(), 65535u * 2 * 4);
}

TEST_F(CustomTextures, BoxesAndLinesSetTheirPixels) {
    // The expected text has one digit for each of the 12 columns of the named row.
    struct Case {
        const char* name;
        const char* draw;
        int32_t row;
        const char* expected;
    };
    // A line takes as many steps as its rounded length, at least one, and leaves out its end
    // point: (0,0) to (10,0) is 10 steps, x = 0 to 9. From x = -3 to 3 the 6 steps reach -3 to 2,
    // so columns 0 to 2 are set. The box at y = -2000000000 walks only its rows 2000000000 to
    // 2000000003, which are the buffer's rows 0 to 3.
    const Case cases[] = {
        {"box at x = -1 draws nothing", "APP_CTEXAPI_DRAWBOX(t, -1, 0, 5, 2, 255, 0, 0, 255)", 0,
         "000000000000"},
        {"box at AW - 2, width 10, stops at the edge",
         "APP_CTEXAPI_DRAWBOX(t, 10, 1, 10, 1, 255, 0, 0, 255)", 1, "000000000011"},
        {"box rows below the buffer are skipped", "APP_CTEXAPI_DRAWBOX(t, 2, 2, 2, 9, 1, 1, 1, 1)",
         3, "001100000000"},
        {"zero width draws nothing", "APP_CTEXAPI_DRAWBOX(t, 0, 0, 0, 4, 1, 1, 1, 1)", 0,
         "000000000000"},
        {"line (0,0) to (10,0) sets 0..9", "APP_CTEXAPI_DRAWLINE(t, 0, 0, 10, 0, 9, 9, 9, 9)", 0,
         "111111111100"},
        {"line (10,0) to (0,0) sets 10 down to 1",
         "APP_CTEXAPI_DRAWLINE(t, 10, 0, 0, 0, 9, 9, 9, 9)", 0, "011111111110"},
        {"a point line sets its pixel", "APP_CTEXAPI_DRAWLINE(t, 5, 2, 5, 2, 9, 9, 9, 9)", 2,
         "000001000000"},
        {"a line leaving the buffer keeps its inside part",
         "APP_CTEXAPI_DRAWLINE(t, -3, 1, 3, 1, 9, 9, 9, 9)", 1, "111000000000"},
        // Sizes of billions draw their inside part at once.
        {"a box billions of rows high",
         "APP_CTEXAPI_DRAWBOX(t, 2, -2000000000, 1, 2147483647, 9, 9, 9, 9)", 3, "001000000000"},
        {"a line billions of pixels long across the buffer",
         "APP_CTEXAPI_DRAWLINE(t, -2000000000, 1, 2000000000, 1, 9, 9, 9, 9)", 1, "111111111111"},
        {"a line billions of pixels long down the buffer",
         "APP_CTEXAPI_DRAWLINE(t, 5, -2000000000, 5, 2000000000, 9, 9, 9, 9)", 2, "000001000000"},
        {"a line billions of pixels long that misses the buffer",
         "APP_CTEXAPI_DRAWLINE(t, -2000000000, 9, 2000000000, 9, 9, 9, 9, 9)", 3, "000000000000"},
    };
    for (const Case& c : cases) {
        Run(std::string("t = APP_CTEXAPI_NEWTEXTURE(12, 4) ") + c.draw);
        lua_getglobal(L, "t");
        const int32_t id = int32_t(lua_tonumber(L, -1));
        lua_pop(L, 1);
        EXPECT_EQ(Row(id, c.row), c.expected) << c.name;
        // The next case then starts with a new, zero-filled buffer and no pixels left from this
        // one.
        Run("APP_CTEXAPI_FREETEXTURE(t)");
    }
}

TEST_F(CustomTextures, ColoursAreClampedAndStoredBlueGreenRedAlpha) {
    // Red 300 is clamped to 255 and blue -5 to 0; green 16 is 0x10 and alpha 128 is 0x80. Packed
    // with alpha highest this is 0x80FF1000, and stored low byte first it gives the bytes 00 10 FF
    // 80.
    Run("t = APP_CTEXAPI_NEWTEXTURE(2, 1) APP_CTEXAPI_DRAWBOX(t, 0, 0, 1, 1, 300, 16, -5, 128)");
    const TCustTexture* t = GetCTex(0);
    EXPECT_EQ(CustomTexturePixel(*t, 0, 0), 0x80FF1000u);
    EXPECT_EQ(t->Buffer[0], 0x00);
    EXPECT_EQ(t->Buffer[1], 0x10);
    EXPECT_EQ(t->Buffer[2], 0xFF);
    EXPECT_EQ(t->Buffer[3], 0x80);
}

TEST_F(CustomTextures, AFinishedTextureTakesNoMoreDrawingButCanStillBeFreed) {
    Run("t = APP_CTEXAPI_NEWTEXTURE(4, 4) APP_CTEXAPI_FINISHTEXTURE(t)");
    // Drawing and uploading stop at the missing buffer. With no renderer the texture has no OpenGL
    // name either, so SETELEMENT returns before it looks for element 12345.
    Run("APP_CTEXAPI_DRAWBOX(t, 0, 0, 4, 4, 1, 1, 1, 1) APP_CTEXAPI_DRAWLINE(t, 0, 0, 3, 3, 1, 1, "
        "1, 1) APP_CTEXAPI_UPLOADTEXTURE(t) APP_CTEXAPI_SETELEMENT(t, 12345)");
    EXPECT_FALSE(GetCTex(0)->HasBuffer);
    // An id that no texture has does nothing, and so do numbers beyond 32 bits.
    Run("APP_CTEXAPI_DRAWBOX(7, 0, 0, 4, 4, 1, 1, 1, 1) APP_CTEXAPI_FREETEXTURE(1e12)");
    // Freeing goes by id and does not need the buffer; a finished texture stays in TexList until
    // then.
    Run("APP_CTEXAPI_FREETEXTURE(t)");
    EXPECT_TRUE(TexList.empty());
}

} // namespace
} // namespace kelm
