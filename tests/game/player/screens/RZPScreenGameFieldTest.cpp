#include "game/player/screens/RZPScreenGameField.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/JBAudioManager.h"
#include "engine/audio/MusicFacade.h"
#include "engine/audio/PlatformMusicFacade.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GERetained.h"
#include "engine/base/GEString.h"
#include "engine/nodes/GEActionManager.h"
#include "engine/nodes/GEScene.h"
#include "engine/render/GESprite.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetPowerup.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/interface/RZModelObjectButtonPowerup.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/level/RZModelLinker.h"
#include "game/model/level/RZModelObjectAssetTeleport.h"
#include "game/model/media/RZModelAnimation.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/objects/RZModelObjectAsset.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/model/shapes/RZModelPolygon.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/physics/RZPhysicsUnits.h"
#include "game/player/objects/RZPAnimationObject.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/RZPObjectAssetPowerup.h"
#include "game/player/objects/interface/RZPObjectButtonPowerup.h"
#include "game/player/screens/RZPScreenEndScene.h"
#include "tests/game/player/FieldTestSupport.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/player/objects/ActorTestSupport.h"
#include "tests/support/AudioFixtures.h"

using namespace ge;
using fieldtest::FieldSettings;
using fieldtest::registerSection;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Sets the section's entry flags ("initSection", "muted", "solo") as a data file would.
void setFlags(RZModelLevelSection* section, bool initial, bool muted, bool solo)
{
    GEDictionary* entry = GEDictionary::create();
    entry->setObject(GEString::create(std::to_string(section->id())), "id");
    entry->setObject(GEString::create(initial ? "1" : "0"), "initSection");
    entry->setObject(GEString::create(muted ? "1" : "0"), "muted");
    entry->setObject(GEString::create(solo ? "1" : "0"), "solo");
    section->initWithDictionary(entry);
}

// A checkpoint as the progress keeps it: 1700 points along, its section placed at 1200, the camera
// 1700 along, 321 run.
void storeCheckpoint(float height, int32_t levelId)
{
    RZPSettingsController* progress = RZPSettingsController::shared();
    progress->setCheckpointPosition(GEPoint(1700.0f, height));
    progress->setCheckpointLevelPosition(1200.0f);
    progress->setCheckpointCameraPosition(GEPoint(-1700.0f, 0.0f));
    progress->setCheckpointDistance(321.0f);
    progress->setCheckpointLevelId(levelId);
}

// Settings whose frame edges all block: without characters to follow, the camera only scrolls.
FieldSettings scrollingOnly(float speedMin, float speedMax)
{
    FieldSettings values;
    values.speedMin = speedMin;
    values.speedMax = speedMax;
    for (int& state : values.edgeStates)
        state = 1;
    return values;
}

class RZPScreenGameFieldTest : public playertest::PlayerTest {
protected:
    void TearDown() override
    {
        GE_SAFE_RELEASE_NULL(field);
        PlayerTest::TearDown();
    }

    // The settings, then a game field (retained by the test) that has not entered a scene.
    RZPScreenGameField* makeField(const FieldSettings& values)
    {
        settings = fieldtest::registerGeneralSettings(values);
        field = RZPScreenGameField::create();
        EXPECT_NE(field, nullptr);
        field->retain();
        return field;
    }

    // A first section (initial, 500 wide, no objects), as every run starts with one.
    RZModelLevelSection* registerFirstSection()
    {
        RZModelLevelSection* first = registerSection(500.0f, 0);
        setFlags(first, true, false, false);
        return first;
    }

    RZModelGeneralSettings* settings = nullptr;
    RZPScreenGameField* field = nullptr;
};

TEST_F(RZPScreenGameFieldTest, TheSpeedClimbsToItsMaximumAndFallsToZeroOnceEveryoneIsDead)
{
    FieldSettings values;
    values.speedMin = 5.0f;
    values.speedMax = 10.0f;
    values.speedIncrease = 0.01f;
    makeField(values);
    // Before any run: the field has not noticed yet that nobody lives.
    settings->setGameSpeedCurrent(5.0f);

    field->updateCameraObjects(kStep);
    EXPECT_FLOAT_EQ(settings->gameSpeedCurrent(), 5.01f);
    for (int i = 1; i < 100; i++)
        field->updateCameraObjects(kStep);
    EXPECT_NEAR(settings->gameSpeedCurrent(), 6.0f, 1e-3);
    for (int i = 100; i < 600; i++)
        field->updateCameraObjects(kStep);
    EXPECT_EQ(settings->gameSpeedCurrent(), 10.0f);

    // Nobody lives (this field has no characters): from the next frame on it slows by 0.1 a frame.
    // A short real time per frame keeps the countdown to game over running meanwhile.
    field->update(0.001f);
    const float slowing = settings->gameSpeedCurrent();
    EXPECT_EQ(slowing, 10.0f);
    field->update(0.001f);
    EXPECT_NEAR(settings->gameSpeedCurrent(), 9.9f, 1e-4);
    for (int i = 0; i < 150; i++)
        field->update(0.001f);
    EXPECT_EQ(settings->gameSpeedCurrent(), 0.0f);
    EXPECT_FALSE(field->isGameOver());
}

TEST_F(RZPScreenGameFieldTest, TheCountdownToGameOverRunsOnRealTimeAndFreezesTheRun)
{
    struct Case {
        float dt;
        int framesBeforeOver;
    };
    // 1 s: at 0.25 s a frame the countdown reaches 0 after four frames and passes it in the fifth.
    const Case cases[] = {{0.25f, 4}, {0.3f, 3}, {0.125f, 8}};
    playertest::makeButtonModel("RZModelObjectButton", "kRestartButton", GEPoint(568.0f, 320.0f),
                                playertest::makeScreenModel("RZPScreenGameOver"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        FieldSettings values;
        values.speedMin = 3.0f;
        values.speedMax = 3.0f;
        makeField(values);
        RZPSettingsController::shared()->setBestDistance(50.0f);
        field->resetGameplay();
        RZPSettingsController::shared()->setRunDistance(120.0f);
        for (int i = 0; i < c.framesBeforeOver; i++)
            field->update(c.dt);
        EXPECT_FALSE(field->isGameOver());
        field->update(c.dt);
        EXPECT_TRUE(field->isGameOver());
        EXPECT_EQ(RZPSettingsController::shared()->bestDistance(), 120.0f);
        EXPECT_NE(field->getChildByTag(RZPScreen::kGameOverTag), nullptr);

        // Over: the scene no longer steps, the camera stays.
        const GEPoint camera = field->camera()->getPosition();
        field->update(c.dt);
        EXPECT_EQ(field->camera()->getPosition().x, camera.x);

        // A restart brings the run back and closes the overlay.
        field->scheduleGameRestart();
        field->update(c.dt);
        EXPECT_FALSE(field->isGameOver());
        EXPECT_EQ(field->getChildByTag(RZPScreen::kGameOverTag), nullptr);
        EXPECT_EQ(field->allDeadCountdown(), RZPScreenGameField::kAllDeadCountdown - c.dt);
        GE_SAFE_RELEASE_NULL(field);
    }
}

TEST_F(RZPScreenGameFieldTest, WithoutAGameOverScreenTheEndedRunStartsAgain)
{
    makeField(FieldSettings());
    field->resetGameplay();
    testsupport::LogCapture capture;
    for (int i = 0; i < 5; i++)
        field->update(0.25f);
    EXPECT_NE(capture.out().find("the game over screen cannot be made: the run starts again"), std::string::npos);
    EXPECT_TRUE(field->isGameOver());
    field->update(0.25f);
    EXPECT_FALSE(field->isGameOver());
    EXPECT_EQ(field->allDeadCountdown(), RZPScreenGameField::kAllDeadCountdown - 0.25f);
}

TEST_F(RZPScreenGameFieldTest, WhatKeepsTheGameFromPlayingIsSaidOncePerField)
{
    // Neither field has a pause or a game-over screen and neither has characters, so every run
    // ends after a second and starts again; each field plays several runs and presses pause often.
    struct Case {
        const char* name;
        FieldSettings values;
        // The end of the last section window (negative: no section but the first).
        float sectionEnd;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no game speed",
         FieldSettings(),
         -1.0f,
         {"the game speed never rises above 0 (gameSpeedMin 0, gameSpeedMax 0, gameSpeedIncrease 0): the run stands "
          "still",
          "the pause screen cannot be made", "the game over screen cannot be made: the run starts again"}},
        {"level sections that run out",
         scrollingOnly(100.0f, 100.0f),
         1000.0f,
         {"the level sections run out at distance 1200: no section may be picked there",
          "the pause screen cannot be made", "the game over screen cannot be made: the run starts again"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registerFirstSection();
        if (c.sectionEnd > 0.0f)
            registerSection(700.0f, 0, 0.0f, c.sectionEnd);
        testsupport::LogCapture capture;
        makeField(c.values);
        field->resetGameplay();
        for (int frame = 0; frame < 400; frame++) {
            field->update(kStep);
            if (frame % 50 == 0)
                field->pauseButtonAction(nullptr);
        }
        EXPECT_GE(field->queuedEnd(), 500.0f);
        const std::string out = capture.out();
        for (const std::string& line : c.lines) {
            size_t count = 0;
            for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
                count++;
            EXPECT_EQ(count, 1u) << line;
        }
        EXPECT_EQ(out.find("[cooldown mode] run out of level sections"), std::string::npos);
        GE_SAFE_RELEASE_NULL(field);
        RZModelController::shared()->clean();
    }
}

TEST_F(RZPScreenGameFieldTest, SectionsAreEligibleByDistanceFlagsCooldownAndWidth)
{
    FieldSettings values;
    fieldtest::registerGeneralSettings(values);
    RZModelLevelSection* first = registerFirstSection();              // 0: initial
    RZModelLevelSection* muted = registerSection(700.0f, 0, 0.0f, -1.0f); // 1
    setFlags(muted, false, true, false);
    registerSection(700.0f, 0, 0.0f, 1000.0f);                         // 2: [0, 1000)
    registerSection(700.0f, 0, 500.0f, -1.0f);                         // 3: from 500 on
    RZModelLevelSection* solo = registerSection(700.0f, 0, 5000.0f, 6000.0f); // 4: solo
    setFlags(solo, false, false, true);
    RZModelLevelSection* cooling = registerSection(700.0f, 0, 0.0f, 1000.0f); // 5
    registerSection(0.0f, 0, 0.0f, -1.0f);                             // 6: no width
    registerSection(NAN, 0, 0.0f, -1.0f);                              // 7: no width either
    (void)first;
    makeField(values);
    cooling->setPlayCooldownCounter(2);

    struct Case {
        float distance;
        bool respectCooldown;
        std::vector<unsigned int> indices;
    };
    const Case cases[] = {
        {0.0f, true, {2, 4}},    {0.0f, false, {2, 4, 5}}, {700.0f, true, {2, 3, 4}},
        {1000.0f, true, {3, 4}}, {-10.0f, true, {4}},      {999.0f, false, {2, 3, 4, 5}},
    };
    testsupport::LogCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + (c.respectCooldown ? " with cooldown" : ""));
        EXPECT_EQ(field->levelSectionIndicesByDistance(c.distance, c.respectCooldown), c.indices);
    }
    // Each section without a width is logged once.
    const std::string out = capture.out();
    size_t count = 0;
    for (size_t at = out.find("skipped: width"); at != std::string::npos; at = out.find("skipped: width", at + 1))
        count++;
    EXPECT_EQ(count, 2u);
}

