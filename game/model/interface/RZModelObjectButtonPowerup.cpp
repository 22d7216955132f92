/*
 * Builds the power-up button: the inherited action is renamed to hold the power-up id, then label
 * placement, a layering choice, and refill, visibility and cooldown settings are added.
 * attributeDidUpdated shows the three refill-limit attributes only while Unlimited Use is off.
 * Most getters sample at time 0; maxRefills and refillTimeout read their floats as whole numbers,
 * and isAboveCharacter compares the layering key against its table.
 */
#include "game/model/interface/RZModelObjectButtonPowerup.h"

#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/attributes/RZPAttributeValues.h"

using namespace ge;

namespace {

// "Layering": where the activated power-up's animation is placed.
enum class RZButtonLayering { Unknown = -1, AboveCharacter, UnderCharacter };

constexpr auto kLayeringKeys =
    rzEnumKeys<RZButtonLayering>({{RZButtonLayering::AboveCharacter, "Above Character", "kAboveCharacter"},
                                  {RZButtonLayering::UnderCharacter, "Under Character", "kUnderCharacter"}});

} // namespace

RZModelObjectButtonPowerup::RZModelObjectButtonPowerup(const GEString& className) : RZModelObjectButton(className)
{
    // Renames the inherited action so that it holds the power-up id selectedPowerup parses.
    renameActionToPowerupSelection();
    m_pLabelOffset = addPointAttribute("Label Offset", GEPoint(0.0f, 0.0f));
    m_pLabelScale = addFloatAttribute("Label Scale", 0.5f);
    m_pLayering = addEnumAttribute("Layering", kLayeringKeys);
    m_pLayering->setOtherKeyReading("\"kUnderCharacter\"");
    // A heading for the authoring side: the attributes after it are not its members.
    m_pRefill = addGroupAttribute("Refill");
    m_pUnlimitedUse = addBooleanAttribute("Unlimited Use", false);
    m_pMaxRefill = addFloatAttribute("Max Refill", 3.0f);
    m_pRefillTimeout = addFloatAttribute("Refill Timeout", 0.0f);
    m_pRefillAtStart = addBooleanAttribute("Refill At Start", false);
    m_pVisibilityThreshold = addFloatAttribute("Visibility Threshold", 0.0f);
    m_pCooldownTime = addFloatAttribute("Cooldown Time", 0.0f);
}

void RZModelObjectButtonPowerup::attributeDidUpdated(RZPAttribute* attribute)
{
    // Only Unlimited Use changes visibility; other edits return at once.
    if (attribute != m_pUnlimitedUse)
        return;
    // Unlimited Use set to true hides Max Refill, Refill Timeout and Refill At Start, and false
    // shows them; Visibility Threshold and Cooldown Time stay visible either way.
    bool limited = !m_pUnlimitedUse->value();
    for (RZPAttribute* refill : {static_cast<RZPAttribute*>(m_pMaxRefill), static_cast<RZPAttribute*>(m_pRefillTimeout),
                                 static_cast<RZPAttribute*>(m_pRefillAtStart)}) {
        if (limited)
            refill->show();
        else
            refill->hide();
    }
}

RZModelObject* RZModelObjectButtonPowerup::duplicated()
{
    return registeredCopy(new RZModelObjectButtonPowerup(className()));
}

GEPoint RZModelObjectButtonPowerup::labelOffset() const { return m_pLabelOffset->value(0.0f); }
float RZModelObjectButtonPowerup::labelScale() const { return m_pLabelScale->value(0.0f); }
bool RZModelObjectButtonPowerup::isUnlimitedUse() const { return m_pUnlimitedUse->value(); }
bool RZModelObjectButtonPowerup::refillAtStart() const { return m_pRefillAtStart->value(); }
float RZModelObjectButtonPowerup::visibilityThreshold() const { return m_pVisibilityThreshold->value(0.0f); }
float RZModelObjectButtonPowerup::coolDownTime() const { return m_pCooldownTime->value(0.0f); }
// Read as a whole number at time 0: the default 3.0 gives 3, and a stored 2.7 gives 2 under
// truncation toward zero.
int RZModelObjectButtonPowerup::maxRefills() const { return m_pMaxRefill->intValue(0.0f); }
int RZModelObjectButtonPowerup::refillTimeout() const { return m_pRefillTimeout->intValue(0.0f); }
bool RZModelObjectButtonPowerup::isAboveCharacter() const
{
    // Any key other than kAboveCharacter, Unknown included, reads as false, so an unrecognised
    // layering counts as under the character.
    return m_pLayering->selectedKind(kLayeringKeys) == RZButtonLayering::AboveCharacter;
}
