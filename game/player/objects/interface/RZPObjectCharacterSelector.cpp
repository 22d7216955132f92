/*
 * Shows every character model as a row of icons that slide sideways. The selected index, the row
 * offset and the fling speed are state shared between the touch handlers and update. setModel
 * makes one icon pair per character in a single pass over the character array, so icon i always
 * stands for character i, and then sets up the suggestion, the labels and the two buttons. The
 * touch handlers only move the target offset, set the speed or pick a neighbour; update then eases
 * the drawn offset toward the target, places the icons and selects the one crossing the centre.
 * setPriceLabel rewrites the labels and stores an unlocked selection in the settings, and the
 * unlock actions spend coins through those settings before updateUnlockCharactersIcons swaps the
 * icons.
 */
#include "game/player/objects/interface/RZPObjectCharacterSelector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEMenu.h"
#include "engine/nodes/GEMenuItem.h"
#include "engine/nodes/GETouch.h"
#include "engine/render/GELabelBMFont.h"
#include "engine/render/GESprite.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/RZRandom.h"
#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/components/RZModelComponentCharacterIcon.h"
#include "game/model/interface/RZModelObjectCharacterSelector.h"
#include "game/model/media/RZModelFont.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/RZPAnimationObject.h"
#include "game/player/objects/interface/RZTouchRegistration.h"

using namespace ge;

namespace {

// Below this speed (points a frame) the carousel settles onto the selected character.
constexpr float kSettleSpeed = 2.0f;
// Each frame of a fling keeps 94% of the speed, so from the largest speed, 50, it takes about 52
// frames (50 x 0.94^52 ≈ 2) to fall to the settle speed.
constexpr float kFlingDamping = 0.94f;
constexpr float kEndDamping = 0.7f;
// The cap, in points a frame and in either direction, on the speed that a drag hands to a fling.
constexpr float kMaxFlingSpeed = 50.0f;
// Finger movement is multiplied by this, so a move of 10 points shifts the row by 12.
constexpr float kDragFactor = 1.2f;

// The indices of the carousel, of the icons and of the selections given to the settings are all
// positions in this array.
GEArray* characterArray()
{
    return RZModelController::shared()->getModelArray("RZModelAssetCharacter");
}

// Gives 0 when the controller has no such array, which leaves the carousel empty.
int characterCount()
{
    GEArray* characters = characterArray();
    return characters ? static_cast<int>(characters->count()) : 0;
}

// Returns null for an index outside the array or for an object of another class, so callers can
// pass the selected or suggested index unchecked.
RZModelAssetCharacter* characterAt(int index)
{
    GEArray* characters = characterArray();
    if (!characters || index < 0 || index >= static_cast<int>(characters->count()))
        return nullptr;
    return geDynamicCast<RZModelAssetCharacter>(characters->objectAtIndex(static_cast<unsigned int>(index)));
}

// The settings controller's isCharacterLocked answers true for a character the player HAS
// unlocked; every test here is written by meaning.
bool isUnlocked(int index)
{
    // A negative index, such as the suggestion's -1, is never unlocked.
    return index >= 0 && RZPSettingsController::shared()->isCharacterLocked(static_cast<unsigned int>(index));
}

// The coins a character costs. A negative price costs nothing; a price that is no number is
// never affordable.
float priceOf(const RZModelAssetCharacter* character)
{
    const float price = character ? character->price() : 0.0f;
    // For example, -5 becomes 0 and 120 stays 120; a NaN is returned as it is, and isAffordable
    // then compares false.
    return std::isnan(price) ? price : std::max(price, 0.0f);
}

bool isAffordable(float price)
{
    // The coins are compared as a float, so a price of 120 is affordable from 120 coins on.
    return price <= static_cast<float>(RZPSettingsController::shared()->coins());
}

void playOnce(RZModelSound* sound)
{
    if (sound)
        sound->play(false);
}

// The three images of a button from a sprite container: plain, and tinted for selected and
// disabled.
GEMenuItemSprite* makeButton(RZModelSpriteContainer* container, GEObject* target, ObjectFunction action)
{
    // With no container, no button is made; the member stays null, addButton adds nothing and
    // update skips it.
    if (!container)
        return nullptr;
    // Three separate sprites are taken, so tinting the selected and disabled images leaves the
    // plain one as it is.
    GESprite* images[3] = {container->getSprite(1.0f), container->getSprite(1.0f), container->getSprite(1.0f)};
    GEMenuItemSprite* item = nullptr;
    if (images[0]) {
        if (images[1])
            images[1]->setColor(_geColor3B{128, 128, 128});
        if (images[2])
            images[2]->setColor(_geColor3B{60, 60, 60});
        item = GEMenuItemSprite::create(images[0], images[1], images[2], target, action);
    }
    // The sprites are released here whether or not an item was made; with no plain image, no item
    // is made.
    for (GESprite* image : images)
        if (image)
            image->release();
    return item;
}

} // namespace