TEST_F(RZPScreenGameFieldTest, ChosenSectionsCoolDownAndTheChoiceFallsBackOnThemWhenAllAreCooling)
{
    FieldSettings values;
    fieldtest::registerGeneralSettings(values);
    registerFirstSection();
    RZModelLevelSection* a = registerSection(700.0f, 0);
    playertest::setFloat(a, "Play Cooldown", 2.0f);
    makeField(values);

    testsupport::LogCapture capture;
    EXPECT_EQ(field->getLevelSectionByDistance(0.0f), a);
    EXPECT_EQ(a->playCooldownCounter(), 2);
    EXPECT_EQ(capture.out().find("[cooldown mode] run out of level sections"), std::string::npos);
    // The only section cools down: the log line, and the choice is made among the cooling ones.
    EXPECT_EQ(field->getLevelSectionByDistance(0.0f), a);
    EXPECT_NE(capture.out().find("[cooldown mode] run out of level sections"), std::string::npos);

    a->setPlayCooldownCounter(2);
    field->levelSectionCooldownUpdate();
    EXPECT_EQ(a->playCooldownCounter(), 1);
    field->levelSectionCooldownUpdate();
    field->levelSectionCooldownUpdate();
    EXPECT_EQ(a->playCooldownCounter(), 0);
}

TEST_F(RZPScreenGameFieldTest, SectionsAreQueuedAheadOneAFrameAsTheCameraTravels)
{
    const FieldSettings values = scrollingOnly(100.0f, 100.0f);
    settings = fieldtest::registerGeneralSettings(values);
    registerFirstSection();
    RZModelLevelSection* next = registerSection(700.0f, 0);
    registerSection(0.0f, 0); // never queued: it would not move the queued end
    makeField(values);

    field->resetGameplay();
    // The first section ends at 500; the run's first step (travelled 1400 + 100) queued one more.
    EXPECT_EQ(field->queuedEnd(), 1200.0f);
    EXPECT_EQ(field->travelled(), 1500.0f);
    EXPECT_EQ(field->placedStartDistance(next->id()), 500.0f);

    // 100 points a frame (set again each frame: nobody lives, so the field slows down). A section
    // is queued only once the queued end is below the travelled distance: not at 1900 = 1900.
    const float expected[] = {1900.0f, 1900.0f, 1900.0f, 1900.0f, 2600.0f, 2600.0f,
                              2600.0f, 2600.0f, 2600.0f, 2600.0f, 2600.0f, 3300.0f};
    for (float end : expected) {
        settings->setGameSpeedCurrent(100.0f);
        field->updateCameraObjects(kStep);
        EXPECT_EQ(field->queuedEnd(), end) << field->travelled();
    }
    EXPECT_EQ(field->placedStartDistance(next->id()), 2600.0f);
    EXPECT_EQ(field->travelled(), 2700.0f);
}

TEST_F(RZPScreenGameFieldTest, ARunResetStartsAFreshRunAndDropsWhatThePreviousOneLeftHalfBuilt)
{
    const FieldSettings values = scrollingOnly(4.0f, 8.0f);
    fieldtest::registerGeneralSettings(values);
    RZModelLevelSection* first = registerSection(500.0f, 3);
    setFlags(first, true, false, false);
    RZModelLevelSection* big = registerSection(900.0f, 45);
    setFlags(big, false, true, false); // muted: only queued by hand here
    makeField(values);

    RZPSettingsController* progress = RZPSettingsController::shared();
    field->resetGameplay();
    field->addLevelSection(big, 3000.0f);
    EXPECT_EQ(field->updateObjectCreationQueue(), 0);
    progress->setRunDistance(900.0f);
    progress->setRunCoins(12);
    settings->setGameSpeedCurrent(7.5f);
    field->setPowerupMagnetMode(true);
    field->cameraFlash(1.0f);
    field->update(kStep);
    field->camera()->setPosition(GEPoint(-4000.0f, 0.0f));

    field->resetGameplay();
    EXPECT_TRUE(field->creationQueue().empty());
    EXPECT_EQ(progress->runDistance(), 0.0f);
    EXPECT_EQ(progress->runCoins(), 0);
    EXPECT_EQ(settings->gameSpeedCurrent(), 4.0f);
    EXPECT_FALSE(field->isMagnet());
    EXPECT_FALSE(field->isPaused());
    EXPECT_FALSE(field->isGameOver());
    EXPECT_EQ(field->allDeadCountdown(), RZPScreenGameField::kAllDeadCountdown);
    EXPECT_EQ(field->flashSprite()->getOpacity(), 0);
    EXPECT_EQ(field->camera()->followFactor(), 0.03f);
    // The run's first step moved the camera by the minimum speed.
    EXPECT_NEAR(field->camera()->getPosition().x, -4.0f, 1e-4);
    EXPECT_EQ(field->travelled(), RZPScreenGameField::kTravelledAtStart + 4.0f);
    // Only the placements of this run are remembered.
    EXPECT_EQ(field->placedStartDistance(big->id()), 0.0f);
}

TEST_F(RZPScreenGameFieldTest, ACheckpointStoresTheStartOfItsOwnPlacementAndIsSaved)
{
    FieldSettings values;
    fieldtest::registerGeneralSettings(values);
    registerFirstSection();
    RZModelLevelSection* section = registerSection(1000.0f, 0);
    makeField(values);
    // The section was placed at 1200 and, further on, again at 5200.
    field->setPlacedStartDistance(section->id(), 1200.0f);
    field->setPlacedStartDistance(section->id(), 5200.0f);
    RZPSettingsController::shared()->setRunDistance(321.0f);

    struct Case {
        GEPoint point;
        float levelPosition;
    };
    const Case cases[] = {{{1700.0f, 80.0f}, 1200.0f}, {{5300.0f, -20.0f}, 5200.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.x);
        field->setPowerupCheckPoint(c.point, section->id());
        // Read back from the store by a fresh controller.
        RZPSettingsController::resetShared();
        RZPSettingsController* stored = RZPSettingsController::shared();
        stored->load();
        EXPECT_EQ(stored->checkpointLevelPosition(), c.levelPosition);
        EXPECT_FLOAT_EQ(stored->checkpointPosition().x, c.point.x);
        EXPECT_FLOAT_EQ(stored->checkpointPosition().y, c.point.y);
        // As far along the gameplay direction as the checkpoint lies from the start.
        EXPECT_FLOAT_EQ(stored->checkpointCameraPosition().x, -c.point.x);
        EXPECT_NEAR(stored->checkpointCameraPosition().y, 0.0f, 1e-3);
        EXPECT_EQ(stored->checkpointDistance(), 321.0f);
        EXPECT_EQ(stored->checkpointLevelId(), static_cast<int32_t>(section->id()));
        stored->setRunDistance(321.0f);
    }

    // The zero point stores that there is no checkpoint; an unknown section gives level position 0.
    field->setPowerupCheckPoint(GEPointZero, 0);
    EXPECT_EQ(RZPSettingsController::shared()->checkpointPosition().x, 0.0f);
    EXPECT_EQ(RZPSettingsController::shared()->checkpointLevelPosition(), 0.0f);
    field->setPowerupCheckPoint(GEPoint(10.0f, 0.0f), 987654);
    EXPECT_EQ(RZPSettingsController::shared()->checkpointLevelPosition(), 0.0f);
}

