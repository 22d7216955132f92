/*
 * Keeps the power-up button in step with the settings controller. setModel builds the labels once,
 * takes the selected power-up, and may start a refill timer. update, run each frame and once from
 * setModel, sets visibility by distance, counts the cooldown, enables the button by inventory and
 * refreshes the labels. activate is gated by the cooldown. powerupDidActivated starts a refill
 * timer when the model refills.
 */
#include "game/player/objects/interface/RZPObjectButtonPowerup.h"

#include <cinttypes>
#include <cstdio>

#include "engine/render/GELabelBMFont.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/interface/RZModelObjectButtonPowerup.h"
#include "game/model/media/RZModelFont.h"
#include "game/player/RZPSettingsController.h"

using namespace ge;

namespace {
// The refill label sits this much higher than the amount label.
constexpr float kRefillLabelRise = 30.0f;

// Labels lay their glyphs out again on every change: only real changes are passed on.
void setLabelText(GELabelBMFont* label, const std::string& text)
{
    // A null current string counts as a change.
    const char* current = label->getString();
    if (!current || text != current)
        label->setString(text.c_str());
}
}

RZPObjectButtonPowerup* RZPObjectButtonPowerup::create(GENode* normal, GENode* selected, GENode* disabled)
{
    auto* button = new RZPObjectButtonPowerup();
    if (!button->initWithNormalSprite(normal, selected, disabled, nullptr, nullptr)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

RZPObjectButtonPowerup::RZPObjectButtonPowerup()
    : m_pButtonModel(nullptr), m_pPowerupAsset(nullptr), m_pAmountLabel(nullptr), m_pRefillLabel(nullptr),
      m_fCooldown(0.0f)
{
}

RZPObjectButtonPowerup::~RZPObjectButtonPowerup() = default;

std::string RZPObjectButtonPowerup::refillTimeText(int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    char text[48];
    // For example, 3725 seconds gives "01:02:05". Hours are not wrapped, so 90000 gives
    // "25:00:00", and a negative value gives "00:00:00".
    std::snprintf(text, sizeof(text), "%02" PRId64 ":%02" PRId64 ":%02" PRId64, seconds / 3600, (seconds % 3600) / 60,
                  seconds % 60);
    return text;
}

GELabelBMFont* RZPObjectButtonPowerup::makeLabel(const GEPoint& offset)
{
    auto* font = geDynamicCast<RZModelFont>(RZModelController::shared()->getModel("RZModelFont"));
    // The font hands out a label the caller owns.
    GELabelBMFont* label = font ? font->getLabelFont() : nullptr;
    if (!label)
        return nullptr;
    label->setAnchorPoint(GEPoint(0.5f, 0.0f));
    label->setAlignment(kGETextAlignmentCenter);
    // This reads m_pButtonModel, so the model must be set first, as setModel does.
    label->setScale(m_pButtonModel->labelScale());
    const GESize& size = getContentSize();
    // For example, a 100×60 button with offset (0, 10) puts the label at (50, 40). Its
    // bottom-centre anchor makes it sit above that point.
    label->setPosition(GEPoint(offset.x + size.width / 2.0f, offset.y + size.height / 2.0f));
    addChild(label);
    // The button now holds the label as a child, and this release drops the reference the font
    // handed out. The member pointer stays usable while the label remains a child.
    label->release();
    return label;
}

void RZPObjectButtonPowerup::scheduleRefill()
{
    if (!m_pButtonModel || !m_pPowerupAsset)
        return;
    RZPSettingsController::shared()->scheduleRefillTimer(m_pPowerupAsset->id(), m_pButtonModel->refillTimeout(),
                                                         m_pButtonModel->maxRefills());
}

void RZPObjectButtonPowerup::setModel(RZModelObjectButtonPowerup* model)
{
    m_pButtonModel = model;
    if (!model)
        return;
    RZPSettingsController* settings = RZPSettingsController::shared();
    const GEPoint offset = model->labelOffset();
    // An unlimited-use button gets no amount label. Repeated setModel calls make each label only
    // once.
    if (!model->isUnlimitedUse() && !m_pAmountLabel)
        m_pAmountLabel = makeLabel(offset);

    m_pPowerupAsset = model->selectedPowerup();
    if (m_pPowerupAsset && m_pAmountLabel)
        setLabelText(m_pAmountLabel, std::to_string(settings->powerupInventoryAmount(m_pPowerupAsset)));

    if (model->refillTimeout() > 0) {
        if (!m_pRefillLabel)
            m_pRefillLabel = makeLabel(GEPoint(offset.x, offset.y + kRefillLabelRise));
        // A refill timer starts only while the inventory is below the refill maximum.
        if (m_pPowerupAsset && settings->powerupInventoryAmount(m_pPowerupAsset) < model->maxRefills())
            scheduleRefill();
    }
    // Applies visibility, enabled state and label text at once. A dt of 0 leaves the cooldown
    // unchanged.
    update(0.0f);
}

void RZPObjectButtonPowerup::activate()
{
    if (m_fCooldown > 0.0f)
        return;
    // The cooldown starts before the target runs, and a button without a model gets none.
    m_fCooldown = m_pButtonModel ? m_pButtonModel->coolDownTime() : 0.0f;
    RZPObjectButton::activate();
}

void RZPObjectButtonPowerup::powerupDidActivated()
{
    if (m_pButtonModel && m_pButtonModel->refillTimeout() >= 1)
        scheduleRefill();
}

void RZPObjectButtonPowerup::update(float dt)
{
    RZPObjectButton::update(dt);
    if (!m_pButtonModel)
        return;
    RZPSettingsController* settings = RZPSettingsController::shared();
    // Shown once the run reaches the threshold's share of the best distance.
    const bool shown = settings->runDistance() >= settings->bestDistance() * (m_pButtonModel->visibilityThreshold() / 100.0f);
    setVisible(shown);
    if (!shown)
        return;
    // The cooldown counts down only while the button is shown. It may go below 0, and activate
    // then accepts a press.
    if (m_fCooldown > 0.0f)
        m_fCooldown -= dt;
    if (!m_pPowerupAsset)
        return;

    const int amount = settings->powerupInventoryAmount(m_pPowerupAsset);
    setEnabled(amount > 0 || m_pButtonModel->isUnlimitedUse());
    if (m_pAmountLabel)
        setLabelText(m_pAmountLabel, std::to_string(amount));
    if (m_pRefillLabel) {
        // The countdown is shown only while the amount is below the refill maximum.
        const bool refilling = amount < m_pButtonModel->maxRefills();
        m_pRefillLabel->setVisible(refilling);
        if (refilling)
            setLabelText(m_pRefillLabel, refillTimeText(settings->powerupRefillTime(m_pPowerupAsset->id())));
    }
}
