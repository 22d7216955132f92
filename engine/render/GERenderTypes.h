#pragma once
// Vertex types of the renderer. A quad's four vertices are in the order top-left, bottom-left,
// top-right, bottom-right; a vertex is 24 bytes (position, colour, texture coordinates), the
// layout of the texture atlas's GL buffer.
#include <cstddef>

namespace ge {

struct _geVertex3F {
    float x;
    float y;
    float z;
};

struct _geTex2F {
    float u;
    float v;
};

struct _geColor4B {
    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;

    bool operator==(const _geColor4B& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
};

struct _geV3F_C4B_T2F {
    _geVertex3F vertices;
    _geColor4B colors;
    _geTex2F texCoords;
};

struct _geV3F_C4B_T2F_Quad {
    _geV3F_C4B_T2F tl;
    _geV3F_C4B_T2F bl;
    _geV3F_C4B_T2F tr;
    _geV3F_C4B_T2F br;
};

static_assert(sizeof(_geV3F_C4B_T2F) == 24, "a vertex is 24 bytes");
static_assert(offsetof(_geV3F_C4B_T2F, colors) == 12, "colour at byte 12");
static_assert(offsetof(_geV3F_C4B_T2F, texCoords) == 16, "texture coordinates at byte 16");
static_assert(sizeof(_geV3F_C4B_T2F_Quad) == 96, "a quad is 96 bytes");

} // namespace ge