TEST_F(RZPScreenGameFieldTest, ACheckpointIsRestoredWithTheSectionBeforeItAndItsOwnSection)
{
    // Without characters the camera stays where the checkpoint puts it.
    const FieldSettings values = scrollingOnly(0.0f, 0.0f);
    fieldtest::registerGeneralSettings(values);
    registerFirstSection();
    RZModelLevelSection* before = registerSection(800.0f, 0);
    RZModelLevelSection* checkpoint = registerSection(1000.0f, 0);
    setFlags(checkpoint, false, true, false); // never chosen at random
    RZModelLevelSection* initial = registerSection(600.0f, 0);
    setFlags(initial, true, false, false);

    struct Case {
        const char* name;
        int32_t levelId;
        float queuedEnd;
        std::vector<float> beforePlacements;
        float checkpointPlacement;
    };
    // The run's first step queues one more section (the camera starts 1700 + 1400 along).
    const Case cases[] = {
        {"own section", static_cast<int32_t>(checkpoint->id()), 3000.0f, {400.0f, 2200.0f}, 1200.0f},
        // The queued end goes back to the end of the first section.
        {"missing section", 999999, 1300.0f, {400.0f, 500.0f}, 0.0f},
        {"initial section", static_cast<int32_t>(initial->id()), 1300.0f, {400.0f, 500.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeField(values);
        RZPSettingsController* progress = RZPSettingsController::shared();
        storeCheckpoint(80.0f, c.levelId);

        field->resetGameplay();
        EXPECT_EQ(progress->runDistance(), 321.0f);
        EXPECT_EQ(field->camera()->getPosition().x, -1700.0f);
        EXPECT_EQ(field->travelled(), 1400.0f + 1700.0f);
        EXPECT_EQ(field->queuedEnd(), c.queuedEnd);
        for (float placement : c.beforePlacements)
            EXPECT_EQ(field->placedStartDistanceAt(before->id(), GEPoint(placement + 1.0f, 0.0f)), placement);
        EXPECT_EQ(field->placedStartDistance(checkpoint->id()), c.checkpointPlacement);
        GE_SAFE_RELEASE_NULL(field);
    }

    // The restart button clears the checkpoint before the reset.
    makeField(values);
    RZPSettingsController::shared()->setCheckpointPosition(GEPoint(1700.0f, 80.0f));
    field->restartButtonAction(nullptr);
    EXPECT_EQ(RZPSettingsController::shared()->checkpointPosition().x, 0.0f);
    EXPECT_EQ(field->camera()->getPosition().x, 0.0f);
}

TEST_F(RZPScreenGameFieldTest, TheSearchForTheNextCheckpointEndsWithoutOne)
{
    struct Case {
        const char* name;
        float width;
    };
    // Sections too narrow to move the walk must not hold it forever.
    const Case cases[] = {{"ordinary sections", 700.0f}, {"a hair's width", 1e-6f}, {"no width", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RZModelController::shared()->clean();
        RZModelController::shared()->releaseLoadedModels();
        FieldSettings values;
        fieldtest::registerGeneralSettings(values);
        registerFirstSection();
        registerSection(c.width, 4);
        makeField(values);
        field->resetGameplay();
        const size_t objects = field->camera()->objectList().size();
        field->setPowerupNextCheckPoint();
        EXPECT_EQ(field->camera()->objectList().size(), objects);
        GE_SAFE_RELEASE_NULL(field);
    }
}

TEST_F(RZPScreenGameFieldTest, PowerupButtonsThatRefillAtStartTopTheInventoryUp)
{
    FieldSettings values;
    fieldtest::registerGeneralSettings(values);
    struct Case {
        bool refillAtStart;
        int inventory;
        int afterReset;
    };
    const Case cases[] = {{true, 1, 3}, {true, 5, 5}, {false, 1, 1}, {true, 3, 3}};
    std::vector<RZModelAssetPowerup*> powerups;
    for (const Case& c : cases) {
        // Buttons read the power-up's id as a signed number: the id must stay below 2^31 even
        // when earlier tests of the process drove the id counter past it.
        auto* powerup = new RZModelAssetPowerup();
        fieldtest::giveSmallId(powerup);
        RZModelController::shared()->addModel(powerup);
        powerup->release();
        powerups.push_back(powerup);
        RZModelObjectButton* button = playertest::makeButtonModel(
            "RZModelObjectButtonPowerup", std::to_string(powerup->id()), GEPoint(10.0f, 10.0f));
        playertest::setFloat(button, "Max Refill", 3.0f);
        playertest::setBoolean(button, "Refill At Start", c.refillAtStart);
        RZPSettingsController::shared()->setPowerupInventoryAmount(powerup, c.inventory);
    }
    makeField(values);
    field->resetGameplay();
    for (size_t i = 0; i < powerups.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(RZPSettingsController::shared()->powerupInventoryAmount(powerups[i]), cases[i].afterReset);
    }
}

TEST_F(RZPScreenGameFieldTest, CloningAnObjectLeavesTheSharedModelWhereItWas)
{
    FieldSettings values;
    makeField(values);
    field->resetGameplay();
    fieldtest::TestAsset* asset = fieldtest::TestAsset::make(nullptr, "sent");
    asset->model()->setPosition(GEPoint(40.0f, 60.0f));
    GENode* teleport = GENode::create();
    teleport->setPosition(GEPoint(700.0f, 300.0f));
    field->camera()->addChild(teleport, 0);

    field->cloneObject(asset, teleport);
    field->update(kStep);
    EXPECT_EQ(asset->model()->position(0.0f).x, 40.0f);
    EXPECT_EQ(asset->model()->position(0.0f).y, 60.0f);
}

TEST_F(RZPScreenGameFieldTest, TheInterfaceTimersRunTwiceAFrameInPlayAndOnceWhenPaused)
{
    // An interstitial at every showing hides the interface for 0.5 s.
    RZModelScreen* model = playertest::makeScreenModel("RZPScreenGameField");
    playertest::setEnum(model, "Ad Interstitial", "kAdMob");
    playertest::makeButtonModel("RZModelObjectButton", "kPauseButton", GEPoint(40.0f, 600.0f), model);
    playertest::makeButtonModel("RZModelObjectButton", "kContinueButton", GEPoint(568.0f, 320.0f),
                                playertest::makeScreenModel("RZPScreenPause"));
    makeField(FieldSettings());
    field->resetGameplay();
    ASSERT_TRUE(field->isUiHidden());
    ASSERT_FLOAT_EQ(field->uiHideTimer(), 0.5f);

    field->update(0.1f);
    EXPECT_FLOAT_EQ(field->uiHideTimer(), 0.3f);
    field->pauseButtonAction(nullptr);
    ASSERT_TRUE(field->isPaused());
    field->update(0.1f);
    EXPECT_FLOAT_EQ(field->uiHideTimer(), 0.2f);
}

TEST_F(RZPScreenGameFieldTest, TheFieldIsSharedWhileItLivesAndTakesTheInputControllerWithIt)
{
    FieldSettings values;
    fieldtest::registerGeneralSettings(values);
    registerFirstSection();
    GEScene* scene = RZPScreenGameField::scene();
    ASSERT_NE(scene, nullptr);
    auto* made = geDynamicCast<RZPScreenGameField>(scene->getChildren()->objectAtIndex(0));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getTag(), -1);
    EXPECT_EQ(RZPScreenGameField::shared(), made);
    EXPECT_NE(RZPInputController::existing(), nullptr);

    // Entering the scene starts a run.
    runScene(scene);
    EXPECT_EQ(made->placedStartDistance(static_cast<RZModelLevelSection*>(
                  RZModelController::shared()->getModelArray("RZModelLevelSection")->objectAtIndex(0))->id()),
              0.0f);
    EXPECT_EQ(made->queuedEnd(), 500.0f);
    for (int i = 0; i < 3; i++)
        frame();

    // Leaving it ends the field, and the input controller with it.
    director->replaceScene(GEScene::create());
    frame();
    frame();
    EXPECT_EQ(RZPScreenGameField::shared(), nullptr);
    EXPECT_EQ(RZPInputController::existing(), nullptr);
}

} // namespace

// --- With characters and power-ups -------------------------------------------------------------------

namespace {

class RZPScreenGameFieldActorTest : public actortest::ActorTest {
protected:
    void TearDown() override
    {
        GE_SAFE_RELEASE_NULL(field);
        ActorTest::TearDown();
    }

    // A section model (registered) holding the children; initial when asked.
    RZModelLevelSection* sectionOf(const std::vector<RZModelObject*>& children, float width, bool initial)
    {
        auto* section = new RZModelLevelSection("Section");
        fieldtest::giveSmallId(section);
        RZModelController::shared()->addModel(section);
        section->release();
        playertest::setFloat(section, "Width", width);
        setFlags(section, initial, false, false);
        for (RZModelObject* child : children)
            section->children()->addObject(child);
        return section;
    }

    // The first section: `count` characters standing on a wide platform.
    void firstSectionWithCharacters(int count)
    {
        std::vector<RZModelObject*> children;
        children.push_back(unitModel(obstacle(simpleAnimation(), box(4000.0f, 40.0f)), GEPoint(0.0f, 80.0f),
                                     {{"Collision Type", "kCharacterCollision"}}));
        RZModelAssetCharacter* asset = characterAsset(simpleAnimation(), box(20.0f, 40.0f));
        for (int i = 0; i < count; i++)
            children.push_back(characterModel(asset, GEPoint(300.0f + 30.0f * float(i), 122.0f)));
        sectionOf(children, 1000.0f, true);
    }

    RZPScreenGameField* makeField(const FieldSettings& values)
    {
        fieldtest::applySettings(settings, values);
        field = RZPScreenGameField::create();
        EXPECT_NE(field, nullptr);
        field->retain();
        return field;
    }

    std::vector<RZPObject*> powerups() const
    {
        std::vector<RZPObject*> list;
        for (RZPObject* object : field->camera()->objectList())
            if (object->isType(RZPObjectTypePowerup))
                list.push_back(object);
        return list;
    }

    RZPScreenGameField* field = nullptr;
};

TEST_F(RZPScreenGameFieldActorTest, WhileACharacterLivesTheRunCountsItsDistanceAndItsDeathStartsTheCountdown)
{
    firstSectionWithCharacters(1);
    FieldSettings values;
    values.speedMin = 5.0f;
    values.speedMax = 10.0f;
    values.speedIncrease = 0.01f;
    values.scoreMultiplier = 0.1f;
    values.objectFrame = GERect(0.2f, 0.2f, 0.6f, 0.6f);
    makeField(values);
    field->resetGameplay();
    RZPSettingsController* progress = RZPSettingsController::shared();
    ASSERT_EQ(RZPInputController::shared()->characters()->count(), 1u);
    ASSERT_TRUE(RZPInputController::shared()->anyCharacterAlive());
    // The run's first step raised the speed once.
    EXPECT_FLOAT_EQ(settings->gameSpeedCurrent(), 5.01f);

    for (int frame = 0; frame < 30; frame++) {
        SCOPED_TRACE(frame);
        const float before = progress->runDistance();
        const float speed = settings->gameSpeedCurrent();
        field->update(kStep);
        const GEPoint moved = field->camera()->deltaMove();
        EXPECT_NEAR(progress->runDistance() - before, std::sqrt(moved.x * moved.x + moved.y * moved.y) * 0.1f, 1e-3);
        EXPECT_GT(progress->runDistance(), before);
        EXPECT_NEAR(settings->gameSpeedCurrent(), speed + 0.01f, 1e-5);
        EXPECT_EQ(field->allDeadCountdown(), RZPScreenGameField::kAllDeadCountdown);
    }

    RZPInputController::shared()->killAllCharacters();
    const float distance = progress->runDistance();
    const float speed = settings->gameSpeedCurrent();
    field->update(0.25f);
    EXPECT_EQ(field->allDeadCountdown(), 0.75f);
    field->update(0.25f);
    // Slowing down by 0.1 a frame from the frame after the death; nothing more is counted.
    EXPECT_NEAR(settings->gameSpeedCurrent(), speed + 0.01f - 0.1f, 1e-4);
    EXPECT_EQ(progress->runDistance(), distance);
    field->update(0.25f);
    field->update(0.25f);
    EXPECT_FALSE(field->isGameOver());
    field->update(0.25f);
    EXPECT_TRUE(field->isGameOver());
    EXPECT_EQ(progress->bestDistance(), distance);
}

// A fall out of the object frame's deadly bottom edge kills within the camera's update, after the
// frame's removals, and the character (without a death animation) is on its way out at once: the
// run counts nothing of the frame of the death, although the camera moved in it, the countdown
// starts in that frame, and the death line gives the distance that the game over keeps.
TEST_F(RZPScreenGameFieldActorTest, AFallCountsNothingFromTheFrameOfItsDeathOnAndItsLineGivesTheDistanceKept)
{
    firstSectionWithCharacters(1);
    FieldSettings values;
    values.speedMin = 4.0f;
    values.speedMax = 4.0f;
    values.scoreMultiplier = 1.0f;
    values.objectFrame = GERect(0.0f, 0.1f, 1.0f, 0.8f);
    values.edgeStates[0] = 2;
    makeField(values);
    field->resetGameplay();
    RZPInputController* input = RZPInputController::shared();
    RZPSettingsController* progress = RZPSettingsController::shared();
    for (int frame = 0; frame < 10; frame++)
        field->update(kStep);
    ASSERT_EQ(input->characters()->count(), 1u);
    GERetained<RZPObjectAssetCharacter> hero(
        static_cast<RZPObjectAssetCharacter*>(input->characters()->objectAtIndex(0)));
    ASSERT_EQ(hero->state(), RZPObjectStateRest);

    testsupport::LogCapture log;
    input->moveCharacters(0.0f, -400.0f);
    float before = progress->runDistance();
    for (int frame = 0; frame < 10 && hero->state() != RZPObjectStateDead && hero->state() != RZPObjectStateDelete;
         frame++) {
        before = progress->runDistance();
        field->update(kStep);
    }
    ASSERT_EQ(hero->state(), RZPObjectStateDelete) << "no fall";
    EXPECT_GT(std::fabs(field->camera()->deltaMove().x), 3.0f) << "the camera stood still in the frame of the death";
    EXPECT_EQ(progress->runDistance(), before);
    EXPECT_FLOAT_EQ(field->allDeadCountdown(), RZPScreenGameField::kAllDeadCountdown - kStep);
    const std::string said = "run distance ";
    const size_t at = log.out().find(said);
    ASSERT_NE(at, std::string::npos) << log.out();
    const long shown = std::strtol(log.out().c_str() + at + said.size(), nullptr, 10);
    EXPECT_EQ(shown, static_cast<long>(before)) << log.out();

    for (int frame = 0; frame < 80 && !field->isGameOver(); frame++)
        field->update(kStep);
    ASSERT_TRUE(field->isGameOver());
    EXPECT_EQ(progress->runDistance(), before);
    EXPECT_EQ(progress->bestDistance(), before);
}

TEST_F(RZPScreenGameFieldActorTest, ARestoredCheckpointPutsTheCharactersAtIt)
{
    firstSectionWithCharacters(2);
    RZModelLevelSection* before = sectionOf({}, 800.0f, false);
    FieldSettings values;
    makeField(values);
    storeCheckpoint(400.0f, 0);
    field->resetGameplay();

    // Placed to end at the checkpoint's section (and queued again later from the first section's end).
    EXPECT_EQ(field->placedStartDistanceAt(before->id(), GEPoint(401.0f, 0.0f)), 400.0f);
    GEArray* characters = RZPInputController::shared()->characters();
    ASSERT_EQ(characters->count(), 2u);
    for (unsigned int i = 0; i < characters->count(); i++) {
        auto* character = static_cast<RZPObjectAsset*>(characters->objectAtIndex(i));
        ASSERT_NE(character->bodyPhysics(), nullptr);
        // Where the checkpoint is, give or take the run's first step of physics.
        EXPECT_NEAR(character->bodyPhysics()->GetPosition().x / 0.05f, 1700.0f, 2.0f);
        EXPECT_NEAR(character->bodyPhysics()->GetPosition().y / 0.05f, 400.0f, 2.0f);
    }
}

TEST_F(RZPScreenGameFieldActorTest, AnActivatedPowerupIsCollectedByEveryCharacterAtOnce)
{
    firstSectionWithCharacters(2);
    RZModelAssetPowerup* magnet = powerupAsset("kPowerupMagnet", 5.0f, simpleAnimation());
    makeField(FieldSettings());
    field->resetGameplay();
    ASSERT_TRUE(powerups().empty());

    field->activatePowerup(magnet, true);
    const std::vector<RZPObject*> made = powerups();
    ASSERT_EQ(made.size(), 2u);
    GEArray* characters = RZPInputController::shared()->characters();
    for (size_t i = 0; i < made.size(); i++) {
        auto* character = static_cast<RZPObject*>(characters->objectAtIndex(static_cast<unsigned int>(i)));
        EXPECT_EQ(made[i]->state(), RZPObjectStateActive);
        EXPECT_EQ(made[i]->getZOrder(), character->getZOrder() + 1);
        EXPECT_EQ(made[i]->cameraNode(), field->camera());
    }
    EXPECT_TRUE(field->isMagnet());
    // The first active one of the type, other than the one asking.
    EXPECT_EQ(static_cast<RZPObject*>(field->activePowerup(RZPowerupKind::Magnet, made[0])), made[1]);
    EXPECT_EQ(static_cast<RZPObject*>(field->activePowerup(RZPowerupKind::Magnet, nullptr)), made[0]);
    EXPECT_EQ(field->activePowerup(RZPowerupKind::Invincibility, nullptr), nullptr);
    EXPECT_EQ(field->activePowerup(RZPowerupKind::Unknown, nullptr), nullptr);

    // Game over turns every power-up off.
    field->resetPowerups();
    for (RZPObject* powerup : made)
        EXPECT_NE(powerup->state(), RZPObjectStateActive);
    EXPECT_FALSE(field->isMagnet());
    EXPECT_EQ(field->activePowerup(RZPowerupKind::Magnet, nullptr), nullptr);

    // Nothing for no power-up.
    field->activatePowerup(nullptr, false);
}

TEST_F(RZPScreenGameFieldActorTest, TheMagnetPullsPowerupsInRangeHarderTheCloserTheyAre)
{
    firstSectionWithCharacters(1);
    RZModelAssetPowerup* coin = powerupAsset("kPowerupCoin", 0.0f, simpleAnimation());
    makeField(FieldSettings());
    field->resetGameplay();
    const GEPoint centre = RZPInputController::shared()->charactersAveragePosition();
    struct Case {
        float offset;
        float pulled;
    };
    // t = 1 - (1 - d / 400)^3: 200 away ends 175 away; 380 away ends 379.99; 500 away is left.
    const Case cases[] = {{200.0f, 175.0f}, {380.0f, 380.0f * (1.0f - 0.05f * 0.05f * 0.05f)}, {500.0f, 500.0f}};
    std::vector<RZPObjectAsset*> made;
    for (const Case& c : cases) {
        RZPObjectAsset* object = field->createAsset(powerupModel(coin, centre + GEPoint(0.0f, c.offset + 1000.0f)), 0,
                                                    GEPointZero);
        ASSERT_NE(object, nullptr);
        // Kept out of reach of the character until the test puts it in place.
        made.push_back(object);
    }
    field->setPowerupMagnetMode(true);
    for (size_t i = 0; i < made.size(); i++) {
        made[i]->setPosition(centre + GEPoint(0.0f, cases[i].offset));
        made[i]->bodyPhysics()->SetTransform(rzToPhysics(made[i]->getPosition()), 0.0f);
        made[i]->bodyPhysics()->SetAwake(false);
    }
    const GEPoint average = RZPInputController::shared()->charactersAveragePosition();
    field->updateCameraObjects(kStep);
    for (size_t i = 0; i < made.size(); i++) {
        SCOPED_TRACE(cases[i].offset);
        const GEPoint body = rzToPoints(made[i]->bodyPhysics()->GetPosition());
        EXPECT_NEAR(body.y - average.y, cases[i].pulled + (centre.y - average.y), 0.05f);
    }
}

TEST_F(RZPScreenGameFieldActorTest, ACloneIsMadeAtTheParentsOriginAfterTheStep)
{
    firstSectionWithCharacters(1);
    RZModelObjectAssetUnit* rock = unitModel(obstacle(simpleAnimation(), box(20.0f, 20.0f)), GEPoint(40.0f, 60.0f));
    makeField(FieldSettings());
    field->resetGameplay();
    RZPObjectAsset* original = field->createAsset(rock, 0, GEPointZero);
    ASSERT_NE(original, nullptr);
    GENode* teleport = GENode::create();
    teleport->setPosition(GEPoint(700.0f, 300.0f));
    field->camera()->addChild(teleport, 0);
    const size_t before = field->camera()->objectList().size();

    field->cloneObject(original, teleport);
    EXPECT_EQ(field->camera()->objectList().size(), before);
    field->update(kStep);
    ASSERT_EQ(field->camera()->objectList().size(), before + 1);
    RZPObject* copy = field->camera()->objectList().back();
    EXPECT_NEAR(copy->getPosition().x, 700.0f, 1e-3);
    EXPECT_NEAR(copy->getPosition().y, 300.0f, 1e-3);
    // The model every copy and the original share did not move.
    EXPECT_EQ(rock->position(0.0f).x, 40.0f);
    EXPECT_EQ(rock->position(0.0f).y, 60.0f);
}

TEST_F(RZPScreenGameFieldActorTest, TheNextCheckpointAheadIsMadeAndStoredWithItsOwnPlacement)
{
    firstSectionWithCharacters(1);
    RZModelAssetPowerup* checkpoint = powerupAsset("kPowerupCheckpoint", 0.0f, simpleAnimation());
    RZModelObjectAssetPowerup* flag = powerupModel(checkpoint, GEPoint(300.0f, 900.0f));
    RZModelLevelSection* ahead = sectionOf({flag}, 800.0f, false);
    makeField(FieldSettings());
    field->resetGameplay();
    // The section was queued once at 1000 by the run's first step.
    ASSERT_EQ(field->queuedEnd(), 1800.0f);

    // Already made: the nearest one ahead of the characters becomes active.
    std::vector<RZPObject*> made = powerups();
    ASSERT_EQ(made.size(), 1u);
    field->setPowerupNextCheckPoint();
    EXPECT_EQ(made[0]->state(), RZPObjectStateActive);
    EXPECT_EQ(RZPSettingsController::shared()->checkpointLevelPosition(), 1000.0f);
    EXPECT_EQ(RZPSettingsController::shared()->checkpointLevelId(), static_cast<int32_t>(ahead->id()));

    // None made: the walk ahead makes the one of the section chosen at the queued end, records
    // that placement and stores the checkpoint with it.
    made[0]->setState(RZPObjectStateDelete);
    field->update(kStep);
    ASSERT_TRUE(powerups().empty());
    field->setPowerupNextCheckPoint();
    ASSERT_EQ(powerups().size(), 1u);
    EXPECT_EQ(powerups()[0]->state(), RZPObjectStateActive);
    EXPECT_NEAR(powerups()[0]->getPosition().x, 1800.0f + 300.0f, 1e-3);
    EXPECT_EQ(field->placedStartDistance(ahead->id()), 1800.0f);
    EXPECT_EQ(RZPSettingsController::shared()->checkpointLevelPosition(), 1800.0f);
}

} // namespace

namespace {

// A unit made by the field from an obstacle with the keys, at the position.
RZPObjectAsset* makeUnit(RZPScreenGameField* field, RZModelObjectAssetUnit* model)
{
    RZPObjectAsset* unit = field->createAsset(model, 0, GEPointZero);
    EXPECT_NE(unit, nullptr);
    return unit;
}

TEST_F(RZPScreenGameFieldActorTest, KillingAllEnemiesTakesTheWokenVisibleEnemiesThatKillCharactersOnly)
{
    firstSectionWithCharacters(1);
    makeField(FieldSettings());
    field->resetGameplay();
    using Keys = std::vector<std::pair<std::string, std::string>>;
    const Keys enemy = {{"Object Type", "kEnemyObjectType"}, {"Destroy Type", "kDestroyCollision"}, {"Wake Up", "kNoWakeup"}};
    struct Case {
        const char* name;
        Keys keys;
        bool hidden;
        bool killed;
    };
    const Case cases[] = {
        {"a woken enemy", enemy, false, true},
        {"another woken enemy", enemy, false, true},
        {"a hidden enemy", enemy, true, false},
        {"a sleeping enemy",
         {{"Object Type", "kEnemyObjectType"}, {"Destroy Type", "kDestroyCollision"}, {"Wake Up", "kCollisionBasedWakeup"}},
         false, false},
        {"an enemy that destroys enemies",
         {{"Object Type", "kEnemyObjectType"}, {"Destroy Type", "kDestroyEnemyCollision"}, {"Wake Up", "kNoWakeup"}}, false,
         false},
        {"a deadly platform",
         {{"Object Type", "kPlatformObjectType"}, {"Destroy Type", "kDestroyCollision"}, {"Wake Up", "kNoWakeup"}}, false,
         false},
    };
    std::vector<RZPObjectAsset*> units;
    std::vector<int> deletions(std::size(cases), 0);
    for (size_t i = 0; i < std::size(cases); i++) {
        // Out of the character's way, above it, each with its own obstacle.
        RZPObjectAsset* unit = makeUnit(
            field, unitModel(obstacle(simpleAnimation(), box(20.0f, 20.0f)), GEPoint(400.0f + 60.0f * float(i), 500.0f),
                             cases[i].keys));
        ASSERT_NE(unit, nullptr);
        unit->subscribeOnEvent(RZPObjectAssetEventDeletion, &deletions[i], [&deletions, i](RZPObject*) { deletions[i]++; });
        units.push_back(unit);
    }
    field->update(kStep);
    for (size_t i = 0; i < units.size(); i++) {
        SCOPED_TRACE(cases[i].name);
        units[i]->setVisible(!cases[i].hidden);
        ASSERT_EQ(units[i]->isWakeUp(), std::string(cases[i].name) != "a sleeping enemy");
        ASSERT_EQ(units[i]->state(), RZPObjectStateRest);
    }

    field->activatePowerup(powerupAsset("kPowerupKillAllEnemies", 0.5f, simpleAnimation()), true);
    for (size_t i = 0; i < units.size(); i++) {
        SCOPED_TRACE(cases[i].name);
        // Without a death animation a killed unit goes at once.
        EXPECT_EQ(deletions[i] > 0 || units[i]->state() == RZPObjectStateDead, cases[i].killed);
        if (!cases[i].killed) {
            EXPECT_EQ(units[i]->state(), RZPObjectStateRest);
        }
    }
    // The camera removes them at its next walk; the others stay and the run goes on.
    for (int i = 0; i < 3; i++)
        field->update(kStep);
    for (size_t i = 0; i < units.size(); i++) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(deletions[i], cases[i].killed ? 1 : 0);
    }
    EXPECT_TRUE(RZPInputController::shared()->anyCharacterAlive());
    // Nothing is undone when it ends.
    for (int i = 0; i < 40; i++)
        field->update(kStep);
    EXPECT_EQ(deletions[2] + deletions[3] + deletions[4] + deletions[5], 0);
}

TEST_F(RZPScreenGameFieldActorTest, AnEndGamePowerupEndsTheRunOnItsNextUpdateWithTheBestValuesAndTheEndScene)
{
    firstSectionWithCharacters(1);
    playertest::makeButtonModel("RZModelObjectButton", "kStartButton", GEPoint(568.0f, 70.0f),
                                playertest::makeScreenModel("RZPScreenEndScene"));
    makeField(FieldSettings());
    field->resetGameplay();
    for (int i = 0; i < 30; i++)
        field->update(kStep);
    RZPSettingsController* progress = RZPSettingsController::shared();
    progress->setBestDistance(0.0f);
    progress->setRunDistance(321.0f);
    progress->setRunCoins(17);
    progress->setBestCoinsSession(3);

    field->activatePowerup(powerupAsset("kPowerupEndGame", 5.0f, simpleAnimation()), true);
    // Asked for, not done inside the activation.
    EXPECT_EQ(director->getNextScene(), nullptr);
    EXPECT_EQ(progress->bestDistance(), 0.0f);
    field->update(kStep);
    GENode* next = director->getNextScene();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->getChildren(), nullptr);
    EXPECT_NE(geDynamicCast<RZPScreenEndScene>(next->getChildren()->objectAtIndex(0)), nullptr);
    EXPECT_GE(progress->bestDistance(), 321.0f);
    EXPECT_EQ(progress->bestCoinsSession(), 17);
    // Once: the request is cleared, the next frames ask for no other scene.
    field->update(kStep);
    field->update(kStep);
    EXPECT_EQ(director->getNextScene(), next);
}

