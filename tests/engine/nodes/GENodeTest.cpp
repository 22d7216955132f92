/*
 * Exercises the base scene node through RecordingNode, which appends "name.event" strings to a
 * shared EventLog, so tests compare the log with expected sequences. Parameter tables cover draw
 * order by z and arrival, and the affine transform with its inverse. The other tests cover
 * invisibility, a child removing itself mid-visit, the modelview matrix stack, the lazily made
 * camera, enter and exit order, actions and timers across removal, destruction of a parent, the
 * scheduler's hold on nodes, and components. Timers and actions are driven by stepping the
 * director's scheduler and action manager by hand.
 */
#include "engine/nodes/GENode.h"

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/kmGL.h"
#include "engine/nodes/GEActionInterval.h"
#include "engine/nodes/GEActionManager.h"
#include "engine/nodes/GECamera.h"
#include "engine/nodes/GEComponentContainer.h"
#include "engine/nodes/GEScheduler.h"
#include "tests/support/DirectorFixture.h"

using namespace ge;
using namespace testsupport;

namespace {

class NodeTest : public EngineTest {
protected:
    // Every node made here writes into this fixture's log, so the order of events across nodes can
    // be read from one list.
    RecordingNode* node(const std::string& name) { return RecordingNode::create(name, &log); }

    // Visits root and returns the names of the nodes drawn, in order.
    std::vector<std::string> drawOrder(GENode* root)
    {
        // The log is cleared first so that events from earlier calls do not count as draws.
        log.clear();
        root->visit();
        std::vector<std::string> drawn;
        for (const std::string& entry : log) {
            // Only entries ending in ".draw" count, with the suffix cut off, so "A.draw" gives
            // "A"; the size check skips an entry that is only the suffix.
            if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, ".draw") == 0)
                drawn.push_back(entry.substr(0, entry.size() - 5));
        }
        return drawn;
    }

    EventLog log;
};

// --- Draw order ---------------------------------------------------------------------------------

struct DrawOrderCase {
    const char* name;
    std::vector<std::pair<std::string, int>> children; // added in this order with this z
    // Applied after a first visit: (child, new z) through reorderChild, or setZOrder when the z
    // is marked with an offset of 1000.
    std::vector<std::pair<std::string, int>> reorders;
    // Includes "P" itself, drawn after the negative-z children and before the rest.
    std::vector<std::string> expected;
};

class NodeDrawOrderTest : public NodeTest, public testing::WithParamInterface<DrawOrderCase> {};

TEST_P(NodeDrawOrderTest, ChildrenAreDrawnByZThenArrival)
{
    const DrawOrderCase& c = GetParam();
    RecordingNode* parent = node("P");
    std::map<std::string, RecordingNode*> byName;
    for (const auto& [name, z] : c.children) {
        byName[name] = node(name);
        parent->addChild(byName[name], z);
    }
    // A first visit sorts the children, so the reorders then test re-sorting of an already ordered
    // list.
    if (!c.reorders.empty()) {
        drawOrder(parent);
        for (const auto& [name, z] : c.reorders) {
            // A z of 1000 or more selects setZOrder with the offset removed, so 1001 becomes
            // setZOrder(1).
            if (z >= 1000)
                byName[name]->setZOrder(z - 1000);
            else
                parent->reorderChild(byName[name], z);
        }
    }
    // Two visits must agree, so the order is not the product of a single sort.
    EXPECT_EQ(drawOrder(parent), c.expected);
    // A second visit draws the same.
    EXPECT_EQ(drawOrder(parent), c.expected);
}

