/*
 * Shows one sprite from an image model, and each frame sets its rotation, scale, position and
 * child opacity from the model at the image's own elapsed time. Autohide is kept in flags: armed
 * at once, waiting for a touch while registered with the dispatcher, or spent once the fade has
 * started. update starts the two-second fade, reset cancels it and re-arms, and geTouchBegan arms
 * a waiting image. onEnter and onExit keep the dispatcher registration in step with
 * m_bWaitsForTouch.
 */
#include "game/player/objects/interface/RZPObjectImage.h"

#include <algorithm>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEActionInterval.h"
#include "engine/nodes/GEActionManager.h"
#include "engine/nodes/GERGBAProtocol.h"
#include "engine/nodes/GETouch.h"
#include "engine/render/GESprite.h"
#include "game/model/interface/RZModelObjectImage.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/player/objects/interface/RZTouchRegistration.h"

using namespace ge;

namespace {

// The tag of the fade-out that autohide runs on the children (their frame animation keeps its own).
constexpr int kAutohideFadeTag = 77001;

// Only children that take an opacity are changed; the others are skipped.
void setChildrenOpacity(GENode* node, unsigned char opacity)
{
    GEArray* children = node->getChildren();
    if (!children)
        return;
    for (GEObject* child : *children)
        if (auto* rgba = dynamic_cast<GERGBAProtocol*>(child))
            rgba->setOpacity(opacity);
}

} // namespace

RZPObjectImage* RZPObjectImage::create(RZModelObjectImage* model)
{
    if (!model)
        return nullptr;
    auto* image = new RZPObjectImage();
    image->init();
    image->setModel(model);
    if (RZModelSpriteContainer* container = model->sprite()) {
        // The container hands over a sprite it no longer holds: the image's children keep it.
        if (GESprite* sprite = container->getSprite(1.0f)) {
            image->addChild(sprite);
            sprite->release();
        }
    }
    // A stick-to-edge image takes its aligned place at time 0, and any other image takes its
    // varied position; the varied scale is set per axis.
    image->setPosition(model->isStickToEdge() ? model->autoAlignedPosition(0.0f) : model->positionVariated());
    image->setRotation(model->rotationVariated());
    const GEPoint scale = model->scaleVariated();
    image->setScaleX(scale.x);
    image->setScaleY(scale.y);
    image->setUserData(model);
    image->autorelease();
    return image;
}

RZPObjectImage::RZPObjectImage()
    : m_pImageModel(nullptr), m_fTime(0.0f), m_bAutohideArmed(false), m_bTouchRegistered(false),
      m_bWaitsForTouch(false)
{
}

RZPObjectImage::~RZPObjectImage() = default;

void RZPObjectImage::setModel(RZModelObjectImage* model)
{
    m_pImageModel = model;
    if (!model)
        return;
    const RZAutohideStart start = model->autohideKind();
    // Show arms the timer at once and Touch waits and registers; any other kind never fades.
    if (start == RZAutohideStart::Show) {
        m_bAutohideArmed = true;
    } else if (start == RZAutohideStart::Touch) {
        m_bWaitsForTouch = true;
        registerForTouches();
    }
}

void RZPObjectImage::registerForTouches()
{
    if (!m_bTouchRegistered)
        m_bTouchRegistered = rzAddWatchingTouchHandler(this);
}

void RZPObjectImage::unregisterForTouches()
{
    if (!m_bTouchRegistered)
        return;
    m_bTouchRegistered = false;
    rzRemoveTouchHandler(this);
}

void RZPObjectImage::update(float dt)
{
    GENode::update(dt);
    if (!m_pImageModel)
        return;
    m_fTime += dt;

    const float timer = m_pImageModel->autohide();
    // For example, with an Autohide Timer of 3, a visible, armed image starts fading on the first
    // frame at or past 3 seconds; a timer of 0 or less never fades.
    if (timer > 0.0f && isVisible() && m_bAutohideArmed && m_fTime >= timer) {
        if (GEArray* children = getChildren()) {
            for (GEObject* child : *children) {
                // Each child gets its own two-second fade, tagged so that reset can find and stop
                // it.
                GEAction* fade = GEFadeOut::create(2.0f);
                fade->setTag(kAutohideFadeTag);
                static_cast<GENode*>(child)->runAction(fade);
            }
        }
        // Disarming makes the fade start only once, and leaving the dispatcher ends the wait for a
        // touch.
        m_bAutohideArmed = false;
        m_bWaitsForTouch = false;
        unregisterForTouches();
    }

    setRotation(m_pImageModel->rotation(m_fTime));
    const GEPoint scale = m_pImageModel->scale(m_fTime);
    setScaleX(scale.x);
    setScaleY(scale.y);
    if (m_pImageModel->isStickToEdge())
        placeForVisibleArea();
    else
        setPosition(m_pImageModel->position(m_fTime));
    const float opacity = m_pImageModel->opacity(m_fTime);
    // An opacity of exactly 1 writes nothing, so the children keep whatever a running fade gives
    // them. Any other value is clamped to 0..1 and scaled, so 0.5 gives 127.
    if (opacity != 1.0f)
        setChildrenOpacity(this, static_cast<unsigned char>(std::min(std::max(opacity, 0.0f), 1.0f) * 255.0f));
}

void RZPObjectImage::placeForVisibleArea()
{
    if (m_pImageModel && m_pImageModel->isStickToEdge())
        setPosition(m_pImageModel->autoAlignedPosition(m_fTime));
}

void RZPObjectImage::reset()
{
    m_fTime = 0.0f;
    const bool touchArmed = m_pImageModel && m_pImageModel->autohideKind() == RZAutohideStart::Touch;
    // An image without a touch start is armed again at once; a touch image waits for its touch.
    m_bAutohideArmed = !touchArmed;
    if (GEArray* children = getChildren()) {
        // A fade under way would take the children away again.
        for (GEObject* child : *children) {
            auto* node = static_cast<GENode*>(child);
            if (GEAction* fade = node->getActionByTag(kAutohideFadeTag))
                node->getActionManager()->removeAction(fade);
        }
    }
    setChildrenOpacity(this, 255);
    // An image that faded after a touch waits for the next one.
    if (touchArmed) {
        m_bWaitsForTouch = true;
        // A node that is not running registers in onEnter instead.
        if (isRunning())
            registerForTouches();
    }
}

bool RZPObjectImage::geTouchBegan(GETouch* touch, GEEvent*)
{
    if (!touch || !m_pImageModel)
        return false;
    const GEPoint location = convertTouchToNodeSpace(touch);
    const GESize& size = getContentSize();
    // The box is the last child's content size, centred on the image's origin in its own space.
    const bool inside = location.x >= -0.5f * size.width && location.x <= 0.5f * size.width &&
                        location.y >= -0.5f * size.height && location.y <= 0.5f * size.height;
    // A touch arms autohide only while the model's time() is 0; returning false leaves the touch
    // to other handlers.
    if (inside && m_pImageModel->time() == 0.0f)
        m_bAutohideArmed = true;
    return false;
}

const GESize& RZPObjectImage::getContentSize() const
{
    // The zero size is static, so the returned reference stays valid.
    static const GESize kNoSize(0.0f, 0.0f);
    GEArray* children = getChildren();
    if (!children || children->count() == 0)
        return kNoSize;
    return static_cast<GENode*>(children->objectAtIndex(children->count() - 1))->getContentSize();
}

void RZPObjectImage::onEnter()
{
    GENode::onEnter();
    if (m_bWaitsForTouch)
        registerForTouches();
}

void RZPObjectImage::onExit()
{
    unregisterForTouches();
    GENode::onExit();
}
