#include "app/ui/OverlayTextView.h"

#include <gtest/gtest.h>

#include "tests/app/ui/OverlayTestSupport.h"

namespace {

using app::ui::OverlayTextView;

class OverlayTextViewTest : public overlaytest::OverlayTest {};

// Text is drawn dot by dot in its colour at its dot size: "1" has its stem in the middle column
// and nothing in its corners; the frame takes the text's size.
TEST_F(OverlayTextViewTest, DrawsTheGlyphsDotByDot)
{
    auto text = std::make_shared<OverlayTextView>("1", 4.0f, app::ui::OverlayColor{1, 0, 0, 1});
    EXPECT_FLOAT_EQ(text->frame().width, 5 * 4.0f);
    EXPECT_FLOAT_EQ(text->frame().height, 7 * 4.0f);
    text->setFrame({40, 40, text->frame().width, text->frame().height});
    overlay->addSubview(text);
    drawFrame();
    const overlaytest::Pixel background = pixel(5, 5);
    // The stem: dot column 2, rows 1 to 6.
    EXPECT_TRUE(overlaytest::near(pixel(40 + 2 * 4 + 2, 40 + 3 * 4 + 2), {255, 0, 0, 255}, 8));
    // The top-left and bottom-left corners are empty.
    EXPECT_TRUE(overlaytest::near(pixel(40 + 2, 40 + 2), background, 8));
    EXPECT_TRUE(overlaytest::near(pixel(40 + 2, 40 + 6 * 4 + 2), background, 8));
    // The foot: dot row 6, columns 1 to 3.
    EXPECT_TRUE(overlaytest::near(pixel(40 + 1 * 4 + 2, 40 + 6 * 4 + 2), {255, 0, 0, 255}, 8));
}

TEST(OverlayTextView, MeasuresAndKnowsItsGlyphs)
{
    EXPECT_FLOAT_EQ(OverlayTextView::measure("AB", 2).width, (5 + 1 + 5) * 2.0f);
    EXPECT_FLOAT_EQ(OverlayTextView::measure("", 2).width, 0.0f);
    EXPECT_TRUE(OverlayTextView::hasGlyph('a'));
    EXPECT_TRUE(OverlayTextView::hasGlyph('7'));
    EXPECT_FALSE(OverlayTextView::hasGlyph('\x7f'));
    EXPECT_FALSE(OverlayTextView::hasGlyph('~'));
}

} // namespace
