#pragma once
// A scrolling background layer: an image tiled along the course at its own parallax speed.
#include "game/model/objects/RZModelObject.h"

class RZModelObjectBackground : public RZModelObject {
public:
    explicit RZModelObjectBackground(const ge::GEString& name = "Untitled");

    RZModelObject* duplicated() override;
    // The "Image" container.
    RZModelSpriteContainer* sprite() const override;

    // The horizontal parallax ratio, at time 0.
    float speed() const;
    // The layer's own "Opacity" at time 0. The entry has one "Opacity" sub-dictionary, which the
    // transform's opacity reads as well.
    using RZModelObject::opacity;
    float opacity() const override;
    // The gap between repeated tiles, before scaling.
    float tilingOffset() const;
    bool isFixedImageRotation() const;

private:
    RZPAttributeSprite* m_pImage;
    RZPAttributeFloat* m_pSpeed;
    RZPAttributeGroup* m_pProperties;
    RZPAttributeFloat* m_pLayerOpacity;
    RZPAttributeFloat* m_pTilingOffset;
    RZPAttributeBoolean* m_pFixedRotation;
};
