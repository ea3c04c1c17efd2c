// The OpenGL renderer on Mesa's software context: frames, projections, matrices, textures and
// buffers, read back from the pixels and the GL state.
#include "gl_fixture.h"
#include "platform/display/gl.h"
#include "render/framebuffer.h"
#include "render/hires_timer.h"

#include <cstdlib>
#include <epoxy/gl.h>
#include <unistd.h>

namespace kelm::test {
namespace {

using OglTest = GLTest;

TEST_F(OglTest, TheFirstFrameShowsTheClearColourAndTheContextIsReadable) {
    // Init clears and presents one frame: the front buffer holds 58, 58, 73.
    glReadBuffer(GL_FRONT);
    auto p = Pixel(kWidth / 2, kHeight / 2);
    glReadBuffer(GL_BACK);
    EXPECT_EQ(p[0], 58);
    EXPECT_EQ(p[1], 58);
    EXPECT_EQ(p[2], 73);
    EXPECT_GE(OGL->Version().Major, 2);
    EXPECT_EQ(OGL->FGLR8, OGL->Version().Major >= 3 ? GL_ENUM_R8 : GL_ENUM_RGB);
    EXPECT_NE(OGL->FWhiteTex, 0u);
    EXPECT_NE(OGL->FBlackTex, 0u);
    EXPECT_NE(OGL->FDefTex, 0u);
    GLint align = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &align);
    EXPECT_EQ(align, 1);
    EXPECT_FALSE(OGL->GetVSync());
}

TEST_F(OglTest, BuiltInTexturesHoldTheirPixels) {
    uint8_t px[64 * 64 * 3];
    glBindTexture(GL_TEXTURE_2D, OGL->FDefTex);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, px);
    auto at = [&](int x, int y) { return px[(y * 64 + x) * 3]; };
    EXPECT_EQ(at(10, 0), 0);
    EXPECT_EQ(at(10, 1), 0);
    EXPECT_EQ(at(10, 2), 255);
    EXPECT_EQ(at(62, 30), 0);
    EXPECT_EQ(at(63, 30), 0);
    EXPECT_EQ(at(61, 30), 255);
    GLint min = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    EXPECT_EQ(min, GL_LINEAR_MIPMAP_LINEAR);
    glBindTexture(GL_TEXTURE_2D, OGL->FBlackTex);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0] + px[11], 0);
}

TEST_F(OglTest, ResizeWithZeroHeightStoresOneAndTheAspectOfTheWidth) {
    OGL->Resize(800, 0);
    EXPECT_EQ(OGL->GetWidth(), 800);
    EXPECT_EQ(OGL->GetHeight(), 1);
    const TMatrix4f& p = OGL->ProjMatrix();
    // x scale = y scale / aspect.
    EXPECT_NEAR(p.m[1][1] / p.m[0][0], 800.0, 0.01);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 800);
    EXPECT_EQ(vp[3], 1);
    OGL->FViewportRect = {10, 20, 100, 50};
    OGL->Resize(kWidth, kHeight);
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[0], 10);
    EXPECT_EQ(vp[1], 20);
    EXPECT_EQ(vp[2], 100);
    EXPECT_EQ(vp[3], 50);
}

TEST_F(OglTest, PerspectiveAppliesOnlyChangesUnlessForced) {
    OGL->MMTranslate(1, 2, 3);
    OGL->Perspective(OGL->FFOV, 2.0, OGL->FzNear, OGL->FzFar, true, false);
    EXPECT_FLOAT_EQ(OGL->ModelMatrix().m[3][0], 1); // nothing happened
    OGL->Perspective(OGL->FFOV, 2.0, OGL->FzNear, 100.0, false, false);
    EXPECT_EQ(OGL->ModelMatrix(), IdentityMatrix());
    EXPECT_EQ(OGL->FzFar, 40000.0); // not saved
    EXPECT_EQ(OGL->ProjMatrix(), PerspectiveMatrix(45, 2.0, 0.1, 100.0));
    OGL->MMTranslate(1, 2, 3);
    OGL->Perspective(OGL->FFOV, 1.0, OGL->FzNear, OGL->FzFar, false, true);
    EXPECT_EQ(OGL->ModelMatrix(), IdentityMatrix());
    OGL->Perspective(60, 1.0, 1.0, 500.0, true, false);
    EXPECT_EQ(OGL->FFOV, 60.0);
    EXPECT_EQ(OGL->FzFar, 500.0);
    OGL->Perspective(45, 1.0, 0.1, 40000.0, true, false);
}

