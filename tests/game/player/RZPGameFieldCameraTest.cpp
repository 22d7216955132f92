#include "game/player/RZPGameFieldCamera.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "engine/nodes/GEDirector.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteBatchNode.h"
#include "game/model/RZDataFormatReference.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelObjectAssetCharacter.h"
#include "game/model/media/RZModelAtlas.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "host/system/ThreadStart.h"
#include "tests/support/RenderFixtures.h"
#include "tests/game/player/FieldTestSupport.h"
#include "tests/game/player/PlayerTestSupport.h"
#include "tests/game/player/objects/ActorTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace ge;
using fieldtest::FieldSettings;
using fieldtest::TestObject;

namespace {

// The window is 1136 x 640 design points; its centre is (568, 320).
constexpr float kCentreX = 568.0f;
constexpr float kCentreY = 320.0f;
constexpr float kStep = 1.0f / 60.0f;

// The engine's view shaped as a screen of the size in pixels under the policy (with the layout's
// 1136 x 640 design), given back its frame and policy however the test ends.
class ShapedView {
public:
    ShapedView(float width, float height, ResolutionPolicy policy)
        : m_view(GEEGLView::sharedOpenGLView()), m_frame(m_view->getFrameSize()), m_policy(m_view->getResolutionPolicy())
    {
        m_view->setFrameSize(width, height);
        m_view->setDesignResolutionSize(1136.0f, 640.0f, policy);
    }
    ~ShapedView()
    {
        m_view->setFrameSize(m_frame.width, m_frame.height);
        m_view->setDesignResolutionSize(1136.0f, 640.0f, m_policy);
    }
    ShapedView(const ShapedView&) = delete;
    ShapedView& operator=(const ShapedView&) = delete;

private:
    GEEGLView* m_view;
    GESize m_frame;
    ResolutionPolicy m_policy;
};

class RZPGameFieldCameraTest : public playertest::PlayerTest {
protected:
    void TearDown() override
    {
        GE_SAFE_RELEASE_NULL(camera);
        PlayerTest::TearDown();
    }

    // A camera over settings with those values (retained by the test).
    RZPGameFieldCamera* makeCamera(const FieldSettings& values)
    {
        settings = fieldtest::registerGeneralSettings(values);
        camera = RZPGameFieldCamera::create();
        EXPECT_NE(camera, nullptr);
        camera->retain();
        return camera;
    }

    bool holds(const RZPObject* object) const
    {
        for (RZPObject* held : camera->objectList())
            if (held == object)
                return true;
        return false;
    }

    RZModelGeneralSettings* settings = nullptr;
    RZPGameFieldCamera* camera = nullptr;
};

TEST_F(RZPGameFieldCameraTest, ScrollsByTheGameSpeedAlongTheGameplayAngle)
{
    struct Case {
        float angle;
        float speed;
        int frames;
        GEPoint position;
    };
    const Case cases[] = {
        {0.0f, 5.0f, 1, {-5.0f, 0.0f}},  {0.0f, 5.0f, 10, {-50.0f, 0.0f}},
        {90.0f, 5.0f, 1, {0.0f, 5.0f}},  {180.0f, 2.0f, 3, {6.0f, 0.0f}},
        {45.0f, 10.0f, 1, {-7.0710678f, 7.0710678f}}, {-90.0f, 4.0f, 2, {0.0f, -8.0f}},
        {0.0f, 0.0f, 5, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle) + " speed " + std::to_string(c.speed));
        FieldSettings values;
        values.gameplayAngle = c.angle;
        values.speedMin = c.speed;
        makeCamera(values);
        // A focus well inside the frame: only the scroll moves the camera.
        camera->setFocusPoint(GEPoint(kCentreX, kCentreY));
        GEPoint before;
        for (int i = 0; i < c.frames; i++) {
            before = camera->getPosition();
            camera->update(kStep);
        }
        EXPECT_NEAR(camera->getPosition().x, c.position.x, 1e-4);
        EXPECT_NEAR(camera->getPosition().y, c.position.y, 1e-4);
        // The delta move is the last frame's old position minus the new one.
        EXPECT_NEAR(camera->deltaMove().x, before.x - camera->getPosition().x, 1e-5);
        EXPECT_NEAR(camera->deltaMove().y, before.y - camera->getPosition().y, 1e-5);
        GE_SAFE_RELEASE_NULL(camera);
    }
}

