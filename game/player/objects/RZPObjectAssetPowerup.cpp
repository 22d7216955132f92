/*
 * Runs a collectable power-up: a sensor that a non-spawned character touches, after which the
 * power-up applies its kind's effect, shows an optional rising reward label, counts down its
 * duration and undoes the effect. Its life goes through setState: Rest, then Active on contact,
 * where the activation policy may merge it with or drop it in favour of an already active power-up
 * of the same kind. It goes Dead when the time runs out and to Delete once the reward label has
 * also finished. Effects reach shared state: the game field, the coin settings, the input
 * controller's characters and the world's gravity.
 */
#include "game/player/objects/RZPObjectAssetPowerup.h"

#include <cmath>
#include <string>

#include "engine/base/GEArray.h"
#include "engine/base/GEString.h"
#include "engine/nodes/GEDirector.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GELabelBMFont.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/actors/RZModelObjectAssetPowerup.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelFont.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/physics/RZPhysicsUnits.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/RZPAnimationObject.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/RZPScreenProtocol.h"

using namespace ge;

namespace {

using BlendFactor = decltype(_geBlendFunc::src);

// The GL blend factors the blend modes use (game code does not include the GL headers).
constexpr BlendFactor kBlendOne = BlendFactor(1);
constexpr BlendFactor kBlendOneMinusSrcAlpha = BlendFactor(0x303);
constexpr BlendFactor kBlendDstColor = BlendFactor(0x306);
constexpr BlendFactor kBlendOneMinusDstColor = BlendFactor(0x307);

// The idle animation's blending by "Blend Mode"; false for the animation's own (batched) one.
bool customBlend(RZPowerupBlendMode mode, _geBlendFunc* blend)
{
    // Multiply, Screen and Add each set a fixed pair of source and destination factors. For any
    // other mode, blend is left unwritten and the animation keeps its batched blending.
    switch (mode) {
    case RZPowerupBlendMode::Multiply:
        *blend = {kBlendDstColor, kBlendOneMinusSrcAlpha};
        return true;
    case RZPowerupBlendMode::Screen:
        *blend = {kBlendOneMinusDstColor, kBlendOne};
        return true;
    case RZPowerupBlendMode::Add:
        *blend = {kBlendOne, kBlendOne};
        return true;
    default:
        return false;
    }
}

// Unknown kinds map to the free policy, under which setState activates without looking at other
// power-ups.
int32_t activationPolicy(RZPowerupActivation kind)
{
    switch (kind) {
    case RZPowerupActivation::DurationAdd:
        return RZPPowerupActivationDurationAdd;
    case RZPowerupActivation::WaitForEnd:
        return RZPPowerupActivationWaitForEnd;
    case RZPowerupActivation::CancelPrevious:
        return RZPPowerupActivationCancelPrevious;
    default:
        return RZPPowerupActivationFree;
    }
}

// The start animation takes the place of the character it sits on.
bool replacesCharacter(const RZModelObjectAssetPowerup* model)
{
    return model && model->animationBehaviourKind() == RZPowerupAnimationBehaviour::Replace;
}

// Turns invincibility on or off for every character in play (none without an input controller).
void setCharactersInvincible(bool invincible)
{
    if (RZPInputController* input = RZPInputController::existing())
        input->forEachCharacter([invincible](RZPObjectAssetCharacter* character) {
            character->setInvincibilityMode(invincible);
            return true;
        });
}

void playOnce(RZModelSound* sound, int32_t* channel)
{
    // Without a sound the channel keeps its value, which is -1 from the constructor.
    if (sound)
        *channel = sound->play(false);
}

} // namespace

