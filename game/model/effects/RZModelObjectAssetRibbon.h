#pragma once
// What the trail and the flag share: a textured strip of a start and an end width and a length,
// moved by a wave of a speed, height and length. The texture is excluded from the atlas, so it
// loads as a texture of its own. Like the light, neither needs an asset: a 10 x 10 collision
// polygon of its own and a content size of 60 x 60.
#include "game/model/objects/RZModelObjectAssetShaped.h"

class RZModelSpriteContainer;

class RZModelObjectAssetRibbon : public RZModelObjectAssetShaped {
public:
    // The attributes' defaults.
    struct Defaults {
        float startWidth;
        float endWidth;
        float speed;
        float length;
        float waveHeight;
        float waveLength;
    };

    RZModelSpriteContainer* texture() const;
    // Values at time 0.
    float startWidth() const;
    float endWidth() const;
    float speed() const;
    float length() const;
    float waveHeight() const;
    float waveLength() const;

protected:
    // The shape comes before the attributes (the flag) or after them (the trail).
    enum class ShapeOrder { ShapeFirst, ShapeLast };
    RZModelObjectAssetRibbon(const ge::GEString& className, const Defaults& defaults, ShapeOrder order);

private:
    RZPAttributeSprite* m_pTexture;
    RZPAttributeFloat* m_pStartWidth;
    RZPAttributeFloat* m_pEndWidth;
    RZPAttributeFloat* m_pSpeed;
    RZPAttributeFloat* m_pLength;
    RZPAttributeFloat* m_pWaveHeight;
    RZPAttributeFloat* m_pWaveLength;
};
