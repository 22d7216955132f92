#include "game/player/objects/interface/RZPObjectButtonFacebook.h"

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

// TODO(runtime): open the social page through the services.
void RZPObjectButtonFacebook::activate() {}
