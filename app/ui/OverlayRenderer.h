#pragma once
// Draws overlay views into the engine's framebuffer through the engine's GL state cache and
// built-in shader programs: coloured rectangles and textured quads in overlay points (origin top
// left) over the whole surface, whatever viewport the scene used. begin() saves the viewport and
// the matrix stacks' tops, end() puts them back, so the engine's next frame starts as it left off.
// Main thread, GL context current.
#include "app/ui/OverlayView.h"

namespace app::ui {

class OverlayImage;

class OverlayRenderer {
public:
    // The surface is widthPixels x heightPixels and shows widthPoints x heightPoints.
    void begin(int widthPixels, int heightPixels, float widthPoints, float heightPoints);
    void end();

    void fillRect(const OverlayRect& rect, const OverlayColor& colour, float alpha);
    void drawImage(const OverlayRect& rect, OverlayImage& image, float alpha);

    // Draws, unseen, what fillRect draws (image null) or what drawImage draws with this image
    // (ge::GESprite::drawUnseen), so that a view about to appear meets its drawing states a frame
    // ahead. Needs no begin().
    void warmUp(OverlayImage* image);

private:
    void drawColouredQuad(const OverlayRect& rect, const float premultiplied[4]);
    // colour: premultiplied, multiplying the texels.
    void drawTexturedQuad(const OverlayRect& rect, unsigned int textureName, float maxS, float maxT,
                          const unsigned char colour[4]);

    int m_savedViewport[4] = {0, 0, 0, 0};
    bool m_begun = false;
};

} // namespace app::ui
