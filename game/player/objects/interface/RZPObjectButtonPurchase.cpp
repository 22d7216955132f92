/*
 * Makes the purchase button. setModel decides its visibility: remove-ads already bought, rewarded
 * video unavailable, or not every Nth building. update hides it by run distance. didPurchase pays
 * with coins or a rewarded video, applies the purchase kind, saves, plays the sound, swaps the
 * image and, after a video, resets the screens' interstitial counters.
 */
#include "game/player/objects/interface/RZPObjectButtonPurchase.h"

#include "engine/base/GEArray.h"
#include "engine/render/GESprite.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/interface/RZModelObjectButtonPurchase.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/RZPScreenProtocol.h"
#include "game/services/RZAdController.h"

using namespace ge;

RZPObjectButtonPurchase* RZPObjectButtonPurchase::create(GENode* normal, GENode* selected, GENode* disabled)
{
    auto* button = new RZPObjectButtonPurchase();
    if (!button->initWithNormalSprite(normal, selected, disabled, nullptr, nullptr)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

RZPObjectButtonPurchase::RZPObjectButtonPurchase()
    : m_pPurchaseModel(nullptr), m_pPowerupAsset(nullptr), m_bPurchaseInProgress(false)
{
}

RZPObjectButtonPurchase::~RZPObjectButtonPurchase()
{
    // The ad controller must not call back into a button that is gone.
    RZAdController::shared()->clearTarget(this);
}

void RZPObjectButtonPurchase::update(float dt)
{
    RZPObjectButton::update(dt);
    // A threshold of 0 turns the distance rule off. Otherwise the button shows only before the run
    // reaches the threshold: with 500, it shows at 499 and hides at 500.
    if (!m_pPurchaseModel || m_pPurchaseModel->visibilityThreshold() == 0.0f)
        return;
    setVisible(RZPSettingsController::shared()->runDistance() < m_pPurchaseModel->visibilityThreshold());
}

void RZPObjectButtonPurchase::setModel(RZModelObjectButtonPurchase* model)
{
    m_pPurchaseModel = model;
    if (!model)
        return;
    const RZPurchaseType type = model->actionKind();
    if (type == RZPurchaseType::Powerup)
        m_pPowerupAsset = model->selectedPowerup();
    else if (type == RZPurchaseType::RemoveAds && RZPSettingsController::shared()->removeAds())
        setVisible(false);

    // A rewarded button shows only when a video is ready. The early return skips the every-Nth
    // count, so an unavailable video does not count as a showing.
    if (model->isRewardedVideo()) {
        if (!RZAdController::shared()->isRewardedVideoAvialable()) {
            setVisible(false);
            return;
        }
        setVisible(true);
    }

    // Shown on every Nth building of the screen.
    model->showCounter++;
    // For example, with showEvery 3 the counter runs 1 and 2 (hidden), then 3, which shows the
    // button and resets to 0. It shows on the 3rd and 6th buildings. Reaching the count does not
    // make the button visible, so hiding done earlier still stands.
    if (static_cast<float>(model->showCounter) < model->showEvery())
        setVisible(false);
    else
        model->showCounter = 0;
}

void RZPObjectButtonPurchase::didPurchase()
{
    if (m_bPurchaseInProgress || !m_pPurchaseModel)
        return;
    // Never cleared: a button sells once per screen instance.
    m_bPurchaseInProgress = true;

    RZPSettingsController* settings = RZPSettingsController::shared();
    const bool rewarded = m_pPurchaseModel->isRewardedVideo();
    if (rewarded) {
        // Disabling stops a second video for the same button. A rewarded purchase costs no coins.
        setEnabled(false);
    } else {
        const float price = m_pPurchaseModel->price();
        // For example, with 40 coins and a price of 50, nothing is bought.
        if (static_cast<float>(settings->coins()) < price)
            return;
        settings->addCoins(-static_cast<int32_t>(price));
    }

    const RZPurchaseType type = m_pPurchaseModel->actionKind();
    if (type == RZPurchaseType::RemoveAds) {
        // Removing the ads is what this purchase is: the editor offers "Buy And Use" only for
        // power-ups, so it is not consulted here.
        settings->setRemoveAds(true);
        settings->save();
        if (getNormalImage())
            setVisible(false);
        if (RZPScreenProtocol* screen = RZPScreenProtocol::running())
            screen->removeAds();
    } else if (m_pPurchaseModel->isBuyAndUse()) {
        // Buy-and-use applies the power-up now: a coin power-up pays its reward as coins, and any
        // other kind is activated on the running screen.
        if (type == RZPurchaseType::Powerup && m_pPowerupAsset) {
            if (m_pPowerupAsset->powerupKind() == RZPowerupKind::Coin) {
                settings->addCoins(m_pPowerupAsset->reward());
                settings->save();
            } else if (RZPScreenProtocol* screen = RZPScreenProtocol::running()) {
                screen->activatePowerup(m_pPowerupAsset, true);
            }
        }
    } else if (m_pPowerupAsset) {
        // A plain purchase adds to the inventory. For example, an amount of 2 with quantity 3
        // becomes 5.
        settings->setPowerupInventoryAmount(m_pPowerupAsset, settings->powerupInventoryAmount(m_pPowerupAsset) +
                                                                 m_pPurchaseModel->quantity());
    }

    settings->save();
    if (RZModelSound* sound = m_pPurchaseModel->purchaseCompleteSound())
        sound->play(false);
    if (RZModelSpriteContainer* container = m_pPurchaseModel->pucrhaseCompleteSprite()) {
        // The container hands out a sprite the caller owns once.
        if (GESprite* sprite = container->getSprite(1.0f)) {
            // The completion sprite takes the normal image's place, and the selected and disabled
            // images are removed. The release drops the reference getSprite handed out.
            setNormalImage(sprite);
            setSelectedImage(nullptr);
            setDisabledImage(nullptr);
            sprite->release();
        }
    }

    if (rewarded) {
        // No interstitial right after a rewarded video.
        if (GEArray* screens = RZModelController::shared()->getModelArray("RZModelScreen"))
            for (unsigned int i = 0; i < screens->count(); i++)
                if (auto* screen = geDynamicCast<RZModelScreen>(screens->objectAtIndex(i)))
                    screen->interstitialVisitCounter = 0;
    }
}
