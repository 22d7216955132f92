/*
 * Turns a text bitmap-font description and its page image into drawable text. load parses the
 * "common", "page", "char" and "kerning" lines into line metrics, a glyph map and a kerning map
 * keyed by (first << 32) | second, and turns the page's alpha channel into a float coverage array.
 * Every other member reads that state, so load must succeed first. measure and draw walk the UTF-8
 * text as code points with the same kerning rule, and draw resamples each glyph into a scaled
 * coverage mask that it may grow into an outline and shadow before painting. outlineInPlace loads,
 * repaints every glyph onto a fresh page, rewrites both files and loads them again.
 */
#include "tools/samplegen/TextFont.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/image/ImageDecoder.h"

namespace samplegen {

namespace {

// The number after "name=" in a line, or fallback.
long field(const std::string& line, const char* name, long fallback = 0)
{
    // The leading space makes the name match only at the start of a space-separated field, and
    // only its first occurrence on the line is read.
    std::string key = std::string(" ") + name + "=";
    size_t at = line.find(key);
    if (at == std::string::npos)
        return fallback;
    // strtol stops at the first non-digit and yields 0 when no digits follow, so "x=-3 " gives -3
    // and "x=" gives 0 rather than the fallback.
    return std::strtol(line.c_str() + at + key.size(), nullptr, 10);
}

bool startsWith(const std::string& text, const char* prefix)
{
    // rfind starting at position 0 can only find the prefix at the very start, so this is a prefix
    // test that does not scan the rest of the text.
    return text.rfind(prefix, 0) == 0;
}

bool readWholeFile(const std::string& path, std::string& out)
{
    // Binary mode keeps the bytes exactly as stored; the same helper reads both the .fnt text and
    // the encoded page image.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream buffer;
    buffer << file.rdbuf();
    out = buffer.str();
    return true;
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // The trailing slash is kept so a page name can be appended directly, e.g. "fonts/ui.fnt"
    // gives "fonts/"; a path without a slash gives an empty folder, leaving the page relative to
    // the working directory.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Grows a coverage mask by a radius: every pixel takes the largest coverage within reach, fading
// over the last pixel so that the grown edge stays smooth.
std::vector<float> dilate(const std::vector<float>& mask, int w, int h, float radius)
{
    std::vector<float> out(mask.size(), 0.0f);
    // One pixel past the radius is searched because the fade reaches zero only at distance radius
    // + 1; radius 2 gives reach 3.
    int reach = int(std::ceil(radius + 1));
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            float best = 0;
            for (int dy = -reach; dy <= reach; dy++) {
                int sy = y + dy;
                if (sy < 0 || sy >= h)
                    continue;
                for (int dx = -reach; dx <= reach; dx++) {
                    int sx = x + dx;
                    if (sx < 0 || sx >= w)
                        continue;
                    float value = mask[size_t(sy) * size_t(w) + size_t(sx)];
                    // A value times a fade of at most 1 cannot exceed the value, so a source no
                    // larger than the current best is skipped without computing its distance.
                    if (value <= best)
                        continue;
                    // Full strength up to the radius, then linear falloff over the next pixel:
                    // with radius 2, a source 2 away counts fully, one 2.5 away counts half and
                    // one 3 away not at all.
                    float fade = std::clamp(radius + 1.0f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
                    best = std::max(best, value * fade);
                }
            }
            out[size_t(y) * size_t(w) + size_t(x)] = best;
        }
    }
    return out;
}

} // namespace

std::vector<uint32_t> codePoints(const std::string& text)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length: 0xxxxxxx is 1 byte, 110xxxxx is 2,
        // 1110xxxx is 3, 11110xxx is 4; a continuation byte or any other lead gives 0.
        size_t count = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // An unknown lead, or a sequence cut off by the end of the text, drops just that one byte,
        // and decoding resumes at the next.
        if (count == 0 || i + count > text.size()) {
            i++;
            continue;
        }
        // 0x7F >> count keeps the payload bits of the lead: 0x1F for 2 bytes, 0x0F for 3, 0x07 for
        // 4. Example: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
        uint32_t value = count == 1 ? lead : lead & (0x7F >> count);
        // Each following byte contributes its low six bits; their top two bits are not checked.
        for (size_t k = 1; k < count; k++)
            value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(value);
        i += count;
    }
    return out;
}