TEST_F(RZPScreenGameFieldActorTest, AMagnetAndAnInvincibilityRunTogetherAndEachEndsOnlyItsOwnEffect)
{
    struct Case {
        const char* name;
        float magnetDuration;
        float invincibilityDuration;
    };
    const Case cases[] = {{"the magnet ends first", 0.25f, 0.75f}, {"the invincibility ends first", 0.75f, 0.25f}};
    firstSectionWithCharacters(1);
    makeField(FieldSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->resetGameplay();
        auto* runner = geDynamicCast<RZPObjectAssetCharacter>(RZPInputController::shared()->characters()->objectAtIndex(0));
        ASSERT_NE(runner, nullptr);
        ASSERT_FALSE(field->isMagnet());
        ASSERT_FALSE(runner->isInvincible());
        field->activatePowerup(powerupAsset("kPowerupMagnet", c.magnetDuration, simpleAnimation()), true);
        field->activatePowerup(powerupAsset("kPowerupInvincibility", c.invincibilityDuration, simpleAnimation()), true);
        EXPECT_TRUE(field->isMagnet());
        EXPECT_TRUE(runner->isInvincible());
        EXPECT_NE(field->activePowerup(RZPowerupKind::Magnet, nullptr), nullptr);
        EXPECT_NE(field->activePowerup(RZPowerupKind::Invincibility, nullptr), nullptr);

        const bool magnetFirst = c.magnetDuration < c.invincibilityDuration;
        for (int i = 0; i < 30; i++)
            field->update(kStep);
        EXPECT_EQ(field->isMagnet(), !magnetFirst);
        EXPECT_EQ(runner->isInvincible(), magnetFirst);
        EXPECT_EQ(field->activePowerup(RZPowerupKind::Magnet, nullptr) != nullptr, !magnetFirst);
        EXPECT_EQ(field->activePowerup(RZPowerupKind::Invincibility, nullptr) != nullptr, magnetFirst);

        for (int i = 0; i < 30; i++)
            field->update(kStep);
        EXPECT_FALSE(field->isMagnet());
        EXPECT_FALSE(runner->isInvincible());
        EXPECT_EQ(field->activePowerup(RZPowerupKind::Magnet, nullptr), nullptr);
        EXPECT_EQ(field->activePowerup(RZPowerupKind::Invincibility, nullptr), nullptr);
        EXPECT_TRUE(RZPInputController::shared()->anyCharacterAlive());
    }
}

} // namespace

