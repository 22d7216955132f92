#pragma once
// The look, sounds, health and damage that placed units share.
#include "game/model/objects/RZModelAsset.h"

class RZModelAnimation;
class RZModelSound;

class RZModelAssetObstacle : public RZModelAsset {
public:
    explicit RZModelAssetObstacle(const ge::GEString& name = "Obstacle");

    // The sprite of "Idle Animation", which nothing fills: always null.
    RZModelSpriteContainer* sprite() const override;

    RZModelAnimation* idleAnimation() const;
    RZModelAnimation* deathAnimation() const;
    RZModelSound* idleSoundAttribute() const;
    RZModelSound* deathSoundAttribute() const;
    RZModelSound* wakeUpSoundAttribute() const;
    // Values at time 0.
    float health() const;
    float damage() const;

    // Used by the character runtime for its bullets: a null animation is ignored.
    void setIdleAnimation(RZModelAnimation* animation);
    void setDamage(float damage);

private:
    RZPAttributeAnimation* m_pIdleAnimation;
    RZPAttributeGroup* m_pAnimationGroup;
    RZPAttributeAnimation* m_pDefeatedAnimation;
    RZPAttributeGroup* m_pSoundGroup;
    RZPAttributeSound* m_pIdleSound;
    RZPAttributeSound* m_pDeathSound;
    RZPAttributeSound* m_pWakeUpSound;
    RZPAttributeGroup* m_pAttributesGroup;
    RZPAttributeFloat* m_pHealth;
    RZPAttributeFloat* m_pDamage;
};
