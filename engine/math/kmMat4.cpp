#include "engine/math/kmMat4.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/math/kmUtility.h"
#include "engine/math/kmVec.h"

namespace {

constexpr int kSize = 4;

// Gauss-Jordan elimination with full pivoting on the row-indexed 4x4 system a x = b, in float or
// double precision. On success
// a holds its inverse and b the solutions; on failure (a zero pivot: a is singular) returns
// false with a and b in an unspecified state.
//
// Pivoting swaps rows rather than columns, recording which column each pivot came from, so b
// needs no reordering; the inverse in a gets its columns put back in order at the end.
template <typename Real>
bool gaussj(Real a[kSize][kSize], Real b[kSize][kSize])
{
    int columnOfPivot[kSize];
    int rowOfPivot[kSize];
    bool pivotUsed[kSize] = {false, false, false, false};

    for (int step = 0; step < kSize; ++step) {
        // The largest remaining element among unused rows and columns becomes the pivot.
        int pivotRow = -1;
        int pivotColumn = -1;
        Real largest = 0;
        for (int row = 0; row < kSize; ++row) {
            if (pivotUsed[row])
                continue;
            for (int column = 0; column < kSize; ++column) {
                if (pivotUsed[column])
                    continue;
                Real magnitude = std::fabs(a[row][column]);
                if (magnitude >= largest) {
                    largest = magnitude;
                    pivotRow = row;
                    pivotColumn = column;
                }
            }
        }
        // No candidate is left when the remaining elements are NaN: treat that as singular too.
        if (pivotColumn < 0)
            return false;
        pivotUsed[pivotColumn] = true;

        // Move the pivot onto the diagonal.
        if (pivotRow != pivotColumn) {
            for (int column = 0; column < kSize; ++column) {
                std::swap(a[pivotRow][column], a[pivotColumn][column]);
                std::swap(b[pivotRow][column], b[pivotColumn][column]);
            }
        }
        rowOfPivot[step] = pivotRow;
        columnOfPivot[step] = pivotColumn;

        if (a[pivotColumn][pivotColumn] == 0)
            return false;

        const Real inversePivot = 1 / a[pivotColumn][pivotColumn];
        // The pivot's own place is overwritten by its inverse: this builds the inverse in a.
        a[pivotColumn][pivotColumn] = 1;
        for (int column = 0; column < kSize; ++column) {
            a[pivotColumn][column] *= inversePivot;
            b[pivotColumn][column] *= inversePivot;
        }

        for (int row = 0; row < kSize; ++row) {
            if (row == pivotColumn)
                continue;
            const Real factor = a[row][pivotColumn];
            a[row][pivotColumn] = 0;
            for (int column = 0; column < kSize; ++column) {
                a[row][column] -= a[pivotColumn][column] * factor;
                b[row][column] -= b[pivotColumn][column] * factor;
            }
        }
    }

    // Undo the row interchanges as column interchanges of the inverse, last first.
    for (int step = kSize - 1; step >= 0; --step) {
        if (rowOfPivot[step] == columnOfPivot[step])
            continue;
        for (int row = 0; row < kSize; ++row)
            std::swap(a[row][rowOfPivot[step]], a[row][columnOfPivot[step]]);
    }
    return true;
}

// The inverse of a column-major 4x4 matrix in out; false (out untouched) when it is singular.
template <typename Real>
bool invertColumnMajor(Real* out, const Real* in)
{
    // gaussj works on [row][column]; the matrix is stored column-major.
    Real a[kSize][kSize];
    Real b[kSize][kSize];
    for (int row = 0; row < kSize; ++row) {
        for (int column = 0; column < kSize; ++column) {
            a[row][column] = in[4 * column + row];
            b[row][column] = row == column ? 1 : 0;
        }
    }
    if (!gaussj(a, b))
        return false;
    for (int row = 0; row < kSize; ++row) {
        for (int column = 0; column < kSize; ++column)
            out[4 * column + row] = a[row][column];
    }
    return true;
}

} // namespace

kmMat4* kmMat4Identity(kmMat4* out)
{
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* in)
{
    if (out != in)
        std::memcpy(out->mat, in->mat, sizeof(out->mat));
    return out;
}

kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b)
{
    // Into a local first: out may alias either input.
    float product[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            product[4 * column + row] = a->mat[row] * b->mat[4 * column] +
                                        a->mat[4 + row] * b->mat[4 * column + 1] +
                                        a->mat[8 + row] * b->mat[4 * column + 2] +
                                        a->mat[12 + row] * b->mat[4 * column + 3];
        }
    }
    std::memcpy(out->mat, product, sizeof(product));
    return out;
}

kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* m)
{
    return invertColumnMajor(out->mat, m->mat) ? out : nullptr;
}

bool kmMat4InverseDouble(double out[16], const double in[16])
{
    return invertColumnMajor(out, in);
}

kmMat4* kmMat4Translation(kmMat4* out, float x, float y, float z)
{
    kmMat4Identity(out);
    out->mat[12] = x;
    out->mat[13] = y;
    out->mat[14] = z;
    return out;
}

kmMat4* kmMat4RotationAxisAngle(kmMat4* out, const kmVec3* axis, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float t = 1.0f - c;
    kmVec3 n;
    kmVec3Normalize(&n, axis);

    float* e = out->mat;
    e[0] = c + t * n.x * n.x;
    e[1] = t * n.x * n.y + s * n.z;
    e[2] = t * n.x * n.z - s * n.y;
    e[3] = 0.0f;

    e[4] = t * n.x * n.y - s * n.z;
    e[5] = c + t * n.y * n.y;
    e[6] = t * n.y * n.z + s * n.x;
    e[7] = 0.0f;

    e[8] = t * n.x * n.z + s * n.y;
    e[9] = t * n.y * n.z - s * n.x;
    e[10] = c + t * n.z * n.z;
    e[11] = 0.0f;

    e[12] = 0.0f;
    e[13] = 0.0f;
    e[14] = 0.0f;
    e[15] = 1.0f;
    return out;
}

kmMat4* kmMat4PerspectiveProjection(kmMat4* out, float fovYDegrees, float aspect, float zNear,
                                    float zFar)
{
    const float r = kmDegreesToRadians(fovYDegrees / 2.0f);
    const float deltaZ = zFar - zNear;
    const double s = std::sin(static_cast<double>(r));
    if (deltaZ == 0.0f || s == 0.0 || aspect == 0.0f)
        return nullptr;
    const float cotangent = static_cast<float>(std::cos(static_cast<double>(r)) / s);

    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = cotangent / aspect;
    out->mat[5] = cotangent;
    out->mat[10] = -(zFar + zNear) / deltaZ;
    out->mat[11] = -1.0f;
    out->mat[14] = -2.0f * zNear * zFar / deltaZ;
    out->mat[15] = 0.0f;
    return out;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* out, float left, float right, float bottom, float top,
                                     float nearVal, float farVal)
{
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = 2.0f / (right - left);
    out->mat[5] = 2.0f / (top - bottom);
    out->mat[10] = -2.0f / (farVal - nearVal);
    out->mat[12] = -((right + left) / (right - left));
    out->mat[13] = -((top + bottom) / (top - bottom));
    out->mat[14] = -((farVal + nearVal) / (farVal - nearVal));
    out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* centre, const kmVec3* up)
{
    kmVec3 f;
    kmVec3Subtract(&f, centre, eye);
    kmVec3Normalize(&f, &f);

    kmVec3 upNormal;
    kmVec3Normalize(&upNormal, up);

    kmVec3 s;
    kmVec3Cross(&s, &f, &upNormal);
    kmVec3Normalize(&s, &s);

    kmVec3 u;
    kmVec3Cross(&u, &s, &f);

    kmMat4 translation;
    kmMat4Translation(&translation, -eye->x, -eye->y, -eye->z);

    kmMat4 view;
    std::memset(view.mat, 0, sizeof(view.mat));
    view.mat[0] = s.x;
    view.mat[1] = u.x;
    view.mat[2] = -f.x;
    view.mat[4] = s.y;
    view.mat[5] = u.y;
    view.mat[6] = -f.y;
    view.mat[8] = s.z;
    view.mat[9] = u.z;
    view.mat[10] = -f.z;
    view.mat[15] = 1.0f;

    return kmMat4Multiply(out, &view, &translation);
}