// The data-format reference names the way the level runs for some gameplay angles ("0 to the
// right, 90 down, ..."): the view travels that way, against the camera's own move.
TEST_F(RZPGameFieldCameraTest, TheViewRunsTheWayTheReferenceSaysForEachGameplayAngle)
{
    const std::string reference = rzDataFormatReference();
    const size_t row = reference.find("| `gameplayAngleDirection` |", reference.find("\n## RZModelGeneralSettings\n"));
    ASSERT_NE(row, std::string::npos);
    const std::string said = reference.substr(row, reference.find('\n', row) - row);
    const size_t open = said.find("clockwise (");
    ASSERT_NE(open, std::string::npos) << said;
    std::string list = said.substr(open + 11, said.find(')', open) - open - 11) + ", ";
    const struct {
        const char* word;
        GEPoint travel;
    } ways[] = {{"right", {1.0f, 0.0f}}, {"left", {-1.0f, 0.0f}}, {"up", {0.0f, 1.0f}}, {"down", {0.0f, -1.0f}}};
    int named = 0;
    for (size_t at = 0, next; (next = list.find(", ", at)) != std::string::npos; at = next + 2) {
        const std::string item = list.substr(at, next - at);
        SCOPED_TRACE(item);
        const float angle = std::strtof(item.c_str(), nullptr);
        const std::string word = item.substr(item.rfind(' ') + 1);
        const GEPoint* travel = nullptr;
        for (const auto& way : ways)
            if (word == way.word)
                travel = &way.travel;
        ASSERT_NE(travel, nullptr) << "no direction named";
        FieldSettings values;
        values.gameplayAngle = angle;
        values.speedMin = 5.0f;
        makeCamera(values);
        camera->setFocusPoint(GEPoint(kCentreX, kCentreY));
        camera->update(kStep);
        // The view moves by the opposite of the camera node's move.
        EXPECT_NEAR(-camera->getPosition().x, 5.0f * travel->x, 1e-4);
        EXPECT_NEAR(-camera->getPosition().y, 5.0f * travel->y, 1e-4);
        GE_SAFE_RELEASE_NULL(camera);
        named++;
    }
    EXPECT_GE(named, 3);
}