TEST_F(OglTest, Begin2DInsideAFrameBufferUsesTheFrameBufferSize) {
    TOGL_FrameBuffer fbo(256, 256, false, false, 0);
    ASSERT_FALSE(fbo.HasFailed());
    fbo.BeginFBO();
    EXPECT_EQ(OGL->GetWidth(), 256);
    EXPECT_EQ(OGL->GetHeight(), 256);
    OGL->Begin2D(0, 0);
    EXPECT_EQ(OGL->ProjMatrix(), OrthoMatrix(0, 256, 0, 256, -1, 1));
    // The corner (256, 256) lands on the clip-space corner (1, 1).
    TVector4f corner = VectorTransform({256, 256, 0, 1}, OGL->ProjMatrix());
    EXPECT_FLOAT_EQ(corner[0], 1);
    EXPECT_FLOAT_EQ(corner[1], 1);
    fbo.EndFBO();
    EXPECT_EQ(OGL->GetWidth(), kWidth);
    OGL->End2D();
}

TEST_F(OglTest, MatrixStackPullsIdentityWhenEmptyAndKeepsItsStorageAcrossFrames) {
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT, false);
    OGL->MMTranslate(5, 6, 7);
    OGL->MMPull();
    EXPECT_EQ(OGL->ModelMatrix(), IdentityMatrix());
    for (int i = 0; i < 11; ++i)
        OGL->MMPush();
    EXPECT_EQ(OGL->MatrixStack().Size(), 20);
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT, false);
    EXPECT_EQ(OGL->MatrixStack().Count(), 0);
    EXPECT_EQ(OGL->MatrixStack().Size(), 20);
    // Push and pull give back the saved matrix.
    OGL->MMTranslate(1, 0, 0);
    OGL->MMPush();
    OGL->MMScale(2, 2, 2);
    OGL->MMPull();
    EXPECT_EQ(OGL->ModelMatrix(), TranslationMatrix(1, 0, 0));
}

// A script that pushes in a loop: the stack stops at its depth, and every pull still matches
// its push - the refused ones take nothing off, the kept ones give back what they saved.
TEST_F(OglTest, MatrixStackStopsAtItsDepthAndKeepsPushesAndPullsPaired) {
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT, false);
    OGL->MMTranslate(1, 0, 0);
    constexpr int kPushes = 100000;
    const int kept = TO3_Stack::kMaxDepth;
    for (int i = 0; i < kPushes; ++i) {
        OGL->MMPush(); // saves the translation (1, i, 0)
        OGL->MMTranslate(0, 1, 0);
    }
    EXPECT_EQ(OGL->MatrixStack().Count(), kept);
    EXPECT_LE(OGL->MatrixStack().Size(), kept);
    for (int i = 0; i < kPushes - kept; ++i)
        OGL->MMPull();
    EXPECT_EQ(OGL->ModelMatrix(), TranslationMatrix(1, kPushes, 0));
    OGL->MMPull();
    EXPECT_EQ(OGL->ModelMatrix(), TranslationMatrix(1, kept - 1, 0));
    for (int i = 1; i < kept; ++i)
        OGL->MMPull();
    EXPECT_EQ(OGL->ModelMatrix(), TranslationMatrix(1, 0, 0));
    OGL->MMPull();
    EXPECT_EQ(OGL->ModelMatrix(), IdentityMatrix());
    // A new frame starts with an empty stack that takes pushes again.
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT, false);
    OGL->MMTranslate(3, 0, 0);
    OGL->MMPush();
    OGL->MMIdentity();
    OGL->MMPull();
    EXPECT_EQ(OGL->ModelMatrix(), TranslationMatrix(3, 0, 0));
}

TEST_F(OglTest, ModelTransformsComposeLikeTheFixedFunctionCalls) {
    OGL->MMIdentity();
    OGL->MMTranslate(10, 0, 0);
    OGL->MMRotate(0, 0, 1, 90);
    // glTranslate then glRotate: a vertex is rotated first, then moved.
    TVector4f v = VectorTransform({1, 0, 0, 1}, OGL->ModelMatrix());
    EXPECT_NEAR(v[0], 10, 1e-5);
    EXPECT_NEAR(v[1], 1, 1e-5);
    OGL->VMIdentity();
    OGL->VMTranslate(0, 0, -5);
    EXPECT_FLOAT_EQ(OGL->ViewMatrix().m[3][2], -5);
}

