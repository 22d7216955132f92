/*
 * Gives an object the readers of its character asset. Each reader hands fromAsset a pointer to the
 * matching RZModelAssetCharacter member, whether it returns an animation, a sound, a bool or a
 * float. The values are therefore always the asset's own; nothing is stored on the object.
 */
#include "game/model/actors/RZModelObjectAssetCharacter.h"

#include "game/model/actors/RZModelAssetCharacter.h"

using namespace ge;

RZModelObjectAssetCharacter::RZModelObjectAssetCharacter(const GEString& className) : RZModelObjectAsset(className)
{
}

// Looks the attached asset up with RZModelAssetCharacter as the kind asked for.
RZModelAssetCharacter* RZModelObjectAssetCharacter::characterAsset() const
{
    return assetOfKind<RZModelAssetCharacter>();
}

RZModelAnimation* RZModelObjectAssetCharacter::idleAnimation() const
{
    return fromAsset(&RZModelAssetCharacter::idleAnimation);
}
RZModelAnimation* RZModelObjectAssetCharacter::shootingAnimation() const
{
    return fromAsset(&RZModelAssetCharacter::shootingAnimation);
}
RZModelAnimation* RZModelObjectAssetCharacter::bulletAnimation() const
{
    return fromAsset(&RZModelAssetCharacter::bulletAnimation);
}
RZModelAnimation* RZModelObjectAssetCharacter::jumpAnimation() const
{
    return fromAsset(&RZModelAssetCharacter::jumpAnimation);
}
RZModelAnimation* RZModelObjectAssetCharacter::moveAnimation() const
{
    return fromAsset(&RZModelAssetCharacter::moveAnimation);
}
RZModelAnimation* RZModelObjectAssetCharacter::deathAnimation() const
{
    // Forwards to the asset's deathAnimtion reader.
    return fromAsset(&RZModelAssetCharacter::deathAnimtion);
}
// The same fromAsset call serves bool readers as well as the pointer readers above.
bool RZModelObjectAssetCharacter::isCastShadow() const
{
    return fromAsset(&RZModelAssetCharacter::isCastShadow);
}
bool RZModelObjectAssetCharacter::isAutoTilt() const
{
    // Forwards to the asset's autoTilt reader.
    return fromAsset(&RZModelAssetCharacter::autoTilt);
}
// The asset reads these camera values at time 0.
float RZModelObjectAssetCharacter::deathCameraShake() const
{
    return fromAsset(&RZModelAssetCharacter::deathCameraShake);
}
float RZModelObjectAssetCharacter::deathCameraFlash() const
{
    return fromAsset(&RZModelAssetCharacter::deathCameraFlash);
}
RZModelSound* RZModelObjectAssetCharacter::shootSound() const
{
    return fromAsset(&RZModelAssetCharacter::shootSound);
}
RZModelSound* RZModelObjectAssetCharacter::deathSound() const
{
    return fromAsset(&RZModelAssetCharacter::deathSound);
}
RZModelSound* RZModelObjectAssetCharacter::jumpSound() const
{
    return fromAsset(&RZModelAssetCharacter::jumpSound);
}
RZModelSound* RZModelObjectAssetCharacter::groundCollisionSound() const
{
    return fromAsset(&RZModelAssetCharacter::groundCollisionSound);
}
