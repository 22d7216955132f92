#pragma once
// Bitmap fonts made by quorvel-fontgen, read back for two uses: drawing words into the game's
// pictures (logo, button captions, prices), and giving the game's own font a dark outline and a
// warm gradient so that labels read on any background.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/fontgen/BitmapFontGenerator.h"
#include "tools/samplegen/Canvas.h"

namespace samplegen {

// One glyph as the .fnt file describes it: the record quorvel-fontgen writes from.
using FontGlyph = fontgen::Glyph;

class TextFont {
public:
    // Reads a .fnt file and its page image; false with error set when either cannot be read.
    bool load(const std::string& fntPath, std::string& error);

    int lineHeight() const { return m_lineHeight; }
    int base() const { return m_base; }
    bool hasGlyph(uint32_t code) const { return m_glyphs.count(code) != 0; }

    // Width in pixels of the text at the given scale (1 = the font's own size).
    float measure(const std::string& text, float scale) const;

    struct Style {
        Paint fill = solid(hex(0xFFFFFF));
        Rgba outline = hex(0x2A1B3D);
        // Outline width in pixels of the target (0: none).
        float outlineWidth = 0;
        // A second, offset copy of the outline as a drop shadow (0: none).
        Vec2 shadowOffset = {0, 0};
        Rgba shadow = hex(0x000000, 0.35f);
    };
    // Draws one line of text whose box of lineHeight x scale pixels is centred on `centre`.
    void draw(Canvas& canvas, const std::string& text, Vec2 centre, float scale, const Style& style) const;

    // Gives every glyph of the font an outline of `width` pixels (the page must have been made with
    // at least 2 x width empty pixels between glyphs), fills the glyphs with a top-to-bottom
    // gradient, and rewrites the .fnt file and the page image in place.
    bool outlineInPlace(const std::string& fntPath, int width, Rgba top, Rgba bottom, Rgba outline,
                        std::string& error);

private:
    // Glyph coverage of the page at a page pixel position (bilinear, 0 outside the glyph's rect).
    float sample(const FontGlyph& glyph, float px, float py) const;

    std::string m_fntText;
    std::string m_pagePath;
    int m_lineHeight = 0;
    int m_base = 0;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    std::vector<float> m_alpha;
    std::map<uint32_t, FontGlyph> m_glyphs;
    std::map<uint64_t, int> m_kerning;
};

// Decodes UTF-8 to code points (malformed bytes are skipped).
std::vector<uint32_t> codePoints(const std::string& text);

} // namespace samplegen
