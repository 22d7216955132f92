/*
 * Builds components as models of their own class with an empty name; the second constructor hides
 * the Name attribute and fills it with fixedName.
 */
#include "game/model/components/RZModelComponent.h"

#include "game/model/attributes/RZPAttributeValues.h"

using namespace ge;

RZModelComponent::RZModelComponent(const GEString& className) : RZModel(className, "")
{
}

RZModelComponent::RZModelComponent(const GEString& className, const GEString& fixedName)
    : RZModel(className, "")
{
    m_pNameAttribute->hide();
    setName(fixedName);
}
