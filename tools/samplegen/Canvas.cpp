/*
 * Rasterises vector shapes into a canvas of floating-point RGBA pixels. Shapes are signed-distance
 * functions, negative inside, paired with bounds; unite, subtract, intersect, offset and
 * transformed build new functions from them, and paints map each point to a colour. Canvas::fill
 * samples the distance at pixel centres near the bounds, turns it into a one-pixel anti-aliased
 * coverage and blends the paint over the pixel. Pixels are stored with premultiplied colour and
 * are turned back into straight 8-bit RGBA only by rgba8, for the PNG.
 */
#include "tools/samplegen/Canvas.h"

#include <algorithm>
#include <cmath>

#include "host/image/PngWriter.h"

namespace samplegen {

namespace {

float clamp01(float v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// Coverage of a pixel whose centre lies at signed distance d from the edge.
float coverage(float d)
{
    // A linear ramp one pixel wide: d = -0.5 gives full cover, 0 (on the edge) gives half and 0.5
    // gives none.
    return clamp01(0.5f - d);
}

Bounds boundsOf(const std::vector<Vec2>& points)
{
    // Needs at least one point; top and left are the smallest coordinates.
    Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Vec2& p : points) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

} // namespace

float length(Vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}

Vec2 rotated(Vec2 v, float radians)
{
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Rgba hex(uint32_t rgb, float alpha)
{
    // Reads 0xRRGGBB with each channel scaled to 0..1, so 0xFF8000 gives (1, 0.502, 0).
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}

Rgba mix(Rgba a, Rgba b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba shade(Rgba c, float t)
{
    // Up to 1, t scales towards black; above 1 it moves towards white by t - 1, capped at white,
    // so t = 1.5 lifts a red of 0.4 to 0.7. Alpha is kept.
    if (t <= 1)
        return {c.r * t, c.g * t, c.b * t, c.a};
    float w = clamp01(t - 1);
    return {c.r + (1 - c.r) * w, c.g + (1 - c.g) * w, c.b + (1 - c.b) * w, c.a};
}

Rgba withAlpha(Rgba c, float alpha)
{
    c.a = alpha;
    return c;
}

Bounds Bounds::united(const Bounds& other) const
{
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

Shape circle(Vec2 centre, float radius)
{
    return {[=](Vec2 p) { return length(p - centre) - radius; },
            {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}};
}

Shape ellipse(Vec2 centre, float rx, float ry)
{
    // A close approximation of the true distance near the edge, which is all the anti-aliasing
    // and the outlines need.
    return {[=](Vec2 p) {
                Vec2 q = p - centre;
                // k0 is the distance in units of the radii and k1 the gradient length. Their ratio
                // is exact on both axes: with rx 10, a point 11 from the centre along x gives 1.1
                // * 0.1 / 0.11 = 1.
                float k0 = length({q.x / rx, q.y / ry});
                float k1 = length({q.x / (rx * rx), q.y / (ry * ry)});
                // The gradient vanishes at the centre, so the smaller radius stands in for the
                // depth.
                if (k1 == 0)
                    return -std::min(rx, ry);
                return k0 * (k0 - 1.0f) / k1;
            },
            {centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry}};
}

Shape roundRect(Vec2 centre, Vec2 half, float radius, float angle)
{
    // The corner radius cannot exceed the smaller half side. A rotated box gets square bounds the
    // size of its half diagonal, which hold it at any angle.
    radius = std::min(radius, std::min(half.x, half.y));
    float reach = length(half);
    return {[=](Vec2 p) {
                Vec2 q = rotated(p - centre, -angle);
                // The box is shrunk by the radius and then rounded out again. With half (10, 5),
                // radius 2 and a point 12 right of the centre, dx is 4 and dy -3, so the result is
                // 4 + 0 - 2 = 2.
                float dx = std::fabs(q.x) - half.x + radius;
                float dy = std::fabs(q.y) - half.y + radius;
                float outside = length({std::max(dx, 0.0f), std::max(dy, 0.0f)});
                float inside = std::min(std::max(dx, dy), 0.0f);
                return outside + inside - radius;
            },
            angle == 0 ? Bounds{centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y}
                       : Bounds{centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach}};
}

Shape capsule(Vec2 a, Vec2 b, float radius)
{
    return {[=](Vec2 p) {
                Vec2 pa = p - a;
                Vec2 ba = b - a;
                float denominator = dot(ba, ba);
                // Projects onto the segment, clamped to its ends; when a equals b the capsule is a
                // circle.
                float h = denominator > 0 ? clamp01(dot(pa, ba) / denominator) : 0;
                return length(pa - ba * h) - radius;
            },
            Bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}.grown(radius)};
}

Shape polygon(std::vector<Vec2> points)
{
    Bounds bounds = boundsOf(points);
    return {[points = std::move(points)](Vec2 p) {
                // Distance to the nearest edge, negative inside (crossing count).
                float best = 1e30f;
                bool inside = false;
                size_t n = points.size();
                // j trails i, so the first edge runs from the last point back to the first and
                // closes the polygon.
                for (size_t i = 0, j = n - 1; i < n; j = i++) {
                    Vec2 a = points[j];
                    Vec2 b = points[i];
                    Vec2 e = b - a;
                    Vec2 w = p - a;
                    float denominator = dot(e, e);
                    float h = denominator > 0 ? clamp01(dot(w, e) / denominator) : 0;
                    best = std::min(best, length(w - e * h));
                    // Uses the even-odd rule on a ray to the right. The division runs only when
                    // the edge spans p.y, so e.y is never zero there.
                    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * e.x / e.y)
                        inside = !inside;
                }
                return inside ? -best : best;
            },
            bounds};
}

Shape star(Vec2 centre, float outer, float inner, int count, float angle)
{
    std::vector<Vec2> points;
    const float pi = 3.14159265358979f;
    for (int i = 0; i < count * 2; i++) {
        float r = i % 2 == 0 ? outer : inner;
        // Makes 2 x count points alternating outer and inner, pi / count apart; with angle 0 the
        // first tip points to smaller y, which is up on the canvas.
        float a = angle - pi / 2 + pi * float(i) / float(count);
        points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    return polygon(points);
}

Shape ring(Vec2 centre, float radius, float thickness)
{
    // A band `thickness` wide, centred on the circle of `radius`.
    return {[=](Vec2 p) { return std::fabs(length(p - centre) - radius) - thickness / 2; },
            Bounds{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}.grown(thickness / 2)};
}

Shape unite(const Shape& a, const Shape& b)
{
    // Union takes the nearer of the two shapes and intersection the farther one. Subtract
    // intersects a with the outside of b, so its result stays within a's bounds.
    return {[da = a.distance, db = b.distance](Vec2 p) { return std::min(da(p), db(p)); }, a.bounds.united(b.bounds)};
}

Shape subtract(const Shape& a, const Shape& b)
{
    return {[da = a.distance, db = b.distance](Vec2 p) { return std::max(da(p), -db(p)); }, a.bounds};
}

Shape intersect(const Shape& a, const Shape& b)
{
    Bounds bounds{std::max(a.bounds.left, b.bounds.left), std::max(a.bounds.top, b.bounds.top),
                  std::min(a.bounds.right, b.bounds.right), std::min(a.bounds.bottom, b.bounds.bottom)};
    return {[da = a.distance, db = b.distance](Vec2 p) { return std::max(da(p), db(p)); }, bounds};
}

Shape offset(const Shape& shape, float by)
{
    // A positive `by` grows the shape outwards and a negative one shrinks it; the old bounds still
    // cover the shrunk shape.
    return {[d = shape.distance, by](Vec2 p) { return d(p) - by; }, shape.bounds.grown(std::max(by, 0.0f))};
}

Shape transformed(const Shape& shape, Vec2 origin, float angle, float scale, Vec2 move)
{
    Bounds b = shape.bounds;
    // The new bounds are the box around the four transformed corners of the old bounds.
    std::vector<Vec2> corners = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    for (Vec2& c : corners)
        c = origin + move + rotated(c - origin, angle) * scale;
    return {[d = shape.distance, origin, angle, scale, move](Vec2 p) {
                // Each point is mapped back into the shape's own space by undoing the move, then
                // the rotation and scale about origin. The distance is then multiplied by scale to
                // return it to canvas pixels.
                Vec2 q = rotated(p - origin - move, -angle) * (1.0f / scale) + origin;
                return d(q) * scale;
            },
            boundsOf(corners)};
}

Paint solid(Rgba colour)
{
    return [colour](Vec2) { return colour; };
}

Paint linear(Vec2 p0, Rgba c0, Vec2 p1, Rgba c1)
{
    return linearStops(p0, p1, {{0.0f, c0}, {1.0f, c1}});
}

Paint linearStops(Vec2 p0, Vec2 p1, std::vector<std::pair<float, Rgba>> stops)
{
    Vec2 axis = p1 - p0;
    // The floor keeps a zero-length axis from causing a division by zero.
    float axisLength2 = std::max(dot(axis, axis), 1e-6f);
    return [=](Vec2 p) {
        // t is the point's projection on the axis, 0 at p0 and 1 at p1: with p0 (0,0) and p1
        // (10,0), the point (2.5, 7) gives 0.25. Stops must be ascending and non-empty; the first
        // colour holds before the first stop.
        float t = clamp01(dot(p - p0, axis) / axisLength2);
        if (t <= stops.front().first)
            return stops.front().second;
        for (size_t i = 1; i < stops.size(); i++) {
            if (t <= stops[i].first) {
                float span = stops[i].first - stops[i - 1].first;
                // Stops that share a position switch straight to the later colour.
                return mix(stops[i - 1].second, stops[i].second, span > 0 ? (t - stops[i - 1].first) / span : 1);
            }
        }
        return stops.back().second;
    };
}

Paint radial(Vec2 centre, float radius, Rgba inner, Rgba outer)
{
    return [=](Vec2 p) { return mix(inner, outer, clamp01(length(p - centre) / radius)); };
}

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height), Pixel{0, 0, 0, 0})
{
}

void Canvas::blend(int x, int y, Rgba c, float cover)
{
    // There is no bounds check here; fill, flood and fillMask keep x and y inside. Blending is
    // source-over into premultiplied storage: the straight colour is scaled by its alpha and the
    // old pixel by what remains.
    float a = clamp01(c.a * cover);
    if (a <= 0)
        return;
    Pixel& d = m_pixels[size_t(y) * size_t(m_width) + size_t(x)];
    float keep = 1 - a;
    d.r = c.r * a + d.r * keep;
    d.g = c.g * a + d.g * keep;
    d.b = c.b * a + d.b * keep;
    d.a = a + d.a * keep;
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity)
{
    // The bounds are grown so the half-pixel fringe of the anti-aliasing gets sampled; x1 and y1
    // are exclusive, hence the + 1 after ceil.
    Bounds b = shape.bounds.grown(1.5f);
    int x0 = std::max(0, int(std::floor(b.left)));
    int y0 = std::max(0, int(std::floor(b.top)));
    int x1 = std::min(m_width, int(std::ceil(b.right)) + 1);
    int y1 = std::min(m_height, int(std::ceil(b.bottom)) + 1);
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            float cover = coverage(shape.distance(p));
            if (cover > 0)
                blend(x, y, paint(p), cover * opacity);
        }
    }
}

