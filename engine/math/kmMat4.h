#pragma once
// 4x4 float matrices in column-major order (element 4 c + r is row r of column c; elements 12,
// 13 and 14 hold the translation), laid out as GL expects them. Every function writes its first
// argument and returns it, or returns null (leaving the output untouched) when it cannot.

struct kmVec3;

struct kmMat4 {
    float mat[16];
};

kmMat4* kmMat4Identity(kmMat4* out);
kmMat4* kmMat4Assign(kmMat4* out, const kmMat4* in);
// a x b. Both inputs are read completely before out is written, so out may be a or b.
kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b);
// Gauss-Jordan elimination with full pivoting; null when m is singular.
kmMat4* kmMat4Inverse(kmMat4* out, const kmMat4* m);
// The same elimination in double precision on 16 column-major doubles, for callers that need the
// inverse of a perspective transform exact to well below a pixel (the director's touch
// conversion); false, out untouched, when in is singular.
bool kmMat4InverseDouble(double out[16], const double in[16]);
kmMat4* kmMat4Translation(kmMat4* out, float x, float y, float z);
// Rotation by radians about the axis, which is normalised first.
kmMat4* kmMat4RotationAxisAngle(kmMat4* out, const kmVec3* axis, float radians);
// Null when zFar == zNear, aspect is 0 or the half angle's sine is 0.
kmMat4* kmMat4PerspectiveProjection(kmMat4* out, float fovYDegrees, float aspect, float zNear,
                                    float zFar);
kmMat4* kmMat4OrthographicProjection(kmMat4* out, float left, float right, float bottom, float top,
                                     float nearVal, float farVal);
kmMat4* kmMat4LookAt(kmMat4* out, const kmVec3* eye, const kmVec3* centre, const kmVec3* up);
