#pragma once
// Plain 2D value types: points, sizes, rectangles and affine transforms, their text forms
// ("{x,y}" and "{{x,y},{w,h}}") and the free point functions. Coordinates are in points and
// angles in radians. Everything here is copied by value and safe on any thread.

#include <cstdint>
#include <string>
#include <type_traits>

namespace ge {

class GEPoint {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr GEPoint() = default;
    constexpr GEPoint(float x, float y) : x(x), y(y) {}
    GEPoint(const GEPoint&) = default;
    GEPoint& operator=(const GEPoint&) = default;

    void setPoint(float x, float y);

    GEPoint operator+(const GEPoint& right) const { return GEPoint(x + right.x, y + right.y); }
    GEPoint operator-(const GEPoint& right) const { return GEPoint(x - right.x, y - right.y); }
    GEPoint operator*(float factor) const { return GEPoint(x * factor, y * factor); }
    GEPoint operator/(float divisor) const { return GEPoint(x / divisor, y / divisor); }

    // True when both components differ by less than FLT_EPSILON.
    bool equals(const GEPoint& target) const;
    // True when each component of target lies within [own - variance, own + variance].
    bool fuzzyEquals(const GEPoint& target, float variance) const;
    // This point turned about pivot by angle radians, counter-clockwise for a positive angle.
    GEPoint rotateByAngle(const GEPoint& pivot, float angle) const;
};

// Points are copied straight into vertex data: exactly two packed floats.
static_assert(sizeof(GEPoint) == 8, "GEPoint must be two floats");
static_assert(std::is_standard_layout_v<GEPoint>, "GEPoint must have standard layout");
static_assert(std::is_trivially_copyable_v<GEPoint>, "GEPoint must be trivially copyable");

class GESize {
public:
    float width = 0.0f;
    float height = 0.0f;

    constexpr GESize() = default;
    constexpr GESize(float width, float height) : width(width), height(height) {}
    GESize(const GESize&) = default;
    GESize& operator=(const GESize&) = default;

    void setSize(float width, float height);
    bool equals(const GESize& target) const;
};

// Width and height may be negative; united() turns such rectangles around.
class GERect {
public:
    GEPoint origin;
    GESize size;

    constexpr GERect() = default;
    constexpr GERect(float x, float y, float width, float height)
        : origin(x, y), size(width, height)
    {
    }
    GERect(const GERect&) = default;
    GERect& operator=(const GERect&) = default;

    void setRect(float x, float y, float width, float height);
    bool equals(const GERect& rect) const;

    float getMinX() const;
    float getMidX() const;
    float getMaxX() const;
    float getMinY() const;
    float getMidY() const;
    float getMaxY() const;

    // Edges and corners count as inside.
    bool containsPoint(const GEPoint& point) const;
    // The smallest rectangle holding both (with non-negative size).
    GERect united(const GERect& rect) const;
};

// The "none" results of parsers and lookups. Constant-initialised, so usable from any static
// initialiser.
inline constexpr GEPoint GEPointZero(0.0f, 0.0f);
inline constexpr GESize GESizeZero(0.0f, 0.0f);
inline constexpr GERect GERectZero(0.0f, 0.0f, 0.0f, 0.0f);

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct GEAffineTransform {
    float a, b, c, d;
    float tx, ty;
};

inline constexpr GEAffineTransform GEAffineTransformIdentity = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

GEAffineTransform __GEAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
GEAffineTransform GEAffineTransformMakeIdentity();
// Products and sums in double precision, rounded to float at the end.
GEPoint __GEPointApplyAffineTransform(const GEPoint& point, const GEAffineTransform& t);
// t preceded by a translation of (x, y).
GEAffineTransform GEAffineTransformTranslate(const GEAffineTransform& t, float x, float y);
// The transform that applies t1 first, then t2.
GEAffineTransform GEAffineTransformConcat(const GEAffineTransform& t1, const GEAffineTransform& t2);
// No check for a zero determinant: a singular transform inverts to infinities.
GEAffineTransform GEAffineTransformInvert(const GEAffineTransform& t);
// Writes t as a column-major 4x4 GL matrix into out16[0..15].
void CGAffineToGL(const GEAffineTransform& t, float* out16);
void CGAffineToGL(const GEAffineTransform* t, float* out16);

// Strict parsers of the text forms; any malformed text (or null) gives the zero value. Text
// outside the outermost braces is ignored; numbers are read with atof rules in the C locale.
GEPoint GEPointFromString(const char* text);
GESize GESizeFromString(const char* text);
GERect GERectFromString(const char* text);
GEPoint GEPointFromString(const std::string& text);
GESize GESizeFromString(const std::string& text);
GERect GERectFromString(const std::string& text);

// Length of a - b, in float.
float gepDistance(const GEPoint& a, const GEPoint& b);
// a (1 - t) + b t, per component.
GEPoint gepLerp(const GEPoint& a, const GEPoint& b, float t);
GEPoint gepCompMult(const GEPoint& a, const GEPoint& b);
// min and max are swapped first when min > max.
float clampf(float value, float min, float max);

// Intersection of line AB with line CD. On success the intersection is A + S (B - A) =
// C + T (D - C). Coincident lines succeed with S and T undivided (both 0); parallel distinct
// lines and degenerate lines (A == B or C == D) fail. S and T may be null.
bool gepLineIntersect(const GEPoint& A, const GEPoint& B, const GEPoint& C, const GEPoint& D,
                      float* S, float* T);
// True when the lines meet with S and T both in [0, 1] (end points included). Collinear
// segments give S = T = 0 and so count as meeting even when they do not overlap.
bool gepSegmentIntersect(const GEPoint& A, const GEPoint& B, const GEPoint& C, const GEPoint& D);
// The intersection of lines AB and CD, or the zero point when there is none.
GEPoint gepIntersectPoint(const GEPoint& A, const GEPoint& B, const GEPoint& C, const GEPoint& D);

// Smallest power of two >= x; 0 gives 0, and so does anything above 2^31 (the sum wraps).
uint32_t geNextPOT(uint32_t x);

} // namespace ge
