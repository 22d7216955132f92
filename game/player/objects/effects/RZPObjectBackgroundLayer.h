#pragma once
// One background of a physics scene: the background model's image repeated across the screen
// along the layer's own direction and scrolled endlessly with a parallax factor ("Speed"): a slow
// drift every frame plus the camera's movement (the game field calls scroll). Type 0x8: the camera
// never deletes it. A scale of 0 or less and a large tiling offset give a bounded number of
// sprites, never an endless loop.
//
// The row reaches across the design resolution and, where the window shows more of the world than
// that (a window wider than the design's shape under the fixed-height policy), across all that the
// window shows: no part of the window is left unpainted by a layer that spans the design's width.
// A layer made for one window may fall short of a wider one: the screen makes its layers again
// when the visible area changes (continueScrollOf keeps them where the old ones had scrolled to).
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
    // The distance from the model's position to the edge in direction d (< 0 left, > 0 right),
    // along the layer's direction, of the design-resolution rectangle widened to the visible area;
    // 0 without a crossing.
    float boudningRectWidth(int direction);
    // Moves this layer's tiles, within one tile's step, to where the other layer's tiles of the same
    // row stand: a layer made again for a new window goes on from where the old one had scrolled to.
    void continueScrollOf(RZPObjectBackgroundLayer* previous);

    RZModelObjectBackground* backgroundModel() const { return m_pBackgroundModel; }
    ge::GEParallaxScrollNode* parallaxNode() const { return m_pParallaxNode; }
    const ge::GEPoint& startPosition() const { return m_obStartPosition; }

private:
    RZModelObjectBackground* m_pBackgroundModel;
    // Also a child of the layer.
    ge::GERetained<ge::GEParallaxScrollNode> m_pParallaxNode;
    ge::GEPoint m_obStartPosition;
};
