// Matrix helpers; see matrix.h.
#include "render/matrix.h"

#include <algorithm>
#include <cmath>

namespace kelm {

// Builds and combines the 4x4 float matrices behind the renderer's projection, view and model
// transforms. The builders start from the identity or from zeros and fill in the cells that
// differ; MatrixMultiply chains the results, MatrixInvert undoes one and VectorTransform applies
// one to a row vector. No state is kept between calls. Equality compares the cells exactly,
// without a tolerance, so a matrix holding a NaN differs even from itself.
bool TMatrix4f::operator==(const TMatrix4f& o) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != o.m[r][c]) return false;
    return true;
}

TMatrix4f IdentityMatrix() {
    TMatrix4f r{};
    for (int i = 0; i < 4; ++i)
        r.m[i][i] = 1.0f;
    return r;
}

TMatrix4f TranslationMatrix(float x, float y, float z) {
    TMatrix4f r = IdentityMatrix();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

TMatrix4f ScaleMatrix(float x, float y, float z) {
    TMatrix4f r = IdentityMatrix();
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

TMatrix4f RotationMatrix(float x, float y, float z, float angleDegrees) {
    const double len = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    if (len == 0.0) return IdentityMatrix();
    const double ax = x / len, ay = y / len, az = z / len;
    const double a = angleDegrees * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    // glRotatef's column-vector matrix, stored transposed for the row-vector form.
    const double g[3][3] = {
        {t * ax * ax + c, t * ax * ay - s * az, t * ax * az + s * ay},
        {t * ax * ay + s * az, t * ay * ay + c, t * ay * az - s * ax},
        {t * ax * az - s * ay, t * ay * az + s * ax, t * az * az + c},
    };
    TMatrix4f r = IdentityMatrix();
    // Swapping the indexes does the transposing. For 90 degrees about (0, 0, 1), g[1][0] is 1 and
    // lands in m[0][1], so the vector (1, 0, 0) turns into (0, 1, 0).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r.m[row][col] = static_cast<float>(g[col][row]);
    return r;
}

TMatrix4f MatrixMultiply(const TMatrix4f& a, const TMatrix4f& b) {
    // The product is built apart from its factors, so it may be assigned over one of them, as the
    // renderer's matrix methods do.
    TMatrix4f r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

TMatrix4f MatrixInvert(const TMatrix4f& a) {
    // Gauss-Jordan elimination with partial pivoting, in double.
    double w[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The left half holds the matrix and the right half the identity; the row steps that
            // turn the left into the identity turn the right into the inverse.
            w[i][j] = a.m[i][j];
            w[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(w[r][col]) > std::fabs(w[pivot][col])) pivot = r;
        // The limit is absolute, so a uniform scale of 1e-13 also counts as singular.
        if (std::fabs(w[pivot][col]) < 1e-12) return IdentityMatrix();
        if (pivot != col)
            for (int j = 0; j < 8; ++j)
                std::swap(w[pivot][j], w[col][j]);
        const double d = w[col][col];
        for (int j = 0; j < 8; ++j)
            w[col][j] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            const double f = w[r][col];
            if (f == 0.0) continue;
            for (int j = 0; j < 8; ++j)
                w[r][j] -= f * w[col][j];
        }
    }
    TMatrix4f r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = static_cast<float>(w[i][j + 4]);
    return r;
}

TVector4f VectorTransform(const TVector4f& v, const TMatrix4f& m) {
    TVector4f r{};
    for (int j = 0; j < 4; ++j)
        r[j] = v[0] * m.m[0][j] + v[1] * m.m[1][j] + v[2] * m.m[2][j] + v[3] * m.m[3][j];
    return r;
}

TMatrix4f PerspectiveMatrix(double fovDegrees, double aspect, double zNear, double zFar) {
    const double fov = std::clamp(fovDegrees, 0.0, 179.9);
    // The angle is halved on the way to radians: 90 degrees gives tan(45) and f = 1, and with an
    // aspect of 2 the x scale is 0.5.
    const double f = 1.0 / std::tan(fov * M_PI / 360.0);
    TMatrix4f r{};
    r.m[0][0] = static_cast<float>(f / aspect);
    r.m[1][1] = static_cast<float>(f);
    r.m[2][2] = static_cast<float>((zFar + zNear) / (zNear - zFar));
    // Puts -z into w, so the later division by w makes distant things smaller.
    r.m[2][3] = -1.0f;
    r.m[3][2] = static_cast<float>(2.0 * zFar * zNear / (zNear - zFar));
    return r;
}

// Opposite bounds must differ, since their differences are divisors. With left 0 and right 800, x
// = 0 maps to -1 and x = 800 to 1.
TMatrix4f OrthoMatrix(float left, float right, float bottom, float top, float zNear, float zFar) {
    TMatrix4f r = IdentityMatrix();
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = -2.0f / (zFar - zNear);
    r.m[3][0] = -(right + left) / (right - left);
    r.m[3][1] = -(top + bottom) / (top - bottom);
    r.m[3][2] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

} // namespace kelm
