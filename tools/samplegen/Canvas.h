#pragma once
// A small vector painter for the sample game's pictures: shapes are signed distance functions
// (negative inside, in pixels), filled with anti-aliased edges and any paint (solid colours,
// gradients), composited over the canvas. Coordinates are pixels with the origin at the top-left
// corner and y growing downwards, as in the image files; pixel centres lie at +0.5.
//
// Everything is plain float arithmetic without randomness or threads, so a picture comes out
// byte for byte the same on every run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace samplegen {

struct Vec2 {
    float x = 0;
    float y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
float length(Vec2 v);
float dot(Vec2 a, Vec2 b);
Vec2 rotated(Vec2 v, float radians);

// A colour with straight (not premultiplied) alpha, components 0 to 1.
struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
};

// 0xRRGGBB with an alpha.
Rgba hex(uint32_t rgb, float alpha = 1.0f);
Rgba mix(Rgba a, Rgba b, float t);
// Multiplies the colour channels (t < 1 darkens, t > 1 lightens towards white).
Rgba shade(Rgba c, float t);
Rgba withAlpha(Rgba c, float alpha);

// Axis-aligned bounds in pixels.
struct Bounds {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    Bounds grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
    Bounds united(const Bounds& other) const;
};

// A shape: its signed distance at a point and the bounds outside which it is certainly empty.
struct Shape {
    std::function<float(Vec2)> distance;
    Bounds bounds;
};

Shape circle(Vec2 centre, float radius);
Shape ellipse(Vec2 centre, float radiusX, float radiusY);
// A rectangle with rounded corners, turned by angle (radians) about its centre.
Shape roundRect(Vec2 centre, Vec2 halfSize, float cornerRadius, float angle = 0);
// A segment with round ends.
Shape capsule(Vec2 a, Vec2 b, float radius);
// A closed polygon (any winding, may be concave).
Shape polygon(std::vector<Vec2> points);
// A star of n points.
Shape star(Vec2 centre, float outerRadius, float innerRadius, int points, float angle = 0);
Shape ring(Vec2 centre, float radius, float thickness);

Shape unite(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
// Grows (positive) or shrinks the shape by a distance.
Shape offset(const Shape& shape, float by);
// The shape moved, turned (radians, about origin) and scaled: a point p of the result is the
// point (p - origin) / scale turned back, of the source, plus origin.
Shape transformed(const Shape& shape, Vec2 origin, float angle, float scale, Vec2 move = {});

// A paint gives the colour at a point.
using Paint = std::function<Rgba(Vec2)>;

Paint solid(Rgba colour);
// From c0 at p0 to c1 at p1, clamped beyond.
Paint linear(Vec2 p0, Rgba c0, Vec2 p1, Rgba c1);
// Stops at positions 0..1 along p0 -> p1.
Paint linearStops(Vec2 p0, Vec2 p1, std::vector<std::pair<float, Rgba>> stops);
Paint radial(Vec2 centre, float radius, Rgba inner, Rgba outer);

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Composites the paint through the shape's coverage (times opacity) over the canvas.
    void fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    void fill(const Shape& shape, Rgba colour, float opacity = 1.0f) { fill(shape, solid(colour), opacity); }
    // The cartoon look: the shape grown by the outline width in the outline colour, then the shape.
    void draw(const Shape& shape, const Paint& paint, Rgba outline, float outlineWidth);
    void draw(const Shape& shape, Rgba colour, Rgba outline, float outlineWidth)
    {
        draw(shape, solid(colour), outline, outlineWidth);
    }
    // The shape's border only, a line of the given width centred on the edge.
    void stroke(const Shape& shape, Rgba colour, float width);
    // Paints every pixel (over what is there).
    void flood(const Paint& paint);

    // Composites a coverage mask (width x height values 0..1 at pixel (x0, y0)) in a colour.
    void fillMask(const std::vector<float>& mask, int maskWidth, int maskHeight, int x0, int y0, const Paint& paint);
    // Composites another canvas with its top-left corner at (x, y).
    void drawCanvas(const Canvas& source, int x, int y, float opacity = 1.0f);
    // Copies another canvas's pixels (replacing) with its top-left corner at (x, y).
    void copyCanvas(const Canvas& source, int x, int y);
    // Repeats the outermost pixels of the region (x, y, w, h) outwards by `by` pixels, so that
    // filtering at the region's border never reaches a neighbour's pixels.
    void extrude(int x, int y, int w, int h, int by);

    // The picture turned a quarter turn clockwise.
    Canvas rotatedClockwise() const;

    // Straight-alpha RGBA8 pixels, rows top first (the PNG writer's input).
    std::vector<unsigned char> rgba8() const;
    // Writes the picture as PNG; false (with error set) when it cannot.
    bool writePng(const std::string& path, std::string& error) const;

    // Premultiplied pixel access (for tests and filters).
    Rgba pixel(int x, int y) const;

private:
    struct Pixel {
        float r, g, b, a; // premultiplied
    };
    void blend(int x, int y, Rgba colour, float coverage);

    int m_width = 0;
    int m_height = 0;
    std::vector<Pixel> m_pixels;
};

} // namespace samplegen
