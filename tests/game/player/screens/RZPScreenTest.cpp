/*
 * Tests for RZPScreen, the player's screen node: it loads a screen model by name, builds one node
 * per child model, and keeps a map from models to nodes. TestScreen wraps loading and initialising
 * into one factory and counts back-key presses. The fixture's shared model controller, settings
 * controller and recording ad adapters carry state between the calls within a test. The tests
 * cover button building, off-screen and sprite warnings, ad frequency counters kept in the model,
 * scene switching and overlays, deleting objects, coin powerups and key handling.
 */
#include "game/player/screens/RZPScreen.h"

#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEMenu.h"
#include "engine/nodes/GEScene.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GESpriteFrameCache.h"
#include "engine/render/GETexture2D.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/interface/RZModelObjectBackground.h"
#include "game/model/interface/RZModelObjectButton.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/media/RZModelSprite.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/interface/RZPObjectButton.h"
#include "game/player/objects/interface/RZPObjectButtonFacebook.h"
#include "game/player/objects/interface/RZPObjectButtonPowerup.h"
#include "game/player/objects/interface/RZPObjectButtonPurchase.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ge;
using playertest::makeButtonModel;
using playertest::makeScreenModel;

namespace {

// A screen that records its back key.
class TestScreen : public RZPScreen {
public:
    // Loads the model before calling init, because init builds on what load produced; pass false
    // to inspect loading alone, leaving initialised false.
    static TestScreen* make(const std::string& modelName, bool initialise = true)
    {
        auto* screen = new TestScreen();
        // load's result is kept in the field rather than asserted here, so tests of a missing
        // model can still get a screen back.
        screen->loaded = screen->load(modelName);
        if (initialise)
            screen->initialised = screen->init();
        // The returned screen is autoreleased, so it lives only as long as the current pool unless
        // a scene or parent screen adds it.
        screen->autorelease();
        return screen;
    }
    // Replaces the screen's own back handling with a counter, so the key test can see whether
    // onKeyUp reached it.
    void keyBackClicked() override { backClicks++; }

