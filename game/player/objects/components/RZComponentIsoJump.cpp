/*
 * Runs an isometric jump as a small state machine fed by button events and update. setModel
 * subscribes to the press and release actions, and setParentObject makes three hidden child
 * animations of the parent. startJumpAction then hides the parent, sets it busy and shows the
 * ground shadow and the rising animations. Each update moves them by the velocity and pulls them
 * down by gravity once rising stops. It also syncs their frame and picks the one to show.
 * endJumpAction lands them, clears the count and shows the parent again.
 */
#include "game/player/objects/components/RZComponentIsoJump.h"

#include <algorithm>
#include <cmath>

#include "game/model/components/RZModelComponentIsoJump.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPAnimationObject.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"

using namespace ge;

namespace {

// The dead and delete states both count as gone: no jump starts in them and a jump in progress is
// dropped.
bool isGone(const RZPObject* object)
{
    return object->state() == RZPObjectStateDead || object->state() == RZPObjectStateDelete;
}

void show(RZPAnimationObject* animation, bool visible)
{
    if (animation)
        animation->setVisible(visible);
}

// Back on the ground plane, out of sight.
void putDown(RZPAnimationObject* animation)
{
    if (!animation)
        return;
    // Zero is the ground plane that the landing test in update measures against.
    animation->setPosition(GEPoint(0.0f, 0.0f));
    animation->setVisible(false);
}

} // namespace

RZComponentIsoJump::RZComponentIsoJump()
    : m_bJumping(false),
      m_bHeld(false), m_bRising(false), m_fJumpTime(0.0f), m_fTimeoutTimer(0.0f), m_nJumpCount(0),
      m_pJumpModel(nullptr)
{
}

RZComponentIsoJump::~RZComponentIsoJump()
{
    // The input controller outlives the component and must drop the press and release callbacks
    // that capture this.
    if (RZPInputController* input = RZPInputController::existing())
        input->actionUnSubscribe(this);
}

void RZComponentIsoJump::setModel(RZModelComponent* model)
{
    RZComponent::setModel(model);
    m_pJumpModel = geDynamicCast<RZModelComponentIsoJump>(model);
    // Without the button event kind nothing here starts a jump; only a direct call to
    // startJumpAction does.
    if (!m_pJumpModel || m_pJumpModel->eventKind() != RZComponentEvent::Button)
        return;
    RZPInputController* input = RZPInputController::shared();
    input->actionSubscribe(RZPInputControllerActionButtonPressed, this,
                           [this](GEObject* sender) { buttonPressEvent(sender); });
    input->actionSubscribe(RZPInputControllerActionButtonReleased, this,
                           [this](GEObject* sender) { buttonReleaseEvent(sender); });
}

void RZComponentIsoJump::setParentObject(RZPObjectAsset* parent)
{
    RZComponent::setParentObject(parent);
    if (!parent || !m_pJumpModel)
        return;
    // Each animation becomes a hidden child of the parent at its z order, retained here; a missing
    // animation model leaves its slot empty, and every later use skips it.
    auto make = [parent](RZModelAnimation* animation) -> GERetained<RZPAnimationObject> {
        RZPAnimationObject* object = animation ? RZPAnimationObject::create(animation, parent, true) : nullptr;
        if (!object)
            return {};
        object->setZOrder(parent->getZOrder());
        parent->addChild(object);
        object->setVisible(false);
        return GERetained<RZPAnimationObject>(object);
    };
    m_pGroundAnimation = make(m_pJumpModel->groundAnimation());
    m_pLeftRightAnimation = make(m_pJumpModel->jumpLeftRightAnimation());
    m_pUpDownAnimation = make(m_pJumpModel->jumpUpDownAnimation());
    // Their frame follows the jump instead of playing on its own.
    if (m_pJumpModel->syncAnimation()) {
        if (m_pLeftRightAnimation)
            m_pLeftRightAnimation->stop();
        if (m_pUpDownAnimation)
            m_pUpDownAnimation->stop();
    }
}

void RZComponentIsoJump::parentDidUpdateSate()
{
    // A parent that dies in the air loses its jump; its state stays the death state.
    if (!m_pParentObject || !m_bJumping || !isGone(m_pParentObject))
        return;
    // Unlike endJumpAction, this leaves the jump count, jump time and rising flag as they were and
    // does not show the parent again.
    m_bJumping = false;
    putDown(m_pLeftRightAnimation);
    putDown(m_pUpDownAnimation);
    show(m_pGroundAnimation, false);
}

