/*
 * Keeps a float whose stored part is offset by an optional animation curve: setValue subtracts the
 * curve at t and clamps, and value adds the curve back without clamping. initWithDictionary reads
 * the curve before the value so the subtraction uses the new curve. getDictionary writes value(0),
 * so a later read restores the same stored part. An In link source replaces the stored part on
 * every read and blocks every write.
 */
#include "game/model/attributes/RZPAttributeFloat.h"

#include <cfloat>

#include "engine/base/GEDictionary.h"
#include "game/model/attributes/RZAnimationCurve.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/model/RZModel.h"

using namespace ge;

RZPAttributeFloat::RZPAttributeFloat(GEObject* owner, RZPAttributeValueType valueType)
    : RZPAttribute(owner, RZPAttributeTypeFloat, valueType),
      m_fMinValue(-FLT_MAX),
      m_fMaxValue(FLT_MAX),
      m_fDefaultValue(0.0f),
      m_fValue(0.0f),
      m_fVariableValue(0.0f),
      m_pCurve(nullptr)
{
}

RZPAttributeFloat::~RZPAttributeFloat()
{
    delete m_pCurve;
}

float RZPAttributeFloat::clamp(float x) const
{
    // When min exceeds max, max wins, and a NaN gives the minimum. With limits 0..10, clamp(-3)
    // gives 0, clamp(12) gives 10 and clamp(4) stays 4.
    float atLeastMin = m_fMinValue < x ? x : m_fMinValue;
    return m_fMaxValue < atLeastMin ? m_fMaxValue : atLeastMin;
}

float RZPAttributeFloat::curveTerm(float t) const
{
    return m_pCurve ? m_pCurve->value(t) : 0.0f;
}

void RZPAttributeFloat::initWithDictionary(GEDictionary* dictionary)
{
    RZPAttribute::initWithDictionary(dictionary);
    // The curve first: "value" is stored relative to the curve's value at time 0.
    if (GEDictionary* curveDictionary = dictionary ? dictionary->dictionaryForKey("animationCurve") : nullptr) {
        delete m_pCurve;
        m_pCurve = new RZAnimationCurve();
        m_pCurve->initWithDictionary(curveDictionary);
    }
    // Example: if the curve gives 2 at time 0 and 5 is read, the stored part becomes clamp(5 - 2)
    // = 3, so value(0) returns 5.
    setValue(checkedNumber(dictionary, "value", m_sName, m_fDefaultValue, m_fMinValue, m_fMaxValue), 0.0f);
    m_fVariableValue = checkedNumber(dictionary, "variableValue", m_sName + " variableValue", 0.0f, -FLT_MAX, FLT_MAX);
}

float RZPAttributeFloat::checkedNumber(GEDictionary* dictionary, const char* key, const std::string& label,
                                       float fallback, float min, float max) const
{
    const GEString* text = numberText(dictionary, key, false);
    // With an owner model, that model's checker validates and logs. Without one, a missing key
    // gives 0 and a non-finite text gives the fallback, neither logged nor clamped.
    if (const RZModel* model = ownerModel())
        return model->checkedNumber("RZPAttributeFloat", label, text, fallback, min, max);
    if (!text)
        return 0.0f;
    return rzNamesNonFiniteNumber(text->m_sString) ? fallback : text->floatValue();
}

float RZPAttributeFloat::value(float t) const
{
    if (isLinkedIn()) {
        // A source of another attribute class is ignored, and the last stored part stays.
        if (auto* source = geDynamicCast<RZPAttributeFloat>(m_pLinkSource))
            m_fValue = source->value(0.0f);
    }
    if (!m_pCurve)
        return m_fValue;
    return rzSaturatingFloat(static_cast<double>(m_fValue) + m_pCurve->value(t));
}

int RZPAttributeFloat::intValue(float t) const
{
    if (m_pLinkSource) {
        // Only the presence of a source is checked, not the direction, and the source is asked at
        // time 0, so this attribute's curve at t plays no part then.
        if (auto* source = geDynamicCast<RZPAttributeFloat>(m_pLinkSource))
            return source->intValue(0.0f);
    }
    return rzSaturatingInt(value(t));
}

void RZPAttributeFloat::setValue(float v, float t)
{
    if (!isLinkedIn())
        m_fValue = clamp(rzSaturatingFloat(static_cast<double>(v) - curveTerm(t)));
    attributeDidChanged();
}

void RZPAttributeFloat::setIntValue(int i, float t)
{
    setValue(static_cast<float>(i), t);
}

void RZPAttributeFloat::setDefaultValue(float v)
{
    // When linked, only the default changes; the mirrored value is left alone and
    // attributeDidChanged does not run.
    if (!isLinkedIn())
        setValue(v, 0.0f);
    m_fDefaultValue = v;
}

float RZPAttributeFloat::valueVariated() const
{
    return rzSaturatingFloat(m_fValue + m_fVariableValue * randomFactor());
}

GEDictionary* RZPAttributeFloat::getDictionary()
{
    GEDictionary* dictionary = RZPAttribute::getDictionary();
    if (!dictionary)
        return nullptr;
    // A zero variation is not written; a missing variableValue reads back as 0.
    if (m_fVariableValue != 0.0f)
        dictionary->setObject(GEString::createWithFormat("%f", m_fVariableValue), "variableValue");
    if (m_pCurve)
        dictionary->setObject(m_pCurve->getDictionary(), "animationCurve");
    // The value as a reader takes it: the stored value plus the curve at time 0. A sub-dictionary
    // that is written at all always holds it, because a present sub-dictionary without "value"
    // reads as 0, not as the default.
    const float written = value(0.0f);
    if (written != m_fDefaultValue || dictionary->count() > 0)
        dictionary->setObject(GEString::createWithFormat("%f", written), "value");
    return dictionary;
}

void RZPAttributeFloat::match(RZPAttribute* other)
{
    auto* source = geDynamicCast<RZPAttributeFloat>(other);
    if (!source)
        return;
    RZPAttribute::match(other);
    // The source's value at time 0 already includes its curve, and this attribute's own curve is
    // added on top of it when read.
    m_fValue = source->value(0.0f);
    m_fVariableValue = source->m_fVariableValue;
}

void RZPAttributeFloat::print()
{
    RZLog("name: %s - %f", m_sName.c_str(), m_fValue);
}

void RZPAttributeFloat::appendReadKeys(std::vector<const char*>& keys, bool connections) const
{
    appendOwnReadKeys(keys, connections, false, {"value", "variableValue", "animationCurve"});
}
