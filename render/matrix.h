// TMatrix4f and the vector-geometry helpers the renderer needs. A matrix is stored row after row
// with the translation in the fourth row: the row-vector form (v' = v x M), which in memory is
// exactly the column-major matrix OpenGL expects, so matrices go to shader uniforms untransposed.
// Composition follows the row-vector form: MatrixMultiply(A, B) applies A first, then B.
#pragma once

#include <array>

namespace kelm {

struct TMatrix4f {
    float m[4][4];
    bool operator==(const TMatrix4f& o) const;
    bool operator!=(const TMatrix4f& o) const { return !(*this == o); }
};

using TVector4f = std::array<float, 4>;

TMatrix4f IdentityMatrix();
TMatrix4f TranslationMatrix(float x, float y, float z);
TMatrix4f ScaleMatrix(float x, float y, float z);
// Rotation by angleDegrees about the axis (x, y, z), counter-clockwise seen from the axis tip
// looking at the origin (glRotatef's sense). A zero axis gives the identity.
TMatrix4f RotationMatrix(float x, float y, float z, float angleDegrees);
TMatrix4f MatrixMultiply(const TMatrix4f& a, const TMatrix4f& b);
// The inverse; a singular matrix gives the identity.
TMatrix4f MatrixInvert(const TMatrix4f& a);
TVector4f VectorTransform(const TVector4f& v, const TMatrix4f& m);
// gluPerspective; the field of view (degrees) is clamped to 0 .. 179.9.
TMatrix4f PerspectiveMatrix(double fovDegrees, double aspect, double zNear, double zFar);
// glOrtho.
TMatrix4f OrthoMatrix(float left, float right, float bottom, float top, float zNear, float zFar);

} // namespace kelm
