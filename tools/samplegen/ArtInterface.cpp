// Buttons, icons, panels, the logo and the launch pictures.
#include <algorithm>
#include <cmath>

#include "tools/samplegen/Art.h"
#include "tools/samplegen/TextFont.h"

namespace samplegen::art {

namespace {

// Angles throughout are in radians; π/2 steps give the four screen directions used by the arrow
// heads and the joystick pad.
constexpr float kPi = 3.14159265358979f;

// Uses the shorter edge so round art fits a canvas of any shape, e.g. a 200×120 canvas gives 120.
float sideOf(const Canvas& c)
{
    return float(std::min(c.width(), c.height()));
}

// Both ends share x = 0, so the colour changes only with y: a at `top`, b at `bottom`.
Paint vertical(float top, Rgba a, float bottom, Rgba b)
{
    return linear({0, top}, a, {0, bottom}, b);
}

// Part of a ring between two angles (radians, clockwise from +x in picture coordinates).
Shape arc(Vec2 centre, float radius, float thickness, float from, float to)
{
    // The wedge is a fan from the centre through 17 points (steps + 1) at twice the radius, so it
    // covers the full ring thickness between the two angles; intersecting with the ring then trims
    // it to an arc. For restart, -0.35π to 1.25π spans 1.6π, or 0.1π per step.
    std::vector<Vec2> pie = {centre};
    const int steps = 16;
    for (int i = 0; i <= steps; i++) {
        float a = from + (to - from) * float(i) / float(steps);
        pie.push_back(centre + Vec2{std::cos(a), std::sin(a)} * (radius * 2));
    }
    return intersect(ring(centre, radius, thickness), polygon(pie));
}

// A triangle whose tip lies at `tip` and whose base sits `size` behind it along the turned
// direction, with a base 1.6·size wide. The icons place tips so that angle 0 points to +x, -π/2
// points up and π/2 points down.
Shape arrowHead(Vec2 tip, float angle, float size)
{
    Vec2 back = rotated({-size, 0}, angle);
    Vec2 side = rotated({0, size * 0.8f}, angle);
    return polygon({tip, tip + back + side, tip + back - side});
}

// A box on the left from x-0.75r to x-0.4r (±0.25r high) flaring into a cone whose open mouth is
// at c.x (±0.6r); the sound icons centre their waves on that mouth.
Shape speaker(Vec2 c, float r)
{
    return polygon({{c.x - r * 0.75f, c.y - r * 0.25f}, {c.x - r * 0.4f, c.y - r * 0.25f}, {c.x, c.y - r * 0.6f},
                    {c.x, c.y + r * 0.6f}, {c.x - r * 0.4f, c.y + r * 0.25f}, {c.x - r * 0.75f, c.y + r * 0.25f}});
}

// Two capsules along the diagonals of a square of half-size r.
Shape cross(Vec2 c, float r, float width)
{
    return unite(capsule({c.x - r, c.y - r}, {c.x + r, c.y + r}, width), capsule({c.x - r, c.y + r}, {c.x + r, c.y - r}, width));
}

Shape cornerBrackets(Vec2 c, float r, float width, bool outward)
{
    // A tiny circle far outside any canvas is the starting shape, so the loop can unite each
    // stroke into it without a special first case.
    Shape all = circle({-1e4f, -1e4f}, 0.1f);
    // sx and sy take -1 and +1, visiting the four corners. When outward, each stroke starts at the
    // corner (distance r) and runs 0.5r back toward the centre; otherwise it starts at 0.35r and
    // runs 0.5r outward. For r = 10 and sx = 1: outward spans x+10 to x+5, inward spans x+3.5 to
    // x+8.5.
    for (int sx = -1; sx <= 1; sx += 2) {
        for (int sy = -1; sy <= 1; sy += 2) {
            Vec2 corner{c.x + float(sx) * r, c.y + float(sy) * r};
            Vec2 inner{c.x + float(sx) * r * 0.35f, c.y + float(sy) * r * 0.35f};
            Vec2 tip = outward ? corner : inner;
            float dir = outward ? -1.0f : 1.0f;
            all = unite(all, capsule(tip, {tip.x + dir * float(sx) * r * 0.5f, tip.y}, width));
            all = unite(all, capsule(tip, {tip.x, tip.y + dir * float(sy) * r * 0.5f}, width));
        }
    }
    return all;
}

Shape iconShape(Icon icon, Vec2 c, float r)
{
    // The base stroke width is 16% of the icon radius; most cases scale their capsules and arcs
    // from it.
    float w = r * 0.16f;
    switch (icon) {
    case Icon::play:
        // The triangle is pulled in by 0.3·w; roundButton later grows every icon shape to draw its
        // outline.
        return offset(polygon({{c.x - r * 0.35f, c.y - r * 0.55f}, {c.x + r * 0.6f, c.y}, {c.x - r * 0.35f, c.y + r * 0.55f}}),
                      -w * 0.3f);
    case Icon::pause:
        return unite(roundRect({c.x - r * 0.25f, c.y}, {r * 0.14f, r * 0.5f}, r * 0.06f),
                     roundRect({c.x + r * 0.25f, c.y}, {r * 0.14f, r * 0.5f}, r * 0.06f));
    case Icon::restart:
    // Restart and clockwise share one picture. The head's heading is the tangent at the arc's
    // start angle (start + π/2), turned a further 0.5 rad.
    case Icon::clockwise:
        return unite(arc(c, r * 0.45f, w * 1.4f, -kPi * 0.35f, kPi * 1.25f),
                     arrowHead({c.x + r * 0.62f, c.y - r * 0.12f}, -kPi * 0.35f + kPi / 2 + 0.5f, r * 0.36f));
    case Icon::counterClockwise:
        // This mirrors the clockwise arrow: the arc runs from -0.25π to 1.35π, and the head uses
        // the tangent at the end angle (end - π/2), turned back by 0.5 rad.
        return unite(arc(c, r * 0.45f, w * 1.4f, -kPi * 0.25f, kPi * 1.35f),
                     arrowHead({c.x - r * 0.62f, c.y - r * 0.12f}, kPi * 1.35f - kPi / 2 - 0.5f, r * 0.36f));
    case Icon::home:
        // The roof triangle and the walls are united first, then the door is cut out of both.
        return subtract(unite(polygon({{c.x - r * 0.65f, c.y - r * 0.02f}, {c.x, c.y - r * 0.62f}, {c.x + r * 0.65f, c.y - r * 0.02f}}),
                              roundRect({c.x, c.y + r * 0.25f}, {r * 0.45f, r * 0.35f}, r * 0.05f)),
                        roundRect({c.x, c.y + r * 0.35f}, {r * 0.13f, r * 0.26f}, r * 0.05f));
    case Icon::soundOn:
        // The two waves span ±0.8 rad at radii 0.35r and 0.62r, centred on the speaker's mouth at
        // c.x-0.05r.
        return unite(unite(speaker({c.x - r * 0.05f, c.y}, r), arc({c.x - r * 0.05f, c.y}, r * 0.35f, w, -0.8f, 0.8f)),
                     arc({c.x - r * 0.05f, c.y}, r * 0.62f, w, -0.8f, 0.8f));
    case Icon::soundOff:
        return unite(speaker({c.x - r * 0.1f, c.y}, r), cross({c.x + r * 0.42f, c.y}, r * 0.2f, w * 0.6f));
    case Icon::info:
        return unite(circle({c.x, c.y - r * 0.42f}, r * 0.14f),
                     roundRect({c.x, c.y + r * 0.18f}, {r * 0.12f, r * 0.38f}, r * 0.06f));
    case Icon::shop: {
        // A shopping cart.
        Shape basket = polygon({{c.x - r * 0.5f, c.y - r * 0.3f}, {c.x + r * 0.6f, c.y - r * 0.3f},
                                {c.x + r * 0.42f, c.y + r * 0.22f}, {c.x - r * 0.36f, c.y + r * 0.22f}});
        // The handle runs from the basket's top-left corner up and out to the left.
        Shape handle = capsule({c.x - r * 0.5f, c.y - r * 0.3f}, {c.x - r * 0.72f, c.y - r * 0.52f}, w * 0.5f);
        Shape wheels = unite(circle({c.x - r * 0.26f, c.y + r * 0.45f}, r * 0.12f), circle({c.x + r * 0.32f, c.y + r * 0.45f}, r * 0.12f));
        return unite(unite(basket, handle), wheels);
    }
    case Icon::leaderboard:
        return unite(unite(roundRect({c.x - r * 0.4f, c.y + r * 0.2f}, {r * 0.15f, r * 0.32f}, r * 0.04f),
                           roundRect({c.x, c.y}, {r * 0.15f, r * 0.52f}, r * 0.04f)),
                     roundRect({c.x + r * 0.4f, c.y + r * 0.3f}, {r * 0.15f, r * 0.22f}, r * 0.04f));
    case Icon::share: {
        Vec2 a{c.x - r * 0.4f, c.y};
        Vec2 b{c.x + r * 0.35f, c.y - r * 0.4f};
        Vec2 d{c.x + r * 0.35f, c.y + r * 0.4f};
        // Three nodes joined by two links that both start at the left node.
        return unite(unite(unite(circle(a, r * 0.18f), circle(b, r * 0.18f)), circle(d, r * 0.18f)),
                     unite(capsule(a, b, w * 0.55f), capsule(a, d, w * 0.55f)));
    }
    case Icon::star:
        return star(c, r * 0.62f, r * 0.27f, 5);
    case Icon::back:
        return unite(capsule({c.x - r * 0.3f, c.y}, {c.x + r * 0.5f, c.y}, w), arrowHead({c.x - r * 0.6f, c.y}, kPi, r * 0.4f));
    case Icon::jump:
        return unite(capsule({c.x, c.y + r * 0.5f}, {c.x, c.y - r * 0.1f}, w * 1.1f),
                     arrowHead({c.x, c.y - r * 0.6f}, -kPi / 2, r * 0.45f));
    case Icon::shoot:
        // A six-point zigzag bolt, filled as a single polygon with no stroke width.
        return polygon({{c.x + r * 0.1f, c.y - r * 0.65f}, {c.x - r * 0.4f, c.y + r * 0.08f}, {c.x - r * 0.02f, c.y + r * 0.08f},
                        {c.x - r * 0.15f, c.y + r * 0.65f}, {c.x + r * 0.42f, c.y - r * 0.12f}, {c.x + r * 0.04f, c.y - r * 0.12f}});
    case Icon::action:
        // An 8-point star with a solid circle over its middle.
        return unite(star(c, r * 0.6f, r * 0.4f, 8), circle(c, r * 0.3f));
    case Icon::checkpoint:
        return unite(capsule({c.x - r * 0.35f, c.y - r * 0.6f}, {c.x - r * 0.35f, c.y + r * 0.6f}, w * 0.7f),
                     polygon({{c.x - r * 0.3f, c.y - r * 0.6f}, {c.x + r * 0.55f, c.y - r * 0.35f}, {c.x - r * 0.3f, c.y - r * 0.05f}}));
    case Icon::fullscreen:
        // Fullscreen and windowed differ only in the outward flag of cornerBrackets.
        return cornerBrackets(c, r * 0.55f, w * 0.6f, true);
    case Icon::windowed:
        return cornerBrackets(c, r * 0.55f, w * 0.6f, false);
    case Icon::reset:
        // A body with two slots cut out, plus a lid bar above it. The slot corner radius is a
        // fixed 1 rather than scaled by r.
        return unite(subtract(roundRect({c.x, c.y + r * 0.15f}, {r * 0.35f, r * 0.45f}, r * 0.08f),
                              unite(roundRect({c.x - r * 0.14f, c.y + r * 0.15f}, {r * 0.04f, r * 0.3f}, 1),
                                    roundRect({c.x + r * 0.14f, c.y + r * 0.15f}, {r * 0.04f, r * 0.3f}, 1))),
                     roundRect({c.x, c.y - r * 0.42f}, {r * 0.5f, r * 0.08f}, r * 0.04f));
    case Icon::social: {
        // The heads and shoulders are subtracted from the bubble, so the figures show as holes in
        // it.
        Shape bubble = unite(roundRect({c.x, c.y - r * 0.08f}, {r * 0.62f, r * 0.42f}, r * 0.2f),
                             polygon({{c.x - r * 0.3f, c.y + r * 0.25f}, {c.x - r * 0.45f, c.y + r * 0.62f}, {c.x, c.y + r * 0.3f}}));
        Shape heads = unite(circle({c.x - r * 0.22f, c.y - r * 0.18f}, r * 0.12f), circle({c.x + r * 0.22f, c.y - r * 0.18f}, r * 0.12f));
        heads = unite(heads, unite(ellipse({c.x - r * 0.22f, c.y + r * 0.12f}, r * 0.18f, r * 0.12f),
                                   ellipse({c.x + r * 0.22f, c.y + r * 0.12f}, r * 0.18f, r * 0.12f)));
        return subtract(bubble, heads);
    }
    case Icon::rewind:
        // Two left-pointing triangles that meet at c.x.
        return unite(polygon({{c.x + r * 0.5f, c.y - r * 0.45f}, {c.x + r * 0.5f, c.y + r * 0.45f}, {c.x, c.y}}),
                     polygon({{c.x, c.y - r * 0.45f}, {c.x, c.y + r * 0.45f}, {c.x - r * 0.5f, c.y}}));
    case Icon::close:
        return cross(c, r * 0.38f, w);
    case Icon::check:
        return unite(capsule({c.x - r * 0.45f, c.y}, {c.x - r * 0.12f, c.y + r * 0.35f}, w),
                     capsule({c.x - r * 0.12f, c.y + r * 0.35f}, {c.x + r * 0.5f, c.y - r * 0.4f}, w));
    case Icon::down:
        return unite(capsule({c.x, c.y - r * 0.5f}, {c.x, c.y + r * 0.1f}, w * 1.1f),
                     arrowHead({c.x, c.y + r * 0.6f}, kPi / 2, r * 0.45f));
    }
    // Reached only by an Icon value that no case handles; it draws a small plain dot rather than
    // nothing.
    return circle(c, r * 0.3f);
}

// White text with an ink outline, whose shadow falls 0.8·outline below; e.g. outline 2.5 gives a 2
// px drop.
TextFont::Style captionStyle(float outline)
{
    TextFont::Style style;
    style.fill = solid(hex(0xFFFFFF));
    style.outline = ink();
    style.outlineWidth = outline;
    style.shadowOffset = {0, outline * 0.8f};
    return style;
}

// Scale that fits the text into a box.
float fitScale(const TextFont& font, const std::string& text, float width, float height)
{
    // Text is measured at scale 1, and the smaller of the height fit and the width fit wins. For
    // example, lineHeight 50 in a 25-high box gives 0.5, and a 500-wide text in a 200-wide box
    // gives 0.4, so the result is 0.4. The max with 1 keeps empty text from dividing by zero.
    return std::min(height / float(font.lineHeight()), width / std::max(1.0f, font.measure(text, 1.0f)));
}

void caption(Canvas& c, const ArtContext& context, const std::string& text, Vec2 centre, float width, float height,
             float outline)
{
    // Without a display font, text is left out and the rest of the art is still drawn.
    if (!context.display)
        return;
    context.display->draw(c, text, centre, fitScale(*context.display, text, width, height), captionStyle(outline));
}

} // namespace

// The layers are drawn bottom to top: the drop disc, the gradient body with its outline, the inner
// highlight ring, the gloss clipped to the inner disc, the icon's grown ink outline, and finally
// the white icon. Reordering the calls would hide layers.
void roundButton(Canvas& c, Icon icon, Rgba colour)
{
    float s = sideOf(c);
    // The outline is 4.5% of the side, but never under 2 px; sides below about 44 px get 2.
    float ow = std::max(2.0f, s * 0.045f);
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f - s * 0.02f};
    // Example: s = 100 gives ow = 4.5, r = 41.5 and centre y 48. The drop disc, radius 46 at y
    // 51.5, reaches 97.5 and stays inside the canvas.
    float r = s * 0.46f - ow;
    c.fill(circle({centre.x, centre.y + s * 0.035f}, r + ow), ink());
    c.draw(circle(centre, r), vertical(centre.y - r, shade(colour, 1.3f), centre.y + r, shade(colour, 0.8f)), ink(), ow);
    c.stroke(circle(centre, r * 0.86f), withAlpha(hex(0xFFFFFF), 0.35f), ow * 0.6f);
    c.fill(intersect(circle(centre, r * 0.86f), ellipse({centre.x, centre.y - r * 0.55f}, r * 0.7f, r * 0.35f)),
           hex(0xFFFFFF), 0.3f);
    Shape symbol = iconShape(icon, centre, r * 0.8f);
    c.fill(offset(symbol, ow * 0.9f), ink());
    c.fill(symbol, hex(0xFFFFFF));
}

