// Ground, platforms, scenery, background layers and effect textures.
#include <algorithm>
#include <cmath>

#include "tools/samplegen/Art.h"
#include "tools/samplegen/TextFont.h"

namespace samplegen::art {

namespace {

constexpr float kPi = 3.14159265358979f;

// Outline width is 4% of the canvas's shorter side, but never below 1.5 pixels: a 64×32 canvas
// gives max(1.5, 1.28) = 1.5, and a 128×128 canvas gives 5.12.
float inkOf(const Canvas& c)
{
    return std::max(1.5f, float(std::min(c.width(), c.height())) * 0.04f);
}

// Both end points have x = 0, so the paint changes only with y: colour a at y = top and colour b
// at y = bottom.
Paint vertical(float top, Rgba a, float bottom, Rgba b)
{
    return linear({0, top}, a, {0, bottom}, b);
}

// Fills a shape and its copies one canvas width to each side, so that the picture tiles.
void fillWrapped(Canvas& c, const Shape& shape, const Paint& paint, float opacity = 1.0f)
{
    // The shape is drawn three times, shifted by -w, 0 and +w. Anything hanging off one side
    // therefore shows again on the other. Overhangs longer than one canvas width would not be
    // covered.
    float w = float(c.width());
    for (int k = -1; k <= 1; k++)
        c.fill(transformed(shape, {0, 0}, 0, 1, {w * float(k), 0}), paint, opacity);
}

// A small deterministic hash for scattering details.
float scatter(int i, int salt)
{
    // The same (i, salt) pair always gives the same value, so every run draws the same picture.
    // Different salts with the same index give unrelated numbers, which lets one index pick an x,
    // a y and a radius independently.
    uint32_t x = uint32_t(i) * 2654435761u + uint32_t(salt) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    // Only the low 16 bits are kept, giving 0 to 65535; dividing by 65535 maps them onto [0, 1],
    // both ends included.
    return float(x & 0xFFFF) / 65535.0f;
}

// As used by the drawing functions, top and topDark are the ends of the grass layer's gradient,
// soil and soilDark are the ends of the soil's gradient, and speck colours the scattered spots.
struct GroundColours {
    Rgba top, topDark, soil, soilDark, speck;
};

GroundColours groundColours(Ground kind)
{
    switch (kind) {
    case Ground::stone:
        return {hex(0xB8C0CC), hex(0x8892A3), hex(0x6E6A80), hex(0x4B4760), hex(0x8B86A0)};
    case Ground::cave:
        return {hex(0x8E7BD6), hex(0x6A58B0), hex(0x3C3160), hex(0x261F40), hex(0x5A4C8A)};
    case Ground::sky:
        return {hex(0xFFFFFF), hex(0xDDEBFF), hex(0xC9DCF5), hex(0xA8C2E8), hex(0xFFFFFF)};
    case Ground::meadow:
        // meadow leaves the switch and takes the final return, which also serves any Ground value
        // not listed.
        break;
    }
    return {hex(0x7EDB4C), hex(0x4FAF35), hex(0xB07A4A), hex(0x7E5232), hex(0x8C6040)};
}

} // namespace

// Draws, in order: the soil body, wrapped specks, a shadowed scalloped top layer, one translucent
// oval per scallop, and an ink strip along the top edge.
void groundBlock(Canvas& c, Ground kind)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkOf(c);
    GroundColours colours = groundColours(kind);
    // The grass layer takes the top 22% of the height; for h = 64 this is 14.08 pixels.
    float grassDepth = h * 0.22f;
    // The box's centre is 0.6h and its half-height 0.45h, so it spans 0.15h to 1.05h. Its
    // half-width of w/2 + 2 overshoots each side by 2 pixels, so no uncovered column is left at a
    // tile seam.
    c.fill(roundRect({w / 2, h * 0.6f}, {w / 2 + 2, h * 0.45f}, 0), vertical(grassDepth, colours.soil, h, colours.soilDark));
    for (int i = 0; i < 14; i++) {
        // Specks fall anywhere across the width and between y = grassDepth + 10 and y = h - 6.
        // They are wrapped so that a speck cut at one edge continues on the next tile.
        Vec2 at{scatter(i, 1) * w, grassDepth + 10 + scatter(i, 2) * (h - grassDepth - 16)};
        float r = 2.5f + scatter(i, 3) * 4.0f;
        fillWrapped(c, ellipse(at, r * 1.3f, r), solid(colours.speck), 0.7f);
    }
    // The top layer with a scalloped lower edge; the count of scallops divides the width so that
    // blocks tile without a seam.
    int scallops = std::max(2, int(w / 32));
    // scallops is max(2, floor(w / 32)). For example, w = 100 gives 3 scallops with step 33.3, and
    // w = 40 gives floor(1.25) = 1, raised to 2, so step is 20.
    float step = w / float(scallops);
    Shape topLayer = roundRect({w / 2, grassDepth * 0.5f}, {w, grassDepth * 0.55f}, 0);
    // i runs up to and including scallops, so circles sit exactly at x = 0 and x = w. Each is half
    // outside the canvas, and the two halves meet across the tile seam.
    for (int i = 0; i <= scallops; i++)
        topLayer = unite(topLayer, circle({float(i) * step, grassDepth}, step * 0.45f));
    // The grown copy is filled before the top layer, so only a rim of it stays visible below the
    // scallops.
    c.fill(offset(topLayer, ow * 0.6f), solid(withAlpha(colours.soilDark, 0.9f)));
    // The gradient ends at grassDepth + 0.45 step, the lowest point of the scallop circles.
    c.fill(topLayer, vertical(0, colours.top, grassDepth + step * 0.45f, colours.topDark));
    // One translucent oval per scallop, placed 0.3 of a step into it, at 35% opacity.
    for (int i = 0; i < scallops; i++)
        c.fill(ellipse({(float(i) + 0.3f) * step, grassDepth * 0.35f}, step * 0.16f, grassDepth * 0.12f), hex(0xFFFFFF),
               0.35f);
    // Centre ow/2 and half-height ow/2 make a strip from y = 0 to y = ow. Its half-width of w
    // spans well past both edges.
    c.fill(roundRect({w / 2, ow / 2}, {w, ow / 2}, 0), ink());
}

