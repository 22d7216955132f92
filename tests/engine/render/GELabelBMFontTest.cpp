// The bitmap-font label on a real GL context: glyph sprites by tag, their reuse, relayout on
// width, alignment, scale and anchor changes, colour and opacity cascades, failing inits, and
// the pixels of drawn labels read back from the offscreen framebuffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/nodes/GENodeRGBA.h"
#include "engine/platform/GEImage.h"
#include "engine/render/GEBMFontConfiguration.h"
#include "engine/render/GELabelBMFont.h"
#include "engine/render/GESprite.h"
#include "engine/render/GETexture2D.h"
#include "tests/engine/render/TextTestSupport.h"

using namespace ge;
using texttest::LabelGLTest;
using texttest::Pixel;

namespace {

std::string narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// A label that reports its destruction.
class TrackedLabel : public GELabelBMFont {
public:
    explicit TrackedLabel(bool* destroyed) : m_destroyed(destroyed) {}
    ~TrackedLabel() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

class LabelBMFontTest : public LabelGLTest {
protected:
    void SetUp() override
    {
        LabelGLTest::SetUp();
        if (!surface)
            return;
        simpleFont = writeSimpleFont();
    }

    GELabelBMFont* simpleLabel(const char* text, float width = kGELabelAutomaticWidth,
                               GETextAlignment alignment = kGETextAlignmentLeft)
    {
        GELabelBMFont* label = GELabelBMFont::create(text, simpleFont.c_str(), width, alignment);
        EXPECT_NE(label, nullptr);
        return label;
    }

