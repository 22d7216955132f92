#pragma once
// What Sprite attributes refer to: one image, or a sequence of frames that plays as an animation.
// It turns its members (RZModelSprite) into an engine sprite; several members make the sprite run
// a looping frame animation (action tag 76).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "game/model/RZModel.h"

namespace ge {
class GESprite;
class GESpriteFrame;
class GETexture2D;
}

class RZModelSprite;

class RZModelSpriteContainer : public RZModel {
public:
    // The tag of the frame animation that getSprite runs.
    static constexpr int kAnimationActionTag = 76;

    explicit RZModelSpriteContainer(const ge::GEString& name = "");
    ~RZModelSpriteContainer() override;

    // "sprites" only (the container's attributes hold no references): each id of a sprite model,
    // in order; other ids are skipped.
    void initConnectionsWithDictionary(ge::GEDictionary* dictionary) override;
    void appendDataKeys(std::vector<const char*>& keys) const override;
    ge::GEDictionary* getConnectionsDictionary() override;
    // Cleans every member sprite, then the base cleanup.
    void cleanup() override;

    // Sets the flag and hands it to every member (the Sprite attribute calls it when it resolves).
    void setExcludeFromAtlas(bool exclude);
    bool isExcludedFromAtlas() const { return m_bExcludeFromAtlas; }
    // "Opacity" at time 0.
    float opacity() const;
    // The source size of the member the container's time shows (30 frames a second, looping);
    // (0, 0) without members.
    ge::GESize sourceSize() const;
    // A sprite of the first member that the CALLER OWNS: it is retained once beyond its
    // autorelease, so the caller releases it once. With several members it runs a looping frame
    // animation, tag 76, of 1/30 s per frame divided by speed (a speed that is not a positive
    // number counts as 1); members whose frame the cache lacks are left out of it (logged). Null
    // (logged) without members or when the first member has no frame.
    ge::GESprite* getSprite(float speed);
    // The frame of the member at the index, clamped to the members; null without members.
    ge::GESpriteFrame* spriteFrame(int index) const;
    // For a container excluded from the atlas, the texture "data/images/RZModelSprite_ID<id>.png"
    // of the first member from the texture cache; otherwise null.
    ge::GETexture2D* getTexture() const;
    // That picture's path relative to the resource folder; empty when the container is in the
    // atlas or has no members.
    std::string imagePath() const;

    ge::GEArray* sprites() const { return m_pSprites; }
    unsigned int spriteCount() const;

private:
    RZModelSprite* spriteAt(unsigned int index) const;

    RZPAttributeFloat* m_pBrightness;
    RZPAttributeFloat* m_pContrast;
    RZPAttributeFloat* m_pHue;
    RZPAttributeFloat* m_pSaturation;
    RZPAttributeFloat* m_pOpacity;
    // RZModelSprite members.
    ge::GERetained<ge::GEArray> m_pSprites;
    bool m_bExcludeFromAtlas;
    // The ids of "sprites" that named no sprite when the connections were read: why the
    // container has no sprites, when it has none.
    std::vector<std::string> m_unknownSpriteIds;
};
