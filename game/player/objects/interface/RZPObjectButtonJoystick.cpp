/*
 * Turns touches into character motion. Registration follows onEnter and onExit. Every touch that
 * begins is claimed, so it is swallowed. A move shifts the characters by the finger's step
 * (absolute style) or sets a vector from the start point (relative style). An end or a cancel
 * sends a zero move vector.
 */
#include "game/player/objects/interface/RZPObjectButtonJoystick.h"

#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GETouch.h"
#include "engine/nodes/GETouchDispatcher.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"

using namespace ge;

namespace {
constexpr int kJoystickTouchPriority = 0;
// Absolute style: points of character movement per point of finger movement and sensitivity.
constexpr float kAbsoluteScale = 0.1f;
// Relative style: move vector per point of drag and sensitivity.
constexpr float kRelativeScale = 0.01f;
}

RZPObjectButtonJoystick* RZPObjectButtonJoystick::create(RZModelObject* model)
{
    auto* joystick = new RZPObjectButtonJoystick();
    if (!joystick->init()) {
        joystick->release();
        return nullptr;
    }
    joystick->setModel(model);
    joystick->autorelease();
    return joystick;
}

RZPObjectButtonJoystick::RZPObjectButtonJoystick() = default;

RZPObjectButtonJoystick::~RZPObjectButtonJoystick() = default;

void RZPObjectButtonJoystick::onEnter()
{
    RZPObjectManipulator::onEnter();
    if (GEDirector* director = GEDirector::existingDirector())
        director->getTouchDispatcher()->addTargetedDelegate(this, kJoystickTouchPriority, true);
}

void RZPObjectButtonJoystick::onExit()
{
    if (GEDirector* director = GEDirector::existingDirector())
        director->getTouchDispatcher()->removeDelegate(this);
    RZPObjectManipulator::onExit();
}

bool RZPObjectButtonJoystick::geTouchBegan(GETouch* touch, GEEvent*)
{
    // Returning true claims every touch, wherever it lands. The start point anchors the relative
    // style.
    m_obStartPoint = touch->getLocationInView();
    return true;
}

void RZPObjectButtonJoystick::geTouchMoved(GETouch* touch, GEEvent*)
{
    RZPInputController* controller = RZPInputController::shared();
    const GEPoint location = touch->getLocationInView();
    const float scale = sensitivity();
    if (m_bAbsolute) {
        const GEPoint previous = touch->getPreviousLocationInView();
        // View y grows downwards.
        const float dx = (location.x - previous.x) * scale * kAbsoluteScale;
        const float dy = -(location.y - previous.y) * scale * kAbsoluteScale;
        controller->forEachCharacter([dx, dy](RZPObjectAssetCharacter* character) {
            character->move(dx, dy);
            return true;
        });
    } else {
        // The vector grows with the whole drag, not the last step, so a finger held still keeps
        // the characters moving. For example, at sensitivity 1, a finger 50 points right of and 30
        // below the start gives (0.5, -0.3).
        const GEPoint vector((location.x - m_obStartPoint.x) * scale * kRelativeScale,
                             -(location.y - m_obStartPoint.y) * scale * kRelativeScale);
        controller->applyMoveVectorOnCharacters(vector);
    }
}

void RZPObjectButtonJoystick::geTouchEnded(GETouch*, GEEvent*)
{
    // The zero vector stops a relative move. Steps already made in the absolute style are kept.
    RZPInputController::shared()->applyMoveVectorOnCharacters(GEPoint(0.0f, 0.0f));
}

void RZPObjectButtonJoystick::geTouchCancelled(GETouch* touch, GEEvent* event)
{
    geTouchEnded(touch, event);
}
