/*
 * Returns the engine's version as a string literal that callers must not free.
 */
#include "engine/base/GEEngineVersion.h"

namespace ge {

const char* engineVersion()
{
    return "1.0.0";
}

} // namespace ge
