/*
 * Lays out text in a bitmap font as one sprite per glyph under a sprite batch node. setString
 * converts UTF-8 to UTF-16 and keeps the result as m_sInitialString. updateLabel then places it
 * unbroken into m_sString, rewraps it to m_fWidth from the placed sprites' positions when the
 * width is positive, and shifts each line for alignment. createFontChars turns the layout from
 * geBMFontPlaceGlyphs into sprites, reusing those in m_glyphSprites by position after every child
 * has been hidden. The width, alignment, line-break, scale and anchor setters each rerun
 * updateLabel, while colour and opacity are pushed down to the glyph sprites.
 */
#include "engine/render/GELabelBMFont.h"

#include <cstring>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GENodeRGBA.h"
#include "engine/render/GEBMFontConfiguration.h"
#include "engine/render/GESprite.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureAtlas.h"
#include "engine/render/GETextureCache.h"
#include "engine/render/GEUnicode.h"
#include "host/system/Log.h"

namespace ge {

GELabelBMFont::GELabelBMFont()
    : m_pAlignment(kGETextAlignmentCenter), m_fWidth(kGELabelAutomaticWidth), m_pConfiguration(nullptr),
      m_bLineBreakWithoutSpaces(false), m_tImageOffset(GEPointZero), m_cDisplayedOpacity(255), m_cRealOpacity(255),
      m_tDisplayedColor(geWHITE), m_tRealColor(geWHITE), m_bCascadeColorEnabled(true), m_bCascadeOpacityEnabled(true),
      m_bIsOpacityModifyRGB(false)
{
}

GELabelBMFont::~GELabelBMFont()
{
    // Each entry of m_glyphSprites holds its own retain, taken in createFontChars, separate from
    // the child list's reference.
    for (GESprite* sprite : m_glyphSprites)
        GE_SAFE_RELEASE(sprite);
    GE_SAFE_RELEASE(m_pConfiguration);
}

GELabelBMFont* GELabelBMFont::create()
{
    auto* label = new GELabelBMFont();
    // No release here: initWithString releases the label itself before returning false.
    if (!label->init())
        return nullptr; // init released it
    label->autorelease();
    return label;
}

GELabelBMFont* GELabelBMFont::create(const char* str, const char* fntFile, float width, GETextAlignment alignment,
                                     const GEPoint& imageOffset)
{
    auto* label = new GELabelBMFont();
    if (!label->initWithString(str, fntFile, width, alignment, imageOffset))
        return nullptr; // initWithString released it
    label->autorelease();
    return label;
}

void GELabelBMFont::purgeCachedData()
{
    FNTConfigRemoveCache();
}

bool GELabelBMFont::init()
{
    return initWithString(nullptr, nullptr, kGELabelAutomaticWidth, kGETextAlignmentLeft, GEPointZero);
}

bool GELabelBMFont::initWithString(const char* theString, const char* fntFile, float width,
                                   GETextAlignment alignment, const GEPoint& imageOffset)
{
    GETexture2D* texture = nullptr;
    if (fntFile) {
        GEBMFontConfiguration* configuration = FNTConfigLoadFile(fntFile);
        if (!configuration) {
            host::platformLog("engine: bitmap font label: cannot load the font %s", fntFile);
            release();
            return false;
        }
        // The new configuration is retained before the old one is released, so reloading the same
        // font does not free it in between.
        configuration->retain();
        GE_SAFE_RELEASE(m_pConfiguration);
        m_pConfiguration = configuration;
        m_sFntFile = fntFile;

        texture = GETextureCache::sharedTextureCache()->addImage(m_pConfiguration->getAtlasName().c_str());
        if (!texture) {
            host::platformLog("engine: bitmap font label: cannot load the image %s of the font %s",
                              m_pConfiguration->getAtlasName().c_str(), fntFile);
            release();
            return false;
        }
    } else {
        // Without a font, the batch is given an empty texture and m_pConfiguration is left as it
        // was.
        texture = new GETexture2D();
        texture->autorelease();
    }

    const char* text = theString ? theString : "";
    // One quad per byte is room enough for the text (29, the default, for an empty one).
    size_t byteLength = std::strlen(text);
    unsigned int capacity =
        byteLength > kGETextureAtlasMaxQuads ? kGETextureAtlasMaxQuads : static_cast<unsigned int>(byteLength);
    if (!GESpriteBatchNode::initWithTexture(texture, capacity)) {
        host::platformLog("engine: bitmap font label: cannot make its sprite batch");
        release();
        return false;
    }

    // Reset so that a re-initialised label starts white and fully opaque, with cascading on.
    m_fWidth = width;
    m_pAlignment = alignment;
    m_cDisplayedOpacity = m_cRealOpacity = 255;
    m_tDisplayedColor = m_tRealColor = geWHITE;
    m_bCascadeOpacityEnabled = true;
    m_bCascadeColorEnabled = true;
    setContentSize(GESizeZero);
    // Glyph sprites made later copy this flag, which follows whether the font image has
    // premultiplied alpha.
    m_bIsOpacityModifyRGB = m_pobTextureAtlas->getTexture()->hasPremultipliedAlpha();
    setAnchorPoint(GEPoint(0.5f, 0.5f));
    m_tImageOffset = imageOffset;

    // Comes last, because setString lays out with the width, alignment and offset set above.
    setString(text, true);
    return true;
}

// --- Text ---------------------------------------------------------------------------------------

void GELabelBMFont::setString(const char* newString)
{
    setString(newString, true);
}

void GELabelBMFont::setCString(const char* label)
{
    setString(label);
}

void GELabelBMFont::setString(const char* newString, bool needUpdateLabel)
{
    const char* text = newString ? newString : "";
    // Converted before it is kept: text may be the label's own getString().
    geUTF8ToUTF16(text, std::strlen(text), m_scratchUnits);
    if (needUpdateLabel)
        m_sInitialStringUTF8.assign(text);
    // setStringUnits copies m_scratchUnits into m_sInitialString or m_sString before the wrapping
    // pass reuses it as output.
    setStringUnits(m_scratchUnits, needUpdateLabel);
}

void GELabelBMFont::setString(const char16_t* newString, bool needUpdateLabel)
{
    // This UTF-16 path leaves m_sInitialStringUTF8 untouched, so getString keeps returning the
    // last UTF-8 text.
    std::u16string units = newString ? std::u16string(newString, static_cast<size_t>(ge_wcslen(newString)))
                                     : std::u16string();
    setStringUnits(units, needUpdateLabel);
}

void GELabelBMFont::setStringUnits(const std::u16string& units, bool needUpdateLabel)
{
    if (needUpdateLabel)
        m_sInitialString = units;
    else
        m_sString = units;
    // Every child is hidden first; createFontChars then shows only the positions the new layout
    // places.
    hideAllChildren();
    // With needUpdateLabel this places the text laid out last; updateLabel then places the new one.
    createFontChars();
    if (needUpdateLabel)
        updateLabel();
}

const char* GELabelBMFont::getString() const
{
    return m_sInitialStringUTF8.c_str();
}

void GELabelBMFont::hideAllChildren()
{
    if (!m_pChildren)
        return;
    for (GEObject* object : *m_pChildren)
        static_cast<GENode*>(object)->setVisible(false);
}

GESprite* GELabelBMFont::glyphSpriteAt(unsigned int index) const
{
    if (index >= m_glyphSprites.size())
        return nullptr;
    GESprite* sprite = m_glyphSprites[index];
    // A sprite taken out of the label (or given another tag) is no longer its glyph.
    if (!sprite || sprite->getParent() != this || sprite->getTag() != static_cast<int>(index))
        return nullptr;
    return sprite;
}

void GELabelBMFont::createFontChars()
{
    // When nothing is placed, the sprites stay hidden and the content size keeps its old value.
    geBMFontPlaceGlyphs(m_pConfiguration, m_sString, m_tImageOffset,
                        GEDirector::sharedDirector()->getContentScaleFactor(), m_placement);
    if (!m_placement.placed)
        return;

    GETexture2D* texture = m_pobTextureAtlas->getTexture();
    unsigned int refused = 0;
    for (const GEBMFontGlyphPlacement& glyph : m_placement.glyphs) {
        GESprite* sprite = glyphSpriteAt(glyph.index);
        if (sprite) {
            sprite->setVisible(true);
        } else {
            // This counts every descendant of the batch, so glyphs beyond kGETextureAtlasMaxQuads
            // sprites are skipped and counted as refused.
            if (m_pobDescendants->count() >= kGETextureAtlasMaxQuads) {
                refused++;
                continue;
            }
            sprite = new GESprite();
            if (!sprite->initWithTexture(texture, glyph.rect)) {
                sprite->release();
                refused++;
                continue;
            }
            // Tag and z order are both the position, which glyphSpriteAt later checks.
            int tag = static_cast<int>(glyph.index);
            addChild(sprite, tag, tag);
            // addChild may refuse the sprite, so whether it became a child is read back. The
            // creation reference is then dropped either way, which leaves a kept sprite held by
            // the child list.
            bool added = sprite->getParent() == this;
            sprite->release();
            if (!added) {
                refused++;
                continue;
            }
            // The table grows with null holes to reach this position; any earlier sprite at the
            // position is released before it is replaced.
            if (glyph.index >= m_glyphSprites.size())
                m_glyphSprites.resize(glyph.index + 1, nullptr);
            sprite->retain();
            GE_SAFE_RELEASE(m_glyphSprites[glyph.index]);
            m_glyphSprites[glyph.index] = sprite;

            // A new sprite takes the label's current colour state directly, since it missed the
            // earlier cascades.
            sprite->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
            sprite->updateDisplayedColor(m_tDisplayedColor);
            sprite->updateDisplayedOpacity(m_cDisplayedOpacity);
        }
        // Reused sprites are also reset to this glyph's rect and position, because the same
        // position may now hold a different character.
        sprite->setTextureRect(glyph.rect, false, glyph.rect.size);
        sprite->setPosition(glyph.position);
    }
    if (refused > 0)
        host::platformLog("engine: bitmap font label: %u glyphs not shown (a label holds at most %u)", refused,
                          kGETextureAtlasMaxQuads);
    setContentSize(m_placement.contentSize);
}

int GELabelBMFont::kerningAmountForFirst(unsigned short first, unsigned short second) const
{
    return geBMFontKerningAmount(m_pConfiguration, first, second);
}

void GELabelBMFont::collectGlyphBoxes()
{
    // One box per UTF-16 unit of the laid-out text; positions without a visible sprite, whether
    // hidden or never placed, are marked absent.
    m_boxes.resize(m_sString.size());
    for (size_t i = 0; i < m_sString.size(); i++) {
        GEBMFontGlyphBox& box = m_boxes[i];
        GESprite* sprite = glyphSpriteAt(static_cast<unsigned int>(i));
        box.present = sprite && sprite->isVisible();
        if (!box.present)
            continue;
        box.x = sprite->getPositionX();
        box.width = sprite->getContentSize().width;
        box.anchorX = sprite->getAnchorPoint().x;
    }
}

void GELabelBMFont::updateLabel()
{
    // Step 1: the text as it is, unbroken.
    setStringUnits(m_sInitialString, false);

    // Step 2: break it again to fit the width.
    if (m_fWidth > 0.0f) {
        collectGlyphBoxes();
        // Wrapping reads the current placement and the horizontal scale, and writes the broken
        // text into m_scratchUnits, which is then placed again as the laid-out text.
        geBMFontWrapText(m_sString, m_boxes, getScaleX(), m_fWidth, m_bLineBreakWithoutSpaces, m_scratchUnits,
                         &m_wrapScratch);
        setStringUnits(m_scratchUnits, false);
    }

    // Step 3: move each line within the label's width.
    if (m_pAlignment != kGETextAlignmentLeft) {
        // Boxes are collected again because wrapping moved the sprites.
        collectGlyphBoxes();
        // Shifts are computed against the content width set by the last placement.
        geBMFontLineShifts(m_sString, m_boxes, m_pAlignment, getContentSize().width, m_shifts);
        for (size_t i = 0; i < m_shifts.size(); i++) {
            // Absent positions are skipped, which also keeps glyphSpriteAt from returning null
            // below.
            if (!m_boxes[i].present)
                continue;
            GESprite* sprite = glyphSpriteAt(static_cast<unsigned int>(i));
            sprite->setPosition(sprite->getPosition() + GEPoint(m_shifts[i], 0.0f));
        }
    }
}

void GELabelBMFont::setAlignment(GETextAlignment alignment)
{
    m_pAlignment = alignment;
    updateLabel();
}

void GELabelBMFont::setWidth(float width)
{
    m_fWidth = width;
    updateLabel();
}

void GELabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    m_bLineBreakWithoutSpaces = breakWithoutSpace;
    updateLabel();
}

