#pragma once
// The character selector: the characters side by side, their prices and an unlock button. Its
// labels are drawn with a font model chosen by id in "Label Name".
#include "game/model/objects/RZModelObject.h"

class RZModelSound;

class RZModelObjectCharacterSelector : public RZModelObject {
public:
    // "Label Name" offers the font models registered at this moment (label the font's name, key
    // its id), the first being the default; with no font loaded yet the default is empty.
    explicit RZModelObjectCharacterSelector(const ge::GEString& className = "RZModelObjectCharacterSelector");

    RZModelObject* duplicated() override;

    // "Spread" at time 0: the distance between neighbouring characters.
    float spread() const;
    // The integer value of the "Label Name" key (0 when empty).
    int labelModelId() const;
    RZModelSpriteContainer* unlockButtonSprite() const;
    RZModelSpriteContainer* unlockSuggestionSprite() const;
    RZModelSound* unlockYesSound() const;
    RZModelSound* unlockNoSound() const;

private:
    RZPAttributeFloat* m_pSpread;
    RZPAttributeSprite* m_pUnlockButton;
    RZPAttributeEnum* m_pLabelName;
    RZPAttributeSound* m_pUnlockYes;
    RZPAttributeSound* m_pUnlockNo;
    RZPAttributeSprite* m_pUnlockSuggestion;
};
