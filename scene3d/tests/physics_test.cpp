// The scripts' physics: solver threads from the processor count, one step's pushes summed and
// applied once, gravity as a constant force, matrices set only when they change, shapes with
// and without their offset matrix, and the debug outlines' line lists.
#include "lua_test_state.h"

#include <chrono>
#include <cmath>
#include <string>

namespace kelm {
namespace {

using test::ToolkitLua;

TEST(Physics, SolverThreadsAreHalfTheProcessorsWithinOneToEight) {
    struct Case {
        int32_t processors, threads;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{6, 3}, Case{16, 8}, Case{32, 8}})
        EXPECT_EQ(NewtonSolverThreads(c.processors), c.threads) << c.processors;
    TNewtonWorld world(32);
    EXPECT_EQ(world.World().ThreadsCount(), 8);
    EXPECT_EQ(world.Size(), 10);
}

TEST(Physics, PushesOfOneStepAreSummedAndAppliedOnce) {
    ToolkitLua lua;
    lua.Run("w = NEWTON_WORLD_CREATE(); s = NEWTON_COLLISION_CREATE_SPHERE(w, 0.5, 0)");
    lua.Run("b = NEWTON_BODY_CREATE_OBJECT(w, s, MATRIX_IDENTITY(), 2)");
    ASSERT_NE(lua.Text("b"), "0");
    lua.Run("NEWTON_BODY_ADDFORCE(b, 1, 0, 0); NEWTON_BODY_ADDFORCE(b, 2, 0, 0)");
    auto* body = lua.Object<TNewtonObject>("b");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Force(), (TVector3f{3, 0, 0}));
    // One step of 1/60 s: v = F t / m = 3 / 60 / 2; the pending force is spent.
    lua.Run("NEWTON_WORLD_UPDATE(w, 1 / 60)");
    EXPECT_EQ(body->Force(), (TVector3f{0, 0, 0}));
    EXPECT_NEAR(body->Body()->Velocity()[0], 3.0 / 60 / 2, 1e-6);
    lua.Run("NEWTON_WORLD_UPDATE(w, 1 / 60)");
    EXPECT_NEAR(body->Body()->Velocity()[0], 3.0 / 60 / 2, 1e-6);
    // The matrix scripts read moves with the body.
    EXPECT_GT(lua.Number("NEWTON_BODY_GET_MATRIX(b)[13]"), 0);
    lua.Run("NEWTON_WORLD_DESTROY(w)");
    EXPECT_EQ(lua.Number("NEWTON_BODY_GET_MATRIX(b)[13]"), 0);
    EXPECT_EQ(lua.Number("NEWTON_BODY_GET_MATRIX(b)[16]"), 1);
}

TEST(Physics, GravityIsAConstantForce) {
    ToolkitLua lua;
    lua.Run("w = NEWTON_WORLD_CREATE(); s = NEWTON_COLLISION_CREATE_BOX(w, 1, 1, 1, 0)");
    lua.Run(
        "b = NEWTON_BODY_CREATE_OBJECT(w, s, MATRIX_TRANSFORM(MATRIX_IDENTITY(), 0, 100, 0), 3)");
    lua.Run("NEWTON_BODY_SETGRAVITY(b, 0, -9.8 * 3, 0)");
    auto* body = lua.Object<TNewtonObject>("b");
    for (int step = 1; step <= 30; ++step) {
        lua.Run("NEWTON_WORLD_UPDATE(w, 1 / 60)");
        EXPECT_NEAR(body->Body()->Velocity()[1], -9.8 * step / 60, 1e-4) << step;
    }
    EXPECT_FLOAT_EQ(body->Gravity()[1], static_cast<float>(-9.8 * 3));
    lua.Run("NEWTON_WORLD_DESTROY(w)");
}

TEST(Physics, SettingTheSameMatrixLeavesTheBody) {
    TNewtonWorld world(2);
    auto object = std::make_unique<TNewtonObject>(&world.World());
    const TMatrix4f start = TranslationMatrix(1, 2, 3);
    object->CreateBody(start, platform::MakePhysicsShape({platform::PhysicsShapeKind::Sphere, 1}),
                       1);
    TNewtonObject* o = world.AddObject(std::move(object));
    // The body is moved behind the object's back; the object's own matrix set again is no change.
    platform::PhysicsMatrix moved = platform::PhysicsIdentity();
    moved[12] = 9;
    o->Body()->SetMatrix(moved);
    o->SetMatrix(start);
    EXPECT_EQ(o->Body()->Matrix()[12], 9);
    o->SetMatrix(TranslationMatrix(4, 0, 0));
    EXPECT_EQ(o->Body()->Matrix()[12], 4);
}

