#pragma once
// One playable character: its animations (idle, shooting, bullets, jumping, moving, death), its
// sounds, its shadow and tilt switches, its price in the character selector and the camera
// effects of its death.
#include "game/model/objects/RZModelAsset.h"

class RZModelAnimation;
class RZModelSound;

class RZModelAssetCharacter : public RZModelAsset {
public:
    explicit RZModelAssetCharacter(const ge::GEString& name = "Untitled");

    // The sprite of "Default Animation", which nothing fills: always null.
    RZModelSpriteContainer* sprite() const override;

    RZModelAnimation* idleAnimation() const;
    RZModelAnimation* shootingAnimation() const;
    RZModelAnimation* bulletAnimation() const;
    RZModelAnimation* jumpAnimation() const;
    RZModelAnimation* moveAnimation() const;
    RZModelAnimation* deathAnimtion() const;
    RZModelSound* jumpSound() const;
    RZModelSound* shootSound() const;
    RZModelSound* deathSound() const;
    RZModelSound* groundCollisionSound() const;
    bool isCastShadow() const;
    bool autoTilt() const;
    // Values at time 0. The price is in coins.
    float price() const;
    float deathCameraShake() const;
    float deathCameraFlash() const;

private:
    RZPAttributeAnimation* m_pDefaultAnimation;
    RZPAttributeGroup* m_pAnimationGroup;
    RZPAttributeAnimation* m_pShootingAnimation;
    RZPAttributeAnimation* m_pBulletAnimation;
    RZPAttributeAnimation* m_pJumpAnimation;
    RZPAttributeAnimation* m_pMoveAnimation;
    RZPAttributeAnimation* m_pDefeatedAnimation;
    RZPAttributeGroup* m_pSoundGroup;
    RZPAttributeSound* m_pJumpSound;
    RZPAttributeSound* m_pShootSound;
    RZPAttributeSound* m_pDefeatedSound;
    RZPAttributeSound* m_pGroundCollision;
    RZPAttributeGroup* m_pGameplayEffects;
    RZPAttributeBoolean* m_pCastShadow;
    RZPAttributeBoolean* m_pAutoTilt;
    RZPAttributeFloat* m_pPrice;
    RZPAttributeGroup* m_pGameOverEffects;
    RZPAttributeFloat* m_pCameraShake;
    RZPAttributeFloat* m_pCameraFlash;
};