// --- Play after the camera has scrolled -------------------------------------------------------------

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// Every sprite below the node (animation objects outside a batch hold their sprites as children).
void collectSprites(GENode* node, std::vector<GESprite*>& sprites)
{
    GEArray* children = node ? node->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); i++) {
        auto* child = static_cast<GENode*>(children->objectAtIndex(i));
        if (auto* sprite = geDynamicCast<GESprite>(child))
            sprites.push_back(sprite);
        collectSprites(child, sprites);
    }
}

// The animation objects among the node's children that show the model.
std::vector<RZPAnimationObject*> animationsOf(GENode* node, RZModelAnimation* model)
{
    std::vector<RZPAnimationObject*> found;
    GEArray* children = node ? node->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); i++)
        if (auto* animation = geDynamicCast<RZPAnimationObject>(static_cast<GENode*>(children->objectAtIndex(i))))
            if (animation->animation() == model)
                found.push_back(animation);
    return found;
}

// True when the frame animations of every sprite of the animation objects still run (a run that
// does not loop pauses them on its last frame).
::testing::AssertionResult stillRunning(const std::vector<RZPAnimationObject*>& animations)
{
    if (animations.empty())
        return ::testing::AssertionFailure() << "no animation object";
    for (RZPAnimationObject* animation : animations) {
        std::vector<GESprite*> sprites;
        collectSprites(animation, sprites);
        if (sprites.empty())
            return ::testing::AssertionFailure() << "an animation object without sprites";
        for (GESprite* sprite : sprites)
            if (sprite->getActionManager()->isTargetPaused(sprite))
                return ::testing::AssertionFailure() << "a sprite stands still";
    }
    return ::testing::AssertionSuccess();
}

