/*
 * Tests the on-screen joystick: a manipulator model is added to a screen model, UpdatingScreen
 * builds and runs the scene, and screentest touches go through the touch dispatcher to the
 * joystick, which sets the move vector of the one character in the input controller. The vector is
 * read as a fixed-format string, so each check compares exact values. The cases cover a relative
 * drag, sensitivity, releasing and cancelling a touch, and the joystick leaving the dispatcher
 * when its scene is replaced.
 */
#include "game/player/objects/interface/RZPObjectButtonJoystick.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEScene.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/interface/RZModelObjectManipulator.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/player/ScreenTestSupport.h"

using namespace ge;
using playertest::makeScreenModel;
using screentest::UpdatingScreen;

namespace {

class RZPObjectButtonJoystickTest : public playertest::PlayerTest {
protected:
    // Only the character is owned here; screen is a pointer into the running scene and is not
    // released.
    void TearDown() override
    {
        GE_SAFE_RELEASE(character);
        PlayerTest::TearDown();
    }

    // A running screen with a joystick of the style and sensitivity, and one character in the
    // input controller.
    RZPObjectButtonJoystick* runJoystick(const std::string& style, float sensitivity)
    {
        // The stick model goes into the model controller and the screen model's children before
        // the test drops its own reference.
        RZModelScreen* model = makeScreenModel("RZPScreenStick");
        auto* stick = new RZModelObjectManipulator();
        playertest::setFloat(stick, "Sensitivity", sensitivity);
        playertest::setEnum(stick, "Control Style", style);
        RZModelController::shared()->addModel(stick);
        model->children()->addObject(stick);
        stick->release();
        GEScene* scene = UpdatingScreen::scene("RZPScreenStick");
        EXPECT_NE(scene, nullptr);
        runScene(scene);
        // The screen is taken as the scene's first child.
        screen = static_cast<UpdatingScreen*>(scene->getChildren()->objectAtIndex(0));

        auto* characterModel = new RZModelObjectAssetCharacter();
        character = new RZPObjectAssetCharacter(characterModel);
        characterModel->release();
        RZPInputController::shared()->addCharacter(character);
        // Null when the screen made no node for the stick, which each test asserts.
        return static_cast<RZPObjectButtonJoystick*>(screen->nodeForModel(stick));
    }

    std::string moveVector() const
    {
        // std::to_string prints six decimals, so "1.000000, 0.000000" means exactly (1, 0) to that
        // precision.
        const GEPoint vector = character->moveVector();
        // + 0 turns a negative zero into zero.
        return std::to_string(vector.x + 0.0f) + ", " + std::to_string(vector.y + 0.0f);
    }

    UpdatingScreen* screen = nullptr;
    RZPObjectAssetCharacter* character = nullptr;
};

TEST_F(RZPObjectButtonJoystickTest, ARelativeStickGivesTheDragFromWhereTheFingerLanded)
{
    RZPObjectButtonJoystick* joystick = runJoystick("kControlStyleRelative", 1.0f);
    ASSERT_NE(joystick, nullptr);
    EXPECT_FALSE(joystick->isAbsolute());
    screentest::touchDown(GEPoint(200, 200));
    screentest::touchMove(GEPoint(300, 200));
    // At sensitivity 1 a drag of 100 points gives 1: (300 − 200) / 100.
    EXPECT_EQ(moveVector(), "1.000000, 0.000000");
    // Up on screen is up for the characters, whatever the view's own orientation.
    screentest::touchMove(GEPoint(250, 250));
    // From (200, 200) to (250, 250): 50 points on each axis gives 0.5, 0.5.
    EXPECT_EQ(moveVector(), "0.500000, 0.500000");
    screentest::touchUp(GEPoint(250, 250));
    EXPECT_EQ(moveVector(), "0.000000, 0.000000");
    // A touch taken away by the system ends the move too.
    screentest::touchDown(GEPoint(200, 200));
    screentest::touchMove(GEPoint(100, 200));
    EXPECT_EQ(moveVector(), "-1.000000, 0.000000");
    screentest::touchCancel(GEPoint(100, 200));
    EXPECT_EQ(moveVector(), "0.000000, 0.000000");
}

TEST_F(RZPObjectButtonJoystickTest, SensitivityScalesTheMove)
{
    RZPObjectButtonJoystick* joystick = runJoystick("kControlStyleRelative", 2.5f);
    ASSERT_NE(joystick, nullptr);
    EXPECT_FLOAT_EQ(joystick->sensitivity(), 2.5f);
    screentest::touchDown(GEPoint(600, 300));
    screentest::touchMove(GEPoint(600, 260));
    // A drag of 40 points down at sensitivity 2.5 gives 40 × 2.5 / 100 = 1, so y is -1.
    EXPECT_EQ(moveVector(), "0.000000, -1.000000");
    screentest::touchUp(GEPoint(600, 260));
}

TEST_F(RZPObjectButtonJoystickTest, TheStickLeavesTheTouchDispatcherWithItsScene)
{
    RZPObjectButtonJoystick* joystick = runJoystick("kControlStyleRelative", 1.0f);
    ASSERT_NE(joystick, nullptr);
    joystick->retain();
    // This count includes the references held by the dispatcher and the screen, as well as the
    // test's own.
    const unsigned int held = joystick->retainCount();
    GEScene* next = GEScene::create();
    screen->switchToScene(next);
    // One frame lets the scene switch take effect before the counts are read.
    frame();
    // Gone from the dispatcher (which held it) and from its screen: only the test holds it.
    EXPECT_LT(joystick->retainCount(), held);
    EXPECT_EQ(joystick->retainCount(), 1u);
    screentest::touchDown(GEPoint(200, 200));
    screentest::touchMove(GEPoint(300, 200));
    screentest::touchUp(GEPoint(300, 200));
    // Touches after the switch reach no joystick, so the character's vector stays zero.
    EXPECT_EQ(moveVector(), "0.000000, 0.000000");
    joystick->release();
}

} // namespace
