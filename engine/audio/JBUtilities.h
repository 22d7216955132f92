#pragma once
// Path helper of the music stack.
#include <string>

namespace ge {

class JBUtilities {
public:
    // A path that starts with "/" comes back as it is. Otherwise the last component is looked up
    // as a resource (a regular file) in the folder formed by the other components below the
    // resource root; its full path when found, else the path as given.
    static std::string fullPathFromRelativePath(const std::string& relativePath);
};

} // namespace ge
