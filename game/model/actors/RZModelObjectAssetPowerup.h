#pragma once
// A power-up placed in a level or made at run time (for a power-up a button activates). Every
// reading goes to its power-up asset; an "Asset" of another kind reads as no asset.
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/objects/RZModelObjectAsset.h"

class RZModelAnimation;
class RZModelAssetPowerup;

class RZModelObjectAssetPowerup : public RZModelObjectAsset {
public:
    RZModelObjectAssetPowerup();

    RZModelObject* duplicated() override;
    // The asset's "Idle Sound".
    RZModelSound* idleSound() const override;

    // The asset when it is a power-up, else null.
    RZModelAssetPowerup* powerupAsset() const;

    // The power-up asset's readers; null, 0 or the empty text without one.
    int reward() const;
    bool isShowReward() const;
    int appearanceChance() const;
    float cameraShake() const;
    float cameraFlash() const;
    float duration() const;
    RZModelAnimation* startAnimation() const;
    RZModelAnimation* idleAnimation() const;
    ge::GEString constraintType() const;
    ge::GEString animationRepeat() const;
    ge::GEString animationBehaviour() const;
    ge::GEString powerupType() const;
    // The kinds are Unknown without a power-up asset.
    RZPowerupKind powerupKind() const;
    RZPowerupPlacement constraintKind() const;
    RZPowerupAnimationRepeat animationRepeatKind() const;
    RZPowerupAnimationBehaviour animationBehaviourKind() const;
    ge::GEString activationPolicy() const;
    RZPowerupActivation activationPolicyKind() const;
    ge::GEString blendMode() const;
    RZPowerupBlendMode blendModeKind() const;
    RZModelSound* startSound() const;
    RZModelSound* endSound() const;
};
