#pragma once
// A float value with limits, a default, a random variation and an optional animation curve.
// The stored value is kept relative to the curve: value(t) = stored value + curve(t).
#include "game/model/attributes/RZPAttribute.h"

class RZAnimationCurve;

class RZPAttributeFloat : public RZPAttribute {
public:
    RZPAttributeFloat(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);
    ~RZPAttributeFloat() override;

    // Reads "animationCurve" (a new curve when present), then "value" (stored so that value(0)
    // gives it back, clamped to the limits), then "variableValue". A value that is not a finite
    // number gives the default (a variable value 0), one outside the limits is clamped; both are
    // logged with the owner model's class and id.
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void appendReadKeys(std::vector<const char*>& keys, bool connections) const override;
    ge::GEDictionary* getDictionary() override;
    void match(RZPAttribute* other) override;
    void print() override;

    // Stored value + curve at t (no clamping on the way out). A linked attribute first copies
    // its source's value at time 0. Does not allocate.
    float value(float t) const;
    // value(t) truncated toward zero, saturating at the int range; a linked attribute answers
    // its source's intValue at time 0.
    int intValue(float t) const;
    // Stored value = clamp(v - curve at t), unless the attribute mirrors a source.
    void setValue(float v, float t);
    void setIntValue(int i, float t);
    // setValue(v, 0) (unless linked), then the default becomes v.
    void setDefaultValue(float v);
    // Stored value + variable value x a fresh random factor in [-1, 1); no curve, no clamping.
    float valueVariated() const;

    float variableValue() const { return m_fVariableValue; }
    void setVariableValue(float variableValue) { m_fVariableValue = variableValue; }
    float defaultValue() const { return m_fDefaultValue; }
    float minValue() const { return m_fMinValue; }
    float maxValue() const { return m_fMaxValue; }
    // The limits apply to later reads and sets; the stored value is not clamped again.
    void setMinValue(float v) { m_fMinValue = v; }
    void setMaxValue(float v) { m_fMaxValue = v; }
    RZAnimationCurve* curve() const { return m_pCurve; }

private:
    // The number under the key (0 when missing), checked as initWithDictionary says; the label
    // names it in the log line.
    float checkedNumber(ge::GEDictionary* dictionary, const char* key, const std::string& label, float fallback,
                        float min, float max) const;
    float clamp(float x) const;
    float curveTerm(float t) const;

    float m_fMinValue;
    float m_fMaxValue;
    float m_fDefaultValue;
    // Mutable: a linked attribute refreshes it from its source when read.
    mutable float m_fValue;
    float m_fVariableValue;
    RZAnimationCurve* m_pCurve;
};
