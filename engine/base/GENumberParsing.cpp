#include "engine/base/GENumberParsing.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace ge {
namespace {

// strtod_l with one process-wide "C" locale object: the conversion then ignores whatever
// setlocale has done to LC_NUMERIC (a comma decimal separator would otherwise cut "1.5" to 1).
locale_t cNumericLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// strtod in the C locale: the value, and where the reading stopped when end is given.
double parseCDouble(const char* text, char** end)
{
    locale_t locale = cNumericLocale();
    if (locale)
        return strtod_l(text, end, locale);
    // newlocale("C") cannot fail on glibc; this road only exists so a failure is still defined.
    return std::strtod(text, end);
}

} // namespace

int32_t geParseInt(const char* text)
{
    if (!text)
        return 0;
    while (isCSpace(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // Accumulate the magnitude in 64 bits and stop growing it once it is past the int32 range,
    // so arbitrarily long digit runs cannot overflow.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : static_cast<int64_t>(INT32_MAX);
    int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (*text - '0');
    }
    if (magnitude > limit)
        magnitude = limit;
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

double geParseDouble(const char* text)
{
    if (!text)
        return 0.0;
    const double value = parseCDouble(text, nullptr);
    if (std::isnan(value))
        return 0.0;
    if (std::isinf(value))
        return value > 0 ? DBL_MAX : -DBL_MAX;
    return value;
}

float geParseFloat(const char* text)
{
    double value = geParseDouble(text);
    // Narrowing a double beyond the float range is undefined in C++; saturate first.
    if (value > static_cast<double>(FLT_MAX))
        return FLT_MAX;
    if (value < -static_cast<double>(FLT_MAX))
        return -FLT_MAX;
    return static_cast<float>(value);
}

size_t geParsedIntLength(const char* text)
{
    if (!text)
        return 0;
    const char* at = text;
    while (isCSpace(*at))
        ++at;
    if (*at == '+' || *at == '-')
        ++at;
    const char* digits = at;
    while (*at >= '0' && *at <= '9')
        ++at;
    return at == digits ? 0 : static_cast<size_t>(at - text);
}

size_t geParsedDoubleLength(const char* text)
{
    if (!text)
        return 0;
    char* end = nullptr;
    parseCDouble(text, &end);
    return end ? static_cast<size_t>(end - text) : 0;
}

} // namespace ge
