#include "engine/render/GERenderHooks.h"

#include "engine/nodes/GEDirector.h"
#include "engine/render/GEAnimationCache.h"
#include "engine/render/GEDrawingPrimitives.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GEShaderCache.h"
#include "engine/render/GESpriteFrameCache.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"

namespace ge {

void gePurgeRendererCaches()
{
    geDrawFree();
    GEAnimationCache::purgeSharedAnimationCache();
    GESpriteFrameCache::purgeSharedSpriteFrameCache();
    GETextureCache::purgeSharedTextureCache();
    GEShaderCache::purgeSharedShaderCache();
}

void geConnectRendererToDirector()
{
    GEDirectorHooks& hooks = GEDirector::hooks();
    hooks.setBlendFunc = [](unsigned int source, unsigned int destination) { geGLBlendFunc(source, destination); };
    hooks.projectionMatrixChanged = [] { geSetProjectionMatrixDirty(); };
    // The purge runs while the context still exists: return it to vertex array object 0 first, so
    // that GL and the cache agree on it (and a context made later starts where the cache is).
    hooks.invalidateGLStateCache = [] {
        geGLBindVAO(0);
        geGLInvalidateStateCache();
    };
    hooks.setTextureDefaults = [](int pixelFormatForPNG, bool pvrv2HasAlphaPremultiplied) {
        GETexture2D::setDefaultAlphaPixelFormat(static_cast<GETexture2DPixelFormat>(pixelFormatForPNG));
        GETexture2D::PVRImagesHavePremultipliedAlpha(pvrv2HasAlphaPremultiplied);
    };
    // Connecting twice must not purge twice.
    for (const std::function<void()>& purge : hooks.purgeCaches) {
        auto* function = purge.target<void (*)()>();
        if (function && *function == gePurgeRendererCaches)
            return;
    }
    hooks.purgeCaches.push_back(gePurgeRendererCaches);
}

} // namespace ge
