#pragma once
// One bitmap font of the game: the face, size, colours, shadow, stroke and gradient with which its
// sheet was drawn. The sheet itself ships prebuilt as "data/fonts/RZModelFont_ID<id>.fnt"; the
// game only makes labels from it. The attributes serve the editing of the data.
#include <string>

#include "engine/base/GETypes.h"
#include "game/model/RZModel.h"

namespace ge {
class GELabelBMFont;
}

class RZModelFont : public RZModel {
public:
    // Colours on a 0 to 255 scale per component.
    static const ge::_geColor4F DefaultFillColor;
    static const ge::_geColor4F DefaultGradientColor;
    static const ge::_geColor4F DefaultStrokeColor;
    static const ge::_geColor4F DefaultShadowColor;

    RZModelFont();

    // A new label of this font showing "0": left aligned, automatic width, anchor (0, 0.5). The
    // CALLER OWNS it (count 1, not autoreleased). Null when the font file is missing or unreadable.
    ge::GELabelBMFont* getLabelFont() const;
    // The font description file the labels are made from ("data/fonts/RZModelFont_ID<id>.fnt").
    std::string fontFile() const;

private:
    RZPAttributeString* m_pFontName;
    RZPAttributeFloat* m_pFontSize;
    RZPAttributePoint* m_pShadowOffset;
    RZPAttributePoint* m_pCanvasSize;
    RZPAttributeFloat* m_pPadding;
    RZPAttributeFloat* m_pStrokeWidth;
    RZPAttributeColor* m_pMainColor;
    RZPAttributeColor* m_pGradientColor;
    RZPAttributeColor* m_pStrokeColor;
    RZPAttributeColor* m_pShadowColor;
    RZPAttributeBoolean* m_pDrawShadow;
    RZPAttributeBoolean* m_pDrawStroke;
    RZPAttributeBoolean* m_pDrawGradient;
};
