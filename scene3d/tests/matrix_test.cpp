// The scripts' matrices, vectors and frustum, with values worked out from the formulas of the
// matrix functions: element k is row k / 4, column k % 4, the translation in 12, 13, 14.
#include "lua_test_state.h"

#include <cmath>

namespace kelm {
namespace {

using test::ToolkitLua;

// The 16 numbers of a matrix expression, as Lua sees them.
std::vector<double> Elements(ToolkitLua& lua, const std::string& expression) {
    lua.Run("__m = " + expression);
    std::vector<double> out;
    for (int k = 1; k <= 16; ++k)
        out.push_back(lua.Number("__m[" + std::to_string(k) + "]"));
    return out;
}

void ExpectElements(const std::vector<double>& got, const std::vector<double>& want,
                    const std::string& what) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k)
        EXPECT_NEAR(got[k], want[k], 1e-5) << what << " element " << k;
}

const std::vector<double> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TEST(Matrix, FunctionsGiveTheFormulasValues) {
    ToolkitLua lua;
    lua.Run("A = {1,2,3,4, 5,6,7,8, 9,10,11,12, 13,14,15,16}");
    lua.Run("B = {2,0,0,0, 0,2,0,0, 0,0,2,0, 4,6,8,1}");
    struct Case {
        const char* expression;
        std::vector<double> want;
    };
    const Case cases[] = {
        {"MATRIX_IDENTITY()", kIdentity},
        {"MATRIX_TRANSFORM(A, 7, 8, 9)", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 7, 8, 9, 16}},
        {"MATRIX_GET_ROTATION(A)", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 16}},
        // Factor 0 and 1 give the ends, with the last column forced to (0, 0, 0, 1).
        {"MATRIX_LAG_MATRIX(A, B, 0)", {1, 2, 3, 0, 5, 6, 7, 0, 9, 10, 11, 0, 13, 14, 15, 1}},
        {"MATRIX_LAG_MATRIX(A, B, 1)", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 4, 6, 8, 1}},
        {"MATRIX_LAG_MATRIX(A, B, 0.5)",
         {1.5, 1, 1.5, 0, 2.5, 4, 3.5, 0, 4.5, 5, 6.5, 0, 8.5, 10, 11.5, 1}},
        // From (0, 0, 5) to the origin: f = (0, 0, -1), s = (1, 0, 0), u = (0, 1, 0).
        {"MATRIX_LOOKAT(0, 0, 5, 0, 0, 0)", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1}},
        // From (3, 0, 0) to the origin: f = (-1, 0, 0), s = (0, 0, -1), u = (0, 1, 0).
        {"MATRIX_LOOKAT(3, 0, 0, 0, 0, 0)", {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -3, 1}},
        {"MATRIX_ORTHO(-2, 2, -1, 1, 1, 3)", {0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, -2, 1}},
        {"MATRIX_ORTHO(0, 4, 0, 2, -1, 1)", {0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1}},
        {"MATRIX_INVERT({0,0,0,0, 0,0,0,0, 0,0,0,0, 0,0,0,0})", kIdentity},
        {"MATRIX_INVERT(B)", {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, -2, -3, -4, 1}},
        // Light at (0, 0, 5) looking at the origin, half size 2, near 1, far 9: the look-at
        // above times the orthographic matrix (0.5, 0.5, -0.25, translation z -1.25).
        {"MATRIX_MAKE_LIGHTSPACEMATRIX(0, 0, 5, 0, 0, 0, 2, 1, 9)",
         {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, -0.25, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
        ExpectElements(Elements(lua, c.expression), c.want, c.expression);
    EXPECT_EQ(
        lua.Number("select(1, MATRIX_GET_TRANSFORM(MATRIX_TRANSFORM(MATRIX_IDENTITY(), 1, 2, 3)))"),
        1);
    EXPECT_EQ(
        lua.Number("select(2, MATRIX_GET_TRANSFORM(MATRIX_TRANSFORM(MATRIX_IDENTITY(), 1, 2, 3)))"),
        2);
    EXPECT_EQ(
        lua.Number("select(3, MATRIX_GET_TRANSFORM(MATRIX_TRANSFORM(MATRIX_IDENTITY(), 1, 2, 3)))"),
        3);
    EXPECT_EQ(lua.Number("VECTOR_SET(4, 5, 6)[3]"), 6);
}

TEST(Matrix, TablesAreReadNumberByNumber) {
    ToolkitLua lua;
    // Fewer than 16 numbers leave zeros; strings are skipped; numbers past 16 are ignored.
    ExpectElements(Elements(lua, "MATRIX_GET_ROTATION({1, 2, 3})"),
                   {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "short table");
    ExpectElements(Elements(lua, "MATRIX_GET_ROTATION({'a', 1, 'b', 2, true, 3})"),
                   {1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "mixed table");
    ExpectElements(
        Elements(lua, "MATRIX_TRANSFORM({1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18}, 0, 0, 0)"),
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 16}, "long table");
    ExpectElements(Elements(lua, "MATRIX_GET_ROTATION(42)"),
                   {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a table");
    lua_State* L = lua.L;
    luaL_dostring(L, "return {7}");
    TVector3f v{9, 9, 9};
    v = {};
    lua_toVector3f(L, -1, v);
    EXPECT_EQ(v, (TVector3f{7, 0, 0}));
    lua_pop(L, 1);
}

TEST(Matrix, ChaseCameraClosesItsFactorOfTheWay) {
    ToolkitLua lua;
    // The target at (10, 0, 0) turned 90 degrees about y (its x axis along -z): the offset
    // (0, 1, 2) in its frame is (2, 1, 0) in the world, so the desired place is (12, 1, 0).
    lua.Run("T = {0,0,-1,0, 0,1,0,0, 1,0,0,0, 10,0,0,1}");
    struct Case {
        double factor;
        std::array<double, 3> position;
    };
    for (const Case& c : {Case{1, {12, 1, 0}}, Case{0, {0, 0, 0}}, Case{0.25, {3, 0.25, 0}}}) {
        lua.Run("M, P = MATRIX_LAG_LOOKAT({0, 0, 0}, T, " + std::to_string(c.factor) +
                ", {0, 1, 2})");
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(lua.Number("P[" + std::to_string(k + 1) + "]"), c.position[size_t(k)], 1e-5)
                << "factor " << c.factor;
        // The camera faces the target: the target lies on its view axis, in front.
        lua.Run("x = T[13]*M[1] + T[14]*M[5] + T[15]*M[9] + M[13]; y = T[13]*M[2] + T[14]*M[6] + "
                "T[15]*M[10] + M[14]; z = T[13]*M[3] + T[14]*M[7] + T[15]*M[11] + M[15]");
        if (c.factor != 0) {
            EXPECT_NEAR(lua.Number("x"), 0, 1e-4);
            EXPECT_NEAR(lua.Number("y"), 0, 1e-4);
            EXPECT_LT(lua.Number("z"), 0);
        }
    }
}

TEST(Frustum, BoxesOutsideOnePlaneAreRejected) {
    // With every matrix the identity the planes are the clip cube's faces |x|, |y|, |z| < 1.
    TKRA03_Frustum f;
    f.ExtractFrustum(IdentityMatrix(), IdentityMatrix(), IdentityMatrix());
    EXPECT_EQ(f.Planes()[0], (std::array<float, 4>{-1, 0, 0, 1}));
    EXPECT_EQ(f.Planes()[1], (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(f.Planes()[2], (std::array<float, 4>{0, 1, 0, 1}));
    EXPECT_EQ(f.Planes()[3], (std::array<float, 4>{0, -1, 0, 1}));
    EXPECT_EQ(f.Planes()[4], (std::array<float, 4>{0, 0, -1, 1}));
    EXPECT_EQ(f.Planes()[5], (std::array<float, 4>{0, 0, 1, 1}));
    struct Case {
        TVector3f min, max;
        bool inside;
    };
    const Case cases[] = {
        {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {{2, -0.5f, -0.5f}, {3, 0.5f, 0.5f}, false},   // beyond x = 1
        {{-0.5f, -3, -0.5f}, {0.5f, -2, 0.5f}, false}, // below y = -1
        {{0.5f, 0.5f, 0.5f}, {5, 5, 5}, true},         // straddles three planes
        {{-9, -9, -9}, {9, 9, 9}, true},               // holds the whole frustum
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.CubeInFrustum(c.min, c.max), c.inside)
            << c.min[0] << "," << c.min[1] << "," << c.min[2];
    // Moved by the model matrix: the box at x 2..3 comes into view when the model moves -2.
    f.ExtractFrustum(TranslationMatrix(-2, 0, 0), IdentityMatrix(), IdentityMatrix());
    EXPECT_TRUE(f.CubeInFrustum({2, -0.5f, -0.5f}, {3, 0.5f, 0.5f}));
}

// A camera's frustum: a perspective projection of 60 degrees, depth 1..100, and a look-at view
// from (3, 2, 10) to the origin, as the level renderer meets them.
TEST(Frustum, PerspectiveCameraSeesWhatLiesBeforeIt) {
    TMatrix4f view;
    CreateLookAtMatrix_LSM({3, 2, 10}, {0, 0, 0}, {0, 1, 0}, view);
    const TMatrix4f proj = PerspectiveMatrix(60, 1, 1, 100);
    TKRA03_Frustum f;
    f.ExtractFrustum(IdentityMatrix(), view, proj);
    struct Case {
        const char* what;
        TVector3f min, max;
        bool inside;
    };
    const Case cases[] = {
        {"around the point looked at", {-1, -1, -1}, {1, 1, 1}, true},
        {"behind the camera", {5, 3, 20}, {7, 5, 22}, false},
        {"far to the side", {60, -1, -1}, {62, 1, 1}, false},
        {"far above", {-1, 60, -1}, {1, 62, 1}, false},
        {"beyond the far plane", {-32, -22, -110}, {-28, -18, -105}, false},
        {"small, just before the camera", {2.4f, 1.5f, 8}, {2.6f, 1.7f, 8.2f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.CubeInFrustum(c.min, c.max), c.inside) << c.what;
    // The model matrix moves the box first: 200 along -z puts it beyond the far plane.
    f.ExtractFrustum(TranslationMatrix(0, 0, -200), view, proj);
    EXPECT_FALSE(f.CubeInFrustum({-1, -1, -1}, {1, 1, 1}));
    f.ExtractFrustum(TranslationMatrix(2.5f, 1.6f, 8.1f), view, proj);
    EXPECT_TRUE(f.CubeInFrustum({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}));
}

TEST(MemoryChunk, ResizeKeepsContents) {
    TKRAM3_MemoryChunk chunk(4);
    EXPECT_EQ(chunk.Size(), 4);
    chunk.Memory()[1] = 9;
    chunk.SetSize(2);
    EXPECT_EQ(chunk.Size(), 2);
    EXPECT_EQ(chunk.Memory()[1], 9);
    EXPECT_TRUE(Garbage.Contains(&chunk));
}

} // namespace
} // namespace kelm
