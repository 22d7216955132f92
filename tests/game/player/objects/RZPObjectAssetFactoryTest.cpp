// The object factory on a real Box2D world: the runtime class of each placed model class, the
// rules of units, characters, power-ups and instances, the components of component models, and the
// door through which the objects themselves make objects.
#include "game/player/objects/RZPObjectAssetFactory.h"

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "game/model/RZModelController.h"
#include "game/model/RZRandom.h"
#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetPowerup.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/components/RZModelComponentIsoJump.h"
#include "game/model/components/RZModelComponentMotor.h"
#include "game/model/effects/RZModelObjectAssetFlag.h"
#include "game/model/effects/RZModelObjectAssetLight.h"
#include "game/model/effects/RZModelObjectAssetTrail.h"
#include "game/model/interface/RZModelObjectImage.h"
#include "game/model/level/RZModelObjectAssetGatekeeper.h"
#include "game/model/level/RZModelObjectAssetPath.h"
#include "game/model/level/RZModelObjectAssetTeleport.h"
#include "game/model/objects/RZModelObjectInstance.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/RZPObjectAssetGatekeeper.h"
#include "game/player/objects/RZPObjectAssetPath.h"
#include "game/player/objects/RZPObjectAssetPowerup.h"
#include "game/player/objects/RZPObjectAssetTeleport.h"
#include "game/player/objects/RZPObjectAssetUnit.h"
#include "game/player/objects/RZPObjectMaker.h"
#include "game/player/objects/components/RZComponentIsoJump.h"
#include "game/player/objects/components/RZComponentMotor.h"
#include "game/player/objects/effects/RZPObjectAssetFlag.h"
#include "game/player/objects/effects/RZPObjectAssetLight.h"
#include "game/player/objects/effects/RZPObjectAssetTrail.h"
#include "tests/game/player/objects/ActorTestSupport.h"
#include "tests/game/player/objects/SceneryTestSupport.h"

using namespace ge;
using playertest::registeredModel;

namespace {

// Whether the object is of the class (or derived from it).
template <typename Class, typename Base>
bool isA(Base* object)
{
    return dynamic_cast<Class*>(object) != nullptr;
}

class RZPObjectAssetFactoryTest : public actortest::ActorTest {
protected:
    // A unit of a 40 x 20 box at the position.
    RZPObjectAsset* boxUnit(GEPoint position)
    {
        return RZPObjectAssetFactory::create(unitModel(obstacle(simpleAnimation(), box(40.0f, 20.0f)), position));
    }
};

TEST_F(RZPObjectAssetFactoryTest, TheFactoryMakesTheRuntimeClassOfTheModel)
{
    testsupport::LogCapture log;
    EXPECT_EQ(RZPObjectAssetFactory::create(nullptr), nullptr);
    // A unit without an asset, or with an asset that is no obstacle, makes nothing.
    EXPECT_EQ(RZPObjectAssetFactory::create(unitModel(nullptr, GEPoint())), nullptr);
    auto* wrongKind = new RZModelObjectAssetUnit();
    wrongKind->autorelease();
    wrongKind->setAsset(characterAsset(simpleAnimation(), nullptr));
    EXPECT_EQ(RZPObjectAssetFactory::create(wrongKind), nullptr);
    EXPECT_NE(log.out().find("names an asset that is no obstacle"), std::string::npos);
    // An image is no asset object.
    auto* image = new RZModelObjectImage();
    image->autorelease();
    EXPECT_EQ(RZPObjectAssetFactory::create(image), nullptr);

    RZPObjectAsset* unit = boxUnit(GEPoint(5.0f, 6.0f));
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->isType(RZPObjectTypeUnit));
    EXPECT_EQ(unit->getPosition().x, 5.0f);

    RZPObjectAsset* powerup = RZPObjectAssetFactory::create(powerupModel(powerupAsset("kPowerupCoin", 1.0f, simpleAnimation()), GEPoint()));
    ASSERT_NE(dynamic_cast<RZPObjectAssetPowerup*>(powerup), nullptr);
    EXPECT_TRUE(powerup->isType(RZPObjectTypePowerup));
}