bool TextFont::load(const std::string& fntPath, std::string& error)
{
    // The text is kept in m_fntText so that outlineInPlace can later rewrite it line by line.
    if (!readWholeFile(fntPath, m_fntText)) {
        error = "cannot read " + fntPath;
        return false;
    }
    // Glyphs and kerning are cleared so that a reload keeps no entries from an earlier file.
    m_glyphs.clear();
    m_kerning.clear();
    std::istringstream lines(m_fntText);
    std::string line;
    std::string pageName;
    while (std::getline(lines, line)) {
        if (startsWith(line, "common ")) {
            m_lineHeight = int(field(line, "lineHeight"));
            m_base = int(field(line, "base"));
        } else if (startsWith(line, "page ")) {
            // The page name is the first quoted string on the line; if several page lines appear,
            // the last one wins, and only that one image is loaded.
            size_t open = line.find('"');
            size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close != std::string::npos)
                pageName = line.substr(open + 1, close - open - 1);
        } else if (startsWith(line, "char ")) {
            FontGlyph g;
            g.id = uint32_t(field(line, "id"));
            g.x = int(field(line, "x"));
            g.y = int(field(line, "y"));
            g.width = int(field(line, "width"));
            g.height = int(field(line, "height"));
            g.xOffset = int(field(line, "xoffset"));
            g.yOffset = int(field(line, "yoffset"));
            g.xAdvance = int(field(line, "xadvance"));
            // A repeated id replaces the earlier record.
            m_glyphs[g.id] = g;
        } else if (startsWith(line, "kerning ")) {
            // Same key layout as the lookups in measure and draw: the first code point in the high
            // 32 bits, the second in the low.
            uint64_t key = (uint64_t(field(line, "first")) << 32) | uint32_t(field(line, "second"));
            m_kerning[key] = int(field(line, "amount"));
        }
    }
    if (pageName.empty() || m_lineHeight <= 0) {
        error = fntPath + " names no page image or line height";
        return false;
    }
    // The page file is looked up in the folder of the .fnt file.
    m_pagePath = folderOf(fntPath) + pageName;
    std::string bytes;
    host::DecodedImage image;
    host::ImageDecodeOptions options;
    // Straight alpha is requested because only the alpha byte is kept below.
    options.premultiplyAlpha = false;
    if (!readWholeFile(m_pagePath, bytes) || !host::ImageDecoder::decode(bytes.data(), bytes.size(), image, options)) {
        error = "cannot decode " + m_pagePath;
        return false;
    }
    m_pageWidth = int(image.width);
    m_pageHeight = int(image.height);
    m_alpha.resize(image.width * image.height);
    for (size_t i = 0; i < m_alpha.size(); i++)
        m_alpha[i] = float(image.pixels[i * 4 + 3]) / 255.0f;
    return true;
}

float TextFont::measure(const std::string& text, float scale) const
{
    float width = 0;
    // Starting at 0 means the first glyph's kerning lookup uses 0 as the first code point.
    uint32_t previous = 0;
    for (uint32_t code : codePoints(text)) {
        auto found = m_glyphs.find(code);
        // A code point without a glyph adds nothing and leaves previous unchanged, so kerning then
        // pairs the glyphs on either side of it.
        if (found == m_glyphs.end())
            continue;
        auto kern = m_kerning.find((uint64_t(previous) << 32) | code);
        if (kern != m_kerning.end())
            width += float(kern->second);
        width += float(found->second.xAdvance);
        previous = code;
    }
    // Advances and kerning are summed in font pixels and scaled once. Example: advances 10 and 12
    // with a kerning of -2 between them give 20, or 40 at scale 2.
    return width * scale;
}