// Where the node stands in the camera's space (the space of the physics world).
GEPoint inCameraSpace(GENode* node, GENode* camera)
{
    GEAffineTransform t = node->nodeToParentTransform();
    for (GENode* parent = node->getParent(); parent && parent != camera; parent = parent->getParent())
        t = GEAffineTransformConcat(t, parent->nodeToParentTransform());
    return GEPoint(t.tx, t.ty);
}

class RZPScreenGameFieldScrolledTest : public RZPScreenGameFieldActorTest {
protected:
    static constexpr float kScroll = 100.0f;

    // The first section: one runner standing on a platform long enough for the scroll below; the
    // frame edges all block, so the camera scrolls by the game speed and pushes the runner along.
    RZModelAssetCharacter* firstSectionWithRunner()
    {
        RZModelAssetCharacter* asset = characterAsset(simpleAnimation(), box(20.0f, 40.0f));
        sectionOf({unitModel(obstacle(simpleAnimation(), box(12000.0f, 40.0f)), GEPoint(0.0f, 80.0f),
                             {{"Collision Type", "kCharacterCollision"}}),
                   characterModel(asset, GEPoint(300.0f, 122.0f))},
                  1000.0f, true);
        return asset;
    }

    void makeScrollingField()
    {
        FieldSettings values;
        values.speedMin = kScroll;
        values.speedMax = kScroll;
        for (int& state : values.edgeStates)
            state = 1;
        makeField(values);
    }

    // Frames of the field until the camera has scrolled the distance (kScroll points a frame).
    void scroll(float distance)
    {
        const float start = field->camera()->getPosition().x;
        for (int i = 0; i < 1000 && start - field->camera()->getPosition().x < distance - 0.5f; i++)
            field->update(kStep);
        ASSERT_NEAR(field->camera()->getPosition().x, start - distance, 1.0f);
        ASSERT_TRUE(RZPInputController::shared()->anyCharacterAlive());
    }

    RZPObjectAssetCharacter* runner() const
    {
        GEArray* characters = RZPInputController::shared()->characters();
        return characters && characters->count() > 0
                   ? geDynamicCast<RZPObjectAssetCharacter>(characters->objectAtIndex(0))
                   : nullptr;
    }
};

