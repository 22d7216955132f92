/*
 * Holds a label's authored attributes and builds a bitmap-font label node from them. "Action"
 * splits the label into two modes. A fixed text (kCustomVector) shows "Text" centred; any other
 * key hides "Text" and lets "Alignment" pick the side. m_calculatedSize carries a measured size
 * between saves. initWithDictionary reads it, and getDictionary writes it only for a non-empty
 * fixed text whose size is not the 100 x 100 placeholder. contentSize resets it to the placeholder
 * whenever those conditions fail.
 */
#include "game/model/interface/RZModelObjectLabel.h"

#include "engine/base/GEDictionary.h"
#include "engine/render/GELabelBMFont.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/media/RZModelFont.h"

using namespace ge;

namespace {

// Placeholder size; a size equal to it counts as not calculated and is never saved.
const GESize kUncalculatedSize(100.0f, 100.0f);

constexpr auto kActionKeys = rzEnumKeys<RZLabelAction>({
    {RZLabelAction::Custom, "User Text", "kCustomVector"},
    {RZLabelAction::Score, "Score Amount", "kScoreVector"},
    {RZLabelAction::BestScore, "Best Score Amount", "kBestScoreVector"},
    {RZLabelAction::Coins, "Coins Amount", "kCoinsVector"},
    {RZLabelAction::CoinsSession, "Coins Per Session", "kCoinsSessionVector"},
    {RZLabelAction::BestCoinsSession, "Coins Best Session", "kBestCoinsSessionVector"},
});
constexpr auto kAlignmentKeys = rzEnumKeys<RZLabelAlignment>({{RZLabelAlignment::Left, "Left", "kGETextAlignmentLeft"},
                                                             {RZLabelAlignment::Center, "Center", "kGETextAlignmentCenter"},
                                                             {RZLabelAlignment::Right, "Right", "kGETextAlignmentRight"}});

// Takes whatever model getModel answers for the font class name; null when there is none or it is
// not a font.
RZModelFont* firstFont()
{
    return geDynamicCast<RZModelFont>(RZModelController::shared()->getModel("RZModelFont"));
}

} // namespace

RZModelObjectLabel::RZModelObjectLabel() : RZModelObject("RZModelObjectLabel", "Untitled"), m_calculatedSize(kUncalculatedSize)
{
    m_pAction = addEnumAttribute("Action", kActionKeys);
    // The loading screen's counter is a key the class does not offer, which the runtime reads.
    m_pAction->addReadKey("kLoadingCounter");
    m_pAction->setOtherKeyReading("none of them: the label shows its own text");
    m_pAlignment = addEnumAttribute("Alignment", kAlignmentKeys, {.hidden = true});
    m_pAlignment->setOtherKeyReading("\"kGETextAlignmentCenter\"");
    m_pSuffix = addStringAttribute("Suffix", "");
    m_pText = addStringAttribute("Text", "");
    m_pTracking = addFloatAttribute("Tracking", 0.0f);
    m_pStickToEdge = addBooleanAttribute("Stick To Edge", false);
}

bool RZModelObjectLabel::isFixedText() const
{
    return actionKind() == RZLabelAction::Custom;
}

void RZModelObjectLabel::initWithDictionary(GEDictionary* dictionary)
{
    RZModelObject::initWithDictionary(dictionary);
    // This must come after the base reading so the rule sees the loaded "Action".
    updateAttributesVisibility();
    const GEString* size = rzTextObjectForKey(dictionary, "calculatedSize");
    // A missing or empty entry keeps the placeholder size.
    if (size && size->length() > 0)
        m_calculatedSize = size->sizeValue();
}

