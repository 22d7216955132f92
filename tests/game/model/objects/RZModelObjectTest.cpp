#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/components/RZModelComponent.h"
#include "game/model/objects/RZModelObject.h"
#include "game/model/objects/RZModelObjectInstance.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/model/shapes/RZModelCircle.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/support/DirectorFixture.h"

using namespace ge;
using modeltest::dict;
using modeltest::text;

namespace {

class RZModelObjectTest : public modeltest::ModelDirectorFixture {
protected:
    // A view of the visible size and origin, owned by the director.
    void showOn(GESize visibleSize, GEPoint visibleOrigin)
    {
        auto* view = new testsupport::FakeView(GESize(1136, 640));
        view->visibleSize = visibleSize;
        view->visibleOrigin = visibleOrigin;
        director->setOpenGLView(view);
    }

    // The settings the objects' edge alignment reads, with the orientation's data text.
    void orient(const char* orientation)
    {
        auto* settings = make<RZModelGeneralSettings>();
        settings->initWithDictionary(dict({{"orientation", text(orientation)}}));
    }
};

TEST_F(RZModelObjectTest, TransformDefaultsAndTheEntrysKeys)
{
    auto* fresh = make<RZModelObject>("RZModelObject", "Untitled");
    EXPECT_EQ(fresh->scale(0), GEPoint(1, 1));
    EXPECT_EQ(fresh->opacity(0.0f), 1.0f);
    EXPECT_EQ(fresh->zDepth(), 0);
    // Without an image: opacity 1, content 100 x 100.
    EXPECT_EQ(fresh->opacity(), 1.0f);
    EXPECT_EQ(fresh->contentSize(), GESize(100, 100));
    EXPECT_FALSE(fresh->isSpawner());

    loadFixture("world");
    auto* object = model<RZModelObject>(81);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->zDepth(), 4);
    EXPECT_EQ(object->position(0), GEPoint(10, 20));
    // "Scale" present without "value" reads (0, 0), not the default.
    EXPECT_EQ(object->scale(0), GEPoint(0, 0));
    for (int i = 0; i < 200; i++) {
        float rotation = object->rotationVariated();
        EXPECT_GE(rotation, 5.0f);
        EXPECT_LT(rotation, 15.0f);
    }
    // Without a variation the value comes back exactly.
    EXPECT_EQ(object->positionVariated(), GEPoint(10, 20));
}

TEST_F(RZModelObjectTest, AutoAlignedPositionKeepsTheDistanceToTheNearEdge)
{
    struct Case {
        const char* orientation;
        GEPoint position;
        GEPoint expected;
    };
    const float justAbove = 795.2f; // 0.7 x 1136 in double is just below this float
    const Case cases[] = {
        {"RZPScreenOrientationLandscape", {1000, 320}, {1024 - 136, 320}},
        {"RZPScreenOrientationLandscape", {100, 600}, {100, 768 - 40}},
        {"RZPScreenOrientationLandscape", {568, 320}, {568, 320}},
        {"RZPScreenOrientationLandscape", {568, 448}, {568, 448}}, // exactly 0.7 of 640: stays
        {"RZPScreenOrientationLandscape", {568, 192}, {568, 192}}, // exactly 0.3 of 640: stays
        {"RZPScreenOrientationLandscape", {justAbove, 320}, {1024 - (1136 - justAbove), 320}},
        // Portrait: the interface is 640 x 1136.
        {"RZPScreenOrientationPortrait", {600, 1000}, {1024 - 40, 768 - 136}},
        {"RZPScreenOrientationPortrait", {100, 100}, {100, 100}},
    };
    showOn(GESize(1024, 768), GEPoint(0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.position.x << "," << c.position.y);
        orient(c.orientation);
        auto* object = make<RZModelObject>("RZModelObject", "Untitled");
        object->setPosition(c.position);
        EXPECT_EQ(object->autoAlignedPosition(0), c.expected);
    }
    // The visible origin moves the near edges.
    showOn(GESize(1000, 640), GEPoint(68, 0));
    orient("RZPScreenOrientationLandscape");
    auto* object = make<RZModelObject>("RZModelObject", "Untitled");
    object->setPosition(GEPoint(100, 320));
    EXPECT_EQ(object->autoAlignedPosition(0), GEPoint(168, 320));
    object->setPosition(GEPoint(1100, 320));
    EXPECT_EQ(object->autoAlignedPosition(0), GEPoint(1068 - 36, 320));
}