// The end of a stretch of ground where it drops into a gap, drawn over the last `width` pixels of
// the block (the picture has the block's height): the grass layer rounds over the corner and the
// soil shows its shaded, outlined side. The top layer matches the block's own (the same ink,
// depth and scallop spacing, with a scallop centred on the inner seam), so the two join unseen.
void groundEnd(Canvas& c, Ground kind, bool rightEnd)
{
    float w = float(c.width());
    float h = float(c.height());
    // The ink width depends on height alone. It equals inkOf for a block whose height is its
    // shorter side, and a narrow end picture would otherwise get a thinner outline than the block
    // beside it.
    float ow = std::max(1.5f, h * 0.04f);
    GroundColours colours = groundColours(kind);
    float grassDepth = h * 0.22f;
    // This fixed step equals the block's own step, w / max(2, floor(w / 32)), only when the
    // block's width is a multiple of 32 and at least 64.
    const float step = 32;
    float corner = grassDepth * 0.5f;
    // x measured from the inner seam towards the drop.
    auto at = [&](float x) { return rightEnd ? x : w - x; };
    // Mirroring keeps widths, so only the centre goes through at while the half-extents stay as
    // given.
    auto box = [&](float x0, float y0, float x1, float y1) {
        return roundRect({at((x0 + x1) / 2), (y0 + y1) / 2}, {(x1 - x0) / 2, (y1 - y0) / 2}, 0);
    };
    // The end's outline: reaching past the seam and the bottom (where the block goes on and where
    // nothing is outlined), rounded at the top corner over the drop.
    float beyond = ow + 2;
    // The first box is full height but stops `corner` short of the drop. The second starts
    // `corner` down and reaches the drop. The circle fills the notch between them, rounding the
    // top outer corner; for h = 64, corner is 7.04.
    Shape body = unite(box(-beyond, 0, w - corner, h + beyond), box(-beyond, corner, w, h + beyond));
    body = unite(body, circle({at(w - corner), corner}, corner));
    // The soil starts at 0.15h, the same top as the block's soil box (0.6h - 0.45h).
    Shape soil = intersect(body, box(-beyond, h * 0.15f, w, h + beyond));
    c.fill(soil, vertical(grassDepth, colours.soil, h, colours.soilDark));
    // The side of the soil turns away from the light towards the drop.
    c.fill(soil, linear({at(w * 0.2f), 0}, withAlpha(colours.soilDark, 0), {at(w), 0}, shade(colours.soilDark, 0.6f)));
    Shape topLayer = intersect(body, box(-beyond, 0, w, grassDepth * 1.05f));
    // The circle at the seam repeats the scallop that the block places at its own edge, x = 0 or x
    // = w, with the same radius 0.45 × 32 = 14.4.
    topLayer = unite(topLayer, circle({at(0), grassDepth}, step * 0.45f));
    // The shadow is clipped to the body so it does not spill past the rounded corner over the
    // drop.
    c.fill(intersect(offset(topLayer, ow * 0.6f), body), solid(withAlpha(colours.soilDark, 0.9f)));
    c.fill(topLayer, vertical(0, colours.top, grassDepth + step * 0.45f, colours.topDark));
    // The body minus its inward offset is a band ow wide. On the seam and bottom sides, the body
    // reaches ow + 2 past the canvas, so that part of the band lies wholly off canvas. Only the
    // top and the drop side show an outline.
    c.fill(subtract(body, offset(body, -ow)), ink());
}