GEDictionary* RZModelObjectLabel::getDictionary()
{
    GEDictionary* dictionary = RZModelObject::getDictionary();
    // Example: a fixed text "Go" sized 100 x 40 is written as "{100.000,40.000}". At exactly 100 x
    // 100, or with empty text, nothing is written.
    if (isFixedText() && m_pText->valueText().length() > 0 &&
        !(m_calculatedSize.width == kUncalculatedSize.width && m_calculatedSize.height == kUncalculatedSize.height))
        dictionary->setObject(
            GEString::createWithFormat("{%.3f,%.3f}", m_calculatedSize.width, m_calculatedSize.height),
            "calculatedSize");
    return dictionary;
}

void RZModelObjectLabel::attributeDidUpdated(RZPAttribute* attribute)
{
    if (attribute == m_pAction)
        updateAttributesVisibility();
}

void RZModelObjectLabel::updateAttributesVisibility()
{
    if (isFixedText()) {
        m_pText->show();
        m_pAlignment->hide();
    } else {
        m_pText->hide();
        m_pAlignment->show();
    }
    m_pSuffix->show();
    m_pTracking->show();
}

RZModelObject* RZModelObjectLabel::duplicated()
{
    auto* copy = registeredCopy(new RZModelObjectLabel());
    // The size is not an attribute, so it is copied by hand; without this the copy would report
    // the placeholder.
    copy->m_calculatedSize = m_calculatedSize;
    return copy;
}

GESize RZModelObjectLabel::contentSize() const
{
    if (firstFont() && isFixedText() && m_pText->valueText().length() > 0)
        return m_calculatedSize;
    // This writes through the mutable member even in a const call. A label that stops being a
    // non-empty fixed text loses its stored size, and getDictionary then omits it.
    m_calculatedSize = kUncalculatedSize;
    return m_calculatedSize;
}

int RZModelObjectLabel::alignmentValue() const
{
    if (isFixedText())
        return kGETextAlignmentCenter;
    switch (m_pAlignment->selectedKind(kAlignmentKeys)) {
    case RZLabelAlignment::Left:
        return kGETextAlignmentLeft;
    case RZLabelAlignment::Right:
        return kGETextAlignmentRight;
    default:
        return kGETextAlignmentCenter;
    }
}

GELabelBMFont* RZModelObjectLabel::getLabel() const
{
    RZModelFont* font = firstFont();
    if (!font)
        return nullptr;
    GELabelBMFont* label = font->getLabelFont();
    if (!label)
        return nullptr;
    const int alignment = alignmentValue();
    // Anchor x is half the alignment value: left 0 gives 0, centre 1 gives 0.5, right 2 gives 1.0.
    // The aligned edge of the text therefore sits on the position.
    label->setAnchorPoint(GEPoint(0.5f * static_cast<float>(alignment), 0.5f));
    // Uses time-0 values; the auto-aligned position is used when the label sticks to an edge.
    label->setPosition(m_pStickToEdge->value() ? autoAlignedPosition(0.0f) : position(0.0f));
    label->setAlignment(static_cast<GETextAlignment>(alignment));
    label->setRotation(rotation(0.0f));
    GEPoint scaleValue = scale(0.0f);
    label->setScaleX(scaleValue.x);
    label->setScaleY(scaleValue.y);
    // Number labels keep the font label's own string.
    if (isFixedText())
        label->setString(m_pText->valueText().c_str());
    return label;
}

GEString RZModelObjectLabel::suffix() const { return m_pSuffix->value(); }
GEString RZModelObjectLabel::text() const { return m_pText->value(); }
GEString RZModelObjectLabel::action() const { return m_pAction->stringValue(); }
RZLabelAction RZModelObjectLabel::actionKind() const { return m_pAction->selectedKind(kActionKeys); }
bool RZModelObjectLabel::isStickToEdge() const { return m_pStickToEdge->value(); }

void RZModelObjectLabel::appendDataKeys(std::vector<const char*>& keys) const
{
    RZModelObject::appendDataKeys(keys);
    // Lists the extra key that initWithDictionary and getDictionary handle beyond the base's keys.
    keys.insert(keys.end(), {"calculatedSize"});
}
