/*
 * Unit tests for RZPObject covering its defaults, its type tests, how it tells components about
 * state changes and updates, its component lifetime, weak references, deletion requests from
 * another thread, the worker snapshot, the content rectangle in camera space, the physics box and
 * point clamping. TestObject is a concrete subclass built through init, setType and autorelease.
 * RecordingComponent and HookNode write into one EventLog shared with the test, so each test
 * checks the order of calls as one list of strings. Tests that need an object after the
 * autorelease pool is popped retain it first and release it themselves.
 */
#include "game/player/objects/RZPObject.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEArray.h"
#include "game/player/objects/components/RZComponent.h"
#include "tests/support/DirectorFixture.h"
#include "tests/game/player/PlayerTestSupport.h"

using namespace ge;

namespace {

using testsupport::EventLog;

// Concrete subclass built the same way as engine nodes; the using line makes setBodyPhysics public
// here so the physics test can attach a Box2D body.
class TestObject : public RZPObject {
public:
    static TestObject* create(uint32_t type = RZPObjectTypeNone)
    {
        auto* object = new TestObject();
        object->init();
        object->setType(type);
        // The pool owns the object from here on; tests that pop the pool before they are done with
        // it must retain it first.
        object->autorelease();
        return object;
    }
    using RZPObject::setBodyPhysics;
};

// Records what the object asks of it, with the object's state at the time.
class RecordingComponent : public RZComponent {
public:
    RecordingComponent(std::string name, RZPObject* object, EventLog* log, bool* deleted = nullptr)
        : name(std::move(name)), object(object), log(log), deleted(deleted)
    {
    }
    ~RecordingComponent() override
    {
        // The flag lets a test see when the owning object deletes the component it was given.
        if (deleted)
            *deleted = true;
    }
    // Logs state() at the moment of the callback, so the log shows that the new state is already
    // stored before components are told.
    void parentDidUpdateSate() override { log->push_back(name + ".state " + std::to_string(object->state())); }
    void update(float) override { log->push_back(name + ".update"); }