void pillButton(Canvas& c, const ArtContext& context, const std::string& text, Rgba colour)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = std::max(2.0f, h * 0.05f);
    // The bottom strip `lip` is left for the dark base showing under the body. With h = 100: ow =
    // 5, lip = 8, half.y = 41 and centre.y = 46, so the base (centre 54, half-height 46) ends
    // exactly at 100.
    float lip = h * 0.08f;
    Vec2 half{w / 2 - ow, (h - lip) / 2 - ow};
    Vec2 centre{w / 2, ow + half.y};
    c.fill(roundRect({centre.x, centre.y + lip}, {half.x + ow, half.y + ow}, half.y), ink());
    c.draw(roundRect(centre, half, half.y * 0.9f), vertical(ow, shade(colour, 1.3f), h - lip, shade(colour, 0.8f)), ink(), ow);
    // The gloss strip sits in the upper half of the body, narrowed by half.y·0.5 at each end.
    c.fill(roundRect({centre.x, centre.y - half.y * 0.5f}, {half.x - half.y * 0.5f, half.y * 0.28f}, half.y * 0.28f),
           hex(0xFFFFFF), 0.3f);
    // The label fits a box of 80% of the width and half the height, centred on the body rather
    // than on the canvas.
    caption(c, context, text, centre, w * 0.8f, h * 0.5f, std::max(2.0f, h * 0.05f));
}

