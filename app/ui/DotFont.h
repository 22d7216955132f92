#pragma once
// The built-in 5 x 7 dot font of the shell's own pictures of text (the overlay's text views, the
// simulated ads' labels), so that they need no font file: capitals, digits, space and common
// punctuation, each glyph seven rows of five dots.
namespace app::ui {

constexpr int kDotFontGlyphWidth = 5;
constexpr int kDotFontGlyphHeight = 7;

struct DotFontGlyph {
    char character;
    // Seven rows of five dots from the top, '#' set.
    const char* rows[kDotFontGlyphHeight];

    bool isSet(int row, int column) const { return rows[row][column] == '#'; }
};

// The glyph of a character as it is given (small letters have none), or null when the font lacks
// it.
const DotFontGlyph* dotFontGlyph(char character);

} // namespace app::ui
