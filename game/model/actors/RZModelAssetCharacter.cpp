/*
 * Defines a character asset's editable attributes and the getters that read them. The constructor
 * creates each attribute through the base model's add helpers and keeps the returned pointer in a
 * member. Getters call value() on those pointers at each call, so they always return what the
 * attribute currently holds. Animations and sounds can be connected to other models. Booleans and
 * floats start at fixed defaults.
 */
#include "game/model/actors/RZModelAssetCharacter.h"

#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeGroup.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSound.h"

using namespace ge;

RZModelAssetCharacter::RZModelAssetCharacter(const GEString& name) : RZModelAsset("RZModelAssetCharacter", name)
{
    // The only ungrouped attribute. Each group is created before its members, because their
    // options must point to it.
    m_pDefaultAnimation = addAnimationAttribute("Default Animation", {.connectable = true});
    m_pAnimationGroup = addGroupAttribute("Animation");
    // One options value is shared by all five animation attributes: same group, all connectable.
    const RZPAttributeOptions animation{.group = m_pAnimationGroup, .connectable = true};
    m_pShootingAnimation = addAnimationAttribute("Shooting Animation", animation);
    m_pBulletAnimation = addAnimationAttribute("Bullet Animation", animation);
    m_pJumpAnimation = addAnimationAttribute("Jump Animation", animation);
    m_pMoveAnimation = addAnimationAttribute("Move Animation", animation);
    m_pDefeatedAnimation = addAnimationAttribute("Defeated Animation", animation);
    m_pSoundGroup = addGroupAttribute("Sound");
    const RZPAttributeOptions sound{.group = m_pSoundGroup, .connectable = true};
    m_pJumpSound = addSoundAttribute("Jump Sound", sound);
    m_pShootSound = addSoundAttribute("Shoot Sound", sound);
    m_pDefeatedSound = addSoundAttribute("Defeated Sound", sound);
    m_pGroundCollision = addSoundAttribute("Ground Collision", sound);
    m_pGameplayEffects = addGroupAttribute("Gameplay Effects");
    m_pCastShadow = addBooleanAttribute("Cast Shadow", true, {.group = m_pGameplayEffects});
    m_pAutoTilt = addBooleanAttribute("Auto Tilt", false, {.group = m_pGameplayEffects});
    m_pPrice = addFloatAttribute("Price", 0.0f, {.group = m_pGameplayEffects});
    m_pGameOverEffects = addGroupAttribute("Game Over Effects");
    m_pCameraShake = addFloatAttribute("Camera Shake", 0.0f, {.group = m_pGameOverEffects});
    m_pCameraFlash = addFloatAttribute("Camera Flash", 0.0f, {.group = m_pGameOverEffects});
}

RZModelSpriteContainer* RZModelAssetCharacter::sprite() const
{
    // The character's sprite is derived from the Default Animation attribute, the same attribute
    // idleAnimation reads.
    return m_pDefaultAnimation->spriteValue();
}

RZModelAnimation* RZModelAssetCharacter::idleAnimation() const { return m_pDefaultAnimation->value(); }
RZModelAnimation* RZModelAssetCharacter::shootingAnimation() const { return m_pShootingAnimation->value(); }
RZModelAnimation* RZModelAssetCharacter::bulletAnimation() const { return m_pBulletAnimation->value(); }
RZModelAnimation* RZModelAssetCharacter::jumpAnimation() const { return m_pJumpAnimation->value(); }
RZModelAnimation* RZModelAssetCharacter::moveAnimation() const { return m_pMoveAnimation->value(); }
RZModelAnimation* RZModelAssetCharacter::deathAnimtion() const { return m_pDefeatedAnimation->value(); }
RZModelSound* RZModelAssetCharacter::jumpSound() const { return m_pJumpSound->value(); }
RZModelSound* RZModelAssetCharacter::shootSound() const { return m_pShootSound->value(); }
RZModelSound* RZModelAssetCharacter::deathSound() const { return m_pDefeatedSound->value(); }
RZModelSound* RZModelAssetCharacter::groundCollisionSound() const { return m_pGroundCollision->value(); }
bool RZModelAssetCharacter::isCastShadow() const { return m_pCastShadow->value(); }
bool RZModelAssetCharacter::autoTilt() const { return m_pAutoTilt->value(); }
// These float getters pass 0.0f to value(), the same as the initial value each attribute was
// created with.
float RZModelAssetCharacter::price() const { return m_pPrice->value(0.0f); }
float RZModelAssetCharacter::deathCameraShake() const { return m_pCameraShake->value(0.0f); }
float RZModelAssetCharacter::deathCameraFlash() const { return m_pCameraFlash->value(0.0f); }