// What a gap in the ground shows below the ground's top: the far wall of the pit, its rim in
// shadow at the top, darkening to black at the bottom. Tiles horizontally.
void pit(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    c.flood(linearStops({0, 0}, {0, h}, {{0.0f, hex(0x4A3424)}, {0.3f, hex(0x2E2018)}, {1.0f, hex(0x0C0808)}}));
    for (int i = 0; i < 16; i++) {
        // Rocks are spread across the full width and between 0.12h and 0.72h.
        Vec2 at{scatter(i, 61) * w, h * 0.12f + scatter(i, 62) * h * 0.6f};
        float r = 3 + scatter(i, 63) * 7;
        fillWrapped(c, ellipse(at, r * 1.4f, r), solid(hex(0x1E140F)), 0.7f);
    }
    // Roots hanging from the far rim.
    for (int i = 0; i < 5; i++) {
        // The width is split into five slots, and each root starts between 0.3 and 0.7 of its
        // slot. For w = 160, the slot is 32 wide and root 0 starts between x = 9.6 and x = 22.4.
        float x = (float(i) + 0.3f + scatter(i, 64) * 0.4f) * w / 5;
        // The tip drifts up to 5 pixels to either side, and the root is 10% to 22% of the height
        // long.
        c.fill(capsule({x, 0}, {x + (scatter(i, 65) - 0.5f) * 10, h * (0.1f + scatter(i, 66) * 0.12f)}, 1.6f),
               hex(0x5C4130), 0.9f);
    }
    // The count and step match groundBlock's, so on a canvas of the same width the rim bumps line
    // up with the block's scallops.
    int scallops = std::max(2, int(w / 32));
    float step = w / float(scallops);
    Shape rim = roundRect({w / 2, 4}, {w, 4}, 0);
    for (int i = 0; i <= scallops; i++)
        rim = unite(rim, circle({float(i) * step, 6}, step * 0.3f));
    c.fill(rim, solid(hex(0x2F6B2A)));
}

void platform(Canvas& c, Platform kind)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkOf(c);
    Vec2 centre{w / 2, h / 2};
    // The half-extents are shrunk by ow, leaving a margin of ow at every edge for the outline.
    Vec2 half{w / 2 - ow, h / 2 - ow};
    switch (kind) {
    case Platform::wood:
    case Platform::plank: {
        Shape board = roundRect(centre, half, h * 0.25f);
        c.draw(board, vertical(0, hex(0xD99A5B), h, hex(0xA5683A)), ink(), ow);
        // Plank gives 1, so the seam loop below draws nothing. Wood gives max(2, floor(w / 48))
        // boards; for w = 200 that is 4 boards, with seams at x = 50, 100 and 150.
        int planks = kind == Platform::plank ? 1 : std::max(2, int(w / 48));
        for (int i = 1; i < planks; i++)
            c.fill(roundRect({w * float(i) / float(planks), centre.y}, {ow * 0.4f, half.y}, 0), ink(), 0.6f);
        c.fill(roundRect({centre.x, centre.y + half.y * 0.15f}, {half.x * 0.92f, ow * 0.3f}, 0), hex(0x8A5530), 0.6f);
        // side takes -1 and +1: two dots, each inset from its end by the corner radius of 0.25h.
        for (int side = -1; side <= 1; side += 2)
            c.fill(circle({centre.x + float(side) * (half.x - h * 0.25f), centre.y}, h * 0.08f), hex(0x5A3A22));
        break;
    }
    case Platform::grass: {
        Shape base = roundRect({centre.x, centre.y + h * 0.05f}, {half.x, half.y * 0.9f}, h * 0.3f);
        c.draw(base, vertical(0, hex(0xB07A4A), h, hex(0x7E5232)), ink(), ow);
        Shape cap = roundRect({centre.x, h * 0.3f}, {half.x, h * 0.22f}, h * 0.2f);
        c.fill(cap, vertical(0, hex(0x8BE05A), h * 0.5f, hex(0x4FAF35)));
        // The cap is stroked on its own after its fill, because it covers the top of the base's
        // outline.
        c.stroke(cap, ink(), ow * 0.7f);
        break;
    }
    case Platform::stone: {
        Shape block = roundRect(centre, half, h * 0.15f);
        c.draw(block, vertical(0, hex(0xC5CCD8), h, hex(0x7D879A)), ink(), ow);
        // There are at least two bricks. The joints reach only 70% of the half-height, so they
        // stop short of the top and bottom edges.
        int bricks = std::max(2, int(w / 40));
        for (int i = 1; i < bricks; i++)
            c.fill(roundRect({w * float(i) / float(bricks), centre.y}, {ow * 0.35f, half.y * 0.7f}, 0), hex(0x5E6778));
        break;
    }
    case Platform::cloud: {
        Shape puff = roundRect({centre.x, centre.y + h * 0.12f}, {half.x, half.y * 0.55f}, h * 0.25f);
        // With at least 3 bumps, bumps - 1 is never zero in the spacing below.
        int bumps = std::max(3, int(w / 36));
        for (int i = 0; i < bumps; i++) {
            // Bump centres run evenly from ow + 0.3h to w - ow - 0.3h. For w = 180, h = 40 and ow
            // = 1.6, there are 5 bumps from x = 13.6 to x = 166.4, 38.2 apart.
            float x = ow + h * 0.3f + (w - 2 * ow - h * 0.6f) * float(i) / float(bumps - 1);
            puff = unite(puff, circle({x, centre.y - h * 0.02f - scatter(i, 9) * h * 0.1f}, h * 0.3f));
        }
        c.draw(puff, vertical(0, hex(0xFFFFFF), h, hex(0xCFE3FF)), hex(0x7C8DB5), ow);
        break;
    }
    case Platform::metal: {
        Shape bar = roundRect(centre, half, h * 0.2f);
        c.draw(bar, vertical(0, hex(0xDDE3EE), h, hex(0x8893A8)), ink(), ow);
        Shape stripe = roundRect(centre, {half.x * 0.9f, half.y * 0.35f}, 0);
        // Stripes start every 16 pixels. The range is padded by 8 stripes (128 pixels) at each
        // end, so stripes whose slant carries them in from outside the bar are included.
        for (int i = -8; i < int(w / 16) + 8; i++) {
            float x = float(i) * 16;
            // Each stripe is an 8-pixel-wide parallelogram leaning left by h over the full height,
            // then clipped to the inner band.
            c.fill(intersect(stripe, polygon({{x, 0}, {x + 8, 0}, {x + 8 - h, h}, {x - h, h}})), hex(0xF2C14E));
        }
        for (int side = -1; side <= 1; side += 2)
            c.fill(circle({centre.x + float(side) * (half.x - h * 0.2f), centre.y}, h * 0.09f), hex(0x5A6478));
        break;
    }
    case Platform::lilypad: {
        // The triangle runs from the centre to just beyond the right edge and cuts a notch out of
        // the ellipse.
        Shape pad = subtract(ellipse(centre, half.x, half.y),
                             polygon({centre, {centre.x + half.x * 1.1f, centre.y - half.y * 0.35f},
                                      {centre.x + half.x * 1.1f, centre.y + half.y * 0.15f}}));
        c.draw(pad, radial(centre, half.x, hex(0x8BE05A), hex(0x3E9C42)), ink(), ow);
        for (int i = 0; i < 5; i++) {
            // The angles are 0.3π, 0.65π, π, 1.35π and 1.7π, which leaves the direction of the
            // notch at angle 0 free of veins.
            float a = kPi * 0.3f + float(i) * kPi * 0.35f;
            c.fill(capsule(centre, centre + Vec2{std::cos(a) * half.x * 0.7f, std::sin(a) * half.y * 0.7f}, ow * 0.25f),
                   hex(0x3E9C42));
        }
        break;
    }
    }
}

