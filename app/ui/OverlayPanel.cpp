/*
 * Paints game-styled panel pieces (board, title ribbon, pill buttons, round close button) in
 * software, and lays them out as overlay views. Each picture is built by combining signed-distance
 * shapes in a Painting of float RGBA pixels, one pixel per point, and is then turned into an
 * OverlayImage. gameScale maps design points to overlay points. panelScale shrinks that scale so a
 * panel's natural size fits the view. panelGeometry places board, ribbon, content and corner
 * button for a given scale. makePanelView turns the geometry into a view centred in the view,
 * holding the board and ribbon pictures and the title.
 */
#include "app/ui/OverlayPanel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/ui/OverlayImageView.h"
#include "engine/platform/GEEGLView.h"

namespace app::ui {

namespace {

// The dark outline of every piece, as the game's art draws it.
constexpr OverlayColor kInk{0.165f, 0.106f, 0.239f, 1.0f};
constexpr OverlayColor kWhite{1, 1, 1, 1};
constexpr OverlayColor kBoardTop{0.435f, 0.353f, 0.722f, 1.0f};
constexpr OverlayColor kBoardBottom{0.278f, 0.220f, 0.541f, 1.0f};
constexpr OverlayColor kRibbonTop{1.0f, 0.478f, 0.557f, 1.0f};
constexpr OverlayColor kRibbonBottom{0.878f, 0.255f, 0.369f, 1.0f};

// Panel sizes in the game's design points.
constexpr float kMargin = 32.0f;
constexpr float kRibbonHeight = 64.0f;
constexpr float kRibbonMinimumWidth = 300.0f;
constexpr float kRibbonPadding = 44.0f;
// Room under the board for its shadow.
constexpr float kShadow = 10.0f;
// A corner button's centre, in from the board's top right corner.
constexpr float kCornerInset = 14.0f;
// The share of the view a panel may take at most.
constexpr float kViewShare = 0.94f;

// Lighter (amount above 1, towards white) or darker (below 1).
OverlayColor shade(const OverlayColor& colour, float amount)
{
    // At 1 or below the RGB channels scale towards black and alpha is kept: 0.8 on a channel of
    // 0.5 gives 0.4.
    if (amount <= 1.0f)
        return {colour.r * amount, colour.g * amount, colour.b * amount, colour.a};
    // Above 1 the excess blends towards white, capped at full white: 1.3 on 0.5 gives 0.5 + 0.5 *
    // 0.3 = 0.65, and 2 or more gives white.
    const float towards = std::min(1.0f, amount - 1.0f);
    return {colour.r + (1 - colour.r) * towards, colour.g + (1 - colour.g) * towards,
            colour.b + (1 - colour.b) * towards, colour.a};
}

// Signed distance from (x, y) to a rectangle with rounded corners (negative inside).
float roundedBoxDistance(float x, float y, const OverlayRect& box, float radius)
{
    // The radius is clamped to between 0 and half the shorter side, so corners never overlap.
    radius = std::max(0.0f, std::min(radius, std::min(box.width, box.height) / 2));
    const OverlayPoint centre = box.centre();
    // qx and qy measure how far the point lies beyond the box shrunk by the radius. For box
    // 0,0,100,40 with radius 10 at its centre: qx = -40 and qy = -10, so the distance is 0 - 10 -
    // 10 = -20, which is 20 in from the top edge.
    const float qx = std::abs(x - centre.x) - (box.width / 2 - radius);
    const float qy = std::abs(y - centre.y) - (box.height / 2 - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Signed distance from (x, y) to a stroke of width from a to b with round ends.
float capsuleDistance(float x, float y, OverlayPoint a, OverlayPoint b, float width)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = dx * dx + dy * dy;
    // t projects the point onto the segment, clamped to its ends, so past an end the distance is
    // to that end point (a round cap). A zero-length stroke becomes a disc around a.
    const float t = length > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (a.x + dx * t), y - (a.y + dy * t)) - width / 2;
}

OverlayRect inset(const OverlayRect& box, float by)
{
    // A negative value grows the box by that much on every side.
    return {box.x + by, box.y + by, box.width - 2 * by, box.height - 2 * by};
}

OverlayRect moved(const OverlayRect& box, float dx, float dy)
{
    return {box.x + dx, box.y + dy, box.width, box.height};
}

// A picture painted shape over shape, each edge smoothed over one pixel.
class Painting {
public:
    using Distance = std::function<float(float x, float y)>;