TEST_F(RZPGameFieldCameraTest, FollowsTheFocusAndAppliesTheEdgeRules)
{
    // The frame is the middle half of the window: x 284..852, y 160..480; without a banner its
    // bottom reaches 40 points lower (120).
    enum Edge { Bottom, Right, Top, Left };
    struct Case {
        const char* name;
        Edge edge;
        int state;
        float followFactor;
        GEPoint focus;
        GEPoint position;
    };
    const Case cases[] = {
        {"right, follow, in play", Right, 0, 0.03f, {882.0f, 320.0f}, {-0.9f, 0.0f}},
        {"right, follow, at reset", Right, 0, 1.0f, {882.0f, 320.0f}, {-30.0f, 0.0f}},
        {"left, follow", Left, 0, 1.0f, {254.0f, 320.0f}, {30.0f, 0.0f}},
        {"top, follow", Top, 0, 1.0f, {568.0f, 500.0f}, {0.0f, -20.0f}},
        {"bottom, inside the margin", Bottom, 0, 1.0f, {568.0f, 140.0f}, {0.0f, 0.0f}},
        {"bottom, below the margin", Bottom, 0, 1.0f, {568.0f, 110.0f}, {0.0f, 10.0f}},
        {"right, block", Right, 1, 1.0f, {862.0f, 320.0f}, {0.0f, 0.0f}},
        {"left, block", Left, 1, 1.0f, {274.0f, 320.0f}, {0.0f, 0.0f}},
        {"bottom, deadly", Bottom, 2, 1.0f, {568.0f, 20.0f}, {0.0f, 0.0f}},
        {"top, deadly, with overflow to the right too", Top, 2, 1.0f, {900.0f, 600.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldSettings values;
        values.objectFrame = GERect(0.25f, 0.25f, 0.5f, 0.5f);
        values.edgeStates[c.edge] = c.state;
        makeCamera(values);
        camera->setFollowFactor(c.followFactor);
        camera->setFocusPoint(c.focus);
        camera->update(kStep);
        EXPECT_NEAR(camera->getPosition().x, c.position.x, 1e-4);
        EXPECT_NEAR(camera->getPosition().y, c.position.y, 1e-4);
        GE_SAFE_RELEASE_NULL(camera);
    }
}

TEST_F(RZPGameFieldCameraTest, AZeroFocusKeepsTheLastOneAndResetForgetsIt)
{
    FieldSettings values;
    values.objectFrame = GERect(0.1f, 0.2f, 0.5f, 0.25f);
    makeCamera(values);
    EXPECT_FLOAT_EQ(camera->objectFrame().origin.x, 113.6f);
    EXPECT_FLOAT_EQ(camera->objectFrame().origin.y, 128.0f);
    EXPECT_FLOAT_EQ(camera->objectFrame().size.width, 568.0f);
    EXPECT_FLOAT_EQ(camera->objectFrame().size.height, 160.0f);

    // Frame x 113.6..681.6: a focus at 700 is 18.4 beyond; a zero focus afterwards keeps it.
    camera->setFocusPoint(GEPoint(700.0f, 200.0f));
    camera->setFocusPoint(GEPointZero);
    camera->update(kStep);
    EXPECT_NEAR(camera->getPosition().x, -18.4f, 1e-3);
    EXPECT_NEAR(camera->deltaMove().x, 18.4f, 1e-3);

    camera->reset();
    EXPECT_EQ(camera->deltaMove().x, 0.0f);
    EXPECT_EQ(camera->deltaMove().y, 0.0f);
}

TEST_F(RZPGameFieldCameraTest, TheObjectFrameIsItsPartOfWhatTheViewShowsAtEveryShape)
{
    // The fractions x 0.1, y 0.25, width 0.35, height 0.5 of what the view shows, in the screen's
    // space: the layout's 1136 x 640 at its own shape, its middle 960 at 3:2 (88 points cut off
    // each side), 125 points more each side at 19.5:9 and 632 more at 3.75:1 under the fixed-height
    // policy; under the cover policy a wide screen cuts 57.7 points off the top and the bottom, and
    // a 4:3 screen under the fixed-width policy shows 106 points more above and below.
    struct Case {
        const char* name;
        float width, height;
        ResolutionPolicy policy;
        GERect frame;
    };
    const Case cases[] = {
        {"16:9, fixed height", 1136.0f, 640.0f, kPolicyFixedHeight, {113.6f, 160.0f, 397.6f, 320.0f}},
        {"3:2, fixed height", 960.0f, 640.0f, kPolicyFixedHeight, {184.0f, 160.0f, 336.0f, 320.0f}},
        {"19.5:9, fixed height", 1386.0f, 640.0f, kPolicyFixedHeight, {13.6f, 160.0f, 485.1f, 320.0f}},
        {"3.75:1, fixed height", 1500.0f, 400.0f, kPolicyFixedHeight, {-392.0f, 160.0f, 840.0f, 320.0f}},
        {"3:2, cover", 960.0f, 640.0f, kPolicyCover, {184.0f, 160.0f, 336.0f, 320.0f}},
        {"19.5:9, cover", 1386.0f, 640.0f, kPolicyCover, {113.6f, 188.86f, 397.6f, 262.28f}},
        {"4:3, fixed width", 568.0f, 426.0f, kPolicyFixedWidth, {113.6f, 107.0f, 397.6f, 426.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapedView shape(c.width, c.height, c.policy);
        FieldSettings values;
        values.objectFrame = GERect(0.1f, 0.25f, 0.35f, 0.5f);
        makeCamera(values);
        EXPECT_NEAR(camera->objectFrame().origin.x, c.frame.origin.x, 0.02f);
        EXPECT_NEAR(camera->objectFrame().origin.y, c.frame.origin.y, 0.02f);
        EXPECT_NEAR(camera->objectFrame().size.width, c.frame.size.width, 0.02f);
        EXPECT_NEAR(camera->objectFrame().size.height, c.frame.size.height, 0.02f);
        GE_SAFE_RELEASE_NULL(camera);
    }
}

TEST_F(RZPGameFieldCameraTest, ObjectsBehindOrBesideTheDeletionFrameAreRemovedOnTheMainThreadAtTheNextUpdate)
{
    // Back threshold 100, sides 50. At angle 0 the frame's back edge lies at x = -100, its bottom
    // at y = -50 and its top at y = 690 (camera space with the camera at the origin); a 100 x 100
    // object is beyond an edge when its far side is. At angle 90 the game runs downwards: the back
    // edge is at y = 320 + 668 = 988 and the sides at x = 198 and x = 938.
    struct Case {
        const char* name;
        uint32_t type;
        RZPObjectState state;
        GEPoint position;
        float angle;
        GEPoint cameraPosition;
        bool removed;
    };
    const uint32_t unit = RZPObjectTypeUnit;
    const Case cases[] = {
        {"behind the back edge", unit, RZPObjectStateRest, {-160.0f, 320.0f}, 0.0f, {0, 0}, true},
        {"still touching the back edge", unit, RZPObjectStateRest, {-140.0f, 320.0f}, 0.0f, {0, 0}, false},
        {"far ahead", unit, RZPObjectStateRest, {5000.0f, 320.0f}, 0.0f, {0, 0}, false},
        {"below", unit, RZPObjectStateRest, {568.0f, -110.0f}, 0.0f, {0, 0}, true},
        {"just within the bottom", unit, RZPObjectStateRest, {568.0f, -90.0f}, 0.0f, {0, 0}, false},
        {"above", unit, RZPObjectStateRest, {568.0f, 750.0f}, 0.0f, {0, 0}, true},
        {"just within the top", unit, RZPObjectStateRest, {568.0f, 730.0f}, 0.0f, {0, 0}, false},
        {"background layer", RZPObjectTypeBackgroundLayer, RZPObjectStateRest, {-1000, 320}, 0.0f, {0, 0}, false},
        {"level text", RZPObjectTypeLevelText, RZPObjectStateRest, {-1000, 320}, 0.0f, {0, 0}, false},
        {"running power-up", RZPObjectTypePowerup, RZPObjectStateActive, {-1000, 320}, 0.0f, {0, 0}, false},
        {"waiting power-up", RZPObjectTypePowerup, RZPObjectStateRest, {-1000, 320}, 0.0f, {0, 0}, true},
        {"running spawned power-up (not exactly 4)", RZPObjectTypePowerup | RZPObjectTypeSpawned,
         RZPObjectStateActive, {-1000, 320}, 0.0f, {0, 0}, true},
        {"behind a scrolled camera", unit, RZPObjectStateRest, {840.0f, 320.0f}, 0.0f, {-1000, 0}, true},
        {"ahead of the scrolled back edge", unit, RZPObjectStateRest, {860.0f, 320.0f}, 0.0f, {-1000, 0}, false},
        {"downwards: behind (above)", unit, RZPObjectStateRest, {568.0f, 1050.0f}, 90.0f, {0, 0}, true},
        {"downwards: within the back", unit, RZPObjectStateRest, {568.0f, 1020.0f}, 90.0f, {0, 0}, false},
        {"downwards: far ahead (below)", unit, RZPObjectStateRest, {568.0f, -5000.0f}, 90.0f, {0, 0}, false},
        {"downwards: beside on the left", unit, RZPObjectStateRest, {130.0f, 320.0f}, 90.0f, {0, 0}, true},
        {"downwards: beside on the right", unit, RZPObjectStateRest, {1000.0f, 320.0f}, 90.0f, {0, 0}, true},
        {"downwards: within the right", unit, RZPObjectStateRest, {980.0f, 320.0f}, 90.0f, {0, 0}, false},
    };
    GEPoolManager* pools = GEPoolManager::sharedPoolManager();
    // Without a worker (the system refuses the thread) each update runs the pass itself, on the
    // main thread, with the same verdicts.
    for (const bool worker : {true, false})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(worker ? "on the worker" : "no worker: on the main thread");
        FieldSettings values;
        values.gameplayAngle = c.angle;
        values.backDeletionThreshold = 100.0f;
        values.sidesDeletionThreshold = 50.0f;
        pools->push();
        {
            testsupport::LogCapture log;
            std::optional<host::ThreadStartRefusal> refusal;
            if (!worker)
                refusal.emplace();
            makeCamera(values);
            if (!worker) {
                EXPECT_EQ(refusal->refusedStarts(), 1);
                EXPECT_NE(log.err().find("[Threads] the camera's deletion worker could not be started (Resource "
                                         "temporarily unavailable): the camera tests its objects for deletion on the "
                                         "main thread each frame\n"),
                          std::string::npos);
            }
        }
        camera->setPosition(c.cameraPosition);
        // The focus at the screen's centre: the camera stays where it is.
        camera->setFocusPoint(GEPoint(kCentreX - c.cameraPosition.x, kCentreY - c.cameraPosition.y));

        bool destroyed = false;
        TestObject* object = TestObject::make(c.type, c.position, c.state);
        object->destroyed = &destroyed;
        camera->addObject(object);
        object->setCameraNode(camera);
        RZPWeakRef<RZPObject> weak(object);

        // The first update hands the object to the pass; the verdict waits for the next one.
        camera->update(kStep);
        EXPECT_TRUE(holds(object));
        EXPECT_NE(object->state(), RZPObjectStateDelete);
        if (worker)
            camera->waitForPass();
        EXPECT_EQ(object->isDeletionRequested(), c.removed);

        camera->update(kStep);
        EXPECT_EQ(holds(object), !c.removed);
        if (c.removed) {
            EXPECT_EQ(object->state(), RZPObjectStateDelete);
            EXPECT_EQ(object->stateThread, std::this_thread::get_id());
            EXPECT_EQ(object->getParent(), nullptr);
            // Only the autorelease pool holds it now.
            EXPECT_EQ(object->retainCount(), 1u);
        } else {
            EXPECT_EQ(object->getParent(), camera);
            for (int i = 0; i < 5; i++)
                camera->update(kStep);
            EXPECT_TRUE(holds(object));
        }
        GE_SAFE_RELEASE_NULL(camera);
        EXPECT_FALSE(destroyed); // the pool still holds it
        EXPECT_TRUE(weak);
        pools->pop();
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(weak);
    }
}

TEST_F(RZPGameFieldCameraTest, OnAWindowWiderThanTheDesignTheDeletionFrameSurroundsWhatTheWindowShows)
{
    // A 1500 x 400 window under the fixed-height policy: scale 0.625, the design widened to 2400
    // points, 632 of them on each side of the 1136 of the layout. The window shows x = -632 to
    // 1768 of the screen's space; with the back threshold 100 the frame's back edge lies at -732
    // and its front one at 1868. The objects are 100 x 100.
    struct Case {
        const char* name;
        GEPoint position;
        bool removed;
    };
    const Case cases[] = {
        {"in view at the left edge", {-600.0f, 320.0f}, false},
        {"in view, well left of the layout", {-300.0f, 320.0f}, false},
        {"still touching the back edge", {-770.0f, 320.0f}, false},
        {"behind the back threshold", {-850.0f, 320.0f}, true},
        {"in view at the right edge", {1750.0f, 320.0f}, false},
    };
    GEEGLView* view = GEEGLView::sharedOpenGLView();
    const GESize frame = view->getFrameSize();
    const ResolutionPolicy policy = view->getResolutionPolicy();
    view->setFrameSize(1500.0f, 400.0f);
    view->setDesignResolutionSize(1136.0f, 640.0f, kPolicyFixedHeight);
    ASSERT_FLOAT_EQ(director->getWinSize().width, 2400.0f);
    ASSERT_FLOAT_EQ(director->getVisibleOrigin().x, -632.0f);
    GEPoolManager* pools = GEPoolManager::sharedPoolManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldSettings values;
        values.backDeletionThreshold = 100.0f;
        values.sidesDeletionThreshold = 50.0f;
        pools->push();
        makeCamera(values);
        camera->setFocusPoint(GEPoint(kCentreX, kCentreY));
        TestObject* object = TestObject::make(RZPObjectTypeUnit, c.position, RZPObjectStateRest);
        camera->addObject(object);
        object->setCameraNode(camera);
        camera->update(kStep);
        camera->waitForPass();
        EXPECT_EQ(object->isDeletionRequested(), c.removed);
        GE_SAFE_RELEASE_NULL(camera);
        pools->pop();
    }
    view->setFrameSize(frame.width, frame.height);
    view->setDesignResolutionSize(1136.0f, 640.0f, policy);
}

TEST_F(RZPGameFieldCameraTest, UpdatesObjectsAddedDuringTheWalkAndRemovesThoseThatEndInStateSeven)
{
    makeCamera(FieldSettings());
    camera->setFocusPoint(GEPoint(kCentreX, kCentreY));
    TestObject* spawner = TestObject::make(RZPObjectTypeUnit, GEPoint(100.0f, 100.0f));
    TestObject* spawned = TestObject::make(RZPObjectTypeUnit | RZPObjectTypeSpawned, GEPoint(200.0f, 100.0f));
    TestObject* finished = TestObject::make(RZPObjectTypeUnit, GEPoint(300.0f, 100.0f));
    bool spawn = true;
    spawner->onUpdate = [&] {
        if (spawn)
            camera->addObject(spawned);
        spawn = false;
    };
    finished->onUpdate = [&] { finished->setState(RZPObjectStateDelete); };
    camera->addObject(spawner);
    camera->addObject(finished);

    camera->update(kStep);
    // The object added by the spawner took part in the same frame.
    EXPECT_EQ(spawned->updates, 1);
    EXPECT_TRUE(holds(spawned));
    EXPECT_FALSE(holds(finished));
    EXPECT_EQ(finished->getParent(), nullptr);
    EXPECT_EQ(camera->objectList().size(), 2u);

    // removeAllObjects empties the list and the scene graph but keeps what others hold.
    camera->removeAllObjects();
    EXPECT_TRUE(camera->objectList().empty());
    EXPECT_EQ(spawner->getParent(), nullptr);
    EXPECT_EQ(spawner->retainCount(), 1u);
    camera->update(kStep);
}

TEST_F(RZPGameFieldCameraTest, TheMainThreadChangesObjectsWhileThePassRuns)
{
    // While the worker tests the last snapshots, the main thread moves the objects, changes their
    // states, adds new ones and draws: none of it may race with the pass (ThreadSanitizer runs
    // this test), and the verdicts still follow the snapshots.
    FieldSettings values;
    values.speedMin = 6.0f;
    values.backDeletionThreshold = 100.0f;
    values.sidesDeletionThreshold = 50.0f;
    makeCamera(values);
    GEPoolManager* pools = GEPoolManager::sharedPoolManager();
    std::vector<RZPWeakRef<TestObject>> behind;
    std::vector<RZPWeakRef<TestObject>> ahead;
    for (int frame = 0; frame < 240; frame++) {
        pools->push();
        const GEPoint position = camera->getPosition();
        camera->setFocusPoint(GEPoint(kCentreX - position.x, kCentreY - position.y));
        camera->update(kStep);
        // The pass now runs: add objects behind and ahead of the screen, and move some.
        TestObject* gone = TestObject::make(RZPObjectTypeUnit, GEPoint(-position.x - 400.0f, 320.0f));
        TestObject* kept = TestObject::make(RZPObjectTypeUnit, GEPoint(-position.x + 3000.0f, 320.0f));
        camera->addObject(gone);
        camera->addObject(kept);
        gone->setCameraNode(camera);
        kept->setCameraNode(camera);
        behind.emplace_back(gone);
        ahead.emplace_back(kept);
        for (RZPObject* object : camera->objectList()) {
            object->setPosition(object->getPosition() + GEPoint(0.5f, 0.0f));
            object->setType(object->type());
        }
        camera->visit();
        pools->pop();
    }
    camera->update(kStep);
    camera->update(kStep);
    for (const auto& object : behind)
        EXPECT_FALSE(object);
    // Those still ahead of the back edge live on: the camera moved 6 a frame, each 3000 ahead.
    size_t living = 0;
    for (const auto& object : ahead)
        living += object ? 1 : 0;
    EXPECT_GT(living, 200u);
}

TEST_F(RZPGameFieldCameraTest, DestructionStopsTheWorkerAndReleasesTheObjects)
{
    fieldtest::registerGeneralSettings(FieldSettings());
    GEPoolManager* pools = GEPoolManager::sharedPoolManager();
    pools->push();
    RZPGameFieldCamera* first = RZPGameFieldCamera::create();
    first->retain();
    EXPECT_EQ(RZPGameFieldCamera::shared(), first);
    // A later camera is the shared one; the first one's end leaves it so.
    RZPGameFieldCamera* second = RZPGameFieldCamera::create();
    second->retain();
    pools->pop();
    EXPECT_EQ(RZPGameFieldCamera::shared(), second);
    first->release();
    EXPECT_EQ(RZPGameFieldCamera::shared(), second);
    second->release();
    EXPECT_EQ(RZPGameFieldCamera::shared(), nullptr);

    // Cameras destroyed right after a pass was requested (the worker may be in the middle of it)
    // and cameras destroyed without any pass both end, and free their objects.
    for (int round = 0; round < 40; round++) {
        SCOPED_TRACE(round);
        // Not autoreleased: the camera goes with its last release.
        auto* lived = new RZPGameFieldCamera();
        ASSERT_TRUE(lived->init());
        bool flags[30] = {};
        for (int i = 0; i < 30; i++) {
            auto* object = new TestObject();
            object->init();
            object->setType(RZPObjectTypeUnit);
            object->setPosition(GEPoint(-5000.0f + 400.0f * static_cast<float>(i), 100.0f));
            object->destroyed = &flags[i];
            lived->addObject(object);
            object->release();
        }
        for (int frame = 0; frame < round % 3; frame++)
            lived->update(kStep);
        lived->release();
        for (int i = 0; i < 30; i++)
            EXPECT_TRUE(flags[i]) << i;
    }
}

TEST_F(RZPGameFieldCameraTest, BatchNodeModeTakesTheAtlasSpritesAndKeepsTheBatchNodeOnRemoval)
{
    auto* atlas = new RZModelAtlas("atlas");
    RZModelController::shared()->addModel(atlas);
    atlas->release();
    std::filesystem::create_directories(root.path() / "data" / "atlases");
    testsupport::writePng(root.str() + "/data/atlases/atlas_ID" + std::to_string(atlas->id()) + ".png",
                         testsupport::solidPixels(8, 8, {255, 0, 0, 255}), 8, 8);
    testsupport::writePng(root.str() + "/data/other.png", testsupport::solidPixels(4, 4, {0, 255, 0, 255}), 4, 4);

    makeCamera(FieldSettings());
    ASSERT_TRUE(camera->isBatchNodeMode());
    GESpriteBatchNode* batch = camera->batchNode();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getParent(), camera);
    EXPECT_EQ(batch->getZOrder(), 1);

    const std::string atlasPath = "data/atlases/atlas_ID" + std::to_string(atlas->id()) + ".png";
    GESprite* fromAtlas = GESprite::create(atlasPath.c_str());
    GESprite* other = GESprite::create("data/other.png");
    ASSERT_NE(fromAtlas, nullptr);
    ASSERT_NE(other, nullptr);
    camera->addChild(fromAtlas, 5);
    camera->addChild(other, 5);
    EXPECT_EQ(fromAtlas->getParent(), batch);
    // A sprite of another texture cannot join the batch: it draws on its own.
    EXPECT_EQ(other->getParent(), camera);

    // Objects that draw themselves become children at z 10000; batch objects do not.
    TestObject* selfDrawing = TestObject::make(RZPObjectTypeUnit, GEPointZero);
    TestObject* batched = TestObject::make(RZPObjectTypeUnit, GEPointZero);
    batched->batched = true;
    camera->addObject(selfDrawing);
    camera->addObject(batched);
    EXPECT_EQ(selfDrawing->getParent(), camera);
    EXPECT_EQ(selfDrawing->getZOrder(), RZPGameFieldCamera::kObjectZOrder);
    EXPECT_EQ(batched->getParent(), nullptr);

    camera->removeAllChildren();
    EXPECT_EQ(batch->getParent(), camera);
    EXPECT_EQ(camera->getChildrenCount(), 1u);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(fromAtlas->getParent(), nullptr);
    EXPECT_EQ(other->getParent(), nullptr);
}

TEST_F(RZPGameFieldCameraTest, WithoutAtlasesThereIsNoBatchNode)
{
    makeCamera(FieldSettings());
    EXPECT_FALSE(camera->isBatchNodeMode());
    EXPECT_EQ(camera->batchNode(), nullptr);
    GESprite* sprite = GESprite::create();
    camera->addChild(sprite, 3);
    EXPECT_EQ(sprite->getParent(), camera);
}

} // namespace