void RZComponentIsoJump::update(float dt)
{
    if (!m_pParentObject || !m_pJumpModel)
        return;
    if (!m_bJumping) {
        show(m_pLeftRightAnimation, false);
        show(m_pUpDownAnimation, false);
        // While the button is held, each grounded update starts a new jump, so holding on landing
        // bounces again at once.
        if (m_pJumpModel->isContinuosJump() && m_bHeld)
            startJumpAction();
        return;
    }

    // jumpSpeed scales both the movement and gravity, but jumpDuration and jumpTimeout below count
    // unscaled dt.
    const float scaledTime = dt * m_pJumpModel->jumpSpeed();
    if (m_pLeftRightAnimation) {
        // The up/down animation copies the left/right position; with no left/right animation
        // neither moves.
        const GEPoint position = m_pLeftRightAnimation->getPosition() + m_obVelocity * scaledTime;
        m_pLeftRightAnimation->setPosition(position);
        if (m_pUpDownAnimation)
            m_pUpDownAnimation->setPosition(position);
    }
    if (!m_bRising) {
        // Gravity acts only after rising ends. For example, velocity y 10, gravity y 20, speed 1
        // and dt 0.1 give y 8 after one falling frame.
        const GEPoint gravity = m_pJumpModel->jumpGravity();
        m_obVelocity = GEPoint(m_obVelocity.x - gravity.x * scaledTime, m_obVelocity.y - gravity.y * scaledTime);
    }
    // Not cleared by a jump in the air, so jumpDuration bounds the whole chain of air jumps.
    m_fJumpTime += dt;
    // The move comes before this test, so a jump velocity with y at or below 0 lands on its first
    // update, and so does a parent without a left/right animation.
    const bool landed = !m_pLeftRightAnimation || m_pLeftRightAnimation->getPositionY() <= 0.0f;
    if (m_fJumpTime > m_pJumpModel->jumpDuration() || landed) {
        // Landed: the animations are down and hidden, and stay so until the next jump.
        endJumpAction();
        return;
    }

    // Counted from the latest start, so holding the button past jumpTimeout still ends the rising
    // phase.
    m_fTimeoutTimer += dt;
    if (m_fTimeoutTimer > m_pJumpModel->jumpTimeout())
        m_bRising = false;

    if (m_pJumpModel->syncAnimation()) {
        // Frame 0 rising at full speed, 5 at the top, 10 falling at full speed.
        const float top = std::fabs(m_pJumpModel->jumpVelocity().y);
        if (top > 0.0f && std::isfinite(top) && std::isfinite(m_obVelocity.y)) {
            const float v = std::min(std::max(m_obVelocity.y, -top), top);
            // The clamp keeps frames within 0 to 10 even when falling speed passes the start
            // speed; for example, top 10 and v -5 give (5 / -20 + 1) * 10 = 7.5, frame 7.
            const int frame = static_cast<int>(((v + top) / (-2.0f * top) + 1.0f) * 10.0f);
            if (m_pLeftRightAnimation)
                m_pLeftRightAnimation->setFrame(frame);
            if (m_pUpDownAnimation)
                m_pUpDownAnimation->setFrame(frame);
        }
    }

    // Characters choose the animation by their move; other parents always jump sideways.
    GEPoint move(1.0f, 0.0f);
    if (auto* character = geDynamicCast<RZPObjectAssetCharacter>(m_pParentObject))
        move = character->moveVector();
    // Equal magnitudes count as sideways.
    const bool vertical = std::fabs(move.y) > std::fabs(move.x);
    show(m_pLeftRightAnimation, !vertical);
    show(m_pUpDownAnimation, vertical);
}

void RZComponentIsoJump::buttonPressEvent(GEObject*)
{
    if (!m_pParentObject || !m_pJumpModel)
        return;
    // The count is cleared only when a jump lands, so a jump count of 2 allows one jump from the
    // ground and one in the air.
    if (m_pParentObject->state() == RZPObjectStateDead ||
        !(static_cast<float>(m_nJumpCount) < m_pJumpModel->jumpCount()))
        return;
    m_bHeld = true;
    startJumpAction();
}

void RZComponentIsoJump::buttonReleaseEvent(GEObject*)
{
    m_bHeld = false;
    // Releasing ends rising at once, so gravity starts on the next update and a short tap gives a
    // lower jump.
    m_bRising = false;
}

void RZComponentIsoJump::startJumpAction()
{
    if (!m_pParentObject || !m_pJumpModel || isGone(m_pParentObject))
        return;
    // An air jump restarts the velocity and the timeout timer.
    m_obVelocity = m_pJumpModel->jumpVelocity();
    m_bJumping = true;
    m_bRising = true;
    m_fTimeoutTimer = 0.0f;
    m_nJumpCount++;
    const int z = m_pParentObject->getZOrder();
    for (RZPAnimationObject* animation : {m_pLeftRightAnimation, m_pUpDownAnimation}) {
        if (!animation)
            continue;
        // The jump animations draw 500 above the parent's z order; the ground animation draws at
        // it.
        animation->setZOrder(z + 500);
        animation->reset();
        animation->setVisible(true);
    }
    if (m_pGroundAnimation) {
        m_pGroundAnimation->setZOrder(z);
        m_pGroundAnimation->reset();
        m_pGroundAnimation->setVisible(true);
    }
    // setState also calls back parentDidUpdateSate, which returns because the busy parent is not
    // gone.
    m_pParentObject->setState(RZPObjectStateBusy);
    m_pParentObject->setHidden(true);
}

void RZComponentIsoJump::endJumpAction()
{
    m_nJumpCount = 0;
    m_fJumpTime = 0.0f;
    m_bJumping = false;
    m_bRising = false;
    putDown(m_pLeftRightAnimation);
    putDown(m_pUpDownAnimation);
    show(m_pGroundAnimation, false);
    if (!m_pParentObject)
        return;
    // The parentDidUpdateSate call that follows does nothing, since m_bJumping is already false.
    m_pParentObject->setState(RZPObjectStateReleased);
    m_pParentObject->setHidden(false);
}