// In ZThenArrival, B (z -1) comes before P, then A and C (both z 0) in the order they were added,
// then D. ReorderToSameZMovesBehindEquals shows that reordering A to its same z moves it behind C.
// ExtremeZ shows INT_MIN and INT_MAX sort without trouble.
INSTANTIATE_TEST_SUITE_P(
    Table, NodeDrawOrderTest,
    testing::Values(
        DrawOrderCase{"ZThenArrival", {{"A", 0}, {"B", -1}, {"C", 0}, {"D", 1}}, {}, {"B", "P", "A", "C", "D"}},
        DrawOrderCase{"ReorderToSameZMovesBehindEquals",
                      {{"A", 0}, {"B", -1}, {"C", 0}, {"D", 1}},
                      {{"A", 0}},
                      {"B", "P", "C", "A", "D"}},
        DrawOrderCase{"ReorderToNegative", {{"A", 0}, {"B", 0}, {"C", 0}}, {{"C", -3}}, {"C", "P", "A", "B"}},
        DrawOrderCase{"SetZOrderGoesThroughTheParent", {{"A", 0}, {"B", 0}, {"C", 0}}, {{"A", 1001}}, {"P", "B", "C", "A"}},
        DrawOrderCase{"SeveralNegatives", {{"A", -1}, {"B", -2}, {"C", -1}, {"D", 0}}, {}, {"B", "A", "C", "P", "D"}},
        DrawOrderCase{"ExtremeZ", {{"A", INT_MAX}, {"B", INT_MIN}, {"C", 0}}, {}, {"B", "P", "C", "A"}},
        DrawOrderCase{"NoChildren", {}, {}, {"P"}}),
    [](const testing::TestParamInfo<DrawOrderCase>& info) { return std::string(info.param.name); });

TEST_F(NodeTest, AnInvisibleNodeIsNotDrawnNorItsChildrenButItsActionsAndTimersRun)
{
    RecordingNode* root = node("root");
    RecordingNode* hidden = node("hidden");
    RecordingNode* grandchild = node("grandchild");
    hidden->addChild(grandchild);
    root->addChild(hidden);
    // The node is hidden before entering, so its scheduling still happens while it is invisible.
    hidden->setVisible(false);
    root->onEnter();
    hidden->schedule(schedule_selector(RecordingNode::tick));
    hidden->runAction(GEFadeOut::create(1.0f));

    EXPECT_EQ(drawOrder(root), std::vector<std::string>{"root"});
    GEScheduler* scheduler = director->getScheduler();
    // The first update arms the timer and is the action's first step, at progress 0. The second
    // step of 0.25 s gives one tick and a fade a quarter of the way through.
    scheduler->update(0.25f);
    scheduler->update(0.25f);
    EXPECT_EQ(hidden->ticks.size(), 1u);
    EXPECT_EQ(hidden->getOpacity(), 191); // 255 x 0.75
    // onExit and cleanup stop the timer and the action before the fixture ends.
    root->onExit();
    root->cleanup();
}

TEST_F(NodeTest, AChildRemovingItselfDuringItsVisitStaysAliveAndTheNextIsStillDrawn)
{
    RecordingNode* parent = node("P");
    // Made with new rather than create, so after the release below only the parent holds it.
    auto* leaving = new RecordingNode("leaving", &log);
    bool leavingDestroyed = false;
    leaving->destroyed = &leavingDestroyed;
    parent->addChild(leaving, 1);
    leaving->release(); // the parent holds the only reference
    parent->addChild(node("next"), 2);
    // The node detaches itself during its own draw, which tests that the visit keeps it alive and
    // that the walk over the siblings goes on.
    leaving->onDraw = [&] {
        leaving->removeFromParent();
        // Still alive here: the visit holds it.
        EXPECT_FALSE(leavingDestroyed);
        leaving->add("drawEnds");
    };
    EXPECT_EQ(drawOrder(parent), (std::vector<std::string>{"P", "leaving", "next"}));
    // It dies only once the visit lets go, leaving "next" as the parent's one child.
    EXPECT_TRUE(leavingDestroyed);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTest, VisitLeavesTheMatrixStackAsItFoundItAndDrawsInTheNodesSpace)
{
    RecordingNode* parent = node("P");
    RecordingNode* child = node("C");
    parent->setPosition(10.0f, 20.0f);
    child->setPosition(1.0f, 2.0f);
    child->setVertexZ(3.0f);
    parent->addChild(child);
    // Zeroed so that the checks fail plainly if the draw never runs.
    kmMat4 inDraw{};
    child->onDraw = [&] { kmGLGetMatrix(KM_GL_MODELVIEW, &inDraw); };

    // Starting from identity, the stack must be back at identity after the visit.
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    parent->visit();
    kmMat4 after;
    kmGLGetMatrix(KM_GL_MODELVIEW, &after);
    kmMat4 identity;
    kmMat4Identity(&identity);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(after.mat[i], identity.mat[i]) << i;
    // Entries 12 to 14 hold the translation: the parent's (10, 20) plus the child's (1, 2), with
    // the vertex Z of 3 as depth.
    EXPECT_FLOAT_EQ(inDraw.mat[12], 11.0f);
    EXPECT_FLOAT_EQ(inDraw.mat[13], 22.0f);
    EXPECT_FLOAT_EQ(inDraw.mat[14], 3.0f);
}

