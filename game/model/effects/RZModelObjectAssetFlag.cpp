/*
 * A ribbon with flag defaults (widths 50 and 50, speed 100, length 200, wave 100 by 100), built
 * shape first.
 */
#include "game/model/effects/RZModelObjectAssetFlag.h"

RZModelObjectAssetFlag::RZModelObjectAssetFlag(const ge::GEString& className)
    : RZModelObjectAssetRibbon(className, {50.0f, 50.0f, 100.0f, 200.0f, 100.0f, 100.0f}, ShapeOrder::ShapeFirst)
{
}

RZModelObject* RZModelObjectAssetFlag::duplicated()
{
    return registeredCopy(new RZModelObjectAssetFlag(className()));
}