RZPObjectAssetPowerup::RZPObjectAssetPowerup(RZModelObjectAssetPowerup* model)
    : RZPObjectAsset(model), m_pPowerupModel(model),
      m_bRewardShowing(false), m_fRewardTime(0.0f), m_bCharacterConstraint(false),
      m_bScreenConstraint(false), m_bNextCheckpointRequest(false), m_bEndGameRequest(false), m_fTimeLeft(0.0f),
      m_nStartSoundChannel(-1), m_nEndSoundChannel(-1), m_nActivationPolicy(RZPPowerupActivationFree)
{
    m_uType = RZPObjectTypePowerup;
    m_nCollisionType = RZPObjectAssetCollisionCharacter;
    m_bFixedMovement = true;
    // Without a model the power-up keeps zero time left and the free policy, so once active it
    // turns dead on its next update.
    if (!model)
        return;
    m_nActivationPolicy = activationPolicy(model->activationPolicyKind());
    // The countdown starts from the full duration; a power-up merged by the duration-add policy
    // hands this whole amount over.
    m_fTimeLeft = model->duration();
    const RZPowerupPlacement placement = model->constraintKind();
    m_bCharacterConstraint = placement == RZPowerupPlacement::Character;
    m_bScreenConstraint = placement == RZPowerupPlacement::Screen;

    if (RZModelAnimation* idle = model->idleAnimation()) {
        _geBlendFunc blend;
        const bool custom = customBlend(model->blendModeKind(), &blend);
        // The third argument is true only when the blend mode has no custom blending, so a
        // custom-blended idle animation is built unbatched.
        m_pIdleAnimation.set(RZPAnimationObject::create(idle, this, !custom));
        if (custom)
            m_pIdleAnimation->setBlendFunc(blend);
        addChild(m_pIdleAnimation, getZOrder());
    }
    // A label exists only for a reward of at least 1 that the model shows. activatePowerup tests
    // for the label, not for these settings.
    if (model->reward() >= 1 && model->isShowReward()) {
        auto* font = geDynamicCast<RZModelFont>(RZModelController::shared()->getModel("RZModelFont"));
        // The font model hands over its label.
        m_pRewardLabel = GERetained<GELabelBMFont>::adopt(font ? font->getLabelFont() : nullptr);
        if (m_pRewardLabel) {
            m_pRewardLabel->setVisible(false);
            m_pRewardLabel->setAnchorPoint(GEPoint(0.5f, 0.5f));
            m_pRewardLabel->setAlignment(kGETextAlignmentCenter);
            m_pRewardLabel->setPosition(GEPointZero);
            addChild(m_pRewardLabel);
        }
    }
}

RZPObjectAssetPowerup::~RZPObjectAssetPowerup()
{
    // No effect of an active power-up outlives it (gameplay settings, invincibility, magnet).
    if (m_eState == RZPObjectStateActive)
        undoEffect();
    if (RZPObjectAsset* attached = m_attachedObject.get())
        attached->unsubscribeOnEvent(this);
}