TEST_F(RZPScreenGameFieldActorTest, AGhostKeepsItsRunnerOnTheGroundAndLetsAnEnemyPassThrough)
{
    struct Case {
        const char* name;
        bool ghost;
    };
    const Case cases[] = {{"with a ghost", true}, {"without one", false}};
    firstSectionWithCharacters(1);
    makeField(FieldSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->resetGameplay();
        auto* runner = geDynamicCast<RZPObjectAssetCharacter>(RZPInputController::shared()->characters()->objectAtIndex(0));
        ASSERT_NE(runner, nullptr);
        for (int i = 0; i < 30; i++)
            field->update(kStep);
        const float standing = runner->getPositionY();
        // An enemy that kills characters runs along the ground at the runner (320 points a second).
        RZModelObjectAssetUnit* enemy =
            unitModel(obstacle(simpleAnimation(), box(30.0f, 30.0f)), GEPoint(700.0f, 117.0f),
                      {{"Movement Type", "kMovementLinear"}, {"Collision Type", "kCharacterCollision"},
                       {"Destroy Type", "kDestroyCollision"}, {"Object Type", "kEnemyObjectType"}, {"Wake Up", "kNoWakeup"}});
        playertest::setPoint(enemy, "Linear Velocity", GEPoint(-10.0f, 0.0f));
        RZPObjectAsset* walker = field->createAsset(enemy, 0, GEPointZero);
        ASSERT_NE(walker, nullptr);
        walker->retain();
        if (c.ghost)
            field->activatePowerup(powerupAsset("kPowerupGhost", 2.0f, simpleAnimation()), true);

        bool died = false;
        float lowest = standing;
        for (int i = 0; i < 150 && !died; i++) {
            field->update(kStep);
            died = !RZPInputController::shared()->anyCharacterAlive();
            if (!died)
                lowest = std::min(lowest, runner->getPositionY());
        }
        if (c.ghost) {
            // The whole ghost (2 s) and beyond: on the ground all along, the enemy gone past.
            EXPECT_FALSE(died);
            EXPECT_NEAR(lowest, standing, 3.0f);
            EXPECT_NEAR(runner->getPositionY(), standing, 3.0f);
            EXPECT_LT(walker->getPositionX(), runner->getPositionX() - 40.0f);
        } else {
            EXPECT_TRUE(died) << "the enemy is deadly without the ghost";
        }
        walker->release();
    }
}

TEST_F(RZPScreenGameFieldActorTest, ACollectedGhostFollowsItsRunner)
{
    firstSectionWithCharacters(1);
    RZModelAssetPowerup* ghost = powerupAsset("kPowerupGhost", 3.0f, simpleAnimation());
    playertest::setEnum(ghost, "Animation Placement", "kPowerupCharacterConstraint");
    makeField(FieldSettings());
    field->resetGameplay();
    auto* runner = geDynamicCast<RZPObjectAssetCharacter>(RZPInputController::shared()->characters()->objectAtIndex(0));
    ASSERT_NE(runner, nullptr);
    for (int i = 0; i < 30; i++)
        field->update(kStep);
    // Placed on the runner: collected at the next step.
    RZPObjectAsset* placed = field->createAsset(powerupModel(ghost, runner->getPosition()), 0, GEPointZero);
    ASSERT_NE(placed, nullptr);
    placed->retain();
    for (int i = 0; i < 5 && placed->state() != RZPObjectStateActive; i++)
        field->update(kStep);
    ASSERT_EQ(placed->state(), RZPObjectStateActive);
    const GEPoint collectedAt = placed->getPosition();

    // The runner is carried 300 points on, a step at a time: the ghost's animation goes with it.
    for (int i = 0; i < 30; i++) {
        RZPInputController::shared()->moveCharacters(10.0f, 0.0f);
        field->update(kStep);
        EXPECT_NEAR(placed->getPositionX(), runner->getPositionX(), 1.0f);
        EXPECT_NEAR(placed->getPositionY(), runner->getPositionY(), 1.0f);
    }
    EXPECT_GT(placed->getPositionX() - collectedAt.x, 250.0f);
    placed->release();
}

TEST_F(RZPScreenGameFieldScrolledTest, AScreenCentredPowerupLandsAtTheCentreOfTheScreen)
{
    firstSectionWithRunner();
    RZModelAssetPowerup* bomb = powerupAsset("kPowerupKillAllEnemies", 1.0f, simpleAnimation());
    playertest::setEnum(bomb, "Animation Placement", "kPowerupScreenConstraint");
    makeScrollingField();
    field->resetGameplay();
    scroll(3000.0f);

    field->activatePowerup(bomb, true);
    ASSERT_EQ(powerups().size(), 1u);
    RZPObject* burst = powerups()[0];
    const GESize window = director->getWinSize();
    for (int i = 0; i < 10; i++) {
        SCOPED_TRACE(i);
        // Placed in its update, before the camera moves on in the same frame.
        const GEPoint camera = field->camera()->getPosition();
        field->update(kStep);
        EXPECT_NEAR(burst->getPositionX() + camera.x, window.width / 2.0f, 0.5f);
        EXPECT_NEAR(burst->getPositionY() + camera.y, window.height / 2.0f, 0.5f);
    }
}

TEST_F(RZPScreenGameFieldScrolledTest, ALinkedUnitKeepsItsBodyWithItsNode)
{
    firstSectionWithRunner();
    // Ahead: a platform carrying a linked unit that moves by itself and has a body.
    RZModelObjectAssetUnit* carrier = unitModel(obstacle(simpleAnimation(), box(100.0f, 20.0f)), GEPoint(2500.0f, 300.0f),
                                                {{"Collision Type", "kCharacterCollision"}});
    RZModelObjectAssetUnit* rider =
        unitModel(obstacle(simpleAnimation(), box(20.0f, 20.0f)), GEPoint(2520.0f, 340.0f),
                  {{"Movement Type", "kMovementLinear"}, {"Collision Type", "kCharacterCollision"}, {"Wake Up", "kNoWakeup"}});
    playertest::setPoint(rider, "Linear Velocity", GEPoint(0.5f, 0.0f));
    RZModelLevelSection* ahead = sectionOf({carrier, rider}, 4000.0f, false);
    auto* linker = new RZModelLinker();
    RZModelController::shared()->addModel(linker);
    linker->release();
    linker->objectA = carrier;
    linker->objectB = rider;
    ahead->childLinkers()->addObject(linker);
    makeScrollingField();
    field->resetGameplay();
    scroll(3000.0f);

    std::vector<RZPObjectAsset*> riders;
    for (RZPObject* object : field->camera()->objectList()) {
        auto* asset = geDynamicCast<RZPObjectAsset>(object);
        if (asset && asset->model() == rider)
            riders.push_back(asset);
    }
    ASSERT_FALSE(riders.empty());
    for (RZPObjectAsset* linked : riders) {
        ASSERT_TRUE(linked->isLinked());
        ASSERT_NE(linked->bodyPhysics(), nullptr);
        ASSERT_NE(linked->getParent(), field->camera()) << "it hangs under its carrier";
        const GEPoint node = inCameraSpace(linked, field->camera());
        const GEPoint body = rzToPoints(linked->bodyPhysics()->GetPosition());
        EXPECT_NEAR(body.x, node.x, 1.0f);
        EXPECT_NEAR(body.y, node.y, 1.0f);
    }
}

TEST_F(RZPScreenGameFieldScrolledTest, AnAnimationPlayedOnceLeavesTheLoopOfEveryObjectSharingItsModel)
{
    // One looping burst: the runner's jump and death, a flower's idle, the magnet's looping start
    // and the gem's start played once.
    RZModelAnimation* burst = animation({container(2)}, 0.25f, 1.0f, true);
    RZModelAssetCharacter* asset = firstSectionWithRunner();
    playertest::attribute<RZPAttributeAnimation>(asset, "Jump Animation")->setValue(burst);
    playertest::attribute<RZPAttributeAnimation>(asset, "Defeated Animation")->setValue(burst);
    RZModelAssetPowerup* magnet = powerupAsset("kPowerupMagnet", 5.0f, simpleAnimation());
    playertest::attribute<RZPAttributeAnimation>(magnet, "Start Animation")->setValue(burst);
    playertest::setEnum(magnet, "Animation Repeat", "kLoopedAnimation");
    RZModelAssetPowerup* gem = powerupAsset("kPowerupCoin", 0.1f, simpleAnimation());
    playertest::attribute<RZPAttributeAnimation>(gem, "Start Animation")->setValue(burst);
    playertest::setEnum(gem, "Animation Repeat", "kSinglrPlayAnimation");
    makeScrollingField();
    // In a running scene, so that the sprites' frame animations run.
    GEScene* scene = GEScene::create();
    scene->addChild(field);
    runScene(scene);
    ASSERT_NE(runner(), nullptr);

    RZPObjectAsset* flower = field->createAsset(unitModel(obstacle(burst), GEPoint(600.0f, 400.0f)), 0, GEPointZero);
    ASSERT_NE(flower, nullptr);
    flower->retain();
    field->activatePowerup(magnet, true);
    ASSERT_EQ(powerups().size(), 1u);
    RZPObject* magnetObject = powerups()[0];
    magnetObject->retain();
    field->activatePowerup(gem, true);
    runner()->actionJumpPressed();
    for (int i = 0; i < 60; i++)
        field->update(kStep);
    EXPECT_TRUE(stillRunning(animationsOf(magnetObject, burst))) << "the magnet's burst loops on";
    EXPECT_TRUE(stillRunning(animationsOf(flower, burst))) << "the flower idles on";
    EXPECT_EQ(magnetObject->state(), RZPObjectStateActive);

    // The runner's death plays the burst once; the others loop on.
    RZPInputController::shared()->killAllCharacters();
    for (int i = 0; i < 30; i++)
        field->update(kStep);
    EXPECT_TRUE(stillRunning(animationsOf(magnetObject, burst)));
    EXPECT_TRUE(stillRunning(animationsOf(flower, burst)));
    magnetObject->release();
    flower->release();
}

