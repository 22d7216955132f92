#pragma once
// Untextured lines and filled convex polygons in one colour, drawn with the program
// "ShaderPosition_uColor" straight from the caller's points, for code that draws inside a node's
// draw (the current model-view and projection matrices apply). They set no blend pair: they draw
// with whatever blending the GL state cache holds.
#include "engine/base/GEGeometry.h"
#include "engine/base/GETypes.h"

namespace ge {

// Sets the colour of lines (floats 0 to 1); starts as opaque white.
void geDrawColor4F(float r, float g, float b, float a);
void geDrawLine(const GEPoint& origin, const GEPoint& destination);
// The outline of the axis-aligned rectangle with corners origin and destination: four lines.
void geDrawRect(const GEPoint& origin, const GEPoint& destination);
// Fills that rectangle with color; the line colour is neither used nor changed.
void geDrawSolidRect(const GEPoint& origin, const GEPoint& destination, const _geColor4F& color);
// Fills the convex polygon of count points (fewer than 3 draw nothing).
void geDrawSolidPoly(const GEPoint* points, unsigned int count, const _geColor4F& color);
// Releases the program; the next primitive looks it up again.
void geDrawFree();

} // namespace ge
