/*
 * Builds a nameless, assetless light with a radius, a colour and a shadow switch, and reads each
 * one back; the radius is sampled at time 0.
 */
#include "game/model/effects/RZModelObjectAssetLight.h"

#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeValues.h"

using namespace ge;

RZModelObjectAssetLight::RZModelObjectAssetLight(const GEString& className)
    : RZModelObjectAssetShaped(className, GESize(60.0f, 60.0f), RZPShapeTypePolygon)
{
    hideNameAndAsset();
    m_pRadius = addFloatAttribute("Radius", 25.0f);
    // Defaults to white at full alpha on a 0 to 255 scale, and color() passes the value through as
    // stored.
    m_pColor = addColorAttribute("Color", _geColor4F{255.0f, 255.0f, 255.0f, 255.0f});
    m_pCastShadow = addBooleanAttribute("Cast Shadow", false);
    // The shape is made after the attributes, in the order the trail uses rather than the flag's.
    makeShape(GESize(10.0f, 10.0f));
}

RZModelObject* RZModelObjectAssetLight::duplicated()
{
    return registeredCopy(new RZModelObjectAssetLight(className()));
}

float RZModelObjectAssetLight::radius() const { return m_pRadius->value(0.0f); }
_geColor4F RZModelObjectAssetLight::color() const { return m_pColor->value(); }
bool RZModelObjectAssetLight::isCastShadow() const { return m_pCastShadow->value(); }