    std::string simpleFont;
};

} // namespace

TEST_F(LabelBMFontTest, FailingInitReleasesTheLabelItself)
{
    // Each failure must end the label exactly once: a leak or a second release would show under
    // AddressSanitizer, and the destructor must have run.
    std::string noPage = dir.write("nopage.fnt", texttest::simpleFontText("absent.png"));
    const std::string missingFont = dir.str() + "/absent.fnt";
    for (const std::string& font : {missingFont, noPage}) {
        SCOPED_TRACE(font);
        bool destroyed = false;
        auto* label = new TrackedLabel(&destroyed);
        EXPECT_FALSE(label->initWithString("abc", font.c_str()));
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(GELabelBMFont::create("abc", font.c_str()), nullptr);
    }
}

TEST_F(LabelBMFontTest, GlyphSpritesAreTaggedByTextPosition)
{
    GELabelBMFont* label = simpleLabel("AB\n\xC3\xA9" "C");  // "AB", a line break, é (missing), C
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(narrow(label->getLayoutString()), std::string("AB\n\xE9" "C"));
    for (int tag : {0, 1, 4}) {
        GESprite* sprite = glyph(label, tag);
        ASSERT_NE(sprite, nullptr) << tag;
        EXPECT_EQ(sprite->getZOrder(), tag);
        EXPECT_TRUE(sprite->isVisible());
    }
    // The line break and the missing character have no sprite.
    EXPECT_EQ(glyph(label, 2), nullptr);
    EXPECT_EQ(glyph(label, 3), nullptr);
    EXPECT_EQ(label->getChildrenCount(), 3u);
    EXPECT_TRUE(label->getContentSize().equals(GESize(20.0f, 40.0f)));
    // C follows the line break with no gap for é: the first glyph of the second line.
    EXPECT_FLOAT_EQ(glyph(label, 4)->getPositionX(), 5.0f);
    EXPECT_FLOAT_EQ(glyph(label, 4)->getPositionY(), 12.0f);
}

TEST_F(LabelBMFontTest, SpritesAreReusedByTagAndHiddenNeverRemoved)
{
    GELabelBMFont* label = simpleLabel("ABC");
    ASSERT_NE(label, nullptr);
    GESprite* sprites[3] = {glyph(label, 0), glyph(label, 1), glyph(label, 2)};

    label->setString("ABC");
    for (int tag = 0; tag < 3; tag++)
        EXPECT_EQ(glyph(label, tag), sprites[tag]);

    label->setString("V");
    EXPECT_EQ(label->getChildrenCount(), 3u);
    EXPECT_EQ(glyph(label, 0), sprites[0]);
    EXPECT_TRUE(sprites[0]->isVisible());
    EXPECT_FALSE(sprites[1]->isVisible());
    EXPECT_FALSE(sprites[2]->isVisible());
    // The reused sprite shows V's part of the image.
    EXPECT_FLOAT_EQ(sprites[0]->getTextureRect().origin.x, 30.0f);

    // A line break where a glyph was: that sprite stays hidden, the others come back.
    label->setString("A\nC");
    EXPECT_TRUE(sprites[0]->isVisible());
    EXPECT_FALSE(sprites[1]->isVisible());
    EXPECT_TRUE(sprites[2]->isVisible());
    EXPECT_EQ(label->getChildrenCount(), 3u);

    // An empty text hides everything and keeps the size of the text before it.
    GESize before = label->getContentSize();
    label->setString("");
    EXPECT_FALSE(sprites[0]->isVisible());
    EXPECT_TRUE(label->getContentSize().equals(before));
    EXPECT_STREQ(label->getString(), "");
}

TEST_F(LabelBMFontTest, WidthAlignmentScaleAndAnchorLayTheLabelOutAgain)
{
    GELabelBMFont* label = simpleLabel("W W W", 100.0f, kGETextAlignmentLeft);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(narrow(label->getLayoutString()), "W W\nW");
    EXPECT_STREQ(label->getString(), "W W W");
    EXPECT_TRUE(label->getContentSize().equals(GESize(85.0f, 40.0f)));
    // Tags follow the laid-out text: the third W is position 4, after the inserted line break.
    ASSERT_NE(glyph(label, 4), nullptr);
    EXPECT_FLOAT_EQ(glyph(label, 4)->getPositionX(), 20.0f);

    label->setAlignment(kGETextAlignmentRight);
    EXPECT_FLOAT_EQ(glyph(label, 4)->getPositionX(), 65.0f);
    EXPECT_FLOAT_EQ(glyph(label, 2)->getPositionX(), 65.0f);

    label->setAlignment(kGETextAlignmentCenter);
    EXPECT_FLOAT_EQ(glyph(label, 4)->getPositionX(), 42.5f);

    label->setWidth(kGELabelAutomaticWidth);
    EXPECT_EQ(narrow(label->getLayoutString()), "W W W");

    // The width is measured after the label's scale.
    label->setWidth(100.0f);
    label->setScale(2.0f);
    EXPECT_EQ(narrow(label->getLayoutString()), "W\nW\nW");
    label->setScaleX(1.0f);
    EXPECT_EQ(narrow(label->getLayoutString()), "W W\nW");

    // Setting the text again with the same width wraps the new text.
    label->setString("aaaaaaaaaaaaaaa");
    EXPECT_EQ(narrow(label->getLayoutString()), "aaaaaaaaaaaaaaa");
    label->setLineBreakWithoutSpace(true);
    EXPECT_EQ(narrow(label->getLayoutString()), "aaaaaaaaaa\naaaaa");

    // A changed anchor lays out again (glyph positions do not depend on it).
    label->setString("M");
    label->setAnchorPoint(GEPoint(0.0f, 0.0f));
    EXPECT_EQ(narrow(label->getLayoutString()), "M");
    EXPECT_TRUE(label->getAnchorPoint().equals(GEPoint(0.0f, 0.0f)));
}

TEST_F(LabelBMFontTest, TextSettersAndGetters)
{
    GELabelBMFont* label = simpleLabel(nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "");
    EXPECT_EQ(label->getChildrenCount(), 0u);
    EXPECT_EQ(label->getAlignment(), kGETextAlignmentLeft);
    EXPECT_TRUE(label->getAnchorPoint().equals(GEPoint(0.5f, 0.5f)));

    label->setCString("AB");
    EXPECT_STREQ(label->getString(), "AB");
    // Without an update the text is placed as it is; the label's own text stays.
    label->setString(u"ABC", false);
    EXPECT_EQ(narrow(label->getLayoutString()), "ABC");
    EXPECT_STREQ(label->getString(), "AB");
    EXPECT_TRUE(label->getContentSize().equals(GESize(30.0f, 20.0f)));
    label->setString(u"V", true);
    EXPECT_EQ(narrow(label->getLayoutString()), "V");
    label->setString(static_cast<const char*>(nullptr));
    EXPECT_STREQ(label->getString(), "");

    EXPECT_EQ(label->kerningAmountForFirst('A', 'V'), -2);
    EXPECT_EQ(label->kerningAmountForFirst('V', 'A'), -3);
    EXPECT_EQ(label->kerningAmountForFirst('A', 'A'), 0);

    // Without a font: an empty texture and nothing placed.
    GELabelBMFont* bare = GELabelBMFont::create();
    ASSERT_NE(bare, nullptr);
    bare->setString("abc");
    EXPECT_EQ(bare->getChildrenCount(), 0u);
    EXPECT_STREQ(bare->getString(), "abc");
}

TEST_F(LabelBMFontTest, ColourAndOpacityCascadeToEveryGlyph)
{
    GENodeRGBA* parent = GENodeRGBA::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor(ge3(128, 255, 255));
    GELabelBMFont* label = simpleLabel("AB");
    ASSERT_NE(label, nullptr);
    parent->addChild(label);

    label->setOpacity(128);
    label->setColor(ge3(255, 128, 0));
    EXPECT_EQ(label->getOpacity(), 128);
    EXPECT_EQ(label->getDisplayedOpacity(), 64);
    EXPECT_TRUE(label->getColor() == ge3(255, 128, 0));
    EXPECT_TRUE(label->getDisplayedColor() == ge3(128, 128, 0));

    // Glyphs made after the change start from the label's displayed values too.
    label->setString("ABVA");
    for (int tag = 0; tag < 4; tag++) {
        SCOPED_TRACE(tag);
        GESprite* sprite = glyph(label, tag);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getDisplayedOpacity(), 64);
        EXPECT_TRUE(sprite->getDisplayedColor() == ge3(128, 128, 0));
        // The page is premultiplied: the vertex colour is premultiplied by the opacity too.
        EXPECT_TRUE(sprite->isOpacityModifyRGB());
        EXPECT_EQ(sprite->getQuad().tl.colors.a, 64);
        EXPECT_EQ(sprite->getQuad().tl.colors.r, 128 * 64 / 255);
    }