    bool loaded = false;
    bool initialised = false;
    int backClicks = 0;
};

// Builds on playertest::PlayerTest, which supplies the recording ad adapters, the director,
// runScene and frame used below.
class RZPScreenTest : public playertest::PlayerTest {
protected:
    // A screen model with one plain button, so that it loads.
    RZModelScreen* screenWithButton(const std::string& name, const std::string& action = "kSomething")
    {
        RZModelScreen* model = makeScreenModel(name);
        // The single button is placed at (10, 10), inside the screen, so it adds no off-screen
        // warning.
        makeButtonModel("RZModelObjectButton", action, GEPoint(10.0f, 10.0f), model);
        return model;
    }
};

// Made without init: only load runs, and it fails because no model of that name exists.
TEST_F(RZPScreenTest, AMissingScreenModelIsMadeUnderTheNameAndLoadsNothing)
{
    TestScreen* screen = TestScreen::make("RZPScreenNowhere", false);
    EXPECT_FALSE(screen->loaded);
    ASSERT_NE(screen->screenModel(), nullptr);
    EXPECT_EQ(screen->screenModel()->name().m_sString, "RZPScreenNowhere");
    // A failed load leaves the interface layer unmade.
    EXPECT_EQ(screen->uiLayer(), nullptr);

    GEArray* screens = RZModelController::shared()->getModelArray("RZModelScreen");
    ASSERT_NE(screens, nullptr);
    // A count of exactly one shows the missing name added one screen model to the controller's
    // registry.
    ASSERT_EQ(screens->count(), 1u);
    // The next screen of that name finds the same model instead of making another.
    TestScreen* again = TestScreen::make("RZPScreenNowhere", false);
    EXPECT_EQ(again->screenModel(), screen->screenModel());
    EXPECT_EQ(screens->count(), 1u);
}

TEST_F(RZPScreenTest, EachButtonModelBecomesItsButtonClassAloneInAMenu)
{
    struct Case {
        const char* modelClass;
        const std::type_info& buttonClass;
    };
    // typeid values let the loop check each node's exact dynamic class, not just that it derives
    // from RZPObjectButton.
    const Case cases[] = {
        {"RZModelObjectButton", typeid(RZPObjectButton)},
        {"RZModelObjectButtonPowerup", typeid(RZPObjectButtonPowerup)},
        {"RZModelObjectButtonPurchase", typeid(RZPObjectButtonPurchase)},
        {"RZModelObjectButtonFacebook", typeid(RZPObjectButtonFacebook)},
    };
    RZModelScreen* model = makeScreenModel("RZPScreenButtons");
    std::vector<RZModelObjectButton*> buttons;
    // z starts at 3 and rises per button, giving x positions 103 to 106 and z depths 3 to 6, so
    // each menu's z order can be told apart.
    int z = 3;
    for (const Case& test : cases) {
        RZModelObjectButton* button = makeButtonModel(test.modelClass, std::string("key") + test.modelClass,
                                                      GEPoint(100.0f + z, 200.0f), model);
        // Each button gets the same scale and rotation, so every case can be checked against the
        // same 2, 0.5 and 30.
        playertest::setBoolean(button, "Stick To Edge", false);
        playertest::setPoint(button, "Scale", GEPoint(2.0f, 0.5f));
        playertest::setFloat(button, "Rotation", 30.0f);
        button->setZDepth(z++);
        buttons.push_back(button);
    }
    // A child of a class that makes no node is skipped.
    auto* background = new RZModelObjectBackground();
    model->children()->addObject(background);
    // The model's children array now holds the background; the test drops its own reference from
    // new.
    background->release();

    TestScreen* screen = TestScreen::make("RZPScreenButtons");
    ASSERT_TRUE(screen->loaded);
    ASSERT_TRUE(screen->initialised);
    ASSERT_NE(screen->uiLayer(), nullptr);
    EXPECT_EQ(screen->uiLayer()->getParent(), screen);
    EXPECT_EQ(screen->uiLayer()->getZOrder(), RZPScreen::kUiLayerZOrder);
    // Four entries: one per button, none for the background.
    ASSERT_EQ(screen->nodeMap().size(), 4u);
    EXPECT_EQ(screen->nodeForModel(background), nullptr);

    for (size_t i = 0; i < buttons.size(); i++) {
        SCOPED_TRACE(cases[i].modelClass);
        RZModelObjectButton* buttonModel = buttons[i];
        // nodeMap keeps the order of the model's children, so entry i belongs to button i.
        EXPECT_EQ(screen->nodeMap()[i].first, buttonModel);
        GENode* node = screen->nodeForModel(buttonModel);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(typeid(*node), cases[i].buttonClass);
        auto* button = static_cast<RZPObjectButton*>(node);
        EXPECT_EQ(button->getUserObject(), buttonModel);
        // x is compared with the model's own position at time 0 rather than a literal, while y
        // must stay exactly 200.
        EXPECT_EQ(button->getPosition().x, buttonModel->position(0.0f).x);
        EXPECT_EQ(button->getPosition().y, 200.0f);
        EXPECT_EQ(button->getScaleX(), 2.0f);
        EXPECT_EQ(button->getScaleY(), 0.5f);
        EXPECT_EQ(button->getRotation(), 30.0f);
        // Without a sprite container: a plain 100 x 100 image and no others.
        ASSERT_NE(button->getNormalImage(), nullptr);
        EXPECT_EQ(button->getNormalImage()->getContentSize().width, 100.0f);
        EXPECT_EQ(button->getNormalImage()->getContentSize().height, 100.0f);
        EXPECT_EQ(button->getSelectedImage(), nullptr);
        EXPECT_EQ(button->getDisabledImage(), nullptr);

        // Each button sits alone in its own menu, tagged kButtonMenuTag and parented to the
        // interface layer.
        auto* menu = geDynamicCast<GEMenu>(button->getParent());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getTag(), RZPScreen::kButtonMenuTag);
        EXPECT_EQ(menu->getChildrenCount(), 1u);
        EXPECT_EQ(menu->getParent(), screen->uiLayer());
        // The menu, not the button, carries the model's z depth (3 to 6 here).
        EXPECT_EQ(menu->getZOrder(), buttonModel->zDepth());
        EXPECT_EQ(menu->getPosition().x, 0.0f);
        EXPECT_EQ(menu->getAnchorPoint().x, 0.0f);
        // Touch swallowing is on unless the model's "Block Touch" is turned off, as the getButton
        // test shows.
        EXPECT_TRUE(menu->isSwallowsTouches());
        EXPECT_EQ(screen->getButton(std::string("key") + cases[i].modelClass), button);
    }
}