void Canvas::draw(const Shape& shape, const Paint& paint, Rgba outline, float outlineWidth)
{
    if (outlineWidth > 0)
        fill(offset(shape, outlineWidth), outline);
    fill(shape, paint);
}

void Canvas::stroke(const Shape& shape, Rgba colour, float width)
{
    // A band `width` wide, centred on the shape's edge.
    fill({[d = shape.distance, width](Vec2 p) { return std::fabs(d(p)) - width / 2; },
          shape.bounds.grown(width / 2)},
         colour);
}

void Canvas::flood(const Paint& paint)
{
    for (int y = 0; y < m_height; y++)
        for (int x = 0; x < m_width; x++)
            blend(x, y, paint({float(x) + 0.5f, float(y) + 0.5f}), 1.0f);
}

void Canvas::fillMask(const std::vector<float>& mask, int maskWidth, int maskHeight, int x0, int y0,
                      const Paint& paint)
{
    for (int y = 0; y < maskHeight; y++) {
        int ty = y0 + y;
        if (ty < 0 || ty >= m_height)
            continue;
        for (int x = 0; x < maskWidth; x++) {
            int tx = x0 + x;
            // The mask is row-major with maskWidth coverages from 0 to 1 per row; any part outside
            // the canvas is clipped.
            float cover = mask[size_t(y) * size_t(maskWidth) + size_t(x)];
            if (tx < 0 || tx >= m_width || cover <= 0)
                continue;
            blend(tx, ty, paint({float(tx) + 0.5f, float(ty) + 0.5f}), cover);
        }
    }
}

