// Characters, enemies, obstacles, collectables and power-ups.
#include <algorithm>
#include <cmath>

#include "tools/samplegen/Art.h"

namespace samplegen::art {

namespace {

constexpr float kPi = 3.14159265358979f;

// Uses the shorter side, so round shapes keep their proportions and still fit on a canvas that is
// not square.
float sizeOf(const Canvas& c)
{
    return float(std::min(c.width(), c.height()));
}

float inkWidth(const Canvas& c)
{
    // Outlines grow with the picture at 4.5% of its shorter side, but never under 1.5 pixels: a
    // 64-pixel canvas gets about 2.9.
    return std::max(1.5f, sizeOf(c) * 0.045f);
}

// A top-lit fill of a colour over a vertical span.
Paint lit(Rgba colour, float top, float bottom)
{
    // Both points share x, so the gradient runs straight down, from the colour brightened by 1.25
    // at top to darkened by 0.82 at bottom.
    return linear({0, top}, shade(colour, 1.25f), {0, bottom}, shade(colour, 0.82f));
}

// A white gloss spot, as light catching a round surface.
void gloss(Canvas& c, Vec2 at, float rx, float ry, float opacity = 0.55f)
{
    c.fill(ellipse(at, rx, ry), hex(0xFFFFFF), opacity);
}

// Draws one eye at `at` with radius r, turned by lean about centre so that it follows a leaning
// body. Closed and dizzy eyes are a line or a cross and return early. The other kinds draw an
// outlined eyeball, a pupil set right and down, and a small catch light. Wide scales the whole eye
// by 1.2, and focused adds an ink lid across its top.
void eye(Canvas& c, Vec2 at, float r, Eyes eyes, float lean, Vec2 centre)
{
    auto T = [&](const Shape& s) { return transformed(s, centre, lean, 1); };
    // The stroke width grows with the eye but stays at least 1.2 pixels.
    float w = std::max(1.2f, r * 0.35f);
    switch (eyes) {
    case Eyes::closed:
        c.fill(T(capsule({at.x - r * 0.8f, at.y}, {at.x + r * 0.8f, at.y}, w * 0.6f)), ink());
        return;
    case Eyes::dizzy:
        // Two crossing strokes make an X.
        c.fill(T(capsule({at.x - r * 0.7f, at.y - r * 0.7f}, {at.x + r * 0.7f, at.y + r * 0.7f}, w * 0.55f)), ink());
        c.fill(T(capsule({at.x - r * 0.7f, at.y + r * 0.7f}, {at.x + r * 0.7f, at.y - r * 0.7f}, w * 0.55f)), ink());
        return;
    default:
        break;
    }
    float size = eyes == Eyes::wide ? 1.2f : 1.0f;
    c.draw(T(ellipse(at, r * 0.8f * size, r * size)), hex(0xFFFFFF), ink(), w * 0.6f);
    c.fill(T(circle({at.x + r * 0.18f, at.y + r * 0.1f}, r * 0.5f * size)), hex(0x2A1B3D));
    c.fill(T(circle({at.x + r * 0.32f, at.y - r * 0.12f}, r * 0.18f * size)), hex(0xFFFFFF));
    // The lid is a slightly larger eye outline clipped to a band above the eye's middle, so it
    // follows the eye's curve.
    if (eyes == Eyes::focused)
        c.fill(T(intersect(ellipse(at, r * 0.95f, r * 1.1f), roundRect({at.x, at.y - r * 0.75f}, {r, r * 0.55f}, 0))),
               ink());
}

// Draws a shackle ring above a gold body with a keyhole dot and slot, sized by s and centred on
// at.
void padlock(Canvas& c, Vec2 at, float s)
{
    float ow = std::max(1.5f, s * 0.08f);
    c.draw(ring({at.x, at.y - s * 0.32f}, s * 0.3f, s * 0.12f), hex(0xC9CED6), ink(), ow * 0.8f);
    c.draw(roundRect({at.x, at.y + s * 0.12f}, {s * 0.45f, s * 0.36f}, s * 0.1f),
           lit(hex(0xF2C14E), at.y - s * 0.24f, at.y + s * 0.48f), ink(), ow);
    c.fill(circle({at.x, at.y + s * 0.06f}, s * 0.09f), ink());
    c.fill(capsule({at.x, at.y + s * 0.08f}, {at.x, at.y + s * 0.26f}, s * 0.045f), ink());
}

} // namespace

// Every outline in this file uses this colour.
Rgba ink()
{
    return hex(0x2A1B3D);
}

// Builds the whole figure on a separate layer and composites it once with pose.opacity, so
// overlapping parts do not show through each other when the figure fades. Parts are drawn back to
// front: feet, then ears, tufts or antenna, then arms, body, belly and face. Each part passes
// through T, which turns it by pose.lean about the body centre. The muzzle flash and padlock are
// not turned.
void critter(Canvas& c, const CritterLook& look, const CritterPose& pose)
{
    float s = sizeOf(c);
    float ow = inkWidth(c);
    // The body sits at 60% of the height, and lift raises it by a share of the shorter side: lift
    // 0.1 on a 100-pixel canvas moves it up 10 pixels.
    Vec2 centre{c.width() * 0.5f, c.height() * 0.6f - pose.lift * s};
    float r = s * 0.31f;
    // A lower squash makes the body flatter and wider: squash 0.64 gives rx = 1.25r and ry =
    // 0.64r.
    float rx = r / std::sqrt(pose.squash);
    float ry = r * pose.squash;
    auto T = [&](const Shape& shape) { return transformed(shape, centre, pose.lean, 1); };
    // A silhouette swaps the look's three colours for fixed ones.
    Rgba body = pose.silhouette ? hex(0x3B2F55) : look.body;
    Rgba belly = pose.silhouette ? hex(0x4A3D66) : look.belly;
    Rgba accent = pose.silhouette ? hex(0x33284B) : look.accent;
    Canvas layer(c.width(), c.height());

    // Feet, behind the body.
    float footY = centre.y + ry * 0.92f;
    for (int side = -1; side <= 1; side += 2) {
        // The feet move in opposite directions. With feet 1 and s 100, the left foot shifts 6
        // pixels left and the right foot 6 right, and both rise by 2.4 so the stride reads as a
        // step.
        float stride = pose.feet * float(side) * s * 0.06f;
        Vec2 foot{centre.x + float(side) * rx * 0.45f + stride, footY - std::fabs(stride) * 0.4f};
        layer.draw(T(ellipse(foot, s * 0.1f, s * 0.06f)), accent, ink(), ow);
    }
    // Ears, tufts or an antenna, behind the head.
    Vec2 top{centre.x, centre.y - ry};
    if (look.kind == CritterKind::cat) {
        for (int side = -1; side <= 1; side += 2) {
            float x = centre.x + float(side) * rx * 0.55f;
            Shape ear = polygon({{x - s * 0.11f, top.y + s * 0.1f}, {x + float(side) * s * 0.05f, top.y - s * 0.14f},
                                 {x + s * 0.11f, top.y + s * 0.1f}});
            layer.draw(T(ear), body, ink(), ow);
            // The inner ear is the ear shrunk inward. Its alpha is 0 for a silhouette, so only the
            // outer ear shows.
            layer.fill(T(offset(ear, -s * 0.035f)), hex(0xFF9EC4, pose.silhouette ? 0.0f : 1.0f));
        }
    } else if (look.kind == CritterKind::bird) {
        for (int i = -1; i <= 1; i++)
            layer.draw(T(ellipse({centre.x + float(i) * s * 0.05f, top.y - s * 0.02f}, s * 0.035f, s * 0.08f)),
                       accent, ink(), ow * 0.8f);
    } else {
        layer.fill(T(capsule(top, {top.x, top.y - s * 0.12f}, s * 0.02f)), ink());
        layer.draw(T(circle({top.x, top.y - s * 0.14f}, s * 0.045f)), pose.silhouette ? accent : hex(0xFF5A5A), ink(),
                   ow * 0.8f);
    }
    // Wings or arms.
    for (int side = -1; side <= 1; side += 2) {
        // A negative value raises the hand above the shoulder; a positive one lets it hang.
        float up = pose.armsUp ? -0.55f : 0.25f;
        Vec2 shoulder{centre.x + float(side) * rx * 0.9f, centre.y};
        Vec2 hand{shoulder.x + float(side) * s * 0.1f, shoulder.y + up * s * 0.2f};
        if (look.kind == CritterKind::bird)
            layer.draw(T(ellipse({(shoulder.x + hand.x) / 2, (shoulder.y + hand.y) / 2}, s * 0.07f, s * 0.045f)),
                       shade(body, 0.85f), ink(), ow);
        else
            layer.draw(T(capsule(shoulder, hand, s * 0.04f)), shade(body, 0.9f), ink(), ow);
    }
    // Body.
    Shape bodyShape = look.kind == CritterKind::robot ? roundRect(centre, {rx, ry}, s * 0.09f) : ellipse(centre, rx, ry);
    layer.draw(T(bodyShape), lit(body, centre.y - ry, centre.y + ry), ink(), ow);
    // The belly is clipped to the body, so it never spills past the outline.
    layer.fill(T(intersect(bodyShape, ellipse({centre.x, centre.y + ry * 0.55f}, rx * 0.7f, ry * 0.6f))), belly);
    // The highlight, visor and face are left out of a silhouette.
    if (!pose.silhouette) {
        layer.fill(T(ellipse({centre.x - rx * 0.45f, centre.y - ry * 0.55f}, rx * 0.22f, ry * 0.13f)), hex(0xFFFFFF),
                   0.5f);
        if (look.kind == CritterKind::robot) {
            layer.draw(T(roundRect({centre.x, centre.y - ry * 0.12f}, {rx * 0.78f, ry * 0.36f}, s * 0.05f)),
                       hex(0x1D2B4A), ink(), ow * 0.6f);
        }
        // Face.
        float eyeR = s * 0.075f;
        float eyeY = centre.y - ry * 0.15f;
        Eyes eyes = pose.eyes;
        // Robots get screen-like slots for open, wide and focused eyes. Closed and dizzy eyes
        // still use the drawn eye.
        if (look.kind == CritterKind::robot && (eyes == Eyes::open || eyes == Eyes::wide || eyes == Eyes::focused)) {
            for (int side = -1; side <= 1; side += 2)
                layer.fill(T(roundRect({centre.x + float(side) * rx * 0.35f, eyeY}, {eyeR * 0.7f, eyeR * 0.55f},
                                       eyeR * 0.3f)),
                           hex(0x7CF2FF));
        } else {
            for (int side = -1; side <= 1; side += 2)
                eye(layer, {centre.x + float(side) * rx * 0.36f, eyeY}, eyeR, eyes, pose.lean, centre);
        }
        Vec2 mouth{centre.x, centre.y + ry * 0.22f};
        // Birds always get a beak, longer when the mouth is open. The other kinds get an open
        // mouth or a smile.
        if (look.kind == CritterKind::bird) {
            Shape beak = polygon({{mouth.x - s * 0.06f, mouth.y - s * 0.04f},
                                  {mouth.x + s * 0.06f, mouth.y - s * 0.04f},
                                  {mouth.x, mouth.y + (pose.mouthOpen ? s * 0.1f : s * 0.05f)}});
            layer.draw(T(beak), hex(0xFFC83D), ink(), ow * 0.7f);
        } else if (pose.mouthOpen) {
            layer.draw(T(ellipse(mouth, s * 0.06f, s * 0.05f)), hex(0x7A1F3D), ink(), ow * 0.6f);
            layer.fill(T(ellipse({mouth.x, mouth.y + s * 0.025f}, s * 0.035f, s * 0.02f)), hex(0xFF7A90));
        } else {
            // The smile is a thin ring cut down to its lower part.
            layer.fill(T(intersect(ring(mouth, s * 0.06f, ow * 0.9f), roundRect({mouth.x, mouth.y + s * 0.05f},
                                                                              {s * 0.08f, s * 0.05f}, 0))),
                       ink());
        }
        if (look.kind == CritterKind::cat) {
            // Two whiskers per side, the second one lower and steeper.
            for (int side = -1; side <= 1; side += 2)
                for (int k = 0; k < 2; k++)
                    layer.fill(T(capsule({mouth.x + float(side) * s * 0.1f, mouth.y - s * 0.02f + float(k) * s * 0.035f},
                                         {mouth.x + float(side) * s * 0.22f, mouth.y - s * 0.04f + float(k) * s * 0.05f},
                                         ow * 0.25f)),
                               ink());
        }
    }
    if (pose.muzzleFlash) {
        // Placed just past the body's right edge and not turned with the lean.
        Vec2 at{centre.x + rx + s * 0.12f, centre.y};
        layer.draw(star(at, s * 0.13f, s * 0.06f, 6), hex(0xFFF176), hex(0xFF8A3D), ow * 0.6f);
    }
    if (pose.silhouette)
        padlock(layer, {centre.x, centre.y + ry * 0.1f}, s * 0.38f);
    // Blended once at the end, so the opacity applies to the figure as a whole.
    c.drawCanvas(layer, 0, 0, pose.opacity);
}

void poof(Canvas& c, int frame, int count)
{
    float s = sizeOf(c);
    // Using frame + 1 means the last frame reaches t = 1 and the first already shows movement:
    // with count 4, t runs from 0.25 to 1 and fade from 0.8 down to 0.2.
    float t = float(frame + 1) / float(count);
    Vec2 centre{c.width() * 0.5f, c.height() * 0.55f};
    float fade = 1.0f - t * 0.8f;
    for (int i = 0; i < 6; i++) {
        // Six puffs, 60 degrees apart, drift outward and shrink as t grows.
        float a = float(i) * kPi / 3 + t;
        Vec2 at = centre + Vec2{std::cos(a), std::sin(a)} * (s * (0.08f + 0.25f * t));
        c.fill(circle(at, s * (0.16f - 0.06f * t)), hex(0xE8E4F0), fade);
    }
    for (int i = 0; i < 3; i++) {
        // Three stars turn the other way, twice as fast, and spread out from the centre.
        float a = float(i) * 2 * kPi / 3 - t * 2;
        Vec2 at = centre + Vec2{std::cos(a), std::sin(a)} * (s * 0.3f * t);
        c.draw(star(at, s * 0.08f, s * 0.035f, 5, a), hex(0xFFE066, fade), withAlpha(ink(), fade), 1.5f);
    }
}

void energyOrb(Canvas& c, Rgba colour, int frame)
{
    float s = sizeOf(c);
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    // Even frames are full size and odd ones 85%, so two frames make one pulse.
    float pulse = frame % 2 == 0 ? 1.0f : 0.85f;
    // The halo fades from 70% of the colour to transparent. The core runs from white at the middle
    // to the colour at its edge.
    c.fill(circle(centre, s * 0.48f * pulse), radial(centre, s * 0.48f * pulse, withAlpha(colour, 0.7f), withAlpha(colour, 0)));
    c.fill(circle(centre, s * 0.26f), radial(centre, s * 0.26f, hex(0xFFFFFF), colour));
}

void slime(Canvas& c, int frame, bool squished)
{
    float s = sizeOf(c);
    float ow = inkWidth(c);
    // sin(frame * pi/2) gives 0, 1, 0, -1, so squash cycles through 1, 1.08, 1 and 0.92 every four
    // frames.
    float wobble = std::sin(float(frame) * kPi / 2);
    float squash = squished ? 0.55f : 1.0f + 0.08f * wobble;
    // Dividing by sqrt(squash) widens the blob as it flattens: squished at 0.55, it is about 1.35
    // times its resting width.
    float rx = s * 0.4f / std::sqrt(squash);
    float ry = s * 0.32f * squash;
    // The centre is measured up from the bottom edge by the outline width plus 0.85 ry, so a
    // flatter blob sits lower instead of floating.
    Vec2 centre{c.width() * 0.5f, c.height() - ow - ry * 0.85f};
    Rgba green = hex(0x63D84F);
    // An ellipse joined to a rounded box over its lower half gives the flat-bottomed blob.
    Shape body = unite(ellipse(centre, rx, ry), roundRect({centre.x, centre.y + ry * 0.5f}, {rx, ry * 0.5f}, ry * 0.3f));
    c.draw(body, lit(green, centre.y - ry, centre.y + ry), ink(), ow);
    gloss(c, {centre.x - rx * 0.4f, centre.y - ry * 0.5f}, rx * 0.2f, ry * 0.18f);
    // A squished slime gets dizzy eyes and no mouth, and returns here.
    if (squished) {
        for (int side = -1; side <= 1; side += 2)
            eye(c, {centre.x + float(side) * rx * 0.35f, centre.y - ry * 0.05f}, s * 0.07f, Eyes::dizzy, 0, centre);
        return;
    }
    for (int side = -1; side <= 1; side += 2)
        eye(c, {centre.x + float(side) * rx * 0.35f, centre.y - ry * 0.2f}, s * 0.075f, Eyes::focused, 0, centre);
    c.fill(roundRect({centre.x, centre.y + ry * 0.3f}, {rx * 0.3f, s * 0.025f}, s * 0.02f), ink());
}

void bee(Canvas& c, int frame, bool defeated)
{
    float s = sizeOf(c);
    float ow = inkWidth(c);
    Vec2 centre{c.width() * 0.5f, c.height() * 0.56f};
    // The wing angle is side * (0.5 + flap). On even frames that is side * 0, so the wings stand
    // upright; on odd frames it is side * 0.75 radians, so they spread out.
    float flap = frame % 2 == 0 ? -0.5f : 0.25f;
    for (int side = -1; side <= 1; side += 2) {
        Vec2 root{centre.x + float(side) * s * 0.06f, centre.y - s * 0.16f};
        Shape wing = transformed(ellipse({root.x, root.y - s * 0.14f}, s * 0.09f, s * 0.17f), root,
                                 float(side) * (0.5f + flap), 1);
        c.draw(wing, hex(0xDFF6FF, 0.85f), ink(), ow * 0.7f);
    }
    Shape body = ellipse(centre, s * 0.3f, s * 0.22f);
    c.draw(body, lit(hex(0xFFD23F), centre.y - s * 0.22f, centre.y + s * 0.22f), ink(), ow);
    // Two ink stripes, each a narrow band clipped to the body.
    for (int i = 0; i < 2; i++)
        c.fill(intersect(body, roundRect({centre.x + s * (0.02f + 0.14f * float(i)), centre.y}, {s * 0.045f, s * 0.3f}, 0)),
               ink());
    // The stinger is a triangle on the right end. The single eye sits toward the left end.
    c.fill(polygon({{centre.x + s * 0.28f, centre.y - s * 0.04f}, {centre.x + s * 0.42f, centre.y},
                    {centre.x + s * 0.28f, centre.y + s * 0.04f}}),
           ink());
    eye(c, {centre.x - s * 0.16f, centre.y - s * 0.05f}, s * 0.07f, defeated ? Eyes::dizzy : Eyes::focused, 0, centre);
    gloss(c, {centre.x - s * 0.05f, centre.y - s * 0.13f}, s * 0.08f, s * 0.04f);
}

void spikeBall(Canvas& c, int frame)
{
    float s = sizeOf(c);
    float ow = inkWidth(c);
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    // Each frame turns the spikes by pi/8, or 22.5 degrees.
    float turn = float(frame) * kPi / 8;
    // The gradient spans the whole canvas height rather than the star's own.
    c.draw(star(centre, s * 0.47f, s * 0.3f, 10, turn), lit(hex(0x9AA3B5), 0, float(c.height())), ink(), ow);
    c.draw(circle(centre, s * 0.27f), lit(hex(0x6C7589), centre.y - s * 0.27f, centre.y + s * 0.27f), ink(), ow);
    for (int side = -1; side <= 1; side += 2)
        eye(c, {centre.x + float(side) * s * 0.1f, centre.y - s * 0.04f}, s * 0.07f, Eyes::focused, 0, centre);
    gloss(c, {centre.x - s * 0.1f, centre.y - s * 0.17f}, s * 0.07f, s * 0.035f);
}

void sawBlade(Canvas& c)
{
    float s = sizeOf(c);
    float ow = inkWidth(c) * 0.8f;
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    std::vector<Vec2> teeth;
    const int count = 16;
    // Each of the 16 teeth adds a tip at radius 0.47 and a notch at 0.36. The notch sits 0.6 of
    // half a tooth step ahead of the tip, so the teeth lean one way.
    for (int i = 0; i < count; i++) {
        float a = float(i) * 2 * kPi / float(count);
        teeth.push_back(centre + Vec2{std::cos(a), std::sin(a)} * (s * 0.47f));
        float b = a + kPi / float(count) * 0.6f;
        teeth.push_back(centre + Vec2{std::cos(b), std::sin(b)} * (s * 0.36f));
    }
    c.draw(polygon(teeth), radial(centre, s * 0.47f, hex(0xF2F5FA), hex(0x8E99AD)), ink(), ow);
    c.stroke(circle(centre, s * 0.28f), hex(0x6F7A8E), ow);
    for (int i = 0; i < 3; i++) {
        float a = float(i) * 2 * kPi / 3;
        c.fill(circle(centre + Vec2{std::cos(a), std::sin(a)} * (s * 0.16f), s * 0.05f), hex(0x5A6478));
    }
    c.draw(circle(centre, s * 0.08f), hex(0xE24A4A), ink(), ow);
}

void frog(Canvas& c, int frame, bool jumping)
{
    float s = sizeOf(c);
    float ow = inkWidth(c);
    float lift = jumping ? 0.12f : 0.0f;
    // Odd frames drop the body by 2% of the shorter side. Jumping lifts it by 12% of the height.
    Vec2 centre{c.width() * 0.5f, c.height() * (0.62f - lift) + (frame % 2 == 0 ? 0.0f : s * 0.02f)};
    Rgba green = hex(0x4CC46A);
    for (int side = -1; side <= 1; side += 2) {
        // Jumping stretches the haunches longer and lower.
        Vec2 knee{centre.x + float(side) * s * 0.28f, centre.y + s * (jumping ? 0.2f : 0.12f)};
        c.draw(ellipse(knee, s * 0.12f, s * (jumping ? 0.14f : 0.08f)), shade(green, 0.85f), ink(), ow);
    }
    Shape body = ellipse(centre, s * 0.34f, s * 0.24f);
    c.draw(body, lit(green, centre.y - s * 0.24f, centre.y + s * 0.24f), ink(), ow);
    c.fill(intersect(body, ellipse({centre.x, centre.y + s * 0.16f}, s * 0.24f, s * 0.14f)), hex(0xD8F5A2));
    for (int side = -1; side <= 1; side += 2) {
        // Each eye sits on a bump over the top of the head, and the bump is drawn before the eye.
        Vec2 at{centre.x + float(side) * s * 0.17f, centre.y - s * 0.22f};
        c.draw(circle(at, s * 0.1f), green, ink(), ow);
        eye(c, at, s * 0.065f, Eyes::open, 0, centre);
    }
    c.fill(intersect(ring({centre.x, centre.y - s * 0.02f}, s * 0.12f, ow * 0.8f),
                     roundRect({centre.x, centre.y + s * 0.08f}, {s * 0.14f, s * 0.08f}, 0)),
           ink());
}

void cannon(Canvas& c)
{
    float s = sizeOf(c);
    float ow = inkWidth(c);
    float w = float(c.width());
    float h = float(c.height());
    // The barrel and mount use width and height separately, so they stretch with the canvas, and
    // both are tilted by -0.15 radians. The wheel uses the shorter side and stays round.
    c.draw(roundRect({w * 0.42f, h * 0.42f}, {w * 0.36f, h * 0.2f}, h * 0.12f, -0.15f),
           lit(hex(0x4B4F63), h * 0.2f, h * 0.65f), ink(), ow);
    c.draw(roundRect({w * 0.08f, h * 0.5f}, {w * 0.05f, h * 0.24f}, h * 0.04f, -0.15f), hex(0x373A4A), ink(), ow);
    c.draw(circle({w * 0.55f, h * 0.72f}, s * 0.24f), lit(hex(0x9B5B34), h * 0.5f, h * 0.95f), ink(), ow);
    c.fill(circle({w * 0.55f, h * 0.72f}, s * 0.07f), ink());
    gloss(c, {w * 0.45f, h * 0.32f}, w * 0.14f, h * 0.04f, 0.35f);
}

void cannonBall(Canvas& c)
{
    float s = sizeOf(c);
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    c.draw(circle(centre, s * 0.4f), radial({centre.x - s * 0.12f, centre.y - s * 0.12f}, s * 0.6f, hex(0x6B6F85),
                                            hex(0x24252F)),
           ink(), inkWidth(c));
    gloss(c, {centre.x - s * 0.13f, centre.y - s * 0.15f}, s * 0.1f, s * 0.06f);
}

void rock(Canvas& c, int variant)
{
    float s = sizeOf(c);
    float w = float(c.width());
    float h = float(c.height());
    std::vector<Vec2> points;
    const int corners = 9;
    for (int i = 0; i < corners; i++) {
        float a = float(i) * 2 * kPi / float(corners);
        // Each corner's radius is 0.42 plus up to 0.05 from a sine of the corner index. variant
        // changes that sine's step, so each variant gets a different outline.
        float r = 0.42f + 0.05f * std::sin(float(i * (3 + variant)) * 1.7f);
        // x and y scale by width and height separately, so a wide canvas gives a wide rock.
        points.push_back({w * 0.5f + std::cos(a) * w * r, h * 0.5f + std::sin(a) * h * r});
    }
    c.draw(polygon(points), lit(hex(0x9C8F86), h * 0.1f, h * 0.9f), ink(), inkWidth(c));
    c.fill(capsule({w * 0.35f, h * 0.45f}, {w * 0.55f, h * 0.55f}, s * 0.02f), hex(0x6E625B));
    gloss(c, {w * 0.38f, h * 0.27f}, w * 0.12f, h * 0.05f, 0.35f);
}

void crate(Canvas& c, bool broken)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkWidth(c);
    Vec2 centre{w / 2, h / 2};
    Rgba wood = hex(0xC98A4B);
    // A broken crate is four planks around the centre, 90 degrees apart, each rotated to its own
    // angle.
    if (broken) {
        for (int i = 0; i < 4; i++) {
            float a = float(i) * kPi / 2 + 0.4f;
            Vec2 at = centre + Vec2{std::cos(a), std::sin(a)} * (w * 0.25f);
            c.draw(roundRect(at, {w * 0.2f, h * 0.07f}, 2, a), wood, ink(), ow);
        }
        return;
    }
    // Inset by the outline width so that the stroke stays inside the canvas.
    Shape box = roundRect(centre, {w / 2 - ow, h / 2 - ow}, w * 0.06f);
    c.draw(box, lit(wood, 0, h), ink(), ow);
    c.stroke(roundRect(centre, {w / 2 - w * 0.14f, h / 2 - h * 0.14f}, w * 0.03f), shade(wood, 0.7f), ow * 0.8f);
    // The diagonal brace is clipped to the inner panel, then outlined using the same shape.
    c.fill(intersect(offset(box, -w * 0.14f), capsule({w * 0.16f, h * 0.84f}, {w * 0.84f, h * 0.16f}, w * 0.07f)),
           shade(wood, 0.85f));
    c.stroke(intersect(offset(box, -w * 0.14f), capsule({w * 0.16f, h * 0.84f}, {w * 0.84f, h * 0.16f}, w * 0.07f)),
             shade(wood, 0.6f), ow * 0.5f);
}