TEST_F(RZModelObjectTest, InstancesReferOnlyToPlacedObjectsAndNeverInACycle)
{
    testsupport::LogCapture log;
    loadFixture("world");
    auto instance = [this](uint32_t id) { return model<RZModelObjectInstance>(id); };
    ASSERT_NE(instance(82), nullptr);
    EXPECT_EQ(instance(82)->referenceModel(), model<RZModelObject>(81));
    // Itself, a loop of two, a power-up asset: refused with a log line each.
    EXPECT_EQ(instance(83)->referenceModel(), nullptr);
    EXPECT_EQ(instance(84)->referenceModel(), instance(85));
    EXPECT_EQ(instance(85)->referenceModel(), nullptr);
    EXPECT_EQ(instance(86)->referenceModel(), nullptr);
    EXPECT_NE(log.out().find("reference 83 refused: it leads back to instance 83"), std::string::npos);
    EXPECT_NE(log.out().find("reference 84 refused: it leads back to instance 85"), std::string::npos);
    EXPECT_NE(log.out().find("reference 41 refused: RZModelAssetPowerup is no placed object"), std::string::npos);
    // Its "Name" is not written.
    EXPECT_EQ(instance(82)->getDictionary()->objectForKey("Name"), nullptr);

    // Copying a reference cannot close a loop either.
    EXPECT_FALSE(instance(85)->setReferenceModel(instance(84)));
    instance(82)->setReferenceModel(instance(84));
    instance(84)->match(instance(82));
    EXPECT_EQ(instance(84)->referenceModel(), instance(85));
    // Chains of instances end, so their sprite is answered.
    EXPECT_EQ(instance(82)->sprite(), nullptr);
    RZModelObject* copy = instance(84)->duplicated();
    EXPECT_EQ(static_cast<RZModelObjectInstance*>(copy)->referenceModel(), instance(85));
}

TEST_F(RZModelObjectTest, AssetsOfTheWrongKindReadAsMissing)
{
    loadFixture("world");
    auto* unit = model<RZModelObjectAssetUnit>(51);
    auto* wrongUnit = model<RZModelObjectAssetUnit>(52);
    auto* character = model<RZModelObjectAssetCharacter>(61);
    auto* wrongCharacter = model<RZModelObjectAssetCharacter>(62);
    ASSERT_TRUE(unit && wrongUnit && character && wrongCharacter);

    EXPECT_NE(unit->obstacleAsset(), nullptr);
    EXPECT_EQ(unit->health(), 5.0f);
    EXPECT_EQ(unit->collisionShapeType(), 2);
    EXPECT_FLOAT_EQ(static_cast<RZModelCircle*>(unit->collisionShape())->radius(), 15.0f);
    // A unit naming a character asset, a placed character naming a power-up asset.
    EXPECT_NE(wrongUnit->asset(), nullptr);
    EXPECT_EQ(wrongUnit->obstacleAsset(), nullptr);
    EXPECT_EQ(wrongUnit->health(), 0.0f);
    EXPECT_EQ(wrongUnit->idleAnimation(), nullptr);
    EXPECT_EQ(wrongUnit->idleSound(), nullptr);
    EXPECT_NE(character->characterAsset(), nullptr);
    EXPECT_TRUE(character->isCastShadow());
    EXPECT_EQ(wrongCharacter->characterAsset(), nullptr);
    EXPECT_FALSE(wrongCharacter->isCastShadow());
    EXPECT_EQ(wrongCharacter->jumpSound(), nullptr);
}

TEST_F(RZModelObjectTest, AssetComponentsAndShape)
{
    testsupport::LogCapture log;
    loadFixture("world");
    auto* character = model<RZModelAssetCharacter>(21);
    ASSERT_NE(character, nullptr);
    std::vector<RZModelComponent*> components = character->componentList();
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[0]->id(), 31u);
    EXPECT_EQ(components[1]->id(), 32u);
    EXPECT_EQ(components[2]->id(), 33u);
    EXPECT_EQ(character->component("RZModelComponentMotor"), components[1]);
    EXPECT_EQ(character->component("RZModelComponent"), nullptr);
    EXPECT_NE(log.out().find("component 11 skipped: RZModelAssetObstacle is no behaviour component"),
              std::string::npos);
    // The collinear polygon of the data was refused; the shape stays, empty, to be fitted.
    EXPECT_EQ(character->collisionShapeType(), 1);
    EXPECT_TRUE(character->collisionShape()->isEmpty());
    // A placed character answers the components of its asset.
    EXPECT_EQ(model<RZModelObjectAssetCharacter>(61)->componentList().size(), 3u);
    // Assets answer no sprite, even with an idle animation.
    EXPECT_NE(character->idleAnimation(), nullptr);
    EXPECT_EQ(character->sprite(), nullptr);
    EXPECT_EQ(model<RZModelObjectAssetCharacter>(61)->sprite(), nullptr);
    EXPECT_EQ(model<RZModelObjectAssetCharacter>(61)->contentSize(), GESize(100, 100));
}

} // namespace
