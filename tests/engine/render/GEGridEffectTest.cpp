/*
 * Checks that visiting a node whose grid effect is active draws the node through the grid's
 * grabber. The node goes into the grabber's framebuffer, which is cleared to transparent black,
 * and the previous framebuffer is bound again. The grid's texture is bound and blit runs once.
 * CountingGrid replaces blit with a counter, and an inactive grid leaves the count alone.
 */
#include <gtest/gtest.h>

#include "engine/nodes/GENode.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GEGrabber.h"
#include "engine/render/GEGridEffect.h"
#include "engine/render/GETexture2D.h"
#include "tests/support/RenderFixtures.h"

namespace {

class CountingGrid : public ge::GEGridEffect {
public:
    // The call is counted instead of drawn, so the test sees exactly how many blits a visit
    // causes.
    void blit() override { blits++; }
    int blits = 0;
};

class GridEffectTest : public testsupport::FakeGLRenderTest {};

TEST_F(GridEffectTest, ActiveGridDrawsTheNodeIntoItsTextureAndBlitsIt)
{
    std::vector<unsigned char> pixels(16 * 16 * 4);
    auto* texture = new ge::GETexture2D();
    ASSERT_TRUE(texture->initWithData(pixels.data(), ge::kGETexture2DPixelFormat_RGBA8888, 16, 16,
                                      ge::GESize(16, 16)));
    auto* grid = new CountingGrid();
    ASSERT_TRUE(grid->initWithTexture(texture));
    GLuint framebuffer = grid->getGrabberFramebuffer();
    grid->setActive(true);
    ge::GENode* node = ge::GENode::create();
    node->setGrid(grid);
    // Texture 0 is bound first, so binding the grid texture during the visit is a real call and
    // counts once.
    ge::geGLBindTexture2D(0);
    fake->clear();

    node->visit();
    EXPECT_EQ(grid->blits, 1);
    // Into the grabber's framebuffer, cleared to transparent black, then back to the one before.
    std::vector<std::string> framebufferCalls;
    for (const std::string& call : fake->calls) {
        if (call.rfind("BindFramebuffer", 0) == 0 || call.rfind("ClearColor", 0) == 0)
            framebufferCalls.push_back(call);
    }
    // 36160 is GL_FRAMEBUFFER. The calls are expected in this exact order, with the grabber's own
    // framebuffer name first.
    EXPECT_EQ(framebufferCalls, (std::vector<std::string>{"BindFramebuffer(36160," + std::to_string(framebuffer) + ")",
                                                          "ClearColor(0,0,0,0)", "BindFramebuffer(36160,0)",
                                                          "ClearColor(0,0,0,0)"}));
    EXPECT_EQ(fake->count("BindTexture(3553," + std::to_string(texture->getName()) + ")"), 1);

    // With the grid inactive, the visit draws the node normally and the blit count stays at 1.
    grid->setActive(false);
    node->visit();
    EXPECT_EQ(grid->blits, 1);
    // The node holds the grid, and the test releases its own references to grid and texture.
    grid->release();
    texture->release();
}

} // namespace