void spikes(Canvas& c)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkWidth(c) * 0.8f;
    c.draw(roundRect({w / 2, h - h * 0.12f}, {w / 2 - ow, h * 0.1f}, h * 0.05f), hex(0x5C6275), ink(), ow);
    const int count = 4;
    for (int i = 0; i < count; i++) {
        // Four spikes, each centred in its quarter of the width, with a base 0.84 of that quarter
        // wide.
        float x = w * (float(i) + 0.5f) / float(count);
        Shape spike = polygon({{x - w / float(count) * 0.42f, h * 0.8f}, {x, ow * 1.5f}, {x + w / float(count) * 0.42f, h * 0.8f}});
        // The gradient is 12 pixels wide whatever the canvas size.
        c.draw(spike, linear({x - 6, 0}, hex(0xF0F3F8), {x + 6, 0}, hex(0x8D95A8)), ink(), ow);
    }
}

void coin(Canvas& c, int frame, int count)
{
    float s = sizeOf(c);
    float ow = inkWidth(c);
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    // The coin's width follows |cos| of the turn: with count 8, frame 0 is full width and frame 2
    // is edge-on.
    float turn = std::cos(float(frame) * 2 * kPi / float(count));
    // Edge-on, the width would be 0; the 6% minimum keeps a sliver visible.
    float rx = std::max(s * 0.06f, s * 0.42f * std::fabs(turn));
    Rgba gold = hex(0xFFC93C);
    c.draw(ellipse(centre, rx, s * 0.42f), lit(shade(gold, 0.9f), 0, s), ink(), ow);
    // The inner face and slot appear only when the coin is wide enough to hold them.
    if (rx > s * 0.15f) {
        c.fill(ellipse(centre, rx * 0.72f, s * 0.31f), lit(gold, s * 0.2f, s * 0.8f));
        c.fill(roundRect(centre, {rx * 0.12f, s * 0.17f}, rx * 0.05f), shade(gold, 0.75f));
    }
    gloss(c, {centre.x - rx * 0.35f, centre.y - s * 0.22f}, rx * 0.18f, s * 0.08f, 0.7f);
}

