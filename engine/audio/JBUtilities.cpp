/*
 * Resolves a path against the resource root, falling back to the path as given when no regular
 * file exists there.
 */
#include "engine/audio/JBUtilities.h"

#include "host/storage/Folders.h"

namespace ge {

std::string JBUtilities::fullPathFromRelativePath(const std::string& relativePath)
{
    if (relativePath.empty() || relativePath[0] == '/')
        return relativePath;
    std::string root = host::resourceRoot();
    // With an empty root the path is checked unprefixed.
    std::string candidate = root.empty() ? relativePath : root + "/" + relativePath;
    if (host::isRegularFile(candidate))
        return candidate;
    return relativePath;
}

} // namespace ge
