#include "game/player/objects/interface/RZPObjectImage.h"

#include "game/model/interface/RZModelObjectImage.h"

using namespace ge;

// TODO(runtime): new, setModel, sprite child, placement, autorelease.
RZPObjectImage* RZPObjectImage::create(RZModelObjectImage*)
{
    return nullptr;
}

RZPObjectImage::RZPObjectImage()
    : m_pImageModel(nullptr), m_fTime(0.0f), m_bAutohideArmed(false), m_bTouchRegistered(false)
{
}

RZPObjectImage::~RZPObjectImage() = default;

// TODO(runtime): arm autohide or register for touches.
void RZPObjectImage::setModel(RZModelObjectImage* model)
{
    m_pImageModel = model;
}

// TODO(runtime): autohide fade and the model's placement over time.
void RZPObjectImage::update(float dt)
{
    GENode::update(dt);
}

// TODO(runtime): time 0, rearm, children opaque.
void RZPObjectImage::reset()
{
    m_fTime = 0.0f;
}

// TODO(runtime): arm autohide on a touch inside.
bool RZPObjectImage::geTouchBegan(GETouch*, GEEvent*)
{
    return false;
}

// TODO(runtime): the last child's content size.
const GESize& RZPObjectImage::getContentSize() const
{
    return GENode::getContentSize();
}

// TODO(runtime): remove the touch registration.
void RZPObjectImage::onExit()
{
    GENode::onExit();
}