    // Four floats per pixel, all starting at zero, which is fully transparent.
    Painting(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height) * 4, 0.0f) {}

    float width() const { return float(m_width); }
    float height() const { return float(m_height); }

    // Paints inside the shape (distance < 0) in a colour that runs from top at y0 to bottom at y1.
    void fill(const Distance& shape, const OverlayColor& top, const OverlayColor& bottom, float y0, float y1,
              float alpha = 1.0f)
    {
        // Coverage is 0.5 minus the distance, clamped. Pixel centres 0.5 or more inside are fully
        // covered and those 0.5 or more outside are not touched; a centre exactly on the edge gets
        // 0.5.
        paint([&](float x, float y) { return std::clamp(0.5f - shape(x, y), 0.0f, 1.0f); }, top, bottom, y0, y1, alpha);
    }
    void fill(const Distance& shape, const OverlayColor& colour, float alpha = 1.0f)
    {
        // Top and bottom are the same colour, so the gradient span has no effect.
        fill(shape, colour, colour, 0, 1, alpha);
    }
    // Paints a line of width along the shape's edge moved by offset (negative: inwards).
    void stroke(const Distance& shape, float offset, float width, const OverlayColor& colour, float alpha)
    {
        // Coverage peaks on the edge moved by offset. With width 3 it is full within 1 of that
        // line and falls to zero at 2, so the line is about 3 wide.
        paint([&](float x, float y) { return std::clamp(width / 2 + 0.5f - std::abs(shape(x, y) - offset), 0.0f, 1.0f); },
              colour, colour, 0, 1, alpha);
    }

