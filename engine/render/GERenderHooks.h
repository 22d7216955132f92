#pragma once
// Connects the renderer to the director's hooks: the GL state cache (blend pair, projection
// changes, invalidation on purge), the texture defaults read from the configuration, and the
// purges of the drawing primitives, animation, sprite-frame, texture and shader caches.
// Call at start-up, before the director is first created (its creation reads the texture
// defaults); calling it again changes nothing.
namespace ge {

void geConnectRendererToDirector();

// Drops every shared renderer cache, in the director's purge order: drawing primitives,
// animations, sprite frames, textures, shaders.
void gePurgeRendererCaches();

} // namespace ge
