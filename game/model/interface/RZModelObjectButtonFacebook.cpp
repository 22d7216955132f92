/*
 * Hides the inherited action and adds a web address and an id string, both empty by default and
 * read back unchanged.
 */
#include "game/model/interface/RZModelObjectButtonFacebook.h"

#include "game/model/attributes/RZPAttributeValues.h"

using namespace ge;

RZModelObjectButtonFacebook::RZModelObjectButtonFacebook(const GEString& className) : RZModelObjectButton(className)
{
    // The inherited Action stays on the model but is hidden from authors.
    m_pAction->hide();
    m_pFacebookURL = addStringAttribute("Facebook URL", "");
    m_pFacebookID = addStringAttribute("Facebook ID", "");
}

RZModelObject* RZModelObjectButtonFacebook::duplicated()
{
    return registeredCopy(new RZModelObjectButtonFacebook(className()));
}

GEString RZModelObjectButtonFacebook::facebookURL() const { return m_pFacebookURL->value(); }
GEString RZModelObjectButtonFacebook::facebookID() const { return m_pFacebookID->value(); }
