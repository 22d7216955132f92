/*
 * Turns a line of text into one premultiplied picture that the view draws stretched over its
 * frame. setText stores the text and sizes the frame, either from the game font's measure or from
 * the dot-font character count, and then render() rebuilds the picture. With a font, render widens
 * the frame again to the picture's width. Without one, each set dot is stamped as a square of
 * whole pixels, and the picture is made with the ratio of pixels to points.
 */
#include "app/ui/OverlayTextView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>

#include "app/ui/DotFont.h"
#include "app/ui/OverlayRenderer.h"

namespace app::ui {

namespace {

// A character the font lacks.
// clang-format off
const DotFontGlyph kMissing = {'\0', {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}};
// clang-format on

const DotFontGlyph& glyphOf(char c)
{
    // Small letters are looked up as capitals. The cast to unsigned char keeps toupper defined for
    // bytes above 127.
    const DotFontGlyph* glyph = dotFontGlyph(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return glyph ? *glyph : kMissing;
}

} // namespace

OverlayTextView::OverlayTextView(const std::string& text, float dotSize, const OverlayColor& colour)
    : m_dotSize(dotSize > 0 ? dotSize : 1.0f), m_colour(colour)
{
    setText(text);
}

OverlayTextView::OverlayTextView(const std::string& text, std::shared_ptr<const OverlayFont> font, float height)
    : m_dotSize(1.0f), m_font(std::move(font)), m_height(height > 0 ? height : 1.0f)
{
    setText(text);
}

bool OverlayTextView::hasGlyph(char c)
{
    // Compares addresses: only a failed lookup returns kMissing itself, so a real glyph shaped
    // like the box still counts as present.
    return &glyphOf(c) != &kMissing;
}

OverlaySize OverlayTextView::measure(const std::string& text, float dotSize)
{
    if (text.empty())
        return {0, 0};
    // Each character is kGlyphWidth dots plus kGlyphSpacing, with no spacing after the last. For
    // "AB" with 5-dot glyphs at dotSize 2: 2 * 6 - 1 = 11 dots, 22 points wide and 14 points tall.
    const float dots = float(text.size() * (kGlyphWidth + kGlyphSpacing) - kGlyphSpacing);
    return {dots * dotSize, float(kGlyphHeight) * dotSize};
}

void OverlayTextView::setText(const std::string& text)
{
    m_text = text;
    // An empty text gets height 0 with a font too, so the frame collapses as it does without one.
    const OverlaySize size = m_font ? OverlaySize{m_font->measure(m_text, m_height), m_text.empty() ? 0 : m_height}
                                    : measure(m_text, m_dotSize);
    // Only the size changes; the frame keeps its position.
    OverlayRect frame = this->frame();
    frame.width = size.width;
    frame.height = size.height;
    setFrame(frame);
    render();
}

void OverlayTextView::render()
{
    // The old picture is dropped first, so an empty text or a failed font render leaves no picture
    // and hasContent() false.
    m_image.reset();
    if (m_text.empty())
        return;
    if (m_font) {
        m_image = m_font->render(m_text, m_height);
        // The picture spans outlines reaching past the advances: the frame takes its width.
        if (m_image) {
            OverlayRect frame = this->frame();
            frame.width = m_image->size().width;
            setFrame(frame);
        }
        return;
    }
    // Each dot a square of whole pixels, so that the picture is drawn without blurring the dots
    // together where a point is a pixel.
    const size_t dot = static_cast<size_t>(std::max(1.0f, std::ceil(m_dotSize)));
    // The same count as measure(), but in whole dots; for example, dotSize 2.5 gives 3-pixel dots.
    const size_t dotsWide = m_text.size() * (kGlyphWidth + kGlyphSpacing) - kGlyphSpacing;
    host::DecodedImage image;
    image.width = dotsWide * dot;
    image.height = kGlyphHeight * dot;
    image.sourceHasAlpha = true;
    image.premultiplied = true;
    const size_t bytes = image.width * image.height * 4;
    image.pixels.reset(new unsigned char[bytes]);
    std::memset(image.pixels.get(), 0, bytes);
    auto byte = [](float component) { return static_cast<unsigned char>(std::lround(component * 255.0f)); };
    // Premultiplied, as the overlay's pictures are.
    const unsigned char pixel[4] = {byte(m_colour.r * m_colour.a), byte(m_colour.g * m_colour.a),
                                    byte(m_colour.b * m_colour.a), byte(m_colour.a)};
    for (size_t i = 0; i < m_text.size(); i++) {
        const DotFontGlyph& glyph = glyphOf(m_text[i]);
        const size_t left = i * (kGlyphWidth + kGlyphSpacing);
        for (int row = 0; row < kGlyphHeight; row++)
            for (int column = 0; column < kGlyphWidth; column++) {
                if (!glyph.isSet(row, column))
                    continue;
                for (size_t y = row * dot; y < (row + 1) * dot; y++)
                    for (size_t x = (left + column) * dot; x < (left + column + 1) * dot; x++)
                        std::memcpy(image.pixels.get() + (y * image.width + x) * 4, pixel, 4);
            }
    }
    // Dots are dot pixels wide but m_dotSize points wide; for dotSize 2.5 the factor is 3 / 2.5 =
    // 1.2.
    m_image = OverlayImage::fromDecoded(std::move(image), static_cast<float>(dot) / m_dotSize);
}

void OverlayTextView::drawContent(OverlayRenderer& renderer, const OverlayRect& rect, float alpha)
{
    // Without a picture this draws nothing; the background and subviews are still drawn by
    // OverlayView::drawTree.
    if (m_image)
        renderer.drawImage(rect, *m_image, alpha);
}

} // namespace app::ui
