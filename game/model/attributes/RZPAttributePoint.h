#pragma once
// A point value with a default, a random variation and optional curves for x and y:
// value(t) = stored value + (curve x(t), curve y(t)).
#include "engine/base/GEGeometry.h"
#include "game/model/attributes/RZPAttribute.h"

class RZAnimationCurve;

class RZPAttributePoint : public RZPAttribute {
public:
    RZPAttributePoint(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);
    ~RZPAttributePoint() override;

    // Reads "value" (stored as read, not relative to the curves), "variableValue",
    // "animationCurveX" and "animationCurveY" (a new curve for each one present). A value with a
    // component that is not finite gives the default, such a variable value the zero point; both
    // are logged naming the owner model.
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void appendReadKeys(std::vector<const char*>& keys, bool connections) const override;
    ge::GEDictionary* getDictionary() override;
    void match(RZPAttribute* other) override;
    void print() override;

    // Stored value + the curve terms at t; a linked attribute first copies its source's value at
    // time 0. Does not allocate.
    ge::GEPoint value(float t) const;
    // Stored value = p - the curve terms at t, unless the attribute mirrors a source.
    void setValue(const ge::GEPoint& p, float t);
    void setDefaultValue(const ge::GEPoint& p);
    // Each axis varied by its own random factor in [-1, 1), x drawn before y.
    ge::GEPoint valueVariated() const;

    ge::GEPoint variableValue() const { return m_variableValue; }
    void setVariableValue(const ge::GEPoint& variableValue) { m_variableValue = variableValue; }
    ge::GEPoint defaultValue() const { return m_defaultValue; }
    RZAnimationCurve* curveX() const { return m_pCurveX; }
    RZAnimationCurve* curveY() const { return m_pCurveY; }

private:
    ge::GEPoint checkedPoint(ge::GEDictionary* dictionary, const char* key, ge::GEPoint fallback) const;
    ge::GEPoint curveTerms(float t) const;

    ge::GEPoint m_variableValue;
    mutable ge::GEPoint m_value;
    ge::GEPoint m_defaultValue;
    RZAnimationCurve* m_pCurveX;
    RZAnimationCurve* m_pCurveY;
};
