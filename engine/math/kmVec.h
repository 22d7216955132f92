#pragma once
// 3- and 4-component float vectors and the few operations the engine needs. Every function
// writes its first argument and returns it; the output may be the same vector as an input.

struct kmMat4;

struct kmVec3 {
    float x, y, z;
};

struct kmVec4 {
    float x, y, z, w;
};

kmVec3* kmVec3Fill(kmVec3* out, float x, float y, float z);
// Copies in to out; nothing happens when they are the same vector.
kmVec3* kmVec3Assign(kmVec3* out, const kmVec3* in);
float kmVec3Length(const kmVec3* in);
// in scaled by 1 / length; a zero vector gives non-finite components.
kmVec3* kmVec3Normalize(kmVec3* out, const kmVec3* in);
kmVec3* kmVec3Cross(kmVec3* out, const kmVec3* a, const kmVec3* b);
// a - b
kmVec3* kmVec3Subtract(kmVec3* out, const kmVec3* a, const kmVec3* b);
// The point (v, 1) transformed by m and divided by the resulting w.
kmVec3* kmVec3TransformCoord(kmVec3* out, const kmVec3* v, const kmMat4* m);

kmVec4* kmVec4Fill(kmVec4* out, float x, float y, float z, float w);
// m x v
kmVec4* kmVec4Transform(kmVec4* out, const kmVec4* v, const kmMat4* m);
