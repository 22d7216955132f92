#pragma once
// Holder of ETC (.pkm) textures. This platform does not load them: initWithFile always fails,
// and the texture cache answers every .pkm file with null.
#include <GLES2/gl2.h>

#include "engine/base/GEObject.h"

namespace ge {

class GETextureETC : public GEObject {
public:
    GETextureETC() = default;

    bool initWithFile(const char* file);

    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }

private:
    GLuint m_uName = 0;
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
};

} // namespace ge
