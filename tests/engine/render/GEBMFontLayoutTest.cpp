// The layout arithmetic of bitmap-font text, without GL: placing glyphs (offsets, advances,
// kerning, lines), breaking lines to a width and aligning lines. The simple font of
// TextTestSupport has 10 x 16 glyphs advancing 10, a 5-pixel space, a 40-pixel 'W' and a
// 150-pixel 'M', line height 20.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/GEAutoreleasePool.h"
#include "engine/render/GEBMFontConfiguration.h"
#include "engine/render/GEBMFontLayout.h"
#include "tests/engine/render/TextTestSupport.h"

using namespace ge;

namespace {

class BMFontLayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        font = new GEBMFontConfiguration();
        ASSERT_TRUE(font->initWithString(texttest::simpleFontText(), "simple.fnt"));
    }
    void TearDown() override
    {
        font->release();
        GEPoolManager::sharedPoolManager()->pop();
    }

    GEBMFontPlacement place(const std::u16string& text, float scaleFactor = 1.0f,
                            GEPoint imageOffset = GEPointZero) const
    {
        GEBMFontPlacement placement;
        geBMFontPlaceGlyphs(font, text, imageOffset, scaleFactor, placement);
        return placement;
    }

    // The boxes a label's glyph sprites would give: one per position, anchor in the middle.
    std::vector<GEBMFontGlyphBox> boxes(const std::u16string& text) const
    {
        std::vector<GEBMFontGlyphBox> result(text.size());
        for (const GEBMFontGlyphPlacement& glyph : place(text).glyphs) {
            GEBMFontGlyphBox& box = result[glyph.index];
            box.present = true;
            box.x = glyph.position.x;
            box.width = glyph.rect.size.width;
        }
        return result;
    }

    std::u16string wrap(const std::u16string& text, float width, bool withoutSpaces, float scaleX = 1.0f) const
    {
        std::u16string out = u"stale";
        geBMFontWrapText(text, boxes(text), scaleX, width, withoutSpaces, out);
        return out;
    }

    // x of the glyph at a text position; -1 when it has none.
    static float xAt(const GEBMFontPlacement& placement, unsigned int index)
    {
        for (const GEBMFontGlyphPlacement& glyph : placement.glyphs) {
            if (glyph.index == index)
                return glyph.position.x;
        }
        return -1.0f;
    }

    GEBMFontConfiguration* font = nullptr;
};

std::string narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

} // namespace

