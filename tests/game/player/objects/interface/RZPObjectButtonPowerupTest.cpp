/*
 * Tests for the power-up button: visibility against a share of the best distance, a cooldown that
 * drops repeated presses, amount and refill-countdown labels driven by the settings clock and
 * inventory, unlimited and orphaned buttons, and a tap on a running screen that spends one unit.
 * The fixture points the settings clock at its own now field and registers one power-up asset with
 * id 7101. Buttons find that asset through a model key equal to the id as text. Tests move now or
 * change the inventory through the settings controller, then call update so the button reads both
 * again.
 */
#include "game/player/objects/interface/RZPObjectButtonPowerup.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEScene.h"
#include "engine/render/GELabelBMFont.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/interface/RZModelObjectButtonPowerup.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/screens/RZPScreenScene.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/player/ScreenTestSupport.h"

using namespace ge;
using playertest::makeButtonModel;
using playertest::makeScreenModel;
using playertest::setBoolean;
using playertest::setFloat;
using screentest::CallRecorder;

namespace {

class RZPObjectButtonPowerupTest : public playertest::PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The lambda captures this, so tests move time by assigning now; it has to be removed
        // again before the fixture goes away.
        RZPSettingsController::setClock([this] { return now; });
        powerup = new RZModelAssetPowerup();
        screentest::setModelId(powerup, 7101);
        RZModelController::shared()->addModel(powerup);
        // Drops the reference taken by new once the asset is registered with the controller.
        powerup->release();
    }
    void TearDown() override
    {
        // Cleared before the base teardown so no clock still refers to this fixture.
        RZPSettingsController::setClock(nullptr);
        PlayerTest::TearDown();
    }

    // A button model for the power-up with a maximum of 3 and the given refill minutes.
    RZModelObjectButtonPowerup* buttonModel(float refillMinutes = 0.0f, RZModelScreen* screen = nullptr)
    {
        // The key is the asset id as text; a key that names no asset gives a button with no
        // power-up, as the orphan case shows.
        auto* model = static_cast<RZModelObjectButtonPowerup*>(makeButtonModel(
            "RZModelObjectButtonPowerup", std::to_string(powerup->id()), GEPoint(200, 200), screen));
        setFloat(model, "Max Refill", 3.0f);
        setFloat(model, "Refill Timeout", refillMinutes);
        // 1.5 s between accepted presses; the cooldown test's 1.0 s and 0.6 s steps cross this
        // line.
        setFloat(model, "Cooldown Time", 1.5f);
        return model;
    }

    RZPObjectButtonPowerup* button(RZModelObjectButtonPowerup* model)
    {
        // Built with no selector target; each test either attaches its own or drives the button
        // through update and activate.
        RZPObjectButtonPowerup* made = RZPObjectButtonPowerup::create(GENode::create(), nullptr, nullptr);
        made->setModel(model);
        return made;
    }

    // A missing label or null string becomes "(none)", so a comparison fails with readable text
    // instead of dereferencing null.
    static std::string text(GELabelBMFont* label) { return label && label->getString() ? label->getString() : "(none)"; }

    // Fixed start time in seconds; the refill steps are offsets from it.
    int64_t now = 1700000000;
    RZModelAssetPowerup* powerup = nullptr;
};

TEST_F(RZPObjectButtonPowerupTest, TheButtonShowsOnceTheRunReachesItsShareOfTheBestDistance)
{
    struct Case {
        float threshold;
        float best;
        float run;
        bool shown;
    };
    // The threshold is a percentage: 50% of 1000 needs a run of 500, so 499 stays hidden; a best
    // distance of 0 shows the button even at run 0; 100% needs the full 1000.
    const Case cases[] = {
        {50, 1000, 499, false}, {50, 1000, 500, true}, {50, 0, 0, true},
        {0, 1000, 0, true},     {100, 1000, 999, false}, {100, 1000, 1000, true},
    };
    RZModelObjectButtonPowerup* model = buttonModel();
    RZPSettingsController* settings = RZPSettingsController::shared();
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.threshold) + "% of " + std::to_string(test.best) + " at " +
                     std::to_string(test.run));
        setFloat(model, "Visibility Threshold", test.threshold);
        settings->setBestDistance(test.best);
        settings->setRunDistance(test.run);
        // A new button for each case, so no visibility carries over; update(0) applies the
        // threshold.
        RZPObjectButtonPowerup* made = button(model);
        made->update(0.0f);
        EXPECT_EQ(made->isVisible(), test.shown);
    }
}