void shopCard(Canvas& c, const ArtContext& context, const std::string& title, const std::string& price, Rgba colour,
              const std::function<void(Canvas&)>& picture)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = std::max(2.0f, w * 0.02f);
    c.fill(roundRect({w / 2, h / 2 + ow}, {w / 2 - ow, h / 2 - ow * 1.5f}, w * 0.08f), ink());
    c.draw(roundRect({w / 2, h / 2 - ow * 0.5f}, {w / 2 - ow * 2, h / 2 - ow * 2.5f}, w * 0.08f),
           vertical(0, hex(0xFFF6E6), h, hex(0xF2D9B0)), ink(), ow);
    // The picture callback gets a fresh square canvas 56% of the card's width; it is pasted
    // centred horizontally with its top at 20% of the height, between the title (12%) and the
    // price plate (from 72%).
    int side = int(w * 0.56f);
    Canvas art(side, side);
    picture(art);
    c.drawCanvas(art, int(w / 2 - float(side) / 2), int(h * 0.2f));
    caption(c, context, title, {w / 2, h * 0.12f}, w * 0.84f, h * 0.1f, 2.5f);
    float plateTop = h * 0.72f;
    c.draw(roundRect({w / 2, plateTop + h * 0.1f}, {w * 0.38f, h * 0.08f}, h * 0.06f),
           vertical(plateTop, shade(colour, 1.25f), plateTop + h * 0.18f, shade(colour, 0.85f)), ink(), ow);
    caption(c, context, price, {w / 2, plateTop + h * 0.095f}, w * 0.66f, h * 0.09f, 2.5f);
}

