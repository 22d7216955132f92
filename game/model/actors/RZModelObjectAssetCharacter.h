#pragma once
// The placed character: where a character starts. Every reading goes to its character asset; an
// "Asset" of another kind reads as no asset. (The runtime replaces the placed character's asset
// by the character the player selected.)
#include "game/model/objects/RZModelObjectAsset.h"

class RZModelAnimation;
class RZModelAssetCharacter;

class RZModelObjectAssetCharacter : public RZModelObjectAsset {
public:
    explicit RZModelObjectAssetCharacter(const ge::GEString& className = "RZModelObjectAssetCharacter");

    // A placed character is never copied: null.
    RZModelObject* duplicated() override { return nullptr; }

    // The asset when it is a character asset, else null.
    RZModelAssetCharacter* characterAsset() const;

    // The character asset's readers; null, false or 0 without one.
    RZModelAnimation* idleAnimation() const;
    RZModelAnimation* shootingAnimation() const;
    RZModelAnimation* bulletAnimation() const;
    RZModelAnimation* jumpAnimation() const;
    RZModelAnimation* moveAnimation() const;
    RZModelAnimation* deathAnimation() const;
    bool isCastShadow() const;
    bool isAutoTilt() const;
    float deathCameraShake() const;
    float deathCameraFlash() const;
    RZModelSound* shootSound() const;
    RZModelSound* deathSound() const;
    RZModelSound* jumpSound() const;
    RZModelSound* groundCollisionSound() const;
};