void RZPObjectAssetPowerup::update(float dt)
{
    // The reference is held for the whole update, since setState, the countdown's move to dead and
    // the field calls below can carry the power-up to deletion.
    retain();
    if (m_eState == RZPObjectStateActive) {
        // For example, a 2 second duration at dt 0.5 reaches 0 on the fourth active update, which
        // sets the power-up dead.
        if (m_fTimeLeft > 0.0f)
            m_fTimeLeft -= dt;
        // A duration that is no number ends at once instead of never.
        if (!(m_fTimeLeft > 0.0f))
            setState(RZPObjectStateDead);
    }
    // The base update runs after the countdown, so it sees a power-up already made dead this
    // frame.
    RZPObjectAsset::update(dt);

    if (m_bRewardShowing && m_pRewardLabel) {
        m_fRewardTime += dt;
        const float t = m_fRewardTime;
        // The label rises on an arc and fades over one second. At t = 0.5 it sits at (30, 50) with
        // opacity 127; past t = 1 it hides and, if the power-up is already dead, deletes it.
        m_pRewardLabel->setPosition(GEPoint(60.0f * t, 60.0f * std::sin(static_cast<float>(M_PI) * t) - 20.0f * t));
        const float opacity = (1.0f - t) * 255.0f;
        m_pRewardLabel->setOpacity(static_cast<unsigned char>(opacity < 0.0f ? 0 : opacity > 255.0f ? 255 : static_cast<int>(opacity)));
        if (t > 1.0f) {
            m_bRewardShowing = false;
            m_pRewardLabel->setVisible(false);
            if (m_eState == RZPObjectStateDead)
                setState(RZPObjectStateDelete);
        }
    }

    // Outside rest, the power-up follows its holder's position and scale under the character
    // constraint, or the visible centre under the screen constraint. With neither constraint it
    // stays where it was placed.
    if (m_eState != RZPObjectStateRest) {
        RZPObjectAsset* attached = m_attachedObject.get();
        if (m_bCharacterConstraint) {
            if (attached) {
                setPosition(attached->getPosition());
                setScaleX(attached->getScaleX());
                setScaleY(attached->getScaleY());
            }
        } else if (m_bScreenConstraint) {
            // The centre of what the player sees: the visible area, which the resolution policy
            // may make narrower or wider than the window in design points and shift against it
            // (at 3:2 the sides of the design width are cut off or its origin moved). In the
            // space the power-up is placed in: its parent's, or the camera node's for one drawn
            // in the camera's batch (which has no parent).
            GEDirector* director = GEDirector::sharedDirector();
            const GEPoint origin = director->getVisibleOrigin();
            const GESize visible = director->getVisibleSize();
            const GEPoint centre(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f);
            GENode* space = m_pParent ? m_pParent : m_pCameraNode;
            setPosition(space ? space->convertToNodeSpace(centre) : centre);
        }
    }

    // Requests set by activatePowerup for the next-checkpoint and end-game kinds are acted on
    // here, once, after the power-up's own state work for the frame.
    if (m_bNextCheckpointRequest) {
        m_bNextCheckpointRequest = false;
        if (RZPGameFieldProtocol* field = RZPGameFieldProtocol::shared()) {
            field->setPowerupNextCheckPoint();
            field->scheduleGameRestart();
        }
    }
    if (m_bEndGameRequest) {
        m_bEndGameRequest = false;
        if (RZPGameFieldProtocol* field = RZPGameFieldProtocol::shared())
            field->endGameAction();
    }
    release();
}

void RZPObjectAssetPowerup::setZOrder(int zOrder)
{
    RZPObjectAsset::setZOrder(zOrder);
    if (m_pIdleAnimation)
        m_pIdleAnimation->setZOrder(zOrder);
}

void RZPObjectAssetPowerup::setState(RZPObjectState state)
{
    // A repeat of the current state does nothing, and a busy power-up can only move to released.
    if (state == m_eState)
        return;
    if (m_eState == RZPObjectStateBusy && state != RZPObjectStateReleased)
        return;
    retain();
    const RZPObjectState previous = m_eState;
    // The base state is set before the switch, so the nested setState calls below start from the
    // new state, active or dead.
    RZPObjectAsset::setState(state);
    switch (state) {
    case RZPObjectStateRest:
        if (m_pModel) {
            // Back at rest, the power-up takes its model's scale at time 0, replacing any scale
            // copied from a holder.
            GEPoint scale = m_pModel->scale(0.0f);
            setScaleX(scale.x);
            setScaleY(scale.y);
        }
        break;
    case RZPObjectStateActive: {
        RZPGameFieldProtocol* field = RZPGameFieldProtocol::shared();
        RZPObjectAssetPowerup* other = field ? field->activePowerup(powerupKind(), this) : nullptr;
        switch (m_nActivationPolicy) {
        // For example, another power-up of the same kind with 3 s left and this one with 5 s
        // leaves the other with 8 s. This one is then deleted without applying its effect or
        // reward.
        case RZPPowerupActivationDurationAdd:
            if (other) {
                other->setTimeLeft(other->timeLeft() + m_fTimeLeft);
                setState(RZPObjectStateDelete);
            } else {
                activatePowerup();
            }
            break;
        case RZPPowerupActivationWaitForEnd:
            // The running one keeps going, and this one is deleted unused.
            if (other)
                setState(RZPObjectStateDelete);
            else
                activatePowerup();
            break;
        case RZPPowerupActivationCancelPrevious:
            // Setting the other dead undoes its effect through deactivatePowerup before this one
            // applies its own.
            if (other)
                other->setState(RZPObjectStateDead);
            activatePowerup();
            break;
        default:
            activatePowerup();
            break;
        }
        break;
    }
    case RZPObjectStateDead:
        // Only a power-up that was active undoes its effect; one made dead from any other state
        // has nothing to undo.
        if (previous == RZPObjectStateActive)
            deactivatePowerup();
        break;
    case RZPObjectStateDelete:
        // Leaves the holder's deletion event, so its handler can no longer reach this power-up.
        if (RZPObjectAsset* attached = m_attachedObject.get())
            attached->unsubscribeOnEvent(this);
        break;
    default:
        break;
    }
    release();
}

