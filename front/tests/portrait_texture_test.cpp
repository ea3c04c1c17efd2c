// A free-standing room portrait drawn from the demo face set into its own 80 x 100 texture on
// Mesa's software OpenGL: a face, not a blank picture, and a texture of its own each time.
#include "faces/face_types.h"
#include "faces/tests/demo_faces.h"
#include "front/multi_room.h"
#include "render/tests/gl_fixture.h"
#include "rules/random_streams.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace kelm {
namespace {

class PortraitTexture : public test::GLTest {
protected:
    static void SetUpTestSuite() {
        GLTest::SetUpTestSuite();
        test::OpenDemoFaces();
    }
    static void TearDownTestSuite() {
        test::CloseDemoFaces();
        GLTest::TearDownTestSuite();
    }
};

TEST_F(PortraitTexture, APortraitIsDrawnIntoATextureOfItsOwn) {
    set_randseed(TRandStream::xichty, 4321);
    std::array<int32_t, 14> parts{};
    parts[C_Vlasy - 1] = 1;
    const uint32_t a = GetXichtPortraitTexture(1, 3, false, parts);
    const uint32_t b = GetXichtPortraitTexture(0, 1, true, parts);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    glBindTexture(GL_TEXTURE_2D, a);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 100);
    std::vector<uint8_t> texels(size_t(w) * size_t(h) * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < texels.size(); i += 4)
        colours.insert(uint32_t(texels[i]) << 16 | uint32_t(texels[i + 1]) << 8 | texels[i + 2]);
    EXPECT_GT(colours.size(), 20u) << "a face has many shades";
    const GLuint both[] = {a, b};
    glDeleteTextures(2, both);
}

} // namespace
} // namespace kelm
