#include "game/player/objects/RZPAnimationObject.h"

#include "game/model/media/RZModelAnimation.h"

using namespace ge;

RZPAnimationObject* RZPAnimationObject::create(RZModelAnimation* animation, GENode* parentNode, bool batch)
{
    auto* object = new RZPAnimationObject(animation, parentNode, batch);
    object->init();
    object->autorelease();
    return object;
}

// TODO(runtime): sprites (batched into the camera when asked and possible) and unit sub-objects.
RZPAnimationObject::RZPAnimationObject(RZModelAnimation* animation, GENode*, bool)
    : m_fTime(0.0f), m_pAnimation(animation), m_pCamera(nullptr), m_bBatchMode(false)
{
}

// TODO(runtime): every sprite leaves its parent; release the sprites.
RZPAnimationObject::~RZPAnimationObject() = default;

// TODO(runtime): sub-objects, time and callback, batched sprites' placement.
void RZPAnimationObject::update(float dt)
{
    GENode::update(dt);
}

// TODO(runtime): batch mode and sub-objects.
void RZPAnimationObject::setZOrder(int zOrder)
{
    GENode::setZOrder(zOrder);
}

int RZPAnimationObject::getZOrder() const
{
    return m_pParent ? m_pParent->getZOrder() : GENode::getZOrder();
}

// TODO(runtime): every sprite too.
void RZPAnimationObject::setVisible(bool visible)
{
    GENode::setVisible(visible);
}

// TODO(runtime): copy the parent's tag to the node and the sprites.
void RZPAnimationObject::setParent(GENode* parent)
{
    GENode::setParent(parent);
}

// TODO(runtime): every sprite too.
void RZPAnimationObject::removeFromParent()
{
    GENode::removeFromParent();
}

// TODO(runtime): union of the sprites' rectangles.
void RZPAnimationObject::updateContentRect() {}

// TODO(runtime): the animation's child count.
unsigned int RZPAnimationObject::childrenCount() const
{
    return 0;
}

// TODO(runtime): every sprite.
void RZPAnimationObject::setBlendFunc(const _geBlendFunc&) {}

// TODO(runtime): restart the frame animations and spawn timers.
void RZPAnimationObject::reset()
{
    m_fTime = 0.0f;
}

// TODO(runtime): stop the frame animations.
void RZPAnimationObject::stop()
{
    m_fTime = 0.0f;
}

// TODO(runtime): show frame i of every sprite's container.
void RZPAnimationObject::setFrame(int) {}

void RZPAnimationObject::setAnimationCallback(GEObject* target, VoidFunction callback)
{
    m_callback = VoidSelector(target, callback);
}
