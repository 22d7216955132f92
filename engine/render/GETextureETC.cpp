/*
 * Refuses every ETC file: it logs the path, or "(null)", and reports failure.
 */
#include "engine/render/GETextureETC.h"

#include "host/system/Log.h"

namespace ge {

bool GETextureETC::initWithFile(const char* file)
{
    host::platformLog("engine: ETC texture %s: ETC textures are not supported here", file ? file : "(null)");
    return false;
}

} // namespace ge
