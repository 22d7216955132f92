#pragma once
// A button that opens the game's social page: in the social app by its id, else on the web.
#include "game/model/interface/RZModelObjectButton.h"

class RZModelObjectButtonFacebook : public RZModelObjectButton {
public:
    explicit RZModelObjectButtonFacebook(const ge::GEString& className = "RZModelObjectButtonFacebook");

    RZModelObject* duplicated() override;

    ge::GEString facebookURL() const;
    ge::GEString facebookID() const;

private:
    RZPAttributeString* m_pFacebookURL;
    RZPAttributeString* m_pFacebookID;
};
