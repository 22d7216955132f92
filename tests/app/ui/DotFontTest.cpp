#include "app/ui/DotFont.h"

#include <gtest/gtest.h>

#include "app/ads/simulation/AdLabel.h"
#include "app/ui/OverlayImageView.h"
#include "app/ui/OverlayTextView.h"
#include "tests/app/ui/OverlayTestSupport.h"

namespace {

using app::ui::OverlayTextView;

class DotFontTest : public overlaytest::OverlayTest {};

// The shell writes with one dot font: an overlay text view and a simulated ad's label of the same
// text, at the same dot size, set the same dots for every character the ads write, the colon and
// the full stop of a countdown among them.
TEST_F(DotFontTest, AdLabelsAndOverlayTextSetTheSameDots)
{
    constexpr int kDot = 2;
    constexpr float kLeft = 10;
    const app::ui::OverlayColor white{1, 1, 1, 1};
    const char* const lines[] = {"ABCDEFGHIKLMNOPRST", "UVWXY0123456789", ":!.- SIMULATED AD"};
    struct Placed {
        std::string text;
        float textTop;
        float labelTop;
    };
    std::vector<Placed> placed;
    float top = 8;
    for (const char* line : lines) {
        auto text = std::make_shared<OverlayTextView>(line, float(kDot), white);
        text->setFrame({kLeft, top, text->frame().width, text->frame().height});
        overlay->addSubview(text);
        auto label = std::make_shared<app::ui::OverlayImageView>(app::ads::adLabelImage(line, kDot, white));
        const float labelTop = top + OverlayTextView::kGlyphHeight * kDot + 6;
        label->setFrame({kLeft, labelTop, label->frame().width, label->frame().height});
        overlay->addSubview(label);
        placed.push_back({line, top, labelTop});
        top = labelTop + OverlayTextView::kGlyphHeight * kDot + 10;
    }
    ASSERT_LT(top, kHeight);
    drawFrame();

    // The centre of a dot of a character: set when it is drawn bright.
    auto isSet = [&](float lineTop, size_t character, int row, int column) {
        const int x = int(kLeft) + int(character * (OverlayTextView::kGlyphWidth + 1) + size_t(column)) * kDot + kDot / 2;
        const int y = int(lineTop) + row * kDot + kDot / 2;
        return pixel(x, y)[0] > 128;
    };
    for (const Placed& line : placed) {
        for (size_t i = 0; i < line.text.size(); i++) {
            SCOPED_TRACE(testing::Message() << "'" << line.text[i] << "'");
            const app::ui::DotFontGlyph* glyph = app::ui::dotFontGlyph(line.text[i]);
            ASSERT_NE(glyph, nullptr);
            int dots = 0;
            for (int row = 0; row < OverlayTextView::kGlyphHeight; row++) {
                for (int column = 0; column < OverlayTextView::kGlyphWidth; column++) {
                    const bool inText = isSet(line.textTop, i, row, column);
                    EXPECT_EQ(isSet(line.labelTop, i, row, column), inText) << "row " << row << ", column " << column;
                    EXPECT_EQ(glyph->isSet(row, column), inText) << "row " << row << ", column " << column;
                    dots += inText ? 1 : 0;
                }
            }
            EXPECT_EQ(dots > 0, line.text[i] != ' ');
        }
    }
}

} // namespace
