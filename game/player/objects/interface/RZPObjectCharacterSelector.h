#pragma once
// The carousel from which the player chooses a character: the icons of every playable character,
// moved by dragging, flinging or tapping, the selected character's name above it, its price below
// it while it is locked, an unlock button that spends coins, and a pulsing suggestion button that
// offers one locked character the player can already afford. Choosing an unlocked character makes
// it the one the levels use.
//
// It is a targeted touch handler at priority 0 that does not swallow; it leaves the touch
// dispatcher when it leaves the scene (the dispatcher retains its delegates, so a registration left
// behind would keep it alive) and registers again when it comes back. A "Spread" of 0 makes taps
// select nothing, and a stored selection outside the characters (negative, or beyond the last) is
// clamped to them. Unlocking a character the player already owns charges nothing.
#include <cstdint>
#include <vector>

#include "engine/nodes/GENode.h"
#include "engine/nodes/GETouchDelegateProtocol.h"

namespace ge {
class GELabelBMFont;
class GEMenuItemSprite;
}
class RZModelAnimation;
class RZModelObjectCharacterSelector;
class RZPAnimationObject;

// The icons of one character: both are children of the selector.
struct CharacterSelectorAnimation {
    RZPAnimationObject* regularIcon;
    // Null when the character has no locked icon.
    RZPAnimationObject* lockedIcon;
};

class RZPObjectCharacterSelector : public ge::GENode, public ge::GETouchDelegate {
public:
    // setModel, placement from the model. Autoreleased.
    static RZPObjectCharacterSelector* create(RZModelObjectCharacterSelector* model);

    RZPObjectCharacterSelector();
    ~RZPObjectCharacterSelector() override;

    // Settling, flinging, icon placement, selection, buttons.
    void update(float dt) override;
    bool geTouchBegan(ge::GETouch* touch, ge::GEEvent* event) override;
    void geTouchEnded(ge::GETouch* touch, ge::GEEvent* event) override;
    void geTouchMoved(ge::GETouch* touch, ge::GEEvent* event) override;
    // Registers again after an exit.
    void onEnter() override;
    // Removes the touch registration.
    void onExit() override;

    // Touch registration, labels, icons, suggestion, buttons.
    void setModel(RZModelObjectCharacterSelector* model);
    // A new animation object of the animation, child of the selector (batch mode off).
    RZPAnimationObject* createAnimationObject(RZModelAnimation* animation);
    // Price and name of character i; an unlocked character becomes the selected one.
    void setPriceLabel(int32_t index);
    void updateUnlockCharactersIcons();
    void unlockButtonAction(ge::GEObject* sender);
    void unlockSuggestedButtonAction(ge::GEObject* sender);

    int32_t selectedIndex() const { return m_nSelectedIndex; }
    int32_t suggestionIndex() const { return m_nSuggestionIndex; }
    float currentOffset() const { return m_fCurrentOffset; }
    float targetOffset() const { return m_fTargetOffset; }
    // Points a frame while flinging.
    float velocity() const { return m_fVelocity; }
    bool isDragging() const { return m_bDragging; }
    ge::GELabelBMFont* priceLabel() const { return m_pPriceLabel; }
    ge::GELabelBMFont* nameLabel() const { return m_pNameLabel; }
    ge::GEMenuItemSprite* unlockButton() const { return m_pUnlockButton; }
    ge::GEMenuItemSprite* suggestionButton() const { return m_pSuggestionButton; }

    const std::vector<CharacterSelectorAnimation>& icons() const { return m_icons; }
    bool isTouchRegistered() const { return m_bTouchRegistered; }

private:
    // "Spread": the distance between neighbouring icons.
    float spread() const;
    // The touch area: 100 x the model's scale, centred on the selector's origin (its own space).
    bool isInTouchArea(const ge::GEPoint& location) const;
    void registerForTouches();

    std::vector<CharacterSelectorAnimation> m_icons;
    RZModelObjectCharacterSelector* m_pSelectorModel;
    float m_fCurrentOffset;
    float m_fTargetOffset;
    int32_t m_nSelectedIndex;
    int32_t m_nSuggestionIndex;
    bool m_bDragging;
    ge::GELabelBMFont* m_pPriceLabel;
    ge::GELabelBMFont* m_pNameLabel;
    ge::GEMenuItemSprite* m_pUnlockButton;
    ge::GEMenuItemSprite* m_pSuggestionButton;
    float m_fPulsePhase;
    float m_fVelocity;
    bool m_bTouchRegistered;
};
