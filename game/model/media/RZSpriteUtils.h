#pragma once
// Helpers of the runtime around sprites and placed objects.
#include "engine/base/GEGeometry.h"
#include "engine/render/GERenderTypes.h"

namespace ge {
class GESprite;
}

class RZModelObject;

class RZSpriteUtils {
public:
    // True when a's z depth is below b's: the order in which objects are drawn.
    static bool objectDepthSort(const RZModelObject* a, const RZModelObject* b);
    // A new autoreleased sprite of one colour: a 1 x 1 RGBA8888 texture of the colour's bytes
    // whose content size is the given size, shown over the rectangle (0, 0, width, height).
    static ge::GESprite* solidColorSprite(const ge::GESize& size, const ge::_geColor4B& color);
    // The foot of the perpendicular from p onto the line through a and b (a.x is nudged by
    // 0.00001 so that a vertical line never divides by zero).
    static ge::GEPoint projectPointOnLine(ge::GEPoint a, const ge::GEPoint& b, const ge::GEPoint& p);
};
