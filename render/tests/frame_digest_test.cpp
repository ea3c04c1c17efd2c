// The still-picture test of the frame loop on the software context: two frames that draw the
// same are a still picture, which may be left out until the interval ends or something wakes
// the loop; any change of a quad, a colour or a texture's pixels makes the next frame drawn.
#include "gl_fixture.h"
#include "platform/clock.h"
#include "render/frame_digest.h"
#include "render/ogl_texture.h"

#include <epoxy/gl.h>
#include <functional>

namespace kelm::test {
namespace {

using FrameDigestTest = GLTest;

// One frame: a panel of the given colour at x, and whatever `extra` draws or uploads.
void Frame(float x, float red, const std::function<void()>& extra = {}) {
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, false);
    OGL->QuadBegin2D(0, 0);
    DrawColouredQuadRGBA(x, 10, 40, 20, red, 0.5f, 0, 1);
    if (extra) extra();
    OGL->QuadEnd2D();
    OGL->EndFrame();
}

uint64_t Now() {
    return platform::GetTickCount64();
}

// Forgets the last picture, after one frame that makes what the quad renderer makes on its
// first use (its shader, its buffer and their uniforms).
void Restart() {
    Frame(0, 0);
    FrameDigest.Reset();
}

TEST_F(FrameDigestTest, TwoEqualFramesAreAStillPictureUntilTheIntervalEnds) {
    Restart();
    Frame(10, 1);
    EXPECT_FALSE(FrameDigest.MaySkip(Now())) << "one frame is not yet a still picture";
    Frame(10, 1);
    const uint64_t drawn = Now();
    EXPECT_TRUE(FrameDigest.MaySkip(drawn));
    // The still picture is drawn again once its interval has passed.
    EXPECT_FALSE(FrameDigest.MaySkip(drawn + TFrameDigest::kStillIntervalMs + 1));
    // A frame left out counts its time towards the next drawn one, which forgets it.
    FrameDigest.Skipped(0.25);
    EXPECT_TRUE(FrameDigest.LeftOut());
    EXPECT_DOUBLE_EQ(FrameDigest.SkippedTime(), 0.25);
    Frame(10, 1);
    EXPECT_FALSE(FrameDigest.LeftOut());
    EXPECT_DOUBLE_EQ(FrameDigest.SkippedTime(), 0);
    EXPECT_TRUE(FrameDigest.MaySkip(Now()));
}

TEST_F(FrameDigestTest, AnyChangeOfWhatIsDrawnEndsTheStillPicture) {
    struct Case {
        const char* what;
        float x, red;
    } cases[] = {{"a panel moved", 11, 1}, {"a colour changed", 10, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Frame(10, 1);
        Frame(10, 1);
        ASSERT_TRUE(FrameDigest.MaySkip(Now()));
        Frame(c.x, c.red);
        EXPECT_FALSE(FrameDigest.MaySkip(Now()));
        // The changed picture, drawn twice, stands still again.
        Frame(c.x, c.red);
        EXPECT_TRUE(FrameDigest.MaySkip(Now()));
    }
}

TEST_F(FrameDigestTest, UploadsAndChangesOutsideAFrameWakeTheLoop) {
    TOGL_Texture texture;
    const uint32_t pixels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    auto draw = [&] {
        glBindTexture(GL_TEXTURE_2D, texture.TextureID());
        OGL->QuadRender(100, 100, 16, 16, 0, 0, 1, 1, false, false);
    };
    texture.MakeTexture(pixels, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE);
    auto still = [&] {
        Restart();
        Frame(10, 1, draw);
        Frame(10, 1, draw);
        return FrameDigest.MaySkip(Now());
    };
    ASSERT_TRUE(still());
    // New pixels for a texture between frames: the next frame is drawn.
    texture.Update(pixels, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, false);
    EXPECT_FALSE(FrameDigest.MaySkip(Now()));
    // Two frames that each upload, even the same pixels, are never a still picture.
    Restart();
    for (int i = 0; i < 3; ++i)
        Frame(10, 1, [&] {
            texture.Update(pixels, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, false);
            draw();
        });
    EXPECT_FALSE(FrameDigest.MaySkip(Now()));
    // A uniform set, or a quad drawn, outside a frame; an input message's wake.
    const std::function<void()> outside[] = {[] {
                                                 // The quad shader's own default, so that what it
                                                 // draws stays as it was.
                                                 TGLSL_Program* quad = OGL->QuadShader();
                                                 quad->Use();
                                                 quad->SetUniform2F(quad->GetLocation("ud"), 0,
                                                                    0.58f);
                                             },
                                             [] {
                                                 OGL->QuadBegin2D(0, 0);
                                                 DrawColouredQuadRGBA(0, 0, 4, 4, 1, 1, 1, 1);
                                                 OGL->QuadEnd2D();
                                             },
                                             [] { FrameDigest.Wake(); }};
    for (const auto& change : outside) {
        ASSERT_TRUE(still());
        change();
        EXPECT_FALSE(FrameDigest.MaySkip(Now()));
    }
}

} // namespace
} // namespace kelm::test