    // The parent's change reaches the glyphs through the label.
    parent->setOpacity(255);
    EXPECT_EQ(label->getDisplayedOpacity(), 128);
    EXPECT_EQ(glyph(label, 3)->getDisplayedOpacity(), 128);

    // Without cascading the label's own value is all that counts, and nothing is passed on.
    label->setCascadeOpacityEnabled(false);
    label->setOpacity(200);
    EXPECT_EQ(label->getDisplayedOpacity(), 200);
    EXPECT_EQ(glyph(label, 0)->getDisplayedOpacity(), 128);

    label->setOpacityModifyRGB(false);
    EXPECT_FALSE(glyph(label, 1)->isOpacityModifyRGB());
}

TEST_F(LabelBMFontTest, FixtureFontKerningAndMissingGlyph)
{
    GEBMFontConfiguration* font = FNTConfigLoadFile(texttest::fixtureFont().c_str());
    ASSERT_NE(font, nullptr);
    const _BMFontDef* a = font->fontDefForCharacter('A');
    const _BMFontDef* v = font->fontDefForCharacter('V');
    ASSERT_TRUE(a && v);
    const int kerning = font->kerningAmountForKey(geBMFontKerningKey('A', 'V'));
    ASSERT_EQ(kerning, -1);

    GELabelBMFont* label = GELabelBMFont::create("AV", texttest::fixtureFont().c_str());
    ASSERT_NE(label, nullptr);
    float vX = a->xAdvance + kerning + v->xOffset + v->rect.size.width / 2.0f;
    EXPECT_FLOAT_EQ(glyph(label, 1)->getPositionX(), vX);
    EXPECT_FLOAT_EQ(label->getContentSize().width, float(a->xAdvance + kerning + v->xAdvance));
    EXPECT_FLOAT_EQ(label->getContentSize().height, float(font->getCommonHeight()));

    // é is not in the font: V keeps its place and its kerning with A.
    label->setString("A\xC3\xA9V");
    GESprite* unused = glyph(label, 1);
    EXPECT_TRUE(!unused || !unused->isVisible()) << "V's sprite of before stays, hidden";
    ASSERT_NE(glyph(label, 2), nullptr);
    EXPECT_FLOAT_EQ(glyph(label, 2)->getPositionX(), vX);
}

