#include "game/player/objects/interface/RZPObjectCharacterSelector.h"

#include "game/model/interface/RZModelObjectCharacterSelector.h"

using namespace ge;

// TODO(runtime): new, setModel, placement, autorelease.
RZPObjectCharacterSelector* RZPObjectCharacterSelector::create(RZModelObjectCharacterSelector*)
{
    return nullptr;
}

// TODO(runtime): the selected index from the settings controller (clamped).
RZPObjectCharacterSelector::RZPObjectCharacterSelector()
    : m_pSelectorModel(nullptr), m_fCurrentOffset(0.0f), m_fTargetOffset(0.0f), m_nSelectedIndex(0),
      m_nSuggestionIndex(-1), m_bDragging(false), m_pPriceLabel(nullptr), m_pNameLabel(nullptr),
      m_pUnlockButton(nullptr), m_pSuggestionButton(nullptr), m_fPulsePhase(0.0f), m_fVelocity(0.0f),
      m_bTouchRegistered(false)
{
}

RZPObjectCharacterSelector::~RZPObjectCharacterSelector() = default;

// TODO(runtime): the carousel's frame.
void RZPObjectCharacterSelector::update(float dt)
{
    GENode::update(dt);
}

// TODO(runtime): claim touches in the touch area.
bool RZPObjectCharacterSelector::geTouchBegan(GETouch*, GEEvent*)
{
    return false;
}

// TODO(runtime): a tap selects a neighbour.
void RZPObjectCharacterSelector::geTouchEnded(GETouch*, GEEvent*) {}

// TODO(runtime): dragging.
void RZPObjectCharacterSelector::geTouchMoved(GETouch*, GEEvent*) {}

// TODO(runtime): remove the touch registration.
void RZPObjectCharacterSelector::onExit()
{
    GENode::onExit();
}

// TODO(runtime): registration, labels, icons, suggestion, buttons.
void RZPObjectCharacterSelector::setModel(RZModelObjectCharacterSelector* model)
{
    m_pSelectorModel = model;
}

// TODO(runtime): a child animation object.
RZPAnimationObject* RZPObjectCharacterSelector::createAnimationObject(RZModelAnimation*)
{
    return nullptr;
}

// TODO(runtime): price, name and selection.
void RZPObjectCharacterSelector::setPriceLabel(int32_t) {}

// TODO(runtime): icons by lock state.
void RZPObjectCharacterSelector::updateUnlockCharactersIcons() {}

// TODO(runtime): unlock with coins (only a locked character).
void RZPObjectCharacterSelector::unlockButtonAction(GEObject*) {}

// TODO(runtime): select the suggestion and unlock it.
void RZPObjectCharacterSelector::unlockSuggestedButtonAction(GEObject*) {}
