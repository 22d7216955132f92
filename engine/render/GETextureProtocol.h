#pragma once
// Nodes drawn from a texture with a blend pair: sprites and sprite batch nodes.
#include "engine/render/GEGLStateCache.h"

namespace ge {

class GETexture2D;

class GEBlendProtocol {
public:
    virtual void setBlendFunc(_geBlendFunc blendFunc) = 0;
    virtual _geBlendFunc getBlendFunc() const = 0;

protected:
    ~GEBlendProtocol() = default;
};

class GETextureProtocol : public GEBlendProtocol {
public:
    virtual GETexture2D* getTexture() const = 0;
    virtual void setTexture(GETexture2D* texture) = 0;

protected:
    ~GETextureProtocol() = default;
};

} // namespace ge
