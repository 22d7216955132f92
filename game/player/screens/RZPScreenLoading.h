#pragma once
// The first scene the director runs: the launch image scaled to cover the window (the smallest
// uniform scale at which the picture, turned a quarter in landscape, reaches every edge: the
// window's shape may crop it, never band it) and a thin progress bar. Each draw runs the screen
// update and, from the tenth draw on, one loading step of the application (one data file per
// frame), which finally replaces this scene with the main menu.
// The launch image is chosen by the view's long side in pixels (the GL view's frame size: the
// surface is no bound renderbuffer here). The bar is laid out on the general settings' design
// width (1156 in landscape), not the view's 1136: it sits 10 points right of the window's centre.
#include <cstdint>

#include "game/player/screens/RZPScreen.h"

namespace ge {
class GEScene;
}

class RZPScreenLoading : public RZPScreen {
public:
    // Loading steps start on this draw.
    static constexpr int32_t kFirstLoadingDraw = 10;

    // A new scene with the loading screen (tag -1), or null when the screen cannot be made.
    static ge::GEScene* scene();
    // Constructs with the counter at 0 and runs init; autoreleased, or null.
    static RZPScreenLoading* create();
    // The launch image for a long side in pixels ("Default-568h@2x.png" for unknown sizes).
    static const char* launchImageForLongSide(int longSide);

    RZPScreenLoading();
    ~RZPScreenLoading() override;

    // "RZPScreenStart" model, base init, launch image.
    bool init() override;
    // Counter, screen update, loading step from the tenth draw.
    void draw() override;
    // The node visit, then the progress bar.
    void visit() override;
    // The splash is placed and scaled again for the new window, as for one it was made in.
    void visibleAreaDidChange(ge::GEObject* sender = nullptr) override;
    // The 400 x 4 bar at (design width / 2, 50), filled to the fraction (0 to 1).
    void drawProgressBar(float progress);

    int32_t drawCounter() const { return m_nDrawCounter; }
    // The launch image's sprite, or null when the image could not be loaded.
    ge::GENode* splash() const { return m_pSplash; }

private:
    // The splash at the window's centre (corrected by the content offset), covering the window.
    void placeSplash();

    int32_t m_nDrawCounter;
    ge::GENode* m_pSplash;
};