void hub(Canvas& c)
{
    // Sizes come from the shorter side, so the disc stays round and fits on non-square canvases.
    float s = float(std::min(c.width(), c.height()));
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    c.draw(circle(centre, s * 0.45f), radial(centre, s * 0.45f, hex(0xE6EBF2), hex(0x7C8698)), ink(), inkOf(c));
    c.draw(circle(centre, s * 0.16f), hex(0xE24A4A), ink(), inkOf(c) * 0.7f);
}

void pillar(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkOf(c) * 0.5f;
    // The column is split into roughly square blocks, at least one. For w = 32 and h = 100, h / w
    // is 3.125, which rounds to 3 blocks with step 33.3.
    int blocks = std::max(1, int(std::lround(h / w)));
    float step = h / float(blocks);
    for (int i = 0; i < blocks; i++) {
        float y = step * (float(i) + 0.5f);
        Shape block = roundRect({w / 2, y}, {w / 2 - ow, step / 2 - ow}, w * 0.1f);
        // Each block has its own gradient over its own height, so every block is shaded alike.
        c.draw(block, vertical(y - step / 2, hex(0xC5CCD8), y + step / 2, hex(0x8F99AC)), ink(), ow);
        c.fill(roundRect({w * 0.35f, y - step * 0.22f}, {w * 0.16f, step * 0.06f}, step * 0.05f), hex(0xFFFFFF), 0.35f);
        c.fill(capsule({w * 0.6f, y + step * 0.05f}, {w * 0.72f, y + step * 0.22f}, ow * 0.4f), hex(0x6E7890));
    }
}

void tree(Canvas& c, Tree kind)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkOf(c) * 0.7f;
    Rgba trunk = kind == Tree::birch ? hex(0xF2EEE6) : hex(0x8A5A35);
    // The trunk runs from 0.56h down to h - ow.
    c.draw(roundRect({w / 2, h * 0.78f}, {w * 0.07f, h * 0.22f - ow}, w * 0.03f), trunk, ink(), ow);
    // Birch marks alternate 2 pixels left and right of centre, at 0.64h, 0.72h, 0.80h and 0.88h.
    if (kind == Tree::birch)
        for (int i = 0; i < 4; i++)
            c.fill(roundRect({w * 0.5f + (i % 2 ? 2.0f : -2.0f), h * (0.64f + 0.08f * float(i))}, {w * 0.03f, 1.5f}, 0), ink());
    // Pine draws three stacked triangles and returns, skipping the round crown, the oval and the
    // dots below.
    if (kind == Tree::pine) {
        for (int i = 0; i < 3; i++) {
            // Tier apexes are at 0.02h, 0.22h and 0.42h, and half-widths grow from 0.22w to 0.42w.
            // Each tier reaches 0.22h below its y, so it overlaps the next tier down.
            float y = h * (0.1f + 0.2f * float(i));
            float half = w * (0.22f + 0.1f * float(i));
            Shape tier = polygon({{w / 2, y - h * 0.08f}, {w / 2 + half, y + h * 0.22f}, {w / 2 - half, y + h * 0.22f}});
            c.draw(tier, vertical(y, hex(0x3FAE6A), y + h * 0.22f, hex(0x237A4B)), ink(), ow);
        }
        return;
    }
    Rgba leaves = kind == Tree::birch ? hex(0xA8E05A) : hex(0x5CCB50);
    Shape crown = circle({w / 2, h * 0.34f}, w * 0.3f);
    crown = unite(crown, circle({w * 0.3f, h * 0.45f}, w * 0.2f));
    crown = unite(crown, circle({w * 0.7f, h * 0.45f}, w * 0.2f));
    crown = unite(crown, circle({w * 0.5f, h * 0.18f}, w * 0.2f));
    c.draw(crown, vertical(0, shade(leaves, 1.2f), h * 0.65f, shade(leaves, 0.75f)), ink(), ow);
    c.fill(ellipse({w * 0.4f, h * 0.22f}, w * 0.1f, h * 0.05f), hex(0xFFFFFF), 0.35f);
    // Only the round kind gets the four dots. Their positions come from scatter, so they are the
    // same on every run.
    if (kind == Tree::round)
        for (int i = 0; i < 4; i++)
            c.draw(circle({w * (0.3f + 0.4f * scatter(i, 4)), h * (0.25f + 0.25f * scatter(i, 5))}, w * 0.04f),
                   hex(0xFF5A5A), ink(), ow * 0.6f);
}

