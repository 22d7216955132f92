#pragma once
// The icons the character selector shows for a character asset that carries this component: the
// regular icon, and the locked icon for a character not yet unlocked.
#include "game/model/components/RZModelComponent.h"

class RZModelAnimation;

class RZModelComponentCharacterIcon : public RZModelComponent {
public:
    RZModelComponentCharacterIcon();

    RZModelAnimation* characterIcon() const;
    RZModelAnimation* characterLockedIcon() const;

private:
    RZPAttributeAnimation* m_pRegularIcon;
    RZPAttributeAnimation* m_pLockedIcon;
};