void Canvas::drawCanvas(const Canvas& source, int x, int y, float opacity)
{
    for (int sy = 0; sy < source.m_height; sy++) {
        int ty = y + sy;
        if (ty < 0 || ty >= m_height)
            continue;
        for (int sx = 0; sx < source.m_width; sx++) {
            int tx = x + sx;
            if (tx < 0 || tx >= m_width)
                continue;
            const Pixel& s = source.m_pixels[size_t(sy) * size_t(source.m_width) + size_t(sx)];
            // Source pixels are already premultiplied, so their colours are scaled by opacity
            // only.
            float a = s.a * opacity;
            if (a <= 0)
                continue;
            Pixel& d = m_pixels[size_t(ty) * size_t(m_width) + size_t(tx)];
            float keep = 1 - a;
            d.r = s.r * opacity + d.r * keep;
            d.g = s.g * opacity + d.g * keep;
            d.b = s.b * opacity + d.b * keep;
            d.a = a + d.a * keep;
        }
    }
}

void Canvas::copyCanvas(const Canvas& source, int x, int y)
{
    for (int sy = 0; sy < source.m_height; sy++) {
        int ty = y + sy;
        if (ty < 0 || ty >= m_height)
            continue;
        for (int sx = 0; sx < source.m_width; sx++) {
            int tx = x + sx;
            if (tx >= 0 && tx < m_width)
                m_pixels[size_t(ty) * size_t(m_width) + size_t(tx)] =
                    source.m_pixels[size_t(sy) * size_t(source.m_width) + size_t(sx)];
        }
    }
}

