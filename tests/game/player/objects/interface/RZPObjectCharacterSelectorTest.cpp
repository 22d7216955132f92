// The character selector in a running scene, driven by real touches through the view and by
// frames: settling, taps, dragging and flinging, prices and the unlock button, unlocking with
// coins (once), the suggestion, the selection handed to the settings and saved with them, bad
// stored selections and spreads, and the touch registration that leaves with the selector.
#include "game/player/objects/interface/RZPObjectCharacterSelector.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEMenuItem.h"
#include "engine/nodes/GEScene.h"
#include "engine/nodes/GETouchDispatcher.h"
#include "engine/render/GELabelBMFont.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/components/RZModelComponentCharacterIcon.h"
#include "game/model/interface/RZModelObjectCharacterSelector.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/RZPAnimationObject.h"
#include "host/storage/UserDefaultsStore.h"
#include "tests/game/player/ScreenTestSupport.h"
#include "tests/game/player/objects/SceneryTestSupport.h"

using namespace ge;
using playertest::setFloat;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const GEPoint kCentre(568.0f, 320.0f);

struct Character {
    const char* name;
    float price;
    bool lockedIcon;
};

class RZPObjectCharacterSelectorTest : public scenerytest::ComponentTest {
protected:
    void SetUp() override
    {
        ComponentTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The progress of this test only: a store read from this test's documents folder.
        relaunchStore();
        scene = GEScene::create();
        scene->retain();
        runScene(scene);
        screentest::installFixtureFont(root.str());
    }

    void TearDown() override
    {
        GE_SAFE_RELEASE_NULL(scene);
        ComponentTest::TearDown();
        host::UserDefaultsStore::resetStandard();
    }

    // What the next launch finds: the store read again from its file, and a loaded controller.
    static void relaunchStore()
    {
        GEUserDefault::purgeSharedUserDefault();
        host::UserDefaultsStore::resetStandard();
        RZPSettingsController::resetShared();
        RZPSettingsController::shared()->load();
    }

    // Registers the characters in order (the first is unlocked by every fresh progress).
    void makeCharacters(std::initializer_list<Character> characters)
    {
        for (const Character& character : characters) {
            RZModelAssetCharacter* asset = characterAsset(simpleAnimation(), nullptr);
            asset->setName(character.name);
            setFloat(asset, "Price", character.price);
            if (character.lockedIcon) {
                auto* icons = new RZModelComponentCharacterIcon();
                RZModelController::shared()->addModel(icons);
                icons->autorelease();
                playertest::attribute<RZPAttributeAnimation>(icons, "Regular Icon")->setValue(simpleAnimation());
                playertest::attribute<RZPAttributeAnimation>(icons, "Locked Icon")->setValue(simpleAnimation());
                scenerytest::addComponents(asset, {icons});
            }
        }
    }

    // A selector of the spread at the centre of the screen, with its buttons, in the scene.
    RZPObjectCharacterSelector* makeSelector(float spread = 100.0f)
    {
        auto* model = new RZModelObjectCharacterSelector();
        RZModelController::shared()->addModel(model);
        model->autorelease();
        setFloat(model, "Spread", spread);
        model->setPosition(kCentre);
        // A touch area of 300 x 300 points.
        model->setScale(GEPoint(3.0f, 3.0f));
        scenerytest::connect(model, "Unlock Button", container());
        scenerytest::connect(model, "Unlock Suggestion", container());
        RZPObjectCharacterSelector* selector = RZPObjectCharacterSelector::create(model);
        EXPECT_NE(selector, nullptr);
        scene->addChild(selector);
        return selector;
    }

    // Labels, buttons and every character's regular icon are there (the locked icon where the
    // character has one).
    static ::testing::AssertionResult complete(RZPObjectCharacterSelector* selector)
    {
        if (!selector || !selector->priceLabel() || !selector->nameLabel() || !selector->unlockButton() ||
            !selector->suggestionButton())
            return ::testing::AssertionFailure() << "labels or buttons missing";
        for (const CharacterSelectorAnimation& icons : selector->icons())
            if (!icons.regularIcon)
                return ::testing::AssertionFailure() << "an icon is missing";
        return ::testing::AssertionSuccess();
    }

    static void frames(RZPObjectCharacterSelector* selector, int count)
    {
        for (int i = 0; i < count; i++)
            selector->update(kFrame);
    }

    static RZPSettingsController* settings() { return RZPSettingsController::shared(); }
    static bool unlocked(int index) { return settings()->isCharacterLocked(static_cast<unsigned int>(index)); }

    GEScene* scene = nullptr;
};

