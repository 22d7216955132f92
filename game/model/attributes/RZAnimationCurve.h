#pragma once
// A curve that makes a float attribute, or one axis of a point attribute, change over its
// model's time: key points with handles, evaluated as cubic Bezier segments. The attribute adds
// the curve's value at time t to its stored value. Owned by the attribute that made it.
#include <cstdint>
#include <vector>

namespace ge {
class GEDictionary;
}

class RZAnimationCurve final {
public:
    // One key: its in-handle, time, value and out-handle. Handles are absolute values.
    struct Key {
        float inHandle;
        float time;
        float value;
        float outHandle;
    };

    RZAnimationCurve();
    virtual ~RZAnimationCurve();

    // Appends one key per pair of texts under "points" (the key's "{time,value}" then its
    // "{in,out}" handles; an odd last text is ignored), then reads "preset" (missing reads 0).
    virtual void initWithDictionary(ge::GEDictionary* dictionary);
    // A new autoreleased dictionary in the same form.
    virtual ge::GEDictionary* getDictionary();

    // The curve at time t; 0 for a curve without keys. Does not allocate.
    float value(float t) const;

    void addKey(const Key& key) { m_keys.push_back(key); }
    unsigned int keyCount() const { return static_cast<unsigned int>(m_keys.size()); }
    const Key& keyAtIndex(unsigned int index) const { return m_keys[index]; }
    int32_t preset() const { return m_nPreset; }

private:
    std::vector<Key> m_keys;
    // Stored and written back; evaluation never uses it.
    int32_t m_nPreset;
};