TEST_F(LabelBMFontTest, DrawnGlyphsMatchTheFontImage)
{
    GELabelBMFont* label = GELabelBMFont::create("H", texttest::fixtureFont().c_str());
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(GEPoint(0.0f, 0.0f));
    label->setPosition(GEPoint(10.0f, 10.0f));
    GEBMFontConfiguration* font = label->getConfiguration();
    const _BMFontDef* h = font->fontDefForCharacter('H');
    ASSERT_NE(h, nullptr);

    GEImage* page = new GEImage();
    ASSERT_TRUE(page->initWithImageFile(font->getAtlasName().c_str()));
    auto pageAlpha = [&](int x, int y) { return int(page->getData()[(size_t(y) * page->getWidth() + x) * 4 + 3]); };

    // The glyph's box on the screen (y up), from its centre and size.
    GESprite* sprite = glyph(label, 0);
    const int width = int(h->rect.size.width);
    const int height = int(h->rect.size.height);
    const int left = int(10.0f + sprite->getPositionX() - width / 2.0f);
    const int bottom = int(10.0f + sprite->getPositionY() - height / 2.0f);

    struct Tint {
        const char* name;
        _geColor3B colour;
        unsigned char opacity;
    };
    const Tint tints[] = {{"white", geWHITE, 255}, {"red", ge3(255, 0, 0), 255}, {"half", geWHITE, 128}};
    for (const Tint& tint : tints) {
        SCOPED_TRACE(tint.name);
        label->setColor(tint.colour);
        label->setOpacity(tint.opacity);
        draw(label);
        int mismatches = 0;
        for (int row = 0; row < height; row++) {
            for (int column = 0; column < width; column++) {
                int alpha = pageAlpha(int(h->rect.origin.x) + column, int(h->rect.origin.y) + row);
                int expected = alpha * tint.opacity / 255;
                Pixel p = pixel(left + column, bottom + height - 1 - row);
                int expectedRed = expected * tint.colour.r / 255;
                int expectedGreen = expected * tint.colour.g / 255;
                if (std::abs(p[0] - expectedRed) > 2 || std::abs(p[1] - expectedGreen) > 2)
                    mismatches++;
            }
        }
        EXPECT_EQ(mismatches, 0);
        // Nothing is drawn outside the glyph's box.
        int all = litPixels(0, 0, kWidth, kHeight);
        EXPECT_EQ(all, litPixels(left, bottom, left + width, bottom + height));
        EXPECT_GT(all, 20);
    }
    page->release();
}

// A font that declares a second page but keeps every glyph on page 0 (as font tools write it)
// makes a label that draws from page 0's image, even though the empty page's image is absent.
TEST_F(LabelBMFontTest, FontWithAnEmptySecondPageDraws)
{
    std::string text = texttest::simpleFontText("simple.png");
    const std::string pageLine = "page id=0 file=\"simple.png\"\n";
    text.replace(text.find(pageLine), pageLine.size(), pageLine + "page id=1 file=\"simple_1.png\"\n");
    text.replace(text.find("pages=1"), 7, "pages=2");
    std::string font = dir.write("twopages.fnt", text);
    GELabelBMFont* label = GELabelBMFont::create("A", font.c_str());
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(GEPoint(0.0f, 0.0f));
    label->setPosition(GEPoint(10.0f, 10.0f));
    draw(label);
    // The whole white 10 x 16 glyph, inside the label's box (10 wide, one line of 20 high).
    EXPECT_EQ(litPixels(0, 0, kWidth, kHeight, 200), 160);
    EXPECT_EQ(litPixels(10, 10, 20, 30, 200), 160);
}

TEST_F(LabelBMFontTest, DrawnLinesFollowTheAlignment)
{
    // Two lines of different lengths in a label placed with its left edge at x = 20: lines end
    // together (right), share a centre (centre) or start together (left).
    GELabelBMFont* label = GELabelBMFont::create("Hi\nHello there", texttest::fixtureFont().c_str());
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(GEPoint(0.0f, 0.0f));
    label->setPosition(GEPoint(20.0f, 20.0f));
    const int lineHeight = label->getConfiguration()->getCommonHeight();
    const int top = 20 + 2 * lineHeight;
    const int middle = 20 + lineHeight;

    for (GETextAlignment alignment : {kGETextAlignmentLeft, kGETextAlignmentCenter, kGETextAlignmentRight}) {
        SCOPED_TRACE(int(alignment));
        label->setAlignment(alignment);
        draw(label);
        int firstLeft, firstRight, secondLeft, secondRight;
        ASSERT_GT(litPixels(0, middle, kWidth, top, 40, &firstLeft, &firstRight), 0);
        ASSERT_GT(litPixels(0, 20, kWidth, middle, 40, &secondLeft, &secondRight), 0);
        EXPECT_LT(firstRight - firstLeft, secondRight - secondLeft);
        switch (alignment) {
        case kGETextAlignmentLeft:
            EXPECT_NEAR(firstLeft, secondLeft, 1);
            break;
        case kGETextAlignmentCenter:
            EXPECT_NEAR(firstLeft + firstRight, secondLeft + secondRight, 3);
            break;
        case kGETextAlignmentRight:
            EXPECT_NEAR(firstRight, secondRight, 2);
            break;
        }
    }
}
