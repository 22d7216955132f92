#pragma once
// One background of a physics scene: the background model's image repeated across the screen
// along the layer's own direction and scrolled endlessly with a parallax factor ("Speed"): a slow
// drift every frame plus the camera's movement (the game field calls scroll). Type 0x8: the camera
// never deletes it. A scale of 0 or less and a large tiling offset give a bounded number of
// sprites, never an endless loop.
#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "game/player/objects/RZPObject.h"

namespace ge {
class GEParallaxScrollNode;
}
class RZModelObjectBackground;

class RZPObjectBackgroundLayer : public RZPObject {
public:
    static RZPObjectBackgroundLayer* create(RZModelObjectBackground* model);

    // Builds the tiled sprites (nothing without an image).
    explicit RZPObjectBackgroundLayer(RZModelObjectBackground* model);
    ~RZPObjectBackgroundLayer() override;

    // The drift: "Speed" points a second to the left.
    void update(float dt) override;
    // Moves the sprites by -32 x a x b x "Speed" along x.
    void scroll(float a, float b);
    // The distance from the model's position to the design-resolution edge in direction d (< 0
    // left, > 0 right) along the layer's direction; 0 without a crossing.
    float boudningRectWidth(int direction);

    ge::GEParallaxScrollNode* parallaxNode() const { return m_pParallaxNode; }
    const ge::GEPoint& startPosition() const { return m_obStartPosition; }

private:
    RZModelObjectBackground* m_pBackgroundModel;
    // Also a child of the layer.
    ge::GERetained<ge::GEParallaxScrollNode> m_pParallaxNode;
    ge::GEPoint m_obStartPosition;
};