using testsupport::occurrences;

// The screen is 1136 x 640: (10, 10) lies inside, (1200, 340) lies past the right edge and (568,
// -40) lies below the bottom.
TEST_F(RZPScreenTest, AnElementPlacedOffTheScreenIsLoggedOncePerModel)
{
    RZModelScreen* model = makeScreenModel("RZPScreenOff");
    makeButtonModel("RZModelObjectButton", "kInside", GEPoint(10.0f, 10.0f), model);
    RZModelObjectButton* right = makeButtonModel("RZModelObjectButton", "kRight", GEPoint(1200.0f, 340.0f), model);
    RZModelObjectButton* below = makeButtonModel("RZModelObjectButton", "kBelow", GEPoint(568.0f, -40.0f), model);
    // A title that slides in from above the screen along its curve is where it should be.
    RZModelObjectButton* sliding = makeButtonModel("RZModelObjectButton", "kSliding", GEPoint(568.0f, 700.0f), model);
    // Curve points are stored as "{x,y}" strings in an array under "points", the form
    // initWithDictionary reads.
    GEArray* slide = GEArray::create();
    for (const char* point : {"{0,260}", "{0,173}", "{1,0}", "{87,0}"})
        slide->addObject(GEString::create(point));
    GEDictionary* curve = GEDictionary::create();
    curve->setObject(slide, "points");
    GEDictionary* position = GEDictionary::create();
    position->setObject(GEString::create("{568,700}"), "value");
    position->setObject(curve, "animationCurveY");
    playertest::attribute<RZPAttributePoint>(sliding, "Position")->initWithDictionary(position);
    // Guards the test's premise: without the curve this button would count as off-screen.
    ASSERT_GT(sliding->position(0.0f).y, 640.0f);

    testsupport::LogCapture log;
    // The screen is made again each time it shows.
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(TestScreen::make("RZPScreenOff")->loaded);
    const std::string out = log.out();
    // Two warnings in all: one for the right button and one for the lower one; the inside and
    // sliding buttons add none.
    EXPECT_EQ(occurrences(out, "lies off the 1136 x 640 screen: it is not seen"), 2u) << out;
    EXPECT_EQ(occurrences(out, "[RZPScreen] " + right->logName() + " \"Untitled\": its position (1200, 340) lies "
                                                               "off the 1136 x 640 screen"),
              1u)
        << out;
    EXPECT_EQ(occurrences(out, below->logName() + " \"Untitled\": its position (568, -40)"), 1u) << out;
}

// "Lost" has no frame in the cache, "Wide" has a 100 x 20 frame on a 64 x 32 sheet, and "Fits"
// fills the sheet exactly.
TEST_F(RZPScreenTest, ASpriteWithoutAFrameOrLargerThanItsSheetIsLoggedOncePerModel)
{
    auto* missing = new RZModelSprite("Lost");
    missing->autorelease();
    auto* large = new RZModelSprite("Wide");
    large->autorelease();
    auto* fitting = new RZModelSprite("Fits");
    fitting->autorelease();

    // A sheet of 64 x 32 pixels: one frame inside it, one reaching 36 pixels beyond its right edge.
    std::vector<unsigned char> pixels(64 * 32 * 4, 255);
    auto* sheet = new GETexture2D();
    ASSERT_TRUE(sheet->initWithData(pixels.data(), kGETexture2DPixelFormat_RGBA8888, 64, 32, GESize(64.0f, 32.0f)));
    GESpriteFrameCache* frames = GESpriteFrameCache::sharedSpriteFrameCache();
    // Frames are looked up by "RZModelSprite_ID" followed by the sprite's numeric id, so the test
    // registers them under that name.
    auto frameName = [](RZModelSprite* sprite) { return "RZModelSprite_ID" + std::to_string(int(sprite->id())); };
    frames->addSpriteFrame(GESpriteFrame::createWithTexture(sheet, GERect(0.0f, 0.0f, 100.0f, 20.0f)),
                           frameName(large).c_str());
    frames->addSpriteFrame(GESpriteFrame::createWithTexture(sheet, GERect(0.0f, 0.0f, 64.0f, 32.0f)),
                           frameName(fitting).c_str());
    sheet->release();

    testsupport::LogCapture log;
    for (int i = 0; i < 3; i++) {
        // Each sprite is asked three times; only the first failure per sprite may be logged.
        EXPECT_EQ(missing->getSprite(), nullptr);
        EXPECT_NE(large->getSprite(), nullptr);
        EXPECT_NE(fitting->getSprite(), nullptr);
    }
    const std::string out = log.out();
    // Exactly two sprite warnings: the missing frame and the oversized one; the fitting sprite
    // logs nothing.
    EXPECT_EQ(occurrences(out, "[RZModelSprite] "), 2u) << out;
    EXPECT_EQ(occurrences(out, "[RZModelSprite] " + missing->logName() + " \"Lost\": no frame \"" + frameName(missing) +
                               "\" in the loaded atlases"),
              1u)
        << out;
    EXPECT_EQ(occurrences(out, "[RZModelSprite] " + large->logName() +
                               " \"Wide\": its picture of 100 x 20 pixels does not fit its atlas sheet of 64 x 32 "
                               "pixels"),
              1u)
        << out;
    // Empties the shared frame cache so these frames do not carry over to later tests.
    GESpriteFrameCache::purgeSharedSpriteFrameCache();
}