void panel(Canvas& c, const ArtContext& context, const std::string& title)
{
    float w = float(c.width());
    float h = float(c.height());
    // These sizes are fixed pixels and do not scale with the canvas; the 40 px above `top` is kept
    // clear for the title ribbon.
    float ow = 4;
    float top = 40;
    // The shadow is the board shape moved 6 px down and drawn at 35% opacity.
    c.fill(roundRect({w / 2, (h + top) / 2 + 6}, {w / 2 - ow, (h - top) / 2 - ow - 6}, 28), ink(), 0.35f);
    Shape board = roundRect({w / 2, (h + top) / 2}, {w / 2 - ow * 2, (h - top) / 2 - ow * 2}, 28);
    c.draw(board, vertical(top, hex(0x6F5AB8), h, hex(0x47388A)), ink(), ow);
    c.stroke(offset(board, -10), hex(0xFFFFFF, 0.25f), 3);
    // With an empty title, only the board is drawn and no ribbon.
    if (title.empty())
        return;
    // The ribbon is 70% of the width, capped at 420 px.
    float ribbonW = std::min(w * 0.7f, 420.0f);
    Shape ribbon = roundRect({w / 2, top + 8}, {ribbonW / 2, 34}, 16);
    // Each tail is placed 10 px past a ribbon end, with a notch cut from its outer side to 8 px
    // past x. The tails are drawn before the ribbon so the ribbon covers their inner ends.
    for (int side = -1; side <= 1; side += 2) {
        float x = w / 2 + float(side) * (ribbonW / 2 + 10);
        c.draw(polygon({{x - 24, top - 8}, {x + 24, top - 8}, {x + float(side) * 8, top + 8}, {x + 24, top + 32},
                        {x - 24, top + 32}}),
               hex(0xC23B55), ink(), ow);
    }
    c.draw(ribbon, vertical(top - 26, hex(0xFF7A8E), top + 42, hex(0xE0415E)), ink(), ow);
    caption(c, context, title, {w / 2, top + 8}, ribbonW * 0.85f, 44, 3);
}

