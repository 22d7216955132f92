#pragma once
// The sprite demo: sprites from a sprite sheet (a format-2 property list and its PNG) shown both
// batched (one draw call for the whole swarm) and alone, with actions and per-frame movement
// running on them, over a backdrop drawn with the drawing primitives. The sheet is painted by
// code and written into the caches folder on first use (demo_sprites.plist/.png), so nothing
// needs to ship with the program.
//
// Start-up: connect the renderer to the director (geConnectRendererToDirector) before the
// director is first created, set the view and design resolution, then
// director->runWithScene(examples::createSpriteDemoScene()).
#include <string>

namespace ge {
class GEScene;
} // namespace ge

namespace examples {

// The demo scene (autoreleased), or null (logged) when the sheet cannot be written or loaded.
// A GL context must be current (the renderer compiles its programs on first use).
ge::GEScene* createSpriteDemoScene();

// Writes the demo's sheet into folder when it is not there yet; returns the property list's
// path, or an empty string (logged) on failure.
std::string ensureSpriteDemoSheet(const std::string& folder);

} // namespace examples