TEST_F(OglTest, FlipTextureReversesRowsForEveryPixelSize) {
    const uint8_t rgba[2 * 3 * 4] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                     4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6};
    auto out = OGL->FlipTexture(2, 3, rgba, GL_ENUM_RGBA);
    ASSERT_EQ(out.size(), 24u);
    EXPECT_EQ(out[0], 5); // row 2 first
    EXPECT_EQ(out[8], 3);
    EXPECT_EQ(out[16], 1);
    EXPECT_EQ(OGL->FlipTexture(2, 3, rgba, GL_ENUM_BGRA).size(), 24u);
    EXPECT_EQ(OGL->FlipTexture(4, 3, rgba, GL_ENUM_RED).size(), 12u);
    EXPECT_EQ(OGL->FlipTexture(4, 2, rgba, GL_ENUM_RGB).size(), 24u);
    EXPECT_TRUE(OGL->FlipTexture(2, 3, rgba, 0x1909 /* luminance */).empty());
    EXPECT_EQ(OGL->FlipTexture16(3, 2, rgba, GL_ENUM_RGB).size(), 12u);
    EXPECT_TRUE(OGL->FlipTexture16(3, 2, rgba, GL_ENUM_RGBA).empty());
}

TEST_F(OglTest, FlippedRgbTexturesKeepTheirContents) {
    // Two rows: red on top of blue in memory order.
    const uint8_t rgb[2 * 2 * 3] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
    uint32_t tex = OGL->CreateTexture(2, 2, GL_RGB, GL_RGB, rgb, true, true, false);
    uint8_t back[12] = {};
    glBindTexture(GL_TEXTURE_2D, tex);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(back[2], 255); // blue row first after the flip
    EXPECT_EQ(back[6], 255);
    glDeleteTextures(1, &tex);
}

TEST_F(OglTest, TextureParametersFollowTheVariant) {
    struct Case {
        bool linear, mip, clamp;
        GLint min, mag, wrap;
    } cases[] = {
        {false, false, false, GL_NEAREST, GL_NEAREST, GL_REPEAT},
        {false, true, true, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE},
        {true, false, true, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {true, true, false, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT},
    };
    const uint8_t px[4 * 4 * 4] = {};
    for (const Case& c : cases) {
        uint32_t tex =
            c.linear ? OGL->CreateTextureLinear(4, 4, GL_RGBA, GL_RGBA, px, false, c.clamp, c.mip)
                     : OGL->CreateTexture(4, 4, GL_RGBA, GL_RGBA, px, false, c.clamp, c.mip);
        GLint min = 0, mag = 0, wrap = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(mag, c.mag);
        EXPECT_EQ(wrap, c.wrap);
        glDeleteTextures(1, &tex);
    }
    // A 565 texture reads back as the colour it was given.
    const uint16_t red565[4] = {0xF800, 0xF800, 0xF800, 0xF800};
    uint32_t tex = OGL->CreateTexture16(2, 2, 0, 0, red565, true, false, false);
    uint8_t back[12];
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(back[0], 255);
    EXPECT_EQ(back[1], 0);
    glDeleteTextures(1, &tex);
}

TEST_F(OglTest, VertexBuffersSetTheirLayoutAndKeepLargerAllocations) {
    const float data[24] = {};
    auto vbo = OGL->CreateVBO(VAAT(vaatV) | VAAT(vaatT1) | VAAT(vaatC_3), sizeof data, data,
                              GL_DYNAMIC_DRAW);
    vbo->Bind();
    GLint enabled = 0, size = 0, stride = 0;
    void* pointer = nullptr;
    const int expectSize[3] = {3, 2, 3};
    const uintptr_t expectOffset[3] = {0, 12, 20};
    for (GLuint i = 0; i < 3; ++i) {
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        glGetVertexAttribPointerv(i, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        EXPECT_TRUE(enabled);
        EXPECT_EQ(size, expectSize[i]);
        EXPECT_EQ(stride, 32);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), expectOffset[i]);
    }
    GLint bytes = 0;
    vbo->Update(16, data);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    EXPECT_EQ(bytes, 96);
    EXPECT_EQ(vbo->Size(), 96);
    std::vector<float> more(40);
    vbo->Update(160, more.data());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    EXPECT_EQ(bytes, 160);
}

