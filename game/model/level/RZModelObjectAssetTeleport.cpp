/*
 * Sets up the teleport model: a 60 x 60 circle shape, a "Group ID" attribute defaulting to 0 and a
 * "Delete Input Object" flag defaulting to true. duplicated registers a fresh object of the same
 * class name, and the two getters read the attributes at time 0.
 */
#include "game/model/level/RZModelObjectAssetTeleport.h"

#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeValues.h"

using namespace ge;

RZModelObjectAssetTeleport::RZModelObjectAssetTeleport(const GEString& className)
    : RZModelObjectAssetShaped(className, GESize(60.0f, 60.0f), RZPShapeTypeCircle)
{
    makeShape(GESize(60.0f, 60.0f));
    m_pGroupId = addFloatAttribute("Group ID", 0.0f);
    m_pDeleteInputObject = addBooleanAttribute("Delete Input Object", true);
}

RZModelObject* RZModelObjectAssetTeleport::duplicated()
{
    return registeredCopy(new RZModelObjectAssetTeleport(className()));
}

float RZModelObjectAssetTeleport::groupId() const { return m_pGroupId->value(0.0f); }
bool RZModelObjectAssetTeleport::isDeleteInputObject() const { return m_pDeleteInputObject->value(); }
