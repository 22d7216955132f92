/*
 * Registers an obstacle's attributes once in its constructor, keeps a pointer to each, and reads
 * them back through thin accessors. Groups ("Animation", "Sound", "Attributes") are created before
 * the attributes that name them in `.group`, so each member can refer to its group's pointer.
 * Health and damage start at 0.0f. Two setters let other code overwrite the idle animation and the
 * damage.
 */
#include "game/model/actors/RZModelAssetObstacle.h"

#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSound.h"

using namespace ge;

// The order of these calls matters: each group pointer must already be assigned when a later line
// passes it in `.group`, or that line would read an unset member.
RZModelAssetObstacle::RZModelAssetObstacle(const GEString& name) : RZModelAsset("RZModelAssetObstacle", name)
{
    // Idle Animation is given no group, so it stays outside the "Animation" group that holds only
    // the defeated animation.
    m_pIdleAnimation = addAnimationAttribute("Idle Animation", {.connectable = true});
    m_pAnimationGroup = addGroupAttribute("Animation");
    m_pDefeatedAnimation = addAnimationAttribute("Defeated Animation", {.group = m_pAnimationGroup, .connectable = true});
    m_pSoundGroup = addGroupAttribute("Sound");
    m_pIdleSound = addSoundAttribute("Idle Sound", {.group = m_pSoundGroup, .connectable = true});
    m_pDeathSound = addSoundAttribute("Death Sound", {.group = m_pSoundGroup, .connectable = true});
    m_pWakeUpSound = addSoundAttribute("WakeUp Sound", {.group = m_pSoundGroup, .connectable = true});
    m_pAttributesGroup = addGroupAttribute("Attributes");
    // Both numbers default to 0.0f, so an obstacle whose data does not set them reports zero
    // health and zero damage.
    m_pHealth = addFloatAttribute("Health", 0.0f, {.group = m_pAttributesGroup});
    m_pDamage = addFloatAttribute("Damage", 0.0f, {.group = m_pAttributesGroup});
}

RZModelSpriteContainer* RZModelAssetObstacle::sprite() const
{
    return m_pIdleAnimation->spriteValue();
}

RZModelAnimation* RZModelAssetObstacle::idleAnimation() const { return m_pIdleAnimation->value(); }
RZModelAnimation* RZModelAssetObstacle::deathAnimation() const { return m_pDefeatedAnimation->value(); }
RZModelSound* RZModelAssetObstacle::idleSoundAttribute() const { return m_pIdleSound->value(); }
RZModelSound* RZModelAssetObstacle::deathSoundAttribute() const { return m_pDeathSound->value(); }
RZModelSound* RZModelAssetObstacle::wakeUpSoundAttribute() const { return m_pWakeUpSound->value(); }
float RZModelAssetObstacle::health() const { return m_pHealth->value(0.0f); }
float RZModelAssetObstacle::damage() const { return m_pDamage->value(0.0f); }

void RZModelAssetObstacle::setIdleAnimation(RZModelAnimation* animation)
{
    m_pIdleAnimation->setValue(animation);
}

void RZModelAssetObstacle::setDamage(float damage)
{
    // The second argument is the same 0.0f that damage() passes when it reads, so the value set
    // here is the one damage() reads back.
    m_pDamage->setValue(damage, 0.0f);
}