void bush(Canvas& c, Rgba colour)
{
    float w = float(c.width());
    float h = float(c.height());
    Shape shape = roundRect({w / 2, h * 0.8f}, {w * 0.44f, h * 0.18f}, h * 0.1f);
    for (int i = 0; i < 4; i++)
        shape = unite(shape, circle({w * (0.18f + 0.21f * float(i)), h * (0.58f - 0.1f * float(i % 2))}, h * 0.3f));
    c.draw(shape, vertical(0, shade(colour, 1.2f), h, shade(colour, 0.75f)), ink(), inkOf(c) * 0.8f);
    c.fill(ellipse({w * 0.3f, h * 0.4f}, w * 0.08f, h * 0.06f), hex(0xFFFFFF), 0.35f);
}

void flowers(Canvas& c, Rgba petals)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkOf(c) * 0.5f;
    for (int i = 0; i < 3; i++) {
        float x = w * (0.2f + 0.3f * float(i));
        // The odd (middle) flower's head sits lower, at 0.45h; the other two are at 0.3h.
        float top = h * (0.3f + 0.15f * float(i % 2));
        c.fill(capsule({x, h - 2}, {x, top}, ow), hex(0x3E9C42));
        for (int k = 0; k < 5; k++) {
            // Five petals, 72 degrees apart, at a distance of 0.07w from the head's centre.
            float a = float(k) * 2 * kPi / 5;
            c.draw(circle({x + std::cos(a) * w * 0.07f, top + std::sin(a) * w * 0.07f}, w * 0.06f), petals, ink(), ow);
        }
        c.fill(circle({x, top}, w * 0.05f), hex(0xFFD23F));
    }
}

void grassTuft(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    for (int i = 0; i < 5; i++) {
        float x = w * (0.15f + 0.175f * float(i));
        // lean runs from -0.24 to 0.24 of the width, so the outer blades tip outwards and the
        // middle one stands straight. Alternate blades end at 0.1h and 0.25h.
        float lean = (float(i) - 2) * 0.12f;
        Shape blade = polygon({{x - w * 0.06f, h}, {x + lean * w + w * 0.01f, h * (0.1f + 0.15f * float(i % 2))},
                               {x + w * 0.06f, h}});
        c.draw(blade, vertical(0, hex(0x9BE86A), h, hex(0x3E9C42)), ink(), 1.2f);
    }
}

void boulderDecoration(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    Shape stone = unite(ellipse({w * 0.45f, h * 0.62f}, w * 0.4f, h * 0.34f), ellipse({w * 0.7f, h * 0.72f}, w * 0.25f, h * 0.24f));
    c.draw(stone, vertical(h * 0.3f, hex(0xB5AEA8), h, hex(0x77706B)), ink(), inkOf(c));
    c.fill(ellipse({w * 0.32f, h * 0.45f}, w * 0.1f, h * 0.05f), hex(0xFFFFFF), 0.35f);
}

void fence(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkOf(c) * 0.7f;
    for (int i = 0; i < 2; i++)
        c.draw(roundRect({w / 2, h * (0.4f + 0.3f * float(i))}, {w / 2 - ow, h * 0.06f}, 2), hex(0xE0B07A), ink(), ow);
    for (int i = 0; i < 3; i++) {
        float x = w * (0.15f + 0.35f * float(i));
        c.draw(polygon({{x - w * 0.06f, h - ow}, {x - w * 0.06f, h * 0.2f}, {x, h * 0.08f}, {x + w * 0.06f, h * 0.2f},
                        {x + w * 0.06f, h - ow}}),
               vertical(0, hex(0xF2C894), h, hex(0xC48A52)), ink(), ow);
    }
}

void signpost(Canvas& c, const ArtContext& context, const std::string& text)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkOf(c) * 0.6f;
    c.draw(roundRect({w / 2, h * 0.75f}, {w * 0.05f, h * 0.25f - ow}, 2), hex(0x8A5A35), ink(), ow);
    Shape board = polygon({{ow, h * 0.1f}, {w * 0.82f, h * 0.1f}, {w - ow, h * 0.3f}, {w * 0.82f, h * 0.5f}, {ow, h * 0.5f}});
    c.draw(board, vertical(h * 0.1f, hex(0xE8B173), h * 0.5f, hex(0xC48A52)), ink(), ow);
    // Text is drawn only when the context has a display font; otherwise the board stays blank.
    if (context.display) {
        TextFont::Style style;
        style.fill = solid(hex(0x5A3A22));
        // The scale is the smaller of two fits: one line into 26% of the height, and the text's
        // width at scale 1 into 70% of the width. max(1, …) keeps an empty string's zero width
        // from dividing by zero. For h = 80 with a line height of 40 the first fit is 0.52; for w
        // = 100 with a text width of 200 the second is 0.35, so 0.35 is used.
        float scale = std::min(h * 0.26f / float(context.display->lineHeight()),
                               w * 0.7f / std::max(1.0f, context.display->measure(text, 1.0f)));
        context.display->draw(c, text, {w * 0.44f, h * 0.3f}, scale, style);
    }
}