    std::shared_ptr<OverlayImage> image() const
    {
        host::DecodedImage image;
        image.width = size_t(m_width);
        image.height = size_t(m_height);
        image.sourceHasAlpha = true;
        image.premultiplied = true;
        image.pixels.reset(new unsigned char[image.byteCount()]);
        for (size_t i = 0; i < m_pixels.size(); i++)
            image.pixels[i] = static_cast<unsigned char>(std::lround(std::clamp(m_pixels[i], 0.0f, 1.0f) * 255.0f));
        return OverlayImage::fromDecoded(std::move(image), 1.0f);
    }

private:
    template <typename Coverage>
    void paint(const Coverage& coverage, const OverlayColor& top, const OverlayColor& bottom, float y0, float y1,
               float alpha)
    {
        for (int py = 0; py < m_height; py++) {
            const float y = float(py) + 0.5f;
            // The gradient position is taken per row at the pixel centre; when y1 is not below y0,
            // every row gets the top colour.
            const float t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
            const OverlayColor colour{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                                      top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
            for (int px = 0; px < m_width; px++) {
                // The colour's alpha, the call's alpha and the coverage multiply; a pixel with
                // nothing to add is skipped.
                const float a = colour.a * alpha * coverage(float(px) + 0.5f, y);
                if (a <= 0.0f)
                    continue;
                float* pixel = &m_pixels[(size_t(py) * size_t(m_width) + size_t(px)) * 4];
                // Premultiplied "over".
                pixel[0] = colour.r * a + pixel[0] * (1 - a);
                pixel[1] = colour.g * a + pixel[1] * (1 - a);
                pixel[2] = colour.b * a + pixel[2] * (1 - a);
                // Alpha accumulates the same way, so painting twice at 0.5 gives 0.75.
                pixel[3] = a + pixel[3] * (1 - a);
            }
        }
    }

    int m_width;
    int m_height;
    std::vector<float> m_pixels;
};

// The picture that draw paints on a painting of a size in points, a pixel a point; null when the
// size is empty or absurd.
std::shared_ptr<OverlayImage> paint(const OverlaySize& size, const std::function<void(Painting&)>& draw)
{
    // Sizes under 1 or over 4096 points give 0, and so a null picture; others are rounded, so
    // 120.4 becomes 120.
    auto pixels = [](float points) { return points >= 1.0f && points <= 4096.0f ? int(std::lround(points)) : 0; };
    const int width = pixels(size.width);
    const int height = pixels(size.height);
    if (!width || !height)
        return nullptr;
    Painting painting(width, height);
    draw(painting);
    return painting.image();
}

Painting::Distance box(const OverlayRect& rect, float radius)
{
    // The rectangle and radius are captured by value, so the shape outlives the caller's
    // rectangle.
    return [rect, radius](float x, float y) { return roundedBoxDistance(x, y, rect, radius); };
}

// An outlined shape with a colour from top to bottom, as the game's buttons and boards are drawn:
// the ink fills the shape, the colour fills it less the outline.
void outlined(Painting& painting, const OverlayRect& rect, float radius, float outline, const OverlayColor& top,
              const OverlayColor& bottom)
{
    // Ink fills the whole shape first. The colour then fills it inset by outline, with the radius
    // reduced by the same amount, leaving an even ring of ink around the corners too.
    painting.fill(box(rect, radius), kInk);
    painting.fill(box(inset(rect, outline), std::max(0.0f, radius - outline)), top, bottom, rect.y,
                  rect.y + rect.height);
}

} // namespace

float gameScale(const OverlaySize& overlaySize)
{
    const ge::GEEGLView* view = ge::GEEGLView::existingOpenGLView();
    // Without a view, or with any size or scale that is zero, negative or NaN (the negated
    // comparisons catch NaN), the scale is 1.
    if (!view || !(view->getScaleY() > 0.0f) || !(view->getFrameSize().height > 0.0f) || !(overlaySize.height > 0.0f))
        return 1.0f;
    // The view's scale is in pixels per design point; the overlay's points are the view's frame.
    return view->getScaleY() * overlaySize.height / view->getFrameSize().height;
}

std::shared_ptr<OverlayImage> panelPicture(const OverlaySize& size, float scale)
{
    return paint(size, [&](Painting& painting) {
        // Outline and drop never fall under 2 pixels at small scales; the radius is at most a
        // third of the smaller side.
        const float outline = std::max(2.0f, 4.0f * scale);
        const float drop = std::max(2.0f, 6.0f * scale);
        const float radius = std::min(28.0f * scale, std::min(size.width, size.height) / 3);
        // The board leaves an outline's room at left, top and right, and outline plus drop at the
        // bottom for the shadow.
        const OverlayRect board{outline, outline, painting.width() - 2 * outline, painting.height() - 2 * outline - drop};
        // The shadow is the board grown by outline and moved down by drop, in ink at 35%. It is
        // painted first, so the board hides all of it but the lower edge.
        painting.fill(box(moved(inset(board, -outline), 0, drop), radius + outline), kInk, 0.35f);
        outlined(painting, board, radius, outline, kBoardTop, kBoardBottom);
        // A faint white line is drawn 10 * scale plus the outline inside the board's edge, at
        // least 1 wide.
        painting.stroke(box(board, radius), -10.0f * scale - outline, std::max(1.0f, 3.0f * scale), kWhite, 0.25f);
    });
}

std::shared_ptr<OverlayImage> ribbonPicture(const OverlaySize& size, float scale)
{
    return paint(size, [&](Painting& painting) {
        const float outline = std::max(2.0f, 4.0f * scale);
        const OverlayRect ribbon{outline / 2, outline / 2, painting.width() - outline, painting.height() - outline};
        // The radius is capped at half the ribbon's height, so a short ribbon gets fully round
        // ends.
        outlined(painting, ribbon, std::min(20.0f * scale, ribbon.height / 2), outline, kRibbonTop, kRibbonBottom);
    });
}

std::shared_ptr<OverlayImage> pillPicture(const OverlaySize& size, const OverlayColor& colour)
{
    return paint(size, [&](Painting& painting) {
        const float h = painting.height();
        const float outline = std::max(2.0f, h * 0.05f);
        // The lip is 8% of the height below the pill, shown as the pill shape in ink moved down by
        // that much.
        const float lip = h * 0.08f;
        const OverlayRect pill{outline / 2, outline / 2, painting.width() - outline, h - lip - outline};
        painting.fill(box(moved(pill, 0, lip), pill.height / 2), kInk);
        outlined(painting, pill, pill.height / 2, outline, shade(colour, 1.3f), shade(colour, 0.8f));
        // The shine band starts 0.45 of the pill's height in from the left and 0.16 down. It is
        // 0.26 of the height tall with fully round ends, and is painted white at 30%.
        const OverlayRect shine{pill.x + pill.height * 0.45f, pill.y + pill.height * 0.16f, pill.width - pill.height * 0.9f,
                                pill.height * 0.26f};
        painting.fill(box(shine, shine.height / 2), kWhite, 0.3f);
    });
}

std::shared_ptr<OverlayImage> roundClosePicture(float side, const OverlayColor& colour)
{
    return paint({side, side}, [&](Painting& painting) {
        const float s = painting.width();
        const float outline = std::max(2.0f, s * 0.045f);
        // The disc is raised by 2% of the side, which leaves room below for the ink shadow moved
        // 3.5% down.
        const float radius = s * 0.46f - outline;
        const OverlayPoint centre{s / 2, s / 2 - s * 0.02f};
        const OverlayRect disc{centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
        painting.fill(box(moved(inset(disc, -outline), 0, s * 0.035f), radius + outline), kInk);
        outlined(painting, inset(disc, -outline), radius + outline, outline, shade(colour, 1.3f), shade(colour, 0.8f));
        painting.stroke(box(disc, radius), -radius * 0.14f, outline * 0.6f, kWhite, 0.35f);
        // The cross: white strokes on ink ones a little wider.
        const float arm = radius * 0.8f * 0.38f;
        const OverlayPoint a{centre.x - arm, centre.y - arm};
        const OverlayPoint b{centre.x + arm, centre.y + arm};
        const OverlayPoint c{centre.x + arm, centre.y - arm};
        const OverlayPoint d{centre.x - arm, centre.y + arm};
        const float stroke = radius * 0.28f;
        // Ink strokes wider by 1.8 outlines go down first, then white strokes of the base width
        // over them, leaving 0.9 outline of ink on each side. The minimum of the two capsule
        // distances joins the diagonals into one cross.
        for (const auto& [width, ink] : {std::pair{stroke + outline * 1.8f, true}, std::pair{stroke, false}}) {
            // The width is copied into a plain float because a structured binding cannot be
            // captured by a lambda before C++20.
            const float w = width;
            painting.fill([=](float x, float y) { return std::min(capsuleDistance(x, y, a, b, w), capsuleDistance(x, y, c, d, w)); },
                          ink ? kInk : kWhite);
        }
    });
}

std::shared_ptr<OverlayTextView> panelText(const std::string& text, const std::shared_ptr<const OverlayFont>& font,
                                           float height)
{
    // With a font the text uses it. Otherwise the dot font's scale is height / 15 rounded, at
    // least 1, in white: height 30 gives scale 2.
    if (font)
        return std::make_shared<OverlayTextView>(text, font, height);
    // The font's capitals fill about half its line height; the dots' seven rows fill all of theirs.
    return std::make_shared<OverlayTextView>(text, std::max(1.0f, std::round(height / 15.0f)), kWhite);
}

PanelGeometry panelGeometry(const OverlaySize& titleSize, const OverlaySize& contentSize, float scale,
                            float cornerButtonSide)
{
    PanelGeometry geometry;
    // The ribbon is at least 300 * scale wide and 64 * scale high; it grows to the title's width
    // plus 44 * scale padding each side, and the title's height plus 8 * scale.
    const OverlaySize ribbon{std::max(kRibbonMinimumWidth * scale, titleSize.width + 2 * kRibbonPadding * scale),
                             std::max(kRibbonHeight * scale, titleSize.height + 8 * scale)};
    // The ribbon stays clear of a corner button.
    const float besideRibbon = cornerButtonSide > 0 ? 2 * cornerButtonSide : 2 * kMargin * scale;
    // The board is as wide as the content plus margins, or the ribbon plus room on each side,
    // whichever is wider. Its height holds the lower half of the ribbon, a margin above and below
    // the content, and room for the shadow.
    const OverlaySize board{std::max(contentSize.width + 2 * kMargin * scale, ribbon.width + besideRibbon),
                            ribbon.height / 2 + kMargin * scale + contentSize.height + kMargin * scale + kShadow * scale};
    // beyond is how far a corner button, centred kCornerInset in from the board's corner, reaches
    // past the board's right edge. At scale 1 with side 60 it is 30 - 14 = 16.
    const float beyond = cornerButtonSide > 0 ? std::max(0.0f, cornerButtonSide / 2 - kCornerInset * scale) : 0.0f;
    // The board starts half a ribbon down, so the ribbon straddles its top edge. It is also
    // shifted right by beyond, so the board stays centred in the total size.
    geometry.board = {beyond, ribbon.height / 2, board.width, board.height};
    geometry.ribbon = {geometry.board.x + (board.width - ribbon.width) / 2, 0, ribbon.width, ribbon.height};
    geometry.content = {geometry.board.x + (board.width - contentSize.width) / 2,
                        geometry.board.y + ribbon.height / 2 + kMargin * scale, contentSize.width, contentSize.height};
    if (cornerButtonSide > 0)
        geometry.cornerButton = {geometry.board.x + board.width - kCornerInset * scale - cornerButtonSide / 2,
                                 geometry.board.y + kCornerInset * scale - cornerButtonSide / 2, cornerButtonSide,
                                 cornerButtonSide};
    // The total size is the board plus an overhang on each side, plus half the ribbon above it.
    geometry.size = {board.width + 2 * beyond, board.height + ribbon.height / 2};
    return geometry;
}

float panelScale(const OverlaySize& viewSize, const std::function<OverlaySize(float scale)>& naturalSize)
{
    const float scale = gameScale(viewSize);
    const OverlaySize natural = naturalSize(scale);
    if (!(natural.width > 0) || !(natural.height > 0))
        return scale;
    // The base scale is kept, or shrunk so the natural size takes at most 94% of each side, and is
    // never enlarged. A natural size of 1000 x 600 in an 800 x 600 view gives min(1, 752 / 1000,
    // 564 / 600) = 0.752.
    const float fit = std::min({1.0f, viewSize.width * kViewShare / natural.width, viewSize.height * kViewShare / natural.height});
    return scale * fit;
}

std::shared_ptr<OverlayView> makePanelView(const PanelGeometry& geometry, float scale,
                                           const std::shared_ptr<OverlayView>& title, const OverlaySize& viewSize)
{
    // The panel is centred in the view, with its origin floored to whole points.
    auto panel = std::make_shared<OverlayView>(OverlayRect{std::floor((viewSize.width - geometry.size.width) / 2),
                                                           std::floor((viewSize.height - geometry.size.height) / 2),
                                                           geometry.size.width, geometry.size.height});
    // Pictures take no touches. The board is added before the ribbon, so the ribbon lies in front
    // of it.
    auto picture = [&panel](std::shared_ptr<OverlayImage> image, const OverlayRect& frame) {
        auto view = std::make_shared<OverlayImageView>(std::move(image));
        view->setFrame(frame);
        view->setUserInteractionEnabled(false);
        panel->addSubview(view);
    };
    picture(panelPicture({geometry.board.width, geometry.board.height}, scale), geometry.board);
    picture(ribbonPicture({geometry.ribbon.width, geometry.ribbon.height}, scale), geometry.ribbon);
    if (title) {
        const OverlayPoint centre = geometry.ribbon.centre();
        const OverlayRect frame = title->frame();
        // The title keeps its size and is centred on the ribbon, floored to whole points.
        title->setFrame({std::floor(centre.x - frame.width / 2), std::floor(centre.y - frame.height / 2), frame.width,
                         frame.height});
        panel->addSubview(title);
    }
    return panel;
}

} // namespace app::ui
