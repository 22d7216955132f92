#pragma once
// The director's statistics display (frame rate, seconds per frame, draw calls), drawn with three
// label atlases over a digit picture made here, and the text caches that the director's purge
// drops. Connecting fills the director's statistics hooks and puts the bitmap-font cache at the
// front of its purges; call it once at start-up, next to geConnectRendererToDirector.
namespace ge {

class GELabelAtlas;

void geConnectTextToDirector();

// Key of the digit picture in the texture cache.
constexpr const char* kGEStatsImageKey = "ge_fps_images";

// The digit picture: tiles of 12 x 32 pixels for the characters '.' (46) to '9' (57) in one
// row, white on transparent, rows top first. Width 144, height 32, 4 bytes a pixel.
constexpr int kGEStatsGlyphWidth = 12;
constexpr int kGEStatsGlyphHeight = 32;
constexpr int kGEStatsFirstCharacter = '.';
constexpr int kGEStatsGlyphCount = 12;
void geStatsDigitPixels(unsigned char* rgba);

// The three labels while they exist (tests); null otherwise.
GELabelAtlas* geStatsFPSLabel();
GELabelAtlas* geStatsSPFLabel();
GELabelAtlas* geStatsDrawsLabel();

} // namespace ge
