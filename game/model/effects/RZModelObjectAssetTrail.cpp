/*
 * Trail defaults: width 15 narrowing to 5, speed 50, length 300, flat wave (height 0, length 50),
 * shape last.
 */
#include "game/model/effects/RZModelObjectAssetTrail.h"

RZModelObjectAssetTrail::RZModelObjectAssetTrail(const ge::GEString& className)
    : RZModelObjectAssetRibbon(className, {15.0f, 5.0f, 50.0f, 300.0f, 0.0f, 50.0f}, ShapeOrder::ShapeLast)
{
}

RZModelObject* RZModelObjectAssetTrail::duplicated()
{
    return registeredCopy(new RZModelObjectAssetTrail(className()));
}
