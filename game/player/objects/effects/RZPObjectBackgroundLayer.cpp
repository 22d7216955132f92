#include "game/player/objects/effects/RZPObjectBackgroundLayer.h"

#include "game/model/interface/RZModelObjectBackground.h"
#include "game/player/objects/effects/GEParallaxScrollNode.h"

using namespace ge;

// TODO(runtime): new, autorelease.
RZPObjectBackgroundLayer* RZPObjectBackgroundLayer::create(RZModelObjectBackground*)
{
    return nullptr;
}

// TODO(runtime): the parallax node and the tiled sprites.
RZPObjectBackgroundLayer::RZPObjectBackgroundLayer(RZModelObjectBackground* model)
    : m_pBackgroundModel(model), m_pParallaxNode(nullptr)
{
    m_uType = RZPObjectTypeBackgroundLayer;
}

RZPObjectBackgroundLayer::~RZPObjectBackgroundLayer()
{
    GE_SAFE_RELEASE(m_pParallaxNode);
}

// TODO(runtime): the drift.
void RZPObjectBackgroundLayer::update(float dt)
{
    RZPObject::update(dt);
}

// TODO(runtime): the camera's movement.
void RZPObjectBackgroundLayer::scroll(float, float) {}

// TODO(runtime): the crossing with the design-resolution rectangle.
float RZPObjectBackgroundLayer::boudningRectWidth(int)
{
    return 0.0f;
}