TEST_F(OglTest, FrameBuffersRestoreTheirMatricesAndClearWithTheirColour) {
    TOGL_FrameBuffer fbo(64, 32, true, true, 0);
    ASSERT_FALSE(fbo.HasFailed());
    EXPECT_EQ(fbo.ClearColour()[3], 0.0f); // transparent: alpha 0
    OGL->MMTranslate(3, 4, 5);
    const TMatrix4f model = OGL->ModelMatrix();
    const TMatrix4f proj = OGL->ProjMatrix();
    fbo.BeginFBO();
    EXPECT_TRUE(OGL->FBOActive());
    glClear(GL_COLOR_BUFFER_BIT);
    OGL->MMScale(9, 9, 9);
    OGL->Begin2D(0, 0);
    std::vector<uint8_t> bgra(64 * 32 * 4);
    fbo.CopyToBuffer(bgra.data());
    EXPECT_EQ(bgra[0], 73); // blue first
    EXPECT_EQ(bgra[2], 58);
    EXPECT_EQ(bgra[3], 0);
    // Ending through the renderer (as after a Lua error) runs the object's own end.
    OGL->FBOEnd(true);
    EXPECT_FALSE(OGL->FBOActive());
    EXPECT_EQ(OGL->ModelMatrix(), model);
    EXPECT_EQ(OGL->ProjMatrix(), proj);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    glEnable(GL_DEPTH_TEST);

    TOGL_Depth_FrameBuffer depth(32, 32, false, 0);
    EXPECT_FALSE(depth.HasFailed());
    // A multisampled buffer resolves into one of its own size (OpenGL refuses a scaled resolve).
    TOGL_FrameBuffer multi(64, 32, false, false, 4);
    EXPECT_FALSE(multi.HasFailed());
    multi.CopyToFBO(&fbo);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDisable(GL_DEPTH_TEST);
}

