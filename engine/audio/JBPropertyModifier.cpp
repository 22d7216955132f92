/*
 * Changes one float property of a retained target along a curve from a start to an end value as a
 * progress value t goes from 0 to 1. JBFloatInterpolator computes the value: linear, smoothstep
 * S-curve, or an exponential ease whose shape depends on whether the value rises or falls.
 * JBPropertyModifier::modify feeds t to it and hands the result to _setTargetProperty. Each
 * subclass casts the target to the one type it drives, so a target of another type makes its calls
 * do nothing.
 */
#include "engine/audio/JBPropertyModifier.h"

#include <cmath>

#include "engine/audio/JBLongAudioSource.h"
#include "engine/audio/JBSoundEngine.h"

namespace ge {

bool JBFloatInterpolator::init(int type, float startVal, float endVal)
{
    interpolationType = type;
    start = startVal;
    end = endVal;
    return true;
}

float JBFloatInterpolator::interpolate(float t) const
{
    // Every curve lands exactly on end once t reaches 1, including an unknown type.
    if (t >= 1.0f)
        return end;
    switch (interpolationType) {
    case kIT_Linear:
        return start + t * (end - start);
    case kIT_SCurve: {
        // Smoothstep: t = 0.25 gives s = 0.0625 × 2.5 = 0.15625, so the value moves slowly at both
        // ends and fastest in the middle.
        float s = t * t * (3.0f - 2.0f * t);
        return start + s * (end - start);
    }
    case kIT_Exponential:
        // Rising: t = 0.5 gives 2^−5 − 0.001 = 0.03025 of the span, so most of the rise comes
        // late.
        if (end > start) {
            if (t == 0.0f)
                return start;
            return start + (std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f) * (end - start);
        }
        // Falling: t = 0.5 gives 1 − 2^−5 = 0.96875 of the span, so most of the fall comes early.
        return start + (end - start) * (1.0f - std::pow(2.0f, -10.0f * t));
    default:
        // An unknown type yields 0 for every t below 1.
        return 0.0f;
    }
}

JBPropertyModifier::JBPropertyModifier() = default;

JBPropertyModifier::~JBPropertyModifier()
{
    GE_SAFE_RELEASE_NULL(interpolator);
    GE_SAFE_RELEASE_NULL(target);
}

bool JBPropertyModifier::init(GEObject* theTarget, int interpolationType, float startVal, float endVal)
{
    // init may be repeated: the previous target and interpolator are released before the new ones
    // are taken.
    GE_SAFE_RELEASE_NULL(target);
    target = theTarget;
    GE_SAFE_RETAIN(target);
    GE_SAFE_RELEASE_NULL(interpolator);
    interpolator = new JBFloatInterpolator();
    interpolator->init(interpolationType, startVal, endVal);
    startValue_ = startVal;
    endValue_ = endVal;
    stopTargetWhenComplete_ = false;
    return true;
}

void JBPropertyModifier::modify(float t)
{
    if (t < 1.0f) {
        _setTargetProperty(interpolator ? interpolator->interpolate(t) : 0.0f);
        return;
    }
    // From t = 1 on, the stored endValue_ is used directly. setEndValue keeps it equal to the
    // interpolator's end.
    _setTargetProperty(endValue_);
    if (stopTargetWhenComplete_)
        _stopTarget();
}

void JBPropertyModifier::setStartValue(float value)
{
    startValue_ = value;
    if (interpolator)
        interpolator->start = value;
}

void JBPropertyModifier::setEndValue(float value)
{
    endValue_ = value;
    if (interpolator)
        interpolator->end = value;
}

int JBPropertyModifier::interpolationType() const
{
    // Reports linear when no interpolator exists; setInterpolationType then has nothing to change.
    return interpolator ? interpolator->interpolationType : kIT_Linear;
}

void JBPropertyModifier::setInterpolationType(int type)
{
    if (interpolator)
        interpolator->interpolationType = type;
}

namespace {

template <typename T>
T* as(GEObject* object)
{
    return geDynamicCast<T>(object);
}

} // namespace

void JBSoundSourceFader::_setTargetProperty(float value)
{
    // A target that is not a JBSoundSource is skipped, and the getter below reports 0.
    if (auto* source = as<JBSoundSource>(target))
        source->setGain(value);
}
float JBSoundSourceFader::_getTargetProperty()
{
    auto* source = as<JBSoundSource>(target);
    return source ? source->gain() : 0.0f;
}
void JBSoundSourceFader::_stopTarget()
{
    if (auto* source = as<JBSoundSource>(target))
        source->stop();
}

void JBSoundSourcePanner::_setTargetProperty(float value)
{
    if (auto* source = as<JBSoundSource>(target))
        source->setPan(value);
}
float JBSoundSourcePanner::_getTargetProperty()
{
    auto* source = as<JBSoundSource>(target);
    return source ? source->pan() : 0.0f;
}
void JBSoundSourcePanner::_stopTarget()
{
    if (auto* source = as<JBSoundSource>(target))
        source->stop();
}

void JBSoundSourcePitchBender::_setTargetProperty(float value)
{
    if (auto* source = as<JBSoundSource>(target))
        source->setPitch(value);
}
float JBSoundSourcePitchBender::_getTargetProperty()
{
    auto* source = as<JBSoundSource>(target);
    return source ? source->pitch() : 0.0f;
}
void JBSoundSourcePitchBender::_stopTarget()
{
    if (auto* source = as<JBSoundSource>(target))
        source->stop();
}

void JBSoundEngineFader::_setTargetProperty(float value)
{
    if (auto* engine = as<JBSoundEngine>(target))
        engine->setMasterGain(value);
}
float JBSoundEngineFader::_getTargetProperty()
{
    auto* engine = as<JBSoundEngine>(target);
    return engine ? engine->masterGain() : 0.0f;
}
void JBSoundEngineFader::_stopTarget()
{
    if (auto* engine = as<JBSoundEngine>(target))
        engine->stopAllSounds();
}

void JBLongAudioSourceFader::_setTargetProperty(float value)
{
    if (auto* source = as<JBLongAudioSource>(target))
        source->setVolume(value);
}
float JBLongAudioSourceFader::_getTargetProperty()
{
    auto* source = as<JBLongAudioSource>(target);
    return source ? source->volume() : 0.0f;
}
void JBLongAudioSourceFader::_stopTarget()
{
    // The long-audio fader pauses its target at the end of the fade instead of stopping it.
    if (auto* source = as<JBLongAudioSource>(target))
        source->pause();
}

} // namespace ge
