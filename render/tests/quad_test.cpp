// The quad renderer on the software context: the shader chosen by version, quads read back at
// their pixels, the uniform cache and the rotation group.
#include "gl_fixture.h"
#include "platform/dialog.h"

#include <epoxy/gl.h>

namespace kelm::test {
namespace {

using QuadTest = GLTest;

TEST(QuadShaderChoice, FollowsTheContextVersion) {
    struct Case {
        uint8_t major, minor;
        const char* name;
    } cases[] = {
        {2, 1, "shaders\\quad120"}, {3, 0, "shaders\\quad130"}, {3, 2, "shaders\\quad130"},
        {3, 3, "shaders\\quad330"}, {4, 0, "shaders\\quad130"}, {4, 2, "shaders\\quad130"},
        {4, 3, "shaders\\quad330"}, {4, 5, "shaders\\quad330"}, {1, 5, "shaders\\quad120"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TOGL::QuadShaderName(TOGLVer{c.major, c.minor, 0, 0}), c.name)
            << int(c.major) << "." << int(c.minor);
}

// Draws a red textured quad and a green plain quad and finds them at their pixels.
void DrawTwoQuadsAndCheck() {
    const int32_t w = OGL->GetWidth(), h = OGL->GetHeight();
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, false);
    OGL->QuadBegin2D(0, 0);
    // A 2 x 2 texture: bottom row red/blue, top row white/black (rows bottom first in GL).
    const uint8_t px[16] = {255, 0, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
    uint32_t tex = OGL->CreateTexture(2, 2, GL_RGBA, GL_RGBA, px, false, true, false);
    MainShaderUse();
    glBindTexture(GL_TEXTURE_2D, tex);
    OGL->QuadRender(10, 10, 40, 40, 0, 0, 1, 1, false, false);
    // Mirrored left to right: blue now at the bottom left.
    OGL->QuadRender(60, 10, 40, 40, 0, 0, 1, 1, true, false);
    // A solid panel given with a top-left origin.
    DrawColouredQuadRGBA(120, 0, 30, 20, 0, 1, 0, 1);
    auto at = [](int x, int y) { return GLTest::Pixel(x, y); };
    auto red = at(15, 15), white = at(15, 45), blue = at(45, 15), mirrored = at(65, 15);
    auto panel = at(130, h - 10), outside = at(130, h - 30), background = at(w - 5, 5);
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[2], 0);
    EXPECT_EQ(white[1], 255);
    EXPECT_EQ(blue[2], 255);
    EXPECT_EQ(blue[0], 0);
    EXPECT_EQ(mirrored[2], 255);
    EXPECT_EQ(mirrored[0], 0);
    EXPECT_EQ(panel[0], 0);
    EXPECT_EQ(panel[1], 255);
    EXPECT_EQ(outside[1], 58);
    EXPECT_EQ(background[2], 73);
    glDeleteTextures(1, &tex);
    OGL->QuadEnd2D();
}

TEST_F(QuadTest, TheContextsOwnShaderDrawsTexturedAndColouredQuads) {
    platform::ScopedDialogScript boxes;
    DrawTwoQuadsAndCheck();
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
    ASSERT_NE(OGL->QuadShader(), nullptr);
    EXPECT_EQ(OGL->QuadShader()->VS()->FileName(), TOGL::QuadShaderName(OGL->Version()) + ".vglsl");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(QuadTest, EveryShippedQuadShaderDrawsTheSame) {
    // The other versions' pairs are data too: each must compile here and draw a tinted quad
    // from the renderer's unit square.
    OGL->QuadBegin2D(0, 0);
    for (TOGLVer v : {TOGLVer{2, 1, 0, 0}, TOGLVer{3, 0, 0, 0}, TOGLVer{3, 3, 0, 0}}) {
        SCOPED_TRACE(TOGL::QuadShaderName(v));
        platform::ScopedDialogScript boxes;
        TGLSL_Program program;
        TOGL::ShaderLoadFromFileSystem(program, TOGL::QuadShaderName(v));
        EXPECT_TRUE(program.Error().empty()) << program.Error();
        EXPECT_TRUE(boxes.Boxes().empty());
        OGL->BeginFrame(GL_COLOR_BUFFER_BIT, false);
        OGL->Begin2D(0, 0);
        program.Use();
        program.SetMatrixs();
        program.SetUniform4F(program.GetLocation("QS"), 20, 20, 50, 50);
        program.SetUniform4F(program.GetLocation("TO"), 0, 0, 1, 1);
        program.SetUniform4F(program.GetLocation("col"), 0, 0, 1, 1);
        program.SetUniformI(program.GetLocation("typ"), SHADER_DEFAULT);
        program.SetUniformI(program.GetLocation("grayscale"), 0);
        glBindTexture(GL_TEXTURE_2D, OGL->FWhiteTex);
        OGL->QuadBindVBO();
        glDrawArrays(GL_TRIANGLES, 0, 6);
        auto inside = Pixel(40, 40), outside = Pixel(80, 80);
        EXPECT_EQ(inside[2], 255);
        EXPECT_EQ(inside[0], 0);
        EXPECT_EQ(outside[2], 73);
    }
    OGL->QuadEnd2D();
}

TEST_F(QuadTest, RepeatedUniformsAreSentOnce) {
    OGL->QuadBegin2D(0, 0);
    QuadUploadCounts = {};
    OGL->QuadColour4f(0.5f, 0.5f, 0.5f, 1);
    OGL->QuadColour4f(0.5f, 0.5f, 0.5f, 1);
    EXPECT_EQ(QuadUploadCounts.col, 1);
    // Rebinding resets the cache to white: white is not sent, the next colour is.
    OGL->QuadBindShader();
    OGL->QuadColour4f(1, 1, 1, 1);
    EXPECT_EQ(QuadUploadCounts.col, 1);
    OGL->QuadColour4f(0.5f, 0.5f, 0.5f, 1);
    EXPECT_EQ(QuadUploadCounts.col, 2);
    OGL->QuadUserData(0.5f, 0.58f);
    OGL->QuadUserData(0.5f, 0.5f);
    EXPECT_EQ(QuadUploadCounts.ud, 2);
    OGL->QuadUserDataI(0, 0);
    EXPECT_EQ(QuadUploadCounts.udi, 0);
    OGL->QuadGrayscale(false);
    OGL->QuadGrayscale(true);
    EXPECT_EQ(QuadUploadCounts.gray, 1);
    OGL->QuadType(SHADER_DEFAULT);
    OGL->QuadType(SHADER_GRADIENT);
    EXPECT_EQ(QuadUploadCounts.typ, 1);
    OGL->QuadColour2_3f(1, 1, 1);
    EXPECT_EQ(QuadUploadCounts.col2, 0);
    OGL->QuadGrayscale(false);
    OGL->QuadEnd2D();
}

TEST_F(QuadTest, FlipsMirrorTheTextureRectangle) {
    OGL->QuadBegin2D(0, 0);
    OGL->QuadRender(0, 0, 10, 10, 0, 0, 1, 1, true, false);
    EXPECT_EQ(OGL->LastTO, (std::array<float, 4>{1, 0, -1, 1}));
    OGL->QuadRender(0, 0, 10, 10, 0.25f, 0.5f, 0.5f, 0.25f, false, true);
    EXPECT_EQ(OGL->LastTO, (std::array<float, 4>{0.25f, 0.75f, 0.5f, -0.25f}));
    EXPECT_EQ(OGL->LastQS, (std::array<float, 4>{0, 0, 10, 10}));
    OGL->QuadEnd2D();
}

TEST_F(QuadTest, RotationGroupsTurnAboutTheParent) {
    OGL->QuadBegin2D(0, 0);
    // Angle 0: nothing turns and quads keep their plain rectangles.
    OGL->SetRotation(0, 0, 1, 0, false);
    OGL->QuadRender(10, 20, 30, 40, 0, 0, 1, 1, false, false);
    EXPECT_EQ(OGL->LastQS, (std::array<float, 4>{10, 20, 30, 40}));
    EXPECT_EQ(OGL->LastFirstVertex, 0);

    // A flipped group: the parent is centred on its middle and drawn mirrored; a child at
    // parent-relative X 10, width 20 inside a width-100 parent lands at 70 before centring.
    const TMatrix4f model = OGL->ModelMatrix();
    const TMatrix4f proj = OGL->ProjMatrix();
    OGL->SetRotation(0, 0, 1, 30, true);
    OGL->QuadRender(100, 100, 100, 60, 0, 0, 1, 1, false, false);
    EXPECT_EQ(OGL->LastFirstVertex, 6);
    const float pw = OGL->LastQS[2], ph = OGL->LastQS[3];
    EXPECT_NEAR(OGL->LastQS[0], -pw / 2, 1e-4);
    EXPECT_NEAR(OGL->LastQS[1], -ph / 2, 1e-4);
    OGL->QuadRender(110, 100, 20, 60, 0, 0, 1, 1, false, false);
    // Work in the parent's units: parent width pw stands for 100 pixels.
    const float scale = pw / 100.0f;
    EXPECT_NEAR(OGL->LastQS[0], 70 * scale - pw / 2, 1e-3);
    EXPECT_NEAR(OGL->LastQS[2], 20 * scale, 1e-3);
    // The renderer's matrices are back as they were after each rotated quad.
    EXPECT_EQ(OGL->ModelMatrix(), model);
    EXPECT_EQ(OGL->ProjMatrix(), proj);
    OGL->SetRotation(0, 0, 1, 0, false);
    OGL->QuadEnd2D();
}

TEST_F(QuadTest, RotatedParentIsDrawnTurned) {
    // A tall thin parent turned by 90 degrees becomes wide: pixels left and right of its centre
    // are covered, those above and below are not.
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, false);
    OGL->QuadBegin2D(0, 0);
    DefaultShaderUse();
    OGL->QuadColour4f(1, 0, 0, 1);
    glBindTexture(GL_TEXTURE_2D, OGL->FWhiteTex);
    OGL->SetRotation(0, 0, 1, 90, false);
    const float cx = kWidth / 2.0f, cy = kHeight / 2.0f;
    OGL->QuadRender(cx - 10, cy - 60, 20, 120, 0, 0, 1, 1, false, false);
    OGL->SetRotation(0, 0, 1, 0, false);
    EXPECT_EQ(Pixel(int(cx) - 50, int(cy))[0], 255);
    EXPECT_EQ(Pixel(int(cx) + 50, int(cy))[0], 255);
    EXPECT_EQ(Pixel(int(cx), int(cy) + 50)[0], 58);
    MainShaderUse();
    OGL->QuadEnd2D();
}

} // namespace
} // namespace kelm::test