float TextFont::sample(const FontGlyph& g, float px, float py) const
{
    // Bilinear between the four nearest page pixels, each counted only inside the glyph's rect.
    float fx = px - 0.5f;
    float fy = py - 0.5f;
    // Subtracting half a pixel puts pixel centres on integers: px = 10.5 gives x0 = 10 and tx = 0,
    // exactly page pixel 10, while px = 11 blends pixels 10 and 11 equally.
    int x0 = int(std::floor(fx));
    int y0 = int(std::floor(fy));
    float tx = fx - float(x0);
    float ty = fy - float(y0);
    auto at = [&](int x, int y) {
        if (x < g.x || y < g.y || x >= g.x + g.width || y >= g.y + g.height || x >= m_pageWidth || y >= m_pageHeight)
            return 0.0f;
        return m_alpha[size_t(y) * size_t(m_pageWidth) + size_t(x)];
    };
    float top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
    float bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

void TextFont::draw(Canvas& canvas, const std::string& text, Vec2 centre, float scale, const Style& style) const
{
    std::vector<uint32_t> codes = codePoints(text);
    // Inked vertical extent, so that the visible letters (not the line box) are centred.
    float inkTop = 1e9f;
    float inkBottom = -1e9f;
    // Glyphs with zero height, such as a space, have no ink and do not widen the extent.
    for (uint32_t code : codes) {
        auto found = m_glyphs.find(code);
        if (found == m_glyphs.end() || found->second.height == 0)
            continue;
        inkTop = std::min(inkTop, float(found->second.yOffset));
        inkBottom = std::max(inkBottom, float(found->second.yOffset + found->second.height));
    }
    // Without an inked glyph (empty text, or only spaces and unknown characters) nothing is drawn.
    if (inkTop > inkBottom)
        return;
    // The margin holds the outline's growth, the larger shadow offset and 3 spare pixels, so
    // neither is clipped by the mask's edge; outline 2 with shadow (1, 3) gives 8.
    float pad = style.outlineWidth + std::max(std::fabs(style.shadowOffset.x), std::fabs(style.shadowOffset.y)) + 3;
    float textWidth = measure(text, scale);
    int w = int(std::ceil(textWidth + 2 * pad));
    // The height covers only the inked rows, not lineHeight, so the mask's centre is the centre of
    // the visible letters.
    int h = int(std::ceil((inkBottom - inkTop) * scale + 2 * pad));
    std::vector<float> mask(size_t(w) * size_t(h), 0.0f);
    float pen = pad;
    uint32_t previous = 0;
    for (uint32_t code : codes) {
        auto found = m_glyphs.find(code);
        if (found == m_glyphs.end())
            continue;
        auto kern = m_kerning.find((uint64_t(previous) << 32) | code);
        if (kern != m_kerning.end())
            pen += float(kern->second) * scale;
        const FontGlyph& g = found->second;
        float gx = pen + float(g.xOffset) * scale;
        // inkTop maps to row pad, so the highest-reaching glyph starts right at the top margin.
        float gy = pad + (float(g.yOffset) - inkTop) * scale;
        int x0 = std::max(0, int(std::floor(gx)));
        int y0 = std::max(0, int(std::floor(gy)));
        // One extra column and row take the bilinear spill of the glyph's last page pixel.
        int x1 = std::min(w, int(std::ceil(gx + float(g.width) * scale)) + 1);
        int y1 = std::min(h, int(std::ceil(gy + float(g.height) * scale)) + 1);
        for (int y = y0; y < y1; y++) {
            for (int x = x0; x < x1; x++) {
                // Each mask pixel centre is mapped back to page coordinates: at scale 2, the
                // centre 3.5 pixels right of gx lands at g.x + 1.75.
                float px = float(g.x) + (float(x) + 0.5f - gx) / scale;
                float py = float(g.y) + (float(y) + 0.5f - gy) / scale;
                float& m = mask[size_t(y) * size_t(w) + size_t(x)];
                // Taking the maximum keeps overlapping neighbours, e.g. under negative kerning,
                // from adding up past full coverage.
                m = std::max(m, sample(g, px, py));
            }
        }
        pen += float(g.xAdvance) * scale;
        previous = code;
    }
    // With equal padding on both sides, centring the whole mask centres the ink.
    int left = int(std::lround(centre.x - float(w) / 2));
    int top = int(std::lround(centre.y - float(h) / 2));
    // Painted back to front: the shadow, then the outline, then the fill on top; the shadow uses
    // the dilated outline shape and so appears only when there is an outline.
    if (style.outlineWidth > 0) {
        std::vector<float> outline = dilate(mask, w, h, style.outlineWidth);
        if (style.shadowOffset.x != 0 || style.shadowOffset.y != 0)
            canvas.fillMask(outline, w, h, left + int(std::lround(style.shadowOffset.x)),
                            top + int(std::lround(style.shadowOffset.y)), solid(style.shadow));
        canvas.fillMask(outline, w, h, left, top, solid(style.outline));
    }
    canvas.fillMask(mask, w, h, left, top, style.fill);
}

bool TextFont::outlineInPlace(const std::string& fntPath, int width, Rgba top, Rgba bottom, Rgba outline,
                              std::string& error)
{
    // load fills m_glyphs, m_alpha and m_pagePath, which the rest of this method edits.
    if (!load(fntPath, error))
        return false;
    // The new page receives only the repainted glyphs; nothing else from the old page is carried
    // over.
    Canvas page(m_pageWidth, m_pageHeight);
    for (auto& [code, g] : m_glyphs) {
        if (g.width == 0 || g.height == 0)
            continue;
        // The glyph's rectangle grows by width on every side, into the empty space the page must
        // leave between glyphs.
        int w = g.width + 2 * width;
        int h = g.height + 2 * width;
        std::vector<float> mask(size_t(w) * size_t(h), 0.0f);
        for (int y = 0; y < g.height; y++)
            for (int x = 0; x < g.width; x++)
                mask[size_t(y + width) * size_t(w) + size_t(x + width)] =
                    m_alpha[size_t(g.y + y) * size_t(m_pageWidth) + size_t(g.x + x)];
        int x0 = g.x - width;
        int y0 = g.y - width;
        // The gradient runs over the line box, so that every glyph of a word shares it.
        float lineTop = float(y0 + width - g.yOffset);
        // lineTop is the page row where this glyph's line box starts (g.y - yOffset); the top
        // colour sits a quarter of the way down to the baseline and the bottom colour on it.
        // Example: base 40, g.y 100 and yOffset 8 give lineTop 92, the top colour at row 102 and
        // the bottom colour at row 132.
        Paint fill = linear({0, lineTop + float(m_base) * 0.25f}, top, {0, lineTop + float(m_base)}, bottom);
        // The dilated outline is painted first and the gradient-filled glyph over it.
        page.fillMask(dilate(mask, w, h, float(width)), w, h, x0, y0, solid(outline));
        page.fillMask(mask, w, h, x0, y0, fill);
        g.x = x0;
        g.y = y0;
        g.width = w;
        g.height = h;
        // Offsets move back by width so that the grown glyph's original ink is drawn where it was
        // before.
        g.xOffset -= width;
        g.yOffset -= width;
    }
    // The page is written before the .fnt file, so a failed page write leaves the .fnt file
    // unchanged.
    if (!page.writePng(m_pagePath, error))
        return false;

    std::istringstream lines(m_fntText);
    std::string line;
    std::string text;
    while (std::getline(lines, line)) {
        // Only char lines whose id is known are regenerated; every other line, kerning and page
        // lines included, is copied as it was, each ending in "\n".
        if (startsWith(line, "char ")) {
            auto found = m_glyphs.find(uint32_t(field(line, "id")));
            if (found != m_glyphs.end()) {
                const FontGlyph& g = found->second;
                char buffer[256];
                // Every regenerated glyph is written as page 0 with chnl=15.
                std::snprintf(buffer, sizeof buffer,
                              "char id=%-5u x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d "
                              "xadvance=%-5d page=0  chnl=15",
                              found->first, g.x, g.y, g.width, g.height, g.xOffset, g.yOffset, g.xAdvance);
                line = buffer;
            }
        }
        text += line + "\n";
    }
    std::ofstream out(fntPath, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // close flushes, and a failed open or flush sets the fail state tested here.
    if (!out) {
        error = "cannot write " + fntPath;
        return false;
    }
    // Reloading makes the glyph map and coverage match the rewritten files.
    return load(fntPath, error);
}

} // namespace samplegen
