#pragma once
// Renders a bitmap font from a TrueType font: every requested character is rasterised with
// FreeType at one pixel size, packed into one page image (white glyphs, coverage as alpha) and
// described in the text form of the BMFont format (info, common, page, chars/char and
// kernings/kerning lines), with the font's kerning pairs between the requested characters.
//
// The output depends only on the inputs (and the FreeType version): characters are placed in
// code-point order, rows are filled left to right, nothing carries a date or a path.
#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

struct Options {
    std::string fontFile;
    // Pixel height of the em square.
    int pixelSize = 32;
    // Code points to render (duplicates are ignored).
    std::vector<uint32_t> characters;
    // Width of the page image; its height is what the glyphs need.
    int pageWidth = 256;
    // Empty pixels between glyphs in the page (and around its border), so that filtering at a
    // glyph's edge never reaches a neighbour.
    int spacing = 2;
    // Name of the page image as the .fnt file names it (next to the .fnt file).
    std::string pageFileName = "font.png";
};

struct Glyph {
    uint32_t id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
};

struct KerningPair {
    uint32_t first = 0;
    uint32_t second = 0;
    int amount = 0;
};

struct BitmapFont {
    std::string faceName;
    int pixelSize = 0;
    int lineHeight = 0;
    int base = 0;
    int spacing = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    std::string pageFileName;
    std::vector<Glyph> glyphs;
    std::vector<KerningPair> kernings;
    // Code points the font has no glyph for (not in the output).
    std::vector<uint32_t> missing;
    // pageWidth x pageHeight RGBA pixels, rows top first.
    std::vector<unsigned char> pixels;
};

// False with a message in error when the font cannot be opened or sized, or the glyphs do not
// fit the page width.
bool generate(const Options& options, BitmapFont& font, std::string& error);

// The .fnt text of a generated font.
std::string describe(const BitmapFont& font);

// Code points of a UTF-8 text; false for malformed UTF-8.
bool decodeUTF8(const std::string& text, std::vector<uint32_t>& codePoints);

} // namespace fontgen