void mushroom(Canvas& c, Rgba cap)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkOf(c) * 0.7f;
    c.draw(roundRect({w / 2, h * 0.75f}, {w * 0.14f, h * 0.24f - ow}, w * 0.08f), hex(0xFFF2DC), ink(), ow);
    // The clipping box spans y = -0.02h to 0.52h, keeping the ellipse's upper part with a flat
    // underside.
    Shape top = intersect(ellipse({w / 2, h * 0.5f}, w * 0.45f, h * 0.42f), roundRect({w / 2, h * 0.25f}, {w, h * 0.27f}, 0));
    c.draw(top, vertical(0, shade(cap, 1.2f), h * 0.5f, shade(cap, 0.8f)), ink(), ow);
    for (int i = 0; i < 3; i++)
        c.fill(circle({w * (0.3f + 0.2f * float(i)), h * (0.24f + 0.06f * float(i % 2))}, w * 0.06f), hex(0xFFFFFF));
}

void lampPost(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkOf(c) * 0.6f;
    // Drawn in order: post, foot, lamp, then the cap over the lamp's top.
    c.draw(roundRect({w / 2, h * 0.6f}, {w * 0.06f, h * 0.4f - ow}, 2), hex(0x3C4254), ink(), ow);
    c.draw(roundRect({w / 2, h - ow * 2}, {w * 0.2f, ow * 1.5f}, 2), hex(0x3C4254), ink(), ow);
    c.draw(roundRect({w / 2, h * 0.14f}, {w * 0.22f, h * 0.1f}, w * 0.08f), hex(0xFFE7A0), ink(), ow);
    c.draw(roundRect({w / 2, h * 0.04f}, {w * 0.28f, h * 0.03f}, 2), hex(0x3C4254), ink(), ow);
}

void crystal(Canvas& c, Rgba colour)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkOf(c) * 0.6f;
    for (int i = 0; i < 3; i++) {
        float x = w * (0.3f + 0.2f * float(i));
        // The middle shard is taller (its top at 0.05h rather than 0.3h) and wider than the two
        // beside it.
        float top = h * (i == 1 ? 0.05f : 0.3f);
        float half = w * (i == 1 ? 0.14f : 0.1f);
        Shape shard = polygon({{x - half, h - ow}, {x - half, top + h * 0.15f}, {x, top}, {x + half, top + h * 0.15f},
                               {x + half, h - ow}});
        c.draw(shard, linear({x - half, 0}, shade(colour, 1.3f), {x + half, 0}, shade(colour, 0.75f)), ink(), ow);
        // A translucent sliver down the left half of each shard.
        c.fill(polygon({{x - half * 0.4f, h * 0.9f}, {x - half * 0.4f, top + h * 0.18f}, {x, top + h * 0.06f}}),
               hex(0xFFFFFF), 0.35f);
    }
}

void caveWall(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    c.flood(vertical(0, hex(0x2A2248), h, hex(0x3D3366)));
    for (int i = 0; i < 18; i++) {
        Vec2 at{scatter(i, 21) * w, scatter(i, 22) * h};
        float r = 6 + scatter(i, 23) * 18;
        // Blobs wrap only sideways, so the wall tiles horizontally; blobs near the top and bottom
        // are cut off.
        fillWrapped(c, ellipse(at, r * 1.4f, r), solid(hex(0x4A3F78)), 0.6f);
    }
}

void portal(Canvas& c, int frame, int count)
{
    float s = float(std::min(c.width(), c.height()));
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    // Each frame turns the swirl by 1/count of a full turn, so frame count would look the same as
    // frame 0 and the animation loops.
    float turn = float(frame) * 2 * kPi / float(count);
    c.fill(ellipse(centre, s * 0.46f, s * 0.48f), radial(centre, s * 0.48f, hex(0x1A0F3D), hex(0x6B3FD6)));
    for (int i = 0; i < 5; i++) {
        float a = turn + float(i) * 2 * kPi / 5;
        // Each of the five arms has six dots. Along the arm, the radius grows by 0.06s and the
        // angle by 0.35 radians per dot, and the dots get larger, which forms a spiral.
        for (int k = 0; k < 6; k++) {
            float r = s * (0.08f + 0.06f * float(k));
            float b = a + float(k) * 0.35f;
            c.fill(circle(centre + Vec2{std::cos(b) * r, std::sin(b) * r}, s * (0.02f + 0.008f * float(k))),
                   hex(0xC9A8FF), 0.9f);
        }
    }
    c.stroke(ellipse(centre, s * 0.46f, s * 0.48f), hex(0xB48CFF), s * 0.04f);
    c.stroke(ellipse(centre, s * 0.49f, s * 0.5f), ink(), s * 0.02f);
}

