/*
 * Implements the 2D value types and free functions declared in GEGeometry.h, without shared state:
 * each function is pure and works on values. Rectangles turn negative sizes around only in
 * united(). Transforms follow a row-vector convention, which decides the order in
 * GEAffineTransformConcat and the layout written by CGAffineToGL. The text parsers all go through
 * splitWithForm, which takes one "{a,b}" apart, and geParseFloat. GERectFromString first cuts its
 * text into an origin part and a size part. The segment and point queries reuse the S and T
 * computed by gepLineIntersect.
 */
#include "engine/base/GEGeometry.h"

#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/GENumberParsing.h"

namespace ge {

// --- GEPoint ---

void GEPoint::setPoint(float newX, float newY)
{
    x = newX;
    y = newY;
}

bool GEPoint::equals(const GEPoint& target) const
{
    // The tolerance is absolute, so once float spacing exceeds FLT_EPSILON (any coordinate near
    // 1000, for example) this is exact equality.
    return std::fabs(x - target.x) < FLT_EPSILON && std::fabs(y - target.y) < FLT_EPSILON;
}

bool GEPoint::fuzzyEquals(const GEPoint& target, float variance) const
{
    // Both ends are inclusive; a negative variance gives an empty range, so the result is then
    // false.
    return x - variance <= target.x && target.x <= x + variance && y - variance <= target.y &&
           target.y <= y + variance;
}

GEPoint GEPoint::rotateByAngle(const GEPoint& pivot, float angle) const
{
    // Rotation is done relative to pivot. Example: (1,0) about (0,0) by pi/2 gives cosine ≈ 0 and
    // sine 1, so the result is ≈ (0,1).
    GEPoint d = *this - pivot;
    float cosine = std::cos(angle);
    float sine = std::sin(angle);
    return pivot + GEPoint(d.x * cosine - d.y * sine, d.x * sine + d.y * cosine);
}

// --- GESize ---

void GESize::setSize(float newWidth, float newHeight)
{
    width = newWidth;
    height = newHeight;
}

bool GESize::equals(const GESize& target) const
{
    return std::fabs(width - target.width) < FLT_EPSILON &&
           std::fabs(height - target.height) < FLT_EPSILON;
}

// --- GERect ---

void GERect::setRect(float x, float y, float width, float height)
{
    origin.setPoint(x, y);
    size.setSize(width, height);
}

bool GERect::equals(const GERect& rect) const
{
    return origin.equals(rect.origin) && size.equals(rect.size);
}

float GERect::getMinX() const { return origin.x; }
float GERect::getMidX() const { return origin.x + size.width / 2.0f; }
float GERect::getMaxX() const { return origin.x + size.width; }
float GERect::getMinY() const { return origin.y; }
float GERect::getMidY() const { return origin.y + size.height / 2.0f; }
float GERect::getMaxY() const { return origin.y + size.height; }

bool GERect::containsPoint(const GEPoint& point) const
{
    // Min and max come straight from origin and size, so a rectangle with negative width or height
    // contains no point.
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
           point.y <= getMaxY();
}

namespace {

// Bounds of a rectangle with its negative extents turned around.
struct Extent {
    float minX, maxX, minY, maxY;
};

Extent normalisedExtent(const GERect& rect)
{
    // Example: (10,0,-4,2) gives minX 10 and maxX 6, which the swap turns into 6 and 10.
    Extent e{rect.getMinX(), rect.getMaxX(), rect.getMinY(), rect.getMaxY()};
    if (rect.size.width < 0)
        std::swap(e.minX, e.maxX);
    if (rect.size.height < 0)
        std::swap(e.minY, e.maxY);
    return e;
}

} // namespace

GERect GERect::united(const GERect& rect) const
{
    Extent first = normalisedExtent(*this);
    Extent second = normalisedExtent(rect);
    float minX = std::fminf(first.minX, second.minX);
    float minY = std::fminf(first.minY, second.minY);
    float maxX = std::fmaxf(first.maxX, second.maxX);
    float maxY = std::fmaxf(first.maxY, second.maxY);
    // Example: (0,0,2,2) united with (5,5,-1,-1) spans 4..5 for the second, so the result is
    // (0,0,5,5).
    return GERect(minX, minY, maxX - minX, maxY - minY);
}

// --- Affine transforms ---

GEAffineTransform __GEAffineTransformMake(float a, float b, float c, float d, float tx, float ty)
{
    return GEAffineTransform{a, b, c, d, tx, ty};
}

GEAffineTransform GEAffineTransformMakeIdentity()
{
    return GEAffineTransformIdentity;
}

GEPoint __GEPointApplyAffineTransform(const GEPoint& point, const GEAffineTransform& t)
{
    double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
    double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
    return GEPoint(static_cast<float>(x), static_cast<float>(y));
}

GEAffineTransform GEAffineTransformTranslate(const GEAffineTransform& t, float x, float y)
{
    // The translation is expressed in t's own frame: the new offset is (x,y) mapped through t.
    // Example: a = d = 2 and (1,0) gives tx = 2.
    return GEAffineTransform{t.a, t.b, t.c, t.d, t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty};
}

GEAffineTransform GEAffineTransformConcat(const GEAffineTransform& t1, const GEAffineTransform& t2)
{
    // Row vectors times the matrix, t1 on the left. Example: t1 translates by tx = 1 and t2 scales
    // by a = 2, so the point 0 goes to 1 and then 2, giving tx = 2.
    return GEAffineTransform{t1.a * t2.a + t1.b * t2.c,
                             t1.a * t2.b + t1.b * t2.d,
                             t1.c * t2.a + t1.d * t2.c,
                             t1.c * t2.b + t1.d * t2.d,
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                             t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

GEAffineTransform GEAffineTransformInvert(const GEAffineTransform& t)
{
    // Despite its name, determinant holds 1 / (ad - bc). Example: the translation tx = 3 with a =
    // d = 1 gives a factor of 1 and a new tx of -3.
    float determinant = 1.0f / (t.a * t.d - t.b * t.c);
    return GEAffineTransform{determinant * t.d,
                             -determinant * t.b,
                             -determinant * t.c,
                             determinant * t.a,
                             determinant * (t.c * t.ty - t.d * t.tx),
                             determinant * (t.b * t.tx - t.a * t.ty)};
}

void CGAffineToGL(const GEAffineTransform& t, float* out16)
{
    if (!out16)
        return;
    // Clearing all 16 entries defines the z rows and columns; entries 10 and 15 then pass z and w
    // through unchanged.
    for (int i = 0; i < 16; ++i)
        out16[i] = 0.0f;
    out16[0] = t.a;
    out16[1] = t.b;
    // Column-major: index 4 is column 1, row 0, so c multiplies y into x. Indices 12 and 13 are
    // the translation column.
    out16[4] = t.c;
    out16[5] = t.d;
    out16[10] = 1.0f;
    out16[12] = t.tx;
    out16[13] = t.ty;
    out16[15] = 1.0f;
}

void CGAffineToGL(const GEAffineTransform* t, float* out16)
{
    // A null transform leaves out16 untouched.
    if (t)
        CGAffineToGL(*t, out16);
}

// --- Parsers ---

namespace {

// Splits the first "{a,b}" of text into its two pieces. Fails (and leaves pieces empty) when the
// braces are missing, out of order or nested, or when the inside is not exactly two non-empty
// comma-separated pieces.
bool splitWithForm(const std::string& text, std::vector<std::string>& pieces)
{
    pieces.clear();
    if (text.empty())
        return false;
    // Only the first '{' and the first '}' count, so "{1,2}{3}" reads "1,2".
    size_t open = text.find('{');
    size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    std::string inner = text.substr(open + 1, close - open - 1);
    // Nesting is refused here: "{{1,2},3}" gives the inner "{1,2", which holds '{'.
    if (inner.empty() || inner.find_first_of("{}") != std::string::npos)
        return false;

    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = inner.find(',', start);
        if (comma == std::string::npos) {
            parts.push_back(inner.substr(start));
            break;
        }
        parts.push_back(inner.substr(start, comma - start));
        start = comma + 1;
    }
    // "1,2,3" (three parts) and "1," (an empty part) both fail. Pieces are not trimmed; strtod
    // skips their leading spaces, so "{ 1, 2 }" still works.
    if (parts.size() != 2 || parts[0].empty() || parts[1].empty())
        return false;
    pieces = std::move(parts);
    return true;
}

// The n-th (1-based) occurrence of c in text, or npos.
size_t findNth(const std::string& text, char c, int n)
{
    // An n of 0 or less skips the loop and returns npos.
    size_t position = std::string::npos;
    size_t from = 0;
    for (int i = 0; i < n; ++i) {
        position = text.find(c, from);
        if (position == std::string::npos)
            return std::string::npos;
        from = position + 1;
    }
    return position;
}

} // namespace

GEPoint GEPointFromString(const std::string& text)
{
    std::vector<std::string> pieces;
    if (!splitWithForm(text, pieces))
        return GEPointZero;
    // Pieces are not checked to be numbers: "{a,2}" gives (0,2) through geParseFloat.
    return GEPoint(geParseFloat(pieces[0].c_str()), geParseFloat(pieces[1].c_str()));
}

GESize GESizeFromString(const std::string& text)
{
    std::vector<std::string> pieces;
    if (!splitWithForm(text, pieces))
        return GESizeZero;
    return GESize(geParseFloat(pieces[0].c_str()), geParseFloat(pieces[1].c_str()));
}

GERect GERectFromString(const std::string& text)
{
    // The first "{" opens the whole; the third "}" closes it (the first two close the origin
    // and the size).
    size_t open = text.find('{');
    // Example: for "{{1,2},{3,4}}" the content becomes "{1,2},{3,4}".
    size_t close = findNth(text, '}', 3);
    if (open == std::string::npos || close == std::string::npos || close < open)
        return GERectZero;
    std::string content = text.substr(open + 1, close - open - 1);

    // The origin ends at its "}"; the comma after that separates it from the size.
    size_t originEnd = content.find('}');
    if (originEnd == std::string::npos)
        return GERectZero;
    // The search starts at originEnd so that the comma inside the origin is skipped; here it
    // splits "{1,2}" from "{3,4}".
    size_t separator = content.find(',', originEnd);
    if (separator == std::string::npos)
        return GERectZero;

    std::vector<std::string> originPieces;
    std::vector<std::string> sizePieces;
    if (!splitWithForm(content.substr(0, separator), originPieces) ||
        !splitWithForm(content.substr(separator + 1), sizePieces))
        return GERectZero;
    return GERect(geParseFloat(originPieces[0].c_str()), geParseFloat(originPieces[1].c_str()),
                  geParseFloat(sizePieces[0].c_str()), geParseFloat(sizePieces[1].c_str()));
}

GEPoint GEPointFromString(const char* text)
{
    // A null text is checked before a std::string is built from it.
    return text ? GEPointFromString(std::string(text)) : GEPointZero;
}

GESize GESizeFromString(const char* text)
{
    return text ? GESizeFromString(std::string(text)) : GESizeZero;
}

GERect GERectFromString(const char* text)
{
    return text ? GERectFromString(std::string(text)) : GERectZero;
}

// --- Point functions ---

float gepDistance(const GEPoint& a, const GEPoint& b)
{
    GEPoint d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

GEPoint gepLerp(const GEPoint& a, const GEPoint& b, float t)
{
    return a * (1.0f - t) + b * t;
}

GEPoint gepCompMult(const GEPoint& a, const GEPoint& b)
{
    return GEPoint(a.x * b.x, a.y * b.y);
}

float clampf(float value, float min, float max)
{
    if (min > max)
        std::swap(min, max);
    // A NaN value fails both comparisons and returns max.
    return value < min ? min : value < max ? value : max;
}

bool gepLineIntersect(const GEPoint& A, const GEPoint& B, const GEPoint& C, const GEPoint& D,
                      float* S, float* T)
{
    // Degenerate input is detected by exact comparison, so nearly equal points still count as a
    // line.
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y))
        return false;

    const float BAx = B.x - A.x;
    const float BAy = B.y - A.y;
    const float DCx = D.x - C.x;
    const float DCy = D.y - C.y;
    const float ACx = A.x - C.x;
    const float ACy = A.y - C.y;

    // This is the cross product of the two directions; zero means the lines are parallel.
    const float denominator = BAx * DCy - BAy * DCx;
    float s = DCx * ACy - DCy * ACx;
    float t = BAx * ACy - BAy * ACx;
    bool found;
    if (denominator == 0) {
        // Parallel: the lines meet only when they are the same line.
        found = s == 0 || t == 0;
    } else {
        // Example: A(0,0), B(2,0), C(1,-1), D(1,1) give a denominator of 4 and numerators of 2, so
        // s = t = 0.5, which is the point (1,0).
        s /= denominator;
        t /= denominator;
        found = true;
    }
    if (S)
        *S = s;
    if (T)
        *T = t;
    return found;
}

bool gepSegmentIntersect(const GEPoint& A, const GEPoint& B, const GEPoint& C, const GEPoint& D)
{
    float s = 0;
    float t = 0;
    return gepLineIntersect(A, B, C, D, &s, &t) && s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

GEPoint gepIntersectPoint(const GEPoint& A, const GEPoint& B, const GEPoint& C, const GEPoint& D)
{
    float s = 0;
    float t = 0;
    if (!gepLineIntersect(A, B, C, D, &s, &t))
        return GEPointZero;
    // Only S is needed: the point is measured along AB.
    return GEPoint(A.x + s * (B.x - A.x), A.y + s * (B.y - A.y));
}

uint32_t geNextPOT(uint32_t x)
{
    // The shifts copy the highest set bit into every lower bit. Example: 5 becomes 4 (100b), then
    // 111b, and 7 + 1 = 8; 8 stays 8. For 0, the subtraction wraps to all ones and the final sum
    // wraps back to 0.
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    return x + 1;
}

} // namespace ge
