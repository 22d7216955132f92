// Teleports in a real game field: contacts from its world's steps, copies made after the step by
// the field at the receiving teleports, the chain of state changes when the sent object is
// deleted, receivers that ignore what arrives, and a teleport without a game field.
#include "game/player/objects/RZPObjectAssetTeleport.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/GEAutoreleasePool.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/level/RZModelObjectAssetTeleport.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "game/player/objects/RZPObjectAssetUnit.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "tests/game/player/FieldTestSupport.h"
#include "tests/game/player/objects/SceneryTestSupport.h"

using namespace ge;
using scenerytest::StandInAsset;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class RZPObjectAssetTeleportTest : public scenerytest::ComponentTest {
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fieldtest::FieldSettings values;
        values.gravity = GEPoint(0.0f, 0.0f);
        fieldtest::registerGeneralSettings(values);
        field = new RZPScreenGameField();
        ASSERT_TRUE(field->init());
        ASSERT_EQ(RZPScreenGameField::shared(), field);
        // What a copy is made of: a unit of an obstacle.
        copyModel = unitModel(obstacle(simpleAnimation(), box(20.0f, 20.0f)), GEPoint(0.0f, 0.0f));
    }

    void TearDown() override
    {
        for (RZPObject* object : m_kept)
            object->release();
        m_kept.clear();
        GE_SAFE_RELEASE_NULL(field);
        ComponentTest::TearDown();
    }

    RZPObjectAssetTeleport* makeTeleport(const GEPoint& position, float group, bool deleteInput = true)
    {
        auto* model = new RZModelObjectAssetTeleport();
        RZModelController::shared()->addModel(model);
        model->autorelease();
        model->setPosition(position);
        playertest::setFloat(model, "Group ID", group);
        playertest::setBoolean(model, "Delete Input Object", deleteInput);
        auto* teleport = geDynamicCast<RZPObjectAssetTeleport>(RZPObjectAssetFactory::create(model));
        EXPECT_NE(teleport, nullptr);
        if (teleport)
            field->addAsset(teleport, nullptr, 0.0f);
        return teleport;
    }

    // Something that moves into the teleport: a dynamic box of the type, in the field's world and
    // camera, whose copies are units.
    StandInAsset* enter(uint32_t type, const GEPoint& position)
    {
        StandInAsset* object = StandInAsset::create(type, position, copyModel);
        object->retain();
        m_kept.push_back(object);
        field->camera()->addObject(object);
        object->setCameraNode(field->camera());
        object->addBox(field->world(), 0.4f, 0.4f, b2_dynamicBody);
        return object;
    }

    // Empties the field: its objects go (with their bodies), and what entered leaves the world.
    void clearField()
    {
        field->camera()->removeAllObjects();
        GEPoolManager::sharedPoolManager()->pop();
        for (RZPObject* object : m_kept)
            static_cast<StandInAsset*>(object)->dropBody();
        frameOfField();
    }

    // One frame of the field: the world steps (contacts), the objects update, creations made.
    void frameOfField(int count = 1)
    {
        for (int i = 0; i < count; i++)
            field->RZPScreenScene::update(kFrame);
    }

    // The units standing at the point (copies land on their teleport's origin).
    int copiesAt(const GEPoint& point)
    {
        int found = 0;
        for (RZPObject* object : field->camera()->objectList()) {
            auto* unit = geDynamicCast<RZPObjectAssetUnit>(object);
            if (unit && std::fabs(unit->getPositionX() - point.x) < 0.5f && std::fabs(unit->getPositionY() - point.y) < 0.5f)
                found++;
        }
        return found;
    }

    RZPScreenGameField* field = nullptr;
    RZModelObjectAssetUnit* copyModel = nullptr;

private:
    std::vector<RZPObject*> m_kept;
};