void water(Canvas& c, int frame)
{
    float w = float(c.width());
    float h = float(c.height());
    c.fill(roundRect({w / 2, h * 0.6f}, {w, h * 0.45f}, 0), vertical(h * 0.2f, hex(0x5BC8F5, 0.95f), h, hex(0x2F7BE0)));
    int waves = std::max(2, int(w / 32));
    float step = w / float(waves);
    // Each frame moves the crests a quarter step, so four frames cover one spacing and frame 4
    // matches frame 0. For w = 128 there are 4 waves, step is 32, and the shift is 8 pixels per
    // frame.
    float shift = float(frame) * step / 4;
    // Starting at -1 adds a crest left of the canvas that slides in as shift grows.
    for (int i = -1; i <= waves; i++)
        c.fill(ellipse({float(i) * step + shift, h * 0.2f}, step * 0.35f, h * 0.06f), hex(0xDFF6FF), 0.9f);
}

void reeds(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    for (int i = 0; i < 3; i++) {
        float x = w * (0.25f + 0.25f * float(i));
        c.fill(capsule({x, h - 1}, {x + (float(i) - 1) * 4, h * 0.15f}, 2.5f), hex(0x3E9C42));
        c.draw(capsule({x + (float(i) - 1) * 3, h * 0.35f}, {x + (float(i) - 1) * 3.5f, h * 0.2f}, w * 0.05f),
               hex(0x8A5A35), ink(), 1.2f);
    }
}

void flagPole(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkOf(c) * 0.5f;
    c.draw(roundRect({w / 2, h / 2 + 2}, {w * 0.2f, h / 2 - ow * 2}, w * 0.15f), vertical(0, hex(0xF0F3F8), h, hex(0xA7B0C2)),
           ink(), ow);
    c.draw(circle({w / 2, ow * 2 + w * 0.25f}, w * 0.32f), hex(0xFFC93C), ink(), ow);
}

void firework(Canvas& c, Rgba colour, int frame, int count)
{
    float s = float(std::min(c.width(), c.height()));
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    // Using frame + 1 makes the first frame already partly spread and the last frame reach t = 1.
    // With count 4, fade is 0.9375, 0.75, 0.4375 and then 0, so the final frame is fully
    // transparent.
    float t = float(frame + 1) / float(count);
    float fade = 1.0f - t * t;
    for (int i = 0; i < 12; i++) {
        // Twelve rays, 30 degrees apart.
        float a = float(i) * kPi / 6;
        Vec2 dir{std::cos(a), std::sin(a)};
        c.fill(capsule(centre + dir * (s * 0.12f * t), centre + dir * (s * 0.46f * t), s * 0.025f), withAlpha(colour, fade));
        c.fill(circle(centre + dir * (s * 0.46f * t), s * 0.035f), withAlpha(hex(0xFFFFFF), fade));
    }
}

void windmillTower(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkOf(c) * 0.6f;
    Shape tower = polygon({{w * 0.3f, h - ow}, {w * 0.4f, h * 0.05f}, {w * 0.6f, h * 0.05f}, {w * 0.7f, h - ow}});
    c.draw(tower, vertical(0, hex(0xF0E3D0), h, hex(0xBFA888)), ink(), ow);
    // Four bands at 0.2h to 0.8h, getting wider towards the foot of the tapering tower.
    for (int i = 1; i < 5; i++)
        c.fill(roundRect({w / 2, h * 0.2f * float(i)}, {w * (0.1f + 0.04f * float(i)), ow * 0.4f}, 0), hex(0x9C8566));
    c.draw(roundRect({w / 2, h * 0.88f}, {w * 0.08f, h * 0.1f}, w * 0.06f), hex(0x8A5A35), ink(), ow);
}

void sky(Canvas& c)
{
    float h = float(c.height());
    c.flood(linearStops({0, 0}, {0, h}, {{0.0f, hex(0x5AA8F0)}, {0.55f, hex(0x9BD4FF)}, {1.0f, hex(0xE6F6FF)}}));
}

void mountains(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    // The outline starts 2 pixels past the bottom-left corner and, further down, ends 2 pixels
    // past the bottom-right corner, so the filled range covers both bottom corners.
    std::vector<Vec2> ridge = {{-2, h}};
    const int peaks = 3;
    for (int i = 0; i <= peaks * 2; i++) {
        float x = w * float(i) / float(peaks * 2);
        // Odd points are peaks at 0.1h to 0.25h; even points are valleys at 0.55h to 0.65h. i % 6
        // makes the last point (i = 6) reuse point 0's height, so both edges meet at the same
        // height and the band tiles.
        float y = i % 2 == 1 ? h * (0.1f + 0.15f * scatter(i, 31)) : h * (0.55f + 0.1f * scatter(i % (peaks * 2), 32));
        ridge.push_back({x, y});
    }
    ridge.push_back({w + 2, h});
    Shape range = polygon(ridge);
    c.fill(range, vertical(0, hex(0x8C9FD8), h, hex(0x6B7FC0)));
    for (int i = 1; i <= peaks * 2; i += 2) {
        // The offset of 1 skips the starting corner point at ridge[0].
        Vec2 tip = ridge[size_t(i) + 1];
        // The cap is the range's own shape inside a circle of radius 0.16h around the peak, so it
        // follows the slopes.
        c.fill(intersect(range, circle(tip, h * 0.16f)), hex(0xF4F7FF), 0.95f);
    }
}