// --- Transform ----------------------------------------------------------------------------------

void GELabelBMFont::setScale(float scale)
{
    GESpriteBatchNode::setScale(scale);
    updateLabel();
}

void GELabelBMFont::setScaleX(float scaleX)
{
    GESpriteBatchNode::setScaleX(scaleX);
    updateLabel();
}

void GELabelBMFont::setScaleY(float scaleY)
{
    GESpriteBatchNode::setScaleY(scaleY);
    updateLabel();
}

void GELabelBMFont::setAnchorPoint(const GEPoint& anchorPoint)
{
    // An unchanged anchor point skips the relayout.
    if (anchorPoint.equals(m_obAnchorPoint))
        return;
    GESpriteBatchNode::setAnchorPoint(anchorPoint);
    updateLabel();
}

// --- Colour and opacity -------------------------------------------------------------------------

void GELabelBMFont::setColor(const _geColor3B& color)
{
    // Both real and displayed colour are set; with cascading on, the displayed colour is then
    // recomputed from the parent's and passed to the glyph sprites.
    m_tDisplayedColor = m_tRealColor = color;
    if (m_bCascadeColorEnabled)
        updateDisplayedColor(geParentColorForCascade(m_pParent));
}

void GELabelBMFont::updateDisplayedColor(const _geColor3B& parentColor)
{
    // Each channel combines the parent's value with the label's own through geMultiplyChannel
    // before cascading to the children.
    m_tDisplayedColor.r = geMultiplyChannel(parentColor.r, m_tRealColor.r);
    m_tDisplayedColor.g = geMultiplyChannel(parentColor.g, m_tRealColor.g);
    m_tDisplayedColor.b = geMultiplyChannel(parentColor.b, m_tRealColor.b);
    geCascadeColorToChildren(this, m_tDisplayedColor);
}

void GELabelBMFont::setOpacity(unsigned char opacity)
{
    // Same scheme as setColor, applied to opacity.
    m_cDisplayedOpacity = m_cRealOpacity = opacity;
    if (m_bCascadeOpacityEnabled)
        updateDisplayedOpacity(geParentOpacityForCascade(m_pParent));
}

void GELabelBMFont::updateDisplayedOpacity(unsigned char parentOpacity)
{
    m_cDisplayedOpacity = geMultiplyChannel(parentOpacity, m_cRealOpacity);
    geCascadeOpacityToChildren(this, m_cDisplayedOpacity);
}

void GELabelBMFont::setOpacityModifyRGB(bool isOpacityModifyRGB)
{
    m_bIsOpacityModifyRGB = isOpacityModifyRGB;
    if (!m_pChildren)
        return;
    for (GEObject* object : *m_pChildren) {
        // Only children that implement the colour protocol take the flag.
        if (auto* child = dynamic_cast<GERGBAProtocol*>(object))
            child->setOpacityModifyRGB(isOpacityModifyRGB);
    }
}

} // namespace ge
