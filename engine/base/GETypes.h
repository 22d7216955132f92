#pragma once
// Small value types shared by the engine's drawing code and the game's data.

namespace ge {

// A colour as four floats (red, green, blue, alpha); the scale is the user's.
struct _geColor4F {
    float r;
    float g;
    float b;
    float a;
};

} // namespace ge