TEST_F(RZPObjectButtonPowerupTest, APressDuringTheCooldownIsIgnored)
{
    // Three units, so only the cooldown can refuse a press here.
    RZPSettingsController::shared()->setPowerupInventoryAmount(powerup, 3);
    RZPObjectButtonPowerup* made = button(buttonModel());
    auto* recorder = CallRecorder::create();
    made->setTarget(recorder, object_selector(CallRecorder::activated));
    made->activate();
    // The second press comes at the same instant and falls inside the 1.5 s cooldown.
    made->activate();
    EXPECT_EQ(recorder->calls.size(), 1u);
    // 1.0 s elapsed leaves 0.5 s of cooldown, so this press is still dropped.
    made->update(1.0f);
    made->activate();
    EXPECT_EQ(recorder->calls.size(), 1u);
    // 1.6 s elapsed passes 1.5 s, so the next press reaches the target.
    made->update(0.6f);
    made->activate();
    EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(RZPObjectButtonPowerupTest, TheLabelsShowTheAmountAndTheRefillCountdown)
{
    screentest::installFixtureFont(root.str());
    RZPSettingsController* settings = RZPSettingsController::shared();
    settings->setPowerupInventoryAmount(powerup, 2);
    // Seventy minutes a unit: below the maximum, making the button starts the refill timer.
    RZPObjectButtonPowerup* made = button(buttonModel(70.0f));
    // 2 of a maximum of 3 starts a refill timer, keyed by the power-up id, as soon as the model is
    // set.
    ASSERT_EQ(settings->refillTimers().count(powerup->id()), 1u);
    EXPECT_EQ(text(made->amountLabel()), "2");
    ASSERT_NE(made->refillLabel(), nullptr);
    EXPECT_TRUE(made->isEnabled());

    struct Step {
        int64_t secondsLater;
        int amount;
        const char* amountText;
        bool enabled;
        bool refillShown;
        const char* refillText;
    };
    // 70 minutes is 4200 s a unit: at 475 s, 4200 - 475 = 3725 s remain (01:02:05); at 4199 s one
    // second remains and the empty stock disables the button; at 4300 s the countdown is past its
    // end and reads 00:00:00; at the maximum of 3 the refill label hides.
    const Step steps[] = {
        {475, 2, "2", true, true, "01:02:05"},
        {4199, 0, "0", false, true, "00:00:01"},
        {4300, 1, "1", true, true, "00:00:00"},
        {4300, 3, "3", true, false, nullptr},
    };
    const int64_t start = now;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.secondsLater);
        now = start + step.secondsLater;
        settings->setPowerupInventoryAmount(powerup, step.amount);
        made->update(0.0f);
        EXPECT_EQ(text(made->amountLabel()), step.amountText);
        EXPECT_EQ(made->isEnabled(), step.enabled);
        EXPECT_EQ(made->refillLabel()->isVisible(), step.refillShown);
        if (step.refillText) {
            EXPECT_EQ(text(made->refillLabel()), step.refillText);
        }
    }
    // Seconds are split into hours:minutes:seconds; negative input clamps to zero, and hours are
    // not capped at two digits.
    EXPECT_EQ(RZPObjectButtonPowerup::refillTimeText(3725), "01:02:05");
    EXPECT_EQ(RZPObjectButtonPowerup::refillTimeText(-12), "00:00:00");
    EXPECT_EQ(RZPObjectButtonPowerup::refillTimeText(100 * 3600 + 59), "100:00:59");
}

