/*
 * Builds inputs and checks for bitmap-font label tests. simpleFontText writes a .fnt description
 * whose glyphs sit in a row at ten-pixel steps, and writeSimpleFont pairs it with an all-white 256
 * x 64 page in the fixture's temporary folder. LabelGLTest draws nodes on a real GL surface: draw
 * clears, visits the node and reads the frame back, after which litPixels samples that copy. glyph
 * looks up a label's sprite by using its text index as the child tag.
 */
#include "tests/engine/render/TextTestSupport.h"

#include <algorithm>

#include "engine/nodes/GENode.h"
#include "engine/render/GELabelBMFont.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GESprite.h"
#include "engine/render/GEStatsLabels.h"
#include "host/image/PngWriter.h"

namespace texttest {

std::string fixtureFont()
{
    return std::string(QUORVEL_FIXTURES_DIR) + "/fonts/DejaVuSans16.fnt";
}

std::string simpleFontText(const std::string& pageName)
{
    // The 256 x 64 scale matches the page that writeSimpleFont saves; count=11 is the eight plain
    // glyphs plus space, W and M.
    std::string text =
        "info face=\"Simple\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 "
        "padding=0,0,0,0 spacing=1,1\n"
        "common lineHeight=20 base=16 scaleW=256 scaleH=64 pages=1 packed=0\n"
        "page id=0 file=\"" +
        pageName +
        "\"\n"
        "chars count=11\n";
    const char plain[] = {'A', 'B', 'C', 'V', 'a', 'b', 'c', '.'};
    for (int i = 0; i < 8; i++) {
        // Glyph i sits at x = 10 * i, so 'V' (index 3) covers x 30..39 and '.' (index 7) covers x
        // 70..79; space, W and M follow at x 80, x 90 and a second row at y 20.
        text += "char id=" + std::to_string(int(plain[i])) + " x=" + std::to_string(10 * i) +
                " y=0 width=10 height=16 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
    }
    text += "char id=32 x=80 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n";
    text += "char id=87 x=90 y=0 width=40 height=16 xoffset=0 yoffset=0 xadvance=40 page=0 chnl=15\n";
    text += "char id=77 x=0 y=20 width=150 height=16 xoffset=0 yoffset=0 xadvance=150 page=0 chnl=15\n";
    text += "kernings count=4\n"
            "kerning first=65 second=86 amount=-2\n"
            "kerning first=86 second=65 amount=-3\n"
            "kerning first=65535 second=66 amount=7\n"
            "kerning first=0 second=67 amount=4\n";
    return text;
}

std::vector<unsigned char> whitePage(int width, int height)
{
    return std::vector<unsigned char>(size_t(width) * height * 4, 255);
}

void LabelGLTest::SetUp()
{
    RealGLRenderTest::SetUp();
    if (!surface)
        return;
    director = ge::GEDirector::sharedDirector();
    // Reached only when the base created a surface; the window then matches the 320 x 160 surface,
    // so points map one to one onto pixels.
    director->setWinSize(ge::GESize(kWidth, kHeight));
}

void LabelGLTest::connectToDirector()
{
    ge::geConnectRendererToDirector();
    ge::geConnectTextToDirector();
}

std::string LabelGLTest::writeSimpleFont(const std::string& name)
{
    std::vector<unsigned char> page = whitePage(256, 64);
    // The page is saved as name.png, the file named on the .fnt's page line, and sits next to the
    // .fnt written below.
    std::string pagePath = dir.str() + "/" + name + ".png";
    EXPECT_TRUE(host::PngWriter::writeFile(pagePath, page.data(), 256, 64));
    return dir.write(name + ".fnt", simpleFontText(name + ".png"));
}

void LabelGLTest::draw(ge::GENode* node)
{
    beginFrame({0.0f, 0.0f, 0.0f, 1.0f});
    node->visit();
    readBack();
}

int LabelGLTest::litPixels(int x0, int y0, int x1, int y1, int threshold, int* minX, int* maxX, int* minY,
                           int* maxY) const
{
    int count = 0;
    // The box starts empty, so when nothing is lit the out parameters come back as kWidth, -1,
    // kHeight, -1.
    int loX = kWidth, hiX = -1, loY = kHeight, hiY = -1;
    // The rectangle is half-open and clipped to the surface: x0 = -5 with x1 = 400 scans x 0..319.
    for (int y = std::max(0, y0); y < std::min(kHeight, y1); y++) {
        for (int x = std::max(0, x0); x < std::min(kWidth, x1); x++) {
            Pixel p = pixel(x, y);
            // Alpha is ignored; with the default threshold 0, any pixel that is not black on the
            // opaque black clear counts as lit.
            if (p[0] > threshold || p[1] > threshold || p[2] > threshold) {
                count++;
                loX = std::min(loX, x);
                hiX = std::max(hiX, x);
                loY = std::min(loY, y);
                hiY = std::max(hiY, y);
            }
        }
    }
    if (minX)
        *minX = loX;
    if (maxX)
        *maxX = hiX;
    if (minY)
        *minY = loY;
    if (maxY)
        *maxY = hiY;
    return count;
}

ge::GESprite* LabelGLTest::glyph(ge::GELabelBMFont* label, unsigned int index)
{
    // dynamic_cast yields null when the child with that tag is not a GESprite.
    return dynamic_cast<ge::GESprite*>(label->getChildByTag(static_cast<int>(index)));
}

} // namespace texttest
