/*
 * Tests for the plain button and the social button: touch tracking from press to release, with
 * activation only when the finger lifts inside; autohide fading after time on screen; keyboard-key
 * bindings held in the input controller while the button lives; and the social button choosing
 * between an app page and a web address. runButton builds a screen model with one plain button at
 * (300, 300), runs its scene and fetches the button by its action key. The tests then feed touches
 * and frames through the running scene.
 */
#include "game/player/objects/interface/RZPObjectButton.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEScene.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/interface/RZModelObjectButton.h"
#include "game/model/interface/RZModelObjectButtonFacebook.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/interface/RZPObjectButtonFacebook.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/player/ScreenTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ge;
using playertest::makeButtonModel;
using playertest::makeScreenModel;
using screentest::CallRecorder;
using screentest::UpdatingScreen;

namespace {

class RZPObjectButtonTest : public playertest::PlayerTest {
protected:
    // A running screen with one plain button of the key at (300, 300).
    RZPObjectButton* runButton(const std::string& action = "kSomething")
    {
        RZModelScreen* model = makeScreenModel("RZPScreenButtons");
        buttonModel = makeButtonModel("RZModelObjectButton", action, GEPoint(300, 300), model);
        GEScene* scene = UpdatingScreen::scene("RZPScreenButtons");
        EXPECT_NE(scene, nullptr);
        runScene(scene);
        // The screen is the scene's first child, and buttons are looked up on it by action key.
        screen = static_cast<UpdatingScreen*>(scene->getChildren()->objectAtIndex(0));
        return screen->getButton(action);
    }

    RZModelObjectButton* buttonModel = nullptr;
    UpdatingScreen* screen = nullptr;
};

TEST_F(RZPObjectButtonTest, PressAndReleaseFollowTheFingerAndOnlyAReleaseInsideActivates)
{
    struct Case {
        const char* name;
        // Finger path in design points: down, then moves, then up at the last point.
        std::vector<GEPoint> path;
        bool enabled;
        std::vector<std::string> expected;
    };
    // Sliding out sends released, sliding back in sends pressed again, and activated follows only
    // a lift inside; a touch that starts beside the button or lands on a disabled one sends
    // nothing.
    const Case cases[] = {
        {"tap inside", {{300, 300}}, true, {"pressed", "released", "activated"}},
        {"slide out and lift", {{300, 300}, {500, 500}}, true, {"pressed", "released"}},
        {"slide out and back in", {{300, 300}, {500, 500}, {310, 290}}, true,
         {"pressed", "released", "pressed", "released", "activated"}},
        {"down beside the button", {{100, 100}}, true, {}},
        {"disabled", {{300, 300}}, false, {}},
    };
    RZPObjectButton* button = runButton();
    ASSERT_NE(button, nullptr);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The listener is kept by the button: the test lets its own reference go.
        auto* recorder = new CallRecorder();
        // Press and release callbacks use the three-argument setTarget; activation uses the
        // two-argument one.
        button->setTarget(recorder, object_selector(CallRecorder::pressed), object_selector(CallRecorder::released));
        button->setTarget(recorder, object_selector(CallRecorder::activated));
        recorder->release();
        button->setEnabled(test.enabled);

        screentest::touchDown(test.path.front());
        for (size_t i = 1; i < test.path.size(); i++)
            screentest::touchMove(test.path[i]);
        screentest::touchUp(test.path.back());
        frame();
        EXPECT_EQ(recorder->calls, test.expected);
        if (!test.expected.empty()) {
            EXPECT_EQ(recorder->lastSender, button);
        }
        // Clearing both targets keeps this case's recorder from receiving calls in the next case.
        button->setTarget(nullptr, nullptr, nullptr);
        button->setTarget(nullptr, nullptr);
    }
}

