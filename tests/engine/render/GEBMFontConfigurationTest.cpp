// Parsing of bitmap-font description files: line kinds and their order, line ends, field
// reading with saturation, duplicate definitions, where the page image is looked for, and the
// cache of parsed files.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

#include "engine/render/GEBMFontConfiguration.h"
#include "tests/engine/base/FileUtilsFixture.h"
#include "tests/engine/render/TextTestSupport.h"

using namespace ge;

namespace {

class BMFontConfigurationTest : public testsupport::FileUtilsFixture {
protected:
    void TearDown() override
    {
        FNTConfigRemoveCache();
        FileUtilsFixture::TearDown();
    }

    GEBMFontConfiguration* parse(const std::string& text, const char* file = "memory.fnt")
    {
        return GEBMFontConfiguration::createWithString(text, file);
    }
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

const char* const kSmallFont = "info face=\"Small\" size=16 padding=1,2,3,4 spacing=1,1\n"
                               "common lineHeight=21 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
                               "page id=0 file=\"small.png\"\n"
                               "chars count=2\n"
                               "char id=65   x=1.5  y=2    width=10   height=12   xoffset=-1   yoffset=3    "
                               "xadvance=11   page=0  chnl=15\n"
                               "char id=66 x=12 y=2 width=9 height=12 xoffset=0 yoffset=3 xadvance=10 page=0 chnl=15\n"
                               "kernings count=1\n"
                               "kerning first=65  second=66  amount=-2";

} // namespace

TEST_F(BMFontConfigurationTest, LineEndsDoNotChangeTheResult)
{
    // The same file with "\n", with "\r\n", and without a final line end; the last line (a
    // kerning pair) must be read in every form.
    const std::string lf = kSmallFont;
    struct Variant {
        const char* name;
        std::string text;
    };
    const Variant variants[] = {
        {"no final line end", lf},
        {"final line end", lf + "\n"},
        {"CRLF", replaceAll(lf, "\n", "\r\n") + "\r\n"},
        {"CRLF, no final line end", replaceAll(lf, "\n", "\r\n")},
        {"blank lines between", replaceAll(lf, "\n", "\n\n")},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        GEBMFontConfiguration* font = parse(v.text);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->getCommonHeight(), 21);
        // "chars count=2" is the glyph count, not a glyph: only A and B are characters.
        EXPECT_EQ(font->getCharacterSet().size(), 2u);
        EXPECT_EQ(font->getFontDefinitions().size(), 2u);
        const _BMFontDef* a = font->fontDefForCharacter('A');
        ASSERT_NE(a, nullptr);
        EXPECT_FLOAT_EQ(a->rect.origin.x, 1.5f);
        EXPECT_FLOAT_EQ(a->rect.origin.y, 2.0f);
        EXPECT_FLOAT_EQ(a->rect.size.width, 10.0f);
        EXPECT_FLOAT_EQ(a->rect.size.height, 12.0f);
        EXPECT_EQ(a->xOffset, -1);
        EXPECT_EQ(a->yOffset, 3);
        EXPECT_EQ(a->xAdvance, 11);
        EXPECT_EQ(font->kerningAmountForKey(geBMFontKerningKey('A', 'B')), -2);
        EXPECT_EQ(font->kerningAmountForKey(geBMFontKerningKey('B', 'A')), 0);
        EXPECT_EQ(font->getAtlasName(), "small.png");
    }
}

TEST_F(BMFontConfigurationTest, PaddingIsReadTopRightBottomLeft)
{
    GEBMFontConfiguration* font = parse(kSmallFont);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getPadding().left, 4);
    EXPECT_EQ(font->getPadding().top, 1);
    EXPECT_EQ(font->getPadding().right, 2);
    EXPECT_EQ(font->getPadding().bottom, 3);

    GEBMFontConfiguration* without = parse("info face=\"x\" size=3 spacing=1,1\n");
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->getPadding().left, 0);
    EXPECT_EQ(without->getPadding().top, 0);
    EXPECT_EQ(without->getPadding().bottom, 0);

    GEBMFontConfiguration* partial = parse("info face=\"x\" padding=5,6\n");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->getPadding().top, 5);
    EXPECT_EQ(partial->getPadding().right, 6);
    EXPECT_EQ(partial->getPadding().bottom, 0);
    EXPECT_EQ(partial->getPadding().left, 0);
}