void logo(Canvas& c, const ArtContext& context, const std::string& title)
{
    float w = float(c.width());
    float h = float(c.height());
    // This return comes before any drawing, so without a font even the side stars are skipped.
    if (!context.display)
        return;
    TextFont::Style style;
    // The three-stop gradient runs from 20% to 80% of the height, matching the band the title
    // fills.
    style.fill = linearStops({0, h * 0.2f}, {0, h * 0.8f}, {{0.0f, hex(0xFFF6A0)}, {0.5f, hex(0xFFC93C)}, {1.0f, hex(0xFF8A3D)}});
    style.outline = ink();
    style.outlineWidth = h * 0.06f;
    style.shadowOffset = {0, h * 0.05f};
    style.shadow = hex(0x000000, 0.3f);
    float scale = fitScale(*context.display, title, w * 0.9f, h * 0.75f);
    context.display->draw(c, title, {w / 2, h * 0.5f}, scale, style);
    // One star on each side, 46% of the width from the centre, near the top.
    for (int side = -1; side <= 1; side += 2)
        c.draw(star({w / 2 + float(side) * w * 0.46f, h * 0.2f}, h * 0.1f, h * 0.045f, 5), hex(0xFFE066), ink(), 3);
}

void dimmer(Canvas& c)
{
    // The whole canvas is covered with a dark colour at 60% opacity, for laying over other
    // screens.
    c.flood(solid(hex(0x140C24, 0.6f)));
}