TEST_F(RZPObjectAssetFactoryTest, AnInstanceTakesItsOwnPlacement)
{
    RZModelObjectAssetUnit* reference = unitModel(obstacle(simpleAnimation(), box(40.0f, 20.0f)), GEPoint(0.0f, 0.0f));
    auto* instance = new RZModelObjectInstance("RZModelObjectInstance");
    instance->autorelease();
    ASSERT_TRUE(instance->setReferenceModel(reference));
    instance->setPosition(GEPoint(10.0f, 20.0f));
    instance->setRotation(30.0f);
    instance->setScale(GEPoint(2.0f, 3.0f));
    RZPObjectAsset* object = RZPObjectAssetFactory::create(instance);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getPosition().x, 10.0f);
    EXPECT_EQ(object->getPosition().y, 20.0f);
    EXPECT_EQ(object->getRotation(), 30.0f);
    EXPECT_EQ(object->getScaleX(), 2.0f);
    // The content rectangle follows the instance's scale: 16 x 16 frames scaled 2 x 3.
    EXPECT_EQ(object->contentRect().size.width, 32.0f);
    EXPECT_EQ(object->contentRect().size.height, 48.0f);
}

TEST_F(RZPObjectAssetFactoryTest, APowerupAppearsByItsChance)
{
    struct Case {
        float chance;
        unsigned int seed;
    };
    const Case cases[] = {{0.0f, 1}, {0.0f, 7}, {50.0f, 3}, {99.0f, 11}, {100.0f, 5}, {250.0f, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chance " << c.chance << " seed " << c.seed);
        RZModelAssetPowerup* asset = powerupAsset("kPowerupCoin", 1.0f, simpleAnimation());
        playertest::setFloat(asset, "Appearance Chan\xD1\x81" "e", c.chance);
        RZModelObjectAssetPowerup* model = powerupModel(asset, GEPoint());
        rzSeedRandom(c.seed);
        const bool expected = c.chance > 99.0f || rzRandomBelow(100) <= int(c.chance);
        rzSeedRandom(c.seed);
        EXPECT_EQ(RZPObjectAssetFactory::create(model) != nullptr, expected);
    }
}

TEST_F(RZPObjectAssetFactoryTest, TheCharacterFactoryPlaysTheSelectedCharacter)
{
    RZModelAssetCharacter* first = characterAsset(simpleAnimation(), box(20.0f, 40.0f));
    RZModelAssetCharacter* second = characterAsset(simpleAnimation(), box(20.0f, 40.0f));
    RZModelAssetCharacter* placedAsset = characterAsset(simpleAnimation(), box(20.0f, 40.0f));
    RZModelObjectAssetCharacter* placed = characterModel(placedAsset, GEPoint(50.0f, 60.0f));
    struct Case {
        int selected;
        RZModelAssetCharacter* expected;
    };
    // The model controller lists the three character assets in the order made.
    const Case cases[] = {{0, first}, {1, second}, {7, placedAsset}, {-1, placedAsset}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        RZPSettingsController::shared()->setSelectedCharacter(c.selected);
        RZPObjectAsset* character = RZPObjectAssetFactory::create(placed);
        ASSERT_NE(character, nullptr);
        EXPECT_TRUE(character->isType(RZPObjectTypeCharacter));
        EXPECT_EQ(character->model()->asset(), c.expected);
        EXPECT_EQ(character->getPosition().x, 50.0f);
        EXPECT_EQ(character->getPosition().y, 60.0f);
    }
    // The made-up model lives with the character, after the factory's pool is drained.
    RZPSettingsController::shared()->setSelectedCharacter(1);
    RZPObjectAsset* character = RZPObjectAssetFactory::create(placed);
    character->retain();
    GEPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(character->model()->asset(), second);
    character->release();
}

// The effects and the level's steering objects need no asset: each placed class gives the runtime
// class of the same name.
TEST_F(RZPObjectAssetFactoryTest, EachPlacedEffectAndLevelObjectGetsItsRuntimeClass)
{
    struct Case {
        const char* name;
        RZModelObject* model;
        bool (*isExpected)(RZPObjectAsset* object);
    };
    const Case cases[] = {
        {"light", registeredModel<RZModelObjectAssetLight>(), &isA<RZPObjectAssetLight>},
        {"trail", registeredModel<RZModelObjectAssetTrail>(), &isA<RZPObjectAssetTrail>},
        {"flag", registeredModel<RZModelObjectAssetFlag>(), &isA<RZPObjectAssetFlag>},
        {"path", registeredModel<RZModelObjectAssetPath>(), &isA<RZPObjectAssetPath>},
        {"teleport", registeredModel<RZModelObjectAssetTeleport>(), &isA<RZPObjectAssetTeleport>},
        {"gatekeeper", registeredModel<RZModelObjectAssetGatekeeper>(), &isA<RZPObjectAssetGatekeeper>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RZPObjectAsset* object = RZPObjectAssetFactory::create(c.model);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(c.isExpected(object));
        EXPECT_EQ(object->model(), c.model);
    }
}

// Making a character puts nothing in play: the input controller, through which the controls, the
// camera and the power-ups act on the characters, holds only those that whoever makes them for play
// (the physics scene) registers.
TEST_F(RZPObjectAssetFactoryTest, ACharacterIsMadeWithoutBeingPutInPlay)
{
    RZModelObjectAssetCharacter* placed = characterModel(characterAsset(simpleAnimation(), box(20.0f, 40.0f)), GEPoint());
    RZPObjectAsset* character = RZPObjectAssetFactory::create(placed);
    ASSERT_NE(dynamic_cast<RZPObjectAssetCharacter*>(character), nullptr);
    EXPECT_EQ(RZPInputController::shared()->characters()->count(), 0u);
}

// Component models get their components by class name; the object's components are built from its
// asset's component list, each with the object as its parent.
TEST_F(RZPObjectAssetFactoryTest, ComponentModelsGetTheComponentsOfTheirClass)
{
    auto* motor = registeredModel<RZModelComponentMotor>();
    auto* jump = registeredModel<RZModelComponentIsoJump>();
    struct Case {
        const char* name;
        RZModelComponent* model;
        bool (*isExpected)(RZComponent* component);
    };
    const Case cases[] = {
        {"motor", motor, &isA<RZComponentMotor>},
        {"isometric jump", jump, &isA<RZComponentIsoJump>},
        {"no model", nullptr, [](RZComponent* c) { return c == nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RZComponent* component = RZPObjectAssetFactory::createComponent(c.model);
        EXPECT_TRUE(c.isExpected(component));
        EXPECT_EQ(component ? component->parentObject() : nullptr, nullptr);
        delete component;
    }

    RZModelAssetObstacle* asset = obstacle(simpleAnimation(), box(20.0f, 20.0f));
    scenerytest::addComponents(asset, {motor, jump});
    RZPObjectAsset* unit = RZPObjectAssetFactory::create(unitModel(asset, GEPoint()));
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->components().size(), 2u);
    EXPECT_NE(dynamic_cast<RZComponentMotor*>(unit->components()[0]), nullptr);
    EXPECT_NE(dynamic_cast<RZComponentIsoJump*>(unit->components()[1]), nullptr);
    for (RZComponent* component : unit->components())
        EXPECT_EQ(component->parentObject(), unit);
}

// The objects make their copies, bullet spawners and animation units through RZPObjectMaker, which
// the factory joins as the program starts: it makes what the factory makes.
TEST_F(RZPObjectAssetFactoryTest, TheObjectsMakeThroughTheFactory)
{
    RZModelAssetObstacle* asset = obstacle(simpleAnimation(), box(20.0f, 20.0f));
    scenerytest::addComponents(asset, {registeredModel<RZModelComponentMotor>()});
    RZPObjectAsset* unit = RZPObjectMaker::create(unitModel(asset, GEPoint(7.0f, 8.0f)));
    ASSERT_NE(dynamic_cast<RZPObjectAssetUnit*>(unit), nullptr);
    EXPECT_EQ(unit->getPosition().x, 7.0f);
    EXPECT_EQ(unit->components().size(), 1u);
    EXPECT_EQ(RZPObjectMaker::create(registeredModel<RZModelObjectImage>()), nullptr);
    EXPECT_EQ(RZPObjectMaker::create(nullptr), nullptr);
}

} // namespace
