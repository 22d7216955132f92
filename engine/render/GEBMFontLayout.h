#pragma once
// The arithmetic of bitmap-font text, apart from any node or GL object: where each glyph of a
// UTF-16 text goes (offsets, advances, kerning, line height), how a text is broken again to fit
// a width, and how far each line moves for centre or right alignment. GELabelBMFont applies the
// results to its glyph sprites; tests and fuzzers can run them without a GL context.
//
// Positions in a text count every UTF-16 unit, line breaks included; the glyph of position i is
// the label's sprite with tag i. Line breaks and characters the font does not define have no
// glyph and take no space.
#include <string>
#include <vector>

#include "engine/base/GEGeometry.h"

namespace ge {

class GEBMFontConfiguration;

enum GETextAlignment {
    kGETextAlignmentLeft = 0,
    kGETextAlignmentCenter = 1,
    kGETextAlignmentRight = 2,
};

// The kerning amount of the pair (first, second); 0 when the font has none (or no font).
int geBMFontKerningAmount(const GEBMFontConfiguration* configuration, unsigned int first, unsigned int second);

// One placed glyph.
struct GEBMFontGlyphPlacement {
    // Position in the text: the tag and z order of its sprite.
    unsigned int index = 0;
    // The region of the font image, in points, image offset included.
    GERect rect;
    // Where the glyph's centre goes in the label, in points.
    GEPoint position;
};

struct GEBMFontPlacement {
    // In text order; only characters that the font defines.
    std::vector<GEBMFontGlyphPlacement> glyphs;
    // The size the label takes, in points; meaningful only when placed is true.
    GESize contentSize;
    // False for an empty text: nothing is placed and the label keeps its content size.
    bool placed = false;
};

// Places the glyphs of text line by line from the top: each glyph at the pen plus its offsets
// and the kerning with the glyph before it (the kerning reaches across line breaks), the pen
// moving on by its advance plus the kerning. out's storage is reused.
void geBMFontPlaceGlyphs(const GEBMFontConfiguration* configuration, const std::u16string& text,
                         const GEPoint& imageOffset, float contentScaleFactor, GEBMFontPlacement& out);

// What the wrapping and alignment passes read of the glyph sprite at one position of the text.
struct GEBMFontGlyphBox {
    // A visible glyph sprite stands at this position.
    bool present = false;
    // The sprite's x position, content width and anchor x (unscaled, label space).
    float x = 0.0f;
    float width = 0.0f;
    float anchorX = 0.5f;
};

// Breaks text again so that its lines fit width (label space, after the label's x scale).
// Without lineBreakWithoutSpace lines break between words: a word that passes the width moves
// to the next line. With it, a word is cut before the glyph that passes the width; a glyph that
// alone is wider than the width keeps a line of its own. Blanks before a break are dropped.
// boxes[i] describes position i (positions beyond the vector have no glyph). out is replaced.
// Working storage kept by the caller between calls (optional) spares the allocations.
struct GEBMFontWrapScratch {
    std::vector<char16_t> lineText;
    std::vector<char16_t> word;
};
void geBMFontWrapText(const std::u16string& text, const std::vector<GEBMFontGlyphBox>& boxes, float scaleX,
                      float width, bool lineBreakWithoutSpace, std::u16string& out,
                      GEBMFontWrapScratch* scratch = nullptr);

// The x shift of every position of text for the alignment: each line that has a glyph moves so
// that it ends at labelWidth (right) or is centred on labelWidth / 2 (centre); its width is the
// right edge of its last glyph. Left alignment, line breaks, empty lines and positions without a
// glyph get 0. shifts is resized to the text's length.
void geBMFontLineShifts(const std::u16string& text, const std::vector<GEBMFontGlyphBox>& boxes,
                        GETextAlignment alignment, float labelWidth, std::vector<float>& shifts);

} // namespace ge