void gem(Canvas& c, int frame, int count)
{
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkWidth(c);
    Shape outline = polygon({{w * 0.2f, h * 0.35f}, {w * 0.38f, h * 0.15f}, {w * 0.62f, h * 0.15f}, {w * 0.8f, h * 0.35f},
                             {w * 0.5f, h * 0.88f}});
    c.draw(outline, linear({0, h * 0.15f}, hex(0x9BF6FF), {0, h * 0.88f}, hex(0x2F7BE0)), ink(), ow);
    c.fill(polygon({{w * 0.2f, h * 0.35f}, {w * 0.8f, h * 0.35f}, {w * 0.5f, h * 0.88f}}), hex(0x3D8DF0), 0.6f);
    c.fill(polygon({{w * 0.38f, h * 0.15f}, {w * 0.5f, h * 0.35f}, {w * 0.62f, h * 0.15f}}), hex(0xFFFFFF), 0.5f);
    float t = float(frame) / float(count);
    // The sparkle shows only in the first half of the cycle, moving right and shrinking. With
    // count 8, frame 2 gives t 0.25, a star at half the width with a radius of 0.105 of it.
    if (t < 0.5f) {
        Vec2 at{w * (0.3f + t * 0.8f), h * 0.28f};
        c.fill(star(at, w * 0.14f * (1 - t), w * 0.03f, 4), hex(0xFFFFFF));
    }
}

