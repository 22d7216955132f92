// Gatekeepers on a real world: a sensor that counts the contacts beginning on it and deletes the
// object of every contact beyond its pass amount.
#include "game/player/objects/RZPObjectAssetGatekeeper.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/model/RZModelController.h"
#include "game/model/level/RZModelObjectAssetGatekeeper.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "tests/game/player/objects/SceneryTestSupport.h"

using namespace ge;
using scenerytest::StandInAsset;

namespace {

class RZPObjectAssetGatekeeperTest : public scenerytest::ComponentTest {
protected:
    void TearDown() override
    {
        for (StandInAsset* object : passing)
            object->release();
        passing.clear();
        ComponentTest::TearDown();
    }

    RZPObjectAssetGatekeeper* makeGatekeeper(float amount)
    {
        auto* model = new RZModelObjectAssetGatekeeper();
        RZModelController::shared()->addModel(model);
        model->autorelease();
        model->setPosition(GEPoint(100.0f, 100.0f));
        playertest::setFloat(model, "Passed Amount", amount);
        return place(geDynamicCast<RZPObjectAssetGatekeeper>(RZPObjectAssetFactory::create(model)));
    }

    // A dynamic object put into the gatekeeper; the next step begins its contact.
    StandInAsset* pass(uint32_t type = RZPObjectTypeUnit)
    {
        StandInAsset* object = StandInAsset::create(type, GEPoint(100.0f, 100.0f));
        object->retain();
        passing.push_back(object);
        object->addBox(world.get(), 0.3f, 0.3f, b2_dynamicBody);
        step();
        return object;
    }

    std::vector<StandInAsset*> passing;
};

TEST_F(RZPObjectAssetGatekeeperTest, ObjectsBeyondThePassAmountAreDeleted)
{
    for (float amount : {2.0f, 2.5f}) {
        SCOPED_TRACE(amount);
        testsupport::LogCapture log;
        RZPObjectAssetGatekeeper* gatekeeper = makeGatekeeper(amount);
        ASSERT_NE(gatekeeper, nullptr);
        EXPECT_EQ(gatekeeper->type(), uint32_t(RZPObjectTypeEffect));
        ASSERT_NE(gatekeeper->bodyPhysics(), nullptr);
        EXPECT_TRUE(gatekeeper->bodyPhysics()->GetFixtureList()->IsSensor());

        StandInAsset* first = pass();
        StandInAsset* second = pass(RZPObjectTypeCharacter);
        EXPECT_EQ(gatekeeper->passedCount(), 2);
        EXPECT_EQ(first->state(), RZPObjectStateRest);
        EXPECT_EQ(second->state(), RZPObjectStateRest);
        StandInAsset* third = pass();
        StandInAsset* fourth = pass();
        EXPECT_EQ(gatekeeper->passedCount(), 4);
        EXPECT_EQ(third->state(), RZPObjectStateDelete);
        EXPECT_EQ(fourth->state(), RZPObjectStateDelete);
        // What it takes out is told why (a character's death line says it); what passes, nothing.
        char said[32];
        std::snprintf(said, sizeof said, "%g", static_cast<double>(amount));
        const std::vector<std::string> cause = {"it passed " + gatekeeper->logName() + " after its \"Pass Amount\" " +
                                                said + " was used up, which takes out what passes it then"};
        EXPECT_EQ(third->deathCauses, cause);
        EXPECT_EQ(fourth->deathCauses, cause);
        EXPECT_TRUE(second->deathCauses.empty());
        EXPECT_NE(log.out().find("[Quorvel] - gatekeeper begin contact\n"), std::string::npos);

        // The same object counts again when it comes back (and so does the gatekeeper's deletion).
        first->ownBody->SetTransform(b2Vec2(50.0f, 50.0f), 0.0f);
        step();
        first->ownBody->SetTransform(b2Vec2(5.0f, 5.0f), 0.0f);
        step();
        EXPECT_EQ(gatekeeper->passedCount(), 5);
        EXPECT_EQ(first->state(), RZPObjectStateDelete);

        for (StandInAsset* object : passing)
            object->dropBody();
        releaseObjects();
    }
}

TEST_F(RZPObjectAssetGatekeeperTest, AContactWithoutAnObjectCountsNothing)
{
    RZPObjectAssetGatekeeper* gatekeeper = makeGatekeeper(0.0f);
    gatekeeper->beginContact(nullptr, nullptr);
    EXPECT_EQ(gatekeeper->passedCount(), 0);
    // A pass amount of 0 lets nothing through.
    EXPECT_EQ(pass()->state(), RZPObjectStateDelete);
}

} // namespace
