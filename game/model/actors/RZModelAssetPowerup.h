#pragma once
// A power-up defined once: its look and sounds, its effect (the power-up type), how its start
// animation is placed and blended, how a second activation meets a running one, its reward,
// duration, appearance chance and camera effects, and for the "Gameplay" type a set of physics
// and game-speed values that replace the general settings while it is active.
#include "game/model/objects/RZModelAsset.h"

class RZModelAnimation;
class RZModelGeneralSettings;
class RZModelSound;

// The effect of a power-up, read from its "Powerup Type" key through the class's key table (each
// kind beside its key, in this order); Unknown for a key the class does not offer.
enum class RZPowerupKind {
    Unknown = -1,
    None,
    Coin,
    KillAllEnemies,
    Invincibility,
    Magnet,
    Strike,
    Checkpoint,
    NextCheckpoint,
    RestartCheckpoint,
    Gameplay,
    EndGame,
    Ghost,
    CharacterDelete,
};

// The other enumerations of a power-up, each read from its key through the class's key table (in
// the order declared here); Unknown for a key the class does not offer.
// "Blend Mode" of the idle animation.
enum class RZPowerupBlendMode { Unknown = -1, Normal, Multiply, Screen, Add };
// "Animation Placement": on the character, on the power-up, over the whole screen.
enum class RZPowerupPlacement { Unknown = -1, Character, Free, Screen };
// "Animation Behaviour": the start animation over the character or in its place.
enum class RZPowerupAnimationBehaviour { Unknown = -1, Overlay, Replace };
// "Animation Repeat" of the start animation.
enum class RZPowerupAnimationRepeat { Unknown = -1, Looped, SinglePlay };
// "Activation Polcicy": how a second activation meets a running one.
enum class RZPowerupActivation { Unknown = -1, Free, DurationAdd, WaitForEnd, CancelPrevious };

class RZModelAssetPowerup : public RZModelAsset {
public:
    explicit RZModelAssetPowerup(const ge::GEString& name = "Powerup");

    // The base reading; the "Gameplay properties" group is shown for the Gameplay type only.
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    // Authoring: an edit of "Powerup Type" shows or hides the gameplay group and gives a coin
    // power-up without a reward the reward 10.
    void attributeDidUpdated(RZPAttribute* attribute) override;
    // The sprite of "Idle Animation", which nothing fills: always null.
    RZModelSpriteContainer* sprite() const override;

    RZModelAnimation* idelAnimation() const;
    RZModelAnimation* startAnimation() const;
    ge::GEString blendMode() const;
    RZPowerupBlendMode blendModeKind() const;
    ge::GEString powerupType() const;
    RZPowerupKind powerupKind() const;
    ge::GEString constraintType() const;
    RZPowerupPlacement constraintKind() const;
    ge::GEString animationBehaviour() const;
    RZPowerupAnimationBehaviour animationBehaviourKind() const;
    ge::GEString animationRepeat() const;
    RZPowerupAnimationRepeat animationRepeatKind() const;
    ge::GEString activationPolicy() const;
    RZPowerupActivation activationPolicyKind() const;
    RZModelSound* idleSoundAttribute() const;
    RZModelSound* startSoundAttribute() const;
    RZModelSound* endSoundAttribute() const;
    bool showReward() const;
    // Values at time 0; the whole numbers truncated toward zero.
    int reward() const;
    float duration() const;
    int appearanceChance() const;
    float cameraShake() const;
    float cameraFlash() const;

    // A Gameplay power-up's activation: saveSettings, then applySettings; its deactivation:
    // restoreSettings. They work on the first registered general-settings model and change nothing
    // when there is none. Activations may overlap (two power-ups, or the same one twice): the
    // values in force before the first activation are kept once, on the settings model, and put
    // back when the last active one is restored, so no overlap can lose them. A restore without a
    // matching save of this power-up changes nothing.
    void saveSettings();
    void applySettings();
    void restoreSettings();
    // How many of this power-up's activations are not restored yet.
    int activeSettingsCount() const { return m_nActiveSettings; }

private:
    static RZModelGeneralSettings* settingsModel();

    RZPAttributeAnimation* m_pIdleAnimation;
    RZPAttributeEnum* m_pBlendMode;
    RZPAttributeEnum* m_pPowerupType;
    RZPAttributeGroup* m_pAnimationGroup;
    RZPAttributeAnimation* m_pStartAnimation;
    RZPAttributeEnum* m_pAnimationPlacement;
    RZPAttributeEnum* m_pAnimationBehaviour;
    RZPAttributeEnum* m_pAnimationRepeat;
    RZPAttributeGroup* m_pSoundGroup;
    RZPAttributeSound* m_pIdleSound;
    RZPAttributeSound* m_pStartSound;
    RZPAttributeSound* m_pEndSound;
    RZPAttributeGroup* m_pProperties;
    RZPAttributeFloat* m_pReward;
    RZPAttributeBoolean* m_pShowReward;
    RZPAttributeFloat* m_pDuration;
    RZPAttributeEnum* m_pActivationPolicy;
    RZPAttributeFloat* m_pAppearanceChance;
    RZPAttributeGroup* m_pActivateEffects;
    RZPAttributeFloat* m_pCameraShake;
    RZPAttributeFloat* m_pCameraFlash;
    RZPAttributeGroup* m_pGameplayProperties;
    RZPAttributePoint* m_pMaxSpeed;
    RZPAttributePoint* m_pGravity;
    RZPAttributePoint* m_pJumpForce;
    RZPAttributeFloat* m_pJumpCounter;
    RZPAttributeFloat* m_pJumpTimeout;
    RZPAttributeBoolean* m_pJumpFromGround;
    RZPAttributeFloat* m_pRightLeanForce;
    RZPAttributeFloat* m_pLeftLeanForce;
    RZPAttributeFloat* m_pGameSpeedMin;
    RZPAttributeFloat* m_pGameSpeedMax;
    RZPAttributeFloat* m_pSpeedIncrease;
    RZPAttributeFloat* m_pFriction;
    RZPAttributeFloat* m_pTimeWarp;
    RZPAttributeFloat* m_pVelocityDrag;
    RZPAttributeFloat* m_pRotationDrag;
    RZPAttributePoint* m_pBounceForce;
    RZPAttributeFloat* m_pBounce;
    RZPAttributeFloat* m_pScoreMultiplier;
    RZPAttributePoint* m_pAirDrag;
    RZPAttributeFloat* m_pPlatformFriction;
    RZPAttributeFloat* m_pGameDirection;
    int m_nActiveSettings;
};