TEST(Physics, ShapeOffsetMatrixOnlyWithItsArgument) {
    ToolkitLua lua;
    lua.Run("w = NEWTON_WORLD_CREATE()");
    lua.Run("plain = NEWTON_COLLISION_CREATE_BOX(w, 1, 1, 1, 0)");
    lua.Run("up = NEWTON_COLLISION_CREATE_BOX(w, 1, 1, 1, 0, MATRIX_TRANSFORM(MATRIX_IDENTITY(), "
            "0, 5, 0))");
    lua.Run("ball = NEWTON_COLLISION_CREATE_SPHERE(w, 1, 0, MATRIX_TRANSFORM(MATRIX_IDENTITY(), 0, "
            "5, 0))");
    EXPECT_EQ(lua.Text("NEWTON_COLLISION_CREATE_BOX(nil, 1, 1, 1, 0)"), "0");
    struct Case {
        const char* shape;
        float low, high;
    };
    for (const Case& c : {Case{"plain", -0.5f, 0.5f}, Case{"up", 4.5f, 5.5f}, Case{"ball", 4, 6}}) {
        lua.Run(std::string("__b = NEWTON_BODY_CREATE_OBJECT(w, ") + c.shape +
                ", MATRIX_IDENTITY(), 0)");
        auto* body = lua.Object<TNewtonObject>("__b");
        ASSERT_NE(body, nullptr) << c.shape;
        float low = 1e9f;
        float high = -1e9f;
        int faces = 0;
        platform::ForEachShapePolygon(*body->Body()->Shape(), platform::PhysicsIdentity(),
                                      [&](const float* p, int32_t n) {
                                          ++faces;
                                          for (int32_t k = 0; k < n; ++k) {
                                              low = std::min(low, p[k * 3 + 1]);
                                              high = std::max(high, p[k * 3 + 1]);
                                          }
                                      });
        EXPECT_GT(faces, 0) << c.shape;
        EXPECT_NEAR(low, c.low, 0.05) << c.shape;
        EXPECT_NEAR(high, c.high, 0.05) << c.shape;
    }
    // A freed collision names nothing; bodies made with it keep theirs.
    lua.Run("NEWTON_COLLISION_FREE(plain)");
    EXPECT_EQ(lua.Text("NEWTON_BODY_CREATE_OBJECT(w, plain, MATRIX_IDENTITY(), 1)"), "0");
    lua.Run("NEWTON_WORLD_DESTROY(w)");
}

TEST(LineRenderer, PolygonsBecomeClosedOutlines) {
    TKRAM3_LineRenderer lines;
    lines.BeginLines();
    const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    lines.AddLines(triangle, 3);
    EXPECT_EQ(lines.Count(), 6);
    const std::vector<float> want = {0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<float>(lines.LineData().begin(), lines.LineData().begin() + 18), want);
    // Room for 10 vertices at first; 6 more need 12, so the array grows to 12 + 10.
    lines.AddLines(triangle, 3);
    EXPECT_EQ(lines.Count(), 12);
    EXPECT_EQ(lines.Size(), 22);
    lines.AddLines(triangle, 1);
    EXPECT_EQ(lines.Count(), 12);
    lines.BeginLines();
    EXPECT_EQ(lines.Count(), 0);
}

// Numbers from scripts that make no sense for a shape or a step (not a number, infinite, huge,
// negative) leave a world that steps, briefly, and bodies that stay readable.
TEST(Physics, NonsenseNumbersNeitherCrashNorHang) {
    ToolkitLua lua;
    lua.Run("w = NEWTON_WORLD_CREATE(); nan = 0 / 0; inf = 1 / 0");
    lua.Run("shapes = { NEWTON_COLLISION_CREATE_BOX(w, nan, -1, inf, 0),"
            " NEWTON_COLLISION_CREATE_SPHERE(w, inf, 0), NEWTON_COLLISION_CREATE_SPHERE(w, nan, 0),"
            " NEWTON_COLLISION_CREATE_CAPSULE(w, nan, inf, 0),"
            " NEWTON_COLLISION_CREATE_CONE(w, -5, nan, 0),"
            " NEWTON_COLLISION_CREATE_TAPEREDCYLINDER(w, inf, nan, 1e30, 0),"
            " NEWTON_COLLISION_CREATE_BOX(w, 1, 1, 1, 0, {nan, 0, 0, 0, 0, inf})}");
    lua.Run("bodies = {} for i, s in ipairs(shapes) do bodies[i] = NEWTON_BODY_CREATE_OBJECT(w, s,"
            " MATRIX_TRANSFORM(MATRIX_IDENTITY(), i * 3, 0, 0), i == 1 and nan or 1) end");
    lua.Run("b = NEWTON_BODY_CREATE_OBJECT(w, NEWTON_COLLISION_CREATE_SPHERE(w, 1, 0),"
            " MATRIX_IDENTITY(), 1)");
    lua.Run("NEWTON_BODY_SETGRAVITY(b, 0, -10, 0); NEWTON_BODY_ADDFORCE(b, nan, inf, 1e38)");
    const auto start = std::chrono::steady_clock::now();
    for (const char* step : {"1e30", "inf", "-inf", "nan", "-1", "0", "1e6", "1 / 60"})
        lua.Run(std::string("NEWTON_WORLD_UPDATE(w, ") + step + ")");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    lua.Run("for i, b in ipairs(bodies) do NEWTON_BODY_GET_MATRIX(b) end");
    lua.Run("NEWTON_WORLD_DESTROY(w)");
    // Each nonsense step on its own, in a world of one falling ball: it returns soon, and the
    // world still falls on the next sound step.
    for (const char* step : {"1e30", "inf", "-inf", "nan", "-1", "1e6", "3600"}) {
        lua.Run("w = NEWTON_WORLD_CREATE(); b = NEWTON_BODY_CREATE_OBJECT(w,"
                " NEWTON_COLLISION_CREATE_SPHERE(w, 1, 0), MATRIX_IDENTITY(), 1)");
        lua.Run("NEWTON_BODY_SETGRAVITY(b, 0, -10, 0)");
        const auto begun = std::chrono::steady_clock::now();
        lua.Run(std::string("NEWTON_WORLD_UPDATE(w, ") + step + ")");
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(5)) << step;
        const double before = lua.Number("NEWTON_BODY_GET_MATRIX(b)[14]");
        lua.Run("NEWTON_WORLD_UPDATE(w, 1 / 60)");
        EXPECT_LT(lua.Number("NEWTON_BODY_GET_MATRIX(b)[14]"), before) << step;
        lua.Run("NEWTON_WORLD_DESTROY(w)");
    }
}

} // namespace
} // namespace kelm
