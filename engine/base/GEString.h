#pragma once
// The engine's text object and the game's general string type. Every value read from a data file
// arrives as a GEString and is converted with the operations below. Conversions never fail: bad
// text gives 0, false or zero geometry; out-of-range numbers saturate.
#include <cstdarg>
#include <string>

#include "engine/base/GEGeometry.h"
#include "engine/base/GEObject.h"

namespace ge {

class GEString : public GEObject {
public:
    // Longest formatted text kept by initWithFormat (the rest is cut).
    static constexpr size_t kMaxFormattedLength = 100 * 1024 - 1;

    GEString();
    GEString(const char* text);
    GEString(const std::string& text);
    // Takes the other's text up to its first NUL byte.
    GEString(const GEString& other);
    ~GEString() override;

    GEString& operator=(const GEString& other);

    bool initWithFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool initWithFormatAndValist(const char* format, va_list args);

    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    bool boolValue() const;

    const char* getCString() const { return m_sString.c_str(); }
    unsigned int length() const { return static_cast<unsigned int>(m_sString.length()); }
    int compare(const char* text) const;

    // Loose readers of "{x,y}" and "{{x,y},{w,h}}" texts: the numbers are the tokens between
    // any run of the characters "{,}".
    GEPoint pointValue() const;
    GESize sizeValue() const;
    GERect rectValue() const;

    GEObject* copyWithZone(GEZone* zone) override;
    bool isEqual(const GEObject* object) const override;
    void acceptVisitor(GEDataVisitor& visitor) override;

    static GEString* create(const std::string& text);
    static GEString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The bytes up to the first NUL (or the whole length); null for null bytes.
    static GEString* createWithData(const unsigned char* data, unsigned long length);
    // The whole file as text; null when it cannot be read.
    static GEString* createWithContentsOfFile(const char* fileName);

    std::string m_sString;
};

} // namespace ge
