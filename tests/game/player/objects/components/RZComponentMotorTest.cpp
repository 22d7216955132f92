// Motor components on real units: the velocity handed to the object every frame, multiplied on
// each press of the action button (through the input controller's action codes) or on each
// contact that begins on the object (a real world's contacts), and a motor that goes with its
// object and hears nothing afterwards.
#include "game/player/objects/components/RZComponentMotor.h"

#include <string>

#include <gtest/gtest.h>

#include "game/model/RZModelController.h"
#include "game/model/components/RZModelComponentMotor.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "tests/game/player/objects/ActorTestSupport.h"
#include "tests/game/player/objects/SceneryTestSupport.h"

using namespace ge;
using playertest::setEnum;
using playertest::setFloat;
using playertest::setPoint;
using scenerytest::StandInAsset;

namespace {

class RZComponentMotorTest : public scenerytest::ComponentTest {
protected:
    RZModelComponentMotor* motorModel(const std::string& event, GEPoint velocity, GEPoint multiplier, float angular,
                                      float angularMultiplier)
    {
        auto* model = new RZModelComponentMotor();
        RZModelController::shared()->addModel(model);
        model->autorelease();
        setEnum(model, "Event", event);
        setPoint(model, "Linear Velocity", velocity);
        setPoint(model, "Linear Multiplier", multiplier);
        setFloat(model, "Angular Velocity", angular);
        setFloat(model, "Angular Multiplier", angularMultiplier);
        return model;
    }

    static RZComponentMotor* motorOf(RZPObjectAsset* object)
    {
        return object && !object->components().empty() ? dynamic_cast<RZComponentMotor*>(object->components()[0])
                                                       : nullptr;
    }
};

TEST_F(RZComponentMotorTest, TheActionButtonMultipliesTheVelocityTheMotorHandsOverEachFrame)
{
    struct Case {
        const char* event;
        // The linear x and the angular velocity after 0, 1 and 2 presses.
        float x[3];
        float angular[3];
    };
    const Case cases[] = {{"kEventNone", {10.0f, 10.0f, 10.0f}, {3.0f, 3.0f, 3.0f}},
                          {"kEventButton", {10.0f, 20.0f, 40.0f}, {3.0f, 1.5f, 0.75f}},
                          {"kEventCollision", {10.0f, 10.0f, 10.0f}, {3.0f, 3.0f, 3.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        RZPObjectAsset* unit =
            unitWith({motorModel(c.event, GEPoint(10.0f, -4.0f), GEPoint(2.0f, 1.0f), 3.0f, 0.5f)});
        RZComponentMotor* motor = motorOf(unit);
        ASSERT_NE(motor, nullptr);
        EXPECT_EQ(motor->parentObject(), unit);
        for (int presses = 0; presses < 3; presses++) {
            if (presses > 0) {
                RZPInputController::shared()->actionBegin(RZPInputControllerActionButtonPressed);
                RZPInputController::shared()->actionEnd(RZPInputControllerActionButtonReleased);
            }
            // Whatever the object had, the motor's velocity replaces it in the next update.
            unit->setLinearVelocity(GEPoint(-99.0f, -99.0f));
            step();
            EXPECT_EQ(unit->linearVelocity().x, c.x[presses]);
            EXPECT_EQ(unit->linearVelocity().y, -4.0f);
            EXPECT_EQ(unit->angularVelocity(), c.angular[presses]);
            EXPECT_EQ(motor->linearVelocity().x, c.x[presses]);
        }
        releaseObjects();
    }
}

TEST_F(RZComponentMotorTest, EveryContactThatBeginsOnTheObjectMultipliesACollisionMotor)
{
    RZPObjectAsset* unit =
        unitWith({motorModel("kEventCollision", GEPoint(5.0f, 0.0f), GEPoint(3.0f, 1.0f), 0.0f, 1.0f)}, "kCollisionBasedWakeup");
    RZComponentMotor* motor = motorOf(unit);
    ASSERT_NE(motor, nullptr);
    // Two boxes fall onto the unit one after the other; each contact begins once.
    StandInAsset* first = StandInAsset::create(RZPObjectTypeUnit, GEPoint(-14.0f, 60.0f));
    first->retain();
    first->addBox(world.get(), 0.4f, 0.4f, b2_dynamicBody);
    step(60);
    EXPECT_EQ(motor->linearVelocity().x, 15.0f);
    StandInAsset* second = StandInAsset::create(RZPObjectTypeUnit, GEPoint(14.0f, 60.0f));
    second->retain();
    second->addBox(world.get(), 0.4f, 0.4f, b2_dynamicBody);
    step(60);
    EXPECT_EQ(motor->linearVelocity().x, 45.0f);
    EXPECT_EQ(unit->linearVelocity().x, 45.0f);
    EXPECT_EQ(unit->getPositionX(), 0.0f);
    // A press of the action button is no contact.
    RZPInputController::shared()->actionBegin(RZPInputControllerActionButtonPressed);
    EXPECT_EQ(motor->linearVelocity().x, 45.0f);
    first->release();
    second->release();
}

TEST_F(RZComponentMotorTest, AMotorGoesWithItsObjectAndHearsNoMorePresses)
{
    testsupport::LogCapture log;
    RZPObjectAsset* unit = unitWith({motorModel("kEventButton", GEPoint(1.0f, 0.0f), GEPoint(2.0f, 2.0f), 0.0f, 1.0f)});
    ASSERT_NE(motorOf(unit), nullptr);
    RZPInputController::shared()->actionBegin(RZPInputControllerActionButtonPressed);
    EXPECT_EQ(motorOf(unit)->linearVelocity().x, 2.0f);
    releaseObjects();
    EXPECT_NE(log.out().find("[Quorvel] - [RZComponentMotor] deallocate\n"), std::string::npos);
    // The controller no longer calls the motor that is gone.
    RZPInputController::shared()->actionBegin(RZPInputControllerActionButtonPressed);
    RZPInputController::shared()->actionEnd(RZPInputControllerActionButtonReleased);

    // A component model of another kind makes no component.
    RZPObjectAsset* plain = unitWith({settings});
    EXPECT_TRUE(plain->components().empty());
}

} // namespace
