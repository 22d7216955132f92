/*
 * Tests the tilt control: each sample goes through didAccelerate to the characters the input
 * controller holds, either as a move vector scaled by "Sensitivity" or as lean flags for the
 * "Rotate" type. The fixture makes the models and one character and frees them in TearDown, so
 * tests only build controls and feed x values. Lean depends on the general settings' orientation,
 * an unchanged tilt leaves a move set by the joystick alone, and the shared dispatcher's delegate
 * follows the controls that are on screen and alive.
 */
#include "game/player/objects/interface/RZPObjectAccelerometer.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEAutoreleasePool.h"
#include "engine/platform/AccelerometerDispatcher.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/interface/RZModelObjectAccelerometer.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/player/ScreenTestSupport.h"

using namespace ge;

namespace {

class RZPObjectAccelerometerTest : public playertest::PlayerTest {
protected:
    // The character is released here and the shared dispatcher is purged, so no delegate from this
    // test remains when the next one checks getDelegate.
    void TearDown() override
    {
        // Each model made by control() is kept in the vector and released once here.
        for (RZModelObjectAccelerometer* model : models)
            model->release();
        GE_SAFE_RELEASE(character);
        AccelerometerDispatcher::purgeSharedAccelerometerDispatcher();
        PlayerTest::TearDown();
    }

    // The control is only created, never added to a scene, so it receives samples only when a test
    // calls sample() or onEnter itself.
    RZPObjectAccelerometer* control(const std::string& type, const std::string& style, float sensitivity)
    {
        auto* model = new RZModelObjectAccelerometer();
        playertest::setEnum(model, "Control Type", type);
        playertest::setEnum(model, "Control Style", style);
        playertest::setFloat(model, "Sensitivity", sensitivity);
        models.push_back(model);
        return RZPObjectAccelerometer::create(model);
    }

    RZPObjectAssetCharacter* addCharacter()
    {
        auto* model = new RZModelObjectAssetCharacter();
        // The character is built from the model before the test drops its own reference to the
        // model; the character itself is released in TearDown.
        character = new RZPObjectAssetCharacter(model);
        model->release();
        // Registered with the input controller, so both tilt and applyMoveVectorOnCharacters reach
        // this character.
        RZPInputController::shared()->addCharacter(character);
        return character;
    }

    static void sample(RZPObjectAccelerometer* control, double x)
    {
        GEAcceleration acceleration;
        // Only x is set: these controls read the sideways tilt.
        acceleration.x = x;
        control->didAccelerate(&acceleration);
    }

    std::vector<RZModelObjectAccelerometer*> models;
    RZPObjectAssetCharacter* character = nullptr;
};

TEST_F(RZPObjectAccelerometerTest, TiltMovesOrLeansTheCharacters)
{
    RZPObjectAssetCharacter* hero = addCharacter();
    RZPObjectAccelerometer* move = control("kControlTypeMove", "kControlStyleRelative", 0.6f);
    sample(move, 0.5);
    // Tilt 0.5 times sensitivity 0.6 gives 0.3.
    EXPECT_FLOAT_EQ(hero->moveVector().x, 0.3f);
    EXPECT_FLOAT_EQ(hero->moveVector().y, 0.0f);

    RZPObjectAccelerometer* lean = control("kControlTypeRotate", "kControlStyleRelative", 1.0f);
    // Empty settings keep the default orientation, in which leaning acts.
    screentest::makeGeneralSettings({});
    sample(lean, 0.3);
    EXPECT_TRUE(hero->flags() & RZPObjectAssetCharacterFlagRotateRightHeld);
    EXPECT_FALSE(hero->flags() & RZPObjectAssetCharacterFlagRotateLeftHeld);
    sample(lean, -0.7);
    EXPECT_TRUE(hero->flags() & RZPObjectAssetCharacterFlagRotateLeftHeld);
    EXPECT_FALSE(hero->flags() & RZPObjectAssetCharacterFlagRotateRightHeld);

    // Leaning is a landscape control: in portrait the tilt does nothing.
    screentest::makeGeneralSettings({{"orientation", "RZPScreenOrientationPortrait"}});
    sample(lean, 0.9);
    // The flags are still the ones the -0.7 sample left.
    EXPECT_TRUE(hero->flags() & RZPObjectAssetCharacterFlagRotateLeftHeld);
    EXPECT_FALSE(hero->flags() & RZPObjectAssetCharacterFlagRotateRightHeld);
    // Samples that are no numbers are dropped.
    sample(move, std::numeric_limits<double>::quiet_NaN());
    // Still the 0.3 from the first sample of this control.
    EXPECT_FLOAT_EQ(hero->moveVector().x, 0.3f);
}

TEST_F(RZPObjectAccelerometerTest, AStillTiltLeavesTheJoysticksMoveInPlace)
{
    RZPObjectAssetCharacter* hero = addCharacter();
    RZPObjectAccelerometer* move = control("kControlTypeMove", "kControlStyleRelative", 0.6f);
    // The first level sample, before the joystick moves the characters.
    sample(move, 0.0);
    // The joystick's drag, then the device held still: sample after sample of the same tilt.
    RZPInputController::shared()->applyMoveVectorOnCharacters(GEPoint(-1.0f, 0.0f));
    for (int i = 0; i < 5; i++)
        sample(move, 0.0);
    // Repeated samples of the same tilt do not overwrite the joystick's -1.
    EXPECT_FLOAT_EQ(hero->moveVector().x, -1.0f);
    // A tilt that changes moves the characters, and its return to level stops them.
    sample(move, 0.5);
    EXPECT_FLOAT_EQ(hero->moveVector().x, 0.3f);
    sample(move, 0.0);
    // Back to 0.0 tilt gives a zero move, not the joystick's old value.
    EXPECT_FLOAT_EQ(hero->moveVector().x, 0.0f);
}

TEST_F(RZPObjectAccelerometerTest, AControlGivesUpTheSamplesOnlyWhenItStillHasThem)
{
    AccelerometerDispatcher* dispatcher = AccelerometerDispatcher::sharedAccelerometerDispather();
    RZPObjectAccelerometer* first = control("kControlTypeMove", "kControlStyleRelative", 1.0f);
    RZPObjectAccelerometer* second = control("kControlTypeMove", "kControlStyleRelative", 1.0f);
    // The extra reference keeps the second control alive through the pool clear below.
    second->retain();
    // Made but not on screen: no samples yet.
    EXPECT_EQ(dispatcher->getDelegate(), nullptr);
    first->onEnter();
    EXPECT_TRUE(first->isDelegate());
    // The second control's onEnter takes the samples over from the first.
    second->onEnter();
    EXPECT_TRUE(second->isDelegate());
    first->onExit();
    EXPECT_TRUE(second->isDelegate());
    // The first control goes (the pool drains) while the second has the samples.
    GEPoolManager::sharedPoolManager()->getCurrentPool()->clear();
    EXPECT_TRUE(second->isDelegate());
    // Dropping this last reference while the second control is the delegate must leave the
    // dispatcher with none.
    second->release();
    // The last reference goes while it still receives the samples.
    EXPECT_EQ(dispatcher->getDelegate(), nullptr);
}

} // namespace
