/*
 * Turns a TrueType file into a packed bitmap font and writes its BMFont text description. generate
 * checks the options and loads each requested glyph through FreeType. It copies each glyph's
 * coverage into a temporary raster, places the rasters in rows on one page, paints them into an
 * RGBA image, and then asks FreeType for kerning between every pair of glyphs it kept. describe
 * only reads the finished BitmapFont, so it has to run after a successful generate. decodeUTF8 is
 * a separate helper that appends code points for callers building the character list.
 */
#include "tools/fontgen/BitmapFontGenerator.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace fontgen {

namespace {

// 26.6 fixed point to whole pixels, rounded to nearest (halves away from zero).
int roundPixels(long value)
{
    // Adding 32 (half of 64) before the integer division rounds to nearest, and the negative
    // branch mirrors it: 96 (one and a half pixels) gives 2, and -96 gives -2.
    return value >= 0 ? int((value + 32) / 64) : -int((-value + 32) / 64);
}

// Lets unique_ptr release the FreeType handles on every early return from generate.
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

// Glyph images before packing.
struct Raster {
    Glyph glyph;
    std::vector<unsigned char> coverage;
};

// Renders straight to an 8-bit coverage bitmap with light hinting, in the same FT_Load_Glyph call.
constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;

} // namespace

bool decodeUTF8(const std::string& text, std::vector<uint32_t>& codePoints)
{
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte fixes the sequence length. Continuation bytes (0x80 to 0xBF), 0xC0, 0xC1
        // and bytes from 0xF5 up get 0, which ends decoding with false.
        size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                        : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // Keeps only the payload bits of the lead byte: 0x7F >> 2 is 0x1F, so for C3 A9 the value
        // is 3 << 6 | 0x29 = 233, which is U+00E9.
        uint32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; k++) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        // Appends rather than replaces, so several texts can be collected into one list. On a
        // false return, the code points decoded before the bad byte stay in the list.
        codePoints.push_back(value);
        i += length;
    }
    return true;
}

