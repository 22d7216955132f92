#pragma once
// Shared pieces of the text tests: small hand-written bitmap fonts in a temporary folder, the
// fixture font made by quorvel-fontgen (tests/fixtures/fonts), and a label fixture on the
// real-GL fixture of tests/support (Mesa through a headless EGL context, a fresh director and
// empty caches for every test).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEGeometry.h"
#include "engine/nodes/GEDirector.h"
#include "tests/support/RenderFixtures.h"

namespace ge {
class GENode;
class GESprite;
class GELabelBMFont;
} // namespace ge

namespace texttest {

using testsupport::Pixel;

// The fixture font: DejaVu Sans at 16 pixels, printable ASCII, with kerning pairs.
std::string fixtureFont();

// A hand-made font whose glyphs have simple metrics, for layout checks by hand. Line height 20;
// every glyph's rectangle is 10 x 16 at x = 10 x (index in the table), y 0, offsets 0, advance
// 10, except where noted:
//   'A' 'B' 'C' 'V' 'a' 'b' 'c' '.': the plain glyphs
//   ' ' (space): 0 x 0, advance 5
//   'W': 40 x 16, advance 40 (a wide glyph)
//   'M': 150 x 16, advance 150 (wider than the labels' widths)
// Kerning: (A, V) -2, (V, A) -3, (0xFFFF, B) 7 (the glyph before the first), (0, C) 4 (must not
// apply: nothing has id 0).
std::string simpleFontText(const std::string& pageName = "simple.png");

// Pixels of a test page: width x height, white, alpha 255.
std::vector<unsigned char> whitePage(int width, int height);

// A label fixture on the real-GL fixture: a 320 x 160 surface without depth, the renderer's and
// the text caches' hooks connected, and the director's window the surface's size.
class LabelGLTest : public testsupport::RealGLRenderTest {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 160;
    LabelGLTest() : RealGLRenderTest(kWidth, kHeight, false) {}

    void SetUp() override;
    void connectToDirector() override;

    // Writes the simple font and its page into the temporary folder; returns the .fnt path.
    std::string writeSimpleFont(const std::string& name = "simple");

    // Clears to opaque black, draws node with an orthographic projection over the surface (one
    // point a pixel) and reads the frame back.
    void draw(ge::GENode* node);
    // Lit pixels (any of red, green, blue above threshold) of the last draw inside the rectangle
    // (x, y up from the bottom); the bounding box of them through the out parameters.
    int litPixels(int x0, int y0, int x1, int y1, int threshold = 0, int* minX = nullptr, int* maxX = nullptr,
                  int* minY = nullptr, int* maxY = nullptr) const;

    // The glyph sprite of a label at a position of its laid-out text (null when none).
    static ge::GESprite* glyph(ge::GELabelBMFont* label, unsigned int index);

    ge::GEDirector* director = nullptr;
};

} // namespace texttest