TEST_F(RZPObjectCharacterSelectorTest, TheCarouselSettlesWithTheSelectedCharacterInTheMiddle)
{
    makeCharacters({{"Ann", 0.0f, false}, {"Bob", 150.0f, false}, {"Cid", 500.0f, false}, {"Dee", 80.0f, false}});
    settings()->unlockCharacter(2);
    settings()->setSelectedCharacter(2);
    RZPObjectCharacterSelector* selector = makeSelector();
    ASSERT_TRUE(complete(selector));
    EXPECT_EQ(selector->selectedIndex(), 2);
    ASSERT_EQ(selector->icons().size(), 4u);
    frames(selector, 240);
    EXPECT_NEAR(selector->currentOffset(), -200.0f, 0.01f);
    EXPECT_NEAR(selector->icons()[2].regularIcon->getPositionX(), 0.0f, 0.01f);
    EXPECT_NEAR(selector->icons()[3].regularIcon->getPositionX(), 100.0f, 0.01f);
    EXPECT_STREQ(selector->nameLabel()->getString(), "Cid");
    // Unlocked: no price and no unlock button.
    EXPECT_FALSE(selector->priceLabel()->isVisible());
    EXPECT_FALSE(selector->unlockButton()->isVisible());
}

TEST_F(RZPObjectCharacterSelectorTest, ATapSelectsTheNeighbourItLandsOn)
{
    makeCharacters({{"Ann", 0.0f, false}, {"Bob", 150.0f, false}, {"Cid", 500.0f, false}});
    RZPObjectCharacterSelector* selector = makeSelector();
    ASSERT_TRUE(complete(selector));
    struct Tap {
        float x;
        int selected;
    };
    // Within half a spread of the middle nothing changes; beyond either end nothing either.
    for (const Tap& tap : {Tap{40.0f, 0}, Tap{60.0f, 1}, Tap{-40.0f, 1}, Tap{140.0f, 2}, Tap{60.0f, 2},
                           Tap{-60.0f, 1}, Tap{-140.0f, 0}, Tap{-60.0f, 0}}) {
        SCOPED_TRACE(tap.x);
        screentest::tap(GEPoint(kCentre.x + tap.x, kCentre.y));
        EXPECT_EQ(selector->selectedIndex(), tap.selected);
        frames(selector, 5);
    }
    // Bob is locked: showing him keeps Ann for play.
    EXPECT_EQ(settings()->selectedCharacter(), 0);
    screentest::tap(GEPoint(kCentre.x + 60.0f, kCentre.y));
    EXPECT_EQ(selector->selectedIndex(), 1);
    EXPECT_EQ(settings()->selectedCharacter(), 0);
    // A tap outside the touch area is no tap.
    screentest::tap(GEPoint(kCentre.x + 200.0f, kCentre.y));
    EXPECT_EQ(selector->selectedIndex(), 1);
}

TEST_F(RZPObjectCharacterSelectorTest, DraggingMovesTheCarouselAndAFlingSlowsFasterAtTheEnds)
{
    makeCharacters({{"A", 0.0f, false}, {"B", 0.0f, false}, {"C", 0.0f, false}, {"D", 0.0f, false}, {"E", 0.0f, false}});
    for (int i = 1; i < 5; i++)
        settings()->unlockCharacter(static_cast<unsigned int>(i));
    RZPObjectCharacterSelector* selector = makeSelector();
    ASSERT_TRUE(complete(selector));
    frames(selector, 30);

    // The finger moves left by 40 points a frame: 1.2 times that goes to the carousel.
    screentest::touchDown(kCentre);
    float x = kCentre.x;
    for (int i = 0; i < 6; i++) {
        x -= 40.0f;
        screentest::touchMove(GEPoint(x, kCentre.y));
        EXPECT_TRUE(selector->isDragging());
        EXPECT_NEAR(selector->velocity(), -48.0f, 0.2f);
        frames(selector, 1);
    }
    EXPECT_NEAR(selector->targetOffset(), -6.0f * 48.0f, 1.0f);
    // The icons that passed the middle were selected, and (unlocked) handed to the settings.
    EXPECT_GE(selector->selectedIndex(), 2);
    EXPECT_EQ(settings()->selectedCharacter(), selector->selectedIndex());

    // Lifted: a fling that slows by 0.94 a frame in the middle ...
    screentest::touchUp(GEPoint(x, kCentre.y));
    EXPECT_FALSE(selector->isDragging());
    ASSERT_LT(selector->selectedIndex(), 4);
    const float before = selector->velocity();
    frames(selector, 1);
    EXPECT_FLOAT_EQ(selector->velocity(), before * 0.94f);
    // ... and by 0.7 more at the last character, until it settles there.
    frames(selector, 200);
    EXPECT_EQ(selector->selectedIndex(), 4);
    EXPECT_NEAR(selector->currentOffset(), -400.0f, 0.5f);

    // A press stops a fling at once.
    screentest::touchDown(kCentre);
    EXPECT_EQ(selector->velocity(), 0.0f);
    screentest::touchUp(kCentre);
}