void hills(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    Shape land = roundRect({w / 2, h * 0.8f}, {w, h * 0.25f}, 0);
    land = unite(land, ellipse({w * 0.25f, h * 0.75f}, w * 0.32f, h * 0.5f));
    land = unite(land, ellipse({w * 0.78f, h * 0.8f}, w * 0.3f, h * 0.4f));
    // The ellipses at 1.25w and -0.22w are the ones at 0.25w and 0.78w shifted by one width. Each
    // hill cut at one edge continues at the other, so the band tiles.
    land = unite(land, ellipse({w * 1.25f, h * 0.75f}, w * 0.32f, h * 0.5f));
    land = unite(land, ellipse({-w * 0.22f, h * 0.8f}, w * 0.3f, h * 0.4f));
    c.fill(land, vertical(h * 0.25f, hex(0x8FD96B), h, hex(0x5DB84C)));
    for (int i = 0; i < 5; i++) {
        // Each tree is spaced 0.2w apart and pushed up to 20 pixels right by scatter.
        float x = w * (0.1f + 0.2f * float(i)) + scatter(i, 41) * 20;
        float y = h * (0.45f + 0.1f * scatter(i, 42));
        c.fill(roundRect({x, y + h * 0.08f}, {2.5f, h * 0.06f}, 1), hex(0x5E7A4A));
        c.fill(circle({x, y}, h * 0.07f), hex(0x4FA545));
    }
}

void cloudBand(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    for (int i = 0; i < 3; i++) {
        float x = w * (0.15f + 0.33f * float(i));
        float y = h * (0.35f + 0.3f * scatter(i, 51));
        float r = h * (0.16f + 0.06f * scatter(i, 52));
        Shape cloud = roundRect({x, y + r * 0.4f}, {r * 1.8f, r * 0.55f}, r * 0.5f);
        cloud = unite(cloud, circle({x - r * 0.8f, y + r * 0.1f}, r * 0.7f));
        cloud = unite(cloud, circle({x + r * 0.1f, y - r * 0.2f}, r));
        cloud = unite(cloud, circle({x + r * 1.0f, y + r * 0.15f}, r * 0.65f));
        // A copy grown by 2 pixels is filled first, leaving a darker rim around the cloud drawn
        // over it.
        fillWrapped(c, offset(cloud, 2), solid(hex(0xB9D3F0)), 0.8f);
        fillWrapped(c, cloud, vertical(y - r, hex(0xFFFFFF), y + r, hex(0xE3EEFB)), 0.95f);
    }
}

void lightMap(Canvas& c)
{
    float s = float(std::min(c.width(), c.height()));
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    c.flood([=](Vec2 p) {
        // r is the distance from the centre as a fraction of half the shorter side, clamped to 1.
        // Alpha (1 - r)² is 1 at the centre, 0.25 halfway out, and 0 at and beyond that radius.
        float r = std::min(1.0f, length(p - centre) / (s * 0.5f));
        float a = (1 - r) * (1 - r);
        return Rgba{1, 1, 1, a};
    });
}

void ribbonTexture(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    c.flood([=](Vec2 p) {
        float u = p.x / w;
        float v = p.y / h;
        // Alpha ramps up over the outer quarter of the height at top and bottom, and fades
        // linearly to zero at the right edge. At v = 0.1 and u = 0.5, alpha is 0.4 × 0.5 × 0.9 =
        // 0.18.
        float edge = std::min(1.0f, std::min(v, 1 - v) * 4);
        // The height is split into three bands: below 0.33, below 0.66, and the rest.
        Rgba band = v < 0.33f ? hex(0xFF6B8B) : v < 0.66f ? hex(0xFFD166) : hex(0x6BE3FF);
        return withAlpha(band, edge * (1 - u) * 0.9f);
    });
}

void bannerTexture(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    c.flood(solid(hex(0xE8413C)));
    c.fill(roundRect({w / 2, h / 2}, {w, h * 0.14f}, 0), hex(0xFFFFFF));
    // The star is centred at 0.3w on the middle strip. The two ink strips below cover y = 0 to 4
    // and h - 4 to h.
    c.draw(star({w * 0.3f, h / 2}, h * 0.3f, h * 0.13f, 5), hex(0xFFD23F), ink(), 2);
    c.fill(roundRect({w / 2, 2}, {w, 2}, 0), ink());
    c.fill(roundRect({w / 2, h - 2}, {w, 2}, 0), ink());
}

void plainRibbon(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    c.flood([=](Vec2 p) {
        float v = p.y / h;
        // Same falloff as ribbonTexture, but the edge ramp covers the outer third and the peak
        // alpha is 0.8.
        float edge = std::min(1.0f, std::min(v, 1 - v) * 3);
        return Rgba{1, 1, 1, edge * (1 - p.x / w) * 0.8f};
    });
}

void checkeredFlag(Canvas& c)
{
    float h = float(c.height());
    // Cells are h/4 square, so there are always four rows, and the number of columns depends on
    // the width.
    float cell = h / 4;
    c.flood([=](Vec2 p) {
        int column = int(p.x / cell);
        int row = int(p.y / cell);
        // Cells where row + column is even get the first colour; the others get the second, which
        // alternates along each row and column.
        return (column + row) % 2 == 0 ? hex(0xFFFFFF) : hex(0x22252F);
    });
}

} // namespace samplegen::art