TEST_F(RZPObjectAssetTeleportTest, ACharacterIsCopiedToTheNearTeleportsOfItsGroup)
{
    struct Case {
        const char* name;
        bool deleteInput;
        RZPObjectState sender;
        RZPObjectState character;
    };
    for (const Case& c : {Case{"Deleting", true, RZPObjectStateRest, RZPObjectStateDelete},
                          Case{"Keeping", false, RZPObjectStateActive, RZPObjectStateRest}}) {
        SCOPED_TRACE(c.name);
        const GEPoint a(200.0f, 200.0f);
        const GEPoint b(500.0f, 200.0f);
        const GEPoint far(805.0f, 200.0f);
        const GEPoint other(200.0f, 400.0f);
        RZPObjectAssetTeleport* sender = makeTeleport(a, 1.0f, c.deleteInput);
        ASSERT_NE(sender, nullptr);
        RZPObjectAssetTeleport* receiver = makeTeleport(b, 1.0f);
        ASSERT_NE(receiver, nullptr);
        RZPObjectAssetTeleport* tooFar = makeTeleport(far, 1.0f);
        ASSERT_NE(tooFar, nullptr);
        RZPObjectAssetTeleport* otherGroup = makeTeleport(other, 2.0f);
        ASSERT_NE(otherGroup, nullptr);
        EXPECT_EQ(sender->type(), uint32_t(RZPObjectTypeTeleport));
        ASSERT_NE(sender->bodyPhysics(), nullptr);
        EXPECT_TRUE(sender->bodyPhysics()->GetFixtureList()->IsSensor());

        StandInAsset* character = enter(RZPObjectTypeCharacter, a);
        frameOfField();
        EXPECT_EQ(receiver->state(), RZPObjectStateBusy);
        EXPECT_EQ(sender->state(), c.sender);
        EXPECT_EQ(character->state(), c.character);
        // Sent on, it goes on as its copy: no death, so no cause (an empty one clears any other).
        for (const std::string& cause : character->deathCauses)
            EXPECT_EQ(cause, "");
        EXPECT_EQ(sender->inputObject(), nullptr);
        EXPECT_EQ(tooFar->state(), RZPObjectStateRest);
        EXPECT_EQ(otherGroup->state(), RZPObjectStateRest);
        // The copy is made after the step, on the receiver.
        frameOfField();
        EXPECT_EQ(copiesAt(b), 1);
        EXPECT_EQ(copiesAt(far), 0);
        EXPECT_EQ(copiesAt(other), 0);
        // The receiver received once: what arrives later does not make it send.
        enter(RZPObjectTypeCharacter, b);
        frameOfField(2);
        EXPECT_EQ(receiver->state(), RZPObjectStateBusy);
        EXPECT_EQ(copiesAt(a), 0);

        clearField();
    }
}

// A teleport that deletes what enters it with no teleport of its group in reach loses the
// character: it is told why, so that its death line says it.
TEST_F(RZPObjectAssetTeleportTest, ACharacterWithNowhereToGoIsToldWhyItIsTakenOut)
{
    RZPObjectAssetTeleport* sender = makeTeleport(GEPoint(200.0f, 200.0f), 5.0f, true);
    ASSERT_NE(sender, nullptr);
    RZPObjectAssetTeleport* tooFar = makeTeleport(GEPoint(805.0f, 200.0f), 5.0f);
    ASSERT_NE(tooFar, nullptr);
    StandInAsset* character = enter(RZPObjectTypeCharacter, GEPoint(200.0f, 200.0f));
    frameOfField();
    EXPECT_EQ(character->state(), RZPObjectStateDelete);
    const std::vector<std::string> cause = {"it entered " + sender->logName() +
                                            ", which takes in what enters it (\"Delete Input Object\"), and no "
                                            "teleport of its group was within reach to send it to"};
    EXPECT_EQ(character->deathCauses, cause);
    clearField();
}

TEST_F(RZPObjectAssetTeleportTest, UnitsAndSpawnedCharactersAreSentOneFrameAfterTheContact)
{
    for (uint32_t type : {uint32_t(RZPObjectTypeUnit), uint32_t(RZPObjectTypeCharacter | RZPObjectTypeSpawned)}) {
        SCOPED_TRACE(type);
        RZPObjectAssetTeleport* sender = makeTeleport(GEPoint(200.0f, 200.0f), 3.0f, false);
        ASSERT_NE(sender, nullptr);
        RZPObjectAssetTeleport* receiver = makeTeleport(GEPoint(400.0f, 300.0f), 3.0f);
        ASSERT_NE(receiver, nullptr);
        StandInAsset* unit = enter(type, GEPoint(200.0f, 200.0f));
        // The step reports the contact; the teleport only takes the object.
        field->world()->Step(kFrame, 6, 6);
        EXPECT_EQ(sender->inputObject(), unit);
        EXPECT_EQ(sender->state(), RZPObjectStateRest);
        EXPECT_EQ(receiver->state(), RZPObjectStateRest);
        // Its next update sends.
        frameOfField();
        EXPECT_EQ(sender->state(), RZPObjectStateActive);
        EXPECT_EQ(receiver->state(), RZPObjectStateBusy);
        EXPECT_EQ(unit->state(), RZPObjectStateRest);
        clearField();
    }
}

