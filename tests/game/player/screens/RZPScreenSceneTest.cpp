/*
 * Exercises RZPScreenScene in two fixtures. The first uses test assets over registered general
 * settings. It covers the creation queue that builds a section's objects twenty at a time, where a
 * section is placed along the gameplay angle, which placement a point falls in, and how a spawned
 * asset takes its spawner's transform. It also covers contact callbacks and bodies requested while
 * the world steps, the camera flash and shake, the fixing of background scales, and keeping a
 * world alive while an object still holds a body. The second fixture builds real level actors into
 * sections joined by linkers, drains the queue and checks the node tree, joints and motors, and
 * which characters and motors the input controller holds while the scene is alive and after it
 * goes. Each scene is held by the fixture and released by the test or in TearDown.
 */
#include "game/player/screens/RZPScreenScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GESprite.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetCharacter.h"
#include "game/model/actors/RZModelAssetObstacle.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/actors/RZModelObjectAssetUnit.h"
#include "game/model/interface/RZModelObjectBackground.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/level/RZModelLinker.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "game/physics/RZPhysicsUnits.h"
#include "tests/game/player/FieldTestSupport.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/player/objects/ActorTestSupport.h"

using namespace ge;
using fieldtest::FieldSettings;
using fieldtest::TestAsset;

namespace {

// One frame at 60 frames a second, the step most update calls here use.
constexpr float kStep = 1.0f / 60.0f;

class RZPScreenSceneTest : public playertest::PlayerTest {
protected:
    void TearDown() override
    {
        // Releases any scene a test left behind before the base fixture tears down.
        GE_SAFE_RELEASE_NULL(scene);
        PlayerTest::TearDown();
    }

    // A scene screen (retained by the test) over settings with those values.
    RZPScreenScene* makeScene(const FieldSettings& values = FieldSettings())
    {
        fieldtest::registerGeneralSettings(values);
        // The fixture holds this reference; a test releases it with GE_SAFE_RELEASE_NULL or leaves
        // it to TearDown.
        scene = new RZPScreenScene();
        EXPECT_TRUE(scene->init());
        return scene;
    }

    // A scene screen over default settings, in charge as the director's scene (which owns it).
    RZPScreenScene* runSceneScreen()
    {
        fieldtest::registerGeneralSettings(FieldSettings());
        auto* screen = new RZPScreenScene();
        EXPECT_TRUE(screen->init());
        GEScene* holder = GEScene::create();
        // The holder retains the screen, so after the release below the holder and the running
        // director own it; the fixture's scene field is left untouched.
        holder->addChild(screen);
        screen->release();
        runScene(holder);
        return screen;
    }

