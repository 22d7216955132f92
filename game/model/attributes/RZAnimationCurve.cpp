#include "game/model/attributes/RZAnimationCurve.h"

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "game/model/RZDataReading.h"

using namespace ge;

namespace {

// A point text of the curve's list; an element that is not text reads as the empty text.
GEPoint pointAt(GEArray* points, unsigned int index)
{
    const auto* text = geDynamicCast<GEString>(points->objectAtIndex(index));
    return text ? text->pointValue() : GEPoint();
}

} // namespace

RZAnimationCurve::RZAnimationCurve() : m_nPreset(4)
{
}

RZAnimationCurve::~RZAnimationCurve() = default;

void RZAnimationCurve::initWithDictionary(GEDictionary* dictionary)
{
    if (!dictionary)
        return;
    if (GEArray* points = dictionary->arrayForKey("points")) {
        unsigned int pairs = points->count() / 2;
        m_keys.reserve(m_keys.size() + pairs);
        for (unsigned int i = 0; i < pairs; i++) {
            GEPoint timeAndValue = pointAt(points, 2 * i);
            GEPoint handles = pointAt(points, 2 * i + 1);
            m_keys.push_back(Key{handles.x, timeAndValue.x, timeAndValue.y, handles.y});
        }
    }
    m_nPreset = rzIntForKey(dictionary, "preset");
}

GEDictionary* RZAnimationCurve::getDictionary()
{
    GEDictionary* dictionary = GEDictionary::create();
    GEArray* points = GEArray::createWithCapacity(static_cast<unsigned int>(m_keys.size() * 2));
    for (const Key& key : m_keys) {
        points->addObject(GEString::createWithFormat("{%.3f,%.3f}", key.time, key.value));
        points->addObject(GEString::createWithFormat("{%.3f,%.3f}", key.inHandle, key.outHandle));
    }
    dictionary->setObject(points, "points");
    dictionary->setObject(GEString::createWithFormat("%d", m_nPreset), "preset");
    return dictionary;
}

float RZAnimationCurve::value(float t) const
{
    const size_t count = m_keys.size();
    if (count < 2)
        return count == 1 ? m_keys[0].value : 0.0f;

    // k: the last key at or before t, scanning in order up to the first key after t. Keys of
    // equal time resolve to the later one, so the segment below never has zero length.
    size_t k = count;
    for (size_t i = 0; i < count; i++) {
        if (m_keys[i].time > t)
            break;
        k = i;
    }
    if (k == count)
        return m_keys[0].value;
    if (k == count - 1)
        return m_keys[k].value;

    const Key& a = m_keys[k];
    const Key& b = m_keys[k + 1];
    // Double precision keeps extreme key times and handles from overflowing into infinity or NaN;
    // the result saturates at the float range.
    double u = (static_cast<double>(t) - a.time) / (static_cast<double>(b.time) - a.time);
    double d = 1.0 - u;
    double result = a.value * d * d * d + 3.0 * a.outHandle * u * d * d + 3.0 * b.inHandle * u * u * d +
                    b.value * u * u * u;
    return rzSaturatingFloat(result);
}
