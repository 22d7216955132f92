#pragma once
// An image on a screen or in a level; it can fade out on its own after it is shown or touched,
// and stick to a screen edge.
#include "game/model/objects/RZModelObject.h"

// "Autohide Start", read once: Unknown for a key the class does not offer.
enum class RZAutohideStart { Unknown = -1, Show, Touch };

class RZModelObjectImage : public RZModelObject {
public:
    explicit RZModelObjectImage(const ge::GEString& className = "RZModelObjectImage");

    // Sets the image's sprite container's time to this model's time (the elapsed time is not
    // used): a multi-frame image shows the frame of its own time.
    void update(float dt) override;
    RZModelObject* duplicated() override;
    // The "Image" container.
    RZModelSpriteContainer* sprite() const override;

    // kAutohideShow or kAutohideTouch.
    ge::GEString autohideEvent() const;
    RZAutohideStart autohideKind() const;
    // "Autohide Timer" at time 0; 0 never hides.
    float autohide() const;
    bool isStickToEdge() const;

protected:
    RZPAttributeSprite* m_pImage;
    RZPAttributeEnum* m_pAutohideStart;
    RZPAttributeFloat* m_pAutohideTimer;
    RZPAttributeBoolean* m_pStickToEdge;
};