bool generate(const Options& options, BitmapFont& font, std::string& error)
{
    // The same bounds that main enforces for --size, --page-width and --spacing, checked again
    // here for any other caller.
    if (options.pixelSize <= 0 || options.pixelSize > 1024) {
        error = "the pixel size must be between 1 and 1024";
        return false;
    }
    if (options.pageWidth <= 0 || options.pageWidth > 8192 || options.spacing < 0 || options.spacing > 64) {
        error = "the page width must be between 1 and 8192 and the spacing between 0 and 64";
        return false;
    }
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    // Declared before the face, so the face is destroyed first while its library is still alive.
    Library library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), options.fontFile.c_str(), 0, &rawFace) != 0) {
        error = "cannot open the font " + options.fontFile;
        return false;
    }
    Face face(rawFace);
    // A width of 0 makes FreeType use the height for both, so pixelSize sets the em square in both
    // directions.
    if (FT_Set_Pixel_Sizes(face.get(), 0, FT_UInt(options.pixelSize)) != 0) {
        error = "the font cannot be set to that size";
        return false;
    }

    std::vector<uint32_t> characters = options.characters;
    // Sorting and removing duplicates makes placement depend only on the set of characters, taken
    // in code-point order.
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());

    font = BitmapFont();
    font.faceName = face->family_name ? face->family_name : "";
    // Appends the style name unless it is "Regular" or "Book", so a bold face gets " Bold" after
    // its family name.
    if (face->style_name && std::string(face->style_name) != "Regular" && std::string(face->style_name) != "Book")
        font.faceName += std::string(" ") + face->style_name;
    font.pixelSize = options.pixelSize;
    // Face metrics are in 26.6 fixed point, so they are rounded to whole pixels here.
    font.lineHeight = roundPixels(face->size->metrics.height);
    font.base = roundPixels(face->size->metrics.ascender);
    font.spacing = options.spacing;
    font.pageWidth = options.pageWidth;
    font.pageFileName = options.pageFileName;

    std::vector<Raster> rasters;
    std::vector<FT_UInt> glyphIndices;
    for (uint32_t code : characters) {
        FT_UInt index = FT_Get_Char_Index(face.get(), code);
        // Glyph index 0 means the font has no glyph for the code point. Such code points, and any
        // whose glyph fails to load, go to missing and get no raster.
        if (index == 0 || FT_Load_Glyph(face.get(), index, kLoadFlags) != 0) {
            font.missing.push_back(code);
            continue;
        }
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Only 8-bit grey coverage is copied. An empty bitmap, such as a space, is kept whatever
        // its mode.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0) {
            font.missing.push_back(code);
            continue;
        }
        Raster raster;
        raster.glyph.id = code;
        raster.glyph.width = int(bitmap.width);
        raster.glyph.height = int(bitmap.rows);
        raster.glyph.xOffset = slot->bitmap_left;
        // The distance from the top of the line to the top of the bitmap: with base 24 and
        // bitmap_top 18, the glyph starts 6 pixels down.
        raster.glyph.yOffset = font.base - slot->bitmap_top;
        raster.glyph.xAdvance = roundPixels(slot->advance.x);
        raster.coverage.resize(size_t(bitmap.width) * bitmap.rows);
        for (unsigned row = 0; row < bitmap.rows; row++) {
            // Rows are copied one at a time, stepping by pitch in the source, and stored tightly
            // packed at width per row.
            const unsigned char* source = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
            std::copy(source, source + bitmap.width, raster.coverage.begin() + ptrdiff_t(row) * bitmap.width);
        }
        rasters.push_back(std::move(raster));
        // Kept parallel to rasters so that kerning can later ask FreeType by glyph index.
        glyphIndices.push_back(index);
    }

    // Rows filled left to right in code-point order.
    int x = options.spacing;
    int y = options.spacing;
    int rowHeight = 0;
    for (Raster& raster : rasters) {
        Glyph& glyph = raster.glyph;
        // A glyph that cannot fit even alone on a row, with spacing on both sides, can never be
        // placed.
        if (glyph.width + 2 * options.spacing > options.pageWidth) {
            error = "a glyph is wider than the page";
            return false;
        }
        // Shelf packing: with pageWidth 256 and spacing 2, a glyph 20 wide at x 240 would need
        // 262, so it starts a new row at x 2. The new row begins below the tallest glyph of the
        // row just closed.
        if (x + glyph.width + options.spacing > options.pageWidth) {
            x = options.spacing;
            y += rowHeight + options.spacing;
            rowHeight = 0;
        }
        glyph.x = x;
        glyph.y = y;
        x += glyph.width + options.spacing;
        rowHeight = std::max(rowHeight, glyph.height);
    }
    // Adds the last row's height and the bottom border. With no glyphs, the page is 2 * spacing
    // high.
    font.pageHeight = y + rowHeight + options.spacing;
    if (font.pageHeight > 8192) {
        error = "the glyphs need a page higher than 8192 pixels";
        return false;
    }

    // Zeroed first, so every pixel outside a glyph is fully transparent.
    font.pixels.assign(size_t(font.pageWidth) * font.pageHeight * 4, 0);
    for (const Raster& raster : rasters) {
        const Glyph& glyph = raster.glyph;
        for (int row = 0; row < glyph.height; row++) {
            for (int column = 0; column < glyph.width; column++) {
                unsigned char alpha = raster.coverage[size_t(row) * glyph.width + column];
                unsigned char* pixel =
                    &font.pixels[(size_t(glyph.y + row) * font.pageWidth + size_t(glyph.x + column)) * 4];
                // White with the coverage as (straight) alpha.
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = alpha;
            }
        }
        font.glyphs.push_back(glyph);
    }

    if (FT_HAS_KERNING(face.get())) {
        // Queries every ordered pair of kept glyphs, so n glyphs cost n*n calls. Pairs whose
        // rounded amount is 0 are dropped, and the list comes out ordered by first, then second
        // code point.
        for (size_t a = 0; a < rasters.size(); a++) {
            for (size_t b = 0; b < rasters.size(); b++) {
                FT_Vector delta = {0, 0};
                if (FT_Get_Kerning(face.get(), glyphIndices[a], glyphIndices[b], FT_KERNING_DEFAULT, &delta) != 0)
                    continue;
                int amount = roundPixels(delta.x);
                if (amount != 0)
                    font.kernings.push_back({rasters[a].glyph.id, rasters[b].glyph.id, amount});
            }
        }
    }
    return true;
}

std::string describe(const BitmapFont& font)
{
    std::string text;
    char line[512];
    // Fields that have no source in BitmapFont are written as fixed values. The spacing is
    // repeated for both axes.
    std::snprintf(line, sizeof line,
                  "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                  "padding=0,0,0,0 spacing=%d,%d\n",
                  font.faceName.c_str(), font.pixelSize, font.spacing, font.spacing);
    text += line;
    std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                  font.lineHeight, font.base, font.pageWidth, font.pageHeight);
    text += line;
    std::snprintf(line, sizeof line, "page id=0 file=\"%s\"\n", font.pageFileName.c_str());
    text += line;
    std::snprintf(line, sizeof line, "chars count=%zu\n", font.glyphs.size());
    text += line;
    for (const Glyph& glyph : font.glyphs) {
        // Left-aligned padding keeps the columns lined up, and every glyph gets the same page and
        // chnl values.
        std::snprintf(line, sizeof line,
                      "char id=%-5u x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d xadvance=%-5d "
                      "page=0  chnl=15\n",
                      glyph.id, glyph.x, glyph.y, glyph.width, glyph.height, glyph.xOffset, glyph.yOffset,
                      glyph.xAdvance);
        text += line;
    }
    // The whole kernings block is left out when there are no pairs.
    if (!font.kernings.empty()) {
        std::snprintf(line, sizeof line, "kernings count=%zu\n", font.kernings.size());
        text += line;
        for (const KerningPair& pair : font.kernings) {
            std::snprintf(line, sizeof line, "kerning first=%-3u second=%-3u amount=%d\n", pair.first, pair.second,
                          pair.amount);
            text += line;
        }
    }
    return text;
}

} // namespace fontgen
