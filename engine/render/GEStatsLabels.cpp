/*
 * Builds the statistics display. geStatsDigitPixels paints white seven-segment glyphs into an RGBA
 * buffer, and createStatsLabels turns that buffer into a cached RGBA4444 texture with three label
 * atlases, each 17 units times scale apart. setStatsTexts and drawStatsLabels then update and
 * visit whichever labels exist. The labels live in file-level pointers, which releaseStatsLabels
 * clears while also removing the picture from the texture cache. geConnectTextToDirector hands
 * these four functions to the director's hooks.
 */
#include "engine/render/GEStatsLabels.h"

#include <vector>

#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEImage.h"
#include "engine/render/GEBMFontConfiguration.h"
#include "engine/render/GELabelAtlas.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"
#include "host/system/Log.h"

namespace ge {

namespace {

GELabelAtlas* s_fpsLabel = nullptr;
GELabelAtlas* s_spfLabel = nullptr;
GELabelAtlas* s_drawsLabel = nullptr;

constexpr int kImageWidth = kGEStatsGlyphWidth * kGEStatsGlyphCount;
constexpr int kImageHeight = kGEStatsGlyphHeight;

// Sets an inclusive box of one tile to opaque white; x and y are counted within the tile. For tile
// 2 at x 3, y 3 the pixel starts at byte (3 * 144 + 24 + 3) * 4 = 1836.
void fill(unsigned char* rgba, int tile, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            unsigned char* pixel = rgba + (size_t(y) * kImageWidth + size_t(tile) * kGEStatsGlyphWidth + x) * 4;
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
        }
    }
}

// Seven segments, bit 0 to 6: top, upper right, lower right, bottom, lower left, upper left,
// middle.
void drawSegments(unsigned char* rgba, int tile, unsigned segments)
{
    if (segments & 0x01)
        fill(rgba, tile, 3, 3, 8, 4);
    if (segments & 0x02)
        fill(rgba, tile, 8, 4, 9, 15);
    if (segments & 0x04)
        fill(rgba, tile, 8, 16, 9, 27);
    if (segments & 0x08)
        fill(rgba, tile, 3, 27, 8, 28);
    if (segments & 0x10)
        fill(rgba, tile, 2, 16, 3, 27);
    if (segments & 0x20)
        fill(rgba, tile, 2, 4, 3, 15);
    if (segments & 0x40)
        fill(rgba, tile, 3, 15, 8, 16);
}

GELabelAtlas* makeLabel(const char* text, GETexture2D* texture, float scale, const GEPoint& position)
{
    auto* label = new GELabelAtlas();
    // Tile sizes are pixels of the digit picture, whatever the content scale factor.
    label->setIgnoreContentScaleFactor(true);
    // A failed init releases the label and leaves its pointer null; setStatsTexts and
    // drawStatsLabels skip null labels.
    if (!label->initWithString(text, texture, kGEStatsGlyphWidth, kGEStatsGlyphHeight, kGEStatsFirstCharacter)) {
        label->release();
        return nullptr;
    }
    label->setScale(scale);
    label->setPosition(position);
    return label;
}

void releaseStatsLabels()
{
    GE_SAFE_RELEASE_NULL(s_fpsLabel);
    GE_SAFE_RELEASE_NULL(s_spfLabel);
    GE_SAFE_RELEASE_NULL(s_drawsLabel);
    GETextureCache::sharedTextureCache()->removeTextureForKey(kGEStatsImageKey);
}

void createStatsLabels(const GEPoint& visibleOrigin, float scale)
{
    // Creating again first drops the earlier labels and picture, so a repeated call replaces them
    // instead of keeping the old texture under the key.
    if (s_fpsLabel || s_spfLabel || s_drawsLabel)
        releaseStatsLabels();

    std::vector<unsigned char> pixels(size_t(kImageWidth) * kImageHeight * 4, 0);
    geStatsDigitPixels(pixels.data());

    // The picture is stored in 16 bits a pixel, like any picture made while the default says so.
    GETexture2DPixelFormat previousFormat = GETexture2D::defaultAlphaPixelFormat();
    GETexture2D::setDefaultAlphaPixelFormat(kGETexture2DPixelFormat_RGBA4444);
    auto* image = new GEImage();
    GETexture2D* texture = nullptr;
    if (image->initWithImageData(pixels.data(), static_cast<long>(pixels.size()), GEImage::kFormatRawData, kImageWidth,
                                 kImageHeight, 8))
        texture = GETextureCache::sharedTextureCache()->addUIImage(image, kGEStatsImageKey);
    image->release();
    // The default format is restored before the failure check, so textures made later use the
    // caller's format even when this picture fails.
    GETexture2D::setDefaultAlphaPixelFormat(previousFormat);
    if (!texture) {
        host::platformLog("engine: statistics: cannot make the digit picture; no statistics shown");
        return;
    }

    s_fpsLabel = makeLabel("00.0", texture, scale, visibleOrigin);
    // Each later label is offset by 17 * scale in y from the one before, starting from the visible
    // origin.
    s_spfLabel = makeLabel("0.000", texture, scale, visibleOrigin + GEPoint(0.0f, 17.0f * scale));
    s_drawsLabel = makeLabel("000", texture, scale, visibleOrigin + GEPoint(0.0f, 34.0f * scale));
}

void setStatsTexts(const char* framesPerSecond, const char* secondsPerFrame, const char* draws)
{
    if (s_fpsLabel)
        s_fpsLabel->setString(framesPerSecond);
    if (s_spfLabel)
        s_spfLabel->setString(secondsPerFrame);
    if (s_drawsLabel)
        s_drawsLabel->setString(draws);
}

void drawStatsLabels()
{
    if (s_drawsLabel)
        s_drawsLabel->visit();
    if (s_fpsLabel)
        s_fpsLabel->visit();
    if (s_spfLabel)
        s_spfLabel->visit();
}

} // namespace

void geStatsDigitPixels(unsigned char* rgba)
{
    // '.', '/', then the digits 0 to 9.
    static const unsigned digitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // Tile 0 ('.') gets a dot 2 pixels wide and 3 high near the bottom of the tile.
    fill(rgba, 0, 5, 26, 6, 28);
    for (int y = 3; y <= 28; y++) {
        // A slash from the upper right to the lower left, two pixels wide.
        int x = 9 - (y - 3) * 7 / 25;
        fill(rgba, 1, x - 1, y, x, y);
    }
    for (int digit = 0; digit < 10; digit++)
        drawSegments(rgba, 2 + digit, digitSegments[digit]);
}

GELabelAtlas* geStatsFPSLabel()
{
    return s_fpsLabel;
}

GELabelAtlas* geStatsSPFLabel()
{
    return s_spfLabel;
}

GELabelAtlas* geStatsDrawsLabel()
{
    return s_drawsLabel;
}

void geConnectTextToDirector()
{
    GEDirectorHooks& hooks = GEDirector::hooks();
    hooks.createStatsLabels = createStatsLabels;
    hooks.setStatsTexts = setStatsTexts;
    hooks.drawStatsLabels = drawStatsLabels;
    hooks.releaseStatsLabels = releaseStatsLabels;
    // Parsed fonts go first, before the caches of the renderer.
    hooks.purgeCaches.insert(hooks.purgeCaches.begin(), FNTConfigRemoveCache);
}

} // namespace ge
