// Feeds arbitrary bytes to the geometry text parsers and the number conversions beneath them.
// Every result must be finite: out-of-range numbers saturate and NaN reads as 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/GEGeometry.h"
#include "engine/base/GENumberParsing.h"

namespace {

void requireFinite(float value)
{
    if (!std::isfinite(value))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The parsers read NUL-terminated text: give them a terminated copy (which stops at the first
    // embedded NUL, as a C string would).
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* cText = text.c_str();

    ge::GEPoint point = ge::GEPointFromString(cText);
    requireFinite(point.x);
    requireFinite(point.y);
    ge::GESize size2 = ge::GESizeFromString(cText);
    requireFinite(size2.width);
    requireFinite(size2.height);
    ge::GERect rect = ge::GERectFromString(cText);
    requireFinite(rect.origin.x);
    requireFinite(rect.origin.y);
    requireFinite(rect.size.width);
    requireFinite(rect.size.height);

    // The std::string overloads see the whole input, embedded NULs included.
    ge::GERect wholeRect = ge::GERectFromString(text);
    requireFinite(wholeRect.size.width);

    volatile int32_t i = ge::geParseInt(cText);
    if (!std::isfinite(ge::geParseDouble(cText)))
        __builtin_trap();
    requireFinite(ge::geParseFloat(cText));
    (void)i;
    return 0;
}
