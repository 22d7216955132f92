/*
 * Declares the character selector's authored attributes and reads them back, either at time 0 or
 * as the chosen sprite or sound. "Label Name" is filled only in the constructor, from the font
 * models the controller holds at that moment. A font registered later is therefore missing from
 * this instance's list, though a duplicate built later lists it. labelModelId turns the stored key
 * back into the font's id.
 */
#include "game/model/interface/RZModelObjectCharacterSelector.h"

#include <string>

#include "engine/base/GEArray.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/media/RZModelSpriteContainer.h"

using namespace ge;

RZModelObjectCharacterSelector::RZModelObjectCharacterSelector(const GEString& className)
    : RZModelObject(className, "Untitled")
{
    m_pSpread = addFloatAttribute("Spread", 100.0f);
    m_pUnlockButton = addSpriteAttribute("Unlock Button", {.connectable = true});
    // It starts with no items; the loop below fills it.
    m_pLabelName = addEnumAttribute("Label Name", {});
    // The fonts load before the selector in the loading queue, so the first loaded font is the
    // default.
    if (GEArray* fonts = RZModelController::shared()->getModelArray("RZModelFont")) {
        for (GEObject* object : *fonts) {
            auto* font = static_cast<RZModel*>(object);
            // The key is the font's id in decimal text. Example: a font with id 7 is stored as
            // "7", which labelModelId parses back to 7.
            m_pLabelName->addItem(font->name(), std::to_string(static_cast<int>(font->id())));
        }
    }
    m_pUnlockYes = addSoundAttribute("Unlock Yes", {.connectable = true});
    m_pUnlockNo = addSoundAttribute("Unlock No", {.connectable = true});
    m_pUnlockSuggestion = addSpriteAttribute("Unlock Suggestion", {.connectable = true});
}

RZModelObject* RZModelObjectCharacterSelector::duplicated()
{
    return registeredCopy(new RZModelObjectCharacterSelector(className()));
}

float RZModelObjectCharacterSelector::spread() const { return m_pSpread->value(0.0f); }
int RZModelObjectCharacterSelector::labelModelId() const { return m_pLabelName->stringValue().intValue(); }
RZModelSpriteContainer* RZModelObjectCharacterSelector::unlockButtonSprite() const { return m_pUnlockButton->value(); }
RZModelSpriteContainer* RZModelObjectCharacterSelector::unlockSuggestionSprite() const { return m_pUnlockSuggestion->value(); }
RZModelSound* RZModelObjectCharacterSelector::unlockYesSound() const { return m_pUnlockYes->value(); }
RZModelSound* RZModelObjectCharacterSelector::unlockNoSound() const { return m_pUnlockNo->value(); }
