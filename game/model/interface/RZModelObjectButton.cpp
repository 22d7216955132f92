/*
 * Adds an action choice, a keyboard key and a touch-blocking switch to an image; the power-up
 * subclasses reuse the action to hold a power-up id.
 */
#include "game/model/interface/RZModelObjectButton.h"

#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/attributes/RZPAttributeValues.h"

using namespace ge;

RZModelObjectButton::RZModelObjectButton(const GEString& className) : RZModelObjectImage(className)
{
    // Offered with an empty key table.
    m_pAction = addEnumAttribute("Action", {});
    m_pKeyboardKey = addKeyAttribute("Keyboard Key", -1);
    m_pBlockTouch = addBooleanAttribute("Block Touch", true);
}

RZModelObject* RZModelObjectButton::duplicated()
{
    return registeredCopy(new RZModelObjectButton(className()));
}

void RZModelObjectButton::renameActionToPowerupSelection()
{
    m_pAction->setName("Powerup Selection");
    m_pAction->setDisplayName("Action Selection");
}

RZModelAssetPowerup* RZModelObjectButton::selectedPowerup() const
{
    // An empty action names no power-up, so the model lookup is skipped and null returned.
    if (m_pAction->stringValueText().empty())
        return nullptr;
    // The action text is read as an integer id, so "42" looks up model 42; the dynamic cast yields
    // null when that model is not a power-up.
    uint32_t id = static_cast<uint32_t>(m_pAction->stringValue().intValue());
    return geDynamicCast<RZModelAssetPowerup>(RZModelController::shared()->getModel(id));
}

GEString RZModelObjectButton::action() const { return m_pAction->stringValue(); }
int32_t RZModelObjectButton::keyboardKey() const { return m_pKeyboardKey->value(); }
bool RZModelObjectButton::isBlockingTouch() const { return m_pBlockTouch->value(); }
