#include "game/model/attributes/RZPAttributePoint.h"

#include "engine/base/GEDictionary.h"
#include "game/model/attributes/RZAnimationCurve.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"

using namespace ge;

namespace {

// A new curve read from the dictionary under the key, replacing the held one; the held one
// stays when the key is missing or holds no dictionary.
void readCurve(GEDictionary* dictionary, const char* key, RZAnimationCurve*& curve)
{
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

void RZPAttributePoint::initWithDictionary(GEDictionary* dictionary)
{
    RZPAttribute::initWithDictionary(dictionary);
    m_value = rzPointForKey(dictionary, "value");
    m_variableValue = rzPointForKey(dictionary, "variableValue");
    readCurve(dictionary, "animationCurveX", m_pCurveX);
    readCurve(dictionary, "animationCurveY", m_pCurveY);
}

GEPoint RZPAttributePoint::value(float t) const
{
    if (isLinkedIn()) {
        if (auto* source = geDynamicCast<RZPAttributePoint>(m_pLinkSource))
            m_value = source->value(0.0f);
    }
    GEPoint terms = curveTerms(t);
    return GEPoint(rzSaturatingFloat(static_cast<double>(m_value.x) + terms.x),
                   rzSaturatingFloat(static_cast<double>(m_value.y) + terms.y));
}

void RZPAttributePoint::setValue(const GEPoint& p, float t)
{
    if (!isLinkedIn()) {
        GEPoint terms = curveTerms(t);
        m_value = GEPoint(rzSaturatingFloat(static_cast<double>(p.x) - terms.x),
                          rzSaturatingFloat(static_cast<double>(p.y) - terms.y));
    }
    attributeDidChanged();
}

void RZPAttributePoint::setDefaultValue(const GEPoint& p)
{
    setValue(p, 0.0f);
    m_defaultValue = p;
}

GEPoint RZPAttributePoint::valueVariated() const
{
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
    m_value = source->value(0.0f);
    m_variableValue = source->m_variableValue;
}

void RZPAttributePoint::print()
{
    RZLog("name: %s - {%f,%f}", m_sName.c_str(), m_value.x, m_value.y);
}
