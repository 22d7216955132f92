/*
 * Keeps the drawing settings of one bitmap font as editable attributes and makes labels from the
 * font's prebuilt description file. The file name depends only on the model's id, so getLabelFont
 * reads none of the attributes.
 */
#include "game/model/media/RZModelFont.h"

#include <string>

#include "engine/render/GELabelBMFont.h"

using namespace ge;

const _geColor4F RZModelFont::DefaultFillColor = {200.0f, 200.0f, 200.0f, 255.0f};
const _geColor4F RZModelFont::DefaultGradientColor = {100.0f, 100.0f, 100.0f, 255.0f};
const _geColor4F RZModelFont::DefaultStrokeColor = {255.0f, 255.0f, 255.0f, 255.0f};
const _geColor4F RZModelFont::DefaultShadowColor = {0.0f, 0.0f, 0.0f, 125.0f};

RZModelFont::RZModelFont() : RZModel("RZModelFont", "Default Font")
{
    m_pFontName = addStringAttribute("Font name", "Arial");
    m_pFontSize = addFloatAttribute("Font size", 60.0f);
    m_pShadowOffset = addPointAttribute("Shadow Offset", GEPoint(3.0f, -3.0f));
    m_pCanvasSize = addPointAttribute("Canvas size", GEPoint(512.0f, 512.0f));
    m_pPadding = addFloatAttribute("Padding", 4.0f);
    m_pStrokeWidth = addFloatAttribute("Stroke Width", 1.0f);
    m_pMainColor = addColorAttribute("Main Color", DefaultFillColor);
    m_pGradientColor = addColorAttribute("Gradient Color", DefaultGradientColor);
    m_pStrokeColor = addColorAttribute("Stroke Color", DefaultStrokeColor);
    m_pShadowColor = addColorAttribute("Shadow Color", DefaultShadowColor);
    m_pDrawShadow = addBooleanAttribute("Draw Shadow", false);
    m_pDrawStroke = addBooleanAttribute("Draw Stroke", false);
    m_pDrawGradient = addBooleanAttribute("Draw Gradient", true);
}

std::string RZModelFont::fontFile() const
{
    // The id is written as an int, so the model with id 7 uses "data/fonts/RZModelFont_ID7.fnt".
    return "data/fonts/RZModelFont_ID" + std::to_string(static_cast<int>(id())) + ".fnt";
}

GELabelBMFont* RZModelFont::getLabelFont() const
{
    const std::string file = fontFile();
    auto* label = new GELabelBMFont();
    // A label that cannot be made releases itself: nothing is left to release here.
    if (!label->initWithString("0", file.c_str(), kGELabelAutomaticWidth, kGETextAlignmentLeft, GEPoint(0.0f, 0.0f)))
        return nullptr;
    // The label is made showing "0" and then left aligned, with its anchor at (0, 0.5).
    label->setAlignment(kGETextAlignmentLeft);
    label->setAnchorPoint(GEPoint(0.0f, 0.5f));
    return label;
}