TEST_F(RZPScreenTest, GetButtonAnswersTheFirstButtonOfTheKeyOrNull)
{
    RZModelScreen* model = makeScreenModel("RZPScreenKeys");
    RZModelObjectButton* first = makeButtonModel("RZModelObjectButton", "kStartButton", GEPoint(1, 1), model);
    // A second button with the same key; getButton must still return the first one.
    makeButtonModel("RZModelObjectButton", "kStartButton", GEPoint(2, 2), model);
    RZModelObjectButton* other = makeButtonModel("RZModelObjectButton", "kBackButton", GEPoint(3, 3), model);
    // With "Block Touch" off, this button's menu does not swallow touches.
    playertest::setBoolean(other, "Block Touch", false);
    TestScreen* screen = TestScreen::make("RZPScreenKeys");

    EXPECT_EQ(screen->getButton("kStartButton"), screen->nodeForModel(first));
    EXPECT_EQ(screen->getButton("kBackButton"), screen->nodeForModel(other));
    EXPECT_FALSE(static_cast<GEMenu*>(screen->getButton("kBackButton")->getParent())->isSwallowsTouches());
    // An unknown key yields null.
    EXPECT_EQ(screen->getButton("kNoSuchButton"), nullptr);
}

TEST_F(RZPScreenTest, TheSoundButtonsShowTheSwitchThatApplies)
{
    RZModelScreen* model = makeScreenModel("RZPScreenSound");
    makeButtonModel("RZModelObjectButton", "kSoundOff", GEPoint(1, 1), model);
    makeButtonModel("RZModelObjectButton", "kSoundOn", GEPoint(2, 2), model);
    RZPSettingsController* settings = RZPSettingsController::shared();
    // Runs the same checks with sound on and then muted, setting the flag before the screen is
    // made because the screen reads it while building.
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "sound on");
        settings->setMuteSound(muted);
        TestScreen* screen = TestScreen::make("RZPScreenSound");
        RZPObjectButton* off = screen->getButton("kSoundOff");
        RZPObjectButton* on = screen->getButton("kSoundOn");
        ASSERT_NE(off, nullptr);
        ASSERT_NE(on, nullptr);
        // Only the button whose action applies is visible: "Sound Off" while sound plays, "Sound
        // On" while muted.
        EXPECT_EQ(off->isVisible(), !muted);
        EXPECT_EQ(on->isVisible(), muted);

        // The bound actions switch the sound and swap the buttons.
        if (muted)
            on->activate();
        else
            off->activate();
        // Activating the visible button flips the mute setting and swaps which button shows.
        EXPECT_EQ(settings->isMuteSound(), !muted);
        EXPECT_EQ(off->isVisible(), muted);
        EXPECT_EQ(on->isVisible(), !muted);
    }
}