void hudPlate(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    // The plate is inset 2 px so that the 2 px stroke drawn next stays inside the canvas; its
    // corner radius of 0.45h makes the ends almost round.
    c.fill(roundRect({w / 2, h / 2}, {w / 2 - 2, h / 2 - 2}, h * 0.45f), hex(0x1E1433, 0.55f));
    c.stroke(roundRect({w / 2, h / 2}, {w / 2 - 2, h / 2 - 2}, h * 0.45f), hex(0xFFFFFF, 0.35f), 2);
}

void joystickBase(Canvas& c)
{
    float s = sideOf(c);
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    c.fill(circle(centre, s * 0.47f), hex(0x1E1433, 0.3f));
    c.stroke(circle(centre, s * 0.45f), hex(0xFFFFFF, 0.6f), s * 0.025f);
    // The four heads point outward at 0, π/2, π and 3π/2, each 0.4·s from the centre.
    for (int i = 0; i < 4; i++) {
        float a = float(i) * kPi / 2;
        Vec2 dir{std::cos(a), std::sin(a)};
        c.fill(arrowHead(centre + dir * (s * 0.4f), a, s * 0.08f), hex(0xFFFFFF, 0.7f));
    }
    // No knob: the runtime's joystick is a drag area without a moving part, and a knob drawn into
    // the pad would stay put under the finger.
    c.stroke(circle(centre, s * 0.06f), hex(0xFFFFFF, 0.6f), s * 0.02f);
}

