/*
 * Builds a background layer model under a fixed class name. It carries an image, a parallax speed,
 * a Properties heading, an opacity, a tiling offset and a fixed-rotation switch, and the float
 * getters sample at time 0.
 */
#include "game/model/interface/RZModelObjectBackground.h"

#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/media/RZModelSpriteContainer.h"

using namespace ge;

RZModelObjectBackground::RZModelObjectBackground(const GEString& name)
    : RZModelObject("RZModelObjectBackground", name)
{
    // The layer's name is neither shown nor editable, so it keeps whatever the constructor was
    // given.
    m_pNameAttribute->hide();
    m_pNameAttribute->setEditable(false);
    m_pImage = addSpriteAttribute("Image", {.connectable = true});
    m_pSpeed = addFloatAttribute("Speed", 1.0f);
    // A heading for the authoring side: the attributes after it are not its members.
    m_pProperties = addGroupAttribute("Properties");
    m_pLayerOpacity = addFloatAttribute("Opacity", 1.0f);
    m_pTilingOffset = addFloatAttribute("Tiling Offset", 0.0f);
    m_pFixedRotation = addBooleanAttribute("Fixed Rotation", false);
}

RZModelObject* RZModelObjectBackground::duplicated()
{
    // A copy always takes the name Untitled rather than this layer's name, along with the fixed
    // class name.
    return registeredCopy(new RZModelObjectBackground("Untitled"));
}

RZModelSpriteContainer* RZModelObjectBackground::sprite() const { return m_pImage->value(); }
float RZModelObjectBackground::speed() const { return m_pSpeed->value(0.0f); }
float RZModelObjectBackground::opacity() const { return m_pLayerOpacity->value(0.0f); }
float RZModelObjectBackground::tilingOffset() const { return m_pTilingOffset->value(0.0f); }
bool RZModelObjectBackground::isFixedImageRotation() const { return m_pFixedRotation->value(); }