TEST_F(RZPObjectAssetTeleportTest, TheDeletionOfAHeldObjectReleasesTheTeleport)
{
    // A teleport that received a copy still holds what touched it before: that object's deletion
    // releases it (6, then 0), and only then does it take part again.
    RZPObjectAssetTeleport* sender = makeTeleport(GEPoint(200.0f, 200.0f), 4.0f, false);
    ASSERT_NE(sender, nullptr);
    RZPObjectAssetTeleport* receiver = makeTeleport(GEPoint(400.0f, 200.0f), 4.0f, false);
    ASSERT_NE(receiver, nullptr);
    StandInAsset* waiting = enter(RZPObjectTypeUnit, GEPoint(400.0f, 200.0f));
    field->world()->Step(kFrame, 6, 6);
    ASSERT_EQ(receiver->inputObject(), waiting);
    // Before the receiver's update sends it, the sender sends to the receiver.
    enter(RZPObjectTypeCharacter, GEPoint(200.0f, 200.0f));
    field->world()->Step(kFrame, 6, 6);
    EXPECT_EQ(receiver->state(), RZPObjectStateBusy);
    // Busy: the waiting object is not sent, contacts are ignored, and every state but 6 refused.
    frameOfField();
    EXPECT_EQ(receiver->state(), RZPObjectStateBusy);
    receiver->setState(RZPObjectStateActive);
    receiver->setState(RZPObjectStateRest);
    EXPECT_EQ(receiver->state(), RZPObjectStateBusy);
    waiting->setState(RZPObjectStateDelete);
    EXPECT_EQ(receiver->state(), RZPObjectStateRest);
    EXPECT_EQ(receiver->inputObject(), nullptr);
    EXPECT_EQ(sender->state(), RZPObjectStateActive);
    clearField();
}

TEST_F(RZPObjectAssetTeleportTest, ADeletedTeleportLeavesItsObjectAndAnObjectThatVanishesIsForgotten)
{
    RZPObjectAssetTeleport* teleport = makeTeleport(GEPoint(200.0f, 200.0f), 5.0f);
    ASSERT_NE(teleport, nullptr);
    StandInAsset* unit = enter(RZPObjectTypeUnit, GEPoint(200.0f, 200.0f));
    field->world()->Step(kFrame, 6, 6);
    ASSERT_EQ(teleport->inputObject(), unit);
    teleport->setState(RZPObjectStateDelete);
    EXPECT_EQ(teleport->inputObject(), nullptr);
    // The object's deletion no longer reaches the teleport.
    unit->setState(RZPObjectStateDelete);
    EXPECT_EQ(teleport->state(), RZPObjectStateDelete);
    clearField();

    // An object released without deletion: the teleport's reference answers null.
    RZPObjectAssetTeleport* second = makeTeleport(GEPoint(200.0f, 200.0f), 6.0f);
    ASSERT_NE(second, nullptr);
    second->retain();
    StandInAsset* vanishing = StandInAsset::create(RZPObjectTypeUnit, GEPoint(200.0f, 200.0f), copyModel);
    vanishing->retain();
    vanishing->addBox(field->world(), 0.4f, 0.4f, b2_dynamicBody);
    field->world()->Step(kFrame, 6, 6);
    ASSERT_EQ(second->inputObject(), vanishing);
    vanishing->release();
    GEPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(second->inputObject(), nullptr);
    second->update(kFrame);
    EXPECT_EQ(second->state(), RZPObjectStateRest);
    second->release();
}

TEST_F(RZPObjectAssetTeleportTest, ATeleportOnItsWayOutReceivesNothing)
{
    RZPObjectAssetTeleport* sender = makeTeleport(GEPoint(200.0f, 200.0f), 7.0f, false);
    ASSERT_NE(sender, nullptr);
    RZPObjectAssetTeleport* deleted = makeTeleport(GEPoint(300.0f, 200.0f), 7.0f);
    ASSERT_NE(deleted, nullptr);
    deleted->retain();
    deleted->setState(RZPObjectStateDelete);
    enter(RZPObjectTypeCharacter, GEPoint(200.0f, 200.0f));
    field->world()->Step(kFrame, 6, 6);
    EXPECT_EQ(sender->state(), RZPObjectStateActive);
    EXPECT_EQ(deleted->state(), RZPObjectStateDelete);
    frameOfField();
    EXPECT_EQ(copiesAt(GEPoint(300.0f, 200.0f)), 0);
    deleted->release();
    clearField();
}

class RZPObjectAssetTeleportWithoutField : public scenerytest::ComponentTest {};

TEST_F(RZPObjectAssetTeleportWithoutField, SendingNeedsAGameFieldAndKeepsTheObjectUntilThen)
{
    ASSERT_EQ(RZPScreenGameField::shared(), nullptr);
    auto* model = new RZModelObjectAssetTeleport();
    RZModelController::shared()->addModel(model);
    model->autorelease();
    auto* teleport = place(geDynamicCast<RZPObjectAssetTeleport>(RZPObjectAssetFactory::create(model)));
    ASSERT_NE(teleport, nullptr);
    EXPECT_EQ(teleport->groupId(), 0.0f);
    StandInAsset* character = StandInAsset::create(RZPObjectTypeCharacter, GEPoint());
    teleport->beginContact(character, nullptr);
    EXPECT_EQ(teleport->state(), RZPObjectStateActive);
    EXPECT_EQ(teleport->inputObject(), character);
    EXPECT_EQ(character->state(), RZPObjectStateRest);
    // Deleted in the end, the object still releases the teleport.
    character->setState(RZPObjectStateDelete);
    EXPECT_EQ(teleport->state(), RZPObjectStateRest);
}

} // namespace