void item(Canvas& c, Item kind, int frame)
{
    float s = sizeOf(c);
    float w = float(c.width());
    float h = float(c.height());
    float ow = inkWidth(c);
    Vec2 centre{w * 0.5f, h * 0.5f};
    // Odd frames lower the item by 3% of the shorter side, so two frames make a bob. The glow
    // moves with it.
    float bob = frame % 2 == 0 ? 0.0f : s * 0.03f;
    centre.y += bob;
    // A soft glow behind every power-up, so that it reads as something to take.
    c.fill(circle(centre, s * 0.48f), radial(centre, s * 0.48f, hex(0xFFFFFF, 0.55f), hex(0xFFFFFF, 0)));
    switch (kind) {
    case Item::magnet: {
        // A disc clipped to its top and hollowed by a smaller disc makes the horseshoe arch. Two
        // bars below it make the legs, and caps are drawn over their ends afterwards.
        Shape u = subtract(intersect(circle({centre.x, centre.y - s * 0.02f}, s * 0.34f),
                                     roundRect({centre.x, centre.y - s * 0.2f}, {s * 0.4f, s * 0.36f}, 0)),
                           circle({centre.x, centre.y - s * 0.02f}, s * 0.16f));
        Shape legs = unite(roundRect({centre.x - s * 0.25f, centre.y + s * 0.14f}, {s * 0.09f, s * 0.16f}, 0),
                           roundRect({centre.x + s * 0.25f, centre.y + s * 0.14f}, {s * 0.09f, s * 0.16f}, 0));
        c.draw(unite(u, legs), lit(hex(0xE8413C), centre.y - s * 0.36f, centre.y + s * 0.3f), ink(), ow);
        c.fill(roundRect({centre.x - s * 0.25f, centre.y + s * 0.24f}, {s * 0.09f, s * 0.06f}, 0), hex(0xDDE3EE));
        c.fill(roundRect({centre.x + s * 0.25f, centre.y + s * 0.24f}, {s * 0.09f, s * 0.06f}, 0), hex(0xDDE3EE));
        break;
    }
    case Item::shield: {
        Shape shield = polygon({{centre.x - s * 0.3f, centre.y - s * 0.3f}, {centre.x, centre.y - s * 0.38f},
                                {centre.x + s * 0.3f, centre.y - s * 0.3f}, {centre.x + s * 0.26f, centre.y + s * 0.08f},
                                {centre.x, centre.y + s * 0.38f}, {centre.x - s * 0.26f, centre.y + s * 0.08f}});
        c.draw(shield, lit(hex(0x4FA3FF), centre.y - s * 0.38f, centre.y + s * 0.38f), ink(), ow);
        // The inner plate is the shield shrunk inward.
        c.fill(offset(shield, -s * 0.07f), hex(0x8FD0FF));
        c.draw(star(centre, s * 0.14f, s * 0.06f, 5), hex(0xFFE066), ink(), ow * 0.6f);
        break;
    }
    case Item::rocket: {
        Shape bodyShape = ellipse(centre, s * 0.14f, s * 0.34f);
        // The fins and flame are drawn first, so the body covers their roots.
        for (int side = -1; side <= 1; side += 2)
            c.draw(polygon({{centre.x + float(side) * s * 0.1f, centre.y + s * 0.06f},
                            {centre.x + float(side) * s * 0.26f, centre.y + s * 0.3f},
                            {centre.x + float(side) * s * 0.08f, centre.y + s * 0.26f}}),
                   hex(0xE8413C), ink(), ow);
        c.fill(polygon({{centre.x - s * 0.08f, centre.y + s * 0.3f}, {centre.x, centre.y + s * 0.48f},
                        {centre.x + s * 0.08f, centre.y + s * 0.3f}}),
               hex(0xFFB13B));
        c.draw(bodyShape, lit(hex(0xF0F3F8), centre.y - s * 0.34f, centre.y + s * 0.34f), ink(), ow);
        c.draw(circle({centre.x, centre.y - s * 0.08f}, s * 0.07f), hex(0x4FA3FF), ink(), ow * 0.7f);
        break;
    }
    case Item::bomb: {
        c.fill(capsule({centre.x + s * 0.12f, centre.y - s * 0.22f}, {centre.x + s * 0.22f, centre.y - s * 0.36f},
                       s * 0.03f),
               hex(0x8A6A4A));
        c.draw(star({centre.x + s * 0.24f, centre.y - s * 0.38f}, s * 0.09f, s * 0.04f, 6), hex(0xFFE066),
               hex(0xFF7A2F), ow * 0.5f);
        c.draw(circle({centre.x, centre.y + s * 0.04f}, s * 0.3f),
               radial({centre.x - s * 0.1f, centre.y - s * 0.08f}, s * 0.45f, hex(0x5A5F78), hex(0x1F2130)), ink(), ow);
        gloss(c, {centre.x - s * 0.1f, centre.y - s * 0.1f}, s * 0.08f, s * 0.05f);
        break;
    }
    case Item::checkpoint: {
        // The pole is an ink capsule widened by the outline width, with a narrower capsule on top,
        // which outlines it without a stroke call.
        c.fill(capsule({centre.x - s * 0.2f, centre.y - s * 0.38f}, {centre.x - s * 0.2f, centre.y + s * 0.4f},
                       s * 0.04f + ow),
               ink());
        c.fill(capsule({centre.x - s * 0.2f, centre.y - s * 0.38f}, {centre.x - s * 0.2f, centre.y + s * 0.4f}, s * 0.04f),
               hex(0xD9DDE6));
        Shape cloth = polygon({{centre.x - s * 0.17f, centre.y - s * 0.36f}, {centre.x + s * 0.32f, centre.y - s * 0.24f},
                               {centre.x - s * 0.17f, centre.y - s * 0.04f}});
        c.draw(cloth, lit(hex(0x3FD67A), centre.y - s * 0.36f, centre.y), ink(), ow);
        break;
    }
    case Item::warp: {
        // Three rings alternate between two colours. The centre star turns 0.4 radians per frame.
        for (int i = 0; i < 3; i++)
            c.stroke(ring(centre, s * (0.32f - 0.09f * float(i)), s * 0.05f), i % 2 == 0 ? hex(0xB26BFF) : hex(0x6BE3FF),
                     s * 0.05f);
        c.draw(star(centre, s * 0.14f, s * 0.06f, 4, float(frame) * 0.4f), hex(0xFFFFFF), ink(), ow * 0.5f);
        break;
    }
    case Item::rewind: {
        c.draw(circle(centre, s * 0.34f), lit(hex(0xFFD166), centre.y - s * 0.34f, centre.y + s * 0.34f), ink(), ow);
        c.fill(circle(centre, s * 0.25f), hex(0xFFF6DC));
        // Two hands from the centre, then an arrowhead at the left rim.
        c.fill(capsule(centre, {centre.x, centre.y - s * 0.17f}, s * 0.025f), ink());
        c.fill(capsule(centre, {centre.x - s * 0.12f, centre.y + s * 0.05f}, s * 0.025f), ink());
        c.fill(polygon({{centre.x - s * 0.44f, centre.y - s * 0.1f}, {centre.x - s * 0.3f, centre.y - s * 0.24f},
                        {centre.x - s * 0.24f, centre.y - s * 0.02f}}),
               hex(0xE8413C));
        break;
    }
    case Item::feather: {
        Shape vane = transformed(ellipse(centre, s * 0.13f, s * 0.38f), centre, 0.6f, 1);
        c.draw(vane, linear({centre.x, centre.y - s * 0.4f}, hex(0xFFFFFF), {centre.x, centre.y + s * 0.4f},
                            hex(0x9FD8FF)),
               ink(), ow);
        c.fill(capsule({centre.x - s * 0.24f, centre.y + s * 0.34f}, {centre.x + s * 0.2f, centre.y - s * 0.28f},
                       s * 0.018f),
               hex(0x5C8FB8));
        break;
    }
    case Item::trophy: {
        // The bowl is a disc clipped by a square, plus a rim box on top. The handles and base are
        // drawn before it, so the bowl overlaps them.
        Shape cup = unite(intersect(circle({centre.x, centre.y - s * 0.12f}, s * 0.28f),
                                    roundRect({centre.x, centre.y}, {s * 0.3f, s * 0.3f}, 0)),
                          roundRect({centre.x, centre.y - s * 0.26f}, {s * 0.28f, s * 0.14f}, s * 0.03f));
        for (int side = -1; side <= 1; side += 2)
            c.draw(ring({centre.x + float(side) * s * 0.28f, centre.y - s * 0.18f}, s * 0.1f, s * 0.045f), hex(0xFFC93C),
                   ink(), ow * 0.8f);
        c.draw(roundRect({centre.x, centre.y + s * 0.26f}, {s * 0.05f, s * 0.1f}, 0), hex(0xE0A82E), ink(), ow);
        c.draw(roundRect({centre.x, centre.y + s * 0.38f}, {s * 0.2f, s * 0.06f}, s * 0.02f), hex(0x8A5A2F), ink(), ow);
        c.draw(cup, lit(hex(0xFFC93C), centre.y - s * 0.4f, centre.y + s * 0.16f), ink(), ow);
        c.draw(star({centre.x, centre.y - s * 0.15f}, s * 0.1f, s * 0.045f, 5), hex(0xFFF6DC), ink(), ow * 0.5f);
        gloss(c, {centre.x - s * 0.14f, centre.y - s * 0.24f}, s * 0.05f, s * 0.09f, 0.6f);
        break;
    }
    case Item::ghost: {
        std::vector<Vec2> outline;
        // Thirteen points from angle pi to 2pi trace the upper half of a circle, since y grows
        // downward. Seven more points then run back from right to left, alternating depths 0.36
        // and 0.26, to make the wavy hem.
        for (int i = 0; i <= 12; i++) {
            float a = kPi + float(i) * kPi / 12;
            outline.push_back({centre.x + std::cos(a) * s * 0.28f, centre.y - s * 0.08f + std::sin(a) * s * 0.28f});
        }
        for (int i = 0; i <= 6; i++)
            outline.push_back({centre.x + s * 0.28f - float(i) * s * 0.56f / 6,
                               centre.y + s * (i % 2 == 0 ? 0.36f : 0.26f)});
        c.draw(polygon(outline), hex(0xF4F1FF, 0.92f), ink(), ow);
        for (int side = -1; side <= 1; side += 2)
            c.fill(ellipse({centre.x + float(side) * s * 0.1f, centre.y - s * 0.1f}, s * 0.05f, s * 0.07f), ink());
        c.fill(ellipse({centre.x, centre.y + s * 0.06f}, s * 0.05f, s * 0.04f), ink());
        break;
    }
    case Item::poison: {
        c.draw(roundRect({centre.x, centre.y - s * 0.32f}, {s * 0.08f, s * 0.08f}, s * 0.02f), hex(0x9B6B43), ink(), ow);
        Shape flask = unite(circle({centre.x, centre.y + s * 0.1f}, s * 0.28f),
                            roundRect({centre.x, centre.y - s * 0.2f}, {s * 0.1f, s * 0.12f}, 0));
        c.draw(flask, lit(hex(0xA45CFF), centre.y - s * 0.2f, centre.y + s * 0.38f), ink(), ow);
        c.fill(circle({centre.x - s * 0.06f, centre.y + s * 0.06f}, s * 0.07f), hex(0xF4F1FF));
        c.fill(circle({centre.x + s * 0.07f, centre.y + s * 0.06f}, s * 0.07f), hex(0xF4F1FF));
        c.fill(roundRect({centre.x, centre.y + s * 0.16f}, {s * 0.07f, s * 0.04f}, s * 0.02f), hex(0xF4F1FF));
        c.fill(circle({centre.x - s * 0.06f, centre.y + s * 0.06f}, s * 0.03f), ink());
        c.fill(circle({centre.x + s * 0.07f, centre.y + s * 0.06f}, s * 0.03f), ink());
        break;
    }
    case Item::coins: {
        // Three coins stacked upward, shifted alternately left and right.
        for (int i = 0; i < 3; i++) {
            Vec2 at{centre.x - s * 0.12f + float(i % 2) * s * 0.22f, centre.y + s * 0.2f - float(i) * s * 0.17f};
            c.draw(ellipse(at, s * 0.26f, s * 0.12f), lit(hex(0xFFC93C), at.y - s * 0.12f, at.y + s * 0.12f), ink(), ow);
            c.fill(ellipse({at.x, at.y - s * 0.01f}, s * 0.17f, s * 0.06f), hex(0xFFE58A));
        }
        break;
    }
    }
}

