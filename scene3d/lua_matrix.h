// The scripts' matrices and vectors: 4x4 matrices and 3-vectors to and from Lua tables (the
// other toolkit functions read their matrix arguments through these), the eleven MATRIX_ and
// VECTOR_ functions, the view frustum whose planes the level renderer culls against, and the
// resizable memory block scripts hold by handle. Matrices are in the renderer's order
// (render/matrix.h): element k is row k / 4, column k % 4, the translation in 12, 13, 14.
#pragma once

#include "render/garbage.h"
#include "render/matrix.h"

#include <array>
#include <cstdint>
#include <vector>

struct lua_State;

namespace kelm {

using TVector3f = std::array<float, 3>;

// Element k of a matrix (0..15).
inline float& MatrixElement(TMatrix4f& m, int k) {
    return m.m[k / 4][k % 4];
}
inline float MatrixElement(const TMatrix4f& m, int k) {
    return m.m[k / 4][k % 4];
}

// Walks the table at the index in traversal order: every number fills the next element, other
// values are skipped, numbers beyond the last element are ignored, elements not supplied stay
// as they were (the callers pass zeroed values). A value that is not a table reads as nothing.
void lua_toMatrix4f(lua_State* L, int index, TMatrix4f& matrix);
// A script's argument as a float, and as a matrix (the zero matrix filled from its table).
float LuaFloatArg(lua_State* L, int index);
TMatrix4f LuaMatrixArg(lua_State* L, int index);
void lua_toVector3f(lua_State* L, int index, TVector3f& vector);
void lua_pushMatrix4f(lua_State* L, const TMatrix4f& matrix);
void lua_pushVector3f(lua_State* L, const TVector3f& vector);

TMatrix4f ZeroMatrix();
void MatrixTransform(TMatrix4f& matrix, const TVector3f& v);
TMatrix4f MatrixSubtract(const TMatrix4f& a, const TMatrix4f& b);
TMatrix4f MatrixAdd(const TMatrix4f& a, const TMatrix4f& b);
TMatrix4f MatrixScale(const TMatrix4f& a, float factor);
// dest := dest + (source - dest) * factor, then elements 3, 7, 11 := 0 and 15 := 1.
void LagMatrix(TMatrix4f& dest, const TMatrix4f& source, float factor);
// From eye to centre with the up vector.
void CreateLookAtMatrix_LSM(const TVector3f& eye, const TVector3f& centre, const TVector3f& up,
                            TMatrix4f& result);
TMatrix4f OrthoMatrix_LSM(float l, float r, float b, float t, float n, float f);
// The inverse; the identity when the absolute determinant is below 1e-40.
TMatrix4f MatrixInvert_LSM(const TMatrix4f& m);
// The point transformed by the matrix without its translation.
TVector3f RotateVector(const TVector3f& v, const TMatrix4f& m);
// The chase camera: the look-at matrix from the new position to the target, and that position.
void LagLookAt(const TVector3f& position, const TMatrix4f& target, float factor,
               const TVector3f& offset, TMatrix4f& look, TVector3f& newPosition);
TMatrix4f LightSpaceMatrix(const TVector3f& light, const TVector3f& at, float size, float zNear,
                           float zFar);

class TKRA03_Frustum {
public:
    // The planes of the renderer's current model, view and projection matrices.
    void ExtractFrustum();
    void ExtractFrustum(const TMatrix4f& model, const TMatrix4f& view, const TMatrix4f& proj);
    // False only when every corner of the box lies outside one plane.
    bool CubeInFrustum(const TVector3f& minimum, const TVector3f& maximum) const;
    const std::array<std::array<float, 4>, 6>& Planes() const { return FFrustum; }

private:
    std::array<std::array<float, 4>, 6> FFrustum{};
};

extern TKRA03_Frustum Frustum;

// A block of bytes a script holds by handle (frame-buffer pixels); freed with the GUI.
class TKRAM3_MemoryChunk : public TGarbageItem {
public:
    explicit TKRAM3_MemoryChunk(int32_t size);
    ~TKRAM3_MemoryChunk() override;
    TKRAM3_MemoryChunk(const TKRAM3_MemoryChunk&) = delete;
    TKRAM3_MemoryChunk& operator=(const TKRAM3_MemoryChunk&) = delete;
    // Keeps the contents up to the smaller size; new bytes are zero.
    void SetSize(int32_t size);
    uint8_t* Memory() { return FMemory.data(); }
    int32_t Size() const { return static_cast<int32_t>(FMemory.size()); }

private:
    std::vector<uint8_t> FMemory;
};

// Binds the eleven matrix functions.
void LUARegister_Matrix();

} // namespace kelm
