#pragma once
// A power-up in a level, or one started from a power-up button: a sensor that a character collects
// by touching it. Collecting plays the start animation and sound, pays the reward in coins with a
// rising label, may flash and shake the camera, and applies the type's effect (magnet, strike,
// invincibility, kill all enemies, checkpoints, gameplay settings, end of game, ...) for its
// duration; when the duration runs out the effect is undone. The activation policy decides what
// happens when a power-up of the same type already runs. A power-up destroyed while active is
// deactivated first, so no effect outlives it.
//
// Gameplay settings of overlapping power-ups are saved once and restored when the last one ends
// (the general settings' gameplay override count).
#include <cstdint>

#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "engine/base/GEString.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/player/objects/RZPObjectAsset.h"

namespace ge {
class GELabelBMFont;
}
class RZModelObjectAssetPowerup;
class RZPAnimationObject;
class RZPGameFieldProtocol;

// "Activation Polcicy".
enum RZPPowerupActivationPolicy : int32_t {
    // "kFreeActivationPolicy" (and any unknown value).
    RZPPowerupActivationFree = 0,
    // "kDurationAddActivationPolicy": the running one gets this one's time.
    RZPPowerupActivationDurationAdd = 1,
    // "kWaitForEndActivationPolicy": this one vanishes while another runs.
    RZPPowerupActivationWaitForEnd = 2,
    // "kCancelPreviousActivationPolicy": the running one ends first.
    RZPPowerupActivationCancelPrevious = 3,
};

class RZPObjectAssetPowerup : public RZPObjectAsset {
public:
    explicit RZPObjectAssetPowerup(RZModelObjectAssetPowerup* model);
    // Deactivates a power-up still in state 1.
    ~RZPObjectAssetPowerup() override;

    // GENode.
    void update(float dt) override;
    void setZOrder(int zOrder) override;
    // RZPObject.
    // Refuses an unchanged state, and every state but 6 while busy; 1 applies the activation
    // policy, 4 deactivates an active power-up, 7 drops the attached object's subscription.
    void setState(RZPObjectState state) override;
    void wakeUp() override;
    // The idle animation's batch mode (true without one).
    bool isBatchNode() override;
    // RZPObjectAsset.
    void initPhysics(b2World* world) override;
    // A character that was not spawned collects the power-up.
    void beginContact(RZPObjectAsset* other, b2Contact* contact) override;
    void endContact(RZPObjectAsset* other, b2Contact* contact) override;

    // The model's "Powerup Type" key, and the kind read from it.
    ge::GEString powerupType();
    RZPowerupKind powerupKind() const;
    void activatePowerup();
    void deactivatePowerup();
    void startAnimationDidEnd();

    float timeLeft() const { return m_fTimeLeft; }
    void setTimeLeft(float timeLeft) { m_fTimeLeft = timeLeft; }
    // The object the power-up belongs to (weak: the camera may free it first).
    RZPObjectAsset* attachedObject() const { return m_attachedObject.get(); }
    void setAttachedObject(RZPObjectAsset* object) { m_attachedObject = object; }
    // A running power-up goes on with another object in place of the one it belongs to (the copy
    // a teleport makes of its character): it follows that object and puts on it the effects that
    // live on the object (invincibility, ghost, hidden under the replace behaviour).
    void carryTo(RZPObjectAsset* object);

private:
    // The object becomes the one the power-up belongs to; its deletion makes the power-up forget it.
    void attach(RZPObjectAsset* object);
    // The end sound and the undo of the type's effect (also run by the destructor of a power-up
    // that is still active).
    void undoEffect();
    // The scene's world takes the general settings' gravity (with a game field).
    void applyWorldGravity(RZPGameFieldProtocol* field);

    RZModelObjectAssetPowerup* m_pPowerupModel;
    ge::GERetained<RZPAnimationObject> m_pIdleAnimation;
    ge::GERetained<RZPAnimationObject> m_pStartAnimation;
    bool m_bRewardShowing;
    float m_fRewardTime;
    ge::GERetained<ge::GELabelBMFont> m_pRewardLabel;
    bool m_bCharacterConstraint;
    bool m_bScreenConstraint;
    bool m_bNextCheckpointRequest;
    bool m_bEndGameRequest;
    float m_fTimeLeft;
    int32_t m_nStartSoundChannel;
    int32_t m_nEndSoundChannel;
    int32_t m_nActivationPolicy;
    RZPWeakRef<RZPObjectAsset> m_attachedObject;
};
