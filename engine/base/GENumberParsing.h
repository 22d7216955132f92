#pragma once
// Text-to-number conversion with the C library's atoi/atof rules, but always in the C locale
// (never the process's LC_NUMERIC) and with defined results for values that do not fit.
// Data files, settings and property lists all store numbers this way.

#include <cstddef>
#include <cstdint>

namespace ge {

// atoi rules: leading white space, an optional sign, decimal digits; stops at the first other
// character; no digits (or a null text) gives 0. Values beyond the int32 range saturate at
// INT32_MIN / INT32_MAX.
int32_t geParseInt(const char* text);

// atof rules: leading white space, decimal or hexadecimal floats, "inf" and "nan" as strtod reads
// them; stops at the first character that cannot continue the number; nothing readable (or a
// null text) gives 0. The result is always finite: infinite values (overflow or "inf") saturate
// at -DBL_MAX / DBL_MAX, and NaN gives 0.
double geParseDouble(const char* text);

// geParseDouble narrowed to float: values beyond the float range saturate at -FLT_MAX / FLT_MAX.
float geParseFloat(const char* text);

// How much of the text geParseInt reads: the length of its leading white space, sign and digits;
// 0 when it holds no digit there (or is null).
size_t geParsedIntLength(const char* text);

// How much of the text geParseDouble reads (the same rules); 0 when it reads no number there.
size_t geParsedDoubleLength(const char* text);

} // namespace ge
