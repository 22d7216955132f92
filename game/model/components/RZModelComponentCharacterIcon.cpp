/*
 * Registers two connectable animation attributes, the regular and the locked icon, and hands back
 * the animation either one refers to.
 */
#include "game/model/components/RZModelComponentCharacterIcon.h"

#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/media/RZModelAnimation.h"

RZModelComponentCharacterIcon::RZModelComponentCharacterIcon()
    : RZModelComponent("RZModelComponentCharacterIcon", "Character Icon")
{
    m_pRegularIcon = addAnimationAttribute("Regular Icon", {.connectable = true});
    m_pLockedIcon = addAnimationAttribute("Locked Icon", {.connectable = true});
}

// Reads the Regular Icon attribute on each call, so an edited icon is seen by the next caller.
RZModelAnimation* RZModelComponentCharacterIcon::characterIcon() const
{
    return m_pRegularIcon->value();
}

RZModelAnimation* RZModelComponentCharacterIcon::characterLockedIcon() const
{
    return m_pLockedIcon->value();
}