TEST_F(BMFontLayoutTest, PlacesGlyphsWithOffsetsAdvancesAndKerning)
{
    struct Case {
        const char* name;
        std::u16string text;
        // x of each position (-1: no glyph), and the content width.
        std::vector<float> xs;
        float width;
    };
    const Case cases[] = {
        {"plain", u"AB", {5, 15}, 20},
        {"kerned pair (A, V) -2", u"AV", {5, 13}, 18},
        {"kerning across pairs", u"AVA", {5, 13, 20}, 25},
        // The glyph before the first is 0xFFFF: the pair (0xFFFF, B) applies, (0, C) does not.
        {"previous starts at 0xFFFF", u"B", {12}, 17},
        {"no pair with id 0", u"C", {5}, 10},
        // A character the font lacks takes no space and leaves the kerning with the one before.
        {"missing glyph leaves no gap", u"A\u00E9B", {5, -1, 15}, 20},
        {"kerning reaches past a missing glyph", u"A\u00E9V", {5, -1, 13}, 18},
        {"kerning reaches across a line break", u"A\nV", {5, -1, 3}, 10},
        {"blank advances", u"A A", {5, 10, 20}, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GEBMFontPlacement placement = place(c.text);
        ASSERT_TRUE(placement.placed);
        for (size_t i = 0; i < c.xs.size(); i++)
            EXPECT_FLOAT_EQ(xAt(placement, static_cast<unsigned int>(i)), c.xs[i]) << "position " << i;
        EXPECT_FLOAT_EQ(placement.contentSize.width, c.width);
    }
}

TEST_F(BMFontLayoutTest, LinesStackFromTheTop)
{
    struct Case {
        std::u16string text;
        float height;
    };
    // A line break as the last unit does not open a line.
    const Case cases[] = {{u"A", 20}, {u"A\nB", 40}, {u"A\n", 20}, {u"\n\nA", 60}, {u"A\n\n", 40}, {u"\n", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        GEBMFontPlacement placement = place(c.text);
        ASSERT_TRUE(placement.placed);
        EXPECT_FLOAT_EQ(placement.contentSize.height, c.height);
    }

    GEBMFontPlacement twoLines = place(u"A\nB");
    ASSERT_EQ(twoLines.glyphs.size(), 2u);
    // Glyph centres: line height 20, glyph height 16, no offsets.
    EXPECT_FLOAT_EQ(twoLines.glyphs[0].position.y, 32.0f);
    EXPECT_FLOAT_EQ(twoLines.glyphs[1].position.y, 12.0f);
    EXPECT_EQ(twoLines.glyphs[1].index, 2u);

    EXPECT_FALSE(place(u"").placed);
}

TEST_F(BMFontLayoutTest, ScaleFactorImageOffsetAndOverhangingLastGlyph)
{
    GEBMFontPlacement half = place(u"A", 2.0f, GEPoint(3.0f, 4.0f));
    ASSERT_EQ(half.glyphs.size(), 1u);
    EXPECT_TRUE(half.glyphs[0].rect.equals(GERect(3.0f, 4.0f, 5.0f, 8.0f)));
    EXPECT_TRUE(half.glyphs[0].position.equals(GEPoint(2.5f, 6.0f)));
    EXPECT_TRUE(half.contentSize.equals(GESize(5.0f, 10.0f)));

    GEBMFontConfiguration* italic = new GEBMFontConfiguration();
    ASSERT_TRUE(italic->initWithString("common lineHeight=10\n"
                                       "char id=90 x=0 y=0 width=12 height=8 xoffset=0 yoffset=0 xadvance=8\n",
                                       "italic.fnt"));
    GEBMFontPlacement placement;
    geBMFontPlaceGlyphs(italic, u"ZZ", GEPointZero, 1.0f, placement);
    // 16 of advances, and the last glyph reaches 4 past its advance.
    EXPECT_FLOAT_EQ(placement.contentSize.width, 20.0f);
    italic->release();
}

TEST_F(BMFontLayoutTest, WithoutAFontNothingIsPlaced)
{
    GEBMFontPlacement placement;
    geBMFontPlaceGlyphs(nullptr, u"abc", GEPointZero, 1.0f, placement);
    EXPECT_TRUE(placement.placed);
    EXPECT_TRUE(placement.glyphs.empty());
    EXPECT_TRUE(placement.contentSize.equals(GESizeZero));
}

TEST_F(BMFontLayoutTest, WrapsLinesToTheWidth)
{
    struct Case {
        const char* name;
        std::u16string text;
        float width;
        bool withoutSpaces;
        float scaleX;
        std::u16string expected;
    };
    const Case cases[] = {
        // Three 40-pixel words and 5-pixel blanks in 100: the third word moves down.
        {"words", u"W W W", 100, false, 1, u"W W\nW"},
        {"blanks before the break are dropped", u"W W   W", 100, false, 1, u"W W\nW"},
        {"fits", u"W W", 100, false, 1, u"W W"},
        // A single word longer than the width is not broken between words.
        {"long word kept", u"aaaaaaaaaaaaaaa", 100, false, 1, u"aaaaaaaaaaaaaaa"},
        // Inside words: cut before the glyph whose right edge passes 100.
        {"cut inside a word", u"aaaaaaaaaaaaaaa", 100, true, 1, u"aaaaaaaaaa\naaaaa"},
        {"label scale counts", u"aaaaaaa", 100, true, 2, u"aaaaa\naa"},
        {"line breaks kept", u"ab\nab", 100, false, 1, u"ab\nab"},
        {"empty lines kept", u"a a\n\nb", 100, false, 1, u"a a\n\nb"},
        {"text ending in a line break", u"ab\n", 100, false, 1, u"ab\n"},
        // A character the font lacks takes no space and does not shift the glyphs after it.
        {"missing glyph", u"W \u00E9W W", 100, false, 1, u"W \u00E9W\nW"},
        {"missing glyph at a cut", u"aaaaa\u00E9aaaaaaa", 100, true, 1, u"aaaaa\u00E9aaaaa\naa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(narrow(wrap(c.text, c.width, c.withoutSpaces, c.scaleX)), narrow(c.expected));
    }
}

TEST_F(BMFontLayoutTest, GlyphWiderThanTheWidthEndsTheLayout)
{
    // 'M' is 150 pixels: alone on its line it stays there (cutting before it again and again
    // would never end).
    struct Case {
        std::u16string text;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"M", u"M"},
        {u"aM", u"a\nM"},
        {u"Ma", u"M\na"},
        {u"MM", u"M\nM"},
        {u"a M", u"a \nM"},
        {u"a\naM", u"a\na\nM"},
        // The first glyph after a line break does not set the line's start; the next glyph
        // measures from its own left edge, so 'a' still fits beside 'M'.
        {u"a\nMa", u"a\nMa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.text));
        EXPECT_EQ(narrow(wrap(c.text, 100, true)), narrow(c.expected));
    }
}

TEST_F(BMFontLayoutTest, AlignsEachLineWithinTheLabelWidth)
{
    // Lines of 2 and 4 glyphs; the label is 40 wide (its longest line).
    const std::u16string text = u"AB\nABCA";
    std::vector<float> shifts;
    geBMFontLineShifts(text, boxes(text), kGETextAlignmentRight, 40.0f, shifts);
    EXPECT_EQ(shifts, (std::vector<float>{20, 20, 0, 0, 0, 0, 0}));

    geBMFontLineShifts(text, boxes(text), kGETextAlignmentCenter, 40.0f, shifts);
    EXPECT_EQ(shifts, (std::vector<float>{10, 10, 0, 0, 0, 0, 0}));

    geBMFontLineShifts(text, boxes(text), kGETextAlignmentLeft, 40.0f, shifts);
    EXPECT_EQ(shifts, std::vector<float>(7, 0.0f));

    // An empty line counts as a line only; a line that ends in a character the font lacks is
    // measured to its last glyph, and the lines after it stay in step.
    const std::u16string gaps = u"AB\u00E9\n\nABCA";
    geBMFontLineShifts(gaps, boxes(gaps), kGETextAlignmentRight, 40.0f, shifts);
    EXPECT_EQ(shifts, (std::vector<float>{20, 20, 0, 0, 0, 0, 0, 0, 0}));
}