TEST_F(RZPObjectCharacterSelectorTest, AFlingIsDampedHarderAtEitherEnd)
{
    makeCharacters({{"A", 0.0f, false}, {"B", 0.0f, false}, {"C", 0.0f, false}});
    struct Case {
        int selected;
        float factor;
    };
    for (const Case& c : {Case{0, 0.94f * 0.7f}, Case{1, 0.94f}, Case{2, 0.94f * 0.7f}}) {
        SCOPED_TRACE(c.selected);
        settings()->setSelectedCharacter(c.selected);
        RZPObjectCharacterSelector* selector = makeSelector();
        ASSERT_TRUE(complete(selector));
        // A short drag inside the area, then the lift: the velocity of the last move flings.
        screentest::touchDown(kCentre);
        screentest::touchMove(GEPoint(kCentre.x + 10.0f, kCentre.y));
        screentest::touchUp(GEPoint(kCentre.x + 10.0f, kCentre.y));
        const float flung = selector->velocity();
        ASSERT_NEAR(flung, 12.0f, 0.1f);
        frames(selector, 1);
        EXPECT_FLOAT_EQ(selector->velocity(), flung * c.factor);
        selector->removeFromParent();
    }
}

TEST_F(RZPObjectCharacterSelectorTest, UnlockingSpendsTheCoinsOnceAndSelectsTheCharacter)
{
    makeCharacters({{"Ann", 0.0f, false}, {"Bob", 150.0f, true}});
    settings()->setCoins(100);
    RZPObjectCharacterSelector* selector = makeSelector();
    ASSERT_TRUE(complete(selector));
    screentest::tap(GEPoint(kCentre.x + 60.0f, kCentre.y));
    frames(selector, 1);
    ASSERT_EQ(selector->selectedIndex(), 1);
    EXPECT_TRUE(selector->priceLabel()->isVisible());
    EXPECT_STREQ(selector->priceLabel()->getString(), "150");
    EXPECT_TRUE(selector->unlockButton()->isVisible());
    ASSERT_NE(selector->icons()[1].lockedIcon, nullptr);
    EXPECT_TRUE(selector->icons()[1].lockedIcon->isVisible());
    EXPECT_FALSE(selector->icons()[1].regularIcon->isVisible());

    // Not enough coins: refused, nothing spent.
    {
        testsupport::LogCapture log;
        screentest::tap(screentest::centreOf(selector->unlockButton()));
        EXPECT_EQ(settings()->coins(), 100);
        EXPECT_FALSE(unlocked(1));
        EXPECT_NE(log.out().find("[Quorvel] - not enought coins to unlock\n"), std::string::npos);
    }

    // Enough: 150 spent, unlocked, selected for play, price and button gone.
    settings()->setCoins(200);
    screentest::tap(screentest::centreOf(selector->unlockButton()));
    EXPECT_EQ(settings()->coins(), 50);
    EXPECT_TRUE(unlocked(1));
    EXPECT_EQ(settings()->selectedCharacter(), 1);
    EXPECT_TRUE(selector->icons()[1].regularIcon->isVisible());
    EXPECT_FALSE(selector->icons()[1].lockedIcon->isVisible());
    frames(selector, 1);
    EXPECT_FALSE(selector->priceLabel()->isVisible());
    EXPECT_FALSE(selector->unlockButton()->isVisible());

    // Owned already: the action charges nothing again, however many coins there are.
    settings()->setCoins(500);
    selector->unlockButtonAction(nullptr);
    EXPECT_EQ(settings()->coins(), 500);
    EXPECT_EQ(settings()->selectedCharacter(), 1);
}

TEST_F(RZPObjectCharacterSelectorTest, TheSuggestionOffersAnAffordableLockedCharacterOnce)
{
    makeCharacters({{"Ann", 0.0f, false}, {"Bob", 150.0f, false}, {"Cid", 500.0f, false}, {"Dee", 80.0f, false}});
    settings()->setCoins(10);
    RZPObjectCharacterSelector* poor = makeSelector();
    ASSERT_TRUE(complete(poor));
    EXPECT_EQ(poor->suggestionIndex(), -1);
    frames(poor, 1);
    EXPECT_FALSE(poor->suggestionButton()->isVisible());
    poor->removeFromParent();

    settings()->setCoins(100);
    RZPObjectCharacterSelector* selector = makeSelector();
    ASSERT_TRUE(complete(selector));
    ASSERT_EQ(selector->suggestionIndex(), 3);
    frames(selector, 10);
    EXPECT_TRUE(selector->suggestionButton()->isVisible());
    // It pulses around 0.85 of its size.
    const float scale = selector->suggestionButton()->getScale();
    EXPECT_NEAR(scale, 0.85f + std::sin(3.0f * 10.0f * kFrame) / 20.0f, 1e-4);

    screentest::tap(screentest::centreOf(selector->suggestionButton()));
    EXPECT_EQ(selector->selectedIndex(), 3);
    EXPECT_TRUE(unlocked(3));
    EXPECT_EQ(settings()->coins(), 20);
    EXPECT_EQ(settings()->selectedCharacter(), 3);
    EXPECT_EQ(selector->suggestionIndex(), -1);
    frames(selector, 1);
    EXPECT_FALSE(selector->suggestionButton()->isVisible());
    // The carousel slides to it.
    frames(selector, 240);
    EXPECT_NEAR(selector->currentOffset(), -300.0f, 0.01f);
}

