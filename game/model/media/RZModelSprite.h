#pragma once
// One image of the game: one frame of a prebuilt atlas sheet, known to the sprite-frame cache as
// "RZModelSprite_ID<id>". Its geometry keys are plain keys of the attributes entry.
#include "engine/base/GEGeometry.h"
#include "game/model/RZModel.h"

namespace ge {
class GESprite;
class GESpriteFrame;
}

class RZModelSprite : public RZModel {
public:
    explicit RZModelSprite(const ge::GEString& name = "");

    // The base reading, then "pos", "offset", "size", "sourceSize" and "sourceRect".
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void appendDataKeys(std::vector<const char*>& keys) const override;
    // The base's plus the five keys ("{%.2f,%.2f}", the rectangle "{{%.2f,%.2f},{%.2f,%.2f}}").
    ge::GEDictionary* getDictionary() override;
    // Leaves every atlas that holds it, then the base cleanup.
    void cleanup() override;

    // The frame "RZModelSprite_ID<id>" of the sprite-frame cache, or null.
    ge::GESpriteFrame* getSpriteFrame() const;
    // A new autoreleased sprite of that frame (anchor (0.5, 0.5), opacity 255 x the opacity
    // factor), or null when the cache has no such frame.
    ge::GESprite* getSprite() const;

    ge::GEPoint position() const { return m_position; }
    void setPosition(const ge::GEPoint& position) { m_position = position; }
    ge::GERect sourceRect() const { return m_sourceRect; }
    ge::GEPoint offset() const { return m_offset; }
    ge::GESize size() const { return m_size; }
    ge::GESize sourceSize() const { return m_sourceSize; }
    void setExcludeFromAtlas(bool exclude) { m_bExcludeFromAtlas = exclude; }
    bool isExcludedFromAtlas() const { return m_bExcludeFromAtlas; }

private:
    ge::GEPoint m_position;
    ge::GERect m_sourceRect;
    float m_fOpacityFactor;
    ge::GEPoint m_offset;
    ge::GESize m_sourceSize;
    ge::GESize m_size;
    bool m_bExcludeFromAtlas;
};