RZPObjectCharacterSelector* RZPObjectCharacterSelector::create(RZModelObjectCharacterSelector* model)
{
    // A null model gives no selector. The model also becomes the node's user data.
    if (!model)
        return nullptr;
    auto* selector = new RZPObjectCharacterSelector();
    selector->init();
    selector->setModel(model);
    selector->setPosition(model->positionVariated());
    selector->setRotation(model->rotationVariated());
    selector->setUserData(model);
    selector->autorelease();
    return selector;
}

RZPObjectCharacterSelector::RZPObjectCharacterSelector()
    : m_pSelectorModel(nullptr), m_fCurrentOffset(0.0f), m_fTargetOffset(0.0f), m_nSelectedIndex(0),
      m_nSuggestionIndex(-1), m_bDragging(false), m_pPriceLabel(nullptr), m_pNameLabel(nullptr),
      m_pUnlockButton(nullptr), m_pSuggestionButton(nullptr), m_fPulsePhase(0.0f), m_fVelocity(0.0f),
      m_bTouchRegistered(false)
{
    // The stored choice may lie outside the characters; setModel clamps it once it knows their
    // count.
    m_nSelectedIndex = RZPSettingsController::shared()->selectedCharacter();
}

RZPObjectCharacterSelector::~RZPObjectCharacterSelector() = default;

float RZPObjectCharacterSelector::spread() const
{
    return m_pSelectorModel ? m_pSelectorModel->spread() : 0.0f;
}

bool RZPObjectCharacterSelector::isInTouchArea(const GEPoint& location) const
{
    if (!m_pSelectorModel)
        return false;
    // The scale is read at time 0 only. For example, a scale of (2, 1) gives a box from -100 to
    // 100 across and from -50 to 50 up; because of fabs, a negative scale gives the same box.
    const GEPoint scale = m_pSelectorModel->scale(0.0f);
    const float halfWidth = std::fabs(50.0f * scale.x);
    const float halfHeight = std::fabs(50.0f * scale.y);
    return location.x >= -halfWidth && location.x <= halfWidth && location.y >= -halfHeight &&
           location.y <= halfHeight;
}

void RZPObjectCharacterSelector::registerForTouches()
{
    // The flag lets setModel and onEnter both call this without registering twice; it stays false
    // if the handler could not be added, and onEnter then tries again.
    if (!m_bTouchRegistered)
        m_bTouchRegistered = rzAddWatchingTouchHandler(this);
}