// --- With characters -----------------------------------------------------------------------------

namespace {

class RZPGameFieldCameraCharacterTest : public actortest::ActorTest {
protected:
    // The data-format reference's part under "## <name>".
    static std::string sectionOfReference(const std::string& name)
    {
        const std::string reference = rzDataFormatReference();
        const size_t start = reference.find("\n## " + name + "\n");
        return start == std::string::npos ? std::string() : reference.substr(start, reference.find("\n## ", start + 1) - start);
    }

    void TearDown() override
    {
        GE_SAFE_RELEASE_NULL(camera);
        ActorTest::TearDown();
    }

    // A camera over the fixture's settings with those frame values, holding `count` characters
    // made by the factory (the input controller gets them), 20 points apart from `first`.
    void makeCameraWithCharacters(const GERect& frame, const int edgeStates[4], GEPoint first, int count)
    {
        GEDictionary* entry = GEDictionary::create();
        entry->setObject(GEString::create(std::to_string(settings->id())), "id");
        char rect[128];
        std::snprintf(rect, sizeof(rect), "{{%f,%f},{%f,%f}}", frame.origin.x, frame.origin.y, frame.size.width,
                      frame.size.height);
        entry->setObject(GEString::create(rect), "objectFrameRect");
        for (int i = 0; i < 4; i++)
            entry->setObject(GEString::create(std::to_string(edgeStates[i])), "objectFrameEdgeState_" + std::to_string(i));
        settings->initWithDictionary(entry);
        settings->setGameSpeedCurrent(0.0f);
        settings->setBackDeletionThreshold(100.0f);
        settings->setSidesDeletionThreshold(50.0f);

        camera = RZPGameFieldCamera::create();
        camera->retain();
        RZModelAssetCharacter* asset = characterAsset(simpleAnimation(), box(20.0f, 40.0f));
        for (int i = 0; i < count; i++) {
            auto* character = dynamic_cast<RZPObjectAssetCharacter*>(
                RZPObjectAssetFactory::create(characterModel(asset, GEPoint(first.x + 20.0f * float(i), first.y))));
            ASSERT_NE(character, nullptr);
            // Put in play as the scene does.
            RZPInputController::shared()->addCharacter(character);
            camera->addObject(character);
            character->setCameraNode(camera);
            place(character);
        }
        ASSERT_EQ(RZPInputController::shared()->characters()->count(), static_cast<unsigned int>(count));
    }

