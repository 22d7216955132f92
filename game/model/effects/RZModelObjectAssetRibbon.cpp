/*
 * Builds the strip model the trail and the flag share: it hides name and asset, adds a connectable
 * texture and six float attributes seeded from the subclass's Defaults, and makes a 10 by 10
 * polygon shape before or after them as ShapeOrder says. The getters sample each float at time 0.
 */
#include "game/model/effects/RZModelObjectAssetRibbon.h"

#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/media/RZModelSpriteContainer.h"

using namespace ge;

RZModelObjectAssetRibbon::RZModelObjectAssetRibbon(const GEString& className, const Defaults& defaults,
                                                   ShapeOrder order)
    : RZModelObjectAssetShaped(className, GESize(60.0f, 60.0f), RZPShapeTypePolygon)
{
    hideNameAndAsset();
    // Only one of the two makeShape calls runs, so each ribbon gets exactly one shape; ShapeFirst
    // places it ahead of the texture.
    if (order == ShapeOrder::ShapeFirst)
        makeShape(GESize(10.0f, 10.0f));
    m_pTexture = addSpriteAttribute("Texture", {.connectable = true});
    m_pTexture->setExcludeFromAtlas(true);
    // The Defaults fields are read by name, so the trail's {15, 5, ...} gives a start width of 15
    // and an end width of 5.
    m_pStartWidth = addFloatAttribute("Start Width", defaults.startWidth);
    m_pEndWidth = addFloatAttribute("End Width", defaults.endWidth);
    m_pSpeed = addFloatAttribute("Speed", defaults.speed);
    m_pLength = addFloatAttribute("Length", defaults.length);
    m_pWaveHeight = addFloatAttribute("Wave Height", defaults.waveHeight);
    m_pWaveLength = addFloatAttribute("Wave Length", defaults.waveLength);
    if (order == ShapeOrder::ShapeLast)
        makeShape(GESize(10.0f, 10.0f));
}

RZModelSpriteContainer* RZModelObjectAssetRibbon::texture() const { return m_pTexture->value(); }
float RZModelObjectAssetRibbon::startWidth() const { return m_pStartWidth->value(0.0f); }
float RZModelObjectAssetRibbon::endWidth() const { return m_pEndWidth->value(0.0f); }
float RZModelObjectAssetRibbon::speed() const { return m_pSpeed->value(0.0f); }
float RZModelObjectAssetRibbon::length() const { return m_pLength->value(0.0f); }
float RZModelObjectAssetRibbon::waveHeight() const { return m_pWaveHeight->value(0.0f); }
float RZModelObjectAssetRibbon::waveLength() const { return m_pWaveLength->value(0.0f); }