TEST_F(RZPScreenGameFieldScrolledTest, AShieldGoesThroughATeleportWithItsRunner)
{
    firstSectionWithRunner();
    RZModelAssetPowerup* shield = powerupAsset("kPowerupInvincibility", 3.0f, simpleAnimation());
    playertest::setEnum(shield, "Animation Placement", "kPowerupCharacterConstraint");
    // A field that stands still: the runner stays in the teleport until it sends.
    makeField(FieldSettings());
    field->resetGameplay();
    for (int i = 0; i < 30; i++)
        field->update(kStep);
    RZPObjectAssetCharacter* original = runner();
    ASSERT_NE(original, nullptr);
    field->activatePowerup(shield, true);
    ASSERT_EQ(powerups().size(), 1u);
    auto* bubble = geDynamicCast<RZPObjectAssetPowerup>(powerups()[0]);
    ASSERT_NE(bubble, nullptr);
    bubble->retain();
    ASSERT_TRUE(original->isInvincible());

    // A teleport where the runner stands sends it to one 300 points ahead and deletes it here.
    const GEPoint at = original->getPosition();
    for (const GEPoint& position : {at, at + GEPoint(300.0f, 40.0f)}) {
        auto* model = new RZModelObjectAssetTeleport();
        RZModelController::shared()->addModel(model);
        model->release();
        model->setPosition(position);
        playertest::setFloat(model, "Group ID", 1.0f);
        playertest::setBoolean(model, "Delete Input Object", true);
        ASSERT_NE(field->createAsset(model, 0, GEPointZero), nullptr);
    }
    original->retain();
    for (int i = 0; i < 3; i++)
        field->update(kStep);
    EXPECT_EQ(original->state(), RZPObjectStateDelete);
    original->release();

    RZPObjectAssetCharacter* copy = runner();
    ASSERT_NE(copy, nullptr);
    EXPECT_GT(copy->getPositionX(), at.x + 250.0f) << "it came out of the other teleport";
    // The shield came with it: running, on the copy, and the copy cannot be killed.
    EXPECT_EQ(bubble->state(), RZPObjectStateActive);
    EXPECT_EQ(bubble->attachedObject(), copy);
    EXPECT_TRUE(copy->isInvincible());
    field->update(kStep);
    EXPECT_NEAR(bubble->getPositionX(), copy->getPositionX(), 0.5f) << "it follows the copy";
    copy->setState(RZPObjectStateDead);
    EXPECT_NE(copy->state(), RZPObjectStateDead);
    bubble->release();
}

TEST_F(RZPScreenGameFieldScrolledTest, AnInventoryPowerupTappedOnceNobodyLivesIsNotUsedUp)
{
    firstSectionWithRunner();
    auto* shield = new RZModelAssetPowerup("Shield");
    fieldtest::giveSmallId(shield);
    RZModelController::shared()->addModel(shield);
    shield->release();
    playertest::setEnum(shield, "Powerup Type", "kPowerupInvincibility");
    playertest::setFloat(shield, "Duration", 3.0f);
    playertest::attribute<RZPAttributeAnimation>(shield, "Idle Animation")->setValue(simpleAnimation());
    playertest::attribute<RZPAttributeShape>(shield, "Collision Shape")->setValue(box(20.0f, 20.0f));
    auto* buttonModel = static_cast<RZModelObjectButtonPowerup*>(playertest::makeButtonModel(
        "RZModelObjectButtonPowerup", std::to_string(shield->id()), GEPoint(1000.0f, 100.0f),
        playertest::makeScreenModel("RZPScreenGameField")));
    playertest::setFloat(buttonModel, "Max Refill", 3.0f);
    makeField(FieldSettings());
    GEScene* scene = GEScene::create();
    scene->addChild(field);
    runScene(scene);
    ASSERT_NE(runner(), nullptr);
    std::vector<RZPObjectButtonPowerup*> buttons;
    std::function<void(GENode*)> find = [&](GENode* node) {
        GEArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); i++) {
            auto* child = static_cast<GENode*>(children->objectAtIndex(i));
            if (auto* button = geDynamicCast<RZPObjectButtonPowerup>(child))
                buttons.push_back(button);
            find(child);
        }
    };
    find(field);
    ASSERT_EQ(buttons.size(), 1u);
    RZPSettingsController* progress = RZPSettingsController::shared();

    struct Case {
        const char* name;
        bool alive;
        int left;
        size_t made;
    };
    const Case cases[] = {{"while the runner lives", true, 1, 1}, {"once it has died", false, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shield of the previous tap ends first (the runner could not die under it).
        field->resetPowerups();
        field->update(kStep);
        if (!c.alive) {
            RZPInputController::shared()->killAllCharacters();
            field->update(kStep);
            ASSERT_FALSE(RZPInputController::shared()->anyCharacterAlive());
        }
        const size_t before = powerups().size();
        progress->setPowerupInventoryAmount(shield, 2);
        buttons[0]->update(10.0f); // past any cooldown of the previous tap
        buttons[0]->activate();
        EXPECT_EQ(progress->powerupInventoryAmount(shield), c.left);
        EXPECT_EQ(powerups().size() - before, c.made);
    }
}

// The same field with sound: OpenAL Soft's loopback device (nothing is heard) and a sound file.
class RZPScreenGameFieldScrolledSoundTest : public RZPScreenGameFieldScrolledTest {
protected:
    void TearDown() override
    {
        // The objects stop their sounds as they go, before the engines end.
        GE_SAFE_RELEASE_NULL(field);
        endAudio();
        loopback.reset();
        RZPScreenGameFieldScrolledTest::TearDown();
    }

    static void endAudio()
    {
        ge::experimental::AudioEngine::end();
        MusicFacade::end();
        JBAudioManager::end();
        testsupport::drainMainThread();
    }

    // A registered sound whose file is a second of a tone.
    RZModelSound* toneSound()
    {
        // The device is chosen while no engine holds one (earlier tests may have left theirs).
        endAudio();
        loopback = std::make_unique<testsupport::LoopbackScope>(22050);
        EXPECT_TRUE(loopback->ok());
        auto* sound = new RZModelSound("Buzz");
        fieldtest::giveSmallId(sound);
        RZModelController::shared()->addModel(sound);
        sound->release();
        std::filesystem::create_directories(root.path() / "data/sounds");
        EXPECT_TRUE(testsupport::writeSine(
            (root.path() / ("data/sounds/RZModelSound_ID" + std::to_string(sound->id()) + ".mp3")).string(),
            SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 22050));
        return sound;
    }

    std::unique_ptr<testsupport::LoopbackScope> loopback;
};

TEST_F(RZPScreenGameFieldScrolledSoundTest, AnIdleSoundOnScreenPlaysAtTheVolumeOfItsDistanceFromTheCentre)
{
    RZModelSound* buzz = toneSound();
    firstSectionWithRunner();
    makeScrollingField();
    field->resetGameplay();
    scroll(3000.0f);
    const GESize window = director->getWinSize();
    // Volume 1 - |d| / (half the window + 300), d along the gameplay direction from the centre.
    const float reach = window.width / 2.0f + 300.0f;
    const float offsets[] = {0.0f, 200.0f, -400.0f};
    for (float offset : offsets) {
        SCOPED_TRACE(offset);
        RZModelAssetObstacle* bee = obstacle(simpleAnimation());
        GEDictionary* reference = GEDictionary::create();
        reference->setObject(GEString::create(std::to_string(buzz->id())), "value");
        playertest::attribute<RZPAttributeSound>(bee, "Idle Sound")->initConnectionsWithDictionary(reference);
        ASSERT_EQ(bee->idleSoundAttribute(), buzz);
        // Placed on screen, offset from its centre; the objects update before the camera moves
        // on within a frame.
        const GEPoint camera = field->camera()->getPosition();
        const GEPoint at(window.width / 2.0f + offset - camera.x, window.height / 2.0f + 100.0f - camera.y);
        RZPObjectAsset* unit = field->createAsset(unitModel(bee, at), 0, GEPointZero);
        ASSERT_NE(unit, nullptr);
        const int channel = buzz->audioId();
        ASSERT_GE(channel, 0) << "the idle sound plays";
        EXPECT_NEAR(ge::experimental::AudioEngine::getVolume(channel), 1.0f - std::fabs(offset) / reach, 1e-3);
        // A frame later the camera has moved on by the scroll, and the volume with it.
        field->update(kStep);
        const float moved = camera.x - field->camera()->getPosition().x;
        EXPECT_NEAR(moved, kScroll, 0.5f);
        field->update(kStep);
        EXPECT_NEAR(ge::experimental::AudioEngine::getVolume(channel), 1.0f - std::fabs(offset - moved) / reach, 1e-3);
        unit->setState(RZPObjectStateDelete);
        field->update(kStep);
    }
}

} // namespace