TEST_F(BMFontConfigurationTest, LineKindsAreDecidedByTheirPrefixInOrder)
{
    GEBMFontConfiguration* font = parse("chars count=99 id=7\n"    // the glyph count: no glyph 7
                                        "charset id=8 width=3\n"   // a "char" line after all
                                        "kernings count=1 first=1 second=2 amount=9\n"  // not a pair
                                        "kerning first=3 second=4 amount=5\n"
                                        "common base=3 lineHeight=9\n"  // not "common lineHeight"
                                        "info padding=1,1,1,1\n"        // not "info face"
                                        "# char id=9\n");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->fontDefForCharacter(7), nullptr);
    ASSERT_NE(font->fontDefForCharacter(8), nullptr);
    EXPECT_FLOAT_EQ(font->fontDefForCharacter(8)->rect.size.width, 3.0f);
    EXPECT_EQ(font->fontDefForCharacter(9), nullptr);
    EXPECT_EQ(font->getKerningCount(), 1u);
    EXPECT_EQ(font->kerningAmountForKey(geBMFontKerningKey(3, 4)), 5);
    EXPECT_EQ(font->getCommonHeight(), 0);
    EXPECT_EQ(font->getPadding().top, 0);
}

TEST_F(BMFontConfigurationTest, DuplicateIdsKeepBothLinesAndTheLaterWins)
{
    GEBMFontConfiguration* font = parse("char id=65 x=0 width=5 xadvance=6\n"
                                        "char id=65 x=10 width=7 xadvance=8\n"
                                        "kerning first=65 second=65 amount=1\n"
                                        "kerning first=65 second=65 amount=-4\n");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getFontDefinitions().size(), 2u);
    EXPECT_EQ(font->getCharacterSet().size(), 1u);
    EXPECT_EQ(font->getCharacterSet().count(65), 1u);
    ASSERT_NE(font->fontDefForCharacter(65), nullptr);
    EXPECT_EQ(font->fontDefForCharacter(65)->xAdvance, 8);
    EXPECT_EQ(font->kerningAmountForKey(geBMFontKerningKey(65, 65)), -4);
}

TEST_F(BMFontConfigurationTest, NumbersSaturateAndMissingFieldsReadZero)
{
    GEBMFontConfiguration* font =
        parse("common lineHeight=99999999999\n"
              "char id=99999999999 x=1e50 y=-1e50 width=nan height=abc xoffset=40000 yoffset=-40000 xadvance=12\n"
              "char id=-5 xadvance=99999999999999999999999\n"
              "char id=70\n"
              "kerning first=-1 second=65 amount=3\n"
              "kerning first=70000 second=131138 amount=99999999999\n"
              "kerning second=66\n");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getCommonHeight(), INT_MAX);

    const _BMFontDef* big = font->fontDefForCharacter(UINT_MAX);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->rect.origin.x, FLT_MAX);
    EXPECT_EQ(big->rect.origin.y, -FLT_MAX);
    EXPECT_EQ(big->rect.size.width, 0.0f);
    EXPECT_EQ(big->rect.size.height, 0.0f);
    EXPECT_EQ(big->xOffset, SHRT_MAX);
    EXPECT_EQ(big->yOffset, SHRT_MIN);
    EXPECT_EQ(big->xAdvance, 12);

    // A negative id cannot be a character: it reads as the smallest one.
    const _BMFontDef* negative = font->fontDefForCharacter(0);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->xAdvance, SHRT_MAX);

    const _BMFontDef* bare = font->fontDefForCharacter(70);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->rect.size.width, 0.0f);
    EXPECT_EQ(bare->xAdvance, 0);

    // The key is built on unsigned values: a negative first keeps its low 16 bits.
    EXPECT_EQ(font->kerningAmountForKey(0xFFFF0041u), 3);
    EXPECT_EQ(font->kerningAmountForKey(geBMFontKerningKey(0xFFFF, 65)), 3);
    EXPECT_EQ(font->kerningAmountForKey((70000u << 16) | (131138u & 0xFFFF)), INT_MAX);
    EXPECT_EQ(font->kerningAmountForKey(geBMFontKerningKey(0, 66)), 0);
}

TEST_F(BMFontConfigurationTest, PageImageIsFoundNextToTheFontFile)
{
    // Found through the search path in a sub-folder: the image is looked for beside it. A later
    // page line (of the one page) replaces an earlier one; a page line without quotes changes
    // nothing.
    testsupport::TempDir elsewhere;
    root.write("fonts/score.fnt", "page id=0 file=\"first.png\"\n"
                                  "page id=0 file=\"score.png\"\n"
                                  "page id=0 file=nothing.png\n"
                                  "char id=48 width=4\n");
    GEBMFontConfiguration* font = FNTConfigLoadFile("fonts/score.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getAtlasName(), inRoot("fonts/score.png"));

    std::string absolute = elsewhere.write("deep/down/label.fnt", "page id=0 file=\"label.png\"\n");
    GEBMFontConfiguration* other = FNTConfigLoadFile(absolute.c_str());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getAtlasName(), elsewhere.str() + "/deep/down/label.png");
}