void RZPObjectAssetPowerup::wakeUp()
{
    // Only an object with a body is marked woken, and the base wakeUp is not called.
    if (m_pBody)
        m_bWokenUp = true;
}

bool RZPObjectAssetPowerup::isBatchNode()
{
    return m_pIdleAnimation ? m_pIdleAnimation->isBatchMode() : true;
}

void RZPObjectAssetPowerup::initPhysics(b2World* world)
{
    // Without an idle animation no body is made, so such a power-up is never collected by contact.
    if (!m_pIdleAnimation)
        return;
    RZPObjectAsset::initPhysics(world);
    if (m_pBody)
        for (b2Fixture* fixture = m_pBody->GetFixtureList(); fixture; fixture = fixture->GetNext())
            fixture->SetSensor(true);
}

void RZPObjectAssetPowerup::beginContact(RZPObjectAsset* other, b2Contact*)
{
    // Only a power-up in a state not listed here reacts; a running, ending, busy or deleting one
    // ignores further contacts.
    if (m_eState == RZPObjectStateActive || m_eState == RZPObjectStateDead || m_eState == RZPObjectStateBusy ||
        m_eState == RZPObjectStateDelete)
        return;
    // Spawned characters and anything that is not a character do not collect.
    if (!other || !other->hasType(RZPObjectTypeCharacter) || other->hasType(RZPObjectTypeSpawned))
        return;
    // The collector is the object the power-up belongs to while it runs (placement under the
    // character constraint, replace behaviour, ghost, character delete).
    if (!m_attachedObject)
        attach(other);
    setState(RZPObjectStateActive);
}

// The deletion handler only clears the weak reference and leaves any effect on the holder as it
// is.
void RZPObjectAssetPowerup::attach(RZPObjectAsset* object)
{
    setAttachedObject(object);
    object->subscribeOnEvent(RZPObjectAssetEventDeletion, this, [this](RZPObject*) { m_attachedObject.reset(); });
}

void RZPObjectAssetPowerup::carryTo(RZPObjectAsset* object)
{
    // Moves a running power-up to another holder and sets on it the holder-bound part of the
    // effect. That is invincibility for strike and invincibility, ghost mode or the busy state for
    // ghost, and hiding under replace with the character constraint. Nothing happens for a null
    // object, a power-up that is not active or has no model, or the current holder.
    if (!object || m_eState != RZPObjectStateActive || !m_pPowerupModel || m_attachedObject.refersTo(object))
        return;
    if (RZPObjectAsset* previous = m_attachedObject.get())
        previous->unsubscribeOnEvent(this);
    attach(object);
    auto* character = dynamic_cast<RZPObjectAssetCharacter*>(object);
    switch (m_pPowerupModel->powerupKind()) {
    case RZPowerupKind::Strike:
    case RZPowerupKind::Invincibility:
        if (character)
            character->setInvincibilityMode(true);
        break;
    case RZPowerupKind::Ghost:
        if (character)
            character->setGhostMode(true);
        else
            object->setState(RZPObjectStateBusy);
        break;
    default:
        break;
    }
    if (replacesCharacter(m_pPowerupModel) && m_bCharacterConstraint)
        object->setVisible(false);
}

void RZPObjectAssetPowerup::endContact(RZPObjectAsset*, b2Contact*) {}

GEString RZPObjectAssetPowerup::powerupType()
{
    return m_pPowerupModel ? m_pPowerupModel->powerupType() : GEString();
}

RZPowerupKind RZPObjectAssetPowerup::powerupKind() const
{
    return m_pPowerupModel ? m_pPowerupModel->powerupKind() : RZPowerupKind::Unknown;
}