void Canvas::extrude(int x, int y, int w, int h, int by)
{
    auto at = [&](int px, int py) -> Pixel& { return m_pixels[size_t(py) * size_t(m_width) + size_t(px)]; };
    for (int row = y - by; row < y + h + by; row++) {
        if (row < 0 || row >= m_height)
            continue;
        // w and h must be at least 1 for a valid clamp range. Each pixel of the border ring takes
        // the nearest pixel of the rectangle, so the corners repeat the corner pixels, and pixels
        // inside are left untouched.
        int sourceRow = std::clamp(row, y, y + h - 1);
        for (int col = x - by; col < x + w + by; col++) {
            if (col < 0 || col >= m_width)
                continue;
            int sourceCol = std::clamp(col, x, x + w - 1);
            if (sourceRow != row || sourceCol != col)
                at(col, row) = at(sourceCol, sourceRow);
        }
    }
}

Canvas Canvas::rotatedClockwise() const
{
    Canvas out(m_height, m_width);
    for (int y = 0; y < m_height; y++)
        for (int x = 0; x < m_width; x++)
            out.m_pixels[size_t(x) * size_t(out.m_width) + size_t(m_height - 1 - y)] =
                m_pixels[size_t(y) * size_t(m_width) + size_t(x)];
    return out;
}

std::vector<unsigned char> Canvas::rgba8() const
{
    std::vector<unsigned char> out(m_pixels.size() * 4);
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < m_pixels.size(); i++) {
        const Pixel& p = m_pixels[i];
        float a = clamp01(p.a);
        // Transparent pixels become all-zero bytes; all others are divided by alpha back to
        // straight colour and rounded to 0..255.
        if (a <= 0) {
            out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = out[i * 4 + 3] = 0;
            continue;
        }
        out[i * 4 + 0] = byte(p.r / a);
        out[i * 4 + 1] = byte(p.g / a);
        out[i * 4 + 2] = byte(p.b / a);
        out[i * 4 + 3] = byte(a);
    }
    return out;
}

bool Canvas::writePng(const std::string& path, std::string& error) const
{
    std::vector<unsigned char> pixels = rgba8();
    if (!host::PngWriter::writeFile(path, pixels.data(), size_t(m_width), size_t(m_height))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

Rgba Canvas::pixel(int x, int y) const
{
    const Pixel& p = m_pixels[size_t(y) * size_t(m_width) + size_t(x)];
    if (p.a <= 0)
        return {0, 0, 0, 0};
    // Returns straight colour, like rgba8 but without rounding.
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

} // namespace samplegen
