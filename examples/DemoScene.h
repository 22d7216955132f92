#pragma once
// DEMO, TO BE REPLACED: the scene the quorvel program shows until the game's own start-up road
// (application delegate, loading screen, screens) exists. It proves the road from the window to
// the draw call: the sprite demo (sprites from a sheet, batched and alone, with actions), a
// button (a menu item made of two coloured quads) that changes the colour of a title band and
// plays a blip when clicked, a turning square, and a looping background tune.
#include "engine/platform/GEApplication.h"

namespace examples {

class DemoApplication : public ge::GEApplication {
public:
    // Sets the director's view and design resolution and runs the demo scene.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Clicks on the demo button so far.
    static int clickCount();
};

} // namespace examples