TEST_F(RZPObjectCharacterSelectorTest, TheSelectionIsSavedWithTheProgress)
{
    makeCharacters({{"Ann", 0.0f, false}, {"Bob", 50.0f, false}});
    settings()->setCoins(60);
    RZPObjectCharacterSelector* selector = makeSelector();
    ASSERT_TRUE(complete(selector));
    screentest::tap(GEPoint(kCentre.x + 60.0f, kCentre.y));
    screentest::tap(screentest::centreOf(selector->unlockButton()));
    ASSERT_EQ(settings()->selectedCharacter(), 1);
    settings()->save();

    // The next launch reads them back from the file.
    relaunchStore();
    EXPECT_EQ(settings()->selectedCharacter(), 1);
    EXPECT_TRUE(unlocked(1));
    EXPECT_EQ(settings()->coins(), 10);
}

TEST_F(RZPObjectCharacterSelectorTest, StoredSelectionsOutsideTheCharactersAreClamped)
{
    makeCharacters({{"Ann", 0.0f, false}, {"Bob", 0.0f, false}, {"Cid", 0.0f, false}});
    for (const auto& [stored, shown] : {std::pair{-5, 0}, std::pair{7, 2}, std::pair{1, 1}}) {
        SCOPED_TRACE(stored);
        settings()->setSelectedCharacter(stored);
        testsupport::LogCapture log;
        RZPObjectCharacterSelector* selector = makeSelector();
        ASSERT_TRUE(complete(selector));
        EXPECT_EQ(selector->selectedIndex(), shown);
        // A stored selection the game does not have is said once, when the selector is made.
        const std::string line = "[RZPObjectCharacterSelector] selected character " + std::to_string(stored) +
                                 " unknown among 3 characters: character " + std::to_string(shown) + " shown";
        EXPECT_EQ(log.out().find(line) != std::string::npos, stored != shown) << log.out();
        frames(selector, 240);
        EXPECT_NEAR(selector->currentOffset(), -100.0f * static_cast<float>(shown), 0.01f);
        selector->removeFromParent();
    }
}

TEST_F(RZPObjectCharacterSelectorTest, ASpreadOfZeroSelectsNothingByTappingAndStaysPut)
{
    makeCharacters({{"Ann", 0.0f, false}, {"Bob", 0.0f, false}});
    RZPObjectCharacterSelector* selector = makeSelector(0.0f);
    ASSERT_TRUE(complete(selector));
    for (float x : {-100.0f, -1.0f, 0.0f, 1.0f, 100.0f})
        screentest::tap(GEPoint(kCentre.x + x, kCentre.y));
    EXPECT_EQ(selector->selectedIndex(), 0);
    screentest::touchDown(kCentre);
    screentest::touchMove(GEPoint(kCentre.x - 30.0f, kCentre.y));
    screentest::touchUp(GEPoint(kCentre.x - 30.0f, kCentre.y));
    frames(selector, 100);
    EXPECT_TRUE(std::isfinite(selector->currentOffset()));
}

TEST_F(RZPObjectCharacterSelectorTest, LeavingTheSceneRemovesTheRegistrationAndFreesTheSelector)
{
    makeCharacters({{"Ann", 0.0f, false}});
    RZPObjectCharacterSelector* selector = makeSelector();
    ASSERT_TRUE(complete(selector));
    GETouchDispatcher* dispatcher = director->getTouchDispatcher();
    EXPECT_NE(dispatcher->findHandler(selector), nullptr);
    EXPECT_TRUE(selector->isTouchRegistered());
    selector->retain();
    selector->removeFromParent();
    frame();
    EXPECT_EQ(dispatcher->findHandler(selector), nullptr);
    EXPECT_EQ(selector->retainCount(), 1u);
    scene->addChild(selector);
    EXPECT_NE(dispatcher->findHandler(selector), nullptr);
    selector->release();
}

} // namespace
