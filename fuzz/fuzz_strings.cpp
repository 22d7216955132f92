// Feeds arbitrary text to GEString's number, boolean and geometry conversions: data files hand
// every value to the game through them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/GEString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ge::GEString text(std::string(reinterpret_cast<const char*>(data), size));
    volatile int i = text.intValue();
    volatile unsigned int u = text.uintValue();
    volatile bool b = text.boolValue();
    float f = text.floatValue();
    double d = text.doubleValue();
    if (std::isinf(f) || std::isinf(d))
        __builtin_trap(); // conversions saturate, never overflow to infinity
    ge::GEPoint point = text.pointValue();
    ge::GESize size2 = text.sizeValue();
    ge::GERect rect = text.rectValue();
    volatile float sink = point.x + size2.width + rect.size.height;
    (void)i;
    (void)u;
    (void)b;
    (void)sink;
    return 0;
}
