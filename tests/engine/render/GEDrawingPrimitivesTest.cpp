/*
 * Checks the immediate-mode drawing primitives against a recording fake GL. The tests cover how
 * many draw calls each shape issues, which colour uniform goes up and in what order, and that the
 * primitives look up their program again after the shared shader cache is purged and they are
 * freed. Each test starts with the primitives freed and the line colour set to opaque white.
 */
#include <gtest/gtest.h>

#include "engine/render/GEDrawingPrimitives.h"
#include "engine/render/GEShaderCache.h"
#include "tests/support/RenderFixtures.h"

using ge::GEPoint;

namespace {

class DrawingPrimitivesTest : public testsupport::FakeGLRenderTest {
protected:
    void SetUp() override
    {
        FakeGLRenderTest::SetUp();
        // The primitives are freed before the colour is set, so state from an earlier test does
        // not carry over. The opaque white set next is the value the expected uniform strings
        // assume.
        ge::geDrawFree();
        ge::geDrawColor4F(1, 1, 1, 1);
    }
};

TEST_F(DrawingPrimitivesTest, RectangleOutlineIsFourLines)
{
    ge::g_uNumberOfDraws = 0;
    ge::geDrawRect(GEPoint(0, 0), GEPoint(10, 5));
    // Mode 1 is GL_LINES, drawn with 2 vertices from index 0. A rectangle outline is four separate
    // edges, so it makes four draws and four counted draws.
    EXPECT_EQ(fake->count("DrawArrays(1,0,2)"), 4);
    EXPECT_EQ(ge::g_uNumberOfDraws, 4u);
    // The colour goes up once and the position attribute is enabled once.
    EXPECT_EQ(fake->count("Uniform4fv(10,1,1,1,1,1)"), 1);
    EXPECT_EQ(fake->count("EnableVertexAttribArray(0)"), 1);
    EXPECT_EQ(fake->count("EnableVertexAttribArray(1)"), 0);
}

TEST_F(DrawingPrimitivesTest, SolidRectangleKeepsTheLineColour)
{
    ge::geDrawColor4F(0, 1, 0, 1);
    // The fill colour is passed in and is separate from the green line colour set just above.
    ge::geDrawSolidRect(GEPoint(0, 0), GEPoint(4, 4), ge::_geColor4F{1, 0, 0, 1});
    ge::geDrawLine(GEPoint(0, 0), GEPoint(4, 4));
    std::vector<std::string> colours;
    for (const std::string& call : fake->calls) {
        if (call.rfind("Uniform4fv", 0) == 0)
            colours.push_back(call);
    }
    // The red fill goes up first, and the green line colour is sent again for the line. Drawing a
    // solid rectangle therefore does not replace the current line colour.
    EXPECT_EQ(colours, (std::vector<std::string>{"Uniform4fv(10,1,1,0,0,1)", "Uniform4fv(10,1,0,1,0,1)"}));
    // Mode 6 is GL_TRIANGLE_FAN: one fan of the rectangle's 4 corners.
    EXPECT_EQ(fake->count("DrawArrays(6,0,4)"), 1);
}

TEST_F(DrawingPrimitivesTest, ProgramIsLookedUpAgainAfterFree)
{
    ge::geDrawLine(GEPoint(0, 0), GEPoint(1, 1));
    // The purge happens before geDrawFree, so the next line has to fetch a program from the fresh
    // cache.
    ge::GEShaderCache::purgeSharedShaderCache();
    ge::geDrawFree();
    fake->clear();
    ge::geDrawLine(GEPoint(0, 0), GEPoint(1, 1));
    // A new cache, new programs: the primitives use the new one.
    EXPECT_EQ(fake->count("CreateProgram"), ge::kGEShaderType_MAX);
    EXPECT_EQ(fake->count("DrawArrays"), 1);
}

TEST_F(DrawingPrimitivesTest, DegeneratePolygonsDrawNothing)
{
    GEPoint two[2] = {GEPoint(0, 0), GEPoint(1, 1)};
    // Two points make no polygon.
    ge::geDrawSolidPoly(two, 2, ge::_geColor4F{1, 1, 1, 1});
    // A null point list with a positive count must also draw nothing rather than read through the
    // pointer.
    ge::geDrawSolidPoly(nullptr, 5, ge::_geColor4F{1, 1, 1, 1});
    EXPECT_EQ(fake->count("DrawArrays"), 0);
}

} // namespace
