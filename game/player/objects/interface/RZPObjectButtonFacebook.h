#pragma once
// A button that opens the game's social page through the services on a release inside.
#include "game/player/objects/interface/RZPObjectButton.h"

class RZModelObjectButtonFacebook;

class RZPObjectButtonFacebook : public RZPObjectButton {
public:
    static RZPObjectButtonFacebook* create(ge::GENode* normal, ge::GENode* selected, ge::GENode* disabled);

    RZPObjectButtonFacebook();

    // Opens the page when the model has both the address and the id; logs
    // "Facebook button URL and ID is empty" otherwise.
    void activate() override;
    void setModel(RZModelObjectButtonFacebook* model) { m_pFacebookModel = model; }

private:
    RZModelObjectButtonFacebook* m_pFacebookModel;
};