void RZPObjectCharacterSelector::update(float dt)
{
    GENode::update(dt);
    const int count = static_cast<int>(m_icons.size());
    const float distance = spread();
    // Judged once, from the speed at the start of the frame.
    const bool settling = std::fabs(m_fVelocity) <= kSettleSpeed;

    if (!m_bDragging) {
        if (settling) {
            // Settling moves the target 30% of the way from the drawn offset to -selected x
            // spread, the offset that puts the selected icon at x 0. For example, with spread 100,
            // selected 2 and drawn offset -150, the target is -105 - 60 = -165, and the next step
            // draws -153.75.
            m_fTargetOffset = 0.7f * m_fCurrentOffset + 0.3f * (-static_cast<float>(m_nSelectedIndex) * distance);
        } else {
            m_fVelocity *= kFlingDamping;
            // During a fling the target keeps moving by the damped speed, and the selection
            // follows whichever icon crosses the centre below.
            m_fTargetOffset += m_fVelocity;
            // The carousel slows faster at either end.
            if (m_nSelectedIndex == 0 || m_nSelectedIndex == count - 1)
                m_fVelocity *= kEndDamping;
        }
    }
    // The drawn offset closes a quarter of its gap to the target each frame, during drags and
    // flings too, which smooths jumps of the target.
    m_fCurrentOffset = 0.25f * m_fTargetOffset + 0.75f * m_fCurrentOffset;

    // Half a spread, truncated to whole points: with spread 100, icons between -50 and 50 count as
    // at the centre.
    const int centre = static_cast<int>(distance * 0.5f);
    for (int i = 0; i < count; i++) {
        // Icon i stands at offset + i x spread, so an offset of -i x spread centres it.
        const float x = m_fCurrentOffset + static_cast<float>(i) * distance;
        // Both icons of a character share one place; updateUnlockCharactersIcons decides which one
        // is visible.
        for (RZPAnimationObject* icon : {m_icons[i].regularIcon, m_icons[i].lockedIcon}) {
            if (!icon)
                continue;
            icon->update(dt);
            icon->setPosition(GEPoint(x, 0.0f));
        }
        // The icon passing the centre while the finger or a fling moves the carousel is selected.
        if ((m_bDragging || !settling) && x > -centre && x < centre && i != m_nSelectedIndex) {
            m_nSelectedIndex = i;
            setPriceLabel(i);
        }
    }

    // The price and the unlock button show only while the selected character is locked; with no
    // characters, both stay hidden.
    const bool locked = count > 0 && !isUnlocked(m_nSelectedIndex);
    if (m_pPriceLabel)
        m_pPriceLabel->setVisible(locked);
    if (m_pUnlockButton)
        m_pUnlockButton->setVisible(locked);

    if (m_pSuggestionButton) {
        if (m_nSuggestionIndex < 0) {
            m_pSuggestionButton->setVisible(false);
        } else {
            m_pSuggestionButton->setVisible(true);
            // The phase grows by 3 radians a second, so the scale swings between 0.80 and 0.90
            // about every 2.1 seconds.
            m_fPulsePhase += 3.0f * dt;
            m_pSuggestionButton->setScale(0.85f + std::sin(m_fPulsePhase) / 20.0f);
        }
    }
}

bool RZPObjectCharacterSelector::geTouchBegan(GETouch* touch, GEEvent*)
{
    // Any touch stops a fling, even one outside the area. Only a touch inside the area is claimed,
    // so that its moved and ended events follow.
    m_fVelocity = 0.0f;
    return touch && isInTouchArea(convertTouchToNodeSpace(touch));
}

void RZPObjectCharacterSelector::geTouchEnded(GETouch* touch, GEEvent*)
{
    const float distance = spread();
    // A touch that never moved inside the area counts as a tap. With a spread of 0, infinity or
    // NaN, the division has no meaning, so taps then change nothing.
    if (!m_bDragging && touch && distance != 0.0f && std::isfinite(distance)) {
        // A tap selects the neighbour it lands on; within half a spread of the centre, nothing.
        const float x = convertTouchToNodeSpace(touch).x;
        // For example, with spread 100 and selection 3: a tap at x 130 gives 180, one step,
        // character 4; a tap at -160 gives -210, two steps back, character 1; a tap at 40 gives
        // 90, no step. A result outside the characters is ignored.
        const float shifted = x > 0.0f ? x + distance / 2.0f : x - distance / 2.0f;
        const float steps = std::trunc(shifted / distance);
        const float index = static_cast<float>(m_nSelectedIndex) + steps;
        if (index >= 0.0f && index < static_cast<float>(m_icons.size())) {
            m_nSelectedIndex = static_cast<int32_t>(index);
            setPriceLabel(m_nSelectedIndex);
            updateUnlockCharactersIcons();
        }
    }
    // Ending a claimed touch ends the drag, so the next frame flings if the last move left a speed
    // above 2 and settles otherwise.
    m_bDragging = false;
}

void RZPObjectCharacterSelector::geTouchMoved(GETouch* touch, GEEvent*)
{
    if (!touch)
        return;
    const GEPoint location = convertTouchToNodeSpace(touch);
    // A move inside the area starts a drag; once dragging, moves outside the area still move the
    // row until the touch ends.
    if (isInTouchArea(location))
        m_bDragging = true;
    else if (!m_bDragging)
        return;
    // dx is the horizontal step since the previous touch event, with both points in the selector's
    // own space.
    const float dx = location.x - convertToNodeSpace(touch->getPreviousLocation()).x;
    if (!std::isfinite(dx))
        return;
    m_fTargetOffset += dx * kDragFactor;
    // The last step becomes the fling speed, clamped to ±50: a step of 60 points moves the target
    // by 72 and sets the speed to 50.
    m_fVelocity = std::min(std::max(dx * kDragFactor, -kMaxFlingSpeed), kMaxFlingSpeed);
}

void RZPObjectCharacterSelector::onEnter()
{
    GENode::onEnter();
    // Without a model there is nothing to select, so the selector stays out of the dispatcher.
    if (m_pSelectorModel)
        registerForTouches();
}

