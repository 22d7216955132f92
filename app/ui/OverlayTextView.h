#pragma once
// An overlay view that shows one line of text in a small built-in pixel font (5 x 7 dots per
// character, capitals, digits and common punctuation; small letters are shown as capitals and
// characters the font lacks as a box), so that the shell's own views (the leaderboard) can write
// without the game's fonts. The text is drawn into a picture when it changes, in the colour given,
// at `dotSize` points per dot, and the view's frame takes the text's size. Given a font of the game
// (OverlayFont), the view writes in that font instead, its lines `height` points tall.
#include <memory>
#include <string>

#include "app/ui/DotFont.h"
#include "app/ui/OverlayFont.h"
#include "app/ui/OverlayImage.h"
#include "app/ui/OverlayView.h"

namespace app::ui {

class OverlayTextView : public OverlayView {
public:
    static constexpr int kGlyphWidth = kDotFontGlyphWidth;
    static constexpr int kGlyphHeight = kDotFontGlyphHeight;
    // Dots between two characters.
    static constexpr int kGlyphSpacing = 1;

    explicit OverlayTextView(const std::string& text = {}, float dotSize = 2.0f,
                             const OverlayColor& colour = {1, 1, 1, 1});
    OverlayTextView(const std::string& text, std::shared_ptr<const OverlayFont> font, float height);

    void setText(const std::string& text);
    const std::string& text() const { return m_text; }
    // Whether the font has the character (small letters count as their capitals).
    static bool hasGlyph(char c);
    // The size in points that text takes at dotSize.
    static OverlaySize measure(const std::string& text, float dotSize);

protected:
    void drawContent(OverlayRenderer& renderer, const OverlayRect& rect, float alpha) override;
    bool hasContent() const override { return m_image != nullptr; }

private:
    void render();

    std::string m_text;
    float m_dotSize;
    OverlayColor m_colour;
    std::shared_ptr<const OverlayFont> m_font;
    float m_height = 0;
    std::shared_ptr<OverlayImage> m_image;
};

} // namespace app::ui
