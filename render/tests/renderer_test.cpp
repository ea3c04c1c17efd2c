// The parts of the renderer that need no context: version texts, helpers, reference counting,
// timers and the stacks' bookkeeping.
#include "core/diag/exception.h"
#include "platform/clock.h"
#include "render/garbage.h"
#include "render/hires_timer.h"
#include "render/ogl.h"
#include "render/stacks.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(RendererHelpers, VersionTextsBecomeFourBytes) {
    struct Case {
        const char* text;
        TOGLVer v;
    } cases[] = {
        {"4.6.0 NVIDIA 390.77", {4, 6, 0, 0}},
        {"2.1.2", {2, 1, 2, 0}},
        {"3.3.0 - Build 8.15", {3, 3, 0, 0}},
        {"4.5 (Compatibility Profile) Mesa", {4, 5, 0, 0}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {"", {0, 0, 0, 0}},
        {"2..1", {2, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        TOGLVer v = VerToOGLVer(c.text);
        EXPECT_EQ(v.Major, c.v.Major) << c.text;
        EXPECT_EQ(v.Minor, c.v.Minor) << c.text;
        EXPECT_EQ(v.Release, c.v.Release) << c.text;
        EXPECT_EQ(v.Build, c.v.Build) << c.text;
    }
    TOGL r(0.1, 100, 45);
    r.SetVersion(VerToOGLVer("2.1.2"));
    EXPECT_FALSE(r.VersionAtLeast30());
    r.SetVersion(VerToOGLVer("3.0"));
    EXPECT_TRUE(r.VersionAtLeast30());
}

TEST(RendererHelpers, PowerOfTwoRoundsUpFromTwo) {
    const std::pair<int32_t, int32_t> cases[] = {{1, 2},   {2, 2},    {3, 4},
                                                 {64, 64}, {65, 128}, {1 << 30, 1 << 30}};
    for (auto [in, out] : cases)
        EXPECT_EQ(PowerOfTwo(in), out) << in;
    EXPECT_THROW(PowerOfTwo(0), Exception);
    EXPECT_THROW(PowerOfTwo((1 << 30) + 1), Exception);
}

TEST(RendererBase, DefaultsAndFrameBufferSizes) {
    TOGL r(0.1, 40000, 45);
    EXPECT_FLOAT_EQ(r.FClearColour[0] * 255, 58);
    EXPECT_FLOAT_EQ(r.FClearColour[2] * 255, 73);
    EXPECT_EQ(r.FClearColour[3], 1.0f);
    EXPECT_FALSE(r.IsCreated());
    EXPECT_EQ(r.Version().Major, 0);
    // Before the context exists a resize only stores the size.
    r.Resize(1024, 768);
    EXPECT_EQ(r.GetWidth(), 1024);
    r.FBOBegin(256, 128, nullptr);
    EXPECT_EQ(r.GetWidth(), 256);
    EXPECT_EQ(r.GetHeight(), 128);
    r.FBOEnd(false);
    EXPECT_EQ(r.GetWidth(), 1024);
    EXPECT_EQ(r.GetHeight(), 768);
    EXPECT_FALSE(r.GetVSync());
}

TEST(RendererBase, DrawColouredQuadTurnsTopLeftIntoBottomLeft) {
    CreateOpenGL(0.1, 40000, 45);
    OGL->Resize(800, 600);
    // No context: the quad is still computed, only not drawn.
    DrawColouredQuadRGBA(10, 20, 100, 50, 1, 0, 0, 1);
    EXPECT_EQ(OGL->LastQS, (std::array<float, 4>{10, 530, 100, 50}));
    DestroyOpenGL();
    EXPECT_EQ(Renderer, nullptr);
}

TEST(RendererBase, TexturesAskedForWithoutAContextAreNone) {
    // A run without any display has a renderer but no context: the scripts' and the
    // interface's textures are then none, and no GL call is made.
    CreateOpenGL(0.1, 40000, 45);
    ASSERT_FALSE(OGL->IsCreated());
    const uint8_t px[4 * 4 * 4] = {};
    EXPECT_EQ(Renderer->CreateTexture(4, 4, GL_ENUM_RGBA, GL_ENUM_RGBA, px, true, false, true), 0u);
    EXPECT_EQ(
        Renderer->CreateTextureLinear(4, 4, GL_ENUM_RGBA, GL_ENUM_BGRA, px, false, true, false),
        0u);
    EXPECT_EQ(Renderer->CreateTexture16(4, 4, 0, 0, px, true, false, false), 0u);
    EXPECT_EQ(Renderer->CreateTexture16Linear(4, 4, 0, 0, px, false, false, false), 0u);
    EXPECT_EQ(Renderer->CreateTexture_Compressed(4, 4, 0x83F0, px, 8, false, false), 0u);
    EXPECT_EQ(Renderer->CreateTextureLinear_Compressed(4, 4, 0x83F0, px, 8, false, false), 0u);
    DestroyOpenGL();
}

class Counted : public TReferenceClass {
public:
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    ~Counted() override { --alive_; }

private:
    int& alive_;
};

TEST(ReferenceClass, FreesWhenTheLastReferenceGoesOrWhenForced) {
    int alive = 0;
    auto* shared = std::make_unique<Counted>(alive).release();
    shared->AddReference();
    EXPECT_EQ(shared->RefCount(), 2);
    EXPECT_FALSE(shared->Free());
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(shared->Free());
    EXPECT_EQ(alive, 0);
    auto* forced = std::make_unique<Counted>(alive).release();
    forced->AddReference();
    EXPECT_TRUE(forced->Free(true));
    EXPECT_EQ(alive, 0);
}

// A counter the tests move by hand: 1000 ticks a second.
int64_t fakeNow = 0;
int64_t FakeCounter() {
    return fakeNow;
}
int64_t FakeFrequency() {
    return 1000;
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        THiRes_SimpleTimer::Counter = FakeCounter;
        THiRes_SimpleTimer::Frequency = FakeFrequency;
        fakeNow = 100000;
    }
    void TearDown() override {
        THiRes_SimpleTimer::Counter = platform::QueryPerformanceCounter;
        THiRes_SimpleTimer::Frequency = platform::QueryPerformanceFrequency;
    }
};

TEST_F(TimerTest, LongPausesAreCutToOneSecondUnlessUnlimited) {
    THiRes_SimpleTimer t;
    fakeNow += 5000;
    t.Refresh();
    EXPECT_EQ(t.FrameTime(), 1.0);
    t.SetLimitTime(false);
    fakeNow += 5000;
    t.Refresh();
    EXPECT_EQ(t.FrameTime(), 5.0);
    // The counter going back gives a frame of no time.
    fakeNow -= 3000;
    t.Refresh();
    EXPECT_EQ(t.FrameTime(), 0.0);
    fakeNow += 16;
    t.Refresh();
    EXPECT_NEAR(t.FrameTime(), 0.016, 1e-12);
    t.ResetRefresh();
    EXPECT_EQ(t.FrameTime(), 0.0);
}

TEST_F(TimerTest, FramesPerSecondCountsTenthSecondSlices) {
    THiRes_Timer t;
    // Three slices of six frames: 18 frames scaled up to a second.
    for (int frame = 0; frame < 18; ++frame) {
        fakeNow += frame % 6 == 5 ? 20 : 16; // 100 ms per six frames
        t.Refresh();
    }
    EXPECT_EQ(t.GetFPS(), 18);
    EXPECT_EQ(t.GetAverageFPS(), 60);
    // A steady second at 60 frames a second.
    THiRes_Timer steady;
    for (int frame = 0; frame < 60; ++frame) {
        fakeNow += frame % 6 == 5 ? 20 : 16;
        steady.Refresh();
    }
    EXPECT_NEAR(steady.GetFPS(), 60, 1);
    EXPECT_NEAR(steady.GetAverageFPS(), 60, 1);
    // A long frame closes several slices, the later ones empty.
    fakeNow += 350;
    steady.Refresh();
    EXPECT_EQ(steady.Slices()[0], 0);
    EXPECT_EQ(steady.Slices()[1], 0);
    EXPECT_EQ(steady.Slices()[2], 1);
    steady.Reset();
    EXPECT_EQ(steady.GetFPS(), 0);
}

TEST(Stacks, ScissorsClipToTheirParent) {
    TKGUI_Scissor_Stack s;
    TRect parent{0, 0, 100, 100};
    s.Push(parent);
    TRect child{200, 200, 10, 10};
    s.Push(child);
    EXPECT_EQ(child.Left, 100);
    EXPECT_EQ(child.Top, 100);
    EXPECT_EQ(child.Right, 0);
    EXPECT_EQ(child.Bottom, 0);
    TRect back;
    EXPECT_TRUE(s.Pull(back));
    EXPECT_EQ(back.Right, 100);
    EXPECT_FALSE(s.Pull(back));
    EXPECT_EQ(s.Count(), 0);
    for (int i = 0; i < 11; ++i)
        s.Push(parent);
    EXPECT_EQ(s.Size(), 20);
    s.Clear(false);
    EXPECT_EQ(s.Size(), 20);
    s.Clear(true);
    EXPECT_EQ(s.Size(), 0);
}

// Sizes come from scripts: a parent of negative size holds nothing, and a child reaching past
// the range of the numbers is cut at its parent's edge.
TEST(Stacks, ScissorsOfAnySizeClipToNothingOrToTheParentsEdge) {
    struct Case {
        TRect parent, child, clipped;
    };
    const Case cases[] = {
        {{10, 10, -5, -5}, {0, 0, 50, 50}, {5, 5, 0, 0}},
        {{0, 0, 100, 100}, {INT32_MAX - 1, 5, 10, 10}, {100, 5, 0, 10}},
        {{0, 0, 100, 100}, {-10, INT32_MIN, 50, INT32_MAX}, {0, 0, 40, 0}},
    };
    for (const Case& c : cases) {
        TKGUI_Scissor_Stack s;
        TRect parent = c.parent, child = c.child;
        s.Push(parent);
        s.Push(child);
        EXPECT_EQ(child.Left, c.clipped.Left);
        EXPECT_EQ(child.Top, c.clipped.Top);
        EXPECT_EQ(child.Right, c.clipped.Right);
        EXPECT_EQ(child.Bottom, c.clipped.Bottom);
    }
    const auto p = TKGUI_Scissor_Stack::WithinBounds({7, 7}, {10, 10, -5, -5});
    EXPECT_EQ(p.X, 5);
    EXPECT_EQ(p.Y, 5);
}

TEST(Stacks, GarbageListsEachObjectOnce) {
    TKRAM3_Garbage list;
    int alive = 0;
    struct Item : TGarbageItem {
        int& alive;
        explicit Item(int& a) : alive(a) { ++alive; }
        ~Item() override { --alive; }
    };
    auto* a = std::make_unique<Item>(alive).release();
    auto* b = std::make_unique<Item>(alive).release();
    list.Add(a);
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(list.Count(), 2u);
    list.Delete(b);
    delete b;
    list.Clear();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(list.Count(), 0u);
}

TEST(Matrices, InverseAndProjectionsAreConsistent) {
    TMatrix4f m = MatrixMultiply(RotationMatrix(1, 2, 3, 40), TranslationMatrix(4, 5, 6));
    TMatrix4f i = MatrixMultiply(m, MatrixInvert(m));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(i.m[r][c], r == c ? 1 : 0, 1e-5);
    // The field of view is clamped: 200 degrees acts as 179.9.
    EXPECT_EQ(PerspectiveMatrix(200, 1, 1, 10), PerspectiveMatrix(179.9, 1, 1, 10));
    TVector4f v = VectorTransform({0, 0, -1, 1}, PerspectiveMatrix(90, 1, 1, 10));
    EXPECT_NEAR(v[2] / v[3], -1, 1e-6); // the near plane maps to -1
}

} // namespace
} // namespace kelm
