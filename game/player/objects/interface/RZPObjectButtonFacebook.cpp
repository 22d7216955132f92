/*
 * Makes a button whose activate opens the social page through the services instead of running the
 * activate target. Both strings come from the model.
 */
#include "game/player/objects/interface/RZPObjectButtonFacebook.h"

#include "game/model/RZLog.h"
#include "game/model/interface/RZModelObjectButtonFacebook.h"
#include "game/services/RZServices.h"

using namespace ge;

RZPObjectButtonFacebook* RZPObjectButtonFacebook::create(GENode* normal, GENode* selected, GENode* disabled)
{
    auto* button = new RZPObjectButtonFacebook();
    if (!button->initWithNormalSprite(normal, selected, disabled, nullptr, nullptr)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

RZPObjectButtonFacebook::RZPObjectButtonFacebook() : m_pFacebookModel(nullptr) {}

void RZPObjectButtonFacebook::activate()
{
    // Without a model both strings are empty, so a release only logs.
    const std::string url = m_pFacebookModel ? m_pFacebookModel->facebookURL().m_sString : std::string();
    const std::string pageId = m_pFacebookModel ? m_pFacebookModel->facebookID().m_sString : std::string();
    if (url.empty() || pageId.empty()) {
        RZLog("Facebook button URL and ID is empty");
        return;
    }
    RZServices::shared()->showFacebookPage(url.c_str(), pageId.c_str());
}
