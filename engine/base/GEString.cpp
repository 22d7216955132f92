/*
 * Wraps a std::string as a reference-counted engine object and turns its text into numbers,
 * booleans and geometry. It also formats text printf-style into a bounded buffer and builds
 * strings from raw bytes or a file's contents. Numeric reads go to geParseInt, geParseFloat and
 * geParseDouble, and geometry reads split the text with scanGeometryTokens. The create functions
 * return autoreleased objects, while copyWithZone returns a new one the caller owns.
 */
#include "engine/base/GEString.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/base/GEDataVisitor.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GENumberParsing.h"

namespace ge {
namespace {

// Splits text into the numbers between runs of "{,}" and converts up to `wanted` of them.
int scanGeometryTokens(const std::string& text, float* values, int wanted)
{
    // Trace for "{{1,2},{3,4}}" with wanted 4: skip "{{", read "1" up to ",", skip ",", read "2",
    // skip "},{", read "3", then "4"; returns 4. Slots with no token are left as the caller set
    // them.
    int found = 0;
    size_t pos = 0;
    std::string token;
    while (found < wanted) {
        pos = text.find_first_not_of("{,}", pos);
        if (pos == std::string::npos)
            break;
        size_t end = text.find_first_of("{,}", pos);
        // The token runs from pos to the next separator, or to the end of the text.
        token.assign(text, pos, end == std::string::npos ? std::string::npos : end - pos);
        values[found++] = geParseFloat(token.c_str());
        // The last token reached the end of the text, so there is nothing left to scan.
        if (end == std::string::npos)
            break;
        pos = end;
    }
    return found;
}

} // namespace

GEString::GEString() = default;

GEString::GEString(const char* text) : m_sString(text ? text : "")
{
}

GEString::GEString(const std::string& text) : m_sString(text)
{
}

GEString::GEString(const GEString& other) : GEObject(other), m_sString(other.m_sString.c_str())
{
}

GEString::~GEString() = default;

GEString& GEString::operator=(const GEString& other)
{
    if (this != &other)
        m_sString = other.m_sString;
    return *this;
}

bool GEString::initWithFormat(const char* format, ...)
{
    m_sString.clear();
    va_list args;
    va_start(args, format);
    bool result = initWithFormatAndValist(format, args);
    va_end(args);
    return result;
}

bool GEString::initWithFormatAndValist(const char* format, va_list args)
{
    // One byte more than the limit holds the terminating NUL; nothrow turns an allocation failure
    // into a false result instead of an exception.
    char* buffer = new (std::nothrow) char[kMaxFormattedLength + 1];
    if (!buffer)
        return false;
    // vsnprintf writes at most the buffer size including the NUL, so longer output is cut after
    // kMaxFormattedLength characters.
    int written = std::vsnprintf(buffer, kMaxFormattedLength + 1, format, args);
    // On an encoding error the text becomes empty rather than whatever the buffer holds.
    if (written < 0)
        buffer[0] = '\0';
    m_sString = buffer;
    delete[] buffer;
    return true;
}

int GEString::intValue() const
{
    return m_sString.empty() ? 0 : geParseInt(m_sString.c_str());
}

unsigned int GEString::uintValue() const
{
    // A negative int converts modulo the unsigned range, so it wraps to a large value.
    return static_cast<unsigned int>(intValue());
}

float GEString::floatValue() const
{
    return m_sString.empty() ? 0.0f : geParseFloat(m_sString.c_str());
}

double GEString::doubleValue() const
{
    return m_sString.empty() ? 0.0 : geParseDouble(m_sString.c_str());
}

bool GEString::boolValue() const
{
    // Only empty text, "0" and "false" read as false; "no", "FALSE" or "0.0" read as true.
    return !(m_sString.empty() || m_sString == "0" || m_sString == "false");
}

int GEString::compare(const char* text) const
{
    // A null argument compares as the empty string.
    return std::strcmp(m_sString.c_str(), text ? text : "");
}

GEPoint GEString::pointValue() const
{
    float values[2] = {0, 0};
    // Empty text keeps both zeros; text with one number fills only x, so "{5}" gives the point (5,
    // 0).
    if (!m_sString.empty())
        scanGeometryTokens(m_sString, values, 2);
    return GEPoint(values[0], values[1]);
}

GESize GEString::sizeValue() const
{
    float values[2] = {0, 0};
    if (!m_sString.empty())
        scanGeometryTokens(m_sString, values, 2);
    return GESize(values[0], values[1]);
}

GERect GEString::rectValue() const
{
    float values[4] = {0, 0, 0, 0};
    if (!m_sString.empty())
        scanGeometryTokens(m_sString, values, 4);
    // The four tokens are passed in the order they appear, so "{{1,2},{3,4}}" gives GERect(1, 2,
    // 3, 4).
    return GERect(values[0], values[1], values[2], values[3]);
}

GEObject* GEString::copyWithZone(GEZone*)
{
    return new GEString(m_sString.c_str());
}

bool GEString::isEqual(const GEObject* object) const
{
    const auto* other = geDynamicCast<GEString>(object);
    // geDynamicCast gives null for an object that is not a GEString, and such an object compares
    // unequal.
    return other && other->m_sString == m_sString;
}

void GEString::acceptVisitor(GEDataVisitor& visitor)
{
    visitor.visit(this);
}

GEString* GEString::create(const std::string& text)
{
    auto* string = new GEString(text);
    string->autorelease();
    return string;
}

GEString* GEString::createWithFormat(const char* format, ...)
{
    // If the format buffer cannot be allocated, the autoreleased string stays empty.
    GEString* string = create("");
    va_list args;
    va_start(args, format);
    string->initWithFormatAndValist(format, args);
    va_end(args);
    return string;
}

GEString* GEString::createWithData(const unsigned char* data, unsigned long length)
{
    if (!data)
        return nullptr;
    // The text stops at the first NUL within length, so the bytes "ab\0cd" with length 5 give
    // "ab".
    const void* nul = std::memchr(data, '\0', length);
    size_t textLength = nul ? static_cast<size_t>(static_cast<const unsigned char*>(nul) - data) : length;
    return create(std::string(reinterpret_cast<const char*>(data), textLength));
}

GEString* GEString::createWithContentsOfFile(const char* fileName)
{
    unsigned long size = 0;
    unsigned char* data = GEFileUtils::sharedFileUtils()->getFileData(fileName, "rb", &size);
    if (!data)
        return nullptr;
    GEString* string = createWithData(data, size);
    // createWithData has already copied the bytes into the string, so the file buffer is freed
    // here.
    delete[] data;
    return string;
}

} // namespace ge
