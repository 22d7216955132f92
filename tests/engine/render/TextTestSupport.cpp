#include "tests/engine/render/TextTestSupport.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/math/kmGL.h"
#include "engine/math/kmMat4.h"
#include "engine/nodes/GENode.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEDirectorCaller.h"
#include "engine/platform/GEGLFunctions.h"
#include "engine/render/GEBMFontConfiguration.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GELabelBMFont.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GESprite.h"
#include "engine/render/GEStatsLabels.h"
#include "engine/render/GETexture2D.h"
#include "host/image/PngWriter.h"

namespace texttest {

namespace {

// Everything shared that a test may have left behind: parsed fonts, renderer caches, the
// director and its hooks, the GL state cache.
void resetEngine()
{
    ge::FNTConfigRemoveCache();
    ge::gePurgeRendererCaches();
    if (ge::GEDirector* existing = ge::GEDirector::existingDirector()) {
        existing->end();
        existing->mainLoop();
    }
    ge::GEDirectorCaller::destroy();
    ge::GEDirector::hooks() = ge::GEDirectorHooks();
    ge::geGLResetStateCacheForNewContext();
    ge::GETexture2D::setDefaultAlphaPixelFormat(ge::kGETexture2DPixelFormat_RGBA8888);
}

} // namespace

std::string fixtureFont()
{
    return std::string(QUORVEL_FIXTURES_DIR) + "/fonts/DejaVuSans16.fnt";
}

std::string simpleFontText(const std::string& pageName)
{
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
    host::GLSurfaceOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    options.depth = false;
    surface = host::GLSurface::create(options);
    if (!surface)
        GTEST_SKIP() << "no headless GL context here";
    resetEngine();
    ge::GEDirectorCaller::sharedDirectorCaller()->setFrameClock(&clock);
    ge::geConnectRendererToDirector();
    ge::geConnectTextToDirector();
    director = ge::GEDirector::sharedDirector();
    director->setWinSize(ge::GESize(kWidth, kHeight));
    ge::GEConfiguration::sharedConfiguration()->gatherGPUInfo();
}

void LabelGLTest::TearDown()
{
    if (!surface)
        return;
    resetEngine();
    director = nullptr;
    surface.reset();
}

std::string LabelGLTest::writeSimpleFont(const std::string& name)
{
    std::vector<unsigned char> page = whitePage(256, 64);
    std::string pagePath = dir.str() + "/" + name + ".png";
    EXPECT_TRUE(host::PngWriter::writeFile(pagePath, page.data(), 256, 64));
    return dir.write(name + ".fnt", simpleFontText(name + ".png"));
}

void LabelGLTest::draw(ge::GENode* node)
{
    surface->bindFramebuffer();
    ge::gl.Viewport(0, 0, kWidth, kHeight);
    ge::gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    ge::gl.Clear(GL_COLOR_BUFFER_BIT);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0.0f, float(kWidth), 0.0f, float(kHeight), -1024.0f, 1024.0f);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    ge::geSetProjectionMatrixDirty();
    node->visit();
    ASSERT_TRUE(surface->readPixels(frame));
}

Pixel LabelGLTest::pixel(int x, int y) const
{
    size_t row = size_t(kHeight - 1 - y);
    const unsigned char* p = frame.data() + (row * kWidth + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

int LabelGLTest::litPixels(int x0, int y0, int x1, int y1, int threshold, int* minX, int* maxX, int* minY,
                           int* maxY) const
{
    int count = 0;
    int loX = kWidth, hiX = -1, loY = kHeight, hiY = -1;
    for (int y = std::max(0, y0); y < std::min(kHeight, y1); y++) {
        for (int x = std::max(0, x0); x < std::min(kWidth, x1); x++) {
            Pixel p = pixel(x, y);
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
    return dynamic_cast<ge::GESprite*>(label->getChildByTag(static_cast<int>(index)));
}

} // namespace texttest
