/*
 * Keeps a point whose stored part is offset on each axis by optional x and y curves. setValue
 * subtracts the curve terms at t and value adds them back, with no limits on either axis. Unlike
 * the float attribute, the value is read before the curves and is not made relative to them. A
 * non-finite text falls back and is logged here rather than by the model.
 */
#include "game/model/attributes/RZPAttributePoint.h"

#include <cstring>

#include "engine/base/GEDictionary.h"
#include "game/model/attributes/RZAnimationCurve.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/model/RZModel.h"

using namespace ge;

namespace {

// A new curve read from the dictionary under the key, replacing the held one; the held one
// stays when the key is missing or holds no dictionary.
void readCurve(GEDictionary* dictionary, const char* key, RZAnimationCurve*& curve)
{
    // The pointer is passed by reference, so the attribute's own member ends up owning the new
    // curve.
    GEDictionary* curveDictionary = dictionary ? dictionary->dictionaryForKey(key) : nullptr;
    if (!curveDictionary)
        return;
    delete curve;
    curve = new RZAnimationCurve();
    curve->initWithDictionary(curveDictionary);
}

} // namespace

RZPAttributePoint::RZPAttributePoint(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypePoint, valueType), m_pCurveX(nullptr), m_pCurveY(nullptr)
{
}

RZPAttributePoint::~RZPAttributePoint()
{
    delete m_pCurveX;
    delete m_pCurveY;
}

GEPoint RZPAttributePoint::curveTerms(float t) const
{
    return GEPoint(m_pCurveX ? m_pCurveX->value(t) : 0.0f, m_pCurveY ? m_pCurveY->value(t) : 0.0f);
}

GEPoint RZPAttributePoint::checkedPoint(GEDictionary* dictionary, const char* key, GEPoint fallback) const
{
    const std::string text = rzTextForKey(dictionary, key);
    // Only a text flagged as non-finite takes the fallback; every other text is handed to
    // rzPointForKey to parse.
    if (!rzNamesNonFiniteNumber(text))
        return rzPointForKey(dictionary, key);
    const RZModel* model = ownerModel();
    // The label is the bare name for "value" and "name key" otherwise, matching the float
    // attribute's log labels.
    const std::string label = std::strcmp(key, "value") == 0 ? m_sName : m_sName + " " + key;
    RZLog("[RZPAttributePoint] %s: %s %s is not a finite point: {%g,%g} used",
          model ? model->logName().c_str() : "no model", label.c_str(), text.c_str(), fallback.x, fallback.y);
    return fallback;
}

void RZPAttributePoint::initWithDictionary(GEDictionary* dictionary)
{
    RZPAttribute::initWithDictionary(dictionary);
    m_value = checkedPoint(dictionary, "value", m_defaultValue);
    m_variableValue = checkedPoint(dictionary, "variableValue", GEPoint(0.0f, 0.0f));
    readCurve(dictionary, "animationCurveX", m_pCurveX);
    readCurve(dictionary, "animationCurveY", m_pCurveY);
}

GEPoint RZPAttributePoint::value(float t) const
{
    if (isLinkedIn()) {
        if (auto* source = geDynamicCast<RZPAttributePoint>(m_pLinkSource))
            m_value = source->value(0.0f);
    }
    // Example: a stored (1, 2), with the x curve giving 0.5 at t and no y curve, returns (1.5, 2);
    // a missing curve adds 0 on its axis.
    GEPoint terms = curveTerms(t);
    return GEPoint(rzSaturatingFloat(static_cast<double>(m_value.x) + terms.x),
                   rzSaturatingFloat(static_cast<double>(m_value.y) + terms.y));
}

void RZPAttributePoint::setValue(const GEPoint& p, float t)
{
    if (!isLinkedIn()) {
        GEPoint terms = curveTerms(t);
        // No clamping: a point has no limits, and the difference only saturates at the float
        // range.
        m_value = GEPoint(rzSaturatingFloat(static_cast<double>(p.x) - terms.x),
                          rzSaturatingFloat(static_cast<double>(p.y) - terms.y));
    }
    attributeDidChanged();
}

void RZPAttributePoint::setDefaultValue(const GEPoint& p)
{
    // setValue is called even when linked. The mirrored value is kept, but attributeDidChanged
    // still runs, unlike the float attribute's setDefaultValue.
    setValue(p, 0.0f);
    m_defaultValue = p;
}

GEPoint RZPAttributePoint::valueVariated() const
{
    // Drawing into locals fixes the order of generator draws as x then y, rather than leaving it
    // to the order of argument evaluation.
    double factorX = randomFactor();
    double factorY = randomFactor();
    return GEPoint(rzSaturatingFloat(m_value.x + m_variableValue.x * factorX),
                   rzSaturatingFloat(m_value.y + m_variableValue.y * factorY));
}

GEDictionary* RZPAttributePoint::getDictionary()
{
    GEDictionary* dictionary = RZPAttribute::getDictionary();
    if (!dictionary)
        return nullptr;
    if (m_variableValue.x != 0.0f || m_variableValue.y != 0.0f)
        dictionary->setObject(GEString::createWithFormat("{%.3f,%.3f}", m_variableValue.x, m_variableValue.y),
                              "variableValue");
    if (m_pCurveX)
        dictionary->setObject(m_pCurveX->getDictionary(), "animationCurveX");
    if (m_pCurveY)
        dictionary->setObject(m_pCurveY->getDictionary(), "animationCurveY");
    // A sub-dictionary that is written at all always holds "value": without it a reader takes
    // (0, 0), not the default.
    if (m_value.x != m_defaultValue.x || m_value.y != m_defaultValue.y || dictionary->count() > 0)
        dictionary->setObject(GEString::createWithFormat("{%.3f,%.3f}", m_value.x, m_value.y), "value");
    return dictionary;
}

void RZPAttributePoint::match(RZPAttribute* other)
{
    auto* source = geDynamicCast<RZPAttributePoint>(other);
    if (!source)
        return;
    RZPAttribute::match(other);
    // The source's value at time 0 already includes its curves, and this attribute's own curves
    // are added on top of it when read.
    m_value = source->value(0.0f);
    m_variableValue = source->m_variableValue;
}

void RZPAttributePoint::print()
{
    RZLog("name: %s - {%f,%f}", m_sName.c_str(), m_value.x, m_value.y);
}

void RZPAttributePoint::appendReadKeys(std::vector<const char*>& keys, bool connections) const
{
    appendOwnReadKeys(keys, connections, false, {"value", "variableValue", "animationCurveX", "animationCurveY"});
}