// Scripts choose the sizes: a target the driver cannot hold is never built, stays failed and
// is never switched to.
TEST_F(OglTest, FrameBuffersTheDriverCannotHoldStayFailedAndUnbound) {
    struct Case {
        int32_t w, h;
        uint8_t samples;
    };
    const Case cases[] = {{0, 16, 0}, {-4, 16, 0}, {16, 1 << 20, 0}, {16, 16, 255}};
    for (const Case& c : cases) {
        TOGL_FrameBuffer colour(c.w, c.h, false, false, c.samples);
        TOGL_Depth_FrameBuffer depth(c.w, c.h, false, c.samples);
        for (TOGL_Basic_FrameBuffer* fb : {static_cast<TOGL_Basic_FrameBuffer*>(&colour),
                                           static_cast<TOGL_Basic_FrameBuffer*>(&depth)}) {
            EXPECT_TRUE(fb->HasFailed()) << c.w << "x" << c.h << " " << int(c.samples);
            EXPECT_EQ(fb->ID(), 0u);
            fb->BeginFBO();
            EXPECT_FALSE(OGL->FBOActive());
            fb->EndFBO();
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(OglTest, FramesEndedInAFrameBufferAreKeptAndTheOthersPresented) {
    // What a logging run tells of a picture that never reaches the screen: a frame ended while a
    // script's frame buffer is bound is not shown, every other one is.
    TOGL_FrameBuffer fbo(16, 16, false, false, 0);
    ASSERT_FALSE(fbo.HasFailed());
    const uint64_t presented = OGL->FramesPresented(), kept = OGL->FramesKeptInFrameBuffer();
    struct Case {
        bool inFrameBuffer;
        uint64_t presented, kept;
    };
    const Case cases[] = {{false, 1, 0}, {true, 1, 1}, {true, 1, 2}, {false, 2, 2}};
    for (const Case& c : cases) {
        if (c.inFrameBuffer) fbo.BeginFBO();
        OGL->BeginFrame(GL_COLOR_BUFFER_BIT, false);
        OGL->EndFrame();
        if (c.inFrameBuffer) fbo.EndFBO();
        EXPECT_EQ(OGL->FramesPresented() - presented, c.presented) << c.inFrameBuffer;
        EXPECT_EQ(OGL->FramesKeptInFrameBuffer() - kept, c.kept) << c.inFrameBuffer;
    }
    // The window the frames went to, in its size, with the context drawing into it.
    const std::string report = OGL->PresentationReport();
    EXPECT_NE(report.find(std::to_string(kWidth) + "x" + std::to_string(kHeight)),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("the context current on it"), std::string::npos) << report;
}

TEST_F(OglTest, FrameBuffersLeftByScriptsAreFreedByTheGarbageList) {
    const size_t before = Garbage.Count();
    auto* kept = new TOGL_FrameBuffer(16, 16, false, false, 0);
    auto* freed = std::make_unique<TOGL_FrameBuffer>(16, 16, false, false, 0).release();
    EXPECT_EQ(Garbage.Count(), before + 2);
    delete freed; // its owner frees it: it leaves the list
    EXPECT_EQ(Garbage.Count(), before + 1);
    EXPECT_TRUE(Garbage.Contains(kept));
    Garbage.Clear();
    EXPECT_EQ(Garbage.Count(), 0u);
}

TEST_F(OglTest, ScissorStackClipsChildrenAndSwitchesTheTest) {
    TKGUI_Scissor_Stack stack;
    GLint box[4];
    stack.ApplyScissor(0, 0, 100, 100);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    stack.ApplyScissor(50, 50, 100, 100);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 50);
    EXPECT_EQ(box[2], 50);
    EXPECT_EQ(box[3], 50);
    stack.RemoveScissor();
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[2], 100);
    stack.RemoveScissor();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

// Elements nested deeper than the stack holds: the deeper ones are clipped to the deepest
// rectangle kept, and the removals still restore each enclosing clip in turn.
TEST_F(OglTest, ScissorStackStopsAtItsDepthAndKeepsTheEnclosingClips) {
    TKGUI_Scissor_Stack stack;
    const int kept = TKGUI_Scissor_Stack::kMaxDepth;
    const int pushes = kept + 1000;
    GLint box[4];
    // Rectangle i starts at (i, i) and reaches past its parent: clipped to (i, i, 5000 - i).
    for (int i = 0; i < pushes; ++i)
        stack.ApplyScissor(i, i, 5000, 5000);
    EXPECT_EQ(stack.Count(), kept);
    EXPECT_LE(stack.Size(), kept);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], kept - 1);
    EXPECT_EQ(box[2], 5000 - (kept - 1));
    for (int i = 0; i < pushes - kept; ++i)
        stack.RemoveScissor();
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], kept - 1);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    stack.RemoveScissor();
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], kept - 2);
    EXPECT_EQ(box[3], 5000 - (kept - 2));
    for (int i = 2; i < kept; ++i)
        stack.RemoveScissor();
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[2], 5000);
    stack.RemoveScissor();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(OglTest, MultisamplingHalvesUntilTheDriverGivesAFormat) {
    // Whatever the driver offers, the answer is the largest count down the halving chain.
    for (int asked : {8, 4, 2}) {
        int expect = -1;
        for (int s = asked; s >= 2; s /= 2)
            if (platform::GLFormatAvailable({32, 24, 8, true, s})) {
                expect = s;
                break;
            }
        EXPECT_EQ(OGL->GetPF(static_cast<uint8_t>(asked)), expect) << asked;
    }
    EXPECT_EQ(OGL->GetPF(1), -1);
}

TEST_F(OglTest, DebugTriangleSpinsWithTheSystemClock) {
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, false);
    OGL->End2D();
    OGL->DrawDebug();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The filled triangle covers the middle of the window in a colour of its own.
    auto p = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_FALSE(p[0] == 58 && p[1] == 58 && p[2] == 73);
}

// A display whose video driver has no OpenGL gives no pixel format at all. SDL's video driver is
// chosen once per process, so the check runs in a child process on the dummy driver.
TEST(OglNoOpenGL, NoPixelFormatRaisesTheSetPFError) {
    if (std::getenv("KELM_RENDER_NOGL_CHILD")) {
        CreateOpenGL(0.1, 40000.0, 45.0);
        platform::Window* window = nullptr;
        ASSERT_TRUE(OGL->CreateWindow(platform::WindowOptions{}, window));
        ASSERT_FALSE(window->Headless());
        try {
            OGL->Init(window, SetPFD(PFD_GAME_FLAGS, 32, 16, 0), 640, 480, 8);
            FAIL() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "TOGL.SetPF: PF = 0");
        }
        EXPECT_FALSE(OGL->IsCreated());
        DestroyOpenGL();
        return;
    }
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    const std::string command = std::string("KELM_RENDER_NOGL_CHILD=1 SDL_VIDEODRIVER=dummy '") +
                                self + "' --gtest_filter=OglNoOpenGL.* > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

} // namespace
} // namespace kelm::test