// With a banner frequency of 2, the banner shows on every second showing.
TEST_F(RZPScreenTest, ABannerShowsOnEveryNthShowingCountedInTheModel)
{
    RZModelScreen* model = screenWithButton("RZPScreenBanner");
    playertest::setEnum(model, "Ad Banner", "kiAd");
    playertest::setEnum(model, "Ad Interstitial", "kNoAds");
    playertest::setFloat(model, "Ad Banner Freq.", 2.0f);

    std::vector<int> shownAt;
    for (int showing = 1; showing <= 6; showing++) {
        // A new screen instance each time: the counter lives in the model.
        TestScreen* screen = TestScreen::make("RZPScreenBanner");
        // A showBanner count above the number recorded so far means this showing added a call.
        if (adapters["RZAdIAd"].count("showBanner") > int(shownAt.size()))
            shownAt.push_back(showing);
        // Leaving the screen hides its ads.
        screen->hideAds();
    }
    // Shows 2, 4 and 6 out of six, and the counter is back at 0 after the sixth, since it resets
    // whenever the ad shows.
    EXPECT_EQ(shownAt, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(model->bannerVisitCounter, 0);
}

TEST_F(RZPScreenTest, AnInterstitialHidesTheInterfaceForHalfASecondButNotForNoAds)
{
    RZModelScreen* model = screenWithButton("RZPScreenInterstitial");
    playertest::setEnum(model, "Ad Banner", "kNoAds");
    playertest::setEnum(model, "Ad Interstitial", "kiAd");
    // A frequency of 1 shows the interstitial on the first showing.
    playertest::setFloat(model, "Ad Interstitials Freq.", 1.0f);

    TestScreen* screen = TestScreen::make("RZPScreenInterstitial");
    EXPECT_EQ(adapters["RZAdIAd"].count("showInterstitial"), 1);
    EXPECT_FALSE(screen->uiLayer()->isVisible());
    EXPECT_TRUE(screen->isUiHidden());
    // After 0.4 seconds of updates the interface is still hidden.
    for (int i = 0; i < 4; i++)
        screen->update(0.1f);
    EXPECT_FALSE(screen->uiLayer()->isVisible());
    // After 0.7 seconds it is back, so the hiding ends between 0.4 and 0.7 seconds.
    for (int i = 0; i < 3; i++)
        screen->update(0.1f);
    EXPECT_TRUE(screen->uiLayer()->isVisible());
    EXPECT_FALSE(screen->isUiHidden());

    // "kNoAds" still resets the counter and reaches the controller, but hides nothing.
    testsupport::LogCapture log;
    playertest::setEnum(model, "Ad Interstitial", "kNoAds");
    // A counter of 5 before loading shows that "kNoAds" still clears it to 0.
    model->interstitialVisitCounter = 5;
    TestScreen* quiet = TestScreen::make("RZPScreenInterstitial");
    EXPECT_EQ(model->interstitialVisitCounter, 0);
    EXPECT_TRUE(quiet->uiLayer()->isVisible());
    // The request still reaches the ad controller, which only logs it.
    EXPECT_NE(log.out().find("[RZAdController] show interstitial for kNoAds"), std::string::npos);
}

TEST_F(RZPScreenTest, RemovedAdsShowNothing)
{
    RZModelScreen* model = screenWithButton("RZPScreenNoAds");
    playertest::setEnum(model, "Ad Banner", "kiAd");
    playertest::setEnum(model, "Ad Interstitial", "kiAd");
    // With ads removed no adapter is called, the interface stays visible and the banner counter
    // does not advance.
    RZPSettingsController::shared()->setRemoveAds(true);
    TestScreen* screen = TestScreen::make("RZPScreenNoAds");
    EXPECT_TRUE(adapters["RZAdIAd"].calls.empty());
    EXPECT_TRUE(screen->uiLayer()->isVisible());
    EXPECT_EQ(model->bannerVisitCounter, 0);
}

TEST_F(RZPScreenTest, DeleteObjectTakesTheModelsNodeAway)
{
    RZModelScreen* model = makeScreenModel("RZPScreenDelete");
    RZModelObjectButton* kept = makeButtonModel("RZModelObjectButton", "kKept", GEPoint(1, 1), model);
    RZModelObjectButton* gone = makeButtonModel("RZModelObjectButton", "kGone", GEPoint(2, 2), model);
    TestScreen* screen = TestScreen::make("RZPScreenDelete");
    GENode* node = screen->nodeForModel(gone);
    ASSERT_NE(node, nullptr);
    // The test retains the node so it can check its parent after deleteObject detaches it.
    node->retain();

    // Removing the model's node also drops its nodeMap entry, so getButton no longer finds its
    // key.
    screen->deleteObject(gone);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(screen->nodeForModel(gone), nullptr);
    EXPECT_EQ(screen->getButton("kGone"), nullptr);
    EXPECT_NE(screen->nodeForModel(kept), nullptr);
    EXPECT_EQ(screen->nodeMap().size(), 1u);
    node->release();
    // A model the screen does not show changes nothing.
    screen->deleteObject(gone);
    screen->deleteObject(nullptr);
    EXPECT_EQ(screen->nodeMap().size(), 1u);
}

TEST_F(RZPScreenTest, TheRunningScreenIsTheRunningScenesFirstChild)
{
    // With no scene running there is no running screen.
    EXPECT_EQ(RZPScreen::getRunningScreen(), nullptr);
    screenWithButton("RZPScreenRunning");
    GEScene* scene = GEScene::create();
    TestScreen* screen = TestScreen::make("RZPScreenRunning");
    scene->addChild(screen);
    runScene(scene);
    // The running screen is the running scene's first child, provided that child is a screen.
    EXPECT_EQ(RZPScreen::getRunningScreen(), screen);

    // A scene whose first child is no screen has no running screen.
    GEScene* other = GEScene::create();
    // A plain node comes first here, so the screen after it does not count.
    other->addChild(GENode::create());
    other->addChild(TestScreen::make("RZPScreenRunning"));
    screen->switchToScene(other);
    // One frame lets the director carry out the switch requested above.
    frame();
    EXPECT_EQ(director->getRunningScene(), other);
    EXPECT_EQ(RZPScreen::getRunningScreen(), nullptr);
}

TEST_F(RZPScreenTest, SwitchingScenesHidesTheAdsAndIgnoresNull)
{
    RZModelScreen* model = screenWithButton("RZPScreenSwitch");
    playertest::setEnum(model, "Ad Banner", "kiAd");
    GEScene* scene = GEScene::create();
    TestScreen* screen = TestScreen::make("RZPScreenSwitch");
    scene->addChild(screen);
    runScene(scene);
    ASSERT_EQ(adapters["RZAdIAd"].count("showBanner"), 1);

    // A null scene is ignored: nothing is queued and the banner stays up.
    screen->switchToScene(nullptr);
    EXPECT_EQ(director->getNextScene(), nullptr);
    EXPECT_EQ(adapters["RZAdIAd"].count("hideBanner"), 0);

    GEScene* next = GEScene::create();
    screen->switchToScene(next);
    EXPECT_EQ(director->getNextScene(), next);
    // A real switch queues the scene and hides the banner once.
    EXPECT_EQ(adapters["RZAdIAd"].count("hideBanner"), 1);
}

TEST_F(RZPScreenTest, ASceneDroppedByALaterSwitchInTheSameFrameIsCleanedUp)
{
    screenWithButton("RZPScreenFrom");
    screenWithButton("RZPScreenTo");
    GEScene* scene = GEScene::create();
    TestScreen* screen = TestScreen::make("RZPScreenFrom");
    scene->addChild(screen);
    runScene(scene);

    // Two buttons released in one touch batch both switch: the screens of the first scene were
    // made and scheduled, as every screen's init does, but that scene never runs.
    GEScene* dropped = GEScene::create();
    // This screen is scheduled by hand, the way init schedules a screen whose scene would have
    // run.
    TestScreen* droppedScreen = TestScreen::make("RZPScreenTo");
    droppedScreen->scheduleUpdate();
    dropped->addChild(droppedScreen);
    // An extra reference lets the test read the retain count after the scene is dropped.
    droppedScreen->retain();
    screen->switchToScene(dropped);
    GEScene* kept = GEScene::create();
    kept->addChild(TestScreen::make("RZPScreenTo"));
    // A second switch in the same frame replaces the pending scene; the first is never run.
    screen->switchToScene(kept);
    // Asking again for the pending scene changes nothing.
    screen->switchToScene(kept);
    // Two frames let the director start the kept scene and release the dropped one.
    frame();
    frame();
    EXPECT_EQ(director->getRunningScene(), kept);
    // Only the test's own reference is left: no timer keeps the dropped screen.
    EXPECT_EQ(droppedScreen->retainCount(), 1u);
    droppedScreen->release();
}

TEST_F(RZPScreenTest, AnOverlayHidesTheParentsInterfaceAndGivesItBackOnItsBackAction)
{
    RZModelScreen* parentModel = screenWithButton("RZPScreenParent");
    playertest::setEnum(parentModel, "Ad Banner", "kiAd");
    RZModelScreen* childModel = screenWithButton("RZPScreenOverlay");
    playertest::setEnum(childModel, "Ad Banner", "kNoAds");

    GEScene* scene = GEScene::create();
    TestScreen* parent = TestScreen::make("RZPScreenParent");
    scene->addChild(parent);
    runScene(scene);
    ASSERT_EQ(adapters["RZAdIAd"].count("showBanner"), 1);

    TestScreen* overlay = TestScreen::make("RZPScreenOverlay");
    overlay->setZOrder(3000);
    overlay->setTag(RZPScreen::kPauseTag);
    // Adding an overlay with no banner hides the parent's banner and the parent's interface layer,
    // while keeping the overlay's own tag and z order.
    parent->addChildScreen(overlay);
    // The overlay shows no banner: the parent's goes; its interface hides ("Autohide UI").
    EXPECT_EQ(adapters["RZAdIAd"].count("hideBanner"), 1);
    EXPECT_FALSE(parent->uiLayer()->isVisible());
    EXPECT_EQ(overlay->getParent(), parent);
    EXPECT_EQ(parent->getChildByTag(RZPScreen::kPauseTag), overlay);
    EXPECT_EQ(overlay->getZOrder(), 3000);

    // The overlay's default back action removes it from the parent and gives the parent its
    // interface back.
    overlay->defaultBackActionHandler(nullptr);
    EXPECT_EQ(parent->getChildByTag(RZPScreen::kPauseTag), nullptr);
    EXPECT_TRUE(parent->uiLayer()->isVisible());
    // The parent ran its ad policy again (its banner frequency is 1).
    EXPECT_EQ(adapters["RZAdIAd"].count("showBanner"), 2);
}

TEST_F(RZPScreenTest, ACoinPowerupPaysItsRewardAndSavesOthersDoNothing)
{
    screenWithButton("RZPScreenCoins");
    TestScreen* screen = TestScreen::make("RZPScreenCoins");
    auto* coin = new RZModelAssetPowerup();
    playertest::setEnum(coin, "Powerup Type", "kPowerupCoin");
    playertest::setFloat(coin, "Reward", 5.0f);
    auto* magnet = new RZModelAssetPowerup();
    playertest::setEnum(magnet, "Powerup Type", "kPowerupMagnet");
    playertest::setFloat(magnet, "Reward", 7.0f);
    RZPSettingsController* settings = RZPSettingsController::shared();
    settings->setCoins(10);

    // A coin powerup adds its reward to the coins: 10 + 5 = 15.
    screen->activatePowerup(coin, false);
    EXPECT_EQ(settings->coins(), 15);
    // The new total is also written to user defaults under "RZP_Coins".
    EXPECT_EQ(GEUserDefault::sharedUserDefault()->getIntegerForKey("RZP_Coins"), 15);
    // A magnet powerup and a null powerup leave the coins at 15.
    screen->activatePowerup(magnet, true);
    screen->activatePowerup(nullptr, true);
    EXPECT_EQ(settings->coins(), 15);
    coin->release();
    magnet->release();
}

TEST_F(RZPScreenTest, OnlyTheBackKeyRunsTheBackAction)
{
    screenWithButton("RZPScreenKeysUp");
    TestScreen* screen = TestScreen::make("RZPScreenKeysUp");
    // None of these key codes reaches keyBackClicked.
    for (int key : {19, 23, 82, 3})
        screen->onKeyUp(key);
    EXPECT_EQ(screen->backClicks, 0);
    // Key code 4 alone runs the back action.
    screen->onKeyUp(4);
    EXPECT_EQ(screen->backClicks, 1);
}

} // namespace
