#pragma once
// A bitmap font of the game (".fnt" in the text form, with its one page image) for the shell's own
// overlay views, so that they write in the game's lettering rather than the built-in dot font.
// Lines of text are drawn once into a picture in the font's own colours. Main thread only.
#include <memory>
#include <string>

#include "engine/base/GERetained.h"

#include "app/ui/OverlayImage.h"
#include "host/image/ImageDecoder.h"

namespace ge {
class GEBMFontConfiguration;
}

namespace app::ui {

class OverlayFont {
public:
    // Reads the font description (found as the engine's labels find it) and its page image. Null,
    // with a log line, when either cannot be read or the font has no glyphs.
    static std::shared_ptr<OverlayFont> load(const std::string& fntFile);

    ~OverlayFont();
    OverlayFont(const OverlayFont&) = delete;
    OverlayFont& operator=(const OverlayFont&) = delete;

    // Whether the font draws the character (a byte; characters beyond ASCII are never drawn).
    bool hasGlyph(char c) const;
    // The text's width in points for lines height points tall.
    float measure(const std::string& text, float height) const;
    // One line of text in a picture height points tall (the font's line height); characters the
    // font lacks are drawn as '?' (or left out when it has no '?'). Null for empty text.
    std::shared_ptr<OverlayImage> render(const std::string& text, float height) const;

private:
    OverlayFont() = default;
    // Pen positions in font pixels: the left edge of each drawn glyph's box is pen + xOffset.
    template <typename Visit> float layOut(const std::string& text, Visit visit) const;

    ge::GERetained<ge::GEBMFontConfiguration> m_configuration;
    host::DecodedImage m_page;
    int m_lineHeight = 0;
};

} // namespace app::ui
