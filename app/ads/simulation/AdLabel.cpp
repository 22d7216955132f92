/*
 * Renders a string into an RGBA image with the dot font. Each set font dot becomes a dot x dot
 * square of one colour on a zeroed, transparent, non-premultiplied buffer. The result is wrapped
 * as an overlay image at scale 1.
 */
#include "app/ads/simulation/AdLabel.h"

#include <algorithm>
#include <cstring>

#include "app/ui/DotFont.h"
#include "host/image/ImageDecoder.h"

namespace app::ads {

namespace {

constexpr int kGlyphWidth = ui::kDotFontGlyphWidth;
constexpr int kGlyphHeight = ui::kDotFontGlyphHeight;

unsigned char toByte(float component)
{
    // Clamps to [0, 1], then rounds to the nearest byte: 0.5 gives 127.5 + 0.5, so 128.
    return static_cast<unsigned char>(std::clamp(component, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

std::shared_ptr<ui::OverlayImage> adLabelImage(const std::string& text, int dot, const ui::OverlayColor& colour)
{
    if (text.empty() || dot < 1)
        return nullptr;
    // Glyph columns plus one blank column between letters and none after the last: three letters
    // of the 5-wide font give 17 columns.
    const size_t columns = text.size() * (kGlyphWidth + 1) - 1;
    host::DecodedImage image;
    image.width = columns * size_t(dot);
    image.height = size_t(kGlyphHeight) * size_t(dot);
    image.sourceHasAlpha = true;
    image.premultiplied = false;
    image.pixels.reset(new unsigned char[image.byteCount()]);
    std::memset(image.pixels.get(), 0, image.byteCount());
    const unsigned char ink[4] = {toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(colour.a)};
    for (size_t letter = 0; letter < text.size(); letter++) {
        const ui::DotFontGlyph* glyph = ui::dotFontGlyph(text[letter]);
        if (!glyph)
            continue;
        for (int row = 0; row < kGlyphHeight; row++) {
            for (int column = 0; column < kGlyphWidth; column++) {
                if (!glyph->isSet(row, column))
                    continue;
                // The left pixel of this glyph column: letter times the glyph pitch plus the
                // column, scaled by dot.
                const size_t left = (letter * (kGlyphWidth + 1) + size_t(column)) * size_t(dot);
                for (int y = 0; y < dot; y++) {
                    // Four bytes per pixel, with rows of image.width pixels.
                    unsigned char* line = image.pixels.get() + ((size_t(row) * dot + y) * image.width + left) * 4;
                    for (int x = 0; x < dot; x++)
                        std::memcpy(line + size_t(x) * 4, ink, 4);
                }
            }
        }
    }
    return ui::OverlayImage::fromDecoded(std::move(image), 1.0f);
}

} // namespace app::ads