void RZPObjectAssetPowerup::activatePowerup()
{
    RZModelObjectAssetPowerup* model = m_pPowerupModel;
    if (!model)
        return;
    RZPObjectAsset* attached = m_attachedObject.get();
    const bool replace = replacesCharacter(model);

    if (RZModelAnimation* start = model->startAnimation()) {
        // The start animation is built once and reset on each activation. A looped one gets no
        // callback and so never calls startAnimationDidEnd; a single run calls it when it ends.
        const bool looped = model->animationRepeatKind() == RZPowerupAnimationRepeat::Looped;
        if (!m_pStartAnimation) {
            m_pStartAnimation.set(RZPAnimationObject::create(start, this, true));
        }
        m_pStartAnimation->setLooped(looped);
        m_pStartAnimation->setAnimationCallback(looped ? nullptr : this,
                                                looped ? nullptr : void_selector(RZPObjectAssetPowerup::startAnimationDidEnd));
        m_pStartAnimation->reset();
        m_pStartAnimation->setVisible(true);
        if (!m_pStartAnimation->getParent())
            addChild(m_pStartAnimation, getZOrder());
    }
    playOnce(model->startSound(), &m_nStartSoundChannel);

    // Under the character constraint or the replace behaviour, the idle animation leaves the scene
    // while the power-up runs.
    if (m_bCharacterConstraint && m_pIdleAnimation)
        m_pIdleAnimation->removeFromParent();
    if (replace) {
        if (m_pIdleAnimation)
            m_pIdleAnimation->removeFromParent();
        if (m_bCharacterConstraint && attached)
            attached->setVisible(false);
    }

    const int reward = model->reward();
    if (m_pRewardLabel) {
        // The reward is written in decimal, and the label's rise restarts at t = 0 on each
        // activation.
        m_pRewardLabel->setString(GEString::createWithFormat("%d", reward)->getCString());
        m_pRewardLabel->setVisible(true);
        m_bRewardShowing = true;
        m_fRewardTime = 0.0f;
    }

    RZPGameFieldProtocol* field = RZPGameFieldProtocol::shared();
    if (field) {
        if (model->cameraFlash() > 0.0f)
            field->cameraFlash(model->cameraFlash());
        if (model->cameraShake() > 0.0f)
            field->cameraShake(model->cameraShake());
    }

    // The same reward goes into both coin counts, and undoEffect does not take it back.
    RZPSettingsController* settings = RZPSettingsController::shared();
    settings->addCoins(reward);
    settings->addRunCoins(reward);

    switch (model->powerupKind()) {
    case RZPowerupKind::Magnet:
        if (field)
            field->setPowerupMagnetMode(true);
        break;
    case RZPowerupKind::Strike: {
        // The strike push is (0, 30) in portrait and (30, 0) otherwise, including when there are
        // no general settings.
        const bool portrait =
            m_pGeneralSettings && m_pGeneralSettings->orientation() == RZModelGeneralSettings::OrientationPortrait;
        if (RZPInputController* input = RZPInputController::existing())
            input->forEachCharacter([portrait](RZPObjectAssetCharacter* character) {
                character->setInvincibilityMode(true);
                character->applyForce(portrait ? 0.0f : 30.0f, portrait ? 30.0f : 0.0f);
                return true;
            });
        break;
    }
    case RZPowerupKind::Invincibility:
        setCharactersInvincible(true);
        break;
    case RZPowerupKind::KillAllEnemies:
        if (field)
            field->setPowerupKillAllEnemy();
        break;
    case RZPowerupKind::Checkpoint:
        if (field)
            field->setPowerupCheckPoint(getPosition(), m_uParentLevelSectionId);
        break;
    case RZPowerupKind::RestartCheckpoint:
        if (field)
            field->scheduleGameRestart();
        break;
    case RZPowerupKind::NextCheckpoint:
        // This is only recorded here; update asks the field for the next checkpoint and the
        // restart on the next frame.
        if (field)
            m_bNextCheckpointRequest = true;
        break;
    case RZPowerupKind::Gameplay:
        // The asset saves the current settings before applying its own, so undoEffect can restore
        // them. Gravity is then set on the world again from the general settings.
        if (RZModelAssetPowerup* asset = model->powerupAsset()) {
            asset->saveSettings();
            asset->applySettings();
        }
        applyWorldGravity(field);
        break;
    case RZPowerupKind::EndGame:
        if (field)
            m_bEndGameRequest = true;
        break;
    case RZPowerupKind::Ghost:
        // A character stays itself (it runs, jumps and lands on the ground) and only passes
        // through what would hurt it; state 5 would take every contact away and drop it through
        // the ground. Any other object goes to state 5.
        if (auto* character = dynamic_cast<RZPObjectAssetCharacter*>(attached))
            character->setGhostMode(true);
        else if (attached)
            attached->setState(RZPObjectStateBusy);
        break;
    case RZPowerupKind::CharacterDelete:
        if (attached) {
            // The holder is kept alive across its own deletion. It is unsubscribed and dropped
            // first, so its deletion event no longer reaches this power-up.
            attached->retain();
            attached->unsubscribeOnEvent(this);
            m_attachedObject.reset();
            // A character taken out so dies: its death line names the power-up.
            attached->setDeathCause("it took " + logName() +
                                    ", a \"kPowerupCharacterDelete\" power-up, which takes it out of the level");
            attached->setState(RZPObjectStateDelete);
            attached->release();
        }
        break;
    default:
        break;
    }
}

