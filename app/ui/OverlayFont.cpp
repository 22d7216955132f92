/*
 * Builds an overlay font from a bitmap font description and its atlas image, then measures and
 * renders single-line text with it. layOut walks the text, applies kerning and visits each glyph
 * at its pen position. measure only sums the advances. render walks the text twice: first to size
 * the picture, then to copy each glyph from the decoded atlas page into it.
 */
#include "app/ui/OverlayFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/GEBMFontConfiguration.h"
#include "host/storage/FileReading.h"
#include "host/system/Log.h"

namespace app::ui {

std::shared_ptr<OverlayFont> OverlayFont::load(const std::string& fntFile)
{
    ge::GEBMFontConfiguration* configuration = ge::GEBMFontConfiguration::create(fntFile.c_str());
    // A description without glyphs or with a non-positive line height is refused, as the line
    // height divides every size below.
    if (!configuration || configuration->getFontDefinitions().empty() || configuration->getCommonHeight() <= 0) {
        host::platformLog("[Overlay] the font %s could not be read", fntFile.c_str());
        return nullptr;
    }
    std::string bytes;
    std::shared_ptr<OverlayFont> font(new OverlayFont());
    // The atlas must decode into m_page; when it does not, the half-built font is dropped and null
    // returned.
    if (host::readWholeFile(configuration->getAtlasName(), host::kMaxWholeFileSize, bytes, "Overlay") !=
            host::FileReadStatus::ok ||
        bytes.empty() || !host::ImageDecoder::decode(bytes.data(), bytes.size(), font->m_page)) {
        host::platformLog("[Overlay] the image %s of the font %s could not be read",
                          configuration->getAtlasName().c_str(), fntFile.c_str());
        return nullptr;
    }
    font->m_configuration.set(configuration);
    font->m_lineHeight = configuration->getCommonHeight();
    return font;
}

OverlayFont::~OverlayFont() = default;

bool OverlayFont::hasGlyph(char c) const
{
    const auto code = static_cast<unsigned char>(c);
    // Only codes below 128 are looked up, so the bytes of multi-byte UTF-8 text count as missing.
    return code < 128 && m_configuration->fontDefForCharacter(code) != nullptr;
}

template <typename Visit> float OverlayFont::layOut(const std::string& text, Visit visit) const
{
    float pen = 0;
    unsigned int previous = 0;
    for (char c : text) {
        // A missing character is drawn as '?'. If the font lacks '?' too, the character is
        // skipped, and kerning pairs the next glyph with the last one drawn.
        const unsigned int code = hasGlyph(c) ? static_cast<unsigned char>(c) : '?';
        const ge::_BMFontDef* glyph = m_configuration->fontDefForCharacter(code);
        if (!glyph)
            continue;
        if (previous)
            pen += float(m_configuration->kerningAmountForKey(ge::geBMFontKerningKey(previous, code)));
        visit(*glyph, pen);
        pen += float(glyph->xAdvance);
        previous = code;
    }
    return pen;
}

float OverlayFont::measure(const std::string& text, float height) const
{
    // Advances are in font pixels, scaled to the requested height: an advance of 120 at a line
    // height of 40 measures 60 at height 20.
    return layOut(text, [](const ge::_BMFontDef&, float) {}) * height / float(m_lineHeight);
}

std::shared_ptr<OverlayImage> OverlayFont::render(const std::string& text, float height) const
{
    // The picture spans the advances, widened where a glyph's box reaches past them (outlines).
    float left = 0;
    float right = layOut(text, [&](const ge::_BMFontDef& glyph, float pen) {
        left = std::min(left, pen + glyph.xOffset);
        right = std::max(right, pen + glyph.xOffset + glyph.rect.size.width);
    });
    // Empty text, text with no drawable glyph and a non-positive height all give null.
    if (right - left <= 0 || height <= 0)
        return nullptr;
    host::DecodedImage image;
    image.width = static_cast<size_t>(std::ceil(right - left));
    // The picture is in font pixels and one line height tall; left below 0 shifts every glyph
    // right by -left.
    image.height = static_cast<size_t>(m_lineHeight);
    image.sourceHasAlpha = true;
    image.premultiplied = true;
    image.pixels.reset(new unsigned char[image.byteCount()]);
    std::memset(image.pixels.get(), 0, image.byteCount());
    // Premultiplied "over": overlapping outlines of neighbouring glyphs blend as the game's labels do.
    layOut(text, [&](const ge::_BMFontDef& glyph, float pen) {
        const long sourceX = std::lround(glyph.rect.origin.x);
        const long sourceY = std::lround(glyph.rect.origin.y);
        const long width = std::lround(glyph.rect.size.width);
        const long height = std::lround(glyph.rect.size.height);
        const long targetX = std::lround(pen + glyph.xOffset - left);
        const long targetY = glyph.yOffset;
        for (long y = 0; y < height; y++) {
            const long sy = sourceY + y;
            const long ty = targetY + y;
            // Rows and columns outside the atlas page or the picture are skipped.
            if (sy < 0 || sy >= long(m_page.height) || ty < 0 || ty >= long(image.height))
                continue;
            for (long x = 0; x < width; x++) {
                const long sx = sourceX + x;
                const long tx = targetX + x;
                if (sx < 0 || sx >= long(m_page.width) || tx < 0 || tx >= long(image.width))
                    continue;
                const unsigned char* source = m_page.pixels.get() + (size_t(sy) * m_page.width + size_t(sx)) * 4;
                unsigned char* target = image.pixels.get() + (size_t(ty) * image.width + size_t(tx)) * 4;
                // keep is how much of the existing pixel stays: a source channel of 128 with alpha
                // 128 over a target of 200 gives 128 + (200 × 127 + 127) / 255 = 228.
                const int keep = 255 - source[3];
                for (int i = 0; i < 4; i++)
                    target[i] = static_cast<unsigned char>(source[i] + (target[i] * keep + 127) / 255);
            }
        }
    });
    // The scale passed is line height over requested height: 40 / 20 = 2.
    return OverlayImage::fromDecoded(std::move(image), float(m_lineHeight) / height);
}

} // namespace app::ui