// --- Transforms ---------------------------------------------------------------------------------

struct TransformCase {
    const char* name;
    GEPoint position;
    GEPoint anchor;
    GESize size;
    float scaleX, scaleY;
    float rotationX, rotationY;
    float skewX, skewY;
    bool ignoreAnchor;
    std::vector<std::pair<GEPoint, GEPoint>> mapped; // node point -> parent point
};

class NodeTransformTest : public NodeTest, public testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransformTest, MapsPointsAndItsInverseMapsThemBack)
{
    const TransformCase& c = GetParam();
    RecordingNode* n = node("n");
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->setRotationX(c.rotationX);
    n->setRotationY(c.rotationY);
    n->setSkewX(c.skewX);
    n->setSkewY(c.skewY);
    n->ignoreAnchorPointForPosition(c.ignoreAnchor);
    GEAffineTransform toParent = n->nodeToParentTransform();
    GEAffineTransform toNode = n->parentToNodeTransform();
    // Each pair is checked both ways: forward through nodeToParent, then the expected point back
    // through parentToNode, each within 1e-4.
    for (const auto& [from, to] : c.mapped) {
        SCOPED_TRACE(testing::Message() << "(" << from.x << ", " << from.y << ")");
        GEPoint p = __GEPointApplyAffineTransform(from, toParent);
        EXPECT_NEAR(p.x, to.x, 1e-4f);
        EXPECT_NEAR(p.y, to.y, 1e-4f);
        GEPoint back = __GEPointApplyAffineTransform(to, toNode);
        EXPECT_NEAR(back.x, from.x, 1e-4f);
        EXPECT_NEAR(back.y, from.y, 1e-4f);
    }
}