    std::string name;
    RZPObject* object;
    EventLog* log;
    bool* deleted;
};

// A child that runs a hook from its update.
class HookNode : public testsupport::RecordingNode {
public:
    static HookNode* create(const std::string& name, EventLog* log)
    {
        auto* node = new HookNode(name, log);
        node->init();
        node->autorelease();
        return node;
    }
    using RecordingNode::RecordingNode;
    void update(float dt) override
    {
        RecordingNode::update(dt);
        if (hook) {
            // Moving the closure into a local makes the hook run only once. The closure also stays
            // alive while it runs, even when it removes this node from its parent.
            auto run = std::move(hook);
            run();
        }
    }
    std::function<void()> hook;
};

// All tests run inside the engine fixture, so director, pool manager and nodes are available.
class RZPObjectTest : public testsupport::EngineTest {};

TEST_F(RZPObjectTest, ANewObjectRestsWithoutBodyAndAnswersTheBaseValues)
{
    TestObject* object = TestObject::create(RZPObjectTypeUnit);
    EXPECT_EQ(object->state(), RZPObjectStateRest);
    EXPECT_FALSE(object->isWakeUp());
    EXPECT_FALSE(object->isSpawner());
    EXPECT_EQ(object->type(), uint32_t(RZPObjectTypeUnit));
    EXPECT_EQ(object->bodyPhysics(), nullptr);
    EXPECT_EQ(object->cameraNode(), nullptr);
    b2AABB box = object->physicsBoundingBox();
    EXPECT_EQ(box.lowerBound, b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(box.upperBound, b2Vec2(0.0f, 0.0f));
    EXPECT_TRUE(object->isBatchNode());
    EXPECT_TRUE(object->isCastShadow());
    EXPECT_EQ(object->damage(), 0.0f);
    EXPECT_EQ(object->health(), 0.0f);
    // The base object keeps health at 0 whatever setHealth is given, while setSpawner does take
    // effect.
    object->setHealth(5.0f);
    EXPECT_EQ(object->health(), 0.0f);
    object->setSpawner(true);
    EXPECT_TRUE(object->isSpawner());
}

TEST_F(RZPObjectTest, TypeTestsCompareTheWholeValueOrSingleBits)
{
    // A spawned power-up is no power-up for the searches that compare the value, but it is one
    // for the contact rules that test bits.
    TestObject* spawnedPowerup = TestObject::create(RZPObjectTypePowerup | RZPObjectTypeSpawned);
    // The stored type is the OR of both flags. So isType, which compares the whole value, fails,
    // while hasType succeeds as soon as one bit is shared, as with Spawned | Character.
    EXPECT_EQ(spawnedPowerup->type(), 0x14u);
    EXPECT_FALSE(spawnedPowerup->isType(RZPObjectTypePowerup));
    EXPECT_TRUE(spawnedPowerup->hasType(RZPObjectTypePowerup));
    EXPECT_TRUE(spawnedPowerup->hasType(RZPObjectTypeSpawned | RZPObjectTypeCharacter));
    EXPECT_FALSE(spawnedPowerup->hasType(RZPObjectTypeCharacter));
    EXPECT_TRUE(TestObject::create(RZPObjectTypeTeleport)->isType(0x100));
}

TEST_F(RZPObjectTest, SetStateTellsEveryComponentInOrderEvenWhenTheStateIsUnchanged)
{
    EventLog log;
    TestObject* object = TestObject::create();
    object->addComponent(new RecordingComponent("first", object, &log));
    object->addComponent(new RecordingComponent("second", object, &log));
    // A null component is dropped, so the count stays at two.
    object->addComponent(nullptr);
    ASSERT_EQ(object->components().size(), 2u);

    object->setState(RZPObjectStateActive);
    // Setting the same state again still notifies every component, which is why the log holds the
    // Active pair twice.
    object->setState(RZPObjectStateActive);
    object->setState(RZPObjectStateDead);
    EXPECT_EQ(object->state(), RZPObjectStateDead);
    EXPECT_EQ(log, (EventLog{"first.state 1", "second.state 1", "first.state 1", "second.state 1", "first.state 4",
                             "second.state 4"}));
}

TEST_F(RZPObjectTest, UpdateRunsTheComponentsBeforeTheChildren)
{
    EventLog log;
    TestObject* object = TestObject::create();
    object->addChild(testsupport::RecordingNode::create("a", &log));
    // The component is added between the two children, yet it logs first: components update before
    // any child.
    object->addComponent(new RecordingComponent("component", object, &log));
    object->addChild(testsupport::RecordingNode::create("b", &log));

    object->update(1.0f / 60.0f);
    EXPECT_EQ(log, (EventLog{"component.update", "a.update", "b.update"}));
}

TEST_F(RZPObjectTest, ChildrenAddedOrLeavingDuringTheUpdateKeepTheWalkWhole)
{
    EventLog log;
    TestObject* object = TestObject::create();
    HookNode* adder = HookNode::create("adder", &log);
    HookNode* leaver = HookNode::create("leaver", &log);
    object->addChild(adder);
    object->addChild(leaver);
    object->addChild(testsupport::RecordingNode::create("sibling", &log));
    // The hooks capture the test's locals by reference; they stay valid because update runs and
    // returns inside this test.
    adder->hook = [&] { object->addChild(testsupport::RecordingNode::create("added", &log)); };
    leaver->hook = [&] { leaver->removeFromParent(); };

    object->update(1.0f / 60.0f);
    // The added child is updated in the same pass; the sibling that moved into the leaver's place
    // is not skipped.
    EXPECT_EQ(log, (EventLog{"adder.update", "leaver.update", "leaver.cleanup", "sibling.update", "added.update"}));
    // adder, sibling and added remain; the leaver is gone.
    EXPECT_EQ(object->getChildrenCount(), 3u);
}

TEST_F(RZPObjectTest, TheComponentsGoWithTheObject)
{
    EventLog log;
    bool deleted = false;
    TestObject* object = TestObject::create();
    // The retain keeps the object alive through the pool pop, so the component survives until the
    // final release and is deleted with the object.
    object->retain();
    object->addComponent(new RecordingComponent("component", object, &log, &deleted));
    GEPoolManager::sharedPoolManager()->pop();
    EXPECT_FALSE(deleted);
    object->release();
    EXPECT_TRUE(deleted);
}

TEST_F(RZPObjectTest, AWeakReferenceAnswersNullOnceTheObjectIsGone)
{
    TestObject* object = TestObject::create(RZPObjectTypeCharacter);
    object->retain();
    RZPWeakRef<TestObject> reference(object);
    RZPWeakRef<RZPObject> copy;
    // A reference typed as the base class watches the same object as one typed as the subclass.
    copy = RZPWeakRef<RZPObject>(object);
    RZPWeakRef<TestObject> empty;
    EXPECT_EQ(reference.get(), object);
    EXPECT_TRUE(reference.refersTo(object));
    EXPECT_TRUE(copy);
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.refersTo(object));

    GEPoolManager::sharedPoolManager()->pop();
    // After the pool is drained, this release drops the last reference. Both weak references,
    // whatever their type, then answer null.
    object->release();
    EXPECT_EQ(reference.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_FALSE(reference);

    TestObject* other = TestObject::create();
    RZPWeakRef<TestObject> second(other);
    // reset empties a reference while its object is still alive.
    second.reset();
    EXPECT_EQ(second.get(), nullptr);
}

TEST_F(RZPObjectTest, ADeletionRequestFromTheWorkerBecomesStateSevenOnTheMainThreadOnce)
{
    EventLog log;
    TestObject* object = TestObject::create();
    object->addComponent(new RecordingComponent("component", object, &log));
    // With no request pending, applying does nothing and returns false.
    EXPECT_FALSE(object->applyDeletionRequest());

    // The worker only sets the request flag. State and components are left alone until the main
    // thread applies it.
    std::thread worker([object] { object->requestDeletion(); });
    worker.join();
    // The request alone changes nothing.
    EXPECT_TRUE(object->isDeletionRequested());
    EXPECT_EQ(object->state(), RZPObjectStateRest);
    EXPECT_TRUE(log.empty());

    // Applying moves the object to the delete state, clears the flag and notifies the component
    // once. A second apply returns false and logs nothing.
    EXPECT_TRUE(object->applyDeletionRequest());
    EXPECT_EQ(object->state(), RZPObjectStateDelete);
    EXPECT_FALSE(object->isDeletionRequested());
    EXPECT_EQ(log, EventLog{"component.state 7"});
    EXPECT_FALSE(object->applyDeletionRequest());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RZPObjectTest, TheSnapshotKeepsWhatTheWorkerMayReadUntilTheNextOne)
{
    TestObject* object = TestObject::create(RZPObjectTypeUnit);
    object->setPosition(GEPoint(10.0f, 20.0f));
    object->setState(RZPObjectStateShooting);
    // The snapshot copies type, state, position and content rectangle now. The changes below stay
    // invisible to it until the next take.
    object->takeThreadedSnapshot();

    object->setPosition(GEPoint(500.0f, 500.0f));
    object->setState(RZPObjectStateDead);
    object->setType(RZPObjectTypeCharacter);
    const RZPObjectSnapshot& snapshot = object->threadedSnapshot();
    EXPECT_EQ(snapshot.type, uint32_t(RZPObjectTypeUnit));
    EXPECT_EQ(snapshot.state, RZPObjectStateShooting);
    EXPECT_EQ(snapshot.position.x, 10.0f);
    EXPECT_EQ(snapshot.position.y, 20.0f);
    // The 100 x 100 square is centred on the object at (10, 20), so its origin is (10 - 50, 20 -
    // 50) = (-40, -30).
    EXPECT_EQ(snapshot.contentRect.origin.x, -40.0f);
    EXPECT_EQ(snapshot.contentRect.origin.y, -30.0f);

    object->takeThreadedSnapshot();
    EXPECT_EQ(object->threadedSnapshot().state, RZPObjectStateDead);
    EXPECT_EQ(object->threadedSnapshot().position.x, 500.0f);
}

// Where the 100 x 100 content square lies, in the camera node's space, for the object at
// (10, 20) (or (10, 0)) placed in different ways.
struct ContentRectCase {
    const char* name;
    // 0: no parent; 1: under the camera; 2: under a node under the camera; 3: under a node, no
    // camera node.
    int placement;
    GEPoint parentPosition;
    float parentRotation;
    GEPoint objectPosition;
    GEPoint expectedCentre;
};

TEST_F(RZPObjectTest, TheContentRectangleLiesInTheCameraNodesSpace)
{
    // The camera sits at (-300, 50), but under the camera the centre stays at (10, 20), because
    // the rectangle is measured in the camera's own space. A parent at (5, 7) adds its offset,
    // giving (15, 27). Without a camera node the parent's offset still counts.
    const ContentRectCase cases[] = {
        {"without parent", 0, {}, 0.0f, {10.0f, 20.0f}, {10.0f, 20.0f}},
        {"under the moved camera", 1, {}, 0.0f, {10.0f, 20.0f}, {10.0f, 20.0f}},
        {"under a node under the camera", 2, {5.0f, 7.0f}, 0.0f, {10.0f, 20.0f}, {15.0f, 27.0f}},
        // A turned parent: (10, 0) turned a quarter clockwise is (0, -10).
        {"under a turned node", 2, {100.0f, 0.0f}, 90.0f, {10.0f, 0.0f}, {100.0f, -10.0f}},
        {"under a node without camera node", 3, {5.0f, 7.0f}, 0.0f, {10.0f, 20.0f}, {15.0f, 27.0f}},
    };
    for (const ContentRectCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Fresh autoreleased nodes for each case keep one placement from leaking into the next.
        GENode* camera = GENode::create();
        camera->setPosition(GEPoint(-300.0f, 50.0f));
        GENode* parent = GENode::create();
        parent->setPosition(test.parentPosition);
        parent->setRotation(test.parentRotation);
        TestObject* object = TestObject::create();
        object->setPosition(test.objectPosition);
        switch (test.placement) {
        case 1:
            camera->addChild(object);
            object->setCameraNode(camera);
            break;
        case 2:
            camera->addChild(parent);
            parent->addChild(object);
            object->setCameraNode(camera);
            break;
        case 3:
            parent->addChild(object);
            break;
        default:
            break;
        }
        GERect rect = object->contentRect();
        EXPECT_NEAR(rect.getMidX(), test.expectedCentre.x, 1e-3f);
        EXPECT_NEAR(rect.getMidY(), test.expectedCentre.y, 1e-3f);
        EXPECT_EQ(rect.size.width, 100.0f);
        EXPECT_EQ(rect.size.height, 100.0f);
    }
}

TEST_F(RZPObjectTest, ThePhysicsBoxIsTheFirstFixturesBoxAndZeroWithoutProxy)
{
    playertest::PhysicsWorld physics;
    // The box is centred at (2, 3) with half extents 1 and 0.5, so it spans x 1..3 and y 2.5..3.5
    // before the polygon radius is added.
    b2Body* body = physics.addBox(b2_staticBody, b2Vec2(2.0f, 3.0f), 1.0f, 0.5f);
    TestObject* object = TestObject::create();
    object->setBodyPhysics(body);

    b2AABB box = object->physicsBoundingBox();
    // Box2D keeps a polygon's skin around the box.
    EXPECT_NEAR(box.lowerBound.x, 1.0f - b2_polygonRadius, 1e-5f);
    EXPECT_NEAR(box.lowerBound.y, 2.5f - b2_polygonRadius, 1e-5f);
    EXPECT_NEAR(box.upperBound.x, 3.0f + b2_polygonRadius, 1e-5f);
    EXPECT_NEAR(box.upperBound.y, 3.5f + b2_polygonRadius, 1e-5f);

    // A disabled body has no broad-phase proxy: Box2D would assert on reading its box.
    body->SetEnabled(false);
    box = object->physicsBoundingBox();
    EXPECT_EQ(box.lowerBound, b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(box.upperBound, b2Vec2(0.0f, 0.0f));
}

TEST_F(RZPObjectTest, FitVectorClampsIntoTheBox)
{
    b2AABB box;
    box.lowerBound.Set(-1.0f, 2.0f);
    box.upperBound.Set(3.0f, 4.0f);
    struct Case {
        GEPoint point;
        GEPoint expected;
    };
    // Points inside stay put. Each axis is clamped on its own: (-5, 0) goes to the lower corner
    // (-1, 2), and (1, 10) keeps x and takes y 4.
    const Case cases[] = {
        {{0.5f, 3.0f}, {0.5f, 3.0f}},  {{-5.0f, 0.0f}, {-1.0f, 2.0f}}, {{9.0f, 9.0f}, {3.0f, 4.0f}},
        {{-5.0f, 3.5f}, {-1.0f, 3.5f}}, {{1.0f, 10.0f}, {1.0f, 4.0f}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.point.x << ", " << test.point.y);
        // fitVector is static and needs no object.
        GEPoint fitted = RZPObject::fitVector(test.point, box);
        EXPECT_EQ(fitted.x, test.expected.x);
        EXPECT_EQ(fitted.y, test.expected.y);
    }
}

} // namespace
