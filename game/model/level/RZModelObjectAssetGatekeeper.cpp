/*
 * Sets up the gatekeeper model: a 60 x 60 circle shape and a "Passed Amount" attribute, default 1,
 * which passAmount reads at time 0. duplicated registers a fresh object of the same class name.
 */
#include "game/model/level/RZModelObjectAssetGatekeeper.h"

#include "game/model/attributes/RZPAttributeFloat.h"

using namespace ge;

RZModelObjectAssetGatekeeper::RZModelObjectAssetGatekeeper(const GEString& className)
    : RZModelObjectAssetShaped(className, GESize(60.0f, 60.0f), RZPShapeTypeCircle)
{
    makeShape(GESize(60.0f, 60.0f));
    m_pPassedAmount = addFloatAttribute("Passed Amount", 1.0f);
}

RZModelObject* RZModelObjectAssetGatekeeper::duplicated()
{
    return registeredCopy(new RZModelObjectAssetGatekeeper(className()));
}

float RZModelObjectAssetGatekeeper::passAmount() const
{
    return m_pPassedAmount->value(0.0f);
}