void sparkleBurst(Canvas& c, Rgba colour, int frame, int count)
{
    float s = sizeOf(c);
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    // As in poof, t runs from 1/count up to 1.
    float t = float(frame + 1) / float(count);
    float fade = 1.0f - t * 0.7f;
    // The ring grows with t while its stroke thins, down to 0.2 of its base width on the last
    // frame.
    c.stroke(circle(centre, s * 0.42f * t), withAlpha(colour, fade), s * 0.09f * (1.2f - t));
    for (int i = 0; i < 8; i++) {
        float a = float(i) * kPi / 4 + t * 0.5f;
        Vec2 at = centre + Vec2{std::cos(a), std::sin(a)} * (s * 0.36f * t + s * 0.06f);
        // Eight four-pointed stars ride outward with the ring and shrink as it fades.
        c.draw(star(at, s * 0.12f * fade, s * 0.045f * fade, 4, a), withAlpha(shade(colour, 1.5f), fade),
               withAlpha(colour, fade), s * 0.02f);
    }
}

void shieldBubble(Canvas& c, int frame)
{
    float s = sizeOf(c);
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    // Odd frames shrink the bubble by 3%.
    float pulse = 1.0f - 0.03f * float(frame % 2);
    // Nearly clear at the centre and denser toward the rim.
    c.fill(circle(centre, s * 0.47f * pulse),
           radial(centre, s * 0.47f * pulse, hex(0x8FD0FF, 0.05f), hex(0x8FD0FF, 0.45f)));
    c.stroke(circle(centre, s * 0.46f * pulse), hex(0xDFF6FF, 0.9f), s * 0.025f);
    gloss(c, {centre.x - s * 0.2f, centre.y - s * 0.25f}, s * 0.1f, s * 0.05f, 0.7f);
}

void explosion(Canvas& c, int frame, int count)
{
    float s = sizeOf(c);
    Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    float t = float(frame + 1) / float(count);
    float fade = 1.0f - t * 0.6f;
    // The nine-point burst grows from half to full size and turns by t radians. The white core
    // shrinks from 1.2 to 0.2 of its base radius, and everything fades to 40%.
    c.fill(star(centre, s * 0.48f * (0.5f + 0.5f * t), s * 0.3f * (0.5f + 0.5f * t), 9, t),
           radial(centre, s * 0.48f, hex(0xFFF3A0, fade), hex(0xFF6A2F, fade)));
    c.fill(circle(centre, s * 0.2f * (1.2f - t)), hex(0xFFFFFF, fade));
}

} // namespace samplegen::art