void hint(Canvas& c, const ArtContext& context, const std::string& text)
{
    float w = float(c.width());
    float h = float(c.height());
    // The white box is drawn even when no font is available; only the text depends on it.
    c.draw(roundRect({w / 2, h / 2}, {w / 2 - 4, h / 2 - 4}, h * 0.3f), hex(0xFFFFFF, 0.9f), ink(), 3);
    if (!context.display)
        return;
    TextFont::Style style;
    style.fill = solid(ink());
    context.display->draw(c, text, {w / 2, h / 2}, fitScale(*context.display, text, w * 0.85f, h * 0.45f), style);
}

void badge(Canvas& c, const ArtContext& context, const std::string& text, Rgba colour)
{
    float w = float(c.width());
    float h = float(c.height());
    Shape shape = roundRect({w / 2, h / 2}, {w / 2 - 4, h / 2 - 4}, h * 0.3f);
    c.draw(shape, vertical(0, shade(colour, 1.3f), h, shade(colour, 0.8f)), ink(), 3);
    // With w = 300 and h = 100, the star at x 42 (outer radius 30) reaches 72, and the caption is
    // centred at 170 in a 180-wide box spanning 80 to 260, so the two do not overlap.
    c.draw(star({h * 0.42f, h / 2}, h * 0.3f, h * 0.13f, 5), hex(0xFFE066), ink(), 2);
    caption(c, context, text, {w / 2 + h * 0.2f, h / 2}, w - h * 1.2f, h * 0.5f, 2.5f);
}

void stamp(Canvas& c, const ArtContext& context, const std::string& text)
{
    float w = float(c.width());
    float h = float(c.height());
    Shape frame = roundRect({w / 2, h / 2}, {w / 2 - 6, h / 2 - 6}, 12, -0.12f);
    // Two green frames: a 6 px outer one and a 2.5 px inner one, inset 9 px.
    c.stroke(frame, hex(0x2FB35A), 6);
    c.stroke(offset(frame, -9), hex(0x2FB35A), 2.5f);
    if (!context.display)
        return;
    TextFont::Style style;
    style.fill = solid(hex(0x2FB35A));
    context.display->draw(c, text, {w / 2, h / 2}, fitScale(*context.display, text, w * 0.75f, h * 0.5f), style);
}

