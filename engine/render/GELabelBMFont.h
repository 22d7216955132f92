#pragma once
// Text drawn with a bitmap font: a sprite batch node whose children are one sprite per placed
// character, all cut from the font image and drawn with one call. The text is kept as UTF-16;
// glyphs are laid out line by line with the font's offsets, advances and kerning, optionally
// broken again to fit a width, and each line aligned left, centre or right within the label.
//
// The sprite of the character at position i of the laid-out text (positions count every UTF-16
// unit, line breaks included) has tag i and z order i. Sprites are kept when the text changes and
// reused by tag; those a shorter text does not need are hidden, never removed. Changing the text,
// width, alignment, anchor point or scale lays the label out again at once.
//
// The label is its own colour-and-opacity node: its displayed colour and opacity cascade to the
// glyph sprites.
#include <string>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/nodes/GERGBAProtocol.h"
#include "engine/render/GEBMFontLayout.h"
#include "engine/render/GELabelProtocol.h"
#include "engine/render/GESpriteBatchNode.h"

namespace ge {

class GEBMFontConfiguration;
class GESprite;

// Width of a label that never breaks its lines.
constexpr float kGELabelAutomaticWidth = -1.0f;

class GELabelBMFont : public GESpriteBatchNode, public GELabelProtocol, public GERGBAProtocol {
public:
    GELabelBMFont();
    ~GELabelBMFont() override;

    static GELabelBMFont* create();
    // An autoreleased label, or null when the font or its image cannot be loaded.
    static GELabelBMFont* create(const char* str, const char* fntFile, float width = kGELabelAutomaticWidth,
                                 GETextAlignment alignment = kGETextAlignmentLeft,
                                 const GEPoint& imageOffset = GEPointZero);
    // Empties the cache of parsed fonts.
    static void purgeCachedData();

    // A label without a font: an empty texture, nothing drawn.
    bool init() override;
    // On failure (the font or its image cannot be loaded, the batch cannot be made) the label
    // releases itself, ending the caller's creation reference, and returns false: the caller must
    // not release it again nor touch it.
    bool initWithString(const char* str, const char* fntFile, float width = kGELabelAutomaticWidth,
                        GETextAlignment alignment = kGETextAlignmentLeft, const GEPoint& imageOffset = GEPointZero);

    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setAnchorPoint(const GEPoint& anchorPoint) override;

    // The text, UTF-8; null counts as "". setString(text) = setString(text, true).
    void setString(const char* newString) override;
    // With needUpdateLabel the text becomes the label's text and the label is laid out again
    // (wrapping and alignment included); without, the text is only placed as it is.
    virtual void setString(const char* newString, bool needUpdateLabel);
    // The text as last set (before any wrapping).
    const char* getString() const override;
    virtual void setCString(const char* label);
    // Places the text, breaks it to the width (when the width is above 0) and aligns its lines.
    virtual void updateLabel();
    virtual void setAlignment(GETextAlignment alignment);
    virtual void setWidth(float width);
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);

    // Colour and opacity.
    bool isOpacityModifyRGB() const override { return m_bIsOpacityModifyRGB; }
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    unsigned char getOpacity() const override { return m_cRealOpacity; }
    unsigned char getDisplayedOpacity() const override { return m_cDisplayedOpacity; }
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    bool isCascadeOpacityEnabled() const override { return m_bCascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override { m_bCascadeOpacityEnabled = cascadeOpacityEnabled; }
    const _geColor3B& getColor() const override { return m_tRealColor; }
    const _geColor3B& getDisplayedColor() const override { return m_tDisplayedColor; }
    void setColor(const _geColor3B& color) override;
    void updateDisplayedColor(const _geColor3B& parentColor) override;
    bool isCascadeColorEnabled() const override { return m_bCascadeColorEnabled; }
    void setCascadeColorEnabled(bool cascadeColorEnabled) override { m_bCascadeColorEnabled = cascadeColorEnabled; }

    // The UTF-16 text (zero-terminated); with needUpdateLabel it becomes the label's text and is
    // laid out again, without it is placed as the laid-out text.
    virtual void setString(const char16_t* newString, bool needUpdateLabel);

    // Places the glyph sprites of the laid-out text (see GEBMFontLayout.h).
    void createFontChars();
    // The kerning amount of the pair, 0 when the font has none.
    int kerningAmountForFirst(unsigned short first, unsigned short second) const;

    GEBMFontConfiguration* getConfiguration() const { return m_pConfiguration; }
    const std::string& getFntFile() const { return m_sFntFile; }
    GETextAlignment getAlignment() const { return m_pAlignment; }
    float getWidth() const { return m_fWidth; }
    bool isLineBreakWithoutSpace() const { return m_bLineBreakWithoutSpaces; }
    const GEPoint& getImageOffset() const { return m_tImageOffset; }
    // The text as laid out: the last text set, with the line breaks that wrapping put in.
    const std::u16string& getLayoutString() const { return m_sString; }
    // The glyph sprite for position i of the laid-out text, if the label has made one (it may
    // be hidden).
    GESprite* glyphSpriteAt(unsigned int index) const;

private:
    void setStringUnits(const std::u16string& units, bool needUpdateLabel);
    void hideAllChildren();
    // What the wrapping and alignment passes need of each position's visible glyph sprite.
    void collectGlyphBoxes();

    std::u16string m_sString;
    std::string m_sFntFile;
    std::u16string m_sInitialString;
    std::string m_sInitialStringUTF8;
    GETextAlignment m_pAlignment;
    float m_fWidth;
    GEBMFontConfiguration* m_pConfiguration;
    bool m_bLineBreakWithoutSpaces;
    GEPoint m_tImageOffset;
    unsigned char m_cDisplayedOpacity;
    unsigned char m_cRealOpacity;
    _geColor3B m_tDisplayedColor;
    _geColor3B m_tRealColor;
    bool m_bCascadeColorEnabled;
    bool m_bCascadeOpacityEnabled;
    bool m_bIsOpacityModifyRGB;

    // The sprites the label made, retained, by tag: found without searching the children.
    std::vector<GESprite*> m_glyphSprites;
    // Working storage kept between layouts, so that an unchanged-length text allocates nothing.
    std::u16string m_scratchUnits;
    GEBMFontPlacement m_placement;
    std::vector<GEBMFontGlyphBox> m_boxes;
    std::vector<float> m_shifts;
    GEBMFontWrapScratch m_wrapScratch;
};

} // namespace ge
