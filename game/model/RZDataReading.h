#pragma once
// Reading values out of data-file dictionaries. Every value in a data file is text. A key that is
// missing, or that holds something other than a string (a dictionary or an array where text was
// expected), reads as the empty text, which converts to 0, false, the empty text or the zero
// point: malformed data can never be mistaken for a value of another type.
#include <climits>
#include <cmath>
#include <string>

#include "engine/base/GEDictionary.h"
#include "engine/base/GEGeometry.h"
#include "engine/base/GEString.h"

// The text object under the key, or null when the key is missing or holds another type.
inline const ge::GEString* rzTextObjectForKey(const ge::GEDictionary* dictionary, const std::string& key)
{
    return dictionary ? dictionary->stringForKey(key) : nullptr;
}

inline std::string rzTextForKey(const ge::GEDictionary* dictionary, const std::string& key)
{
    const ge::GEString* text = rzTextObjectForKey(dictionary, key);
    return text ? text->m_sString : std::string();
}

inline int rzIntForKey(const ge::GEDictionary* dictionary, const std::string& key)
{
    const ge::GEString* text = rzTextObjectForKey(dictionary, key);
    return text ? text->intValue() : 0;
}

inline unsigned int rzUIntForKey(const ge::GEDictionary* dictionary, const std::string& key)
{
    const ge::GEString* text = rzTextObjectForKey(dictionary, key);
    return text ? text->uintValue() : 0u;
}

inline float rzFloatForKey(const ge::GEDictionary* dictionary, const std::string& key)
{
    const ge::GEString* text = rzTextObjectForKey(dictionary, key);
    return text ? text->floatValue() : 0.0f;
}

inline bool rzBoolForKey(const ge::GEDictionary* dictionary, const std::string& key)
{
    const ge::GEString* text = rzTextObjectForKey(dictionary, key);
    return text ? text->boolValue() : false;
}

inline ge::GEPoint rzPointForKey(const ge::GEDictionary* dictionary, const std::string& key)
{
    const ge::GEString* text = rzTextObjectForKey(dictionary, key);
    return text ? text->pointValue() : ge::GEPoint();
}

inline ge::GESize rzSizeForKey(const ge::GEDictionary* dictionary, const std::string& key)
{
    const ge::GEString* text = rzTextObjectForKey(dictionary, key);
    return text ? text->sizeValue() : ge::GESize();
}

inline ge::GERect rzRectForKey(const ge::GEDictionary* dictionary, const std::string& key)
{
    const ge::GEString* text = rzTextObjectForKey(dictionary, key);
    return text ? text->rectValue() : ge::GERect();
}

// True when a number text spells a value that is not finite ("nan", "-inf", "{nan,2}", ...). The
// number parsers read such values as 0 or the largest float, so a check for bad data has to look
// at the text.
inline bool rzNamesNonFiniteNumber(const std::string& text)
{
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

// Truncation toward zero that saturates at the int range instead of being undefined for values
// outside it; NaN gives 0.
inline int rzSaturatingInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// Narrowing to float that saturates at the largest finite float instead of giving infinity;
// NaN gives 0.
inline float rzSaturatingFloat(double value)
{
    constexpr double kLargest = 3.4028234663852886e38;
    if (std::isnan(value))
        return 0.0f;
    if (value >= kLargest)
        return 3.4028234663852886e38f;
    if (value <= -kLargest)
        return -3.4028234663852886e38f;
    return static_cast<float>(value);
}