void RZPObjectCharacterSelector::onExit()
{
    if (m_bTouchRegistered) {
        // Clearing the flag lets onEnter register again when the node comes back.
        m_bTouchRegistered = false;
        rzRemoveTouchHandler(this);
    }
    GENode::onExit();
}

void RZPObjectCharacterSelector::setModel(RZModelObjectCharacterSelector* model)
{
    m_pSelectorModel = model;
    if (!model)
        return;
    registerForTouches();

    // A negative label id asks for model 0. A model that is not a font leaves both labels null,
    // and every use of them checks for that.
    if (auto* font = geDynamicCast<RZModelFont>(RZModelController::shared()->getModel(
            static_cast<uint32_t>(std::max(model->labelModelId(), 0))))) {
        // The font hands over labels it no longer holds: the selector's children keep them.
        m_pPriceLabel = font->getLabelFont();
        if (m_pPriceLabel) {
            m_pPriceLabel->setAlignment(kGETextAlignmentCenter);
            m_pPriceLabel->setAnchorPoint(GEPoint(0.5f, 0.5f));
            m_pPriceLabel->setScale(0.9f);
            // The price sits below the centre at z 4, the name above it at z 3.
            m_pPriceLabel->setPosition(GEPoint(0.0f, -80.0f));
            addChild(m_pPriceLabel, 4);
            m_pPriceLabel->release();
        }
        m_pNameLabel = font->getLabelFont();
        if (m_pNameLabel) {
            m_pNameLabel->setAlignment(kGETextAlignmentCenter);
            m_pNameLabel->setAnchorPoint(GEPoint(0.5f, 0.5f));
            m_pNameLabel->setPosition(GEPoint(0.0f, 80.0f));
            addChild(m_pNameLabel, 3);
            m_pNameLabel->release();
        }
    }

    std::vector<int32_t> candidates;
    const int count = characterCount();
    for (int i = 0; i < count; i++) {
        RZModelAssetCharacter* character = characterAt(i);
        auto* icons = character ? geDynamicCast<RZModelComponentCharacterIcon>(
                                      character->component("RZModelComponentCharacterIcon"))
                                : nullptr;
        CharacterSelectorAnimation pair{nullptr, nullptr};
        RZModelAnimation* regular = icons ? icons->characterIcon() : nullptr;
        // A character without an icon component, or without an icon in it, shows its idle
        // animation instead.
        if (!regular && character)
            regular = character->idleAnimation();
        pair.regularIcon = createAnimationObject(regular);
        if (icons && icons->characterLockedIcon())
            pair.lockedIcon = createAnimationObject(icons->characterLockedIcon());
        // A pair is pushed for every character, even with null icons, so m_icons[i] always matches
        // characterAt(i).
        m_icons.push_back(pair);
        // The suggestion candidates are locked characters that the current coins already pay for.
        if (character && !isUnlocked(i) && isAffordable(priceOf(character)))
            candidates.push_back(i);
    }
    // One candidate is picked with rzRandomBelow; with no candidate, the suggestion stays -1 and
    // update hides its button.
    if (!candidates.empty())
        m_nSuggestionIndex = candidates[static_cast<size_t>(rzRandomBelow(static_cast<int>(candidates.size())))];

    // A stored selection outside the characters (negative, or from a game that had more) points
    // at the nearest one.
    const int stored = m_nSelectedIndex;
    m_nSelectedIndex = count > 0 ? std::min(std::max(m_nSelectedIndex, 0), count - 1) : 0;
    if (count > 0 && stored != m_nSelectedIndex)
        RZLog("[RZPObjectCharacterSelector] selected character %d unknown among %d characters: character %d shown",
              stored, count, m_nSelectedIndex);
    // Writes the labels for the clamped selection and stores it in the settings if it is unlocked.
    setPriceLabel(m_nSelectedIndex);

    // Each button gets its own menu at the selector's origin, so its y is measured from the
    // carousel centre: the suggestion sits at -230 and the unlock button at -100.
    auto addButton = [this](GEMenuItemSprite* item, float y) {
        if (!item)
            return;
        GEMenu* menu = GEMenu::create(true);
        if (!menu)
            return;
        menu->setAnchorPoint(GEPoint(0.0f, 0.0f));
        menu->setPosition(GEPoint(0.0f, 0.0f));
        addChild(menu);
        item->setPosition(GEPoint(0.0f, y));
        menu->addChild(item);
    };
    m_pSuggestionButton = makeButton(model->unlockSuggestionSprite(), this,
                                     object_selector(RZPObjectCharacterSelector::unlockSuggestedButtonAction));
    addButton(m_pSuggestionButton, -230.0f);
    m_pUnlockButton =
        makeButton(model->unlockButtonSprite(), this, object_selector(RZPObjectCharacterSelector::unlockButtonAction));
    addButton(m_pUnlockButton, -100.0f);

    // Shows the locked icons from the start.
    updateUnlockCharactersIcons();
}

