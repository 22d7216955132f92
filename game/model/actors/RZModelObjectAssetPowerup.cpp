/*
 * Reads every property of a placed power-up from its power-up asset. Plain values go through
 * fromAsset with a member pointer of RZModelAssetPowerup. The enumerated kinds go through kindOf,
 * which first fetches the asset with powerupAsset and falls back on Unknown when there is none.
 * The constructor adds no attributes of its own, so each reading follows whatever asset is set at
 * the time of the call.
 */
#include "game/model/actors/RZModelObjectAssetPowerup.h"

#include "game/model/actors/RZModelAssetPowerup.h"

using namespace ge;

namespace {

// The asset's enumeration, or Unknown without a power-up asset.
template <typename Kind>
Kind kindOf(const RZModelAssetPowerup* asset, Kind (RZModelAssetPowerup::*reader)() const)
{
    // Calling through the member pointer needs a non-null asset, so a missing asset short-cuts to
    // Unknown; every kind enumeration passed here must therefore define Unknown.
    return asset ? (asset->*reader)() : Kind::Unknown;
}

} // namespace

// The class name is fixed here: the constructor takes no name, unlike the unit's.
RZModelObjectAssetPowerup::RZModelObjectAssetPowerup() : RZModelObjectAsset("RZModelObjectAssetPowerup")
{
}

RZModelObject* RZModelObjectAssetPowerup::duplicated()
{
    // The new object is made through this same fixed-name constructor, so a copy always carries
    // the class name "RZModelObjectAssetPowerup".
    return registeredCopy(new RZModelObjectAssetPowerup());
}

RZModelAssetPowerup* RZModelObjectAssetPowerup::powerupAsset() const { return assetOfKind<RZModelAssetPowerup>(); }
RZModelSound* RZModelObjectAssetPowerup::idleSound() const { return fromAsset(&RZModelAssetPowerup::idleSoundAttribute); }
int RZModelObjectAssetPowerup::reward() const { return fromAsset(&RZModelAssetPowerup::reward); }
bool RZModelObjectAssetPowerup::isShowReward() const { return fromAsset(&RZModelAssetPowerup::showReward); }
int RZModelObjectAssetPowerup::appearanceChance() const { return fromAsset(&RZModelAssetPowerup::appearanceChance); }
float RZModelObjectAssetPowerup::cameraShake() const { return fromAsset(&RZModelAssetPowerup::cameraShake); }
float RZModelObjectAssetPowerup::cameraFlash() const { return fromAsset(&RZModelAssetPowerup::cameraFlash); }
float RZModelObjectAssetPowerup::duration() const { return fromAsset(&RZModelAssetPowerup::duration); }
RZModelAnimation* RZModelObjectAssetPowerup::startAnimation() const { return fromAsset(&RZModelAssetPowerup::startAnimation); }
RZModelAnimation* RZModelObjectAssetPowerup::idleAnimation() const { return fromAsset(&RZModelAssetPowerup::idelAnimation); }
GEString RZModelObjectAssetPowerup::constraintType() const { return fromAsset(&RZModelAssetPowerup::constraintType); }
GEString RZModelObjectAssetPowerup::animationRepeat() const { return fromAsset(&RZModelAssetPowerup::animationRepeat); }
GEString RZModelObjectAssetPowerup::animationBehaviour() const { return fromAsset(&RZModelAssetPowerup::animationBehaviour); }
GEString RZModelObjectAssetPowerup::powerupType() const { return fromAsset(&RZModelAssetPowerup::powerupType); }
RZPowerupKind RZModelObjectAssetPowerup::powerupKind() const
{
    // Goes through kindOf rather than fromAsset, so a missing asset gives RZPowerupKind::Unknown
    // instead of whatever fromAsset returns for no asset.
    return kindOf(powerupAsset(), &RZModelAssetPowerup::powerupKind);
}
RZPowerupPlacement RZModelObjectAssetPowerup::constraintKind() const
{
    return kindOf(powerupAsset(), &RZModelAssetPowerup::constraintKind);
}
RZPowerupAnimationRepeat RZModelObjectAssetPowerup::animationRepeatKind() const
{
    return kindOf(powerupAsset(), &RZModelAssetPowerup::animationRepeatKind);
}
RZPowerupAnimationBehaviour RZModelObjectAssetPowerup::animationBehaviourKind() const
{
    return kindOf(powerupAsset(), &RZModelAssetPowerup::animationBehaviourKind);
}
RZPowerupActivation RZModelObjectAssetPowerup::activationPolicyKind() const
{
    return kindOf(powerupAsset(), &RZModelAssetPowerup::activationPolicyKind);
}
RZPowerupBlendMode RZModelObjectAssetPowerup::blendModeKind() const
{
    return kindOf(powerupAsset(), &RZModelAssetPowerup::blendModeKind);
}
// The text readers pair with the kind readers above: activationPolicy gives the asset's stored
// text, and activationPolicyKind gives its enumeration.
GEString RZModelObjectAssetPowerup::activationPolicy() const { return fromAsset(&RZModelAssetPowerup::activationPolicy); }
GEString RZModelObjectAssetPowerup::blendMode() const { return fromAsset(&RZModelAssetPowerup::blendMode); }
RZModelSound* RZModelObjectAssetPowerup::startSound() const { return fromAsset(&RZModelAssetPowerup::startSoundAttribute); }
RZModelSound* RZModelObjectAssetPowerup::endSound() const { return fromAsset(&RZModelAssetPowerup::endSoundAttribute); }