    std::vector<RZPObjectAsset*> characters() const
    {
        std::vector<RZPObjectAsset*> list;
        GEArray* held = RZPInputController::shared()->characters();
        for (unsigned int i = 0; i < held->count(); i++)
            list.push_back(static_cast<RZPObjectAsset*>(held->objectAtIndex(i)));
        return list;
    }

    RZPGameFieldCamera* camera = nullptr;
};

TEST_F(RZPGameFieldCameraCharacterTest, ADeadlyEdgeKillsEveryCharacterAndABlockingOnePushesThemBack)
{
    // The frame is the middle half of the window: x 284..852, y 160..480 (120 without a banner).
    const GERect frame(0.25f, 0.25f, 0.5f, 0.5f);
    {
        SCOPED_TRACE("deadly bottom");
        const int states[4] = {2, 0, 0, 0};
        makeCameraWithCharacters(frame, states, GEPoint(400.0f, 300.0f), 2);
        camera->setFocusPoint(GEPoint(568.0f, 20.0f));
        camera->update(kStep);
        // Dead (a character without a death animation goes on to its deletion at once).
        for (RZPObjectAsset* character : characters())
            EXPECT_TRUE(character->state() == RZPObjectStateDead || character->state() == RZPObjectStateDelete)
                << character->state();
        EXPECT_EQ(camera->getPosition().y, 0.0f);
        releaseObjects();
        GE_SAFE_RELEASE_NULL(camera);
    }
    {
        SCOPED_TRACE("blocking right");
        const int states[4] = {0, 1, 0, 0};
        makeCameraWithCharacters(frame, states, GEPoint(400.0f, 300.0f), 2);
        std::vector<float> before;
        for (RZPObjectAsset* character : characters())
            before.push_back(character->getPosition().x);
        camera->setFocusPoint(GEPoint(862.0f, 320.0f));
        camera->update(kStep);
        // Their bodies moved now; the nodes follow at their next update.
        std::vector<RZPObjectAsset*> now = characters();
        for (size_t i = 0; i < now.size(); i++) {
            ASSERT_NE(now[i]->bodyPhysics(), nullptr);
            EXPECT_NEAR(now[i]->bodyPhysics()->GetPosition().x / 0.05f, before[i] - 10.0f, 1e-2);
            EXPECT_NE(now[i]->state(), RZPObjectStateDead);
        }
        EXPECT_EQ(camera->getPosition().x, 0.0f);
    }
}

// A deadly edge names itself in the one line each character's death writes, with the key that
// makes it deadly; the line reads as the data-format reference shows it.
TEST_F(RZPGameFieldCameraCharacterTest, EachCharacterKilledByADeadlyEdgeSaysWhichEdgeInOneLine)
{
    // The frame is the middle half of the window: x 284..852, y 160..480 (120 without a banner).
    struct Case {
        int edge;
        GEPoint focus;
        const char* said;
    };
    const Case cases[] = {
        {0, GEPoint(568.0f, 20.0f), "by its bottom edge: a fall, which kills (objectFrameEdgeState_0 2)"},
        {1, GEPoint(950.0f, 320.0f), "by its right edge: ahead of the view, which kills (objectFrameEdgeState_1 2)"},
        {2, GEPoint(568.0f, 600.0f), "by its top edge: above the view, which kills (objectFrameEdgeState_2 2)"},
        {3, GEPoint(100.0f, 320.0f), "by its left edge: left behind, which kills (objectFrameEdgeState_3 2)"},
    };
    // The reference's example line, its names and numbers left out.
    const auto shape = [](const std::string& line) {
        return std::regex_replace(std::regex_replace(line, std::regex("\"[^\"]*\""), "\"\""), std::regex("-?[0-9]+"),
                                  "#");
    };
    const std::string log = sectionOfReference("The log of a run");
    const size_t at = log.find("`[RZPObjectAssetCharacter] ");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string example = log.substr(at + 1, log.find('`', at + 1) - at - 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        int states[4] = {0, 0, 0, 0};
        states[c.edge] = 2;
        makeCameraWithCharacters(GERect(0.25f, 0.25f, 0.5f, 0.5f), states, GEPoint(400.0f, 300.0f), 2);
        testsupport::LogCapture capture;
        camera->setFocusPoint(c.focus);
        camera->update(kStep);
        std::vector<std::string> lines;
        std::istringstream out(capture.out());
        for (std::string line; std::getline(out, line);)
            if (line.find("died at frame") != std::string::npos)
                lines.push_back(line.substr(line.find("[RZPObjectAssetCharacter]")));
        ASSERT_EQ(lines.size(), 2u) << capture.out();
        for (const std::string& line : lines) {
            EXPECT_NE(line.find(std::string("it left the camera's object frame (objectFrameRect) ") + c.said),
                      std::string::npos)
                << line;
            if (c.edge == 0) {
                EXPECT_EQ(shape(line), shape(example));
            }
        }
        releaseObjects();
        GE_SAFE_RELEASE_NULL(camera);
    }
}

TEST_F(RZPGameFieldCameraCharacterTest, ACharacterSteeredTowardsADeadlySideEdgeIsHeldInsideIt)
{
    // The frame is the middle half of the window, x 284..852 (14.2 to 42.6 metres), and the view
    // shows the whole window. The camera stands still (no game speed), the characters' top speed
    // is 20 m/s.
    const GERect frame(0.25f, 0.25f, 0.5f, 0.5f);
    struct Case {
        const char* name;
        int states[4];
        float x;
        float steering;
        float velocity;
        // Held: the velocity that brings the character wholly inside the frame in one step;
        // otherwise its own (moving on the way it went, faster than 5 m/s).
        bool held;
    };
    const Case cases[] = {
        {"deadly left, steered left, partly out", {0, 0, 0, 2}, 290.0f, -1.0f, -10.0f, true},
        {"deadly left, steered left, a step from the edge", {0, 0, 0, 2}, 298.0f, -1.0f, -10.0f, true},
        {"deadly left, steered left, two steps from the edge", {0, 0, 0, 2}, 310.0f, -1.0f, -10.0f, false},
        {"deadly left, steered left, far inside", {0, 0, 0, 2}, 500.0f, -1.0f, -10.0f, false},
        {"deadly left, not steered", {0, 0, 0, 2}, 290.0f, 0.0f, -10.0f, false},
        {"left edge followed, steered left", {0, 0, 0, 0}, 290.0f, -1.0f, -10.0f, false},
        {"deadly right, steered right, partly out", {0, 2, 0, 0}, 846.0f, 1.0f, 10.0f, true},
        {"deadly right, steered left", {0, 2, 0, 0}, 846.0f, -1.0f, -10.0f, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        makeCameraWithCharacters(frame, test.states, GEPoint(test.x, 320.0f), 1);
        playertest::setPoint(settings, "Move Speed", GEPoint(20.0f, 0.0f));
        RZPObjectAsset* character = characters().front();
        b2Body* body = character->bodyPhysics();
        ASSERT_NE(body, nullptr);
        RZPInputController::shared()->applyMoveVectorOnCharacters(GEPoint(test.steering, 0.0f));
        body->SetLinearVelocity(b2Vec2(test.velocity, 0.0f));
        camera->setFocusPoint(character->getPosition());
        camera->update(kStep);
        EXPECT_NE(character->state(), RZPObjectStateDead);
        const b2AABB box = character->physicsBoundingBox();
        const float half = (box.upperBound.x - box.lowerBound.x) / 2.0f;
        const float x = body->GetPosition().x;
        const float velocity = body->GetLinearVelocity().x;
        if (test.held) {
            const float inside = test.steering < 0.0f ? 284.0f * 0.05f + half : 852.0f * 0.05f - half;
            EXPECT_NEAR(velocity, (inside - x) / kStep, 0.01f);
        } else {
            EXPECT_GT(velocity * (test.velocity < 0.0f ? -1.0f : 1.0f), 5.0f) << velocity;
        }
        releaseObjects();
        GE_SAFE_RELEASE_NULL(camera);
        RZPInputController::shared()->applyMoveVectorOnCharacters(GEPointZero);
    }
}

TEST_F(RZPGameFieldCameraCharacterTest, ADeadlyLeftEdgeIsTheLeftEdgeOfThePictureAtEveryShape)
{
    // The sample's frame (the left 35 % of the view, its left edge deadly) on screens of 3:2,
    // 19.5:9 and 3.75:1 under the fixed-height policy: the view's left edge lies at x = 88, -125
    // and -632 of the screen's space. Characters whose focus is just inside the picture live on;
    // just outside it they die.
    struct Case {
        const char* name;
        float width, height;
        float visibleLeft;
    };
    const Case cases[] = {
        {"3:2", 960.0f, 640.0f, 88.0f},
        {"19.5:9", 1386.0f, 640.0f, -125.0f},
        {"3.75:1", 1500.0f, 400.0f, -632.0f},
    };
    const int states[4] = {0, 0, 0, 2};
    for (const Case& c : cases) {
        ShapedView shape(c.width, c.height, kPolicyFixedHeight);
        ASSERT_FLOAT_EQ(director->getVisibleOrigin().x, c.visibleLeft);
        for (const float offset : {10.0f, -10.0f}) {
            const bool inside = offset > 0.0f;
            SCOPED_TRACE(std::string(c.name) + (inside ? ", just inside the picture" : ", just outside it"));
            makeCameraWithCharacters(GERect(0.0f, 0.0f, 0.35f, 1.0f), states, GEPoint(c.visibleLeft + 100.0f, 300.0f),
                                     1);
            RZPObjectAsset* character = characters().front();
            camera->setFocusPoint(GEPoint(c.visibleLeft + offset, 300.0f));
            camera->update(kStep);
            const bool dead =
                character->state() == RZPObjectStateDead || character->state() == RZPObjectStateDelete;
            EXPECT_EQ(dead, !inside) << character->state();
            releaseObjects();
            GE_SAFE_RELEASE_NULL(camera);
        }
    }
}

TEST_F(RZPGameFieldCameraCharacterTest, ACharacterLeftBehindLeavesTheInputControllerWithTheCamera)
{
    const int states[4] = {0, 0, 0, 0};
    makeCameraWithCharacters(GERect(0.0f, 0.0f, 1.0f, 1.0f), states, GEPoint(-400.0f, 320.0f), 1);
    RZPObjectAsset* left = characters().front();
    RZPWeakRef<RZPObjectAsset> weak(left);
    testsupport::LogCapture capture;
    camera->setFocusPoint(GEPoint(568.0f, 320.0f));
    camera->update(kStep);
    camera->update(kStep);
    EXPECT_EQ(RZPInputController::shared()->characters()->count(), 0u);
    EXPECT_EQ(std::find(camera->objectList().begin(), camera->objectList().end(), left), camera->objectList().end());
    EXPECT_EQ(left->state(), RZPObjectStateDelete);
    // Its run is over: its one death line says why.
    EXPECT_EQ(testsupport::occurrences(capture.out(), " died at frame "), 1u) << capture.out();
    EXPECT_NE(capture.out().find(": it went out of the view beyond the camera's deletion area (the general settings' "
                                 "\"Back Deletion Threshold\" and \"Sides Deletion Threshold\"), which takes it out of "
                                 "the level\n"),
              std::string::npos)
        << capture.out();
}

} // namespace