    RZPScreenScene* scene = nullptr;
};

TEST_F(RZPScreenSceneTest, SectionsAreBuiltTwentyChildrenAtATimeInTurns)
{
    struct Case {
        const char* name;
        std::vector<unsigned int> children;
        // Per call: the result, then the queue as "section index@next child index" from the front.
        std::vector<std::pair<int, std::string>> calls;
    };
    // In "45 children" the first call makes children 0 to 19, requeues section 0 at child 20 and
    // returns 0; the second requeues it at 40; the third makes 40 to 44, empties the queue and
    // returns 1. A requeued section goes behind the others, so with two sections the queue after
    // the first call is "1@0 0@20". Exactly 20 children still takes a second call, which makes
    // nothing. An empty queue returns 1 on every call.
    const Case cases[] = {
        {"45 children: 20, 20, 5", {45}, {{0, "0@20"}, {0, "0@40"}, {1, ""}}},
        {"exactly 20: requeued, then finished without objects", {20}, {{0, "0@20"}, {1, ""}}},
        {"19: finished at once", {19}, {{1, ""}}},
        {"two sections alternate", {45, 10}, {{0, "1@0 0@20"}, {1, "0@20"}, {0, "0@40"}, {1, ""}}},
        {"no children", {0}, {{1, ""}}},
        {"empty queue", {}, {{1, ""}, {1, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeScene();
        std::vector<RZModelLevelSection*> sections;
        for (unsigned int count : c.children) {
            // Every section is 100 long and added at distance 0, so only the child counts differ
            // between cases.
            sections.push_back(fieldtest::registerSection(100.0f, count));
            scene->addLevelSection(sections.back(), 0.0f);
        }
        for (const auto& [result, queue] : c.calls) {
            EXPECT_EQ(scene->updateObjectCreationQueue(), result);
            std::string state;
            for (const RZPScreenSceneCreationQueue& entry : scene->creationQueue()) {
                size_t index = 0;
                // Maps an entry back to its index in sections; an entry for an unknown section
                // would print sections.size().
                while (index < sections.size() && sections[index] != entry.section)
                    index++;
                state += (state.empty() ? "" : " ") + std::to_string(index) + "@" + std::to_string(entry.nextChildIndex);
            }
            EXPECT_EQ(state, queue);
        }
        GE_SAFE_RELEASE_NULL(scene);
    }
}

TEST_F(RZPScreenSceneTest, AddLevelSectionPlacesTheSectionAlongTheGameplayDirection)
{
    struct Case {
        float angle;
        float distance;
        GEPoint offset;
    };
    // The offset is the distance along the angle with y negated: at 45 degrees, 100 × cos 45 =
    // 70.710678 for x and -70.710678 for y, and at 90 degrees 200 becomes (0, -200).
    const Case cases[] = {{0.0f, 1500.0f, {1500.0f, 0.0f}}, {90.0f, 200.0f, {0.0f, -200.0f}},
                          {45.0f, 100.0f, {70.710678f, -70.710678f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        FieldSettings values;
        values.gameplayAngle = c.angle;
        makeScene(values);
        RZModelLevelSection* section = fieldtest::registerSection(640.0f, 3);
        // The call returns 640, the first value the section was registered with, whatever the
        // distance.
        EXPECT_EQ(scene->addLevelSection(section, c.distance), 640.0f);
        ASSERT_EQ(scene->creationQueue().size(), 1u);
        EXPECT_NEAR(scene->creationQueue().back().offset.x, c.offset.x, 1e-3);
        EXPECT_NEAR(scene->creationQueue().back().offset.y, c.offset.y, 1e-3);
        EXPECT_EQ(scene->placedStartDistance(section->id()), c.distance);
        // A null section queues nothing and returns 0.
        EXPECT_EQ(scene->addLevelSection(nullptr, 0.0f), 0.0f);
        EXPECT_EQ(scene->creationQueue().size(), 1u);
        GE_SAFE_RELEASE_NULL(scene);
    }
}

TEST_F(RZPScreenSceneTest, PlacementsOfASectionAreToldApartByTheirStretch)
{
    makeScene();
    RZModelLevelSection* section = fieldtest::registerSection(1000.0f, 1);
    EXPECT_EQ(scene->placedStartDistanceAt(section->id(), GEPoint(10.0f, 0.0f)), 0.0f); // never placed
    scene->setPlacedStartDistance(section->id(), 0.0f);
    scene->setPlacedStartDistance(section->id(), 3000.0f);
    scene->setPlacedStartDistance(section->id(), 7000.0f);
    struct Case {
        GEPoint point;
        float start;
    };
    // Each placement covers 1000 from its start. Points inside a stretch get its start, and points
    // between or beyond stretches are still answered: 2500 gets 3000, -50 the first placement and
    // 9000 the last.
    const Case cases[] = {{{500.0f, 80.0f}, 0.0f},     {{3999.0f, 0.0f}, 3000.0f}, {{2500.0f, 0.0f}, 3000.0f},
                          {{7100.0f, -40.0f}, 7000.0f}, {{-50.0f, 0.0f}, 0.0f},     {{9000.0f, 0.0f}, 7000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.x);
        EXPECT_EQ(scene->placedStartDistanceAt(section->id(), c.point), c.start);
    }
    // Without a point, the latest placement is returned.
    EXPECT_EQ(scene->placedStartDistance(section->id()), 7000.0f);
}

TEST_F(RZPScreenSceneTest, ASpawnedAssetTakesTheSpawnersCombinedPlacement)
{
    // The spawned asset sits at (10, 0) in its own space; the parent lies under the camera.
    struct Case {
        const char* name;
        float parentRotation;
        GEPoint parentScale;
        // The spawner's own angle in radians. When it is not zero it sets the rotation, so 0.5
        // gives 28.647890 degrees, while the position still follows the parent's 30 degrees.
        float angle;
        GEPoint position;
        float rotation;
        GEPoint scale;
    };
    // In the first case the asset's (10, 0) is scaled by (2, 1) to (20, 0), turned 30 degrees
    // clockwise to (17.320508, -10) and moved by the parent's (100, 50) to (117.320508, 40). The
    // mirrored case gives (-10, 0) + (100, 50) = (90, 50).
    const Case cases[] = {
        {"turned and stretched", 30.0f, {2.0f, 1.0f}, 0.0f, {117.320508f, 40.0f}, 30.0f, {2.0f, 1.0f}},
        // atan folds 150 degrees to -30; both axes point backwards, so both scales are mirrored.
        {"turned past a quarter", 150.0f, {1.0f, 1.0f}, 0.0f, {91.339746f, 45.0f}, -30.0f, {-1.0f, -1.0f}},
        {"the spawner's angle wins", 30.0f, {1.0f, 1.0f}, 0.5f, {108.660254f, 45.0f}, 28.647890f, {1.0f, 1.0f}},
        {"mirrored spawner", 0.0f, {-1.0f, 1.0f}, 0.0f, {90.0f, 50.0f}, 0.0f, {-1.0f, 1.0f}},
        {"flattened spawner (d = 0)", 0.0f, {1.0f, 0.0f}, 0.0f, {110.0f, 50.0f}, 0.0f, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeScene();
        GENode* parent = GENode::create();
        parent->setPosition(GEPoint(100.0f, 50.0f));
        parent->setRotation(c.parentRotation);
        parent->setScaleX(c.parentScale.x);
        parent->setScaleY(c.parentScale.y);
        // The parent sits under the camera, so its transform is already in camera space, where the
        // asset ends up.
        scene->camera()->addChild(parent, 0);

        TestAsset* asset = TestAsset::make(nullptr, "spawned");
        asset->setPosition(GEPoint(10.0f, 0.0f));
        // The asset is placed under the camera itself, not under the spawner it was given.
        scene->addAsset(asset, parent, c.angle);
        EXPECT_NEAR(asset->getPosition().x, c.position.x, 1e-3);
        EXPECT_NEAR(asset->getPosition().y, c.position.y, 1e-3);
        EXPECT_NEAR(asset->getRotation(), c.rotation, 1e-3);
        EXPECT_NEAR(asset->getScaleX(), c.scale.x, 1e-5);
        EXPECT_NEAR(asset->getScaleY(), c.scale.y, 1e-5);
        EXPECT_EQ(asset->cameraNode(), scene->camera());
        // In the camera's list, with its body made at once (the world is not stepping).
        const auto& objects = scene->camera()->objectList();
        EXPECT_NE(std::find(objects.begin(), objects.end(), asset), objects.end());
        ASSERT_NE(asset->bodyPhysics(), nullptr);
        EXPECT_FALSE(asset->worldLockedAtInit);
        GE_SAFE_RELEASE_NULL(scene);
    }
}

TEST_F(RZPScreenSceneTest, ContactsReachBothObjectsAndBodiesAskedForDuringTheStepComeAfterIt)
{
    FieldSettings values;
    values.gravity = GEPoint(0.0f, -10.0f);
    makeScene(values);
    std::vector<std::string> log;
    TestAsset* ground = TestAsset::make(&log, "ground");
    // The ground is static and the box falls onto it under the -10 gravity set above.
    ground->bodyType = b2_staticBody;
    TestAsset* box = TestAsset::make(&log, "box");
    box->setPosition(GEPoint(0.0f, 30.0f)); // 1.5 m: half a metre above the ground's top
    scene->addAsset(ground, nullptr, 0.0f);
    scene->addAsset(box, nullptr, 0.0f);
    // A body of no object touching the ground: its contacts reach nobody.
    b2BodyDef bare;
    bare.type = b2_dynamicBody;
    // Placed in metres so that it overlaps the ground; it has no object, so its contacts must be
    // passed over without any callback.
    bare.position.Set(0.6f, 1.2f);
    b2PolygonShape shape;
    shape.SetAsBox(0.2f, 0.2f);
    scene->world()->CreateBody(&bare)->CreateFixture(&shape, 1.0f);

    // The asset made while the ground's contact begins gets its body right after the step.
    TestAsset* late = TestAsset::make(nullptr, "late");
    late->setPosition(GEPoint(200.0f, 200.0f));
    // This runs inside the step, while the world is locked. The checks below show the scene defers
    // the body until the step ends: late gets exactly one init, made while the world was unlocked.
    ground->onBeginContact = [&] {
        if (late->physicsInits == 0 && !late->bodyPhysics())
            scene->initObjectPhysics(late);
    };

    // Steps until the first contact event is logged, for at most 120 frames (two seconds).
    for (int frame = 0; frame < 120 && log.empty(); frame++)
        scene->update(kStep);
    ASSERT_GE(log.size(), 2u);
    // The contact's fixture A is told first, then fixture B.
    b2Contact* contact = scene->world()->GetContactList();
    // Skips contacts with the bare body, looking for one whose two fixtures both belong to assets.
    while (contact && !(rzUserData<RZPObjectAsset>(contact->GetFixtureA()) &&
                        rzUserData<RZPObjectAsset>(contact->GetFixtureB())))
        contact = contact->GetNext();
    ASSERT_NE(contact, nullptr);
    const std::string first = static_cast<TestAsset*>(rzUserData<RZPObjectAsset>(contact->GetFixtureA()))->name;
    const std::string second = static_cast<TestAsset*>(rzUserData<RZPObjectAsset>(contact->GetFixtureB()))->name;
    EXPECT_EQ(log[0], first + ".begin(" + second + ")");
    EXPECT_EQ(log[1], second + ".begin(" + first + ")");
    EXPECT_EQ(late->physicsInits, 1);
    EXPECT_FALSE(late->worldLockedAtInit);
    EXPECT_NE(late->bodyPhysics(), nullptr);

    scene->update(kStep);
    EXPECT_NE(std::find(log.begin(), log.end(), first + ".preSolve(" + second + ")"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), second + ".preSolve(" + first + ")"), log.end());

    log.clear();
    // Moving the box far away ends the contact on the next step, which then logs only the two end
    // events.
    box->bodyPhysics()->SetTransform(b2Vec2(50.0f, 50.0f), 0.0f);
    scene->update(kStep);
    const std::vector<std::string> ended = {first + ".end(" + second + ")", second + ".end(" + first + ")"};
    EXPECT_EQ(log, ended);
    for (const std::string& entry : log)
        EXPECT_EQ(entry.find("?"), std::string::npos) << entry;
}

TEST_F(RZPScreenSceneTest, TheFlashFadesWithRealTimeAndEndsTransparent)
{
    struct Case {
        float duration;
        float dt;
    };
    // The cases cover many small steps, 0.1 s steps that overrun the end, and a flash exactly one
    // step long.
    const Case cases[] = {{0.5f, 1.0f / 60.0f}, {0.25f, 0.1f}, {1.0f / 60.0f, 1.0f / 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        makeScene();
        scene->cameraFlash(c.duration);
        std::vector<int> opacities;
        for (int frame = 0; frame < 200; frame++) {
            scene->update(c.dt);
            opacities.push_back(scene->flashSprite()->getOpacity());
        }
        // The first update still shows full opacity, so the fade counts from the second one.
        EXPECT_EQ(opacities.front(), 255);
        for (size_t i = 1; i < opacities.size(); i++)
            EXPECT_LE(opacities[i], opacities[i - 1]) << i;
        EXPECT_EQ(opacities.back(), 0);
        // Linear in the elapsed time while it runs.
        const int expectedSecond = static_cast<int>((c.duration - c.dt) / c.duration * 255.0f);
        if (c.duration > c.dt) {
            EXPECT_NEAR(opacities[1], std::max(expectedSecond, 0), 1);
        }
        GE_SAFE_RELEASE_NULL(scene);
    }

    // A zero flash makes it transparent at once.
    makeScene();
    scene->cameraFlash(0.5f);
    scene->update(kStep);
    ASSERT_GT(scene->flashSprite()->getOpacity(), 0);
    scene->cameraFlash(0.0f);
    EXPECT_EQ(scene->flashSprite()->getOpacity(), 0);
}

TEST_F(RZPScreenSceneTest, AFinishedFlashLeavesNoTintOnScreen)
{
    RZPScreenScene* screen = runSceneScreen();
    screen->schedule(schedule_selector(RZPScreenScene::update));

    // Reads the RGB of the view's centre pixel from an RGBA frame.
    auto centre = [&] {
        std::vector<unsigned char> rgba;
        EXPECT_TRUE(view->readPixels(rgba));
        const size_t index = (size_t(kViewHeight / 2) * kViewWidth + kViewWidth / 2) * 4;
        return std::vector<int>{rgba[index], rgba[index + 1], rgba[index + 2]};
    };
    frame();
    const std::vector<int> before = centre();
    // 0.21 s: the last frame before the end leaves a visible opacity behind (about 12).
    screen->cameraFlash(0.21f);
    frame();
    frame();
    const std::vector<int> flashing = centre();
    // While flashing, the centre's red channel is more than 100 above what it was before.
    EXPECT_GT(flashing[0], before[0] + 100);
    for (int i = 0; i < 30; i++)
        frame();
    // Thirty frames later the centre matches the starting colour exactly, with no leftover tint.
    EXPECT_EQ(centre(), before);
}

// At full strength the flash covers every pixel of the view, at every screen shape under every
// resolution policy and wherever a shake has moved the screen: the visible area may be narrower or
// wider than the window in design points and shifted against it (at 3:2 under the fixed-height
// policy the window is 960 points wide and shows design points 88 to 1048).
TEST_F(RZPScreenSceneTest, TheFlashCoversTheWholeViewAtEveryShapeHoweverTheScreenShakes)
{
    struct Case {
        const char* name;
        float width, height;
        ResolutionPolicy policy;
    };
    const Case cases[] = {
        {"3:2, fixed height", 480.0f, 320.0f, kPolicyFixedHeight}, {"3:2, cover", 480.0f, 320.0f, kPolicyCover},
        {"4:3, fixed height", 512.0f, 384.0f, kPolicyFixedHeight}, {"4:3, fixed width", 512.0f, 384.0f, kPolicyFixedWidth},
        {"16:9, cover", 568.0f, 320.0f, kPolicyCover},             {"19.5:9, fixed height", 693.0f, 320.0f, kPolicyFixedHeight},
        {"3.75:1, fixed height", 600.0f, 160.0f, kPolicyFixedHeight},
    };
    RZPScreenScene* screen = runSceneScreen();

    // The pixels that are not white, with the first of them.
    const auto unflashed = [&] {
        std::vector<unsigned char> rgba;
        if (!view->readPixels(rgba))
            return std::string("the frame cannot be read");
        const int width = view->getWidth();
        const int height = view->getHeight();
        int count = 0;
        std::string first;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
                // A pixel counts as flashed when all three channels are at least 250, which leaves
                // room for rounding in blending.
                if (rgba[at] >= 250 && rgba[at + 1] >= 250 && rgba[at + 2] >= 250)
                    continue;
                if (count++ == 0)
                    first = " from column " + std::to_string(x) + ", row " + std::to_string(y);
            }
        }
        return count == 0 ? std::string() : std::to_string(count) + " pixels" + first;
    };
    // The shake's farthest places (70 points each way) and none.
    const GEPoint shakes[] = {{0.0f, 0.0f}, {70.0f, 70.0f}, {-70.0f, -70.0f}, {70.0f, -70.0f}, {-70.0f, 70.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resizes the window, then applies the design size under the case's policy. The black
        // clear colour makes any pixel the flash misses fail the white test.
        view->setFrame(GERect(0.0f, 0.0f, c.width, c.height));
        view->layoutSubviews();
        GEEGLView* glView = GEEGLView::sharedOpenGLView();
        ASSERT_EQ(glView->getFrameSize().width, c.width);
        glView->setDesignResolutionSize(kDesignWidth, kDesignHeight, c.policy);
        glView->setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        director->visibleAreaDidChange();
        // A 10 s flash stays at full opacity through one update, checked just below, so every
        // shake sees the flash at full strength.
        screen->cameraFlash(10.0f);
        screen->update(kStep);
        ASSERT_EQ(screen->flashSprite()->getOpacity(), 255);
        for (const GEPoint& shake : shakes) {
            SCOPED_TRACE("shaken by " + std::to_string(shake.x) + ", " + std::to_string(shake.y));
            // The shake offset is set directly as the screen's position.
            screen->setPosition(shake);
            frame();
            EXPECT_EQ(unflashed(), "");
        }
        // Shake and flash are reset before the next shape.
        screen->cameraShake(0.0f);
        screen->cameraFlash(0.0f);
    }
}

TEST_F(RZPScreenSceneTest, TheShakeMovesTheScreenWithinItsAmplitudeAndAZeroShakePutsItBack)
{
    makeScene();
    scene->cameraShake(1.0f);
    float t = 1.0f;
    for (int frame = 0; frame < 70; frame++) {
        scene->update(kStep);
        // The bound is the 70 point amplitude times the remaining shake time clamped to 0..1, plus
        // a small tolerance: with 0.5 s left, both axes stay within 35.
        const float bound = 70.0f * std::min(std::max(t, 0.0f), 1.0f) + 1e-3f;
        EXPECT_LE(std::fabs(scene->getPosition().x), bound) << frame;
        EXPECT_LE(std::fabs(scene->getPosition().y), bound) << frame;
        t -= kStep;
    }
    // After 70 frames, about 1.17 s, the 1 s shake has run out.
    EXPECT_LE(scene->shakeTime(), 0.0f);
    scene->setPosition(GEPoint(12.0f, -7.0f));
    // A zero shake puts the screen back at the origin even when something else has moved it.
    scene->cameraShake(0.0f);
    EXPECT_EQ(scene->getPosition().x, 0.0f);
    EXPECT_EQ(scene->getPosition().y, 0.0f);
}

TEST_F(RZPScreenSceneTest, BackgroundScalesThatAreNotPositiveBecomeATenth)
{
    struct Case {
        GEPoint scale;
        GEPoint fixed;
    };
    // Each axis is fixed on its own: zero, negative and NaN become 0.1, and positive values are
    // kept.
    const Case cases[] = {{{0.0f, 2.0f}, {0.1f, 2.0f}},
                          {{-1.0f, -3.0f}, {0.1f, 0.1f}},
                          {{1.5f, NAN}, {1.5f, 0.1f}},
                          {{0.5f, 0.25f}, {0.5f, 0.25f}}};
    makeScene();
    std::vector<RZModelObjectBackground*> models;
    for (const Case& c : cases) {
        auto* model = new RZModelObjectBackground();
        model->setScale(c.scale);
        // The model controller keeps the model after the test drops its reference; the raw pointer
        // stays valid for the checks.
        RZModelController::shared()->addModel(model);
        model->release();
        models.push_back(model);
    }
    // The fix is made on the models themselves, so they are what the checks read.
    scene->loadBackgroundObjects();
    for (size_t i = 0; i < models.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(models[i]->scale(0.0f).x, cases[i].fixed.x);
        EXPECT_FLOAT_EQ(models[i]->scale(0.0f).y, cases[i].fixed.y);
    }
    // Every layer made is also in the camera.
    for (unsigned int i = 0; i < scene->backgroundLayers()->count(); i++)
        EXPECT_EQ(static_cast<GENode*>(scene->backgroundLayers()->objectAtIndex(i))->getParent(), scene->camera());
}

TEST_F(RZPScreenSceneTest, AWorldOutlivesItsSceneWhileAnObjectStillHoldsABody)
{
    fieldtest::registerGeneralSettings(FieldSettings());
    GEPoolManager* pools = GEPoolManager::sharedPoolManager();

    // The object made in the frame that ends the scene waits in the autorelease pool.
    pools->push();
    auto* leaving = new RZPScreenScene();
    ASSERT_TRUE(leaving->init());
    TestAsset* pending = TestAsset::make(nullptr, "pending");
    leaving->addAsset(pending, nullptr, 0.0f);
    ASSERT_NE(pending->bodyPhysics(), nullptr);
    RZPWeakRef<TestAsset> weak(pending);
    const unsigned int keptBefore = RZPScreenScene::keptWorldCount();
    leaving->release();
    // The scene still had an object holding a body, so releasing it keeps the world and the count
    // rises by one.
    EXPECT_EQ(RZPScreenScene::keptWorldCount(), keptBefore + 1);
    EXPECT_TRUE(weak);
    // The kept world still holds the object's body.
    ASSERT_NE(pending->bodyPhysics(), nullptr);
    EXPECT_EQ(pending->bodyPhysics()->GetWorld()->GetBodyCount(), 1);
    // Draining the pool destroys the object, and its body in the kept world.
    pools->pop();
    EXPECT_FALSE(weak);

    // A scene whose objects all go with the camera deletes its world at once.
    pools->push();
    auto* tidy = new RZPScreenScene();
    ASSERT_TRUE(tidy->init());
    tidy->addAsset(TestAsset::make(nullptr, "owned"), nullptr, 0.0f);
    // Popping first leaves the object held only by the scene, so it goes with the camera and no
    // world is kept.
    pools->pop();
    tidy->update(kStep);
    const unsigned int keptBeforeTidy = RZPScreenScene::keptWorldCount();
    tidy->release();
    EXPECT_EQ(RZPScreenScene::keptWorldCount(), keptBeforeTidy);
}

} // namespace

// --- With the level's real actors -----------------------------------------------------------------

namespace {

class RZPScreenSceneActorTest : public actortest::ActorTest {
protected:
    void TearDown() override
    {
        GE_SAFE_RELEASE_NULL(scene);
        ActorTest::TearDown();
    }

    // A scene screen over the fixture's general settings (the first of the data).
    RZPScreenScene* makeScene()
    {
        // No settings are registered here; the scene uses those the fixture already loaded.
        scene = new RZPScreenScene();
        EXPECT_TRUE(scene->init());
        return scene;
    }

    RZModelLevelSection* sectionOf(const std::vector<RZModelObject*>& children)
    {
        // The model controller keeps the section; children are added in the given order, the order
        // their objects are made in.
        auto* section = new RZModelLevelSection("Section");
        RZModelController::shared()->addModel(section);
        section->release();
        for (RZModelObject* child : children)
            section->children()->addObject(child);
        return section;
    }

    RZModelLinker* link(RZModelLevelSection* section, RZModel* a, RZModel* b, float speed = 0.0f,
                        bool controlled = false)
    {
        // Builds a linker between a and b with the given speed, a torque of 50 and the button
        // flag, and adds it to the section's linkers.
        auto* linker = new RZModelLinker();
        RZModelController::shared()->addModel(linker);
        linker->release();
        linker->objectA = a;
        linker->objectB = b;
        playertest::setFloat(linker, "Speed", speed);
        playertest::setFloat(linker, "Torque", 50.0f);
        playertest::setBoolean(linker, "Button Activated", controlled);
        section->childLinkers()->addObject(linker);
        return linker;
    }

    RZModelObjectAssetUnit* unit(GEPoint position, const char* movement = "kMovementLinear")
    {
        // A 20 by 20 obstacle unit at that position with the given movement type.
        return unitModel(obstacle(simpleAnimation(), box(20.0f, 20.0f)), position, {{"Movement Type", movement}});
    }

    void drain()
    {
        // Calls until the queue reports it is finished (non-zero), at most 100 times.
        for (int calls = 0; calls < 100 && scene->updateObjectCreationQueue() == 0; calls++) {
        }
    }

    // The camera's objects in the order they were made.
    const std::vector<ge::GERetained<RZPObject>>& objects() const { return scene->camera()->objectList(); }

    RZPScreenScene* scene = nullptr;
};

TEST_F(RZPScreenSceneActorTest, SectionObjectsAreMadeTwentyACallAtTheirPlaceInTheSection)
{
    makeScene();
    RZModelAssetObstacle* asset = obstacle(simpleAnimation(), box(20.0f, 20.0f));
    std::vector<RZModelObject*> children;
    for (int i = 0; i < 45; i++) {
        // Ten points apart along x at y 40, with depths cycling 0, 1, 2.
        RZModelObjectAssetUnit* model = unitModel(asset, GEPoint(10.0f * float(i), 40.0f));
        model->setZDepth(i % 3);
        children.push_back(model);
    }
    RZModelLevelSection* section = sectionOf(children);
    scene->addLevelSection(section, 300.0f);

    // After each call 20, then 40, then all 45 objects exist.
    const size_t expected[] = {20, 40, 45};
    for (size_t made : expected) {
        scene->updateObjectCreationQueue();
        EXPECT_EQ(objects().size(), made);
    }
    ASSERT_EQ(objects().size(), 45u);
    for (size_t i = 0; i < objects().size(); i++) {
        SCOPED_TRACE(i);
        auto* object = geDynamicCast<RZPObjectAsset>(objects()[i]);
        ASSERT_NE(object, nullptr);
        // Each object is tagged with its model's id and placed at the section's 300 plus its own
        // x.
        EXPECT_EQ(object->getTag(), static_cast<int>(children[i]->id()));
        EXPECT_EQ(object->parentLevelSectionId(), section->id());
        EXPECT_NEAR(object->getPosition().x, 300.0f + 10.0f * float(i), 1e-3);
        EXPECT_NEAR(object->getPosition().y, 40.0f, 1e-3);
        EXPECT_EQ(object->getZOrder(), static_cast<int>(i % 3));
        EXPECT_EQ(object->cameraNode(), scene->camera());
    }
}

TEST_F(RZPScreenSceneActorTest, AMovingObjectIsAttachedUnderTheLastObjectMadeForTheOtherEnd)
{
    makeScene();
    RZModelObjectAssetUnit* a = unit(GEPoint(100.0f, 100.0f));
    a->setRotation(30.0f);
    a->setZDepth(2);
    RZModelObjectAssetUnit* b = unit(GEPoint(160.0f, 130.0f));
    b->setZDepth(5);
    // A is listed twice: the linker takes the last object made for it.
    RZModelLevelSection* section = sectionOf({a, a, b});
    link(section, a, b);
    scene->addLevelSection(section, 0.0f);
    drain();

    ASSERT_EQ(objects().size(), 3u);
    RZPObject* firstA = objects()[0];
    RZPObject* lastA = objects()[1];
    auto* attached = geDynamicCast<RZPObjectAsset>(objects()[2]);
    ASSERT_NE(attached, nullptr);
    // The moving object is placed under the second object made for A, not the first.
    EXPECT_EQ(attached->getParent(), lastA);
    EXPECT_NE(attached->getParent(), firstA);
    EXPECT_TRUE(attached->isLinked());
    // Its z order is relative to the parent: 5 - 2 = 3.
    EXPECT_EQ(attached->getZOrder(), 5 - 2);
    // Where it was on screen: (160, 130) in the camera, turned with A.
    const GEPoint inCamera = __GEPointApplyAffineTransform(attached->getPosition(), lastA->nodeToParentTransform());
    EXPECT_NEAR(inCamera.x, 160.0f, 1e-3);
    EXPECT_NEAR(inCamera.y, 130.0f, 1e-3);
    // Its -30 degrees cancels A's 30, so on screen it keeps its own unturned rotation.
    EXPECT_NEAR(attached->getRotation(), -30.0f, 1e-3);
}

TEST_F(RZPScreenSceneActorTest, PhysicsObjectsAreJoinedByARevoluteJointWithTheLinkersMotor)
{
    struct Case {
        const char* name;
        float speed;
        bool controlled;
        bool motor;
        float motorSpeed;
    };
    // A speed of 2 gives a motor speed of -2. Speed 0 enables no motor. A button-driven linker
    // enables its motor at speed 0 and is listed with the input controller's motors.
    const Case cases[] = {
        {"turning", 2.0f, false, true, -2.0f},
        {"still", 0.0f, false, false, 0.0f},
        {"button driven", 3.0f, true, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeScene();
        RZModelObjectAssetUnit* a = unit(GEPoint(100.0f, 100.0f), "kMovementPhysics");
        RZModelObjectAssetUnit* b = unit(GEPoint(140.0f, 100.0f), "kMovementPhysics");
        RZModelLevelSection* section = sectionOf({a, b});
        RZModelLinker* linker = link(section, a, b, c.speed, c.controlled);
        scene->addLevelSection(section, 0.0f);
        drain();

        ASSERT_EQ(objects().size(), 2u);
        auto* bodyA = geDynamicCast<RZPObjectAsset>(objects()[0])->bodyPhysics();
        auto* bodyB = geDynamicCast<RZPObjectAsset>(objects()[1])->bodyPhysics();
        ASSERT_NE(bodyA, nullptr);
        ASSERT_NE(bodyB, nullptr);
        auto* joint = static_cast<b2RevoluteJoint*>(scene->world()->GetJointList());
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->GetType(), e_revoluteJoint);
        EXPECT_EQ(joint->GetBodyA(), bodyA);
        EXPECT_EQ(joint->GetBodyB(), bodyB);
        EXPECT_FALSE(joint->GetCollideConnected());
        EXPECT_FALSE(joint->IsLimitEnabled());
        // The anchor is B's position converted at 0.05 m per point: (140, 100) becomes (7, 5).
        EXPECT_NEAR(joint->GetAnchorA().x, 140.0f * 0.05f, 1e-4);
        EXPECT_NEAR(joint->GetAnchorA().y, 100.0f * 0.05f, 1e-4);
        EXPECT_EQ(joint->IsMotorEnabled(), c.motor);
        EXPECT_EQ(joint->GetMotorSpeed(), c.motorSpeed);
        EXPECT_EQ(joint->GetMaxMotorTorque(), 50.0f);
        const auto& motors = RZPInputController::shared()->motors();
        const bool held = std::any_of(motors.begin(), motors.end(), [&](const RZJointMotorStruct& motor) {
            return motor.joint == joint && motor.linker == linker;
        });
        EXPECT_EQ(held, c.controlled);
        GE_SAFE_RELEASE_NULL(scene);
        // The scene took its motors out of the input controller with its world.
        EXPECT_TRUE(RZPInputController::shared()->motors().empty());
    }
}

TEST_F(RZPScreenSceneActorTest, LinkersThatCannotBeMadeAreSkipped)
{
    makeScene();
    RZModelObjectAssetUnit* a = unit(GEPoint(100.0f, 100.0f));
    RZModelObjectAssetUnit* b = unit(GEPoint(200.0f, 100.0f));
    // No object is ever made for this model, so a linker to it has no other end.
    RZModelObjectAssetUnit* elsewhere = unit(GEPoint(300.0f, 100.0f)); // in no section
    RZModelLevelSection* section = sectionOf({a, b});
    // Of the four linkers only the third can be made, and it puts b under a; none of the units use
    // physics, so no joint is made.
    link(section, a, elsewhere);
    link(section, a, a);
    // Each end under the other: the second would make a loop.
    link(section, a, b);
    link(section, b, a);
    testsupport::LogCapture capture;
    scene->addLevelSection(section, 0.0f);
    drain();

    ASSERT_EQ(objects().size(), 2u);
    EXPECT_EQ(objects()[0]->getParent(), scene->camera());
    EXPECT_EQ(objects()[1]->getParent(), objects()[0]);
    EXPECT_EQ(scene->world()->GetJointCount(), 0);
    // The skipped linkers are reported in the log.
    EXPECT_NE(capture.out().find("joins an object to itself"), std::string::npos);
    EXPECT_NE(capture.out().find("would attach an object below itself"), std::string::npos);
}

// The scene puts the characters it makes in play (the factory does not): whether a level section
// makes them or createAsset (which the scheduled creations, a teleport's copies among them, run),
// the input controller holds each, in the order made; other objects it does not hold.
TEST_F(RZPScreenSceneActorTest, TheSceneRegistersTheCharactersItMakes)
{
    makeScene();
    RZModelAssetCharacter* asset = characterAsset(simpleAnimation(), box(20.0f, 40.0f));
    RZModelLevelSection* section =
        sectionOf({characterModel(asset, GEPoint(100.0f, 200.0f)), unit(GEPoint(100.0f, 100.0f))});
    scene->addLevelSection(section, 0.0f);
    drain();
    GEArray* characters = RZPInputController::shared()->characters();
    // Only the character is held; the plain unit is not.
    ASSERT_EQ(characters->count(), 1u);
    EXPECT_EQ(characters->objectAtIndex(0), objects()[0].get());

    // An asset made through createAsset is added to the same list, after those already there.
    RZPObjectAsset* copy = scene->createAsset(characterModel(asset, GEPoint(300.0f, 200.0f)), nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(characters->count(), 2u);
    EXPECT_EQ(characters->objectAtIndex(1), copy);
    // A non-character made the same way is not added.
    EXPECT_NE(scene->createAsset(unit(GEPoint(0.0f, 0.0f)), nullptr), nullptr);
    EXPECT_EQ(characters->count(), 2u);
}

TEST_F(RZPScreenSceneActorTest, LeavingTheSceneTakesItsCharactersOutOfTheInputControllerFirst)
{
    GEPoolManager* pools = GEPoolManager::sharedPoolManager();
    pools->push();
    makeScene();
    RZModelObjectAssetCharacter* runner =
        characterModel(characterAsset(simpleAnimation(), box(20.0f, 40.0f)), GEPoint(100.0f, 200.0f));
    RZModelObjectAssetUnit* platform = unit(GEPoint(100.0f, 100.0f), "kMovementPhysics");
    RZModelObjectAssetUnit* wheel = unit(GEPoint(130.0f, 100.0f), "kMovementPhysics");
    RZModelLevelSection* section = sectionOf({runner, platform, wheel});
    link(section, platform, wheel, 1.0f, true);
    scene->addLevelSection(section, 0.0f);
    drain();
    // Popping after draining leaves the scene and its camera as the only holders of what was made.
    pools->pop();
    ASSERT_EQ(RZPInputController::shared()->characters()->count(), 1u);
    // The button-driven linker gives exactly one motor.
    ASSERT_EQ(RZPInputController::shared()->motors().size(), 1u);

    // The characters and motors go before the camera and the world; nothing is left pointing
    // into them.
    GE_SAFE_RELEASE_NULL(scene);
    EXPECT_EQ(RZPInputController::shared()->characters()->count(), 0u);
    EXPECT_TRUE(RZPInputController::shared()->motors().empty());
    // With nothing left registered, driving the controller touches no freed object, and the
    // average position of no characters is 0.
    RZPInputController::shared()->actionBegin(RZPInputControllerActionMotorCW);
    RZPInputController::shared()->moveCharacters(5.0f, 0.0f);
    EXPECT_EQ(RZPInputController::shared()->charactersAveragePosition().x, 0.0f);
}

} // namespace
