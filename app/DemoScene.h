#pragma once
// DEMO, TO BE REPLACED: the scene the quorvel program shows until the game's own start-up road
// (application delegate, loading screen, screens) exists. It proves the road from the window to
// the draw call: a cleared, coloured layer, a button (a menu item made of two coloured quads)
// that changes the layer's colour when clicked, and a turning square that shows frames advance.
// Sprites and labels do not exist yet, so everything here is drawn with one tiny GL program of
// its own (in DemoScene.cpp); when rendering lands this file goes.
#include "engine/platform/GEApplication.h"

namespace app {

class DemoApplication : public ge::GEApplication {
public:
    // Sets the director's view and design resolution and runs the demo scene.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Clicks on the demo button so far.
    static int clickCount();
};

} // namespace app