void RZPObjectAssetPowerup::applyWorldGravity(RZPGameFieldProtocol* field)
{
    // Without a world or general settings, or with a non-finite gravity component, the world's
    // gravity stays as it was.
    b2World* world = field ? field->world() : nullptr;
    if (!world || !m_pGeneralSettings)
        return;
    const GEPoint gravity = m_pGeneralSettings->gravity();
    if (std::isfinite(gravity.x) && std::isfinite(gravity.y))
        world->SetGravity(b2Vec2(gravity.x, gravity.y));
}

void RZPObjectAssetPowerup::undoEffect()
{
    // Called by deactivatePowerup and by the destructor of a still active power-up. Only magnet,
    // strike, invincibility, gameplay and ghost have an effect to undo, while the end sound plays
    // for every kind.
    RZModelObjectAssetPowerup* model = m_pPowerupModel;
    if (!model)
        return;
    playOnce(model->endSound(), &m_nEndSoundChannel);
    RZPGameFieldProtocol* field = RZPGameFieldProtocol::shared();
    RZPObjectAsset* attached = m_attachedObject.get();
    switch (model->powerupKind()) {
    case RZPowerupKind::Magnet:
        if (field)
            field->setPowerupMagnetMode(false);
        break;
    case RZPowerupKind::Strike:
    case RZPowerupKind::Invincibility:
        setCharactersInvincible(false);
        break;
    case RZPowerupKind::Gameplay:
        if (RZModelAssetPowerup* asset = model->powerupAsset())
            asset->restoreSettings();
        applyWorldGravity(field);
        break;
    case RZPowerupKind::Ghost:
        if (auto* character = dynamic_cast<RZPObjectAssetCharacter*>(attached))
            character->setGhostMode(false);
        else if (attached)
            attached->setState(RZPObjectStateActive);
        break;
    default:
        break;
    }
    // The hidden holder reappears only if it is still held; a deleted holder has already cleared
    // the weak reference.
    if (replacesCharacter(model) && m_bCharacterConstraint && attached)
        attached->setVisible(true);
}

void RZPObjectAssetPowerup::deactivatePowerup()
{
    // Held because setState(Delete) below may end the power-up within this call.
    retain();
    undoEffect();
    if (m_pIdleAnimation)
        m_pIdleAnimation->removeFromParent();
    if (m_pStartAnimation)
        m_pStartAnimation->removeFromParent();
    // Whichever ends last, the duration or the rising reward label, removes the power-up.
    if (!m_bRewardShowing)
        setState(RZPObjectStateDelete);
    release();
}

void RZPObjectAssetPowerup::startAnimationDidEnd()
{
    // When a single-run start animation ends it hides. Under replace with the character
    // constraint, every character in play is then shown again through the input controller.
    if (m_pStartAnimation)
        m_pStartAnimation->setVisible(false);
    if (replacesCharacter(m_pPowerupModel) && m_bCharacterConstraint) {
        if (RZPInputController* input = RZPInputController::existing())
            input->showCharacters();
    }
}