RZPAnimationObject* RZPObjectCharacterSelector::createAnimationObject(RZModelAnimation* animation)
{
    RZPAnimationObject* object = RZPAnimationObject::create(animation, this, false);
    if (!object)
        return nullptr;
    object->setZOrder(getZOrder());
    addChild(object);
    return object;
}

void RZPObjectCharacterSelector::setPriceLabel(int32_t index)
{
    RZModelAssetCharacter* character = characterAt(index);
    if (!character)
        return;
    const float price = priceOf(character);
    if (m_pPriceLabel) {
        // A free character shows no price.
        if (price == 0.0f) {
            m_pPriceLabel->setVisible(false);
        } else {
            m_pPriceLabel->setVisible(true);
            char text[32];
            // Infinite and NaN prices show 0. Finite prices are capped just under 2^31 so that the
            // cast to int stays in range, and fractions are cut, so 12.9 shows 12.
            const float shown = std::isfinite(price) ? std::min(price, 2147483520.0f) : 0.0f;
            std::snprintf(text, sizeof(text), "%d", static_cast<int>(shown));
            m_pPriceLabel->setString(text);
        }
    }
    if (m_pNameLabel)
        m_pNameLabel->setString(character->name().m_sString.c_str());
    // A locked character is shown but not stored, so the settings keep the last unlocked choice.
    if (isUnlocked(index))
        RZPSettingsController::shared()->setSelectedCharacter(index);
}

void RZPObjectCharacterSelector::updateUnlockCharactersIcons()
{
    for (size_t i = 0; i < m_icons.size(); i++) {
        CharacterSelectorAnimation& pair = m_icons[i];
        // A locked character without a locked icon keeps its regular icon as it is.
        if (isUnlocked(static_cast<int>(i))) {
            if (pair.regularIcon)
                pair.regularIcon->setVisible(true);
            if (pair.lockedIcon)
                pair.lockedIcon->setVisible(false);
        } else if (pair.lockedIcon) {
            pair.lockedIcon->setVisible(true);
            if (pair.regularIcon)
                pair.regularIcon->setVisible(false);
        }
    }
}

void RZPObjectCharacterSelector::unlockButtonAction(GEObject*)
{
    RZModelAssetCharacter* character = characterAt(m_nSelectedIndex);
    if (!character || !m_pSelectorModel)
        return;
    RZPSettingsController* settings = RZPSettingsController::shared();
    if (isUnlocked(m_nSelectedIndex)) {
        // Already the player's: choosing it costs nothing again.
        settings->setSelectedCharacter(m_nSelectedIndex);
    } else {
        const float price = priceOf(character);
        if (isAffordable(price)) {
            // For example, 500 coins and a price of 120 leave 380: the coins become a float, the
            // price is subtracted, and the result is truncated back to an int.
            settings->setCoins(static_cast<int32_t>(static_cast<float>(settings->coins()) - price));
            settings->unlockCharacter(static_cast<unsigned int>(m_nSelectedIndex));
            settings->setSelectedCharacter(m_nSelectedIndex);
            playOnce(m_pSelectorModel->unlockYesSound());
            // A suggestion that was bought is no longer offered.
            if (m_nSelectedIndex == m_nSuggestionIndex)
                m_nSuggestionIndex = -1;
        } else {
            playOnce(m_pSelectorModel->unlockNoSound());
            RZLog("not enought coins to unlock");
        }
    }
    updateUnlockCharactersIcons();
}

void RZPObjectCharacterSelector::unlockSuggestedButtonAction(GEObject* sender)
{
    if (m_nSuggestionIndex < 0)
        return;
    // Selecting the suggestion first makes unlockButtonAction act on it. The suggestion is then
    // dropped even if it could not be paid, and setPriceLabel refreshes the labels; update's
    // settle then slides the row to it.
    m_nSelectedIndex = m_nSuggestionIndex;
    unlockButtonAction(sender);
    m_nSuggestionIndex = -1;
    setPriceLabel(m_nSelectedIndex);
}
