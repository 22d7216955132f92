/*
 * Tests GETextureAtlas without a texture: the quad array and its 16-bit index pattern, editing and
 * resizing within the capacity, refusal of capacities beyond what 16-bit indices reach, and
 * drawing through the fake GL fixture, where quads reach GL only after a change. Each quad is
 * tagged by its bl x, so order() can read the sequence back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/nodes/GEDirector.h"
#include "engine/render/GEGLStateCache.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureAtlas.h"
#include "tests/support/RenderFixtures.h"

using ge::GETextureAtlas;
using ge::_geV3F_C4B_T2F_Quad;

namespace {

_geV3F_C4B_T2F_Quad quadAt(float x)
{
    _geV3F_C4B_T2F_Quad quad;
    std::memset(&quad, 0, sizeof quad);
    quad.bl.vertices.x = x;
    return quad;
}

// Tags of the quads in use, the first getTotalQuads() of them, in order.
std::vector<float> order(GETextureAtlas* atlas)
{
    std::vector<float> xs;
    for (unsigned int i = 0; i < atlas->getTotalQuads(); i++)
        xs.push_back(atlas->getQuads()[i].bl.vertices.x);
    return xs;
}

class TextureAtlasTest : public testsupport::FakeGLRenderTest {
protected:
    GETextureAtlas* make(unsigned int capacity)
    {
        GETextureAtlas* atlas = GETextureAtlas::createWithTexture(nullptr, capacity);
        EXPECT_NE(atlas, nullptr);
        return atlas;
    }
};

// Quad i uses indices 4i, 4i+1, 4i+2, 4i+3, 4i+2, 4i+1, so the last index of quad 28 is 28 * 4 +
// 1. The 348-byte element buffer is 29 quads * 6 indices * 2 bytes.
TEST_F(TextureAtlasTest, NewAtlasHasZeroedQuadsAndTheIndexPattern)
{
    GETextureAtlas* atlas = make(29);
    EXPECT_EQ(atlas->getCapacity(), 29u);
    EXPECT_EQ(atlas->getTotalQuads(), 0u);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(atlas->getQuads());
    EXPECT_TRUE(std::all_of(bytes, bytes + 29 * sizeof(_geV3F_C4B_T2F_Quad), [](unsigned char b) { return b == 0; }));
    const GLushort* indices = atlas->getIndices();
    std::vector<GLushort> first(indices, indices + 12);
    EXPECT_EQ(first, (std::vector<GLushort>{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5}));
    EXPECT_EQ(indices[28 * 6 + 5], 28 * 4 + 1);
    // The element buffer went into the atlas's own array object, then array object 0 came back.
    EXPECT_EQ(fake->count("BufferData(34963,348,ptr,35044)"), 1);
    EXPECT_EQ(fake->calls.back(), "BindBuffer(34963,0)");
}

// insertQuad at 0 shifts the others up, removeQuadAtIndex closes the gap, and updating index 5
// raises the total to 6. Then index 10 at capacity 10 and index 6 at total 6 are refused,
// increaseTotalQuadsWith(100) stops at the capacity, and insertQuad into the full atlas changes
// nothing.
TEST_F(TextureAtlasTest, QuadEditing)
{
    GETextureAtlas* atlas = make(10);
    auto a = quadAt(1), b = quadAt(2), q = quadAt(9);
    atlas->updateQuad(&a, 0);
    atlas->updateQuad(&b, 1);
    atlas->insertQuad(&q, 0);
    EXPECT_EQ(order(atlas), (std::vector<float>{9, 1, 2}));
    atlas->removeQuadAtIndex(1);
    EXPECT_EQ(order(atlas), (std::vector<float>{9, 2}));
    atlas->updateQuad(&a, 5);
    EXPECT_EQ(atlas->getTotalQuads(), 6u);

    // Out-of-range requests are refused instead of writing past the arrays.
    testsupport::LogCapture log;
    atlas->updateQuad(&a, 10);
    atlas->removeQuadAtIndex(6);
    EXPECT_EQ(atlas->getTotalQuads(), 6u);
    atlas->increaseTotalQuadsWith(100);
    EXPECT_EQ(atlas->getTotalQuads(), 10u);
    atlas->insertQuad(&a, 0);
    EXPECT_EQ(atlas->getTotalQuads(), 10u);
}

TEST_F(TextureAtlasTest, ResizeKeepsQuadsAndCutsTheTotal)
{
    GETextureAtlas* atlas = make(4);
    for (int i = 0; i < 4; i++) {
        auto quad = quadAt(float(i));
        atlas->updateQuad(&quad, unsigned(i));
    }
    // Growing to 40 keeps the quads and extends the indices to quad 39; shrinking to 2 drops quads
    // 2 and 3 and cuts the total with them.
    ASSERT_TRUE(atlas->resizeCapacity(40));
    EXPECT_EQ(order(atlas), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(atlas->getIndices()[39 * 6 + 2], 39 * 4 + 2);
    ASSERT_TRUE(atlas->resizeCapacity(2));
    EXPECT_EQ(order(atlas), (std::vector<float>{0, 1}));
    EXPECT_EQ(atlas->getCapacity(), 2u);
}

TEST_F(TextureAtlasTest, MoreThanSixteenBitIndicesCanAddressIsRefused)
{
    testsupport::LogCapture log;
    EXPECT_EQ(GETextureAtlas::createWithTexture(nullptr, ge::kGETextureAtlasMaxQuads + 1), nullptr);
    GETextureAtlas* atlas = make(3);
    auto quad = quadAt(7);
    atlas->updateQuad(&quad, 0);
    // A refused resize leaves the atlas whole and usable.
    EXPECT_FALSE(atlas->resizeCapacity(ge::kGETextureAtlasMaxQuads + 1));
    EXPECT_EQ(atlas->getCapacity(), 3u);
    EXPECT_EQ(order(atlas), (std::vector<float>{7}));
    atlas->updateQuad(&quad, 2);
    EXPECT_EQ(atlas->getTotalQuads(), 3u);

    GETextureAtlas* largest = make(ge::kGETextureAtlasMaxQuads);
    // The last quad's fourth index, at 6 * (max - 1) + 3, is 4 * (max - 1) + 3 = 65535, the
    // largest GLushort, so one more quad could not be addressed.
    EXPECT_EQ(largest->getIndices()[ge::kGETextureAtlasMaxQuads * 6 - 3], 65535);
}

TEST_F(TextureAtlasTest, EmptyAtlasDrawsNothing)
{
    GETextureAtlas* atlas = make(5);
    fake->clear();
    ge::g_uNumberOfDraws = 0;
    atlas->drawQuads();
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_EQ(ge::g_uNumberOfDraws, 0u);
}

// Two quads give 12 indices per draw but only one map and one 192-byte allocation, two quads'
// worth rather than the capacity of 5, as the second draw finds nothing changed; the unmapped
// bytes equal getQuads().
TEST_F(TextureAtlasTest, QuadsAreUploadedOnlyWhenDirty)
{
    GETextureAtlas* atlas = make(5);
    auto quad = quadAt(3);
    atlas->updateQuad(&quad, 0);
    atlas->updateQuad(&quad, 1);
    fake->clear();
    ge::g_uNumberOfDraws = 0;
    atlas->drawQuads();
    atlas->drawQuads();
    EXPECT_EQ(fake->count("MapBufferOES"), 1);
    EXPECT_EQ(fake->count("BufferData(34962,192,null,35048)"), 1);
    EXPECT_EQ(fake->count("DrawElements(4,12,5123,0)"), 2);
    EXPECT_EQ(ge::g_uNumberOfDraws, 2u);
    ASSERT_EQ(fake->lastUnmappedBuffer.size(), 192u);
    EXPECT_EQ(std::memcmp(fake->lastUnmappedBuffer.data(), atlas->getQuads(), 192), 0);

    // Writing through getQuads marks the atlas dirty: the next draw uploads again.
    atlas->getQuads()[1].tr.vertices.y = 8;
    atlas->drawQuads();
    EXPECT_EQ(fake->count("MapBufferOES"), 2);
    // Byte 96 starts quad 1, and the changed y lies 72 + 4 bytes into it.
    EXPECT_EQ(fake->lastUnmappedBuffer[96 + 72 + 4], reinterpret_cast<unsigned char*>(&atlas->getQuads()[1].tr.vertices.y)[0]);
}

// Drawing leaves the atlas's array object bound in the state cache; releasing the atlas deletes it
// and the cache then reports 0 bound.
TEST_F(TextureAtlasTest, DestroyingTheAtlasDeletesItsArrayObjectFromTheCache)
{
    auto* atlas = new GETextureAtlas();
    ASSERT_TRUE(atlas->initWithTexture(nullptr, 2));
    GLuint vao = atlas->getVAO();
    auto quad = quadAt(1);
    atlas->updateQuad(&quad, 0);
    atlas->drawQuads();
    EXPECT_EQ(ge::geGLBoundVAO(), vao);
    atlas->release();
    EXPECT_EQ(fake->count("DeleteVertexArraysOES(1," + std::to_string(vao) + ")"), 1);
    EXPECT_EQ(ge::geGLBoundVAO(), 0u);
}

} // namespace
