#pragma once
// Fades, pans and pitch bends: a float interpolator and property modifiers that set one property
// of a target to the interpolated value at a point t of the change (0 to 1).
#include "engine/base/GEObject.h"

namespace ge {

class JBSoundSource;
class JBSoundEngine;
class JBLongAudioSource;

constexpr int kIT_Linear = 0;
constexpr int kIT_SCurve = 1;
constexpr int kIT_Exponential = 2;

class JBFloatInterpolator : public GEObject {
public:
    bool init(int type, float startVal, float endVal);
    float interpolate(float t) const;

    float start = 0.0f;
    float end = 0.0f;
    float lastValue = 0.0f;
    int interpolationType = kIT_Linear;
};

class JBPropertyModifier : public GEObject {
public:
    JBPropertyModifier();
    ~JBPropertyModifier() override;
    // The target is retained.
    bool init(GEObject* target, int interpolationType, float startVal, float endVal);

    // Below 1: the property becomes the interpolated value; otherwise the end value, and the
    // target is stopped when stopTargetWhenComplete is set.
    void modify(float t);

    float startValue() const { return startValue_; }
    void setStartValue(float value);
    float endValue() const { return endValue_; }
    void setEndValue(float value);
    int interpolationType() const;
    void setInterpolationType(int type);
    bool stopTargetWhenComplete() const { return stopTargetWhenComplete_; }
    void setStopTargetWhenComplete(bool stop) { stopTargetWhenComplete_ = stop; }

protected:
    // The base class has no property: nothing happens.
    virtual void _setTargetProperty(float) {}
    virtual float _getTargetProperty() { return 0.0f; }
    virtual void _stopTarget() {}

    JBFloatInterpolator* interpolator = nullptr;
    float startValue_ = 0.0f;
    float endValue_ = 0.0f;
    GEObject* target = nullptr;
    bool stopTargetWhenComplete_ = false;
};

class JBSoundSourceFader : public JBPropertyModifier {
protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

class JBSoundSourcePanner : public JBPropertyModifier {
protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

class JBSoundSourcePitchBender : public JBPropertyModifier {
protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

class JBSoundEngineFader : public JBPropertyModifier {
protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

class JBLongAudioSourceFader : public JBPropertyModifier {
protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
};

} // namespace ge