// A label draws every glyph from one image: a font with glyphs on a page other than the drawn
// one would draw them from the wrong image, so it is refused with a log line. Declared pages
// that hold no glyph do not matter.
TEST_F(BMFontConfigurationTest, FontsWithGlyphsOnSeveralPagesAreRefused)
{
    struct Case {
        const char* name;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"one page", "page id=0 file=\"a.png\"\nchar id=65 page=0\nchar id=66\n", true},
        {"one page of another number", "page id=3 file=\"a.png\"\nchar id=65 page=3\n", true},
        {"two page lines, glyphs on page 0", "page id=0 file=\"a.png\"\npage id=1 file=\"b.png\"\nchar id=65 page=0\n",
         true},
        {"two page lines, a glyph on page 1",
         "page id=0 file=\"a.png\"\npage id=1 file=\"b.png\"\nchar id=65 page=0\nchar id=66 page=1\n", false},
        {"a glyph on a page with no line", "page id=0 file=\"a.png\"\nchar id=65 page=0\nchar id=66 page=1\n", false},
        {"glyphs on two pages, no page line", "char id=65 page=0\nchar id=66 page=1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        GEBMFontConfiguration* font = parse(c.text, "pages.fnt");
        EXPECT_EQ(font != nullptr, c.accepted);
        if (!c.accepted) {
            EXPECT_NE(log.all().find("pages.fnt uses 2 pages; only fonts of one page can be drawn"), std::string::npos)
                << log.all();
        }
    }
}

// The layout font tools write with "pages=2" and a second, empty page: every glyph is on page 0,
// so the font loads and draws from page 0's image, whichever page line comes last.
TEST_F(BMFontConfigurationTest, DeclaredEmptyPageLoadsWithPageZerosImage)
{
    root.write("fonts/two.fnt", "info face=\"Two\" size=16 padding=0,0,0,0 spacing=1,1\n"
                                "common lineHeight=18 base=14 scaleW=64 scaleH=64 pages=2 packed=0\n"
                                "page id=0 file=\"two_0.png\"\n"
                                "page id=1 file=\"two_1.png\"\n"
                                "chars count=2\n"
                                "char id=65 x=1 y=1 width=8 height=10 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n"
                                "char id=66 x=10 y=1 width=8 height=10 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n");
    GEBMFontConfiguration* font = FNTConfigLoadFile("fonts/two.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getAtlasName(), inRoot("fonts/two_0.png"));
    EXPECT_EQ(font->getCharacterSet().size(), 2u);
}

TEST_F(BMFontConfigurationTest, CacheReturnsOneConfigurationPerName)
{
    root.write("a.fnt", kSmallFont);
    GEBMFontConfiguration* first = FNTConfigLoadFile("a.fnt");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FNTConfigLoadFile("a.fnt"), first);
    // Keyed by the name as passed: another spelling of the same file is parsed again.
    GEBMFontConfiguration* byFullPath = FNTConfigLoadFile(inRoot("a.fnt").c_str());
    ASSERT_NE(byFullPath, nullptr);
    EXPECT_NE(byFullPath, first);

    first->retain();
    FNTConfigRemoveCache();
    GEBMFontConfiguration* again = FNTConfigLoadFile("a.fnt");
    EXPECT_NE(again, first);
    first->release();
}

TEST_F(BMFontConfigurationTest, UnreadableFilesGiveNoConfiguration)
{
    testsupport::LogCapture log;
    EXPECT_EQ(FNTConfigLoadFile("missing.fnt"), nullptr);
    EXPECT_NE(log.all().find("cannot read missing.fnt"), std::string::npos) << log.all();
    EXPECT_EQ(FNTConfigLoadFile(nullptr), nullptr);
    EXPECT_EQ(GEBMFontConfiguration::create("missing.fnt"), nullptr);
    // Nothing was cached for the failure: the file appearing later is found.
    root.write("missing.fnt", "char id=65\n");
    EXPECT_NE(FNTConfigLoadFile("missing.fnt"), nullptr);
}

TEST_F(BMFontConfigurationTest, FixtureFontFromTheFontTool)
{
    GEBMFontConfiguration* font = FNTConfigLoadFile(texttest::fixtureFont().c_str());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getCharacterSet().size(), 95u);
    EXPECT_EQ(font->getCommonHeight(), 19);
    EXPECT_EQ(font->kerningAmountForKey(geBMFontKerningKey('A', 'V')), -1);
    EXPECT_EQ(font->getAtlasName(), std::string(QUORVEL_FIXTURES_DIR) + "/fonts/DejaVuSans16.png");
    EXPECT_EQ(font->fontDefForCharacter(0xE9), nullptr);
}
