/*
 * Small 3- and 4-component vector operations used by the matrix code. Results that read several
 * input components are built in a local and then stored, which is what lets the output alias an
 * input. kmVec3TransformCoord lifts a point to (x, y, z, 1), passes it through kmVec4Transform and
 * divides by the resulting w.
 */
#include "engine/math/kmVec.h"

#include <cmath>

#include "engine/math/kmMat4.h"
#include "engine/math/kmUtility.h"

kmVec3* kmVec3Fill(kmVec3* out, float x, float y, float z)
{
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}

kmVec3* kmVec3Assign(kmVec3* out, const kmVec3* in)
{
    if (out != in)
        *out = *in;
    return out;
}

float kmVec3Length(const kmVec3* in)
{
    return std::sqrt(kmSQR(in->x) + kmSQR(in->y) + kmSQR(in->z));
}

kmVec3* kmVec3Normalize(kmVec3* out, const kmVec3* in)
{
    float inverseLength = 1.0f / kmVec3Length(in);
    kmVec3 scaled = {in->x * inverseLength, in->y * inverseLength, in->z * inverseLength};
    *out = scaled;
    return out;
}

kmVec3* kmVec3Cross(kmVec3* out, const kmVec3* a, const kmVec3* b)
{
    kmVec3 cross = {a->y * b->z - b->y * a->z, b->x * a->z - b->z * a->x, a->x * b->y - b->x * a->y};
    *out = cross;
    return out;
}

kmVec3* kmVec3Subtract(kmVec3* out, const kmVec3* a, const kmVec3* b)
{
    kmVec3 difference = {a->x - b->x, a->y - b->y, a->z - b->z};
    *out = difference;
    return out;
}

kmVec3* kmVec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m)
{
    kmVec4 in = {v->x, v->y, v->z, 1.0f};
    kmVec4 transformed;
    kmVec4Transform(&transformed, &in, m);
    // With a matrix from kmMat4PerspectiveProjection, w is -z, so a point at z = -5 has x, y and z
    // divided by 5; a matrix whose bottom row is 0, 0, 0, 1 keeps w at 1.
    kmVec3 result = {transformed.x / transformed.w, transformed.y / transformed.w,
                     transformed.z / transformed.w};
    *out = result;
    return out;
}

kmVec4* kmVec4Fill(kmVec4* out, float x, float y, float z, float w)
{
    out->x = x;
    out->y = y;
    out->z = z;
    out->w = w;
    return out;
}

kmVec4* kmVec4Transform(kmVec4* out, const kmVec4* v, const kmMat4* m)
{
    const float* e = m->mat;
    // Component r sums row r across the columns, e[r], e[4 + r], e[8 + r] and e[12 + r]; the
    // translation in e[12..14] is scaled by w, so a direction with w 0 is not moved.
    kmVec4 result = {e[0] * v->x + e[4] * v->y + e[8] * v->z + e[12] * v->w,
                     e[1] * v->x + e[5] * v->y + e[9] * v->z + e[13] * v->w,
                     e[2] * v->x + e[6] * v->y + e[10] * v->z + e[14] * v->w,
                     e[3] * v->x + e[7] * v->y + e[11] * v->z + e[15] * v->w};
    *out = result;
    return out;
}
