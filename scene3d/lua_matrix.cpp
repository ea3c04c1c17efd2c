// The scripts' matrices, vectors, frustum and memory blocks; see lua_matrix.h.
#include "scene3d/lua_matrix.h"

#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "render/renderer.h"

#include <cmath>
#include <lua5.2/lua.h>

namespace kelm {

// Converts between flat Lua number tables and float arrays, and does the matrix work that scripts
// ask for. The L_ functions read their arguments into local values, call the maths functions
// further down and push new values, so a script's own table is not changed. Scripts reach them
// once LUARegister_Matrix has run. The frustum keeps the planes of its last extraction, and the
// box test depends on those. Memory blocks register with the shared garbage list when built and
// report to it again when destroyed.
TKRA03_Frustum Frustum;

namespace {

// Fills up to count floats from the numbers of the table, in traversal order.
void ReadNumbers(lua_State* L, int index, float* out, int count) {
    if (!lua_istable(L, index)) return;
    // An absolute index is needed because the key pushed next would shift a relative one such as
    // -1.
    const int table = lua_absindex(L, index);
    int filled = 0;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        // The strict type test skips numeric strings such as "2", which lua_isnumber would accept.
        if (filled < count && lua_type(L, -1) == LUA_TNUMBER)
            out[filled++] = static_cast<float>(lua_tonumber(L, -1));
        // Pops the value but keeps the key, which lua_next needs to find the following entry. At
        // the end lua_next pops the key itself, so the stack is balanced.
        lua_pop(L, 1);
    }
}

// Leaves one new table on the stack. Lua arrays start at 1, so values[0] goes to index 1.
void PushNumbers(lua_State* L, const float* values, int count) {
    lua_createtable(L, count, 0);
    for (int k = 0; k < count; ++k) {
        lua_pushnumber(L, values[k]);
        lua_rawseti(L, -2, k + 1);
    }
}

TVector3f Sub(const TVector3f& a, const TVector3f& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The order of the operands sets the sign: {1, 0, 0} with {0, 1, 0} gives {0, 0, 1}, and swapping
// them gives {0, 0, -1}.
TVector3f Cross(const TVector3f& a, const TVector3f& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float Dot(const TVector3f& a, const TVector3f& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

TVector3f Normalise(const TVector3f& v) {
    const float len = std::sqrt(Dot(v, v));
    // A zero vector stays zero instead of turning into NaN through 0 / 0.
    if (len == 0) return {0, 0, 0};
    return {v[0] / len, v[1] / len, v[2] / len};
}

// An absent or non-table argument gives {0, 0, 0}, because v starts zeroed and the read leaves
// unsupplied elements alone.
TVector3f ArgVector(lua_State* L, int index) {
    TVector3f v{};
    lua_toVector3f(L, index, v);
    return v;
}

int L_MATRIX_IDENTITY(lua_State* L) {
    lua_pushMatrix4f(L, IdentityMatrix());
    return 1;
}

int L_MATRIX_TRANSFORM(lua_State* L) {
    TMatrix4f m = LuaMatrixArg(L, 1);
    MatrixTransform(m, {LuaFloatArg(L, 2), LuaFloatArg(L, 3), LuaFloatArg(L, 4)});
    lua_pushMatrix4f(L, m);
    return 1;
}

int L_MATRIX_INVERT(lua_State* L) {
    lua_pushMatrix4f(L, MatrixInvert_LSM(LuaMatrixArg(L, 1)));
    return 1;
}

int L_MATRIX_GET_TRANSFORM(lua_State* L) {
    const TMatrix4f m = LuaMatrixArg(L, 1);
    // Three separate numbers, not a table: x, y and z from elements 12, 13 and 14, matching the
    // return count of 3.
    for (int k = 12; k < 15; ++k)
        lua_pushnumber(L, MatrixElement(m, k));
    return 3;
}

int L_MATRIX_GET_ROTATION(lua_State* L) {
    TMatrix4f m = LuaMatrixArg(L, 1);
    // Clears the translation alone, so any scale in the upper 3x3 part is still in the result.
    MatrixTransform(m, {0, 0, 0});
    lua_pushMatrix4f(L, m);
    return 1;
}

int L_MATRIX_LAG_MATRIX(lua_State* L) {
    TMatrix4f a = LuaMatrixArg(L, 1);
    LagMatrix(a, LuaMatrixArg(L, 2), LuaFloatArg(L, 3));
    lua_pushMatrix4f(L, a);
    return 1;
}

int L_MATRIX_LAG_LOOKAT(lua_State* L) {
    TMatrix4f look;
    TVector3f position;
    // look and position need no starting values, since LagLookAt writes every element of both.
    LagLookAt(ArgVector(L, 1), LuaMatrixArg(L, 2), LuaFloatArg(L, 3), ArgVector(L, 4), look,
              position);
    lua_pushMatrix4f(L, look);
    lua_pushVector3f(L, position);
    return 2;
}

// Arguments 1 to 3 are the light's position, 4 to 6 the point it looks at, then half the width of
// the covered square, the near and the far distance.
int L_MATRIX_MAKE_LIGHTSPACEMATRIX(lua_State* L) {
    lua_pushMatrix4f(L, LightSpaceMatrix({LuaFloatArg(L, 1), LuaFloatArg(L, 2), LuaFloatArg(L, 3)},
                                         {LuaFloatArg(L, 4), LuaFloatArg(L, 5), LuaFloatArg(L, 6)},
                                         LuaFloatArg(L, 7), LuaFloatArg(L, 8), LuaFloatArg(L, 9)));
    return 1;
}

// Takes six plain numbers, eye then centre, with +Y as the fixed up direction.
int L_MATRIX_LOOKAT(lua_State* L) {
    TMatrix4f m;
    CreateLookAtMatrix_LSM({LuaFloatArg(L, 1), LuaFloatArg(L, 2), LuaFloatArg(L, 3)},
                           {LuaFloatArg(L, 4), LuaFloatArg(L, 5), LuaFloatArg(L, 6)}, {0, 1, 0}, m);
    lua_pushMatrix4f(L, m);
    return 1;
}

int L_MATRIX_ORTHO(lua_State* L) {
    lua_pushMatrix4f(L, OrthoMatrix_LSM(LuaFloatArg(L, 1), LuaFloatArg(L, 2), LuaFloatArg(L, 3),
                                        LuaFloatArg(L, 4), LuaFloatArg(L, 5), LuaFloatArg(L, 6)));
    return 1;
}

int L_VECTOR_SET(lua_State* L) {
    lua_pushVector3f(L, {LuaFloatArg(L, 1), LuaFloatArg(L, 2), LuaFloatArg(L, 3)});
    return 1;
}

} // namespace

// lua_tonumber gives 0 for an absent or non-numeric argument. It does convert numeric strings, so
// "2.5" counts here although the table reader skips it.
float LuaFloatArg(lua_State* L, int index) {
    return static_cast<float>(lua_tonumber(L, index));
}

TMatrix4f LuaMatrixArg(lua_State* L, int index) {
    TMatrix4f m = ZeroMatrix();
    lua_toMatrix4f(L, index, m);
    return m;
}

// Fills the matrix as one run of 16 floats from m[0][0], row after row, so the fifth number lands
// in m[1][0].
void lua_toMatrix4f(lua_State* L, int index, TMatrix4f& matrix) {
    ReadNumbers(L, index, &matrix.m[0][0], 16);
}

void lua_toVector3f(lua_State* L, int index, TVector3f& vector) {
    ReadNumbers(L, index, vector.data(), 3);
}

void lua_pushMatrix4f(lua_State* L, const TMatrix4f& matrix) {
    PushNumbers(L, &matrix.m[0][0], 16);
}

void lua_pushVector3f(lua_State* L, const TVector3f& vector) {
    PushNumbers(L, vector.data(), 3);
}

TMatrix4f ZeroMatrix() {
    TMatrix4f m{};
    return m;
}

// Replaces the translation rather than adding to it: a matrix at {5, 0, 0} given {1, 2, 3} ends at
// {1, 2, 3}.
void MatrixTransform(TMatrix4f& matrix, const TVector3f& v) {
    for (int k = 0; k < 3; ++k)
        MatrixElement(matrix, 12 + k) = v[size_t(k)];
}

TMatrix4f MatrixSubtract(const TMatrix4f& a, const TMatrix4f& b) {
    TMatrix4f r{};
    for (int k = 0; k < 16; ++k)
        MatrixElement(r, k) = MatrixElement(a, k) - MatrixElement(b, k);
    return r;
}

TMatrix4f MatrixAdd(const TMatrix4f& a, const TMatrix4f& b) {
    TMatrix4f r{};
    for (int k = 0; k < 16; ++k)
        MatrixElement(r, k) = MatrixElement(a, k) + MatrixElement(b, k);
    return r;
}

TMatrix4f MatrixScale(const TMatrix4f& a, float factor) {
    TMatrix4f r{};
    for (int k = 0; k < 16; ++k)
        MatrixElement(r, k) = MatrixElement(a, k) * factor;
    return r;
}

void LagMatrix(TMatrix4f& dest, const TMatrix4f& source, float factor) {
    // Factor 0 keeps dest and 1 gives source: an element going from 2 towards 10 at 0.25 becomes
    // 4. The helpers return temporaries, so dest is read in full before it is overwritten.
    dest = MatrixAdd(dest, MatrixScale(MatrixSubtract(source, dest), factor));
    // The inputs can be any sixteen numbers from a script; fixing the fourth column keeps the
    // result free of projection.
    MatrixElement(dest, 3) = 0;
    MatrixElement(dest, 7) = 0;
    MatrixElement(dest, 11) = 0;
    MatrixElement(dest, 15) = 1;
}

void CreateLookAtMatrix_LSM(const TVector3f& eye, const TVector3f& centre, const TVector3f& up,
                            TMatrix4f& result) {
    // Builds the camera's axes: f forward, s to the side, u up. u needs no normalising, as s and f
    // are perpendicular unit vectors. With the eye at {0, 0, 5}, the centre at the origin and up
    // {0, 1, 0}, f is {0, 0, -1}, s is {1, 0, 0} and u is {0, 1, 0}.
    const TVector3f f = Normalise(Sub(centre, eye));
    const TVector3f s = Normalise(Cross(f, up));
    const TVector3f u = Cross(s, f);
    // The axes fill the columns and the last row moves the eye to the origin. f is negated because
    // the view looks down -Z: in the example above the centre ends at z = -5, in front of the
    // camera.
    const float values[16] = {s[0], u[0], -f[0], 0, s[1],         u[1],         -f[1],       0,
                              s[2], u[2], -f[2], 0, -Dot(s, eye), -Dot(u, eye), Dot(f, eye), 1};
    for (int k = 0; k < 16; ++k)
        MatrixElement(result, k) = values[k];
}

// Maps the box to -1..1 on each axis. With l = 0 and r = 800, element 0 is 0.0025 and element 12
// is -1, so x = 0 goes to -1 and x = 800 to 1. A point at z = -n goes to -1. The two bounds of
// each pair must differ, or the divisions have a zero divisor.
TMatrix4f OrthoMatrix_LSM(float l, float r, float b, float t, float n, float f) {
    TMatrix4f m = ZeroMatrix();
    MatrixElement(m, 0) = 2 / (r - l);
    MatrixElement(m, 5) = 2 / (t - b);
    MatrixElement(m, 10) = -2 / (f - n);
    MatrixElement(m, 12) = (r + l) / (l - r);
    MatrixElement(m, 13) = (t + b) / (b - t);
    MatrixElement(m, 14) = (f + n) / (n - f);
    MatrixElement(m, 15) = 1;
    return m;
}

// Flat indexes work for row and column order alike, because transposing a matrix also transposes
// its inverse.
TMatrix4f MatrixInvert_LSM(const TMatrix4f& m) {
    // The adjugate by cofactors, in double.
    double a[16];
    for (int k = 0; k < 16; ++k)
        a[k] = MatrixElement(m, k);
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first row. Its cofactors sit at 0, 4, 8 and 12 because the adjugate is
    // stored transposed.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A singular matrix, such as the zero matrix read from a non-table argument, has determinant 0
    // and would divide by zero. A uniform scale of 1e-10 has determinant 1e-30 and is still
    // inverted.
    if (std::fabs(det) < 1e-40) return IdentityMatrix();
    TMatrix4f r{};
    for (int k = 0; k < 16; ++k)
        MatrixElement(r, k) = static_cast<float>(inv[k] / det);
    return r;
}

// Treats v as a row vector, so {0, 1, 0} returns elements 4, 5 and 6, the matrix's own up axis.
TVector3f RotateVector(const TVector3f& v, const TMatrix4f& m) {
    TVector3f r{};
    for (int j = 0; j < 3; ++j)
        r[size_t(j)] = v[0] * m.m[0][j] + v[1] * m.m[1][j] + v[2] * m.m[2][j];
    return r;
}

void LagLookAt(const TVector3f& position, const TMatrix4f& target, float factor,
               const TVector3f& offset, TMatrix4f& look, TVector3f& newPosition) {
    const TVector3f t = {MatrixElement(target, 12), MatrixElement(target, 13),
                         MatrixElement(target, 14)};
    // The offset is given in the target's own axes, so the camera's wanted place swings round with
    // the target as it turns.
    const TVector3f o = RotateVector(offset, target);
    const TVector3f desired = {t[0] + o[0], t[1] + o[1], t[2] + o[2]};
    // Covers a share of the remaining distance on each call: from 0 towards 10 at factor 0.1 gives
    // 1, then 1.9. Each element is read before it is written, so position and newPosition may be
    // the same vector.
    for (size_t k = 0; k < 3; ++k)
        newPosition[k] = position[k] + (desired[k] - position[k]) * factor;
    // Taking up from the target makes the camera roll with it.
    const TVector3f up = RotateVector({0, 1, 0}, target);
    CreateLookAtMatrix_LSM(newPosition, t, up, look);
}

TMatrix4f LightSpaceMatrix(const TVector3f& light, const TVector3f& at, float size, float zNear,
                           float zFar) {
    TMatrix4f view;
    CreateLookAtMatrix_LSM(light, at, {0, 1, 0}, view);
    // View comes first because points are row vectors. A size of 50 covers a square 100 units wide
    // around the line of sight.
    return MatrixMultiply(view, OrthoMatrix_LSM(-size, size, -size, size, zNear, zFar));
}

void TKRA03_Frustum::ExtractFrustum() {
    // Without a renderer the planes keep their earlier values.
    if (Renderer)
        ExtractFrustum(Renderer->ModelMatrix(), Renderer->ViewMatrix(), Renderer->ProjMatrix());
}

void TKRA03_Frustum::ExtractFrustum(const TMatrix4f& model, const TMatrix4f& view,
                                    const TMatrix4f& proj) {
    // A point is a row vector times the matrices, and the shaders take it through model, view
    // and projection in that order: the clip matrix is model x view x projection.
    const TMatrix4f q = MatrixMultiply(MatrixMultiply(model, view), proj);
    // Row j of the clip matrix supplies coefficient j of all six planes. A point is in view when
    // its clip x, y and z lie between -w and w, so w - x is positive inside the right plane and w
    // + x inside the left. The order is right, left, bottom, top, far, near. The planes are not
    // normalised: their sign is meaningful, but their value is not a distance.
    for (int j = 0; j < 4; ++j) {
        const float w = MatrixElement(q, 4 * j + 3);
        const size_t c = size_t(j);
        FFrustum[0][c] = w - MatrixElement(q, 4 * j);
        FFrustum[1][c] = w + MatrixElement(q, 4 * j);
        FFrustum[2][c] = w + MatrixElement(q, 4 * j + 1);
        FFrustum[3][c] = w - MatrixElement(q, 4 * j + 1);
        FFrustum[4][c] = w - MatrixElement(q, 4 * j + 2);
        FFrustum[5][c] = w + MatrixElement(q, 4 * j + 2);
    }
}

// A box beyond a corner of the view can still return true, when no single plane has all its
// corners outside. Planes that were never extracted are all zero and reject every box, as 0 > 0
// fails.
bool TKRA03_Frustum::CubeInFrustum(const TVector3f& mn, const TVector3f& mx) const {
    for (const auto& p : FFrustum) {
        bool inside = false;
        // The bits of c choose the corner: c = 5 takes the maximum x, the minimum y and the
        // maximum z. One corner inside settles the plane, so the loop stops early.
        for (int c = 0; c < 8 && !inside; ++c) {
            const float x = c & 1 ? mx[0] : mn[0];
            const float y = c & 2 ? mx[1] : mn[1];
            const float z = c & 4 ? mx[2] : mn[2];
            inside = p[0] * x + p[1] * y + p[2] * z + p[3] > 0;
        }
        if (!inside) return false;
    }
    return true;
}

// A negative size is clamped to 0 first, since casting -1 to size_t would ask for an enormous
// block.
TKRAM3_MemoryChunk::TKRAM3_MemoryChunk(int32_t size) : FMemory(size_t(size > 0 ? size : 0), 0) {
    Garbage.Add(this);
}

TKRAM3_MemoryChunk::~TKRAM3_MemoryChunk() {
    // Both calls run before FMemory is destroyed, so they are handed a block that is still whole.
    ForgetLuaHandle(this);
    Garbage.Delete(this);
}

void TKRAM3_MemoryChunk::SetSize(int32_t size) {
    // Growing may move the storage, so a pointer obtained from Memory() earlier must be fetched
    // again afterwards.
    if (size != Size()) FMemory.resize(size_t(size > 0 ? size : 0), 0);
}

// The strings are the names scripts call, so changing one breaks the scripts that use it.
void LUARegister_Matrix() {
    SetLuaApiFunction("MATRIX_IDENTITY", L_MATRIX_IDENTITY);
    SetLuaApiFunction("MATRIX_TRANSFORM", L_MATRIX_TRANSFORM);
    SetLuaApiFunction("MATRIX_INVERT", L_MATRIX_INVERT);
    SetLuaApiFunction("MATRIX_GET_TRANSFORM", L_MATRIX_GET_TRANSFORM);
    SetLuaApiFunction("MATRIX_GET_ROTATION", L_MATRIX_GET_ROTATION);
    SetLuaApiFunction("MATRIX_LAG_MATRIX", L_MATRIX_LAG_MATRIX);
    SetLuaApiFunction("MATRIX_LAG_LOOKAT", L_MATRIX_LAG_LOOKAT);
    SetLuaApiFunction("MATRIX_MAKE_LIGHTSPACEMATRIX", L_MATRIX_MAKE_LIGHTSPACEMATRIX);
    SetLuaApiFunction("MATRIX_LOOKAT", L_MATRIX_LOOKAT);
    SetLuaApiFunction("MATRIX_ORTHO", L_MATRIX_ORTHO);
    SetLuaApiFunction("VECTOR_SET", L_VECTOR_SET);
}

} // namespace kelm