TEST_F(RZPObjectButtonPowerupTest, UnlimitedButtonsHaveNoAmountAndStayEnabled)
{
    screentest::installFixtureFont(root.str());
    RZModelObjectButtonPowerup* model = buttonModel();
    setBoolean(model, "Unlimited Use", true);
    RZPObjectButtonPowerup* made = button(model);
    EXPECT_EQ(made->amountLabel(), nullptr);
    EXPECT_EQ(made->refillLabel(), nullptr);
    EXPECT_TRUE(made->isEnabled());
    EXPECT_TRUE(RZPSettingsController::shared()->refillTimers().empty());

    // A button whose key names no power-up only shows and hides.
    auto* orphan = static_cast<RZModelObjectButtonPowerup*>(
        makeButtonModel("RZModelObjectButtonPowerup", "999999", GEPoint(0, 0)));
    // With a real power-up, a maximum of 2, a 5-minute refill and an empty stock would start a
    // timer; with no asset none starts, the label reads 0, and update keeps the disabled state the
    // caller set.
    setFloat(orphan, "Max Refill", 2.0f);
    setFloat(orphan, "Refill Timeout", 5.0f);
    RZPObjectButtonPowerup* lost = button(orphan);
    EXPECT_EQ(lost->powerupAsset(), nullptr);
    lost->setEnabled(false);
    lost->update(0.0f);
    EXPECT_FALSE(lost->isEnabled());
    EXPECT_EQ(text(lost->amountLabel()), "0");
    EXPECT_TRUE(RZPSettingsController::shared()->refillTimers().empty());
}

// A scene screen that records the power-ups it is given.
class RecordingSceneScreen : public RZPScreenScene {
public:
    // Records the call instead of running the power-up, so the test sees which asset and which
    // layering flag a press hands over.
    void activatePowerup(RZModelAssetPowerup* powerup, bool aboveCharacter) override
    {
        activations.push_back({powerup, aboveCharacter});
    }
    std::vector<std::pair<RZModelAssetPowerup*, bool>> activations;
};

TEST_F(RZPObjectButtonPowerupTest, APressSpendsOneUnitOnTheRunningSceneAndStartsTheRefill)
{
    RZModelScreen* screenModel = makeScreenModel("RZPScreenPowerups");
    RZModelObjectButtonPowerup* model = buttonModel(5.0f, screenModel);
    // kAboveCharacter arrives as the second, true argument of activatePowerup.
    playertest::setEnum(model, "Layering", "kAboveCharacter");
    RZPSettingsController* settings = RZPSettingsController::shared();
    settings->setPowerupInventoryAmount(powerup, 3);

    auto* screen = new RecordingSceneScreen();
    ASSERT_TRUE(screen->load("RZPScreenPowerups"));
    ASSERT_TRUE(screen->init());
    GEScene* scene = GEScene::create();
    scene->addChild(screen);
    // The scene now holds the screen; the test keeps only a plain pointer.
    screen->release();
    runScene(scene);
    auto* made = static_cast<RZPObjectButtonPowerup*>(screen->getButton(std::to_string(powerup->id())));
    ASSERT_NE(made, nullptr);
    // Full at the start: no refill yet.
    EXPECT_TRUE(settings->refillTimers().empty());

    // One tap gives one activation, spends one unit (3 to 2), and, since the stock is now below
    // its maximum, starts the refill timer.
    screentest::tap(screentest::centreOf(made));
    ASSERT_EQ(screen->activations.size(), 1u);
    EXPECT_EQ(screen->activations[0].first, powerup);
    EXPECT_TRUE(screen->activations[0].second);
    EXPECT_EQ(settings->powerupInventoryAmount(powerup), 2);
    EXPECT_EQ(settings->refillTimers().count(powerup->id()), 1u);

    // Spent: a press after the cooldown activates nothing and spends nothing.
    settings->setPowerupInventoryAmount(powerup, 0);
    // 2 s passes the 1.5 s cooldown and the button is enabled again, so the refusal below comes
    // from the empty stock alone.
    made->update(2.0f);
    made->setEnabled(true);
    screen->powerupButtonAction(made);
    EXPECT_EQ(screen->activations.size(), 1u);
    EXPECT_EQ(settings->powerupInventoryAmount(powerup), 0);
}

} // namespace