TEST_F(RZPObjectButtonTest, AnAutohidingButtonFadesItsImagesAfterItsTimeOnScreen)
{
    RZPObjectButton* button = runButton();
    ASSERT_NE(button, nullptr);
    GENode* image = button->getNormalImage();
    ASSERT_NE(image, nullptr);
    auto* coloured = geDynamicCast<GERGBAProtocol>(image);
    ASSERT_NE(coloured, nullptr);
    // 3 s of visible time before the images start to fade.
    button->setAutohide(3.0f);

    // Hidden time does not count.
    button->setVisible(false);
    // 240 frames while hidden do not trigger autohide, so only visible time counts.
    clock.stepFrames(240);
    EXPECT_FALSE(button->isAutohidden());
    button->setVisible(true);

    // 170 visible frames fall short of 3 s and 190 pass it, so autohide starts within the last 20.
    clock.stepFrames(170);
    EXPECT_FALSE(button->isAutohidden());
    EXPECT_EQ(coloured->getOpacity(), 255);
    clock.stepFrames(20);
    EXPECT_TRUE(button->isAutohidden());
    // Half way through the two-second fade, then gone.
    clock.stepFrames(60);
    // 90 to 165 brackets half of 255 partway through the two-second fade; 130 frames after
    // autohide starts, the images are at 0.
    EXPECT_GT(coloured->getOpacity(), 90);
    EXPECT_LT(coloured->getOpacity(), 165);
    clock.stepFrames(70);
    EXPECT_EQ(coloured->getOpacity(), 0);
    // A button without autohide time never fades.
    RZPObjectButton* plain = RZPObjectButton::create(GENode::create(), nullptr, nullptr);
    // A bare button with no autohide time is not hidden even by update(100).
    plain->update(100.0f);
    EXPECT_FALSE(plain->isAutohidden());
}

TEST_F(RZPObjectButtonTest, AButtonNamingAKeyboardKeyIsInTheKeyTableWhileItLives)
{
    RZModelScreen* model = makeScreenModel("RZPScreenKeys");
    RZModelObjectButton* keyed = makeButtonModel("RZModelObjectButton", "kJump", GEPoint(10, 10), model);
    makeButtonModel("RZModelObjectButton", "kOther", GEPoint(50, 10), model);
    // Key code 62 is bound to kJump; kOther names no key and adds no entry under -1.
    playertest::attribute<RZPAttributeKey>(keyed, "Keyboard Key")->setValue(62);

    UpdatingScreen* made = UpdatingScreen::make("RZPScreenKeys");
    ASSERT_NE(made, nullptr);
    // Held by the test so the screen can be dropped without ever having run.
    made->retain();
    RZPObjectButton* button = made->getButton("kJump");
    ASSERT_EQ(RZPInputController::keyBindings().count(62), 1u);
    EXPECT_EQ(RZPInputController::keyBindings().at(62), std::vector<RZPObjectButton*>{button});
    EXPECT_EQ(RZPInputController::keyBindings().count(-1), 0u);
    // Never run: its timer goes as a dropped scene's would.
    made->cleanup();
    made->release();
    GEPoolManager::sharedPoolManager()->getCurrentPool()->clear();
    // Once the screen is released and the pool drained, the binding for 62 is gone.
    EXPECT_EQ(RZPInputController::keyBindings().count(62), 0u);
}

TEST_F(RZPObjectButtonTest, TheSocialButtonOpensTheAppsPageOrTheWebAddress)
{
    struct Case {
        const char* url;
        const char* pageId;
        bool appInstalled;
        std::vector<std::string> expected;
        bool logged;
    };
    // With the app scheme openable, the page id builds a profile address; without it, the web
    // address opens; an empty address or an empty page id opens nothing and logs the
    // empty-settings line.
    const Case cases[] = {
        {"https://example.com/page", "game", true, {"openUrl fb://profile/game"}, false},
        {"https://example.com/page", "game", false, {"openUrl https://example.com/page"}, false},
        {"", "game", false, {}, true},
        {"https://example.com/page", "", true, {}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.url) + " " + test.pageId);
        services.calls.clear();
        // Sets which schemes the test services report as openable, which decides between the app
        // and the web address.
        services.openableSchemes = test.appInstalled ? std::vector<std::string>{"fb://"} : std::vector<std::string>{};
        auto* model = new RZModelObjectButtonFacebook();
        playertest::attribute<RZPAttributeString>(model, "Facebook URL")->setValue(test.url);
        playertest::attribute<RZPAttributeString>(model, "Facebook ID")->setValue(test.pageId);
        RZPObjectButtonFacebook* button = RZPObjectButtonFacebook::create(GENode::create(), nullptr, nullptr);
        button->setModel(model);
        testsupport::LogCapture log;
        button->activate();
        EXPECT_EQ(services.calls, test.expected);
        EXPECT_EQ(log.out().find("[Quorvel] - Facebook button URL and ID is empty\n") != std::string::npos, test.logged);
        // Releases the model created with new for this case.
        model->release();
    }
}

} // namespace
