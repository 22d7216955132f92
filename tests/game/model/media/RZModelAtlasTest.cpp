/*
 * Checks atlas packing: sprites of an atlas are laid out tallest first into the first free space
 * of a sheet, with padding added to each sprite's size. The fixture's helpers build sprites and
 * atlases from dictionaries, connect the atlas to its sprites by id and register both with the
 * controller, so tests can call pack and read back positions. Sprites that fit nowhere, including
 * those of broken or negative size, end at 0,0. Cleaning a sprite removes it from its atlas and
 * repacks what is left.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/base/GEArray.h"
#include "game/model/media/RZModelAtlas.h"
#include "game/model/media/RZModelSprite.h"
#include "tests/game/model/ModelTestSupport.h"

using namespace ge;
using modeltest::array;
using modeltest::dict;
using modeltest::text;

namespace {

class RZModelAtlasTest : public modeltest::ModelControllerFixture {
protected:
    // A registered sprite of the size.
    RZModelSprite* sprite(uint32_t id, const std::string& size)
    {
        auto* made = makeWithId<RZModelSprite>(id);
        // The size is a "{width,height}" text, the form sprites are read with.
        made->initWithDictionary(dict({{"id", text(std::to_string(id))}, {"size", text(size)}}));
        controller->addModel(made);
        return made;
    }

    RZModelAtlas* atlas(uint32_t id, const char* width, const char* height, const char* padding,
                        const std::vector<RZModelSprite*>& members)
    {
        auto* made = makeWithId<RZModelAtlas>(id);
        // Width, height and padding are each a sub-dictionary with a "value" text, as in the
        // loaded data.
        made->initWithDictionary(dict({{"id", text(std::to_string(id))},
                                       {"width", dict({{"value", text(width)}})},
                                       {"height", dict({{"value", text(height)}})},
                                       {"padding", dict({{"value", text(padding)}})}}));
        GEArray* ids = GEArray::create();
        for (RZModelSprite* member : members)
            ids->addObject(text(std::to_string(member->id())));
        // Connections are given as id texts; the sprites must already be registered for the ids to
        // resolve.
        made->initConnectionsWithDictionary(dict({{"sprites", ids}}));
        controller->addModel(made);
        return made;
    }
};

TEST_F(RZModelAtlasTest, LimitsClampReadValuesButNotTheDefault)
{
    auto* fresh = make<RZModelAtlas>();
    // Nothing fits a sheet of the default 0 x 0.
    auto* lone = sprite(900, "{10,10}");
    fresh->initConnectionsWithDictionary(dict({{"sprites", array({text("900")})}}));
    lone->setPosition(GEPoint(5, 5));
    // The sprite moved to 5,5 first so the check shows pack resets it to 0,0 when it does not fit
    // a 0 x 0 sheet.
    fresh->pack();
    EXPECT_EQ(lone->position(), GEPoint(0, 0));
    // The default size is not written into the atlas's dictionary; only values read from data are.
    EXPECT_EQ(fresh->getDictionary()->objectForKey("width"), nullptr);

    loadFixture("media");
    auto* loaded = model<RZModelAtlas>(401);
    ASSERT_NE(loaded, nullptr);
    // The stored height is 4096 written with six decimals, the limit the test name speaks of.
    EXPECT_EQ(loaded->getDictionary()->dictionaryForKey("height")->stringForKey("value")->m_sString, "4096.000000");
    EXPECT_EQ(loaded->sprites()->count(), 2u);
}

TEST_F(RZModelAtlasTest, PackPlacesTallestFirstIntoTheFirstFreeSpace)
{
    RZModelSprite* wide = sprite(1, "{100,50}");
    RZModelSprite* tall = sprite(2, "{60,80}");
    RZModelSprite* huge = sprite(3, "{300,10}");
    RZModelSprite* broken = sprite(4, "{1e39,20}");
    RZModelSprite* negative = sprite(5, "{-10,20}");
    RZModelAtlas* sheet = atlas(10, "256", "256", "2", {wide, tall, huge, broken, negative});
    // With padding 2 the tall sprite (80 high) comes first; the wide one's node is 102 x 52, and
    // 62 + 102 = 164 fits within 256 beside it.
    sheet->pack();
    EXPECT_EQ(tall->position(), GEPoint(0, 0));   // its node is 62 x 82
    EXPECT_EQ(wide->position(), GEPoint(62, 0));  // in the space to its right
    EXPECT_EQ(huge->position(), GEPoint(0, 0));   // does not fit
    EXPECT_EQ(broken->position(), GEPoint(0, 0)); // beyond any sheet
    EXPECT_EQ(negative->position(), GEPoint(0, 0));
}

// Equal heights come in no defined order, so the test checks only what any order gives: every
// sprite placed, none overlapping, all inside the sheet.
TEST_F(RZModelAtlasTest, ManyEqualSpritesFillTheSheetWithoutOverlap)
{
    std::vector<RZModelSprite*> members;
    for (uint32_t id = 100; id < 164; id++)
        members.push_back(sprite(id, "{30,30}"));
    RZModelAtlas* sheet = atlas(20, "256", "256", "2", members);
    sheet->pack();
    std::vector<GERect> placed;
    for (RZModelSprite* member : members) {
        // Each sprite takes 30 + 2 padding = 32 pixels each way, so rectangles are compared at 32.
        GERect rect(member->position().x, member->position().y, 32, 32);
        EXPECT_LE(rect.origin.x + 32, 256.0f);
        EXPECT_LE(rect.origin.y + 32, 256.0f);
        for (const GERect& other : placed)
            EXPECT_FALSE(rect.origin.x < other.origin.x + 32 && other.origin.x < rect.origin.x + 32 &&
                         rect.origin.y < other.origin.y + 32 && other.origin.y < rect.origin.y + 32)
                << rect.origin.x << "," << rect.origin.y;
        placed.push_back(rect);
    }
    // 8 x 8 of them fit.
    EXPECT_EQ(placed.size(), 64u);

    // A row of thousands of members makes the packer's tree as deep: the walk does not recurse.
    RZSpriteAtlasPackNode root(4096, 4096);
    int fitted = 0;
    // Each strip is a full 4096 high, so every insert leaves only the space to its right; 1000
    // one-pixel columns fit in 4096.
    for (int i = 0; i < 1000; i++)
        fitted += root.insert(RZSpriteAtlasPackNode(1, 4096)) != nullptr;
    EXPECT_EQ(fitted, 1000);
}

TEST_F(RZModelAtlasTest, CleaningASpriteRepacksItsAtlases)
{
    RZModelSprite* first = sprite(1, "{40,40}");
    RZModelSprite* second = sprite(2, "{40,30}");
    // With padding 0 the 40-high first sprite takes 0,0 and the 30-high second goes beside it at
    // 40,0.
    RZModelAtlas* sheet = atlas(10, "128", "128", "0", {first, second});
    sheet->pack();
    EXPECT_EQ(second->position(), GEPoint(40, 0));
    // Cleaning the sprite drops it from the atlas and from the controller; the repack then moves
    // the second sprite to the origin.
    first->cleanup();
    EXPECT_EQ(sheet->sprites()->count(), 1u);
    EXPECT_EQ(second->position(), GEPoint(0, 0));
    EXPECT_EQ(controller->getModel(1u), nullptr);
}

} // namespace