void appIcon(Canvas& c)
{
    float s = sideOf(c);
    // The stops at 0.6 and 0.61 give an almost hard edge between the sky blues and the grass
    // greens at 60% of the height.
    c.draw(roundRect({s / 2, s / 2}, {s / 2 - 6, s / 2 - 6}, s * 0.2f),
           linearStops({0, 0}, {0, s}, {{0.0f, hex(0x5AA8F0)}, {0.6f, hex(0x9BD4FF)}, {0.61f, hex(0x7EDB4C)}, {1.0f, hex(0x4FAF35)}}),
           ink(), 6);
    // The hero takes 70% of the side, with a 0.15·s margin on the left and right, and sits
    // slightly above the vertical centre (0.12·s from the top).
    Canvas hero(int(s * 0.7f), int(s * 0.7f));
    critter(hero, CritterLook{}, CritterPose{});
    c.drawCanvas(hero, int(s * 0.15f), int(s * 0.12f));
}

void launchImage(Canvas& c, const ArtContext& context, const std::string& title)
{
    // Launch pictures are portrait; the loading screen turns them a quarter turn back in
    // landscape, so the scene is drawn landscape and turned clockwise.
    int longSide = std::max(c.width(), c.height());
    int shortSide = std::min(c.width(), c.height());
    // The scene is always long side × short side, whatever the target's orientation.
    Canvas scene(longSide, shortSide);
    float w = float(longSide);
    float h = float(shortSide);
    sky(scene);
    Canvas band(longSide, int(h * 0.35f));
    hills(band);
    scene.drawCanvas(band, 0, int(h * 0.5f));
    // Centred at 0.93h with a half-height of 0.1h, the ground spans 0.83h to past the bottom edge,
    // and its gradient starts at 0.83h to match. The half-width of w makes it twice the scene's
    // width, so both ends are off screen.
    scene.fill(roundRect({w / 2, h * 0.93f}, {w, h * 0.1f}, 0), vertical(h * 0.83f, hex(0x7EDB4C), h, hex(0x4FAF35)));
    // The title and the hero keep to the middle of the picture (kLaunchSubject): the loading screen
    // scales the picture to cover windows of every shape, which crops a wide window's top and
    // bottom, and its texts lie below the middle.
    const float left = kLaunchSubject.left * w;
    const float right = kLaunchSubject.right * w;
    const float top = kLaunchSubject.top * h;
    const float bottom = kLaunchSubject.bottom * h;
    const float heroSide = h * 0.15f;
    // The heading takes the subject box minus a strip of heroSide at its bottom, which the hero
    // then fills. For h = 1080, heroSide is 162.
    Canvas heading(static_cast<int>(right - left), static_cast<int>(bottom - top - heroSide));
    logo(heading, context, title);
    scene.drawCanvas(heading, int(left), int(top));
    Canvas hero(static_cast<int>(heroSide), static_cast<int>(heroSide));
    critter(hero, CritterLook{}, CritterPose{1.05f, 0, 0, Eyes::wide, true, 0.6f, true});
    // The hero is centred horizontally, with its bottom on the subject box's bottom edge.
    scene.drawCanvas(hero, int(w * 0.5f - heroSide / 2), int(bottom - heroSide));
    // A portrait target gets the scene turned clockwise; a landscape one gets it as drawn. Either
    // way the copy matches the target's size, because the scene was built from the target's long
    // and short sides.
    c.copyCanvas(c.width() < c.height() ? scene.rotatedClockwise() : scene, 0, 0);
}

void shellImage(Canvas& c, Icon icon, Rgba colour)
{
    // Shell images are the same art as a round button.
    roundButton(c, icon, colour);
}

} // namespace samplegen::art