// AnchorCentre puts the anchor point (50, 25) of a 100 x 50 node at the position (200, 100), so
// the corner lands at (150, 75); with the anchor ignored, the corner sits on the position instead.
// In the rotation case, (6, 5) is 1 right of the anchor, becomes 2 after scaling, and after a
// clockwise 90 it lands at (0, -2). NonUniformScale gives (1 x 2 + 1, 1 x 3 + 1) = (3, 4). SkewX
// at 45 degrees adds y to x, so (0, 10) maps to (10, 10).
INSTANTIATE_TEST_SUITE_P(
    Table, NodeTransformTest,
    testing::Values(
        TransformCase{"PositionOnly", {10, 20}, {0, 0}, {0, 0}, 1, 1, 0, 0, 0, 0, false,
                      {{{0, 0}, {10, 20}}, {{1, 2}, {11, 22}}}},
        TransformCase{"AnchorCentre", {200, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, 0, 0, 0, false,
                      {{{50, 25}, {200, 100}}, {{0, 0}, {150, 75}}}},
        TransformCase{"IgnoreAnchorPutsTheCornerAtThePosition", {200, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, 0, 0, 0,
                      true, {{{0, 0}, {200, 100}}, {{50, 25}, {250, 125}}}},
        TransformCase{"RotateNinetyScaleTwoAboutTheCentre", {0, 0}, {0.5f, 0.5f}, {10, 10}, 2, 2, 90, 90, 0, 0, false,
                      {{{5, 5}, {0, 0}}, {{6, 5}, {0, -2}}, {{5, 6}, {2, 0}}}},
        TransformCase{"NonUniformScale", {1, 1}, {0, 0}, {4, 4}, 2, 3, 0, 0, 0, 0, false, {{{1, 1}, {3, 4}}}},
        TransformCase{"SkewX", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 0, 45, 0, false,
                      {{{0, 10}, {10, 10}}, {{10, 0}, {10, 0}}}},
        TransformCase{"SkewYWithAnchor", {7, 3}, {0.5f, 0.5f}, {10, 10}, 1, 1, 0, 0, 0, 45, false,
                      {{{5, 5}, {7, 3}}, {{6, 5}, {8, 4}}}},
        TransformCase{"SkewWithScaleAndRotation", {3, 4}, {0.25f, 0.5f}, {8, 6}, 2, 1, 30, 30, 20, 10, false,
                      {{{2, 3}, {3, 4}}}}),
    [](const testing::TestParamInfo<TransformCase>& info) { return std::string(info.param.name); });

TEST_F(NodeTest, AdditionalTransformEntersTheNextRecomputationOnly)
{
    RecordingNode* n = node("n");
    n->setPosition(10.0f, 0.0f);
    n->setAdditionalTransform(__GEAffineTransformMake(1, 0, 0, 1, 5, 0));
    // The position of 10 plus the extra translation of 5 gives 15.
    GEPoint p = __GEPointApplyAffineTransform(GEPointZero, n->nodeToParentTransform());
    EXPECT_FLOAT_EQ(p.x, 15.0f);
    // The inverse follows the additional transform too.
    GEPoint back = __GEPointApplyAffineTransform(GEPoint(15.0f, 0.0f), n->parentToNodeTransform());
    EXPECT_NEAR(back.x, 0.0f, 1e-5f);

    // Unchanged values leave the cached transform as it is: the additional transform stays in.
    n->setAnchorPoint(GEPointZero);
    n->setContentSize(GESizeZero);
    p = __GEPointApplyAffineTransform(GEPointZero, n->nodeToParentTransform());
    EXPECT_FLOAT_EQ(p.x, 15.0f);

    // A real change recomputes without it.
    n->setPosition(20.0f, 0.0f);
    p = __GEPointApplyAffineTransform(GEPointZero, n->nodeToParentTransform());
    EXPECT_FLOAT_EQ(p.x, 20.0f);
}

TEST_F(NodeTest, WorldTransformsChainThroughTheAncestors)
{
    RecordingNode* root = node("root");
    RecordingNode* middle = node("middle");
    RecordingNode* leaf = node("leaf");
    root->addChild(middle);
    middle->addChild(leaf);
    root->setPosition(100.0f, 50.0f);
    middle->setScale(2.0f);
    middle->setRotation(90.0f);
    leaf->setPosition(3.0f, 0.0f);

    GEPoint world = leaf->convertToWorldSpace(GEPoint(1.0f, 0.0f));
    // leaf (1,0) -> middle (4,0) -> scaled and turned clockwise (0,-8) -> root (100,42).
    EXPECT_NEAR(world.x, 100.0f, 1e-4f);
    EXPECT_NEAR(world.y, 42.0f, 1e-4f);
    GEPoint local = leaf->convertToNodeSpace(world);
    EXPECT_NEAR(local.x, 1.0f, 1e-4f);
    EXPECT_NEAR(local.y, 0.0f, 1e-4f);

    // A local type with only getLocation is enough for the call below; it reports the world point
    // found above, so the answer is the leaf's (1, 0).
    struct FakeTouch {
        GEPoint getLocation() const { return GEPoint(100.0f, 42.0f); }
    } touch;
    GEPoint touched = leaf->convertTouchToNodeSpace(&touch);
    EXPECT_NEAR(touched.x, 1.0f, 1e-4f);
}

TEST_F(NodeTest, CameraIsCreatedOnFirstUseAndAppliedAboutTheAnchor)
{
    RecordingNode* n = node("n");
    n->setContentSize(GESize(10.0f, 10.0f));
    n->setAnchorPoint(GEPoint(0.5f, 0.5f));
    // The first call creates the camera and later calls return that same one; a new camera starts
    // clean and becomes dirty once its eye is set.
    GECamera* camera = n->getCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(n->getCamera(), camera);
    EXPECT_FALSE(camera->isDirty());
    camera->setEyeXYZ(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(camera->isDirty());
    kmMat4 inDraw{};
    n->onDraw = [&] { kmGLGetMatrix(KM_GL_MODELVIEW, &inDraw); };
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    n->visit();
    // Visiting applies the camera and clears its dirty flag.
    EXPECT_FALSE(camera->isDirty());
    // The node's own offset (-5, -5) for its anchor, then the camera's step back from (0, 0, 1)
    // applied about the anchor point.
    EXPECT_NEAR(inDraw.mat[12], -5.0f, 1e-5f);
    EXPECT_NEAR(inDraw.mat[13], -5.0f, 1e-5f);
    EXPECT_NEAR(inDraw.mat[14], -1.0f, 1e-5f);
}

// --- Life cycle ---------------------------------------------------------------------------------

TEST_F(NodeTest, EnterRunsChildrenFirstAndExitTellsChildrenLast)
{
    RecordingNode* parent = node("P");
    RecordingNode* a = node("A");
    RecordingNode* a1 = node("A1");
    RecordingNode* b = node("B");
    a->addChild(a1);
    parent->addChild(a);
    parent->addChild(b);

    log.clear();
    parent->onEnter();
    parent->onEnterTransitionDidFinish();
    // Enter events come depth first, children before their parent: A1, A, B, then P, for both
    // onEnter and the transition finish. Exit events go the other way, parent first.
    EXPECT_EQ(log, (EventLog{"A1.onEnter", "A.onEnter", "B.onEnter", "P.onEnter", "A1.enterFinish", "A.enterFinish",
                             "B.enterFinish", "P.enterFinish"}));
    EXPECT_TRUE(a1->isRunning());

    log.clear();
    parent->onExitTransitionDidStart();
    parent->onExit();
    EXPECT_EQ(log, (EventLog{"P.exitStart", "A.exitStart", "A1.exitStart", "B.exitStart", "P.onExit", "A.onExit",
                             "A1.onExit", "B.onExit"}));
    EXPECT_FALSE(a1->isRunning());
    // Stops whatever the entry started before the fixture ends.
    parent->cleanup();
}

TEST_F(NodeTest, AddingToARunningParentEntersTheChildBeforeAddChildReturns)
{
    RecordingNode* parent = node("P");
    parent->onEnter();
    log.clear();
    RecordingNode* child = node("C");
    // Arguments are z 3 and tag 42. The parent is running, so the child is entered inside
    // addChild.
    parent->addChild(child, 3, 42);
    EXPECT_EQ(log, (EventLog{"C.onEnter", "C.enterFinish"}));
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(child->getZOrder(), 3);
    EXPECT_EQ(parent->getChildByTag(42), child);

    log.clear();
    // Removing by tag also cleans up, so the child logs exitStart, onExit and then cleanup.
    parent->removeChildByTag(42);
    EXPECT_EQ(log, (EventLog{"C.exitStart", "C.onExit", "C.cleanup"}));
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->onExit();
}

TEST_F(NodeTest, RunActionOnANodeThatIsNotRunningWaitsUntilItEnters)
{
    RecordingNode* n = node("n");
    // The test's own reference keeps the node alive until the release at the end.
    n->retain();
    n->runAction(GEFadeOut::create(1.0f));
    GEActionManager* actions = director->getActionManager();
    // Actions on a node that is not running are held paused, so a full second of updates leaves
    // the opacity at 255.
    actions->update(0.5f);
    actions->update(0.5f);
    EXPECT_EQ(n->getOpacity(), 255);
    n->onEnter();
    actions->update(0.0f); // first step: progress 0
    actions->update(0.5f);
    // 255 x (1 - 0.5) = 127.5 -> 127.
    EXPECT_EQ(n->getOpacity(), 127);
    n->onExit();
    n->cleanup();
    n->release();
}

TEST_F(NodeTest, RemoveAllChildrenWithoutCleanupKeepsTheirActionsAndTimersPaused)
{
    RecordingNode* parent = node("P");
    RecordingNode* child = node("C");
    // Retained so the child outlives its removal from the parent.
    child->retain();
    parent->addChild(child);
    parent->onEnter();
    child->schedule(schedule_selector(RecordingNode::tick));
    child->runAction(GEFadeOut::create(1.0f));
    GEScheduler* scheduler = director->getScheduler();
    GEActionManager* actions = director->getActionManager();

    // Without cleanup the child is detached and stops running, but its timer and action stay
    // registered in a paused state.
    parent->removeAllChildrenWithCleanup(false);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_FALSE(child->isRunning());
    EXPECT_TRUE(scheduler->isTargetPaused(child));
    EXPECT_TRUE(actions->isTargetPaused(child));
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(child), 1u);
    scheduler->update(0.5f);
    scheduler->update(0.5f);
    EXPECT_TRUE(child->ticks.empty());

    // Added again to a running parent, it carries on.
    parent->addChild(child);
    scheduler->update(0.5f); // arms the timer; the action's first step
    scheduler->update(0.5f);
    EXPECT_EQ(child->ticks.size(), 1u);
    EXPECT_EQ(child->getOpacity(), 127);

    // With cleanup the action is dropped. The only references left are the test's and those
    // waiting to be autoreleased.
    parent->removeAllChildren(); // with cleanup this time
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(child), 0u);
    EXPECT_EQ(child->retainCount(), 1u + child->autoreleaseCount());
    child->release();
    parent->onExit();
}

TEST_F(NodeTest, ADestroyedParentLeavesSurvivingChildrenWithoutAParent)
{
    auto* parent = new RecordingNode("P", &log);
    RecordingNode* child = node("C");
    child->retain();
    parent->addChild(child);
    log.clear();
    // The parent holds its only reference, so this release destroys it; the surviving child is
    // left with no parent.
    parent->release();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_TRUE(log.empty()) << "children of a destroyed parent get no exit or cleanup";
    EXPECT_EQ(child->retainCount(), 1u + child->autoreleaseCount());
    child->release();
}

TEST_F(NodeTest, ScheduledNodesAreKeptAliveUntilCleanup)
{
    auto* n = new RecordingNode("n", &log);
    bool destroyed = false;
    n->destroyed = &destroyed;
    // Scheduling holds the node, so releasing the reference from new does not destroy it.
    n->scheduleUpdate();
    n->schedule(schedule_selector(RecordingNode::tick));
    n->release();
    EXPECT_FALSE(destroyed);
    // Not running: created paused.
    director->getScheduler()->update(0.1f);
    EXPECT_TRUE(log.empty());
    // cleanup unschedules everything, which drops the scheduler's references and destroys the
    // node.
    n->cleanup();
    EXPECT_TRUE(destroyed);
}

// --- Components ---------------------------------------------------------------------------------

class CountingComponent : public GEComponent {
public:
    // Records enter, exit and update under the component's name, so the test can follow its calls.
    explicit CountingComponent(EventLog* log) : log(log) {}
    void onEnter() override { log->push_back(std::string(getName()) + ".enter"); }
    void onExit() override { log->push_back(std::string(getName()) + ".exit"); }
    void update(float) override { log->push_back(std::string(getName()) + ".update"); }
    EventLog* log;
};

TEST_F(NodeTest, ComponentsAreUpdatedWithTheirNodeAndLeaveBeforeTheSchedulerIsReleased)
{
    // The owner logs nowhere, so the log shows only the component's events.
    auto* owner = new RecordingNode("owner", nullptr);
    owner->onEnter();
    auto* component = new CountingComponent(&log);
    component->setName("c");
    // Adding to a running owner enters the component; the scheduler update below then updates it.
    EXPECT_TRUE(owner->addComponent(component));
    EXPECT_FALSE(owner->addComponent(component)) << "a name is taken only once";
    EXPECT_EQ(component->getOwner(), owner);
    EXPECT_EQ(owner->getComponent("c"), component);
    director->getScheduler()->update(0.1f);
    EXPECT_EQ(log, (EventLog{"c.enter", "c.update"}));

    // A second removal of the same name finds nothing and reports false.
    EXPECT_TRUE(owner->removeComponent("c"));
    EXPECT_FALSE(owner->removeComponent("c"));
    EXPECT_EQ(component->getOwner(), nullptr);
    component->setName("d");
    owner->addComponent(component);

    owner->onExit();
    owner->removeAllComponents();
    // The scheduler let go of the node together with its update.
    EXPECT_EQ(owner->retainCount(), 1u);
    owner->addComponent(component); // a later add schedules the update again
    EXPECT_EQ(owner->retainCount(), 2u);
    // The owner now holds the component.
    component->release();
    // Dropping the scheduler's reference here lets the release below destroy the owner.
    owner->unscheduleUpdate();
    log.clear();
    // Destroying the node removes its components first, while it still has its scheduler.
    owner->release();
    EXPECT_EQ(log, EventLog{"d.exit"});
}

TEST_F(NodeTest, ANodeThatHoldsTheLastReferenceToItsSchedulerDiesCleanlyWithComponents)
{
    auto* owner = new RecordingNode("owner", nullptr);
    // A private scheduler whose last reference ends up with the node.
    auto* ownScheduler = new GEScheduler();
    owner->setScheduler(ownScheduler);
    ownScheduler->release(); // the node holds the only reference now
    auto* component = new CountingComponent(&log);
    component->setName("c");
    // The owner never entered, so the update scheduled here is paused.
    owner->addComponent(component); // schedules the node's update on its own scheduler
    component->release();
    log.clear();
    ownScheduler->update(0.1f);
    EXPECT_TRUE(log.empty()) << "a node that is not running has a paused update";
    // Unscheduled so the release below destroys the node and, with it, the scheduler it holds.
    owner->unscheduleUpdate();
    log.clear();
    // The components leave while the scheduler is still there (AddressSanitizer watches).
    owner->release();
    EXPECT_EQ(log, EventLog{"c.exit"});
}

} // namespace
