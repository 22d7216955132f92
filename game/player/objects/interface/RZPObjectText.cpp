/*
 * Shows a label model as a level text: its label child follows the model's rotation, scale,
 * position and opacity over the text's own time. create works out once which value the label is
 * bound to, and update then turns that binding each frame into a string from the settings or the
 * loading progress. Unbound labels keep the model's text. The label is found again by its tag, and
 * stick-to-edge labels take their position through placeForVisibleArea.
 */
#include "game/player/objects/interface/RZPObjectText.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/GELabelBMFont.h"
#include "game/model/RZModelController.h"
#include "game/model/RZProgress.h"
#include "game/model/interface/RZModelObjectLabel.h"
#include "game/player/RZPSettingsController.h"

using namespace ge;

RZPObjectText* RZPObjectText::create(RZModelObjectLabel* model)
{
    if (!model)
        return nullptr;
    auto* text = new RZPObjectText(model);
    // The binding is worked out once here, not on every frame.
    text->m_sBinding = model->action();
    text->m_eBinding = bindingFor(model);
    text->autorelease();
    return text;
}

RZPObjectText::Binding RZPObjectText::bindingFor(RZModelObjectLabel* model)
{
    switch (model->actionKind()) {
    case RZLabelAction::Score:
        return Binding::Score;
    case RZLabelAction::BestScore:
        return Binding::BestScore;
    case RZLabelAction::Coins:
        return Binding::Coins;
    case RZLabelAction::CoinsSession:
        return Binding::CoinsSession;
    case RZLabelAction::BestCoinsSession:
        return Binding::BestCoinsSession;
    case RZLabelAction::Unknown:
        // The loading screen's counter is a key the label class does not offer.
        return model->action().m_sString == "kLoadingCounter" ? Binding::LoadingCounter : Binding::None;
    default:
        return Binding::None;
    }
}

// The text of a value binding; false for a binding that leaves the model's text alone.
bool RZPObjectText::boundText(Binding binding, const RZModelObjectLabel* model, std::string* text)
{
    // For example, a loading progress of 45 gives "45%" and needs no suffix.
    RZPSettingsController* settings = RZPSettingsController::shared();
    int value = 0;
    switch (binding) {
    case Binding::LoadingCounter: {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%d%%", RZModelController::shared()->fileLoadingProgress());
        *text = buffer;
        return true;
    }
    case Binding::Score:
        value = RZProgress::wholeDistance(settings->runDistance());
        break;
    case Binding::BestScore:
        value = RZProgress::wholeDistance(settings->bestDistance());
        break;
    case Binding::Coins:
        value = settings->coins();
        break;
    case Binding::CoinsSession:
        value = settings->runCoins();
        break;
    case Binding::BestCoinsSession:
        value = settings->bestCoinsSession();
        break;
    case Binding::None:
        return false;
    }
    // For example, 120 coins with the suffix " coins" give "120 coins"; snprintf cuts a suffix
    // that is too long for the buffer.
    char buffer[320];
    std::snprintf(buffer, sizeof(buffer), "%d%s", value, model->suffix().m_sString.c_str());
    *text = buffer;
    return true;
}

RZPObjectText::RZPObjectText(RZModelObjectLabel* model) : m_fTime(0.0f), m_pLabelModel(model)
{
    m_uType = RZPObjectTypeLevelText;
    if (!model)
        return;
    // The model hands over a label it no longer holds: the text's children keep it.
    if (GELabelBMFont* label = model->getLabel()) {
        // The tag lets update and placeForVisibleArea find the label again, and the model's zDepth
        // orders it.
        addChild(label, model->zDepth(), kLabelTag);
        label->release();
    }
}

RZPObjectText::~RZPObjectText() = default;

void RZPObjectText::update(float dt)
{
    RZPObject::update(dt);
    m_fTime += dt;
    auto* label = geDynamicCast<GELabelBMFont>(getChildByTag(kLabelTag));
    if (!label || !m_pLabelModel)
        return;
    label->setRotation(m_pLabelModel->rotation(m_fTime));
    const GEPoint scale = m_pLabelModel->scale(m_fTime);
    label->setScaleX(scale.x);
    label->setScaleY(scale.y);
    if (m_pLabelModel->isStickToEdge())
        placeForVisibleArea();
    else
        label->setPosition(m_pLabelModel->position(m_fTime));
    // The opacity is clamped before scaling: 1.2 becomes 255 and 0.5 becomes 127.
    const float opacity = std::min(std::max(m_pLabelModel->opacity(m_fTime), 0.0f), 1.0f);
    label->setOpacity(static_cast<unsigned char>(opacity * 255.0f));

    std::string text;
    // The label lays its text out again on every change: only a new text is handed over.
    if (!boundText(m_eBinding, m_pLabelModel, &text))
        return;
    // A null string counts as different, so the label is written.
    const char* shown = label->getString();
    if (!shown || text != shown)
        label->setString(text.c_str());
}

void RZPObjectText::placeForVisibleArea()
{
    auto* label = geDynamicCast<GELabelBMFont>(getChildByTag(kLabelTag));
    if (label && m_pLabelModel && m_pLabelModel->isStickToEdge())
        label->setPosition(m_pLabelModel->autoAlignedPosition(m_fTime));
}

RZModelObjectLabel* RZPObjectText::model()
{
    return m_pLabelModel;
}
