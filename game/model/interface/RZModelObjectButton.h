#pragma once
// A button: an image whose "Action" key the screen binds to one of its actions, with an optional
// keyboard key and a switch for swallowing the touches it claims.
#include <cstdint>

#include "game/model/interface/RZModelObjectImage.h"

class RZModelAssetPowerup;

class RZModelObjectButton : public RZModelObjectImage {
public:
    explicit RZModelObjectButton(const ge::GEString& className = "RZModelObjectButton");

    RZModelObject* duplicated() override;

    // The action key ("Powerup Selection" in the power-up and purchase buttons).
    ge::GEString action() const;
    // -1 when unset.
    int32_t keyboardKey() const;
    bool isBlockingTouch() const;
    // The power-up asset whose decimal id the action holds (the power-up and purchase buttons);
    // null when it names none, or a model of another kind.
    RZModelAssetPowerup* selectedPowerup() const;

protected:
    // The power-up and purchase buttons keep the id of the power-up asset they activate or sell
    // in the action's place: the attribute is renamed.
    void renameActionToPowerupSelection();

    RZPAttributeEnum* m_pAction;
    RZPAttributeKey* m_pKeyboardKey;
    RZPAttributeBoolean* m_pBlockTouch;
};
